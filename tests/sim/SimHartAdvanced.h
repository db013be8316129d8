#pragma once
#include <QByteArray>
#include <map>
#include <memory>

class SimHart;

// The advanced window's HART commands on the simulated field device: the
// probe block (read 132, write 131), the proportional-valve type (153),
// the SOV feedback switch (read 249, write 189), set as default (155),
// reset to default (253) and erase calibration (195). What the device
// holds is kept in the returned state, for the tests to look at.
struct SimHartAdvancedState {
    int probeType = 0;
    float probeConst = 1234.0f;
    int calibType = 0;
    int propValveType = 0;
    int feedbackEV = 1;
    QByteArray sovCodes = QByteArray(4, '\0'); // the four SOV configuration bytes
    int savedDefaults = 0;   // "set as default" received
    int resetDefaults = 0;   // "reset to default" received
    bool calibrated = true;  // cleared by "erase calibration"
};
std::shared_ptr<SimHartAdvancedState> LoadHartAdvanced(SimHart& hart);
