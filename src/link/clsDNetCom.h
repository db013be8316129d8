#pragma once
#include "platform/yvlibNet.h"

#include <QObject>
#include <QString>
#include <array>
#include <cstdint>

class cTimerWndLess;
class frmMain;

// The port object of the high-speed link. Its face follows a serial
// communications component, but only the port number reaches the port
// library. While the port is open it polls the library every 10 ms and, when
// received characters wait, hands them to the main window's receiver.
class clsDNetCom : public QObject {
    Q_OBJECT
public:
    // `owner` receives the receive announcements; none when it is null.
    explicit clsDNetCom(frmMain* owner = nullptr, QObject* parent = nullptr);
    ~clsDNetCom() override;

    // Written by frmMain::InitializeCOM; only CommPort reaches the library.
    int16_t CommPort = 0;
    QString Settings;
    int16_t Handshaking = 0;
    int16_t InputMode = 0;
    int16_t InputLen = 0;
    int16_t RThreshold = 0;
    int16_t SThreshold = 0;
    int16_t OutBufferSize = 0;
    int16_t InBufferSize = 0;
    int16_t CommEvent = 0; // 2 when received characters wait

    bool PortOpen() const { return m_open; }
    void setPortOpen(bool open);

    // Writes the text (one byte per character), then polls once at once.
    void Output(const QString& text);
    // The received text not taken yet; empties it.
    QString GetInput();

    // One poll of the library (run by the poll timer and after Output).
    void m_Timer_Timer();

    // How many times the port has been opened successfully (for the debug
    // window and tests: every time-out of a request reopens it).
    int NumeroAperture() const { return m_aperture; }

private:
    frmMain* m_owner;
    bool m_open = false;
    QString m_received;
    std::array<unsigned char, kReadBufferSize> m_buffer{};
    cTimerWndLess* m_Timer;
    int m_aperture = 0;
};
