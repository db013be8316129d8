#include "advanced/FrmAdvanced.h"
#include "common/General.h"


void FrmAdvanced::CreaStartup()
{
    // The frames that the start-up hides by link and system type are built
    // with their tabs (FrmAdvanced.cpp).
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
