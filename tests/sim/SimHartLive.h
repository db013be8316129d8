#pragma once
#include <QByteArray>

#include <array>
#include <vector>

class SimActuator;

// The live side of the HART field device: the one valve the actuator
// simulates (SimValve, in SimActuator), read and moved over HART. What the
// high-speed link's live records say (700 the position, set-point and loop
// current, 701 the pressures, 705 the temperature and supply, 207 and 208
// the step motor and encoder, 507 the proportional valve's current), HART
// says in its own units: positions in percent, the loop current in mA,
// pressures in bar (the records hold bar times 100 on a pneumatic actuator,
// times 10 on a hydraulic one), the temperature in degrees Celsius, the
// supply in volts. The trend's points carry the records' raw values, as the
// high-speed sample stream does.
//
// Commands:
// - 1 the primary variable (the set-point, percent); 2 the loop current and
//   its percent of range; 3 the loop current and the set-point, position,
//   supply pressure and temperature; 33 the device variables asked for
//   (0 set-point, 1 position, 2 loop current, 3 to 5 pressures PI, PA, PB,
//   6 temperature, 7 supply voltage).
// - 146 moves the valve to a position (percent) as the high-speed link's
//   move does: at once, taken while the valve holds (Manual, Out Of
//   Service); In Service the positioner follows its input and the move is
//   forgotten. The reply carries the target.
// - 159 starts the recording of the trend: 0 as the valve stands, 1 with a
//   move to the target that follows (as 146). The reply carries the byte
//   and the target, or the set-point when there is no move. The device then
//   records 200 points at its fixed period (SimHartRecording), the first as
//   the recording starts; a 159 while one runs starts it again.
// - 160 reads point n (1 to 200) of the recording: its number, its time
//   since the recording started (ms), and the position, set-point, PA, PB,
//   PI, step motor (the hydraulic actuator's proportional-valve current)
//   and encoder (0 on a hydraulic actuator) as they were then. A point not
//   recorded yet (none before the first 159) is answered as no point:
//   number 0, the rest 0.
//
// A request short of its bytes is refused with 5 ("Too Few Data Bytes
// Received"), a selection the device does not have with 2 ("Invalid
// Selection"); the range of a target is checked before (SimRanges). A
// refusal changes nothing.
//
// Runs on the simulator's thread with its table locked.
class SimHartLive {
public:
    // True when `command` is one of the above (payload and response code
    // set); false leaves it to the rest of the device.
    bool Answer(SimActuator& sim, int command, const QByteArray& data, QByteArray& payload, int& rc);

};

// The device's recording of the trend: started by 159, it takes a point of
// the live record at once and one every period after, 200 in all.
// Ticked by the actuator with its table locked.
class SimHartRecording {
public:
    static constexpr int kPoints = 200;
    static constexpr int kDefaultPeriodMs = 50;
    struct Point {
        int timeMs = 0;
        std::array<int, 8> values{}; // position, set-point, PA, PB, PI, motor, encoder, unused
    };

    void setPeriod(int ms);
    int period() const { return m_periodMs; }
    void Start(SimActuator& sim);
    void Tick(SimActuator& sim, int elapsedMs);
    // Point n (1 to 200), or nullptr while it is not recorded.
    const Point* At(int n) const;

private:
    Point Sample(SimActuator& sim, int timeMs) const;

    bool m_running = false;
    int m_elapsedMs = 0; // since the start
    int m_periodMs = kDefaultPeriodMs;
    std::vector<Point> m_points;
};
