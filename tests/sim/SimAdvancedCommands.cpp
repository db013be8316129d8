/*
 * Gives the simulated actuator its reactions to command variables by installing read, write and
 * tick handlers on it. The handlers share one state object, which holds the output calibration in
 * progress, the saved configuration and the elapsed-time counter. Writes go to the earlier write
 * handler first and are handled here only if it gives no reply. Results go straight into the
 * variable table, where later reads find them.
 */
#include "SimAdvancedCommands.h"
#include "SimActuator.h"

#include <algorithm>
#include <array>
#include <map>
#include <memory>

namespace {

int Word(SimActuator& s, int var)
{
    const QByteArray d = s.rawData(var);
    return static_cast<qint16>(d.left(4).toUInt(nullptr, 16));
}

// Changes only the first word of an entry and keeps any digits after it, so longer records
// survive.
void SetWord(SimActuator& s, int var, int value)
{
    s.pinUnlocked(var);
    QByteArray& d = s.rawData(var);
    const QByteArray w = SimActuator::Hex(value, 4);
    d = d.size() > 4 ? w + d.mid(4) : w;
}

// Held through a shared pointer captured by every handler, so it lives as long as any of them
// does.
struct Stato {
    bool running = false;
    qint64 elapsedMs = 0;
    std::array<int, 2> calMode{};      // 0 none, 1 at 4 mA, 2 at 20 mA
    std::array<int, 2> calStart{};     // output value when the calibration began
    std::map<int, QByteArray> defaults; // configuration kept by "set as default"
};

// The configuration variables that "set as default" keeps.
bool Configurazione(int var)
{
    // The excluded numbers are commands and live positions; keeping them would make a reset to
    // default move the encoder or step count back.
    return (var >= 51 && var <= 273) && var != 80 && var != 216 && var != 207 && var != 208 &&
           var != 220 && var != 221 && var != 222 && var != 235 && var != 236;
}

} // namespace

void LoadAdvancedBehaviour(SimActuator& sim)
{
    auto st = std::make_shared<Stato>();
    const bool pneumatic = sim.systemType() == 1;
    // Only missing variables are created, so values already loaded into the table stay.
    for (int var : {207, 208, 520, 521, 182, 183, 184, 185, 609, 610, 611, 614, 298, 299})
        if (!sim.hasVar(var))
            sim.setWord(var, 0);
    // The elapsed time takes eight digits, so a shorter entry, such as one just created as a word,
    // is widened.
    if (sim.data(298).size() < 8)
        sim.setLong(298, 0);
    // The configuration present now serves as the default until a read of 235 replaces it, so a
    // read of 236 works even before that.
    for (int var = 51; var <= 273; ++var)
        if (Configurazione(var) && sim.hasVar(var))
            st->defaults[var] = sim.data(var);

    sim.setReadHandler([st](SimActuator& s, int var) {
        switch (var) {
        case 221: // encoder reset
            s.resetEncoderUnlocked();
            break;
        case 222: // encoder aligned on the step motor
            s.alignEncoderUnlocked();
            break;
        case 235: // set as default
            st->defaults.clear();
            for (const auto& [v, data] : s.table())
                if (Configurazione(v))
                    st->defaults[v] = data;
            break;
        case 236: // reset to default
            // Restores only the variables that were saved; one added to the table since keeps its
            // value.
            for (const auto& [v, data] : st->defaults)
                s.rawData(v) = data;
            break;
        default:
            break;
        }
    });

    auto previous = sim.writeHandler();
    sim.setWriteHandler([st, previous, pneumatic](SimActuator& s, int var, const QByteArray& values) -> QByteArray {
        if (previous) {
            const QByteArray reply = previous(s, var, values);
            if (!reply.isEmpty())
                return reply;
        }
        // The word is signed, so FFFF is -1; fewer than four digits count as 0.
        const int v = values.size() >= 4 ? static_cast<qint16>(values.left(4).toUInt(nullptr, 16)) : 0;
        switch (var) {
        case 220: // manual steps, or the proportional valve's position
            if (pneumatic) {
                // The motor moved by hand stays where it was put, within the
                // spool's limits; the encoder counts the same steps.
                const auto [minimo, massimo] = s.spoolLimitsUnlocked();
                // The clamp comes before both writes, so the encoder count is derived from the
                // position actually reached, not the one asked for.
                const int passi = std::clamp(Word(s, 207) + v, minimo, massimo);
                SetWord(s, 207, passi);
                s.rawData(208) = SimActuator::Hex(s.encoderCountUnlocked(passi), 4);
            } else {
                // Both values come from the same command by integer division: 5000 gives 50 and
                // 2048 + 1000 = 3048.
                SetWord(s, 207, v / 100);
                SetWord(s, 208, 2048 + v / 5);
            }
            break;
        case 258:
        case 259: {
            // Variable 258 drives output word 520 and 259 drives 521. Their stored calibration
            // values are 182 and 183 for the 4 mA end, 184 and 185 for the 20 mA end.
            const size_t i = static_cast<size_t>(var - 258);
            const int out = 520 + var - 258;
            switch (v) {
            case 1:
            case 2:
                st->calMode[i] = v;
                st->calStart[i] = Word(s, v == 1 ? 182 + var - 258 : 184 + var - 258);
                SetWord(s, out, st->calStart[i]);
                break;
            case 3:
            case 4:
                // Steps count only while a calibration is open; otherwise the output word stays as
                // it is.
                if (st->calMode[i])
                    SetWord(s, out, Word(s, out) + (v == 3 ? 1 : -1));
                break;
            case 5:
                // Stores the adjusted output at the end chosen by code 1 or 2. This must precede
                // clearing the mode, which selects the target. Codes outside 1 to 5 end the
                // calibration without storing.
                if (st->calMode[i])
                    SetWord(s, st->calMode[i] == 1 ? 182 + var - 258 : 184 + var - 258, Word(s, out));
                st->calMode[i] = 0;
                break;
            default:
                st->calMode[i] = 0;
                break;
            }
            break;
        }
        case 80: // erase calibration
            if (v == 0)
                for (int c : {59, 60, 61, 67, 62, 63, 64, 65})
                    SetWord(s, c, 0);
            break;
        case 612:
        case 613: { // a record or a snapshot written to the card
            QByteArray& d = s.rawData(609);
            if (d.size() >= 8) {
                // The record count is the four digits after the first two, and the digits around
                // it are kept: 01000500 becomes 01000600.
                const int rec = static_cast<qint16>(d.mid(2, 4).toUInt(nullptr, 16)) + 1;
                d = d.left(2) + SimActuator::Hex(rec, 4) + d.mid(6);
            }
            break;
        }
        case 610:
        case 611:
        case 614:
            // The value written does not matter; any write clears the counter.
            SetWord(s, var, 0);
            break;
        case 299:
            st->running = v != 0;
            // A nonzero write restarts the count from 0, even if already running; writing 0 stops
            // it and leaves the time reached in 298.
            if (st->running)
                st->elapsedMs = 0;
            s.rawData(298) = SimActuator::Hex(st->elapsedMs, 8);
            break;
        default:
            break;
        }
        return {};
    });

    auto previousTick = sim.tickHandler();
    sim.setTickHandler([st, previousTick](SimActuator& s, int elapsedMs) {
        if (previousTick)
            previousTick(s, elapsedMs);
        if (st->running) {
            st->elapsedMs += elapsedMs;
            s.rawData(298) = SimActuator::Hex(st->elapsedMs, 8);
        }
    });
}
