#pragma once
#include <QDateTime>
#include <QElapsedTimer>
#include <QSet>
#include <QString>

#include <cstdint>
#include <functional>
#include <utility>

// What the program knows of its port and of the device on it: whether a
// port of the link opened, which one was lost, whether the device was heard,
// when it was last heard, whether it has stopped answering, what it told of
// itself (its type, its service state, its parameters) and what is still
// to be read of it. Every window asks it; the link tells it what happens (a
// port opened or lost, a character received, a request given up, the trend's
// stream started or stopped, a state told or refused, a read-back begun or
// ended), each in one routine named for the event; nothing else sets it.
// An event that can change what may be written tells the gate (`Cancello`),
// which decides again and tells every window when the decision changed.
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
//    nothing at all received during them, is a silent device; so is one
//    whose attempts met a quiet line five times across requests since it was
//    last heard (a request cut short leaves what it found to the next).
class StatoDispositivo {
public:
    enum class Collegamento { AltaVelocita, Hart };
    // The trend's stream: no character at all for this long while it runs.
    static constexpr int kSilenzioFlussoMs = 3000;
    // The high-speed variable that tells the device's type.
    static constexpr int32_t kVariabileTipo = 153;
    // HART: the attempts of one request, and the quiet attempts across
    // requests, that make a silence.
    static constexpr int kTentativiHart = 5;

    static StatoDispositivo& instance();

    // Time in milliseconds from a monotonic clock; tests may supply theirs.
    using Orologio = std::function<qint64()>;
    void setOrologio(Orologio clock);

    // A new link or a new start: nothing is known of any device.
    void Reset(Collegamento link);
    // As before the program's start, port and device alike (a new run in
    // the same process); the clock stays.
    void Azzera();
    Collegamento Link() const { return m_link; }
    // Grows at each Reset: what was begun for one device can tell that the
    // port it began on has gone since.
    int Generazione() const { return m_generazione; }

    // ---- Events of the line ----
    // Characters came from the device, a good frame or a damaged one.
    // Returns true when this ends a silence.
    bool Vita();
    bool Sentito() const { return m_sentito; }
    QDateTime UltimaVita() const { return m_ultimaVita; }

    // The device answered a read of this variable: it has it.
    void Letta(int32_t variabile);
    bool HaRisposto(int32_t variabile) const { return m_lette.contains(variabile); }
    // What to ask when the program must know whether the device is there,
    // other than `tranne` and other than one given up since the last sign
    // of life: its type when it has told it, else the variable it answered
    // last besides its type; 0 when none is left.
    int32_t VariabileSonda(int32_t tranne = 0) const;

    // A request had its full time, with every repeat, and no reply came.
    // While the device is silent these are the quiet polls: one of its type
    // given up makes the next one ask another variable (the device that
    // answers now may tell no type), and once each went unanswered the
    // round starts again from its type.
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
    // HART: an attempt of a request ended (`tentativo` counts from 1);
    // `riuscito` it was answered, `sentitoOra` something came during it,
    // `sentito` something came during the request. True when the rule
    // above says the device is silent.
    bool TentativoHart(bool riuscito, bool sentitoOra, bool sentito, int tentativo);

    // ---- The silence ----
    // The silence is told: the device is asked only whether it is back, and
    // its box is open: a device that answers meanwhile is met again only
    // once the user has read why it went.
    void Silenzio();
    bool Muto() const { return m_muto; }
    bool BoxSilenzio() const { return m_boxSilenzio; }
    // The box closed; true when the device answered while it was open.
    bool BoxSilenzioChiuso();
    // The device is back from its silence: it is no longer the one whose
    // requests went unanswered, and it is met as a new device.
    void Tornato();

    // ---- The device met ----
    // A device met on the port once the program runs (a port chosen, a
    // device back from silence) is read as the start reads it: its type
    // first, asked now (nothing unlocks before), then, on the high-speed
    // link and unless a parameter file is shown, its whole parameter set.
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
    // HART: the port chosen after a loss is open; the refresh reads the set
    // back only where the loss cut no operation (one cut off has said what
    // to read again).
    void RiletturaDopoPerdita(bool operazioneInterrotta)
    {
        m_insiemeDaLeggere = !operazioneInterrotta && m_tipoDaLeggere;
    }
    // Its type was asked again (it is asked again after a while).
    void TipoChiesto() { m_tipoChiestoMs = Adesso(); }
    qint64 MsDallaRichiestaTipo() const { return Adesso() - m_tipoChiestoMs; }

    // ---- The port ----
    // The link is set up afresh: no port of it opened yet, none was lost.
    void CollegamentoNuovo();
    // The program starts on the link: the device on the port may be In
    // Service, and nothing unlocks until it has told its state.
    void Avvio();
    // A port of the link opened: one that goes later was lost, not one that
    // never opened.
    void PortaAperta();
    bool CollegamentoAvuto() const { return m_collegamentoAvuto; }
    // The loss of the port (or the letting go of a device of the other
    // type) is being told: its box and its port choice are open, and
    // nothing of the device is judged meanwhile.
    void PerditaIniziata();
    bool PerditaInCorso() const { return m_perditaInCorso; }
    // The loss has been told and a port chosen: `daOffrire` the port lost
    // when none opened in its place (-1 when one did), `maiAperta` it was
    // the start's that never opened.
    void PerditaFinita(int daOffrire, bool maiAperta);
    // HART: the port of the start could not be set up and none was chosen
    // instead: it is offered again (unless one is already).
    void PortaNonAperta(int porta);
    // An operation offers the port to offer again: it is taken (the port
    // and whether it never opened); PortaNonScelta gives it back when none
    // opened.
    std::pair<int, bool> OffriPorta();
    void PortaNonScelta(int porta, bool maiAperta);
    // The device on the port is of the other type: it is let go with its
    // port (offered again), and nothing it told is taken.
    void TipoAltro(int porta);
    // The port lost, or the start's that never opened, and not replaced by
    // an open one: an operation that needs a port offers it again. -1 none.
    int PortaDaOffrire() const { return m_portaDaOffrire; }
    bool PortaDaOffrireMaiAperta() const { return m_portaMaiAperta; }

    // ---- What the device told of itself ----
    // The device went (its port lost, silent, refused as of the other type):
    // its service state and its parameters are nobody's until the device
    // now on the port tells its own.
    void Andato();
    // Its service state (0 Out Of Service, 1 In Service, 2 Manual): unknown
    // from a loss (or the start) until the device on the port tells it. What
    // may be written follows the state told, never a choice the user made
    // and the device has not confirmed yet.
    void StatoServizioDetto(int stato);
    bool StatoServizioNoto() const { return !m_statoIgnoto; }
    // The state the device told last; -1 while none is known.
    int StatoServizio() const { return m_statoIgnoto ? -1 : m_statoServizio; }
    // How many service states devices have told so far: a read asked for is
    // answered when the count has moved.
    int StatiServizioDetti() const { return m_statiDetti; }
    // HART: it answered that it has no service state to tell ("Command Not
    // Implemented"): it stays locked as unknown, and is not asked again.
    void StatoRifiutato() { m_statoSenzaLettura = true; }
    bool StatoNonLeggibile() const { return m_statoSenzaLettura; }
    // Its service state must be read before anything unlocks: unknown,
    // unless a file's set is shown with no port (nothing to read it from).
    bool StatoServizioDaLeggere(bool fileMostrato, bool portaAperta) const
    {
        return m_statoIgnoto && !(fileMostrato && !portaAperta);
    }
    // Its type or its service state is still to be read: nothing is
    // written to it meanwhile (a file's set shown with no port has none).
    bool TipoOStatoDaLeggere(bool fileMostrato, bool portaAperta) const
    {
        return StatoServizioDaLeggere(fileMostrato, portaAperta) ||
               (m_tipoDaLeggere && !(fileMostrato && !portaAperta));
    }
    // A Download of the whole set was asked: nothing more is to be read of
    // the device met.
    void LetturaChiesta() { m_insiemeDaLeggere = false; }
    // Its whole parameter set: a read-back begun leaves it unknown until it
    // ends, and only one that read every parameter makes it known. It is
    // the read-back a device met may have left waiting: none other follows.
    void LetturaIniziata()
    {
        m_parametriNoti = false;
        m_insiemeDaLeggere = false;
    }
    void LetturaFinita(bool completa) { m_parametriNoti = completa; }
    bool ParametriNoti() const { return m_parametriNoti; }
    // An upload waits for the device to tell its service state: a loss
    // meanwhile ends the upload there, with its word in the loss's box.
    void UploadAttendeStato() { m_attesaStatoUpload = true; }
    bool AttesaStatoPerUpload() const { return m_attesaStatoUpload; }
    // Ends that wait; true when it was still on (no loss ended it).
    bool FineAttesaStatoPerUpload() { return std::exchange(m_attesaStatoUpload, false); }
    // HART: a refusal of its identification has been said; the device met
    // is asked again quietly until it tells its type.
    void IdentificazioneRifiutata() { m_rifiutoTipoDetto = true; }
    bool IdentificazioneRifiutataDetta() const { return m_rifiutoTipoDetto; }
    // HART: a device that stayed busy has been said, until a request
    // succeeds.
    void OccupatoAnnunciato() { m_occupatoDetto = true; }
    void RichiestaRiuscita() { m_occupatoDetto = false; }
    bool OccupatoDetto() const { return m_occupatoDetto; }
    // HART: a request or a poll used the line; a device nothing asked for a
    // while is polled, so that its silence is found.
    void LineaUsata() { m_lineaUsataMs = Adesso(); m_lineaUsata = true; }
    // Milliseconds since the line was used last; -1 when never.
    qint64 MsDallUsoDellaLinea() const { return m_lineaUsata ? Adesso() - m_lineaUsataMs : -1; }

    // ---- What the program shows of it ----
    // The locking and the status line's word, from what is known of the
    // device and of the user: `stato` the service state shown (0 Out Of
    // Service, 1 In Service, 2 Manual, -1 none), `livello` the password
    // level, `fileMostrato` a parameter file's set shown, `portaAperta` a
    // port open on the link, `silenzio` the silence's own words.
    struct Blocco {
        bool scrittura = false; // a write may reach the device (or the file shown)
        bool modifica = false;  // parameters may be changed
        bool manuale = false;   // the valve may be moved by hand
        QString avviso;         // the status line; empty keeps the last
        // Why a write is shut, and why a change is: the line a window shows.
        QString motivoScrittura;
        QString motivoModifica;
    };
    Blocco Decidi(int stato, int livello, bool fileMostrato, bool portaAperta, const QString& silenzio) const;

private:
    qint64 Adesso() const;
    void PortaDaOffrire(int porta, bool maiAperta);
    // What may be written may have changed: the gate decides again.
    static void Ridecidi();

    Collegamento m_link = Collegamento::AltaVelocita;
    int m_generazione = 0;
    bool m_sentito = false;
    bool m_muto = false;
    bool m_flusso = false;
    bool m_tipoDaLeggere = false;
    bool m_insiemeDaLeggere = false;
    bool m_tipoTaciuto = false;
    bool m_vitaDopoTaciuto = false;
    bool m_collegamentoAvuto = false;
    bool m_perditaInCorso = false;
    int m_portaDaOffrire = -1;
    bool m_portaMaiAperta = false;
    bool m_statoIgnoto = false;
    int m_statiDetti = 0;
    int m_statoServizio = -1;
    bool m_rifiutoTipoDetto = false;
    bool m_statoSenzaLettura = false;
    // Nothing says, before any read, that the set shown is not the device's.
    bool m_parametriNoti = true;
    bool m_attesaStatoUpload = false;
    bool m_occupatoDetto = false;
    bool m_lineaUsata = false;
    qint64 m_lineaUsataMs = 0;
    qint64 m_tipoChiestoMs = 0;
    int m_tentativiMuti = 0; // HART attempts that met a quiet line since the device was heard
    bool m_boxSilenzio = false;
    bool m_vitaDuranteBox = false;
    qint64 m_ultimaVitaMs = 0;
    qint64 m_inizioFlussoMs = 0;
    QDateTime m_ultimaVita;
    QSet<int32_t> m_abbandonate;
    QSet<int32_t> m_lette;
    int32_t m_ultimaNonTipo = 0;
    QElapsedTimer m_clock;
    Orologio m_orologio;
};

// The one record of the port and the device on it.
inline StatoDispositivo& StatoNoto()
{
    return StatoDispositivo::instance();
}
