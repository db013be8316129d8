#include "SimActuator.h"
#include "SimAdvanced.h"

#include <QDateTime>
#include <QSettings>
#include <cerrno>
#include <algorithm>
#include <cctype>
#include <cmath>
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

#include "SimEventLog.h"
#include "SimFirmware.h"
#include "SimRanges.h"
#include "SimVariables.h"
#include "SimTrendStream.h"
#include "SimHartLive.h"

SimActuator::SimActuator(int portNumber, int systemType)
    : m_port(portNumber), m_type(systemType), m_eventLog(std::make_unique<SimEventLog>(systemType)),
      m_trend(std::make_unique<SimTrendStream>(systemType)),
      m_hartRecording(std::make_unique<SimHartRecording>())
{
    loadDefaults();
    SimVariables::Carica(m_table, m_type);
    updateLive(0); // the live values read through the calibration now in the table
    updateSpool(0);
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

int SimActuator::SpoolSteps(double speed, int error, int minLimit, int maxLimit)
{
    const double apertura = speed >= 0 ? maxLimit : -static_cast<double>(minLimit);
    const double passi = speed / kFullSpeed * apertura + error;
    if (!std::isfinite(passi))
        return 0;
    return static_cast<int>(std::lround(std::clamp<double>(passi, minLimit, maxLimit)));
}

std::pair<int, int> SimActuator::spoolLimitsUnlocked() const
{
    const auto parola = [this](int var, int difetto, int da, int a) {
        const auto it = m_table.find(var);
        if (it == m_table.end() || it->second.size() < 4)
            return difetto;
        bool ok = false;
        const int v = static_cast<qint16>(it->second.left(4).toUInt(&ok, 16));
        return ok && v >= da && v <= a ? v : difetto;
    };
    return {parola(148, -3100, -4200, 0), parola(146, 3100, 0, 4200)};
}

int SimActuator::encoderCountUnlocked(int steps) const
{
    return std::clamp(steps + m_encoderOffset, -32768, 32767);
}

int SimActuator::motorCountUnlocked() const
{
    const auto it = m_table.find(207);
    return it == m_table.end() ? 0 : static_cast<qint16>(it->second.left(4).toUInt(nullptr, 16));
}

void SimActuator::resetEncoderUnlocked()
{
    m_encoderOffset = -motorCountUnlocked();
    m_pinned.erase(208);
    m_table[208] = Hex(encoderCountUnlocked(motorCountUnlocked()), 4);
}

void SimActuator::alignEncoderUnlocked()
{
    m_encoderOffset = 0;
    m_pinned.erase(208);
    m_table[208] = Hex(encoderCountUnlocked(motorCountUnlocked()), 4);
}

void SimActuator::updateSpool(int elapsedMs)
{
    if (m_type != 1)
        return;
    const QByteArray& r700 = m_table[700];
    const int pos = static_cast<qint16>(m_table[216].left(4).toUInt(nullptr, 16));
    const int target = r700.size() >= 16 ? static_cast<qint16>(r700.mid(12, 4).toUInt(nullptr, 16)) : pos;
    const double speed =
        m_lastPosition >= 0 && elapsedMs > 0 ? (pos - m_lastPosition) * 1000.0 / elapsedMs : 0.0;
    m_lastPosition = pos;
    const auto [minimo, massimo] = spoolLimitsUnlocked();
    const int richiesto = SpoolSteps(speed, target - pos, minimo, massimo);
    // The spool follows its demand within a few ticks: the valve's speed,
    // counted in whole hundredths of % a tick, does not shake it.
    constexpr double kTauMs = 40;
    m_spool += (richiesto - m_spool) * (1 - std::exp(-std::max(elapsedMs, 0) / kTauMs));
    if (elapsedMs <= 0)
        m_spool = richiesto;
    setLive(207, Hex(std::clamp(static_cast<int>(std::lround(m_spool)), minimo, massimo), 4));
    setLive(208, Hex(encoderCountUnlocked(motorCountUnlocked()), 4));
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
    // Identification: system type (153) and the ten variables the program
    // reads at start-up.
    m_table[153] = Hex(m_type, 4);
    m_table[118] = Hex(527, 4);            // DSP firmware 5.27
    m_table[143] = Hex(312, 4);            // HC12 firmware 3.12
    m_table[160] = Hex(0x0102, 4);         // PLD firmware code
    m_table[111] = Hex(2, 4);              // two SOVs
    // Device status word: calibrated (bit 0) with a valid parameter set
    // ("Param. ok", bit 8). The live record 700 carries the same word.
    m_table[80] = Hex(0x0101, 4);
    m_table[66] = Hex(1, 4);               // "In Service"
    m_table[70] = Hex(0, 4);               // probe type
    m_table[800] = Hex(1, 4);              // fugitive-emission function present
    // Device password "KORB" + "ANE1": each half a word of four bytes,
    // the lowest-numbered byte in the last two digits.
    auto word = [](const char* four) {
        QByteArray w;
        for (int i = 3; i >= 0; --i)
            w += Hex(static_cast<unsigned char>(four[i]), 2);
        return w;
    };
    m_table[156] = word("KORB");
    m_table[157] = word("ANE1");
    m_table[609] = Hex(1, 2) + Hex(0x0123, 4) + Hex(0, 2); // card present, last record, no error
}

void SimActuator::setLive(int var, const QByteArray& data)
{
    if (!m_pinned.count(var))
        m_table[var] = data;
}

void SimActuator::updateLive(int elapsedMs)
{
    m_liveMs += elapsedMs;
    const double t = m_liveMs / 1000.0;
    constexpr double kPi = 3.14159265358979;
    // The input signal sweeps the stroke whatever the valve does; in
    // service the valve follows it.
    const int signal = static_cast<int>(std::lround(5000 + 3000 * std::sin(2 * kPi * t / 20)));
    const int service = static_cast<qint16>(m_table[66].left(4).toUInt(nullptr, 16));
    const auto parola = [this](int var) {
        return static_cast<qint16>(m_table[var].left(4).toUInt(nullptr, 16));
    };
    SimValve::Wave wave;
    wave.frequency = parola(310) / 100.0;
    wave.amplitude = parola(300);
    wave.offset = parola(320);
    wave.cycles = parola(330);
    // A stroke calibration drives the valve itself, in any service state.
    const int guida = m_calibrationDrive >= 0 ? m_calibrationDrive : m_handTarget;
    m_valve.advance(elapsedMs, service == 1, signal, guida, wave);
    const double position = m_valve.position();
    const int setPoint = static_cast<int>(std::lround(m_valve.setPoint()));
    const int pos = static_cast<int>(std::lround(position));

    const int status = static_cast<int>(m_table[80].left(4).toUInt(nullptr, 16));
    const int milliAmp = 4000 + static_cast<int>(static_cast<qint64>(signal) * 16000 / 10000);
    const int sov = sovWordUnlocked();
    setLive(700, Hex(status, 4) + Hex(service, 4) + Hex(pos, 4) + Hex(setPoint, 4) +
                     Hex(milliAmp, 4) + Hex(0, 4) + Hex(12, 4) + Hex(0, 4) + Hex(0, 4) +
                     Hex(sov, 4));
    setLive(608, Hex(sov, 4));
    // The input's converter count for the loop current, on the line through
    // the input's calibration: its counts at 4 mA (64) and at 20 mA (65).
    const auto senzaSegno = [this](int var) { return static_cast<int>(m_table[var].left(4).toUInt(nullptr, 16)); };
    const double conv4 = senzaSegno(64), conv20 = senzaSegno(65);
    const double conteggio = conv4 + (milliAmp - 4000) * (conv20 - conv4) / 16000.0;
    setLive(506, Hex(std::clamp(static_cast<int>(std::lround(conteggio)), 0, 4095), 4));

    // Pressures are bar times 100 (pneumatic) or times 10 (hydraulic).
    const double supply = m_type == 1 ? 600 : 1500;
    const int pi = static_cast<int>(std::lround(supply + supply * 0.01 * std::sin(2 * kPi * t)));
    // Friction holds the valve back: while it moves, the chamber that drives
    // it sees 5 % of the supply more and the other as much less. No chamber
    // holds less than nothing or more than the supply.
    const double speed = m_valve.speed();
    const double friction = speed > 0.001 ? 0.05 * supply : speed < -0.001 ? -0.05 * supply : 0;
    const auto camera = [pi](double p) { return std::clamp(static_cast<int>(std::lround(p)), 0, pi); };
    const int pa = camera(pi * position / 10000.0 + friction);
    const int pb = camera(pi * (10000 - position) / 10000.0 - friction);
    // Each sensor gives an AD count for the pressure it sees (its factory
    // characteristic: 100, 2000 and 3900 counts at zero, half and full
    // scale, 10 bar pneumatic, 200 bar hydraulic), unless a count was set;
    // the device reads the count through its own calibration. So the live
    // record and the calibration blocks 702 to 704 show one reading, which
    // moves when the calibration changes.
    const int fullScale = m_type == 1 ? 1000 : 2000;
    const int seen[3] = {pi, pa, pb};
    int shown[3];
    for (int s = 0; s < 3; ++s) {
        const int var = 500 + s;
        int ad;
        if (m_pinned.count(var) && m_table[var].size() >= 4) {
            ad = static_cast<int>(m_table[var].left(4).toUInt(nullptr, 16));
        } else {
            const int half = fullScale / 2;
            const double counts = seen[s] <= half ? 100 + 1900.0 * seen[s] / half
                                                  : 2000 + 1900.0 * (seen[s] - half) / half;
            ad = std::clamp(static_cast<int>(std::lround(counts)), 0, 4095);
            m_table[var] = Hex(ad, 4);
        }
        shown[s] = SimAdvanced::PressioneGrezza(*this, s, ad);
    }
    const int uscite = digitalOutputsUnlocked(service, pi, milliAmp);
    setLive(701, Hex(shown[0], 4) + Hex(shown[1], 4) + Hex(shown[2], 4) + Hex(uscite, 4));
    setLive(607, Hex(uscite, 4));

    const int temperature = static_cast<int>(std::lround(235 + 5 * std::sin(2 * kPi * t / 60)));
    setLive(705, Hex(1200 + static_cast<int>(std::lround(20 * std::sin(t))), 4) + Hex(1180, 4) +
                     Hex(0, 4) + Hex(temperature, 4) + Hex(2400, 4));

    // The device clock: seconds since 1 January 2000, local time.
    const QDateTime now = QDateTime::currentDateTime();
    const qint64 serial = QDate(2000, 1, 1).daysTo(now.date()) * 86400LL +
                          now.time().msecsSinceStartOfDay() / 1000;
    setLive(105, Hex(serial, 8));

    setLive(216, Hex(pos, 4));
    // The hydraulic actuator's proportional valve: its opening in percent
    // (-100 to 100 around the centre) and the PWM that drives it. The
    // pneumatic step motor and encoder follow in updateSpool.
    const int drive = std::clamp(2048 + (setPoint - pos) / 2, 0, 4095);
    if (m_type != 1) {
        setLive(207, Hex(static_cast<int>(std::lround((drive - 2048) * 100.0 / 2047)), 4));
        setLive(208, Hex(drive, 4));
    }
    setLive(507, Hex(drive, 4));     // proportional valve currents, raw
    setLive(508, Hex(4095 - drive, 4));

    const int gas = static_cast<int>(std::lround(120 + 20 * std::sin(2 * kPi * t / 5)));
    setLive(850, Hex(gas, 4) + Hex(gas + 7, 4) + Hex(350, 4) + Hex(362, 4) + Hex(0, 4) +
                     Hex(1, 4));
}

int SimActuator::digitalOutputsUnlocked(int service, int supply, int milliAmp)
{
    const auto parola = [this](int var) { return static_cast<qint16>(m_table[var].left(4).toUInt(nullptr, 16)); };
    // The conditions the device reports, by their bit in an output's word:
    // 1 Out Of Service, 6 pressure fail (the supply below its limit, 89),
    // 7 and 8 signal fail (the loop current below 82 or above 83). No error,
    // trip or acknowledgement is pending on the simulated device.
    quint32 condizioni = 0;
    if (service == 0)
        condizioni |= 1u << 1;
    if (supply < parola(89))
        condizioni |= 1u << 6;
    if (milliAmp < parola(82))
        condizioni |= 1u << 7;
    if (milliAmp > parola(83))
        condizioni |= 1u << 8;
    // Each output is on while a condition it is assigned to holds.
    int uscite = 0;
    for (int k = 0; k < 3; ++k) {
        const quint32 assegnate = m_table[108 + k].left(8).toUInt(nullptr, 16);
        if (assegnate & condizioni)
            uscite |= 1 << k;
    }
    return uscite;
}

int SimActuator::sovWordUnlocked()
{
    // SOVs 1 to 3 fitted (111); those that work in normal running (bits 0
    // to 2 of 251) are energised, and so is one forced from the advanced
    // window (604 to 606), which also shows in bits 3 to 5.
    const auto parola = [this](int var) { return static_cast<qint16>(m_table[var].left(4).toUInt(nullptr, 16)); };
    const int montate = std::clamp<int>(parola(111), 0, 3);
    int word = parola(251) & ((1 << montate) - 1);
    for (int i = 0; i < 3; ++i)
        if (m_table.count(604 + i) && parola(604 + i) != 0)
            word |= (1 << i) | (1 << (i + 3));
    return word;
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
    // The port number goes with the device, so that the port list keeps no
    // dead entries; a number that meanwhile names another line stays.
    if (!m_slavePath.isEmpty()) {
        QSettings s = Store();
        const QString key = QStringLiteral("Ports/%1").arg(m_port);
        if (s.value(key).toString() == m_slavePath) {
            s.remove(key);
            s.sync();
        }
    }
}

void SimActuator::closeLine()
{
    std::lock_guard lock(m_mutex);
    m_running = false;
    // What it had still to say goes with it.
    m_out.clear();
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
        short events = POLLIN;
        {
            std::lock_guard lock(m_mutex);
            fd = m_master;
            // Waits for room on the line too while a reply is due.
            if (!m_out.empty() && m_out.front().due <= Clock::now())
                events |= POLLOUT;
        }
        if (fd < 0)
            break;
        pollfd p{fd, events, 0};
        const auto waitBegan = Clock::now();
        const int r = ::poll(&p, 1, 2);
        if (r >= 0 && !(p.revents & POLLIN)) {
            // Nothing had come when the wait began.
            std::lock_guard lock(m_mutex);
            m_lineEmptyAt = waitBegan;
        }
        if (r > 0 && (p.revents & POLLIN)) {
            char buf[4096];
            const ssize_t n = ::read(fd, buf, sizeof buf);
            if (n > 0)
                handleBytes(QByteArray(buf, static_cast<int>(n)));
        }
        std::lock_guard lock(m_mutex);
        const auto now = Clock::now();
        writeDue(now);
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now - last).count();
        if (ms >= 10) {
            // Whole milliseconds move on; the part of one left over counts
            // with the next tick, so that the device's clock keeps real time.
            last += std::chrono::milliseconds(ms);
            // The device moves on one sample period at a time, so that after
            // a late tick every sample still carries the valve of its own time.
            for (int left = static_cast<int>(ms); left > 0;) {
                const int passo = std::min(left, SimTrendStream::kPeriodoMs);
                left -= passo;
                if (m_liveMotion)
                    updateLive(passo);
                if (m_tickHandler)
                    m_tickHandler(*this, passo);
                if (m_liveMotion)
                    updateSpool(passo);
                m_hartRecording->Tick(*this, passo);
                for (const QByteArray& frame : m_trend->Tick(*this, passo))
                    queueReply(frame);
            }
        }
    }
}

void SimActuator::handleBytes(const QByteArray& bytes)
{
    std::lock_guard lock(m_mutex);
    if (m_deaf)
        return; // nothing reaches it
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
        m_requestLog.emplace_back(text, Clock::now());
        m_requestNotBefore.push_back(m_lineEmptyAt);
        if (m_hurry > 0) {
            --m_hurry;
            const auto now = Clock::now();
            for (auto& o : m_out)
                o.due = std::min(o.due, now);
            m_lastDue = std::min(m_lastDue, now);
        }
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
    // Whatever this request's answer is, it leaves damaged.
    struct Danno {
        bool& ora;
        ~Danno() { ora = false; }
    } danno{m_damageNow};
    m_damageNow = m_damaged.count(var) > 0;
    const char op = text.at(4);
    const QByteArray values = text.mid(5);
    if (m_requestHandler) {
        QByteArray reply;
        if (m_requestHandler(*this, var, op, values, reply)) {
            if (!reply.isEmpty())
                queueReply(reply);
            return;
        }
    }
    // A setting of a later firmware does not exist on this device: a read or
    // a write of it is only acknowledged (as a read of 800 is without the
    // fugitive-emission function), and nothing is checked or kept.
    if ((op == '0' || op == '1') && !SimFirmware::Ha(*this, var)) {
        queueReply(ReplyFrame(0, Hex(var, 4)));
        return;
    }
    // The device checks a written value before it stores it: one out of its
    // range is refused with the value it keeps, and nothing changes.
    if (op == '1' && !SimRanges::HighSpeed(var, values, m_type)) {
        QByteArray held = m_table.count(var) ? m_table[var] : QByteArray("0000");
        queueReply(ReplyFrame(var, held.isEmpty() ? QByteArray("0000") : held));
        return;
    }
    const QByteArray record = m_eventLog->highSpeed(var, op, values);
    if (!record.isEmpty()) {
        queueReply(record);
        return;
    }
    // The sample stream and the moves that go with it.
    if (QByteArray reply; m_trend->Richiesta(*this, var, op, values, reply)) {
        queueReply(reply);
        return;
    }
    // The advanced configuration: pressure calibration and its live blocks.
    if (QByteArray reply; SimAdvanced::Richiesta(*this, var, op, values, reply)) {
        queueReply(reply);
        return;
    }
    if (op == '1' && m_writeHandler) {
        const QByteArray reply = m_writeHandler(*this, var, values);
        if (!reply.isEmpty()) {
            queueReply(reply);
            return;
        }
    }
    switch (op) {
    case '0':
        if (m_readHandler)
            m_readHandler(*this, var);
        if (var == 800 && !m_fePresent) {
            // No fugitive-emission function: the read is only acknowledged.
            queueReply(ReplyFrame(0, Hex(var, 4)));
            break;
        }
        if (!m_table.count(var))
            m_table[var] = "0000";
        queueReply(ReplyFrame(var, m_table[var]));
        break;
    case '1':
        if (!values.isEmpty()) {
            m_table[var] = values;
            m_pinned.insert(var);
        }
        queueReply(ReplyFrame(0, Hex(var, 4)));
        break;
    case '2':
        queueReply(ReplyFrame(0, Hex(var, 4)));
        break;
    default:
        break;
    }
}

void SimActuator::queueReply(const QByteArray& frame)
{
    if (m_mute || m_deaf)
        return;
    if (m_drop > 0) {
        --m_drop;
        return;
    }
    QByteArray bytes = frame;
    if (m_replace) {
        m_replace = false;
        bytes = m_replacement;
    }
    if (m_lowerCase && bytes.size() >= 3 && bytes.endsWith('#')) {
        bytes[bytes.size() - 3] = static_cast<char>(std::tolower(bytes[bytes.size() - 3]));
        bytes[bytes.size() - 2] = static_cast<char>(std::tolower(bytes[bytes.size() - 2]));
    }
    if ((m_corrupt > 0 || m_damageNow) && bytes.size() >= 3 && bytes.endsWith('#')) {
        if (!m_damageNow)
            --m_corrupt;
        // Change the checksum's last digit to another hexadecimal digit.
        char& d = bytes[bytes.size() - 2];
        d = (d == '0') ? '1' : '0';
    }
    bytes = m_prefix + bytes + m_suffix;
    m_prefix.clear();
    m_suffix.clear();
    // The device answers frames one by one in the order they came: a reply
    // never leaves before one queued earlier, also when the delay shrinks.
    const auto due = std::max(Clock::now() + std::chrono::milliseconds(m_delayMs), m_lastDue);
    m_lastDue = due;
    if (m_split > 0 && bytes.size() >= 2) {
        --m_split;
        const int half = bytes.size() / 2;
        pushOut(due, bytes.left(half));
        pushOut(due + std::chrono::milliseconds(40), bytes.mid(half));
        m_lastDue = due + std::chrono::milliseconds(40);
        return;
    }
    pushOut(due, bytes);
}

void SimActuator::pushOut(Clock::time_point due, const QByteArray& bytes)
{
    // Leaves in order of time: something due now overtakes a delayed reply.
    auto it = m_out.end();
    while (it != m_out.begin() && std::prev(it)->due > due)
        --it;
    m_out.insert(it, {due, bytes});
}

void SimActuator::writeDue(Clock::time_point now)
{
    // Sends what is due as far as the line takes it now. What it cannot
    // take yet waits, in order and for up to a second, for the reader to
    // drain the line, while the device goes on reading requests and moving;
    // stopping the device drops it.
    while (m_master >= 0 && !m_out.empty() && m_out.front().due <= now) {
        QByteArray& bytes = m_out.front().bytes;
        const ssize_t n = bytes.isEmpty() ? 0 : ::write(m_master, bytes.constData(), static_cast<size_t>(bytes.size()));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            if (errno == EAGAIN || errno == EWOULDBLOCK) {
                // The line is full. A device's UART does not wait for its
                // reader: what the reader has not taken a second after it
                // was due is lost (an overrun on the reader's side), so a
                // reader that falls behind loses frames instead of being
                // served ever later ones.
                if (now - m_out.front().due < std::chrono::seconds(1))
                    return;
                m_out.pop_front();
                continue;
            }
            m_out.pop_front(); // the line refuses it: it is lost
            continue;
        }
        bytes.remove(0, n);
        if (!bytes.isEmpty())
            return; // the line took part of it: it is full
        m_out.pop_front();
    }
}

void SimActuator::setData(int var, const QByteArray& data)
{
    std::lock_guard lock(m_mutex);
    m_table[var] = data;
    m_pinned.insert(var);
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

void SimActuator::setMute(bool mute)
{
    std::lock_guard lock(m_mutex);
    m_mute = mute;
    if (mute)
        m_out.clear();
}

void SimActuator::setDeaf(bool deaf)
{
    std::lock_guard lock(m_mutex);
    m_deaf = deaf;
    if (deaf) {
        m_out.clear();
        m_in.clear();
    }
}

void SimActuator::setReplyDelay(int ms)
{
    std::lock_guard lock(m_mutex);
    m_delayMs = ms;
}

void SimActuator::hurryRepliesOnNextRequests(int count)
{
    std::lock_guard lock(m_mutex);
    m_hurry = count;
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

void SimActuator::setDamaged(int var, bool damaged)
{
    std::lock_guard lock(m_mutex);
    if (damaged)
        m_damaged.insert(var);
    else
        m_damaged.erase(var);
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
    pushOut(Clock::now(), bytes);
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

int SimActuator::repliesWaiting() const
{
    std::lock_guard lock(m_mutex);
    return static_cast<int>(m_out.size());
}

std::vector<std::pair<QByteArray, SimActuator::Clock::time_point>> SimActuator::requestLog() const
{
    std::lock_guard lock(m_mutex);
    return m_requestLog;
}

std::vector<SimActuator::Clock::time_point> SimActuator::requestNotBefore() const
{
    std::lock_guard lock(m_mutex);
    return m_requestNotBefore;
}

void SimActuator::clearLog()
{
    std::lock_guard lock(m_mutex);
    m_frames.clear();
    m_requests.clear();
    m_requestLog.clear();
    m_requestNotBefore.clear();
}

void SimActuator::prependToNextReply(const QByteArray& bytes)
{
    std::lock_guard lock(m_mutex);
    m_prefix = bytes;
}

void SimActuator::appendToNextReply(const QByteArray& bytes)
{
    std::lock_guard lock(m_mutex);
    m_suffix = bytes;
}

void SimActuator::replaceNextReply(const QByteArray& bytes)
{
    std::lock_guard lock(m_mutex);
    m_replacement = bytes;
    m_replace = true;
}

void SimActuator::setLowerCaseChecksums(bool on)
{
    std::lock_guard lock(m_mutex);
    m_lowerCase = on;
}

void SimActuator::setFugitiveEmission(bool present)
{
    std::lock_guard lock(m_mutex);
    m_fePresent = present;
}

void SimActuator::setHartRecordingPeriod(int ms)
{
    std::lock_guard lock(m_mutex);
    m_hartRecording->setPeriod(ms);
}

void SimActuator::setLiveMotion(bool on)
{
    std::lock_guard lock(m_mutex);
    m_liveMotion = on;
}

void SimActuator::setTargetPosition(int hundredths)
{
    std::lock_guard lock(m_mutex);
    m_handTarget = hundredths;
}

void SimActuator::moveBy(int hundredths)
{
    std::lock_guard lock(m_mutex);
    m_handTarget = -1;
    m_valve.moveBy(hundredths);
}

void SimActuator::moveTo(int hundredths, int rampTenths)
{
    std::lock_guard lock(m_mutex);
    m_handTarget = -1;
    m_valve.move(hundredths, rampTenths);
}

void SimActuator::waveCommand(int command)
{
    std::lock_guard lock(m_mutex);
    if (command == 0)
        m_valve.stopWave();
    else if (static_cast<qint16>(m_table[350].left(4).toUInt(nullptr, 16)) != 0) {
        m_handTarget = -1;
        m_valve.startWave();
    }
}

void SimActuator::setDamping(double ratio)
{
    std::lock_guard lock(m_mutex);
    m_valve.setDamping(ratio);
}

void SimActuator::setCalibrationDrive(int hundredths)
{
    std::lock_guard lock(m_mutex);
    m_calibrationDrive = hundredths;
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

void SimActuator::setReadHandler(ReadHandler h)
{
    std::lock_guard lock(m_mutex);
    m_readHandler = std::move(h);
}

SimActuator::TickHandler SimActuator::tickHandler() const
{
    std::lock_guard lock(m_mutex);
    return m_tickHandler;
}

SimActuator::WriteHandler SimActuator::writeHandler() const
{
    std::lock_guard lock(m_mutex);
    return m_writeHandler;
}

SimActuator::ReadHandler SimActuator::readHandler() const
{
    std::lock_guard lock(m_mutex);
    return m_readHandler;
}

void SimActuator::setRequestHandler(RequestHandler h)
{
    std::lock_guard lock(m_mutex);
    m_requestHandler = std::move(h);
}
