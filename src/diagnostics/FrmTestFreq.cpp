/*
 * Runs the frequency test: it sets up a wave generator in the device, moves the actuator to the
 * start position, records, and starts the wave a few seconds into the recording. StartTest checks
 * the parameters and sends the set-up, then CicloTest goes through phases 1 to 4 on timer ticks,
 * and FermaTest or InterrompiTest ends the run. VerificaParametri must come first, since it
 * derives DurataTest and PosizioneInizio, which the phases compare against. Writes to the device
 * pass through Scrivi, which remembers them so that phase 1 can tell when they have left the
 * queue.
 */
#include "diagnostics/FrmTestFreq.h"
#include "chart/FrmGraf.h"
#include "chart/clsGraph.h"
#include "platform/ChartPicture.h"
#include "common/Conversions.h"
#include "common/Messages.h"
#include "diagnostics/FrmRtf.h"
#include "diagnostics/Test.h"
#include "link/clsComDSP.h"
#include "mainwindow/frmMain.h"
#include "common/Collocazione.h"

#include <cmath>

using namespace Test;

namespace {
// Brings the position to the 0 to 100 scale of PosizioneInizio, so the two can be compared: 5000
// becomes 50.
float PosPercUnitaria()
{
    return static_cast<float>(frmMain::instance()->PosPerc / 100);
}
// Seconds the recording goes on after the wave's nominal end.
constexpr double kCoda = 2;
// The wave starts this long after the recording.
constexpr double kAnticipo = 3;
} // namespace

// Created at the first call and never deleted, so the window and its last results survive being
// hidden.
FrmTestFreq* FrmTestFreq::instance()
{
    static FrmTestFreq* window = new FrmTestFreq;
    return window;
}

// The order matters: the skeleton before the rows, the rows before the parameters bound to them,
// and the status before the interface that depends on it. The window is registered last, when it
// is complete.
FrmTestFreq::FrmTestFreq(QWidget* parent) : FrmTestBase(QStringLiteral("Frequency Test"), parent)
{
    CreaScheletro(QStringLiteral("Exit"));
    TFreq = AggiungiCampo(QStringLiteral("Frequency [Hz]"), QStringLiteral("0.1 -> 10"));
    TAmpiezza = AggiungiCampo(QStringLiteral("Amplitude [%]"), QStringLiteral("1-100"));
    TNrCicli = AggiungiCampo(QStringLiteral("Cycles Nr."), QStringLiteral("1-100"));
    TOffset = AggiungiCampo(QStringLiteral("Offset [%]"), QStringLiteral("0-100"));
    TStartTime = AggiungiCampo(QStringLiteral("Starting Delay [sec]"), QStringLiteral("0-100"));
    InizializzaCampi();
    StatoTest = kNonAvviato;
    resize(701, 501);
    AggiornaInterfaccia();
    RegistraIstanza(TipoTest(), this);
}

// Ties each box to a clsPar with its limits, format, factor and starting value. A new parameter
// must also join the lists in MostraCampi and VerificaParametri, or it would be neither shown nor
// read.
void FrmTestFreq::InizializzaCampi()
{
    auto campo = [this](QLineEdit* box, const QString& nome, float inf, float sup, float fatt,
                        const QString& formato, float inizio) {
        auto* p = new clsPar(this);
        p->SetTextBox(box);
        p->SetLimInf(inf);
        p->SetLimSup(sup);
        p->SetVarFormat(formato);
        p->SetVarName(nome);
        p->SetFattConv(fatt);
        p->SetPhValue(inizio);
        return p;
    };
    ParFreq = campo(TFreq, QStringLiteral("Frequency"), 0.1f, 10, 100, QStringLiteral("0.0"), 1);
    ParAmpiezza = campo(TAmpiezza, QStringLiteral("Amplitude"), 1, 100, 100, QStringLiteral("0"), 10);
    ParNrCicli = campo(TNrCicli, QStringLiteral("Cycles Nr."), 1, 1000, 1, QStringLiteral("0"), 4);
    ParOffset = campo(TOffset, QStringLiteral("Offset"), 0, 100, 100, QStringLiteral("0"), 50);
    ParStartTime = campo(TStartTime, QStringLiteral("Starting Delay"), 0, 100, 1, QStringLiteral("0"), 5);
    MostraCampi();
}

void FrmTestFreq::MostraCampi()
{
    for (clsPar* p : {ParFreq, ParAmpiezza, ParNrCicli, ParOffset, ParStartTime})
        p->WriteVal();
}

// Stops at the first parameter that ReadVal refuses and leaves the duration and start position as
// they were.
bool FrmTestFreq::VerificaParametri()
{
    for (clsPar* p : {ParFreq, ParAmpiezza, ParNrCicli, ParOffset, ParStartTime})
        if (!p->ReadVal())
            return false;
    // Cycles divided by frequency gives the wave's length in seconds: 4 cycles at 0.5 Hz last 8 s.
    const double onda = ParNrCicli->PhValue() * (1.0 / ParFreq->PhValue());
    // The recording must hold the whole wave: it starts kAnticipo seconds
    // into the recording and is followed by a short tail.
    const double durata = std::max(2.0 * ParStartTime->PhValue() + onda, std::ceil(kAnticipo + onda + kCoda));
    // With a delay of 5 s and a 4 s wave the candidates are 14 and 9, so the test lasts 14 s; with
    // no delay they are 4 and 9, so it lasts 9 s. The second is already whole, so rounding cannot
    // cut the tail.
    DurataTest = static_cast<int32_t>(RoundHalfEven(durata));
    // The result is not used: travel limits that cannot be read do not make the parameters
    // invalid.
    LimitaPosizioneInizio();
    FrmGraf::instance()->m_Description = TTestDescription->toPlainText();
    return true;
}

// Works out where the actuator is expected to stop, given the travel limits set in the main
// window. Only PosizioneInizio is adjusted; MuoviAInizio still sends the offset as entered.
// Returns false, with the plain offset kept, when either limit is not a number.
bool FrmTestFreq::LimitaPosizioneInizio()
{
    // The offset within the stroke is the target even when a travel limit
    // cannot be read.
    PosizioneInizio = std::clamp(ParOffset->PhValue(), 0.0f, 100.0f);
    frmMain* m = frmMain::instance();
    if (!IsNumericText(m->TSoftLimSup->text()) || !IsNumericText(m->TSoftLimInf->text()))
        return false;
    const float alto = ValSingle(m->TSoftLimSup->text());
    const float basso = ValSingle(m->TSoftLimInf->text());
    // Option 1 stops at the upper limit: offset 90 with limit 80 gives 80. Options 2 and 3 go to
    // the end of the stroke once the limit is passed, so the same offset gives 100.
    switch (m->CmbOpzLim[1]->currentIndex()) {
    case 1:
        if (alto < PosizioneInizio)
            PosizioneInizio = alto;
        break;
    case 2:
    case 3:
        if (PosizioneInizio > alto)
            PosizioneInizio = 100;
        break;
    default:
        break;
    }
    // The mirror case at the lower end: offset 5 with limit 10 gives 10 for option 1 and 0 for
    // options 2 and 3.
    switch (m->CmbOpzLim[0]->currentIndex()) {
    case 1:
        if (PosizioneInizio < basso)
            PosizioneInizio = basso;
        break;
    case 2:
    case 3:
        if (PosizioneInizio < basso)
            PosizioneInizio = 0;
        break;
    default:
        break;
    }
    AggiungiEventoTest(QStringLiteral("Input Start:") + clsPar::Formatta(PosizioneInizio, QStringLiteral("0.00")));
    return true;
}

// The message is the variable in hex, a "1" and the value in hex. The very same text is stored,
// because ImpostazioneInCoda searches the queue by text.
void FrmTestFreq::Scrivi(int variabile, int32_t valore)
{
    const QString testo = HexWord(variabile) + QStringLiteral("1") + HexWord(valore);
    m_Impostazione << testo;
    frmMain::instance()->SendChar(testo);
}

// One message still waiting is enough for true. Without a link object nothing can be waiting, so
// the answer is false.
bool FrmTestFreq::ImpostazioneInCoda() const
{
    const clsComDSP* coda = frmMain::instance()->m_ComDSP;
    if (!coda)
        return false;
    for (const QString& testo : m_Impostazione)
        if (coda->InCoda(testo))
            return true;
    return false;
}

void FrmTestFreq::InviaParametriOnda()
{
    // The variable that AvviaOnda later sets to 2 is put to 0 first, so the wave is not running
    // while its parameters change.
    Scrivi(299, 0);
    Scrivi(353, 0);
    Scrivi(352, 0);
    Scrivi(351, 0);
    Scrivi(350, 1);
    Scrivi(340, 1);
    Scrivi(310, ParFreq->longVal());
    Scrivi(300, ParAmpiezza->longVal());
    Scrivi(330, ParNrCicli->longVal());
    Scrivi(320, ParOffset->longVal());
}

void FrmTestFreq::MuoviAInizio()
{
    // The same value as the wave's offset in variable 320, so the actuator waits where the wave
    // will be centred.
    Scrivi(225, ParOffset->longVal());
}

void FrmTestFreq::AvviaOnda()
{
    Scrivi(299, 2);
}

void FrmTestFreq::FermaOnda()
{
    Scrivi(299, 0);
}

bool FrmTestFreq::StartTest()
{
    // The window is locked before the checks and unlocked again if one fails, so a refused start
    // leaves it as it was.
    CmdReset->show();
    AbilitaModificaParametri(false, false);
    if (!VerificaCondizioniTest() || !VerificaParametri()) {
        AbilitaModificaParametri(true, false);
        CmdReset->hide();
        return false;
    }
    // Emptied before the first Scrivi, so that phase 1 waits for this run's messages only.
    m_Impostazione.clear();
    InviaParametriOnda();
    // Comes after the checks, so it also drops the "Input Start" line they logged.
    ListEvents->clear();
    AggiungiEventoTest(QStringLiteral("Frequancy Test Started"));
    MuoviAInizio();
    AggiungiEventoTest(QStringLiteral("Moving to Start Position"));
    IstanteFase = Adesso();
    FaseTest = 1;
    Timer1->start();
    TipoTestAttivo = kFrequenza;
    frmMain* m = frmMain::instance();
    m->BloccaAttivaControlli(static_cast<int16_t>(m->CmbStatoServ->currentIndex()), frmMain::PasswordLevel());
    StatoTest = kInCorso;
    CmdReset->show();
    AggiornaIntestazioneTest(this);
    // Where the actuator stood at the start. Phase 1 compares against it to tell an actuator that
    // never moved from one that is merely slow.
    PosizioneInizioTest = PosPercUnitaria();
    return true;
}

// Times are in milliseconds from IstanteFase. With a delay of 5 s and 4 cycles at 1 Hz, the
// recording starts 5 s after arrival, the wave runs from second 3 to 7 of it and the run ends at
// second 14, each step within a tick or so.
void FrmTestFreq::CicloTest()
{
    const int64_t ora = Adesso();
    const int64_t trascorso = ora - IstanteFase;
    FrmGraf* g = FrmGraf::instance();
    switch (FaseTest) {
    case 1:
        // The recording, started once the actuator has arrived, empties the
        // request queue: on a slow link an actuator already at the start
        // would otherwise have the generator's set-up and the move dropped
        // before they went out, and run a wave it was never given. It counts
        // as arrived only once they have left the queue.
        if (std::fabs(PosPercUnitaria() - PosizioneInizio) < 1 && !ImpostazioneInCoda()) {
            FaseTest = 2;
            // Restarts the clock, so the starting delay counts from the arrival and not from the
            // start of the test.
            IstanteFase = ora;
            AggiungiEventoTest(QStringLiteral("Actuator Arrived in Start Position"));
            AggiungiEventoTest(QStringLiteral("Waiting"));
            break;
        }
        // Not moved at all within 10 s, or moved without arriving for long.
        if ((std::fabs(PosPercUnitaria() - PosizioneInizioTest) < 1 && trascorso > 10000) ||
            trascorso > AttesaMassimaArrivo) {
            MsgBoxMessage(QStringLiteral("Actuator Unable to go to start position: Test Aborted"), kMsgCritical);
            // Takes the same way as the Stop button, so the wave is stopped and the actuator put
            // out of service here too.
            GestisciEventoTest(this, kEvStop);
        }
        break;
    case 2:
        if (trascorso > ParStartTime->PhValue() * 1000) {
            g->SetNormalView();
            // The duration in milliseconds plus a fifth as margin: 14 s gives 16800.
            g->Grafico->ZoomAll(DurataTest * 1200.0);
            g->m_GrafTestType = kFrequenza;
            g->CmbUmDeltaReload();
            g->StartGrafico();
            // Phases 3 and 4 both count from this moment. It is not renewed when the wave starts,
            // so DurataTest covers the whole recording, lead-in included.
            IstanteFase = ora;
            FaseTest = 3;
        }
        break;
    case 3:
        if (trascorso > kAnticipo * 1000) {
            AvviaOnda();
            FaseTest = 4;
        }
        break;
    case 4:
        if (trascorso > DurataTest * 1000LL) {
            GestisciEventoTest(this, kEvCompletato);
            FaseTest = 0;
        }
        break;
    default:
        break;
    }
}

// Shared by completion, abort and exit. It leaves the window as ended, so a caller that aborts
// must set kNonAvviato and release the boxes after this call, not before.
void FrmTestFreq::FermaTest()
{
    TipoTestAttivo = 0;
    FrmGraf* g = FrmGraf::instance();
    g->StopGrafico();
    CmdReset->hide();
    AbilitaModificaParametri(false, true);
    FaseTest = 0;
    StatoTest = kTerminato;
    AggiornaIntestazioneTest(this);
    AggiungiEventoTest(QStringLiteral("Frequency test finished"));
    // Sent on every path, even before the wave has begun; it then repeats the 0 written during
    // set-up.
    FermaOnda();
    g->Grafico->ZoomAll(10000);
}

void FrmTestFreq::InterrompiTest()
{
    // FermaTest clears TipoTestAttivo, so a second call returns here, and a run of another test is
    // never touched.
    if (TipoTestAttivo != kFrequenza)
        return;
    FermaTest();
    // Follows FermaTest, so the wave is told to stop before the actuator leaves service.
    MettiFuoriServizio();
    AbilitaModificaParametri(true, false);
    AggiungiEventoTest(QStringLiteral("Frequency test aborted"));
    FaseTest = 0;
    StatoTest = kNonAvviato;
}

// Handles the ends of a run in its own way and leaves the other events to the base, which refuses
// them with a message. No status is set after a stop, because InterrompiTest has already done it.
void FrmTestFreq::EvOnStatusRunning(int32_t& evento)
{
    switch (evento) {
    case kEvStop:
        InterrompiTest();
        AbilitaModificaParametri(true, false);
        AggiungiEventoTest(TestoInterrotto());
        break;
    case kEvCompletato:
        FermaTest();
        AggiungiEventoTest(TestoOK());
        StatoTest = kTerminato;
        break;
    case kEvEsci:
        // Leaving a running test logs its own line, in full words.
        if (MsgBoxMessage(DomandaStop(), kMsgQuestion) != kAnswerYes)
            break;
        FermaTest();
        AbilitaModificaParametri(true, false);
        AggiungiEventoTest(QStringLiteral("Frequency Test Aborted"));
        StatoTest = kNonAvviato;
        GestisciEventoTest(this, evento);
        break;
    default:
        FrmTestBase::EvOnStatusRunning(evento);
        break;
    }
}

// Replaces the base version and sends no event. The window is brought forward first, so the
// question appears over the test it is about. A No leaves both the run and the window as they are.
void FrmTestFreq::ChiudiForm()
{
    FrmGraf* g = FrmGraf::instance();
    if (TipoTestAttivo == kFrequenza) {
        MostraDavanti(this);
        if (MsgBoxMessage(DomandaStop(), kMsgQuestion) != kAnswerYes)
            return;
        InterrompiTest();
    }
    // Released only if it is this test's own, so a type set by another test stays.
    if (g->m_GrafTestType == kFrequenza)
        g->m_GrafTestType = 0;
    hide();
}

void FrmTestFreq::SalvaTest()
{
    // The check also copies the notes to the trend window, so they need no copying here, and
    // invalid parameters mean that nothing is saved.
    if (VerificaParametri())
        FrmGraf::instance()->SalvaGrafico(TipoTest());
}

void FrmTestFreq::ScriviDatiTest(QTextStream& file)
{
    // LeggiBloccoTest accepts the lines that follow only if this number equals TipoTest(). The
    // space after each "=" is needed as well, since the reader takes the field after it.
    file << "#TESTTYPE= " << 3 << "\r\n";
    file << "#FREQ= " << TFreq->text() << "\r\n";
    file << "#AMPLI= " << TAmpiezza->text() << "\r\n";
    file << "#NCYCLES= " << TNrCicli->text() << "\r\n";
    file << "#OFFSET= " << TOffset->text() << "\r\n";
    file << "#DELAY= " << TStartTime->text() << "\r\n";
}

void FrmTestFreq::CaricaDatiTest(QTextStream& file, int32_t& tipoTrovato)
{
    LeggiBloccoTest(file, tipoTrovato, [this](const QString& riga, const QString& campo) {
        // The length passed to left counts the "#" and the "=", so a changed key needs a changed
        // number. Keys not listed are ignored.
        if (riga.left(6) == QLatin1String("#FREQ="))
            TFreq->setText(campo);
        else if (riga.left(7) == QLatin1String("#AMPLI="))
            TAmpiezza->setText(campo);
        else if (riga.left(9) == QLatin1String("#NCYCLES="))
            TNrCicli->setText(campo);
        else if (riga.left(8) == QLatin1String("#OFFSET="))
            TOffset->setText(campo);
        else if (riga.left(7) == QLatin1String("#DELAY="))
            TStartTime->setText(campo);
    });
    // Run once all boxes are filled, so the parameters, the duration and the start position follow
    // the loaded texts.
    VerificaParametri();
}

bool FrmTestFreq::SaveTestReport(const QString& path, QString* errore)
{
    FrmRtf* r = FrmRtf::instance();
    // Must come first, because it opens the new document that the lines below add to.
    InizioReport();
    r->Testo(QStringLiteral("Frequency: ") + TFreq->text() + QStringLiteral(" Hz\r\n"));
    r->Testo(QStringLiteral("Amplitude: ") + TAmpiezza->text() + QStringLiteral("%\r\n"));
    r->Testo(QStringLiteral("Cycles Nr: ") + TNrCicli->text() + QStringLiteral("\r\n"));
    r->Testo(QStringLiteral("Starting Delay:") + TStartTime->text() + QStringLiteral(" sec\r\n\r\n\r\n"));
    r->Testo(QStringLiteral("Test Graph:\r\n\r\n"));
    r->Immagine(true, 30000);
    return r->Salva(path, errore);
}
