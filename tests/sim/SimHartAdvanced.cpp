/*
 * Hooks a command handler onto the simulated HART device that answers from one state block. The
 * handler captures the same shared_ptr the caller gets back, so a test sees what each command
 * wrote, and a value the test sets there shows up in later replies. Commands outside the switch
 * return false, and the response code is left untouched.
 */
#include "SimHartAdvanced.h"
#include "SimHart.h"

#include <cstring>

namespace {
// Bytes missing from a short request read as 0, so 131, 153 and 189 still answer.
int ByteAt(const QByteArray& d, int at)
{
    return d.size() > at ? static_cast<uint8_t>(d[at]) : 0;
}
} // namespace

std::shared_ptr<SimHartAdvancedState> LoadHartAdvanced(SimHart& hart)
{
    auto st = std::make_shared<SimHartAdvancedState>();
    hart.setCommandHandler([st](int command, const QByteArray& data, QByteArray& p, int&) {
        auto probe = [&] {
            p += static_cast<char>(st->probeType);
            p += SimHart::Float(st->probeConst);
            p += static_cast<char>(st->calibType);
        };
        switch (command) {
        case 131:
            st->probeType = ByteAt(data, 0);
            st->probeConst = SimHart::FloatDa(data, 1);
            st->calibType = ByteAt(data, 5);
            probe();
            return true;
        case 132:
            probe();
            return true;
        case 153:
            st->propValveType = ByteAt(data, 0);
            p += static_cast<char>(st->propValveType);
            return true;
        // Replies with the five bytes of 249; fewer than four codes are padded with zeros.
        case 189:
            // The SOV configuration bytes, then the feedback switch.
            st->sovCodes = data.left(4).leftJustified(4, '\0');
            st->feedbackEV = ByteAt(data, 4);
            [[fallthrough]];
        case 249:
            p += st->sovCodes;
            p += static_cast<char>(st->feedbackEV);
            return true;
        case 155:
            ++st->savedDefaults;
            return true;
        case 253:
            ++st->resetDefaults;
            return true;
        case 195:
            st->calibrated = false;
            return true;
        default:
            return false;
        }
    });
    return st;
}
