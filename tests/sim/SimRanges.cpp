#include "SimRanges.h"
#include "SimFirmware.h"
#include "SimHart.h"

#include <cstring>
#include <map>
#include <optional>
#include <vector>

namespace {

struct Range {
    double min;
    double max;
};

// Ranges of the device's settings, high-speed variable numbering, in the
// units the variable carries.
std::optional<Range> RangeOf(int var, int systemType)
{
    const bool pneumatic = systemType == 1;
    static const std::map<int, Range> common{
        // Travel and control.
        {102, {0, 1}}, {103, {0, 1}}, {53, {1, 1000}}, {54, {1, 1000}}, {57, {0, 5000}},
        {56, {5000, 10000}}, {91, {0, 3}}, {68, {0, 3}}, {150, {0, 100}}, {149, {0, 100}},
        {152, {0, 30000}}, {151, {0, 30000}}, {69, {5, 2000}},
        // Trips: mode, position, acknowledge, on-status bits.
        {72, {0, 11}}, {73, {0, 11}}, {74, {0, 11}}, {75, {0, 11}},
        {76, {0, 10000}}, {77, {0, 10000}}, {78, {0, 10000}}, {79, {0, 10000}},
        {113, {0, 2}}, {114, {0, 2}}, {115, {0, 2}}, {116, {0, 2}}, {142, {0, 15}},
        // Fail modes and their values.
        {81, {0, 8}}, {82, {0, 10000}}, {83, {15000, 30000}}, {194, {5, 100}}, {117, {0, 8}},
        {84, {0, 10000}}, {92, {0, 11}}, {93, {0, 11}},
        {85, {0, 8}}, {86, {0, 10000}}, {87, {0, 50}}, {196, {0, 500}}, {106, {0, 10000}},
        {107, {0, 50}}, {197, {0, 500}},
        {95, {0, 8}}, {120, {0, 2}}, {195, {250, 5000}},
        {94, {0, 8}}, {119, {0, 2}}, {88, {0, 5000}}, {252, {3000, 10000}},
        {189, {0, 8}}, {190, {0, 2}}, {267, {0, 8}},
        // General settings and input signal.
        {66, {0, 2}}, {145, {1, 32767}}, {98, {1, 100}}, {97, {0, 1}}, {96, {0, 4}}, {99, {0, 10000}}, {100, {1000, 30000}},
        {187, {0, 2000}}, {186, {0, 1440}}, {188, {0, 1000}}, {104, {0, 1}}, {111, {0, 3}},
        // Advanced settings.
        {147, {0, 1}}, {192, {-200, 200}}, {193, {-30000, 30000}}, {253, {0, 12000}},
        {260, {0, 1}}, {265, {0, 10000}}, {266, {0, 10000}}, {262, {0, 1000}}, {51, {0, 2}},
        {52, {0, 10000}}, {269, {0, 10000}}, {270, {0, 10000}}, {272, {0, 10000}},
        {268, {0, 30000}}, {273, {0, 2500}}, {263, {0, 2}},
        // Calibration data.
        {62, {0, 30000}}, {63, {10, 30000}}, {70, {0, 3}}, {101, {0, 2}}, {261, {0, 1}},
        {182, {0, 4096}}, {183, {0, 4096}}, {184, {0, 4096}}, {185, {0, 4096}},
        // Switches of the advanced window and the wave generator.
        {350, {0, 1}}, {351, {0, 1}}, {352, {0, 1}}, {353, {0, 1}}, {374, {0, 1}},
        // Stroke calibration type.
        {223, {0, 2}},
    };
    if (auto it = common.find(var); it != common.end())
        return it->second;
    if (var >= 121 && var <= 141)
        return Range{0, 10000}; // characterization curve, hundredths of %
    if (var >= 164 && var <= 181)
        return Range{0, 8000}; // pressure calibration
    if (var == 89)
        return pneumatic ? Range{0, 1000} : Range{0, 4000}; // pressure limit, 10 or 400 bar
    if (pneumatic) {
        static const std::map<int, Range> motor{
            {144, {0, 6000}}, {148, {-4200, 0}}, {146, {0, 4200}}, {161, {14, 100}},
            {162, {14, 100}}, {163, {0, 200}}, {59, {1000, 5000}}, {60, {1000, 5000}},
            {61, {1000, 5000}}, {67, {-5000, 5000}},
        };
        if (auto it = motor.find(var); it != motor.end())
            return it->second;
    }
    return std::nullopt;
}

// One field of a HART write: a byte or an IEEE single, with its range; a
// field without a range is taken as it comes.
struct Field {
    enum Kind { Byte, Float, Word32 } kind;
    std::optional<Range> range;
};

Field B(double min, double max) { return {Field::Byte, Range{min, max}}; }
Field F(double min, double max) { return {Field::Float, Range{min, max}}; }
Field W(double min, double max) { return {Field::Word32, Range{min, max}}; }
Field AnyB() { return {Field::Byte, std::nullopt}; }
Field AnyF() { return {Field::Float, std::nullopt}; }

std::vector<Field> FieldsOf(int command, int systemType, int firmware)
{
    const bool pneumatic = systemType == 1;
    switch (command) {
    case 149: return {W(1, 32767)};
    case 171: return {B(0, 1)};
    case 173: return {B(0, 4)};
    case 176: return {B(0, 3)};
    case 189: return {B(0, 7), B(0, 7), B(0, 7), B(0, 7), B(0, 1)};
    case 242:
        // Mode, end mode, unit, limit, then the error time from the firmware
        // that has it.
        if (firmware >= SimFirmware::kTempiPressPosizione)
            return {B(0, 8), B(0, 2), AnyB(), AnyF(), F(250, 5000)};
        return {B(0, 8), B(0, 2), AnyB(), AnyF()};
    case 243: return {B(1, 4), B(0, 11), B(0, 2), F(0, 100)};
    case 247: return {B(0, 1), B(0, 1)};
    case 223: return {B(0, 1)};
    case 199: return {B(0, 1)};
    case 153: return {B(0, 2)};
    case 227: return {B(0, 15)};
    case 245: return {B(0, 11), B(0, 11)};
    case 220: return {F(0, 12000)};
    case 225: return {B(1, 21), F(0, 100)};
    case 240: return {B(0, 8), B(0, 2), F(0, 50), F(30, 100)};
    case 241:
        // Mode, end mode, limits, position, then the time from the firmware
        // that has it.
        if (firmware >= SimFirmware::kTempoSegnale)
            return {B(0, 8), B(0, 8), F(0, 10), F(15, 30), F(0, 100), B(5, 100)};
        return {B(0, 8), B(0, 8), F(0, 10), F(15, 30), F(0, 100)};
    case 248: return {F(0, 10), F(1, 30)};
    case 239: return {B(0, 8), F(0, 100), F(0, 50), F(0, 100), F(0, 50)};
    case 181:
    case 182: return {F(0.1, 100)};
    case 246: return {B(0, 3), B(0, 3), F(0, 50), F(50, 100)};
    case 233: return {F(0.05, 20)};
    case 250: return {F(0, 3000), F(0, 3000)};
    case 251: return {F(0, 100), F(0, 100)};
    // Probe type, constant (its range hangs on the type: see Hart()),
    // calibration type.
    case 131: return {B(0, 3), AnyF(), B(0, 1)};
    case 146: return {F(0, 100)}; // a move's target, percent
    case 144: return {F(0, 30000), F(10, 30000)};
    case 163: return {F(0, 65535), F(0, 65535)};
    case 137: return {B(1, 3), F(0, 8000), F(0, 8000), F(0, 8000), F(0, 8000), F(0, 8000), F(0, 8000)};
    case 231: return {F(0, 6000)};
    case 252: return {F(-4200, 0), F(0, 4200)};
    case 203:
        if (pneumatic)
            return {F(14, 100), F(14, 100), F(0, 200)};
        return {};
    case 186:
        if (pneumatic)
            return {F(1000, 5000), F(1000, 5000), F(1000, 5000), F(-5000, 5000)};
        return {};
    default: return {};
    }
}

} // namespace

namespace SimRanges {

bool HighSpeed(int var, const QByteArray& values, int systemType)
{
    const std::optional<Range> r = RangeOf(var, systemType);
    if (!r || values.size() < 4)
        return true;
    bool ok = false;
    const unsigned word = values.left(4).toUInt(&ok, 16);
    if (!ok)
        return false;
    // A setting with negative values is a signed word, the others unsigned.
    const double v = r->min < 0 ? static_cast<qint16>(word) : static_cast<double>(word);
    return v >= r->min && v <= r->max;
}

bool Hart(int command, const QByteArray& data, int systemType, int firmware, int& rc)
{
    std::vector<Field> fields = FieldsOf(command, systemType, firmware);
    // The probe constant: 10 to 800 for a 20-4 mA or 4-20 mA probe (types 2
    // and 3), 100 to 3000 for the others.
    if (command == 131 && !data.isEmpty())
        fields[1] = static_cast<quint8>(data[0]) >= 2 ? F(10, 800) : F(100, 3000);
    // The trend's recording started with a move (1) carries its target;
    // without one (0) the position is not looked at.
    if (command == 159)
        fields = {B(0, 1), !data.isEmpty() && static_cast<quint8>(data[0]) == 1 ? F(0, 100) : AnyF()};
    int at = 0;
    for (const Field& f : fields) {
        const int size = f.kind == Field::Byte ? 1 : 4;
        if (at + size > data.size())
            return true; // the command's own check answers a short request
        double v = 0;
        if (f.kind == Field::Byte) {
            v = static_cast<quint8>(data[at]);
        } else if (f.kind == Field::Word32) {
            v = SimHart::WordDa(data, at);
        } else {
            v = SimHart::FloatDa(data, at);
        }
        at += size;
        if (!f.range)
            continue;
        // Compared as the device does, in single precision.
        const float x = static_cast<float>(v);
        if (x != x || x > static_cast<float>(f.range->max)) {
            rc = 3;
            return false;
        }
        if (x < static_cast<float>(f.range->min)) {
            rc = 4;
            return false;
        }
    }
    // The step motor's delays: the final one never above the initial one
    // (14 <= final <= initial <= 100).
    if (command == 203 && systemType == 1 && data.size() >= 8 &&
        SimHart::FloatDa(data, 4) > SimHart::FloatDa(data, 0)) {
        rc = 3;
        return false;
    }
    return true;
}

} // namespace SimRanges
