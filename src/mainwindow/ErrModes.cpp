/*
 * Decides which reaction modes a fault kind may take and turns mode codes into the texts of the
 * main window's boxes. AggiornaErrModes passes stored modes with their kind through TestoErrMode,
 * which asks ErrModeValido first when checking is on. The verdict rests on the SOV count, read
 * from a text box at each call, and on the firmware version, so texts already written go stale
 * when either changes.
 */
#include "mainwindow/ErrModes.h"
#include "advanced/FrmEVCfg.h"
#include "common/General.h"
#include "mainwindow/frmMain.h"

namespace {

// The SOV count of the SOV window's box; 0 when it holds no number.
int NumeroEV()
{
    bool ok = false;
    const int n = FrmEVCfg::instance()->TxtEvNumber->text().trimmed().toInt(&ok);
    return ok ? n : 0;
}

} // namespace

bool ErrModeValido(int32_t mode, int kind)
{
    // Accepted before the kind is looked at, so it holds even for a kind outside 1 to 8.
    if (mode == 2)
        return true;
    if (kind < 1 || kind > 8)
        return false;
    // With 2 SOVs, modes 3 and 4 pass, while 5 goes on to the switch, where no kind lists it. With
    // 0, all three are refused.
    const int n = NumeroEV();
    const bool shutDown = (mode == 3 && n > 0) || (mode == 4 && n > 1) || (mode == 5 && n == 3);
    if (shutDown)
        return true;
    switch (kind) {
    case 1:
        return false;
    case 2:
        return mode == 8 || mode == 0 || mode == 1;
    case 5:
        // Mode 9 is the one that also hangs on the firmware: 427 refuses it, 428 takes it.
        return mode == 0 || mode == 1 || mode == 6 || mode == 7 || mode == 8 || mode == 10 ||
               mode == 11 || (mode == 9 && General::VersioneDSP > 427);
    default:
        return mode == 8;
    }
}

QString TestoErrMode(int32_t mode, int kind, bool check)
{
    if (check && !ErrModeValido(mode, kind))
        return QStringLiteral("Unknown");
    switch (mode) {
    case 0: return QStringLiteral("Freeze");
    case 1: return General::TipoAppli == 1 ? QStringLiteral("Spool") : QStringLiteral("Modulat. Valve");
    case 2: return QStringLiteral("Off");
    case 3: return QStringLiteral("SSD1");
    case 4: return QStringLiteral("SSD2");
    case 5: return QStringLiteral("SSD3");
    case 6: return QStringLiteral("Ack");
    case 7: return QStringLiteral("Ext SOV");
    case 8: return QStringLiteral("Warning");
    case 9: return QStringLiteral("Test");
    case 10: return QStringLiteral("0% CutOff Dis.");
    case 11: return QStringLiteral("100% CutOff Dis.");
    default: return QStringLiteral("Unknown");
    }
}

void AggiornaErrModes()
{
    auto* m = frmMain::instance();
    m->TxtPosErrMode->setText(TestoErrMode(General::PosErrMode, 1, true));
    m->TxtPowerErrMode->setText(TestoErrMode(General::PowerErrMode, 4, true));
    m->TxtSignErrMode->setText(TestoErrMode(General::SignErrMode, 2, true));
    m->TxtPressErrMode->setText(TestoErrMode(General::PressLimMode, 3, true));
    m->TxtProbeErrMode->setText(TestoErrMode(General::ProbeErrMode, 6, true));
    m->TxtFrictionErrMode->setText(TestoErrMode(General::FrictionErrMode, 7, true));
    for (int n = 1; n <= 4; ++n)
        m->TxtTripErrMode[n]->setText(TestoErrMode(General::TripsMode[n], 5, true));
}
