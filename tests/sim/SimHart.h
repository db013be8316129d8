#pragma once
#include "SimActuator.h"
#include "SimHartDevice.h"
#include "SimHartLive.h"

#include <QByteArray>
#include <QString>
#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <vector>

// The HART side of the simulated actuator: a field device that answers
// HART frames on the SimActuator's line. Command 0 answers a short frame at
// the device's polling address; every other command answers at the long
// address (or at the polling address in a short frame). It is one device
// with the high-speed link's: the same table of settings and the same valve
// (SimHartLive reads and moves it). Faults can be injected from the tests.
//
// Frame on the wire (both directions): 0xFF preambles, delimiter (0x02
// master short, 0x82 master long, 0x06 slave short, 0x86 slave long), one
// address byte (short: polling address in bits 0-5) or five (long), command,
// byte count, data, checksum = XOR of every byte from the delimiter on.
// Reply data: response code, device status, then the command's payload;
// multi-byte values most significant byte first, floats IEEE single.
class SimHart {
public:
    struct Request {
        int preambles = 0;
        bool longFrame = false;
        QByteArray address; // 1 or 5 bytes as received
        int command = 0;
        QByteArray data;
        SimActuator::Clock::time_point when;
    };

    explicit SimHart(SimActuator& sim);
    // Installs the responder on the actuator's line.
    void install();

    // ---- Identity ----
    void setPollingAddress(int address);
    // Manufacturer code, device type and the device identifier. The
    // identifier is the device's part number (variable 145 of the table the
    // high-speed link reads, 1 to 32767), so it is one number on both links
    // and command 149 changes it, and with it the long address.
    void setIdentity(int manufacturer, int deviceType, int deviceId);
    QByteArray longAddress() const; // the five bytes a master uses
    void setPreamblesWanted(int n); // reply data byte 5 of command 0
    void setUniversalRevision(int rev);

    // ---- Versions and state ----
    // The DSP version is the device's firmware, the one the high-speed
    // link reports as variable 118 (5.27 unless set): what the device
    // carries and checks follows it.
    void setVersions(float hc12, float dsp, int typeHc12, int typeDsp, const QString& pld);
    void setDeviceStatus(int status);
    void setErrors(int current, int last, int warnings);

    // ---- Guarded commands ----
    // The commands that change the device's state or calibration (128, 129,
    // 130, 145, 140, 141, 142, 155, 175, 193, 194, 195, 253) carry one guard
    // byte, 223; a request with any other byte is refused with response
    // code 6 ("Device-Specific Command Error"), one without data with 5, and
    // nothing changes in the device.
    static constexpr int kGuardByte = 223;
    static constexpr int kGuardRefused = 6;
    static constexpr int kTooFewDataBytes = 5;
    static bool Guarded(int command);
    // A device whose firmware expects another guard byte.
    void setGuardByte(int value);

    // ---- Faults ----
    void setSilent(bool silent);                 // no reply at all
    void refuse(int command, int responseCode, int times = -1); // -1: always
    void corruptChecksums(int count);            // the next `count` replies
    void setReplyPreambles(int count, int replies = 1); // preambles of the next replies
    void sendOverlongByteCount(int byteCount);   // the next reply claims this byte count
    void truncateNextReply(int command, int byteCount); // next reply to `command` carries fewer bytes

    // ---- Device-specific commands (configuration, status, trend) ----
    SimHartDevice& device() { return m_device; }

    // Hook for commands this responder does not answer itself: returns true
    // when it answered (payload and response code set). Runs locked.
    using CommandHandler = std::function<bool(int command, const QByteArray& data, QByteArray& payload, int& rc)>;
    void setCommandHandler(CommandHandler h);
    CommandHandler commandHandler() const; // so that a hook can chain onto the one in place

    // ---- What the device has seen ----
    std::vector<Request> requests() const;
    int count(int command) const;
    void clearLog();

    // Frame helpers (from the wire format alone).
    static uint8_t Checksum(const QByteArray& bytes);
    static QByteArray Float(float v);
    // The float at byte `at` of a frame's data, as Float writes it; 0 when
    // the data end before it.
    static float FloatDa(const QByteArray& data, int at);
    // The unsigned 32-bit word at byte `at`, most significant byte first; 0
    // when the data end before it.
    static quint32 WordDa(const QByteArray& data, int at);
    static QByteArray Pack(const QString& text); // packed ASCII, 4 characters in 3 bytes

private:
    QByteArray handle(QByteArray& pending);
    QByteArray answer(const Request& r, bool& silent);
    QByteArray payload(int command, const QByteArray& data, int& responseCode);
    // The device's own answer to a device-specific command (no test hook).
    bool deviceAnswer(int command, const QByteArray& data, QByteArray& payload, int& responseCode);
    // The three-byte device identifier: the part number. Needs the
    // actuator's table, so never called with m_mutex held from outside the
    // actuator's thread.
    uint32_t deviceId() const;
    QByteArray address(uint32_t deviceId) const;

    SimActuator& m_sim;
    mutable std::mutex m_mutex;
    int m_polling = 0;
    int m_manufacturer = 0x26;
    int m_deviceType = 0xE6;
    int m_preamblesWanted = 5;
    int m_universalRev = 5;
    int m_status = 0;
    float m_hc12 = 4.3f;
    int m_typeHc12 = 1;
    int m_typeDsp = 1;
    QString m_pld = QStringLiteral("PLD 1.2");
    int m_err = 0, m_lastErr = 0, m_warnings = 0;
    QByteArray m_message;
    QByteArray m_tagDescDate;
    QByteArray m_dynamicVars{"\x00\x01\x02\x03", 4}; // PV, SV, TV, QV assignments

    int m_guard = kGuardByte;
    bool m_silent = false;
    std::map<int, std::pair<int, int>> m_refuse; // command -> (code, times)
    int m_corrupt = 0;
    int m_replyPreambles = 0;
    int m_replyPreamblesCount = 0;
    int m_overlong = 0;
    std::map<int, int> m_truncate;
    std::vector<Request> m_log;
    SimHartDevice m_device;
    SimHartLive m_live;
    CommandHandler m_commandHandler;
};
