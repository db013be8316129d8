#include "common/cTimerWndLess.h"

#include <QTimerEvent>

cTimerWndLess::cTimerWndLess(QObject* parent) : QObject(parent) {}

cTimerWndLess::~cTimerWndLess()
{
    Stop();
}

void cTimerWndLess::setInterval(int n)
{
    if (n == m_interval)
        return;
    m_interval = n;
    if (Enabled()) {
        Stop();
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
    if (m_timerId != 0 || m_interval <= 0)
        return;
    // Every start takes a new id; a failing start leaves the timer stopped.
    const int id = startTimer(m_interval);
    m_timerId = id > 0 ? id : 0;
}

void cTimerWndLess::Stop()
{
    if (m_timerId <= 0)
        return;
    killTimer(m_timerId);
    m_timerId = 0;
}

void cTimerWndLess::timerEvent(QTimerEvent* event)
{
    // A tick of an id this object no longer runs raises nothing.
    if (event->timerId() != m_timerId || m_timerId <= 0)
        return;
    // The handler may delete this object: nothing of it is used after the emit.
    emit Timer();
}
