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

// The diagnostic window: counters and the device event log.
class FrmDiagno : public QWidget {
    Q_OBJECT
public:
    static FrmDiagno* instance();

    // ---- Controls ----
    // x
    std::array<QLabel*, 43> LbAll{};
    QLabel* LblTemperature = nullptr;
    QLabel* lblDeltaPressure = nullptr;
    std::array<QLineEdit*, 43> txtAllCnt{};
    std::array<QLineEdit*, 43> txtAllDt{};
    QLineEdit* TTotaldm = nullptr;
    QLineEdit* TinService = nullptr;
    QLineEdit* T0_1 = nullptr;
    QLineEdit* T1_25 = nullptr;
    QLineEdit* T25_50 = nullptr;
    QLineEdit* T50_75 = nullptr;
    QLineEdit* T75_99 = nullptr;
    QLineEdit* T99_100 = nullptr;
    QLineEdit* TempMin = nullptr;
    QLineEdit* TempMax = nullptr;
    QLineEdit* TempMed = nullptr;
    QLineEdit* dPMax1 = nullptr;
    QLineEdit* dPMax2 = nullptr;
    QLineEdit* dPMax3 = nullptr;
    QLineEdit* dPMax4 = nullptr;
    QLineEdit* dPMin1 = nullptr;
    QLineEdit* dPMin2 = nullptr;
    QLineEdit* dPMin3 = nullptr;
    QLineEdit* dPMin4 = nullptr;
    QListWidget* ListEvents = nullptr;
    std::array<QRadioButton*, 4> OptListEvents{};
    // ---- end of controls ----

    bool FlagExit = false;

private:
    explicit FrmDiagno(QWidget* parent = nullptr);
    void CreaControlli();
};
