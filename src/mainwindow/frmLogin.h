#pragma once
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <cstdint>

// The login dialog: a typed password gives password level 1 (user) or 2
// (privileged, or the device's own password once it has been read). Shown
// modally and hidden, never unloaded.
class frmLogin : public QDialog {
    Q_OBJECT
public:
    static frmLogin* instance();

    // ---- Controls ----
    QLabel* LbPassword = nullptr;       // "&Password:"
    QLineEdit* txtPassword = nullptr;   // shows "*" for each character
    QPushButton* CmdOK = nullptr;       // "OK", default button
    QPushButton* CmdAbort = nullptr;    // "Abort", cancel button
    // ---- end of controls ----

    // 0 no login, 1 user password, 2 privileged.
    int16_t PasswordLevel = 0;

    void CmdOK_Click();
    void CmdAbort_Click();

    // The level a typed text gives (0 when it gives none). Every password
    // kind is compared each time, so the time taken does not tell which
    // one matched.
    static int16_t LivelloPassword(const QString& typed);
    // Why a password cannot be checked (the installation's file missing,
    // unreadable, or without its digest), to follow "Password not valid";
    // empty when every password can be.
    static QString MotivoNonVerificabile();

    // After a wrong password the OK button waits before the next try: one
    // second, doubling up to four. A good login starts again from one.
    QTimer* TimerAttesa = nullptr;
    int TentativiFalliti = 0;
    int AttesaMs() const; // the wait after the failure just counted
    void Reset();         // level 0, no failures, box empty (tests)

protected:
    void showEvent(QShowEvent* e) override;
    void reject() override; // the close box and Esc act as "Abort"

private:
    explicit frmLogin(QWidget* parent = nullptr);
};
