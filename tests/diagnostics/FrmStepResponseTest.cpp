// The step response window without a device: the table, its row menu, the
// generator, the test block, the start refusals and the results grid.
#include "../diagnostics/DiagnosticsFixture.h"
#include "ModalSupport.h"
#include "chart/FrmGraf.h"
#include "chart/clsGraph.h"
#include "common/ucGrid.h"
#include "platform/ChartPicture.h"
#include "diagnostics/FrmStepGen.h"
#include "diagnostics/FrmStepResponse.h"

#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextStream>

class StepResponseWindow : public DiagnosticsTest {
protected:
    void SetUp() override
    {
        DiagnosticsTest::SetUp();
        sr = FrmStepResponse::instance();
        Azzera(sr);
        sr->Generatore = StepTable::Generatore{};
        sr->ScriviTabella({});
        MsgBoxTest::Clear();
    }
    void TearDown() override
    {
        Azzera(sr);
        DiagnosticsTest::TearDown();
    }
    QStringList Colonna(int c) const
    {
        QStringList l;
        for (int r = 1; r <= sr->ucGrid1->Rows(); ++r)
            l << sr->ucGrid1->data(r, c);
        return l;
    }
    FrmStepResponse* sr = nullptr;
};

TEST_F(StepResponseWindow, IsTheStepResponseTestWindow)
{
    EXPECT_EQ(::Test::Finestra(1), sr);
    EXPECT_EQ(sr->windowTitle(), "Step Response Diagnostic");
    EXPECT_EQ(sr->SSTab1->tabText(1), "Analysis");
    EXPECT_TRUE(sr->SSTab1->isTabVisible(1));
    EXPECT_EQ(sr->ucGrid1->data(0, 1), " Target Point [%]");
    EXPECT_EQ(sr->ucGrid1->data(0, 3), " Wait Time [sec]");
    EXPECT_EQ(sr->CmdNew->toolTip(), "New Test Configuration");
}

TEST_F(StepResponseWindow, GeneratorFillsTheTableAndAsksBeforeOverwriting)
{
    sr->StepGenerate(StepTable::Generatore{});
    EXPECT_EQ(Colonna(1).join(' '), "0.00 10.00 20.00 30.00 40.00 50.00 60.00 70.00 80.00 90.00 100.00");
    EXPECT_EQ(sr->ucGrid1->data(1, 0), " Start Pos. ");
    EXPECT_EQ(sr->ucGrid1->data(11, 0), " Step 10");
    EXPECT_EQ(sr->ucGrid1->data(1, 2), "--");
    StepTable::Generatore g;
    g.NSteps = "2";
    MsgBoxTest::QueueAnswer(kAnswerNo);
    sr->StepGenerate(g);
    EXPECT_EQ(sr->ucGrid1->Rows(), 11) << "No leaves the table";
    MsgBoxTest::QueueAnswer(kAnswerYes);
    sr->StepGenerate(g);
    EXPECT_EQ(Colonna(1).join(' '), "0.00 50.00 100.00");
    EXPECT_TRUE(Messages().contains("Overwrite Previous Test Configuration?"));

    // The generator window hands its boxes over and hides.
    FrmStepGen gen(sr->Generatore, sr);
    EXPECT_EQ(gen.windowTitle(), "Automatic Step Generation");
    EXPECT_EQ(gen.TNSteps->text(), "2");
    EXPECT_EQ(gen.TCollTime->text(), "5.00");
    gen.TNSteps->setText("4");
    gen.TStartPos->setText("20");
    gen.TEndPos->setText("60");
    gen.Genera = [this](const StepTable::Generatore& v) { sr->StepGenerate(v); };
    MsgBoxTest::QueueAnswer(kAnswerYes);
    gen.CmdStepGenerate_Click();
    EXPECT_FALSE(gen.isVisible());
    EXPECT_EQ(Colonna(1).join(' '), "20.00 30.00 40.00 50.00 60.00");
}

TEST_F(StepResponseWindow, TestBlockRoundTripsThroughTheWindow)
{
    StepTable::Generatore g;
    g.NSteps = "3";
    g.Rampa = "1.50";
    g.Attesa = "2.00";
    g.Inizio = "20";
    g.Fine = "80";
    sr->StepGenerate(g);
    ASSERT_TRUE(sr->LeggiTabellaStep());
    QString file;
    {
        QTextStream out(&file);
        sr->ScriviDatiTest(out);
    }
    const std::vector<RigaTesti> prima = sr->RigheTabella();
    sr->Generatore = StepTable::Generatore{};
    MsgBoxTest::QueueAnswer(kAnswerYes);
    sr->StepGenerate(StepTable::Generatore{});
    QTextStream in(&file);
    int32_t tipo = 0;
    sr->CaricaDatiTest(in, tipo);
    EXPECT_EQ(tipo, 1);
    EXPECT_EQ(sr->RigheTabella(), prima);
    EXPECT_EQ(sr->Generatore.NSteps, "3");
    EXPECT_EQ(sr->Generatore.Rampa, "1.50");
    EXPECT_EQ(sr->Generatore.Attesa, "2.00");
    EXPECT_EQ(sr->ucGrid1->data(4, 0), " Step 3");
}

TEST_F(StepResponseWindow, RowMenuOffersTheEntriesOfTheRow)
{
    sr->ApriMenuRiga(0, false);
    EXPECT_TRUE(sr->MnuRAdd->isVisible()) << "the start row alone: Add";
    EXPECT_FALSE(sr->MnuRInsert->isVisible());
    sr->ScriviTabella({{"0", "--", "1"}, {"10", "0", "1"}, {"20", "0", "1"}});
    sr->ApriMenuRiga(3, false);
    EXPECT_TRUE(sr->MnuRInsert->isVisible());
    EXPECT_TRUE(sr->MnuRDelete->isVisible());
    EXPECT_TRUE(sr->MnuRAdd->isVisible());
    sr->ApriMenuRiga(2, false);
    EXPECT_FALSE(sr->MnuRAdd->isVisible());
    sr->MnuRInsert->trigger();
    EXPECT_EQ(sr->ucGrid1->Rows(), 4);
    EXPECT_EQ(sr->ucGrid1->data(4, 0), " Step 3");
    EXPECT_EQ(Colonna(1).join('|'), "0||10|20") << Colonna(1).join('|').toStdString();
}

TEST_F(StepResponseWindow, AnalysisWithoutRecordingShowsPlaceholdersInAFreshGrid)
{
    sr->ScriviTabella({{"0", "--", "1"}, {"50", "0", "1"}, {"20", "0", "1"}});
    FrmGraf::instance()->AssicuraGrafico();
    FrmGraf::instance()->Grafico->CurveSet(0).Clear();
    sr->EseguiAnalisi();
    ASSERT_EQ(sr->ucGrid2->Rows(), 2);
    EXPECT_EQ(sr->ucGrid2->data(1, 0).trimmed(), "Step 1");
    for (int c = 2; c <= 9; ++c)
        EXPECT_EQ(sr->ucGrid2->data(2, c), "-- ") << c;
    sr->ScriviTabella({{"0", "--", "1"}, {"50", "0", "1"}});
    sr->EseguiAnalisi();
    EXPECT_EQ(sr->ucGrid2->Rows(), 1) << "rebuilt, nothing left of the earlier run";
}

TEST_F(StepResponseWindow, AnalysisTargetsFollowTheLimitsRecordedWithTheGraph)
{
    FrmGraf* g = FrmGraf::instance();
    sr->ScriviTabella({{"50", "--", "1"}, {"95", "0", "1"}, {"5", "0", "1"}, {"120", "0", "1"}, {"-5", "0", "1"}});
    ASSERT_TRUE(sr->LeggiTabellaStep());
    const auto targets = [&] {
        QStringList l;
        for (int i = 0; i < sr->NumeroStep; ++i)
            l << QString::number(sr->Steps[static_cast<size_t>(i)].TargetAnalisi);
        return l.join(' ');
    };
    struct Caso {
        float inf, sup;
        int16_t opzInf, opzSup;
        const char* attesi;
    };
    // Low limit 10 % and high limit 90 %, in hundredths as recorded; mode 1
    // stops at the limit, modes 2 and 3 cut off to the end of travel, mode
    // 0 leaves the target as typed, even beyond 0..100.
    const Caso casi[] = {{1000, 9000, 1, 1, "50 90 10 90 10"},
                         {1000, 9000, 2, 3, "50 100 0 100 0"},
                         {1000, 9000, 0, 0, "50 95 5 120 -5"}};
    for (const Caso& c : casi) {
        g->m_LimInf = c.inf;
        g->m_LimSup = c.sup;
        g->m_optionInf = c.opzInf;
        g->m_optionSup = c.opzSup;
        sr->CalcolaTargetAnalisi();
        EXPECT_EQ(targets(), c.attesi) << c.opzInf << "/" << c.opzSup;
    }
    g->m_LimInf = g->m_LimSup = 0;
    g->m_optionInf = g->m_optionSup = 0;
}

TEST_F(StepResponseWindow, StepZoomFollowsTheInvertedPositionAxis)
{
    // A step down from 80 % to 60 % at 1 s: shown from 81 % to 55 %, and
    // from 45 % to 19 % when the trend shows 0 % at the top.
    FrmGraf* g = FrmGraf::instance();
    clsGraph& grafico = g->AssicuraGrafico();
    grafico.CurveSet(0).Clear();
    for (int t = 0; t < 4000; t += 20) {
        std::array<int32_t, 11> v{};
        v[0] = t;
        v[1] = v[2] = t < 1000 ? 8000 : 6000;
        grafico.AddPoint(v, 0);
    }
    sr->ScriviTabella({{"80", "--", "1"}, {"60", "0", "2"}});
    ASSERT_TRUE(sr->LeggiTabellaStep());
    sr->CalcolaTargetAnalisi();
    for (const bool invertito : {false, true}) {
        g->CkInverted->setChecked(invertito);
        grafico.ZoomAll(4000);
        sr->ZoomSuStep(1);
        const ChartPicture* p = grafico.Picture();
        EXPECT_DOUBLE_EQ(p->ScaleTop(), invertito ? 4500 : 8100);
        EXPECT_DOUBLE_EQ(p->ScaleTop() + p->ScaleHeight(), invertito ? 1900 : 5500);
        EXPECT_DOUBLE_EQ(p->ScaleLeft(), 1000 - 1800) << "2 s at least, 0.9 of it before the step";
    }
    g->CkInverted->setChecked(false);
    grafico.CurveSet(0).Clear();
}

TEST_F(StepResponseWindow, ResultsGridWritesEveryRequestAndNoSignOnAZeroValue)
{
    // A step to -5 % that the actuator already holds, then a step to 10 %
    // that it never follows: the gains are -0 and -6 / 1500, both shown as
    // 0.00, and the negative request is written like any other.
    FrmGraf* g = FrmGraf::instance();
    clsGraph& grafico = g->AssicuraGrafico();
    grafico.CurveSet(0).Clear();
    g->m_LimInf = g->m_LimSup = 0;
    g->m_optionInf = g->m_optionSup = 0;
    for (int t = 0; t < 6000; t += 20) {
        std::array<int32_t, 11> v{};
        v[0] = t;
        v[1] = t < 3000 ? -500 : -506;
        v[2] = t < 3000 ? -500 : 1000;
        grafico.AddPoint(v, 0);
    }
    sr->m_BandaMorta = 50;
    sr->ScriviTabella({{"0", "--", "1"}, {"-5", "0", "3"}, {"10", "0", "3"}});
    sr->EseguiAnalisi();
    ASSERT_EQ(sr->ucGrid2->Rows(), 2);
    const auto riga = [this](int r) {
        QStringList l;
        for (int c = 1; c <= 9; ++c)
            l << sr->ucGrid2->data(r, c);
        return l;
    };
    EXPECT_EQ(riga(1), (QStringList{"-5.0 ", "-- ", "-- ", "-- ", "-- ", "0.00 ", "0.00 ", "-5.00   At   0.00 ",
                                    "0.00 "}));
    EXPECT_EQ(riga(2), (QStringList{"10.0 ", "-- ", "-- ", "-- ", "-- ", "0.00 ", "15.06 ", "-5.06   At   0.00 ",
                                    "0.00 "}));
    grafico.CurveSet(0).Clear();
}

namespace {

// Dark pixels of a rectangle of a grid's picture: text, never a grid line or
// a fill.
int Inchiostro(const QImage& img, const QRect& r)
{
    int n = 0;
    for (int y = std::max(0, r.top()); y <= std::min(img.height() - 1, r.bottom()); ++y)
        for (int x = std::max(0, r.left()); x <= std::min(img.width() - 1, r.right()); ++x)
            n += qGray(img.pixel(x, y)) < 128;
    return n;
}

} // namespace

// Two steps of 10 % that the valve follows 200 ms late and holds: every
// result of the two rows, the settled value with its time and the gain
// included, is drawn inside the grid at the window's opening size; narrowed
// so that the settled value's column crosses the grid's right edge, that
// cell still shows its text, cut at the edge.
TEST_F(StepResponseWindow, AnalysisTabShowsEveryResultAndACutCellItsText)
{
    Registra(450, [](int i) {
        const int t = i * 20;
        auto livello = [](int tempo) { return tempo < 3000 ? 0 : tempo < 6000 ? 1000 : 2000; };
        return std::array<int32_t, 11>{t, livello(t - 200), livello(t)};
    });
    sr->m_BandaMorta = 50;
    sr->ScriviTabella({{"0", "--", "1"}, {"10", "0", "3"}, {"20", "0", "3"}});
    sr->EseguiAnalisi();
    ucGrid* g = sr->ucGrid2;
    ASSERT_EQ(g->Rows(), 2);
    EXPECT_TRUE(g->data(2, 8).startsWith(QStringLiteral("20.00   At   "))) << g->data(2, 8).toStdString();
    EXPECT_EQ(g->data(2, 9), QStringLiteral("1.00 "));

    sr->show();
    sr->SSTab1->setCurrentWidget(sr->PaginaAnalisi);
    QCoreApplication::processEvents();
    ASSERT_EQ(sr->size(), QSize(760, 520)) << "the window's opening size";
    // The cells of row 2, left to right, in the grid's own picture.
    auto celle = [g] {
        std::vector<QRect> r;
        int x = 0;
        const int y = g->FldHeight(0, 0) + g->FldHeight(1, 0);
        for (int c = 0; c <= 9; ++c) {
            r.emplace_back(x + 2, y + 2, g->FldWidth(0, c) - 4, g->FldHeight(2, 0) - 4);
            x += g->FldWidth(0, c);
        }
        return r;
    };
    // What the grid shows lies left of its vertical scroll bar.
    auto visibile = [g] {
        for (const QScrollBar* b : g->findChildren<QScrollBar*>())
            if (b->orientation() == Qt::Vertical)
                return b->x() - 1;
        return g->width() - 1;
    };
    QImage img = g->grab().toImage();
    for (int c = 0; c <= 9; ++c) {
        const QRect r = celle()[static_cast<size_t>(c)];
        EXPECT_LE(r.right(), visibile()) << c << " shown whole";
        EXPECT_GT(Inchiostro(img, r), 10) << c;
    }

    // Narrowed until the settled value's column crosses the right edge
    // halfway.
    const QRect r8 = celle()[8];
    sr->resize(sr->width() - (visibile() - (r8.left() + r8.width() / 2)), sr->height());
    QCoreApplication::processEvents();
    img = g->grab().toImage();
    const int bordo = visibile();
    ASSERT_GT(bordo, r8.left() + 10);
    ASSERT_LT(bordo, r8.right() - 10) << "the column crosses the edge";
    EXPECT_GT(Inchiostro(img, QRect(r8.left(), r8.top(), bordo - r8.left(), r8.height())), 10);
    sr->resize(760, 520);
}

TEST_F(StepResponseWindow, ATypedTableIsSavedAsTypedWithoutARangeCheck)
{
    // Typed cell by cell: a target beyond the travel, a negative one, waits
    // and ramps far above the generator's 100 s.
    const std::vector<RigaTesti> righe{{"0", "--", "250"}, {"400", "150", "36000"}, {"-12.5", "0", "2"}};
    sr->ScriviTabella({{"", "", ""}, {"", "", ""}, {"", "", ""}});
    for (int r = 1; r <= 3; ++r)
        for (int c = 1; c <= 3; ++c)
            sr->ucGrid1->setData(r, c, righe[static_cast<size_t>(r - 1)][static_cast<size_t>(c - 1)]);
    QTemporaryDir dir;
    const QString path = dir.filePath("typed.txt");
    {
        UtenteFile utente({path});
        sr->CmdSave->click();
        EXPECT_TRUE(utente.Restanti().isEmpty());
    }
    EXPECT_TRUE(Messages().isEmpty()) << Messages().join('|').toStdString();
    EXPECT_EQ(sr->NumeroStep, 3);
    EXPECT_EQ(::Test::DurataTest, 5 + 250 + 36150 + 2);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().contains("#STEP= 0 0 -- 250\r\n#STEP= 1 400 150 36000\r\n#STEP= 2 -12.5 0 2\r\n"));
}
