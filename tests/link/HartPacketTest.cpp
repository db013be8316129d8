// Byte-exact tests of the HART packet object: request frames, request data,
// reply parsing and every link error, packed ASCII and the reply decoder.
// The exchange is replaced by a function that hands back fixed bytes.
#include "advanced/FrmAdvanced.h"
#include "advanced/FrmCaliPress.h"
#include "common/General.h"
#include "common/Messages.h"
#include "common/frmAbout.h"
#include "link/HartServizi.h"
#include "link/clsPacket.h"
#include "mainwindow/FrmOpzErrMode.h"
#include "mainwindow/frmMain.h"

#include <QLocale>
#include <cstring>
#include <gtest/gtest.h>

namespace {

// Takes ints so that byte values above 0x7F can be written as plain hex; each is cut to its low
// eight bits, so a value over 255 wraps without notice.
QByteArray Bytes(std::initializer_list<int> list)
{
    QByteArray b;
    for (int v : list)
        b += static_cast<char>(v);
    return b;
}

// Gives the four bytes of an IEEE 754 single, high byte first, as the frames carry it: 1.5f is
// 0x3FC00000 and becomes 3F C0 00 00. The memcpy reads the bit pattern without breaking the
// aliasing rules.
QByteArray Float(float v)
{
    uint32_t u;
    std::memcpy(&u, &v, 4);
    return Bytes({int(u >> 24), int((u >> 16) & 0xFF), int((u >> 8) & 0xFF), int(u & 0xFF)});
}

// A slave short-frame reply: two preambles, 0x06, address, command, byte
// count, data, checksum.
QByteArray Reply(int command, const QByteArray& data, int address = 0x80)
{
    // The byte count comes from the data, which must therefore include the two status bytes. The
    // checksum is the XOR from the delimiter on, without the preambles: for command 38 with two
    // zero bytes, 06 ^ 80 ^ 26 ^ 02 = A2.
    QByteArray f = Bytes({0x06, address, command, int(data.size())}) + data;
    uint8_t x = 0;
    for (char c : f)
        x ^= static_cast<uint8_t>(c);
    return Bytes({0xFF, 0xFF}) + f + static_cast<char>(x);
}

QString Hex(const QByteArray& b)
{
    return QString::fromLatin1(b.toHex(' ').toUpper());
}

// Fixture with one packet object wired to a fake exchange. The forms and General are shared by the
// whole test program, so what a test leaves in them reaches the next one unless it is reset here
// or at the end of that test.
class HartPacket : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Expected texts such as "12.35" must not depend on the number format of the machine that
        // runs the tests.
        QLocale::setDefault(QLocale::c());
        General::Reset();
        // Set after the reset, which would otherwise be free to overwrite it. Tests that need the
        // other system type set 2 themselves.
        General::TipoAppli = 1;
        m = frmMain::instance();
        // The form outlives the test, so a long address learned earlier would otherwise still be
        // in the box.
        m->txtLongAddress->clear();
        m->lblDebugBuf->clear();
        // Any handle but the closed one will do, as no real port is touched; -1 is the closed
        // port.
        pk.SetPortHandle(0);
        // Stands in for the port. It keeps a deep copy of the request, because the pointer is only
        // known to be good during the call, and hands back at most 256 bytes of the prepared
        // reply.
        pk.SetScambio([this](const unsigned char* req, uint8_t len, unsigned char* rep, int32_t& repLen, int32_t, int32_t) {
            sent = QByteArray(reinterpret_cast<const char*>(req), len);
            repLen = static_cast<int32_t>(std::min<qsizetype>(reply.size(), 256));
            std::memcpy(rep, reply.constData(), static_cast<size_t>(repLen));
            // Only the reported count is falsified, after the copy, so the memcpy itself stays
            // within 256 bytes. The limit of -100000 leaves room for small negative counts such as
            // -5.
            if (claimedLength >= -100000)
                repLen = claimedLength;
            // 0 is a completed exchange, 2 a time-out (link error 2); the failures 3 and 5 give
            // link error 10 with the number itself as error code.
            return result;
        });
    }
    void TearDown() override
    {
        General::Reset();
        m->txtLongAddress->clear();
    }

    // One attempt: Prepare, Complete, SendRec; returns the link error.
    int Exchange(int command, const QByteArray& bytes, int param = 0, const QString& polling = QStringLiteral("0"),
                 bool longFrame = false)
    {
        // Must be set before SendRec, since the fake exchange reads it during that call.
        reply = bytes;
        int16_t p = static_cast<int16_t>(param);
        // A failed Prepare skips the sending, and its own error is what the caller gets. Prepare
        // may also change the parameter through the reference; that change is dropped here, so
        // tests of it call Prepare directly.
        if (pk.Prepare(static_cast<int16_t>(command), p)) {
            pk.Complete(static_cast<int16_t>(command), polling, longFrame);
            pk.SendRec(static_cast<int16_t>(command), polling, longFrame, 0);
        }
        return pk.GetError();
    }

    clsPacket pk;
    frmMain* m = nullptr;
    QByteArray reply;
    QByteArray sent;
    int result = 0;
    int claimedLength = -1000000; // below the range: the true length is reported
};

// ---- Request frames ----

TEST_F(HartPacket, Command0FrameIsByteExact)
{
    int16_t p = 0;
    ASSERT_TRUE(pk.Prepare(0, p));
    pk.Complete(0, QStringLiteral("0"), false);
    // Five preambles, delimiter 02, address 80, command 0, byte count 0, checksum 02 ^ 80 = 82,
    // then three zero bytes after the frame: 13 bytes in all.
    EXPECT_EQ(Hex(pk.RequestFrame()), QStringLiteral("FF FF FF FF FF 02 80 00 00 82 00 00 00"));
}

TEST_F(HartPacket, ShortFrameAddressByteKeepsTheLowSixBitsAndSetsTheMasterBit)
{
    // 63 is 0x3F and gives 0x80 | 0x3F = 0xBF. 64 is 0x40, whose low six bits are zero, so it goes
    // out as address 0, that is 0x80.
    struct Case {
        const char* polling;
        int addressByte;
    } cases[] = {{"0", 0x80}, {"5", 0x85}, {"63", 0xBF}, {"64", 0x80}};
    for (const auto& c : cases) {
        int16_t p = 0;
        pk.Prepare(0, p);
        pk.Complete(0, QString::fromLatin1(c.polling), false);
        const QByteArray f = pk.RequestFrame();
        // Asserted, not just expected, because the lines below index into the frame: the address
        // follows five preambles and the delimiter, the checksum sits at 9.
        ASSERT_EQ(f.size(), 13) << c.polling;
        EXPECT_EQ(static_cast<uint8_t>(f[6]), c.addressByte) << c.polling;
        EXPECT_EQ(static_cast<uint8_t>(f[9]), 0x02 ^ c.addressByte) << c.polling;
    }
}

TEST_F(HartPacket, LongFrameClearsBit6OfTheFirstAddressByteOnly)
{
    // 0xE6 without 0x40 is 0xA6 and 0x66 becomes 0x26; the other two already have the bit clear.
    // The second address byte, 0x77, has the bit set as well and must go out unchanged.
    struct Case {
        int byte0;
        int sentByte0;
    } cases[] = {{0xE6, 0xA6}, {0xA6, 0xA6}, {0x26, 0x26}, {0x66, 0x26}};
    for (const auto& c : cases) {
        // Teach the address with an identity reply to a short command 0.
        QByteArray id = Bytes({0, 0, 254, c.byte0, 0x77, 5, 5, 1, 3, 8, 0, 0x12, 0x34, 0x56});
        // The address is made of the two bytes after 254 and the last three bytes. Each round
        // teaches a new one over the old, so no reset is needed between rounds.
        ASSERT_EQ(Exchange(0, Reply(0, id)), 0);
        int16_t p = 0;
        pk.Prepare(38, p);
        pk.Complete(38, QStringLiteral("0"), true);
        const QByteArray f = pk.RequestFrame();
        // Skips the five preambles and compares the long delimiter 82, the five address bytes, the
        // command and the byte count.
        EXPECT_EQ(Hex(f.mid(5, 8)), Hex(Bytes({0x82, c.sentByte0, 0x77, 0x12, 0x34, 0x56, 38, 0})));
        // The byte count also belongs to the checksum, but it is zero here and changes nothing in
        // the XOR.
        EXPECT_EQ(static_cast<uint8_t>(f[13]), static_cast<uint8_t>(0x82 ^ c.sentByte0 ^ 0x77 ^ 0x12 ^ 0x34 ^ 0x56 ^ 38));
        EXPECT_EQ(Hex(f.right(3)), QStringLiteral("00 00 00"));
    }
    // The box keeps the address as received, 66 from the last case; the bit is cleared only in the
    // outgoing frame.
    EXPECT_EQ(m->txtLongAddress->text(), QStringLiteral("6677123456"));
}

TEST_F(HartPacket, IdentityReplySetsThePreamblesOfLaterFramesWithinTheLinksLimit)
{
    // The count a device asks for is used from 2 to 20: 200 is cut to 20 and 0 is raised to 2.
    struct Case {
        int wanted;
        int used;
    } cases[] = {{8, 8}, {10, 10}, {20, 20}, {200, 20}, {0, 2}};
    for (const auto& c : cases) {
        QByteArray id = Bytes({0, 0, 254, 0x26, 0xE6, c.wanted, 6, 1, 3, 8, 0, 1, 2, 3});
        ASSERT_EQ(Exchange(0, Reply(0, id)), 0);
        // Forgetting the address must not forget the preamble count: the frame built next still
        // has to use it.
        pk.ResetRequestLongAddress();
        int16_t p = 0;
        pk.Prepare(0, p);
        pk.Complete(0, QStringLiteral("0"), false);
        const QByteArray f = pk.RequestFrame();
        // Besides the preambles there are delimiter, address, command, byte count, checksum and
        // three closing zeros, hence 8.
        EXPECT_EQ(f.size(), c.used + 8) << c.wanted;
        EXPECT_EQ(f.left(c.used), QByteArray(c.used, char(0xFF))) << c.wanted;
        EXPECT_EQ(static_cast<uint8_t>(f[c.used]), 0x02) << c.wanted;
    }
}

// ---- Reply parsing: every link error ----

TEST_F(HartPacket, ReplyParsingGivesTheLinkErrorOfTheTable)
{
    // A complete reply to command 38 (0x26) with two zero status bytes; several cases below are
    // cut or altered copies of it.
    const QByteArray good = Bytes({0xFF, 0xFF, 0x06, 0x80, 0x26, 0x02, 0x00, 0x00, 0xA2});
    QByteArray badSum = good;
    // Changes one bit of the checksum only, so no other check can be the one that fails.
    badSum[8] = char(0xA3);
    // Each case breaks one thing and keeps the rest valid: delimiter 01 comes with its matching
    // checksum A5. Noise between two preambles is passed over, while a single preamble finds no
    // frame. Response code 8 is a warning and counts as success; 1 and 64 are refusals.
    struct Case {
        const char* name;
        QByteArray bytes;
        // Only the low six bits of the reply address are compared: C5 answers polling address 5,
        // while 84 is address 4 and gives error 8.
        QString polling;
        int result;
        int linkError;
        int errorCode;
        // 255 means that no response code was taken from the reply.
        int responseCode;
    } cases[] = {
        {"worked reply to 38", good, "0", 0, 0, 0, 0},
        {"checksum", badSum, "0", 0, 7, 0, 255},
        {"one preamble only", good.mid(1), "0", 0, -1, 0, 255},
        {"noise between preambles", Bytes({0xFF, 0x41}) + good.mid(1), "0", 0, 0, 0, 0},
        {"delimiter 01", Bytes({0xFF, 0xFF, 0x01, 0x80, 0x26, 0x02, 0, 0, 0xA5}), "0", 0, 4, 0, 255},
        {"short address C5 at 5", Reply(38, Bytes({0, 0}), 0xC5), "5", 0, 0, 0, 0},
        {"short address 84 at 5", Reply(38, Bytes({0, 0}), 0x84), "5", 0, 8, 0, 255},
        {"other command", Reply(39, Bytes({0, 0})), "0", 0, 5, 0, 255},
        {"byte count 51", Reply(38, QByteArray(51, '\0')), "0", 0, 6, 0, 255},
        {"byte count 0", Reply(38, QByteArray()), "0", 0, 3, 0, 255},
        {"ends before checksum", good.left(8), "0", 0, -1, 0, 255},
        {"response code 8", Reply(38, Bytes({8, 0x40})), "0", 0, 0, 0, 8},
        {"response code 64", Reply(38, Bytes({64, 0})), "0", 0, 1, 0, 64},
        {"response code 1", Reply(38, Bytes({1, 0})), "0", 0, 1, 0, 1},
        {"time-out", good, "0", 2, 2, 0, 255},
        {"library failure 5", good, "0", 5, 10, 5, 255},
        {"library failure 3", good, "0", 3, 10, 3, 255},
    };
    // The same packet object runs through all cases, so a response code left from the case before
    // would show up in the time-out case, which expects 255.
    for (const auto& c : cases) {
        result = c.result;
        EXPECT_EQ(Exchange(38, c.bytes, 0, c.polling), c.linkError) << c.name;
        EXPECT_EQ(pk.GetErrorCode(), c.errorCode) << c.name;
        EXPECT_EQ(pk.GetResponseCode(), c.responseCode) << c.name;
    }
}

TEST_F(HartPacket, FailedWalkDumpsTheReceivedBytesAndEarlyEndsLeaveTheDump)
{
    QByteArray bad = Bytes({0xFF, 0xFF, 0x06, 0x80, 0x26, 0x02, 0x00, 0x00, 0xA3});
    EXPECT_EQ(Exchange(38, bad), 7);
    // Each received byte gives two hex digits and a blank, the last one included.
    EXPECT_EQ(m->lblDebugBuf->text(), QStringLiteral("FF FF 06 80 26 02 00 00 A3 "));
    // A time-out ends before the reply is walked, so the single FF received must not replace the
    // earlier dump.
    result = 2;
    EXPECT_EQ(Exchange(38, Bytes({0xFF})), 2);
    EXPECT_EQ(m->lblDebugBuf->text(), QStringLiteral("FF FF 06 80 26 02 00 00 A3 "));
}

TEST_F(HartPacket, PasswordBytesNeverReachTheDebugDump)
{
    // A refused reply to the password commands carries the password back.
    for (int cmd : {237, 238}) {
        // Without this the second command could be judged by the dump of the first.
        m->lblDebugBuf->clear();
        // Response code 7, the device status, then eight password bytes.
        QByteArray r = Reply(cmd, Bytes({7, 0, 'S', 'E', 'C', 'R', 'E', 'T', '1', '2'}));
        EXPECT_EQ(Exchange(cmd, r), 1);
        const QString dump = m->lblDebugBuf->text();
        // The head of the frame must still be dumped; otherwise an empty dump would pass the
        // checks below.
        EXPECT_TRUE(dump.startsWith(QStringLiteral("FF FF 06 80 "))) << dump.toStdString();
        // The hex codes of the letters and digits in the test password; 45 stands for both E's.
        // The blanks around each make it match whole bytes only, not the digits of two neighbours.
        for (const char* secret : {"53", "45", "43", "52", "54", "31", "32"})
            EXPECT_FALSE(dump.contains(QStringLiteral(" %1 ").arg(QLatin1String(secret)))) << cmd << dump.toStdString();
    }
}

TEST_F(HartPacket, ClosedPortSendsNothing)
{
    // The reply handed over is valid, so the error can only come from the closed port, and an
    // empty request copy shows that the exchange was not called.
    pk.SetPortHandle(-1);
    sent.clear();
    EXPECT_EQ(Exchange(38, Reply(38, Bytes({0, 0}))), -1);
    EXPECT_EQ(pk.GetResponseCode(), 255);
    EXPECT_TRUE(sent.isEmpty());
}

TEST_F(HartPacket, HostileReceivedLengthIsBoundedByTheBuffer)
{
    // A port layer that claims more bytes than the buffer holds, or a
    // negative count, never makes the parser read outside the buffer.
    for (int claimed : {100000, 257, -5}) {
        claimedLength = claimed;
        // The buffer is full of preambles with no delimiter, so the search for the frame runs on
        // until the length stops it. With an unchecked count of 257 or 100000 it would go on past
        // the last byte.
        const int e = Exchange(38, QByteArray(256, char(0xFF)));
        EXPECT_EQ(e, -1) << claimed;
    }
}

TEST_F(HartPacket, ShortRepliesAreRefusedNotReadAsZeros)
{
    // Marker texts: they must survive, which shows that a short reply is refused before any box is
    // written, even the one whose value did arrive.
    m->TPosPerc->setText(QStringLiteral("12.34"));
    m->TmA->setText(QStringLiteral("9.99"));
    // Command 3 with only the loop current: the positions are missing.
    EXPECT_EQ(Exchange(3, Reply(3, Bytes({0, 0}) + Float(4.5f))), 3);
    EXPECT_EQ(m->TPosPerc->text(), QStringLiteral("12.34"));
    EXPECT_EQ(m->TmA->text(), QStringLiteral("9.99"));
    // An identity reply without the device id teaches no long address.
    EXPECT_EQ(Exchange(0, Reply(0, Bytes({0, 0, 254, 0x26, 0xE6, 5, 6, 1}))), 3);
    // The reply stops after eight data bytes, while the device id sits in the bytes at 11 to 13.
    EXPECT_TRUE(m->txtLongAddress->text().isEmpty());
    // 202 without the system types.
    General::TipoAppliDSP = 0;
    EXPECT_EQ(Exchange(202, Reply(202, Bytes({0, 0}) + Float(4.3f) + Float(5.27f))), 3);
    EXPECT_EQ(General::TipoAppliDSP, 0);
}

TEST_F(HartPacket, LongAddressIsLearnedFromARefusedButCheckedIdentityReply)
{
    // Response code 32 makes this a refusal with link error 1, yet the frame and its checksum are
    // good, so the address in it can be used.
    QByteArray id = Bytes({32, 0, 254, 0x26, 0xE6, 5, 6, 1, 3, 8, 0, 0xAB, 0xCD, 0xEF});
    EXPECT_EQ(Exchange(0, Reply(0, id)), 1);
    EXPECT_EQ(m->txtLongAddress->text(), QStringLiteral("26E6ABCDEF"));
    pk.ResetRequestLongAddress();
    EXPECT_TRUE(m->txtLongAddress->text().isEmpty());
}

TEST_F(HartPacket, ResponseCodeTexts)
{
    // With the top bit set the code is a set of flags and the texts are joined: 0x98 is 0x80 +
    // 0x10 + 0x08, framing and longitudinal parity. 0x80 alone names no fault and gets the general
    // text.
    struct Case {
        int code;
        const char* text;
    } cases[] = {{2, "Invalid Selection"}, {5, "Too Few Data Bytes Received"},
                 {7, "In Write Protect Mode (Device In Service)"}, {8, "Set To Nearest Possible Value (WARNING)"},
                 {32, "Device is Busy"}, {64, "Command Not Implemented"}, {68, "Data NOT Available"},
                 {136, "Longitudinal Parity Error (CRC)"},
                 // The codes the device uses besides: their common HART meaning.
                 {0, "No Command-Specific Errors"}, {1, "Undefined"}, {16, "Access Restricted"},
                 {34, "Delayed Response Running"}, {0x60, "Command-Specific Warning"},
                 {0x50, "Command-Specific Error"}, {127, "Undefined"},
                 // A top bit set: the faults the device met in the request.
                 {0xC0, "Vertical Parity Error"}, {0x98, "Framing Error, Longitudinal Parity Error (CRC)"},
                 {0x80, "Communication Error"},
                 {255, "Vertical Parity Error, Overrun Error, Framing Error, Longitudinal Parity Error (CRC), "
                       "Buffer Overflow"}};
    for (const auto& c : cases)
        EXPECT_EQ(clsPacket::ResponseCodeText(c.code), QString::fromLatin1(c.text)) << c.code;
    // No refusal is shown as "Error 0x.. = " with nothing after it.
    for (int code = 0; code <= 255; ++code)
        EXPECT_FALSE(clsPacket::ResponseCodeText(code).isEmpty()) << code;
}

// ---- Packed ASCII ----

TEST_F(HartPacket, PackedAsciiBothWays)
{
    // Four characters of six bits fill three bytes. " ABC" is 100000 000001 000010 000011, which
    // regrouped by eight gives 80 10 83.
    struct Case {
        const char* text;
        QByteArray packed;
    } cases[] = {{" ABC", Bytes({0x80, 0x10, 0x83})},
                 {"    TAG1", Bytes({0x82, 0x08, 0x20, 0x50, 0x11, 0xF1})}};
    for (const auto& c : cases) {
        uint8_t buf[51];
        // A filler other than zero, so that the cleared byte after the packed ones can be seen to
        // have been written.
        std::memset(buf, 0xEE, sizeof buf);
        QString t = QString::fromLatin1(c.text);
        // Direction 0 packs and returns the bytes written; the 2 is the offset in the buffer, the
        // last argument its size.
        const int n = clsPacket::PackedAscii(0, int(t.size()), t, 2, buf, 51);
        ASSERT_EQ(n, c.packed.size()) << c.text;
        EXPECT_EQ(QByteArray(reinterpret_cast<char*>(buf + 2), n), c.packed) << c.text;
        EXPECT_EQ(buf[2 + n], 0) << "byte after the packed ones is cleared";
        QString back;
        // Direction 1 takes the count of packed bytes and returns the count of characters: 3 bytes
        // give 4.
        EXPECT_EQ(clsPacket::PackedAscii(1, n, back, 2, buf, 51), t.size());
        EXPECT_EQ(back, t);
    }
    QString shortText = QStringLiteral("AB");
    uint8_t buf[51] = {};
    // Fewer characters than the count asks for: -2, and the text is not padded here.
    EXPECT_EQ(clsPacket::PackedAscii(0, 4, shortText, 0, buf, 51), -2);
    // The text is too short here too, but the count of 51 is refused first, with -1.
    EXPECT_EQ(clsPacket::PackedAscii(0, 51, shortText, 0, buf, 51), -1);
    // Neither direction writes past the buffer it is given.
    QString text32(32, QLatin1Char('A'));
    // 32 characters need 24 bytes, and 40 + 24 = 64 is past the 51 of the buffer. Unpacking 24
    // bytes from the same offset fails alike.
    EXPECT_EQ(clsPacket::PackedAscii(0, 32, text32, 40, buf, 51), -1);
    EXPECT_EQ(clsPacket::PackedAscii(1, 24, text32, 40, buf, 51), -1);
}

// ---- Request data ----

TEST_F(HartPacket, RequestDataByCommand)
{
    auto* adv = FrmAdvanced::instance();
    m->txtHARTMessage->setText(QStringLiteral("abc"));
    m->txtHARTTag->setText(QStringLiteral("tag1"));
    m->txtHARTDesc->setText(QString());
    m->txtHARTDate->setText(QStringLiteral("04/23/2012"));
    // The blanks around this date must be ignored by 169. Dates go out as day, month and year less
    // 1900: 23, 4, 112.
    m->txtDate->setText(QStringLiteral(" 04/23/2012 "));
    m->txtTime->setText(QStringLiteral("14:05:09"));
    General::OpzSafetySd = 0x0A53;
    // Distinct values show the order on the wire: 237 sends each half of the password reversed, 4
    // 3 2 1 8 7 6 5.
    General::PasswordDispositivo = {1, 2, 3, 4, 5, 6, 7, 8};
    // A comma is taken as the decimal sign, giving 1.5, and the text "abc" in the other box goes
    // out as 0. Command 144 does not fail on it, unlike 241.
    adv->TActLImInf->setText(QStringLiteral("1,5"));
    adv->TActLimSup->setText(QStringLiteral("abc"));

    // The message is sent in capitals and set to the right of its 32 characters: 29 blanks and
    // ABC. The tag is filled up in the same way to eight.
    QString msg(29, QLatin1Char(' '));
    msg += QStringLiteral("ABC");
    // 24 packed bytes and one more, because PackedAscii also clears the byte after them; the tag
    // and descriptor buffers have the same spare byte.
    uint8_t packedMsg[25] = {};
    clsPacket::PackedAscii(0, 32, msg, 0, packedMsg, 25);
    QString tag = QStringLiteral("    TAG1");
    QString desc(16, QLatin1Char(' '));
    uint8_t packedTag[7] = {}, packedDesc[13] = {};
    clsPacket::PackedAscii(0, 8, tag, 0, packedTag, 7);
    clsPacket::PackedAscii(0, 16, desc, 0, packedDesc, 13);

    // The parameter of 33 picks a group of variable codes: 2 asks for 0 to 2, 0 for 3 to 5, 1 for
    // 6 and 7, and 5 for none. 148 sends its parameter high byte first.
    struct Case {
        int command;
        int param;
        QByteArray data;
    } cases[] = {
        {0, 0, {}},
        {33, 2, Bytes({0, 1, 2})},
        {33, 0, Bytes({3, 4, 5})},
        {33, 1, Bytes({6, 7})},
        {33, 5, {}},
        {17, 0, QByteArray(reinterpret_cast<char*>(packedMsg), 24)},
        {18, 0, QByteArray(reinterpret_cast<char*>(packedTag), 6) + QByteArray(reinterpret_cast<char*>(packedDesc), 12) + Bytes({23, 4, 112})},
        {169, 0, Bytes({23, 4, 112, 14, 5, 9})},
        {147, 3, {}},
        {189, 1, Bytes({3, 2, 1, 5, 1})},
        {237, 0, Bytes({4, 3, 2, 1, 8, 7, 6, 5})},
        {148, 0x1234, Bytes({0x12, 0x34, 2})},
        {144, 0, Float(1.5f) + Float(0.0f)},
        {160, 7, Bytes({7})},
        // The guarded commands carry the one guard byte, 223 (0xDF).
        {128, 0, Bytes({223})},
        {129, 0, Bytes({223})},
        {130, 0, Bytes({223})},
        {145, 0, Bytes({223})},
        {140, 0, Bytes({223})},
        {141, 0, Bytes({223})},
        {142, 0, Bytes({223})},
        {155, 0, Bytes({223})},
        {175, 0, Bytes({223})},
        {193, 0, Bytes({223})},
        {194, 0, Bytes({223})},
        {195, 0, Bytes({223})},
        {253, 0, Bytes({223})},
        {202, 0, {}},
    };
    // All requests are built in one packet object, so a case with no data, such as 33 with 5, also
    // shows that the bytes of the request before are gone.
    for (const auto& c : cases) {
        int16_t p = static_cast<int16_t>(c.param);
        ASSERT_TRUE(pk.Prepare(static_cast<int16_t>(c.command), p)) << c.command;
        EXPECT_EQ(Hex(pk.RequestData()), Hex(c.data)) << c.command << " / " << c.param;
    }
    // Without a date the tag/descriptor request ends after the descriptor.
    m->txtHARTDate->clear();
    int16_t p = 0;
    pk.Prepare(18, p);
    // 6 bytes of tag and 12 of descriptor, without the 3 of the date.
    EXPECT_EQ(pk.RequestData().size(), 18);
}

TEST_F(HartPacket, EditedValuesComeFromTheDialogAndTheReducedParameterIsHandedBack)
{
    auto* adv = FrmAdvanced::instance();
    // Answers for the edit dialog with a fixed number. It is a global hook, so it has to be taken
    // out again at the end of the test.
    HartServizi::TestoFrmSendPar = [] { return QStringLiteral("250"); };
    // Each box holds its own index, so the request shows which boxes were read and which one was
    // edited.
    for (int i = 0; i < 18; ++i)
        adv->TCaliPress[static_cast<size_t>(i)]->setText(QString::number(i));
    int16_t p = 800;
    ASSERT_TRUE(pk.Prepare(137, p));
    // 800 edits the box at index 7 and comes back as 2, which is also the first data byte; boxes 6
    // to 11 follow it, with 250 in place of the 7.
    EXPECT_EQ(p, 2);
    EXPECT_EQ(adv->TCaliPress[7]->text(), QStringLiteral("250"));
    QByteArray expected = Bytes({2});
    for (float v : {6.f, 250.f, 8.f, 9.f, 10.f, 11.f})
        expected += Float(v);
    EXPECT_EQ(Hex(pk.RequestData()), Hex(expected));

    General::TripsMode = {-1, 1, 2, 3, 4};
    m->TPosTrip[3]->setText(QStringLiteral("40"));
    m->CmbTripEndMode[3]->clear();
    m->CmbTripEndMode[3]->addItems({QStringLiteral("a"), QStringLiteral("b")});
    m->CmbTripEndMode[3]->setCurrentIndex(1);
    p = 23;
    ASSERT_TRUE(pk.Prepare(243, p));
    EXPECT_EQ(p, 3);
    // 23 has come back as 3. The data ends with the chosen list index 1 and the dialog's 250,
    // which replaces the 40 in the box.
    EXPECT_EQ(Hex(pk.RequestData()), Hex(Bytes({3, 3, 1}) + Float(250.f)));

    // Field rule of 239: field 1 the mode from the error-mode picker, field 3
    // the dialog's number.
    General::PosErrMode = 2;
    // Differs from the mode in General, so the first byte tells the source: 6 from the picker when
    // field 1 is edited, 2 from General for field 3.
    FrmOpzErrMode::instance()->valErrMode = 6;
    for (QLineEdit* e : {m->TPosErrToll, m->TPosErrTime, m->TPosWarnToll, m->TPosWarnTime})
        e->setText(QStringLiteral("1"));
    p = 1;
    pk.Prepare(239, p);
    EXPECT_EQ(static_cast<uint8_t>(pk.RequestData()[0]), 6);
    p = 3;
    pk.Prepare(239, p);
    // Field 3 is the second of the four numbers; the other three come from their boxes, all set to
    // 1.
    EXPECT_EQ(Hex(pk.RequestData()), Hex(Bytes({2}) + Float(1) + Float(250) + Float(1) + Float(1)));
    HartServizi::TestoFrmSendPar = nullptr;
    FrmOpzErrMode::instance()->valErrMode = -1;
}

TEST_F(HartPacket, UnconvertibleRequestValuesFailWithTheirNumber)
{
    General::SignErrMode = 1;
    m->CmbSignErrEndMode->clear();
    m->CmbSignErrEndMode->addItems({QStringLiteral("a"), QStringLiteral("b")});
    // Chosen: a list the start-up filled keeps its placeholder, and chooses
    // nothing by itself when refilled.
    m->CmbSignErrEndMode->setCurrentIndex(0);
    // No number at all fails with 13, while 300 is a number but more than a byte holds and fails
    // with 6. Both give link error 9.
    m->TSerrTime->setText(QStringLiteral("abc"));
    int16_t p = 0;
    EXPECT_FALSE(pk.Prepare(241, p));
    EXPECT_EQ(pk.GetError(), 9);
    EXPECT_EQ(pk.GetErrorCode(), 13);
    m->TSerrTime->setText(QStringLiteral("300"));
    EXPECT_FALSE(pk.Prepare(241, p));
    EXPECT_EQ(pk.GetErrorCode(), 6);
    // A mode not yet received (-1) cannot go out as a byte.
    General::PosErrMode = -1;
    EXPECT_FALSE(pk.Prepare(239, p));
    EXPECT_EQ(pk.GetErrorCode(), 6);
}

// ---- Reply decoding ----

TEST_F(HartPacket, DecodesTheUniversalCommands)
{
    auto* adv = FrmAdvanced::instance();
    auto* about = frmAbout::instance();

    ASSERT_EQ(Exchange(0, Reply(0, Bytes({0, 0, 254, 0x26, 0xE6, 5, 6, 3, 3, 8, 0, 1, 2, 3}))), 0);
    // The 6 after the preamble count is shown as "6.0", and the 3 after it is the device revision.
    EXPECT_EQ(about->THARTRevision->text(), QStringLiteral("6.0"));
    EXPECT_EQ(about->TDeviceRevision->text(), QStringLiteral("3"));

    // The order is loop current, requested position, actual position, with a unit byte before each
    // position.
    ASSERT_EQ(Exchange(3, Reply(3, Bytes({0, 0}) + Float(12.345f) + Bytes({57}) + Float(40.5f) + Bytes({57}) + Float(39.25f))), 0);
    EXPECT_EQ(m->TmA->text(), QStringLiteral("12.35"));
    EXPECT_EQ(adv->TmA->text(), QStringLiteral("12.35"));
    EXPECT_EQ(m->TPosReq->text(), QStringLiteral("40.50"));
    EXPECT_EQ(m->TPosPerc->text(), QStringLiteral("39.25"));
    // The form also keeps the positions as hundredths of a percent, 39.25 as 3925.
    EXPECT_DOUBLE_EQ(m->PosPerc, 3925);
    EXPECT_DOUBLE_EQ(m->PosReq, 4050);
    EXPECT_EQ(adv->TPosPerc->text(), QStringLiteral("39.25"));
    EXPECT_EQ(m->ProgBarActPos->value(), 39);

    // 12: a byte count of 25 leaves the message; 26 shows 32 characters.
    m->txtHARTMessage->setText(QStringLiteral("old"));
    QString text = QStringLiteral("HELLO WORLD                     ");
    uint8_t packed[25] = {};
    clsPacket::PackedAscii(0, 32, text, 0, packed, 25);
    const QByteArray msg = QByteArray(reinterpret_cast<char*>(packed), 24);
    // Only 23 of the 24 packed bytes. The reply still counts as good, unlike a short reply to
    // command 3; just the text is not taken.
    ASSERT_EQ(Exchange(12, Reply(12, Bytes({0, 0}) + msg.left(23))), 0);
    EXPECT_EQ(m->txtHARTMessage->text(), QStringLiteral("old"));
    ASSERT_EQ(Exchange(12, Reply(12, Bytes({0, 0}) + msg)), 0);
    EXPECT_EQ(m->txtHARTMessage->text(), text);

    // 13: date as month/day/year.
    ASSERT_EQ(Exchange(13, Reply(13, Bytes({0, 0}) + QByteArray(18, '\0') + Bytes({5, 12, 112}))), 0);
    // The reply holds day 5, month 12 and 112 years after 1900; the box shows the month first.
    EXPECT_EQ(m->txtHARTDate->text(), QStringLiteral("12/05/2012"));

    // 48: the four status bytes.
    ASSERT_EQ(Exchange(48, Reply(48, Bytes({0, 64, 1, 255}))), 0);
    EXPECT_EQ(m->txtData[0]->text(), QStringLiteral("0x00"));
    EXPECT_EQ(m->txtData[1]->text(), QStringLiteral("0x40"));
    EXPECT_EQ(m->txtData[2]->text(), QStringLiteral("0x01"));
    EXPECT_EQ(m->txtData[3]->text(), QStringLiteral("0xFF"));

    // 6: the polling address, and the long address is forgotten.
    m->txtLongAddress->setText(QStringLiteral("0102030405"));
    ASSERT_EQ(Exchange(6, Reply(6, Bytes({0, 0, 7}))), 0);
    EXPECT_EQ(m->txtPollingAddress->text(), QStringLiteral("7"));
    EXPECT_TRUE(m->txtLongAddress->text().isEmpty());
    // The form is shared, so the polling address goes back to 0 for the tests that follow.
    m->txtPollingAddress->setText(QStringLiteral("0"));

    EXPECT_FALSE(General::AggiornamentoInCorso);
    EXPECT_EQ(General::ComunicazioneOK, -1);
}

TEST_F(HartPacket, DecodesDeviceVariablesByTheirCodes)
{
    auto* adv = FrmAdvanced::instance();
    General::TipoAppli = 2;
    m->LbUIPI->setText(QStringLiteral("[bar]"));
    m->TTE->setText(QStringLiteral("x"));
    int16_t p = 0; // codes 3, 4, 5 requested
    // One slot is six bytes: code, unit and a four-byte number.
    auto slot = [](int code, int unit, float v) { return Bytes({code, unit}) + Float(v); };
    // The middle slot carries code 9 although 4 was requested, and the exchange still succeeds:
    // boxes are chosen by the code in the reply, not by its place.
    ASSERT_EQ(Exchange(33, Reply(33, Bytes({0, 0}) + slot(3, 6, 87.4f) + slot(9, 7, 1.f) + slot(5, 0, 2.24f)), p), 0);
    EXPECT_EQ(m->LbUIPI->text(), QStringLiteral("[psi]"));
    // The pressure in psi is shown without decimals, 87.4 as 87.
    EXPECT_EQ(m->TPI->text(), QStringLiteral("87"));
    EXPECT_EQ(adv->TPress[0]->text(), QStringLiteral("87"));
    EXPECT_EQ(m->TPB->text(), QStringLiteral("2.2")); // unit 0: caption kept, one decimal on a hydraulic system
    EXPECT_EQ(m->TTE->text(), QStringLiteral("x"));

    General::TipoAppli = 1;
    // Parameter 1 asks for codes 6 and 7 only, so two slots make a complete reply.
    ASSERT_EQ(Exchange(33, Reply(33, Bytes({0, 0}) + slot(6, 33, 71.26f) + slot(7, 0, 24.1f)), 1), 0);
    EXPECT_EQ(m->TTE->text(), QStringLiteral("71.3"));
    EXPECT_EQ(m->LbUITemp->text(), QStringLiteral("[°F]"));
    EXPECT_EQ(m->TVI->text(), QStringLiteral("24.10"));
    EXPECT_EQ(m->LbUIPower->text(), QStringLiteral("[V]"));

    // Fewer slots than requested: refused as a whole.
    m->TPI->setText(QStringLiteral("keep"));
    // Three slots were requested, which needs 2 + 18 data bytes; only 8 came, and even the one
    // complete slot is not shown.
    EXPECT_EQ(Exchange(33, Reply(33, Bytes({0, 0}) + slot(3, 7, 5.f)), 0), 3);
    EXPECT_EQ(m->TPI->text(), QStringLiteral("keep"));
}

TEST_F(HartPacket, WarningReplyIsDecodedLikeASuccess)
{
    const QByteArray payload = Float(7.f) + Bytes({57}) + Float(10.f) + Bytes({57}) + Float(11.f);
    ASSERT_EQ(Exchange(3, Reply(3, Bytes({8, 0}) + payload)), 0);
    EXPECT_EQ(m->TPosPerc->text(), QStringLiteral("11.00"));
    // The link error is 0, so the response code text is the only sign of the warning.
    EXPECT_EQ(pk.GetResponseCodeMessage(), QStringLiteral("Set To Nearest Possible Value (WARNING)"));
}

TEST_F(HartPacket, DynamicVariableListOutsideItsEntriesFailsThere)
{
    // Five entries in each list, so 9 has no entry, while the 4 after it would have one.
    for (int k = 0; k < 4; ++k) {
        m->CmbDynVar[static_cast<size_t>(k)]->clear();
        m->CmbDynVar[static_cast<size_t>(k)]->addItems({"0", "1", "2", "3", "4"});
        m->CmbDynVar[static_cast<size_t>(k)]->setCurrentIndex(0);
    }
    // Decoding stops at the third value: the first two lists keep their new choice and the fourth,
    // though its value is valid, stays at 0.
    EXPECT_EQ(Exchange(50, Reply(50, Bytes({0, 0, 1, 2, 9, 4}))), 9);
    EXPECT_EQ(pk.GetErrorCode(), 380);
    EXPECT_EQ(m->CmbDynVar[0]->currentIndex(), 1);
    EXPECT_EQ(m->CmbDynVar[1]->currentIndex(), 2);
    EXPECT_EQ(m->CmbDynVar[3]->currentIndex(), 0);
    // The update flag must be lowered on the failing path as well, not only after a full decode.
    EXPECT_FALSE(General::AggiornamentoInCorso);
}

TEST_F(HartPacket, VersionsReplySetsVersionsTypesAndPld)
{
    // The DSP reports another type than the one in use: the system check
    // ends the program.
    int ended = 0;
    MsgBoxTest::Enable();
    MsgBoxTest::Clear();
    // Must be set before the exchange, because the type check runs while the reply is decoded and
    // would otherwise end the test program.
    SetTerminaProgrammaHandler([&](int) { ++ended; });
    QString pld = QStringLiteral("  REV B1    ");
    uint8_t packed[10] = {};
    clsPacket::PackedAscii(0, 12, pld, 0, packed, 10);
    // Two status bytes, two version numbers, then the types: 1 agrees with the type in use, 2 for
    // the DSP does not.
    const QByteArray head = Bytes({0, 0}) + Float(4.3f) + Float(5.27f) + Bytes({1, 2});
    ASSERT_EQ(Exchange(202, Reply(202, head + QByteArray(reinterpret_cast<char*>(packed), 9))), 0);
    EXPECT_EQ(General::VersioneHC12, 430);
    // Versions are kept in hundredths and must be rounded: 5.27f lies slightly below 5.27, and
    // cutting the exact product would give 526.
    EXPECT_EQ(General::VersioneDSP, 527);
    EXPECT_EQ(General::TipoAppliHC12, 1);
    EXPECT_EQ(General::TipoAppliDSP, 2);
    // The blanks that filled the text up to 12 characters are removed at both ends.
    EXPECT_EQ(frmAbout::instance()->TSwPld->text(), QStringLiteral("REV B1"));
    EXPECT_EQ(ended, 1);
    // Asserted because the next line reads the first entry of the log.
    ASSERT_EQ(MsgBoxTest::Log().size(), 1u);
    EXPECT_EQ(MsgBoxTest::Log()[0].text, QStringLiteral("Invalid System Version (YV - DSP)"));
    // Part of the PLD bytes only: the PLD box is left alone.
    frmAbout::instance()->TSwPld->setText(QStringLiteral("same"));
    ASSERT_EQ(Exchange(202, Reply(202, head + Bytes({1, 2, 3}))), 0);
    EXPECT_EQ(frmAbout::instance()->TSwPld->text(), QStringLiteral("same"));
    // The handler refers to a local counter, so it must be gone before the test returns.
    SetTerminaProgrammaHandler(nullptr);
    MsgBoxTest::Clear();
}

} // namespace
