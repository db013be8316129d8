#pragma once
#include <QCoreApplication>
#include <QElapsedTimer>
#include <functional>

// Lets window events run until `done` holds or `timeoutMs` passes; returns
// whether it held. Deadlines are generous: CI may be a loaded 2-core machine.
inline bool WaitFor(const std::function<bool()>& done, int timeoutMs = 15000)
{
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > timeoutMs)
            return done();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

// Lets window events run for `ms` milliseconds (only to give something the
// chance to happen that must not happen).
inline void Pump(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}
