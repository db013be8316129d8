#include "mainwindow/frmOK.h"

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
    auto* grid = new QGridLayout(this);
    int cell = 0;
    auto place = [&](QWidget* w, const QString& name) {
        w->setObjectName(name);
        const int row = cell / kColumns, col = (cell % kColumns) * 2;
        if (!qobject_cast<QCheckBox*>(w) && !qobject_cast<QPushButton*>(w) && !qobject_cast<QGroupBox*>(w) && !qobject_cast<QRadioButton*>(w))
            grid->addWidget(new QLabel(name, page), row, col);
        grid->addWidget(w, row, col + 1);
        ++cell;
    };
    LblStato = new QLabel(QString(), page);
    place(LblStato, QStringLiteral("LblStato"));
    CmdOK = new QPushButton(QStringLiteral("OK"), page);
    place(CmdOK, QStringLiteral("CmdOK"));
    grid->setRowStretch(grid->rowCount(), 1);
}
