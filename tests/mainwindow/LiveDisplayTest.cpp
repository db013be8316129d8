/*
 * Feeds reply records to the main window's decoder and checks what the boxes, bars and lamps of
 * the main, advanced, calibration, trend and emission windows then show. Most tests build a frame
 * with ReplyFrames and hand it to Feed, which puts it in General::BufferRx and has frmMain decode
 * it; the trend samples go straight to AggiornaDaMsgGrafico. The windows are single instances
 * shared by the tests, and General holds the decoded state beside them, so the fixture resets both
 * around each test. A change of units needs no new frame: AggiornaVariabiliConUM redraws from the
 * values kept.
 */
#include "LoginSupport.h"
#include "ReplyFrames.h"
#include "advanced/FrmAdvanced.h"
#include "advanced/FrmCaliPress.h"
#include "advanced/FrmDbgFE.h"
#include "chart/FrmCfgRec.h"
#include "chart/FrmGraf.h"
#include "common/General.h"
#include "common/Messages.h"
#include "device/Download.h"
#include "device/EventTexts.h"
#include "mainwindow/frmMain.h"

#include <QSignalSpy>
#include <gtest/gtest.h>
#include <vector>

namespace {

using ReplyFrames::Ack;
using ReplyFrames::Fields;
using ReplyFrames::Frame;

// The lamp colours as the windows paint them: yellow for an energised SOV or a digital output that
// is on, green for a trip and for a feedback current below the threshold, black for dark.
const QColor kOn(255, 255, 0);
const QColor kTrip(0, 255, 0);
const QColor kOff(0, 0, 0);

// Logs in at level 2 and works on the window without opening a port. The system is pneumatic with
// a pressure factor of 100 unless a test changes it, so a raw 650 is 6.50 bar.
class LiveDisplay : public ::testing::Test {
protected:
    void SetUp() override
    {
        General::Reset();
        General::ResetDecoder();
        Download::Reset();
        MsgBoxTest::Enable();
        MsgBoxTest::Clear();
        DataDef::InitNomiEventi();
        w->IniziaOperazione(0);
        General::TipoAppli = 1;
        General::FattorePressione = 100;
        w->CmbSistemaMisura->setCurrentIndex(0);
        // The window outlives each test, so pressures and user position are marked as not
        // received; otherwise a redraw would show values left by an earlier test.
        w->PressI = w->PressA = w->PressB = w->PressLim = General::kNonRicevuto;
        w->ActUsrPosition = General::kNonRicevuto;
        ASSERT_TRUE(Accedi(2));
        // The locking records what it set the controls for; -1 is "not set".
        w->StatoControlli = w->LivelloControlli = -1;
    }

    // The login and the choice of units live in windows that stay alive, so they are put back here
    // for the next test.
    void TearDown() override
    {
        w->StatoControlli = w->LivelloControlli = -1;
        frmLogin::instance()->Reset();
        w->CmbSistemaMisura->setCurrentIndex(0);
        MsgBoxTest::Clear();
        General::Reset();
        General::ResetDecoder();
    }

    // The decoding runs inside the call, so a test can check the windows on the next line without
    // waiting.
    void Feed(const QString& frame)
    {
        General::BufferRx = frame;
        w->GestioneCmdIN();
    }

    frmMain* w = frmMain::instance();
    FrmAdvanced* adv = FrmAdvanced::instance();
};

TEST_F(LiveDisplay, Record700FillsTheBoxesBarsAndLamps)
{
    // Both flags are cleared first, so that finding them set below proves that this record raised
    // them.
    w->PuntoGrafSlowDisponibile = false;
    FrmCfgRec::instance()->PuntoRecDisponibile = false;
    // Status 0x0105, in service, at 43.21 % asked 50 %, 12.34 mA, actual
    // error 5, last event 102, trips 1 and 3, hardware trip 4, SOV 1 and 2
    // energised and SOV 1 forced.
    Feed(Fields(700, {0x0105, 1, 4321, 5000, 12340, 5, 102, 0x5, 0x8, 0x0B}));

    EXPECT_EQ(w->Stato, 0x0105);
    // The index of a check box is the bit number in the status: 0x0105 has bits 0, 2 and 8 set.
    for (int i : {0, 2, 8})
        EXPECT_TRUE(w->ChkStato[i]->isChecked()) << i;
    for (int i : {1, 4, 5, 6})
        EXPECT_FALSE(w->ChkStato[i]->isChecked()) << i;
    EXPECT_TRUE(w->CalibrazioneInCorso());
    EXPECT_TRUE(w->CalibrazioneOK());
    EXPECT_FALSE(w->OrigineOK());

    EXPECT_EQ(w->CmbStatoServ->currentText(), QStringLiteral("In Service"));
    // SetUp left -1 here, so a 1 shows that the record made the locking run for the state
    // received.
    EXPECT_EQ(w->StatoControlli, 1);
    EXPECT_EQ(w->LivelloControlli, 2) << "locked for the login's level";
    EXPECT_TRUE(FrmCfgRec::instance()->PuntoRecDisponibile);
    // Positions travel in hundredths of a percent: 4321 shows as 43.21, while the bar takes the
    // whole percent, 43. The current travels in thousandths, so 12340 shows as 12.34.
    EXPECT_EQ(w->PosPerc, 4321);
    EXPECT_EQ(w->TPosPerc->text(), QStringLiteral("43.21"));
    EXPECT_EQ(adv->TPosPerc->text(), QStringLiteral("43.21"));
    EXPECT_EQ(w->ProgBarActPos->value(), 43);
    EXPECT_EQ(w->PosReq, 5000);
    EXPECT_EQ(w->TPosReq->text(), QStringLiteral("50.00"));
    EXPECT_EQ(w->ProgBarReqPos->value(), 50);
    EXPECT_EQ(w->TmA->text(), QStringLiteral("12.34"));
    EXPECT_EQ(adv->TmA->text(), QStringLiteral("12.34"));
    EXPECT_EQ(w->TActErr->text(), QStringLiteral("E05 Pressure Error"));
    EXPECT_EQ(w->TLastErr->text(), QStringLiteral(" System is in service"));

    // Trip lamps count from 1, so entry 0 is only a filler. Bit 0 belongs to trip 1: 0x5 lights 1
    // and 3, and the hardware word 0x8 lights 4 alone.
    const QColor trips[5] = {{}, kTrip, kOff, kTrip, kOff};
    for (int n = 1; n <= 4; ++n) {
        EXPECT_EQ(w->ShTripSt[n]->fillColor(), trips[n]) << n;
        EXPECT_EQ(w->ShTripHwSt[n]->fillColor(), n == 4 ? kTrip : kOff) << n;
    }
    // 0x0B has bits 0, 1 and 3 set: the first two energise SOV 1 and 2, and bit 3 is the forcing
    // of SOV 1. Bit 2 is clear and the third lamp stays dark.
    EXPECT_EQ(w->ShEvState[0]->fillColor(), kOn);
    EXPECT_EQ(w->ShEvState[1]->fillColor(), kOn);
    EXPECT_EQ(w->ShEvState[2]->fillColor(), kOff);
    EXPECT_EQ(adv->ShEvState[1]->fillColor(), kOn);
    EXPECT_TRUE(adv->ForceEVSt[0]->isChecked());
    EXPECT_FALSE(adv->ForceEVSt[1]->isChecked());
    EXPECT_TRUE(w->PuntoGrafSlowDisponibile);
}

// A state with no entry in the list changes neither the choice nor the locking, which stays at -1.
TEST_F(LiveDisplay, ServiceStateOutsideTheListOrUnchanged)
{
    w->CmbStatoServ->setCurrentIndex(0);
    Feed(Fields(700, {0, 3}));
    EXPECT_EQ(w->CmbStatoServ->currentIndex(), 0);
    EXPECT_EQ(w->StatoControlli, -1);

    w->CmbStatoServ->setCurrentIndex(1);
    w->StatoControlli = -1;
    // The same state received again must not emit a change of the list, yet the locking has to
    // run: the controls may not have been set for that state so far.
    QSignalSpy changes(w->CmbStatoServ, &QComboBox::currentIndexChanged);
    Feed(Fields(700, {0, 1}));
    EXPECT_EQ(changes.count(), 0);
    EXPECT_EQ(w->StatoControlli, 1);
}

// The sign must survive a value smaller than one percent: -1 divided by 100 as whole numbers is 0,
// which would show without its minus. The set-point of 123.45 % stops at the bar's maximum.
TEST_F(LiveDisplay, NegativePositionShowsBelowZeroAndTheBarClamps)
{
    Feed(Fields(700, {0, 0, -1, 12345}));
    EXPECT_EQ(w->PosPerc, -1);
    EXPECT_EQ(w->TPosPerc->text(), QStringLiteral("-0.01"));
    EXPECT_EQ(w->ProgBarActPos->value(), w->ProgBarActPos->minimum());
    EXPECT_EQ(w->ProgBarReqPos->value(), w->ProgBarReqPos->maximum());
}

// One system's pressure scale: the raw value divided by the factor is the pressure in bar, and the
// two texts are what the boxes must show in each unit.
struct Units {
    int type;       // 1 pneumatic, 2 hydraulic
    int factor;
    int raw;
    const char* metric;
    const char* imperial;
};

// GoogleTest calls this to name the parameter in its messages; without it the structure would be
// printed as raw bytes.
void PrintTo(const Units& u, std::ostream* os)
{
    *os << "type" << u.type << "_raw" << u.raw;
}

class PressureUnits : public LiveDisplay, public ::testing::WithParamInterface<Units> {};

TEST_P(PressureUnits, ConvertBarToPsiInImperialUnits)
{
    const Units u = GetParam();
    General::TipoAppli = static_cast<int16_t>(u.type);
    General::FattorePressione = u.factor;
    // The calibration window shows one sensor at a time, so PB is chosen before the record
    // arrives.
    FrmCaliPress::instance()->OpzSens[2]->setChecked(true);
    Feed(Fields(701, {u.raw, u.raw, u.raw, 0}));
    EXPECT_EQ(w->TPI->text(), QString::fromLatin1(u.metric));
    EXPECT_EQ(w->TPB->text(), QString::fromLatin1(u.metric));
    EXPECT_EQ(w->LbUIPA->text(), QStringLiteral("[bar]"));
    EXPECT_EQ(adv->TPress[1]->text(), QString::fromLatin1(u.metric));
    w->CmbSistemaMisura->setCurrentIndex(1);
    w->AggiornaVariabiliConUM();
    EXPECT_EQ(w->TPA->text(), QString::fromLatin1(u.imperial));
    EXPECT_EQ(w->LbUIPA->text(), QStringLiteral("[psi]"));
    EXPECT_EQ(adv->LbPA->text(), QStringLiteral("Press. [psi]"));
    EXPECT_EQ(adv->TPress[2]->text(), QString::fromLatin1(u.imperial));
    // The calibration window follows the sensor chosen there (PB).
    EXPECT_EQ(FrmCaliPress::instance()->TPress->text(), QString::fromLatin1(u.imperial));
}

// Pneumatic: 650 / 100 is 6.50 bar, times about 14.504 gives 94.3 psi. Hydraulic: 1234 / 10 is
// 123.4 bar, or 1790 psi. The number of decimals changes with both the system and the unit.
INSTANTIATE_TEST_SUITE_P(Systems, PressureUnits,
                         ::testing::Values(Units{1, 100, 650, "6.50", "94.3"},
                                           Units{2, 10, 1234, "123.4", "1790"}));

// The unit labels switch even where no value has come, but the boxes keep their text: converting
// the "not received" mark would show a false reading.
TEST_F(LiveDisplay, ValuesNotReceivedKeepTheirBoxesWhileTheUnitsSwitch)
{
    w->TPB->setText(QStringLiteral("old"));
    w->TTE->setText(QStringLiteral("old"));
    adv->LbUsrPos->setText(QStringLiteral("old"));
    w->PressLim = 6.5f;
    w->CmbSistemaMisura->setCurrentIndex(1);
    w->AggiornaVariabiliConUM();
    EXPECT_EQ(w->TPB->text(), QStringLiteral("old"));
    EXPECT_EQ(w->TTE->text(), QStringLiteral("old"));
    EXPECT_EQ(adv->LbUsrPos->text(), QStringLiteral("old"));
    EXPECT_EQ(w->LbUIPB->text(), QStringLiteral("[psi]"));
    EXPECT_EQ(w->LbUITemp->text(), QStringLiteral("[°F]"));
    EXPECT_EQ(w->LbTPressLimInf->text(), QStringLiteral(" [psi]"));
    // The limit is held in bar: no pressure factor.
    EXPECT_EQ(w->TPressLimInf->text(), QStringLiteral("94.3"));
    // No choice shown counts as metric.
    w->CmbSistemaMisura->setCurrentIndex(-1);
    w->AggiornaVariabiliConUM();
    EXPECT_EQ(w->LbUIPB->text(), QStringLiteral("[bar]"));
    EXPECT_EQ(w->TPressLimInf->text(), QStringLiteral("6.50"));
    // Once received, the user position shows in hundredths.
    Feed(Fields(216, {4537}));
    EXPECT_EQ(adv->LbUsrPos->text(), QStringLiteral("45.37"));
}

TEST_F(LiveDisplay, Record705ShowsFeedbackTemperatureAndSupply)
{
    Feed(Fields(705, {0x07CF, 0x07D0, 0, 253, 2405}));
    EXPECT_EQ(adv->ShEvFb[0]->fillColor(), kTrip);
    EXPECT_EQ(adv->ShEvFb[1]->fillColor(), kOff);
    EXPECT_EQ(adv->TCurrEv[1]->text(), QStringLiteral("2000"));
    EXPECT_EQ(General::CorrenteEV[0], 1999);
    EXPECT_EQ(w->TTE->text(), QStringLiteral("25.3"));
    EXPECT_EQ(w->LbUITemp->text(), QStringLiteral("[°C]"));
    EXPECT_EQ(w->TVI->text(), QStringLiteral("24.05"));
    w->CmbSistemaMisura->setCurrentIndex(1);
    w->AggiornaVariabiliConUM();
    EXPECT_EQ(w->TTE->text(), QStringLiteral("77.5"));
}

TEST_F(LiveDisplay, AnEnergisedSovWithHighFeedbackBlinks)
{
    // The feedback has to come first: record 700 brings only the energised bit, and the lamp is
    // painted against the current kept from record 705.
    Feed(Fields(705, {0, 2500, 0, 0, 0}));
    std::vector<QColor> seen;
    for (int16_t phase : {int16_t(0), int16_t(-1), int16_t(0)}) {
        // LampVal is the blink phase: 0 paints the main window's lamp dark, -1 lit. The advanced
        // window's lamp stays lit in both.
        w->LampVal = phase;
        Feed(Fields(700, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0x2}));
        seen.push_back(w->ShEvState[1]->fillColor());
        EXPECT_EQ(adv->ShEvState[1]->fillColor(), kOn);
    }
    EXPECT_EQ(seen, (std::vector<QColor>{kOff, kOn, kOff}));
    w->LampVal = 0;
}

TEST_F(LiveDisplay, DigitalOutputsLightTheirLamps)
{
    Feed(Fields(701, {0, 0, 0, 0x5}));
    EXPECT_EQ(w->ShDigOut[0]->fillColor(), kOn);
    EXPECT_EQ(w->ShDigOut[1]->fillColor(), kOff);
    EXPECT_EQ(w->ShDigOut[2]->fillColor(), kOn);
}

// Record 703 is for PA and 704 for PB. Their first six fields, three X then three Y, go to boxes 6
// to 11 and 12 to 17 of the advanced window; the seventh is the converter reading and the eighth
// the raw pressure. Y is divided by the factor without padding, so 500 shows as 5 and 6 as 0.06.
TEST_F(LiveDisplay, CalibrationRecordsFillTheBoxesOfTheirSensor)
{
    General::FattorePressione = 100;
    Feed(Fields(703, {101, 2002, 3903, 0, 500, 1000, 1234, 350}));
    EXPECT_EQ(adv->TCaliPress[6]->text(), QStringLiteral("101"));
    EXPECT_EQ(adv->TCaliPress[11]->text(), QStringLiteral("1000"));
    auto* cal = FrmCaliPress::instance();
    EXPECT_EQ(cal->TX[2]->text(), QStringLiteral("3903"));
    EXPECT_EQ(cal->TY[1]->text(), QStringLiteral("5"));
    EXPECT_EQ(cal->TConv->text(), QStringLiteral("1234"));
    EXPECT_EQ(w->PressA, 350.0f);
    EXPECT_EQ(w->TPA->text(), QStringLiteral("3.50"));
    Feed(Fields(704, {1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(adv->TCaliPress[12]->text(), QStringLiteral("1"));
    EXPECT_EQ(adv->TCaliPress[17]->text(), QStringLiteral("6"));
    // The record for PB must leave PA's boxes as they were.
    EXPECT_EQ(adv->TCaliPress[6]->text(), QStringLiteral("101"));
    EXPECT_EQ(cal->TY[2]->text(), QStringLiteral("0.06"));
    EXPECT_EQ(w->PressB, 8.0f);
}

TEST_F(LiveDisplay, FugitiveEmissionValues)
{
    auto* fe = FrmDbgFE::instance();
    Feed(Fields(800, {1}));
    EXPECT_EQ(General::FugitiveEmission, 1);
    // A bare acknowledgement in place of the value counts as no fugitive emission, and clears the
    // 1 just received.
    Feed(Ack(800));
    EXPECT_EQ(General::FugitiveEmission, 0);
    // The same -1 is read in two ways: the converter value is unsigned, 65535, while the error
    // limit is signed hundredths, -0.01.
    Feed(Fields(807, {-1}));
    EXPECT_EQ(fe->TConvFE4mA->text(), QStringLiteral("65535"));
    Feed(Fields(802, {-1}));
    EXPECT_EQ(w->TFEErrLim->text(), QStringLiteral("-0.01"));
    Feed(Fields(804, {1234}));
    EXPECT_EQ(w->TFEErrTime->text(), QStringLiteral("1234"));
    Feed(Fields(801, {2}));
    EXPECT_EQ(General::FEMode, 2);
    Feed(Fields(850, {0x64, 0x64, 350, 362, 3, 4}));
    EXPECT_EQ(w->TGasPerc->text(), QStringLiteral("1.00"));
    EXPECT_EQ(fe->TGasInstPerc->text(), QStringLiteral("1.00"));
    EXPECT_EQ(fe->TGasVal->text(), QStringLiteral("350"));
    EXPECT_EQ(fe->TTemp[0]->text(), QStringLiteral("3"));
    EXPECT_EQ(fe->TTemp[1]->text(), QStringLiteral("4"));
    const int mode = fe->CmbFEEndErrMode->currentIndex();
    // The count is one past the last index, so the list must keep its choice.
    Feed(Fields(806, {fe->CmbFEEndErrMode->count()}));
    EXPECT_EQ(fe->CmbFEEndErrMode->currentIndex(), mode);
}

TEST_F(LiveDisplay, TripOnStatusListsAndTheirTooltips)
{
    // The lists are filled only if still empty, so that entries already there are not doubled;
    // index 1 must mean "E".
    for (int n = 1; n <= 4; ++n)
        if (w->CmbTripOnStatus[n]->count() == 0)
            w->CmbTripOnStatus[n]->addItems({QStringLiteral("nE"), QStringLiteral("E")});
    // 5 is binary 0101: trips 1 and 3 act when energised, 2 and 4 when not.
    w->SetTripsOnStatus(5);
    for (int n = 1; n <= 4; ++n) {
        const bool on = n == 1 || n == 3;
        EXPECT_EQ(w->CmbTripOnStatus[n]->currentIndex(), on ? 1 : 0) << n;
        EXPECT_EQ(w->CmbTripOnStatus[n]->toolTip(),
                  on ? QStringLiteral("Trip On if Energized") : QStringLiteral("Trip On if Not Energized"))
            << n;
    }
}

// A sample of the stream: time, position, set-point, PA, PB, PI, motor,
// encoder, then (48 characters only) error code, a spare byte and the gas.
QString Sample(int pos, int req, int pa, int pb, int pi, bool full, int err = 0, int gas = 0)
{
    using ReplyFrames::Hex4;
    QString data = Hex4(0) + Hex4(pos) + Hex4(req) + Hex4(pa) + Hex4(pb) + Hex4(pi) + Hex4(11) +
                   Hex4(22);
    // The error is a single byte: shifted up by eight, its two digits are the first of the four,
    // so 5 gives 0500 and then 05. With the spare byte and the gas this adds 8 characters, 40
    // becoming 48.
    if (full)
        data += Hex4(err << 8) .left(2) + QStringLiteral("00") + Hex4(gas);
    return Frame(228, data);
}

// The frame's length tells the layouts apart. The differences are computed from the sample: PA
// less PB is 500 - 300, shown as 2.00, and position less set-point is -1 - 2000, shown as -20.01.
TEST_F(LiveDisplay, SampleFramesFillTheMainAndTrendReadouts)
{
    auto* graf = FrmGraf::instance();
    const QString full = Sample(-1, 2000, 500, 300, 650, true, 5, 250);
    ASSERT_EQ(full.size(), 48);
    w->AggiornaDaMsgGrafico(full);
    EXPECT_EQ(w->TPosPerc->text(), QStringLiteral("-0.01"));
    EXPECT_EQ(graf->LbReqPosition->text(), QStringLiteral("20.00"));
    EXPECT_EQ(w->TPI->text(), QStringLiteral("6.50"));
    EXPECT_EQ(graf->LbPA->text(), QStringLiteral("5.00"));
    EXPECT_EQ(graf->LbDP->text(), QStringLiteral("2.00"));
    EXPECT_EQ(graf->LbErr->text(), QStringLiteral("-20.01"));
    EXPECT_EQ(graf->LbGas->text(), QStringLiteral("2.50"));
    EXPECT_EQ(graf->LbSMotor->text(), QStringLiteral("11"));
    EXPECT_EQ(w->ActualErr, 5);
    EXPECT_EQ(w->TActErr->text(), QStringLiteral("E05 Pressure Error"));
    // A sample carries no loop current, so the box has to be blank.
    EXPECT_TRUE(w->TmA->text().isEmpty());

    // The short layout has no error or gas, and both must read zero instead of keeping the 5 and
    // 2.50 of the sample before.
    const QString shortFrame = Sample(1000, 1000, 0, 0, 0, false);
    ASSERT_EQ(shortFrame.size(), 40);
    w->AggiornaDaMsgGrafico(shortFrame);
    EXPECT_EQ(w->ActualErr, 0);
    EXPECT_EQ(graf->LbGas->text(), QStringLiteral("0.00"));
    EXPECT_EQ(w->TPosPerc->text(), QStringLiteral("10.00"));

    // Cut to 44 characters the frame fits neither layout and is dropped whole: its position of
    // -0.01 must not replace 10.00.
    w->AggiornaDaMsgGrafico(full.left(44));
    EXPECT_EQ(w->TPosPerc->text(), QStringLiteral("10.00"));
}

} // namespace
