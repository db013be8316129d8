#pragma once

class SimActuator;

// The configuration of the simulated actuator: the parameter, calibration,
// wave-generator and device-status variables of the high-speed link with
// plausible values, and the writes the device answers with the variable's
// own reply instead of a plain acknowledgement (the digital-output words
// 108 to 110, the curve values 121 to 141 and the password halves 156, 157),
// on which the program chains its next write.
//
// Variables the table already holds keep their values.
void LoadConfigVariables(SimActuator& sim);
