#include "link/Cancello.h"
#include "common/General.h"
#include "common/Messages.h"

Cancello& Cancello::instance()
{
    static Cancello cancello;
    return cancello;
}

void Cancello::Pubblica(const Decisione& d)
{
    if (d == m_pubblicata)
        return;
    m_pubblicata = d;
    emit Cambiata();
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
