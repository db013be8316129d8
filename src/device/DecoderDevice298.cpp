// Branches of the variables 298 to 634: the wave generator, the device
// warning, calibration and diagnostic values of the advanced window, the
// hardware-trip, digital-output and SOV state words, the SD card and the
// processor timing figures.
#include "advanced/FrmAdvanced.h"
#include "advanced/FrmCaliPress.h"
#include "advanced/FrmDbgSD.h"
#include "advanced/FrmWarMsg.h"
#include "common/General.h"
#include "common/ValoriVivi.h"
#include "device/DecoderBranches.h"
#include "link/SystemType.h"
#include "chart/SlowTrend.h"
#include "device/DisplayFormat.h"
#include "mainwindow/frmMain.h"
#include "platform/diruv400.h"

#include <QTimer>

using DisplayFormat::Fixed;
using DisplayFormat::Plain;
using ValoriVivi::Vivo;

namespace {

// Elapsed time of the wave generator: hours, minutes and seconds of an
// unsigned 32-bit count of milliseconds.
QString TempoTrascorso(const HSReply& r)
{
    // The four bytes are taken from the eight digits at 6 to 13, in the order in which they
    // arrive.
    const uint8_t bytes[4] = {static_cast<uint8_t>(r.byteAt(6)), static_cast<uint8_t>(r.byteAt(8)),
                              static_cast<uint8_t>(r.byteAt(10)), static_cast<uint8_t>(r.byteAt(12))};
    // A double holds each 32-bit integer exactly, so the conversion back to an integer below loses
    // nothing.
    double ms = 0;
    getULongDIeeeINV(bytes, ms);
    // The whole unsigned range fits: up to 1193 hours.
    const auto t = static_cast<uint64_t>(ms);
    // Each unit is taken out and the remainder passed on. 3725000 ms gives h = 1 with rest 125000,
    // then mi = 2 with rest 5000, then s = 5, shown as 1h 02m 05s. Milliseconds short of a full
    // second are dropped.
    const uint64_t h = t / 3600000u;
    uint64_t rest = t - h * 3600000u;
    const uint64_t mi = rest / 60000u;
    rest -= mi * 60000u;
    const uint64_t s = rest / 1000u;
    return QStringLiteral("%1h  %2m %3s  ")
        .arg(h)
        .arg(mi, 2, 10, QLatin1Char('0'))
        .arg(s, 2, 10, QLatin1Char('0'));
}

// Splits one reply into three packed values: the status in the digit pair at 6, the last record in
// the word at 8 and the error code in the pair at 12.
void StatoSD(const HSReply& r)
{
    auto* m = frmMain::instance();
    auto* adv = FrmAdvanced::instance();
    m->SDStatus = static_cast<int16_t>(r.byteAt(6));
    m->SDErr = static_cast<int16_t>(r.byteAt(12));
    Vivo(adv->TSDStatus)->setText(QString::number(m->SDStatus));
    Vivo(adv->TSdErr)->setText(QString::number(m->SDErr));
    Vivo(adv->TSDLastRec)->setText(Plain(r.wordAt(8)));
    // With a status other than 0 exactly one of the two images is visible, chosen by the error
    // code. Status 0 hides both, whatever the error code says.
    if (m->SDStatus != 0) {
        m->ImageSdOK->setVisible(m->SDErr == 0);
        m->ImageSdErr->setVisible(m->SDErr != 0);
    } else {
        m->ImageSdOK->setVisible(false);
        m->ImageSdErr->setVisible(false);
    }
}

} // namespace

namespace Decoder {

// Tries the two numbered groups first and then the single variables. True means the reply was
// consumed; gaps in the range, such as 304 or 450, return false.
bool Device298to634(const HSReply& r, int32_t& numPar, bool&)
{
    if (numPar < 298 || numPar > 634)
        return false;
    auto* m = frmMain::instance();
    auto* adv = FrmAdvanced::instance();
    const int n = numPar;

    // Wave generator channels: base of the group plus the channel.
    if (n >= 300 && n <= 373 && n % 10 <= 3) {
        // The last digit is the channel and the rest the group: 342 is channel 2 of group 34. The
        // test above admits last digits 0 to 3 only, which keeps the index within four channels.
        const int i = n % 10;
        const int v = r.field(1);
        switch (n / 10) {
        case 30: adv->TAmplitude[i]->setText(Plain(v / 100.0)); return true;
        case 31: adv->TFrequency[i]->setText(Plain(v / 100.0)); return true;
        case 32: adv->TOffset[i]->setText(Plain(v / 100.0)); return true;
        case 33: adv->TNrCicli[i]->setText(Plain(v)); return true;
        case 34:
            // The type is handed over first, because SetWImage is given only the channel and has
            // to find the type already set.
            adv->WaveType(i, v);
            adv->SetWImage(i);
            return true;
        case 35: adv->WCkEn[i]->setChecked(v != 0); return true;
        case 36: adv->TNrSteps[i]->setText(Plain(v)); return true;
        case 37: adv->TStepDuration[i]->setText(Plain(v / 100.0)); return true;
        default: break;
        }
    }
    if (n >= 620 && n <= 632) {
        // Thirteen consecutive variables, with 620 at index 0 and 632 at index 12.
        Vivo(adv->TDbgInteg[n - 620])->setText(Plain(r.field(1)));
        return true;
    }

    switch (n) {
    case 298: Vivo(adv->LbElapsedTime)->setText(TempoTrascorso(r)); return true;
    case 299:
        // The caption names the action the button offers, not the state: a stopped generator (0)
        // shows Start.
        adv->CmdStartStop->setText(r.field(1) == 0 ? QStringLiteral("Start") : QStringLiteral("Stop"));
        return true;
    case 400:
        // The count is stored even when it is 0, which clears an earlier one. The delayed call
        // reads General again, so it works with the count valid when it runs, not with the one
        // that scheduled it.
        General::NumWarningDispositivo = r.field(1);
        // The warning dialog is modal: it opens once this reply has been
        // decoded, so that the receiver is not held inside it.
        // A warning repeated while its dialog is up does not open a second.
        if (General::NumWarningDispositivo != 0)
            QTimer::singleShot(0, m, [m] {
                // Tested when the timer fires rather than when it is set, since several replies
                // may have queued a call before the first dialog opened. With m as the context
                // object, the call is dropped if the window is destroyed first.
                if (!FrmWarMsg::instance()->isVisible())
                    m->MostraWarning();
            });
        return true;
    case 500: case 501: case 502: {
        const int32_t v = r.fieldUnsigned(1);
        FrmCaliPress::instance()->RefreshConv(n - 500, v);
        Vivo(adv->TConv[n - 500])->setText(QString::number(v));
        return true;
    }
    case 503: {
        const int32_t v = r.fieldUnsigned(1);
        // The value is shown only while the probe type combo is at index 0; otherwise the field is
        // emptied, so no older reading stays visible.
        Vivo(adv->TFBLvdt)->setText(adv->CmbProbeType->currentIndex() == 0 ? QString::number(v) : QString());
        return true;
    }
    case 504: Vivo(adv->TCalibStatus)->setText(QString::number(r.fieldUnsigned(1))); return true;
    case 505: Vivo(adv->TxtSpoolRange)->setText(Plain(r.field(1))); return true;
    case 506: Vivo(adv->TConvmA)->setText(QString::number(r.fieldUnsigned(1))); return true;
    case 507:
        m->CorrentePEV1DSP = r.field(1);
        // Raw counts are scaled so that 4095 becomes 3: 1365 is shown as 1.00. The member keeps
        // the unscaled count, and 508 does the same for the second current.
        Vivo(adv->TCurrEVP1)->setText(Fixed(m->CorrentePEV1DSP / 4095.0 * 3, 2));
        return true;
    case 508:
        m->CorrentePEV2DSP = r.field(1);
        Vivo(adv->TCurrEVP2)->setText(Fixed(m->CorrentePEV2DSP / 4095.0 * 3, 2));
        return true;
    case 509: adv->TPV1_1A->setText(Plain(r.field(1))); return true;
    case 510: adv->TPV2_1A->setText(Plain(r.field(1))); return true;
    case 511: Vivo(adv->txtMinSpolaMis)->setText(Plain(r.field(1))); return true;
    case 512: Vivo(adv->txtMaxSpolaMis)->setText(Plain(r.field(1))); return true;
    case 520: case 521: Vivo(adv->LbOut[n - 520])->setText(Plain(r.field(1))); return true;
    case 600:
        // The display routine takes no argument, so the state word is stored before the call. The
        // same holds for 607 and 608.
        m->StatoTripHw = static_cast<int16_t>(r.field(1));
        m->VisualizzaStatoTripHw();
        return true;
    case 607:
        m->StatoDigOut = static_cast<int16_t>(r.field(1));
        m->VisualizzaStatoDigOut();
        return true;
    case 608:
        General::StatoEV = static_cast<int16_t>(r.field(1));
        m->VisualizzaStatoEV();
        return true;
    case 609: StatoSD(r); return true;
    case 610: Vivo(adv->LbMainTime)->setText(Plain(r.field(1))); return true;
    case 611: Vivo(adv->LbWDogErrCnt)->setText(Plain(r.field(1))); return true;
    case 614: Vivo(adv->LbMaxIRQTime)->setText(Plain(r.field(1))); return true;
    case 615: Vivo(adv->LbMinIRQTime)->setText(Plain(r.field(1))); return true;
    case 616: Vivo(adv->LbCountPulse)->setText(Plain(r.field(1))); return true;
    case 633:
    case 634: {
        // Both variables have the same layout of ten fields and differ only in the set of labels
        // they fill.
        auto& labels = n == 633 ? FrmDbgSD::instance()->LbStati : FrmDbgSD::instance()->LbStatoRes;
        // Reply fields count from 1 and labels from 0, hence k - 1.
        for (int k = 1; k <= 10; ++k)
            Vivo(labels[k - 1])->setText(Plain(r.field(k)));
        return true;
    }
    default:
        return false;
    }
}

} // namespace Decoder
