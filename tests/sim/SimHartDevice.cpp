/*
 * Keeps a device's settings as ready-made reply payloads, stored under the number of the command
 * that reads them. The constructor fills in the defaults; a write replaces the whole payload and a
 * read returns it byte for byte, so values are not converted or range-checked on the way. Numbered
 * items (curve points, calibrations, trips) live in maps of their own, and a few replies are put
 * together from several entries. Tests can plant payloads, refusals and silences, which share
 * m_mutex with the answering path.
 */
#include "SimHartDevice.h"
#include "SimActuator.h"

#include <cmath>
#include <cstring>

namespace {

// Keeps the low eight bits of each value, which lets Word and Short pass shifted numbers without
// masking them.
QByteArray Bytes(std::initializer_list<int> list)
{
    QByteArray b;
    for (int v : list)
        b += static_cast<char>(v & 0xFF);
    return b;
}

QByteArray Floats(std::initializer_list<float> list)
{
    QByteArray b;
    for (float v : list)
        b += SimHartDevice::Float(v);
    return b;
}

// Write command -> the read command whose payload it replaces, with the
// number of request data bytes it must bring.
struct Scrittura {
    int read;
    // The least number of bytes; anything beyond it is cut off before storing. It equals the
    // length of the default payload, as for 239: one byte and four floats, 17.
    int size;
};
// A command listed here is handled before the store lookup and the switch in answer, so a case for
// it there would not be reached.
const std::map<int, Scrittura>& Scritture()
{
    static const std::map<int, Scrittura> w{
        {242, {134, 11}}, {240, {136, 10}}, {239, {139, 17}}, {241, {143, 15}},
        {144, {150, 8}},  {153, {154, 1}},  {163, {168, 8}},  {245, {165, 2}},
        {166, {167, 12}}, {169, {170, 6}},  {171, {172, 1}},  {173, {174, 1}},  {176, {177, 1}},
        {186, {187, 16}}, {189, {249, 5}},  {248, {192, 8}},  {250, {197, 8}},  {199, {198, 1}},
        {203, {204, 12}}, {251, {205, 8}},  {246, {210, 10}}, {252, {213, 8}},  {220, {221, 16}},
        {247, {222, 2}},  {223, {224, 1}},  {227, {228, 1}},  {229, {230, 1}},  {231, {232, 4}},
        {233, {234, 4}},  {237, {238, 8}},
    };
    return w;
}

} // namespace

// Sends the bit pattern of the float, most significant byte first: 1.0 becomes 3F 80 00 00.
QByteArray SimHartDevice::Float(float v)
{
    uint32_t u;
    std::memcpy(&u, &v, 4);
    return Word(u);
}

QByteArray SimHartDevice::Word(uint32_t v)
{
    return Bytes({int(v >> 24), int(v >> 16), int(v >> 8), int(v)});
}

// Two's complement in two bytes: -2 becomes FF FE.
QByteArray SimHartDevice::Short(int v)
{
    const auto u = static_cast<uint16_t>(static_cast<int16_t>(v));
    return Bytes({u >> 8, u});
}

SimHartDevice::SimHartDevice(int systemType) : m_type(systemType)
{
    // Each default must have the exact byte layout of its reply, since reads send it unchanged.
    m_store[134] = Bytes({1, 0, 7}) + Floats({6.5f, 3.0f});        // pressure error, bar, limit, time
    m_store[136] = Bytes({1, 0}) + Floats({18.0f, 30.0f});         // supply limits, volts
    m_store[139] = Bytes({1}) + Floats({2.0f, 5.0f, 1.0f, 3.0f});  // position error and warning
    m_store[143] = Bytes({1, 0}) + Floats({3.6f, 20.8f, 0.0f}) + Bytes({5});
    m_store[150] = Floats({0.0f, 100.0f});                         // probe active limits
    m_store[154] = Bytes({0});                                     // proportional valve type
    m_store[168] = Floats({819.0f, 4095.0f});                      // 4 and 20 mA conversion
    m_store[165] = Bytes({0, 1});                                  // analogue output options
    m_store[167] = Word(1) + Word(2) + Word(4);                    // digital outputs
    m_store[170] = Bytes({14, 12, 126, 16, 30, 0});                // device clock
    m_store[172] = Bytes({0});                                     // metric
    m_store[174] = Bytes({0});                                     // language
    m_store[177] = Bytes({2});                                     // SOV count
    // Motor steps (pneumatic) or proportional-valve calibration.
    m_store[187] = systemType == 1 ? Floats({3800.0f, 3700.0f, 3900.0f, 1700.0f})
                                   : Floats({100.0f, 200.0f, 300.0f, 400.0f});
    // 181 to 183 are write commands that use their own number as the key; 188 is the command that
    // reads the three values back.
    m_store[181] = Float(2.0f);                                    // Kp stem in
    m_store[182] = Float(2.5f);                                    // Kp stem out
    m_store[183] = Float(1500.0f);                                 // spool range
    m_store[249] = Bytes({1, 2, 4, 0, 1});                         // SOV configuration, feedback on
    m_store[192] = Floats({4.0f, 20.0f});                          // input range
    m_store[197] = Floats({12.5f, 11.0f});                         // stroke times
    m_store[198] = Bytes({0});                                     // cam mode
    // Pneumatic: the step motor's initial and final delays (14 <= final <=
    // initial <= 100) and its ramp; hydraulic: the valve action for 1 A.
    m_store[204] = Floats({60.0f, 30.0f, 50.0f});
    m_store[205] = Floats({80.0f, 80.0f});                         // approach factors
    m_store[210] = Bytes({0, 0}) + Floats({0.0f, 100.0f});         // travel control
    m_store[213] = Floats({-3100.0f, 3100.0f});                    // spool limits
    m_store[221] = Floats({1.0f, 2.0f, 3.0f, 4.0f});               // probe parameters
    m_store[222] = Bytes({0, 0});                                  // zero settings
    m_store[224] = Bytes({0});                                     // input
    m_store[228] = Bytes({5});                                     // trips 1 and 3 on status
    m_store[230] = Bytes({8});                                     // display contrast
    m_store[232] = Float(512.0f);                                  // theoretical spool zero
    m_store[234] = Float(0.5f);                                    // dead band
    m_store[238] = Bytes({'P', 'M', 'I', 'S', '1', 'S', 'S', 'A'}); // "SIMPASS1", groups reversed
    // Points 1 to 21 run from 0 to 100 in steps of 5, so point 11 holds 50.
    for (int p = 1; p <= 21; ++p)
        m_curve[p] = Float(static_cast<float>((p - 1) * 5));
    // The maps hold an item without its number, which is the key; answer puts the number in front.
    for (int n = 1; n <= 3; ++n)
        m_calibration[n] = Floats({100.0f, 2000.0f, 4000.0f, 0.0f, 5.0f, 10.0f});
    for (int n = 1; n <= 4; ++n)
        m_trips[n] = Bytes({1, 0}) + Float(static_cast<float>(10 * n));
}

// Tries the planted refusals first, then the simple writes, then the stored reads, then the
// switch. True means the command was handled, with rc non-zero if it was refused; false means it
// is not known here. The lock is held throughout, so nothing called from here may take m_mutex
// again.
bool SimHartDevice::answer(int command, const QByteArray& data, QByteArray& p, int& rc)
{
    std::lock_guard l(m_mutex);
    // Gives -1 past the end, so an empty request is not mistaken for item 0.
    auto byte = [&data](int k) { return k < data.size() ? static_cast<uint8_t>(data[k]) : -1; };
    // Comes before the writes, so a refused item changes nothing. A stored code of 0 counts as no
    // refusal.
    if (auto r = m_refuseItem.find({command, byte(0)}); r != m_refuseItem.end() && r->second != 0) {
        rc = r->second;
        return true;
    }

    const auto& writes = Scritture();
    if (auto w = writes.find(command); w != writes.end()) {
        if (data.size() < w->second.size) {
            rc = 5; // Too Few Data Bytes Received
            return true;
        }
        m_store[w->second.read] = data.left(w->second.size);
        p = m_store[w->second.read];
        return true;
    }
    // Without the exclusion, a write with 181, 182 or 183 would be answered with the old value and
    // never stored.
    if (m_store.count(command) && command != 181 && command != 182 && command != 183) {
        p = m_store[command];
        return true;
    }

    switch (command) {
    case 129: case 130: case 145:
        m_state = command == 129 ? 0 : command == 130 ? 1 : 2;
        return true;
    case 135:
    case 152:
    case 226: {
        const int n = byte(0);
        // The three maps have the same shape, so one lookup serves all. Trip 2 by default answers
        // 02 01 00 and then 20.0 as 41 A0 00 00.
        const auto& store = command == 135 ? m_calibration : command == 152 ? m_trips : m_curve;
        auto it = store.find(n);
        if (it == store.end()) {
            rc = 2; // Invalid Selection
            return true;
        }
        p = Bytes({n}) + it->second;
        return true;
    }
    case 137:
    case 243:
    case 225: {
        // Item number included: 1 + 6 floats is 25, 1 + 2 + 4 is 7, and 1 + 4 is 5.
        const int size = command == 137 ? 25 : command == 243 ? 7 : 5;
        auto& store = command == 137 ? m_calibration : command == 243 ? m_trips : m_curve;
        const int n = byte(0);
        if (data.size() < size) {
            rc = 5;
            return true;
        }
        // Only existing items can be written; otherwise the assignment below would add new ones,
        // such as curve point 22.
        if (!store.count(n)) {
            rc = 2;
            return true;
        }
        // Drops the number for storage, while the reply keeps it.
        store[n] = data.mid(1, size - 1);
        p = data.left(size);
        return true;
    }
    case 147: // a pressure-calibration point, echoed
        if (data.size() < 7) {
            rc = 5;
            return true;
        }
        p = data.left(7);
        return true;
    case 151: {
        // Encoder, step motor, original PosIndex0: the valve rests on its
        // set-point, so the spool stands near 0 and the encoder on it.
        const int passi = spoolAtRest();
        // Only system type 1 reports the computed spool steps, in the first two floats; the others
        // send fixed values.
        p = m_type == 1 ? Floats({static_cast<float>(passi), static_cast<float>(passi), 890.0f, 0.0f})
                        : Floats({45.0f, 50.0f, 0.25f, 0.3f});
        return true;
    }
    case 161:
        // Collects the mode byte that opens each payload, in the order position, supply, signal,
        // pressure, trips. These entries must not be empty.
        p = Bytes({m_store[139][0], m_store[136][0], m_store[143][0], m_store[134][0]});
        for (int n = 1; n <= 4; ++n)
            p += m_trips[n][0];
        return true;
    case 162:
        // Takes the second byte of each payload. Position has none, its floats starting there, so
        // the reply is seven bytes, not eight.
        p = Bytes({m_store[136][1], m_store[143][1], m_store[134][1]});
        for (int n = 1; n <= 4; ++n)
            p += m_trips[n][1];
        return true;
    case 180:
        p = data.left(1);
        return true;
    case 181:
    case 182:
    case 183:
        if (data.size() < 4) {
            rc = 5;
            return true;
        }
        m_store[command] = data.left(4);
        p = m_store[command];
        return true;
    case 188:
        // 21 bytes: a zero, the spool range, eight zeros, then the stem-out gain before the
        // stem-in gain, the reverse of their command numbers.
        p = Bytes({0}) + m_store[183] + QByteArray(8, '\0') + m_store[182] + m_store[181];
        return true;
    case 201:
        // State 2 is reported as state 1 with the manual flag set, 01 00 01, while state 1 gives
        // 01 00 00.
        p = Bytes({m_state == 2 ? 1 : m_state, 0, m_state == 2 ? 1 : 0});
        return true;
    default:
        return false;
    }
}

// Takes the spool limits from the payload of 213, so a limit written with 252 also shapes the
// reply to 151. It takes no lock: answer calls it with m_mutex already held.
int SimHartDevice::spoolAtRest() const
{
    int minimo = -3100, massimo = 3100;
    const auto it = m_store.find(213);
    if (it != m_store.end() && it->second.size() >= 8) {
        const auto leggi = [&](int at) {
            uint32_t u = 0;
            // Rebuilds the word from its most significant byte down, the reverse of Float: C5 41
            // C0 00 gives -3100.
            for (int k = 0; k < 4; ++k)
                u = u << 8 | static_cast<uint8_t>(it->second[at + k]);
            float v;
            std::memcpy(&v, &u, 4);
            return v;
        };
        const float a = leggi(0), b = leggi(4);
        // The limits are accepted only as a pair: -3000 with 5000 leaves both at the 3100
        // defaults. The finite check also matters for lround, which has no defined result for NaN
        // or infinity.
        if (std::isfinite(a) && std::isfinite(b) && a >= -4200 && a <= 0 && b >= 0 && b <= 4200) {
            minimo = static_cast<int>(std::lround(a));
            massimo = static_cast<int>(std::lround(b));
        }
    }
    return SimActuator::SpoolSteps(0, kErroreARiposo, minimo, massimo);
}

// A positive count silences that many requests, a negative one lasts until it is changed, and 0
// ends the silence.
void SimHartDevice::silence(int command, int times)
{
    std::lock_guard l(m_mutex);
    m_silence[command] = times;
}

// Asking uses up one count, so call it once per request: after silence(command, 2) it gives true,
// true, then false.
bool SimHartDevice::silent(int command)
{
    std::lock_guard l(m_mutex);
    auto it = m_silence.find(command);
    if (it == m_silence.end() || it->second == 0)
        return false;
    if (it->second > 0)
        --it->second;
    return true;
}

// Returns a copy, empty if nothing is stored under that number. Items kept in the curve,
// calibration and trip maps are not found here.
QByteArray SimHartDevice::stored(int readCommand) const
{
    std::lock_guard l(m_mutex);
    auto it = m_store.find(readCommand);
    return it == m_store.end() ? QByteArray() : it->second;
}

// Stores the payload without checking its length. 161 and 162 index into 134, 136 and 143, so
// those need at least two bytes, and 139 at least one.
void SimHartDevice::setStored(int readCommand, const QByteArray& payload)
{
    std::lock_guard l(m_mutex);
    m_store[readCommand] = payload;
}

int SimHartDevice::serviceState() const
{
    std::lock_guard l(m_mutex);
    return m_state;
}

// Makes the same check as the start of answer without running the command. rc is written only when
// the result is true.
bool SimHartDevice::refusesItem(int command, const QByteArray& data, int& rc) const
{
    std::lock_guard l(m_mutex);
    const int item = data.isEmpty() ? -1 : static_cast<uint8_t>(data[0]);
    auto r = m_refuseItem.find({command, item});
    if (r == m_refuseItem.end() || r->second == 0)
        return false;
    rc = r->second;
    return true;
}

// A later call for the same pair replaces the code, and 0 lifts the refusal. Item -1 matches a
// request without data.
void SimHartDevice::refuseItem(int command, int item, int responseCode)
{
    std::lock_guard l(m_mutex);
    m_refuseItem[{command, item}] = responseCode;
}
