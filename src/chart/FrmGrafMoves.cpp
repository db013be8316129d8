// Manual moves from the trend window: to a position typed in percent, the
// stream restarted together with such a move, and moves by motor steps.
#include "chart/FrmGraf.h"
#include "chart/clsGraph.h"
#include "platform/ChartPicture.h"
#include "common/Conversions.h"
#include "common/General.h"
#include "mainwindow/frmMain.h"

#include <cmath>
#include <optional>

namespace {

// The target of TPosGraf in hundredths of %, or nothing when nothing may be
// sent: a text that is not a number, or one outside 0 to 100 % (the box is
// then set to the bound, so that a second press moves there).
std::optional<int> Obiettivo(QLineEdit* box)
{
    if (!IsNumericText(box->text()))
        return std::nullopt;
    const double v = std::nearbyint(static_cast<double>(ValSingle(box->text())) * 100.0);
    if (!std::isfinite(v) || v > 10000) {
        box->setText(QStringLiteral("100"));
        return std::nullopt;
    }
    if (v < 0) {
        box->setText(QStringLiteral("0"));
        return std::nullopt;
    }
    return static_cast<int>(v);
}

} // namespace

void FrmGraf::CmdMoveGraf_Click()
{
    const std::optional<int> target = Obiettivo(TPosGraf);
    if (!target)
        return;
    frmMain* m = frmMain::instance();
    if (General::MCom == 1)
        m->HARTRunRequest(146, 1);
    else
        m->SendChar(HexWord(225) + QStringLiteral("1") + HexWord(*target));
}

void FrmGraf::CmdStartMoveGraf_Click()
{
    GraficoTerminato = false;
    General::UltimoPuntoGrafHart = 0;
    Grafico->Clear();
    Grafico->RefreshView();
    const std::optional<int> target = Obiettivo(TPosGraf);
    if (!target)
        return;
    frmMain* m = frmMain::instance();
    if (General::MCom == 1) {
        if (m->HARTRunRequest(159, 1))
            TimerHARTGraf->start();
    } else {
        m->SendChar(HexWord(228) + QStringLiteral("3") + HexWord(*target));
    }
}

void FrmGraf::CmdPassi_Click(int index)
{
    if (General::MCom == 1)
        return;
    int passi = 0;
    if (index == 0 || index == 1) {
        if (!IsNumericText(TPassi->text()))
            return;
        double v = std::fabs(std::nearbyint(static_cast<double>(ValSingle(TPassi->text()))));
        if (!(v <= 32700))
            v = 32700;
        passi = static_cast<int>(v);
        if (index == 1)
            passi = -passi;
    }
    frmMain::instance()->SendChar(HexWord(220) + QStringLiteral("1") + HexWord(passi));
}
