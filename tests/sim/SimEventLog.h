#pragma once
#include <QByteArray>
#include <array>
#include <cstdint>
#include <mutex>

// The actuator's own records: its event log (a ring of 501 slots written in
// ascending order, wrapping from 500 to 0), its 42 alarm and system counters
// with the date of their last occurrence, and its life statistics. It
// answers the high-speed variables 5000 to 5005 and 2000 to 2120 and the
// HART commands 148 and 214 to 219, from the wire formats alone.
//
// Dates are the device's 32-bit serial: seconds since 1 January 2000.
class SimEventLog {
public:
    static constexpr int kSlots = 501;

    struct Event {
        uint16_t code = 0xFFFF; // 0xFFFF with date 0xFFFFFFFF: empty slot
        uint32_t date = 0xFFFFFFFF;
        uint16_t par1 = 0xFFFF;
        uint16_t par2 = 0xFFFF;
    };
    struct Counter {
        uint32_t count = 0;
        uint32_t date = 0;
    };
    struct Stats {
        uint32_t strokeDm = 0;      // distance travelled, tenths of a metre
        uint32_t inService = 0;     // seconds
        uint32_t motorSteps = 0;    // thousands
        uint32_t alignedSteps = 0;  // thousands
        int16_t tempMin = 0;        // tenths of a degree Celsius; 29999 average: none
        int16_t tempMax = 0;
        int16_t tempAvg = 0;
        std::array<uint32_t, 6> bands{}; // seconds in [0,1), [1,25) ... [99,100)
        std::array<int16_t, 4> dpUp{};   // raw: bar times the pressure factor
        std::array<int16_t, 4> dpDown{};
    };

    // A log of a few hundred events of every class around a wrap of the
    // ring, counters with dates and statistics; `systemType` 1 pneumatic
    // (pressures times 100), 2 hydraulic (times 10).
    explicit SimEventLog(int systemType);

    // ---- Content ----
    void clear(); // every slot empty, newest slot 0
    void setEvent(int slot, const Event& e);
    Event event(int slot) const;
    void setNewest(int slot);
    int newest() const;
    // Writes the next slot after the newest and makes it the newest.
    void record(const Event& e);
    void setCounter(int k, uint32_t count, uint32_t date);
    Counter counter(int k) const;
    void setStats(const Stats& s);
    Stats stats() const;
    int pressureFactor() const { return m_type == 2 ? 10 : 100; }

    // ---- Faults ----
    // The date reply (5002) carries 4 digits instead of 8.
    void setShortDates(bool on);
    // The next reply to the slot write (5001) names this slot instead.
    void answerNextSelection(int slot);
    // HART: the event-log blocks after the first `n` are refused.
    void refuseBlocksAfter(int n);
    // The code reply (5003) carries characters that are not a number.
    void setUnreadableCodes(bool on);

    // ---- Answers ----
    // The reply frame to a high-speed request, or nothing when the variable
    // is not one of these records.
    QByteArray highSpeed(int var, char op, const QByteArray& values);
    // The payload of a HART reply; false when the command is not one of
    // these records.
    bool hart(int command, const QByteArray& data, QByteArray& payload, int& rc);

private:
    void fillDefaults();

    int m_type;
    mutable std::mutex m_mutex;
    std::array<Event, kSlots> m_events{};
    int m_newest = 0;
    int m_selected = 0;
    std::array<Counter, 43> m_counters{}; // 1 to 42
    Stats m_stats;
    bool m_shortDates = false;
    int m_nextSelection = -1;
    bool m_unreadableCodes = false;
    int m_blocksLeft = -1; // -1: never refused
};
