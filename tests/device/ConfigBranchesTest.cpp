/*
 * Feeds device replies to the decoder, one variable number at a time, and checks what they leave
 * in the windows and in the shared values of General. A table drives the replies that simply end
 * as a text. The fixture tests take those whose effect depends on something set before: firmware
 * version, system type, number of SOVs, entries of a list or an earlier reply. Windows and General
 * are reached as shared instances, so the order of assignments and Decode calls within a test
 * matters, and marker texts such as "old" or "-" show that a box was left alone.
 */
#include "ConfigTestSupport.h"

#include "advanced/FrmCaliPress.h"
#include "advanced/FrmDbgSD.h"
#include "advanced/FrmEVCfg.h"
#include "common/frmAbout.h"
#include "mainwindow/FrmWait.h"
#include "platform/diruv400.h"

#include <functional>

using namespace configtest;

namespace {

struct TextCase {
    int var;
    QString data;
    // A call and not a text, because the box must be read after the reply is decoded. It also
    // keeps the windows untouched while the table is being initialized, before main runs.
    std::function<QString()> shown;
    QString expected;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// TextCase. It makes a failed row show its variable and data instead of raw bytes.
void PrintTo(const TextCase& c, std::ostream* os)
{
    *os << c.var << " " << c.data.toStdString();
}

class ConfigTexts : public ConfigFixture, public ::testing::WithParamInterface<TextCase> {};

// Asks for the instance on each call instead of keeping a pointer, so that no window is needed
// until a row of the table is run.
auto* M()
{
    return frmMain::instance();
}
auto* A()
{
    return FrmAdvanced::instance();
}

// Each row: a reply and the exact text it leaves in its box or label.
const TextCase kTexts[] = {
    {53, W(123), [] { return M()->TKp2P->text(); }, "12.3"},
    {54, W(-5), [] { return M()->TKp2N->text(); }, "-0.5"},
    {56, W(1234), [] { return M()->TSoftLimSup->text(); }, "12.34"},
    {57, W(-5), [] { return M()->TSoftLimInf->text(); }, "-0.05"},
    {52, W(1000), [] { return A()->TSpoolRangeCali->text(); }, "1000"},
    {62, W(500), [] { return A()->TActLImInf->text(); }, "500"},
    {65, "FFFF", [] { return A()->TConv20mA->text(); }, "65535"},
    {69, "FFFF", [] { return M()->TBandaMorta->text(); }, "-0.01"},
    {69, W(50), [] { return M()->TBandaMorta->text(); }, "0.50"},
    {78, W(5000), [] { return M()->TPosTrip[3]->text(); }, "50"},
    {82, W(3800), [] { return M()->TSerrLimInf->text(); }, "3.8"},
    {87, W(20), [] { return M()->TPosErrTime->text(); }, "20"},
    {99, W(4000), [] { return M()->TInpRangeL->text(); }, "4.00"},
    {100, W(20500), [] { return M()->TInpRangeH->text(); }, "20.50"},
    {145, W(1234), [] { return A()->TPartNumber->text(); }, "1234"},
    {151, W(105), [] { return M()->TSecCorsaP->text(); }, "10.5"},
    {152, "FFFF", [] { return M()->TSecCorsaN->text(); }, "6553.5"},
    {158, W(-3), [] { return A()->TPosIndexOri->text(); }, "-3"},
    {160, "3A17", [] { return frmAbout::instance()->TSwPld->text(); }, "3.10.01.07"},
    {164, "FFFF", [] { return A()->TCaliPress[0]->text(); }, "65535"},
    {181, W(600), [] { return A()->TCaliPress[17]->text(); }, "600"},
    {183, W(820), [] { return A()->TConv4mAOut[1]->text(); }, "820"},
    {185, W(4020), [] { return A()->TConv20mAOut[1]->text(); }, "4020"},
    {187, W(250), [] { return M()->TSDPreTrTime->text(); }, "2.5"},
    {196, W(25), [] { return M()->TPosErrTime->text(); }, "2.5"},
    {197, W(30), [] { return M()->TPosWarnTime->text(); }, "3"},
    {215, W(2405), [] { return M()->TVI->text(); }, "24.05"},
    {215, "FFFF", [] { return M()->TVI->text(); }, "-0.01"},
    {218, W(1999), [] { return A()->TCurrEv[0]->text(); }, "1999"},
    {224, W(2500), [] { return A()->TCurrEv[2]->text(); }, "2500"},
    {253, W(10), [] { return A()->TDSPSParam[0]->text(); }, "10"},
    {256, W(40), [] { return A()->TDSPSParam[3]->text(); }, "40"},
    {257, W(6), [] { return frmAbout::instance()->THARTRevision->text(); }, "6.0"},
    {257, W(0), [] { return frmAbout::instance()->THARTRevision->text(); }, ""},
    {264, W(25), [] { return A()->LbBestDeadB->text(); }, "0.25"},
    {268, W(150), [] { return A()->TSftCutoffFactor->text(); }, "0.5"},
    {268, W(300), [] { return A()->TSftCutoffFactor->text(); }, "1"},
    {272, W(150), [] { return FrmEVCfg::instance()->txtZBLTime->text(); }, "1.5"},
    {298, "0000E8A8", [] { return A()->LbElapsedTime->text(); }, "0h  00m 59s  "},
    {298, "00000000", [] { return A()->LbElapsedTime->text(); }, "0h  00m 00s  "},
    {298, "0038D8BC", [] { return A()->LbElapsedTime->text(); }, "1h  02m 05s  "},
    // Beyond 2^31 ms the time is still shown: 4294967295 ms.
    {298, "FFFFFFFF", [] { return A()->LbElapsedTime->text(); }, "1193h  02m 47s  "},
    {299, W(0), [] { return A()->CmdStartStop->text(); }, "Start"},
    {299, W(1), [] { return A()->CmdStartStop->text(); }, "Stop"},
    {299, "FFFF", [] { return A()->CmdStartStop->text(); }, "Stop"},
    {302, W(1250), [] { return A()->TAmplitude[2]->text(); }, "12.5"},
    {313, W(50), [] { return A()->TFrequency[3]->text(); }, "0.5"},
    {320, W(-100), [] { return A()->TOffset[0]->text(); }, "-1"},
    {331, W(10), [] { return A()->TNrCicli[1]->text(); }, "10"},
    {362, W(5), [] { return A()->TNrSteps[2]->text(); }, "5"},
    {370, W(150), [] { return A()->TStepDuration[0]->text(); }, "1.5"},
    {501, "0FA0", [] { return A()->TConv[1]->text(); }, "4000"},
    {504, "FFFF", [] { return A()->TCalibStatus->text(); }, "65535"},
    {505, W(1000), [] { return A()->TxtSpoolRange->text(); }, "1000"},
    {506, "FFFF", [] { return A()->TConvmA->text(); }, "65535"},
    {507, W(4095), [] { return A()->TCurrEVP1->text(); }, "3.00"},
    {508, W(2048), [] { return A()->TCurrEVP2->text(); }, "1.50"},
    {510, W(310), [] { return A()->TPV2_1A->text(); }, "310"},
    {512, W(900), [] { return A()->txtMaxSpolaMis->text(); }, "900"},
    {521, W(2000), [] { return A()->LbOut[1]->text(); }, "2000"},
    {614, W(35), [] { return A()->LbMaxIRQTime->text(); }, "35"},
    {616, W(100), [] { return A()->LbCountPulse->text(); }, "100"},
    {620, W(-7), [] { return A()->TDbgInteg[0]->text(); }, "-7"},
    {632, W(12), [] { return A()->TDbgInteg[12]->text(); }, "12"},
};

// The rows fix scale, sign and format together. "FFFF" is -1 for variable 69 and shows as -0.01,
// but 65535 for variable 152 and shows as 6553.5. Variable 160 is split into its hex digits: 3A17
// gives 3, 10, 1 and 7. Variable 298 counts milliseconds and drops the rest: E8A8 is 59560, shown
// as 59 s. A HART revision of 0 leaves the label empty.
TEST_P(ConfigTexts, ReplyShowsItsValue)
{
    const TextCase& c = GetParam();
    // Stops the row here if no branch took the variable; the text read next would then be left
    // from something else.
    ASSERT_TRUE(Decode(c.var, c.data));
    EXPECT_EQ(c.shown(), c.expected);
}

// Makes one test per row, numbered by position, so a row put in the middle renumbers those after
// it.
INSTANTIATE_TEST_SUITE_P(Table, ConfigTexts, ::testing::ValuesIn(kTexts));

using ConfigBranches = ConfigFixture;

TEST_F(ConfigBranches, NumbersWithoutBranchAreNotTaken)
{
    // These numbers lie in gaps between variables that are decoded. The return value false is how
    // the caller learns that nothing took the reply.
    for (int var : {50, 112, 154, 155, 198, 228, 259, 274, 304, 399, 401, 605, 617, 635})
        EXPECT_FALSE(Decode(var, W(1))) << var;
}

TEST_F(ConfigBranches, DecimalSeparatorFollowsTheUserSettings)
{
    // Has to be set before decoding, since the text is formatted at that moment. 26688 is 266.88
    // after the division by 100 and gets a comma here.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    Decode(56, W(26688));
    EXPECT_EQ(M()->TSoftLimSup->text(), "266,88");
    Decode(99, W(4000));
    EXPECT_EQ(M()->TInpRangeL->text(), "4,00");
}

TEST_F(ConfigBranches, FirmwareGatesIgnoreRepliesOfOtherVersions)
{
    A()->TSpoolRangeCali->setText("old");
    M()->TPosErrTime->setText("old");
    M()->TPosWarnTime->setText("old");
    A()->CkFullSpeed[0]->setChecked(false);
    M()->CkCutoffMode[5]->setChecked(false);

    // At version 400 the three replies must have no effect. If they were taken, 1000 would replace
    // "old", the lowest bit of 3 would tick the first full speed box, and 0x20, which is bit 5,
    // would tick cutoff box 5.
    General::VersioneDSP = 400;
    Decode(52, W(1000));
    Decode(55, W(3));
    Decode(90, W(0x20));
    EXPECT_EQ(A()->TSpoolRangeCali->text(), "old");
    EXPECT_FALSE(A()->CkFullSpeed[0]->isChecked());
    EXPECT_FALSE(M()->CkCutoffMode[5]->isChecked());

    // The gate also works towards newer versions: at 528 variables 87 and 107 no longer write the
    // two time boxes. Variables 196 and 197 fill the same boxes in the table above, in tenths.
    General::VersioneDSP = 528;
    Decode(87, W(20));
    Decode(107, W(30));
    EXPECT_EQ(M()->TPosErrTime->text(), "old");
    EXPECT_EQ(M()->TPosWarnTime->text(), "old");
}

TEST_F(ConfigBranches, ModeWordsTickTheirBoxes)
{
    Decode(55, W(0x0002));
    EXPECT_FALSE(A()->CkFullSpeed[0]->isChecked());
    EXPECT_TRUE(A()->CkFullSpeed[1]->isChecked());
    Decode(90, W(0x0025)); // bits 0, 2 and 5
    // The bits of one word are spread over two windows: 0 to 3 tick boxes of the advanced window,
    // 4 and 5 boxes of the main window.
    EXPECT_TRUE(A()->CkCutoffMode[0]->isChecked());
    EXPECT_FALSE(A()->CkCutoffMode[1]->isChecked());
    EXPECT_TRUE(A()->CkCutoffMode[2]->isChecked());
    EXPECT_FALSE(A()->CkCutoffMode[3]->isChecked());
    EXPECT_FALSE(M()->CkCutoffMode[4]->isChecked());
    EXPECT_TRUE(M()->CkCutoffMode[5]->isChecked());
}

TEST_F(ConfigBranches, ProgressValuesOfTheReadBack)
{
    const std::pair<int, int> rows[] = {{55, 10}, {60, 20}, {65, 30}, {71, 40}, {80, 50}, {85, 60},
                                        {90, 70}, {98, 80}, {105, 90}, {130, 98}, {146, 99}};
    for (auto [var, percent] : rows) {
        // Put back before each reply, so that a reply that does not move the bar cannot pass on
        // the value of the row before.
        FrmWait::instance()->ProgressBarWait->setValue(0);
        // Variable 105 is the device clock and needs eight hex digits; the others get a single
        // word.
        Decode(var, var == 105 ? "00000000" : W(1));
        EXPECT_EQ(FrmWait::instance()->ProgressBarWait->value(), percent) << var;
    }
}

TEST_F(ConfigBranches, SystemTypeChoosesTheBox)
{
    A()->TStep0->setText("-");
    // Has to be set before each reply, because the type in use decides which box the value goes
    // to. The "-" in the other box must survive.
    General::TipoAppli = 0;
    Decode(59, W(77));
    EXPECT_EQ(A()->TPVM1min->text(), "77");
    EXPECT_EQ(A()->TStep0->text(), "-");
    General::TipoAppli = 1;
    Decode(67, W(78));
    EXPECT_EQ(A()->TPosIndex->text(), "78");
    General::TipoAppli = 2;
    A()->TStepMotor->setText("-");
    Decode(207, W(79));
    EXPECT_EQ(A()->TPercPVa->text(), "79");
    EXPECT_EQ(A()->TStepMotor->text(), "-");
    Decode(208, W(80));
    EXPECT_EQ(A()->TPwmPVa->text(), "80");
}

TEST_F(ConfigBranches, ProbeConstantByProbeType)
{
    // A position is taken only if the list has it, so four entries are needed for type 3.
    FillList(A()->CmbProbeType, 4);
    // The probe type as the device tells it.
    Decode(70, W(3));
    ASSERT_EQ(A()->CmbProbeType->currentIndex(), 3);
    // The same reply 123 shows as 12.3 with probe type 3 and as 123 with type 0. The type is read
    // from the list, so variable 70 has to be decoded before variable 58.
    Decode(58, W(123));
    EXPECT_EQ(A()->TProbeConst->text(), "12.3");
    Decode(70, W(0));
    ASSERT_EQ(A()->CmbProbeType->currentIndex(), 0);
    Decode(58, W(123));
    EXPECT_EQ(A()->TProbeConst->text(), "123");
}

TEST_F(ConfigBranches, ListsTakeOnlyPositionsTheyHave)
{
    struct Row {
        int var;
        QComboBox* list;
    };
    const Row rows[] = {{51, A()->CmbOnMode},          {68, M()->CmbOpzLim[1]},
                        {91, M()->CmbOpzLim[0]},       {93, M()->CmbOpzAnalogOut[1]},
                        {96, M()->CmbLanguage},        {101, A()->CmbPropValveType},
                        {102, M()->Cmb0CtrlSignal},    {103, M()->Cmb0Position},
                        {113, M()->CmbTripEndMode[1]}, {116, M()->CmbTripEndMode[4]},
                        {117, M()->CmbSignErrEndMode}, {119, M()->CmbPowerErrEndMode},
                        {120, M()->CmbPressErrEndMode}, {147, A()->CmbCamMode},
                        {190, M()->CmbProbeErrEndMode}, {261, A()->CmbCalibType},
                        {70, A()->CmbProbeType}};
    for (const Row& r : rows) {
        // Three entries give the positions 0 to 2. Position 2 is taken, while 7 and FFFF leave it
        // selected. FFFF matters on its own: passed on as -1, it would make a QComboBox drop its
        // selection.
        FillList(r.list, 3);
        Decode(r.var, W(2));
        EXPECT_EQ(r.list->currentIndex(), 2) << r.var;
        Decode(r.var, W(7));
        EXPECT_EQ(r.list->currentIndex(), 2) << r.var;
        Decode(r.var, "FFFF");
        EXPECT_EQ(r.list->currentIndex(), 2) << r.var;
    }
    // This list is tested with the entries it already has; 5 is refused and 2 is taken.
    M()->CmbStatoServ->setCurrentIndex(1);
    Decode(66, W(5));
    EXPECT_EQ(M()->CmbStatoServ->currentIndex(), 1);
    Decode(66, W(2));
    EXPECT_EQ(M()->CmbStatoServ->currentIndex(), 2);
}

TEST_F(ConfigBranches, TripOnStatusBits)
{
    // 5 has bits 0 and 2 set, and bit n - 1 belongs to box n, so boxes 1 and 3 are energized.
    // Entry 0 of the expected values just fills the place, as the loop starts at 1.
    Decode(142, W(5));
    const int expected[] = {0, 1, 0, 1, 0};
    for (int n = 1; n <= 4; ++n) {
        EXPECT_EQ(M()->CmbTripOnStatus[n]->currentIndex(), expected[n]) << n;
        EXPECT_EQ(M()->CmbTripOnStatus[n]->toolTip(),
                  expected[n] ? "Trip On if Energized" : "Trip On if Not Energized");
    }
    EXPECT_EQ(M()->CmbTripOnStatus[1]->currentText(), "E");
}

TEST_F(ConfigBranches, ModeTextsFollowKindSovCountAndVersion)
{
    // The number of SOVs is taken from this box, so it must be filled before the modes are
    // decoded. With 2, mode 4 reads "SSD2" but mode 5, which needs three, reads "Unknown".
    FrmEVCfg::instance()->TxtEvNumber->setText("2");
    struct Row {
        int var;
        int mode;
        int version;
        int type;
        QLineEdit* box;
        const char* text;
    };
    // Neighbouring rows change one condition at a time: mode 1 of variable 81 is a valve with type
    // 2 and a spool with type 1, and mode 9 of variable 74 has a name from version 428 on but not
    // at 427.
    const Row rows[] = {
        {85, 4, 527, 1, M()->TxtPosErrMode, "SSD2"},
        {85, 5, 527, 1, M()->TxtPosErrMode, "Unknown"},  // three SOVs needed
        {85, 0, 527, 1, M()->TxtPosErrMode, "Unknown"},  // freeze is no position reaction
        {81, 1, 527, 2, M()->TxtSignErrMode, "Modulat. Valve"},
        {81, 1, 527, 1, M()->TxtSignErrMode, "Spool"},
        {94, 8, 527, 1, M()->TxtPowerErrMode, "Warning"},
        {95, 0, 527, 1, M()->TxtPressErrMode, "Unknown"},
        {74, 9, 427, 1, M()->TxtTripErrMode[3], "Unknown"},
        {74, 9, 428, 1, M()->TxtTripErrMode[3], "Test"},
        {75, 10, 500, 1, M()->TxtTripErrMode[4], "0% CutOff Dis."},
        {189, 2, 527, 1, M()->TxtProbeErrMode, "Off"},
        {267, 12, 527, 1, M()->TxtFrictionErrMode, "Unknown"},
    };
    for (const Row& r : rows) {
        // Version and type are set before decoding, because the text is chosen while the reply is
        // handled.
        General::VersioneDSP = r.version;
        General::TipoAppli = r.type;
        Decode(r.var, W(r.mode));
        EXPECT_EQ(r.box->text(), r.text) << r.var << " mode " << r.mode;
    }
    // The mode is stored as received even where its text is "Unknown", as for 12.
    EXPECT_EQ(General::TripsMode[4], 10);
    EXPECT_EQ(General::FrictionErrMode, 12);
}

TEST_F(ConfigBranches, SovCountRewritesModeTextsOnlyWhenItChanges)
{
    // Stored directly, without a reply, so that a text which appears later must have been worked
    // out again from this value.
    General::PosErrMode = 3;
    M()->TxtPosErrMode->setText("before");
    Decode(111, W(0)); // same as the count before: nothing rewritten
    EXPECT_EQ(M()->TxtPosErrMode->text(), "before");
    EXPECT_EQ(FrmEVCfg::instance()->TxtEvNumber->text(), "0");
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(M()->ShEvState[i]->isHidden()) << i;

    // The count goes from 0 to 2, so the stored mode 3 is turned into its text again and "before"
    // gives way to "SSD1". As many lamps are shown as there are SOVs.
    Decode(111, W(2));
    EXPECT_EQ(M()->TxtPosErrMode->text(), "SSD1");
    EXPECT_EQ(FrmEVCfg::instance()->TxtEvNumber->text(), "2");
    EXPECT_FALSE(M()->ShEvState[0]->isHidden());
    EXPECT_FALSE(M()->ShEvState[1]->isHidden());
    EXPECT_TRUE(M()->ShEvState[2]->isHidden());

    // A new marker: the count of 2 comes a second time and must leave it alone.
    M()->TxtPosErrMode->setText("again");
    Decode(111, W(2));
    EXPECT_EQ(M()->TxtPosErrMode->text(), "again");
}

TEST_F(ConfigBranches, StateWordsAndVersions)
{
    Decode(71, W(0x000A));
    EXPECT_EQ(M()->StatoTripErr, 10);
    // The top bit is set, so the word is kept as a negative 16-bit number; the cast on the
    // expected side gives the same value.
    Decode(80, "8001");
    EXPECT_EQ(M()->Stato, static_cast<int16_t>(0x8001));
    Decode(118, W(528));
    EXPECT_EQ(General::VersioneDSP, 528);
    Decode(143, W(312));
    EXPECT_EQ(General::VersioneHC12, 312);
    Decode(600, W(3));
    EXPECT_EQ(M()->StatoTripHw, 3);
    Decode(607, W(5));
    EXPECT_EQ(M()->StatoDigOut, 5);
    Decode(608, W(0x0009));
    EXPECT_EQ(General::StatoEV, 9);
    Decode(209, W(12));
    EXPECT_EQ(M()->ActualErr, 12);
    Decode(211, W(5));
    EXPECT_EQ(M()->LastErr, 5);
    Decode(214, W(-35));
    EXPECT_EQ(General::Temperatura, -35);
    Decode(216, W(5000));
    EXPECT_FLOAT_EQ(M()->ActUsrPosition, 5000.0f);
    // The raw reading is kept here, while the table above shows the same reply as 3.00.
    Decode(507, W(4095));
    EXPECT_EQ(M()->CorrentePEV1DSP, 4095);
    // The factor divides the reply and must be set first: 55 / 10 gives 5.5.
    General::FattorePressione = 10;
    Decode(89, W(55));
    EXPECT_FLOAT_EQ(M()->PressLim, 5.5f);
}

TEST_F(ConfigBranches, ReportedSystemType)
{
    Decode(153, W(1)); // the type in use
    EXPECT_EQ(General::TipoAppliDSP, 1);
    // A reply of 3 is not kept as it is: it leaves 0, replacing the 1 from the reply before.
    Decode(153, W(3));
    EXPECT_EQ(General::TipoAppliDSP, 0);
}

TEST_F(ConfigBranches, DeviceClockAsDateAndTime)
{
    double serial = 0;
    // The expected date shows the first two arguments in reverse order: 7 and 3 become 03/07.
    DT2DTSerial(7, 3, 2011, 15, 4, 9, serial);
    // The serial is sent as a whole number in eight upper-case hex digits, filled up with zeros in
    // front, which is the length variable 105 needs.
    const QString data = QStringLiteral("%1").arg(static_cast<qulonglong>(serial), 8, 16, QLatin1Char('0')).toUpper();
    Decode(105, data);
    EXPECT_EQ(M()->txtDate->text(), "03/07/2011");
    EXPECT_EQ(M()->txtTime->text(), "15:04:09");
    EXPECT_DOUBLE_EQ(General::DataOraDispositivo, serial);
}

TEST_F(ConfigBranches, SovFeedbackLampsAndCheckBox)
{
    // 1999 lights the lamp and 2000 does not, which puts the limit at 2000. The reply of -1 shows
    // that the reading is signed: taken as 65535 it would leave the lamp black.
    Decode(218, W(1999));
    EXPECT_EQ(A()->ShEvFb[0]->fillColor(), QColor(0, 255, 0));
    Decode(218, W(2000));
    EXPECT_EQ(A()->ShEvFb[0]->fillColor(), QColor(Qt::black));
    Decode(219, W(-1));
    EXPECT_EQ(A()->ShEvFb[1]->fillColor(), QColor(0, 255, 0));

    Decode(260, W(1));
    EXPECT_TRUE(A()->CkFeedBackEV->isChecked());
    Decode(260, W(2));
    EXPECT_FALSE(A()->CkFeedBackEV->isChecked());
    // Ticks the box again first, since the 2 has just cleared it; otherwise the FFFF could not be
    // seen to clear anything.
    Decode(260, W(1));
    Decode(260, "FFFF");
    EXPECT_FALSE(A()->CkFeedBackEV->isChecked());
}

TEST_F(ConfigBranches, SovWindowShowsItsWords)
{
    auto* ev = FrmEVCfg::instance();
    // With one SOV, the running box of SOV 2 must end up disabled.
    ev->TxtEvNumber->setText("1");
    Decode(191, W(0x0009)); // shut-down 1 "Stem In", shut-down 2 "Stem Out"
    EXPECT_EQ(ev->CmbSsdSpool[0]->currentIndex(), -1); // shown only at the next fill
    // This reply also fills the window, so the words of variable 191 appear now; decoded the other
    // way round they would still be missing. 0x0011 has bits 0 and 4 set.
    Decode(251, W(0x0011)); // running SOV 1, shut-down 1 SOV 2
    EXPECT_TRUE(ev->CkRun[1]->isChecked());
    EXPECT_TRUE(ev->CkSd1[2]->isChecked());
    EXPECT_FALSE(ev->CkRun[2]->isChecked());
    EXPECT_EQ(ev->CmbSsdSpool[0]->currentText(), "Stem In");
    EXPECT_EQ(ev->CmbSsdSpool[1]->currentText(), "Stem Out");
    EXPECT_TRUE(ev->CkRun[1]->isEnabled());
    EXPECT_FALSE(ev->CkRun[2]->isEnabled());
    EXPECT_FALSE(ev->CkSd2[1]->isEnabled());
    // 0x0081 has bits 0 and 7 set, the first and the last of the eight boxes.
    Decode(271, W(0x0081));
    EXPECT_TRUE(ev->CkZB[0]->isChecked());
    EXPECT_TRUE(ev->CkZB[7]->isChecked());
    EXPECT_FALSE(ev->CkZB[4]->isChecked());
}

TEST_F(ConfigBranches, PressureCalibrationReachesTheChosenSensorOnly)
{
    auto* cp = FrmCaliPress::instance();
    General::FattorePressione = 100;
    // The calibration window shows one sensor at a time. Variables 164 and 500 belong to sensor 0
    // and must not reach its boxes now, while 170, 175 and 501 belong to sensor 1.
    cp->OpzSens[1]->setChecked(true);
    cp->TX[0]->setText("-");
    cp->TConv->setText("-");
    Decode(164, W(500)); // PI source: not chosen
    EXPECT_EQ(cp->TX[0]->text(), "-");
    Decode(170, W(1500)); // PA source point 1
    EXPECT_EQ(cp->TX[0]->text(), "1500");
    // Target values are divided by the pressure factor, 250 / 100 = 2.5, while the source value
    // above is shown as it came.
    Decode(175, W(250)); // PA target point 3, raw
    EXPECT_EQ(cp->TY[2]->text(), "2.5");
    Decode(500, W(4000));
    EXPECT_EQ(cp->TConv->text(), "-");
    Decode(501, "0FA0");
    EXPECT_EQ(cp->TConv->text(), "4000");
}

TEST_F(ConfigBranches, StrictReadingsFailBeforeWritingAnything)
{
    auto* cp = FrmCaliPress::instance();
    cp->OpzSens[0]->setChecked(true);
    cp->TConv->setText("kept");
    A()->TConv[0]->setText("kept");
    A()->TCaliPress[3]->setText("kept");
    // The replies have a wrong digit or, with "12", too few digits. The error must come before the
    // first box is written, or the windows would hold half of a bad reply.
    EXPECT_THROW(Decode(500, "ZZZZ"), HSDecodeError);
    EXPECT_THROW(Decode(167, "12G4"), HSDecodeError);
    EXPECT_THROW(Decode(65, "12"), HSDecodeError);
    EXPECT_THROW(Decode(108, "1234567X"), HSDecodeError);
    EXPECT_EQ(cp->TConv->text(), "kept");
    EXPECT_EQ(A()->TConv[0]->text(), "kept");
    EXPECT_EQ(A()->TCaliPress[3]->text(), "kept");
    // General is shared and outlives this test, so the flag is set to false by hand after the
    // calls that threw.
    General::AggiornamentoInCorso = false;
}

TEST_F(ConfigBranches, ProbeFeedbackOnlyForLvdt)
{
    FillList(A()->CmbProbeType, 4);
    Decode(70, W(1));
    ASSERT_EQ(A()->CmbProbeType->currentIndex(), 1);
    // With probe type 1 the reply writes nothing. With type 0 the same hex digits 0123 show as 256
    // + 32 + 3 = 291.
    Decode(503, "0123");
    EXPECT_EQ(A()->TFBLvdt->text(), "");
    Decode(70, W(0));
    ASSERT_EQ(A()->CmbProbeType->currentIndex(), 0);
    Decode(503, "0123");
    EXPECT_EQ(A()->TFBLvdt->text(), "291");
}

TEST_F(ConfigBranches, WaveTypeAndEnable)
{
    // Variables 340 to 343 belong to channels 0 to 3 in order.
    for (int c = 0; c < 4; ++c) {
        Decode(340 + c, W(1));
        EXPECT_EQ(A()->WaveType(c), 1);
    }
    // Type 3 swaps the boxes of its channel: steps and step duration appear, amplitude and
    // frequency go.
    Decode(341, W(3));
    EXPECT_EQ(A()->WaveType(1), 3);
    EXPECT_FALSE(A()->TNrSteps[1]->isHidden());
    EXPECT_FALSE(A()->TStepDuration[1]->isHidden());
    EXPECT_TRUE(A()->TAmplitude[1]->isHidden());
    EXPECT_TRUE(A()->TFrequency[1]->isHidden());
    EXPECT_FALSE(A()->WImage[1]->pixmap().isNull());

    Decode(341, W(7)); // stored, the channel stays as it was
    EXPECT_EQ(A()->WaveType(1), 7);
    EXPECT_FALSE(A()->TNrSteps[1]->isHidden());

    // Variable 352 is the enable word of channel 2: FFFF ticks the box and 0 clears it.
    Decode(352, "FFFF");
    EXPECT_TRUE(A()->WCkEn[2]->isChecked());
    Decode(352, W(0));
    EXPECT_FALSE(A()->WCkEn[2]->isChecked());
}

TEST_F(ConfigBranches, WaveDurationLabel)
{
    // 3 steps x 2 x 0.5 s x 10 cycles; then 10 cycles at 0.3 Hz.
    Decode(362, W(3));
    Decode(372, W(50));
    Decode(332, W(10));
    // The type is decoded after the values it needs, and it decides the formula: type 3 counts
    // steps, types 1 and 2 divide cycles by frequency. 10 / 0.3 is 33.3, cut to 33 s.
    Decode(342, W(3));
    EXPECT_EQ(A()->LbCalcTime[2]->text(), "30s");
    Decode(312, W(30));
    Decode(342, W(1));
    EXPECT_EQ(A()->LbCalcTime[2]->text(), "33s");
    Decode(332, W(3725 * 3 / 10)); // 1117 cycles at 0.3 Hz -> 3723 s
    Decode(342, W(2));
    EXPECT_EQ(A()->LbCalcTime[2]->text(), "1h 2m 3s");
    // A frequency of 0 has no duration, so the label is emptied instead of dividing by zero.
    Decode(312, W(0));
    Decode(342, W(1));
    EXPECT_EQ(A()->LbCalcTime[2]->text(), "");
}

TEST_F(ConfigBranches, SdCardStatus)
{
    // One reply packs three hex numbers: 01 in front is the status, the 10 in digits five and six
    // gives record 16, and the last two digits are the error.
    Decode(609, "01001000");
    EXPECT_EQ(A()->TSDStatus->text(), "1");
    EXPECT_EQ(A()->TSDLastRec->text(), "16");
    EXPECT_EQ(A()->TSdErr->text(), "0");
    EXPECT_FALSE(M()->ImageSdOK->isHidden());
    EXPECT_TRUE(M()->ImageSdErr->isHidden());
    Decode(609, "01001005");
    EXPECT_TRUE(M()->ImageSdOK->isHidden());
    EXPECT_FALSE(M()->ImageSdErr->isHidden());
    EXPECT_EQ(M()->SDErr, 5);
    // A status of 0 hides both pictures, even though the error of 5 is still in the reply.
    Decode(609, "00001005");
    EXPECT_TRUE(M()->ImageSdOK->isHidden());
    EXPECT_TRUE(M()->ImageSdErr->isHidden());
}

TEST_F(ConfigBranches, SdDebugFieldsInOrderAndNothingFromTheChecksum)
{
    QString data;
    // Ten words from 11 to 110 are joined into one reply. As no two are equal, swapped fields
    // would be noticed.
    for (int k = 1; k <= 10; ++k)
        data += W(k * 11);
    Decode(633, data);
    for (int k = 0; k < 10; ++k)
        EXPECT_EQ(FrmDbgSD::instance()->LbStati[k]->text(), QString::number((k + 1) * 11)) << k;
    // A short reply: the fields past its data stay clear of the checksum "A5".
    Decode(634, W(7) + W(8));
    EXPECT_EQ(FrmDbgSD::instance()->LbStatoRes[0]->text(), "7");
    EXPECT_EQ(FrmDbgSD::instance()->LbStatoRes[1]->text(), "8");
    // The eight fields without data read as 0, not as a leftover or as an error.
    for (int k = 2; k < 10; ++k)
        EXPECT_EQ(FrmDbgSD::instance()->LbStatoRes[k]->text(), "0") << k;
}

} // namespace
