#pragma once
#include <QDialog>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

// The verification dialog of an upload: the error list of the validation and
// the user's choice of what to do with it. It lives for the run and is shown
// modally.
class FrmVfyUpload : public QDialog {
    Q_OBJECT
public:
    static FrmVfyUpload* instance();

    // ---- Controls ----
    QLabel* Label2 = nullptr;        // "Error List:"
    QListWidget* ListPar = nullptr;  // one line per problem found
    QPushButton* CmdUpload1 = nullptr;
    QPushButton* CmdUpload2 = nullptr;
    QPushButton* CmdCancel = nullptr;
    // ---- end of controls ----

    // 0 exit, 1 upload the valid parameters, 2 set the invalid ones to their
    // defaults.
    int UploadOpt = 0;
    // False when the firmware version forbids any upload.
    bool bUploadEnabled = true;

    // Shows the dialog modally and returns UploadOpt. While the message-box
    // test hook is on, the queued answer (0, 1 or 2) presses the button of
    // that choice instead, when it is enabled.
    int Mostra();

    // What every activation does: the choice cleared, the buttons captioned
    // and enabled for the list shown.
    void Attivazione();

    void CmdUpload1_Click();
    void CmdUpload2_Click();
    void CmdCancel_Click();

protected:
    void showEvent(QShowEvent* e) override;

private:
    explicit FrmVfyUpload(QWidget* parent = nullptr);
};
