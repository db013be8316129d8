// Requests that the device takes as commands although they are reads:
// the queue sends them once and reports a lost reply instead of resending.
#include "LinkFixture.h"

namespace {

using SendOnce = LinkTest;

TEST_F(SendOnce, LostReplyIsReportedAndNeverResentWhileOrdinaryReadsAreRetried)
{
    sim.setSilent(236, true);
    sim.setSilent(232, true);
    w->SendChar(QStringLiteral("00EC0"), true); // reset to default
    w->SendChar(QStringLiteral("00E80"));       // an ordinary read
    w->SendChar(QStringLiteral("00E90"));
    ASSERT_TRUE(WaitFor([&] { return QueueIdle() && handedVars.size() == 1; }, 15000));

    EXPECT_EQ(sim.requestCount("00EC0"), 1);
    EXPECT_EQ(sim.requestCount("00E80"), clsComDSP::kTransmissions);
    EXPECT_EQ(handedVars[0], 233);
    const auto& shown = MsgBoxTest::Log();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_TRUE(shown[0].text.contains(QStringLiteral("00EC0")));
    EXPECT_TRUE(shown[0].text.contains(QStringLiteral("not sent again")));
}

TEST_F(SendOnce, AnsweredCommandCompletesLikeAnyRequest)
{
    w->SendChar(QStringLiteral("00DD0"), true); // encoder reset
    ASSERT_TRUE(WaitFor([&] { return QueueIdle() && handedVars.size() == 1; }));
    EXPECT_EQ(sim.requestCount("00DD0"), 1);
    EXPECT_TRUE(MsgBoxTest::Log().empty());
}

} // namespace
