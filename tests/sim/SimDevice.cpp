/*
 * Builds the simulated actuator from its line, variable table and behaviour modules; start() loads
 * the table and the later modules only once the line is open.
 */
#include "SimDevice.h"
#include "SimAdvancedCommands.h"
#include "SimCalibration.h"
#include "SimConfig.h"
#include "SimHart.h"
#include "SimUpload.h"

SimDevice::SimDevice(int portNumber, int systemType, bool hart) : m_sim(portNumber, systemType)
{
    if (hart) {
        m_hart = std::make_unique<SimHart>(m_sim);
        m_hart->install();
    }
}

SimDevice::~SimDevice()
{
    // m_hart is destroyed before m_sim, whose raw handler refers to it, so the actuator is stopped
    // first.
    stop();
}

bool SimDevice::start()
{
    if (!m_sim.start())
        return false;
    LoadConfigVariables(m_sim);
    m_upload = std::make_unique<SimUpload>(m_sim);
    m_upload->install();
    if (m_hart)
        m_upload->installHart(*m_hart);
    LoadAdvancedBehaviour(m_sim);
    m_calibration = std::make_unique<SimCalibration>(m_sim);
    m_calibration->install();
    if (m_hart)
        m_calibration->installHart(*m_hart);
    return true;
}

void SimDevice::stop()
{
    m_sim.stop();
}
