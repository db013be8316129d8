#include "SimActuator.h"

#include <QSettings>
#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace {
constexpr char kEnq = 0x05;
constexpr char kCr = 0x0D;

QSettings Store()
{
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Ylvane"),
                     QStringLiteral("Ylvane"));
}
} // namespace

SimActuator::SimActuator(int portNumber, int systemType) : m_port(portNumber), m_type(systemType)
{
    loadDefaults();
}

SimActuator::~SimActuator()
{
    stop();
}

QByteArray SimActuator::Hex(qint64 value, int digits)
{
    const quint64 mask = digits >= 16 ? ~0ULL : ((1ULL << (4 * digits)) - 1);
    return QByteArray::number(static_cast<quint64>(value) & mask, 16)
        .toUpper()
        .rightJustified(digits, '0');
}

QByteArray SimActuator::Checksum(const QByteArray& text)
{
    unsigned sum = 0;
    for (char c : text)
        sum += static_cast<unsigned char>(c);
    return Hex(sum & 0xFF, 2);
}

QByteArray SimActuator::ReplyFrame(int var, const QByteArray& data)
{
    const QByteArray body = Hex(var, 4) + data;
    return '$' + body + Checksum(body) + '#';
}

void SimActuator::loadDefaults()
{
    // System type (153) and firmware version (118) identify the actuator.
    m_table[153] = Hex(m_type, 4);
    m_table[118] = Hex(527, 4);
}

bool SimActuator::start()
{
    if (m_running)
        return true;
    m_master = posix_openpt(O_RDWR | O_NOCTTY);
    if (m_master < 0)
        return false;
    if (grantpt(m_master) != 0 || unlockpt(m_master) != 0) {
        ::close(m_master);
        m_master = -1;
        return false;
    }
    m_slavePath = QString::fromLocal8Bit(ptsname(m_master));
    // Keep one end of the slave open so that the program closing and
    // reopening the port does not hang up the line, and make it raw so that
    // nothing is echoed or translated.
    m_slaveKeep = ::open(ptsname(m_master), O_RDWR | O_NOCTTY);
    if (m_slaveKeep >= 0) {
        termios t{};
        tcgetattr(m_slaveKeep, &t);
        cfmakeraw(&t);
        tcsetattr(m_slaveKeep, TCSANOW, &t);
    }
    fcntl(m_master, F_SETFL, fcntl(m_master, F_GETFL) | O_NONBLOCK);
    {
        QSettings s = Store();
        s.setValue(QStringLiteral("Ports/%1").arg(m_port), m_slavePath);
        s.sync();
    }
    m_running = true;
    m_thread = std::thread([this] { run(); });
    return true;
}

void SimActuator::stop()
{
    if (m_running) {
        m_running = false;
        if (m_thread.joinable())
            m_thread.join();
    } else if (m_thread.joinable()) {
        m_thread.join();
    }
    closeLine();
}

void SimActuator::closeLine()
{
    std::lock_guard lock(m_mutex);
    m_running = false;
    if (m_master >= 0) {
        ::close(m_master);
        m_master = -1;
    }
    if (m_slaveKeep >= 0) {
        ::close(m_slaveKeep);
        m_slaveKeep = -1;
    }
}

void SimActuator::run()
{
    auto last = Clock::now();
    while (m_running) {
        int fd;
        {
            std::lock_guard lock(m_mutex);
            fd = m_master;
        }
        if (fd < 0)
            break;
        pollfd p{fd, POLLIN, 0};
        const int r = ::poll(&p, 1, 2);
        if (r > 0 && (p.revents & POLLIN)) {
            char buf[4096];
            const ssize_t n = ::read(fd, buf, sizeof buf);
            if (n > 0)
                handleBytes(QByteArray(buf, static_cast<int>(n)));
        }
        std::lock_guard lock(m_mutex);
        const auto now = Clock::now();
        while (!m_out.empty() && m_out.front().due <= now) {
            writeNow(m_out.front().bytes);
            m_out.pop_front();
        }
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now - last).count();
        if (ms >= 10) {
            last = now;
            if (m_tickHandler)
                m_tickHandler(*this, static_cast<int>(ms));
        }
    }
}

void SimActuator::handleBytes(const QByteArray& bytes)
{
    std::lock_guard lock(m_mutex);
    m_in += bytes;
    // A high-speed frame starts with ENQ; a HART frame with its 0xFF
    // preambles. Anything else between frames is line noise.
    while (!m_in.isEmpty()) {
        const auto first = static_cast<unsigned char>(m_in.at(0));
        if (first == 0xFF && m_rawHandler) {
            const qsizetype before = m_in.size();
            const QByteArray reply = m_rawHandler(*this, m_in);
            if (!reply.isEmpty())
                queueReply(reply);
            if (m_in.size() == before)
                return; // the handler waits for the rest of its frame
            continue;
        }
        if (first != static_cast<unsigned char>(kEnq)) {
            m_in.remove(0, 1);
            continue;
        }
        const int cr = m_in.indexOf(kCr);
        if (cr < 0)
            return; // wait for the rest of the frame
        const QByteArray frame = m_in.left(cr + 1);
        m_in.remove(0, cr + 1);
        m_frames.push_back(frame);
        if (frame.size() < 4)
            continue;
        const QByteArray text = frame.mid(1, frame.size() - 4);
        const QByteArray sum = frame.mid(frame.size() - 3, 2);
        if (sum.toUpper() != Checksum(text))
            continue; // a device does not answer a damaged frame
        m_requests.push_back(text);
        handleRequest(text);
    }
}

void SimActuator::handleRequest(const QByteArray& text)
{
    if (text.size() < 5)
        return;
    bool ok = false;
    const int var = text.left(4).toInt(&ok, 16);
    if (!ok || m_silent.count(var))
        return;
    const char op = text.at(4);
    const QByteArray values = text.mid(5);
    if (op == '1' && m_writeHandler) {
        const QByteArray reply = m_writeHandler(*this, var, values);
        if (!reply.isEmpty()) {
            queueReply(reply);
            return;
        }
    }
    switch (op) {
    case '0':
        if (!m_table.count(var))
            m_table[var] = "0000";
        queueReply(ReplyFrame(var, m_table[var]));
        break;
    case '1':
        if (!values.isEmpty())
            m_table[var] = values;
        queueReply(ReplyFrame(0, Hex(var, 4)));
        break;
    default:
        break;
    }
}

void SimActuator::queueReply(const QByteArray& frame)
{
    if (m_drop > 0) {
        --m_drop;
        return;
    }
    QByteArray bytes = frame;
    if (m_corrupt > 0 && bytes.size() >= 3 && bytes.endsWith('#')) {
        --m_corrupt;
        // Change the checksum's last digit to another hexadecimal digit.
        char& d = bytes[bytes.size() - 2];
        d = (d == '0') ? '1' : '0';
    }
    const auto due = Clock::now() + std::chrono::milliseconds(m_delayMs);
    if (m_split > 0 && bytes.size() >= 2) {
        --m_split;
        const int half = bytes.size() / 2;
        m_out.push_back({due, bytes.left(half)});
        m_out.push_back({due + std::chrono::milliseconds(40), bytes.mid(half)});
        return;
    }
    m_out.push_back({due, bytes});
}

void SimActuator::writeNow(const QByteArray& bytes)
{
    if (m_master < 0)
        return;
    const char* p = bytes.constData();
    qsizetype left = bytes.size();
    int spins = 0;
    while (left > 0 && spins < 1000) {
        const ssize_t n = ::write(m_master, p, static_cast<size_t>(left));
        if (n > 0) {
            p += n;
            left -= n;
        } else if (n < 0 && errno != EAGAIN && errno != EINTR) {
            return;
        } else {
            ++spins;
            ::usleep(1000);
        }
    }
}

void SimActuator::setData(int var, const QByteArray& data)
{
    std::lock_guard lock(m_mutex);
    m_table[var] = data;
}

void SimActuator::setWord(int var, int value)
{
    setData(var, Hex(value, 4));
}

void SimActuator::setLong(int var, qint64 value)
{
    setData(var, Hex(value, 8));
}

QByteArray SimActuator::data(int var) const
{
    std::lock_guard lock(m_mutex);
    auto it = m_table.find(var);
    return it == m_table.end() ? QByteArray() : it->second;
}

bool SimActuator::hasVar(int var) const
{
    std::lock_guard lock(m_mutex);
    return m_table.count(var) > 0;
}

int SimActuator::word(int var) const
{
    return static_cast<qint16>(data(var).left(4).toUInt(nullptr, 16));
}

qint64 SimActuator::longValue(int var) const
{
    return static_cast<qint32>(data(var).left(8).toUInt(nullptr, 16));
}

void SimActuator::dropReplies(int count)
{
    std::lock_guard lock(m_mutex);
    m_drop = count;
}

void SimActuator::setReplyDelay(int ms)
{
    std::lock_guard lock(m_mutex);
    m_delayMs = ms;
}

void SimActuator::corruptReplies(int count)
{
    std::lock_guard lock(m_mutex);
    m_corrupt = count;
}

void SimActuator::splitReplies(int count)
{
    std::lock_guard lock(m_mutex);
    m_split = count;
}

void SimActuator::setSilent(int var, bool silent)
{
    std::lock_guard lock(m_mutex);
    if (silent)
        m_silent.insert(var);
    else
        m_silent.erase(var);
}

void SimActuator::sendRaw(const QByteArray& bytes)
{
    std::lock_guard lock(m_mutex);
    m_out.push_back({Clock::now(), bytes});
}

std::vector<QByteArray> SimActuator::frames() const
{
    std::lock_guard lock(m_mutex);
    return m_frames;
}

std::vector<QByteArray> SimActuator::requests() const
{
    std::lock_guard lock(m_mutex);
    return m_requests;
}

int SimActuator::requestCount(const QByteArray& text) const
{
    std::lock_guard lock(m_mutex);
    int n = 0;
    for (const auto& r : m_requests)
        n += (r == text);
    return n;
}

void SimActuator::clearLog()
{
    std::lock_guard lock(m_mutex);
    m_frames.clear();
    m_requests.clear();
}

void SimActuator::setRawHandler(RawHandler h)
{
    std::lock_guard lock(m_mutex);
    m_rawHandler = std::move(h);
}

void SimActuator::setTickHandler(TickHandler h)
{
    std::lock_guard lock(m_mutex);
    m_tickHandler = std::move(h);
}

void SimActuator::setWriteHandler(WriteHandler h)
{
    std::lock_guard lock(m_mutex);
    m_writeHandler = std::move(h);
}
