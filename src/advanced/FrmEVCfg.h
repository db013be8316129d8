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

// Configuration of the solenoid valves (SOV).
class FrmEVCfg : public QWidget {
    Q_OBJECT
public:
    static FrmEVCfg* instance();

    // ---- Controls ----
    // x
    QLineEdit* TxtEvNumber = nullptr;
    QLineEdit* txtZBLTime = nullptr;
    // ---- end of controls ----


private:
    explicit FrmEVCfg(QWidget* parent = nullptr);
    void CreaControlli();
};
