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
    // ---- end of controls ----


private:
    explicit FrmDigOutCfg(QWidget* parent = nullptr);
    void CreaControlli();
};
