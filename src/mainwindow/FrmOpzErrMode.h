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

// The error-mode picker.
class FrmOpzErrMode : public QDialog {
    Q_OBJECT
public:
    static FrmOpzErrMode* instance();

    // ---- Controls ----
    // x
    std::array<QRadioButton*, 12> OpzErrMode{};
    // ---- end of controls ----

    int16_t valErrMode = -1;

private:
    explicit FrmOpzErrMode(QWidget* parent = nullptr);
    void CreaControlli();
};
