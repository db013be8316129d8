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

// The end-of-operation notice.
class frmOK : public QDialog {
    Q_OBJECT
public:
    static frmOK* instance();

    // ---- Controls ----
    // x
    QLabel* LblStato = nullptr;
    QPushButton* CmdOK = nullptr;
    // ---- end of controls ----

    bool UscitaATempo = false; // closes by itself after a countdown
    QTimer* TimerUscitaATempo = nullptr; // 1000 ms

    void CmdOK_Click();
    void TimerUscitaATempo_Timer();

protected:
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;

private:
    int32_t SecondiRimasti = 0;
    explicit frmOK(QWidget* parent = nullptr);
    void CreaControlli();
};
