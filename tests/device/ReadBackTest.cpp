#include "DecoderFixture.h"
#include "link/StatoDispositivo.h"

#include <vector>

namespace {

using ReplyFrames::Fields;

// The read-back list of firmware 5.25 to 5.27, written out from the
// firmware's table of variables.
std::vector<int> Lista527()
{
    std::vector<int> v{111};
    auto run = [&v](int a, int b) {
        for (int i = a; i <= b; ++i)
            v.push_back(i);
    };
    run(51, 110);
    run(113, 117);
    run(119, 153);
    run(156, 193);
    run(251, 257);
    run(260, 266);
    run(509, 512);
    v.push_back(267);
    run(801, 808);
    run(268, 273);
    v.push_back(194);
    return v;
}

class ReadBackTest : public DecoderTest {
protected:
    // What the device answers: its firmware version, its system type, and 0
    // for everything else.
    int Valore(int var) const
    {
        if (var == 118)
            return version;
        if (var == 153)
            return 1;
        return 0;
    }

    // Answers every request of the read-back until it ends (or `limit`
    // replies); `skip` is a variable the device never answers, reported by
    // the queue as given up. Returns the variables asked for, in order,
    // with the queue's duplicate requests folded.
    std::vector<int> Walk(int skip = -1, int limit = 400)
    {
        std::vector<int> asked;
        int answered = 0;
        while (w->RefreshAllParameters && answered < limit && !requests.isEmpty()) {
            const int var = VarOf(requests.last());
            if (asked.empty() || asked.back() != var)
                asked.push_back(var);
            const int bar = FrmWait::instance()->ProgressBarWait->value();
            if (var == skip) {
                const qsizetype before = requests.size();
                w->RichiestaFallita(var);
                EXPECT_TRUE(WaitFor([&] {
                    return requests.size() > before || !w->RefreshAllParameters;
                }));
            } else if (var >= 108 && var <= 110) {
                Feed(Fields(var, {0, 0})); // digital-output words: eight digits
            } else {
                Feed(Fields(var, {Valore(var)}));
            }
            EXPECT_GE(FrmWait::instance()->ProgressBarWait->value(), bar) << "after " << var;
            ++answered;
        }
        return asked;
    }

    void Start()
    {
        General::TipoAppli = 1;
        General::VersioneDSP = version; // what the version branch stores from 118
        Feed(Fields(50, {0}));
        ASSERT_TRUE(w->RefreshAllParameters);
        ASSERT_FALSE(requests.isEmpty());
        EXPECT_EQ(requests.first(), QStringLiteral("00760"));
        EXPECT_FALSE(StatoNoto().ParametriNoti());
    }

    int version = 527;
};

TEST_F(ReadBackTest, WalksTheListOfTheFirmwareVersionInOrderAndEndsWithDownloadOk)
{
    Start();
    const std::vector<int> asked = Walk();
    std::vector<int> expected{118};
    for (int v : Lista527())
        expected.push_back(v);
    EXPECT_EQ(asked, expected);
    EXPECT_FALSE(w->RefreshAllParameters);
    EXPECT_EQ(FrmWait::instance()->ProgressBarWait->value(), 100);
    EXPECT_EQ(FrmWait::instance()->Label1->text(), QStringLiteral("194"));
    EXPECT_EQ(frmOK::instance()->LblStato->text(), QStringLiteral("Download ok"));
    EXPECT_TRUE(frmOK::instance()->isVisible());
    EXPECT_TRUE(frmOK::instance()->UscitaATempo);
    EXPECT_FALSE(FrmWait::instance()->isVisible());
    EXPECT_EQ(General::OrigineDati, 1);
    EXPECT_TRUE(StatoNoto().ParametriNoti());
    EXPECT_TRUE(MsgBoxTest::Log().empty());

    // The handlers stay held off until a reply is decoded outside the
    // read-back.
    EXPECT_TRUE(General::AggiornamentoInCorso);
    Feed(Fields(850, {100, 100, 0, 0, 0, 0}));
    EXPECT_FALSE(General::AggiornamentoInCorso);
}

TEST_F(ReadBackTest, ProgressFollowsThePositionInTheList)
{
    version = 450;
    Start();
    Feed(Fields(118, {version}));
    // Entry 160 of the 168 entries is variable 801.
    for (int i = 0; i < 300 && w->RefreshAllParameters; ++i) {
        const int var = VarOf(requests.last());
        Feed(Fields(var, {0}));
        if (var == 801) {
            EXPECT_EQ(FrmWait::instance()->ProgressBarWait->value(), 95);
            break;
        }
    }
    // Variable 268 is not read by these versions.
    for (const QString& r : requests)
        EXPECT_NE(VarOf(r), 268);
}

TEST_F(ReadBackTest, OldFirmwareEndsRightAfterTheVersionEveryTime)
{
    version = 399;
    for (int run = 0; run < 2; ++run) {
        requests.clear();
        frmOK::instance()->LblStato->clear();
        Start();
        EXPECT_EQ(Walk(), std::vector<int>({118})) << "run " << run;
        EXPECT_EQ(frmOK::instance()->LblStato->text(), QStringLiteral("Download ok"));
        EXPECT_EQ(Download::NumDownload, 1);
    }
}

TEST_F(ReadBackTest, AReplyOutsideTheListAsksAgainForTheFirstUnreadEntry)
{
    Start();
    Feed(Fields(118, {version}));
    ASSERT_EQ(VarOf(requests.last()), 111);
    const int bar = FrmWait::instance()->ProgressBarWait->value();
    const qsizetype before = requests.size();
    Feed(Fields(700, {0}));
    ASSERT_EQ(requests.size(), before + 1);
    EXPECT_EQ(VarOf(requests.last()), 111);
    EXPECT_EQ(FrmWait::instance()->ProgressBarWait->value(), bar);
    // A reply to a later entry marks it: it is skipped when its turn comes.
    Feed(Fields(51, {0}));
    Feed(Fields(111, {2}));
    EXPECT_EQ(VarOf(requests.last()), 52);
}

TEST_F(ReadBackTest, AnUnansweredVariableIsSkippedNamedAtTheEndAndTheReadBackEnds)
{
    Start();
    std::vector<int> asked = Walk(53);
    EXPECT_FALSE(w->RefreshAllParameters);
    // The variable after it was asked for next, and the list went on to its end.
    auto it = std::find(asked.begin(), asked.end(), 53);
    ASSERT_NE(it, asked.end());
    EXPECT_EQ(*(it + 1), 54);
    EXPECT_EQ(asked.back(), 194);
    // Not "ok": the notice stays, and names the parameter as the windows
    // do, in the one box of the ending.
    EXPECT_EQ(frmOK::instance()->LblStato->text(), QStringLiteral("Download incomplete"));
    EXPECT_FALSE(frmOK::instance()->UscitaATempo);
    const QString dettagli = frmOK::instance()->LblDettagli->text();
    EXPECT_TRUE(dettagli.startsWith(QStringLiteral("The read-back is incomplete.")));
    EXPECT_TRUE(dettagli.endsWith(QStringLiteral("\nKp Stem Out (53)"))) << dettagli.toStdString();
    EXPECT_TRUE(MsgBoxTest::Log().empty());
    // What was not read leaves the device's state unknown.
    EXPECT_FALSE(StatoNoto().ParametriNoti());
}

TEST_F(ReadBackTest, AReplyThatFailsToDecodeIsSkippedAndNamedAtTheEnd)
{
    Start();
    std::vector<int> asked;
    for (int i = 0; i < 400 && w->RefreshAllParameters && !requests.isEmpty(); ++i) {
        const int var = VarOf(requests.last());
        if (asked.empty() || asked.back() != var)
            asked.push_back(var);
        if (var == 108) {
            // Four digits where the digital-output word needs eight.
            const qsizetype before = requests.size();
            Feed(Fields(108, {0}));
            ASSERT_TRUE(WaitFor([&] { return requests.size() > before; }));
        } else if (var >= 109 && var <= 110) {
            Feed(Fields(var, {0, 0}));
        } else {
            Feed(Fields(var, {Valore(var)}));
        }
    }
    EXPECT_FALSE(w->RefreshAllParameters);
    auto it = std::find(asked.begin(), asked.end(), 108);
    ASSERT_NE(it, asked.end());
    EXPECT_EQ(*(it + 1), 109);
    EXPECT_EQ(asked.back(), 194);
    EXPECT_EQ(frmOK::instance()->LblStato->text(), QStringLiteral("Download incomplete"));
    EXPECT_TRUE(MsgBoxTest::Log().empty()) << "one ending, one notice";
    EXPECT_TRUE(frmOK::instance()->LblDettagli->text().endsWith(QStringLiteral("\nDigital Output 1 (108)")))
        << frmOK::instance()->LblDettagli->text().toStdString();
    EXPECT_FALSE(StatoNoto().ParametriNoti());
}

TEST_F(ReadBackTest, TheLastUnansweredVariableEndsTheReadBack)
{
    Start();
    Walk(194);
    EXPECT_FALSE(w->RefreshAllParameters);
    EXPECT_EQ(FrmWait::instance()->ProgressBarWait->value(), 100);
    EXPECT_TRUE(MsgBoxTest::Log().empty()) << "one ending, one notice";
    EXPECT_TRUE(frmOK::instance()->LblDettagli->text().endsWith(QStringLiteral("\nSignal Fail Time (194)")))
        << frmOK::instance()->LblDettagli->text().toStdString();
    // Ended outside the decoder: nothing holds the handlers off.
    EXPECT_FALSE(General::AggiornamentoInCorso);
}

TEST_F(ReadBackTest, AGivenUpRequestOutsideAReadBackChangesNothing)
{
    w->RichiestaFallita(111);
    Pump(50);
    EXPECT_TRUE(requests.isEmpty());
    EXPECT_TRUE(frmOK::instance()->LblStato->text().isEmpty());
    Start();
    const qsizetype before = requests.size();
    w->RichiestaFallita(700); // not in the list
    Pump(50);
    EXPECT_EQ(requests.size(), before);
    EXPECT_TRUE(w->RefreshAllParameters);
}

} // namespace
