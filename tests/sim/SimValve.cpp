#include "SimValve.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr double kPi = 3.14159265358979;
constexpr double kTau = 250;      // ms, first-order lag of the valve
constexpr double kDeadTime = 100; // ms
constexpr double kClosed = 0;       // the mechanical ends, hundredths of %
constexpr double kOpen = 10000;
} // namespace

SimValve::SimValve(double position)
    : m_position(position), m_setPoint(position), m_target(position), m_delayed(position)
{
}

void SimValve::move(double target, int rampTenths)
{
    m_wave = false;
    m_target = target;
    m_hasTarget = true;
    m_ramp = rampTenths > 0 ? 10000.0 / (rampTenths * 100.0) : 0;
}

void SimValve::moveBy(double hundredths)
{
    move(std::clamp(std::round(m_position) + hundredths, 0.0, 10000.0), 0);
}

void SimValve::startWave()
{
    m_wave = true;
    m_waveTime = 0;
    m_ramp = 0;
}

void SimValve::stopWave()
{
    if (!m_wave)
        return;
    // The set-point stays where the generator left it.
    m_wave = false;
    m_target = m_setPoint;
    m_hasTarget = true;
}

double SimValve::commanded(double ms, bool follow, double input, const Wave& wave)
{
    if (follow) {
        m_holding = false;
        m_hasTarget = false;
        m_wave = false;
        m_ramp = 0;
        return input;
    }
    if (!m_holding) {
        // Out of service the positioner no longer follows its input: the
        // valve holds where it stood, unless a move came with the change.
        m_holding = true;
        if (!m_hasTarget) {
            m_target = std::round(m_position);
            m_ramp = 0;
        }
        m_hasTarget = true;
        m_setPoint = std::round(m_position);
    }
    if (m_wave) {
        m_waveTime += ms;
        const double durata = wave.frequency > 0 ? wave.cycles / wave.frequency * 1000 : 0;
        if (m_waveTime >= durata) {
            m_wave = false;
            m_target = wave.offset;
            return m_target;
        }
        return wave.offset + wave.amplitude * std::sin(2 * kPi * wave.frequency * m_waveTime / 1000);
    }
    if (m_ramp > 0 && m_setPoint != m_target) {
        const double passo = m_ramp * ms;
        if (std::abs(m_target - m_setPoint) <= passo)
            return m_target;
        return m_setPoint + (m_target > m_setPoint ? passo : -passo);
    }
    return m_target;
}

void SimValve::advance(double ms, bool follow, double input, double drive, const Wave& wave)
{
    m_time += ms;
    m_setPoint = commanded(ms, follow, input, wave);
    if (drive >= 0)
        m_setPoint = drive;
    m_delay.emplace_back(m_time, m_setPoint);
    while (!m_delay.empty() && m_delay.front().first <= m_time - kDeadTime) {
        m_delayed = m_delay.front().second;
        m_delay.pop_front();
    }
    const double prima = m_position;
    if (m_damping > 0) {
        // A second-order valve of the same speed (natural frequency 1/tau),
        // stepped by the millisecond: below a damping of 1 it overshoots.
        const double wn = 1.0 / kTau;
        for (int i = 0; i < static_cast<int>(std::lround(ms)); ++i) {
            m_velocity += wn * wn * (m_delayed - m_position) - 2 * m_damping * wn * m_velocity;
            m_position += m_velocity;
            if (m_position < kClosed || m_position > kOpen) {
                // The stem comes to rest on its stop.
                m_position = std::clamp(m_position, kClosed, kOpen);
                m_velocity = 0;
            }
        }
    } else {
        m_position += (m_delayed - m_position) * (1 - std::exp(-ms / kTau));
    }
    // A set-point beyond an end drives the valve onto its stop, not past it.
    m_position = std::clamp(m_position, kClosed, kOpen);
    m_speed = ms > 0 ? (m_position - prima) / ms : 0;
}
