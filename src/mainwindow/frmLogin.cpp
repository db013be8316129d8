/*
 * Turns a typed password into an access level and slows down repeated wrong tries. CmdOK_Click
 * passes the text to LivelloPassword, which compares it with the digests and the device password
 * held in General, so those have to be loaded before a login can succeed. Level 0 counts a failure
 * and disables OK until TimerAttesa fires; a higher level is stored in PasswordLevel, which
 * outlives the hidden dialog.
 */
#include "mainwindow/frmLogin.h"
#include "common/General.h"
#include "common/Messages.h"
#include "mainwindow/Passwords.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QVBoxLayout>
#include <algorithm>

namespace {
constexpr int kAttesaInizialeMs = 1000;
constexpr int kAttesaMassimaMs = 4000;
}

frmLogin* frmLogin::instance()
{
    static frmLogin* window = new frmLogin;
    return window;
}

frmLogin::frmLogin(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Login"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);

    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    txtPassword = new QLineEdit(this);
    txtPassword->setEchoMode(QLineEdit::Password);
    LbPassword = new QLabel(QStringLiteral("&Password:"), this);
    LbPassword->setBuddy(txtPassword);
    form->addRow(LbPassword, txtPassword);
    layout->addLayout(form);

    auto* buttons = new QDialogButtonBox(this);
    CmdOK = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    CmdAbort = buttons->addButton(QStringLiteral("Abort"), QDialogButtonBox::RejectRole);
    CmdOK->setDefault(true);
    layout->addWidget(buttons);
    connect(CmdOK, &QPushButton::clicked, this, &frmLogin::CmdOK_Click);
    connect(CmdAbort, &QPushButton::clicked, this, &frmLogin::CmdAbort_Click);

    TimerAttesa = new QTimer(this);
    TimerAttesa->setSingleShot(true);
    // The timer is what enables OK again after a failure; apart from it, only Reset does.
    connect(TimerAttesa, &QTimer::timeout, this, [this] { CmdOK->setEnabled(true); });
}

int16_t frmLogin::LivelloPassword(const QString& typed)
{
    if (Passwords::Vuota(typed))
        return 0;
    const bool utente = Passwords::Corrisponde(typed, General::UserPassword);
    const bool servizio = Passwords::Corrisponde(typed, General::PasswordServizio);
    // The device password counts once both halves have been read in this
    // run, and never while it is empty or blank.
    const bool dispositivoValida = General::PasswordDispositivoLetta &&
                                   General::PasswordDispositivoPrimaMetaLetta &&
                                   !Passwords::Vuota(General::PasswordDispositivoTxt);
    const bool dispositivo = Passwords::StessoTesto(typed, General::PasswordDispositivoTxt);
    // The user password is tested first: a text that matches both the user and the privileged
    // password gives level 1, not 2.
    if (utente)
        return 1;
    if (servizio || (dispositivoValida && dispositivo))
        return 2;
    return 0;
}

QString frmLogin::MotivoNonVerificabile()
{
    // A password the installation's file should hold and does not: the
    // right password is refused too, and the engineer is told why.
    const bool servizio = !General::PasswordServizio.isEmpty();
    const bool utente = !General::UserPassword.isEmpty();
    if (servizio && utente)
        return {};
    // Reads the file as it is now, while the two flags reflect what was loaded earlier: if the
    // file has been put right since, there is no text and no reason is given.
    const Passwords::ProblemaInstallazione problema = Passwords::VerificaInstallazione();
    if (problema.testo.isEmpty())
        return {};
    const QString chi = !servizio && !utente ? QStringLiteral("No password can be checked")
                        : !servizio          ? QStringLiteral("The privileged password cannot be checked")
                                             : QStringLiteral("The user password cannot be checked");
    // The two-argument arg fills both places in one pass, so a "%1" inside the file's path is left
    // as it is.
    return QStringLiteral("\n\n%1: %2.").arg(chi, problema.testo);
}

int frmLogin::AttesaMs() const
{
    if (TentativiFalliti <= 0)
        return 0;
    // The shift stops at 2, so a long run of failures cannot overflow it: failure 1 gives 1000 <<
    // 0 = 1000 ms, failure 2 gives 2000, failure 3 and later 4000.
    const int shift = std::min(TentativiFalliti - 1, 2);
    return std::min(kAttesaInizialeMs << shift, kAttesaMassimaMs);
}

void frmLogin::CmdOK_Click()
{
    // A disabled button sends no clicks, but this method is public and can also be called
    // directly.
    if (!CmdOK->isEnabled())
        return; // still waiting after a wrong password
    const int16_t livello = LivelloPassword(txtPassword->text());
    if (livello == 0) {
        // Counted before AttesaMs is asked, which would return 0 for the first failure otherwise.
        // PasswordLevel is not touched, so a level gained earlier survives a wrong try.
        ++TentativiFalliti;
        CmdOK->setEnabled(false);
        TimerAttesa->start(AttesaMs());
        MsgBoxMessage(QStringLiteral("Password not valid") + MotivoNonVerificabile(), kMsgCritical, QString());
        txtPassword->clear();
        return;
    }
    TentativiFalliti = 0;
    txtPassword->clear();
    PasswordLevel = livello;
    hide();
    setResult(QDialog::Accepted);
}

// Aborting also drops a level gained earlier. The failure count and a running wait are kept, so
// closing and reopening the dialog does not shorten the wait.
void frmLogin::CmdAbort_Click()
{
    PasswordLevel = 0;
    txtPassword->clear();
    hide();
    setResult(QDialog::Rejected);
}

void frmLogin::reject()
{
    CmdAbort_Click();
}

void frmLogin::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    txtPassword->setFocus();
}

void frmLogin::Reset()
{
    PasswordLevel = 0;
    TentativiFalliti = 0;
    // Stopped because its timeout would otherwise still come, and could enable OK early during a
    // wait begun after the reset.
    TimerAttesa->stop();
    CmdOK->setEnabled(true);
    txtPassword->clear();
}
