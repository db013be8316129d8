/*
 * Shows the notice that ends a long operation, through one shared dialog. A caller first fills it
 * with AlPostoDellAttesa, which takes over the place of the wait window, then shows it with Apri.
 * The countdown runs on the show and hide events, so UscitaATempo has to be set before the dialog
 * appears. Closing means hiding: the window is kept and filled again for the next notice.
 */
#include "mainwindow/frmOK.h"
#include "common/Messages.h"
#include "mainwindow/FrmWait.h"
#include "mainwindow/frmMain.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QScreen>
#include <algorithm>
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
    // Four ticks pass before it closes: the button reads 3, then 2, 1 and 0, and the tick that
    // brings the count to -1 hides the notice, about four seconds after it appeared.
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
    // An OK pressed before the count runs out must stop the timer too, or it would go on ticking
    // on a hidden dialog.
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
    // Hiding a QDialog also ends its exec(), so this lets a modal Apri return.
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
    LblDettagli = new QLabel(QString(), this);
    LblDettagli->setObjectName(QStringLiteral("LblDettagli"));
    LblDettagli->setWordWrap(true);
    LblDettagli->setTextInteractionFlags(Qt::TextSelectableByMouse);
    LblDettagli->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    ScrDettagli = new QScrollArea(this);
    ScrDettagli->setObjectName(QStringLiteral("ScrDettagli"));
    ScrDettagli->setWidget(LblDettagli);
    // The label follows the width of the scroll area and wraps in it, so a long text scrolls only
    // vertically.
    ScrDettagli->setWidgetResizable(true);
    ScrDettagli->setFrameShape(QFrame::NoFrame);
    ScrDettagli->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ScrDettagli->hide();
    layout->addWidget(ScrDettagli, 1);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(CmdOK);
    row->addStretch(1);
    layout->addLayout(row);
    setMinimumWidth(260);
}

void frmOK::AlPostoDellAttesa(const QString& stato, bool aTempo, const QString& dettagli)
{
    FrmWait* wait = FrmWait::instance();
    UscitaATempo = aTempo;
    LblStato->setText(stato);
    LblDettagli->setText(dettagli);
    ScrDettagli->setVisible(!dettagli.isEmpty());
    // Taken before the wait window is hidden; without details the notice covers exactly this
    // rectangle.
    QRect g = wait->geometry();
    if (!dettagli.isEmpty()) {
        // The word and what it stands over, in one notice that grows for
        // them, as far as the screen allows, about where the wait window was.
        const int larghezza = std::max(g.width(), 560);
        // The wrapped text's height depends on its width, less 40 pixels kept for margins. On an
        // available height of 720 the notice asks for at most 540, though never less than the wait
        // window's height.
        const int altezzaTesto = LblDettagli->heightForWidth(larghezza - 40);
        int altezza = LblStato->sizeHint().height() + CmdOK->sizeHint().height() + altezzaTesto + 60;
        const QScreen* schermo = wait->screen() ? wait->screen() : screen();
        const QRect area = schermo ? schermo->availableGeometry() : QRect(0, 0, 1280, 720);
        altezza = std::min(altezza, area.height() * 3 / 4);
        g = QRect(g.center().x() - larghezza / 2, g.center().y() - altezza / 2, larghezza, std::max(altezza, g.height()));
        // The inner max keeps the upper bound from falling below the lower one, which std::clamp
        // requires, when the notice is larger than the screen area; it then sits at the left or
        // top edge.
        g.moveLeft(std::clamp(g.left(), area.left(), std::max(area.left(), area.right() - g.width())));
        g.moveTop(std::clamp(g.top(), area.top(), std::max(area.top(), area.bottom() - g.height())));
    }
    setGeometry(g);
    wait->hide();
}

QWidget* frmOK::FinestraInUso() const
{
    // Goes from any widget to its top-level window and turns down this notice, the wait window and
    // hidden windows, none of which can serve as the one to stand over.
    const auto adatta = [this](QWidget* w) {
        w = w ? w->window() : nullptr;
        return w && w != this && w != FrmWait::instance() && w->isVisible() ? w : nullptr;
    };
    if (QWidget* w = adatta(QApplication::activeModalWidget()))
        return w;
    if (QWidget* w = adatta(QApplication::activeWindow()))
        return w;
    QWidget* principale = frmMain::instance();
    return principale != this ? principale : nullptr;
}

void frmOK::Apri(bool modale)
{
    // In front of the window in use (a dialog open over the main window, a
    // test window, else the main window), also when it was clicked
    // meanwhile: a notice behind it would hold the program without being
    // seen, and one tied to another window would pull that one over it.
    if (QWidget* inUso = FinestraInUso(); inUso && inUso->windowHandle()) {
        // Asking for the id creates the native window, without which windowHandle() is null before
        // the first show.
        winId();
        if (QWindow* finestra = windowHandle())
            finestra->setTransientParent(inUso->windowHandle());
    }
    if (isVisible()) {
        raise();
        activateWindow();
    }
    if (modale && !MsgBoxTest::Enabled()) {
        // Blocks until the notice is hidden, by OK or by the countdown; the other branch returns
        // at once.
        exec();
    } else {
        show();
        raise();
        activateWindow();
    }
}
