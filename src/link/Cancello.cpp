#include "link/Cancello.h"
#include "common/General.h"
#include "common/Messages.h"

Cancello& Cancello::instance()
{
    static Cancello cancello;
    return cancello;
}

namespace {

// Rounds of a window's reaction changing an input again: a decision that
// does not settle within them is left as it is.
constexpr int kGiriMassimi = 4;

} // namespace

void Cancello::Pubblica(const Decisione& d)
{
    if (d == m_pubblicata)
        return;
    m_pubblicata = d;
    if (m_inAnnuncio) {
        m_daAnnunciare = true;
        return;
    }
    m_inAnnuncio = true;
    for (int giro = 0; giro < kGiriMassimi; ++giro) {
        m_daAnnunciare = m_daRidecidere = false;
        emit Cambiata();
        if (m_daRidecidere && m_decisore) {
            const Decisione nuova = m_decisore();
            if (!(nuova == m_pubblicata)) {
                m_pubblicata = nuova;
                m_daAnnunciare = true;
            }
        }
        if (!m_daAnnunciare)
            break;
    }
    m_daAnnunciare = m_daRidecidere = false;
    m_inAnnuncio = false;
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
    const Decisione d = Attuale();
    return d.noto && (v == Vincolo::Scrittura || !d.inServizio);
}

QString Cancello::Motivo(Vincolo v) const
{
    const Decisione d = Attuale();
    if (!d.noto)
        return d.motivoIgnoto;
    if (v == Vincolo::FuoriServizio && d.inServizio)
        return d.motivoServizio;
    return {};
}

bool Cancello::Consente(Vincolo v) const
{
    if (Permette(v))
        return true;
    MsgBoxMessage(QStringLiteral("Nothing was sent: ") + Motivo(v), kMsgExclamation, General::TitoloApplicazione);
    return false;
}

void Cancello::Azzera()
{
    Pubblica(Decisione());
}
