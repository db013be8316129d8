#include "mainwindow/frmMain.h"
#include "common/General.h"
#include "common/Messages.h"
#include "device/Download.h"
#include "device/UploadVars.h"
#include "link/FrmSelezione.h"
#include "mainwindow/frmOK.h"
#include "records/ArchivioEventi.h"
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

bool frmMain::InterrompiPerPortaPersa(int persa)
{
    const QString ora = General::PortCom == -1 ? QStringLiteral("no port") : QStringLiteral("COM%1").arg(General::PortCom);
    QString notizia;
    QString testo;
    if (UploadParameters) {
        // The device that went may hold part of the set; the one now on the
        // port never opened an upload, so nothing closes it there.
        UploadPortaPersa();
        notizia = QStringLiteral("Upload aborted");
        testo = QStringLiteral("Upload aborted: the port was lost.\nCOM%1 was lost during the upload: the device did "
                               "not get the whole parameter set. Choose Device > Upload again for the device on %2.")
                    .arg(persa)
                    .arg(ora);
    } else if (RefreshAllParameters) {
        FineOperazione(1);
        Download::VariabiliSaltate.clear();
        LetturaDopoUpload = false;
        General::StatoDispositivoNoto = false;
        notizia = QStringLiteral("Download aborted");
        testo = QStringLiteral("Download aborted: the port was lost.\nCOM%1 was lost during the read-back: the values "
                               "shown are not all from one device. Choose Device > Download to read the device on %2.")
                    .arg(persa)
                    .arg(ora);
    } else if (DownloadDiagno) {
        FineOperazione(3);
        ProssimaVar = 0;
        testo = QStringLiteral("The counter download stopped: the port was lost.\nDownload the counters again from the "
                               "device on %1.")
                    .arg(ora);
    } else if (DownloadEventLog) {
        ArchivioEventi::ChiudiLetturaEventi();
        FineOperazione(8);
        ProssimaVar = 0;
        testo = QStringLiteral("The event log download stopped: the port was lost.\nRead the event log again from the "
                               "device on %1.")
                    .arg(ora);
    } else {
        return false;
    }
    General::AggiornamentoInCorso = false;
    if (!notizia.isEmpty()) {
        // In place of the wait window, which stops waiting; not modal: the
        // sender's step that met the lost port is still running.
        frmOK::instance()->AlPostoDellAttesa(notizia, false);
        frmOK::instance()->Apri(false);
    }
    MsgBoxMessage(testo, kMsgExclamation, General::TitoloApplicazione);
    return true;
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
