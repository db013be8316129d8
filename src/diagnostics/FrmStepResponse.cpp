/*
 * Drives the step test from the table to the final analysis. LeggiTabellaStep parses the texts of
 * ucGrid1 into Steps and NumeroStep, where index 0 is the start position and index k is step k;
 * the run and the analysis work from these. AvviaTest checks and locks the table, AvviaCiclo
 * commands the start position, and CicloTest, which has to be called repeatedly, moves FaseTest
 * from 1 to 4 as time passes and the actuator arrives. After the last step the recording is
 * analysed or, with the cyclic box ticked, the same rows start again.
 */
#include "diagnostics/FrmStepResponse.h"
#include "chart/FrmGraf.h"
#include "chart/clsGraph.h"
#include "platform/ChartPicture.h"
#include "common/Conversions.h"
#include "common/Messages.h"
#include "common/ucGrid.h"
#include "diagnostics/Test.h"
#include "diagnostics/clsPar.h"
#include "link/clsComDSP.h"
#include "mainwindow/frmMain.h"
#include "diagnostics/FrmLegenda.h"
#include "diagnostics/FrmStepGen.h"
#include "diagnostics/FrmStepResponseDebug.h"
#include "common/Collocazione.h"

#include <QBoxLayout>
#include <QCursor>
#include <QGroupBox>
#include <cmath>

using namespace Test;

namespace {
// The main window's position divided by 100, which gives the 0 to 100 scale of the table's
// targets; InPosizioneInizio compares the two directly.
float PosPercUnitaria()
{
    return static_cast<float>(frmMain::instance()->PosPerc / 100);
}
const OleColor kNero = RgbColor(0, 0, 0);
const OleColor kGrigio = RgbColor(100, 100, 100);
} // namespace

FrmStepResponse* FrmStepResponse::instance()
{
    static FrmStepResponse* window = new FrmStepResponse;
    return window;
}

FrmStepResponse::FrmStepResponse(QWidget* parent) : FrmTestBase(QStringLiteral("Step Response Diagnostic"), parent)
{
    CreaScheletro(QStringLiteral("Exit"));
    // The step table takes the place of the parameter boxes.
    if (auto* gruppo = qobject_cast<QGroupBox*>(GrigliaInputs->parentWidget())) {
        gruppo->setTitle(QStringLiteral("Step Table"));
        if (auto* vi = qobject_cast<QBoxLayout*>(PaginaInputs->layout()))
            vi->setStretchFactor(gruppo, 1);
    }
    ucGrid1 = new ucGrid(PaginaInputs);
    ucGrid1->setMinimumHeight(160);
    GrigliaInputs->addWidget(ucGrid1, 0, 0, 1, 3);
    CmdNew = new QPushButton(QStringLiteral("New"), PaginaInputs);
    CmdNew->setToolTip(QStringLiteral("New Test Configuration"));
    CmdHelp = new QPushButton(QStringLiteral("Help"), PaginaInputs);
    CmdHelp->setToolTip(QStringLiteral("Analysis definitions"));
    CmdDebug = new QPushButton(QStringLiteral("Debug"), PaginaInputs);
    CmdDebug->setVisible(false); // a development run shows it (MostraControlliSviluppo)
    GrigliaInputs->addWidget(CmdNew, 1, 0);
    GrigliaInputs->addWidget(CmdHelp, 1, 1);
    GrigliaInputs->addWidget(CmdDebug, 1, 2);
    CkCiclic = new QCheckBox(QStringLiteral("Cyclic"), PaginaInputs);
    LbCycleCounter = new QLabel(QStringLiteral("1"), PaginaInputs);
    LbCycleCounter->setToolTip(QStringLiteral("Cycle number"));
    LbCycleCounter->hide();
    GrigliaInputs->addWidget(CkCiclic, 2, 0);
    GrigliaInputs->addWidget(LbCycleCounter, 2, 1);

    // The results take the whole page: the tab's frame is their border.
    auto* va = new QVBoxLayout(PaginaAnalisi);
    va->setContentsMargins(0, 0, 0, 0);
    TMsgTCurve = new QPlainTextEdit(PaginaAnalisi);
    TMsgTCurve->setReadOnly(true);
    TMsgTCurve->setPlainText(QStringLiteral("\nAnalysis Not Compatible with Transfer Curve\n"));
    TMsgTCurve->setMaximumHeight(70);
    TMsgTCurve->hide();
    va->addWidget(TMsgTCurve);
    ucGrid2 = new ucGrid(PaginaAnalisi);
    va->addWidget(ucGrid2, 1);
    SSTab1->setTabVisible(1, true);

    MnuFlex = new QMenu(this);
    MnuRInsert = MnuFlex->addAction(QStringLiteral("Insert"));
    MnuRDelete = MnuFlex->addAction(QStringLiteral("Delete"));
    MnuRAdd = MnuFlex->addAction(QStringLiteral("Add"));
    MnuCopyToCli = new QMenu(this);
    MnuCopy = MnuCopyToCli->addAction(QStringLiteral("Copy"));
    // These three actions shift or add rows, so each one relabels the whole table; otherwise the
    // step numbers would no longer match the rows.
    connect(MnuRInsert, &QAction::triggered, this, [this] {
        ucGrid1->InsertRow(ucGrid1->SelectedRow());
        EtichettaRighe();
    });
    connect(MnuRDelete, &QAction::triggered, this, [this] {
        ucGrid1->DeleteRow(ucGrid1->SelectedRow());
        EtichettaRighe();
    });
    connect(MnuRAdd, &QAction::triggered, this, [this] {
        ucGrid1->AddRow();
        EtichettaRighe();
    });
    connect(MnuCopy, &QAction::triggered, this, &FrmStepResponse::CopiaRisultati);
    // Button 2 is the right one; x is the column and y the row, so the row menu opens only over
    // label column 0.
    connect(ucGrid1, &ucGrid::MouseDown, this, [this](int bottone, int, float x, float y) {
        if (bottone == 2 && static_cast<int>(x) == 0)
            ApriMenuRiga(static_cast<int>(y));
    });
    connect(ucGrid2, &ucGrid::MouseDown, this, [this](int bottone, int, float, float) {
        if (bottone == 2)
            MnuCopyToCli->popup(QCursor::pos());
    });
    connect(CmdNew, &QPushButton::clicked, this, &FrmStepResponse::CmdNew_Click);
    connect(CmdHelp, &QPushButton::clicked, this, &FrmStepResponse::CmdHelp_Click);
    connect(CmdDebug, &QPushButton::clicked, this, [] { MostraDavanti(FrmStepResponseDebug::instance()); });

    InizializzaTabella();
    PulisciAnalisi(false);
    FaseTest = 0;
    StatoTest = kNonAvviato;
    resize(760, 520);
    AggiornaInterfaccia();
    Timer1->start();
    RegistraIstanza(TipoTest(), this);
}

// ---- The step table -------------------------------------------------------

void FrmStepResponse::InizializzaTabella()
{
    ucGrid1->setAutoAddNextRow(false);
    ucGrid1->setRows(1);
    ucGrid1->setCols(3);
    ucGrid1->setRowFixedData(0);
    ucGrid1->setSizable(false);
    const int larghezze[] = {85, 97, 115};
    const char* titoli[] = {" Target Point [%]", " Ramp Time [sec]", " Wait Time [sec]"};
    for (int c = 1; c <= 3; ++c) {
        ucGrid1->setFldWidth(0, c, larghezze[c - 1]);
        ucGrid1->setFldAlign(0, c, 0);
        ucGrid1->setData(0, c, QLatin1String(titoli[c - 1]));
        // The widths are the least; a wider font still shows the units.
        ucGrid1->AllargaAlTesto(c);
    }
    ucGrid1->setEditable(ModificaAbilitata);
}

// Rewrites labels and cell formats after the row count changed. Row 1 is the start position and
// row r is step r - 1, so with 4 rows the last label is Step 3.
void FrmStepResponse::EtichettaRighe()
{
    const int righe = ucGrid1->Rows();
    if (righe < 2)
        return;
    ucGrid1->setData(1, 0, QStringLiteral(" Start Pos. "));
    // The start position has no ramp, so its ramp cell is overwritten with dashes, whatever a
    // shifted row left there.
    ucGrid1->setData(1, 2, QStringLiteral("--"));
    for (int r = 2; r <= righe; ++r)
        ucGrid1->setData(r, 0, QStringLiteral(" Step ") + QString::number(r - 1));
    for (int r = 1; r <= righe; ++r) {
        ucGrid1->setFldAlign(r, 0, 0);
        for (int c = 1; c <= 3; ++c) {
            ucGrid1->setFldAlign(r, c, 1);
            ucGrid1->setFldFormat(r, c, QStringLiteral("0.00"));
        }
    }
}

// Offers the row actions that fit the clicked row and the table size. With mostra false only the
// visibility of the actions is set and no menu opens.
void FrmStepResponse::ApriMenuRiga(int riga, bool mostra)
{
    if (!ModificaAbilitata)
        return;
    const int righe = ucGrid1->Rows();
    ucGrid1->setFocus();
    if (riga > 0)
        ucGrid1->setSelectedRow(riga);
    MnuRInsert->setVisible(riga > 0);
    // Deleting needs more than 2 rows, so that the start row and at least one step are left.
    MnuRDelete->setVisible(riga > 0 && righe > 2);
    // The table never grows beyond the start row and 100 steps.
    MnuRAdd->setVisible((riga == righe || righe == 1) && righe < StepTable::kMaxRighe);
    MnuRInsert->setVisible(MnuRInsert->isVisible() && righe < StepTable::kMaxRighe);
    const bool qualcuna = MnuRInsert->isVisible() || MnuRDelete->isVisible() || MnuRAdd->isVisible();
    if (qualcuna && mostra)
        MnuFlex->popup(QCursor::pos());
}

std::vector<RigaTesti> FrmStepResponse::RigheTabella() const
{
    std::vector<RigaTesti> righe;
    for (int r = 1; r <= ucGrid1->Rows(); ++r)
        righe.push_back({ucGrid1->data(r, 1), ucGrid1->data(r, 2), ucGrid1->data(r, 3)});
    return righe;
}

void FrmStepResponse::ScriviTabella(const std::vector<RigaTesti>& righe)
{
    ucGrid1->setAutoRedraw(false);
    InizializzaTabella();
    for (size_t i = 0; i < righe.size(); ++i) {
        const int r = static_cast<int>(i) + 1;
        // InizializzaTabella leaves one row, so for 3 entries the first uses it and AddRow runs
        // twice.
        if (r > ucGrid1->Rows())
            ucGrid1->AddRow();
        for (int c = 1; c <= 3; ++c) {
            ucGrid1->setFldAlign(r, c, 1);
            ucGrid1->setFldFormat(r, c, QStringLiteral("0.00"));
            ucGrid1->setData(r, c, righe[i][static_cast<size_t>(c - 1)]);
        }
    }
    EtichettaRighe();
    ucGrid1->setAutoRedraw(true);
    ucGrid1->Redraw();
}

// On failure the error is reported and false returned, so callers must stop there. The total time
// goes through a local copy, so DurataTest changes only when the parse succeeds.
bool FrmStepResponse::LeggiTabellaStep()
{
    QString errore;
    int32_t durata = DurataTest;
    if (!StepTable::LeggiTabellaStep(RigheTabella(), Steps, NumeroStep, durata, errore)) {
        SegnalaErrore(errore, kMsgCritical, QString(), false, false, true);
        return false;
    }
    DurataTest = durata;
    return true;
}

void FrmStepResponse::CalcolaTargetAnalisi()
{
    // The travel limits recorded with the graph (hundredths of %), copied
    // from the main window when the recording started or read from the
    // loaded file, so that a target the device could not reach is analysed
    // where the device stopped.
    const FrmGraf* g = FrmGraf::instance();
    StepTable::CalcolaTargetAnalisi(
        Steps, NumeroStep, StepTable::Limiti{g->m_LimInf / 100.0f, g->m_LimSup / 100.0f, g->m_optionInf, g->m_optionSup});
}

// Works out where the actuator will stop when sent to the start target, given the soft limits and
// options of the main window. InPosizioneInizio waits for this value, since a target beyond a
// limit might not be reached. A limit text that is not a number counts as 0.
void FrmStepResponse::LimitaPosizioneInizio()
{
    frmMain* m = frmMain::instance();
    StepTable::Limiti lim;
    const QString inf = m->TSoftLimInf->text();
    const QString sup = m->TSoftLimSup->text();
    lim.Inf = IsNumericText(inf) ? static_cast<float>(LeadingNumber(inf)) : 0;
    lim.Sup = IsNumericText(sup) ? ValSingle(sup) : 0;
    lim.OpzInf = m->CmbOpzLim[0]->currentIndex();
    lim.OpzSup = m->CmbOpzLim[1]->currentIndex();
    PosizioneInizio = StepTable::LimitaPosizioneInizio(Steps[0].Target, lim);
    AggiungiEventoTest(QStringLiteral("Input Start:") + clsPar::Formatta(PosizioneInizio, QStringLiteral("0.00")));
}

// Arrival means less than 1 away from the limited start position. At the ends of travel anything
// beyond also counts: with a start of 0 a position of -1.8 is accepted, and with 100 one of 101.5.
bool FrmStepResponse::InPosizioneInizio() const
{
    const float p = PosPercUnitaria();
    return std::fabs(p - PosizioneInizio) < 1 || (PosizioneInizio == 0 && p < 0) ||
           (PosizioneInizio == 100 && p > 100);
}

void FrmStepResponse::ScriviDebug(const QString& testo)
{
    FrmStepResponseDebug::instance()->Label1->setText(testo);
}

// Sends the start target as typed, while arrival is judged against the limited PosizioneInizio.
// UltimoTarget is set here so that the first step is measured from the start row.
void FrmStepResponse::MuoviAInizio()
{
    UltimoTarget = Steps[0].Target;
    frmMain::instance()->SendChar(StepTable::RichiestaInizio(Steps[0].Target));
    ScriviDebug(QStringLiteral("0"));
}

void FrmStepResponse::MuoviAStep(int i)
{
    const DatiStep& s = Steps[static_cast<size_t>(i)];
    // The request depends on the last target sent as well as on the new target and ramp, so
    // UltimoTarget has to follow each request that goes out.
    const QString r = StepTable::RichiestaStep(UltimoTarget, s.Target, s.Rampa);
    // A step to where the actuator was last sent has no distance: nothing
    // is sent and the step only holds for its time.
    if (!r.isEmpty()) {
        frmMain* m = frmMain::instance();
        if (m->m_ComDSP)
            m->m_ComDSP->Reset();
        m->SendChar(r);
        UltimoTarget = s.Target;
    }
    ScriviDebug(QString::number(i));
}

// ---- The run ----------------------------------------------------------------

bool FrmStepResponse::VerificaParametri()
{
    return LeggiTabellaStep();
}

// Locks the table before the checks and unlocks it if one fails: the test conditions, the table's
// contents, at least one step after the start row, and no run already under way.
bool FrmStepResponse::AvviaTest()
{
    CmdReset->show();
    AbilitaModificaParametri(false, false);
    bool ok = VerificaCondizioniTest() && LeggiTabellaStep();
    // A table of the start row alone has no step to move to.
    if (ok && NumeroStep < 2) {
        SegnalaErrore(QStringLiteral("Test parameters not defined"), kMsgCritical, QString(), false, false, true);
        ok = false;
    }
    if (!ok || FaseTest != 0) {
        AbilitaModificaParametri(true, false);
        CmdReset->hide();
        return false;
    }
    AvviaCiclo();
    // The counter is set here and not in AvviaCiclo, because RipetiCiclo also calls that and needs
    // the old count to add to.
    LbCycleCounter->setText(QStringLiteral("1"));
    LbCycleCounter->setVisible(CkCiclic->isChecked());
    return true;
}

// Begins one cycle, first or repeated, from the rows already in Steps. LimitaPosizioneInizio runs
// before the move so that phase 1 has its arrival value.
void FrmStepResponse::AvviaCiclo()
{
    ListEvents->clear();
    AggiungiEventoTest(QStringLiteral("Step Response Test Started"));
    LimitaPosizioneInizio();
    StepCorrente = 0;
    MuoviAInizio();
    AggiungiEventoTest(QStringLiteral("Moving to Start Position"));
    FaseTest = 1;
    Timer1->start();
    TipoTestAttivo = kStepResponse;
    frmMain* m = frmMain::instance();
    m->BloccaAttivaControlli(static_cast<int16_t>(m->CmbStatoServ->currentIndex()), frmMain::PasswordLevel());
    IstanteFase = Adesso();
    PosizioneInizioTest = PosPercUnitaria();
}

// Does one pass of the run without waiting; FaseTest and IstanteFase carry the progress to the
// next pass. Phase 1 moves to the start, 2 holds there, 3 records before the first step, 4 runs
// the steps, and 0 is idle.
void FrmStepResponse::CicloTest()
{
    const int64_t ora = Adesso();
    const int64_t trascorso = ora - IstanteFase;
    FrmGraf* g = FrmGraf::instance();
    switch (FaseTest) {
    case 1:
        if (InPosizioneInizio()) {
            FaseTest = 2;
            IstanteFase = ora;
            AggiungiEventoTest(QStringLiteral("Actuator Arrived in Start Position"));
            AggiungiEventoTest(QStringLiteral("Waiting"));
        }
        // Gives up when, after more than 10000 ms, the position is still within 1 of where the
        // cycle began; an actuator that has moved further goes on waiting. FaseTest is tested
        // again because the block above may just have set it to 2.
        if (FaseTest == 1 && std::fabs(PosPercUnitaria() - PosizioneInizioTest) < 1 && trascorso > 10000) {
            MsgBoxMessage(QStringLiteral("Actuator Unable to go to start position: Test Aborted"), kMsgCritical);
            GestisciEventoTest(this, kEvStop);
        }
        break;
    case 2:
        if (trascorso > StepTable::Millisecondi(Steps[0].Durata)) {
            g->CmdNormalView_Click();
            g->StartGrafico();
            g->Grafico->ZoomAll(DurataTest * 1000.0);
            FaseTest = 3;
            IstanteFase = ora;
            AggiornaIntestazioneTest(this);
        }
        break;
    case 3:
        // The graph runs for 2000 ms before the first move, so the recording also shows the
        // position ahead of step 1.
        if (trascorso > 2000) {
            StepCorrente = 1;
            MuoviAStep(1);
            AggiungiEventoTest(QStringLiteral("Moving to step ") + QString::number(1));
            g->ContinuaGrafico();
            FaseTest = 4;
            IstanteFase = ora;
        }
        break;
    case 4:
        // A step ends on time alone, not on arrival. With NumeroStep 3 the steps are 1 and 2; the
        // next increment gives 3, which is past the table, so the cycle ends.
        if (trascorso > StepTable::Millisecondi(Steps[static_cast<size_t>(StepCorrente)].Durata)) {
            IstanteFase = ora;
            ++StepCorrente;
            if (StepCorrente < NumeroStep) {
                MuoviAStep(StepCorrente);
                AggiungiEventoTest(QStringLiteral("Moving to step ") + QString::number(StepCorrente));
                g->ContinuaGrafico();
                IstanteFase = ora;
            } else if (CkCiclic->isChecked()) {
                RipetiCiclo();
            } else {
                // The phase goes to 0 and the graph stops before the analysis, which then reads a
                // finished recording.
                FaseTest = 0;
                g->StopGrafico();
                AggiungiEventoTest(QStringLiteral("Graph Stopped"));
                EseguiAnalisi();
                ScriviDebug(QStringLiteral("end"));
                GestisciEventoTest(this, kEvCompletato);
                IstanteFase = ora;
            }
        }
        break;
    default:
        break;
    }
    FrmStepResponseDebug::instance()->LbProcState->setText(QString::number(FaseTest));
}

void FrmStepResponse::FermaTest()
{
    TipoTestAttivo = 0;
    FaseTest = 0;
    FrmGraf::instance()->StopGrafico();
    AggiornaIntestazioneTest(this);
}

void FrmStepResponse::InterrompiTest()
{
    // The dispatcher logs the aborted line after this.
    FermaTest();
    MettiFuoriServizio();
    AbilitaModificaParametri(true, false);
    StatoTest = kNonAvviato;
    FaseTest = 0;
}

// Erases the results and starts the same rows again. The label itself stores the cycle count, so
// it is read back as a number and raised by one: 4 becomes 5.
void FrmStepResponse::RipetiCiclo()
{
    FrmGraf::instance()->StopGrafico();
    AggiungiEventoTest(QStringLiteral("Graph Stopped"));
    DeleteResults();
    FaseTest = 0;
    // The rows read at the first start; no new checks.
    AvviaCiclo();
    LbCycleCounter->setText(QString::number(LbCycleCounter->text().toInt() + 1));
}

void FrmStepResponse::MostraControlliSviluppo()
{
    FrmTestBase::MostraControlliSviluppo();
    CmdDebug->setVisible(InAmbienteSviluppo());
}

// ModificaAbilitata keeps the state for ApriMenuRiga and InizializzaTabella, which look at it
// later. The pointers are tested because they are null until the constructor has made them.
void FrmStepResponse::AbilitaModificaParametri(bool abilita, bool mostraModifica)
{
    FrmTestBase::AbilitaModificaParametri(abilita, mostraModifica);
    ModificaAbilitata = abilita;
    if (ucGrid1) {
        ucGrid1->setEditable(abilita);
        ucGrid1->setForeColor(abilita ? kNero : kGrigio);
    }
    if (CmdNew)
        CmdNew->setEnabled(abilita);
}

// Reports the wish to change parameters first, and opens the generator only if the test is then in
// the not started state. exec() blocks until the dialog closes, so gen is alive whenever its
// callback runs.
void FrmStepResponse::CmdNew_Click()
{
    GestisciEventoTest(this, kEvModifica);
    if (StatoTest != kNonAvviato)
        return;
    FrmStepGen gen(Generatore, this);
    gen.Genera = [this](const StepTable::Generatore& g) { StepGenerate(g); };
    gen.exec();
}

void FrmStepResponse::CmdHelp_Click()
{
    if (Legenda)
        Legenda->close();
    Legenda = new FrmLegenda;
    connect(Legenda, &QObject::destroyed, this, [this] { Legenda = nullptr; });
    Legenda->show();
}

// The new rows are built in a local list, so a refused question or a generator error leaves both
// the table and Generatore as they were.
void FrmStepResponse::StepGenerate(const StepTable::Generatore& g)
{
    if (ucGrid1->Rows() > 1 &&
        MsgBoxMessage(QStringLiteral("Overwrite Previous Test Configuration?"), kMsgQuestion) != kAnswerYes)
        return;
    std::vector<RigaTesti> righe;
    QString errore;
    if (!StepTable::GeneraStep(g, righe, errore)) {
        MsgBoxMessage(errore, kMsgCritical);
        return;
    }
    Generatore = g;
    ScriviTabella(righe);
}
