#include "common/cTimerWndLess.h"

cTimerWndLess::cTimerWndLess(QObject* parent) : QObject(parent)
{
    connect(&m_timer, &QTimer::timeout, this, &cTimerWndLess::Timer);
}

cTimerWndLess::~cTimerWndLess()
{
    Stop();
}

void cTimerWndLess::setInterval(int n)
{
    if (n == m_interval)
        return;
    m_interval = n;
    if (m_timer.isActive()) {
        Stop();
        if (n > 0)
            Start();
    }
}

void cTimerWndLess::setEnabled(bool on)
{
    if (on)
        Start();
    else
        Stop();
}

void cTimerWndLess::Start()
{
    if (m_timer.isActive() || m_interval <= 0)
        return;
    m_timer.start(m_interval);
}

void cTimerWndLess::Stop()
{
    m_timer.stop();
}
