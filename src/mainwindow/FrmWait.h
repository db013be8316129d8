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

// The wait window of long operations.
class FrmWait : public QDialog {
    Q_OBJECT
public:
    static FrmWait* instance();

    // ---- Controls ----
    // x
    QLabel* lblAttivita = nullptr;
    QLabel* Label1 = nullptr;
    QProgressBar* ProgressBarWait = nullptr;
    QPushButton* CmdAbort = nullptr;
    // ---- end of controls ----

    // "Abort": ends the read-back, tells HART requests to stop, hides.
    void CmdAbort_Click();

private:
    explicit FrmWait(QWidget* parent = nullptr);
    void CreaControlli();
};
