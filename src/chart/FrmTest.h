#pragma once
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <array>
#include <cstdint>

// The cyclic move test ("Test"): moves the actuator back and forth between
// two positions at a fixed period through the trend window's manual move,
// while the trend window records. One instance for the run; hiding it
// leaves a running test going.
class FrmTest : public QDialog {
    Q_OBJECT
public:
    static FrmTest* instance();
    static bool Esiste();

    std::array<QLineEdit*, 2> TPos{}; // "Position 1 (%)", "Position 2 (%)"
    QLineEdit* TTime = nullptr;       // "Time (msec)"
    QLineEdit* TCount = nullptr;      // "Counter"
    QPushButton* CmdStartTest = nullptr;
    QPushButton* CmdStopTest = nullptr;
    QPushButton* CmdHide = nullptr;
    QTimer* TimerCicle = nullptr;     // 9500 ms until the first step sets the period

    void StopTest();
    // Ends a running test when its port is lost; its words, empty when it
    // was not running.
    QString FinePerPortaPersa();
    void CmdStartTest_Click();
    void CmdStopTest_Click();
    void CmdHide_Click() { hide(); }
    void TimerCicle_Timer();
    void TPos_LostFocus(int index) { (void)index; VerificaPosizioni(); }
    int16_t IndicePosizione() const { return m_IndicePosizione; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit FrmTest(QWidget* parent = nullptr);
    void VerificaPosizioni();
    int16_t m_IndicePosizione = -1;
};
