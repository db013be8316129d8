// The advanced window's device commands and mode words against the
// simulated actuator on the high-speed link: the request texts sent and
// what the device does with them.
#include "AdvancedFixture.h"
#include "ModalSupport.h"
#include "advanced/FrmAlertSetEv.h"
#include "platform/Settings.h"

#include <cstdlib>

namespace {

using AdvancedCommands = AdvancedLink;

TEST_F(AdvancedCommands, ManualStepsAndValveMovesAreLimitedAndMoveTheDevice)
{
    struct Case {
        QString text;
        QPushButton* button;
        QString sent; // empty: nothing
    };
    // For the steps the pressed button gives the sign and the box only the size: -40000 on the
    // first button is limited to 32700 (7FBC), 120 on the second goes out as -120 (FF88). The
    // valve box keeps its sign within 10000 either way: 2710 is 10000, D8F0 is -10000. A comma is
    // a decimal sign, and 12,4 sends 12.
    const std::vector<Case> cases{
        {QStringLiteral("-40000"), adv->CmdPassi[0], QStringLiteral("00DC17FBC")},
        {QStringLiteral("120"), adv->CmdPassi[1], QStringLiteral("00DC1FF88")},
        {QStringLiteral("12,4"), adv->CmdPassi[0], QStringLiteral("00DC1000C")},
        {QStringLiteral("steps"), adv->CmdPassi[0], QString()},
        {QStringLiteral("15000"), adv->CmdMovePValve, QStringLiteral("00DC12710")},
        {QStringLiteral("-10001"), adv->CmdMovePValve, QStringLiteral("00DC1D8F0")},
        {QStringLiteral("x"), adv->CmdMovePValve, QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        sim.clearLog();
        (c.button == adv->CmdMovePValve ? adv->TMoveValve : adv->TPassi)->setText(c.text);
        c.button->click();
        ASSERT_TRUE(Settled());
        EXPECT_EQ(Requests(), c.sent.isEmpty() ? QStringList{} : QStringList{c.sent});
    }
    // On the pneumatic actuator the steps move the motor and the encoder,
    // never beyond the spool limits (the -10000 valve move above drove the
    // motor to -3100).
    const int motor = sim.word(207);
    // A step count that stays inside the limits is carried out in full: -3100 becomes -3000, and
    // words 207 and 208 agree.
    adv->TPassi->setText(QStringLiteral("100"));
    adv->CmdPassi[0]->click();
    ASSERT_TRUE(Settled());
    EXPECT_EQ(motor, -3100);
    EXPECT_EQ(sim.word(207), motor + 100);
    EXPECT_EQ(sim.word(208), motor + 100);
}

TEST_F(AdvancedCommands, EncoderCommandsAreReadsSentOnceAndSetTheEncoder)
{
    // A motor count other than 0 tells the two commands apart: the reset brings word 208 to 0, the
    // alignment brings it to 700.
    sim.setWord(207, 700);
    adv->CmdResetEncoder->click();
    ASSERT_TRUE(Settled());
    EXPECT_EQ(Requests(), QStringList{QStringLiteral("00DD0")});
    EXPECT_EQ(sim.word(208), 0);
    adv->CmdAllinea->click();
    ASSERT_TRUE(Settled());
    EXPECT_EQ(sim.requestCount("00DE0"), 1);
    EXPECT_EQ(sim.word(208), 700) << "aligned, the encoder reads the motor's count";
    // The next refresh of the motor tab shows it.
    adv->AggiornaTab(1);
    ASSERT_TRUE(Settled());
    EXPECT_EQ(adv->TEncoder->text(), QStringLiteral("700"));
}

// The step motor holds the spool, and the valve at rest needs it closed: at
// every position of the stroke the motor tab reads the motor near 0 once the
// valve stands, and the aligned encoder with it, on the trend window's
// step-motor scale (-5000 to 5000 st) where a count of the stroke would not
// be.
TEST_F(AdvancedCommands, TheStepMotorAndTheEncoderRestNearZeroOverTheWholeStroke)
{
    for (int percent = 0; percent <= 100; percent += 20) {
        SCOPED_TRACE(percent);
        sim.setTargetPosition(percent * 100);
        ASSERT_TRUE(WaitFor([&] { return sim.word(216) == percent * 100; }, 30000));
        int motor = 0, encoder = 0;
        // Reaching the position is not yet rest, so the tab is refreshed and read again until the
        // motor has come near 0. The limit of 100 is 2 % of one side of the scale.
        const bool fermi = WaitFor(
            [&] {
                adv->AggiornaTab(1);
                if (!Settled())
                    return false;
                // An empty or odd text would convert to 0 and look like a motor at rest; the two
                // flags rule that out.
                bool ok1 = false, ok2 = false;
                motor = adv->TStepMotor->text().toInt(&ok1);
                encoder = adv->TEncoder->text().toInt(&ok2);
                return ok1 && ok2 && std::abs(motor) <= 100 && encoder == motor;
            },
            20000);
        EXPECT_TRUE(fermi) << adv->TStepMotor->text().toStdString() << " " << adv->TEncoder->text().toStdString();
    }
}

TEST_F(AdvancedCommands, ForcingASovAsksFirstAndTheDeviceReportsItInItsSovWord)
{
    // The user answers the "Alert" dialog: "Cancel" first, then "Set EV".
    bool answer = false;
    // The lambda holds the answer by reference, so one helper, set up before the first dialog
    // opens, serves both replies. It also records the dialogs in Aperte, which the counts below
    // rely on.
    UtenteModale utente(Risponde<FrmAlertSetEv>([&](FrmAlertSetEv& d) {
        EXPECT_EQ(d.LbDomanda->text(), QStringLiteral("Are you sure you want Set EV ?"));
        (answer ? d.CmdCalibration : d.CmdCancel)->click();
    }));
    adv->ForceEVSt[1]->setChecked(true); // declined
    ASSERT_TRUE(Settled());
    EXPECT_FALSE(adv->ForceEVSt[1]->isChecked());
    EXPECT_EQ(Requests(), QStringList{QStringLiteral("025D10000")});

    answer = true;
    sim.clearLog();
    adv->ForceEVSt[1]->setChecked(true);
    ASSERT_TRUE(Settled());
    EXPECT_EQ(Requests(), QStringList{QStringLiteral("025D10001")});
    EXPECT_EQ(utente.Aperte.size(), 2);
    // The device's SOV word comes back with the forced SOV: set from it,
    // the box sends nothing.
    sim.clearLog();
    // Zeroed so that the bit can only come from the refresh. Box 1 answers to bit 4 of the word.
    General::StatoEV = 0;
    adv->AggiornaTab(3);
    ASSERT_TRUE(Settled());
    EXPECT_TRUE((General::StatoEV >> 4) & 1);
    EXPECT_TRUE(adv->ForceEVSt[1]->isChecked());
    // The refresh may send requests of its own, so the log is not expected to be empty; only the
    // force command must be absent.
    for (const QString& r : Requests())
        EXPECT_FALSE(r.startsWith(QStringLiteral("025D1")));

    sim.clearLog();
    adv->ForceEVSt[1]->setChecked(false);
    ASSERT_TRUE(Settled());
    EXPECT_EQ(Requests(), QStringList{QStringLiteral("025D10000")});
    EXPECT_EQ(utente.Aperte.size(), 2) << "clearing a force asks nothing";
}

TEST_F(AdvancedCommands, OutputCalibrationStepsThroughItsCodesAndStoresTheValue)
{
    sim.setWord(183, 800); // 4 mA value of output 2
    const int block = 1;
    adv->CmdCalStart4[block]->click();
    EXPECT_FALSE(adv->CmdCalMeno[block]->isHidden());
    EXPECT_FALSE(adv->CmdCalConferma[block]->isHidden());
    EXPECT_TRUE(adv->CmdCalStart20[block]->isHidden());
    EXPECT_FALSE(adv->CmdCalStart4[block]->isHidden());
    EXPECT_TRUE(adv->CmdCalPiu[0]->isHidden()); // the other block is left alone
    // The second click adds nothing while the first waits, so the four clicks change the value by
    // +1, +1 and -1: 800 becomes 801.
    adv->CmdCalPiu[block]->click();
    adv->CmdCalPiu[block]->click(); // the same text waiting is not queued twice
    ASSERT_TRUE(Settled());
    adv->CmdCalPiu[block]->click();
    adv->CmdCalMeno[block]->click();
    ASSERT_TRUE(Settled());
    adv->AggiornaTab(4);
    ASSERT_TRUE(Settled());
    EXPECT_EQ(adv->LbOut[block]->text(), QStringLiteral("801"));
    // Lowered by hand, so that finding it raised below shows that a refresh was completed after
    // the confirmation.
    adv->bAdvancedRefreshCompleto = false;
    adv->CmdCalConferma[block]->click();
    ASSERT_TRUE(Settled());
    EXPECT_EQ(sim.word(183), 801);
    EXPECT_TRUE(adv->CmdCalMeno[block]->isHidden());
    EXPECT_FALSE(adv->CmdCalStart20[block]->isHidden());
    EXPECT_TRUE(adv->bAdvancedRefreshCompleto);

    // The log also holds other requests, so the writes are picked out by their start and cut to
    // the code: 1 for the start, 3 for plus, 4 for minus, 5 for the confirmation. Two 3s for three
    // plus clicks show the one that was not queued.
    QStringList writes;
    for (const QString& r : Requests())
        if (r.startsWith(QStringLiteral("01031")))
            writes << r.mid(5);
    EXPECT_EQ(writes, (QStringList{"0001", "0003", "0003", "0004", "0005"}));
}

TEST_F(AdvancedCommands, ConfirmedDeviceCommandsSendTheirRequestAndNoticeAfterTheAnswer)
{
    // "No" sends nothing and shows nothing more than the question.
    for (QPushButton* b : {adv->CmdSetDefault, adv->CmdResetDefault, adv->CmdEraseCalib}) {
        // One answer per question: 7 declines, 6 confirms. After three refusals the log holds
        // exactly the three questions.
        MsgBoxTest::QueueAnswer(7);
        b->click();
    }
    EXPECT_TRUE(RequestsWhenSettled(sim).empty());
    EXPECT_EQ(MsgBoxTest::Log().size(), 3u);
    MsgBoxTest::Clear();
    sim.clearLog();

    // Set as default keeps the configuration; reset to default restores it.
    sim.setWord(161, 50);
    MsgBoxTest::QueueAnswer(6);
    adv->CmdSetDefault->click();
    ASSERT_TRUE(Settled());
    EXPECT_EQ(Requests(), QStringList{QStringLiteral("00EB0")});
    EXPECT_EQ(MsgBoxTest::Log().size(), 1u); // the question only
    // Overwrites the 50 that was stored as default, so the 50 read after the reset can only be the
    // restored value.
    sim.setWord(161, 77);

    // The late reply makes the order visible: right after the click just the question is logged,
    // and the notice follows once the device has answered.
    sim.setReplyDelay(400);
    MsgBoxTest::Clear();
    MsgBoxTest::QueueAnswer(6);
    adv->CmdResetDefault->click();
    ASSERT_EQ(MsgBoxTest::Log().size(), 1u);
    EXPECT_TRUE(MsgBoxTest::Log()[0].text.contains(QStringLiteral("turning OFF and ON the controller")));
    ASSERT_TRUE(WaitFor([] { return MsgBoxTest::Log().size() == 2; }));
    EXPECT_EQ(MsgBoxTest::Log()[1].type, 64);
    EXPECT_TRUE(MsgBoxTest::Log()[1].text.startsWith(QStringLiteral("After reset wait 20 seconds")));
    EXPECT_EQ(sim.requestCount("00EC0"), 1);
    EXPECT_EQ(sim.word(161), 50);

    MsgBoxTest::Clear();
    MsgBoxTest::QueueAnswer(6);
    adv->CmdEraseCalib->click();
    EXPECT_EQ(MsgBoxTest::Log().size(), 1u);
    ASSERT_TRUE(WaitFor([] { return MsgBoxTest::Log().size() == 2; }));
    EXPECT_EQ(MsgBoxTest::Log()[1].text, QStringLiteral("After 'Erase Calibration' TURN OFF/ON the controller."));
    EXPECT_EQ(MsgBoxTest::Log()[1].type, 48);
    EXPECT_EQ(sim.requestCount("005010000"), 1);
    EXPECT_EQ(sim.word(59), 0);
}

TEST_F(AdvancedCommands, CardCpuAndSelectionCommandsSendTheirTexts)
{
    // Four hex digits after the first two hold a count. It is taken beforehand because the check
    // at the end is on its growth by two, not on a fixed number.
    const int records = static_cast<int>(sim.data(609).mid(2, 4).toInt(nullptr, 16));
    struct Case {
        std::function<void()> act;
        QStringList sent;
    };
    // The expected text of the feedback box is worked out as the table is built, before any click:
    // ticked now means that 0000 is sent when it flips. In these requests the first four digits
    // are a number in hex, the next is 1 for a write and the rest, if present, is the value:
    // 004610003 writes 3 to word 70.
    const std::vector<Case> cases{
        {[&] { adv->CmdWriteSD->click(); }, {"02641"}},
        {[&] { adv->CmdWriteSnapShot->click(); }, {"02651"}},
        {[&] { adv->CndResetWD->click(); }, {"02621", "02631", "02661"}},
        {[&] { adv->CmbOnMode->setCurrentIndex(2); }, {"003310002"}},
        {[&] { adv->CmbProbeType->setCurrentIndex(3); }, {"004610003"}},
        {[&] { adv->CmbPropValveType->setCurrentIndex(1); }, {"006510001"}},
        {[&] { adv->CmbCalibType->setCurrentIndex(1); }, {}}, // pneumatic: nothing
        {[&] { adv->CkFeedBackEV->setChecked(!adv->CkFeedBackEV->isChecked()); },
         {adv->CkFeedBackEV->isChecked() ? "010410000" : "010410001"}},
        {[&] { adv->CkNoise->click(); }, {"017610001"}},
    };
    for (size_t k = 0; k < cases.size(); ++k) {
        SCOPED_TRACE(k);
        sim.clearLog();
        cases[k].act();
        ASSERT_TRUE(Settled());
        EXPECT_EQ(Requests(), cases[k].sent);
    }
    EXPECT_EQ(sim.data(609).mid(2, 4).toInt(nullptr, 16), records + 2);
    EXPECT_EQ(sim.word(610), 0);
    EXPECT_EQ(sim.word(70), 3);
    EXPECT_TRUE(adv->bAdvancedRefreshCompleto); // after the valve type

    // Set by the decoder, the selections send nothing.
    sim.clearLog();
    General::AggiornamentoInCorso = true;
    adv->CmbOnMode->setCurrentIndex(0);
    adv->CmbProbeType->setCurrentIndex(0);
    General::AggiornamentoInCorso = false;
    EXPECT_TRUE(RequestsWhenSettled(sim).empty());
}

TEST_F(AdvancedCommands, HartTimingModeIsStoredWhenSelectedButNotWhenTheListIsFilled)
{
    // 7 is the index of neither entry, so an unwanted store would show.
    SaveSetting(QStringLiteral("HART"), QStringLiteral("SendReceiveMode"), QStringLiteral("7"));
    auto* mode = adv->CmbHARTMode;
    // Filling an empty list makes Qt select its first entry, a change that looks like a user's
    // choice; the flag tells the two apart.
    General::AggiornamentoInCorso = true;
    mode->clear();
    mode->addItems({QStringLiteral("Time Management"), QStringLiteral("Time Management (Performance)")});
    General::AggiornamentoInCorso = false;
    EXPECT_EQ(GetSetting(QStringLiteral("HART"), QStringLiteral("SendReceiveMode"), QString()), QStringLiteral("7"));
    // Entry 1 comes first because the list already stands at 0, and selecting 0 again would report
    // no change.
    mode->setCurrentIndex(1);
    EXPECT_EQ(GetSetting(QStringLiteral("HART"), QStringLiteral("SendReceiveMode"), QString()), QStringLiteral("1"));
    mode->setCurrentIndex(0);
    EXPECT_EQ(GetSetting(QStringLiteral("HART"), QStringLiteral("SendReceiveMode"), QString()), QStringLiteral("0"));
}

TEST_F(AdvancedCommands, ModeWordsAreBuiltFromTheirBoxesAndSpreadBack)
{
    struct Case {
        std::array<bool, 6> boxes; // CkCutoffMode(0..2) here, (3) hidden, main window's (4), (5)
        int32_t word;
    };
    // Box i is bit i, and box 2 brings bit 3 along: 4 + 8 = 12. The second case is 1 + 32 = 33,
    // and the last reaches 63 although box 3 is clear.
    const std::vector<Case> cases{
        {{false, false, true, false, false, false}, 12},
        {{true, false, false, false, false, true}, 33},
        {{false, false, false, true, false, false}, 8}, // the hidden bit is kept
        {{true, true, true, false, true, true}, 63},
    };
    General::AggiornamentoInCorso = true;
    for (const auto& c : cases) {
        for (int i = 0; i < 4; ++i)
            adv->CkCutoffMode[i]->setChecked(c.boxes[static_cast<size_t>(i)]);
        w->CkCutoffMode[4]->setChecked(c.boxes[4]);
        w->CkCutoffMode[5]->setChecked(c.boxes[5]);
        EXPECT_EQ(adv->GetValCutOffMode(), c.word);
    }
    // Bits that no box shows survive a rebuild.
    for (int32_t word : {8, 0x3F, 0x1CD, 0x7FC8}) {
        adv->SetValCutOffMode(word);
        EXPECT_EQ(adv->GetValCutOffMode(), word) << word;
    }
    adv->SetValCutOffMode(8);
    EXPECT_TRUE(adv->CkCutoffMode[3]->isChecked());
    EXPECT_FALSE(adv->CkCutoffMode[2]->isChecked());
    // The full-speed word behaves otherwise: 6 is bits 1 and 2, bit 1 shows in its box, and bit 2
    // is gone from the rebuilt word, which is 2.
    adv->SetValFullSpeed(6);
    EXPECT_FALSE(adv->CkFullSpeed[0]->isChecked());
    EXPECT_TRUE(adv->CkFullSpeed[1]->isChecked());
    EXPECT_EQ(adv->GetValFullSpeed(), 2);
    adv->SetValCutOffMode(0);
    adv->SetValFullSpeed(0);
    General::AggiornamentoInCorso = false;
    EXPECT_TRUE(RequestsWhenSettled(sim).empty());
    sim.clearLog();

    // A click sends the rebuilt word; "Advanced:" takes bit 3 with it.
    General::AggiornamentoInCorso = true;
    // 0x208 is bit 3 plus bit 9, which has no box. Ticking box 2 adds 4 and gives 0x20C; clearing
    // it drops 4 and 8 together and leaves 0x200.
    adv->SetValCutOffMode(0x208);
    General::AggiornamentoInCorso = false;
    adv->CkCutoffMode[2]->setChecked(true);
    ASSERT_TRUE(Settled());
    adv->CkCutoffMode[2]->setChecked(false);
    ASSERT_TRUE(Settled());
    adv->CkFullSpeed[1]->setChecked(true);
    ASSERT_TRUE(Settled());
    EXPECT_EQ(Requests(), (QStringList{"005A1020C", "005A10200", "003710002"}));
    EXPECT_EQ(sim.word(90), 0x200);
}

TEST_F(AdvancedCommands, UserPositionShowsTheDeviceValueOrStarsWhenSignsDisagree)
{
    struct Case {
        float device;
        const char* actual;
        const char* gain;
        const char* shown;
    };
    // The device value is in hundredths: 4537 is 45.37. Against an actual position of -10 the
    // signs disagree and stars appear; 0 has no sign to disagree, and a text that is no number
    // raises no stars. Gain 2 leaves -250 at -2.50, so it does not scale the shown value.
    for (const Case& c : {Case{4537, "45.37", "1", "45.37"}, Case{4537, "-10", "1", "***"},
                          Case{0, "-10", "1", "0.00"}, Case{-250, "-3", "2", "-2.50"},
                          Case{4537, "abc", "1", "45.37"}}) {
        w->ActUsrPosition = c.device;
        adv->TPosPerc2->setText(QString::fromLatin1(c.actual));
        adv->TUsrGain->setText(QString::fromLatin1(c.gain));
        adv->TUsrOffset->setText(QStringLiteral("0"));
        adv->SetUsrPosition();
        EXPECT_EQ(adv->LbUsrPos->text(), QString::fromLatin1(c.shown)) << c.device << " " << c.actual;
    }
    // Without a received value the label still reads as the last case left it.
    w->ActUsrPosition = General::kNonRicevuto;
    adv->SetUsrPosition();
    EXPECT_EQ(adv->LbUsrPos->text(), QStringLiteral("45.37"));
}

TEST_F(AdvancedCommands, ProbeTypeListOffersFourToMilliampsOnlyWhenForcedOrFromFirmware434)
{
    // Version 433 gives three types and 434 four; forcing gives four even at 300, which the
    // snapshot loader relies on. No entry is selected after a fill, so the caller has to select
    // one.
    for (auto [version, forced, count] : {std::tuple{433, false, 3}, {434, false, 4}, {300, true, 4}}) {
        General::VersioneDSP = static_cast<int16_t>(version);
        adv->FillProbeType(forced);
        EXPECT_EQ(adv->CmbProbeType->count(), count);
        EXPECT_EQ(adv->CmbProbeType->currentIndex(), -1);
    }
    EXPECT_TRUE(RequestsWhenSettled(sim).empty());
}

} // namespace
