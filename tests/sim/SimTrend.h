#pragma once

class SimActuator;

// The valve's motion, the wave generator and the sample stream, as the
// diagnostic tests see them:
// - a move on 225 ("1" at once, "2" with a ramp given in tenths of a second
//   per 100 % of stroke) moves the set-point; the valve follows it after a
//   dead time of 100 ms as a first-order lag of 250 ms; records 700 and 216
//   report that position; with a damping ratio above 0 it follows instead
//   as a second-order system of the same natural frequency, which
//   overshoots below a ratio of 1;
// - the wave generator (299 := 2 starts, 0 stops) drives the set-point of
//   channel 0 as a sine of its frequency (310, hundredths of Hz), amplitude
//   (300, hundredths of %) and offset (320) for its number of cycles (330),
//   then holds the offset; 298 counts its elapsed milliseconds;
// - "2" on 228 (and "3" with a target, which also moves) streams a sample
//   frame of 48 characters every 20 ms for ten seconds of device time, the
//   time field counting from 0 at every request; a read of 229 stops it.
void LoadTrendBehaviour(SimActuator& sim, double smorzamento = 0);
