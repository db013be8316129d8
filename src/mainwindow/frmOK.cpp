#include "mainwindow/frmOK.h"
#include "platform/ControlPlacer.h"

#include <QGridLayout>

namespace {
constexpr int kColumns = 3;
}

frmOK* frmOK::instance()
{
    static frmOK* window = new frmOK;
    return window;
}

frmOK::frmOK(QWidget* parent) : QDialog(parent)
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
    QWidget* page = this;
    ControlPlacer placer(kColumns);
    placer.begin(this);
    LblStato = new QLabel(QString(), page);
    placer.place(LblStato, QStringLiteral("LblStato"));
    CmdOK = new QPushButton(QStringLiteral("OK"), page);
    placer.place(CmdOK, QStringLiteral("CmdOK"));
    placer.end();
}
