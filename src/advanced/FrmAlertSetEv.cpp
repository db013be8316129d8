/*
 * Asks for confirmation before Set EV and hands the answer back as a bool. Conferma runs the one
 * shared dialog and reads SetEv once it closes, which works because both ways out, accepting and
 * rejecting, write SetEv first.
 */
#include "advanced/FrmAlertSetEv.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

// Built at the first call and then reused, so SetEv outlives each showing.
FrmAlertSetEv* FrmAlertSetEv::instance()
{
    static FrmAlertSetEv* window = new FrmAlertSetEv;
    return window;
}

bool FrmAlertSetEv::Conferma()
{
    FrmAlertSetEv* w = instance();
    w->exec();
    return w->SetEv;
}

// The window flags leave out the close button, so the answer comes from the two buttons or the
// keyboard.
FrmAlertSetEv::FrmAlertSetEv(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setWindowTitle(QStringLiteral("Alert"));
    setModal(true);
    QFont bold = font();
    bold.setBold(true);
    PicAlert = new QLabel(this);
    PicAlert->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(32, 32));
    LbDomanda = new QLabel(QStringLiteral("Are you sure you want Set EV ?"), this);
    LbAvviso = new QLabel(QStringLiteral("System may move up or down!"), this);
    LbDomanda->setFont(bold);
    LbAvviso->setFont(bold);
    CmdCalibration = new QPushButton(QStringLiteral("Set EV"), this);
    CmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    // With Cancel as the automatic default, pressing Enter does not confirm by accident.
    CmdCalibration->setAutoDefault(false);
    CmdCancel->setAutoDefault(true);

    auto* testi = new QVBoxLayout;
    testi->addWidget(LbDomanda);
    testi->addWidget(LbAvviso);
    auto* top = new QHBoxLayout;
    top->addWidget(PicAlert);
    top->addLayout(testi);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(CmdCalibration);
    buttons->addWidget(CmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(buttons);

    connect(CmdCalibration, &QPushButton::clicked, this, &FrmAlertSetEv::CmdCalibration_Click);
    connect(CmdCancel, &QPushButton::clicked, this, &FrmAlertSetEv::CmdCancel_Click);
}

void FrmAlertSetEv::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The safe answer has the focus.
    CmdCancel->setFocus();
}

void FrmAlertSetEv::CmdCalibration_Click()
{
    // Set before accept, which ends the exec that Conferma is waiting in.
    SetEv = true;
    accept();
}

void FrmAlertSetEv::CmdCancel_Click()
{
    reject();
}

void FrmAlertSetEv::reject()
{
    SetEv = false;
    QDialog::reject();
}
