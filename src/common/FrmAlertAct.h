#pragma once
#include <QDialog>

class QLabel;
class QPushButton;

// The confirmation dialog "Alert": "Do You really want to " above the
// activity the caller puts in LbActivity, with "Yes" and "No". The caller
// shows it modal and then reads FlagYes.
class FrmAlertAct : public QDialog {
    Q_OBJECT
public:
    static FrmAlertAct* instance();

    // Asks for the activity (for example "erase calibration data ?") and
    // returns FlagYes. Goes through the message-box test hook: recorded as a
    // question titled "Alert", answered by the queued answer (Yes is 6).
    static bool confirm(const QString& activity);

    QLabel* LbQuestion = nullptr;
    QLabel* LbActivity = nullptr;
    QLabel* PicAlert = nullptr;
    QPushButton* CmdYes = nullptr;
    QPushButton* CmdNo = nullptr;

    bool FlagYes = false;

    void CmdYes_Click();
    void CmdNo_Click();

protected:
    void showEvent(QShowEvent* event) override;

private:
    explicit FrmAlertAct(QWidget* parent = nullptr);
};
