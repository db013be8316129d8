/*
 * Feeds single reply frames to the decoder and checks what it does around the branches of the
 * variables. A reply can move ProssimaVar, the variable a running chain expects next, and the
 * tests follow this for the diagnostic and the event chain. They start the operation first and
 * then set ProssimaVar, since a reply with no chain running sets it to 0. The others cover failed
 * decoding, short frames, replies during an upload and the frame lengths accepted for the trend,
 * and watch that General::AggiornamentoInCorso is left as it should be.
 */
#include "DecoderFixture.h"

#include "chart/FrmGraf.h"
#include "mainwindow/frmMain.h"

namespace {

using ReplyFrames::Ack;
using ReplyFrames::Fields;
using ReplyFrames::Frame;

TEST_F(DecoderTest, AcknowledgementOf800MeansNoFugitiveEmission)
{
    // Starting from 1 makes the 0 below the work of the acknowledgement.
    General::FugitiveEmission = 1;
    Feed(Ack(800));
    EXPECT_EQ(General::FugitiveEmission, 0);
    EXPECT_FALSE(General::AggiornamentoInCorso);
    // Any other acknowledgement leaves it.
    General::FugitiveEmission = 1;
    Feed(Ack(801));
    EXPECT_EQ(General::FugitiveEmission, 1);
}

struct ChainStep {
    int expected;   // ProssimaVar before the reply
    int reply;      // acknowledged variable
    int next;       // ProssimaVar after it
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ChainStep; it makes a failing step readable as "2100_2100".
void PrintTo(const ChainStep& c, std::ostream* os)
{
    *os << c.expected << "_" << c.reply;
}

class DiagnoChain : public DecoderTest, public ::testing::WithParamInterface<ChainStep> {};

TEST_P(DiagnoChain, AnAcknowledgementAdvancesItLikeAReply)
{
    w->IniziaOperazione(3);
    w->ProssimaVar = GetParam().expected;
    Feed(Ack(GetParam().reply));
    EXPECT_EQ(w->ProssimaVar, GetParam().next);
    // The operation stays on while there is a next variable and ends with the step to 0.
    EXPECT_EQ(w->DownloadDiagno, GetParam().next != 0);
}

// The values take the joints of the chain: 2100 counts up to 2120, then 2000 begins pairs in which
// each variable is followed by the one 50 higher, as in 2040, 2090, 2041, 2091. After 2091 comes
// 0, the end.
INSTANTIATE_TEST_SUITE_P(Steps, DiagnoChain,
                         ::testing::Values(ChainStep{2100, 2100, 2101}, ChainStep{2119, 2119, 2120},
                                           ChainStep{2120, 2120, 2000}, ChainStep{2000, 2000, 2050},
                                           ChainStep{2050, 2050, 2001}, ChainStep{2040, 2040, 2090},
                                           ChainStep{2090, 2090, 2041}, ChainStep{2041, 2041, 2091},
                                           ChainStep{2091, 2091, 0}, ChainStep{2095, 2095, 2091},
                                           // A reply the chain does not expect leaves it.
                                           ChainStep{2101, 2105, 2101}));

TEST_F(DecoderTest, AReplyWithoutABranchStillRunsTheStepsAfter)
{
    w->IniziaOperazione(3);
    // The chain moves on from 2500 to 2091, the same last step that 2095 leads to.
    w->ProssimaVar = 2500;
    Feed(Fields(2500, {1}));
    EXPECT_EQ(w->ProssimaVar, 2091);
    // With no chain running the expected variable is dropped.
    w->IniziaOperazione(0);
    Feed(Fields(2500, {1}));
    EXPECT_EQ(w->ProssimaVar, 0);
    EXPECT_FALSE(General::AggiornamentoInCorso);
}

// The reply is both the expected and the acknowledged variable; the other two inputs are set in
// ArchivioEventi before the frame is fed.
struct EventStep {
    int reply;
    bool conParametri;
    int indice;
    int next;
};

void PrintTo(const EventStep& e, std::ostream* os)
{
    *os << e.reply << (e.conParametri ? "_par_" : "_" ) << e.indice;
}

class EventChain : public DecoderTest, public ::testing::WithParamInterface<EventStep> {};

TEST_P(EventChain, FollowsTheEventAndItsIndex)
{
    const EventStep s = GetParam();
    ArchivioEventi::EventoConParametri = s.conParametri;
    ArchivioEventi::IndiceEventoCorrente = s.indice;
    w->IniziaOperazione(8);
    w->ProssimaVar = s.reply;
    Feed(Ack(s.reply));
    EXPECT_EQ(w->ProssimaVar, s.next);
}

// Pairs of rows sit on either side of a condition. 5002 goes on at index 500 and stops at 501;
// 5003 goes on with parameters and index 3, but stops without parameters or at index -1. For 5004
// index 0 still counts as valid.
INSTANTIATE_TEST_SUITE_P(Steps, EventChain,
                         ::testing::Values(EventStep{5000, false, 3, 0}, EventStep{5001, false, 3, 5002},
                                           EventStep{5002, false, 500, 5003},
                                           EventStep{5002, false, 501, 0},
                                           EventStep{5003, true, 3, 5004}, EventStep{5003, false, 3, 0},
                                           EventStep{5003, true, -1, 0}, EventStep{5004, true, 0, 5005},
                                           EventStep{5004, false, 0, 0}, EventStep{5005, true, 3, 0}));

TEST_F(DecoderTest, AFailedDecodeIsCountedAndLeavesNoHandlerHeldOff)
{
    // Errors are compared with the count at the start, so earlier ones do not matter.
    const int before = ErrorCount();
    w->IniziaOperazione(3);
    w->ProssimaVar = 807;
    // Z is no hexadecimal digit, so the value cannot be converted and ProssimaVar stays at 807.
    Feed(Frame(807, QStringLiteral("ZZZZ")));
    EXPECT_EQ(ErrorCount(), before + 1);
    EXPECT_FALSE(General::AggiornamentoInCorso);
    // The steps after were not taken.
    EXPECT_EQ(w->ProssimaVar, 807);

    // Also in the middle of a read-back, where it is otherwise kept set.
    General::VersioneDSP = 527;
    Feed(Fields(50, {0}));
    Feed(Fields(118, {527}));
    // The flag must be set here, or finding it cleared after the next frame would prove nothing.
    ASSERT_TRUE(General::AggiornamentoInCorso);
    Feed(Frame(808, QStringLiteral("12G4")));
    EXPECT_EQ(ErrorCount(), before + 2);
    EXPECT_FALSE(General::AggiornamentoInCorso);
}

TEST_F(DecoderTest, AFieldTheFrameDoesNotCarryReadsAsZero)
{
    // A 705 record cut after four fields: the supply voltage is not read
    // from the checksum digits.
    const QString frame = Fields(705, {1, 2, 3, 4});
    // The two characters before "#" are the checksum. Were they "00", a voltage wrongly read from
    // them would also show 0.00 and the test could not tell the difference.
    ASSERT_NE(frame.mid(frame.size() - 3, 2), QStringLiteral("00"));
    Feed(frame);
    EXPECT_EQ(w->TVI->text(), QStringLiteral("0.00"));
    EXPECT_EQ(General::Temperatura, 4);
}

TEST_F(DecoderTest, DuringAnUploadOnlyTheQueueSeesTheReply)
{
    w->TPosPerc->setText(QStringLiteral("keep"));
    w->IniziaOperazione(5);
    // Both states of the flag are tried, because the reply must neither set nor clear it.
    for (bool held : {false, true}) {
        General::AggiornamentoInCorso = held;
        Feed(Fields(700, {0, 0, 1234}));
        EXPECT_EQ(w->TPosPerc->text(), QStringLiteral("keep"));
        EXPECT_EQ(General::AggiornamentoInCorso, held);
    }
    w->IniziaOperazione(0);
    // With OrigineDati at 2 the reply is kept from the window even though no upload is running.
    General::OrigineDati = 2;
    Feed(Fields(700, {0, 0, 1234}));
    EXPECT_EQ(w->TPosPerc->text(), QStringLiteral("keep"));
}

TEST_F(DecoderTest, OnlyASampleOfSampleLengthReachesTheTrend)
{
    // 48 characters: "$", 00E4, 40 data digits, checksum, "#"; a sample
    // without the error and gas fields has 32 data digits (40 characters).
    const QString data = QStringLiteral("0000138812C0012C00C80258000000000500C800");
    ASSERT_EQ(data.size(), 40);
    const QString frame48 = Frame(228, data);
    ASSERT_EQ(frame48.size(), 48);
    // A frame is its data plus 8 characters, so 39 digits give 47, one short of a full sample.
    const QString frame47 = Frame(228, data.left(39));
    Feed(frame47);
    EXPECT_FALSE(General::MsgGraficoPronto);
    Feed(frame48);
    EXPECT_TRUE(General::MsgGraficoPronto);
    EXPECT_EQ(General::MsgGrafico, frame48);
    const QString frame40 = Frame(228, data.left(32));
    ASSERT_EQ(frame40.size(), 40);
    Feed(frame40);
    // MsgGraficoPronto is still set from the frame before, so the stored text is what shows that
    // the shorter sample was taken and replaced the longer one.
    EXPECT_EQ(General::MsgGrafico, frame40);
}

} // namespace
