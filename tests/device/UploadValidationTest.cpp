// The validation of a parameter set before an upload: which entries go into
// the upload list (and with which value), which lines the error list shows,
// the firmware gates and the forced pass.
#include "UploadSet.h"
#include "advanced/FrmAdvanced.h"
#include "common/Conversions.h"
#include "common/General.h"
#include "mainwindow/ErrModes.h"
#include "common/Messages.h"
#include "device/UploadVars.h"
#include "mainwindow/FrmVfyUpload.h"
#include "mainwindow/frmMain.h"

#include <QLocale>
#include <gtest/gtest.h>
#include <optional>
#include <utility>
#include <vector>

namespace {

using namespace UploadVars;

// Checks the pass that turns the values held by the forms and by General into a list of variables
// to upload and a list of lines for the user. A test starts from the sound set of
// UploadSet::Valido, disturbs some values, runs VerificaParametriUpload and reads back
// ListaUpload, the lines and the notice count NumParNonCaricati. When the second argument is true,
// failing values are replaced by defaults in the forms as well, so that a later plain pass accepts
// them. Forms, General and the upload list are shared between tests, which is why the fixture
// resets the state on both sides of a test.
class UploadValidation : public ::testing::Test {
protected:
    void SetUp() override
    {
        QLocale::setDefault(QLocale::c());
        General::Reset();
        UploadVars::Reset();
        MsgBoxTest::Enable();
        General::MCom = 0;
        // Loaded last, so that the resets above cannot undo anything the sound set puts in place.
        UploadSet::Valido();
    }
    void TearDown() override
    {
        UploadVars::Reset();
        General::Reset();
        MsgBoxTest::Clear();
    }

    static QStringList Lines() { return UploadSet::RigheVerifica(); }
    // Every entry of a variable, as (Tipo, value).
    static std::vector<std::pair<int, int>> Entries(int var)
    {
        std::vector<std::pair<int, int>> e;
        // Only the slots below NumUpload belong to the current list; what lies beyond may be left
        // from a longer pass.
        for (int i = 0; i < NumUpload; ++i)
            if (ListaUpload[static_cast<size_t>(i)].NumPar == var)
                e.emplace_back(ListaUpload[static_cast<size_t>(i)].Tipo, ListaUpload[static_cast<size_t>(i)].Valore);
        return e;
    }
    // Gives a value only if the variable occurs exactly once. Absent and repeated variables both
    // give nullopt, so those written twice, such as 111, 99 and 100, have to be read through
    // Entries.
    static std::optional<int> Value(int var)
    {
        const auto e = Entries(var);
        if (e.size() != 1)
            return std::nullopt;
        return e.front().second;
    }
    // Gives the first position, which matters for a variable written twice, or -1 if it is absent.
    static int IndexOf(int var)
    {
        for (int i = 0; i < NumUpload; ++i)
            if (ListaUpload[static_cast<size_t>(i)].NumPar == var)
                return i;
        return -1;
    }

    frmMain* m = frmMain::instance();
    FrmAdvanced* a = FrmAdvanced::instance();
};

TEST_F(UploadValidation, ASoundSetListsNothingAndIsWrittenBetweenTheMarkersInTableOrder)
{
    VerificaParametriUpload(true, false);
    EXPECT_TRUE(Lines().isEmpty()) << Lines().join(QLatin1Char('|')).toStdString();
    // The list is framed by two marker entries, 6000 at the start and 6001 at the end, each
    // carrying its own number as value. The parameters lie between them.
    ASSERT_GT(NumUpload, 100);
    EXPECT_EQ(ListaUpload[0].NumPar, 6000);
    EXPECT_EQ(ListaUpload[0].Valore, 6000);
    EXPECT_EQ(ListaUpload[static_cast<size_t>(NumUpload - 1)].NumPar, 6001);
    EXPECT_EQ(ListaUpload[static_cast<size_t>(NumUpload - 1)].Valore, 6001);
    EXPECT_EQ(RichiestaDi(ListaUpload[0]), QStringLiteral("177011770"));
    EXPECT_EQ(RichiestaDi(ListaUpload[static_cast<size_t>(NumUpload - 1)]), QStringLiteral("177111771"));
    // Values with their scale, and the order of the tables.
    const std::vector<std::pair<int, int>> values = {
        {102, 0},  {103, 1},   {53, 20},   {54, 30},   {57, 500},  {56, 9500}, {91, 1},    {68, 2},
        {150, 10}, {149, 20},  {152, 125}, {151, 110}, {69, 50},   {72, 2},    {76, 1000}, {113, 0},
        {142, 2},  {82, 3000}, {83, 22000}, {194, 5},  {196, 100}, {197, 100}, {89, 500},  {195, 250},
        {252, 4500}, {96, 1},  {144, 3500}, {148, -3100}, {51, 2}, {62, 2000}, {80, 513},
        {60, 3700}, {61, 3900}, {164, 180}, {181, 1000}, {263, 1}};
    m->Stato = 1;
    // A second pass has to start the list again and not append to it: Value finds nothing for a
    // variable that is there twice.
    VerificaParametriUpload(true, false);
    for (auto [var, value] : values)
        EXPECT_EQ(Value(var), value) << "variable " << var;
    EXPECT_EQ(Entries(108), (std::vector<std::pair<int, int>>{{2, 0x10001}}));
    EXPECT_EQ(Entries(111), (std::vector<std::pair<int, int>>{{1, 2}, {1, 2}}));
    EXPECT_LT(IndexOf(102), IndexOf(72));  // table A before B
    EXPECT_LT(IndexOf(72), IndexOf(81));   // B before C
    EXPECT_LT(IndexOf(190), IndexOf(97));  // C before E
    EXPECT_LT(IndexOf(111), IndexOf(144)); // E before F
    EXPECT_LT(IndexOf(273), IndexOf(62));  // F before G
    // The curve takes the 21 consecutive variables 121 to 141, and they must also be consecutive
    // in the list.
    EXPECT_EQ(IndexOf(121) + 20, IndexOf(141));
}

TEST_F(UploadValidation, SovFeedbackGoesOutAsOneOrZero)
{
    // The switch is written on firmware up to 4.20: 1 ticked, 0 clear; a
    // box greyed by a snapshot (which held 2, off for the device) goes as 0.
    General::VersioneDSP = 420;
    const struct {
        Qt::CheckState state;
        int value;
    } cases[] = {{Qt::Checked, 1}, {Qt::Unchecked, 0}, {Qt::PartiallyChecked, 0}};
    for (const auto& c : cases) {
        a->CkFeedBackEV->setCheckState(c.state);
        VerificaParametriUpload(false, false);
        EXPECT_EQ(Value(260), c.value) << c.state;
    }
    // Setting PartiallyChecked switches a Qt check box to three states. The box belongs to a
    // shared form, so it is put back to two states here.
    a->CkFeedBackEV->setTristate(false);
    a->CkFeedBackEV->setChecked(false);
}

TEST_F(UploadValidation, FirmwareVersionGatesTheUploadAndItsVariables)
{
    struct Case {
        int version;
        const char* line; // the only line, or none
        bool enabled;
        bool notice;
        int entries55;
    };
    // Version 305 is refused and 306 is the first accepted, with a notice up to 4.00. Variable 55
    // does not simply start at some version: it goes out at 306, where its value is 0, is left out
    // at 400 and is back at 401.
    const Case cases[] = {
        {0, "DSP SW Version Unknown  : Upload Not Possible", false, false, 0},
        {-5, "DSP SW Version Unknown  : Upload Not Possible", false, false, 0},
        {305, "DSP SW Old Version   ( < 3.06 )  : Upload Not Possible", false, false, 0},
        {306, "DSP SW Old Version   ( < 4.00 ) : Verify Approach Factor value", true, true, 1},
        {400, nullptr, true, false, 0},
        {401, nullptr, true, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        General::VersioneDSP = c.version;
        VerificaParametriUpload(false, false);
        // The whole list is compared, so an extra line fails the row just as a missing one does.
        EXPECT_EQ(Lines(), c.line ? QStringList{QLatin1String(c.line)} : QStringList{});
        EXPECT_EQ(FrmVfyUpload::instance()->bUploadEnabled, c.enabled);
        EXPECT_EQ(NumParNonCaricati, c.notice ? 1 : 0);
        EXPECT_EQ(Entries(55).size(), static_cast<size_t>(c.entries55));
        // A refused version ends the pass before any parameter is added, and the closing marker is
        // left out too.
        if (!c.enabled) {
            EXPECT_EQ(NumUpload, 1) << "the opening marker alone";
        }
    }
    General::VersioneDSP = 306;
    VerificaParametriUpload(false, false);
    EXPECT_EQ(Value(55), 0);
}

TEST_F(UploadValidation, TimesFollowTheFirmwareThatHasThem)
{
    struct Case {
        int version;
        int errTime, warnTime, scaledErr; // variable of each time, value of "10"
        bool signalTime, pressureTime;
    };
    // The same text "10" goes out as 10 in variables 87 and 107 on the two older versions, and as
    // 100 in 196 and 197 on 528. The signal time is already there at 527, the pressure time only
    // at 528, so the middle row tells the two gates apart.
    const Case cases[] = {
        {524, 87, 107, 10, false, false},
        {527, 87, 107, 10, true, false},
        {528, 196, 197, 100, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        General::VersioneDSP = c.version;
        // Out of range: a firmware without the time must not even list it.
        UploadSet::Testo(m->TSerrTime, "1");
        UploadSet::Testo(m->TPressErrTime, "1");
        VerificaParametriUpload(false, false);
        EXPECT_EQ(Value(c.errTime), c.scaledErr);
        EXPECT_EQ(Value(c.warnTime), c.scaledErr);
        EXPECT_EQ(Lines().contains(QStringLiteral("Signal Fail Time - OUT OF RANGE")), c.signalTime);
        EXPECT_EQ(Lines().contains(QStringLiteral("Pressure Error Time - OUT OF RANGE")), c.pressureTime);
        // Now both times are in range, so a missing entry can only come from the firmware gate and
        // not from a failed check.
        UploadSet::Testo(m->TSerrTime, "6");
        UploadSet::Testo(m->TPressErrTime, "300");
        VerificaParametriUpload(false, false);
        EXPECT_EQ(Value(194).has_value(), c.signalTime);
        EXPECT_EQ(Value(195).has_value(), c.pressureTime);
    }
}

TEST_F(UploadValidation, TextBoxesAreCheckedAsNumbersInTheirRange)
{
    struct Case {
        QLineEdit* box;
        const char* text;
        const char* line; // nullptr: passes
        int var;
        int value;
    };
    // The dead band is sent in hundredths and both ends of its range are allowed: 0.05 gives 5 and
    // 20 gives 2000, while 0.04 and 20.01 fail. A decimal comma is read like a point even under
    // the C locale. Empty text and letters are reported as not valid, which is a different line
    // from out of range.
    const Case cases[] = {
        {m->TKp2P, "0.1", nullptr, 53, 1},
        {m->TBandaMorta, "0,5", nullptr, 69, 50},
        {m->TBandaMorta, "0.05", nullptr, 69, 5},
        {m->TBandaMorta, "20", nullptr, 69, 2000},
        {m->TBandaMorta, "20.01", "Dead Band - OUT OF RANGE", 69, 0},
        {m->TBandaMorta, "0.04", "Dead Band - OUT OF RANGE", 69, 0},
        {m->TBandaMorta, "", "Dead Band - NOT VALID", 69, 0},
        {m->TBandaMorta, "abc", "Dead Band - NOT VALID", 69, 0},
        {m->TPosTrip[3], "101", "Trip 3 Pos. - OUT OF RANGE", 78, 0},
        {a->TMinSpola, "-4200", nullptr, 148, -4200},
        {a->TMinSpola, "1", "Spool Min Limit - OUT OF RANGE", 148, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Reloaded for each row, as the bad text of the row before would otherwise add its own
        // line to the exact comparison below.
        UploadSet::Valido();
        c.box->setText(QLatin1String(c.text));
        VerificaParametriUpload(false, false);
        if (c.line) {
            EXPECT_EQ(Lines(), QStringList{QLatin1String(c.line)});
            EXPECT_FALSE(Value(c.var).has_value()) << "a failing value is not written";
        } else {
            EXPECT_TRUE(Lines().isEmpty());
            EXPECT_EQ(Value(c.var), c.value);
        }
    }
}

TEST_F(UploadValidation, ValuesAreRoundedHalvesToEvenUnlessReal)
{
    // Halves go to the even neighbour: 1.5 and 2.5 both become 2, and 0.5 becomes 0. Rounding
    // halves away from zero would give 3 and 1 for the last two.
    const std::pair<double, int> cases[] = {{0.5, 0}, {1.5, 2}, {2.5, 2}, {-2.5, -2}, {2.6, 3}};
    for (auto [in, out] : cases) {
        NumUpload = 0;
        AggiungiVarUpload(60, 1, in);
        EXPECT_EQ(ListaUpload[0].Valore, out) << in;
    }
    NumUpload = 0;
    // Type 3 keeps the number unrounded in ValoreReale instead of rounding it into Valore.
    AggiungiVarUpload(60, 3, 2.5);
    EXPECT_EQ(ListaUpload[0].ValoreReale, 2.5);
    // Leaves one free slot. An ordinary entry is turned away there, so that a list that has run
    // full can still be closed by 6001.
    NumUpload = kMaxUpload - 1;
    AggiungiVarUpload(60, 1, 1);
    EXPECT_EQ(NumUpload, kMaxUpload - 1) << "the last slot is the closing marker's";
    AggiungiVarUpload(6001, 1, 6001);
    EXPECT_EQ(NumUpload, kMaxUpload);
    EXPECT_EQ(ListaUpload[kMaxUpload - 1].NumPar, 6001);
    AggiungiVarUpload(60, 1, 1);
    EXPECT_EQ(NumUpload, kMaxUpload) << "a full list ignores further entries";
}

TEST_F(UploadValidation, CombosAndModesOutsideTheirRangesAreListed)
{
    UploadSet::Lista(m->CmbOpzLim[0], 4, -1);
    General::TripsMode[2] = 12;
    General::ProbeErrMode = -1;
    UploadSet::Lista(m->CmbTripOnStatus[3], 2, -1);
    UploadSet::Lista(m->CmbLanguage, 5, -1);
    m->PressLim = 12;
    VerificaParametriUpload(false, false);
    // Lines come in the order of the checks, not in the order the values were spoilt above: the
    // probe mode was set third but is listed last.
    EXPECT_EQ(Lines(), (QStringList{QStringLiteral("Travel Control - Low Option"), QStringLiteral("Trip 2 Mode"),
                                    QStringLiteral("Trip 3 On Status :  Not Valid"),
                                    QStringLiteral("Pressure Fail - Limit :  NOT VALID"),
                                    QStringLiteral("Probe Fail Mode:  NOT VALID")}));
    // Variable 142 holds the on-status of the trips in one mask, so a single combo without a
    // selection, here trip 3, keeps the whole mask out.
    for (int var : {91, 73, 142, 89, 189})
        EXPECT_FALSE(Value(var).has_value()) << var;
    // The language gets no line at all: even in a plain pass the missing selection is replaced by
    // index 1, which then goes out as variable 96.
    EXPECT_EQ(m->CmbLanguage->currentIndex(), 1) << "the language is always given a valid index";
    EXPECT_EQ(Value(96), 1);
}

TEST_F(UploadValidation, ForcedPassWritesTheDefaultsBackSoTheNextPassIsClean)
{
    UploadSet::Testo(m->TBandaMorta, "99");
    UploadSet::Testo(a->TMinSpola, "x");
    UploadSet::Lista(m->CmbOpzLim[1], 4, -1);
    UploadSet::Lista(m->CmbTripOnStatus[3], 2, -1);
    General::TripsMode[2] = 20;
    General::FrictionErrMode = 9;
    m->PressLim = 12;
    // The forced pass must cover each kind of store spoilt above: text boxes, combos, mode numbers
    // in General and the PressLim member of the main form.
    VerificaParametriUpload(false, true);
    EXPECT_TRUE(Lines().isEmpty());
    EXPECT_EQ(ValSingle(m->TBandaMorta->text()), 0.5f);
    EXPECT_EQ(ValSingle(a->TMinSpola->text()), -3100.0f);
    EXPECT_EQ(m->CmbOpzLim[1]->currentIndex(), 0);
    EXPECT_EQ(m->CmbTripOnStatus[3]->currentIndex(), 0);
    EXPECT_EQ(General::TripsMode[2], 2);
    // The mode number and the text shown for it are stored separately, so the default has to reach
    // both.
    EXPECT_EQ(m->TxtTripErrMode[2]->text(), TestoErrMode(2, 5, true));
    EXPECT_EQ(General::FrictionErrMode, 3);
    EXPECT_EQ(m->PressLim, 5.0f);
    EXPECT_EQ(Value(89), 500);
    // The default for trip 3 is index 0, which leaves only the bit of trip 2: 1 shifted left by
    // one is 2.
    EXPECT_EQ(Value(142), 2) << "the on-status mask with trip 2 on";

    // A plain pass repairs no numbers, so it comes out clean only if the defaults really reached
    // the forms and not just the upload list.
    VerificaParametriUpload(false, false);
    EXPECT_TRUE(Lines().isEmpty()) << Lines().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(Value(69), 50);
}

TEST_F(UploadValidation, ForcedDefaultsReadBackUnderACommaLocale)
{
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    UploadSet::Testo(m->TBandaMorta, "");
    UploadSet::Testo(a->T0Geom, "");
    VerificaParametriUpload(false, true);
    // TearDown of this fixture leaves the locale alone, so the test restores it itself. The texts
    // were already written under the German one.
    QLocale::setDefault(QLocale::c());
    EXPECT_EQ(m->TBandaMorta->text(), QStringLiteral("0,5"));
    // With grouping the text would be 3.500, which reads as three and a half wherever the point is
    // taken as the decimal sign.
    EXPECT_EQ(a->T0Geom->text(), QStringLiteral("3500")) << "no group separator";
}

TEST_F(UploadValidation, AnIncoherentInputRangeWritesNeitherEnd)
{
    // The low end of the sound set is 4, sent as 4000, so 5.5 still lies above it. The pair is
    // refused all the same: being in the right order is not enough.
    UploadSet::Testo(m->TInpRangeH, "5.5");
    VerificaParametriUpload(false, false);
    EXPECT_EQ(Lines(), QStringList{QStringLiteral("Input Range L and H not Coherent")});
    EXPECT_TRUE(Entries(99).empty());
    EXPECT_TRUE(Entries(100).empty());

    UploadSet::Testo(m->TInpRangeH, "20");
    VerificaParametriUpload(false, false);
    // Each end is written twice in one list, which is why this uses Entries; Value would give
    // nullopt here.
    EXPECT_EQ(Entries(99), (std::vector<std::pair<int, int>>{{1, 4000}, {1, 4000}}));
    EXPECT_EQ(Entries(100), (std::vector<std::pair<int, int>>{{1, 20000}, {1, 20000}}));
}

// The step delays bound each other, 14 <= final <= initial <= 100: a pair
// that does not is one line, like the input range, and neither goes up;
// each delay out of its own range is its own line, as before.
TEST_F(UploadValidation, StepDelaysAreCheckedAsAPair)
{
    struct Caso {
        const char* iniziale;
        const char* finale;
        QStringList righe;
        bool scrittoIniziale; // 161 goes up
        bool scrittoFinale;   // 162 goes up
    };
    const QString incoerenti = QStringLiteral("Initial and Final Step Delay not Coherent");
    // The pair 30 and 30.5 shows that the texts are compared before rounding: 30.5 would round to
    // 30 and then pass as equal. When one delay is outside its own range, only that line appears,
    // without the line for the pair, and the other delay still goes up.
    const Caso casi[] = {
        {"60", "30", {}, true, true},
        {"30", "30", {}, true, true},
        {"100", "14", {}, true, true},
        {"30", "80", {incoerenti}, false, false},
        {"30", "30.5", {incoerenti}, false, false},
        {"101", "30", {QStringLiteral("Motor Speed Ini - OUT OF RANGE")}, false, true},
        {"60", "13", {QStringLiteral("Motor Speed Max - OUT OF RANGE")}, true, false},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(std::string(c.iniziale) + "/" + c.finale);
        UploadSet::Testo(a->TStepIniziale, c.iniziale);
        UploadSet::Testo(a->TStepRegime, c.finale);
        VerificaParametriUpload(false, false);
        EXPECT_EQ(Lines(), c.righe);
        EXPECT_EQ(Value(161).has_value(), c.scrittoIniziale);
        EXPECT_EQ(Value(162).has_value(), c.scrittoFinale);
        if (c.scrittoIniziale) {
            EXPECT_EQ(Value(161), QString::fromLatin1(c.iniziale).toInt());
        }
        // An incoherent pair keeps the upload from offering "Upload" alone.
        EXPECT_EQ(NumParNonCaricati, 0);
        // The HART write-all carries the pair in one write: only a sound
        // pair goes.
        EXPECT_EQ(StepDelayCoerenti(), c.righe.isEmpty());
    }
}

TEST_F(UploadValidation, ACurvePointOutOfRangeDropsTheWholeCurve)
{
    // One point above 100 is enough: the curve is sent complete or not at all, and it is reported
    // by a single line without naming the point.
    FrmTable::instance()->TY[4]->setText(QStringLiteral("100.5"));
    VerificaParametriUpload(false, false);
    EXPECT_EQ(Lines(), QStringList{QStringLiteral("Char Curve not OK")});
    for (int var = 121; var <= 141; ++var)
        EXPECT_FALSE(Value(var).has_value()) << var;
}

TEST_F(UploadValidation, SensorPositionUnknownIsANoticeAndWrittenAsZero)
{
    a->LbSensPosVal->setText(QStringLiteral("3"));
    // The position is checked here because the first argument is true. The calibration test below
    // passes false with 7 in the same label, and there it gets no line and the label stays as it
    // was.
    VerificaParametriUpload(true, false);
    EXPECT_EQ(Lines(), QStringList{QStringLiteral("Pressure Sensor Position Unknown")});
    EXPECT_EQ(NumParNonCaricati, 1);
    // The pass writes into the form although it is not forced: the unknown 3 is replaced by 0 in
    // the label, so that screen and upload agree.
    EXPECT_EQ(a->LbSensPosVal->text(), QStringLiteral("0"));
    EXPECT_EQ(Value(263), 0);
}

TEST_F(UploadValidation, HartListsWhatItDoesNotWriteAsNotices)
{
    General::MCom = 1;
    VerificaParametriUpload(false, false);
    // The same rows on every HART upload: one line of the check.
    const QStringList expected = {QStringLiteral(
        "Probe Fail Mode, Probe Error Ack, SD Card Parameters, Trips Detection Time, Spool SSD Cfg, User Position "
        "Gain/Offset, Friction Fail Mode, Slow Down Band, Integral Factor, On Mode, Target Fast Exit, Zero Bleed "
        "Cfg, Input Filter nr.: Not Uploaded Using Hart")};
    EXPECT_EQ(Lines(), expected);
    // The names are joined into one line, and that line counts as one notice, however many
    // parameters it names.
    EXPECT_EQ(NumParNonCaricati, expected.size());
    EXPECT_TRUE(Entries(273).empty());
    // HART never reads the input filter, so its box stays empty: still a
    // notice, not an error, and a forced pass leaves the box alone.
    UploadSet::Testo(a->TNCampFilter, "");
    VerificaParametriUpload(false, false);
    EXPECT_EQ(Lines(), expected);
    VerificaParametriUpload(false, true);
    // The forced pass must not fill a box whose parameter HART does not write.
    EXPECT_EQ(a->TNCampFilter->text(), QString());
    General::TipoAppli = 2;
    VerificaParametriUpload(false, false);
    // Stops the test if the list is empty, because front() needs at least one line.
    ASSERT_EQ(Lines().size(), 1);
    EXPECT_FALSE(Lines().front().contains(QStringLiteral("Friction Fail Mode"))) << Lines().front().toStdString();
    // Before the firmware that has the filter there is nothing to name.
    General::VersioneDSP = 517;
    VerificaParametriUpload(false, false);
    ASSERT_EQ(Lines().size(), 1);
    EXPECT_TRUE(Lines().front().endsWith(QStringLiteral("Zero Bleed Cfg: Not Uploaded Using Hart")))
        << Lines().front().toStdString();
}

TEST_F(UploadValidation, CalibrationCheckNamesFailuresAndChangesNothing)
{
    EXPECT_TRUE(ErroriDatiCalibrazione().isEmpty());
    UploadSet::Testo(a->TCaliPress[8], "9000");
    UploadSet::Testo(a->TActLimSup, "");
    a->LbSensPosVal->setText(QStringLiteral("7"));
    VerificaParametriUpload(false, false);
    // Taken after a normal pass, so that a check which added entries or restarted the list would
    // be noticed below.
    const int before = NumUpload;
    // The errors follow the order of the check, not that of the changes above. The unknown sensor
    // position 7 is not named here.
    EXPECT_EQ(ErroriDatiCalibrazione(),
              (QStringList{QStringLiteral("Probe ActLimSup - NOT VALID"),
                           QStringLiteral("PA Calibration P3 AD Conv - OUT OF RANGE")}));
    EXPECT_EQ(NumUpload, before);
    EXPECT_TRUE(Lines().isEmpty());
    EXPECT_EQ(a->TActLimSup->text(), QString());
    EXPECT_EQ(a->LbSensPosVal->text(), QStringLiteral("7"));
}

TEST_F(UploadValidation, VerificationDialogOffersWhatTheListAllows)
{
    FrmVfyUpload* d = FrmVfyUpload::instance();
    struct Case {
        int version;
        const char* bad; // a value of the dead band
        int mcom;
        const char* upload1;
        bool upload1On, upload2On;
        const char* cancel;
    };
    // With an unknown version neither upload button is of use, and Cancel speaks of no errors to
    // correct, as the values are not the cause. A bad dead band enables both. On HART the only
    // line is a notice, so the first button is a plain "Upload" and there are no defaults to
    // offer.
    const Case cases[] = {
        {0, "0.5", 0, "Upload only valid parameters", false, false, "Exit"},
        {528, "99", 0, "Upload only valid parameters", true, true, "Exit and correct errors"},
        {528, "0.5", 1, "Upload", true, false, "Exit"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.upload1);
        General::VersioneDSP = c.version;
        General::MCom = static_cast<int16_t>(c.mcom);
        UploadSet::Testo(m->TBandaMorta, c.bad);
        VerificaParametriUpload(false, false);
        // Stands for a choice left from an earlier showing; Attivazione has to clear it to 0, or
        // the old answer would be taken for a new one.
        d->UploadOpt = 5;
        // Has to follow the validation, since the buttons are set from the result of the latest
        // pass.
        d->Attivazione();
        EXPECT_EQ(d->UploadOpt, 0);
        EXPECT_EQ(d->CmdUpload1->text(), QLatin1String(c.upload1));
        EXPECT_EQ(d->CmdUpload1->isEnabled(), c.upload1On);
        EXPECT_EQ(d->CmdUpload2->isEnabled(), c.upload2On);
        EXPECT_EQ(d->CmdUpload2->text(), QStringLiteral("Set invalid parameters to default values and retry"));
        EXPECT_EQ(d->CmdCancel->text(), QLatin1String(c.cancel));
        EXPECT_TRUE(d->CmdCancel->isEnabled());
    }
}

} // namespace
