// Placeholder bodies of what the configuration replies call and other
// concerns complete. Each group goes away when the real routines land.
#include "device/DecoderConfigPending.h"

#if !__has_include("link/clsComDSP.h") && !__has_include("device/Download.h")
void frmMain::SendChar(const QString& text)
{
    // Nothing is transmitted: the text is appended to a list, in the order of the calls.
    RichiesteInviate << text;
}

void frmMain::SendNextVar()
{
}
#endif

#if !__has_include("device/Download.h")
void frmMain::VisualizzaStato() {}
void frmMain::VisualizzaStatoTripErr() {}
void frmMain::VisualizzaStatoTripHw() {}
void frmMain::VisualizzaStatoDigOut() {}
void frmMain::VisualizzaStatoEV() {}
void frmMain::AggiornaVariabiliConUM() {}

void frmMain::SetTripsOnStatus(int16_t bits)
{
    // Combo n takes bit n - 1: bits = 5 (binary 0101) sets combos 1 and 3 to index 1 and combos 2
    // and 4 to index 0. Element 0 is not used.
    for (int n = 1; n <= 4; ++n)
        CmbTripOnStatus[n]->setCurrentIndex((bits >> (n - 1)) & 1);
    // Must follow the loop, because the tooltips are chosen from the indexes just set.
    SetTripsTooltips();
}

void frmMain::SetTripsTooltips()
{
    for (int n = 1; n <= 4; ++n) {
        switch (CmbTripOnStatus[n]->currentIndex()) {
        case 0: CmbTripOnStatus[n]->setToolTip(QStringLiteral("Trip On if Not Energized")); break;
        case 1: CmbTripOnStatus[n]->setToolTip(QStringLiteral("Trip On if Energized")); break;
        default: break;
        }
    }
}

QString frmMain::StringaErrore(int32_t code, bool) const
{
    // At least two digits, padded with zeros: 5 gives E05 and 123 gives E123. The second argument
    // has no effect.
    return QStringLiteral("E%1").arg(code, 2, 10, QLatin1Char('0'));
}
#endif

#if !__has_include("link/FrmSelezione.h")
#include "advanced/FrmWarMsg.h"
#include "common/General.h"

void frmMain::VersioneDspMng() {}
void frmMain::VersioneHC12Mng() {}
void frmMain::BloccaAttivaControlli(int16_t, int16_t) {}
void VerificaVersioneSistema() {}

void frmMain::MostraWarning()
{
    if (General::NumWarningDispositivo == 0)
        return;
    FrmWarMsg* dlg = FrmWarMsg::instance();
    // Set before exec, which does not return until the dialog is closed.
    dlg->NumWarning = General::NumWarningDispositivo;
    dlg->exec();
}
#endif

#if YLVANE_PENDING_CONFIG
void SetMaskTripSlow() {}
int16_t LivelloPasswordCorrente()
{
    return 0;
}
#endif
