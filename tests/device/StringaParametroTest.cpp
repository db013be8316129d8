// The texts of parameter-change events: names, value formats and the cases
// a value cannot be named.
#include "UploadSet.h"
#include "common/General.h"
#include "common/Messages.h"
#include "device/StringaParametro.h"
#include "mainwindow/frmMain.h"

#include <QLocale>
#include <gtest/gtest.h>

namespace {

// Checks the event text that StringaParametro builds from a parameter code, two raw values and a
// flag saying whether the values are wanted. The names of list values come from combo boxes on
// frmMain, while the application type, DSP version and locale also shape the result. The fixture
// therefore fills the combos and resets General and the locale before a test runs, and each test
// then changes only what it needs. A value without a list entry ends in an error text plus a
// message box, which the last test reads from the MsgBoxTest log.
class ParameterText : public ::testing::Test {
protected:
    void SetUp() override
    {
        QLocale::setDefault(QLocale::c());
        General::Reset();
        MsgBoxTest::Enable();
        MsgBoxTest::Clear();
        frmMain* m = frmMain::instance();
        // addItems appends, so entries left from an earlier test must go first. With a doubled
        // list index 3 would have a name, and the failing case with value 3 would succeed.
        m->CmbStatoServ->clear();
        m->CmbStatoServ->addItems({QStringLiteral("Out Of Service"), QStringLiteral("In Service"), QStringLiteral("Manual")});
        m->CmbOpzLim[0]->clear();
        m->CmbOpzLim[0]->addItems({QStringLiteral("Off"), QStringLiteral("Limit"), QStringLiteral("Cut Off"),
                                   QStringLiteral("Soft Cut Off")});
        m->CmbTripEndMode[1]->clear();
        m->CmbTripEndMode[1]->addItems({QStringLiteral("Auto"), QStringLiteral("Wait Ack"), QStringLiteral("Wait No Err")});
    }
    void TearDown() override
    {
        QLocale::setDefault(QLocale::c());
        General::Reset();
        MsgBoxTest::Clear();
    }
};

TEST_F(ParameterText, NamesAndValuesInTheirFormats)
{
    struct Case {
        int code, p1, p2;
        bool values;
        int type, dsp;
        const char* text;
    };
    // Codes 4276 and 20660 are 180 plus 1 and 5 times 4096, and both give the name of 180, so
    // those upper bits do not change it. Raw values are scaled integers: 150 shows as 1.50 for the
    // dead band, while 90 minutes show as 1h 30m 00s. Code 131 is a mask read from the lowest bit:
    // 5 has bits 0 and 2 set, hence E nE E nE.
    const Case cases[] = {
        {4276, 150, 200, true, 1, 528, "PRM: Dead Band : 1.50 -> 2.00"},
        {20660, 150, 200, true, 1, 528, "PRM: Dead Band : 1.50 -> 2.00"},
        {121, 55, 60, true, 2, 528, "PRM: Press. Limit : 5.5 -> 6.0 bar"},
        {121, 550, 600, true, 1, 528, "PRM: Press. Limit : 5.50 -> 6.00 bar"},
        {107, 30, 40, true, 1, 527, "PRM: Pos.Exc.Err.Time : 30 -> 40"},
        {107, 30, 40, true, 1, 528, "PRM: Pos.Exc.Err.Time : 3.0 -> 4.0"},
        {131, 5, 15, true, 1, 528, "PRM: Trips ON St. :  E nE E nE ->  E E E E"},
        {156, 255, 4096, true, 1, 528, "PRM: SOV Configuration : 0x00FF -> 0x1000"},
        {154, 90, 1500, true, 1, 528, "PRM: EEPROMExt Write Int. : 1h 30m 00s -> 25h 00m 00s"},
        {82, -1, 4, true, 1, 528, "PRM: Travel Ctrl Low : ? -> ?"},
        {82, 1, 2, true, 1, 528, "PRM: Travel Ctrl Low : Limit -> Cut Off"},
        {300, 7, -3, true, 1, 528, "PRM: Parameter 300 : 7 -> -3"},
        {41, 7, 8, true, 1, 528, "PRM: Parameter 41 : 7 -> 8"},
        {80, 1, 2, true, 1, 528, ""},
        {80, 1, 2, false, 1, 528, ""},
        {6, 0, 2, false, 1, 528, "PRM Change: Service State"},
        {6, 0, 2, true, 1, 528, "PRM: Service State : Out Of Service -> Manual"},
        {28, 1, 2, true, 1, 528, "PRM: Full Speed"},
        {94, 1, 2, true, 1, 528, "PRM: Digital Outputs"},
        {7, 1, 0, true, 1, 528, "PRM: Calibration State : Calib. OK -> NO CAlib."},
        {104, 2, 0, true, 1, 528, "PRM: Pos.Exc.Err.Mode : Off -> Freeze"},
        {136, 1, 2, true, 1, 528, "PRM: Trip 1 End Mode : Wait Ack -> Wait No Err"},
        {146, 100, 5, true, 1, 528, "PRM: Trip 4 Act. Position : 10.0 -> 0.5"},
        {40, 1, 2, true, 1, 528, "PRM: Curve Point X2 : 0.1 -> 0.2"},
        {58, 1, 2, true, 1, 528, "PRM: Curve Point Y1 : 0.1 -> 0.2"},
        {78, 1, 2, true, 1, 528, "PRM: Curve Point Y11 : 0.1 -> 0.2"},
        {214, 1, 2, true, 1, 528, "PRM: Cal.Press. PI-Trg P3 : 1 -> 2"},
        {228, 1, 2, true, 1, 528, "PRM: Cal.Press. PB-Src P1 : 1 -> 2"},
        {246, 1, 2, true, 1, 528, "PRM: Cal.Out OUT2 CONV20mA : 1 -> 2"},
        {158, 1, 2, true, 2, 528, "PRM: PWM1_1A : 1 -> 2"},
        {158, 1, 2, true, 1, 528, "PRM: Speed Ini : 1 -> 2"},
        {194, 100, 125, true, 1, 528, "PRM: Stroke Time N : 10.0 -> 12.5 sec"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        // Type and version must be set for each row, because the same code can change with them:
        // 121 shows hundredths for type 1 but tenths for type 2, and 107 shows 30 as 3.0 only in
        // the 528 row.
        General::TipoAppli = static_cast<int16_t>(c.type);
        General::VersioneDSP = c.dsp;
        EXPECT_EQ(StringaParametro(c.code, c.p1, c.p2, c.values), QLatin1String(c.text));
    }
}

TEST_F(ParameterText, DecimalsFollowTheUsersSettings)
{
    // German settings change the decimal sign but must not add a group separator: 123456 becomes
    // 1234,56 and not 1.234,56.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(StringaParametro(180, 150, 123456, true), QStringLiteral("PRM: Dead Band : 1,50 -> 1234,56"));
}

TEST_F(ParameterText, AValueAListCannotNameGivesErrorAndSaysSoInABox)
{
    General::TitoloApplicazione = QStringLiteral("Ylvane");
    // The status list has indexes 0 to 2, so these are the first index past the end, one below the
    // start and one far outside.
    const std::vector<int> valori{3, -1, 40};
    for (int value : valori) {
        SCOPED_TRACE(value);
        EXPECT_EQ(StringaParametro(6, 0, value, true), QStringLiteral("<ERROR>"));
    }
    ASSERT_EQ(MsgBoxTest::Log().size(), valori.size()) << "one box per failed text";
    for (const MsgBoxTest::Shown& box : MsgBoxTest::Log()) {
        EXPECT_EQ(box.text, QStringLiteral("Error in Sub 'StringaParametro'\n4"));
        EXPECT_EQ(box.type, kMsgInformation);
        EXPECT_EQ(box.title, QStringLiteral("Ylvane"));
    }
    MsgBoxTest::Clear();
    // Without values nothing is formatted, so nothing fails.
    EXPECT_EQ(StringaParametro(6, 0, 3, false), QStringLiteral("PRM Change: Service State"));
    // A list value with an entry, and one the list shows as "?", are no failure.
    EXPECT_EQ(StringaParametro(6, 0, 2, true), QStringLiteral("PRM: Service State : Out Of Service -> Manual"));
    EXPECT_EQ(StringaParametro(82, 0, 4, true), QStringLiteral("PRM: Travel Ctrl Low : Off -> ?"));
    EXPECT_TRUE(MsgBoxTest::Log().empty());
}

} // namespace
