#pragma once
#include <QDialog>
#include <array>
#include <cstdint>

class PictureBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTimer;

// "Pressures Calibration": the three-point calibration of the pressure
// sensors PI, PA and PB, one at a time. It shows the chosen sensor's points
// as a chart of pressure (bar) over AD count with the live reading marked,
// reads the sensor live while it is active (long operation 4), stores a
// point at a typed pressure, and on the high-speed link runs the device's
// automatic calibration or resets the sensor's values. The chart is drawn on
// a picture box with a user scale of its own.
class FrmCaliPress : public QDialog {
    Q_OBJECT
public:
    static FrmCaliPress* instance();

    // ---- Controls ----
    std::array<QRadioButton*, 3> OpzSens{}; // " PI", " PA", " PB"
    std::array<QLabel*, 3> TX{};            // AD count of points 1..3
    std::array<QLabel*, 3> TY{};            // pressure of points 1..3, bar
    std::array<QLineEdit*, 3> TPressCalib{};
    std::array<QPushButton*, 3> CmdCalib{};
    QLabel* LPressCalib = nullptr; // unit of the entry boxes
    QLabel* LbAdConv = nullptr;    // caption of TConv
    QLineEdit* TConv = nullptr;    // live AD count
    QLineEdit* TPress = nullptr;   // live pressure, as the main window shows it
    QLabel* LbUmPress = nullptr;   // its unit
    QPushButton* CmdCalibAuto = nullptr;
    QPushButton* CmdReset = nullptr;
    QPushButton* CmdChiudi = nullptr;
    PictureBox* PicCrv = nullptr;
    QLabel* LbX = nullptr;
    QLabel* LbY = nullptr;
    QTimer* TimerCaliPress = nullptr;
    // ---- end of controls ----

    // Live-read ticks since the chart was cleared, held at 9; the chart is
    // drawn only at 9.
    int16_t ContaLetture = 0;

    // Calibration value k (0..17, six per sensor: three source AD counts,
    // then three raw target pressures) shown when its sensor is the chosen
    // one.
    void RefreshVal(int k, float value);
    // Live AD count of sensor n (0 PI, 1 PA, 2 PB) when it is chosen.
    void RefreshConv(int n, int32_t value);
    // Takes the chosen sensor's live pressure from the advanced window and,
    // when the window is shown and nine readings have come, redraws.
    void GetValPress();

    // The sensor chosen, 0..2 (0 when none is).
    int Sensore() const;
    void Form_Activate();
    void Form_Deactivate();
    void TimerCaliPress_Timer();
    void CmdCalib_Click(int point);
    void CmdCalibAuto_Click();
    void CmdReset_Click();
    void OpzSens_Click();
    void AzzeraValori();
    void DisegnaCurva();
    // Pointer read-out, in chart units.
    void MuoviMouse(double x, double y);
    // The live point as the chart places it: AD count and pressure in bar
    // (a pressure shown in psi is converted).
    std::pair<double, double> PuntoLive() const;

protected:
    void changeEvent(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit FrmCaliPress(QWidget* parent = nullptr);
    void CreaControlli();
    void DisegnaAssi(QPainter& p, const QSize& px);
    bool m_attiva = false; // activity 4 held by this window
};
