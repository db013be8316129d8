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
    // ---- end of controls ----


private:
    explicit FrmCaliPress(QWidget* parent = nullptr);
    void CreaControlli();
};
