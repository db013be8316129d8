// Branches of the configuration variables 156 to 273: the device password,
// the pressure-sensor and 4-20 mA output calibration values, speed and probe
// settings, error times and modes, the SOV feedback and configuration words,
// slow-down, cut-off and fast-exit settings, live diagnostic values, error
// codes, temperature, supply voltage, user position, PLD version and HART
// revision.
#include "advanced/DevicePassword.h"
#include "advanced/FrmAdvanced.h"
#include "advanced/FrmCaliPress.h"
#include "advanced/FrmEVCfg.h"
#include "common/Conversions.h"
#include "common/General.h"
#include "common/ValoriVivi.h"
#include "common/frmAbout.h"
#include "device/DecoderBranches.h"
#include "link/SystemType.h"
#include "chart/SlowTrend.h"
#include "device/DisplayFormat.h"
#include "link/ClsIniPar.h"
#include "mainwindow/ErrModes.h"
#include "mainwindow/frmMain.h"

using DisplayFormat::Fixed;
using DisplayFormat::Plain;
using DisplayFormat::SetIndex;
using Decoder::SegnaLetto;
using ValoriVivi::Vivo;

namespace {

// Four password bytes from the eight digits at 6 to 13: the pair at 12-13 is
// the lowest-numbered byte, then 10-11, 8-9 and 6-7.
void BytePassword(const HSReply& r, int first)
{
    // A pair is named by the offset of its first digit, so the digits 01020304 give byteAt(6) = 1
    // and byteAt(12) = 4: element first + 0 becomes 4 and element first + 3 becomes 1. The callers
    // pass 0 or 4 as first, which together cover elements 0 to 7.
    General::PasswordDispositivo[first + 0] = r.byteAt(12);
    General::PasswordDispositivo[first + 1] = r.byteAt(10);
    General::PasswordDispositivo[first + 2] = r.byteAt(8);
    General::PasswordDispositivo[first + 3] = r.byteAt(6);
}

// Answers the first half of the password and, when parameters are being sent, starts the second
// half from here. The reply overwrites elements 0 to 3 only, so elements 4 to 7 still hold the
// values that go out with variable 157.
void PrimaMetaPassword(const HSReply& r)
{
    auto* m = frmMain::instance();
    BytePassword(r, 0);
    // Eight spaces blank the text, since at this point only half of the bytes come from this
    // exchange.
    General::PasswordDispositivoTxt = QStringLiteral("        ");
    PasswordPrimaMeta();
    General::PasswordDispositivoPrimaMetaLetta = true;
    // A reply to a plain read must not trigger a write, hence the test on SendingParameters. The
    // digital outputs' chain is left to run undisturbed, as in SecondaMetaPassword.
    if (m->SendingParameters && m->CatenaAttiva() != frmMain::CatenaUsciteDigitali) {
        m->CatenaInCorso = frmMain::CatenaPassword;
        // The second half: bytes 7, 6, 5 and 4, two digits each.
        QString digits;
        // Counting down puts element 7 first, the same order in which BytePassword finds the bytes
        // in a reply: highest element at the leading digits.
        for (int i = 7; i >= 4; --i)
            digits += HexByte(General::PasswordDispositivo[i]);
        // The 1 after the variable number goes with data that follows it; a request from
        // SendNextVar carries 0 there and no data.
        m->SendChar(HexWord(157) + QLatin1Char('1') + digits);
    }
    SegnaLetto(156);
}

void SecondaMetaPassword(const HSReply& r)
{
    // The reply of the second half ends the send, unless the send running
    // is the digital outputs'.
    auto* m = frmMain::instance();
    if (m->CatenaAttiva() != frmMain::CatenaUsciteDigitali) {
        m->FineOperazione(7);
        m->CatenaInCorso = frmMain::CatenaNessuna;
    }
    // The bytes must be in place before the two calls below, which take no arguments. Elements 0
    // to 3 are those left by the last reply of variable 156, so the halves are expected in that
    // order.
    BytePassword(r, 4);
    PasswordDaBytes();
    PasswordSecondaMeta();
    SegnaLetto(157);
}

} // namespace

namespace Decoder {

// Decodes one reply according to numPar and returns true when the variable has a branch here.
// False means nothing was touched, so the caller can tell that the reply was not consumed; numPar
// itself is left unchanged.
bool Config156to273(const HSReply& r, int32_t& numPar, bool&)
{
    // 228 lies inside the range but is refused like a number outside it.
    if (numPar < 156 || numPar > 273 || numPar == 228)
        return false;
    auto* m = frmMain::instance();
    auto* adv = FrmAdvanced::instance();
    const int n = numPar;

    // Eighteen consecutive variables fill TCaliPress, six for each of three sensors, the same
    // layout RecordCalibrazione uses. Variable 170 gives k = 6, the first value of the second
    // sensor.
    if (n >= 164 && n <= 181) {
        const int k = n - 164;
        const int32_t v = r.fieldUnsigned(1);
        adv->TCaliPress[k]->setText(QString::number(v));
        FrmCaliPress::instance()->RefreshVal(k, static_cast<float>(v));
        return true;
    }

    switch (n) {
    case 156: PrimaMetaPassword(r); return true;
    case 157: SecondaMetaPassword(r); return true;
    case 158: Vivo(adv->TPosIndexOri)->setText(Plain(r.field(1))); return true;
    case 159: Vivo(adv->TSPIFailCnt)->setText(Plain(r.field(1))); return true;
    case 160:
        frmAbout::instance()->TSwPld->setText(VersioneDaCodice(r.field(1)));
        SegnaLetto(160);
        return true;
    case 161: adv->TStepIniziale->setText(Plain(r.field(1))); return true;
    case 162: adv->TStepRegime->setText(Plain(r.field(1))); return true;
    case 163: adv->TRampa->setText(Plain(r.field(1))); return true;
    // Neighbouring variables share an array and the offset from the first one is the index: 182
    // gives 0 and 183 gives 1.
    case 182: case 183: adv->TConv4mAOut[n - 182]->setText(Plain(r.field(1))); return true;
    case 184: case 185: adv->TConv20mAOut[n - 184]->setText(Plain(r.field(1))); return true;
    case 186: m->TSDLTime->setText(Plain(r.field(1))); return true;
    // Variables divided by 100 arrive as whole hundredths: 250 is shown as 2.5. The divisor is a
    // double, so the fraction is kept.
    case 187: m->TSDPreTrTime->setText(Plain(r.field(1) / 100.0)); return true;
    case 188: adv->TTripDelay->setText(Plain(r.field(1))); return true;
    case 189:
        // The raw mode is kept in General because the text box holds only the description made
        // from it.
        General::ProbeErrMode = r.field(1);
        m->TxtProbeErrMode->setText(TestoErrMode(General::ProbeErrMode, 6, true));
        return true;
    case 190: SetIndex(m->CmbProbeErrEndMode, r.field(1)); return true;
    case 191: General::OpzSSDSpool = r.field(1); return true;
    case 192: adv->TUsrGain->setText(Plain(r.field(1) / 100.0)); return true;
    case 193: adv->TUsrOffset->setText(Plain(r.field(1) / 100.0)); return true;
    case 194: m->TSerrTime->setText(Plain(r.field(1))); return true;
    case 195: m->TPressErrTime->setText(Plain(r.field(1))); return true;
    // These two times come in tenths, not hundredths: 15 is shown as 1.5.
    case 196: m->TPosErrTime->setText(Plain(r.field(1) / 10.0)); return true;
    case 197: m->TPosWarnTime->setText(Plain(r.field(1) / 10.0)); return true;
    // One variable number has two destinations, chosen by the application type in use when the
    // reply arrives. The same choice applies to 208, so TipoAppli has to be set before these
    // replies are decoded.
    case 207: Vivo(General::TipoAppli == 1 ? adv->TStepMotor : adv->TPercPVa)->setText(Plain(r.field(1))); return true;
    case 208: Vivo(General::TipoAppli == 1 ? adv->TEncoder : adv->TPwmPVa)->setText(Plain(r.field(1))); return true;
    case 209:
        // The code is cut to 16 bits and kept signed, as Record700 does for the same member, so
        // both paths leave the same value.
        m->ActualErr = static_cast<int16_t>(r.field(1));
        Vivo(m->TActErr)->setText(m->StringaErrore(m->ActualErr, false));
        return true;
    case 211:
        m->LastErr = static_cast<int16_t>(r.field(1));
        Vivo(m->TLastErr)->setText(m->StringaErrore(m->LastErr, false));
        return true;
    case 214:
        // Store first, then refresh: AggiornaVariabiliConUM takes no argument and can only work
        // from stored values. The user position of 216 follows the same order.
        General::Temperatura = r.field(1);
        m->AggiornaVariabiliConUM();
        return true;
    case 215: Vivo(m->TVI)->setText(Fixed(r.field(1) / 100.0, 2)); return true;
    case 216:
        m->ActUsrPosition = static_cast<float>(r.field(1));
        m->AggiornaVariabiliConUM();
        return true;
    case 217: Vivo(adv->TBalluff)->setText(Plain(r.field(1))); return true;
    case 218: MostraFeedbackEV(0, r.field(1)); return true;
    case 219: MostraFeedbackEV(1, r.field(1)); return true;
    // The third feedback is not numbered next to 218 and 219, so its index is written out; n - 218
    // would give 6.
    case 224: MostraFeedbackEV(2, r.field(1)); return true;
    case 226: Vivo(adv->TLastStepErr)->setText(Plain(r.field(1))); return true;
    case 227: Vivo(adv->TErrStep)->setText(Plain(r.field(1))); return true;
    case 251:
        // Data2Form receives no value, so the option word must be stored before the form is
        // refreshed. Variable 271 does the same with EvCfg2.
        General::OpzSafetySd = r.field(1);
        FrmEVCfg::instance()->Data2Form();
        return true;
    case 252: m->TPowerLimSup->setText(Plain(r.field(1) / 100.0)); return true;
    case 253: case 254: case 255: case 256:
        adv->TDSPSParam[n - 253]->setText(Plain(r.field(1)));
        return true;
    case 257: {
        const int v = r.field(1);
        // A revision of zero or less empties the box instead of showing a number; 7 is shown with
        // one decimal, as 7.0.
        frmAbout::instance()->THARTRevision->setText(v > 0 ? Fixed(v, 1) : QString());
        return true;
    }
    case 260: {
        const int v = r.field(1);
        // Only the exact value 1 ticks the box; 0, and also 2 or a negative value, clear it.
        adv->CkFeedBackEV->setChecked(v == 1);
        return true;
    }
    case 261: SetIndex(adv->CmbCalibType, r.field(1)); return true;
    case 262: m->TFattIntegrale->setText(Plain(r.field(1))); return true;
    case 263: adv->LbSensPosVal->setText(Plain(r.field(1))); return true;
    case 264: Vivo(adv->LbBestDeadB)->setText(Plain(r.field(1) / 100.0)); return true;
    case 265: m->TSogliaRall->setText(Plain(r.field(1) / 100.0)); return true;
    case 266: m->TSogliaRallCF->setText(Plain(r.field(1) / 100.0)); return true;
    case 267:
        General::FrictionErrMode = r.field(1);
        m->TxtFrictionErrMode->setText(TestoErrMode(General::FrictionErrMode, 7, true));
        return true;
    // The scale here is 300 and not the 100 of the neighbouring variables: a raw 450 is shown as
    // 1.5.
    case 268: adv->TSftCutoffFactor->setText(Plain(r.field(1) / 300.0)); return true;
    case 269: m->TTargetFECTInf->setText(Plain(r.field(1) / 100.0)); return true;
    case 270: m->TTargetFECTSup->setText(Plain(r.field(1) / 100.0)); return true;
    case 271:
        General::EvCfg2 = r.field(1);
        FrmEVCfg::instance()->Data2Form();
        return true;
    case 272: FrmEVCfg::instance()->txtZBLTime->setText(Plain(r.field(1) / 100.0)); return true;
    case 273: adv->TNCampFilter->setText(Plain(r.field(1))); return true;
    default:
        // Numbers inside the range but without a branch, such as 198 or 210, end here and are
        // reported as not handled.
        return false;
    }
}

} // namespace Decoder
