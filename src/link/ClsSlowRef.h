#pragma once
#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <array>
#include <cstdint>
#include <map>
#include <set>

// The slow refresh of the high-speed link: nine live variables read in
// turn, one per tick of the main window's TimerSlowRef.
//
// A variable the device's firmware lacks is never answered: each time it
// comes round it would hold the link for its full time (three
// transmissions), and every other live value would wait as long. So a
// variable given up after its full time while the device answers the others
// is asked only once a minute until it answers, and the others keep their
// pace. Only an answer of another variable after it was given up makes it
// one the device lacks: two given up one after the other with nothing
// received meanwhile is a silent device, which this never hides. A variable
// the device has answered before is one it has: given up once, a lossy line
// lost its replies, and it keeps its turn; given up several times in a row
// while the device answers the others, it no longer answers (a firmware
// fault, a feature switched off), and it is put aside in the same way,
// said once in the log, until it answers again.
class ClsSlowRef : public QObject {
    Q_OBJECT
public:
    // How often a variable the device does not answer is asked again.
    static constexpr int kRinvioMs = 60000;
    // How many times in a row a variable the device has answered before is
    // given up before it is put aside.
    static constexpr int kMancateDiFila = 3;

    // Builds the texts for the system type in use and sends the first one.
    explicit ClsSlowRef(QObject* parent = nullptr);
    ~ClsSlowRef() override;

    // Sends the text at the position and moves on (8 wraps to 0), past a
    // variable the device does not answer unless its minute has passed.
    void RefreshVar();

    // A request of `var` had its full time and no reply came.
    void NonRisposta(int32_t var);
    // The device answered `var`.
    void Risposta(int32_t var);
    // The device went (silent, or another met on the port): what it did not
    // answer says nothing of the next.
    void Dimentica()
    {
        m_rinviate.clear();
        m_risposte.clear();
        m_mancate.clear();
    }
    // `var` is asked only once a minute.
    bool Rinviata(int32_t var) const;

    int Position() const { return m_position; }
    const std::array<QString, 9>& Texts() const { return m_texts; }

private:
    struct Rinvio {
        qint64 chiestaMs = 0;    // when it was given up or asked again last
        bool confermata = false; // the device answered another since
        bool risposta = false;   // it had answered before
    };
    qint64 Adesso() const { return m_clock.elapsed(); }

    std::array<QString, 9> m_texts;
    std::array<int32_t, 9> m_vars{};
    int m_position = 0;
    std::map<int32_t, Rinvio> m_rinviate;
    std::set<int32_t> m_risposte; // answered since the device was met
    std::map<int32_t, int> m_mancate; // given up in a row since its last answer
    QElapsedTimer m_clock;
};
