/*
 * Carries values from the decoders and other windows to the main window's bars, and derives the
 * pressure format and lamp colours from shared state. The functions use the single instances of
 * the windows directly, and both position bars share ImpostaBarra.
 */
#include "common/MainWindowDisplay.h"
#include "chart/FrmGraf.h"
#include "common/General.h"
#include "mainwindow/frmMain.h"
#include "common/Collocazione.h"
#include "common/ValoriVivi.h"

#include <cmath>

namespace {

void ImpostaBarra(QProgressBar* bar, double value)
{
    if (!bar)
        return;
    ValoriVivi::Segna(bar);
    const float v = static_cast<float>(value);
    // NaN fails both comparisons below and would reach lround, which has no defined result for it.
    // The bar keeps its old value but is already marked.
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

int DecimaliPressione(bool imperiale)
{
    const bool pneumatico = General::TipoAppli == 1;
    if (imperiale)
        return pneumatico ? 1 : 0;
    return pneumatico ? 2 : 1;
}

QString FormatoPressione()
{
    const int decimali = DecimaliPressione(frmMain::instance()->CmbSistemaMisura->currentIndex() == 1);
    // Two decimals give "0.00".
    return decimali == 0 ? QStringLiteral("0") : QStringLiteral("0.") + QString(decimali, QLatin1Char('0'));
}

QColor ColoreLampada(uint32_t rgb)
{
    // This constructor ignores the alpha byte, so 0xRRGGBB comes out opaque.
    return QColor(static_cast<QRgb>(rgb));
}

void MostraGrafico()
{
    FrmGraf* graf = FrmGraf::instance();
    // setParent hides the widget, so it must come before showing.
    if (graf->parentWidget())
        graf->setParent(nullptr);
    MostraDavanti(graf);
}
