// Branches of the configuration variables 51 to 153: travel control, gains,
// limits, error and trip reactions, probe and motor set-up, input and output
// options, the characterization curve, stroke times, the device clock, the
// status words, the firmware versions and the reported system type.
#include "advanced/FrmAdvanced.h"
#include "advanced/FrmDigOutCfg.h"
#include "advanced/FrmEVCfg.h"
#include "advanced/FrmTable.h"
#include "chart/FrmGraf.h"
#include "common/Conversions.h"
#include "common/General.h"
#include "common/DispositivoPerso.h"
#include "common/ValoriVivi.h"
#include "device/DecoderBranches.h"
#include "link/SystemType.h"
#include "chart/SlowTrend.h"
#include "device/DisplayFormat.h"
#include "link/ClsIniPar.h"
#include "mainwindow/ErrModes.h"
#include "mainwindow/FrmWait.h"
#include "mainwindow/frmMain.h"
#include "platform/diruv400.h"
#include "link/StatoDispositivo.h"

using DisplayFormat::Fixed;
using DisplayFormat::Plain;
using DisplayFormat::SetIndex;
using Decoder::SegnaLetto;

namespace {

// The values passed in are fixed marks tied to single variables, from 10 at 55 up to 99 at 146,
// not a count of replies. During a read-back DecodificaRisposta may then set the bar again from
// the percentage of its own list.
void Progresso(int value)
{
    FrmWait::instance()->ProgressBarWait->setValue(value);
}

// The service state is taken from the list as it stands, not from the reply, so a caller that
// decodes a new state has to set CmbStatoServ first, as case 66 does.
void BloccaControlli()
{
    auto* m = frmMain::instance();
    m->BloccaAttivaControlli(static_cast<int16_t>(m->CmbStatoServ->currentIndex()), frmMain::PasswordLevel());
}

// Device clock: four bytes, most significant first, to the date serial.
void OrologioDispositivo(const HSReply& r)
{
    // The offsets go up by two because each byte of the value takes two positions in the reply.
    // The first is 6, the same place from which longAt(6) reads a digital-output word.
    const uint8_t bytes[4] = {static_cast<uint8_t>(r.byteAt(6)), static_cast<uint8_t>(r.byteAt(8)),
                              static_cast<uint8_t>(r.byteAt(10)), static_cast<uint8_t>(r.byteAt(12))};
    double serial = 0;
    getULongDIeeeINV(bytes, serial);
    // The whole serial is handed on before it is split, since the parts below serve just the two
    // text boxes.
    General::SegnaDataOraDispositivo(serial);
    uint8_t day = 0, month = 0, hour = 0, minute = 0, second = 0;
    int16_t year = 0;
    // The parts come back day first, while the date box puts the month first: day 5, month 3 of
    // 2024 is shown as 03/05/2024.
    DTSerial2DT(day, month, year, hour, minute, second, serial);
    auto two = [](int v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); };
    auto* m = frmMain::instance();
    // The clock runs in the device: the date and time shown are live.
    ValoriVivi::Vivo(m->txtDate)->setText(two(month) + QLatin1Char('/') + two(day) + QLatin1Char('/') +
                        QStringLiteral("%1").arg(year, 4, 10, QLatin1Char('0')));
    ValoriVivi::Vivo(m->txtTime)->setText(two(hour) + QLatin1Char(':') + two(minute) + QLatin1Char(':') + two(second));
}

// SOV count: lamps, the SOV window's box and, when it changed, the mode texts
// (the modes allowed depend on it).
void NumeroEV(int v)
{
    auto* m = frmMain::instance();
    // A count of 2 shows lamps 0 and 1 and hides lamp 2; 0 hides all three, and a count above 3
    // shows no more than the three there are.
    for (int i = 0; i < 3; ++i)
        m->ShEvState[i]->setVisible(v > i);
    FrmEVCfg::instance()->TxtEvNumber->setText(Plain(v));
    // A repeated reply with the same count leaves the mode texts alone. The new count is
    // remembered after the refresh, so if AggiornaErrModes() throws, the next reply tries it
    // again.
    if (v != m->NumEVPrecedente) {
        AggiornaErrModes();
        m->NumEVPrecedente = static_cast<int16_t>(v);
    }
    SegnaLetto(111);
}

// A digital-output word; during the send of the three words the reply of one
// queues the write of the next. The reply of the last word ends the send
// unless the send belongs to the password.
void UscitaDigitale(int index, int32_t v)
{
    auto* m = frmMain::instance();
    // The word is stored before the chain is looked at, so it is kept whoever asked for it, a
    // read, this send or the password chain.
    General::OpzDigitalOut[index] = v;
    const frmMain::CatenaScrittura catena = m->CatenaAttiva();
    // False for a plain read and for the password chain: their replies for words 0 and 1 queue no
    // write here and go straight to refreshing the form.
    const bool nostra = m->SendingParameters && catena != frmMain::CatenaPassword;
    if (index == 2) {
        if (catena != frmMain::CatenaPassword) {
            m->FineOperazione(7);
            m->CatenaInCorso = frmMain::CatenaNessuna;
            FrmDigOutCfg::FineInvio();
        }
    } else if (nostra) {
        // Naming the chain before the write is queued lets RichiestaRifiutata() find and stop it
        // if that write is refused.
        m->CatenaInCorso = frmMain::CatenaUsciteDigitali;
        // The reply of 108 (index 0) queues variable 109 with word 1, and that of 109 queues 110
        // with word 2. Index 2 is taken by the branch above, so index + 1 never passes the last
        // word.
        m->SendChar(HexWord(109 + index) + QLatin1Char('1') + HexLong(FrmDigOutCfg::ParolaDaInviare(index + 1)));
        // The form is not refreshed between the words of a send; that waits for the reply of 110.
        return;
    }
    FrmDigOutCfg::instance()->Data2Form();
}

} // namespace

namespace Decoder {

// Fills boxes, lists and General's fields from one reply, whose value is mostly field(1). Both
// callers set AggiornamentoInCorso first, so that filling a box does not act as a change made by
// the user. The end flag is left unnamed because no case here sets it: after a read-back reply,
// DecodificaRisposta goes on to ask for the next variable. A true result means the number has a
// branch, even where the firmware version leaves its box untouched.
bool Config51to153(const HSReply& r, int32_t& numPar, bool&)
{
    if (numPar < 51 || numPar > 153)
        return false;
    auto* m = frmMain::instance();
    auto* adv = FrmAdvanced::instance();
    // Rests on the version stored by case 118, so 51, 52, 55 and 90 change nothing until a version
    // above 400 is known; 400 itself does not count.
    const bool dsp400 = General::VersioneDSP > 400;
    const int n = numPar;

    // Characterization curve values 121 to 141.
    if (n >= 121 && n <= 141) {
        // Variable 121 is point 0 and 141 is point 20, so the curve has 21 points, sent in
        // hundredths: 5000 becomes 50.0.
        const int k = n - 121;
        FrmTable::instance()->ValoreLetto(k, static_cast<float>(r.field(1) / 100.0));
        Progresso(98);
        // While the table is being sent, the reply for one point triggers the next. After 141 the
        // call is made with 21, one past the last point, so InviaValore() has to cope with that
        // index.
        if (m->SendingTable)
            FrmTable::instance()->InviaValore(k + 1);
        return true;
    }

    switch (n) {
    case 51:
        if (dsp400)
            SetIndex(adv->CmbOnMode, r.field(1));
        return true;
    case 52:
        if (dsp400)
            adv->TSpoolRangeCali->setText(Fixed(r.field(1), 0));
        return true;
    case 53: m->TKp2P->setText(Fixed(r.field(1) * 0.1, 1)); return true;
    case 54: m->TKp2N->setText(Fixed(r.field(1) * 0.1, 1)); return true;
    case 55:
        if (dsp400) {
            adv->SetValFullSpeed(r.field(1));
            Progresso(10);
        }
        return true;
    case 56: m->TSoftLimSup->setText(Plain(r.field(1) / 100.0)); return true;
    case 57: m->TSoftLimInf->setText(Plain(r.field(1) / 100.0)); return true;
    case 58: {
        const int v = r.field(1);
        // The scale depends on the probe type selected at this moment: 125 is shown as 12.5 for
        // list positions 2 and 3 and as 125 for the others. Case 70, which sets the type, does not
        // rewrite this box.
        const int probe = adv->CmbProbeType->currentIndex();
        adv->TProbeConst->setText((probe == 2 || probe == 3) ? Plain(v / 10.0) : Plain(v));
        return true;
    }
    // Variables 59, 60, 61 and 67 carry different quantities depending on the program's
    // application type, so the same number fills one box for type 1 and another for the rest.
    case 59: (General::TipoAppli == 1 ? adv->TStep0 : adv->TPVM1min)->setText(Plain(r.field(1))); return true;
    case 60:
        (General::TipoAppli == 1 ? adv->TStep0N : adv->TPVM1max)->setText(Plain(r.field(1)));
        Progresso(20);
        return true;
    case 61: (General::TipoAppli == 1 ? adv->TStep0P : adv->TPVM2min)->setText(Plain(r.field(1))); return true;
    case 62: adv->TActLImInf->setText(Plain(r.field(1))); return true;
    case 63: adv->TActLimSup->setText(Plain(r.field(1))); return true;
    case 64: adv->TConv4mA->setText(Plain(r.field(1))); return true;
    case 65:
        // Read unsigned, so that a value in the upper half of the range is not shown as negative.
        adv->TConv20mA->setText(QString::number(r.fieldUnsigned(1)));
        Progresso(30);
        return true;
    case 66: {
        // Shown before it is told, so that the gate decides on this state.
        const bool mostrato = SetIndex(m->CmbStatoServ, r.field(1));
        // The state is passed on just when it is a position of the list and the device's type is
        // already identified. With four entries, 0 to 3 pass and 4 or a negative number does not.
        if (r.field(1) >= 0 && r.field(1) < m->CmbStatoServ->count() && !m->TipoDaIdentificare())
            StatoNoto().StatoServizioDetto(r.field(1));
        if (mostrato && m->GrafInCorso)
            FrmGraf::instance()->SistemaStatoControlli();
        // Runs even when the list did not take the value, and after the list was set, because the
        // locking reads the state from it.
        BloccaControlli();
        SegnaLetto(66);
        return true;
    }
    case 67: (General::TipoAppli == 1 ? adv->TPosIndex : adv->TPVM2max)->setText(Plain(r.field(1))); return true;
    // The two limit options are crossed: 68 fills entry 1 and 91 fills entry 0.
    case 68: SetIndex(m->CmbOpzLim[1], r.field(1)); return true;
    case 69: m->TBandaMorta->setText(Fixed(r.field(1) / 100.0, 2)); return true;
    case 70:
        SetIndex(adv->CmbProbeType, r.field(1));
        SegnaLetto(70);
        return true;
    case 71:
        m->StatoTripErr = static_cast<int16_t>(r.field(1));
        m->VisualizzaStatoTripErr();
        Progresso(40);
        return true;
    case 72: case 73: case 74: case 75: {
        // Trips count from 1 in these arrays: 72 to 75 give 1 to 4, as do 76 to 79 for the
        // positions and 113 to 116 for the end modes.
        const int trip = n - 71;
        General::TripsMode[trip] = r.field(1);
        // The second argument of TestoErrMode() tells which kind of error the text is for: 1
        // position, 2 signal, 3 pressure, 4 power, 5 trips. A wrong one would word the mode for
        // another error.
        m->TxtTripErrMode[trip]->setText(TestoErrMode(General::TripsMode[trip], 5, true));
        FrmGraf::instance()->SegnalaConfigurazioneTrips();
        SetMaskTripSlow();
        return true;
    }
    case 76: case 77: case 78: case 79:
        m->TPosTrip[n - 75]->setText(Plain(r.field(1) / 100.0));
        return true;
    case 80:
        m->Stato = static_cast<int16_t>(r.field(1));
        m->VisualizzaStato();
        SegnaLetto(80);
        Progresso(50);
        return true;
    case 81:
        General::SignErrMode = r.field(1);
        m->TxtSignErrMode->setText(TestoErrMode(General::SignErrMode, 2, true));
        return true;
    case 82: m->TSerrLimInf->setText(Plain(r.field(1) / 1000.0)); return true;
    case 83: m->TSerrLimSup->setText(Plain(r.field(1) / 1000.0)); return true;
    case 84: m->TSerrPos->setText(Plain(r.field(1) / 100.0)); return true;
    case 85:
        General::PosErrMode = r.field(1);
        m->TxtPosErrMode->setText(TestoErrMode(General::PosErrMode, 1, true));
        Progresso(60);
        return true;
    case 86: m->TPosErrToll->setText(Plain(r.field(1) / 100.0)); return true;
    case 87:
        // From version 528 on the reply still counts as handled, but its value is not put in the
        // box; case 107 does the same.
        if (General::VersioneDSP < 528)
            m->TPosErrTime->setText(Plain(r.field(1)));
        return true;
    case 88: m->TPowerLimInf->setText(Plain(r.field(1) / 100.0)); return true;
    case 89:
        // The limit is kept as a number rather than written to a box here, and has to be stored
        // before AggiornaVariabiliConUM() runs. The division is done in double and narrowed at the
        // end.
        m->PressLim = static_cast<float>(static_cast<double>(r.field(1)) / General::FattorePressione);
        m->AggiornaVariabiliConUM();
        return true;
    case 90:
        if (dsp400) {
            adv->SetValCutOffMode(r.field(1));
            Progresso(70);
        }
        return true;
    case 91: SetIndex(m->CmbOpzLim[0], r.field(1)); return true;
    case 92: case 93: SetIndex(m->CmbOpzAnalogOut[n - 92], r.field(1)); return true;
    case 94:
        General::PowerErrMode = r.field(1);
        m->TxtPowerErrMode->setText(TestoErrMode(General::PowerErrMode, 4, true));
        return true;
    case 95:
        General::PressLimMode = r.field(1);
        m->TxtPressErrMode->setText(TestoErrMode(General::PressLimMode, 3, true));
        return true;
    case 96: SetIndex(m->CmbLanguage, r.field(1)); return true;
    case 97: SetIndex(m->CmbSistemaMisura, r.field(1)); return true;
    case 98:
        m->TLCDContrast->setText(Plain(r.field(1)));
        Progresso(80);
        return true;
    case 99: m->TInpRangeL->setText(Fixed(r.field(1) / 1000.0, 2)); return true;
    case 100: m->TInpRangeH->setText(Fixed(r.field(1) / 1000.0, 2)); return true;
    case 101: SetIndex(adv->CmbPropValveType, r.field(1)); return true;
    case 102: SetIndex(m->Cmb0CtrlSignal, r.field(1)); return true;
    case 103: SetIndex(m->Cmb0Position, r.field(1)); return true;
    case 104:
        // Unlike case 66, the locking is worked out again only if the list accepted the value.
        if (SetIndex(m->CmbInput, r.field(1)))
            BloccaControlli();
        return true;
    case 105:
        OrologioDispositivo(r);
        Progresso(90);
        return true;
    case 106: m->TPosWarnToll->setText(Plain(r.field(1) / 100.0)); return true;
    case 107:
        if (General::VersioneDSP < 528)
            m->TPosWarnTime->setText(Plain(r.field(1)));
        return true;
    case 108: case 109: case 110:
        UscitaDigitale(n - 108, r.longAt(6));
        return true;
    case 111: NumeroEV(r.field(1)); return true;
    case 113: case 114: case 115: case 116:
        SetIndex(m->CmbTripEndMode[n - 112], r.field(1));
        return true;
    case 117: SetIndex(m->CmbSignErrEndMode, r.field(1)); return true;
    case 118:
        // Stored before the calls below, which adapt the program to the version. The dsp400 flag
        // of this call was taken earlier, so the new version counts from the next reply on.
        General::VersioneDSP = r.field(1);
        m->ForzaVersione();
        m->VersioneDspMng();
        BloccaControlli();
        SegnaLetto(118);
        return true;
    case 119: SetIndex(m->CmbPowerErrEndMode, r.field(1)); return true;
    case 120: SetIndex(m->CmbPressErrEndMode, r.field(1)); return true;
    case 142: m->SetTripsOnStatus(static_cast<int16_t>(r.field(1))); return true;
    case 143:
        General::VersioneHC12 = r.field(1);
        m->VersioneHC12Mng();
        SegnaLetto(143);
        return true;
    case 144: adv->T0Geom->setText(Plain(r.field(1))); return true;
    case 145: adv->TPartNumber->setText(Plain(r.field(1))); return true;
    case 146:
        adv->TMaxSpola->setText(Plain(r.field(1)));
        Progresso(99);
        return true;
    case 147: SetIndex(adv->CmbCamMode, r.field(1)); return true;
    case 148: adv->TMinSpola->setText(Plain(r.field(1))); return true;
    case 149: m->TFattVP->setText(Plain(r.field(1))); return true;
    case 150: m->TFattVN->setText(Plain(r.field(1))); return true;
    case 151:
        // The raw count stays in General and the box shows a tenth of it: 125 gives 12.5.
        General::SecCorsaP = r.fieldUnsigned(1);
        m->TSecCorsaP->setText(Fixed(General::SecCorsaP / 10.0, 1));
        return true;
    case 152:
        General::SecCorsaN = r.fieldUnsigned(1);
        m->TSecCorsaN->setText(Fixed(General::SecCorsaN / 10.0, 1));
        return true;
    case 153: {
        const int v = r.field(1);
        // Anything but 1 or 2 becomes 0, which stands for no type reported.
        General::TipoAppliDSP = static_cast<int16_t>((v == 1 || v == 2) ? v : 0);
        // A device that reports no type is taken as the program's, as the
        // start takes it; one of the other type is refused below.
        if (General::TipoAppliDSP == 0 || General::TipoAppliDSP == General::TipoAppli) {
            // Asked before TipoIdentificato() settles the matter, so that the controls are locked
            // afresh just when the type was still awaited, not at each later reply.
            const bool daLeggere = m->TipoDaIdentificare();
            m->TipoIdentificato();
            if (daLeggere)
                m->BloccaControlliCorrenti();
        }
        // Runs whether or not the types agree, after TipoAppliDSP has been set.
        VerificaVersioneSistema();
        return true;
    }
    default:
        return false; // 112 and the numbers between the groups have no branch
    }
}

} // namespace Decoder
