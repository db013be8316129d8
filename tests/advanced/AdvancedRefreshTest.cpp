// The refresh cycle of the advanced window: what each tab reads on its
// first and following ticks, and the enabling rules a tick applies.
#include "AdvancedFixture.h"
#include "ReplyFrames.h"

#include <cmath>
#include <vector>

namespace {

QList<int> Range(int from, int to)
{
    QList<int> l;
    for (int v = from; v <= to; ++v)
        l << v;
    return l;
}

struct TabReads {
    int tab;
    QList<int> statica;
    QList<int> viva;
};

QList<int> WaveStatic()
{
    QList<int> l;
    for (int c = 0; c < 4; ++c)
        l << 300 + c << 310 + c << 320 + c << 330 + c << 340 + c << 350 + c << 360 + c << 370 + c;
    return l;
}

using AdvancedRefresh = AdvancedLink;

TEST_F(AdvancedRefresh, EachTabReadsItsStaticListOnceThenItsLiveListAndTheRecords)
{
    const QList<int> records{700, 701, 705};
    const std::vector<TabReads> cases{
        {0, {70, 58, 253, 62, 63, 192, 193}, {216, 217, 503}},
        {1, {52, 59, 60, 61, 67, 158, 144, 148, 146, 161, 162, 163, 226, 227, 505, 511, 512, 2102, 2103}, {207, 208}},
        {2, {101, 59, 60, 61, 67, 509, 510, 261}, {207, 208, 507, 508}},
        {3, {260}, {218, 219, 224, 604, 605, 606}},
        {4, {64, 65, 182, 183, 184, 185}, {506, 203, 520, 521}},
        {5, Range(164, 181) << 263, {500, 501, 502}},
        {6, {145, 147, 55, 52, 51, 90, 262, 264, 265, 266}, {159, 504, 609, 610, 611, 614, 615, 616}},
        {7, {262, 264, 265, 266}, {}},
        {8, WaveStatic(), {298, 299}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tab);
        sim.clearLog();
        // "Refresh" asks the next tick for the static list as well.
        adv->CmdRefresh2->click();
        EXPECT_TRUE(adv->bAdvancedRefreshCompleto);
        adv->AggiornaTab(c.tab);
        EXPECT_FALSE(adv->bAdvancedRefreshCompleto);
        ASSERT_TRUE(Settled());
        EXPECT_EQ(ReadsSeen(), Reads(c.statica + c.viva + records));

        sim.clearLog();
        adv->AggiornaTab(c.tab);
        ASSERT_TRUE(Settled());
        EXPECT_EQ(ReadsSeen(), Reads(c.viva + records));
    }
}

TEST_F(AdvancedRefresh, DeveloperModeAddsTheIntegralDebugReadsToTheGeneralTab)
{
    for (bool dev : {false, true}) {
        SCOPED_TRACE(dev);
        General::ModoDebug = dev;
        adv->ApplicaVisibilita();
        sim.clearLog();
        adv->AggiornaTab(6);
        ASSERT_TRUE(Settled());
        QList<int> expected{159, 504, 609, 610, 611, 614, 615, 616};
        if (dev)
            expected << Range(620, 632);
        EXPECT_EQ(ReadsSeen(), Reads(expected << 700 << 701 << 705));
        EXPECT_EQ(adv->CmdDebugSD->isHidden(), !dev);
        EXPECT_EQ(adv->FrameWD->isHidden(), !dev);
    }
    General::ModoDebug = false;
    adv->ApplicaVisibilita();
}

TEST_F(AdvancedRefresh, TimerTicksFollowActivationAndTabChangesAskForTheStaticListAgain)
{
    adv->SSTab1->setCurrentIndex(0);
    adv->AggiornaTab(0); // a refresh done earlier
    ASSERT_TRUE(Settled());
    sim.clearLog();
    // The main window's button opens the window; its activation starts the
    // cycle, whose first tick reads the static list again.
    w->BloccaAttivaControlli(0, 2); // the button shows from level 2
    w->CmdAdvanced->click();
    ASSERT_TRUE(WaitFor([&] { return adv->isVisible(); }));
    // An offscreen window is never activated by the system: its activation
    // is run as the window system would.
    if (!adv->TmrAdvancedRefresh->isActive())
        adv->Form_Activate();
    EXPECT_TRUE(w->AdvancedRefresh);
    EXPECT_TRUE(adv->TmrAdvancedRefresh->isActive());
    EXPECT_EQ(adv->TmrAdvancedRefresh->interval(), 250);
    // The first tick reads the static list, the replies fill the boxes.
    ASSERT_TRUE(WaitFor([&] { return sim.requestCount("00460") == 1 && sim.requestCount("00D80") >= 2; }));
    EXPECT_EQ(sim.requestCount("00460"), 1);
    EXPECT_FALSE(adv->TProbeConst->text().isEmpty());

    // Clicking the tab already shown asks for nothing.
    adv->SSTab1_Click(0);
    EXPECT_FALSE(adv->bAdvancedRefreshCompleto);
    adv->SSTab1->setCurrentIndex(3);
    EXPECT_TRUE(adv->bAdvancedRefreshCompleto);
    ASSERT_TRUE(WaitFor([&] { return sim.requestCount("01040") >= 1; }));

    adv->CmdChiudi->click();
    EXPECT_FALSE(adv->isVisible());
    EXPECT_FALSE(adv->TmrAdvancedRefresh->isActive());
    EXPECT_FALSE(w->AdvancedRefresh);
    adv->SSTab1->setCurrentIndex(0);
}

// The 4-20 mA tab: the input's converter count stands where the input's
// calibration puts the loop current the tab shows beside it, and moves with
// it. The device's input stands still while a tick reads the tab, so that
// the current and the count it shows belong together.
TEST_F(AdvancedRefresh, TheInputTabShowsTheConverterCountOfItsLoopCurrent)
{
    const auto corrente = [this] { return static_cast<int>(sim.data(700).mid(16, 4).toUInt(nullptr, 16)); };
    adv->CmdRefresh2->click(); // the first tick reads the calibration too
    std::vector<int> conteggi;
    for (int lettura = 0; lettura < 2; ++lettura) {
        SCOPED_TRACE(lettura);
        sim.setLiveMotion(false);
        adv->AggiornaTab(4);
        ASSERT_TRUE(Settled());
        const double mA = adv->TmA->text().toDouble();
        const double a4 = adv->TConv4mA->text().toDouble(), a20 = adv->TConv20mA->text().toDouble();
        ASSERT_GT(a20, a4) << "no calibration of the input shown";
        const int conteggio = adv->TConvmA->text().toInt();
        // The current shows to 10 microamperes, a few counts.
        EXPECT_NEAR(conteggio, a4 + (mA - 4) * (a20 - a4) / 16, 1 + 0.01 * (a20 - a4) / 16)
            << "at " << mA << " mA";
        conteggi.push_back(conteggio);
        // The input sweeps on by a milliampere at least.
        const int prima = corrente();
        sim.setLiveMotion(true);
        ASSERT_TRUE(WaitFor([&] { return std::abs(corrente() - prima) > 1000; }, 30000));
    }
    EXPECT_NE(conteggi[0], conteggi[1]) << "the count stands still while the input moves";
}

TEST_F(AdvancedRefresh, TickAppliesTheEnablingRulesOfItsTab)
{
    struct Case {
        int16_t stato;
        bool dev;
        bool idle;
        bool align;
    };
    for (const Case& c : {Case{256, false, true, true}, Case{257, false, false, false}, Case{260, false, false, false},
                          Case{260, true, false, true}}) {
        SCOPED_TRACE(c.stato);
        w->Stato = c.stato;
        General::ModoDebug = c.dev;
        for (int tab : {0, 1, 2, 3})
            adv->AggiornaTab(tab);
        EXPECT_EQ(adv->CmbProbeType->isEnabled(), c.idle);
        EXPECT_EQ(adv->CmdPassi[0]->isEnabled(), c.idle);
        EXPECT_EQ(adv->TPassi->isEnabled(), c.idle);
        EXPECT_EQ(adv->CmdResetEncoder->isEnabled(), c.idle);
        EXPECT_EQ(adv->CmdAllinea->isEnabled(), c.align);
        EXPECT_EQ(adv->CmdMovePValve->isEnabled(), c.idle);
        EXPECT_EQ(adv->CmbPropValveType->isEnabled(), c.idle);
        EXPECT_EQ(adv->ForceEVSt[1]->isEnabled(), c.idle);
    }
    General::ModoDebug = false;
    // The probe feedback level follows the LVDT probe type.
    General::AggiornamentoInCorso = true;
    for (int type : {0, 1}) {
        adv->CmbProbeType->setCurrentIndex(type);
        adv->AggiornaTab(0);
        EXPECT_EQ(adv->TDSPSParam[0]->isEnabled(), type == 0);
        EXPECT_EQ(adv->TFBLvdt->isEnabled(), type == 0);
    }
    General::AggiornamentoInCorso = false;
    ASSERT_TRUE(Settled());
}

TEST_F(AdvancedRefresh, ServiceStateAndOriginEnableTheParameterBoxesAndTheGenerator)
{
    struct Case {
        int service;
        int16_t stato;
        bool boxes;
        bool generator;
    };
    for (const Case& c : {Case{0, 0x10, true, true}, Case{0, 0, true, false}, Case{1, 0x10, false, false},
                          Case{2, 0x10, true, true}}) {
        SCOPED_TRACE(c.service);
        // The state the device told (the list shows it).
        ReplyFrames::StatoDetto(c.service);
        ASSERT_EQ(w->CmbStatoServ->currentIndex(), c.service);
        w->Stato = c.stato;
        adv->AbilitazioneControlli();
        for (QWidget* b : std::initializer_list<QWidget*>{adv->TActLImInf, adv->TStepIniziale, adv->TConv20mA,
                                                          adv->TCaliPress[17], adv->CkCutoffMode[2],
                                                          adv->CkFullSpeed[1], adv->CmdDataCalib,
                                                          adv->TPartNumber, adv->CmdEraseCalib})
            EXPECT_EQ(b->isEnabled(), c.boxes) << b->objectName().toStdString();
        EXPECT_EQ(adv->CmdStartStop->isEnabled(), c.generator);
        // Boxes the rule does not name are left alone.
        EXPECT_TRUE(adv->TSPIFailCnt->isEnabled());
    }
}

TEST_F(AdvancedRefresh, InputFilterIsShownFromFirmware518OnAtActivation)
{
    for (int version : {517, 518}) {
        General::VersioneDSP = static_cast<int16_t>(version);
        adv->Form_Activate();
        adv->Form_Deactivate();
        EXPECT_EQ(adv->TNCampFilter->isHidden(), version < 518);
        EXPECT_EQ(adv->LbInputFilter->isHidden(), version < 518);
    }
}

TEST_F(AdvancedRefresh, ClearingEmptiesTheParameterBoxesOnlyAndSendsNothing)
{
    General::AggiornamentoInCorso = true;
    adv->CmbProbeType->setCurrentIndex(1);
    adv->CmbPropValveType->setCurrentIndex(2);
    adv->CkFeedBackEV->setChecked(true);
    adv->CkCutoffMode[0]->setChecked(true);
    adv->TAmplitude[1]->setText(QStringLiteral("12"));
    adv->TNCampFilter->setText(QStringLiteral("4"));
    adv->TStep0->setText(QStringLiteral("3000"));
    adv->TCaliPress[9]->setText(QStringLiteral("800"));
    adv->LbSensPosVal->setText(QStringLiteral("512"));
    General::AggiornamentoInCorso = false;
    sim.clearLog();

    adv->ClearFormData();

    EXPECT_EQ(adv->CmbProbeType->currentIndex(), -1);
    EXPECT_EQ(adv->CmbProbeType->placeholderText(), QStringLiteral("Not Def."));
    EXPECT_TRUE(adv->TStep0->text().isEmpty());
    EXPECT_TRUE(adv->TCaliPress[9]->text().isEmpty());
    EXPECT_TRUE(adv->LbSensPosVal->text().isEmpty());
    EXPECT_EQ(adv->CmbPropValveType->currentIndex(), 2);
    EXPECT_TRUE(adv->CkFeedBackEV->isChecked());
    EXPECT_TRUE(adv->CkCutoffMode[0]->isChecked());
    EXPECT_EQ(adv->TAmplitude[1]->text(), QStringLiteral("12"));
    EXPECT_EQ(adv->TNCampFilter->text(), QStringLiteral("4"));
    EXPECT_TRUE(RequestsWhenSettled(sim).empty());
}

} // namespace
