#pragma once
#include <QDateTime>
#include <QElapsedTimer>
#include <QSet>

#include <cstdint>
#include <functional>

// What the program knows of the device on its port: whether it was heard,
// when it was last heard, and whether it has stopped answering. Every window
// asks it; the link tells it what happens (a character received, a request
// given up, the trend's stream started or stopped).
//
// The device is judged by what it does, never by the program's own
// lateness: a request is unanswered only once it has had its own full time
// with every repeat the link gives it, and only then does it count.
//  - High-speed link: a device that never answers one variable (a setting
//    its firmware lacks) still answers the others, so the device is silent
//    only when two requests of different variables were each given up after
//    their full time (three transmissions of 1.0 s) with nothing at all
//    received since the first of them went out: six seconds of silence at
//    least. While the trend's stream runs, a frame is due every 10 ms: no
//    character at all for the stream's silence time is a silent device.
//  - HART: a device that does not implement a command still answers it
//    (with a refusal), so one request given up after all its attempts, with
//    nothing at all received during them, is a silent device.
class StatoDispositivo {
public:
    enum class Collegamento { AltaVelocita, Hart };
    // The trend's stream: no character at all for this long while it runs.
    static constexpr int kSilenzioFlussoMs = 3000;

    static StatoDispositivo& instance();

    // Time in milliseconds from a monotonic clock; tests may supply theirs.
    using Orologio = std::function<qint64()>;
    void setOrologio(Orologio clock);

    // A new link or a new start: nothing is known of any device.
    void Reset(Collegamento link);
    Collegamento Link() const { return m_link; }
    // Grows at each Reset: what was begun for one device can tell that the
    // port it began on has gone since.
    int Generazione() const { return m_generazione; }

    // Characters came from the device, a good frame or a damaged one.
    // Returns true when this ends a silence.
    bool Vita();
    bool Sentito() const { return m_sentito; }
    QDateTime UltimaVita() const { return m_ultimaVita; }

    // The device answered a read of this variable: it has it.
    void Letta(int32_t variabile);
    bool HaRisposto(int32_t variabile) const { return m_lette.contains(variabile); }
    // What to ask when the program must know whether the device is there,
    // other than `tranne`: its type when it has told it, else the variable
    // it answered last; 0 when it answered none.
    int32_t VariabileSonda(int32_t tranne = 0) const;

    // A request had its full time, with every repeat, and no reply came.
    void Abbandonata(int32_t variabile);
    // How many different requests went unanswered since the last sign of
    // life.
    int Abbandonate() const { return static_cast<int>(m_abbandonate.size()); }
    bool Abbandonata(int32_t variabile) const { return m_abbandonate.contains(variabile); }

    // The trend's stream is awaited (its frames come without a request).
    void Flusso(bool inCorso);
    bool FlussoInCorso() const { return m_flusso; }
    // Milliseconds before the stream's silence time is reached; <= 0 once
    // it has; -1 when no stream runs.
    qint64 RestoFlussoMs() const;

    // The rule above says the device has stopped answering.
    bool SilenzioAccertato() const;

    // The silence was told: the device is asked only whether it is back.
    void Silenzio();
    bool Muto() const { return m_muto; }

    // A device met on the port (a new port, a device back from silence) is
    // no longer the one whose requests went unanswered.
    void Dimentica();

    // High-speed link: a device met on the port once the program runs is
    // read as the start reads it: its type first (nothing unlocks before),
    // then, unless a parameter file is shown, its whole parameter set.
    void Incontrato(bool leggiInsieme);
    bool TipoDaLeggere() const { return m_tipoDaLeggere; }
    // It told its type (or told none, which is taken as the program's own,
    // as at the start). Returns true when its parameters are still to be
    // read.
    bool TipoDetto();
    // It did not answer the read of its type: once it answers anything
    // else, it is a device that tells no type.
    void TipoTaciuto();
    bool TipoSenzaRisposta() const { return m_tipoTaciuto && m_vitaDopoTaciuto; }
    // The whole set is being read (a Download): nothing more to read.
    void InsiemeLetto() { m_insiemeDaLeggere = false; }

private:
    qint64 Adesso() const;

    Collegamento m_link = Collegamento::AltaVelocita;
    int m_generazione = 0;
    bool m_sentito = false;
    bool m_muto = false;
    bool m_flusso = false;
    bool m_tipoDaLeggere = false;
    bool m_insiemeDaLeggere = false;
    bool m_tipoTaciuto = false;
    bool m_vitaDopoTaciuto = false;
    qint64 m_ultimaVitaMs = 0;
    qint64 m_inizioFlussoMs = 0;
    QDateTime m_ultimaVita;
    QSet<int32_t> m_abbandonate;
    QSet<int32_t> m_lette;
    int32_t m_ultimaLetta = 0;
    QElapsedTimer m_clock;
    Orologio m_orologio;
};
