#pragma once
#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

// Runs the window events that are due and, when none is, sleeps until the
// next one comes or `ms` passes. A loop that waits for a condition calls it
// where it would call processEvents with a time: that one never sleeps (Qt
// drops WaitForMoreEvents from it), so a wait built on it keeps a processor
// busy for as long as it lasts.
inline void AttendiEventi(int ms)
{
    QTimer sveglia;
    sveglia.setSingleShot(true);
    sveglia.start(ms);
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}
