#include "mainwindow/frmMain.h"
#include "common/General.h"
#include "common/DispositivoPerso.h"
#include "device/UploadVars.h"
#include "mainwindow/FrmWait.h"
#include "mainwindow/frmOK.h"
#include "records/ArchivioEventi.h"
#include "records/FrmDiagno.h"

namespace {

void Ferma(QTimer* t)
{
    if (t)
        t->stop();
}

void Avvia(QTimer* t)
{
    if (t)
        t->start();
}

} // namespace

void frmMain::CreaOperazioni()
{
    // The chained downloads of the main and diagnostic windows end first
    // when the port goes: their remaining requests were for the device
    // that went.
    DispositivoPerso::Registra(this, [this](int persa) { return InterrompiPerPortaPersa(persa); });
}

void frmMain::IniziaOperazione(int kind)
{
    // A high-speed upload cut off here still closes the device's upload mode.
    if (General::MCom == 0 && UploadParameters)
        InterrompiUpload();
    // A read-back cut off by another operation just stops, but nothing of it
    // stays behind; the one that starts (kind 1) goes on.
    else if (General::MCom == 0 && kind != 1 && (RefreshAllParameters || LetturaRichiesta || LetturaDopoUpload))
        ConcludiLettura(FineLettura::Sostituita);

    // A HART read-back or upload runs inside one handler; cutting it off is
    // told to the user where its wait window stood.
    if (General::MCom == 1 && RefreshAllParameters) {
        frmOK* ok = frmOK::instance();
        FrmWait* wait = FrmWait::instance();
        ok->UscitaATempo = false;
        ok->LblStato->setText(UploadParameters ? QStringLiteral("Upload aborted")
                                               : QStringLiteral("Download aborted"));
        ok->setGeometry(wait->geometry());
        wait->hide();
        ok->show();
    }

    // A download of the diagnostic window cut off here ends with what it
    // read, marked partial where it is.
    const bool contatoriInterrotti = DownloadDiagno && kind != 3;
    const bool eventiInterrotti = DownloadEventLog && kind != 8;
    RefreshAllParameters = SendingTable = DownloadDiagno = DownloadCaliPress = false;
    UploadParameters = GrafInCorso = SendingParameters = DownloadEventLog = false;
    AdvancedRefresh = RecordingData = false;
    Ferma(TimerUpload);
    if (contatoriInterrotti)
        FrmDiagno::instance()->FineDownloadContatori();
    if (eventiInterrotti)
        FrmDiagno::instance()->SegnaEventiParziali(!ArchivioEventi::ListaCompleta());

    const bool altaVelocita = General::MCom == 0;
    switch (kind) {
    case 0:
        Ferma(TimerSlowRef);
        Ferma(TimerComDSP);
        break;
    case 1: RefreshAllParameters = true; break;
    case 2: SendingTable = true; break;
    case 3: DownloadDiagno = true; break;
    case 4: DownloadCaliPress = true; break;
    case 5: UploadParameters = RefreshAllParameters = true; break;
    case 6: GrafInCorso = true; break;
    case 7: SendingParameters = true; break;
    case 8:
        DownloadEventLog = true;
        ArchivioEventi::NumEventiLetti = 0;
        ArchivioEventi::NumEventiVuoti = 0;
        ArchivioEventi::FineEventLog = false;
        ArchivioEventi::EventoNoto = false;
        ArchivioEventi::LetturaFermata = false;
        ArchivioEventi::Saltato = false;
        ArchivioEventi::AbilitaFiltriEventi(false);
        // The list's mark would say that the download stopped: its closing
        // step puts it back if the list is still partial.
        FrmDiagno::instance()->SegnaEventiParziali(false);
        break;
    case 9: AdvancedRefresh = true; break;
    case 10: RecordingData = true; break;
    default: break;
    }
    if (altaVelocita) {
        // The slow polling pauses for every operation but a parameter send,
        // and keeps the live values moving during data recording.
        if ((kind >= 1 && kind <= 6) || kind == 8 || kind == 9)
            Ferma(TimerSlowRef);
        else if (kind == 10)
            Avvia(TimerSlowRef);
    }
}

void frmMain::FineOperazione(int kind)
{
    switch (kind) {
    case 1: RefreshAllParameters = false; break;
    case 2: SendingTable = false; break;
    case 3:
        DownloadDiagno = false;
        FrmDiagno::instance()->FineDownloadContatori();
        break;
    case 4: DownloadCaliPress = false; break;
    case 5: UploadParameters = RefreshAllParameters = false; break;
    case 6: GrafInCorso = false; break;
    case 7: SendingParameters = false; break;
    case 8:
        ArchivioEventi::AbilitaFiltriEventi(true);
        DownloadEventLog = false;
        break;
    case 9: AdvancedRefresh = false; break;
    case 10: RecordingData = false; break;
    default: break;
    }
    if (General::MCom == 0 && kind >= 1 && kind <= 10 && kind != 7) {
        if (kind == 5)
            Ferma(TimerUpload);
        Avvia(TimerSlowRef);
    }
}
