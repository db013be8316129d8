#pragma once
#include <QObject>
#include <QTimer>

// A timer that needs no window: it raises Timer() on the window thread at
// every tick of its interval.
class cTimerWndLess : public QObject {
    Q_OBJECT
public:
    explicit cTimerWndLess(QObject* parent = nullptr);
    ~cTimerWndLess() override;

    int Interval() const { return m_interval; }
    // Nothing when n equals the stored interval; otherwise stores n and, when
    // running, restarts the period (stops when n is 0).
    void setInterval(int n);
    bool Enabled() const { return m_timer.isActive(); }
    void setEnabled(bool on);

signals:
    void Timer();

private:
    void Start();
    void Stop();

    QTimer m_timer;
    int m_interval = 0;
};
