#include "LinkFixture.h"
#include "ModalSupport.h"
#include "link/FrmSelezione.h"
#include "common/Conversions.h"
#include "records/FrmDiagno.h"
#include "SimEventLog.h"

#include <QLineEdit>

#include <algorithm>
#include <chrono>

namespace {

using Queue = LinkTest;

TEST_F(Queue, ReadAndWriteGoOutAsByteExactFrames)
{
    // The read of variable 232: codes of "00E80" add up to 269, checksum 0D.
    w->SendChar(QStringLiteral("00E80"));
    ASSERT_TRUE(WaitFor([&] { return QueueIdle() && handed.size() == 1; }));
    // A write of -2: "00E81FFFE" adds up to 549, checksum 25.
    w->SendChar(QStringLiteral("00E81") + HexWord(-2));
    ASSERT_TRUE(WaitFor([&] { return QueueIdle() && handed.size() == 2; }));

    const auto frames = sim.frames();
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0], QByteArray("\x05" "00E80" "0D\r"));
    EXPECT_EQ(frames[1], QByteArray("\x05" "00E81FFFE" "25\r"));
    EXPECT_EQ(sim.word(232), -2);
    // The reply to the read, then the acknowledgement naming 232.
    EXPECT_EQ(handedVars[0], 232);
    EXPECT_EQ(handed[1], Latin(SimActuator::ReplyFrame(0, "00E8")));
    EXPECT_EQ(clsComDSP::Frame(QStringLiteral("00E80")), QStringLiteral("\x05" "00E80" "0D\r"));
}

TEST_F(Queue, SameTextWaitingOrInFlightIsSentOnce)
{
    sim.setReplyDelay(300);
    w->SendChar(QStringLiteral("00E80"));
    w->SendChar(QStringLiteral("00E80")); // waiting
    ASSERT_TRUE(WaitFor([&] { return sim.requestCount("00E80") == 1; }));
    w->SendChar(QStringLiteral("00E80")); // in flight
    w->SendChar(QStringLiteral("00E810005"));
    w->SendChar(QStringLiteral("00E810006")); // another value: another request
    w->SendChar(QStringLiteral("00E810005"));
    ASSERT_TRUE(WaitFor([&] { return QueueIdle() && handed.size() == 3; }));
    AfterEarlierReplies();
    EXPECT_EQ(handed.size(), 3u);
    EXPECT_EQ(sim.requestCount("00E80"), 1);
    EXPECT_EQ(sim.requestCount("00E810005"), 1);
    EXPECT_EQ(sim.requestCount("00E810006"), 1);
    EXPECT_EQ(sim.requests().size(), 3u + 1u) << "three requests and the closing read";
    // Once finished, the same read may be asked again.
    w->SendChar(QStringLiteral("00E80"));
    EXPECT_TRUE(WaitFor([&] { return sim.requestCount("00E80") == 2; }));
}

TEST_F(Queue, SilentDeviceGetsThreeTransmissionsWithThePortReopenedThenTheNextRequest)
{
    sim.setSilent(0xE8, true);
    const int opened = w->MSComDSP->NumeroAperture();
    w->SendChar(QStringLiteral("00E80"));
    w->SendChar(QStringLiteral("00E90"));
    ASSERT_TRUE(WaitFor([&] { return handed.size() == 1; }, 15000));

    const auto log = sim.requestLog();
    ASSERT_EQ(log.size(), 4u);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(log[static_cast<size_t>(i)].first, QByteArray("00E80"));
    EXPECT_EQ(log[3].first, QByteArray("00E90"));
    // From a moment before the earlier send came to the reading of the
    // later one: never shorter than the time between the two sends, however
    // late a busy machine lets the device read them.
    const auto nonPrima = sim.requestNotBefore();
    ASSERT_EQ(nonPrima.size(), log.size());
    using std::chrono::milliseconds;
    for (size_t i = 1; i < log.size(); ++i)
        EXPECT_GE(std::chrono::duration_cast<milliseconds>(log[i].second - nonPrima[i - 1]).count(), 900)
            << "sent again before its time-out";
    // Reopened at each of the three time-outs.
    EXPECT_EQ(w->MSComDSP->NumeroAperture(), opened + 3);
    EXPECT_TRUE(w->MSComDSP->PortOpen());
    EXPECT_EQ(handedVars[0], 0xE9);
    EXPECT_TRUE(WaitFor([&] { return QueueIdle(); }));
}

TEST_F(Queue, LateReplyFinishesNothing)
{
    sim.setSilent(0xE8, true);
    sim.setReplyDelay(600);
    w->SendChar(QStringLiteral("00E80"));
    w->SendChar(QStringLiteral("00E90"));
    // 232 is given up; 233 goes out. Its reply is on its way when the reply
    // to 232 comes, far too late.
    ASSERT_TRUE(WaitFor([&] { return sim.requestCount("00E90") == 1; }, 15000));
    sim.sendRaw(SimActuator::ReplyFrame(0xE8, "0007"));
    ASSERT_TRUE(WaitFor([&] { return handed.size() == 1; }));
    EXPECT_EQ(handedVars[0], 0xE8);
    EXPECT_EQ(w->m_ComDSP->VariabileInVolo(), 0xE9) << "a late reply finished the request in flight";
    ASSERT_TRUE(WaitFor([&] { return handed.size() == 2 && QueueIdle(); }));
    EXPECT_EQ(handedVars[1], 0xE9);
    EXPECT_EQ(sim.requestCount("00E90"), 1);
    EXPECT_EQ(sim.requestCount("00E80"), 3);
}

// A reply later than the time-out but within the three sends: the request
// went twice, and the device answers both sends. The first reply finishes
// it and is decoded; the second is set aside, also when the same read is
// asked again meanwhile, which waits for its own reply. The device answers
// the second send as soon as another frame reaches it: were the new read
// sent while that reply was due, the reply would come right after it, just
// when the new read's own answer could, and nothing in it tells the two
// apart.
TEST_F(Queue, ALateReplyCountsOnceAndNeverForTheNextRequestOfItsVariable)
{
    QLineEdit* box = FrmDiagno::instance()->TempMin; // what a reply of 2104 shows
    if (w->CmbSistemaMisura->count() == 0)
        w->CmbSistemaMisura->addItems({QStringLiteral("Metric"), QStringLiteral("Imperial")});
    w->CmbSistemaMisura->setCurrentIndex(0);
    QStringList shown;
    const auto watch = QObject::connect(box, &QLineEdit::textChanged, box, [&](const QString& t) { shown << t; });
    box->clear();
    shown.clear();
    auto minimo = [this](int16_t decimi) {
        SimEventLog::Stats st = sim.eventLog().stats();
        st.tempMin = decimi;
        sim.eventLog().setStats(st);
    };
    minimo(100);
    sim.setReplyDelay(1500);
    w->SendChar(QStringLiteral("08380"));
    ASSERT_TRUE(WaitFor([&] { return !shown.isEmpty(); }, 15000));
    ASSERT_GE(sim.requestCount("08380"), 2) << "the reply came before the time-out";
    // The device's value changes; the same read goes again.
    minimo(200);
    box->clear();
    shown.clear();
    sim.hurryRepliesOnNextRequests(1);
    w->SendChar(QStringLiteral("08380"));
    // The first read's second reply is set aside and the second read ends
    // with its own. Each send is answered once, two replies are taken, and
    // the rest are set aside, save those the port's reopening at a time-out
    // dropped on the line: never more set aside than that.
    ASSERT_TRUE(WaitFor([&] { return QueueIdle() && !shown.isEmpty() && w->m_ComDSP->RisposteTardive() >= 1; },
                        20000))
        << w->m_ComDSP->RisposteTardive() << " of " << sim.requestCount("08380") << " set aside; shown: "
        << shown.join(QStringLiteral(", ")).toStdString();
    AfterEarlierReplies();
    // The closing read waits behind the slow replies and may time out too:
    // each time it goes again, its first answer may come late as well.
    EXPECT_LE(w->m_ComDSP->RisposteTardive(),
              sim.requestCount("08380") - 2 + sim.requestCount(kClosingRead) - 1);
    EXPECT_EQ(shown, QStringList{QStringLiteral("20.0")}) << "the late reply of the first read stood for the second";
    QObject::disconnect(watch);
}

// One reply lost on the line: the request goes once more and its reply
// finishes it. That reply may have been the first send's, the re-send's
// still to come: the next read of the variable waits until the re-send can
// no longer be answered, nothing else being asked meanwhile. The reads
// that follow are each answered once: no reply is taken for the re-send's,
// and none waits for a time-out.
TEST_F(Queue, OneLostReplyCostsOneResend)
{
    constexpr int kReads = 6;
    sim.dropReplies(1);
    for (int i = 0; i < kReads; ++i) {
        w->SendChar(QStringLiteral("00E80"));
        ASSERT_TRUE(WaitFor([&] { return QueueIdle() && handed.size() == static_cast<size_t>(i + 1); }, 15000))
            << "read " << i + 1;
    }
    AfterEarlierReplies();
    EXPECT_EQ(sim.requestCount("00E80"), kReads + 1);
    EXPECT_EQ(w->m_ComDSP->RisposteTardive(), 0);
    EXPECT_EQ(handed.size(), static_cast<size_t>(kReads));
}

// A read held back because its variable's re-send may still be answered
// lets the requests queued after it go. The device answers in order, so
// the answer to one of them, sent after the re-send, shows that the
// re-send will not be answered any more: the held read goes next.
TEST_F(Queue, AReadHeldForItsVariablesLateReplyLetsTheOthersPass)
{
    sim.dropReplies(1);
    w->SendChar(QStringLiteral("00E80"));
    ASSERT_TRUE(WaitFor([&] { return QueueIdle() && handed.size() == 1; }));
    w->SendChar(QStringLiteral("00E80"));
    w->SendChar(QStringLiteral("00E90"));
    ASSERT_TRUE(WaitFor([&] { return QueueIdle() && handed.size() == 3; }));
    AfterEarlierReplies();
    const std::vector<QByteArray> sent{"00E80", "00E80", "00E90", "00E80", "00990"}; // and the closing read
    EXPECT_EQ(sim.requests(), sent);
    EXPECT_EQ(handedVars, (std::vector<int32_t>{0xE8, 0xE9, 0xE8}));
    EXPECT_EQ(w->m_ComDSP->RisposteTardive(), 0);
}

TEST_F(Queue, AcknowledgementFinishesOnlyTheWriteItNames)
{
    // The device acknowledges a write of 232 as if it were 233: the request
    // stays in flight until the real acknowledgement of the retransmission.
    sim.replaceNextReply(SimActuator::ReplyFrame(0, "00E9"));
    w->SendChar(QStringLiteral("00E810001"));
    ASSERT_TRUE(WaitFor([&] { return handed.size() == 1; }));
    EXPECT_EQ(w->m_ComDSP->VariabileInVolo(), 0xE8);
    ASSERT_TRUE(WaitFor([&] { return QueueIdle(); }, 5000));
    EXPECT_EQ(sim.requestCount("00E810001"), 2);
}

TEST_F(Queue, FullQueueDropsThe51stRequest)
{
    std::vector<QByteArray> texts;
    for (int v = 0; v < 51; ++v)
        texts.push_back(SimActuator::Hex(1000 + v, 4) + "0");
    for (const auto& t : texts)
        w->SendChar(Latin(t));
    EXPECT_EQ(w->m_ComDSP->Attese(), 50);
    ASSERT_TRUE(WaitFor([&] { return QueueIdle(); }, 10000));
    EXPECT_EQ(sim.requests().size(), 50u);
    EXPECT_EQ(sim.requestCount(texts.back()), 0);
}

TEST_F(Queue, TimeOfDayPlaysNoPart)
{
    // Stamps taken just before and just after what would be midnight: the
    // queue keeps its order and sees no time-out.
    qint64 offset = 86399900; // milliseconds since midnight, 100 ms before it
    QElapsedTimer real;
    real.start();
    w->m_ComDSP->setOrologio([&] { return offset + real.elapsed(); });
    sim.setReplyDelay(150);
    w->SendChar(QStringLiteral("00E80"));
    ASSERT_TRUE(WaitFor([&] { return sim.requestCount("00E80") == 1; }));
    offset += 200; // now past midnight
    w->SendChar(QStringLiteral("00E90"));
    ASSERT_TRUE(WaitFor([&] { return QueueIdle() && handed.size() == 2; }));
    const auto req = sim.requests();
    ASSERT_EQ(req.size(), 2u);
    EXPECT_EQ(req[0], QByteArray("00E80"));
    EXPECT_EQ(req[1], QByteArray("00E90"));
}

TEST_F(Queue, SendCharFilters)
{
    struct Case {
        const char* name;
        int16_t statoPorta, origine, mCom;
        bool graf;
        const char* text;
        bool queued;
    } cases[] = {
        {"port never opened", -1, 1, 0, false, "00E80", false},
        {"data from a file", 0, 2, 0, false, "00E80", false},
        {"HART link", 0, 1, 1, false, "00E80", false},
        {"graph: other variable", 0, 1, 0, true, "00E80", false},
        {"graph: 225 passes", 0, 1, 0, true, "00E12000101F4", true},
        {"graph: 151 passes", 0, 1, 0, true, "00970", true},
        {"plain read", 0, 1, 0, false, "00E80", true},
    };
    w->TimerComDSP->stop();
    for (const auto& c : cases) {
        w->m_ComDSP->Reset();
        General::StatoPorta = c.statoPorta;
        General::OrigineDati = c.origine;
        General::MCom = c.mCom;
        w->GrafInCorso = c.graf;
        w->SendChar(QString::fromLatin1(c.text));
        EXPECT_EQ(w->m_ComDSP->Attese() == 1, c.queued) << c.name;
        w->TimerComDSP->stop();
    }
    w->GrafInCorso = false;
    General::MCom = 0;
    General::StatoPorta = 0;
    General::OrigineDati = 1;
    w->m_ComDSP->Reset();
}

TEST_F(Queue, NumberThatIsNotPositiveIsNeverSentAndItsSlotReused)
{
    for (int i = 0; i < clsComDSP::kSlots; ++i)
        w->SendChar(QStringLiteral("8%1").arg(i, 3, 10, QLatin1Char('0')) + QStringLiteral("0"));
    w->SendChar(QStringLiteral("00000"));
    w->SendChar(QStringLiteral("00E80"));
    ASSERT_TRUE(WaitFor([&] { return QueueIdle() && handed.size() == 1; }));
    const auto req = sim.requests();
    ASSERT_EQ(req.size(), 1u);
    EXPECT_EQ(req[0], QByteArray("00E80"));
}

TEST_F(Queue, SteadyStreamOfRequestsDoesNotHoldTheSenderBack)
{
    // Asking again and again (dropped as duplicates) must not keep pushing
    // the sender's next tick away.
    w->SendChar(QStringLiteral("00E80"));
    QElapsedTimer t;
    t.start();
    while (sim.requestCount("00E80") == 0 && t.elapsed() < 3000) {
        w->SendChar(QStringLiteral("00E80"));
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(sim.requestCount("00E80"), 1);
}

TEST_F(Queue, SendNextVarAsksForTheChainsNextVariable)
{
    w->ProssimaVar = 0;
    w->SendNextVar();
    EXPECT_EQ(w->m_ComDSP->Attese(), 0);
    w->ProssimaVar = 2100;
    w->SendNextVar();
    // A loaded machine may see the request resent after its time-out.
    EXPECT_TRUE(WaitFor([&] { return sim.requestCount("08340") >= 1; }, 20000));
}

TEST(QueueWithoutPort, PortTheLibraryRefusedEndsTheProgramWhenTheFirstFrameIsDue)
{
    General::Reset();
    MsgBoxTest::Enable();
    MsgBoxTest::Clear();
    int ended = 0;
    SetTerminaProgrammaHandler([&](int) { ++ended; });
    frmMain* w = frmMain::instance();
    General::MCom = 0;
    General::PortCom = 200; // maps to no device
    w->CreaCodaAltaVelocita();
    w->InizializzaSeriale();
    EXPECT_EQ(General::StatoPorta, 0) << "a refused port still counts as set up";
    EXPECT_FALSE(w->MSComDSP->PortOpen());
    EXPECT_FALSE(w->PortaAperta());
    // The engineer closes the choice of another port.
    UtenteModale utente(Risponde<FrmSelezione>([](FrmSelezione& d) { d.CmdAnnulla->click(); }));
    w->SendChar(QStringLiteral("00E80"));
    EXPECT_TRUE(WaitFor([&] { return ended > 0; }));
    Pump(100);
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(utente.Aperte.size(), 1);
    ASSERT_FALSE(MsgBoxTest::Log().empty());
    EXPECT_TRUE(MsgBoxTest::Log().front().text.startsWith(QStringLiteral("Com Port Error")));
    w->RilasciaLinkAltaVelocita();
    SetTerminaProgrammaHandler(nullptr);
    General::Reset();
}

} // namespace
