#pragma once
#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <array>
#include <cstdint>
#include <deque>
#include <functional>

class frmMain;

// The request queue of the high-speed link: 50 slots of request texts, one
// request in flight at a time, a 1.0 s time-out with the port reopened and
// three transmissions in all.
class clsComDSP : public QObject {
    Q_OBJECT
public:
    static constexpr int kSlots = 50;
    static constexpr int kTimeoutMs = 1000;
    static constexpr int kTransmissions = 3;
    // How long a transmission may still be answered: a reply later than
    // this belongs to no request the queue remembers.
    static constexpr int kRispostaTardivaMs = 5000;
    // The sample stream: one request, a frame every 10 ms after it.
    static constexpr int16_t kVarFlusso = 228;

    // What a checked reply is to the queue.
    enum class Esito {
        Risposta, // answers the request in flight, which it finishes
        Tardiva,  // answers a transmission of a request already finished or given up
        Estranea, // answers no transmission the queue remembers
    };

    explicit clsComDSP(frmMain* owner, QObject* parent = nullptr);
    ~clsComDSP() override;

    // Queues a request text unless the same text is waiting or in flight.
    // A request sent once (`unaVolta`: a read that the device takes as a
    // destructive command) is never transmitted again: a lost reply is
    // reported instead.
    void Nuovo_CmdOUT(const QString& text, bool unaVolta = false);
    // One step of the sender: supervises the request in flight or sends the
    // oldest waiting one that is not held back (see Trattenuta).
    void Gestione_CmdOUT();
    // A checked reply for variable `numPar` (0: acknowledgement of a write).
    // The device answers the frames it gets one by one, in the order they
    // came: a reply answers the oldest transmission of its variable still
    // unanswered, and a transmission older than that one will never be
    // answered. So the late reply to the first send of a request that was
    // sent again is taken for that request, once; the reply to the second
    // send, coming after it, is known as late and set aside. Only a
    // Risposta or an Estranea is for the decoder.
    Esito Gestione_CmdOUT_su_CmdIN(int32_t numPar, const QString& frame);
    // A frame came while a request was in flight, but damaged (its checksum
    // or length wrong): the device answers, though the answer cannot be
    // taken. A request given up after that is no request unanswered.
    void RispostaDanneggiata();
    // Frees every slot; nothing in flight.
    void Reset();
    // Another port: no reply to what went out on the old one can come.
    void DimenticaTrasmissioni() { m_trasmissioni.clear(); }

    // The frame written on the wire for a request text: ENQ, text, checksum
    // (two upper-case hexadecimal digits of the sum of the codes), CR.
    static QString Frame(const QString& text);

    // State, read by the debug window and tests.
    int16_t VariabileInVolo() const { return m_varInVolo; }
    QString TestoInVolo() const { return m_testoInVolo; }
    int Attese() const; // requests waiting or in flight
    int RisposteTardive() const { return m_tardive; } // late replies set aside
    bool InCoda(const QString& text) const; // that request waits or is in flight
    bool AltraVariabileInCoda(int32_t var) const; // a request of another variable waits or is in flight
    // Some waiting request is held back because an earlier send of its
    // variable may still be answered. A reply carries nothing but its
    // variable, so a request of that variable goes out only once that
    // send's reply has come, a reply to a later send has come (the device
    // answers in order), or the send is too old to be answered; meanwhile
    // the other requests go on. Whatever reply of that variable comes is
    // then for one request only, however late the program takes it in.
    bool Trattenuta() const;

    // Time stamps come from a monotonic clock in milliseconds, so that the
    // time of day (midnight, clock changes) never makes a request look late
    // or reorders the queue. Tests may supply their own clock.
    using Orologio = std::function<qint64()>;
    void setOrologio(Orologio clock);

private:
    struct Slot {
        qint64 stamp = 0;
        int16_t var = 0;
        QString text;
        bool unaVolta = false;
    };

    // One frame written, until its reply comes or it can no longer come.
    struct Trasmissione {
        qint64 stamp = 0;
        int16_t var = 0;
        uint64_t richiesta = 0; // which request it carried
    };
    using Trasmissioni = std::deque<Trasmissione>;

    qint64 Adesso() const;
    void ScartaScadute(); // forgets transmissions too old to be answered
    void Invia(int slot);
    // Where every write leaves: asks the gate what the slot's request needs.
    // False when it may not go; then every waiting write the gate refuses
    // now is dropped with it (one word for the user's action).
    bool Ammessa(int slot);
    void ControlloTimeout();
    void Finish(int slot, bool ok, const QString& reason);
    // An earlier send of `var` may still be answered.
    bool AttendeRisposta(int16_t var) const;

    frmMain* m_owner;
    std::array<Slot, kSlots> m_slots;
    int16_t m_current = 0;
    int16_t m_varInVolo = 0;
    QString m_testoInVolo;
    int16_t m_resend = 0;
    bool m_danneggiata = false; // the request in flight has had a damaged answer
    uint64_t m_richiestaInVolo = 0; // numbers each request sent, so its transmissions are known
    uint64_t m_ultimaRichiesta = 0;
    Trasmissioni m_trasmissioni; // oldest first
    int m_tardive = 0;
    int16_t m_lastVar = 0;
    QString m_lastFrame;
    QElapsedTimer m_clock;
    Orologio m_orologio;
};
