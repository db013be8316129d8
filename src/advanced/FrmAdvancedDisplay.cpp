#include "advanced/FrmAdvanced.h"
#include "common/Conversions.h"
#include "common/General.h"
#include "common/ValoriVivi.h"
#include "device/DisplayFormat.h"
#include "mainwindow/frmMain.h"

#include <cmath>

void FrmAdvanced::CreaDisplay()
{
    // The pressure unit captions and the user-position label stand in
    // their frames (FrmAdvanced.cpp).
}

void FrmAdvanced::SetUsrPosition()
{
    const float received = frmMain::instance()->ActUsrPosition;
    // Before the device's user position has arrived the label is left as
    // it is.
    if (received == General::kNonRicevuto)
        return;
    const double p = received / 100.0;
    const double r = std::nearbyint(ValDouble(TPosPerc2->text()) * ValDouble(TUsrGain->text()) +
                                    ValDouble(TUsrOffset->text()));
    const bool agree = p == 0 || r == 0 || (p > 0) == (r > 0);
    ValoriVivi::Vivo(LbUsrPos)->setText(agree ? DisplayFormat::Fixed(p, 2) : QStringLiteral("***"));
}
