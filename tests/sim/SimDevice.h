#pragma once
#include "SimActuator.h"

#include <memory>

class SimHart;
class SimUpload;
class SimCalibration;

// The simulated actuator whole, as ylvane-sim starts it: the variable table
// with its configuration, the upload, the advanced behaviour and the
// calibrations, and on HART the field device. Tests that want what a user
// gets from a freshly started simulator use this.
class SimDevice {
public:
    SimDevice(int portNumber, int systemType, bool hart);
    ~SimDevice();
    SimDevice(const SimDevice&) = delete;
    SimDevice& operator=(const SimDevice&) = delete;

    // Opens the line, registers the port number and loads the behaviour.
    bool start();
    // Ends the device; its port number leaves the settings.
    void stop();

    SimActuator& actuator() { return m_sim; }
    SimHart* hart() { return m_hart.get(); }
    // What the whole-set upload took (after start()).
    SimUpload* upload() { return m_upload.get(); }
    // How the calibrations ran (after start()).
    SimCalibration* calibration() { return m_calibration.get(); }

private:
    SimActuator m_sim;
    std::unique_ptr<SimHart> m_hart;
    std::unique_ptr<SimUpload> m_upload;
    std::unique_ptr<SimCalibration> m_calibration;
};
