#pragma once
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>
#include <QWidget>
#include <array>
#include "platform/ShapeLamp.h"

// Calibration of the pressure sensors.
class FrmCaliPress : public QWidget {
    Q_OBJECT
public:
    static FrmCaliPress* instance();

    // ---- Controls ----
    // x
    std::array<QRadioButton*, 3> OpzSens{};
    QLabel* LPressCalib = nullptr;
    std::array<QLabel*, 3> TX{};
    std::array<QLabel*, 3> TY{};
    QLabel* LbAdConv = nullptr;
    std::array<QLineEdit*, 3> TPressCalib{};
    QLineEdit* TConv = nullptr;
    QPushButton* CmdCalibAuto = nullptr;
    QPushButton* CmdReset = nullptr;
    QLineEdit* TPress = nullptr; // live pressure of the chosen sensor
    // ---- end of controls ----

    // Calibration value k (0..17, six per sensor: three source AD
    // conversions, then three target pressures) shown when its sensor is the
    // chosen one.
    void RefreshVal(int k, float value);
    // Live AD conversion of sensor n (0 PI, 1 PA, 2 PB) when it is chosen.
    void RefreshConv(int n, int32_t value);
    // Takes the live pressure of the chosen sensor from the advanced
    // window's pressure labels. The calibration chart that it also redraws
    // comes with the window's own work.
    void GetValPress();


private:
    explicit FrmCaliPress(QWidget* parent = nullptr);
    void CreaControlli();
};
