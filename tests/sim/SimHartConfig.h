#pragma once
#include <QByteArray>

class SimActuator;

// The device-specific HART commands of the service state, the error and
// trip modes and the SOV count. They read and write the same values the
// high-speed link serves (the actuator's variable table), so a value set on
// one link reads back on the other. Returns false for a command it does not
// know; otherwise fills `payload` (after response code and status) and may
// set `responseCode`. Runs with the actuator's table locked.
bool SimHartConfig(SimActuator& sim, int command, const QByteArray& data, QByteArray& payload,
                   int& responseCode);
