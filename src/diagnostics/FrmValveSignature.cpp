/*
 * Runs the valve signature test as a phase machine and stores, loads and reports its parameters.
 * AvviaTest checks the conditions, works out the limited targets, sends the first move and sets
 * FaseTest to 2; CicloTest then advances one phase at a time up to 9. FaseTest and IstanteFase
 * carry the state between cycles, and the shared trend window records both strokes. Completion and
 * failure both leave through GestisciEventoTest.
 */
#include "diagnostics/FrmValveSignature.h"
#include "chart/FrmGraf.h"
#include "chart/clsGraph.h"
#include "platform/ChartPicture.h"
#include "common/Conversions.h"
#include "common/Messages.h"
#include "diagnostics/FrmRtf.h"
#include "diagnostics/Test.h"
#include "mainwindow/frmMain.h"
#include "common/MainWindowDisplay.h"

#include <QCoreApplication>
#include <cmath>

using namespace Test;

FrmValveSignature* FrmValveSignature::instance()
{
    static FrmValveSignature* window = new FrmValveSignature;
    return window;
}

FrmValveSignature::FrmValveSignature(QWidget* parent) : FrmTestBase(QStringLiteral("Valve Diagnostic"), parent)
{
    CreaScheletro(QStringLiteral("Exit Graph"));
    TIStart = AggiungiCampo(QStringLiteral("Input Start"), QStringLiteral("%"));
    TIEnd = AggiungiCampo(QStringLiteral("Input End"), QStringLiteral("%"));
    TVelLimit = AggiungiCampo(QStringLiteral("Stroke Time (sec)"), QStringLiteral("s"));
    // Creates a parameter owned by this window and ties it to its box, limits and starting value.
    // The factors 100 for positions and 10 for the stroke time are the scales StepTable uses in
    // its own 225 requests.
    auto campo = [this](QLineEdit* box, const QString& nome, float inf, float sup, float fatt, float inizio) {
        auto* p = new clsPar(this);
        p->SetTextBox(box);
        p->SetLimInf(inf);
        p->SetLimSup(sup);
        p->SetVarFormat(QStringLiteral("0.0"));
        p->SetVarName(nome);
        p->SetFattConv(fatt);
        p->SetPhValue(inizio);
        return p;
    };
    ParInizio = campo(TIStart, QStringLiteral("Input Start"), -5, 105, 100, -5);
    ParFine = campo(TIEnd, QStringLiteral("Input End"), -5, 105, 100, 105);
    ParTempoCorsa = campo(TVelLimit, QStringLiteral("StrokeTime"), 0, 3000, 10, 10);
    for (clsPar* p : {ParInizio, ParFine, ParTempoCorsa})
        p->WriteVal();
    FaseTest = 0;
    StatoTest = kNonAvviato;
    resize(728, 488);
    AggiornaInterfaccia();
    Timer1->start();
    RegistraIstanza(TipoTest(), this);
}

bool FrmValveSignature::VerificaParametri()
{
    // Stops at the first parameter that fails, so the later ones are not read and the chart keeps
    // its old description.
    for (clsPar* p : {ParInizio, ParFine, ParTempoCorsa})
        if (!p->ReadVal())
            return false;
    FrmGraf::instance()->m_Description = TTestDescription->toPlainText();
    return true;
}

void FrmValveSignature::CalcolaPosizioni()
{
    frmMain* m = frmMain::instance();
    // A soft limit whose text is not numeric counts as 0.
    const float basso = IsNumericText(m->TSoftLimInf->text()) ? ValSingle(m->TSoftLimInf->text()) : 0;
    const float alto = IsNumericText(m->TSoftLimSup->text()) ? ValSingle(m->TSoftLimSup->text()) : 0;
    PosizioneInizio = ParInizio->PhValue();
    PosizioneFine = ParFine->PhValue();
    const float corsa = ParTempoCorsa->PhValue();
    // Taken from the inputs before they are clamped: -5 to 105 in 10 s gives 110 / 10 = 11 % per
    // second. Stroke times of 1 s or less use 1, which also avoids a division by zero.
    VelocitaAttesa = corsa > 1 ? std::fabs(PosizioneInizio - PosizioneFine) / corsa : 1;
    for (float* t : {&PosizioneInizio, &PosizioneFine}) {
        *t = std::clamp(*t, 0.0f, 100.0f);
        // Option 1 holds the target at the upper limit, options 2 and 3 send it to the full end.
        // With a limit of 90, a target of 95 becomes 90 or 100; other options leave it at 95.
        switch (m->CmbOpzLim[1]->currentIndex()) {
        case 1:
            if (*t > alto)
                *t = alto;
            break;
        case 2:
        case 3:
            if (*t > alto)
                *t = 100;
            break;
        default:
            break;
        }
        // The lower limit mirrors this and sees the value already treated above: with a limit of
        // 10, a target of 5 becomes 10 or 0.
        switch (m->CmbOpzLim[0]->currentIndex()) {
        case 1:
            if (*t < basso)
                *t = basso;
            break;
        case 2:
        case 3:
            if (*t < basso)
                *t = 0;
            break;
        default:
            break;
        }
    }
    // Colour 0 goes to the rising stroke whichever way the test runs: from 0 to 100 it is the
    // outward one, from 100 to 0 the return.
    if (PosizioneInizio < PosizioneFine) {
        ColoreAndata = 0;
        ColoreRitorno = 1;
    } else {
        ColoreAndata = 1;
        ColoreRitorno = 0;
    }
}

bool FrmValveSignature::InPosizione(float target)
{
    const float p = PosPercUnitaria();
    // Arrival means less than 1 % away. At the exact ends a reading beyond the target also counts,
    // so -3 satisfies target 0 although it is 3 away.
    return std::fabs(p - target) < 1 || (target == 0 && p < 0) || (target == 100 && p > 100);
}

// Sends the value held by the parameter, not the clamped target: an end input of 105 is requested
// as it stands, while arrival is judged against PosizioneFine, at most 100. Mode 2 carries the
// stroke time as an extra word, mode 1 has none.
void FrmValveSignature::Muovi(const clsPar* target, bool rampa)
{
    QString r = HexWord(225) + (rampa ? QStringLiteral("2") : QStringLiteral("1")) + HexWord(target->longVal());
    if (rampa)
        r += HexWord(ParTempoCorsa->longVal());
    frmMain::instance()->SendChar(r);
}

bool FrmValveSignature::AvviaTest()
{
    CmdReset->show();
    AbilitaModificaParametri(false, false);
    if (!VerificaCondizioniTest() || FaseTest != 0 || !VerificaParametri()) {
        CmdReset->hide();
        AbilitaModificaParametri(true, false);
        return false;
    }
    ListEvents->clear();
    AggiungiEventoTest(QStringLiteral("Valve Signature Test Started"));
    // Has to follow VerificaParametri, since it works on the values read there.
    CalcolaPosizioni();
    AbilitaModificaParametri(false, false);
    TipoTestAttivo = kValveSignature;
    frmMain* m = frmMain::instance();
    m->BloccaAttivaControlli(static_cast<int16_t>(m->CmbStatoServ->currentIndex()), frmMain::PasswordLevel());
    FrmGraf::instance()->SetNormalView();
    Muovi(ParInizio, false);
    AggiungiEventoTest(QStringLiteral("Waiting Actuator in Start Position (") +
                       clsPar::Formatta(PosizioneInizio, QStringLiteral("0.00")) + QStringLiteral("%)"));
    FaseTest = 2;
    IstanteFase = Adesso();
    // The departure point, against which phase 2 tells whether the actuator moves at all.
    PosizioneInizioTest = PosPercUnitaria();
    return true;
}

void FrmValveSignature::Stallo(const QString& testo)
{
    // The reason is shown first; the phase is not changed here but left to the handling of the
    // stop event.
    MsgBoxMessage(testo, kMsgCritical);
    GestisciEventoTest(this, kEvStop);
}

void FrmValveSignature::CicloTest()
{
    const int64_t ora = Adesso();
    const int64_t trascorso = ora - IstanteFase;
    FrmGraf* g = FrmGraf::instance();
    // A stroke that moves but never arrives is ended too, once it has had
    // its stroke time and a generous margin.
    const int64_t attesaCorsa = static_cast<int64_t>(ParTempoCorsa->PhValue() * 1000) + AttesaMassimaArrivo;
    switch (FaseTest) {
    case 2:
        if (InPosizioneInizio()) {
            FaseTest = 3;
            IstanteFase = ora;
            AggiungiEventoTest(QStringLiteral("Actuator Arrived in Start Position"));
            AggiungiEventoTest(QStringLiteral("Waiting"));
            break;
        }
        // Two ways to fail: less than 1 % of movement after 10 s, or no arrival within
        // AttesaMassimaArrivo. An actuator already at the start passes the arrival check above, so
        // standing still does not count against it.
        if ((std::fabs(PosPercUnitaria() - PosizioneInizioTest) < 1 && trascorso > 10000) ||
            trascorso > AttesaMassimaArrivo)
            Stallo(QStringLiteral("Actuator Unable to go to start position: Test Aborted"));
        break;
    case 3:
        // The actuator rests 5 s at the start before recording. The curve colour is set before
        // StartGrafico so that the outward stroke has it from its first point.
        if (trascorso > 5000) {
            AggiungiEventoTest(QStringLiteral("Start Graph"));
            g->CmdNormalView_Click();
            DurataTest = 20;
            g->Grafico->ZoomAll(DurataTest * 1200.0);
            g->Grafico->CurveSet(0).SetActualColor(ColoreAndata);
            g->CmbYDxUmGraph->setCurrentIndex(1);
            g->StartGrafico();
            FaseTest = 4;
        }
        break;
    case 4:
        // Sent one cycle after StartGrafico, so the recording is already running when the stroke
        // begins.
        Muovi(ParFine, true);
        AggiornaIntestazioneTest(this);
        FaseTest = 5;
        AggiungiEventoTest(QStringLiteral("Waiting Actuator in Final Position (") +
                           clsPar::Formatta(PosizioneFine, QStringLiteral("0.00")) + QStringLiteral("%)"));
        IstanteFase = ora;
        break;
    case 5: {
        if (InPosizioneFine()) {
            FaseTest = 6;
            IstanteFase = ora;
            AggiungiEventoTest(QStringLiteral("Actuator Arrived in Final Position"));
            break;
        }
        const float t = static_cast<float>(trascorso) / 1000;
        // After 20 s the actuator must have covered a tenth of the nominal travel. For -5 to 105
        // in 100 s the speed is 1.1 % per second, so at 30 s it needs 3.3 %. The overall limit is
        // then 100000 + 60000 = 160000 ms.
        if ((t > 20 && t * 0.1f * VelocitaAttesa > std::fabs(PosPercUnitaria() - PosizioneInizio)) ||
            trascorso > attesaCorsa)
            Stallo(QStringLiteral("Actuator Unable to go to end position: Test Aborted"));
        break;
    }
    case 6:
        if (trascorso > 5000)
            FaseTest = 7;
        break;
    case 7:
        // The return uses the same ramp; restarting the clock here gives it its own time limits,
        // and the colour change separates the two strokes on the chart.
        Muovi(ParInizio, true);
        FaseTest = 8;
        IstanteFase = ora;
        g->Grafico->CurveSet(0).SetActualColor(ColoreRitorno);
        AggiungiEventoTest(QStringLiteral("Wait Actuator Back in Start Position"));
        break;
    case 8: {
        if (InPosizioneInizio()) {
            FaseTest = 9;
            IstanteFase = ora;
            break;
        }
        const float t = static_cast<float>(trascorso) / 1000;
        // Same rule as for the outward stroke, but the travel is measured from the end position,
        // where this stroke departs.
        if ((t > 20 && t * 0.1f * VelocitaAttesa > std::fabs(PosPercUnitaria() - PosizioneFine)) ||
            trascorso > attesaCorsa)
            Stallo(QStringLiteral("Actuator Unable to go back to start position: Test Aborted"));
        break;
    }
    case 9:
        // Recording goes on for 1 s after arrival, so the end of the return stroke is on the
        // chart.
        if (trascorso > 1000) {
            g->StopGrafico();
            IstanteFase = ora;
            GestisciEventoTest(this, kEvCompletato);
        }
        break;
    // The idle phase 0 ends up here, so a cycle outside a test does nothing.
    default:
        break;
    }
}

void FrmValveSignature::FermaTest()
{
    TipoTestAttivo = 0;
    FaseTest = 0;
    FrmGraf* g = FrmGraf::instance();
    g->StopGrafico();
    AggiornaIntestazioneTest(this);
    g->SetVSView();
}

void FrmValveSignature::InterrompiTest()
{
    // Unlike FermaTest, this also calls MettiFuoriServizio, unlocks the parameters and resets
    // StatoTest to not started, and it leaves the chart view as it is.
    TipoTestAttivo = 0;
    FrmGraf::instance()->StopGrafico();
    MettiFuoriServizio();
    AggiornaIntestazioneTest(this);
    AbilitaModificaParametri(true, false);
    FaseTest = 0;
    IstanteFase = Adesso();
    StatoTest = kNonAvviato;
}

void FrmValveSignature::CmdGraph_Click()
{
    FrmGraf* g = FrmGraf::instance();
    // Finished or loaded data gets the signature view, an unstarted test the normal one; in any
    // other state the current view stays.
    if (StatoTest == kTerminato || StatoTest == kCaricato)
        g->SetVSView();
    else if (StatoTest == kNonAvviato)
        g->SetNormalView();
    MostraGrafico();
}

void FrmValveSignature::ScriviDatiTest(QTextStream& file)
{
    file << "#TESTTYPE= " << 2 << "\r\n";
    file << "#TISTART= " << TIStart->text() << "\r\n";
    file << "#TIEND= " << TIEnd->text() << "\r\n";
    file << "#TVEL= " << TVelLimit->text() << "\r\n";
}

void FrmValveSignature::CaricaDatiTest(QTextStream& file, int32_t& tipoTrovato)
{
    LeggiBloccoTest(file, tipoTrovato, [this](const QString& riga, const QString& campo) {
        // Each count must equal the length of its literal, 9 for #TISTART=, or lines with a value
        // would not match. Only the boxes are filled here; the parameters are read again by
        // VerificaParametri.
        if (riga.left(9) == QLatin1String("#TISTART="))
            TIStart->setText(campo);
        else if (riga.left(7) == QLatin1String("#TIEND="))
            TIEnd->setText(campo);
        else if (riga.left(6) == QLatin1String("#TVEL="))
            TVelLimit->setText(campo);
    });
}

void FrmValveSignature::ImpostaVistaReport()
{
    FrmGraf::instance()->SetVSView();
}

bool FrmValveSignature::SaveTestReport(const QString& path, QString* errore)
{
    FrmRtf* r = FrmRtf::instance();
    FrmGraf* g = FrmGraf::instance();
    InizioReport();
    // The chart now draws into the report picture: the valve-signature view
    // again, redrawn there.
    g->SetVSView();
    // Lets pending repaints run before Immagine puts the chart in the report.
    QCoreApplication::processEvents();
    r->Testo(QStringLiteral("Input start: ") + TIStart->text() + QStringLiteral("%\r\n"));
    r->Testo(QStringLiteral("Input End: ") + TIEnd->text() + QStringLiteral("%\r\n"));
    r->Testo(QStringLiteral("vel. limit (s/100%): ") + TVelLimit->text() + QStringLiteral("\r\n"));
    r->Testo(QStringLiteral("Dead Band:") + LbValDeadBand->text() + QStringLiteral("\r\n\r\n\r\n"));
    r->Testo(QStringLiteral("Test Graph:\r\n\r\n"));
    r->Immagine(false);
    return r->Salva(path, errore);
}
