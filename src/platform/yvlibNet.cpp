#include "platform/yvlibNet.h"
#include "platform/PortRegistry.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QElapsedTimer>
#include <QSerialPort>
#include <QThread>
#include <algorithm>
#include <memory>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

std::unique_ptr<QSerialPort> g_port;
QByteArray g_pending; // received bytes not yet handed over by EReadPortB

enum Result { kOk = 0, kNotOpened = 1, kTimeout = 2, kWriteFailed = 3, kNoPort = 4, kNoRights = 5 };
static_assert(kPortOpened == kOk && kPortNotOpened == kNotOpened && kPortNoDevice == kNoPort &&
              kPortNoRights == kNoRights);

int g_openFailure = kOk;

// The HART port is watched between exchanges: a line that hangs up wakes the
// event loop at every pass with nothing to read.
bool g_inExchange = false;
bool g_closeQueued = false;
unsigned g_opening = 0; // counts the openings: a queued close is for one
std::function<void()> g_onHartPortGone;

// True when the device file itself refuses this user. A permission error of
// the serial port may also come from its lock file; only the device's own
// answer tells them apart. The port is not in use by us here, so the probe
// leaves no line open behind it.
bool DeviceRefusesUser(const QString& path)
{
    const QByteArray native = QFile::encodeName(path);
    const int fd = ::open(native.constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0) {
        ::close(fd);
        return false;
    }
    return errno == EACCES || errno == EPERM;
}

void SorvegliaLinea(QSerialPort::SerialPortError e);

int OpenPortOnce(int n, QSerialPort::BaudRate baud, QSerialPort::Parity parity)
{
    EClosePort();
    const QString path = PortRegistry::DevicePath(n);
    if (path.isEmpty())
        return kNoPort;
    auto port = std::make_unique<QSerialPort>();
    port->setPortName(path);
    // The serial port's lock file is released only after its line is
    // closed: a terminal number just given up by another program can still
    // be locked for a moment, longer on a busy machine. A lock that stays is
    // a port in use.
    QElapsedTimer attesa;
    attesa.start();
    while (!port->open(QIODevice::ReadWrite)) {
        if (port->error() == QSerialPort::PermissionError && DeviceRefusesUser(path))
            return kNoRights;
        if (port->error() != QSerialPort::PermissionError || attesa.elapsed() >= 3000)
            return kNotOpened;
        port->clearError();
        QThread::msleep(50);
    }
    port->setBaudRate(baud);
    port->setDataBits(QSerialPort::Data8);
    port->setStopBits(QSerialPort::OneStop);
    port->setFlowControl(QSerialPort::NoFlowControl);
    // A pseudo-terminal may refuse parity: the line is used without it.
    port->setParity(parity);
    port->clearError();
    port->clear();
    g_port = std::move(port);
    g_pending.clear();
    ++g_opening;
    return kOk;
}

int OpenPort(int n, QSerialPort::BaudRate baud, QSerialPort::Parity parity, bool hart)
{
    g_openFailure = OpenPortOnce(n, baud, parity);
    if (hart && g_openFailure == kOk)
        QObject::connect(g_port.get(), &QSerialPort::errorOccurred, g_port.get(), &SorvegliaLinea);
    return g_openFailure;
}

// True when the open port refuses to be written or read: its device has
// gone (a USB modem pulled out, a terminal whose other end has closed), as
// opposed to a device that does not answer.
bool PortaSparita()
{
    if (!g_port || !g_port->isOpen())
        return true;
    switch (g_port->error()) {
    case QSerialPort::NoError:
    case QSerialPort::TimeoutError:
    case QSerialPort::UnsupportedOperationError: // RTS on a pseudo-terminal
        return false;
    default:
        return true;
    }
}

// A port that has gone is closed at once: left open, the bytes still queued
// for it would be written again and again by the event loop, each time in
// vain.
int PortaPersa()
{
    EClosePort();
    return kNotOpened;
}

bool ErroreDiLinea(QSerialPort::SerialPortError e)
{
    return e != QSerialPort::NoError && e != QSerialPort::TimeoutError &&
           e != QSerialPort::UnsupportedOperationError;
}

// The port reports an error of its line outside an exchange. A terminal
// whose other end hung up stays readable with nothing to read: every pass
// of the event loop would read it again, a whole core's worth, until the
// next exchange. The port is closed from the event loop (not inside the
// port's own notification) and the program told once.
void SorvegliaLinea(QSerialPort::SerialPortError e)
{
    if (g_inExchange || g_closeQueued || !ErroreDiLinea(e) || !QCoreApplication::instance())
        return;
    g_closeQueued = true;
    const unsigned opening = g_opening;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [opening] {
            g_closeQueued = false;
            if (opening != g_opening || !g_port)
                return; // closed or opened anew meanwhile
            if (!PortaSparita())
                return; // an exchange since found the line alive
            EClosePort();
            if (g_onHartPortGone) {
                const std::function<void()> handler = g_onHartPortGone;
                handler();
            }
        },
        Qt::QueuedConnection);
}

struct InExchange {
    InExchange() { g_inExchange = true; }
    ~InExchange() { g_inExchange = false; }
};

// Number of bytes of a HART frame that starts at `delim` (the delimiter
// index in buf), or 0 when not enough has arrived to tell.
int HartFrameLength(const QByteArray& buf, int delim)
{
    const auto d = static_cast<unsigned char>(buf[delim]);
    const int addressLength = (d & 0x80) ? 5 : 1;
    const int expansion = (d >> 5) & 0x03;
    const int countIndex = delim + 1 + addressLength + expansion + 1;
    if (buf.size() <= countIndex)
        return 0;
    const int byteCount = static_cast<unsigned char>(buf[countIndex]);
    return countIndex - delim + 1 + byteCount + 1;
}

int Exchange(const unsigned char* request, uint8_t requestLength, unsigned char* reply,
             int& replyLength, int wait, bool keyRts, const RispostaDellaRichiesta& risponde)
{
    replyLength = 0;
    if (!g_port || !g_port->isOpen())
        return kNotOpened;
    // What the line says meanwhile is this exchange's to judge.
    InExchange inExchange;
    g_port->clear(QSerialPort::Input);
    g_port->clearError();
    g_pending.clear();
    if (keyRts) {
        g_port->setRequestToSend(true); // refused by a pseudo-terminal: carry on
        g_port->clearError();
    }
    const qint64 written = g_port->write(reinterpret_cast<const char*>(request), requestLength);
    const bool scritto = g_port->waitForBytesWritten(2000);
    if (!scritto && PortaSparita())
        return PortaPersa();
    if (keyRts) {
        g_port->setRequestToSend(false);
        g_port->clearError();
    }
    if (written != requestLength)
        return kWriteFailed;

    QByteArray in;
    // Every byte the line brought, frames passed over included: a time-out
    // hands them over, so that the program can tell a device that said
    // something (a damaged or unfinished frame, a late reply) from one that
    // said nothing at all.
    QByteArray ricevuti;
    QElapsedTimer clock;
    clock.start();
    qint64 deadline = std::max(wait, 1) * 10LL;
    int frameStart = -1;
    for (;;) {
        const qint64 left = deadline - clock.elapsed();
        if (left <= 0) {
            replyLength = static_cast<int>(ricevuti.size());
            std::copy_n(reinterpret_cast<const unsigned char*>(ricevuti.constData()), replyLength, reply);
            return kTimeout;
        }
        if (g_port->bytesAvailable() == 0 && !g_port->waitForReadyRead(static_cast<int>(left))) {
            if (PortaSparita())
                return PortaPersa();
            continue;
        }
        const QByteArray arrivati = g_port->readAll();
        if (arrivati.isEmpty()) {
            // Woken with nothing to read: a line that has hung up. Read
            // again, it would wake at once with nothing again.
            return PortaPersa();
        }
        in += arrivati;
        ricevuti += arrivati.left(kHartReplyBufferSize - ricevuti.size());
        // Once characters flow, a frame at 1200 baud needs about 9 ms each:
        // allow generous gaps between them.
        deadline = std::max(deadline, clock.elapsed() + 300);
        bool completa = false;
        for (;;) {
            if (frameStart < 0) {
                int i = 0;
                while (i < in.size() && static_cast<unsigned char>(in[i]) == 0xFF)
                    ++i;
                if (i < in.size())
                    frameStart = i;
            }
            if (frameStart < 0)
                break;
            const int len = HartFrameLength(in, frameStart);
            if (len <= 0 || in.size() < frameStart + len)
                break;
            if (!risponde || risponde(reinterpret_cast<const unsigned char*>(in.constData()), frameStart + len)) {
                in.truncate(frameStart + len);
                completa = true;
                break;
            }
            // Another request's reply, come late: dropped; this request's
            // own reply may follow it.
            in.remove(0, frameStart + len);
            frameStart = -1;
        }
        if (completa)
            break;
        if (in.size() >= kHartReplyBufferSize)
            break; // a frame that never ends: hand over what fits
    }
    replyLength = std::min<int>(in.size(), kHartReplyBufferSize);
    std::copy_n(reinterpret_cast<const unsigned char*>(in.constData()), replyLength, reply);
    return kOk;
}

} // namespace

int ESetupPortWX3(int port)
{
    return OpenPort(port, QSerialPort::Baud38400, QSerialPort::NoParity, false);
}

int EWritePort(const QByteArray& text)
{
    if (!g_port || !g_port->isOpen())
        return kNotOpened;
    if (g_port->write(text) != text.size())
        return kWriteFailed;
    g_port->flush();
    return kOk;
}

int EReadPortB(unsigned char* buffer, int& count)
{
    count = 0;
    bool sparita = false;
    if (g_port && g_port->isOpen()) {
        if (g_port->bytesAvailable() == 0)
            g_port->waitForReadyRead(0);
        g_pending += g_port->readAll();
        // A line whose other end has gone (a USB adapter pulled out, the
        // device's terminal closed) reads as hung up, not as a quiet line:
        // left open it would wake the event loop at every pass with nothing
        // to read.
        sparita = PortaSparita();
    }
    count = static_cast<int>(std::min<qsizetype>(g_pending.size(), kReadBufferSize));
    std::copy_n(reinterpret_cast<const unsigned char*>(g_pending.constData()), count, buffer);
    g_pending.remove(0, count);
    if (sparita)
        return PortaPersa();
    return kOk;
}

void InjectReceivedForTest(const QByteArray& bytes)
{
    g_pending += bytes;
}

int EClosePort()
{
    g_closeQueued = false;
    ++g_opening;
    if (g_port) {
        g_port->close();
        g_port.reset();
    }
    g_pending.clear();
    return kOk;
}

int ESetupPortHart(int port)
{
    return OpenPort(port, QSerialPort::Baud1200, QSerialPort::OddParity, true);
}

int ESendReceiveCom(const unsigned char* request, uint8_t requestLength, unsigned char* reply,
                    int& replyLength, int wait, const RispostaDellaRichiesta& risponde)
{
    return Exchange(request, requestLength, reply, replyLength, wait, false, risponde);
}

int ESendReceiveComHart(const unsigned char* request, uint8_t requestLength, unsigned char* reply,
                        int& replyLength, int wait, const RispostaDellaRichiesta& risponde)
{
    return Exchange(request, requestLength, reply, replyLength, wait, true, risponde);
}

int EPortList(unsigned char* buffer, int16_t& count)
{
    count = 0;
    for (int n : PortRegistry::PresentPorts()) {
        if (count >= kPortListBufferSize)
            break;
        buffer[count++] = static_cast<unsigned char>(n);
    }
    return kOk;
}

int EPortOpenFailure()
{
    return g_openFailure;
}

bool EPortIsOpen()
{
    return g_port && g_port->isOpen();
}

void EOnHartPortGone(std::function<void()> handler)
{
    g_onHartPortGone = std::move(handler);
}
