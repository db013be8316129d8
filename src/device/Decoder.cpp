#include "mainwindow/frmMain.h"
#include "link/ClsSlowRef.h"

#include "common/DispositivoPerso.h"
#include "common/General.h"
#include "common/Messages.h"
#include "device/DecoderBranches.h"
#include "device/Download.h"
#include "link/StatoDispositivo.h"
#include "device/UploadVars.h"
#include "records/ArchivioEventi.h"
#include "records/FrmDiagno.h"
#include "link/ClsIniPar.h"
#include "link/FrmDbgCom.h"
#include "mainwindow/FrmWait.h"
#include "mainwindow/frmOK.h"

#include <QStringList>
#include <QTimer>
#include <algorithm>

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
// or its system type (153), nothing else: while a parameter file is shown,
// the file's values stay.
void StatoServizioConFile(int32_t numPar)
{
    const bool era = General::AggiornamentoInCorso;
    General::AggiornamentoInCorso = true;
    try {
        const HSReply reply(General::BufferRx);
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
        // The service state and the type belong to the device, not to the
        // file: they are the replies taken while a file is shown.
        if (numPar == 66 || numPar == 153)
            StatoServizioConFile(numPar);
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
            // The answer to a read-back that has ended already ("Abort", a
            // device given up) starts nothing: it would read the device with
            // no wait window and nothing to end it.
            LetturaRichiesta = false;
            if (std::exchange(m_risposta50Scartata, false)) {
                General::AggiornamentoInCorso = false;
                guardia.Completato();
                return;
            }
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
                ConcludiLettura(FineLettura::Letta);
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

        const int op = OperazioneInCorso();
        if (op == 0 || op == 6 || op == 7 || op == 10) {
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
            RichiestaFallita(varRisposta, true);
    }
}

namespace {

// Requests of a read-back that may go unanswered one after another before
// the device counts as silent: each costs a whole time-out with its
// retries, and a read-back that met a silent device half-way would
// otherwise crawl through the rest of its list.
constexpr int kSenzaRispostaDiFila = 3;

// The read-back's variables that no upload writes, as the windows name them.
QString NomeFuoriUpload(int32_t v)
{
    switch (v) {
    case 105: return QStringLiteral("Device Clock");
    case 118: return QStringLiteral("DSP SW Version");
    case 153: return QStringLiteral("System Type");
    // Values of a parameter file that no upload writes.
    case 58: return QStringLiteral("Probe Const");
    case 98: return QStringLiteral("LCD Contrast");
    case 145: return QStringLiteral("Part Number");
    case 254: case 255: case 256: return QStringLiteral("Param %1").arg(v - 253);
    default: return QString();
    }
}

// How the windows name a variable of the read-back; empty for none known.
QString NomeLetto(int32_t v)
{
    const QString nome = UploadVars::NomeParametro(v);
    return nome.isEmpty() ? NomeFuoriUpload(v) : nome;
}

// Each parameter as the windows name it, with its number, once.
QString ParametriMancanti(const std::vector<int32_t>& vars)
{
    QStringList righe;
    std::vector<int32_t> detti;
    for (int32_t v : vars) {
        if (std::find(detti.begin(), detti.end(), v) != detti.end())
            continue;
        detti.push_back(v);
        const QString nome = NomeLetto(v);
        righe << (nome.isEmpty() ? QStringLiteral("Variable %1").arg(v) : QStringLiteral("%1 (%2)").arg(nome).arg(v));
    }
    return righe.join(QLatin1Char('\n'));
}

} // namespace

namespace {
QString TestoSpegniRiaccendi()
{
    return QStringLiteral("After 'Upload Param+CalibData' TURN OFF/ON the controller. ");
}
} // namespace

QString frmMain::ConcludiLettura(FineLettura come, int persa)
{
    // Nothing of the read-back outlives it, whatever ended it.
    const bool dopoUpload = std::exchange(LetturaDopoUpload, false);
    // Whether the list had begun, and what of it the device left unread.
    const bool listaIniziata = !LetturaRichiesta && Download::Risposte > 0;
    const std::vector<int32_t> nonLette = Download::NonLette();
    // Only the answer to the read of 50 may still be on its way: it is
    // set aside when it comes.
    m_risposta50Scartata = std::exchange(LetturaRichiesta, false);
    const std::vector<int32_t> saltate = std::exchange(Download::VariabiliSaltate, {});
    if (come == FineLettura::Sostituita)
        return {}; // the operation that starts now clears the flags
    FineOperazione(1);
    const bool letta = come == FineLettura::Letta;
    const bool completo = letta && saltate.empty();
    // A clock the read-back asked for and did not get shows no time of
    // before as the device's: empty, as a live value the device does not
    // send, until the slow refresh reads it.
    if (std::find(saltate.begin(), saltate.end(), 105) != saltate.end()) {
        txtDate->clear();
        txtTime->clear();
    }
    // What was not read leaves the device's state unknown.
    StatoNoto().LetturaFinita(completo);
    if (letta) {
        // AggiornamentoInCorso stays set until the decoder has handled a
        // reply with no read-back running.
        try {
            FrmWait::instance()->ProgressBarWait->setValue(100);
            General::OrigineDati = 1;
            ShowStatus();
        } catch (...) {
        }
    } else {
        General::AggiornamentoInCorso = false;
    }

    const QString porta = QStringLiteral("COM%1").arg(General::PortCom);
    const bool muto = DispositivoPerso::CausaAnnuncio() == DispositivoPerso::Causa::Silenzio;
    QString notizia;
    QString avviso;
    QString rimasti; // what of the file an upload did not write
    if (dopoUpload) {
        // The upload went through before its read-back began: that is what
        // the notice says, and what was not read back is the warning.
        const QString inviati = QStringLiteral("the boxes show the values sent, which the device may hold rounded.");
        // "Upload ok" stands for the whole file shown: a value of it that
        // no write carried and that the device does not hold is said. Each
        // value is judged by what the read-back brought of it: one it did
        // not read is judged as the check knew it, never taken as kept.
        const bool riletti = letta && !Download::ListaPerVersione(General::VersioneDSP).empty();
        QSet<QString> nonRiletti;
        for (int32_t v : saltate)
            nonRiletti.insert(NomeLetto(v));
        // "Upload incomplete" only over a written value the device does not
        // hold; what no write carried is said under "Upload ok".
        const QStringList diversi = riletti ? UploadVars::ScrittiDiversi(nonRiletti) : QStringList();
        rimasti = UploadVars::TestoFineUpload(diversi, UploadVars::RimastiIndietro(riletti, nonRiletti));
        notizia = diversi.isEmpty() ? QStringLiteral("Upload ok") : QStringLiteral("Upload incomplete");
        // What the read-back did not do is said in the same notice, below
        // the word: one ending, one box.
        switch (come) {
        case FineLettura::Letta:
            if (!completo)
                avviso = QStringLiteral("Not read back after the upload (the device did not answer for them; their "
                                        "boxes show the values sent):\n") +
                         ParametriMancanti(saltate);
            break;
        case FineLettura::SenzaRisposta:
            avviso = QStringLiteral("The read-back after the upload did not come: the device on %1 does not answer, "
                                    "and %2\nCheck the device and its port, then choose Device > Download.")
                         .arg(porta, inviati);
            break;
        case FineLettura::Interrotta:
            avviso = QStringLiteral("The read-back after the upload was aborted: %1\nChoose Device > Download to "
                                    "read what the device holds.")
                         .arg(inviati);
            break;
        default: // the port lost: its box is the one word, no notice
            notizia.clear();
            if (m_uploadDaFile)
                avviso = QStringLiteral("The upload went through, but the read-back after it did not: %1. "
                                        "The set is still shown as a file's set, not as the values of a device: "
                                        "choose Device > Upload again %2, with the device Out Of Service.")
                             .arg(muto ? QStringLiteral("the device on COM%1 stopped answering").arg(persa)
                                       : QStringLiteral("COM%1 was lost").arg(persa),
                                  DispositivoPerso::QuandoDiNuovo());
            else if (muto)
                avviso = QStringLiteral("The upload went through, but the read-back after it did not: the device on "
                                        "COM%1 stopped answering, and %2\n%3")
                             .arg(persa)
                             .arg(inviati, DopoSilenzio());
            else
                avviso = QStringLiteral("The upload went through, but the read-back after it did not: COM%1 was lost, "
                                        "and %2\n%3")
                             .arg(persa)
                             .arg(inviati, DopoPortaPersa());
            break;
        }
    } else {
        switch (come) {
        case FineLettura::Letta:
            notizia = completo ? QStringLiteral("Download ok") : QStringLiteral("Download incomplete");
            if (!completo)
                avviso = QStringLiteral("The read-back is incomplete.\nThe device did not answer for these "
                                        "parameters; their boxes do not show what it holds:\n") +
                         ParametriMancanti(saltate);
            break;
        case FineLettura::SenzaRisposta:
            notizia = QStringLiteral("Download failed");
            if (listaIniziata)
                avviso = QStringLiteral("The device on %1 stopped answering: the read-back stopped.\nCheck the "
                                        "device and its port, then choose Device > Download again. These parameters "
                                        "were not read; their boxes do not show what it holds:\n")
                             .arg(porta) +
                         ParametriMancanti(nonLette);
            else
                avviso = QStringLiteral("The device on %1 does not answer: the read-back stopped, and no value shown "
                                        "was read from it.\nCheck the device and its port, then choose Device > "
                                        "Download again.")
                             .arg(porta);
            break;
        case FineLettura::PortaPersa:
            avviso = muto ? QStringLiteral("Download aborted: the device stopped answering.\nThe device on COM%1 "
                                           "stopped answering during the read-back: the values shown are not all "
                                           "read from it. %2")
                                .arg(persa)
                                .arg(DopoSilenzio())
                          : QStringLiteral("Download aborted: the port was lost.\nCOM%1 was lost during the "
                                           "read-back: the values shown are not all from one device. %2")
                                .arg(persa)
                                .arg(DopoPortaPersa());
            break;
        default: // "Abort": the user stopped it and needs no word
            break;
        }
    }

    // A lost port's word is said in the box of the loss, with whatever else
    // the loss stopped.
    if (come == FineLettura::PortaPersa) {
        FrmWait::instance()->hide();
        if (!rimasti.isEmpty())
            avviso = avviso.isEmpty() ? rimasti : rimasti + QStringLiteral("\n\n") + avviso;
        if (dopoUpload && UploadVars::UploadCompleto)
            avviso = TestoSpegniRiaccendi() + QLatin1Char('\n') + avviso;
        return avviso;
    }
    // The end of a Download or of an upload is one notice, what it missed
    // below its word; after an upload, what the device kept first and then
    // what the read-back after it did not do.
    QString dettagli = avviso;
    if (dopoUpload && !rimasti.isEmpty())
        dettagli = avviso.isEmpty() ? rimasti : rimasti + QStringLiteral("\n\n") + avviso;
    // One word at a time, each in front and waiting for its OK, so that
    // none hides or replaces another: the notice, then the TURN OFF/ON word.
    frmOK* ok = frmOK::instance();
    try {
        if (notizia.isEmpty()) {
            FrmWait::instance()->hide();
        } else {
            // "Download ok" stands for every value of the list; any other
            // notice stays until the user has read it. What the word stands
            // over is said in the same notice, below it: one ending, one box.
            ok->AlPostoDellAttesa(notizia, completo && !dopoUpload && dettagli.isEmpty(), dettagli);
            ok->Apri();
        }
        if (dopoUpload && UploadVars::UploadCompleto)
            MsgBoxAPI(TestoSpegniRiaccendi(), kMsgExclamation,
                      General::TitoloApplicazione);
    } catch (...) {
        // The words are a courtesy: their window steps never stop the end.
    }
    return {};
}

void frmMain::RichiestaFallita(int32_t var, bool danneggiata)
{
    AnnullaConferma(var); // a write given up changes no box
    // A damaged answer is an answer: the device is there.
    if (!danneggiata) {
        RichiestaAbbandonata(var);
        if (m_SlowRef)
            m_SlowRef->NonRisposta(var);
    }
    if (var == 153)
        StatoDispositivo::instance().TipoTaciuto();
    // The queue calls this from inside its sender step; the end notice of
    // the read-back may be modal, so nothing runs until that step is over.
    QTimer::singleShot(0, this, [this, var, danneggiata] { SaltaRichiestaFallita(var, danneggiata); });
}

namespace {

// The read-back after an upload meets a device that may have gone silent:
// the silence, once found, ends it in its own box with the upload's word;
// a device that answers anything meanwhile ends it with the notice. One
// event, one box, and nothing said of a device read again since.
void AttendiVerdettoDopoUpload(int generazione)
{
    frmMain* m = frmMain::instance();
    if (!m->LetturaDopoUpload || StatoNoto().Muto() || StatoNoto().Generazione() != generazione)
        return;
    if (StatoNoto().Abbandonate() == 0 || !m->SilenzioAmmesso()) {
        m->SvuotaValoriVivi();
        m->ConcludiLettura(frmMain::FineLettura::SenzaRisposta);
        return;
    }
    QTimer::singleShot(100, m, [generazione] { AttendiVerdettoDopoUpload(generazione); });
}

bool SilenzioInVista()
{
    frmMain* m = frmMain::instance();
    if (!m->LetturaDopoUpload || !m->SilenzioAmmesso() || StatoNoto().Abbandonate() == 0)
        return false;
    AttendiVerdettoDopoUpload(StatoNoto().Generazione());
    return true;
}

} // namespace

void frmMain::RichiestaRifiutata(int32_t var)
{
    // No acknowledgement of it can come: the box keeps what the device holds.
    m_conferme.erase(var);
    // A chain of writes stops where its write stayed back.
    if (SendingParameters && CatenaInCorso != CatenaNessuna) {
        if (CatenaInCorso == CatenaPassword)
            General::PasswordDispositivoLetta = false; // part of it may have gone
        CatenaInCorso = CatenaNessuna;
        FineOperazione(7);
    }
    // The queue calls this from inside its sender step.
    QTimer::singleShot(0, this, [this, var] {
        if (UploadParameters)
            UploadRichiestaRifiutata(var);
    });
}

void frmMain::SaltaRichiestaFallita(int32_t var, bool danneggiata)
{
    if (UploadParameters) {
        UploadRichiestaFallita(var);
        return;
    }
    if (ChiudiCatenaFallita(var))
        return;
    // The read of 50 starts the read-back: without its answer the wait
    // window would wait for ever.
    if (var == 50 && LetturaRichiesta) {
        if (SilenzioInVista())
            return;
        SvuotaValoriVivi();
        ConcludiLettura(FineLettura::SenzaRisposta);
        return;
    }
    if (!RefreshAllParameters || UploadParameters)
        return;
    int16_t percent = -1;
    if (!Download::SaltaVariabile(var, percent, danneggiata))
        return;
    if (Download::SenzaRispostaDiFila >= kSenzaRispostaDiFila) {
        // The live values are not polled while the read-back runs: with the
        // device silent, the last ones would pass for live. The slow
        // refresh fills them again once it answers. A single skip, or a
        // damaged answer on a noisy line, leaves them: the device is there.
        if (SilenzioInVista())
            return;
        SvuotaValoriVivi();
        ConcludiLettura(FineLettura::SenzaRisposta);
        return;
    }
    if (var == 118) // the list cannot be built without the version
        Download::CostruisciListaDownload();
    QProgressBar* bar = FrmWait::instance()->ProgressBarWait;
    if (percent >= 0 && percent <= 100 && percent != bar->value())
        bar->setValue(percent);
    if (!Download::RichiediProssima()) {
        ConcludiLettura(FineLettura::Letta);
        General::AggiornamentoInCorso = false;
    }
}
