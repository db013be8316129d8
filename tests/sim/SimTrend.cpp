#include "SimTrend.h"
#include "SimActuator.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <memory>

namespace {

constexpr double kPi = 3.14159265358979;
constexpr double kTau = 250;       // ms, first-order lag of the valve
constexpr double kDeadTime = 100;  // ms
constexpr int kPeriodo = 20;       // ms between two samples of the stream
constexpr int kDurataStream = 10000;

int Word(SimActuator& s, int var)
{
    return static_cast<qint16>(s.rawData(var).left(4).toUInt(nullptr, 16));
}

struct Moto {
    double tempo = 0;          // ms since installed
    double posizione = 5000;   // hundredths of %
    double setPoint = 5000;    // after the ramp
    double target = 5000;
    double rampa = 0;          // hundredths per ms, 0 at once
    std::deque<std::pair<double, double>> ritardo; // (time, set-point) within the dead time
    double setPointRitardato = 5000;
    double velocita = 0;
    // Damping ratio of a valve that rings (0: the first-order lag).
    double smorzamento = 0;
    double velocitaValvola = 0; // hundredths per ms, of the second-order valve
    // Wave generator.
    bool onda = false;
    double tOnda = 0;
    // Stream.
    bool stream = false;
    int tStream = 0;
    int prossimo = 0;
};

QByteArray Campione(SimActuator& s, const Moto& m)
{
    const int pos = static_cast<int>(std::lround(m.posizione));
    const int req = static_cast<int>(std::lround(m.setPoint));
    const double alimentazione = 600;
    // Friction shows as a pressure offset against the direction of motion.
    const double attrito = m.velocita > 0.001 ? 30 : m.velocita < -0.001 ? -30 : 0;
    const int pa = static_cast<int>(std::lround(alimentazione * m.posizione / 10000 + attrito));
    const int pb = static_cast<int>(std::lround(alimentazione - pa));
    const QByteArray data = SimActuator::Hex(m.tStream, 4) + SimActuator::Hex(pos, 4) +
                            SimActuator::Hex(req, 4) + SimActuator::Hex(pa, 4) + SimActuator::Hex(pb, 4) +
                            SimActuator::Hex(static_cast<int>(alimentazione), 4) +
                            // The step motor and the encoder as the device reports them
                            // (the spool that moves this valve).
                            s.rawData(207).left(4).rightJustified(4, '0') +
                            s.rawData(208).left(4).rightJustified(4, '0') + SimActuator::Hex(0, 2) +
                            SimActuator::Hex(0, 2) + SimActuator::Hex(120, 4);
    return SimActuator::ReplyFrame(228, data);
}

// Moves the valve on by ms milliseconds.
void Muovi(SimActuator& s, Moto& m, int ms)
{
    m.tempo += ms;
    if (m.onda) {
        m.tOnda += ms;
        const double f = Word(s, 310) / 100.0;
        const double cicli = Word(s, 330);
        const double durata = f > 0 ? cicli / f * 1000 : 0;
        if (m.tOnda >= durata) {
            m.onda = false;
            m.setPoint = m.target = Word(s, 320);
        } else {
            m.setPoint = Word(s, 320) + Word(s, 300) * std::sin(2 * kPi * f * m.tOnda / 1000);
        }
        s.rawData(298) = SimActuator::Hex(static_cast<qint64>(m.tOnda), 8);
    } else if (m.rampa > 0 && m.setPoint != m.target) {
        const double passo = m.rampa * ms;
        if (std::abs(m.target - m.setPoint) <= passo)
            m.setPoint = m.target;
        else
            m.setPoint += m.target > m.setPoint ? passo : -passo;
    } else {
        m.setPoint = m.target;
    }
    m.ritardo.emplace_back(m.tempo, m.setPoint);
    while (!m.ritardo.empty() && m.ritardo.front().first <= m.tempo - kDeadTime) {
        m.setPointRitardato = m.ritardo.front().second;
        m.ritardo.pop_front();
    }
    const double prima = m.posizione;
    if (m.smorzamento > 0) {
        // A second-order valve of the same speed (natural frequency 1/tau),
        // stepped by the millisecond: below a damping of 1 it overshoots.
        const double wn = 1.0 / kTau;
        for (int i = 0; i < ms; ++i) {
            m.velocitaValvola +=
                wn * wn * (m.setPointRitardato - m.posizione) - 2 * m.smorzamento * wn * m.velocitaValvola;
            m.posizione += m.velocitaValvola;
        }
    } else {
        m.posizione += (m.setPointRitardato - m.posizione) * (1 - std::exp(-ms / kTau));
    }
    m.velocita = (m.posizione - prima) / std::max(ms, 1);

    // The live records report the valve's position and set-point.
    const int pos = static_cast<int>(std::lround(m.posizione));
    QByteArray& r700 = s.rawData(700);
    if (r700.size() >= 16)
        r700 = r700.left(8) + SimActuator::Hex(pos, 4) +
               SimActuator::Hex(static_cast<int>(std::lround(m.setPoint)), 4) + r700.mid(16);
    s.rawData(216) = SimActuator::Hex(pos, 4);
}

void Avanza(SimActuator& s, Moto& m, int ms)
{
    if (!m.stream) {
        Muovi(s, m, ms);
        return;
    }
    // While the stream runs the valve moves one sample period at a time, so
    // that after a late tick every sample still carries the position and
    // set-point of its own time, not those at the end of the gap.
    while (ms > 0 || (m.stream && m.prossimo <= 0)) {
        const int passo = m.stream ? std::min(ms, std::max(m.prossimo, 0)) : ms;
        if (passo > 0)
            Muovi(s, m, passo);
        ms -= passo;
        if (!m.stream)
            continue;
        m.prossimo -= passo;
        if (m.prossimo > 0)
            continue;
        m.prossimo += kPeriodo;
        m.tStream += kPeriodo;
        if (m.tStream > kDurataStream) {
            m.stream = false;
            continue;
        }
        s.sendRaw(Campione(s, m));
    }
}

} // namespace

void LoadTrendBehaviour(SimActuator& sim, double smorzamento)
{
    auto m = std::make_shared<Moto>();
    m->smorzamento = smorzamento;
    const QByteArray r700 = sim.data(700);
    if (r700.size() >= 12)
        m->posizione = m->setPoint = m->target = m->setPointRitardato =
            static_cast<qint16>(r700.mid(8, 4).toUInt(nullptr, 16));
    auto tick = sim.tickHandler();
    sim.setTickHandler([m, tick](SimActuator& s, int ms) {
        if (tick)
            tick(s, ms);
        Avanza(s, *m, ms);
    });
    sim.setRequestHandler([m](SimActuator& s, int var, char op, const QByteArray& values, QByteArray& reply) {
        auto valore = [&values](int i) {
            return static_cast<qint16>(values.mid(4 * i, 4).toUInt(nullptr, 16));
        };
        const QByteArray ack = SimActuator::ReplyFrame(0, SimActuator::Hex(var, 4));
        if (var == 225 && (op == '1' || op == '2') && values.size() >= 4) {
            m->onda = false;
            m->target = valore(0);
            // The ramp: tenths of a second for 100 % of stroke.
            const int decimi = op == '2' && values.size() >= 8 ? valore(1) : 0;
            m->rampa = decimi > 0 ? 10000.0 / (decimi * 100.0) : 0;
            s.rawData(225) = values.left(4);
            reply = ack;
            return true;
        }
        if (var == 299 && op == '1' && values.size() >= 4) {
            const int comando = valore(0);
            m->onda = comando == 2 && Word(s, 350) == 1;
            m->tOnda = 0;
            if (!m->onda)
                m->target = m->setPoint;
            m->rampa = 0;
            return false; // stored as every write
        }
        if (var == 228 && (op == '2' || op == '3')) {
            if (op == '3' && values.size() >= 4) {
                m->onda = false;
                m->rampa = 0;
                m->target = valore(0);
            }
            m->stream = true;
            m->tStream = 0;
            m->prossimo = kPeriodo;
            reply = Campione(s, *m);
            return true;
        }
        if (var == 229 && op == '0')
            m->stream = false;
        return false;
    });
}
