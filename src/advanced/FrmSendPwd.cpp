#include "common/DispositivoPerso.h"
#include "advanced/FrmSendPwd.h"
#include "advanced/DevicePassword.h"
#include "common/Conversions.h"
#include "common/General.h"
#include "link/Cancello.h"
#include "mainwindow/frmMain.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

FrmSendPwd* FrmSendPwd::instance()
{
    static FrmSendPwd* window = new FrmSendPwd;
    return window;
}

void FrmSendPwd::Apri()
{
    FrmSendPwd* w = instance();
    w->exec();
}

FrmSendPwd::FrmSendPwd(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setWindowTitle(QStringLiteral("Password Change"));
    setModal(true);
    auto box = [this] {
        auto* e = new QLineEdit(this);
        e->setEchoMode(QLineEdit::Password);
        e->setMaxLength(32);
        e->setMinimumWidth(160);
        return e;
    };
    TPwdAttuale = box();
    TPwd = box();
    TPwdConferma = box();
    LbNomePar = new QLabel(QStringLiteral("New  Password"), this);
    LbErr = new QLabel(this);
    LbErr->setStyleSheet(QStringLiteral("color: red"));
    LbErr->hide();
    CmdInvia = new QPushButton(QStringLiteral("Send"), this);
    CmdAnnulla = new QPushButton(QStringLiteral("Abort"), this);
    CmdInvia->setDefault(true);
    LbBloccato = new QLabel(this);
    LbBloccato->setObjectName(QStringLiteral("LbBloccato"));
    LbBloccato->setWordWrap(true);
    LbBloccato->hide();

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Current Password"), TPwdAttuale);
    form->addRow(LbNomePar, TPwd);
    form->addRow(QStringLiteral("Confirm Password"), TPwdConferma);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(CmdInvia);
    buttons->addWidget(CmdAnnulla);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(LbErr);
    layout->addWidget(LbBloccato);
    layout->addLayout(buttons);

    connect(CmdInvia, &QPushButton::clicked, this, &FrmSendPwd::CmdInvia_Click);
    connect(CmdAnnulla, &QPushButton::clicked, this, &FrmSendPwd::CmdAnnulla_Click);
    // A device that falls silent, is lost or is met again unidentified
    // while the dialog is open greys Send at once, and says why.
    connect(&Cancello::instance(), &Cancello::Cambiata, this, &FrmSendPwd::ApplicaBlocco);
}

void FrmSendPwd::ApplicaBlocco()
{
    const Cancello::Decisione d = Cancello::instance().Attuale();
    CmdInvia->setEnabled(d.scrittura);
    // What cannot be sent is not typed either, but for a parameter file
    // shown: its set takes the new password the dialog is left with.
    const bool battitura = d.scrittura || General::OrigineDati == 2;
    for (QLineEdit* e : {TPwdAttuale, TPwd, TPwdConferma})
        e->setEnabled(battitura);
    LbBloccato->setText(d.scrittura ? QString() : d.motivoScrittura);
    LbBloccato->setVisible(!d.scrittura);
}

void FrmSendPwd::Svuota()
{
    TPwdAttuale->clear();
    TPwd->clear();
    TPwdConferma->clear();
    LbErr->clear();
    LbErr->hide();
}

void FrmSendPwd::done(int result)
{
    // Whichever way the dialog closes, the new password box is kept as the
    // user left it: a parameter set loaded from a file takes it.
    m_testoLasciato = TPwd->text();
    Svuota();
    QDialog::done(result);
}

QString FrmSendPwd::TestoLasciato() const
{
    return m_testoLasciato;
}

void FrmSendPwd::showEvent(QShowEvent* event)
{
    Svuota();
    ApplicaBlocco();
    QDialog::showEvent(event);
    TPwdAttuale->setFocus();
}

QString FrmSendPwd::Verifica() const
{
    if (!General::PasswordDispositivoLetta)
        return QStringLiteral("Device password not read yet");
    if (TPwdAttuale->text() != General::PasswordDispositivoTxt)
        return QStringLiteral("Wrong current password");
    const QString nuova = TPwd->text();
    if (nuova.size() >= 9)
        return QStringLiteral("Max 8 chars");
    if (nuova.trimmed().isEmpty())
        return QStringLiteral("Empty password not allowed");
    for (const QChar c : nuova)
        // One byte per character, and none the device reads back as a blank.
        if (c.unicode() < 0x20 || c.unicode() > 0xFE)
            return QStringLiteral("Character not allowed");
    if (TPwdConferma->text() != nuova)
        return QStringLiteral("New passwords differ");
    return {};
}

void FrmSendPwd::CmdInvia_Click()
{
    const QString errore = Verifica();
    if (!errore.isEmpty()) {
        LbErr->setText(errore);
        LbErr->show();
        return;
    }
    auto* m = frmMain::instance();
    if (m->ModificaSenzaDispositivo())
        return;
    // Not to a device met again that has not told its type and state.
    if (!Cancello::instance().Consente(Cancello::Vincolo::Scrittura))
        return;
    const auto before = General::PasswordDispositivo;
    General::PasswordDispositivo = BytesPassword(TPwd->text());
    if (General::MCom == 1) {
        // A refused write leaves the device's password, so the bytes stay too.
        if (!m->HARTRunRequest(237, 0))
            General::PasswordDispositivo = before;
    } else if (General::OrigineDati == 2) {
        // Data from a file: no device takes the request, so nothing changes.
        General::PasswordDispositivo = before;
    } else {
        m->IniziaOperazione(7, m, [m](int) {
            // The second half is written from the reply to the first: none
            // comes now.
            m->CatenaInCorso = frmMain::CatenaNessuna;
            // The password the device holds is not known now: it is read
            // again, never taken to be the one that was being sent.
            General::PasswordDispositivoLetta = false;
            return QStringLiteral("The password change stopped: %1.\nThe device may still hold its former "
                                  "password, or part of the new one: change it again %2.")
                .arg(DispositivoPerso::Motivo(), DispositivoPerso::QuandoDiNuovo());
        });
        m->CatenaInCorso = frmMain::CatenaPassword;
        m->SendChar(HexWord(156) + QLatin1Char('1') + HexLong(ParolaPassword(General::PasswordDispositivo, 0)));
    }
    accept();
}

void FrmSendPwd::CmdAnnulla_Click()
{
    reject();
}
