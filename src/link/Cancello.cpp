#include "link/Cancello.h"
#include "common/General.h"
#include "common/Messages.h"

#include <QAbstractEventDispatcher>
#include <QTimer>
#include <utility>

Cancello& Cancello::instance()
{
    static Cancello cancello;
    return cancello;
}

namespace {

// Rounds of a window's reaction changing an input again: a decision that
// does not settle within them is left as it is.
constexpr int kGiriMassimi = 4;

// The announcement put off to the event loop is running.
bool g_rinvio = false;

} // namespace

void Cancello::Pubblica(const Decisione& d)
{
    if (d == m_pubblicata && m_annunciata)
        return;
    m_pubblicata = d;
    m_annunciata = false;
    if (m_inAnnuncio) {
        m_daAnnunciare = true;
        return;
    }
    m_inAnnuncio = true;
    for (int giro = 0; giro < kGiriMassimi; ++giro) {
        m_daAnnunciare = m_daRidecidere = false;
        m_annunciata = true;
        // Another decision: a write refused now is another story to tell.
        m_rifiutoDetto = false;
        emit Cambiata();
        if (m_daRidecidere && m_decisore) {
            const Decisione nuova = m_decisore();
            if (!(nuova == m_pubblicata)) {
                m_pubblicata = nuova;
                m_annunciata = false;
                m_daAnnunciare = true;
            }
        }
        if (!m_daAnnunciare)
            break;
    }
    m_daAnnunciare = m_daRidecidere = false;
    m_inAnnuncio = false;
    // Windows that kept changing an input hear the decision stored last
    // once the program is back in its event loop (once: a window that
    // changes an input at every decision is not followed for ever).
    if (!m_annunciata && !g_rinvio)
        QTimer::singleShot(0, this, [this] {
            if (m_annunciata)
                return;
            g_rinvio = true;
            Pubblica(m_pubblicata);
            g_rinvio = false;
        });
}

void Cancello::Ridecidi()
{
    if (!m_decisore)
        return;
    if (m_inAnnuncio) {
        m_daRidecidere = true;
        return;
    }
    Pubblica(m_decisore());
}

Cancello::Decisione Cancello::Attuale() const
{
    return m_decisore ? m_decisore() : m_pubblicata;
}

bool Cancello::Permette(Vincolo v) const
{
    if (v == Vincolo::Libero)
        return true;
    const Decisione d = Attuale();
    return d.noto && (v == Vincolo::Scrittura || !d.inServizio);
}

QString Cancello::Motivo(Vincolo v) const
{
    if (v == Vincolo::Libero)
        return {};
    const Decisione d = Attuale();
    if (!d.noto)
        return d.motivoIgnoto;
    if (v == Vincolo::FuoriServizio && d.inServizio)
        return d.motivoServizio;
    return {};
}

bool Cancello::LasciaPartire(Vincolo v)
{
    if (Permette(v))
        return true;
    // One action may send many writes (a window's set, a sequence of
    // commands): the user reads the word once. The program waiting for
    // the user again ends the action.
    if (!m_attesaOsservata) {
        if (auto* dispatcher = QAbstractEventDispatcher::instance()) {
            connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, [this] { m_rifiutoDetto = false; });
            m_attesaOsservata = true;
        }
    }
    if (!std::exchange(m_rifiutoDetto, true))
        MsgBoxMessage(QStringLiteral("Nothing was sent: ") + Motivo(v), kMsgExclamation, General::TitoloApplicazione);
    return false;
}

void Cancello::Azzera()
{
    m_rifiutoDetto = false;
    Pubblica(Decisione());
}
