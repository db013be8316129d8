// The event-log and counter downloads of the diagnostic window over HART,
// against the simulated field device through the real packet object.
#include "HartSupport.h"
#include "ModalSupport.h"
#include "RecordsFixture.h"
#include "SimHart.h"
#include "link/SerialWrapper.h"
#include "link/clsPacket.h"

#include <QComboBox>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

namespace {

constexpr int kPort = 62;

class RecordsHart : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override
    {
        AzzeraRecords();
        hart.install();
        ASSERT_TRUE(sim.start());
        General::MCom = 1;
        General::ModCom = 2;
        General::PortCom = kPort;
        General::TipoAppli = static_cast<int16_t>(GetParam());
        // The lists as the start-up fills them, so that the event texts name
        // a list parameter's value as the running program does.
        frmMain::instance()->RiempiListe();
        ASSERT_TRUE(ApriLinkHart(kPort));
    }

    void TearDown() override
    {
        diagno->hide();
        m->TmrRefHart->stop();
        ChiudiLinkHart();
        sim.stop();
        AzzeraRecords();
        General::Reset();
    }

    void ExpectEnded()
    {
        EXPECT_FALSE(m->DownloadEventLog);
        EXPECT_FALSE(m->DownloadDiagno);
        for (QRadioButton* o : diagno->OptListEvents)
            EXPECT_TRUE(o->isEnabled());
        EXPECT_FALSE(ArchivioEventi::FineEventLog);
    }

    // The block indexes of the event-log requests, in order.
    std::vector<int> Blocks() const
    {
        std::vector<int> b;
        for (const auto& r : hart.requests())
            if (r.command == 148)
                b.push_back((static_cast<uint8_t>(r.data[0]) << 8) | static_cast<uint8_t>(r.data[1]));
        return b;
    }

    frmMain* m = frmMain::instance();
    FrmDiagno* diagno = FrmDiagno::instance();
    SimActuator sim{kPort, GetParam()};
    SimHart hart{sim};
    SimEventLog& log = sim.eventLog();
};

TEST_P(RecordsHart, ReReadAllListsTheDeviceLogNewestFirstWithItsValues)
{
    diagno->CmdStartReReadEvents->click();
    EXPECT_EQ(Lines(), Atteso::Log(log));
    EXPECT_GE(ArchivioEventi::NumEventiVuoti, 3);
    ExpectEnded();
    EXPECT_TRUE(Shown().isEmpty());
    // The first block reads slots 0, 500 and 499; the loop then walks down
    // from the newest slot in blocks of three.
    const std::vector<int> blocks = Blocks();
    ASSERT_GE(blocks.size(), 3u);
    EXPECT_EQ(blocks[0], 1);
    EXPECT_EQ(blocks[1], log.newest() + 1);
    EXPECT_EQ(blocks[2], log.newest() - 2);

    // Every stored event equals the device's; values are signed unless bit
    // 13 or 14 of the code says otherwise.
    for (int s = 0; s < SimEventLog::kSlots; ++s) {
        const SimEventLog::Event e = log.event(s);
        if (e.code == 0xFFFF)
            continue;
        const EventoLog& st = ArchivioEventi::EventLog[static_cast<size_t>(s)];
        SCOPED_TRACE(s);
        EXPECT_EQ(st.Codice, e.code);
        EXPECT_EQ(st.DataOra, static_cast<double>(e.date));
        if ((e.code & 0xF000) == 0)
            continue;
        const bool unsignedValues = (e.code & 0x6000) != 0;
        EXPECT_EQ(st.Par1, unsignedValues ? int32_t(e.par1) : int32_t(int16_t(e.par1)));
        EXPECT_EQ(st.Par2, unsignedValues ? int32_t(e.par2) : int32_t(int16_t(e.par2)));
    }
}

TEST_P(RecordsHart, StartReadStopsAtTheFirstEventAlreadyHeld)
{
    diagno->CmdStartReReadEvents->click();
    SimEventLog::Event fresh{5, log.event(log.newest()).date + 30, 0xFFFF, 0xFFFF};
    log.record(fresh);
    hart.clearLog();

    diagno->CmdStartReadEvents->click();
    // The first block, then one block that meets the event held before.
    EXPECT_EQ(Blocks(), (std::vector<int>{1, log.newest() + 1}));
    EXPECT_EQ(Lines(), Atteso::Log(log));
    EXPECT_EQ(Lines().first(), Atteso::Riga(fresh));
    ExpectEnded();
}

// The same event reads the same on both links (RecordsLink has the twin):
// a change's values are signed unless bit 13 or bit 14 of the code is set.
TEST_P(RecordsHart, AChangeReadsTheSameTextAsOnTheHighSpeedLink)
{
    log.clear();
    log.setNewest(2);
    log.setEvent(1, {0x1000 | 19, 400000000u, 65513, 23});     // probe constant -23 -> 23
    log.setEvent(2, {0x4000 | 148, 400000060u, 65513, 23});    // contrast, kept unsigned
    diagno->CmdStartReReadEvents->click();
    ASSERT_EQ(Lines().size(), 2);
    EXPECT_TRUE(Lines()[0].endsWith(QStringLiteral(" PRM: Contrast : 65513 -> 23"))) << qPrintable(Lines()[0]);
    EXPECT_TRUE(Lines()[1].endsWith(QStringLiteral(" PRM: Probe Constant : -23 -> 23"))) << qPrintable(Lines()[1]);
    ExpectEnded();
}

TEST_P(RecordsHart, AFullLogEndsAfterFiveHundredAndOneEvents)
{
    log.clear();
    log.setNewest(300);
    for (int s = 0; s <= 500; ++s)
        log.setEvent(s, {static_cast<uint16_t>(100 + s % 11), 200000000u + static_cast<uint32_t>((s + 200) % 501) * 11, 0, 0});
    diagno->CmdStartReReadEvents->click();
    EXPECT_EQ(Blocks().size(), 1u + 167u);
    EXPECT_EQ(Lines(), Atteso::Log(log));
    ExpectEnded();
}

// A refused block or "Close" ends the loop before its next request; the
// closing step runs and what was read stays listed.
TEST_P(RecordsHart, ARefusedBlockOrCloseEndsTheLoopWithItsClosingStep)
{
    log.refuseBlocksAfter(4);
    diagno->CmdStartReReadEvents->click();
    EXPECT_EQ(Blocks().size(), 5u);
    EXPECT_FALSE(Shown().isEmpty()) << "the refusal is reported";
    EXPECT_EQ(Lines().size(), 9) << "three blocks of the loop were listed";
    ExpectEnded();

    log.refuseBlocksAfter(-1);
    hart.clearLog();
    diagno->FlagExit = false;
    // "Close" pressed while the first request runs.
    QTimer::singleShot(0, diagno, [this] { diagno->CmdChiudi->click(); });
    diagno->CmdStartReReadEvents->click();
    EXPECT_EQ(Blocks().size(), 1u);
    EXPECT_TRUE(diagno->FlagExit);
    ExpectEnded();
}

// A read cut short (a block the device refuses, or "Stop Read") leaves the
// list marked partial; Start Read then reads on where the cut read stopped,
// not the whole log again, and the list is whole and unmarked.
TEST_P(RecordsHart, ACutReadIsMarkedPartialUntilStartReadReadsTheRest)
{
    QLabel* segno = diagno->LbEventiParziali;
    diagno->CmdStartReReadEvents->click();
    const size_t intera = Blocks().size();
    ASSERT_EQ(Lines(), Atteso::Log(log));
    EXPECT_FALSE(segno->isVisibleTo(diagno));

    struct Caso {
        const char* nome;
        std::function<void()> taglia;
    };
    QTimer stop;
    stop.setInterval(1);
    QObject::connect(&stop, &QTimer::timeout, [&] {
        if (Blocks().size() >= 20) {
            stop.stop();
            diagno->CmdStopReadEvents->click();
        }
    });
    const Caso casi[] = {
        {"refused block", [&] { log.refuseBlocksAfter(20); }},
        {"Stop Read", [&] { stop.start(); }},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        hart.clearLog();
        MsgBoxTest::Clear();
        c.taglia();
        diagno->CmdStartReReadEvents->click();
        ExpectEnded();
        ASSERT_LT(Lines().size(), Atteso::Log(log).size());
        EXPECT_TRUE(segno->isVisibleTo(diagno)) << "the cut list is not marked";
        EXPECT_EQ(segno->text(), QStringLiteral("Partial list: the download stopped before the oldest event. "
                                                "Start Read reads the rest."));

        log.refuseBlocksAfter(-1);
        hart.clearLog();
        // Read while the read runs: the read loop lets window events run.
        bool segnoInCorso = true;
        QTimer guarda;
        guarda.setInterval(1);
        QObject::connect(&guarda, &QTimer::timeout, [&] {
            if (m->DownloadEventLog) {
                guarda.stop();
                segnoInCorso = segno->isVisibleTo(diagno);
            }
        });
        guarda.start();
        diagno->CmdStartReadEvents->click();
        guarda.stop();
        EXPECT_FALSE(segnoInCorso) << "a running read is marked as stopped";
        ExpectEnded();
        EXPECT_EQ(Lines(), Atteso::Log(log));
        EXPECT_FALSE(segno->isVisibleTo(diagno)) << "the whole list is still marked";
        EXPECT_LT(Blocks().size() + 10, intera) << "the whole log was read again";
    }
}

TEST_P(RecordsHart, DownloadShowsTheCountersAndStatisticsTheDeviceReports)
{
    const bool pneumatic = GetParam() == 1;
    diagno->CmdDownload->click();
    ExpectEnded();
    EXPECT_EQ(hart.count(214), pneumatic ? 42 : 36);
    EXPECT_EQ(hart.count(215), 6);
    EXPECT_EQ(hart.count(217), 2);
    EXPECT_EQ(hart.count(218), 1);
    for (int k = 1; k <= 42; ++k) {
        SCOPED_TRACE(k);
        const bool asked = pneumatic || k < 34 || k > 39;
        const SimEventLog::Counter c = log.counter(k);
        const bool dated = c.count > 0 || c.date > 0;
        EXPECT_EQ(diagno->txtAllCnt[static_cast<size_t>(k)]->text(), asked ? QString::number(c.count) : QString());
        EXPECT_EQ(diagno->txtAllDt[static_cast<size_t>(k)]->text(),
                  asked && dated ? Atteso::Data(c.date) : QString());
    }
    const SimEventLog::Stats s = log.stats();
    EXPECT_EQ(diagno->TTotaldm->text(), QString::number(s.strokeDm / 10.0, 'g', 12));
    EXPECT_EQ(diagno->TinService->text(), Atteso::Durata(s.inService));
    EXPECT_EQ(diagno->T99_100->text(), Atteso::Durata(s.bands[5]));
    EXPECT_EQ(diagno->TempMin->text(), QString::number(s.tempMin / 10.0, 'f', 1));
    EXPECT_EQ(diagno->TempMed->text(), QString::number(s.tempAvg / 10.0, 'f', 1));
    EXPECT_EQ(diagno->LblTemperature->text(), QStringLiteral("TEMPERATURE (C)"));
    const double f = log.pressureFactor();
    EXPECT_EQ(diagno->dPMax2->text(), QString::number(s.dpUp[1] / f, 'f', pneumatic ? 2 : 1));
    EXPECT_EQ(diagno->dPMin3->text(), QString::number(s.dpDown[2] / f, 'f', pneumatic ? 2 : 1));
    EXPECT_EQ(diagno->lblDeltaPressure->text(), QStringLiteral("Max Delta Pressure (bar)"));
}

TEST_P(RecordsHart, CloseStopsTheCounterDownloadBeforeItsNextRequest)
{
    // Read while the download runs, before Close stops it.
    bool segnoInCorso = true;
    QTimer::singleShot(0, diagno, [this, &segnoInCorso] {
        segnoInCorso = diagno->LbContatoriParziali->isVisibleTo(diagno);
        diagno->CmdChiudi->click();
    });
    diagno->CmdDownload->click();
    EXPECT_FALSE(segnoInCorso) << "a running download is marked as stopped";
    EXPECT_EQ(hart.count(214), 1);
    EXPECT_EQ(hart.count(215), 0);
    ExpectEnded();
    EXPECT_TRUE(diagno->LbContatoriParziali->isVisibleTo(diagno)) << "the partial counters are not marked";
    EXPECT_EQ(diagno->LbContatoriParziali->text(),
              QStringLiteral("Partial counters: the download stopped. Download reads them all."));

    // The window opened again: a whole download takes the mark away.
    diagno->show();
    diagno->CmdDownload->click();
    ExpectEnded();
    EXPECT_FALSE(diagno->txtAllCnt[42]->text().isEmpty());
    EXPECT_FALSE(diagno->LbContatoriParziali->isVisibleTo(diagno));
}

// Whichever request of a download the device leaves unanswered, the
// request's own time-out box is the one word (a newest slot outside the log
// has a word of its own); the download ends with nothing running, the
// filters free and the mark where what the window shows is not the device's
// whole record, and the same button then reads it whole.
TEST_P(RecordsHart, EachDownloadTheDeviceFailsEndsWithOneWord)
{
    // A short log, read whole in a few blocks.
    log.clear();
    log.setNewest(20);
    for (int s = 0; s <= 20; ++s)
        log.setEvent(s, {static_cast<uint16_t>(100 + s % 11), 500000000u + static_cast<uint32_t>(s) * 10, 0, 0});
    struct Caso {
        const char* nome;
        bool eventi;
        int comando;   // the command the device stops answering
        int risposte;  // after answering it so many times
        // In place of the silence: the device's fault, on or off, and the
        // word it brings.
        std::function<void(bool)> guasto = {};
        QString parola = {};
    };
    // The device names a newest slot its log does not have.
    int piuRecente = 0;
    auto fuoriDalLog = [&](bool on) {
        if (on)
            piuRecente = log.newest();
        log.setNewest(on ? 777 : piuRecente);
    };
    const Caso casi[] = {
        {"counters, first request", false, 214, 0},
        {"counters, later request", false, 215, 2},
        {"event log, first request", true, 148, 0},
        {"event log, later request", true, 148, 3},
        {"event log, a newest slot outside the log", true, 148, 1, fuoriDalLog,
         QStringLiteral("The event log download stopped: the device did not answer as expected.")},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        QPushButton* pulsante = c.eventi ? diagno->CmdStartReReadEvents : diagno->CmdDownload;
        QLabel* segno = c.eventi ? diagno->LbEventiParziali : diagno->LbContatoriParziali;
        MsgBoxTest::Clear();
        hart.clearLog();
        // The loop runs inside the click and lets window events run before
        // each request: the device falls silent there.
        QTimer zitto;
        zitto.setInterval(0);
        QObject::connect(&zitto, &QTimer::timeout, [&] {
            if (hart.count(c.comando) >= c.risposte) {
                zitto.stop();
                hart.device().silence(c.comando);
            }
        });
        if (c.guasto)
            c.guasto(true);
        else if (c.risposte == 0)
            hart.device().silence(c.comando);
        else
            zitto.start();
        pulsante->click();
        zitto.stop();
        ExpectEnded();
        if (c.guasto) {
            EXPECT_EQ(hart.count(c.comando), c.risposte);
            EXPECT_EQ(Shown(), QStringList{c.parola});
        } else {
            EXPECT_EQ(hart.count(c.comando), c.risposte + 5) << "five attempts of the request left unanswered";
            EXPECT_EQ(Shown(), QStringList{QStringLiteral("5) TIMEOUT for Command %1").arg(c.comando)});
        }
        EXPECT_EQ(MsgBoxTest::Log().front().title, General::TitoloApplicazione);
        EXPECT_TRUE(segno->isVisibleTo(diagno)) << "what the window shows is not marked partial";
        EXPECT_EQ(segno->text(), c.eventi ? QStringLiteral("Partial list: the download stopped before the oldest "
                                                           "event. Start Read reads the rest.")
                                          : QStringLiteral("Partial counters: the download stopped. Download "
                                                           "reads them all."));

        // The device answers again: the same button reads it whole.
        if (c.guasto)
            c.guasto(false);
        else
            hart.device().silence(c.comando, 0);
        MsgBoxTest::Clear();
        pulsante->click();
        ExpectEnded();
        EXPECT_TRUE(Shown().isEmpty()) << Shown().join(" | ").toStdString();
        EXPECT_FALSE(segno->isVisibleTo(diagno));
        if (c.eventi)
            EXPECT_TRUE(Lines() == Atteso::Log(log)) << Lines().size() << " lines";
        else
            EXPECT_EQ(diagno->txtAllCnt[1]->text(), QString::number(log.counter(1).count));
    }
}

// The download empties the advanced window's motor step counts: over HART a
// pneumatic actuator's come back with 219, and the report prints them.
TEST_P(RecordsHart, TheReportKeepsTheMotorStepCountsOfTheDownload)
{
    const bool pneumatic = GetParam() == 1;
    FrmAdvanced* adv = FrmAdvanced::instance();
    adv->TKStepsM->setText(QStringLiteral("1"));
    adv->TKSteps->setText(QStringLiteral("2"));
    diagno->CmdDownload->click();
    ExpectEnded();
    EXPECT_EQ(hart.count(219), pneumatic ? 1 : 0);
    const SimEventLog::Stats s = log.stats();
    const QString motore = pneumatic ? QString::number(s.motorSteps) : QString();
    const QString allineati = pneumatic ? QString::number(s.alignedSteps) : QString();
    EXPECT_EQ(adv->TKStepsM->text(), motore);
    EXPECT_EQ(adv->TKSteps->text(), allineati);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("diagno.rtf"));
    {
        UtenteFile utente(QStringList{path});
        diagno->CmdReport->click();
    }
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString rtf = QString::fromLatin1(f.readAll());
    EXPECT_TRUE(rtf.contains(QStringLiteral("K Steps (M)     :") + motore + QStringLiteral(" x 1000\\par\r\n")))
        << qPrintable(rtf);
    EXPECT_TRUE(rtf.contains(QStringLiteral("K Steps   :") + allineati + QStringLiteral(" x 1000\\par\r\n")));
}

// A device that answers late for a while, later than the exchange's time-out:
// each late reply comes while the program waits for another one. Both
// downloads still read what the device holds, each event once.
TEST_P(RecordsHart, LateRepliesLeaveBothDownloadsWhole)
{
    struct Case {
        const char* name;
        bool eventi;
        int delayMs;
    };
    const Case cases[] = {
        {"event log, 1.5 time-outs", true, 1500},
        {"event log, 2.5 time-outs", true, 2500},
        {"counters, 1.5 time-outs", false, 1500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MsgBoxTest::Clear();
        hart.clearLog();
        // Late for a part of the download: the requests that go meanwhile
        // are counted by the device. The loop runs inside the click and lets
        // window events run before each request.
        size_t inizio = 0;
        bool fatto = false;
        QTimer guarda;
        // At every pass of events, that is before each request: on a quick
        // machine a request takes far less than a millisecond.
        guarda.setInterval(0);
        QObject::connect(&guarda, &QTimer::timeout, [&] {
            const size_t n = hart.requests().size();
            if (inizio == 0 && n >= 4) {
                sim.setReplyDelay(c.delayMs);
                inizio = n;
            } else if (inizio > 0 && !fatto && n >= inizio + 8) {
                sim.setReplyDelay(0);
                fatto = true;
            }
        });
        guarda.start();
        (c.eventi ? diagno->CmdStartReReadEvents : diagno->CmdDownload)->click();
        guarda.stop();
        sim.setReplyDelay(0);
        ASSERT_TRUE(fatto) << "the download ended before the late replies";
        ExpectEnded();
        if (c.eventi) {
            EXPECT_EQ(Lines(), Atteso::Log(log));
        } else {
            for (int k = 1; k <= 42; ++k) {
                const bool asked = GetParam() == 1 || k < 34 || k > 39;
                EXPECT_EQ(diagno->txtAllCnt[static_cast<size_t>(k)]->text(),
                          asked ? QString::number(log.counter(k).count) : QString())
                    << k;
            }
        }
        // The last late replies come and go before the next case: the
        // device answers in order, so they have all left once it has
        // answered one more request.
        ASSERT_TRUE(AfterEarlierHartTraffic(hart)) << "no answer to the closing read";
    }
}

INSTANTIATE_TEST_SUITE_P(Types, RecordsHart, ::testing::Values(1, 2),
                         [](const auto& info) { return info.param == 1 ? "Pneumatic" : "Hydraulic"; });

} // namespace
