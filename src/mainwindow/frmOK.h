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
#include <QScrollArea>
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
    // What the notice's word stands over (what an upload left on the
    // device's own values, what a read-back missed), below it; hidden when
    // there is nothing to add.
    QLabel* LblDettagli = nullptr;
    QScrollArea* ScrDettagli = nullptr;
    QPushButton* CmdOK = nullptr;
    // ---- end of controls ----

    bool UscitaATempo = false; // closes by itself after a countdown
    QTimer* TimerUscitaATempo = nullptr; // 1000 ms

    void CmdOK_Click();
    void TimerUscitaATempo_Timer();

    // The end of a long operation: the notice reads `stato` and takes the
    // place of the wait window, which is hidden (ending its modal display);
    // it closes by itself after its countdown when `aTempo`. `dettagli`,
    // when not empty, stands below the word, in the same notice.
    void AlPostoDellAttesa(const QString& stato, bool aTempo, const QString& dettagli = QString());
    // Shows it: modal unless `modale` is false or tests run (no test waits
    // for a person).
    void Apri(bool modale = true);

protected:
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;

private:
    // The window the notice is shown over: the dialog or window the user
    // is in, else the main window.
    QWidget* FinestraInUso() const;
    int32_t SecondiRimasti = 0;
    explicit frmOK(QWidget* parent = nullptr);
    void CreaControlli();
};
