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

// The device warning dialog.
class FrmWarMsg : public QDialog {
    Q_OBJECT
public:
    static FrmWarMsg* instance();

    // ---- Controls ----
    // x
    QLabel* LbWarning = nullptr;
    // ---- end of controls ----

    int NumWarning = 0;

private:
    explicit FrmWarMsg(QWidget* parent = nullptr);
    void CreaControlli();
};
