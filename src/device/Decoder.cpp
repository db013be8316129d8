#include "mainwindow/frmMain.h"

#include "common/General.h"
#include "common/Messages.h"
#include "device/DecoderBranches.h"
#include "device/Download.h"
#include "device/UploadVars.h"
#include "records/ArchivioEventi.h"
#include "records/FrmDiagno.h"
#include "link/ClsIniPar.h"
#include "link/FrmDbgCom.h"
#include "mainwindow/FrmWait.h"
#include "mainwindow/frmOK.h"

#include <QStringList>

#include <utility>

namespace {

// Clears AggiornamentoInCorso when the decoding of a reply fails, so that a
// bad frame never leaves every change handler switched off.
class GuardiaAggiornamento {
public:
    ~GuardiaAggiornamento()
    {
        if (!m_completato)
            General::AggiornamentoInCorso = false;
    }
    void Completato() { m_completato = true; }

private:
    bool m_completato = false;
};

// The next variable of the diagnostic-counter chain after `numPar`.
int32_t ProssimaVarDiagno(int32_t numPar)
{
    if (numPar >= 2000 && numPar <= 2041)
        return numPar + 50;
    if (numPar >= 2050 && numPar <= 2090)
        return numPar - 49;
    if (numPar == 2091)
        return 0;
    if (numPar >= 2100 && numPar <= 2119)
        return numPar + 1;
    if (numPar == 2120)
        return 2000;
    return 2091;
}

// The next variable of the event-log chain after `numPar`.
int32_t ProssimaVarEventi(int32_t numPar, bool conParametri, int32_t indice)
{
    const bool valido = indice >= 0 && indice <= 500;
    switch (numPar) {
    case 5001:
    case 5002:
        return valido ? numPar + 1 : 0;
    case 5003:
    case 5004:
        return conParametri && valido ? numPar + 1 : 0;
    default:
        return 0;
    }
}

// The device's service state (variable 66) into its list and the locking,
// nothing else: while a parameter file is shown, the file's values stay.
void StatoServizioConFile()
{
    const bool era = General::AggiornamentoInCorso;
    General::AggiornamentoInCorso = true;
    try {
        const HSReply reply(General::BufferRx);
        int32_t numPar = 66;
        bool endRoutine = false;
        Decoder::Config51to153(reply, numPar, endRoutine);
    } catch (...) {
        FrmDbgCom::Increment(FrmDbgCom::instance()->TErrCnt);
    }
    General::AggiornamentoInCorso = era;
}

} // namespace

void frmMain::DecodificaRisposta(int32_t numPar)
{
    if (UploadParameters)
        return;
    if (General::OrigineDati == 2) {
        // The service state belongs to the device, not to the file: it is
        // the one reply taken while a file is shown.
        if (numPar == 66)
            StatoServizioConFile();
        return;
    }

    GuardiaAggiornamento guardia;
    const int32_t varRisposta = numPar;
    try {
        const HSReply reply(General::BufferRx);
        General::AggiornamentoInCorso = true;
        const QString numero = QString::number(numPar);
        FrmWait::instance()->Label1->setText(numero);
        if (LbDebug2)
            LbDebug2->setText(numero);

        bool endRoutine = false;
        if (numPar == 0) {
            // Acknowledgement of a write: from here on it stands for the
            // variable it acknowledges.
            numPar = reply.field(1);
            if (numPar == 800) {
                // The device has no fugitive-emission function.
                General::FugitiveEmission = 0;
                Decoder::SegnaLetto(800);
                SetFugitiveEmission();
            }
        } else if (numPar == 50) {
            IniziaOperazione(1);
            Download::StartDownload();
        } else if (numPar == 228) {
            Download::AggiungiPuntoDSP();
        } else if (numPar >= 51 && numPar <= 153) {
            Decoder::Config51to153(reply, numPar, endRoutine);
        } else if (numPar >= 156 && numPar <= 273) {
            Decoder::Config156to273(reply, numPar, endRoutine);
        } else if (numPar >= 298 && numPar <= 634) {
            Decoder::Device298to634(reply, numPar, endRoutine);
        } else if (numPar >= 700 && numPar <= 850) {
            Decoder::Live700to850(reply, numPar, endRoutine);
        } else if (numPar >= 2000 && numPar <= 2120) {
            Decoder::Diagno2000to2120(reply, numPar, endRoutine);
        } else if (numPar >= 5000 && numPar <= 5005) {
            Decoder::EventLog5000to5005(reply, numPar, endRoutine);
        }
        if (endRoutine) {
            guardia.Completato();
            return;
        }

        // Read-back: the next variable of the list, or its end.
        if (RefreshAllParameters) {
            int16_t percent = -1;
            if (Download::DownloadNextVar(numPar, percent)) {
                QProgressBar* bar = FrmWait::instance()->ProgressBarWait;
                if (percent >= 0 && percent <= 100 && percent != bar->value())
                    bar->setValue(percent);
            } else {
                ConcludiDownload();
            }
            // AggiornamentoInCorso stays set until a reply is decoded with
            // no read-back running.
            guardia.Completato();
            return;
        }

        if (DownloadDiagno && ProssimaVar == numPar) {
            ProssimaVar = ProssimaVarDiagno(numPar);
            if (ProssimaVar == 0) {
                FrmDiagno::instance()->ContatoriDaLeggere = false;
                FineOperazione(3);
            }
        }

        if (DownloadEventLog && ProssimaVar == numPar) {
            ProssimaVar = ProssimaVarEventi(numPar, ArchivioEventi::EventoConParametri,
                                            ArchivioEventi::IndiceEventoCorrente);
        }

        SendNextVar();

        if (!RefreshAllParameters && !SendingTable && !DownloadDiagno && !DownloadCaliPress &&
            !DownloadEventLog && !AdvancedRefresh) {
            if (TimerSlowRef)
                TimerSlowRef->start();
            ProssimaVar = 0;
        }

        General::AggiornamentoInCorso = false;
        guardia.Completato();
    } catch (...) {
        // Any failure of a branch ends this reply; the counter shows it.
        FrmDbgCom::Increment(FrmDbgCom::instance()->TErrCnt);
        // A read-back would otherwise wait for good for a variable whose
        // reply cannot be decoded: it is skipped and named at the end, like
        // one the device never answers.
        if (RefreshAllParameters && !UploadParameters && varRisposta > 0)
            RichiestaFallita(varRisposta);
    }
}

namespace {

// Requests of a read-back that may go unanswered, one after another from
// its start, before the device counts as silent.
constexpr size_t kSenzaRispostaAllInizio = 3;

// Each parameter as the windows name it, with its number.
QString ParametriMancanti(const std::vector<int32_t>& vars)
{
    QStringList righe;
    for (int32_t v : vars) {
        const QString nome = UploadVars::NomeParametro(v);
        righe << (nome.isEmpty() ? QStringLiteral("Variable %1").arg(v) : QStringLiteral("%1 (%2)").arg(nome).arg(v));
    }
    return righe.join(QLatin1Char('\n'));
}

} // namespace

void frmMain::ConcludiDownload()
{
    FineOperazione(1);
    const std::vector<int32_t> saltate = std::exchange(Download::VariabiliSaltate, {});
    const bool completo = saltate.empty();
    const bool dopoUpload = std::exchange(LetturaDopoUpload, false);
    // What was not read leaves the device's state unknown.
    General::StatoDispositivoNoto = completo;
    try {
        FrmWait::instance()->ProgressBarWait->setValue(100);
        General::OrigineDati = 1;
        ShowStatus();
    } catch (...) {
    }
    // "Download ok" stands for every value of the list: a notice over
    // missing values stays until the user has read it.
    frmOK* ok = frmOK::instance();
    try {
        ok->AlPostoDellAttesa(dopoUpload ? QStringLiteral("Upload ok")
                              : completo ? QStringLiteral("Download ok")
                                         : QStringLiteral("Download incomplete"),
                              completo && !dopoUpload);
    } catch (...) {
        // The notice is a courtesy: its window steps never stop the read-back.
    }
    try {
        if (!completo)
            MsgBoxMessage((dopoUpload ? QStringLiteral("The upload went through, but the read-back after it is "
                                                       "incomplete.\n")
                                      : QStringLiteral("The read-back is incomplete.\n")) +
                              QStringLiteral("The device did not answer for these parameters; their boxes do not "
                                             "show what it holds:\n") +
                              ParametriMancanti(saltate),
                          kMsgExclamation, General::TitoloApplicazione);
        ok->Apri();
        if (dopoUpload && UploadVars::UploadCompleto)
            MsgBoxMessage(QStringLiteral("After 'Upload Param+CalibData' TURN OFF/ON the controller. "),
                          kMsgExclamation, General::TitoloApplicazione);
    } catch (...) {
    }
}

void frmMain::DownloadSenzaRisposta()
{
    if (RefreshAllParameters)
        FineOperazione(1);
    Download::VariabiliSaltate.clear();
    const bool dopoUpload = std::exchange(LetturaDopoUpload, false);
    General::StatoDispositivoNoto = false;
    General::AggiornamentoInCorso = false;
    frmOK* ok = frmOK::instance();
    ok->AlPostoDellAttesa(QStringLiteral("Download failed"), false);
    try {
        MsgBoxMessage(QStringLiteral("The device on COM%1 does not answer: the read-back stopped%2.\n"
                                     "Check the device and its port, then choose Device > Download again.")
                          .arg(General::PortCom)
                          .arg(dopoUpload ? QStringLiteral(" after the upload, and the boxes show the values sent")
                                          : QStringLiteral(", and no value shown was read from it")),
                      kMsgExclamation, General::TitoloApplicazione);
        ok->Apri();
    } catch (...) {
    }
}

void frmMain::RichiestaFallita(int32_t var)
{
    AnnullaConferma(var); // a write given up changes no box
    // The queue calls this from inside its sender step; the end notice of
    // the read-back may be modal, so nothing runs until that step is over.
    QTimer::singleShot(0, this, [this, var] { SaltaRichiestaFallita(var); });
}

void frmMain::SaltaRichiestaFallita(int32_t var)
{
    if (UploadParameters) {
        UploadRichiestaFallita(var);
        return;
    }
    if (ChiudiCatenaFallita(var))
        return;
    // The read of 50 starts the read-back: without its answer the wait
    // window would wait for ever.
    if (var == 50 && !RefreshAllParameters && FrmWait::instance()->isVisible()) {
        DownloadSenzaRisposta();
        return;
    }
    if (!RefreshAllParameters || UploadParameters)
        return;
    int16_t percent = -1;
    if (!Download::SaltaVariabile(var, percent))
        return;
    if (Download::Risposte == 0 && Download::VariabiliSaltate.size() >= kSenzaRispostaAllInizio) {
        DownloadSenzaRisposta();
        return;
    }
    if (var == 118) // the list cannot be built without the version
        Download::CostruisciListaDownload();
    QProgressBar* bar = FrmWait::instance()->ProgressBarWait;
    if (percent >= 0 && percent <= 100 && percent != bar->value())
        bar->setValue(percent);
    if (!Download::RichiediProssima()) {
        ConcludiDownload();
        General::AggiornamentoInCorso = false;
    }
}
