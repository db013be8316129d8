#include "advanced/FrmAdvanced.h"
#include "advanced/FrmTable.h"
#include "mainwindow/frmMain.h"
#include "link/ClsSlowRef.h"
#include "common/General.h"
#include "common/DispositivoPerso.h"
#include "common/Messages.h"
#include "device/Download.h"
#include "device/UploadVars.h"
#include "link/FrmSelezione.h"
#include "mainwindow/FrmWait.h"
#include "common/AttendiEventi.h"
#include "common/Conversions.h"
#include "records/ArchivioEventi.h"
#include "records/FrmDiagno.h"
#include "link/clsComDSP.h"
#include "link/clsDNetCom.h"
#include "platform/PortRegistry.h"
#include "link/SerialWrapper.h"
#include "link/SystemType.h"
#include "link/StatoDispositivo.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>
#include <QWindow>

#include <utility>

namespace {
// How long an upload waits for the device to tell its service state.
constexpr int kAttesaStatoServizioMs = 5000;
// Why an upload did not start. Its advice is for the device on the port:
// should that device go while the box is open (its port lost, or it falls
// silent), the box closes, and the loss's own box is the one the user
// reads.
void RifiutoUpload(const QString& testo)
{
    QObject mentreAperto;
    DispositivoPerso::Registra(&mentreAperto, [testo](int) {
        ChiudiMsgBoxAPI(testo);
        return QString();
    });
    MsgBoxAPI(testo, kMsgExclamation, General::TitoloApplicazione);
}

// A port that was open and went: its number, and its device while the
// number still names one.
QString PortaPersaTesto(int porta)
{
    const QString percorso = PortRegistry::DevicePath(porta);
    return percorso.isEmpty() ? QStringLiteral("COM%1 was lost").arg(porta)
                              : QStringLiteral("COM%1 (%2) was lost").arg(porta).arg(percorso);
}

} // namespace

QString frmMain::TestoComPortError(int porta, const QStringList& fermati, bool persa)
{
    // A port that worked and went is not one that cannot be opened: its
    // cable or its adapter is where the engineer looks first.
    QString testo = QStringLiteral("Com Port Error\n\n%1.\n")
                        .arg(persa ? PortaPersaTesto(porta) : SerialWrapper::PortaNonAperta(porta));
    // What the loss stopped is said here, in the one box of the loss.
    for (const QString& f : fermati)
        testo += QLatin1Char('\n') + f + QLatin1Char('\n');
    if (!fermati.isEmpty())
        testo += QLatin1Char('\n');
    if (persa)
        return testo + QStringLiteral("Check the device's cable and its USB adapter (plugged in again, an adapter "
                                      "may come back on another port), then choose the device's port; or NOPORT "
                                      "to go on without a device.");
    return testo + QStringLiteral("Choose another port, or NOPORT to go on without a device.");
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

void frmMain::SvuotaCoda()
{
    // No reply of the port that went can come on the new one, and nothing
    // asked of the device that went is sent to the next.
    if (m_ComDSP) {
        m_ComDSP->DimenticaTrasmissioni();
        m_ComDSP->Reset();
    }
}

bool frmMain::PortaPersa(int persa, bool maiAperta)
{
    // A port that goes supersedes a silence: its device is met afresh on
    // the port chosen.
    DimenticaSilenzio();
    StatoNoto().PerditaIniziata();
    // The read-back that waited for the device that went is not for the
    // next one: a device met on the port chosen is read when it tells its
    // type. (The start's read-back of a port that never opened goes to the
    // port chosen instead.)
    if (!maiAperta)
        DownloadInAttesa = false;
    TimerComDSP->stop();
    // Before any word: the queue is emptied, every operation that ran on the
    // device ends where it stands with its word, and the wait window goes.
    // While the box below is open nothing of them runs on. A port that never
    // opened had no device: what waits for it (the start-up's reads) goes
    // to the port chosen instead, unless an operation ended here.
    if (!maiAperta)
        SvuotaCoda();
    const QStringList fermati = DispositivoPerso::Annuncia(persa);
    if (!maiAperta || !fermati.isEmpty()) {
        // An ending may have queued its own closing request: the device is
        // gone.
        SvuotaCoda();
        FrmWait::instance()->hide();
    }
    if (!maiAperta) {
        // What the windows show of the device stops being live with its
        // port, and nothing of it is taken for the device chosen next.
        DispositivoIgnoto();
    } else {
        SvuotaValoriVivi();
    }
    // One box: the port, its device and what stopped; then the engineer
    // may choose another port, none, or not now.
    if (!maiAperta)
        m_ultimaPortaPersa = persa;
    MsgBoxAPI(TestoComPortError(persa, fermati, !maiAperta), kMsgCritical, General::TitoloApplicazione);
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
    // A port lost while in use, or the dead port of the start, is offered
    // again when a Download or an Upload needs one.
    StatoNoto().PerditaFinita(aperta ? -1 : persa, maiAperta);
    // The port is gone: the gate is decided again, and every window greyed
    // by the device's going says why (no device now, not its state unknown).
    if (!aperta)
        BloccaControlliCorrenti();
    if (maiAperta && fermati.isEmpty() && aperta)
        return true; // the frame due goes to the port chosen
    // Whatever queued while the box was open was for no device.
    SvuotaCoda();
    if (!aperta)
        return false;
    NuovoDispositivoSullaPorta();
    if (General::MCom == 0)
        TimerComDSP->start();
    // The frame due was for the device that went.
    return false;
}

void frmMain::NuovoDispositivoSullaPorta()
{
    // The event list, its read marks and its partial mark were the device's
    // that went: the device now on the port has its own log.
    ArchivioEventi::AzzeraEventi();
    ArchivioEventi::PulisciListaEventi();
    FrmDiagno::instance()->SegnaEventiParziali(false);
    // So were the counters: the diagnostic window shows the new device's
    // once they are downloaded, and a report never gives the old ones.
    FrmDiagno::instance()->PulisciContatori();
    FrmDiagno::instance()->ContatoriDaLeggere = false;
    FrmDiagno::instance()->SegnaContatoriParziali(false);
    // What the device that went left unanswered says nothing of this one.
    if (m_SlowRef)
        m_SlowRef->Dimentica();
    if (General::MCom == 0) {
        // An upload cut off on this port is closed before anything else.
        ChiudiUploadInSospeso();
        // Its type first (a device of the other type is refused), then its
        // service state, which the list shows also while a file is shown:
        // it decides whether anything may be changed or uploaded.
        General::TipoAppliDSP = 0;
        // Its parameters too, as the start reads them, unless the windows
        // show a file's set, which the user keeps.
        StatoNoto().Incontrato(General::OrigineDati != 2);
        InviaAlDispositivo(HexWord(153) + QLatin1Char('0'));
        InviaAlDispositivo(HexWord(66) + QLatin1Char('0'));
    } else {
        // Over HART the next refresh identifies it before anything else;
        // its set is read back where a loss cut nothing (PortaHartPersa).
        StatoNoto().Incontrato(false);
        // A write-all cut off on this port is cancelled first.
        ChiudiUploadInSospeso();
    }
}

void frmMain::RifiutaTipoDiverso(int tipo)
{
    const int porta = General::PortCom;
    if (porta == -1 || !PortaAperta())
        return; // already let go
    const QString trovato = tipo == 2 ? QStringLiteral("hydraulic") : QStringLiteral("pneumatic");
    const QString nostro = General::TipoAppli == 2 ? QStringLiteral("hydraulic") : QStringLiteral("pneumatic");
    // Nothing of it is taken: whatever started on it ends, and the port is
    // let go as after Cancel, to be offered again later.
    StatoNoto().PerditaIniziata();
    TimerComDSP->stop();
    SvuotaCoda();
    QStringList fermati = DispositivoPerso::Annuncia(porta);
    SvuotaCoda();
    FrmWait::instance()->hide();
    ChiudiAttesaMessaggio();
    ChiudiSeriale();
    CloseCOM();
    General::PortCom = -1;
    General::StatoPorta = -1;
    General::TipoAppliDSP = 0;
    StatoNoto().TipoAltro(porta);
    DispositivoIgnoto();
    QString testo = QStringLiteral("The device on COM%1 is a %2 system, and this program works with a %3 system: "
                                   "nothing was read from it or sent to it, and the program goes on with no port.")
                        .arg(porta)
                        .arg(trovato, nostro);
    // What it stopped is named, not told again as a loss: the port was not
    // lost, the device on it is of the other type.
    QStringList nomi;
    for (const QString& f : fermati)
        for (const QString& parola : f.split(QStringLiteral("\n\n"), Qt::SkipEmptyParts))
            nomi << parola.section(QLatin1Char(':'), 0, 0).section(QLatin1Char('\n'), 0, 0) + QLatin1Char('.');
    if (!nomi.isEmpty())
        testo += QStringLiteral("\n\n") + nomi.join(QLatin1Char(' '));
    testo += QStringLiteral("\n\nConnect the %1 system and choose Device > Download (the port is offered again), "
                            "or start the program again for the %2 system.")
                 .arg(nostro, trovato);
    MsgBoxAPI(testo, kMsgCritical, General::TitoloApplicazione);
}

bool frmMain::StatoServizioPerUpload()
{
    // Read now, not taken from the list: the list may show a state read
    // before the device on the port changed.
    const int richiesta = StatoNoto().StatiServizioDetti();
    bool letto = false;
    // A loss while it waits ends the upload there, with its word in the
    // box of the loss: the device chosen then was not the one confirmed.
    StatoNoto().UploadAttendeStato();
    if (General::MCom == 1) {
        // A device met after a loss and not yet identified is identified
        // first: one of the other type is refused there (with its own word).
        // One that does not answer stays to be identified.
        if (StatoNoto().TipoDaLeggere()) {
            if (IdentificaSistemaHart())
                StatoNoto().TipoDetto();
            else if ((General::TipoAppliDSP == 1 || General::TipoAppliDSP == 2) &&
                     General::TipoAppliDSP != General::TipoAppli) {
                StatoNoto().FineAttesaStatoPerUpload();
                return false;
            }
        }
        letto = !StatoNoto().TipoDaLeggere() && HARTRunRequest(201) &&
                StatoNoto().StatiServizioDetti() != richiesta;
    } else {
        // A device not identified yet is asked its type first; its state
        // counts only once it has told it.
        if (StatoNoto().TipoDaLeggere())
            InviaAlDispositivo(HexWord(153) + QLatin1Char('0'));
        InviaAlDispositivo(HexWord(66) + QLatin1Char('0'));
        QElapsedTimer t;
        t.start();
        while (StatoNoto().StatiServizioDetti() == richiesta && t.elapsed() < kAttesaStatoServizioMs &&
               PortaAperta() && StatoNoto().AttesaStatoPerUpload())
            AttendiEventi(50);
        letto = StatoNoto().StatiServizioDetti() != richiesta;
    }
    if (!StatoNoto().FineAttesaStatoPerUpload())
        return false; // ended by a loss, which said so
    if (!letto) {
        if (PortaAperta())
            RifiutoUpload(QStringLiteral("Upload aborted: the device on COM%1 did not tell its service state, and "
                                         "nothing was sent to it.\nCheck the device and its port, then choose "
                                         "Device > Upload again.")
                              .arg(General::PortCom));
        return false;
    }
    if (CmbStatoServ->currentIndex() != 0) {
        RifiutoUpload(QStringLiteral("Upload aborted: the device on COM%1 is %2, and nothing was sent to it.\nPut "
                                     "the device Out Of Service, then choose Device > Upload again.")
                          .arg(General::PortCom)
                          .arg(CmbStatoServ->currentIndex() == 1 ? QStringLiteral("In Service")
                                                                 : QStringLiteral("in Manual")));
        BloccaControlliCorrenti();
        return false;
    }
    return true;
}

QString frmMain::DopoSilenzio()
{
    // The port stays open: the device that answers again is read as new.
    // On the high-speed link it is read as the start reads it; over HART it
    // is identified and asked its state, and its set is the user's to read.
    if (General::MCom == 0)
        return QStringLiteral("Once the device answers again, it is read as at the start, its parameters too.");
    return QStringLiteral("Once the device answers again, choose Device > Download to read it.");
}

bool frmMain::TipoDaIdentificare() const
{
    return StatoNoto().TipoDaLeggere();
}

void frmMain::TipoIdentificato()
{
    // The state it tells from now on is that of a device of this type; its
    // parameters are read as the start reads them.
    // A parameter file shown meanwhile stays: only the user or a load
    // replaces it.
    const int op = OperazioneInCorso();
    if (StatoNoto().TipoDetto() && op != 1 && op != 5 && General::OrigineDati != 2)
        DownloadInAttesa = true;
}

QString frmMain::DopoPortaPersa()
{
    // Said before the port is chosen: the device to read is the one on the
    // port chosen next, or the lost one when it is back.
    if (General::MCom == 0)
        return QStringLiteral("A device on the port chosen next is read as at the start; with no port chosen, "
                              "choose Device > Download once a device is on the port.");
    return QStringLiteral("Once a device is on the port, choose Device > Download to read it.");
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

QString frmMain::InterrompiPerPortaPersa(int persa)
{
    // Said before the port is chosen, so it names no port to come.
    const bool muto = DispositivoPerso::CausaAnnuncio() == DispositivoPerso::Causa::Silenzio;
    const QString deNuovo = DispositivoPerso::QuandoDiNuovo() + QLatin1Char('.');
    const QString motivo = DispositivoPerso::Motivo();
    // The acknowledgements awaited were the device's that went: one that
    // the next device gives to a write of its own must not act for them.
    m_conferme.clear();
    m_confermeAbbandonate.clear();
    QString testo;
    if (StatoNoto().FineAttesaStatoPerUpload()) {
        // Confirmed for the device that went: nothing goes to the next one
        // unless the engineer confirms it again.
        testo = QStringLiteral("Upload aborted: %1.\n%2 before the upload started: nothing was sent. Choose "
                               "Device > Upload again %3")
                    .arg(motivo,
                         muto ? QStringLiteral("The device on COM%1 stopped answering").arg(persa)
                              : QStringLiteral("COM%1 was lost").arg(persa),
                         deNuovo);
    } else if (UploadParameters) {
        if (UploadPortaPersa(persa)) {
            // The device took every value and left its upload mode; only
            // the read-back after it did not come.
            LetturaDopoUpload = true;
            testo = ConcludiLettura(FineLettura::PortaPersa, persa);
            RiprendiSetDaCaricare();
        } else {
            // The device that went may hold part of the set, and may still
            // be in its upload mode: the closing marker is what it is sent
            // first once it answers on this port again.
            RiprendiSetDaCaricare();
            testo = QStringLiteral("Upload aborted: %1.\n%2 during the upload: the device did not get the whole "
                                   "parameter set. The set is still shown: choose Device > Upload again %3, with "
                                   "the device Out Of Service.")
                        .arg(motivo,
                             muto ? QStringLiteral("The device on COM%1 stopped answering").arg(persa)
                                  : QStringLiteral("COM%1 was lost").arg(persa),
                             DispositivoPerso::QuandoDiNuovo());
            if (UploadVars::ChiusuraDovuta == persa && muto) {
                testo += QStringLiteral("\nThe device may still be in its upload mode: as soon as it answers on "
                                        "COM%1 again, %2 first.")
                             .arg(persa)
                             .arg(General::MCom == 1 ? QStringLiteral("the upload is cancelled on it")
                                                     : QStringLiteral("the upload's closing marker is sent to it"));
            } else if (UploadVars::ChiusuraDovuta == persa) {
                // The device met on a port after a loss may be another one:
                // nothing of this upload goes to it.
                UploadVars::ChiusuraDovuta = -1;
                testo += QStringLiteral("\nThe device that went may still be in its upload mode: once it is back "
                                        "on the port, choose Device > Upload again.");
            }
        }
    } else if (RefreshAllParameters || LetturaRichiesta || LetturaDopoUpload) {
        // Also the read of 50 still waiting: it would start the read-back
        // on the device chosen next.
        const bool dopoUpload = LetturaDopoUpload;
        testo = ConcludiLettura(FineLettura::PortaPersa, persa);
        // An upload's set from a file stays a file's set, to upload again:
        // the device that went took it, the next one did not.
        if (dopoUpload)
            RiprendiSetDaCaricare();
    } else if (DownloadDiagno || ContatoriRichiesti) {
        // Also the request that starts it, still waiting: it would start
        // the download on the device chosen next.
        FineOperazione(3);
        ProssimaVar = 0;
        testo = QStringLiteral("The counter download stopped: %1.\nDownload the counters again %2")
                    .arg(motivo, deNuovo);
    } else if (DownloadEventLog || EventiRichiesti) {
        if (DownloadEventLog) {
            ArchivioEventi::ChiudiLetturaEventi();
            FineOperazione(8);
        } else {
            FrmDiagno::instance()->DownloadEventiMancato();
        }
        ProssimaVar = 0;
        testo = QStringLiteral("The event log download stopped: %1.\nRead the event log again %2")
                    .arg(motivo, deNuovo);
    } else {
        return {};
    }
    // Nothing that waited on the device that went starts on the next one.
    ContatoriRichiesti = EventiRichiesti = false;
    General::AggiornamentoInCorso = false;
    return testo;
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
        AttendiEventi(20);
    } while (!(windowHandle() && windowHandle()->isExposed()) && t.elapsed() < 500);
    QCoreApplication::processEvents();
}
