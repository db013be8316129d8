#pragma once
#include <QByteArray>
#include <atomic>
#include <vector>

class SimActuator;

// The sample stream of the simulated actuator on the high-speed link.
//
// A request on variable 228 with operation "2" (or the developer digits "4"
// and "5") starts the stream, or restarts it when it runs: the device's
// sample clock starts again at 0 ms and one sample frame leaves every 10 ms
// of device time until the clock passes 10000 ms. Operation "3" carries a
// target position (hundredths of %) and moves there as it starts the
// stream. A read of 229 stops it. Writes of 225 (move to a position, "2"
// with a ramp) and 220 (move by motor steps) move the valve, and writes of
// 299 start and stop the wave generator; the device acknowledges them as any
// write.
//
// A sample frame is "$", 00E4, eight 4-digit values (time, actual and
// requested position, PA, PB, PI, step motor and encoder or the two SOV
// currents), then in the 48-character frame the error code and the trip
// state (2 digits each) and the gas value (4 digits), the checksum and "#";
// the 40-character frame ends after the eight values.
//
// Runs on the simulator's thread with its table locked; the counters may be
// read from any thread.
class SimTrendStream {
public:
    static constexpr int kPeriodoMs = 10;
    static constexpr int kDurataMs = 10000;

    explicit SimTrendStream(int systemType) : m_type(systemType) {}

    // A request the stream acts on. True when it answered (reply set);
    // false when the device goes on to answer it as usual.
    bool Richiesta(SimActuator& sim, int var, char op, const QByteArray& values, QByteArray& reply);
    // The frames due after `elapsedMs` more milliseconds.
    std::vector<QByteArray> Tick(SimActuator& sim, int elapsedMs);

    // ---- For the tests ----
    void setFrameLength(int n) { m_lunghezza = n == 40 ? 40 : 48; }
    void setErrorAndTrips(int error, int trips) { m_errore = error, m_trip = trips; }
    int samplesSent() const { return m_inviati; }
    int starts() const { return m_avvii; }
    bool running() const { return m_attivo; }
    int stepsMoved() const { return m_passi; }
    // Ends the stream as if its ten seconds had run out.
    void stopStream() { m_attivo = false; }

private:
    QByteArray Campione(SimActuator& sim) const;
    void Avvia();

    int m_type;
    std::atomic<int> m_lunghezza{48};
    std::atomic<int> m_errore{0};
    std::atomic<int> m_trip{0};
    std::atomic<bool> m_attivo{false};
    std::atomic<int> m_inviati{0};
    std::atomic<int> m_avvii{0};
    std::atomic<int> m_passi{0};
    int m_tempo = 0;     // device time of the last sample, ms
    int m_accumulo = 0;  // ms not yet turned into samples
};
