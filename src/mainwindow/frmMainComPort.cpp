#include "mainwindow/frmMain.h"
#include "common/General.h"
#include "common/Messages.h"
#include "link/FrmSelezione.h"
#include "link/clsDNetCom.h"
#include "platform/PortRegistry.h"
#include "link/SerialWrapper.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>
#include <QWindow>

QString frmMain::TestoComPortError(int porta)
{
    return QStringLiteral("Com Port Error\n\n%1.\nChoose another port, or NOPORT to go on "
                          "without a device.")
        .arg(SerialWrapper::PortaNonAperta(porta));
}

bool frmMain::ScegliAltraPorta()
{
    if (FrmSelezione::ScegliSoloPorta())
        return false;
    ++m_scelteDiPorta;
    // The old port object goes, the chosen port (or none) takes its place.
    CloseCOM();
    if (General::PortCom == -1) {
        General::StatoPorta = -1;
        return true;
    }
    InizializzaSeriale();
    return General::StatoPorta >= 0;
}

void frmMain::BloccaDuranteAvvio(bool bloccata)
{
    // The pages, the menus, the toolbar and the status line: the whole
    // window but the dialogs it owns (the selection and wait dialogs of the
    // start-up are windows of their own). Enabling again gives each control
    // back the state its own locking set.
    QList<QWidget*> parti{centralWidget(), menuBar(), statusBar()};
    for (QToolBar* barra : findChildren<QToolBar*>(Qt::FindDirectChildrenOnly))
        parti << barra;
    for (QWidget* w : parti)
        if (w)
            w->setEnabled(!bloccata);
}

void frmMain::MostraPrimaDeiPassiLunghi()
{
    if (!MostraAllAvvio || isVisible())
        return;
    show();
    // Until the window system has mapped and painted it, within reason.
    QElapsedTimer t;
    t.start();
    do {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    } while (!(windowHandle() && windowHandle()->isExposed()) && t.elapsed() < 500);
    QCoreApplication::processEvents();
}
