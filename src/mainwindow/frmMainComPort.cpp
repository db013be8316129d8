#include "mainwindow/frmMain.h"
#include "common/General.h"
#include "common/Messages.h"
#include "device/Download.h"
#include "device/UploadVars.h"
#include "link/FrmSelezione.h"
#include "mainwindow/FrmWait.h"
#include "common/Conversions.h"
#include "records/ArchivioEventi.h"
#include "records/FrmDiagno.h"
#include "link/clsComDSP.h"
#include "link/clsDNetCom.h"
#include "platform/PortRegistry.h"
#include "link/SerialWrapper.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>
#include <QWindow>

#include <utility>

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

bool frmMain::PortaPersa(int persa, bool maiAperta)
{
    m_comPortError = true;
    TimerComDSP->stop();
    // What the windows show of the device stops being live with its port.
    SvuotaValoriVivi();
    // The box names the port and its device; then the engineer may choose
    // another port, none, or not now.
    MsgBoxAPI(TestoComPortError(persa), kMsgCritical, General::TitoloApplicazione);
    const int scelte = m_scelteDiPorta;
    ScegliAltraPorta();
    if (m_scelteDiPorta == scelte) {
        if (maiAperta) {
            TerminaProgramma(1);
            return false;
        }
        // Not now: the program runs on as with NOPORT, with what it shows;
        // a Download or an Upload offers the port again.
        if (General::MCom == 1)
            ChiudiSeriale();
        CloseCOM();
        General::PortCom = -1;
        General::StatoPorta = -1;
    }
    const bool aperta = General::MCom == 0 ? MSComDSP->PortOpen() : General::StatoPorta == 0;
    // A port lost while in use is offered again when a Download or an
    // Upload needs one; a start on a dead port keeps its own word.
    m_portaPersa = aperta || maiAperta ? -1 : persa;
    m_comPortError = false;
    // No reply of the port that went can come on the new one.
    if (m_ComDSP)
        m_ComDSP->DimenticaTrasmissioni();
    // What the operation still asked was for the device that went, and what
    // waits for a device that is not there goes nowhere: the queue starts
    // empty.
    const bool interrotta = InterrompiPerPortaPersa(persa);
    if (m_ComDSP && (interrotta || !aperta))
        m_ComDSP->Reset();
    if (!aperta)
        return false;
    if (General::MCom == 0) {
        // The list shows the service state of the device now on the port,
        // also while a file is shown: it decides whether the set may be
        // uploaded.
        InviaAlDispositivo(HexWord(66) + QLatin1Char('0'));
        TimerComDSP->start();
    }
    // The frame due was for the operation that ended.
    return !interrotta;
}

QString frmMain::DopoPortaPersa()
{
    if (General::PortCom == -1 || General::StatoPorta < 0)
        return QStringLiteral("Choose Device > Download once the device is back: its port is offered again.");
    return QStringLiteral("Choose Device > Download to read the device on COM%1.").arg(General::PortCom);
}

void frmMain::RiprendiSetDaCaricare()
{
    if (!std::exchange(m_uploadDaFile, false))
        return;
    // Nothing of the device came into the windows during the upload: they
    // still hold the file's set.
    General::OrigineDati = 2;
    ShowStatus();
    BloccaControlliCorrenti();
}

bool frmMain::InterrompiPerPortaPersa(int persa)
{
    const bool senzaPorta = General::PortCom == -1 || General::StatoPorta < 0;
    const QString ora = senzaPorta ? QStringLiteral("no port") : QStringLiteral("COM%1").arg(General::PortCom);
    // With no port chosen there is no device to name: the port is offered
    // again when the list is asked for.
    const QString deNuovo = senzaPorta ? QStringLiteral("once the device is back: its port is offered again.")
                                       : QStringLiteral("from the device on %1.").arg(ora);
    QString testo;
    if (UploadParameters) {
        // The device that went may hold part of the set; the one now on the
        // port never opened an upload, so nothing closes it there.
        UploadPortaPersa();
        RiprendiSetDaCaricare();
        const QString ancora =
            senzaPorta ? QStringLiteral("once the device is back (its port is offered again), with the device Out Of Service")
                : QStringLiteral("with the device on %1 Out Of Service").arg(ora);
        testo = QStringLiteral("Upload aborted: the port was lost.\nCOM%1 was lost during the upload: the device did "
                               "not get the whole parameter set. The set is still shown: choose Device > Upload "
                               "again %2.")
                    .arg(persa)
                    .arg(ancora);
    } else if (RefreshAllParameters || LetturaRichiesta) {
        // Also the read of 50 still waiting: it would start the read-back
        // on the device chosen next.
        ConcludiLettura(FineLettura::PortaPersa, persa);
        return true;
    } else if (DownloadDiagno || ContatoriRichiesti) {
        // Also the request that starts it, still waiting: it would start
        // the download on the device chosen next.
        FineOperazione(3);
        ProssimaVar = 0;
        testo = QStringLiteral("The counter download stopped: the port was lost.\nDownload the counters again %1")
                    .arg(deNuovo);
    } else if (DownloadEventLog || EventiRichiesti) {
        if (DownloadEventLog) {
            ArchivioEventi::ChiudiLetturaEventi();
            FineOperazione(8);
        } else {
            FrmDiagno::instance()->DownloadEventiMancato();
        }
        ProssimaVar = 0;
        testo = QStringLiteral("The event log download stopped: the port was lost.\nRead the event log again %1")
                    .arg(deNuovo);
    } else {
        return false;
    }
    // Nothing that waited on the device that went starts on the next one.
    ContatoriRichiesti = EventiRichiesti = false;
    General::AggiornamentoInCorso = false;
    // The wait window stops waiting; the box is the one word of the lost
    // port, in front, and holds the window until it has been read.
    FrmWait::instance()->hide();
    MsgBoxAPI(testo, kMsgExclamation, General::TitoloApplicazione);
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
