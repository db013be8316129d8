// The event-log and counter downloads of the diagnostic window over the
// high-speed link, against the simulated actuator through the real queue,
// receiver and decoder.
#include "RecordsFixture.h"
#include "link/clsComDSP.h"
#include "link/clsDNetCom.h"

namespace {

class RecordsLink : public ::testing::TestWithParam<int> {
protected:
    static constexpr int kPort = 61;

    void SetUp() override
    {
        AzzeraRecords();
        ASSERT_TRUE(sim.start());
        General::MCom = 0;
        General::PortCom = kPort;
        General::TipoAppli = static_cast<int16_t>(GetParam());
        General::FattorePressione = GetParam() == 1 ? 100 : 10;
        w->CreaCodaAltaVelocita();
        w->InizializzaSeriale();
        ASSERT_EQ(General::StatoPorta, 0);
        // The lists as the start-up fills them, so that the event texts name
        // a list parameter's value as the running program does.
        w->RiempiListe();
        if (w->CmbSistemaMisura->count() == 0)
            w->CmbSistemaMisura->addItems({QStringLiteral("Metric"), QStringLiteral("Imperial")});
        w->CmbSistemaMisura->setCurrentIndex(0);
        w->TimerSlowRef->stop();
    }

    void TearDown() override
    {
        w->RilasciaLinkAltaVelocita();
        w->TimerSlowRef->stop();
        AzzeraRecords();
        General::Reset();
    }

    bool Idle() const { return !w->DownloadEventLog && !w->DownloadDiagno; }

    // Runs a whole event-log download started by `button`.
    void Leggi(QPushButton* button)
    {
        button->click();
        ASSERT_TRUE(WaitFor([this] { return w->DownloadEventLog; }, 10000));
        ASSERT_TRUE(WaitWhileProgressing([this] { return Idle(); }, [this] { return sim.requests().size(); }));
    }

    // The sel whose selection the device was asked for, in order.
    std::vector<int> SlotsSelected() const
    {
        std::vector<int> s;
        for (const QByteArray& r : sim.requests())
            if (r.startsWith("13891"))
                s.push_back(r.mid(5, 4).toInt(nullptr, 16));
        s.erase(std::unique(s.begin(), s.end()), s.end()); // resends folded
        return s;
    }

    // The state a download must leave, however it ended.
    void ExpectEnded()
    {
        EXPECT_FALSE(w->DownloadEventLog);
        EXPECT_TRUE(w->TimerSlowRef->isActive()) << "the slow refresh runs again";
        for (QRadioButton* o : diagno->OptListEvents)
            EXPECT_TRUE(o->isEnabled());
        EXPECT_FALSE(ArchivioEventi::FineEventLog);
    }

public:
    frmMain* w = frmMain::instance();
    FrmDiagno* diagno = FrmDiagno::instance();
    SimActuator sim{kPort, GetParam()};
    SimEventLog& log = sim.eventLog();
};

TEST_P(RecordsLink, ReReadAllListsTheWholeLogNewestFirstAndStopsAfterThreeEmptySlots)
{
    const QStringList expected = Atteso::Log(log);
    ASSERT_GT(expected.size(), 200);
    Leggi(diagno->CmdStartReReadEvents);

    EXPECT_EQ(Lines(), expected);
    EXPECT_EQ(diagno->ListEvents->currentRow(), 0);
    // The ring is read from the newest slot down through the wrap, and the
    // third empty slot ends it.
    const std::vector<int> sel = SlotsSelected();
    ASSERT_GE(sel.size(), 3u);
    EXPECT_EQ(sel[0], log.newest());
    EXPECT_EQ(sel[static_cast<size_t>(log.newest()) + 1], 500);
    EXPECT_EQ(ArchivioEventi::NumEventiLetti, expected.size() + 3);
    EXPECT_EQ(static_cast<int>(sel.size()), expected.size() + 3);
    ExpectEnded();
    EXPECT_TRUE(Shown().isEmpty()) << Shown().join(" | ").toStdString();

    // Every filter shows the store through it.
    for (int f : {1, 2, 3, 0}) {
        diagno->OptListEvents[static_cast<size_t>(f)]->setChecked(true);
        EXPECT_EQ(Lines(), Atteso::Log(log, f)) << "filter " << f;
        EXPECT_FALSE(Lines().isEmpty());
    }
}

// The same event reads the same on both links (RecordsHart has the twin):
// the words arrive unsigned here and are read by the one rule, signed unless
// bit 13 or bit 14 of the code is set.
TEST_P(RecordsLink, AChangeReadsTheSameTextAsOverHart)
{
    log.clear();
    log.setNewest(2);
    log.setEvent(1, {0x1000 | 19, 400000000u, 65513, 23});     // probe constant -23 -> 23
    log.setEvent(2, {0x4000 | 148, 400000060u, 65513, 23});    // contrast, kept unsigned
    Leggi(diagno->CmdStartReReadEvents);
    ASSERT_EQ(Lines().size(), 2);
    EXPECT_TRUE(Lines()[0].endsWith(QStringLiteral(" PRM: Contrast : 65513 -> 23"))) << qPrintable(Lines()[0]);
    EXPECT_TRUE(Lines()[1].endsWith(QStringLiteral(" PRM: Probe Constant : -23 -> 23"))) << qPrintable(Lines()[1]);
    ExpectEnded();
}

TEST_P(RecordsLink, StartReadReadsOnlyTheNewEventsThenListsTheWholeStore)
{
    Leggi(diagno->CmdStartReReadEvents);
    const int before = log.newest();
    SimEventLog::Event fresh;
    fresh.code = 0x4000 | 77;
    fresh.date = log.event(before).date + 60;
    fresh.par1 = 1;
    fresh.par2 = 2;
    log.record(fresh);
    sim.clearLog();

    Leggi(diagno->CmdStartReadEvents);
    // The new event, then the one already held, which ends the download.
    EXPECT_EQ(SlotsSelected(), (std::vector<int>{log.newest(), before}));
    EXPECT_EQ(Lines(), Atteso::Log(log));
    ExpectEnded();
}

TEST_P(RecordsLink, StopReadEndsTheDownloadAndListsTheWholeStore)
{
    // A first partial download leaves older events in the store.
    Leggi(diagno->CmdStartReReadEvents);
    const int stored = Lines().size();
    const QString kept = Atteso::Riga(log.event(100));
    log.clear();
    log.setNewest(40);
    for (int s = 0; s <= 40; ++s)
        log.setEvent(s, {static_cast<uint16_t>(100 + s % 11), 500000000u + static_cast<uint32_t>(s) * 10, 0, 0});
    sim.clearLog();

    diagno->CmdStartReadEvents->click();
    ASSERT_TRUE(WaitFor([this] { return SlotsSelected().size() >= 5; }, 20000));
    diagno->CmdStopReadEvents->click();
    ASSERT_TRUE(WaitFor([this] { return Idle(); }, 20000));

    const size_t read = SlotsSelected().size();
    EXPECT_LT(read, 41u);
    EXPECT_EQ(ArchivioEventi::NumEventiLetti, static_cast<int32_t>(read));
    // The whole store: the slots this download read replaced their old
    // events, every other slot keeps what the first download stored.
    EXPECT_EQ(Lines().size(), stored);
    EXPECT_EQ(Lines().first(), Atteso::Riga(log.event(40)));
    EXPECT_TRUE(Lines().contains(kept));
    EXPECT_FALSE(Lines().contains(Atteso::Riga(log.event(20)))) << "slot 20 was not read this time";
    ExpectEnded();
}

TEST_P(RecordsLink, ClosingTheWindowEndsTheDownloadKeepingWhatWasRead)
{
    diagno->show();
    diagno->CmdStartReReadEvents->click();
    ASSERT_TRUE(WaitFor([this] { return SlotsSelected().size() >= 5; }, 20000));
    diagno->CmdChiudi->click();
    EXPECT_TRUE(diagno->isHidden());
    ASSERT_TRUE(WaitFor([this] { return Idle(); }, 20000));

    const int read = ArchivioEventi::NumEventiLetti;
    EXPECT_LT(read, 100);
    // Only the events this download read, newest first: no relisting.
    const QStringList all = Atteso::Log(log);
    EXPECT_EQ(Lines(), all.mid(0, read));
    ExpectEnded();
}

TEST_P(RecordsLink, ADownloadEndsAfterFiveHundredAndOneSlots)
{
    log.clear();
    log.setNewest(250);
    for (int s = 0; s <= 500; ++s)
        log.setEvent(s, {static_cast<uint16_t>(s % 40), 300000000u + static_cast<uint32_t>((s + 250) % 501) * 7, 0, 0});
    Leggi(diagno->CmdStartReReadEvents);
    EXPECT_EQ(ArchivioEventi::NumEventiLetti, 501);
    EXPECT_EQ(SlotsSelected().size(), 501u);
    EXPECT_EQ(Lines(), Atteso::Log(log));
    ExpectEnded();
}

// Each way the chain can break ends the download with a message and its
// closing step.
TEST_P(RecordsLink, ABrokenChainEndsTheDownloadWithAMessage)
{
    struct Case {
        const char* name;
        std::function<void(RecordsLink&)> fault;
    };
    const Case cases[] = {
        {"bad slot", [](RecordsLink& t) { t.log.answerNextSelection(777); }},
        {"lost reply", [](RecordsLink& t) { t.sim.setSilent(5003, true); }},
        {"unreadable code", [](RecordsLink& t) { t.log.setUnreadableCodes(true); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MsgBoxTest::Clear();
        c.fault(*this);
        diagno->CmdStartReReadEvents->click();
        // A chain broken at its first step ends the download within one
        // pass of events: its word, not its running flag, is what comes.
        ASSERT_TRUE(WaitFor([this] { return !Shown().isEmpty() && Idle(); }, 30000));
        ExpectEnded();
        EXPECT_EQ(Shown(), QStringList{QStringLiteral(
                               "The event log download stopped: the device did not answer as expected.")});
        w->TimerSlowRef->stop();
        sim.setSilent(5003, false);
        log.setUnreadableCodes(false);
    }
}

// A download that stopped early ("Stop Read", "Close", a reply that never
// comes) leaves the list marked partial; Start Read then reads from the
// newest event on to the first slot the cut download did not read, and on
// from there: each slot read once but the newest, the list whole and no
// longer marked.
TEST_P(RecordsLink, AStoppedDownloadIsMarkedPartialUntilStartReadReadsTheRest)
{
    QLabel* segno = diagno->LbEventiParziali;
    const QStringList intero = Atteso::Log(log);
    struct Caso {
        const char* nome;
        std::function<void()> taglia;
        std::function<void()> dopo;
    };
    const Caso casi[] = {
        {"Stop Read", [this] { diagno->CmdStopReadEvents->click(); }, [] {}},
        {"Close", [this] { diagno->CmdChiudi->click(); }, [this] { diagno->show(); }},
        {"reply never comes", [this] { sim.setSilent(5003, true); }, [this] { sim.setSilent(5003, false); }},
    };
    diagno->show();
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        sim.clearLog();
        diagno->CmdStartReReadEvents->click();
        ASSERT_TRUE(WaitFor([this] { return SlotsSelected().size() >= 20; }, 20000));
        c.taglia();
        ASSERT_TRUE(WaitFor([this] { return Idle(); }, 30000));
        c.dopo();
        ExpectEnded();
        const int letti = ArchivioEventi::NumEventiLetti;
        ASSERT_LT(letti, intero.size());
        EXPECT_TRUE(segno->isVisibleTo(diagno)) << "the cut list is not marked";

        w->TimerSlowRef->stop();
        sim.clearLog();
        diagno->CmdStartReadEvents->click();
        ASSERT_TRUE(WaitFor([this] { return w->DownloadEventLog; }, 10000));
        EXPECT_FALSE(segno->isVisibleTo(diagno)) << "a running read is marked as stopped";
        ASSERT_TRUE(WaitWhileProgressing([this] { return Idle(); }, [this] { return sim.requests().size(); }));
        EXPECT_EQ(Lines(), intero);
        EXPECT_FALSE(segno->isVisibleTo(diagno)) << "the whole list is still marked";
        const std::vector<int> sel = SlotsSelected();
        ASSERT_GE(sel.size(), 2u);
        EXPECT_EQ(sel[0], log.newest());
        EXPECT_EQ(sel[1], (log.newest() - letti + 501) % 501) << "not where the cut download stopped";
        EXPECT_EQ(static_cast<int>(sel.size()) + letti, intero.size() + 3 + 1);
        ExpectEnded();
        w->TimerSlowRef->stop();
    }
    diagno->hide();
}

TEST_P(RecordsLink, DownloadShowsEveryCounterAndStatisticInTheWindowsFormats)
{
    const bool pneumatic = GetParam() == 1;
    diagno->txtAllCnt[5]->setText(QStringLiteral("stale"));
    diagno->CmdDownload->click();
    EXPECT_TRUE(diagno->txtAllCnt[5]->text().isEmpty()) << "Download clears the boxes first";
    ASSERT_TRUE(WaitFor([this] { return w->DownloadDiagno; }, 10000));
    ASSERT_TRUE(WaitFor([this] { return Idle(); }, 60000));
    EXPECT_TRUE(w->TimerSlowRef->isActive());

    for (int k = 1; k <= 42; ++k) {
        SCOPED_TRACE(k);
        const SimEventLog::Counter c = log.counter(k);
        EXPECT_EQ(diagno->txtAllCnt[static_cast<size_t>(k)]->text(), QString::number(c.count));
        const bool dated = c.count > 0 || c.date > 0;
        EXPECT_EQ(diagno->txtAllDt[static_cast<size_t>(k)]->text(), dated ? Atteso::Data(c.date) : QString());
    }
    const SimEventLog::Stats s = log.stats();
    EXPECT_EQ(diagno->TTotaldm->text(), QString::number(s.strokeDm / 10.0, 'g', 12));
    EXPECT_EQ(diagno->TinService->text(), Atteso::Durata(s.inService));
    QLineEdit* bands[6] = {diagno->T0_1, diagno->T1_25, diagno->T25_50, diagno->T50_75, diagno->T75_99, diagno->T99_100};
    for (int b = 0; b < 6; ++b)
        EXPECT_EQ(bands[b]->text(), Atteso::Durata(s.bands[static_cast<size_t>(b)]));
    EXPECT_EQ(FrmAdvanced::instance()->TKStepsM->text(), QString::number(s.motorSteps));
    EXPECT_EQ(FrmAdvanced::instance()->TKSteps->text(), QString::number(s.alignedSteps));
    EXPECT_EQ(diagno->TempMin->text(), QString::number(s.tempMin / 10.0, 'f', 1));
    EXPECT_EQ(diagno->TempMax->text(), QString::number(s.tempMax / 10.0, 'f', 1));
    EXPECT_EQ(diagno->TempMed->text(), QString::number(s.tempAvg / 10.0, 'f', 1));
    EXPECT_EQ(diagno->LblTemperature->text(), QStringLiteral("TEMPERATURE (C)"));
    const double f = pneumatic ? 100 : 10;
    EXPECT_EQ(diagno->dPMax1->text(), QString::number(s.dpUp[0] / f, 'f', pneumatic ? 2 : 1));
    EXPECT_EQ(diagno->dPMin4->text(), QString::number(s.dpDown[3] / f, 'f', pneumatic ? 2 : 1));
    EXPECT_EQ(diagno->lblDeltaPressure->text(), QStringLiteral("Max Delta Pressure (bar)"));

    // Each counter was read as its date, then its count.
    std::vector<int> order;
    for (const QByteArray& r : sim.requests())
        if (r.size() == 5 && r.endsWith('0')) {
            const int v = r.left(4).toInt(nullptr, 16);
            if (v >= 2000 && v <= 2120 && (order.empty() || order.back() != v))
                order.push_back(v);
        }
    ASSERT_EQ(order.size(), 105u);
    EXPECT_EQ(order[21], 2000);
    EXPECT_EQ(order[22], 2050);
    EXPECT_EQ(order.back(), 2091);
}

TEST_P(RecordsLink, ImperialUnitsConvertTemperatureAndDeltaPressure)
{
    w->CmbSistemaMisura->setCurrentIndex(1);
    SimEventLog::Stats s = log.stats();
    s.tempMin = 250;    // 25.0 C
    s.tempAvg = 29999;  // no average yet
    s.dpUp[0] = static_cast<int16_t>(log.pressureFactor()); // 1 bar
    log.setStats(s);
    diagno->CmdDownload->click();
    ASSERT_TRUE(WaitFor([this] { return w->DownloadDiagno; }, 10000));
    ASSERT_TRUE(WaitFor([this] { return Idle(); }, 60000));
    EXPECT_EQ(diagno->TempMin->text(), QStringLiteral("77.0"));
    EXPECT_EQ(diagno->TempMed->text(), QString());
    EXPECT_EQ(diagno->LblTemperature->text(), QStringLiteral("TEMPERATURE (F)"));
    EXPECT_EQ(diagno->dPMax1->text(), GetParam() == 1 ? QStringLiteral("14.5") : QStringLiteral("15"));
    EXPECT_EQ(diagno->lblDeltaPressure->text(), QStringLiteral("Max Delta Pressure (PSI)"));
}

TEST_P(RecordsLink, ACounterDownloadTheDeviceStopsAnsweringEndsWithAMessage)
{
    sim.setSilent(2060, true);
    diagno->CmdDownload->click();
    ASSERT_TRUE(WaitFor([this] { return w->DownloadDiagno; }, 10000));
    EXPECT_FALSE(diagno->LbContatoriParziali->isVisibleTo(diagno)) << "a running download is marked as stopped";
    ASSERT_TRUE(WaitFor([this] { return Idle(); }, 30000));
    EXPECT_TRUE(w->TimerSlowRef->isActive());
    EXPECT_EQ(Shown(), QStringList{QStringLiteral("The counter download stopped: the device did not answer.")});
    EXPECT_FALSE(diagno->txtAllCnt[10]->text().isEmpty());
    EXPECT_TRUE(diagno->txtAllCnt[11]->text().isEmpty());
    EXPECT_TRUE(diagno->LbContatoriParziali->isVisibleTo(diagno)) << "the partial counters are not marked";

    // A whole download takes the mark away.
    sim.setSilent(2060, false);
    w->TimerSlowRef->stop();
    diagno->CmdDownload->click();
    ASSERT_TRUE(WaitFor([this] { return w->DownloadDiagno; }, 10000));
    ASSERT_TRUE(WaitFor([this] { return Idle(); }, 30000));
    EXPECT_FALSE(diagno->txtAllCnt[11]->text().isEmpty());
    EXPECT_FALSE(diagno->LbContatoriParziali->isVisibleTo(diagno));
}

// A device that answers late for a while, between one and three of the
// queue's time-outs: each request is sent again before its reply comes, and
// the reply to every send still comes, in order. The delays put each reply
// halfway between two time-outs, where the port is reopened and whatever
// it holds unread is dropped, so a loaded machine cannot make the test
// depend on which comes first. Each download reads what
// the device holds, each event once, and says nothing.
TEST_P(RecordsLink, LateRepliesLeaveEveryDownloadWhole)
{
    enum class Lettura { ReReadAll, StartRead, Counters };
    struct Case {
        const char* name;
        Lettura lettura;
        int delayMs;
    };
    const Case cases[] = {
        {"re-read all, 1.5 time-outs", Lettura::ReReadAll, 1500},
        {"re-read all, 2.5 time-outs", Lettura::ReReadAll, 2500},
        {"start read, 1.5 time-outs", Lettura::StartRead, 1500},
        {"counters, 1.5 time-outs", Lettura::Counters, 1500},
        {"counters, 2.5 time-outs", Lettura::Counters, 2500},
    };
    // The device writes a few events between downloads, so that "Start Read"
    // has new ones to read back to the newest one already held.
    auto nuoviEventi = [this](int n) {
        for (int i = 0; i < n; ++i) {
            SimEventLog::Event e;
            e.code = static_cast<uint16_t>(i % 2 ? 0x4000 | 77 : 100 + i);
            e.date = log.event(log.newest()).date + 60;
            e.par1 = static_cast<uint16_t>(i);
            e.par2 = static_cast<uint16_t>(i + 1);
            log.record(e);
        }
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MsgBoxTest::Clear();
        if (c.lettura == Lettura::StartRead) {
            // What an earlier download left in the store.
            Leggi(diagno->CmdStartReReadEvents);
            w->TimerSlowRef->stop();
            nuoviEventi(12);
        }
        sim.clearLog();
        const int tardivePrima = w->m_ComDSP->RisposteTardive();
        QPushButton* button = c.lettura == Lettura::ReReadAll   ? diagno->CmdStartReReadEvents
                              : c.lettura == Lettura::StartRead ? diagno->CmdStartReadEvents
                                                                : diagno->CmdDownload;
        button->click();
        ASSERT_TRUE(WaitFor([this] { return w->DownloadEventLog || w->DownloadDiagno; }, 10000));
        ASSERT_TRUE(WaitFor([this] { return sim.requests().size() >= 4; }, 10000));
        // Late for a part of the download: eight frames sent meanwhile.
        sim.setReplyDelay(c.delayMs);
        const size_t prima = sim.requests().size();
        ASSERT_TRUE(WaitFor([&] { return sim.requests().size() >= prima + 8 || Idle(); }, 60000));
        sim.setReplyDelay(0);
        ASSERT_TRUE(WaitFor([this] { return Idle(); }, 120000));
        EXPECT_TRUE(Shown().isEmpty()) << Shown().join(" | ").toStdString();
        EXPECT_GT(w->m_ComDSP->RisposteTardive(), tardivePrima) << "no reply came late: the case tests nothing";

        if (c.lettura == Lettura::Counters) {
            EXPECT_TRUE(w->TimerSlowRef->isActive()) << "the slow refresh runs again";
            w->TimerSlowRef->stop();
            for (int k = 1; k <= 42; ++k) {
                const SimEventLog::Counter n = log.counter(k);
                EXPECT_EQ(diagno->txtAllCnt[static_cast<size_t>(k)]->text(), QString::number(n.count)) << k;
                const bool dated = n.count > 0 || n.date > 0;
                EXPECT_EQ(diagno->txtAllDt[static_cast<size_t>(k)]->text(), dated ? Atteso::Data(n.date) : QString())
                    << k;
            }
            const SimEventLog::Stats st = log.stats();
            EXPECT_EQ(diagno->TinService->text(), Atteso::Durata(st.inService));
            EXPECT_EQ(diagno->TempMed->text(), QString::number(st.tempAvg / 10.0, 'f', 1));
            EXPECT_EQ(FrmAdvanced::instance()->TKSteps->text(), QString::number(st.alignedSteps));
            continue;
        }
        // The list is the device's log, each event once, newest first.
        const QStringList expected = Atteso::Log(log);
        EXPECT_EQ(Lines(), expected);
        EXPECT_EQ(Lines().removeDuplicates(), 0);
        if (c.lettura == Lettura::ReReadAll)
            EXPECT_EQ(ArchivioEventi::NumEventiLetti, expected.size() + 3);
        else
            EXPECT_EQ(ArchivioEventi::NumEventiLetti, 13) << "the new events, then the one already held";
        ExpectEnded();
        w->TimerSlowRef->stop();
        // The late replies of the last requests are set aside too, and no
        // further request follows.
        Pump(3 * c.delayMs);
        EXPECT_FALSE(w->DownloadEventLog);
        EXPECT_EQ(Lines(), expected);
    }
}

INSTANTIATE_TEST_SUITE_P(Types, RecordsLink, ::testing::Values(1, 2),
                         [](const auto& info) { return info.param == 1 ? "Pneumatic" : "Hydraulic"; });

} // namespace
