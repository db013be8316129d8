#pragma once
#include "SimValve.h"

#include <QByteArray>
#include <QString>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <thread>
#include <utility>
#include <vector>

// A simulated valve actuator on a pseudo-terminal. It registers the terminal
// in the settings section "Ports" under the number it is given and answers
// the frames of the high-speed link (and, once taught, HART) from a table of
// variables. It runs on a thread of its own so that a blocking exchange of
// the program under test cannot starve it.
//
// Everything here is written from the wire formats alone; it shares no code
// with the program.
class SimEventLog;
class SimHartRecording;
class SimTrendStream;

class SimActuator {
public:
    using Clock = std::chrono::steady_clock;

    SimActuator(int portNumber, int systemType = 1);
    ~SimActuator();
    SimActuator(const SimActuator&) = delete;
    SimActuator& operator=(const SimActuator&) = delete;

    // Opens the pseudo-terminal, registers it and starts answering.
    bool start();
    // Stops answering and closes the line (the program sees the device vanish).
    void stop();

    int portNumber() const { return m_port; }
    int systemType() const { return m_type; }
    QString devicePath() const { return m_slavePath; }

    // ---- Variable table of the high-speed link ----
    // The data text of a reply (hexadecimal digits, as sent after the variable).
    void setData(int var, const QByteArray& data);
    void setWord(int var, int value); // 4 digits, two's complement
    void setLong(int var, qint64 value); // 8 digits, two's complement
    QByteArray data(int var) const;
    int word(int var) const;     // first 4 digits read as signed 16-bit
    qint64 longValue(int var) const; // first 8 digits read as signed 32-bit
    bool hasVar(int var) const;

    // ---- Fault injection ----
    void dropReplies(int count);          // the next `count` replies are not sent
    // A device that stops answering while its line stays open (powered off
    // behind its adapter, its cable pulled at its own end): every reply and
    // stream frame, and those still waiting, are lost until it is switched
    // back; it keeps reading what it is sent.
    void setMute(bool mute);
    // A device whose cable is pulled at its own end, both ways: it neither
    // hears nor answers until it is switched back, and what it was doing
    // (its upload mode among others) stays as it was.
    void setDeaf(bool deaf);
    void setReplyDelay(int ms);           // every reply leaves this much later, in order
    // The next `count` requests received make every reply still waiting leave
    // at once, in order, before their own: a busy device catching up when
    // the next request comes.
    void hurryRepliesOnNextRequests(int count);
    void corruptReplies(int count);       // the next `count` replies carry a wrong checksum
    void splitReplies(int count);         // the next `count` replies go out in two chunks
    void setSilent(int var, bool silent); // never answer this variable
    void setDamaged(int var, bool damaged); // every reply to this variable carries a wrong checksum
    void sendRaw(const QByteArray& bytes);// characters outside any frame
    void closeLine();                     // the device disappears
    void prependToNextReply(const QByteArray& bytes); // leave with the next reply, before it
    void appendToNextReply(const QByteArray& bytes);  // leave with the next reply, after it
    void replaceNextReply(const QByteArray& bytes);   // sent in place of the next reply
    void setLowerCaseChecksums(bool on);  // checksum digits of replies in lower case

    // ---- Device behaviour ----
    // Without the fugitive-emission function the device answers a read of
    // 800 with an acknowledgement instead of a value.
    void setFugitiveEmission(bool present);
    // The live record (700, 701, 705, 105, 216, 207/507, 208/508, 850) moves
    // with time unless switched off (the pneumatic step motor and encoder
    // then stand where they are); a variable given a value with setData,
    // setWord or setLong keeps that value.
    void setLiveMotion(bool on);
    // The valve and its position loop (SimValve): In Service the valve
    // follows the input signal, which sweeps the stroke; in Manual (66 = 2)
    // and Out Of Service (66 = 0) it holds and takes the device's moves
    // (225, 220, 228 with a target, the wave generator on 299); a stroke
    // calibration drives it in any state.
    //
    // A test's hand on the valve: the set-point is this position (hundredths
    // of a percent) in any state, until the device is given a move.
    void setTargetPosition(int hundredths);
    // A stroke calibration drives the valve to this position (hundredths of
    // a percent) whatever the service state; -1 gives the valve back to its
    // position loop. Callable from hooks.
    void setCalibrationDrive(int hundredths);
    // A manual move (220): the valve goes that many hundredths of a percent
    // (one per motor step) from where it stands, while it holds; 0 stops it
    // where it stands.
    void moveBy(int hundredths);
    // A move on 225: to the target at once, or with a ramp of this many
    // tenths of a second per 100 % of stroke, while the valve holds.
    void moveTo(int hundredths, int rampTenths);
    // The wave generator's command (299): not 0 starts channel 0 when it is
    // enabled (350), 0 stops it.
    void waveCommand(int command);
    // Damping ratio of a valve that rings (0, the default: a first-order lag).
    void setDamping(double ratio);

    // ---- What the simulator has seen ----
    std::vector<QByteArray> frames() const;   // every high-speed frame received, ENQ to CR
    std::vector<QByteArray> requests() const; // their request texts (checksum verified)
    int requestCount(const QByteArray& text) const;
    int repliesWaiting() const; // replies queued and not yet sent
    // Every accepted request with the moment it was read. On a busy machine
    // the simulator may read a request well after it came.
    std::vector<std::pair<QByteArray, Clock::time_point>> requestLog() const;
    // For each request of requestLog, a moment at which it had surely not
    // come yet: the line was seen empty then. Its arrival lies between the
    // two, so that the time from this moment of one request to the reading
    // of a later one is never shorter than the time between their sends.
    std::vector<Clock::time_point> requestNotBefore() const;
    void clearLog();

    // Hook for HART: called while the pending bytes start with 0xFF. It
    // removes from `pending` what it has consumed (nothing while it waits for
    // the rest of a frame) and returns the bytes to answer (possibly empty).
    // Runs on the simulator's thread with the table locked.
    using RawHandler = std::function<QByteArray(SimActuator&, QByteArray& pending)>;
    void setRawHandler(RawHandler h);

    // Hook for the live record: called every 10 ms with the elapsed
    // milliseconds, with the table locked.
    using TickHandler = std::function<void(SimActuator&, int elapsedMs)>;
    void setTickHandler(TickHandler h);

    // Hook for writes: called for every write request ("1") with its values,
    // with the table locked. A non-empty result is sent in place of the
    // acknowledgement (the hook stores what it needs itself).
    using WriteHandler = std::function<QByteArray(SimActuator&, int var, const QByteArray& values)>;
    void setWriteHandler(WriteHandler h);
    WriteHandler writeHandler() const; // so that a hook can chain onto the one in place

    // Hook for reads ("0"): called before the device answers, with the
    // table locked, so that a read the device takes as a command can act.
    using ReadHandler = std::function<void(SimActuator&, int var)>;
    void setReadHandler(ReadHandler h);
    ReadHandler readHandler() const; // so that a hook can chain onto the one in place
    // The tick hook in place, so that a further behaviour can chain onto it.
    TickHandler tickHandler() const;

    // Hook for any request, before the device's own handling, with the table
    // locked: true when it has handled the request (a non-empty reply is
    // sent); false lets the device go on as usual.
    using RequestHandler =
        std::function<bool(SimActuator&, int var, char op, const QByteArray& values, QByteArray& reply)>;
    void setRequestHandler(RequestHandler h);

    // Unlocked table access for hooks (they already hold the lock).
    QByteArray& rawData(int var) { return m_table[var]; }
    std::map<int, QByteArray>& table() { return m_table; }
    // Keeps a value a hook set from being replaced by the live record.
    void pinUnlocked(int var) { m_pinned.insert(var); }

    // ---- The device's event log, counters and statistics ----
    SimEventLog& eventLog() { return *m_eventLog; }

    // ---- The sample stream of variable 228 ----
    SimTrendStream& trendStream() { return *m_trend; }

    // ---- The HART trend's recording (commands 159 and 160) ----
    // The period at which it takes its points (ms, 10 to 160 in steps of
    // 10, so that 200 points stay within the signed 16-bit time).
    void setHartRecordingPeriod(int ms);
    SimHartRecording& hartRecordingUnlocked() { return *m_hartRecording; }

    // Frame helpers of the high-speed link, for tests and hooks.
    static QByteArray Hex(qint64 value, int digits);
    static QByteArray Checksum(const QByteArray& text);
    static QByteArray ReplyFrame(int var, const QByteArray& data);

    // The pneumatic actuator's step motor drives the spool of its pilot
    // valve, and its count is where the spool stands: 0 closed, positive
    // while it opens towards 100 %. The valve moves only with the spool
    // open, so the spool stands at one of its limits while the valve moves
    // at full speed (kFullSpeed, hundredths of % a second) and goes back
    // towards 0 as the valve reaches its set-point, where only the position
    // error holds it open (one step per hundredth of %). The count never
    // leaves the limits [minLimit, maxLimit].
    static constexpr double kFullSpeed = 2000;
    static int SpoolSteps(double speed, int error, int minLimit, int maxLimit);

    // For hooks, with the table locked:
    // the device's own time, ms: how far the live record has moved on;
    double liveTimeUnlocked() const { return m_liveMs; }
    // the spool limits the device keeps (148 the minimum, 146 the maximum),
    // or its defaults -3100 and 3100 while they hold no valid value;
    std::pair<int, int> spoolLimitsUnlocked() const;
    // the encoder's count for a motor count: aligned on the motor ("Enc.
    // Align", a read of 222) it reads the motor's count, after "Enc. Reset"
    // (a read of 221) the steps made since; a signed 16-bit word that stops
    // at its ends;
    int encoderCountUnlocked(int steps) const;
    // "Enc. Reset" and "Enc. Align": from now on the encoder counts from 0,
    // or reads the motor's count again; 208 shows it at once and follows
    // the motor afterwards.
    void resetEncoderUnlocked();
    void alignEncoderUnlocked();

private:
    void run();
    void handleBytes(const QByteArray& bytes);
    void handleRequest(const QByteArray& text);
    void queueReply(const QByteArray& frame);
    void pushOut(Clock::time_point due, const QByteArray& bytes);
    void writeDue(Clock::time_point now); // with the table locked
    void loadDefaults();
    void updateLive(int elapsedMs);
    // The step motor (207) and the encoder (208) of the pneumatic actuator
    // from the motion the live record reports (216, and the set-point in
    // 700), whatever moves it.
    void updateSpool(int elapsedMs);
    int motorCountUnlocked() const;
    // The digital-output word (701, 607) from the outputs' assignments (108
    // to 110) and the device's state, and the SOV word (700, 608) from the
    // SOV configuration and the forcing.
    int digitalOutputsUnlocked(int service, int supply, int milliAmp);
    int sovWordUnlocked();
    void setLive(int var, const QByteArray& data);

    int m_port;
    int m_type;
    int m_master = -1;
    int m_slaveKeep = -1;
    QString m_slavePath;
    std::thread m_thread;
    std::atomic<bool> m_running{false};

    mutable std::recursive_mutex m_mutex;
    std::map<int, QByteArray> m_table;
    std::set<int> m_silent;
    std::set<int> m_damaged;
    bool m_damageNow = false; // the request being answered is of a damaged variable
    int m_drop = 0;
    int m_corrupt = 0;
    int m_split = 0;
    int m_delayMs = 0;
    int m_hurry = 0;
    QByteArray m_in;
    struct Outgoing {
        Clock::time_point due;
        QByteArray bytes;
    };
    std::deque<Outgoing> m_out;
    Clock::time_point m_lastDue{}; // when the last reply queued leaves
    std::vector<QByteArray> m_frames;
    std::vector<QByteArray> m_requests;
    std::vector<std::pair<QByteArray, Clock::time_point>> m_requestLog;
    std::vector<Clock::time_point> m_requestNotBefore;
    Clock::time_point m_lineEmptyAt{}; // the last wait that found nothing began then
    std::set<int> m_pinned;
    QByteArray m_prefix;
    QByteArray m_suffix;
    QByteArray m_replacement;
    bool m_replace = false;
    bool m_mute = false;
    bool m_deaf = false;
    bool m_lowerCase = false;
    bool m_fePresent = true;
    bool m_liveMotion = true;
    double m_liveMs = 0;
    SimValve m_valve{5000};
    int m_handTarget = -1;        // a test's hand on the valve, -1 none
    int m_calibrationDrive = -1;  // where a stroke calibration drives the valve, -1 none
    double m_spool = 0;          // steps, the spool's opening
    int m_lastPosition = -1;     // 216 at the previous tick, -1 before the first
    int m_encoderOffset = 0;     // encoder minus motor: 0 while aligned
    RawHandler m_rawHandler;
    TickHandler m_tickHandler;
    WriteHandler m_writeHandler;
    std::unique_ptr<SimEventLog> m_eventLog; // answers its variables before the table
    ReadHandler m_readHandler;
    // The sample stream (variables 228, 229, 225, 220).
    std::unique_ptr<SimTrendStream> m_trend;
    std::unique_ptr<SimHartRecording> m_hartRecording;
    RequestHandler m_requestHandler;
};
