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
    std::array<QCheckBox*, 4> CkRun{};
    std::array<QCheckBox*, 4> CkSd1{};
    std::array<QCheckBox*, 4> CkSd2{};
    std::array<QCheckBox*, 4> CkSd3{};
    std::array<QCheckBox*, 4> CkTM{};
    std::array<QCheckBox*, 8> CkZB{};
    std::array<QComboBox*, 3> CmbSsdSpool{};
    // ---- end of controls ----

    // Shows OpzSafetySd, OpzSSDSpool and EvCfg2 in the boxes; the columns
    // open by the SOV count in TxtEvNumber.
    void Data2Form();
    // Recomputes OpzSafetySd, OpzSSDSpool and EvCfg2 from the boxes
    // (FrmEVCfgUpload.cpp).
    void Form2Data();
    bool InCaricamento = false;


    // =====================================================================
    // SOV count (FrmEVCfgNumEV.cpp)
    // =====================================================================
    // True lets the user change and send the SOV configuration; false shows
    // it only (set by the main window before it opens the window).
    bool ReadWrite = false;
    // Double click on the SOV-count box: over HART the count is read first
    // when the box holds none; only a window that allows writing opens the
    // SOV-count chooser.
    void TxtEvNumber_DblClick();

    // ---- end of SOV count ----

private:
    explicit FrmEVCfg(QWidget* parent = nullptr);
    void CreaControlli();
};
