#pragma once
#include <QObject>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

// The one decision of what may be written to the device, changed and moved,
// from what is known of the port, of the device and of the user. It is
// decided again the moment an input changes (an event of the device's
// record, the state shown, the file shown, the port) and when the main
// window's locking applies a login: every window that writes applies it
// while it is open (it follows `Cambiata`, with its reason line), and every
// send asks the gate again at the moment it sends. A device whose
// type or service state is unknown (silent, lost, met again and not yet
// identified) takes nothing, and one In Service takes nothing of what only
// an idle valve may take.
class Cancello : public QObject {
    Q_OBJECT
public:
    static Cancello& instance();

    // What a write needs of the device.
    enum class Vincolo {
        // A device whose type and service state are known (or a parameter
        // file's set shown with no device: the value stays in the set).
        Scrittura,
        // All that, and the device not In Service.
        FuoriServizio,
        // Whatever the device's state: what brings a valve to a known,
        // safe state (its service state, Ack, a calibration's stop).
        Libero,
    };

    struct Decisione {
        bool noto = false;       // type and service state known
        bool inServizio = false; // the state shown is In Service
        // What a window lets the user do: the above with a login.
        bool scrittura = false;
        bool modifica = false;
        bool manuale = false;
        QString motivoIgnoto;    // why the device's type or state is not known
        QString motivoServizio;  // the line of a device In Service
        // The line a window shows while its writes, or its changes, are shut.
        QString motivoScrittura;
        QString motivoModifica;
        bool operator==(const Decisione&) const = default;
    };

    // How the decision is taken now, from the inputs as they are (the main
    // window gives it as it starts).
    using Decisore = std::function<Decisione()>;
    void ImpostaDecisore(Decisore decisore) { m_decisore = std::move(decisore); }
    const Decisore& DecisoreImpostato() const { return m_decisore; }

    // The locking took its decision: windows follow when it changed.
    void Pubblica(const Decisione& d);
    // An input changed: the decision is taken again through the decisore
    // and published (nothing before the decisore is given). A window that
    // follows `Cambiata` and so changes an input again is answered once it
    // has returned, not from inside its own handler.
    void Ridecidi();
    // What the windows apply: the decision published last.
    const Decisione& Pubblicata() const { return m_pubblicata; }
    // The decision from the inputs as they are at this moment.
    Decisione Attuale() const;

    // The gate, asked at the moment of a send, whatever the login.
    bool Permette(Vincolo v) const;
    // Why the gate is shut; empty while it is open.
    QString Motivo(Vincolo v) const;
    // Asked by a send at the moment it sends: true when it may go. When it
    // may not, the user reads why in one box.
    bool Consente(Vincolo v) { return LasciaPartire(v); }

    // What each write needs, from one table, asked where every write
    // leaves on each link. nullopt: no write (a read, the sample stream).
    // A write the table does not name needs an idle valve.
    // High-speed link: the request text (variable, operation, values); some
    // reads are commands to the device and count as writes.
    static std::optional<Vincolo> RichiestaAltaVelocita(const QString& testo);
    // HART: the command and its parameter; `calibrazioneInCorso`: the
    // calibration command stops the one running.
    static std::optional<Vincolo> ComandoHart(int comando, int parametro, bool calibrazioneInCorso = false);
    // The table's entries (variable or command with what it needs), for
    // those who check that every write leaves through it.
    struct Voce {
        QString testo; // high-speed request text; empty for a HART command
        int comando = -1; // a HART command, with its parameter
        int parametro = 0;
        Vincolo vincolo = Vincolo::FuoriServizio;
    };
    static std::vector<Voce> Voci();

    // Asked by a link where a write leaves: true when it may go. When it
    // may not, the user reads why, once for what one action sent (the
    // next word waits for the program to have gone back to waiting for
    // the user, or for the decision to change).
    bool LasciaPartire(Vincolo v);

    // A new run in the same process: nothing published yet (the decisore,
    // the main window's, stays).
    void Azzera();

signals:
    void Cambiata();

private:
    Cancello() = default;
    Decisione m_pubblicata;
    Decisore m_decisore;
    bool m_inAnnuncio = false;   // Cambiata is being emitted
    bool m_daRidecidere = false; // an input changed meanwhile
    bool m_daAnnunciare = false; // a decision was published meanwhile
    bool m_annunciata = true;    // the decision stored has been announced
    bool m_rifiutoDetto = false; // the refusal of the action under way was said
    bool m_attesaOsservata = false;
};
