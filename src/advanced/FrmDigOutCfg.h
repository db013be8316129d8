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

// Configuration of the three digital outputs.
class FrmDigOutCfg : public QDialog {
    Q_OBJECT
public:
    static FrmDigOutCfg* instance();

    // ---- Controls ----
    // x
    QPushButton* CmdInvia = nullptr;
    std::array<QCheckBox*, 21> CkOut1{};
    std::array<QCheckBox*, 21> CkOut2{};
    std::array<QCheckBox*, 21> CkOut3{};
    std::array<QLabel*, 21> LbDigOutCfg{};
    // ---- end of controls ----

    // Shows the three digital-output words in the check boxes.
    void Data2Form();


private:
    explicit FrmDigOutCfg(QWidget* parent = nullptr);
    void CreaControlli();
    void SistemaFrictionWarning();
};
