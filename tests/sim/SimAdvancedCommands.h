#pragma once

class SimActuator;

// What the simulated actuator does with the advanced window's commands:
// manual steps and valve moves (220) move the step motor or the valve,
// encoder reset (read of 221) and alignment (read of 222) set the encoder,
// the SOV forcing words (604..606) show in the SOV word of record 700, the
// 4-20 mA output calibration (258, 259) steps through its codes, set and
// reset to default (reads of 235, 236) keep and restore the configuration,
// erasing the calibration (80 := 0) clears the calibration values, the SD
// card (612, 613) writes rows and counts them in 609, the CPU counters
// (610, 611, 614) reset, and the wave generator (299) runs and counts its
// elapsed time in 298.
//
// Hooks already installed (the configuration's echoed writes) keep working.
void LoadAdvancedBehaviour(SimActuator& sim);
