#pragma once
#include <QObject>

// A timer that needs no window: it raises Timer() on the window thread at
// every tick of its interval. It is stopped when created (interval 0).
//
// A Timer() handler may stop, restart, re-time or delete this timer or any
// other one: a stopped or deleted timer gets no further tick, and nothing of
// the object is touched after the handler returns.
class cTimerWndLess : public QObject {
    Q_OBJECT
public:
    explicit cTimerWndLess(QObject* parent = nullptr);
    ~cTimerWndLess() override;

    // Milliseconds.
    int Interval() const { return m_interval; }
    // Nothing when n equals the stored interval; otherwise stores n and, when
    // the timer runs, starts its period again at once with n (a timer given
    // 0 or less stops). A stopped timer stays stopped.
    void setInterval(int n);

    bool Enabled() const { return m_timerId > 0; }
    // true starts the timer unless it runs already (its period is then kept)
    // or the interval is 0 or less; false stops it.
    void setEnabled(bool on);

signals:
    void Timer();

protected:
    void timerEvent(QTimerEvent* event) override;

private:
    void Start();
    void Stop();

    int m_timerId = 0;
    int m_interval = 0;
};
