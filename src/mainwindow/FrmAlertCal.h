#pragma once
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <array>
#include <cstdint>

// The confirmation asked before a stroke calibration, a 4 mA or 20 mA
// calibration and an upload. One instance, hidden and shown again: the
// calibration type chosen last stays chosen.
class FrmAlertCal : public QDialog {
    Q_OBJECT
public:
    static FrmAlertCal* instance();

    // ---- Controls ----
    QLabel* Immagine = nullptr;      // the warning icon on the left
    QLabel* Label1 = nullptr;        // "Are you sure you want to perform"
    QLabel* LbCalibration = nullptr; // what is to be performed, set by the caller
    QLabel* LbWarning = nullptr;     // "System will move up and down !"
    std::array<QRadioButton*, 3> OpCalType{}; // "Normal", "Hardware limit only", "Previous Version"
    QPushButton* CmdCalibration = nullptr;    // confirms; caption set by the caller
    QPushButton* CmdCancel = nullptr;
    // ---- end of controls ----

    int16_t Calibrazione = 0;       // out: -1 confirmed, 0 cancelled
    int32_t CalType = 0;            // out: 0 normal, 1 hardware limit only, 2 previous version
    int16_t bUpload = 0;            // in: confirms an upload; out: -1 confirmed, 0 cancelled
    int16_t bSignalCalibration = 0; // in: confirms a 4 mA or 20 mA calibration

    // Shows the dialog modally. While the message-box test hook is on, a
    // queued answer of 1 or 6 (Yes) confirms and anything else cancels.
    void Mostra();

    // What every activation does (options by firmware version and input
    // flags, then the flags cleared).
    void Attivazione();

    void CmdCalibration_Click();
    void CmdCancel_Click();

protected:
    void showEvent(QShowEvent* e) override;

private:
    explicit FrmAlertCal(QWidget* parent = nullptr);
};
