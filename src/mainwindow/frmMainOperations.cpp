#include "link/Cancello.h"
#include "mainwindow/frmMain.h"
#include "common/General.h"
#include "common/DispositivoPerso.h"
#include "device/UploadVars.h"
#include "mainwindow/FrmWait.h"
#include "mainwindow/frmOK.h"
#include "records/ArchivioEventi.h"
#include "records/FrmDiagno.h"

#include <utility>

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
    // Whatever still runs once every window has ended its own: nothing of
    // the device that went holds the live refresh of the next one.
    DispositivoPerso::RegistraInFondo(this, [this](int persa) { return FinisciOperazioniRimaste(persa); });
}

bool* frmMain::FlagOperazione(int kind)
{
    switch (kind) {
    case 1: return &RefreshAllParameters;
    case 2: return &SendingTable;
    case 3: return &DownloadDiagno;
    case 4: return &DownloadCaliPress;
    case 5: return &UploadParameters;
    case 6: return &GrafInCorso;
    case 7: return &SendingParameters;
    case 8: return &DownloadEventLog;
    case 9: return &AdvancedRefresh;
    case 10: return &RecordingData;
    default: return nullptr;
    }
}

int frmMain::OperazioneInCorso() const
{
    // The upload carries the read-back's flag with its own: it comes first.
    if (UploadParameters)
        return 5;
    for (int kind = 1; kind <= 10; ++kind) {
        const bool* flag = const_cast<frmMain*>(this)->FlagOperazione(kind);
        if (flag && *flag)
            return kind;
    }
    return 0;
}

bool frmMain::SequenzaHartInCorso() const
{
    const int op = OperazioneInCorso();
    return op == 1 || op == 3 || op == 5 || op == 8;
}

QString frmMain::NomeOperazione(int kind)
{
    switch (kind) {
    case 1: return QStringLiteral("The read-back");
    case 2: return QStringLiteral("The curve send");
    case 3: return QStringLiteral("The counter download");
    case 4: return QStringLiteral("The pressure reading of the calibration");
    case 5: return QStringLiteral("The upload");
    case 6: return QStringLiteral("The graph");
    case 7: return QStringLiteral("The parameter send");
    case 8: return QStringLiteral("The event log download");
    case 9: return QStringLiteral("The refresh of the Advanced window");
    case 10: return QStringLiteral("The data recording");
    default: return {};
    }
}

QString frmMain::FinisciOperazioniRimaste(int persa)
{
    QStringList parole;
    // The upload first: its end also ends the read-back flag it carries.
    for (const int kind : {5, 1, 2, 3, 4, 6, 7, 8, 9, 10}) {
        bool* flag = FlagOperazione(kind);
        if (!flag || !*flag)
            continue;
        QString parola;
        if (m_operazione.kind == kind && m_operazione.owner && m_operazione.fine) {
            // Taken first: the ending may start nothing, and runs once.
            const DispositivoPerso::Fine fine = std::exchange(m_operazione.fine, {});
            parola = fine(persa);
        }
        if (*flag)
            FineOperazione(kind);
        if (parola.isEmpty())
            parola = NomeOperazione(kind) + QStringLiteral(" stopped: ") + DispositivoPerso::Motivo()
                         + QStringLiteral(".\nStart it again ") + DispositivoPerso::QuandoDiNuovo()
                         + QLatin1Char('.');
        parole << parola;
    }
    m_operazione = {};
    return parole.join(QStringLiteral("\n\n"));
}

void frmMain::IniziaOperazione(int kind, QObject* owner, DispositivoPerso::Fine fine)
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
    // Only the one that starts is ended by its own place on a loss.
    m_operazione = {kind, owner, std::move(fine)};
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
    case 6: GrafInCorso = true; FlussoGrafico(true); break;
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
    case 9:
        AdvancedRefresh = true;
        Cancello::instance().Ridecidi(); // the lines say what it holds
        break;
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
    if (m_operazione.kind == kind)
        m_operazione = {};
    switch (kind) {
    case 1: RefreshAllParameters = false; break;
    case 2: SendingTable = false; break;
    case 3:
        DownloadDiagno = false;
        FrmDiagno::instance()->FineDownloadContatori();
        break;
    case 4: DownloadCaliPress = false; break;
    case 5: UploadParameters = RefreshAllParameters = false; break;
    case 6: GrafInCorso = false; FlussoGrafico(false); break;
    case 7: SendingParameters = false; break;
    case 8:
        ArchivioEventi::AbilitaFiltriEventi(true);
        DownloadEventLog = false;
        break;
    case 9:
        AdvancedRefresh = false;
        Cancello::instance().Ridecidi();
        break;
    case 10: RecordingData = false; break;
    default: break;
    }
    if (General::MCom == 0 && kind >= 1 && kind <= 10 && kind != 7) {
        if (kind == 5)
            Ferma(TimerUpload);
        Avvia(TimerSlowRef);
    }
}
