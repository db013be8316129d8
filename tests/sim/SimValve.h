#pragma once
#include <deque>
#include <utility>

// The valve of the simulated actuator and its position loop: where the
// set-point comes from and how the valve follows it. Positions are in
// hundredths of a percent of stroke, times in milliseconds.
//
// - In Service the positioner follows its input signal; a move target it
//   was given is dropped there, so after Manual it follows the input again.
// - In Manual and Out Of Service it holds where the valve stood when it left
//   service, and takes moves: at once, or with a ramp given in tenths of a
//   second per 100 % of stroke; a move by an amount starts from where the
//   valve stands; the wave generator drives the set-point as a sine of its
//   frequency, amplitude and offset for its number of cycles, then holds
//   the offset.
// - A drive (a stroke calibration, or a test's hand on the valve) sets the
//   set-point in any state.
// - The valve follows its set-point after a dead time of 100 ms as a
//   first-order lag of 250 ms; with a damping ratio above 0 it follows
//   instead as a second-order system of the same natural frequency, which
//   overshoots below a ratio of 1.
// - The valve stops at its mechanical ends, 0 % and 100 %: a set-point
//   beyond them (a test asks for -5 % or 105 % to find the ends) holds it
//   on its stop, where the device reports it at 0.00 % or 100.00 %.
class SimValve {
public:
    struct Wave {
        double frequency = 0; // Hz
        double amplitude = 0; // hundredths of %
        double offset = 0;    // hundredths of %
        double cycles = 0;
    };

    explicit SimValve(double position);

    void setDamping(double ratio) { m_damping = ratio; }

    // Requests the positioner takes while it holds (ignored in service).
    void move(double target, int rampTenths);
    void moveBy(double hundredths);
    void startWave();
    void stopWave();

    // Moves the valve on by `ms`: `follow` in service (the set-point is
    // `input`), else it holds and takes moves; a `drive` of 0 or more sets
    // the set-point in any state.
    void advance(double ms, bool follow, double input, double drive, const Wave& wave);

    double position() const { return m_position; }
    double setPoint() const { return m_setPoint; }
    // Hundredths of % per ms over the last step, signed.
    double speed() const { return m_speed; }

private:
    double commanded(double ms, bool follow, double input, const Wave& wave);

    double m_time = 0;
    double m_position;
    double m_setPoint;
    double m_target;
    bool m_hasTarget = false; // a move (or the held position) while out of service
    bool m_holding = false;
    double m_ramp = 0; // hundredths per ms, 0 at once
    bool m_wave = false;
    double m_waveTime = 0;
    std::deque<std::pair<double, double>> m_delay; // (time, set-point) within the dead time
    double m_delayed;
    double m_damping = 0;
    double m_velocity = 0; // of the second-order valve, hundredths per ms
    double m_speed = 0;
};
