#pragma once
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <array>

// The password-change dialog: replaces the user password, which the
// per-user settings keep as a salted digest ("Config"/"UserPwd"). Shown
// modally and hidden, never unloaded.
class frmChPwd : public QDialog {
    Q_OBJECT
public:
    static frmChPwd* instance();

    // ---- Controls ----
    // 0 old password, 1 new password, 2 the new one typed again.
    std::array<QLineEdit*, 3> txtPassword{};
    std::array<QLabel*, 3> LbPassword{};
    QPushButton* CmdOK = nullptr;    // "OK", default button
    QPushButton* CmdAbort = nullptr; // "Abort", cancel button
    // ---- end of controls ----

    // Loads the privileged password from the installation's configuration
    // and the user password from the settings (the installation's default
    // user password when there is none; a password an earlier installation
    // stored in the clear is replaced by its digest at once).
    void InitPassword();
    // Stores General::UserPassword under "Config"/"UserPwd".
    void SalvaUserPassword();

    void CmdOK_Click();
    void CmdAbort_Click();

protected:
    void showEvent(QShowEvent* e) override;
    void reject() override; // the close box and Esc act as "Abort"

private:
    explicit frmChPwd(QWidget* parent = nullptr);
    void Svuota(); // the typed passwords do not stay in the hidden dialog
};
