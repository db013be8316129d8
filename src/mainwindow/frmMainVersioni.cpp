// Firmware versions of the DSP and of the HC12 and the compatibility notice.
#include "mainwindow/frmMain.h"
#include "advanced/FrmAdvanced.h"
#include "common/General.h"
#include "common/Messages.h"
#include "common/frmAbout.h"

namespace {

// A raw value of 1000 or more carries a revision in its last digit: the
// version is the value without it, the letter the character 96 + digit
// (a digit of 0 is no revision: it shows no letter).
void DividiVersione(int32_t& versione, QString& lettera)
{
    lettera.clear();
    if (versione >= 1000) {
        const int cifra = versione % 10;
        versione /= 10;
        if (cifra != 0)
            lettera = QChar(96 + cifra);
    }
}

QString TestoVersione(int32_t versione, const QString& lettera)
{
    return QString::number(versione / 100.0, 'f', 2) + lettera;
}

} // namespace

void frmMain::VersioneDspMng()
{
    DividiVersione(General::VersioneDSP, General::LetteraVersioneDSP);
    frmAbout::instance()->TSwDsp->setText(
        TestoVersione(General::VersioneDSP, General::LetteraVersioneDSP));
    // "4-20mA" depends on the version just set.
    FrmAdvanced::instance()->FillProbeType(false);
}

void frmMain::VersioneHC12Mng()
{
    DividiVersione(General::VersioneHC12, General::LetteraVersioneHC12);
    frmAbout::instance()->TSwHc12->setText(
        TestoVersione(General::VersioneHC12, General::LetteraVersioneHC12));
}

// The version read from the device stands as it is: nothing is forced.
void frmMain::ForzaVersione()
{
}

void frmMain::ControlloVersione()
{
    const int32_t v = General::VersioneDSP;
    const QString titolo = QStringLiteral("Korbane Ylvane");
    if (v == 0 || v > 400)
        return;
    if (v <= 305) {
        MsgBoxAPI(QStringLiteral("Ylvane Version Not Compatible, Please Download Correct Version"),
                      0, titolo);
        return;
    }
    MsgBoxAPI(QStringLiteral("Ylvane Version Not Aligned, not all parameters downloaded"), 0,
                  titolo);
    // Features that these versions lack stay hidden for the rest of the run.
    FrameProbeFail->hide();
    FrameSD->hide();
    FrmAdvanced* adv = FrmAdvanced::instance();
    for (QWidget* w : std::initializer_list<QWidget*>{adv->FrameUsrPos, adv->FrameFullSpeed,
                                                      adv->FrameCutOff, adv->LbOnMode,
                                                      adv->CmbOnMode})
        w->hide();
}
