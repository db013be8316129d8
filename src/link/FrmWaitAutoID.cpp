/*
 * Puts up two waiting windows. FrmWaitAutoID polls TipoRiportato every 100 ms and gives up after
 * 4000 ms. Both ways out run through Chiudi, which stops the two timers before it ends the dialog.
 * FrmWaitMsg has no timer and does not close itself: its creator fills lblAttivita and ends it.
 */
#include "link/FrmWaitAutoID.h"
#include "common/General.h"
#include "link/SystemType.h"

#include <QVBoxLayout>

FrmWaitAutoID::FrmWaitAutoID(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setMinimumWidth(300);
    setWindowTitle(QStringLiteral("Waiting"));
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    lblAttivita = new QLabel(QStringLiteral("System Auto Identification"), this);
    lblAttivita->setObjectName(QStringLiteral("lblAttivita"));
    LbStato = new QLabel(QStringLiteral("In progress ..."), this);
    LbStato->setObjectName(QStringLiteral("LbStato"));
    layout->addWidget(lblAttivita);
    layout->addWidget(LbStato);

    TimerVfyAutoID = new QTimer(this);
    TimerVfyAutoID->setInterval(100);
    connect(TimerVfyAutoID, &QTimer::timeout, this, &FrmWaitAutoID::TimerVfyAutoID_Timer);
    TimerAutoOff = new QTimer(this);
    TimerAutoOff->setInterval(4000);
    connect(TimerAutoOff, &QTimer::timeout, this, &FrmWaitAutoID::TimerAutoOff_Timer);
    // Both timers run from construction, not from the moment the window is shown, so time spent
    // before showing it counts towards the 4000 ms.
    TimerVfyAutoID->start();
    TimerAutoOff->start();
}

void FrmWaitAutoID::TimerVfyAutoID_Timer()
{
    // Also a reply that came after its request was given up.
    if (TipoRiportato() != 0)
        Chiudi();
}

void FrmWaitAutoID::TimerAutoOff_Timer()
{
    Chiudi();
}

void FrmWaitAutoID::Chiudi()
{
    TimerVfyAutoID->stop();
    TimerAutoOff->stop();
    // The result is Accepted after a timeout too, so the caller has to ask for the system type
    // itself to learn whether it was found.
    done(QDialog::Accepted);
    hide();
}

FrmWaitMsg::FrmWaitMsg(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setMinimumWidth(300);
    setWindowTitle(QStringLiteral("Waiting"));
    setCursor(Qt::WaitCursor);
    auto* layout = new QVBoxLayout(this);
    lblAttivita = new QLabel(this);
    lblAttivita->setObjectName(QStringLiteral("lblAttivita"));
    LbStato = new QLabel(QStringLiteral("In progress ..."), this);
    LbStato->setObjectName(QStringLiteral("LbStato"));
    layout->addWidget(lblAttivita);
    layout->addWidget(LbStato);
}
