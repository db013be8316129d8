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

    // A wait window (this one, or a caller's "Waiting" message) shown a
    // moment ago is put on the screen and painted before an exchange that
    // may block for a second or more: the system maps a new window only
    // while events run. Once per show, and for half a second at most, so
    // that a window the system never maps (a minimised program) delays
    // nothing for long.
    static void DipingiPrimaDiAttendere(QWidget* attesa);
    // Marks a wait window as just shown; its showEvent calls it.
    static void SegnaMostrata(QWidget* attesa);

protected:
    void showEvent(QShowEvent* event) override;

private:
    explicit FrmWait(QWidget* parent = nullptr);
    void CreaControlli();
};
