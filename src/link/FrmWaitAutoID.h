#pragma once
#include <QDialog>
#include <QLabel>
#include <QTimer>

// "Waiting" while the system type is identified over the high-speed link:
// closes as soon as the type is known, at the latest after 4000 ms.
class FrmWaitAutoID : public QDialog {
    Q_OBJECT
public:
    explicit FrmWaitAutoID(QWidget* parent = nullptr);

    QLabel* lblAttivita = nullptr;
    QLabel* LbStato = nullptr;
    QTimer* TimerVfyAutoID = nullptr; // 100 ms
    QTimer* TimerAutoOff = nullptr;   // 4000 ms

    void TimerVfyAutoID_Timer();
    void TimerAutoOff_Timer();

private:
    void Chiudi();
};

// "Waiting" with a text of the caller's, shown without blocking.
class FrmWaitMsg : public QDialog {
    Q_OBJECT
public:
    explicit FrmWaitMsg(QWidget* parent = nullptr);

    QLabel* lblAttivita = nullptr;
    QLabel* LbStato = nullptr;
};
