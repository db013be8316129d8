#include "link/clsDNetCom.h"
#include "common/cTimerWndLess.h"
#include "mainwindow/frmMain.h"

#include <algorithm>

namespace {
constexpr int kPollMs = 10;
}

clsDNetCom::clsDNetCom(frmMain* owner, QObject* parent)
    : QObject(parent), m_owner(owner), m_Timer(new cTimerWndLess(this))
{
    m_Timer->setInterval(kPollMs);
    connect(m_Timer, &cTimerWndLess::Timer, this, &clsDNetCom::m_Timer_Timer);
}

clsDNetCom::~clsDNetCom()
{
    setPortOpen(false);
}

void clsDNetCom::setPortOpen(bool open)
{
    if (open) {
        m_open = (ESetupPortWX3(CommPort) == 0);
        if (m_open) {
            ++m_aperture;
            m_Timer->setInterval(kPollMs);
            m_Timer->setEnabled(true);
        }
        return;
    }
    if (!m_open)
        return;
    EClosePort();
    m_open = false;
    m_Timer->setEnabled(false);
}

void clsDNetCom::Output(const QString& text)
{
    m_Timer->setEnabled(false);
    EWritePort(text.toLatin1());
    m_Timer_Timer();
}

QString clsDNetCom::GetInput()
{
    QString text;
    text.swap(m_received);
    return text;
}

void clsDNetCom::m_Timer_Timer()
{
    m_Timer->setEnabled(false);
    bool persa = false;
    int count = 0;
    if (m_open) {
        persa = EReadPortB(m_buffer.data(), count) == kPortGone;
        // The library promises never to report more than the buffer holds;
        // a wrong count must not make us read past it.
        count = std::clamp(count, 0, static_cast<int>(m_buffer.size()));
        m_received.reserve(m_received.size() + count);
        for (int i = 0; i < count; ++i)
            m_received.append(QChar(static_cast<char16_t>(m_buffer[static_cast<size_t>(i)])));
        // The library has closed a port whose line went.
        if (persa)
            m_open = false;
    }
    if (!m_received.isEmpty()) {
        CommEvent = 2;
        if (m_owner) {
            m_owner->SimulateComEvent();
            // Only characters read in this pass are a sign of the device:
            // what waits untaken (the receiver busy under a notice) came
            // earlier, and must not make a silent device look alive since.
            if (count > 0)
                m_owner->SetComOK();
        }
    }
    // The owner hears of the loss from the event loop, not from inside a
    // send or a receive pass that polled here.
    if (persa && m_owner) {
        const int apertura = m_aperture;
        QMetaObject::invokeMethod(
            m_owner, [owner = m_owner, apertura] { owner->LineaAltaVelocitaCaduta(apertura); },
            Qt::QueuedConnection);
    }
    // The owner may have closed the port meanwhile (time-out, shut-down).
    if (m_open)
        m_Timer->setEnabled(true);
}
