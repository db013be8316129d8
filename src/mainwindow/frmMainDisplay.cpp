/*
 * Turns raw status words and measurements into the lamps, check boxes and texts of the main,
 * advanced and graph windows. AggiornaDaMsgGrafico cuts a graph frame into fields, stores the raw
 * numbers in members, has AggiornaVariabiliConUM convert them to the chosen units, then copies the
 * finished texts to the graph. The status methods read words that must be stored before they are
 * called, one bit for each lamp or box. The index tests rely on the order in which CreaDisplay
 * fills the combo boxes.
 */
#include "mainwindow/frmMain.h"

#include "advanced/FrmAdvanced.h"
#include "advanced/FrmCaliPress.h"
#include "chart/FrmCfgRec.h"
#include "chart/FrmGraf.h"
#include "common/General.h"
#include "common/MainWindowDisplay.h"
#include "common/ValoriVivi.h"
#include "device/EventTexts.h"
#include "device/DisplayFormat.h"

using ValoriVivi::Vivo;

namespace {

constexpr double kPsiPerBar = 14.503774389728312;
constexpr int32_t kNonRicevuto = General::kNonRicevuto;

// Index 1 is "Imperial" in the order CreaDisplay adds the items. A null box or one with no
// selection counts as metric.
bool Imperiale(const QComboBox* units)
{
    return units && units->currentIndex() == 1;
}

} // namespace

void frmMain::CreaDisplay()
{
    // Filled only when empty, so items already present are not doubled and the indexes keep their
    // meaning.
    if (CmbSistemaMisura->count() == 0)
        CmbSistemaMisura->addItems({QStringLiteral("Metric"), QStringLiteral("Imperial")});
    if (CmbStatoServ->count() == 0)
        CmbStatoServ->addItems(
            {QStringLiteral("Out Of Service"), QStringLiteral("In Service"), QStringLiteral("Manual")});
    // The position in this list is the bit number in Stato. The empty entries hold the places of
    // bits 3 and 7, whose boxes keep the text they have.
    const QStringList stati = {QStringLiteral("Cal. OK"),    QStringLiteral("Start Cal."),
                               QStringLiteral("Cal. in prog."), QString(),
                               QStringLiteral("0-Sp. OK"),   QStringLiteral("0-Sp.l in prog."),
                               QStringLiteral("Start 0-Sp."), QString(),
                               QStringLiteral("Param. ok")};
    for (int i = 0; i < 9; ++i)
        if (ChkStato[i] && !stati[i].isEmpty())
            ChkStato[i]->setText(stati[i]);
    ProgBarActPos->setToolTip(QStringLiteral("ActPos"));
    ProgBarReqPos->setToolTip(QStringLiteral("ReqPos"));
    // The event texts are needed by the first live record.
    if (DataDef::MsgErrori[0].isEmpty())
        DataDef::InitNomiEventi();
}

// Every text is rebuilt from the stored raw value, not from the text on screen, so switching units
// back and forth adds no rounding error.
void frmMain::AggiornaVariabiliConUM()
{
    FrmAdvanced* adv = FrmAdvanced::instance();
    const int dec = DecimaliPressione(Imperiale(CmbSistemaMisura));
    // A factor of zero would divide the pressures by zero, so 1 stands in for it.
    const double fattore = General::FattorePressione != 0 ? General::FattorePressione : 1;
    const bool imperiale = Imperiale(CmbSistemaMisura);

    // The temperature is held in tenths of a degree Celsius: 250 shows as 25.0, or as 250 * 1.8 /
    // 10 + 32 = 77.0 in Fahrenheit.
    if (General::Temperatura != kNonRicevuto) {
        const double t = imperiale ? General::Temperatura * 1.8 / 10 + 32 : General::Temperatura / 10.0;
        Vivo(TTE)->setText(DisplayFormat::Fixed(t, 1));
    }
    LbUITemp->setText(imperiale ? QStringLiteral("[°F]") : QStringLiteral("[°C]"));
    LbTPressLimInf->setText(imperiale ? QStringLiteral(" [psi]") : QStringLiteral(" [bar]"));
    const QString press = imperiale ? QStringLiteral("Press. [psi]") : QStringLiteral("Press. [bar]");
    adv->LbPI->setText(press);
    adv->LbPA->setText(press);
    adv->LbPB->setText(press);
    const QString unita = imperiale ? QStringLiteral("[psi]") : QStringLiteral("[bar]");
    LbUIPI->setText(unita);
    LbUIPA->setText(unita);
    LbUIPB->setText(unita);

    // A pressure not yet received leaves its box as it is. Otherwise raw / fattore gives bar: with
    // a factor of 100, a raw 500 is 5 bar, or about 72.5 psi.
    auto mostra = [&](QLineEdit* box, float raw) {
        if (raw == kNonRicevuto)
            return;
        const double bar = raw / fattore;
        Vivo(box)->setText(DisplayFormat::Fixed(imperiale ? bar * kPsiPerBar : bar, dec));
    };
    mostra(TPI, PressI);
    mostra(TPA, PressA);
    mostra(TPB, PressB);
    // The limit is already in bar, so unlike the measured pressures it is not divided by the
    // factor.
    if (PressLim != kNonRicevuto)
        TPressLimInf->setText(DisplayFormat::Fixed(imperiale ? PressLim * kPsiPerBar : PressLim, dec));

    // These copy the finished texts, so they must come after the three boxes above are written.
    Vivo(adv->TPress[0])->setText(TPI->text());
    Vivo(adv->TPress[1])->setText(TPA->text());
    Vivo(adv->TPress[2])->setText(TPB->text());
    FrmCaliPress::instance()->GetValPress();
    adv->SetUsrPosition();
    FrmGraf::instance()->SetMeasSystem(CmbSistemaMisura->currentIndex());
}

void frmMain::VisualizzaStato()
{
    // Read before the loop overwrites the box, so that the test after it can tell whether bit 4
    // changed.
    const bool origine = ChkStato[4] && ChkStato[4]->isChecked();
    for (int i = 0; i <= 8; ++i)
        if (ChkStato[i])
            ChkStato[i]->setChecked((Stato >> i) & 1);
    // The wave generator's Start waits for the zero-spool origin.
    if (ChkStato[4] && ChkStato[4]->isChecked() != origine)
        FrmAdvanced::instance()->AbilitazioneControlli();
}

void frmMain::VisualizzaStatoDigOut()
{
    for (int i = 0; i < 3; ++i)
        Vivo(ShDigOut[i])->setFillColor(
            ColoreLampada((StatoDigOut >> i) & 1 ? General::ColoreLampOn : General::ColoreLampOff));
}

// Trips count from 1 and bits from 0, so a value of 4 (bit 2) lights trip 3.
void frmMain::VisualizzaStatoTripErr()
{
    for (int n = 1; n <= 4; ++n)
        Vivo(ShTripSt[n])->setFillColor(
            ColoreLampada((StatoTripErr >> (n - 1)) & 1 ? General::ColoreTripOn : General::ColoreLampOff));
}

void frmMain::VisualizzaStatoTripHw()
{
    for (int n = 1; n <= 4; ++n)
        Vivo(ShTripHwSt[n])->setFillColor(
            ColoreLampada((StatoTripHw >> (n - 1)) & 1 ? General::ColoreTripOn : General::ColoreLampOff));
}

// Bits 0 to 2 of StatoEV drive the lamps and bits 3 to 5 the force boxes: 9 lights lamp 0 and
// checks force box 0. Only the main window's lamp blinks; the advanced one stays steadily lit.
void frmMain::VisualizzaStatoEV()
{
    FrmAdvanced* adv = FrmAdvanced::instance();
    for (int i = 0; i < 3; ++i) {
        Vivo(ShEvState[i]);
        Vivo(adv->ShEvState[i]);
        if ((General::StatoEV >> i) & 1) {
            // A high feedback value makes the lamp blink with the blink timer.
            const bool acceso = General::CorrenteEV[i] < 2000 || LampVal != 0;
            ShEvState[i]->setFillColor(ColoreLampada(acceso ? General::ColoreLampOn : General::ColoreLampOff));
            adv->ShEvState[i]->setFillColor(ColoreLampada(General::ColoreLampOn));
        } else {
            ShEvState[i]->setFillColor(ColoreLampada(General::ColoreLampOff));
            adv->ShEvState[i]->setFillColor(ColoreLampada(General::ColoreLampOff));
        }
    }
    // setChecked emits toggled when the state changes, so the flag is held up for exactly these
    // calls, which come from the status word and not from a click.
    adv->DisabilitaEvento = true;
    for (int i = 0; i < 3; ++i)
        adv->ForceEVSt[i]->setChecked((General::StatoEV >> (i + 3)) & 1);
    adv->DisabilitaEvento = false;
}

void frmMain::SetTripsOnStatus(int16_t bits)
{
    for (int i = 1; i <= 4; ++i) {
        QComboBox* box = CmbTripOnStatus[i];
        const int index = (bits >> (i - 1)) & 1;
        // An index past the end would clear the selection, so a box without that item keeps its
        // present choice.
        if (index < box->count())
            box->setCurrentIndex(index);
    }
    SetTripsTooltips();
}

// A box with no selection keeps the tooltip it had.
void frmMain::SetTripsTooltips()
{
    for (int i = 1; i <= 4; ++i) {
        QComboBox* box = CmbTripOnStatus[i];
        if (box->currentIndex() == 0)
            box->setToolTip(QStringLiteral("Trip On if Not Energized"));
        else if (box->currentIndex() == 1)
            box->setToolTip(QStringLiteral("Trip On if Energized"));
    }
}

void frmMain::SetFugitiveEmission()
{
    FrmGraf::instance()->SetFugitiveEmission();
}

void frmMain::AggiornaDaMsgGrafico(const QString& msg)
{
    const int n = static_cast<int>(msg.size());
    // A frame of any other length is dropped whole, leaving values and flags untouched.
    if (n != 48 && n != 40)
        return;
    // Positions count from 1 over the whole frame, checksum included.
    auto campo = [&msg](int c, int digits) -> int32_t {
        // Four digits are a signed 16-bit number, so FF9C gives -100, while two digits stay
        // unsigned, so FF gives 255. A field that is not valid hex counts as 0.
        bool ok = false;
        const uint v = msg.mid(c - 1, digits).toUInt(&ok, 16);
        if (!ok)
            return 0;
        return digits == 4 ? static_cast<int16_t>(v) : static_cast<int32_t>(v);
    };
    FrmGraf* graf = FrmGraf::instance();

    // Positions arrive in hundredths: 1388 hex is 5000 and shows as 50.00.
    PosPerc = campo(10, 4);
    Vivo(TPosPerc)->setText(DisplayFormat::Fixed(PosPerc / 100, 2));
    SetBarPosAttuale(PosPerc / 100);
    Vivo(graf->LbActPosition)->setText(TPosPerc->text());

    PosReq = campo(14, 4);
    Vivo(TPosReq)->setText(DisplayFormat::Fixed(PosReq / 100, 2));
    SetBarPosRichiesta(PosReq / 100);
    Vivo(graf->LbReqPosition)->setText(TPosReq->text());

    // The frame carries A, B and then I. All three must be stored before the conversion below, and
    // the graph labels can copy the texts only after it.
    PressI = static_cast<float>(campo(26, 4));
    PressA = static_cast<float>(campo(18, 4));
    PressB = static_cast<float>(campo(22, 4));
    AggiornaVariabiliConUM();
    Vivo(graf->LbPI)->setText(TPI->text());
    Vivo(graf->LbPA)->setText(TPA->text());
    Vivo(graf->LbPB)->setText(TPB->text());

    graf->ScriviLettureMotore(campo(30, 4), campo(34, 4));
    // The difference is taken from the displayed texts, so it is in the unit on screen and agrees
    // with the rounded figures beside it.
    Vivo(graf->LbDP)->setText(DisplayFormat::Fixed(
        DisplayFormat::Valore(graf->LbPA->text()) - DisplayFormat::Valore(graf->LbPB->text()), 2));
    // Only the 48-character frame has the gas and error fields; the shorter one shows 0 for both.
    Vivo(graf->LbGas)->setText(DisplayFormat::Fixed(n == 48 ? campo(42, 4) / 100.0 : 0.0, 2));
    Vivo(graf->LbErr)->setText(DisplayFormat::Fixed(DisplayFormat::Valore(graf->LbActPosition->text()) -
                                               DisplayFormat::Valore(graf->LbReqPosition->text()),
                                           2));

    ActualErr = static_cast<int16_t>(n == 48 ? campo(38, 2) : 0);
    Vivo(TActErr)->setText(StringaErrore(ActualErr, false));

    TmA->clear();
    FrmAdvanced::instance()->LbUsrPos->clear();

    // Raised once the values of this frame are in place.
    PuntoGrafSlowDisponibile = true;
    FrmCfgRec::instance()->PuntoRecDisponibile = true;
}

bool frmMain::InManuale() const
{
    return CmbStatoServ->currentIndex() == 2;
}

// Mask 6 covers bits 1 and 2, "Start Cal." and "Cal. in prog.", and either one is enough.
bool frmMain::CalibrazioneInCorso() const
{
    return (Stato & 0x6) != 0;
}

bool frmMain::CalibrazioneOK() const
{
    return (Stato & 0x1) != 0;
}

// Tests bit 4 of Stato itself, so the answer does not wait for VisualizzaStato to refresh the
// check box.
bool frmMain::OrigineOK() const
{
    return (Stato & 0x10) != 0;
}
