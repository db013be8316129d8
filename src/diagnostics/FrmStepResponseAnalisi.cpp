/*
 * Turns a recording into results and writes them out. EseguiAnalisi reads the table and the
 * graph's points, passes them to the Analisi object and fills ucGrid2, whose row k holds step k.
 * The copy command and the result tables of the report read that grid, not the Analisi object, so
 * it has to be filled before they run. A loaded graph file goes the same way: its results are
 * calculated again from the table and the points.
 */
#include "chart/FrmGraf.h"
#include "chart/clsGraph.h"
#include "platform/ChartPicture.h"
#include "common/ucGrid.h"
#include "diagnostics/FrmRtf.h"
#include "diagnostics/Test.h"
#include "diagnostics/FrmStepResponse.h"

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <algorithm>

using namespace Test;

// ---- Analysis and the results grid ------------------------------------------

std::vector<PuntoStep> FrmStepResponse::PuntiRegistrati()
{
    std::vector<PuntoStep> punti;
    clsGraph* g = FrmGraf::instance()->Grafico;
    if (!g)
        return punti;
    g->SaveIndexPoint();
    std::array<int32_t, 16> v{};
    uint8_t colore = 0;
    for (bool primo = true; g->GetNextPoint(primo, v, colore, 0); primo = false)
        punti.push_back(PuntoStep{v[0], v[1], v[2]});
    g->ResetIndexPoint();
    return punti;
}

void FrmStepResponse::EseguiAnalisi()
{
    PulisciAnalisi(false);
    if (!LeggiTabellaStep())
        return;
    CalcolaTargetAnalisi();
    AggiungiEventoTest(QStringLiteral("Analizing results"));
    // Entry 0 is the start position, so a target's index equals its step number. Each entry
    // carries the typed target and the one adjusted to the recorded travel limits.
    std::vector<TargetStep> targets;
    for (int i = 0; i < NumeroStep; ++i)
        targets.push_back(TargetStep{Steps[static_cast<size_t>(i)].Target, Steps[static_cast<size_t>(i)].TargetAnalisi});
    // Every slot is reset by the analysis, and the grid is rebuilt from the
    // slots whatever the outcome, so nothing of an earlier run is shown.
    Analisi.EseguiAnalisi(PuntiRegistrati(), targets, m_BandaMorta);
    MostraRisultati();
}

void FrmStepResponse::PulisciAnalisi(bool bMsgTrCurve)
{
    ucGrid2->setRows(1);
    TMsgTCurve->setVisible(bMsgTrCurve);
}

void FrmStepResponse::MostraRisultati()
{
    ucGrid2->setAutoRedraw(false);
    ucGrid2->setAutoAddNextRow(false);
    ucGrid2->setRows(1);
    ucGrid2->setCols(9);
    ucGrid2->setRowFixedData(0);
    ucGrid2->setEditable(false);
    ucGrid2->setSizable(false);
    const int larghezze[] = {60, 70, 70, 60, 60, 65, 70, 60, 100, 40};
    const QStringList titoli = AnalisiStepResponse::Titoli();
    for (int c = 0; c <= 9; ++c) {
        ucGrid2->setFldWidth(0, c, larghezze[c]);
        if (c > 0)
            ucGrid2->setData(0, c, titoli.value(c));
    }
    // With NumeroStep 4, steps 1 to 3 fill three rows: row 1 is there from setRows(1), so AddRow
    // runs twice. value() gives an empty text if a list is short.
    for (int k = 1; k < NumeroStep; ++k) {
        if (k > 1)
            ucGrid2->AddRow();
        const QStringList celle = AnalisiStepResponse::CelleRiga(k, Analisi.Risultati[static_cast<size_t>(k)]);
        ucGrid2->setData(k, 0, celle.value(0));
        ucGrid2->setFldAlign(k, 0, 0);
        for (int c = 1; c <= 9; ++c) {
            ucGrid2->setData(k, c, celle.value(c));
            ucGrid2->setFldAlign(k, c, 1);
        }
    }
    // Each column as wide as its title and results need, no wider: the
    // results are short, so the whole table fits more often than with the
    // widths above, and a wider font still shows every text whole.
    for (int c = 0; c <= 9; ++c)
        ucGrid2->AdattaAlTesto(c);
    ucGrid2->setAutoRedraw(true);
    ucGrid2->Redraw();
}

void FrmStepResponse::CopiaRisultati()
{
    // The results grid as tab-separated text.
    QString testo;
    for (int r = 0; r <= ucGrid2->Rows(); ++r) {
        QStringList riga;
        for (int c = 0; c <= 9; ++c)
            riga << ucGrid2->data(r, c).trimmed();
        testo += riga.join(QLatin1Char('\t')) + QLatin1Char('\n');
    }
    QApplication::clipboard()->setText(testo);
}

void FrmStepResponse::DeleteResults()
{
    // The base version is named in full because this class overrides CancellaRisultati to call
    // DeleteResults; a plain call would recurse without end.
    FrmTestBase::CancellaRisultati();
    PulisciAnalisi(false);
    AggiungiEventoTest(QStringLiteral("Test Results Erased"));
}

// ---- The test block of the graph file ------------------------------------------

void FrmStepResponse::ScriviDatiTest(QTextStream& file)
{
    std::vector<RigaTesti> righe = RigheTabella();
    // Only the rows counted in NumeroStep are written: 6 rows in the grid with NumeroStep 4 give
    // the first 4. The minimum keeps resize from adding empty rows.
    righe.resize(std::min<size_t>(righe.size(), static_cast<size_t>(std::max<int16_t>(NumeroStep, 0))));
    StepTable::ScriviBlocco(file, Generatore, righe);
}

void FrmStepResponse::CaricaDatiTest(QTextStream& file, int32_t& tipoTrovato)
{
    ucGrid1->setAutoRedraw(false);
    DeleteResults();
    // The block is read into copies, and Generatore and the table take them only if the type found
    // is this test's; otherwise the table is reset. The caller gets the type either way.
    StepTable::Generatore g = Generatore;
    std::vector<RigaTesti> righe;
    int32_t tipo = 0;
    StepTable::LeggiBlocco(file, g, righe, tipo);
    tipoTrovato = tipo;
    if (tipo == TipoTest()) {
        Generatore = g;
        ScriviTabella(righe);
    } else {
        // ScriviTabella turns redrawing back on itself; this branch has to do it here.
        InizializzaTabella();
        ucGrid1->setAutoRedraw(true);
        ucGrid1->Redraw();
    }
}

// The analysis works on the table and the recorded points, so it waits until the base class
// reports a successful load.
bool FrmStepResponse::CaricaTest()
{
    if (!FrmTestBase::CaricaTest())
        return false;
    EseguiAnalisi();
    return true;
}

// ---- The report -------------------------------------------------------------

void FrmStepResponse::Tabella(const StepTable::Tabella& t)
{
    RtfWriter& w = FrmRtf::instance()->RText;
    // A gap of 40 twips each side of a cell's text and the rows 30 twips
    // left of the margin, so that "(Start)" fits its narrow first cell on
    // one line.
    const GeometriaRigaRtf geometria{40, -30};
    w.RigaTabella(t.Intestazione, t.Larghezze, false, geometria);
    for (const QStringList& r : t.Righe)
        w.RigaTabella(r, t.Larghezze, false, geometria);
}

void FrmStepResponse::TabellaSteps()
{
    Tabella(StepTable::TabellaSteps(Steps, NumeroStep));
}

void FrmStepResponse::TabellaSingoloRisultato(int16_t nstep)
{
    QStringList celle;
    for (int c = 0; c <= 9; ++c)
        celle << ucGrid2->data(nstep, c);
    Tabella(StepTable::TabellaSingoloRisultato(celle));
}

void FrmStepResponse::TabellaRisultati()
{
    // The empty entry at 0 keeps the list index equal to the step number.
    std::vector<QStringList> celle(1);
    for (int k = 1; k < NumeroStep && k <= ucGrid2->Rows(); ++k) {
        QStringList riga;
        for (int c = 0; c <= 9; ++c)
            riga << ucGrid2->data(k, c);
        celle.push_back(riga);
    }
    Tabella(StepTable::TabellaRisultati(celle));
}

void FrmStepResponse::ZoomSuStep(int16_t nStepReq)
{
    // Step 0, the start position, is a valid request. A number outside 0 to NumeroStep - 1, or a
    // missing graph, leaves the view as it is.
    FrmGraf* g = FrmGraf::instance();
    if (!g->Grafico || nStepReq < 0 || nStepReq >= NumeroStep)
        return;
    StepTable::Finestra f = StepTable::FinestraStep(PuntiRegistrati(), Steps, nStepReq, g->CkInverted->isChecked());
    g->Grafico->ZoomFinestra(f.Xmin, f.Top, f.Xmax, f.Bottom, false);
    g->Grafico->RefreshView();
}

// The main graph is placed before the step blocks because ZoomSuStep changes the view for each
// step's picture.
bool FrmStepResponse::SaveTestReport(const QString& path, QString* errore)
{
    FrmRtf* r = FrmRtf::instance();
    InizioReport();
    QCoreApplication::processEvents();
    TabellaSteps();
    r->RText.InterruzionePagina();
    r->Testo(QStringLiteral("Main Graph:\r\n\r\n\r\n"));
    r->Immagine(true, 30000);
    r->RText.InterruzionePagina();
    // Two steps share a page: the second gets blank lines above it and a page break below. With 5
    // steps the breaks come after 2 and 4, and the test behind the loop adds the one after step 5.
    int blocco = 0;
    for (int n = 1; n < NumeroStep; ++n) {
        ++blocco;
        r->RText.Grassetto(true);
        if (blocco % 2 == 0)
            r->Testo(QStringLiteral("\r\n\r\n\r\n\r\n\r\n"));
        r->Testo(QStringLiteral("Step Nr.  ") + QString::number(n) + QStringLiteral("\r\n\r\n"));
        r->RText.Grassetto(false);
        TabellaSingoloRisultato(static_cast<int16_t>(n));
        r->Testo(QStringLiteral("\r\n"));
        ZoomSuStep(static_cast<int16_t>(n));
        r->Immagine(false);
        if (blocco % 2 == 0)
            r->RText.InterruzionePagina();
    }
    if (blocco % 2 == 1)
        r->RText.InterruzionePagina();
    r->Formato(RtfWriter::Allinea::Centro, true, 12);
    r->Testo(QStringLiteral("Results Table\r\n"));
    r->Formato(RtfWriter::Allinea::Sinistra, false, 8);
    r->Testo(QStringLiteral("\r\n\r\n\r\n"));
    TabellaRisultati();
    r->Testo(QStringLiteral("\r\n"));
    return r->Salva(path, errore);
}
