/*
 * Keeps the user and privileged password digests in General and lets the user replace the user
 * password through a modal dialog. InitPassword has to run first, since CmdOK_Click checks the old
 * password against the General::UserPassword it fills. A change passes the checks, becomes a
 * digest, replaces that shared value and is then written by SalvaUserPassword. Accepting and
 * aborting both empty the boxes before hiding, because the one instance is reused.
 */
#include "mainwindow/frmChPwd.h"
#include "common/General.h"
#include "common/Messages.h"
#include "mainwindow/Passwords.h"
#include "platform/Settings.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>

namespace {
// Compared with QString::size, which counts UTF-16 units. The refusal in CmdOK_Click spells the
// number out, so the two change together.
constexpr int kLunghezzaMinima = 5;
}

frmChPwd* frmChPwd::instance()
{
    static frmChPwd* window = new frmChPwd;
    return window;
}

frmChPwd::frmChPwd(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Change Password"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);

    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    const std::array<QString, 3> captions{QStringLiteral(" &Old Password:"), QStringLiteral(" &New Password:"),
                                          QStringLiteral(" &ReType New Password:")};
    for (int i = 0; i < 3; ++i) {
        txtPassword[i] = new QLineEdit(this);
        txtPassword[i]->setEchoMode(QLineEdit::Password);
        LbPassword[i] = new QLabel(captions[i], this);
        LbPassword[i]->setBuddy(txtPassword[i]);
        form->addRow(LbPassword[i], txtPassword[i]);
    }
    layout->addLayout(form);
    auto* buttons = new QDialogButtonBox(this);
    CmdOK = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    CmdAbort = buttons->addButton(QStringLiteral("Abort"), QDialogButtonBox::RejectRole);
    CmdOK->setDefault(true);
    layout->addWidget(buttons);
    // Only the clicks are connected, not the button box's accepted signal, so a refused entry
    // leaves the dialog open for another try.
    connect(CmdOK, &QPushButton::clicked, this, &frmChPwd::CmdOK_Click);
    connect(CmdAbort, &QPushButton::clicked, this, &frmChPwd::CmdAbort_Click);
}

void frmChPwd::InitPassword()
{
    General::PasswordServizio = Passwords::LeggiInstallazione(Passwords::kPrivilegiata);
    General::UserPassword = GetSetting(QStringLiteral("Config"), QStringLiteral("UserPwd"), QString());
    // A blank setting takes the installation's default, which is saved as the user's own: the
    // setting is then no longer blank, so a later change of the default does not reach this user.
    if (Passwords::Vuota(General::UserPassword)) {
        General::UserPassword = Passwords::LeggiInstallazione(Passwords::kUtentePredefinita);
        if (!General::UserPassword.isEmpty())
            SalvaUserPassword();
    } else if (!Passwords::EDigest(General::UserPassword)) {
        // Left in the clear by an earlier installation: kept as the user
        // password, stored from now on as its digest only.
        const QString digest = Passwords::Digest(General::UserPassword);
        // Empty when no digest could be made: no typed text matches it, and the setting is not
        // rewritten, so the next call tries the conversion again.
        General::UserPassword = digest;
        if (!digest.isEmpty())
            SalvaUserPassword();
    }
    if (General::PasswordServizio.isEmpty() && General::UserPassword.isEmpty())
        AggiornaLog(QStringLiteral("No passwords in the installation's configuration ") +
                    Passwords::FileInstallazione());
    // A file that is there but cannot be read, or holds no valid digest, is
    // said at once, with its path: the login that follows would refuse the
    // right password without it.
    const Passwords::ProblemaInstallazione problema = Passwords::VerificaInstallazione();
    // Both conditions count: a missing file has a text but is not broken, and a bad developer
    // value beside two valid digests is broken but has no text. Neither brings up the box.
    if (!problema.testo.isEmpty() && problema.guasto) {
        QString testo = problema.testo;
        testo[0] = testo[0].toUpper();
        MsgBoxMessage(testo + QStringLiteral(".\nLogin cannot check the passwords it should hold (the privileged "
                                             "password, and the default user password while none of the user's "
                                             "own is stored). Write them again with ylvane-passwords (see the "
                                             "README)."),
                      kMsgExclamation, General::TitoloApplicazione);
    }
}

void frmChPwd::SalvaUserPassword()
{
    SaveSetting(QStringLiteral("Config"), QStringLiteral("UserPwd"), General::UserPassword);
}

void frmChPwd::CmdOK_Click()
{
    const QString titolo = General::TitoloApplicazione;
    if (!Passwords::Corrisponde(txtPassword[0]->text(), General::UserPassword)) {
        MsgBoxAPI(QStringLiteral("Wrong Password"), 0, QStringLiteral("Access"));
        txtPassword[0]->setFocus();
        txtPassword[0]->selectAll();
        return;
    }
    const QString nuova = txtPassword[1]->text();
    // A blank password could never be used to log in: refused like a short one.
    if (nuova.size() < kLunghezzaMinima || Passwords::Vuota(nuova)) {
        MsgBoxAPI(QStringLiteral("Password min. 5 characters"), 0, titolo);
        return;
    }
    if (nuova != txtPassword[2]->text()) {
        MsgBoxAPI(QStringLiteral("Error retyping password "), 0, titolo);
        return;
    }
    const QString digest = Passwords::Digest(nuova);
    // Nothing has been changed yet, so the old password stays in force.
    if (digest.isEmpty())
        return;
    General::UserPassword = digest;
    SalvaUserPassword();
    Svuota();
    hide();
    // Under exec the result is read once this handler has returned, so setting it after hide still
    // counts.
    setResult(QDialog::Accepted);
}

void frmChPwd::CmdAbort_Click()
{
    Svuota();
    hide();
    setResult(QDialog::Rejected);
}

void frmChPwd::reject()
{
    CmdAbort_Click();
}

void frmChPwd::Svuota()
{
    for (QLineEdit* box : txtPassword)
        box->clear();
}

void frmChPwd::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect r = frameGeometry();
        // Moves only the copied rectangle; move then takes the frame's top left corner, title bar
        // included.
        r.moveCenter(screen->availableGeometry().center());
        move(r.topLeft());
    }
    txtPassword[0]->setFocus();
}
