/*
 * Checks how raw firmware numbers become a version and a revision letter, and what the program
 * then shows or hides for that version. Each test puts a number straight into the static fields of
 * General, calls the method that reacts to it, and looks at those fields, the windows' controls or
 * the logged message boxes. The windows are shared instances that outlive a test, so the fixture
 * resets the start-up state before and after each one.
 */
#include "advanced/FrmAdvanced.h"
#include "common/General.h"
#include "common/Messages.h"
#include "common/frmAbout.h"
#include "device/Options.h"
#include "mainwindow/frmMain.h"

#include <gtest/gtest.h>

namespace {

class Versions : public ::testing::Test {
protected:
    void SetUp() override
    {
        MsgBoxTest::Enable();
        MsgBoxTest::Clear();
        frmMain::instance()->ResetAvvio();
    }
    void TearDown() override
    {
        frmMain::instance()->ResetAvvio();
        MsgBoxTest::Enable(false);
    }
};

TEST_F(Versions, RawValuesSplitIntoVersionAndRevisionLetter)
{
    struct Case {
        int raw;
        int version;
        QString letter;
        QString shown;
    };
    // A value above 999 carries the revision in its last digit: 5176 gives version 517 and 6, the
    // letter f, while 5180 gives 518 and 0, no letter. 999 and 1000 sit on either side of that
    // limit.
    const Case cases[] = {
        {527, 527, "", "5.27"},        {5271, 527, "a", "5.27a"},   {5272, 527, "b", "5.27b"},
        {5176, 517, "f", "5.17f"},     {5179, 517, "i", "5.17i"},   {5180, 518, "", "5.18"},
        {999, 999, "", "9.99"},        {1000, 100, "", "1.00"},   {0, 0, "", "0.00"},
    };
    auto* m = frmMain::instance();
    for (const Case& c : cases) {
        General::VersioneDSP = c.raw;
        m->VersioneDspMng();
        EXPECT_EQ(General::VersioneDSP, c.version) << c.raw;
        EXPECT_EQ(General::LetteraVersioneDSP, c.letter) << c.raw;
        EXPECT_EQ(frmAbout::instance()->TSwDsp->text(), c.shown) << c.raw;

        General::VersioneHC12 = c.raw;
        m->VersioneHC12Mng();
        EXPECT_EQ(General::VersioneHC12, c.version) << c.raw;
        EXPECT_EQ(General::LetteraVersioneHC12, c.letter) << c.raw;
        EXPECT_EQ(frmAbout::instance()->TSwHc12->text(), c.shown) << c.raw;
    }
}

// Decoding overwrites the raw number: 5271 becomes 527 with letter a, and a second pass sees a
// plain 527 and clears the letter. The raw value must therefore be set again before each decode
// that should keep it.
TEST_F(Versions, SecondDecodeOfASplitValueOnlyDropsTheLetter)
{
    General::VersioneDSP = 5271;
    frmMain::instance()->VersioneDspMng();
    frmMain::instance()->VersioneDspMng();
    EXPECT_EQ(General::VersioneDSP, 527);
    EXPECT_EQ(General::LetteraVersioneDSP, "");
    EXPECT_EQ(frmAbout::instance()->TSwDsp->text(), "5.27");
}

TEST_F(Versions, ProbeTypeListFollowsTheDspVersion)
{
    auto* adv = FrmAdvanced::instance();
    // The fourth entry starts at version 434. 4331 shows that the split version is compared, 433,
    // since the raw number would pass the limit.
    const std::pair<int, int> cases[] = {{433, 3}, {434, 4}, {4341, 4}, {4331, 3}};
    for (const auto& [raw, count] : cases) {
        General::VersioneDSP = raw;
        frmMain::instance()->VersioneDspMng();
        EXPECT_EQ(adv->CmbProbeType->count(), count) << raw;
        EXPECT_EQ(adv->CmbProbeType->currentIndex(), -1) << "the selection is lost";
    }
    General::VersioneDSP = 300;
    // With true passed, the fourth entry is there even at version 300.
    adv->FillProbeType(true);
    EXPECT_EQ(adv->CmbProbeType->itemText(3), "4-20mA");
}

TEST_F(Versions, CompatibilityNoticeByDspVersion)
{
    struct Case {
        int version;
        QString message; // empty: none
        bool hides;
    };
    // The pairs 305/306 and 400/401 hold the limits of the two notices; zero gives none, though a
    // negative version does.
    const Case cases[] = {
        {0, "", false},
        {-3, "Ylvane Version Not Compatible, Please Download Correct Version", false},
        {305, "Ylvane Version Not Compatible, Please Download Correct Version", false},
        {306, "Ylvane Version Not Aligned, not all parameters downloaded", true},
        {400, "Ylvane Version Not Aligned, not all parameters downloaded", true},
        {401, "", false},
    };
    auto* m = frmMain::instance();
    auto* adv = FrmAdvanced::instance();
    for (const Case& c : cases) {
        MsgBoxTest::Clear();
        // A case that hides these controls would otherwise leave them hidden for the next one.
        for (QWidget* w : std::initializer_list<QWidget*>{m->FrameProbeFail, m->FrameSD, adv->FrameUsrPos,
                                                          adv->FrameFullSpeed, adv->FrameCutOff,
                                                          adv->LbOnMode, adv->CmbOnMode})
            w->setVisible(true);
        General::VersioneDSP = c.version;
        m->ControlloVersione();
        if (c.message.isEmpty()) {
            EXPECT_TRUE(MsgBoxTest::Log().empty()) << c.version;
        } else {
            ASSERT_EQ(MsgBoxTest::Log().size(), 1u) << c.version;
            EXPECT_EQ(MsgBoxTest::Log()[0].text, c.message);
            EXPECT_EQ(MsgBoxTest::Log()[0].title, "Korbane Ylvane");
            EXPECT_EQ(MsgBoxTest::Log()[0].type, 0) << "OK only, no icon";
            EXPECT_TRUE(MsgBoxTest::Log()[0].modal);
        }
        // isHidden reads the control's own flag, so the window need not be on screen.
        EXPECT_EQ(m->FrameSD->isHidden(), c.hides) << c.version;
        EXPECT_EQ(adv->FrameCutOff->isHidden(), c.hides) << c.version;
        EXPECT_EQ(adv->CmbOnMode->isHidden(), c.hides) << c.version;
    }
}

TEST_F(Versions, InputFilterFromFirmware518)
{
    General::VersioneDSP = 517;
    EXPECT_FALSE(Options::FiltroIngressoDisponibile());
    General::VersioneDSP = 518;
    EXPECT_TRUE(Options::FiltroIngressoDisponibile());
}

} // namespace
