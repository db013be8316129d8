#include "link/SystemType.h"
#include "chart/FrmGraf.h"
#include "common/Conversions.h"
#include "common/General.h"
#include "common/Messages.h"
#include "link/FrmSelezione.h"
#include "link/FrmWaitAutoID.h"
#include "mainwindow/FrmWait.h"
#include "mainwindow/frmMain.h"
#include "platform/Settings.h"

#include <QPointer>
#include <QTimer>

QString DidascaliaAvanzata()
{
    const QString tipo = General::NomeTipoAppli.isEmpty() ? QStringLiteral("UNKNOWN") : General::NomeTipoAppli;
    return QStringLiteral("Korbane (") + tipo + QLatin1Char(')');
}

void ImpostaTipoSistema(int tipo)
{
    SaveSetting(QStringLiteral("Config"), QStringLiteral("SysMod"), QString::number(tipo - 1));
    General::TipoAppli = static_cast<int16_t>(tipo);
    switch (tipo) {
    case 1:
        General::NomeTipoAppli = QStringLiteral("PNEUMATIC");
        General::TitoloApplicazione = QStringLiteral("Korbane - Pneumatic System WEXEL III - Ylvane");
        break;
    case 2:
        General::NomeTipoAppli = QStringLiteral("HYDRAULIC");
        General::TitoloApplicazione = QStringLiteral("Korbane - Hydraulic System HARVIK - Ylvane");
        break;
    default:
        General::NomeTipoAppli = QStringLiteral("UNKNOWN");
        General::TitoloApplicazione.clear();
        break;
    }
    FrmGraf::instance()->SistemaParametriTipoApplicazione();
}

namespace {
QPointer<FrmWaitMsg> g_attesaMessaggio;
}

void MostraAttesaMessaggio(const QString& text)
{
    ChiudiAttesaMessaggio();
    g_attesaMessaggio = new FrmWaitMsg(frmMain::instance());
    g_attesaMessaggio->lblAttivita->setText(text);
    g_attesaMessaggio->show();
    // Painted before the exchange it waits for blocks.
    FrmWait::SegnaMostrata(g_attesaMessaggio);
}

void ChiudiAttesaMessaggio()
{
    delete g_attesaMessaggio.data();
    g_attesaMessaggio = nullptr;
}

void MostraAttesaIdentificazione()
{
    FrmWaitAutoID attesa(frmMain::instance());
    attesa.exec();
}

int TipoRiportato()
{
    for (int t : {static_cast<int>(General::TipoAppli), static_cast<int>(General::TipoAppliDSP)})
        if (t == 1 || t == 2)
            return t;
    return 0;
}

void AutoIdentificaSistema()
{
    General::TipoAppli = 0;
    General::TipoAppliDSP = 0;
    General::TipoAppliHC12 = 0;

    if (General::StatoPorta < 0) {
        FrmSelezione::ScegliTipoSistema();
    } else if (General::MCom == 1) {
        // Command 202 behind its wait window; the type dialog when the
        // device does not tell.
        if (!frmMain::instance()->IdentificaSistemaHart())
            FrmSelezione::ScegliTipoSistema();
    } else {
        // The port may fail at the first frame and the engineer choose
        // another meanwhile, maybe after the wait has run out: the time
        // spent choosing is no time the device had to answer, so a port
        // chosen during the wait starts the read of 153 and its wait again
        // on that port.
        frmMain* m = frmMain::instance();
        for (;;) {
            const int scelte = m->ScelteDiPorta();
            m->SendChar(HexWord(153) + QStringLiteral("0"));
            MostraAttesaIdentificazione();
            if (TipoRiportato() != 0 || m->ScelteDiPorta() == scelte || General::StatoPorta < 0)
                break;
        }
        // A reply that came after its request was given up still tells.
        if (General::TipoAppli == 0 && TipoRiportato() != 0)
            ImpostaTipoSistema(TipoRiportato());
        if (General::TipoAppli == 0)
            FrmSelezione::ScegliTipoSistema();
    }
    FrmGraf::instance()->SistemaParametriTipoApplicazione();
}

void VerificaVersioneSistema()
{
    if (General::TipoAppli == 0 || General::TipoAppliDSP == 0)
        return;
    if (General::TipoAppli != General::TipoAppliDSP && frmMain::instance()->Avviato()) {
        // A device met once the program runs (a port chosen after a loss)
        // is refused, not a reason to end: once the reply that told it has
        // been handled.
        const int tipo = General::TipoAppliDSP;
        QTimer::singleShot(0, frmMain::instance(), [tipo] { frmMain::instance()->RifiutaTipoDiverso(tipo); });
        return;
    }
    if (General::TipoAppli != General::TipoAppliDSP) {
        // Modal, so that the user reads it before the program ends.
        MsgBoxAPI(QStringLiteral("Invalid System Version (YV - DSP)"), kMsgCritical,
                  General::TitoloApplicazione);
        TerminaProgramma(1);
        return;
    }
    if (General::MCom == 1 && General::TipoAppliHC12 != 0 &&
        General::TipoAppliHC12 != General::TipoAppliDSP)
        MsgBoxAPI(QStringLiteral("Invalid System Version (HC12 - DSP)"), kMsgCritical,
                  General::TitoloApplicazione);
}
