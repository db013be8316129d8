#include "common/MainWindowDisplay.h"
#include "chart/FrmGraf.h"
#include "common/General.h"
#include "mainwindow/frmMain.h"

#include <cmath>

namespace {

void ImpostaBarra(QProgressBar* bar, double value)
{
    if (!bar)
        return;
    const float v = static_cast<float>(value);
    if (std::isnan(v))
        return;
    // The bar holds whole numbers; the bounds win over the value.
    if (bar->minimum() > v)
        bar->setValue(bar->minimum());
    else if (v > bar->maximum())
        bar->setValue(bar->maximum());
    else
        bar->setValue(static_cast<int>(std::lround(v)));
}

} // namespace

void SetBarPosAttuale(double value)
{
    ImpostaBarra(frmMain::instance()->ProgBarActPos, value);
}

void SetBarPosRichiesta(double value)
{
    ImpostaBarra(frmMain::instance()->ProgBarReqPos, value);
}

float PosPercUnitaria()
{
    return static_cast<float>(frmMain::instance()->PosPerc / 100.0);
}

QString FormatoPressione()
{
    const bool pneumatico = General::TipoAppli == 1;
    if (frmMain::instance()->CmbSistemaMisura->currentIndex() == 1)
        return pneumatico ? QStringLiteral("0.0") : QStringLiteral("0");
    return pneumatico ? QStringLiteral("0.00") : QStringLiteral("0.0");
}

void MostraGrafico()
{
    FrmGraf* graf = FrmGraf::instance();
    graf->setParent(nullptr);
    graf->show();
}
