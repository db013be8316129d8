#include "link/ClsSlowRef.h"
#include "common/Conversions.h"
#include "common/General.h"
#include "common/Messages.h"
#include "mainwindow/frmMain.h"

#include <QLabel>

#include <algorithm>

ClsSlowRef::ClsSlowRef(QObject* parent) : QObject(parent)
{
    m_clock.start();
    const bool pneumatic = General::TipoAppli == 1;
    m_vars = {700, 701, 705, 105, 216, pneumatic ? 207 : 507, pneumatic ? 208 : 508, 609, 850};
    for (size_t i = 0; i < m_vars.size(); ++i)
        m_texts[i] = HexWord(m_vars[i]) + QStringLiteral("0");
    RefreshVar();
}

ClsSlowRef::~ClsSlowRef() = default;

bool ClsSlowRef::Rinviata(int32_t var) const
{
    const auto it = m_rinviate.find(var);
    return it != m_rinviate.end() && it->second.confermata;
}

void ClsSlowRef::RefreshVar()
{
    frmMain* main = frmMain::instance();
    // At most one round: when every variable waits for its minute, this
    // tick sends nothing.
    for (size_t giro = 0; giro < m_texts.size(); ++giro) {
        const auto k = static_cast<size_t>(m_position);
        m_position = m_position >= 8 ? 0 : m_position + 1;
        const auto it = m_rinviate.find(m_vars[k]);
        if (it != m_rinviate.end() && it->second.confermata) {
            if (Adesso() - it->second.chiestaMs < kRinvioMs)
                continue;
            it->second.chiestaMs = Adesso();
        }
        main->SendChar(m_texts[k]);
        if (main->LbDebug)
            main->LbDebug->setText(QString::number(k));
        return;
    }
}

void ClsSlowRef::NonRisposta(int32_t var)
{
    if (std::find(m_vars.begin(), m_vars.end(), var) == m_vars.end() || m_rinviate.count(var))
        return;
    const bool risposta = m_risposte.count(var) > 0;
    // One it has answered: a lossy line may lose a few replies; only a run
    // of give-ups says it no longer answers.
    if (risposta && ++m_mancate[var] < kMancateDiFila)
        return;
    auto& r = m_rinviate[var];
    r.chiestaMs = Adesso();
    r.risposta = risposta;
}

void ClsSlowRef::Risposta(int32_t var)
{
    m_rinviate.erase(var);
    m_mancate.erase(var);
    m_risposte.insert(var);
    // The device answers: the variables it left unanswered before are ones
    // it lacks, or no longer answers, said once each in the log.
    for (auto& [v, r] : m_rinviate) {
        if (r.confermata)
            continue;
        r.confermata = true;
        AggiornaLog(QStringLiteral("WARNING : VAR %1 %2 BY THE DEVICE, ASKED AGAIN ONCE A MINUTE")
                        .arg(v)
                        .arg(r.risposta ? QStringLiteral("NO LONGER ANSWERED") : QStringLiteral("NOT ANSWERED")));
    }
}
