// The wave generator: its commands, its duration labels and the ".wxt"
// test configuration file against the simulated actuator.
#include "AdvancedFixture.h"
#include "ModalSupport.h"

#include <QFile>
#include <QTemporaryDir>

namespace {

class WaveGenerator : public AdvancedLink {
protected:
    void SetUp() override
    {
        AdvancedLink::SetUp();
        ASSERT_TRUE(dir.isValid());
        // The window lives for the run: the channel boxes start empty, as
        // at the start of a run, whatever an earlier test typed there.
        General::AggiornamentoInCorso = true;
        for (auto* boxes : {&adv->TAmplitude, &adv->TFrequency, &adv->TOffset, &adv->TNrCicli, &adv->TNrSteps,
                            &adv->TStepDuration})
            for (QLineEdit* b : *boxes)
                b->clear();
        General::AggiornamentoInCorso = false;
    }

    QString Write(const QByteArray& text)
    {
        const QString path = dir.filePath(QStringLiteral("test%1.wxt").arg(++files));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
        return path;
    }

    QTemporaryDir dir;
    int files = 0;
};

TEST_F(WaveGenerator, StartStopTypeAndEnableWriteTheDeviceWhichRunsAndCountsTime)
{
    // (Its enabling follows the device's status: see the refresh tests.)
    adv->CmdStartStop_Click();
    ASSERT_TRUE(Settled());
    EXPECT_EQ(Requests(), QStringList{QStringLiteral("012B10001")});
    // The caption follows the device's reply, as does the elapsed time.
    EXPECT_EQ(adv->CmdStartStop->text(), QStringLiteral("Start"));
    ASSERT_TRUE(WaitFor([&] {
        adv->AggiornaTab(8);
        Settled();
        return adv->CmdStartStop->text() == QStringLiteral("Stop") &&
               adv->LbElapsedTime->text() != QStringLiteral("0h  00m 00s  ");
    }));
    EXPECT_TRUE(adv->LbElapsedTime->text().startsWith(QStringLiteral("0h  00m ")));
    sim.clearLog();
    adv->CmdStartStop_Click();
    ASSERT_TRUE(Settled());
    EXPECT_EQ(Requests(), QStringList{QStringLiteral("012B10000")});

    // The type picture cycles 1, 2, 3, 1 without changing until read back.
    sim.clearLog();
    adv->WaveType(2, 1);
    adv->SetWImage(2);
    adv->WImage_Click(2);
    adv->WImage_Click(2);
    adv->WImage_Click(2);
    ASSERT_TRUE(Settled());
    EXPECT_EQ(Requests(), (QStringList{"015610002", "015610003", "015610001"}));
    EXPECT_FALSE(adv->TAmplitude[2]->isHidden());

    // The user's tick is written; the device's enables read back tick and
    // clear the boxes and write nothing.
    sim.clearLog();
    adv->WCkEn[3]->click();
    ASSERT_TRUE(Settled());
    EXPECT_EQ(Requests(), QStringList{adv->WCkEn[3]->isChecked() ? QStringLiteral("016110001")
                                                                 : QStringLiteral("016110000")});
    for (int c = 0; c < 4; ++c)
        sim.setWord(350 + c, adv->WCkEn[static_cast<size_t>(c)]->isChecked() ? 0 : 1);
    sim.clearLog();
    adv->bAdvancedRefreshCompleto = true;
    adv->AggiornaTab(8);
    ASSERT_TRUE(Settled());
    for (int c = 0; c < 4; ++c)
        EXPECT_EQ(adv->WCkEn[static_cast<size_t>(c)]->isChecked(), sim.word(350 + c) != 0) << c;
    for (const QString& r : Requests())
        EXPECT_TRUE(r.size() == 5 && r.endsWith(QLatin1Char('0'))) << r.toStdString();
}

TEST_F(WaveGenerator, DurationLabelFollowsTheChannelBoxes)
{
    struct Case {
        int type;
        const char* steps;
        const char* stepDuration;
        const char* frequency;
        const char* cycles;
        const char* shown;
    };
    for (const Case& c : {Case{3, "3", "0.5", "", "10", "30s"}, Case{1, "", "", "0.3", "10", "33s"},
                          Case{2, "", "", "1", "3725", "1h 2m 5s"}, Case{1, "", "", "1", "5", "5s"}, Case{1, "", "", "1", "3600", "1h 0m 0s"},
                          Case{1, "", "", "1", "65", "1m 5s"}, Case{1, "", "", "0", "10", ""},
                          Case{1, "", "", "2", "0", ""}, Case{3, "2", "0,25", "", "6", "6s"}}) {
        adv->WaveType(0, c.type);
        adv->SetWImage(0);
        adv->TNrSteps[0]->setText(QString::fromLatin1(c.steps));
        adv->TStepDuration[0]->setText(QString::fromLatin1(c.stepDuration));
        adv->TFrequency[0]->setText(QString::fromLatin1(c.frequency));
        adv->TNrCicli[0]->setText(QString::fromLatin1(c.cycles));
        EXPECT_EQ(adv->LbCalcTime[0]->text(), QString::fromLatin1(c.shown)) << c.cycles;
        EXPECT_EQ(adv->TNrSteps[0]->isHidden(), c.type != 3);
        EXPECT_EQ(adv->TAmplitude[0]->isHidden(), c.type == 3);
    }
}

TEST_F(WaveGenerator, FileRoundTripsAndItsLoadSendsLimitedValues)
{
    const QString in = Write("[Wave 0]\r\nEnabled = 1\r\nType = 3\r\nStepsNr = 4\r\nStepDuration = 0,5\r\n"
                             "CycleNr = 2\r\n\r\n[Wave 2]\r\nType = 1\r\nAmplitude = 150\r\nFreqency = 0\r\n"
                             "Offset = 12.5\r\nCycleNr = 40000\r\n");
    General::AggiornamentoInCorso = true;
    for (QCheckBox* b : adv->WCkEn)
        b->setChecked(false);
    General::AggiornamentoInCorso = false;
    // A request another part of the program placed stays queued.
    w->SendChar(QStringLiteral("00E80"));
    ASSERT_TRUE(adv->CaricaTestCfg(in));
    ASSERT_TRUE(Settled());
    const QStringList sent = Requests();
    EXPECT_EQ(sim.requestCount("00E80"), 1);
    EXPECT_EQ(sent.indexOf(QStringLiteral("012B10000")), sent.indexOf(QStringLiteral("00E80")) + 1);
    for (const char* text : {"015E10001",  // enable 350 (box changed)
                             "015410003", "012C10000", "013610001", "014010000", "014A10002", "016810004",
                             "017210032",  // channel 0
                             "015610001", "012E12710", "013810001", "0142104E2", "014C17530"}) // channel 2
        EXPECT_TRUE(sent.contains(QString::fromLatin1(text))) << text;
    EXPECT_FALSE(sent.contains(QStringLiteral("015F10001"))); // channel 1 stays disabled
    EXPECT_TRUE(adv->WCkEn[0]->isChecked());
    // The boxes keep the file's values until read back.
    EXPECT_EQ(adv->TAmplitude[2]->text(), QStringLiteral("150"));
    EXPECT_EQ(adv->TFrequency[2]->text(), QStringLiteral("0"));
    EXPECT_EQ(adv->LbCalcTime[0]->text(), QStringLiteral("8s"));
    EXPECT_TRUE(adv->TAmplitude[0]->isHidden());

    const QString out = dir.filePath(QStringLiteral("out.wxt"));
    ASSERT_TRUE(adv->SalvaTestCfg(out));
    QFile f(out);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = f.readAll().split('\n');
    ASSERT_EQ(lines.size(), 41); // 40 lines, each ended by CR LF
    EXPECT_EQ(lines[0], QByteArray("[Wave 0]\r"));
    EXPECT_EQ(lines[1], QByteArray("Enabled = 1\r"));
    EXPECT_EQ(lines[2], QByteArray("Type = 3\r"));
    EXPECT_EQ(lines[8], QByteArray("StepDuration = 0.5\r"));
    EXPECT_EQ(lines[23], QByteArray("Amplitude = 150\r"));
    EXPECT_EQ(lines[24], QByteArray("Freqency = 0\r"));
    EXPECT_EQ(lines[9], QByteArray("\r"));

    // Loading what was saved gives the same boxes again.
    const QString amplitude = adv->TAmplitude[2]->text();
    adv->TAmplitude[2]->setText(QStringLiteral("1"));
    ASSERT_TRUE(adv->CaricaTestCfg(out));
    EXPECT_EQ(adv->TAmplitude[2]->text(), amplitude);
    EXPECT_EQ(adv->WaveType(0), 3);
    ASSERT_TRUE(Settled());
}

TEST_F(WaveGenerator, BadOrMissingFileIsRefusedWholeAndReported)
{
    adv->TAmplitude[0]->setText(QStringLiteral("7"));
    adv->WaveType(0, 2);
    for (const QByteArray& text :
         {QByteArray("[Wave 0]\r\nAmplitude = 50\r\n[Wave 5]\r\nAmplitude = 1\r\n"),
          QByteArray("[Wave 1]\r\nType = 2\r\nEnabled = 3\r\n"), QByteArray()}) {
        MsgBoxTest::Clear();
        const QString path = text.isEmpty() ? dir.filePath(QStringLiteral("none.wxt")) : Write(text);
        EXPECT_FALSE(adv->CaricaTestCfg(path));
        ASSERT_EQ(MsgBoxTest::Log().size(), 1u);
        EXPECT_TRUE(MsgBoxTest::Log()[0].text.contains(QStringLiteral("was not loaded")));
    }
    EXPECT_TRUE(RequestsWhenSettled(sim).empty());
    EXPECT_EQ(adv->TAmplitude[0]->text(), QStringLiteral("7"));
    EXPECT_EQ(adv->WaveType(0), 2);

    // A save that cannot be written is reported.
    MsgBoxTest::Clear();
    EXPECT_FALSE(adv->SalvaTestCfg(dir.filePath(QStringLiteral("no/such/dir/x.wxt"))));
    EXPECT_EQ(MsgBoxTest::Log().size(), 1u);
}

TEST_F(WaveGenerator, FileButtonsUseTheChosenNameAndDoNothingWhenCancelled)
{
    const QString chosen = dir.filePath(QStringLiteral("picked"));
    {
        // Cancelled, then a name typed without a suffix.
        UtenteFile utente(QStringList{QString(), chosen});
        adv->CmdSaveCfg->click();
        EXPECT_TRUE(MsgBoxTest::Log().empty());
        EXPECT_FALSE(QFile::exists(chosen));
        adv->CmdSaveCfg->click();
        EXPECT_EQ(utente.Filtri, (QStringList{"WXT Format (*.wxt)", "WXT Format (*.wxt)"}));
        EXPECT_EQ(utente.Salva, (QList<bool>{true, true}));
    }
    // The dialog adds ".wxt" to the name typed without one, so that the load
    // dialog's filter lists the file.
    EXPECT_FALSE(QFile::exists(chosen));
    EXPECT_TRUE(QFile::exists(chosen + QStringLiteral(".wxt")));
    {
        UtenteFile utente(QStringList{chosen + QStringLiteral(".wxt")});
        adv->CmdLoadCfg->click();
        EXPECT_EQ(utente.Filtri, QStringList{QStringLiteral("WX Test Format (*.wxt)")});
        EXPECT_EQ(utente.Salva, QList<bool>{false});
    }
    ASSERT_TRUE(Settled());
    EXPECT_EQ(sim.requestCount("012B10000"), 1);
}

} // namespace
