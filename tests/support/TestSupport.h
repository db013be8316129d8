#pragma once
#include "common/AttendiEventi.h"
#include "link/Cancello.h"
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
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
        AttendiEventi(5);
    }
    return true;
}

// Lets window events run until `timer` has fired `n` more times or
// `timeoutMs` passes; returns whether it had. Each firing is counted after
// the handlers connected before (the program's own) have run.
inline bool WaitForTicks(QTimer* timer, int n, int timeoutMs = 30000)
{
    int ticks = 0;
    QObject contatore;
    QObject::connect(timer, &QTimer::timeout, &contatore, [&ticks] { ++ticks; });
    return WaitFor([&] { return ticks >= n; }, timeoutMs);
}

// Waits until `done`, for as long as `progress` keeps changing: a long
// exchange (a whole log read slot by slot) takes minutes on a busy machine,
// so its deadline runs from the last step it made, and one that stops
// moving fails `stallMs` later.
template <class Progress>
bool WaitWhileProgressing(const std::function<bool()>& done, Progress progress, int stallMs = 30000)
{
    auto last = progress();
    QElapsedTimer still;
    still.start();
    while (!done()) {
        const auto now = progress();
        if (now != last) {
            last = now;
            still.restart();
        } else if (still.elapsed() > stallMs) {
            return done();
        }
        AttendiEventi(5);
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
        AttendiEventi(5);
}

// Waits until the gate has published a device whose service state is
// known, In Service or not as `inServizio`: the program has been told the
// state the test's device holds.
inline bool AttendiStatoPubblicato(bool inServizio, int timeoutMs = 15000)
{
    return WaitFor(
        [inServizio] {
            const Cancello::Decisione& d = Cancello::instance().Pubblicata();
            return d.noto && d.inServizio == inServizio;
        },
        timeoutMs);
}
