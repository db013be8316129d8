#pragma once

class SimActuator;

// The DSP firmware of the simulated actuator decides which settings it has.
// A setting that came with a later firmware does not exist on an older
// device: over the high-speed link a read or write of its variable is only
// acknowledged and nothing is kept; over HART the commands that carry it
// leave it out of their replies and neither check nor keep its bytes.
//
// The firmware is the one the device reports: variable 118 (the version
// times 100; a raw value of 1000 or more carries a revision in its last
// digit), which HART command 202 reports as well.
namespace SimFirmware {

// The first firmware of each setting that came later than 4.01, as the
// device's parameter lists grew.
constexpr int kTempoSegnale = 525;     // signal-fail time (194)
constexpr int kTempiPressPosizione = 528; // pressure-fail time (195), position times in tenths (196, 197)

// The version times 100 without its revision digit (527 for 5.27).
int Versione(const SimActuator& sim);
// The first firmware that has the high-speed variable (0: every firmware).
int Da(int var);
// Whether this device's firmware has the variable.
bool Ha(const SimActuator& sim, int var);

} // namespace SimFirmware
