/*
 * Turns high-speed requests into valve moves and timed sample frames for the simulated actuator.
 * Richiesta either answers a request itself or acts on it and returns false, which leaves the
 * reply to the device. A start resets the clock through Avvia and answers with the sample at 0 ms;
 * Tick then makes the later samples from elapsed time until the duration passes or the stream is
 * stopped. Both build their frames with Campione from the actuator's current records.
 */
#include "SimTrendStream.h"
#include "SimActuator.h"

namespace {

// Reads the 16-bit word at position index as signed: FF9C gives -100. A word past the end of the
// data, or one that is not hex, reads as 0.
int Campo(const QByteArray& data, int index)
{
    bool ok = false;
    const int v = static_cast<qint16>(data.mid(4 * index, 4).toUInt(&ok, 16));
    return ok ? v : 0;
}

} // namespace

void SimTrendStream::Avvia()
{
    m_attivo = true;
    m_tempo = 0;
    m_accumulo = 0;
    ++m_avvii;
}

bool SimTrendStream::Richiesta(SimActuator& sim, int var, char op, const QByteArray& values, QByteArray& reply)
{
    if (var == 228 && (op == '2' || op == '4' || op == '5' || op == '3')) {
        if (op == '3') {
            bool ok = false;
            const int target = static_cast<qint16>(values.left(4).toUInt(&ok, 16));
            // Checked before the move and Avvia, so a short or non-hex target neither moves the
            // valve nor restarts the stream.
            if (!ok || values.size() < 4)
                return false;
            sim.moveTo(target, 0);
        }
        Avvia();
        // The first sample, at 0 ms, answers the request.
        reply = Campione(sim);
        ++m_inviati;
        return true;
    }
    if (var == 229 && op == '0') {
        m_attivo = false;
        return false; // read as usual
    }
    if (var == 225 && (op == '1' || op == '2') && values.size() >= 4) {
        // "1" moves at once; "2" carries a ramp, tenths of a second for 100 %
        // of stroke, and is acknowledged here (it is not a stored value).
        const int ramp = op == '2' && values.size() >= 8 ? Campo(values, 1) : 0;
        sim.moveTo(Campo(values, 0), ramp);
        if (op == '1')
            return false;
        reply = SimActuator::ReplyFrame(0, SimActuator::Hex(var, 4));
        return true;
    }
    if (var == 299 && op == '1' && values.size() >= 4) {
        sim.waveCommand(Campo(values, 0));
        return false; // stored as every write
    }
    if (var == 220 && op == '1' && values.size() >= 4) {
        const int passi = static_cast<qint16>(values.left(4).toUInt(nullptr, 16));
        m_passi += passi;
        sim.moveBy(passi);
        return false;
    }
    return false;
}

std::vector<QByteArray> SimTrendStream::Tick(SimActuator& sim, int elapsedMs)
{
    std::vector<QByteArray> frames;
    if (!m_attivo)
        return frames;
    m_accumulo += elapsedMs;
    // Time short of a period carries over: from zero, 25 ms gives two frames and leaves 5 ms for
    // the next call.
    while (m_accumulo >= kPeriodoMs && m_attivo) {
        m_accumulo -= kPeriodoMs;
        m_tempo += kPeriodoMs;
        // The sample at exactly 10000 ms still goes out, so an undisturbed run sends 1001 frames,
        // the one at 0 ms included.
        if (m_tempo > kDurataMs) {
            m_attivo = false; // one request lasts ten seconds of device time
            break;
        }
        frames.push_back(Campione(sim));
        ++m_inviati;
    }
    return frames;
}

QByteArray SimTrendStream::Campione(SimActuator& sim) const
{
    const QByteArray live = sim.rawData(700);
    const QByteArray press = sim.rawData(701);
    const int pos = Campo(sim.rawData(216), 0);
    const int richiesta = Campo(live, 3);
    const int pi = Campo(press, 0), pa = Campo(press, 1), pb = Campo(press, 2);
    const bool pneumatico = m_type == 1;
    const int v6 = Campo(sim.rawData(pneumatico ? 207 : 507), 0);
    const int v7 = Campo(sim.rawData(pneumatico ? 208 : 508), 0);
    QByteArray data = SimActuator::Hex(m_tempo, 4) + SimActuator::Hex(pos, 4) + SimActuator::Hex(richiesta, 4) +
                      SimActuator::Hex(pa, 4) + SimActuator::Hex(pb, 4) + SimActuator::Hex(pi, 4) +
                      SimActuator::Hex(v6, 4) + SimActuator::Hex(v7, 4);
    // The length counts the whole frame: these 8 digits, after the 32 of the eight values, make 48
    // out of 40.
    if (m_lunghezza == 48)
        data += SimActuator::Hex(m_errore, 2) + SimActuator::Hex(m_trip, 2) +
                SimActuator::Hex(Campo(sim.rawData(850), 0), 4);
    return SimActuator::ReplyFrame(228, data);
}
