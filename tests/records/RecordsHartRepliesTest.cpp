// Single HART replies of the device's records decoded by the packet object,
// fed without a line.
#include "RecordsFixture.h"
#include "link/clsPacket.h"

#include <cstring>

namespace {

// Takes ints so that callers can write values such as 0x80 or 0xFF directly; each one is cut to
// its low byte.
QByteArray Bytes(std::initializer_list<int> list)
{
    QByteArray b;
    for (int v : list)
        b += static_cast<char>(v);
    return b;
}

// Writes the low n bytes of v, most significant first: Be(1000, 2) gives 03 E8. Bits above the n
// bytes are dropped silently.
QByteArray Be(uint32_t v, int n)
{
    QByteArray b;
    for (int s = 8 * (n - 1); s >= 0; s -= 8)
        b += static_cast<char>((v >> s) & 0xFF);
    return b;
}

// Copies the bit pattern rather than the value and sends it through Be, so the byte order does not
// depend on the host: 1.0f gives 3F 80 00 00.
QByteArray Float(float v)
{
    uint32_t u;
    std::memcpy(&u, &v, 4);
    return Be(u, 4);
}

// A slave short-frame reply with response code and status 0.
QByteArray Reply(int command, const QByteArray& payload)
{
    // The two leading zero bytes are part of the data, so the length byte counts them: a counter
    // reply of 9 payload bytes has length 11.
    const QByteArray data = Bytes({0, 0}) + payload;
    QByteArray f = Bytes({0x06, 0x80, command, int(data.size())}) + data;
    // The checksum is the XOR of every byte from 0x06 to the last data byte; the two 0xFF in front
    // stay outside it.
    uint8_t x = 0;
    for (char c : f)
        x ^= static_cast<uint8_t>(c);
    return Bytes({0xFF, 0xFF}) + f + static_cast<char>(x);
}

// Ten bytes per event, so a block of three after its 5-byte head is 35 bytes long.
QByteArray Event(uint16_t code, uint32_t date, uint16_t p1, uint16_t p2)
{
    return Be(code, 2) + Be(date, 4) + Be(p1, 2) + Be(p2, 2);
}

class RecordsHartReplies : public ::testing::Test {
protected:
    void SetUp() override
    {
        AzzeraRecords();
        // Must follow AzzeraRecords, whose General::Reset comes first.
        General::TipoAppli = 1;
        pk.SetPortHandle(0);
        // The lambda ignores the request and reads the reply member when it is called, so each
        // Exchange only has to assign a new frame.
        pk.SetScambio([this](const unsigned char*, uint8_t, unsigned char* rep, int32_t& repLen, int32_t, int32_t) {
            repLen = static_cast<int32_t>(reply.size());
            std::memcpy(rep, reply.constData(), static_cast<size_t>(repLen));
            return 0;
        });
    }
    void TearDown() override { AzzeraRecords(); }

    // Runs one command with a prepared reply and returns the packet's error code. When Prepare
    // declines, nothing is exchanged and the code is whatever the packet then holds.
    int Exchange(int command, const QByteArray& bytes, int param = 0)
    {
        reply = bytes;
        int16_t p = static_cast<int16_t>(param);
        if (pk.Prepare(static_cast<int16_t>(command), p)) {
            pk.Complete(static_cast<int16_t>(command), QStringLiteral("0"), false);
            pk.SendRec(static_cast<int16_t>(command), QStringLiteral("0"), false, 0);
        }
        return pk.GetError();
    }

    clsPacket pk;
    QByteArray reply;
    FrmDiagno* diagno = FrmDiagno::instance();
};

TEST_F(RecordsHartReplies, ACounterReplyFillsOnlyAValidCounter)
{
    // The "x" tells a box left alone from one that was cleared or rewritten.
    for (int k = 1; k <= 42; ++k)
        diagno->txtAllCnt[static_cast<size_t>(k)]->setText(QStringLiteral("x"));
    // The numbers just outside 1 to 42: the exchange still succeeds, but no box changes.
    for (int n : {0, 43}) {
        ASSERT_EQ(Exchange(214, Reply(214, Bytes({n}) + Be(7, 4) + Be(1000, 4)), n), 0);
        for (int k = 1; k <= 42; ++k)
            EXPECT_EQ(diagno->txtAllCnt[static_cast<size_t>(k)]->text(), QStringLiteral("x")) << n;
    }
    // With count and date both zero the count shows 0 and the date stays empty, not 1 January
    // 2000.
    ASSERT_EQ(Exchange(214, Reply(214, Bytes({5}) + Be(0, 4) + Be(0, 4)), 5), 0);
    EXPECT_EQ(diagno->txtAllCnt[5]->text(), QStringLiteral("0"));
    EXPECT_EQ(diagno->txtAllDt[5]->text(), QString());
    // 70000 does not fit 16 bits. Day 4083 after 1 January 2000 is 7 March 2011, and 50709 s is
    // 14:05:09.
    ASSERT_EQ(Exchange(214, Reply(214, Bytes({6}) + Be(70000, 4) + Be(4083u * 86400 + 50709, 4)), 6), 0);
    EXPECT_EQ(diagno->txtAllCnt[6]->text(), QStringLiteral("70000"));
    EXPECT_EQ(diagno->txtAllDt[6]->text(), QStringLiteral("03/07/2011 14:05:09"));
}

TEST_F(RecordsHartReplies, BandsTotalsAndMotorStepsFillTheirBoxes)
{
    ASSERT_EQ(Exchange(215, Reply(215, Bytes({6}) + Be(3725, 4)), 6), 0);
    EXPECT_EQ(diagno->T99_100->text(), QStringLiteral("1h 02m 05s"));
    for (QLineEdit* b : {diagno->T0_1, diagno->T1_25, diagno->T25_50, diagno->T50_75, diagno->T75_99})
        EXPECT_EQ(b->text(), QString());
    ASSERT_EQ(Exchange(215, Reply(215, Bytes({7}) + Be(60, 4)), 7), 0);
    EXPECT_EQ(diagno->T99_100->text(), QStringLiteral("1h 02m 05s")) << "band 7 does not exist";

    // The first value is in tenths: 4294967295 shows as 429496729.5, where a signed reading would
    // give -0.1.
    ASSERT_EQ(Exchange(218, Reply(218, Be(4294967295u, 4) + Be(0, 4))), 0);
    EXPECT_EQ(diagno->TTotaldm->text(), QStringLiteral("429496729.5")) << "unsigned to the top";
    EXPECT_EQ(diagno->TinService->text(), QStringLiteral("0h 00m 00s"));
    ASSERT_EQ(Exchange(219, Reply(219, Be(4500, 4) + Be(3000000000u, 4))), 0);
    EXPECT_EQ(FrmAdvanced::instance()->TKStepsM->text(), QStringLiteral("4500"));
    EXPECT_EQ(FrmAdvanced::instance()->TKSteps->text(), QStringLiteral("3000000000"));
}

TEST_F(RecordsHartReplies, StatisticsMarkersAndUnknownUnitsLeaveTheBoxesEmpty)
{
    // 999999 and 29999 stand for no value and leave their boxes empty, while 40.5 between them is
    // shown.
    ASSERT_EQ(Exchange(216, Reply(216, Bytes({32}) + Float(999999) + Float(40.5f) + Float(29999))), 0);
    EXPECT_EQ(diagno->TempMin->text(), QString());
    EXPECT_EQ(diagno->TempMax->text(), QStringLiteral("40.5"));
    EXPECT_EQ(diagno->TempMed->text(), QString());
    ASSERT_EQ(Exchange(216, Reply(216, Bytes({33}) + Float(-5) + Float(-999999) + Float(70))), 0);
    EXPECT_EQ(diagno->TempMin->text(), QStringLiteral("-5.0")) << "not converted: the device names the unit";
    EXPECT_EQ(diagno->TempMax->text(), QString());
    EXPECT_EQ(diagno->LblTemperature->text(), QStringLiteral("TEMPERATURE (F)"));
    // The reply before carried 70 as the average, so the empty box shows that an unknown unit
    // blanks even plain values.
    ASSERT_EQ(Exchange(216, Reply(216, Bytes({40}) + Float(1) + Float(2) + Float(3))), 0);
    EXPECT_EQ(diagno->TempMed->text(), QString());
    EXPECT_EQ(diagno->LblTemperature->text(), QStringLiteral("TEMPERATURE (?)"));

    // The first payload byte selects the dPMax or dPMin boxes, the second the unit, which also
    // sets the decimals: 12.34 shows as 12.3 with unit 7 and as 12 with unit 6.
    General::TipoAppli = 2;
    const QByteArray four = Float(12.34f) + Float(1) + Float(2) + Float(3);
    ASSERT_EQ(Exchange(217, Reply(217, Bytes({1, 7}) + four), 1), 0);
    EXPECT_EQ(diagno->dPMax1->text(), QStringLiteral("12.3"));
    ASSERT_EQ(Exchange(217, Reply(217, Bytes({2, 6}) + four), 2), 0);
    EXPECT_EQ(diagno->dPMin1->text(), QStringLiteral("12"));
    EXPECT_EQ(diagno->lblDeltaPressure->text(), QStringLiteral("Max Delta Pressure (PSI)"));
    diagno->dPMin1->setText(QStringLiteral("x"));
    ASSERT_EQ(Exchange(217, Reply(217, Bytes({3, 7}) + four), 3), 0);
    EXPECT_EQ(diagno->dPMin1->text(), QStringLiteral("x")) << "another selector changes nothing";
}

TEST_F(RecordsHartReplies, AnEventBlockFillsThreeSlotsBelowItsIndex)
{
    using namespace ArchivioEventi;
    const uint32_t t = 300000000;
    // Slot 2 already holds the first event of the block; slot 1 a value
    // that an event without values must keep.
    EventLog[2] = {0x4012, double(t), 1, 1};
    EventLog[0].Par1 = 99;
    // Index 3 fills slots 2, 1 and 0 in that order. 0xFFFE is 65534 unsigned and -2 signed, so the
    // same word shows which reading each code selects.
    const QByteArray block = Be(3, 2) + Bytes({0}) + Be(7, 2) + Event(0x4012, t, 0xFFFE, 3) +
                             Event(0x1012, t - 10, 0xFFFE, 3) + Event(0x0012, t - 20, 0xFFFE, 3);
    ASSERT_EQ(Exchange(148, Reply(148, block), 3), 0);
    EXPECT_EQ(IndiceEventoDispositivo, 7);
    EXPECT_EQ(EventLog[2].Par1, 65534) << "bit 14: unsigned";
    EXPECT_EQ(EventLog[1].Par1, -2) << "bit 12 only: signed";
    EXPECT_EQ(EventLog[0].Par1, 99) << "no values: kept";
    // The values held before were 1 and 1, not those of the block, so code and date alone make the
    // match.
    EXPECT_TRUE(FineEventLog) << "slot 2 held this event";
    EXPECT_EQ(Lines().size(), 3);
    EXPECT_EQ(diagno->ListEvents->currentRow(), 2);

    // Block 1 reads slots 0, 500 and 499, which never end a download; an
    // empty event counts, the next real one resets the count.
    FineEventLog = false;
    EventLog[500] = {9, double(t - 40), 65535, 65535};
    const QByteArray wrap = Be(1, 2) + Bytes({0}) + Be(7, 2) + Event(0xFFFF, 0xFFFFFFFF, 0xFFFF, 0xFFFF) +
                            Event(9, t - 40, 0, 0) + Event(0xFFFF, 0xFFFFFFFF, 0xFFFF, 0xFFFF);
    // The count goes 1 for the first empty event, 0 at the real one and 1 again for the last.
    NumEventiVuoti = 0;
    ASSERT_EQ(Exchange(148, Reply(148, wrap), 1), 0);
    EXPECT_FALSE(FineEventLog);
    EXPECT_EQ(NumEventiVuoti, 1);
    EXPECT_TRUE(SlotVuoto(0));
    // Only the real event adds a line to the three already listed.
    EXPECT_EQ(Lines().size(), 4);

    // A block that lacks bytes is refused whole.
    const EventoLog before = EventLog[6];
    // Reply works out length and checksum on the shortened payload, so the frame is consistent in
    // itself and it is the 34 bytes in place of 35 that bring error 3.
    EXPECT_EQ(Exchange(148, Reply(148, block.left(block.size() - 1)), 7), 3);
    EXPECT_EQ(EventLog[6].Codice, before.Codice);
}

} // namespace
