#pragma once
#include <QByteArray>

class SimActuator;

// The advanced configuration of the simulated actuator, on both links and
// in one store (the high-speed variable table): the characterization curve
// (121..141, HART 225/226), the password (156/157, HART 237/238), the SOV
// words and count (251, 260, 111, HART 189/249, 176/177), the digital-output
// masks (108..110, HART 166/167) and the pressure-sensor calibration: the
// calibration values 164..181, the point writes 237..245, the automatic
// calibration and reset reads, the live blocks 702..704 and HART 135, 137
// and 147. A sensor's live AD count is variable 500 + sensor; its live
// pressure follows from the calibration.
//
// Both run with the table locked, on the simulator's thread.
namespace SimAdvanced {

// A high-speed request (operation '0' read or '1' write); true when handled,
// with the reply frame to send in `reply`.
bool Richiesta(SimActuator& sim, int var, char op, const QByteArray& values, QByteArray& reply);

// A HART command's reply payload (after response code and status); true
// when the command is one of these, `rc` set on a refused request.
bool Hart(SimActuator& sim, int command, const QByteArray& data, QByteArray& payload, int& rc);

// The raw pressure the calibration of `sensor` gives for an AD count.
int PressioneGrezza(SimActuator& sim, int sensor, int ad);

} // namespace SimAdvanced
