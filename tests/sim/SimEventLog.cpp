/*
 * Holds the simulated actuator's event ring, occurrence counters and life statistics and serves
 * them over both links. The constructor fills in a repeatable set of records; setters replace them
 * or switch on faults. highSpeed() works in two steps, a write to 5001 choosing a slot and reads
 * of 5002 to 5005 returning that slot's fields, while hart() sends three slots at a time, counted
 * from a base in the request. One mutex covers records, selection and faults, and the public
 * methods that touch them hold it throughout.
 */
#include "SimEventLog.h"
#include "SimActuator.h"
#include "SimHart.h"

namespace {

QByteArray Hex(qint64 v, int digits)
{
    return SimActuator::Hex(v, digits);
}

// Appends the high byte first, so 0x1234 goes out as 12 34; bits above the low sixteen are
// dropped.
void Be16(QByteArray& p, uint32_t v)
{
    p += static_cast<char>((v >> 8) & 0xFF);
    p += static_cast<char>(v & 0xFF);
}

void Be32(QByteArray& p, uint32_t v)
{
    Be16(p, v >> 16);
    Be16(p, v & 0xFFFF);
}

// Parameters whose changes the default log holds: the event log's own
// identifier of the parameter and the range of its raw values (the item
// indexes of a list, the limits of a number), so that each logged change
// carries values the device could have held.
struct Cambio {
    // Combined by OR with a class bit, 0x1000 or 0x4000, so an id must stay below 0x1000.
    uint16_t id;
    int min;
    int max;
};
constexpr Cambio kCambi[] = {
    {6, 0, 2},         // service state: out of service, in service, manual
    {7, 0, 1},         // calibration state
    {19, 100, 3000},   // probe constant
    {21, 0, 3},        // probe type
    {39, 0, 1},        // input characteristic
    {148, 1, 100},     // display contrast
    {149, 1, 3},       // number of SOVs
    {180, 5, 2000},    // dead band, hundredths of %
    {184, 0, 4200},    // spool maximum limit
    {186, 0, 1},       // chamber mode
    {192, 0, 30000},   // stroke time, tenths of s
    {248, 1, 32767},   // part number
};
constexpr int kNumCambi = static_cast<int>(sizeof kCambi / sizeof kCambi[0]);

// The k-th value of a change of `c`: spread over the range, never outside.
uint16_t ValoreCambio(const Cambio& c, int k)
{
    // Both limits count, hence the + 1. 7919 is prime, so for the ranges in kCambi two
    // neighbouring k give different values: for 0 to 2, k = 3 gives 23757 % 3 = 0 and k = 4 gives
    // 31676 % 3 = 2.
    const int span = c.max - c.min + 1;
    return static_cast<uint16_t>(c.min + (k * 7919) % span);
}

constexpr uint32_t kDay = 86400;
// 1 January 2011, 00:00:00 as a device date serial.
constexpr uint32_t kStart2011 = 4018 * kDay;

} // namespace

SimEventLog::SimEventLog(int systemType) : m_type(systemType)
{
    fillDefaults();
}

void SimEventLog::fillDefaults()
{
    // 272 events: the oldest in slot 350, wrapping through 500 to the newest
    // in slot 120; slots 121 to 349 were never written.
    int n = 0;
    // n numbers the events by age across both loops below; date, kind and values all follow from
    // it.
    auto put = [this, &n](int slot) {
        Event e;
        // Three hours per event plus at most 59 * 61 = 3599 seconds, so dates still rise where n %
        // 60 falls back to 0.
        e.date = kStart2011 + static_cast<uint32_t>(n) * 3 * 3600 + static_cast<uint32_t>(n % 60) * 61;
        switch (n % 5) {
        case 0: e.code = static_cast<uint16_t>(1 + n % 25); break;      // errors 1 to 25
        case 1: e.code = static_cast<uint16_t>(31 + n % 9); break;      // errors 31 to 39
        case 2: e.code = static_cast<uint16_t>(100 + n % 11); break;    // information
        default: {                                                       // parameter changes
            // Both classes of change: values read signed (bit 12) and
            // unsigned (bit 14) over HART.
            const Cambio& c = kCambi[(n / 5) % kNumCambi];
            // n / 5 is the same for remainders 3 and 4, so a parameter is logged in both classes
            // one after the other. n = 3 gives code 0x1006 with values 0 and 2, n = 4 gives 0x4006
            // with 2 and 1: the second event begins with the value the first ended on.
            e.code = static_cast<uint16_t>((n % 5 == 3 ? 0x1000 : 0x4000) | c.id);
            e.par1 = ValoreCambio(c, n);
            e.par2 = ValoreCambio(c, n + 1);
            break;
        }
        }
        m_events[static_cast<size_t>(slot)] = e;
        ++n;
    };
    for (int s = 350; s <= 500; ++s)
        put(s);
    for (int s = 0; s <= 120; ++s)
        put(s);
    // Must name the slot the second loop ended on, since record() continues from here.
    m_newest = 120;

    for (int k = 1; k <= 42; ++k) {
        Counter c;
        if (k < 26 || k > 30) { // the free counters never counted
            // Lies between 1 and 90, so a counter that has counted never shows 0 here: k = 3 gives
            // 111 % 90 + 1 = 22.
            c.count = static_cast<uint32_t>((k * 37) % 90 + 1);
            c.date = kStart2011 + static_cast<uint32_t>(k) * 9 * kDay + static_cast<uint32_t>(k) * 3671;
        }
        m_counters[static_cast<size_t>(k)] = c;
    }
    m_counters[9].count = 0; // counted once, then reset: a date without a count

    // The pressures below are integer arithmetic in raw units: f * 95 / 100 is 95 on a pneumatic
    // device but 950 / 100 = 9 on a hydraulic one.
    const int f = pressureFactor();
    m_stats.strokeDm = 1234567;
    // 3000 hours plus 1 h 2 min 5 s, in seconds.
    m_stats.inService = 3 * 3600 * 1000 + 3725;
    m_stats.motorSteps = 4500;
    m_stats.alignedSteps = 4321;
    m_stats.tempMin = -105;
    m_stats.tempMax = 652;
    m_stats.tempAvg = 251;
    m_stats.bands = {3725, 86400, 172800, 7200, 59, 360000};
    m_stats.dpUp = {static_cast<int16_t>(f * 3 / 2), static_cast<int16_t>(f * 23 / 10),
                    static_cast<int16_t>(f * 31 / 10), static_cast<int16_t>(f * 95 / 100)};
    m_stats.dpDown = {static_cast<int16_t>(f * 12 / 10), static_cast<int16_t>(f * 2),
                      static_cast<int16_t>(f * 28 / 10), static_cast<int16_t>(f * 4)};
}

// Counters, statistics, the selected slot and the faults stay as they are.
void SimEventLog::clear()
{
    std::lock_guard l(m_mutex);
    m_events.fill(Event{});
    m_newest = 0;
}

// A slot outside the ring is ignored. The newest slot does not move; record() is the call that
// advances it.
void SimEventLog::setEvent(int slot, const Event& e)
{
    std::lock_guard l(m_mutex);
    if (slot >= 0 && slot < kSlots)
        m_events[static_cast<size_t>(slot)] = e;
}

SimEventLog::Event SimEventLog::event(int slot) const
{
    std::lock_guard l(m_mutex);
    return slot >= 0 && slot < kSlots ? m_events[static_cast<size_t>(slot)] : Event{};
}

void SimEventLog::setNewest(int slot)
{
    std::lock_guard l(m_mutex);
    m_newest = slot;
}

int SimEventLog::newest() const
{
    std::lock_guard l(m_mutex);
    return m_newest;
}

// From slot 500 the remainder leads back to 0, so a full ring loses its oldest event.
void SimEventLog::record(const Event& e)
{
    std::lock_guard l(m_mutex);
    m_newest = (m_newest + 1) % kSlots;
    m_events[static_cast<size_t>(m_newest)] = e;
}

void SimEventLog::setCounter(int k, uint32_t count, uint32_t date)
{
    std::lock_guard l(m_mutex);
    if (k >= 1 && k <= 42)
        m_counters[static_cast<size_t>(k)] = {count, date};
}

SimEventLog::Counter SimEventLog::counter(int k) const
{
    std::lock_guard l(m_mutex);
    return k >= 1 && k <= 42 ? m_counters[static_cast<size_t>(k)] : Counter{};
}

void SimEventLog::setStats(const Stats& s)
{
    std::lock_guard l(m_mutex);
    m_stats = s;
}

SimEventLog::Stats SimEventLog::stats() const
{
    std::lock_guard l(m_mutex);
    return m_stats;
}

void SimEventLog::setShortDates(bool on)
{
    std::lock_guard l(m_mutex);
    m_shortDates = on;
}

// A negative slot means no override; highSpeed() clears the override after one reply.
void SimEventLog::answerNextSelection(int slot)
{
    std::lock_guard l(m_mutex);
    m_nextSelection = slot;
}

// Zero refuses the next block at once and a negative n lifts the limit. Once the allowance is used
// up, the refusal lasts until this is called again.
void SimEventLog::refuseBlocksAfter(int n)
{
    std::lock_guard l(m_mutex);
    m_blocksLeft = n;
}

void SimEventLog::setUnreadableCodes(bool on)
{
    std::lock_guard l(m_mutex);
    m_unreadableCodes = on;
}

// `op` is '0' for a read and '1' for a write; 5001 takes only a write, the other variables only a
// read. An empty result means that no reply frame comes from here.
QByteArray SimEventLog::highSpeed(int var, char op, const QByteArray& values)
{
    std::lock_guard l(m_mutex);
    const bool read = op == '0';
    auto reply = [var](const QByteArray& data) { return SimActuator::ReplyFrame(var, data); };
    // A selection outside the ring reads as an empty slot.
    const Event sel = m_selected >= 0 && m_selected < kSlots ? m_events[static_cast<size_t>(m_selected)]
                                                              : Event{};
    switch (var) {
    case 5000:
        return read ? reply(Hex(m_newest, 4)) : QByteArray();
    case 5001: {
        if (op != '1' || values.size() < 4)
            return {};
        bool ok = false;
        const int slot = values.left(4).toInt(&ok, 16);
        if (!ok)
            return {};
        // The requested slot is selected even when the reply names another, so the reads that
        // follow return the requested slot's fields.
        m_selected = slot;
        int named = slot;
        if (m_nextSelection >= 0) {
            named = m_nextSelection;
            m_nextSelection = -1;
        }
        return reply(Hex(named, 4));
    }
    case 5002:
        // The short form sends only the upper half of the serial.
        return read ? reply(m_shortDates ? Hex(sel.date >> 16, 4) : Hex(sel.date, 8)) : QByteArray();
    case 5003:
        if (!read)
            return {};
        return reply(m_unreadableCodes ? QByteArray("ZZZZ") : Hex(sel.code, 4));
    case 5004: return read ? reply(Hex(sel.par1, 4)) : QByteArray();
    case 5005: return read ? reply(Hex(sel.par2, 4)) : QByteArray();
    default: break;
    }
    if (!read)
        return {};
    const Stats& s = m_stats;
    // 2000 is counter 1 and 2041 is counter 42, hence the offset of 1999.
    if (var >= 2000 && var <= 2041)
        return reply(Hex(m_counters[static_cast<size_t>(var - 1999)].date, 8));
    // Four digits hold at most 0xFFFF, so a larger count is capped; HART command 214 sends all 32
    // bits.
    if (var >= 2050 && var <= 2091)
        return reply(Hex(std::min<uint32_t>(m_counters[static_cast<size_t>(var - 2049)].count, 0xFFFF), 4));
    switch (var) {
    case 2100: return reply(Hex(s.strokeDm, 8));
    case 2101: return reply(Hex(s.inService, 8));
    case 2102: return reply(Hex(s.motorSteps, 8));
    case 2103: return reply(Hex(s.alignedSteps, 8));
    case 2104: return reply(Hex(s.tempMin, 4));
    case 2105: return reply(Hex(s.tempMax, 4));
    case 2106: return reply(Hex(s.tempAvg, 4));
    default: break;
    }
    if (var >= 2107 && var <= 2112)
        return reply(Hex(s.bands[static_cast<size_t>(var - 2107)], 8));
    if (var >= 2113 && var <= 2116)
        return reply(Hex(s.dpUp[static_cast<size_t>(var - 2113)], 4));
    if (var >= 2117 && var <= 2120)
        return reply(Hex(s.dpDown[static_cast<size_t>(var - 2117)], 4));
    return {};
}

// A true result only says that the command belongs here: a refusal also returns true, with its
// code in `rc` and `p` left empty. On false, SimHart::payload() goes on to the other commands.
bool SimEventLog::hart(int command, const QByteArray& data, QByteArray& p, int& rc)
{
    std::lock_guard l(m_mutex);
    // The -1 tells a missing byte from a byte of 0.
    auto byte0 = [&data]() { return data.isEmpty() ? -1 : static_cast<uint8_t>(data[0]); };
    const Stats& s = m_stats;
    const float f = static_cast<float>(pressureFactor());
    switch (command) {
    case 148: {
        if (data.size() < 3) {
            rc = 5; // too few data bytes
            return true;
        }
        // Requests that are too short were turned away above, so they do not use up the allowed
        // blocks.
        if (m_blocksLeft == 0) {
            rc = 6; // device-specific command error
            return true;
        }
        if (m_blocksLeft > 0)
            --m_blocksLeft;
        const int base = (static_cast<uint8_t>(data[0]) << 8) | static_cast<uint8_t>(data[1]);
        Be16(p, static_cast<uint32_t>(base));
        p += '\0';
        Be16(p, static_cast<uint32_t>(m_newest));
        for (int i = 0; i < 3; ++i) {
            // The block holds the three slots before the base, going backwards: base 121 gives
            // 120, 119 and 118, and base 1 gives 0, then -1 + 501 = 500, then 499.
            int slot = base - 1 - i;
            if (slot < 0)
                slot += kSlots;
            // Slots past the ring go out as empty events, so a high base is not an error.
            const Event e = slot < kSlots ? m_events[static_cast<size_t>(slot)] : Event{};
            Be16(p, e.code);
            Be32(p, e.date);
            Be16(p, e.par1);
            Be16(p, e.par2);
        }
        return true;
    }
    case 214: {
        const int k = byte0();
        // An unknown or missing number is no error either: the counter goes out as zeros.
        const Counter c = k >= 1 && k <= 42 ? m_counters[static_cast<size_t>(k)] : Counter{};
        p += static_cast<char>(k < 0 ? 0 : k);
        Be32(p, c.count);
        Be32(p, c.date);
        return true;
    }
    case 215: {
        const int b = byte0();
        p += static_cast<char>(b < 0 ? 0 : b);
        Be32(p, b >= 1 && b <= 6 ? s.bands[static_cast<size_t>(b - 1)] : 0);
        return true;
    }
    case 216:
        p += static_cast<char>(32); // degrees Celsius
        p += SimHart::Float(static_cast<float>(s.tempMin) / 10.0f);
        p += SimHart::Float(static_cast<float>(s.tempMax) / 10.0f);
        // 29999 marks a missing average and goes out undivided, while 251 becomes 25.1.
        p += SimHart::Float(s.tempAvg == 29999 ? 29999.0f : static_cast<float>(s.tempAvg) / 10.0f);
        return true;
    case 217: {
        const int sel = byte0();
        p += static_cast<char>(sel < 0 ? 0 : sel);
        p += static_cast<char>(7); // bar
        for (int n = 0; n < 4; ++n) {
            // Only 2 picks `dpDown`; a missing byte or another value picks `dpUp`. Raw 150 with a
            // factor of 100 goes out as 1.5 bar.
            const int16_t raw = sel == 2 ? s.dpDown[static_cast<size_t>(n)] : s.dpUp[static_cast<size_t>(n)];
            p += SimHart::Float(static_cast<float>(raw) / f);
        }
        return true;
    }
    case 218:
        Be32(p, s.strokeDm);
        Be32(p, s.inService);
        return true;
    case 219:
        Be32(p, s.motorSteps);
        Be32(p, s.alignedSteps);
        return true;
    default:
        return false;
    }
}
