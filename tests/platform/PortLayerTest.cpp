#include "SimActuator.h"
#include "TestSupport.h"
#include "platform/PortRegistry.h"
#include "platform/yvlibNet.h"

#include <QElapsedTimer>
#include <QSerialPort>
#include <QThread>
#include <future>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace {

constexpr int kPort = 7;

QByteArray Frame(const QByteArray& text)
{
    unsigned sum = 0;
    for (char c : text)
        sum += static_cast<unsigned char>(c);
    return '\x05' + text + QByteArray::number(sum & 0xFF, 16).toUpper().rightJustified(2, '0') + '\r';
}

QByteArray ReadUntil(const QByteArray& end, int timeoutMs = 5000)
{
    QByteArray got;
    std::vector<unsigned char> buf(kReadBufferSize);
    WaitFor([&] {
        int n = 0;
        EReadPortB(buf.data(), n);
        got.append(reinterpret_cast<const char*>(buf.data()), n);
        return got.contains(end);
    }, timeoutMs);
    return got;
}

class PortLayer : public ::testing::Test {
protected:
    SimActuator sim{kPort, 1};
    void SetUp() override { ASSERT_TRUE(sim.start()); }
    void TearDown() override { EClosePort(); }
};

TEST_F(PortLayer, OpensWritesReadsAndCloses)
{
    ASSERT_EQ(ESetupPortWX3(kPort), 0);
    EXPECT_TRUE(EPortIsOpen());
    EWritePort(Frame("00E80"));
    const QByteArray reply = ReadUntil("#");
    EXPECT_TRUE(reply.startsWith("$00E8")) << reply.constData();
    ASSERT_EQ(sim.requests().size(), 1u);
    EXPECT_EQ(sim.frames().front(), QByteArray("\x05" "00E80" "0D\r"));
    EClosePort();
    EXPECT_FALSE(EPortIsOpen());
    int n = -1;
    unsigned char b[kReadBufferSize];
    EReadPortB(b, n);
    EXPECT_EQ(n, 0);
}

TEST_F(PortLayer, WaitsBrieflyForALineAnotherProgramIsLetGoOf)
{
    // Another holder of the line (its lock file taken) lets go after a
    // moment, as a program that just closed the line does: the open waits
    // for it. A holder that keeps the line makes the open fail.
    auto hold = [&](int ms) {
        std::promise<void> held;
        auto ready = held.get_future();
        std::thread t([&, ms] {
            QSerialPort other;
            other.setPortName(PortRegistry::DevicePath(kPort));
            const bool aperta = other.open(QIODevice::ReadWrite);
            held.set_value();
            if (aperta)
                QThread::msleep(static_cast<unsigned long>(ms));
        });
        ready.wait();
        return t;
    };
    std::thread breve = hold(200);
    EXPECT_EQ(ESetupPortWX3(kPort), 0);
    breve.join();
    EClosePort();

    std::thread lungo = hold(6000);
    QElapsedTimer t;
    t.start();
    EXPECT_NE(ESetupPortWX3(kPort), 0);
    EXPECT_GE(t.elapsed(), 2900);
    EXPECT_FALSE(EPortIsOpen());
    lungo.join();
}

TEST_F(PortLayer, RefusesNumbersThatMapToNothing)
{
    EXPECT_NE(ESetupPortWX3(0), 0);
    EXPECT_NE(ESetupPortWX3(200), 0);
    EXPECT_NE(ESetupPortHart(200), 0);
    PortRegistry::Register(9, QStringLiteral("/dev/ylvane-no-such-device"));
    EXPECT_NE(ESetupPortWX3(9), 0);
    EXPECT_FALSE(EPortIsOpen());
}

TEST_F(PortLayer, ListsTheRegisteredPort)
{
    unsigned char buf[kPortListBufferSize] = {};
    int16_t count = 0;
    EPortList(buf, count);
    std::vector<int> ports(buf, buf + count);
    EXPECT_NE(std::find(ports.begin(), ports.end(), kPort), ports.end());
    PortRegistry::Unregister(kPort);
    EPortList(buf, count);
    ports.assign(buf, buf + count);
    EXPECT_EQ(std::find(ports.begin(), ports.end(), kPort), ports.end());
}

TEST_F(PortLayer, HandsOverALongReplyInBufferSizedPieces)
{
    ASSERT_EQ(ESetupPortWX3(kPort), 0);
    // Make sure the line is up before the device talks.
    EWritePort(Frame("00990"));
    ReadUntil("#");
    QByteArray big(kReadBufferSize + 2500, 'x');
    big.append('!');
    sim.sendRaw(big);
    std::vector<unsigned char> buf(kReadBufferSize + 16, 0xAA);
    QByteArray got;
    int largest = 0;
    WaitFor([&] {
        int n = 0;
        EReadPortB(buf.data(), n);
        largest = std::max(largest, n);
        got.append(reinterpret_cast<const char*>(buf.data()), n);
        return got.size() >= big.size();
    });
    EXPECT_EQ(got, big);
    EXPECT_LE(largest, kReadBufferSize);
    EXPECT_EQ(buf[kReadBufferSize], 0xAA) << "wrote past the read buffer";
}

TEST_F(PortLayer, HartExchangeEndsAtTheFramesByteCountOrTimesOut)
{
    // A HART-speaking device: answers any frame with a short reply.
    sim.setRawHandler([](SimActuator&, QByteArray& pending) {
        pending.clear();
        // preambles, delimiter 06, address 80, command 0, count 2, data, checksum
        QByteArray r = QByteArray::fromHex("FFFFFF0680000200");
        r.append(char(0x40));
        char ck = 0;
        for (int i = 3; i < r.size(); ++i)
            ck ^= r[i];
        r.append(ck);
        r.append("trailing"); // never part of the reply
        return r;
    });
    ASSERT_EQ(ESetupPortHart(kPort), 0);
    const unsigned char req[] = {0xFF, 0xFF, 0xFF, 0x02, 0x80, 0x00, 0x00, 0x82};
    unsigned char reply[kHartReplyBufferSize];
    int len = 0;
    ASSERT_EQ(ESendReceiveComHart(req, sizeof req, reply, len, 100), 0);
    EXPECT_EQ(len, 10);
    EXPECT_EQ(reply[3], 0x06);

    sim.dropReplies(1);
    len = 0;
    EXPECT_EQ(ESendReceiveCom(req, sizeof req, reply, len, 20), 2);
    EXPECT_EQ(len, 0);

    // A frame that never ends also times out, but hands over what came: the
    // device said something.
    const QByteArray unfinished = QByteArray::fromHex("FFFFFF06800002");
    sim.replaceNextReply(unfinished);
    EXPECT_EQ(ESendReceiveCom(req, sizeof req, reply, len, 20), 2);
    ASSERT_EQ(len, unfinished.size());
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(reply), len), unfinished);
}

// The line's other end goes (a modem pulled out): the exchange says the port
// is gone, as against a device that is silent, and closes it, so that
// nothing queued for it is written again and again. Both modems.
TEST_F(PortLayer, HartExchangeOnALineThatHasGoneSaysSoAndClosesThePort)
{
    using Scambio = int (*)(const unsigned char*, uint8_t, unsigned char*, int&, int, const RispostaDellaRichiesta&);
    const std::pair<const char*, Scambio> modem[] = {{"USB", &ESendReceiveCom}, {"RS232", &ESendReceiveComHart}};
    const unsigned char req[] = {0xFF, 0xFF, 0xFF, 0x02, 0x80, 0x00, 0x00, 0x82};
    for (const auto& [nome, scambio] : modem) {
        SCOPED_TRACE(nome);
        SimActuator linea(kPort + 1, 1);
        ASSERT_TRUE(linea.start());
        ASSERT_EQ(ESetupPortHart(kPort + 1), 0);
        linea.closeLine();
        unsigned char reply[kHartReplyBufferSize];
        int len = -1;
        EXPECT_EQ(scambio(req, sizeof req, reply, len, 100, {}), kPortGone);
        EXPECT_EQ(len, 0);
        EXPECT_FALSE(EPortIsOpen());
        EXPECT_EQ(scambio(req, sizeof req, reply, len, 100, {}), kPortGone) << "asked again, at once";
    }
}

// The high-speed line's other end goes (a USB adapter pulled out, the
// device's process ended): a quiet line reads as quiet, a line that has gone
// says so and is closed, so that the event loop is not woken at every pass
// by a line with nothing to read.
TEST_F(PortLayer, HighSpeedReadOnALineThatHasGoneSaysSoAndClosesThePort)
{
    SimActuator linea(kPort + 2, 1);
    ASSERT_TRUE(linea.start());
    ASSERT_EQ(ESetupPortWX3(kPort + 2), 0);
    EWritePort(Frame("00E80"));
    EXPECT_TRUE(ReadUntil("#").startsWith("$00E8"));
    std::vector<unsigned char> buf(kReadBufferSize);
    int n = -1;
    EXPECT_EQ(EReadPortB(buf.data(), n), 0) << "a quiet line is not a lost one";
    EXPECT_EQ(n, 0);
    EXPECT_TRUE(EPortIsOpen());

    linea.closeLine();
    int risultato = 0;
    ASSERT_TRUE(WaitFor([&] {
        risultato = EReadPortB(buf.data(), n);
        return risultato != 0;
    }, 5000));
    EXPECT_EQ(risultato, kPortGone);
    EXPECT_EQ(n, 0);
    EXPECT_FALSE(EPortIsOpen());
    EXPECT_EQ(EReadPortB(buf.data(), n), 0) << "no port open: nothing read, nothing lost again";
}

} // namespace
