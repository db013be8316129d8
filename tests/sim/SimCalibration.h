#pragma once
#include <QByteArray>
#include <memory>

class SimActuator;
class SimHart;

// How the simulated actuator runs its calibrations and keeps its clock.
//
// Stroke calibration: high-speed variable 223 written with the type (0 to 2),
// or HART command 128. The device status word (variable 80 and the first
// word of the live record 700) then raises bit 1 (start), then bit 2
// (running), and at the end drops both and raises bit 0 (calibrated). Bit 8
// ("Param. ok") is clear while the calibration rewrites the parameters and
// set again at its end. The same write while a calibration runs stops it:
// bits 0 to 2 drop, bit 8 comes back. Over HART the calibrated bit reads
// back with command 201. While it runs the calibration strokes the valve,
// closed then open, in any service state; at its end (or stop) the valve
// goes back to its position loop.
//
// Erase of the calibration: high-speed variable 80 written with 0, or HART
// command 195. Bits 0 to 2 and 8 drop; after a short while bit 8 comes back
// (status 256: parameters valid, not calibrated).
//
// Input calibration at 4 mA or 20 mA: a read of variable 231 or 232, or
// HART command 193 or 194; the device takes the present input signal as
// that end of the range.
//
// Clock: a write of variable 105 sets the device clock, which then runs on
// from the value written.
class SimCalibration {
public:
    explicit SimCalibration(SimActuator& sim);
    // Chains onto the hooks already in place.
    void install();
    void installHart(SimHart& hart);

    // How long the start and the running phase last.
    void setDurations(int startMs, int runMs);

    bool running() const;
    int strokeStarts() const;
    int strokeStops() const;
    int erasures() const;
    int lastType() const;           // type of the last high-speed start
    int inputCalibrations(int end) const; // end 4 or 20

    struct Stato;

private:
    SimActuator& m_sim;
    std::shared_ptr<Stato> m_st;
};
