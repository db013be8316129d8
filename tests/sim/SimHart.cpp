/*
 * Plays the HART field device on the actuator's line. The raw handler set by install() passes the
 * pending bytes to handle(), which cuts out at most one frame per call, checks it and logs it.
 * answer() then decides whether the device replies at all, whether the command is refused, and
 * wraps the body from payload() into a reply frame, where the requested faults are applied.
 * Setters and the device's replies share state under m_mutex, which handle() holds until the reply
 * is built.
 */
#include "SimHart.h"
#include "SimAdvanced.h"
#include "SimEventLog.h"
#include "SimFirmware.h"
#include "SimHartConfig.h"
#include "SimRanges.h"

#include <cmath>
#include <cstring>

SimHart::SimHart(SimActuator& sim) : m_sim(sim), m_device(sim.systemType())
{
    m_typeHc12 = m_typeDsp = sim.systemType();
    m_message = Pack(QStringLiteral("SIMULATED ACTUATOR              "));
    // Packed, 8 and 16 characters take 6 and 12 bytes; with the three date bytes (day, month, year
    // less 1900) that makes the 21 bytes command 18 writes.
    m_tagDescDate = Pack(QStringLiteral("VALVE001")) + Pack(QStringLiteral("TEST BENCH      "));
    m_tagDescDate += char(23);
    m_tagDescDate += char(4);
    m_tagDescDate += char(112);
}

void SimHart::install()
{
    // The handler keeps a pointer to this object, which must therefore outlive the actuator's use
    // of it.
    m_sim.setRawHandler([this](SimActuator&, QByteArray& pending) { return handle(pending); });
}

// For a command listed here answer() requires the first data byte to equal m_guard. The byte stays
// in the data, so whoever carries the command out finds its fields after it.
bool SimHart::Guarded(int command)
{
    switch (command) {
    case 128: case 129: case 130: case 145: case 140: case 141: case 142:
    case 155: case 175: case 193: case 194: case 195: case 253:
        return true;
    default:
        return false;
    }
}

void SimHart::setGuardByte(int value)
{
    std::lock_guard l(m_mutex);
    m_guard = value & 0xFF;
}

// XOR of the bytes from the delimiter on; preambles are left out on both receiving and sending.
uint8_t SimHart::Checksum(const QByteArray& bytes)
{
    uint8_t x = 0;
    for (char c : bytes)
        x ^= static_cast<uint8_t>(c);
    return x;
}

// Sends the IEEE 754 bits high byte first: 1.0 becomes 3F 80 00 00.
QByteArray SimHart::Float(float v)
{
    uint32_t u;
    std::memcpy(&u, &v, 4);
    QByteArray b;
    for (int s = 24; s >= 0; s -= 8)
        b += static_cast<char>((u >> s) & 0xFF);
    return b;
}

quint32 SimHart::WordDa(const QByteArray& data, int at)
{
    // A frame too short for the field reads 0.
    if (at < 0 || data.size() < at + 4)
        return 0;
    quint32 u = 0;
    for (int k = 0; k < 4; ++k)
        u = (u << 8) | static_cast<quint8>(data[at + k]);
    return u;
}

float SimHart::FloatDa(const QByteArray& data, int at)
{
    const quint32 u = WordDa(data, at);
    float f;
    std::memcpy(&f, &u, 4);
    return f;
}

// Keeps the low six bits of each character, so four characters fill three bytes: "VALV" gives 16
// 01 0C 16 and is sent as 58 13 16. A last group of fewer than four is dropped, so callers pad the
// text to a multiple of four.
QByteArray SimHart::Pack(const QString& text)
{
    QByteArray out;
    uint32_t acc = 0;
    int bits = 0;
    for (QChar ch : text) {
        acc = (acc << 6) | (ch.unicode() & 0x3F);
        bits += 6;
        if (bits == 24) {
            out += static_cast<char>((acc >> 16) & 0xFF);
            out += static_cast<char>((acc >> 8) & 0xFF);
            out += static_cast<char>(acc & 0xFF);
            acc = 0;
            bits = 0;
        }
    }
    return out;
}

// The id is variable 145, shared with the high-speed link. Only four hex digits are read, so the
// top one of its three address bytes is 0.
uint32_t SimHart::deviceId() const
{
    return static_cast<uint32_t>(m_sim.data(145).left(4).toUInt(nullptr, 16)) & 0xFFFFFF;
}

// The upper two bits of the first byte stay clear, because in a request they carry the master and
// burst flags; answer() masks them before comparing.
QByteArray SimHart::address(uint32_t deviceId) const
{
    QByteArray a;
    a += static_cast<char>(m_manufacturer & 0x3F);
    a += static_cast<char>(m_deviceType);
    a += static_cast<char>((deviceId >> 16) & 0xFF);
    a += static_cast<char>((deviceId >> 8) & 0xFF);
    a += static_cast<char>(deviceId & 0xFF);
    return a;
}

QByteArray SimHart::longAddress() const
{
    // The actuator's table first, then this device's lock: the order the
    // actuator's thread takes them in.
    const uint32_t id = deviceId();
    std::lock_guard l(m_mutex);
    return address(id);
}

QByteArray SimHart::handle(QByteArray& pending)
{
    std::lock_guard l(m_mutex);
    int i = 0;
    while (i < pending.size() && static_cast<uint8_t>(pending[i]) == 0xFF)
        ++i;
    // The preambles stay in `pending`, so that a later call still counts them for the request.
    if (i == pending.size())
        return {}; // only preambles so far
    const uint8_t delim = static_cast<uint8_t>(pending[i]);
    if (delim != 0x02 && delim != 0x82) {
        pending.remove(0, i + 1); // not a master frame: line noise
        return {};
    }
    const bool longFrame = delim == 0x82;
    const int addrLen = longFrame ? 5 : 1;
    // Skips the delimiter, the address and the command. With 5 preambles and a long address the
    // count sits at 5 + 1 + 5 + 1 = 12, and a frame without data ends at 14.
    const int countAt = i + 1 + addrLen + 1;
    if (pending.size() <= countAt)
        return {};
    const int bc = static_cast<uint8_t>(pending[countAt]);
    const int end = countAt + 1 + bc + 1; // one past the checksum
    // An incomplete frame stays pending until its remaining bytes arrive.
    if (pending.size() < end)
        return {};
    const QByteArray frame = pending.mid(i, end - i);
    Request r;
    r.preambles = i;
    r.longFrame = longFrame;
    r.address = frame.mid(1, addrLen);
    r.command = static_cast<uint8_t>(frame[1 + addrLen]);
    r.data = frame.mid(3 + addrLen, bc);
    r.when = SimActuator::Clock::now();
    // Removed before the checksum test, so a damaged frame is not read again.
    pending.remove(0, end);
    if (Checksum(frame.left(frame.size() - 1)) != static_cast<uint8_t>(frame.back()))
        return {}; // a damaged frame gets no answer
    bool silent = false;
    QByteArray reply = answer(r, silent);
    // Requests left without an answer are logged too, including those for another address; damaged
    // frames are not.
    m_log.push_back(r);
    return silent ? QByteArray() : reply;
}

QByteArray SimHart::answer(const Request& r, bool& silent)
{
    // Is the frame for this device?
    if (r.longFrame) {
        const uint8_t a0 = static_cast<uint8_t>(r.address[0]);
        // Uses address() directly, since longAddress() would take the lock that handle() already
        // holds.
        const QByteArray mine = address(deviceId());
        if ((a0 & 0x3F) != static_cast<uint8_t>(mine[0]) || r.address.mid(1) != mine.mid(1)) {
            silent = true;
            return {};
        }
    } else {
        // A short frame is matched by polling address alone, and only commands 0 and 11 get past
        // the test that follows.
        if ((static_cast<uint8_t>(r.address[0]) & 0x3F) != m_polling) {
            silent = true;
            return {};
        }
        // Only command 0 may be addressed with a short frame in this device.
        if (r.command != 0 && r.command != 11) {
            silent = true;
            return {};
        }
    }
    if (m_silent || m_device.silent(r.command)) {
        silent = true;
        return {};
    }
    int rc = 0;
    // The entry holds the response code and the number of refusals left: 0 means used up, a
    // negative number has no end. A refusal asked for this way comes before the guard byte, and
    // that before the ranges.
    auto ref = m_refuse.find(r.command);
    // A refused command changes nothing in the device.
    const bool refused = ref != m_refuse.end() && ref->second.second != 0;
    // A command that changes the device's state or calibration is carried
    // out only with the guard byte; any other byte is refused, and nothing
    // changes.
    const bool unguarded = !refused && Guarded(r.command) &&
                           (r.data.isEmpty() || static_cast<uint8_t>(r.data[0]) != m_guard);
    // A written value out of its range is refused the same way, whichever
    // field of the command carries it.
    int rangeRc = 0;
    const bool outOfRange = !refused && !unguarded &&
                            !SimRanges::Hart(r.command, r.data, m_sim.systemType(),
                                                              SimFirmware::Versione(m_sim), rangeRc);
    // payload() is what changes the device, so it is not called for a rejected command.
    QByteArray body = refused || unguarded || outOfRange ? QByteArray() : payload(r.command, r.data, rc);
    if (refused) {
        rc = ref->second.first;
        if (ref->second.second > 0)
            --ref->second.second;
    } else if (unguarded) {
        rc = r.data.isEmpty() ? kTooFewDataBytes : kGuardRefused;
    } else if (outOfRange) {
        rc = rangeRc;
    }
    // The response code and the device status open the data and are part of its byte count.
    QByteArray data;
    data += static_cast<char>(rc);
    data += static_cast<char>(m_status);
    data += body;
    // The length includes the two status bytes. Count and checksum are worked out afterwards, so
    // the frame is short of data but otherwise well formed. The entry serves one reply.
    auto tr = m_truncate.find(r.command);
    if (tr != m_truncate.end()) {
        data.truncate(tr->second);
        m_truncate.erase(tr);
    }
    int byteCount = static_cast<int>(data.size());
    if (m_overlong > 0) {
        byteCount = m_overlong;
        // Shorter data is filled with zeros up to the announced count, so the master receives as
        // many bytes as the frame promises.
        data = data.leftJustified(m_overlong, '\0');
        m_overlong = 0;
    }
    QByteArray frame;
    frame += static_cast<char>(r.longFrame ? 0x86 : 0x06);
    // The address goes back as received, flag bits included.
    frame += r.address;
    frame += static_cast<char>(r.command);
    frame += static_cast<char>(byteCount);
    frame += data;
    uint8_t sum = Checksum(frame);
    if (m_corrupt > 0) {
        --m_corrupt;
        // One flipped bit is enough to make the checksum wrong.
        sum ^= 0x01;
    }
    frame += static_cast<char>(sum);
    int preambles = 5;
    if (m_replyPreamblesCount > 0) {
        --m_replyPreamblesCount;
        preambles = m_replyPreambles;
    }
    return QByteArray(preambles, char(0xFF)) + frame;
}

// Builds the reply body without the status bytes and carries out writes as it does so. A command
// that fails sets `rc`. The event log is asked first, so its commands never reach the switch or a
// test's handler.
QByteArray SimHart::payload(int command, const QByteArray& data, int& rc)
{
    QByteArray p;
    auto byte = [&p](int v) { p += static_cast<char>(v & 0xFF); };
    if (m_sim.eventLog().hart(command, data, p, rc))
        return p;
    switch (command) {
    case 0:
    case 11:
    // The three commands share one identity block; its manufacturer, type and id bytes are the
    // ones the master needs to form the long address.
    case 21: {
        const uint32_t id = deviceId();
        byte(254);
        byte(m_manufacturer & 0x3F);
        byte(m_deviceType);
        byte(m_preamblesWanted);
        byte(m_universalRev);
        byte(1);  // device revision
        byte(3);  // software revision
        byte(8);  // hardware revision
        byte(0);  // flags
        byte(id >> 16);
        byte(id >> 8);
        byte(id);
        break;
    }
    case 6:
        if (data.isEmpty()) {
            rc = 5;
            break;
        }
        // Applies from the next short frame on; this reply still carries the address of the
        // request.
        m_polling = static_cast<uint8_t>(data[0]) & 0x3F;
        byte(m_polling);
        break;
    case 12:
        p += m_message;
        break;
    case 13:
        p += m_tagDescDate;
        break;
    case 17:
        // 24 bytes are 32 packed characters.
        if (data.size() < 24) {
            rc = 5;
            break;
        }
        m_message = data.left(24);
        p += m_message;
        break;
    case 18:
        if (data.size() < 21) {
            rc = 5;
            break;
        }
        m_tagDescDate = data.left(21);
        p += m_tagDescDate;
        break;
    case 50:
        p += m_dynamicVars;
        break;
    case 51:
        if (data.size() < 4) {
            rc = 5;
            break;
        }
        m_dynamicVars = data.left(4);
        p += m_dynamicVars;
        break;
    // Succeeds with the two status bytes alone.
    case 38:
        break;
    case 48:
        for (int k = 0; k < 6; ++k)
            byte(0);
        break;
    case 200:
        byte(m_err);
        byte(m_lastErr);
        byte(m_warnings);
        break;
    case 202: {
        p += Float(m_hc12);
        // The DSP firmware the high-speed link reports too (variable 118).
        p += Float(static_cast<float>(SimFirmware::Versione(m_sim)) / 100.0f);
        byte(m_typeHc12);
        byte(m_typeDsp);
        // Exactly 12 characters fill 9 bytes. Upper case is needed because six bits cannot hold
        // lower-case letters: 'a' (0x61) would be packed as 0x21, the code of '!'.
        p += Pack(m_pld.left(12).leftJustified(12, QLatin1Char(' ')).toUpper());
        break;
    }
    default:
        // A handler a test installed goes first, then the device's own
        // valve and live values, its advanced configuration and its service
        // state, modes and SOV count (one table and one valve with the
        // high-speed link), then the rest of the device.
        if (m_commandHandler && m_commandHandler(command, data, p, rc)) {
            // A write taken by the handler is kept by the device too, and
            // its reply carries the values as the read's reply does.
            QByteArray echo;
            // Kept apart from `rc`, so that a device which refuses or does not know the command
            // cannot spoil the handler's success. If the handler set a code or a body, the device
            // is not asked at all.
            int deviceRc = 0;
            if (rc == 0 && p.isEmpty() && deviceAnswer(command, data, echo, deviceRc) && deviceRc == 0)
                p = echo;
        } else if (m_device.refusesItem(command, data, rc)) {
            // A refusal of one item that a test asked for.
        } else if (!deviceAnswer(command, data, p, rc)) {
            rc = 64; // Command Not Implemented
        }
        break;
    }
    return p;
}

// The first part that knows the command answers and the later ones are not asked, so the order
// decides wherever two of them know the same command.
bool SimHart::deviceAnswer(int command, const QByteArray& data, QByteArray& p, int& rc)
{
    return m_live.Answer(m_sim, command, data, p, rc) || SimAdvanced::Hart(m_sim, command, data, p, rc) ||
           SimHartConfig(m_sim, command, data, p, rc) || m_device.answer(command, data, p, rc);
}

void SimHart::setPollingAddress(int address)
{
    std::lock_guard l(m_mutex);
    m_polling = address & 0x3F;
}

// The table is written before the lock is taken, the same order as in longAddress().
void SimHart::setIdentity(int manufacturer, int deviceType, int deviceId)
{
    m_sim.setWord(145, deviceId);
    std::lock_guard l(m_mutex);
    m_manufacturer = manufacturer;
    m_deviceType = deviceType;
}

void SimHart::setPreamblesWanted(int n)
{
    std::lock_guard l(m_mutex);
    m_preamblesWanted = n;
}

void SimHart::setUniversalRevision(int rev)
{
    std::lock_guard l(m_mutex);
    m_universalRev = rev;
}

// `dsp` is the version as a decimal number, 5.27 being stored as 527. It is rounded because a
// float such as 5.27 is not exact, and cutting it off could give 526.
void SimHart::setVersions(float hc12, float dsp, int typeHc12, int typeDsp, const QString& pld)
{
    // One DSP firmware for the whole device: the actuator's table first,
    // then this device's lock.
    m_sim.setWord(118, static_cast<int>(std::lround(dsp * 100.0f)));
    std::lock_guard l(m_mutex);
    m_hc12 = hc12;
    m_typeHc12 = typeHc12;
    m_typeDsp = typeDsp;
    m_pld = pld;
}

// Sent as the second data byte of each reply, whatever the command.
void SimHart::setDeviceStatus(int status)
{
    std::lock_guard l(m_mutex);
    m_status = status;
}

void SimHart::setErrors(int current, int last, int warnings)
{
    std::lock_guard l(m_mutex);
    m_err = current;
    m_lastErr = last;
    m_warnings = warnings;
}

void SimHart::setSilent(bool silent)
{
    std::lock_guard l(m_mutex);
    m_silent = silent;
}

// Replaces an earlier entry for the command: `times` counts the refusals, a negative value refuses
// without end and 0 lifts the refusal.
void SimHart::refuse(int command, int responseCode, int times)
{
    std::lock_guard l(m_mutex);
    m_refuse[command] = {responseCode, times};
}

void SimHart::corruptChecksums(int count)
{
    std::lock_guard l(m_mutex);
    m_corrupt = count;
}

// After `replies` replies the device returns to 5 preambles.
void SimHart::setReplyPreambles(int count, int replies)
{
    std::lock_guard l(m_mutex);
    m_replyPreambles = count;
    m_replyPreamblesCount = replies;
}

void SimHart::sendOverlongByteCount(int byteCount)
{
    std::lock_guard l(m_mutex);
    m_overlong = byteCount;
}

void SimHart::truncateNextReply(int command, int byteCount)
{
    std::lock_guard l(m_mutex);
    m_truncate[command] = byteCount;
}

// Returns a copy, so the caller can go through it while the device keeps logging.
std::vector<SimHart::Request> SimHart::requests() const
{
    std::lock_guard l(m_mutex);
    return m_log;
}

int SimHart::count(int command) const
{
    std::lock_guard l(m_mutex);
    int n = 0;
    for (const auto& r : m_log)
        n += r.command == command;
    return n;
}

void SimHart::clearLog()
{
    std::lock_guard l(m_mutex);
    m_log.clear();
}

// The handler runs inside handle(), with m_mutex held.
void SimHart::setCommandHandler(CommandHandler h)
{
    std::lock_guard l(m_mutex);
    m_commandHandler = std::move(h);
}

// Returns a copy, which a caller can keep and put back or call from a handler of its own.
SimHart::CommandHandler SimHart::commandHandler() const
{
    std::lock_guard l(m_mutex);
    return m_commandHandler;
}
