#include "mainwindow/frmOK.h"
#include "common/Messages.h"
#include "mainwindow/FrmWait.h"
#include "mainwindow/frmMain.h"

#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QWindow>

frmOK* frmOK::instance()
{
    static frmOK* window = new frmOK;
    return window;
}

frmOK::frmOK(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setWindowTitle(QStringLiteral("Ylvane"));
    CreaControlli();
    LblStato->setText(QStringLiteral("Download ok"));
    TimerUscitaATempo = new QTimer(this);
    TimerUscitaATempo->setInterval(1000);
    connect(TimerUscitaATempo, &QTimer::timeout, this, &frmOK::TimerUscitaATempo_Timer);
    connect(CmdOK, &QPushButton::clicked, this, &frmOK::CmdOK_Click);
}

void frmOK::showEvent(QShowEvent* e)
{
    // Each appearance starts the countdown afresh.
    QDialog::showEvent(e);
    if (UscitaATempo) {
        SecondiRimasti = 3;
        CmdOK->setText(QStringLiteral("OK (%1)").arg(SecondiRimasti));
        TimerUscitaATempo->start(1000);
    } else {
        CmdOK->setText(QStringLiteral("OK"));
        TimerUscitaATempo->stop();
    }
}

void frmOK::hideEvent(QHideEvent* e)
{
    TimerUscitaATempo->stop();
    QDialog::hideEvent(e);
}

void frmOK::TimerUscitaATempo_Timer()
{
    --SecondiRimasti;
    CmdOK->setText(QStringLiteral("OK (%1)").arg(SecondiRimasti));
    if (SecondiRimasti < 0) {
        if (isVisible())
            hide();
        TimerUscitaATempo->stop();
    }
}

void frmOK::CmdOK_Click()
{
    hide();
}

void frmOK::CreaControlli()
{
    auto* layout = new QVBoxLayout(this);
    LblStato = new QLabel(QString(), this);
    LblStato->setObjectName(QStringLiteral("LblStato"));
    LblStato->setAlignment(Qt::AlignCenter);
    QFont f = LblStato->font();
    f.setBold(true);
    LblStato->setFont(f);
    CmdOK = new QPushButton(QStringLiteral("OK"), this);
    CmdOK->setObjectName(QStringLiteral("CmdOK"));
    CmdOK->setDefault(true);
    layout->addWidget(LblStato);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(CmdOK);
    row->addStretch(1);
    layout->addLayout(row);
    setMinimumWidth(260);
}

void frmOK::AlPostoDellAttesa(const QString& stato, bool aTempo)
{
    FrmWait* wait = FrmWait::instance();
    UscitaATempo = aTempo;
    LblStato->setText(stato);
    setGeometry(wait->geometry());
    wait->hide();
}

void frmOK::Apri(bool modale)
{
    // In front of the main window, also when it was clicked meanwhile: a
    // notice behind it would hold the program without being seen.
    if (QWidget* principale = frmMain::instance(); principale != this && principale->windowHandle()) {
        winId();
        if (QWindow* finestra = windowHandle())
            finestra->setTransientParent(principale->windowHandle());
    }
    if (isVisible()) {
        raise();
        activateWindow();
    }
    if (modale && !MsgBoxTest::Enabled()) {
        exec();
    } else {
        show();
        raise();
        activateWindow();
    }
}
