#pragma once
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <cstdint>

// The choice asked before the parameters are saved: read them back from
// the device first ("Download") or save what the windows show ("Save").
// One instance, hidden between uses.
class FrmAlertSav : public QDialog {
    Q_OBJECT
public:
    static FrmAlertSav* instance();

    QLabel* Label2 = nullptr;     // "Be sure to have downloaded"
    QLabel* LbActivity = nullptr; // "current parameters !"
    QPushButton* CmdDownload = nullptr;
    QPushButton* CmdSave = nullptr;

    // The last choice: -1 chosen, 0 not; both 0 when the dialog was closed.
    int16_t FlagDownload = 0;
    int16_t FlagSave = 0;

    // Answers a test queues through the message-box hook.
    static constexpr int kRispostaDownload = 1;
    static constexpr int kRispostaSave = 2;

    // Shows the dialog modally. While the message-box test hook is on, a
    // queued kRispostaDownload or kRispostaSave presses that button and
    // anything else closes the dialog.
    void Mostra();
    // What every activation does: both flags cleared, focus on "Download".
    void Attivazione();
    void CmdDownload_Click();
    void CmdSave_Click();

protected:
    void showEvent(QShowEvent* e) override;

private:
    explicit FrmAlertSav(QWidget* parent = nullptr);
};
