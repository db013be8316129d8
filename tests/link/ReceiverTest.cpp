#include "LinkFixture.h"

#include <QLineEdit>
#include <functional>

namespace {

using Receiver = LinkTest;

// A reply of 232 whose checksum has a letter among its digits.
QByteArray DataWithLetterInChecksum()
{
    for (int v = 0;; ++v) {
        const QByteArray data = SimActuator::Hex(v, 4);
        const QByteArray sum = SimActuator::Checksum(SimActuator::Hex(0xE8, 4) + data);
        if (sum.contains('A') || sum.contains('B') || sum.contains('C') || sum.contains('D') ||
            sum.contains('E') || sum.contains('F'))
            return data;
    }
}

TEST_F(Receiver, ReplyShapesAreHandledAsTheLinkRequires)
{
    const QByteArray good = SimActuator::ReplyFrame(0xE8, "1234");
    struct Case {
        const char* name;
        std::function<void(SimActuator&)> fault;
        std::vector<QString> expected; // frames handed to the decoder, in order
        int crcErrors;
    };
    const QByteArray other = SimActuator::ReplyFrame(0x2BC, "0001");
    const std::vector<Case> cases = {
        {"garbage before and after",
         [](SimActuator& s) {
             s.prependToNextReply("\r\nxx#12");
             s.appendToNextReply("##zz");
         },
         {Latin(good)}, 0},
        {"$ inside a frame restarts it",
         [](SimActuator& s) { s.prependToNextReply("$00E81"); }, {Latin(good)}, 0},
        {"frame split over two chunks", [](SimActuator& s) { s.splitReplies(1); }, {Latin(good)}, 0},
        {"two frames in one chunk", [&](SimActuator& s) { s.appendToNextReply(other); },
         {Latin(good), Latin(other)}, 0},
        {"three characters: length not OK", [](SimActuator& s) { s.replaceNextReply("$1#"); }, {}, 0},
        {"four characters with 00 is an empty frame",
         [](SimActuator& s) { s.replaceNextReply("$00#"); }, {QStringLiteral("$00#")}, 0},
        {"four characters with other digits", [](SimActuator& s) { s.replaceNextReply("$01#"); },
         {}, 1},
        {"bad checksum", [](SimActuator& s) { s.corruptReplies(1); }, {}, 1},
    };
    // The queue's clock stands still within a case: a rejected reply leaves
    // its request in flight, and however slow the machine, no time-out sends
    // it again and brings a good reply in. Between cases it leaps past the
    // time within which a send may still be answered, or the next read of
    // 232 would wait for the reply the device sent in a shape that was
    // thrown away.
    qint64 now = 0;
    w->m_ComDSP->setOrologio([&now] { return now; });
    // A good frame the device sends after each reply: once it has been
    // handed over, everything before it on the line has been dealt with.
    const QByteArray marker = SimActuator::ReplyFrame(0x2BC, "0002");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sim.setData(0xE8, "1234");
        w->m_ComDSP->Reset();
        now += clsComDSP::kRispostaTardivaMs + 1;
        FrmDbgCom::instance()->ResetCnt();
        handed.clear();
        c.fault(sim);
        const size_t before = sim.requests().size();
        w->SendChar(QStringLiteral("00E80"));
        ASSERT_TRUE(WaitFor([&] { return sim.requests().size() > before; }, 30000));
        // The reply is queued by then; what it must bring is awaited, so that
        // the second half of a split reply is out before the marker.
        WaitFor([&] { return handed.size() >= c.expected.size(); }, 30000);
        sim.sendRaw(marker);
        ASSERT_TRUE(WaitFor([&] { return !handed.empty() && handed.back() == Latin(marker); }, 30000));
        handed.pop_back();
        EXPECT_EQ(handed, c.expected);
        EXPECT_EQ(CrcErrors(), c.crcErrors);
        EXPECT_EQ(w->StatoRicezione, 10);
    }
}

TEST_F(Receiver, LowerCaseChecksumDigitsAreAccepted)
{
    const QByteArray data = DataWithLetterInChecksum();
    sim.setData(0xE8, data);
    sim.setLowerCaseChecksums(true);
    w->SendChar(QStringLiteral("00E80"));
    ASSERT_TRUE(WaitFor([&] { return handed.size() == 1 && QueueIdle(); }));
    const QByteArray frame = SimActuator::ReplyFrame(0xE8, data);
    EXPECT_NE(handed[0], Latin(frame)) << "the digits were not in lower case";
    EXPECT_EQ(handed[0].toUpper(), Latin(frame));
    EXPECT_EQ(CrcErrors(), 0);
}

TEST_F(Receiver, RejectedFrameAsksForTheChainsVariableAndTheRequestIsResent)
{
    w->ProssimaVar = 2100;
    sim.corruptReplies(1);
    w->SendChar(QStringLiteral("00E80"));
    ASSERT_TRUE(WaitFor([&] { return CrcErrors() == 1; }));
    // The rejected reply finished nothing: 232 goes out again after its
    // time-out, and then the chain's variable.
    ASSERT_TRUE(WaitFor([&] { return sim.requestCount("08340") == 1; }, 5000));
    EXPECT_EQ(sim.requestCount("00E80"), 2);
    EXPECT_EQ(handedVars.front(), 0xE8);
}

TEST_F(Receiver, UploadStepsOnTheAnswerToItsWriteNotOnADamagedFrame)
{
    // Two writes: the damaged acknowledgement of the first moves nothing on;
    // the queue repeats the write and its good acknowledgement sends the
    // second.
    UploadVars::AggiungiVarUpload(0xE9, 1, 5);
    UploadVars::AggiungiVarUpload(0xEA, 1, 6);
    sim.corruptReplies(1);
    // The queue's clock moves only when the test says so: the write cannot
    // time out while the damaged frame is being looked at.
    qint64 now = 0;
    w->m_ComDSP->setOrologio([&now] { return now; });
    AvviaUpload();
    ASSERT_TRUE(WaitFor([&] { return CrcErrors() == 1; }, 30000));
    // Longer than the upload's pace, so that a step the damaged frame armed
    // would have gone out.
    Pump(w->TimerUpload->interval() + 300);
    EXPECT_EQ(sim.requestCount("00EA10006"), 0) << "a damaged frame answers no write";
    now += clsComDSP::kTimeoutMs + 1;
    ASSERT_TRUE(WaitFor([&] { return sim.requestCount("00EA10006") == 1; }, 30000));
    EXPECT_EQ(sim.requestCount("00E910005"), 2);
    EXPECT_EQ(UploadVars::EsitoUpload[0], UploadVars::Esito::Confermato);
    w->FineOperazione(5);
}

TEST_F(Receiver, LongFrameWhoseSumOverflowsDoesNotStallTheReceiver)
{
    // 300 characters of code 122 add up to far more than a 16-bit sum holds.
    const QByteArray longData(300, 'z');
    sim.replaceNextReply(SimActuator::ReplyFrame(0xE8, longData));
    sim.appendToNextReply(QByteArray("$") + QByteArray(400, 'y')); // never closed
    w->SendChar(QStringLiteral("00E80"));
    ASSERT_TRUE(WaitFor([&] { return handed.size() == 1; }));
    EXPECT_EQ(handed[0].size(), 1 + 4 + 300 + 2 + 1);
    // The receiver goes on with later frames.
    sim.sendRaw(SimActuator::ReplyFrame(0x2BC, "0005"));
    ASSERT_TRUE(WaitFor([&] { return handed.size() == 2; }));
    EXPECT_EQ(handedVars[1], 0x2BC);
    EXPECT_EQ(w->StatoRicezione, 10);
}

TEST_F(Receiver, BurstLargerThanTheReadBufferArrivesWhole)
{
    w->SendChar(QStringLiteral("00E80")); // first frame: receive announcements on
    ASSERT_TRUE(WaitFor([&] { return handed.size() == 1 && QueueIdle(); }));
    QByteArray burst(25000, 'q');
    burst += SimActuator::ReplyFrame(0x2BC, "0009");
    sim.sendRaw(burst);
    ASSERT_TRUE(WaitFor([&] { return handed.size() == 2; }));
    EXPECT_EQ(handedVars[1], 0x2BC);
    EXPECT_GE(FrmDbgCom::Value(FrmDbgCom::instance()->TInpBufMax), 1);
}

TEST_F(Receiver, DebugWindowShowsInputAndCounters)
{
    FrmDbgCom* dbg = FrmDbgCom::instance();
    w->SendChar(QStringLiteral("00E80"));
    ASSERT_TRUE(WaitFor([&] { return handed.size() == 1 && QueueIdle(); }));
    const int shown = FrmDbgCom::Value(dbg->TInpBuf);
    EXPECT_GT(shown, 0);
    EXPECT_GE(FrmDbgCom::Value(dbg->TInpBufMax), shown);
    // A hidden window's text box is filled when the window is shown.
    EXPECT_TRUE(dbg->TBuffer->text().isEmpty());
    dbg->show();
    EXPECT_EQ(dbg->TBuffer->text().size(), shown);
    EXPECT_TRUE(dbg->TBuffer->text().startsWith(QStringLiteral("$00E8"))) << dbg->TBuffer->text().toStdString();

    // While shown it follows every pass.
    sim.corruptReplies(2);
    w->SendChar(QStringLiteral("00E90"));
    ASSERT_TRUE(WaitFor([&] { return CrcErrors() == 2; }, 30000));
    EXPECT_TRUE(dbg->TBuffer->text().contains(QStringLiteral("$00E9"))) << dbg->TBuffer->text().toStdString();
    // Closing with the close box only hides it; the counters stay.
    dbg->close();
    EXPECT_FALSE(dbg->isVisible());
    EXPECT_EQ(CrcErrors(), 2);
    dbg->TErrCnt->setText(QStringLiteral("4"));
    dbg->TEvent->setText(QStringLiteral("x"));
    dbg->ResetCnt();
    EXPECT_EQ(CrcErrors(), 0);
    EXPECT_EQ(FrmDbgCom::Value(dbg->TErrCnt), 0);
    EXPECT_EQ(FrmDbgCom::Value(dbg->TInpBufMax), 0);
    EXPECT_TRUE(dbg->TEvent->text().isEmpty());
}

TEST_F(Receiver, DebugWindowNeverShowsTheDevicePassword)
{
    // The first half of the device password, "WXYZ", as the device sends it.
    sim.setData(156, "57585958");
    sim.setData(157, "5A000000");
    FrmDbgCom::instance()->show();
    // Every text the buffer box is given, not only those a look finds: a
    // busy machine must not hide one.
    QStringList seen;
    QLineEdit* buffer = FrmDbgCom::instance()->TBuffer;
    const QMetaObject::Connection guarda =
        QObject::connect(buffer, &QLineEdit::textChanged, [&](const QString& t) { seen << t; });
    w->SendChar(QStringLiteral("009C0"));
    w->SendChar(QStringLiteral("009D0"));
    const bool fatto = WaitFor([&] { return handed.size() == 2 && QueueIdle(); });
    QObject::disconnect(guarda);
    ASSERT_TRUE(fatto);
    for (const QString& text : seen) {
        EXPECT_FALSE(text.contains(QStringLiteral("57585958"))) << text.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("5A000000"))) << text.toStdString();
    }
    EXPECT_TRUE(seen.join(QString()).contains(QStringLiteral("$009C"))) << "the frames were shown";
}

} // namespace
