#include "mainwindow/frmMain.h"

#include "common/General.h"
#include "common/Messages.h"
#include "device/DecoderBranches.h"
#include "device/Download.h"
#include "device/UploadVars.h"
#include "records/ArchivioEventi.h"
#include "link/ClsIniPar.h"
#include "link/FrmDbgCom.h"
#include "mainwindow/FrmWait.h"
#include "mainwindow/frmOK.h"

#include <QStringList>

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
            if (ProssimaVar == 0)
                FineOperazione(3);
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

void frmMain::ConcludiDownload()
{
    FineOperazione(1);
    FrmWait* wait = FrmWait::instance();
    frmOK* ok = frmOK::instance();
    try {
        wait->ProgressBarWait->setValue(100);
        ok->UscitaATempo = true;
        ok->LblStato->setText(QStringLiteral("Download ok"));
        General::OrigineDati = 1;
        ShowStatus();
        ok->setGeometry(wait->geometry());
        wait->hide();
    } catch (...) {
        // The notice is a courtesy: its window steps never stop the read-back.
    }

    // Variables the queue gave up on are named after the notice; the
    // device's state is then not fully known.
    const std::vector<int32_t> saltate = Download::VariabiliSaltate;
    Download::VariabiliSaltate.clear();
    General::StatoDispositivoNoto = saltate.empty();

    try {
        if (!saltate.empty()) {
            QStringList numeri;
            for (int32_t v : saltate)
                numeri << QString::number(v);
            MsgBoxMessage(QStringLiteral("No answer from the device for the variables: ") +
                              numeri.join(QStringLiteral(", ")),
                          kMsgExclamation, General::TitoloApplicazione);
        }
        // In tests the notice must not wait for a person.
        if (MsgBoxTest::Enabled())
            ok->show();
        else
            ok->exec();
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
    if (!RefreshAllParameters || UploadParameters)
        return;
    int16_t percent = -1;
    if (!Download::SaltaVariabile(var, percent))
        return;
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
