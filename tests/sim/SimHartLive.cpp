/*
 * Answers the HART commands that read or move the simulated valve, and keeps the trend recording.
 * Each request starts from one snapshot of the simulator's hexadecimal records, scaled to HART
 * units, from which the live replies are built. Moves go through the simulator's moveTo. The
 * recording bypasses the snapshot: it samples raw record values as it starts and on later ticks,
 * and 160 looks its points up by number.
 */
#include "SimHartLive.h"
#include "SimActuator.h"
#include "SimHart.h"

#include <algorithm>
#include <cmath>

namespace {

// HART unit codes.
constexpr int kPercent = 57, kMilliAmp = 39, kBar = 7, kCelsius = 32, kVolt = 58;
constexpr int kNotUsed = 250;
// Answer uses this constant, while the recording's methods see SimHartRecording::kPoints, so the
// two must change together.
constexpr int kPoints = 200; // points of one recording

// Field k (from 0) of a record of the table: a signed 16-bit word.
int Field(SimActuator& sim, int var, int k)
{
    const QByteArray& d = sim.rawData(var);
    // A field is four hexadecimal digits; one beyond the end of a short record reads as 0.
    if (d.size() < 4 * (k + 1))
        return 0;
    // The cast restores the sign: FFF6 is 65526 unsigned and becomes -10.
    return static_cast<qint16>(d.mid(4 * k, 4).toUInt(nullptr, 16));
}

struct Live {
    double setPoint;  // percent
    double position;  // percent
    double milliAmp;
    double pressure[3]; // PI, PA, PB, bar
    double temperature; // degrees Celsius
    double supply;      // volts
};

Live Now(SimActuator& sim)
{
    // A raw 600 is 6 bar on a pneumatic actuator and 60 bar on a hydraulic one.
    const double factor = sim.systemType() == 1 ? 100.0 : 10.0; // raw pressure per bar
    Live l{};
    l.position = Field(sim, 216, 0) / 100.0;
    l.setPoint = Field(sim, 700, 3) / 100.0;
    l.milliAmp = Field(sim, 700, 4) / 1000.0;
    for (int s = 0; s < 3; ++s)
        l.pressure[s] = Field(sim, 701, s) / factor;
    l.temperature = Field(sim, 705, 3) / 10.0;
    l.supply = Field(sim, 705, 4) / 100.0;
    return l;
}

// The device variable `code`: its unit and value.
std::pair<int, double> Variable(const Live& l, int code)
{
    // An unknown code is not refused: it gets unit 250 and value 0, so the reply keeps one entry
    // per code asked for.
    switch (code) {
    case 0: return {kPercent, l.setPoint};
    case 1: return {kPercent, l.position};
    case 2: return {kMilliAmp, l.milliAmp};
    case 3: case 4: case 5: return {kBar, l.pressure[code - 3]};
    case 6: return {kCelsius, l.temperature};
    case 7: return {kVolt, l.supply};
    default: return {kNotUsed, 0.0};
    }
}

} // namespace

bool SimHartLive::Answer(SimActuator& sim, int command, const QByteArray& data, QByteArray& p, int& rc)
{
    auto byte = [&p](int v) { p += static_cast<char>(v & 0xFF); };
    auto flt = [&p](double v) { p += SimHart::Float(static_cast<float>(v)); };
    auto word = [&p](int v) {
        // Keeps the low 16 bits, high byte first: -10 goes out as FF F6.
        const auto u = static_cast<quint16>(static_cast<qint16>(v));
        p += static_cast<char>(u >> 8);
        p += static_cast<char>(u & 0xFF);
    };
    const Live l = Now(sim);
    switch (command) {
    case 1:
        byte(kPercent);
        flt(l.setPoint);
        return true;
    case 2:
        flt(l.milliAmp);
        // 4 to 20 mA maps to 0 to 100 %, so 12 mA gives 50; it is not clamped, and 3.6 mA gives
        // -2.5.
        flt((l.milliAmp - 4.0) / 16.0 * 100.0);
        return true;
    case 3:
        flt(l.milliAmp);
        byte(kPercent);
        flt(l.setPoint);
        byte(kPercent);
        flt(l.position);
        byte(kBar);
        flt(l.pressure[0]);
        byte(kCelsius);
        flt(l.temperature);
        return true;
    case 33:
        if (data.isEmpty() || data.size() > 4) {
            rc = 5;
            return true;
        }
        for (char c : data) {
            const int code = static_cast<quint8>(c);
            const auto [unit, value] = Variable(l, code);
            byte(code);
            byte(unit);
            flt(value);
        }
        return true;
    case 146:
        if (data.size() < 4) {
            rc = 5;
            return true;
        }
        // Percent to hundredths. Rounding matters because 45.67 as a single is slightly less, and
        // truncation would give 4566.
        sim.moveTo(static_cast<int>(std::lround(SimHart::FloatDa(data, 0) * 100.0)), 0);
        p = data.left(4);
        return true;
    case 159: {
        // The target's four bytes are required even for a start without a move.
        if (data.size() < 5) {
            rc = 5;
            return true;
        }
        const int move = static_cast<quint8>(data[0]); // 0 or 1 (SimRanges)
        const float target = SimHart::FloatDa(data, 1);
        // The first point is the valve as the move begins.
        sim.hartRecordingUnlocked().Start(sim);
        if (move == 1)
            sim.moveTo(static_cast<int>(std::lround(target * 100.0)), 0);
        byte(move);
        flt(move == 1 ? static_cast<double>(target) : l.setPoint);
        return true;
    }
    case 160: {
        if (data.isEmpty()) {
            rc = 5;
            return true;
        }
        // Read unsigned, since where char is signed 200 would arrive as -56.
        const int n = static_cast<quint8>(data[0]);
        if (n < 1 || n > kPoints) {
            rc = 2;
            return true;
        }
        const SimHartRecording::Point* punto = sim.hartRecordingUnlocked().At(n);
        byte(punto ? n : 0);
        word(punto ? punto->timeMs : 0);
        for (int k = 0; k < 7; ++k)
            word(punto ? punto->values[static_cast<size_t>(k)] : 0);
        return true;
    }
    default:
        return false;
    }
}

// Rounds down to tens before clamping: 57 becomes 50, 5 becomes 10. At 160 ms the last point falls
// at 199 * 160 = 31840, below 32767. A change during a recording alters the times of the points
// still to come.
void SimHartRecording::setPeriod(int ms)
{
    // 200 points within the signed 16-bit time, on the device's 10 ms tick.
    m_periodMs = std::clamp(ms / 10 * 10, 10, 160);
}

void SimHartRecording::Start(SimActuator& sim)
{
    m_running = true;
    m_elapsedMs = 0;
    m_points.clear();
    // With this point stored, the vector's size is also the index of the next point, which Tick
    // relies on.
    m_points.push_back(Sample(sim, 0));
}

void SimHartRecording::Tick(SimActuator& sim, int elapsedMs)
{
    if (!m_running)
        return;
    m_elapsedMs += elapsedMs;
    // Point index i is due at i periods. At 50 ms, a first tick of 120 ms adds the points for 50
    // and 100, both with the values of this tick.
    while (m_points.size() < static_cast<size_t>(kPoints) &&
           m_elapsedMs >= static_cast<int>(m_points.size()) * m_periodMs)
        m_points.push_back(Sample(sim, static_cast<int>(m_points.size()) * m_periodMs));
    if (m_points.size() >= static_cast<size_t>(kPoints))
        m_running = false;
}

const SimHartRecording::Point* SimHartRecording::At(int n) const
{
    if (n < 1 || n > static_cast<int>(m_points.size()))
        return nullptr;
    // The pointer holds only until the next Start or added point, which may move or clear the
    // vector.
    return &m_points[static_cast<size_t>(n - 1)];
}

SimHartRecording::Point SimHartRecording::Sample(SimActuator& sim, int timeMs) const
{
    const bool pneumatic = sim.systemType() == 1;
    Point p;
    p.timeMs = timeMs;
    // The order is the one 160 sends, PI last of the pressures though record 701 holds it first;
    // 160 leaves out the eighth value.
    p.values = {Field(sim, 216, 0), Field(sim, 700, 3),
                Field(sim, 701, 1), // PA
                Field(sim, 701, 2), // PB
                Field(sim, 701, 0), // PI
                // The step motor and the encoder; the hydraulic actuator
                // records its proportional valve's current and no encoder.
                Field(sim, pneumatic ? 207 : 507, 0), pneumatic ? Field(sim, 208, 0) : 0, 0};
    return p;
}
