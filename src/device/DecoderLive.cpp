/*
 * Decodes the replies numbered 700 to 850, in which one message often carries several live values,
 * and spreads them over the main, advanced, calibration and FE windows. Live700to850 picks the
 * branch and passes the larger records to local helpers. Values shared with other code go into
 * frmMain or General first, and the argument-less refresh routines are called afterwards, so that
 * order matters. MostraFeedbackEV and SegnaLetto also serve the decoders of single variables,
 * which keeps both paths showing and marking values alike.
 */
#include "device/DecoderBranches.h"
#include "common/MainWindowDisplay.h"

#include "advanced/FrmAdvanced.h"
#include "advanced/FrmCaliPress.h"
#include "advanced/FrmDbgFE.h"
#include "chart/FrmCfgRec.h"
#include "common/General.h"
#include "common/DispositivoPerso.h"
#include "common/ValoriVivi.h"
#include "device/DisplayFormat.h"
#include "link/ClsIniPar.h"
#include "mainwindow/ErrModes.h"
#include "mainwindow/frmMain.h"
#include "link/StatoDispositivo.h"

namespace Decoder {

using ValoriVivi::Vivo;

namespace {

// Selects an entry only if it exists. A negative or too large value, or an empty box, leaves the
// current selection as it is.
void ComboIndice(QComboBox* box, int32_t v)
{
    if (v >= 0 && v < box->count())
        box->setCurrentIndex(v);
}

// Unpacks the ten fields of the main state record. Each state word is stored before its display
// routine runs, because those routines take no arguments.
void Record700(const HSReply& r, frmMain* m, FrmAdvanced* adv)
{
    m->Stato = static_cast<int16_t>(r.field(1));
    m->VisualizzaStato();

    const int32_t servizio = r.field(2);
    // A service state without an entry in the combo is ignored: neither the selection, nor the
    // noted state, nor the enabling of the controls changes.
    if (servizio >= 0 && servizio < m->CmbStatoServ->count()) {
        // Shown before it is told, so that the gate decides on this state.
        if (m->CmbStatoServ->itemText(servizio) != m->CmbStatoServ->currentText())
            m->CmbStatoServ->setCurrentIndex(servizio);
        // A device that has not told its type may be of the other one.
        if (!m->TipoDaIdentificare())
            StatoNoto().StatoServizioDetto(servizio);
        // Runs for each valid state, even while the device type is still to be identified, so the
        // controls also follow a change of password level.
        m->BloccaAttivaControlli(static_cast<int16_t>(servizio), frmMain::PasswordLevel());
    }

    const int32_t pos = r.field(3);
    // The member keeps hundredths of a percent while the boxes and the bar get the divided value:
    // 4250 is stored and 42.50 shown.
    m->PosPerc = pos;
    Vivo(m->TPosPerc)->setText(DisplayFormat::Fixed(pos / 100.0, 2));
    // Copied from the box just written, so both windows show identical digits; the main window's
    // box has to be set first.
    Vivo(adv->TPosPerc)->setText(m->TPosPerc->text());
    SetBarPosAttuale(pos / 100.0);

    const int32_t req = r.field(4);
    m->PosReq = req;
    Vivo(m->TPosReq)->setText(DisplayFormat::Fixed(req / 100.0, 2));
    SetBarPosRichiesta(req / 100.0);

    // The current comes in thousandths: 12340 is shown as 12.34.
    Vivo(m->TmA)->setText(DisplayFormat::Fixed(r.field(5) / 1000.0, 2));
    Vivo(adv->TmA)->setText(m->TmA->text());

    m->ActualErr = static_cast<int16_t>(r.field(6));
    Vivo(m->TActErr)->setText(m->StringaErrore(m->ActualErr, false));
    m->LastErr = static_cast<int16_t>(r.field(7));
    Vivo(m->TLastErr)->setText(m->StringaErrore(m->LastErr, false));

    m->StatoTripErr = static_cast<int16_t>(r.field(8));
    m->VisualizzaStatoTripErr();
    m->StatoTripHw = static_cast<int16_t>(r.field(9));
    m->VisualizzaStatoTripHw();
    General::StatoEV = r.field(10);
    m->VisualizzaStatoEV();

    // Both flags are raised last, once all values of this record are stored, so a point taken on
    // them does not mix old and new fields.
    m->PuntoGrafSlowDisponibile = true;
    FrmCfgRec::instance()->PuntoRecDisponibile = true;
}

// Handles one sensor's record: three X values, three Y values, the converter count and the
// pressure. The boxes of the calibration window are shared by the three sensors, so they show
// whichever record came last.
void RecordCalibrazione(const HSReply& r, int32_t numPar, frmMain* m, FrmAdvanced* adv)
{
    // Variables 702, 703 and 704 give s = 0, 1 and 2. For 703 the six values go to TCaliPress 6 to
    // 11.
    const int s = numPar - 702;
    FrmCaliPress* cal = FrmCaliPress::instance();
    for (int i = 0; i < 6; ++i) {
        const int32_t v = r.field(i + 1);
        // The advanced window gets the raw numbers; only the Y values of the calibration window
        // are divided by the pressure factor.
        adv->TCaliPress[6 * s + i]->setText(DisplayFormat::Plain(v));
        if (i < 3)
            cal->TX[i]->setText(DisplayFormat::Plain(v));
        else
            cal->TY[i - 3]->setText(
                DisplayFormat::Plain(static_cast<double>(v) / General::FattorePressione));
    }
    // The sensor's converter count as it reads now.
    Vivo(cal->TConv)->setText(DisplayFormat::Plain(r.field(7)));
    const float press = static_cast<float>(r.field(8));
    if (s == 0)
        m->PressI = press;
    else if (s == 1)
        m->PressA = press;
    else
        m->PressB = press;
    // Called after the new pressure is stored, since it receives no value and refreshes from the
    // members.
    m->AggiornaVariabiliConUM();
}

void Record705(const HSReply& r, frmMain* m)
{
    for (int i = 0; i < 3; ++i) {
        const int32_t v = r.field(i + 1);
        // The raw value is kept besides being shown, because the feedback display only receives it
        // as an argument.
        General::CorrenteEV[i] = v;
        MostraFeedbackEV(i, v);
    }
    General::Temperatura = r.field(4);
    m->AggiornaVariabiliConUM();
    Vivo(m->TVI)->setText(DisplayFormat::Fixed(r.field(5) / 100.0, 2));
}

void Record850(const HSReply& r, frmMain* m)
{
    FrmDbgFE* fe = FrmDbgFE::instance();
    Vivo(m->TGasPerc)->setText(DisplayFormat::Fixed(r.field(1) / 100.0, 2));
    Vivo(fe->TGasInstPerc)->setText(DisplayFormat::Fixed(r.field(2) / 100.0, 2));
    Vivo(fe->TGasVal)->setText(DisplayFormat::Plain(r.field(3)));
    Vivo(fe->TGasInstVal)->setText(DisplayFormat::Plain(r.field(4)));
    Vivo(fe->TTemp[0])->setText(DisplayFormat::Plain(r.field(5)));
    Vivo(fe->TTemp[1])->setText(DisplayFormat::Plain(r.field(6)));
}

} // namespace

// Returns true when the reply was consumed. Numbers without a branch, including those between 705
// and 800, return false and change nothing.
bool Live700to850(const HSReply& r, int32_t& numPar, bool&)
{
    frmMain* m = frmMain::instance();
    FrmAdvanced* adv = FrmAdvanced::instance();
    switch (numPar) {
    case 700:
        Record700(r, m, adv);
        return true;
    case 701:
        // These are the same three members that the records 702 to 704 fill one at a time, so the
        // latest reply of either kind decides what is shown.
        m->PressI = static_cast<float>(r.field(1));
        m->PressA = static_cast<float>(r.field(2));
        m->PressB = static_cast<float>(r.field(3));
        m->AggiornaVariabiliConUM();
        m->StatoDigOut = static_cast<int16_t>(r.field(4));
        m->VisualizzaStatoDigOut();
        return true;
    case 702:
    case 703:
    case 704:
        RecordCalibrazione(r, numPar, m, adv);
        return true;
    case 705:
        Record705(r, m);
        return true;
    case 800:
        // The option is stored before SetFugitiveEmission, which is told nothing about the new
        // value.
        General::FugitiveEmission = static_cast<int16_t>(r.field(1));
        SegnaLetto(800);
        m->SetFugitiveEmission();
        return true;
    case 801: {
        const int32_t v = r.field(1);
        General::FEMode = v;
        FrmDbgFE::instance()->TxtFEMode->setText(TestoErrMode(v, 8, true));
        return true;
    }
    case 802:
        m->TFEErrLim->setText(DisplayFormat::Plain(r.field(1) / 100.0));
        return true;
    case 803:
        m->TFEWarnLim->setText(DisplayFormat::Plain(r.field(1) / 100.0));
        return true;
    case 804:
        m->TFEErrTime->setText(DisplayFormat::Plain(r.field(1)));
        return true;
    case 805:
        m->TFEWarnTime->setText(DisplayFormat::Plain(r.field(1)));
        return true;
    case 806:
        ComboIndice(FrmDbgFE::instance()->CmbFEEndErrMode, r.field(1));
        return true;
    case 807:
        FrmDbgFE::instance()->TConvFE4mA->setText(DisplayFormat::Plain(r.fieldUnsigned(1)));
        return true;
    case 808:
        FrmDbgFE::instance()->TConvFE20mA->setText(DisplayFormat::Plain(r.fieldUnsigned(1)));
        return true;
    case 850:
        Record850(r, m);
        return true;
    default:
        return false;
    }
}

// Writes the feedback number and colours its lamp. The index is not checked here, so n must be
// valid for both arrays; the callers pass 0 to 2.
void MostraFeedbackEV(int n, int32_t value)
{
    FrmAdvanced* adv = FrmAdvanced::instance();
    Vivo(adv->TCurrEv[static_cast<size_t>(n)])->setText(DisplayFormat::Plain(value));
    // The threshold belongs to the upper side: 1999 takes ColoreTripOn, 2000 takes ColoreLampOff.
    Vivo(adv->ShEvFb[static_cast<size_t>(n)])->setFillColor(
        ColoreLampada(value < 2000 ? General::ColoreTripOn : General::ColoreLampOff));
}

void SegnaLetto(int var)
{
    // Without a parameter object there is nothing to mark, and the call does nothing.
    if (auto* ini = frmMain::instance()->m_IniPar)
        ini->SetReadOk(var);
}

} // namespace Decoder
