#pragma once
#include <QDialog>

class QLabel;
class QPushButton;

// "Alert" before a SOV is forced on: the actuator may move. The caller shows
// it modally and then reads SetEv (true for "Set EV"); SetEv keeps the last
// answer until a button is pressed again.
class FrmAlertSetEv : public QDialog {
    Q_OBJECT
public:
    static FrmAlertSetEv* instance();
    // Shows the dialog modally and returns SetEv.
    static bool Conferma();

    bool SetEv = false;

    QLabel* PicAlert = nullptr;
    QLabel* LbDomanda = nullptr;
    QLabel* LbAvviso = nullptr;
    QPushButton* CmdCalibration = nullptr; // "Set EV"
    QPushButton* CmdCancel = nullptr;      // "Cancel"

    void CmdCalibration_Click();
    void CmdCancel_Click();

    // Esc answers as "Cancel" does.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    explicit FrmAlertSetEv(QWidget* parent = nullptr);
};
