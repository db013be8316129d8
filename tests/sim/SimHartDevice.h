#pragma once
#include <QByteArray>
#include <map>
#include <mutex>
#include <set>

// The device-specific HART commands of the simulated field device: the
// actuator's configuration (read and write commands of each group share one
// payload, so what is written is read back), service state and errors,
// pressure-calibration points and position-loop values. The valve, its
// moves and the trend's points are SimHartLive's; the probe block, the
// error modes and the service state come from the table the high-speed
// link reads (SimHartConfig).
//
// Payloads are built from the reply layouts alone (reply data from byte 2:
// bytes, IEEE single floats and 32-bit words, most significant byte first).
class SimHartDevice {
public:
    explicit SimHartDevice(int systemType);

    // Answers `command` with `data` as request data: fills `payload` and may
    // set `responseCode`. Returns false for a command it does not know.
    bool answer(int command, const QByteArray& data, QByteArray& payload, int& responseCode);

    // ---- Faults ----
    // The device stays silent on `command` for the next `times` requests
    // (-1: always, 0: answers again).
    void silence(int command, int times = -1);
    // Whether the request to `command` goes unanswered (counts it down).
    bool silent(int command);
    // Requests to `command` whose first data byte is `item` (a trip, a
    // sensor, a curve point) are refused with `responseCode`; 0 lifts it.
    void refuseItem(int command, int item, int responseCode);
    // True, with its response code, when a test told the device to refuse
    // this item of this command.
    bool refusesItem(int command, const QByteArray& data, int& rc) const;

    // ---- State, for the tests ----
    // The stored payload of a read command (as the reply carries it after
    // the status byte), e.g. stored(197) for the stroke times.
    QByteArray stored(int readCommand) const;
    void setStored(int readCommand, const QByteArray& payload);
    int serviceState() const;

    static QByteArray Float(float v);
    static QByteArray Word(uint32_t v);
    static QByteArray Short(int v);

private:
    QByteArray curvePoint(int point) const;
    // The position-loop values show the valve resting this far below its
    // set-point (hundredths of %).
    static constexpr int kErroreARiposo = 20;
    // The step motor's count while the valve rests that far from its
    // set-point, within the spool limits of command 213.
    int spoolAtRest() const;

    mutable std::mutex m_mutex;
    int m_type;
    std::map<int, QByteArray> m_store;        // read command -> payload
    std::map<int, QByteArray> m_curve;        // point 1..21 -> float
    std::map<int, QByteArray> m_calibration;  // sensor 1..3 -> six floats
    std::map<int, QByteArray> m_trips;        // trip 1..4 -> mode, end mode, float
    std::map<int, int> m_silence;
    std::map<std::pair<int, int>, int> m_refuseItem;
    int m_state = 1;       // 0 out of service, 1 in service, 2 manual
};
