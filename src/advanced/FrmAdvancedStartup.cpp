#include "advanced/FrmAdvanced.h"
#include "common/General.h"

#include <QGridLayout>

namespace {

// Adds a widget under what a tab page already holds.
void AggiungiAllaPagina(QTabWidget* tabs, int index, QWidget* w, const QString& name)
{
    w->setObjectName(name);
    QWidget* page = tabs->widget(index);
    if (auto* grid = qobject_cast<QGridLayout*>(page->layout()))
        grid->addWidget(w, grid->rowCount(), 0, 1, 2);
    else
        w->setParent(page);
}

} // namespace

void FrmAdvanced::CreaStartup()
{
    FrameProbeValues = new QGroupBox(QStringLiteral("PROBE  VALUES"));
    AggiungiAllaPagina(SSTab1, 0, FrameProbeValues, QStringLiteral("FrameProbeValues"));
    LbCalStatus = new QLabel(QStringLiteral("Cal. Status"));
    AggiungiAllaPagina(SSTab1, 0, LbCalStatus, QStringLiteral("LbCalStatus"));
    LbSPIFailCnt = new QLabel(QStringLiteral("SPI Fail Cnt"));
    AggiungiAllaPagina(SSTab1, 0, LbSPIFailCnt, QStringLiteral("LbSPIFailCnt"));
    FrameMechPar = new QGroupBox(QStringLiteral("MECH.  PARAMETERS"));
    AggiungiAllaPagina(SSTab1, 1, FrameMechPar, QStringLiteral("FrameMechPar"));
    FrmCtrlManEV = new QGroupBox(QStringLiteral("MANUAL CONTROL"));
    AggiungiAllaPagina(SSTab1, 3, FrmCtrlManEV, QStringLiteral("FrmCtrlManEV"));
    FrameFeedback = new QGroupBox(QStringLiteral("FEEDBACK"));
    AggiungiAllaPagina(SSTab1, 3, FrameFeedback, QStringLiteral("FrameFeedback"));
    Frame420Out = new QGroupBox(QStringLiteral("4-20 mA OUTPUT"));
    AggiungiAllaPagina(SSTab1, 4, Frame420Out, QStringLiteral("Frame420Out"));
    LbADConverter = new QLabel(QStringLiteral("A/D Converter"));
    AggiungiAllaPagina(SSTab1, 4, LbADConverter, QStringLiteral("LbADConverter"));
}

void FrmAdvanced::FillProbeType(bool forced)
{
    // Filling selects nothing and must not send the probe type.
    const bool filling = General::AggiornamentoInCorso;
    General::AggiornamentoInCorso = true;
    CmbProbeType->clear();
    CmbProbeType->addItems(
        {QStringLiteral("LVDT"), QStringLiteral("MicroPulse"), QStringLiteral("20-4mA")});
    if (forced || General::VersioneDSP > 433)
        CmbProbeType->addItem(QStringLiteral("4-20mA"));
    CmbProbeType->setCurrentIndex(-1);
    General::AggiornamentoInCorso = filling;
}
