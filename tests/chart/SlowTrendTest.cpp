// The main window's slow trend: set-up, sampling of the live values, the
// tab's controls and the travel-limit reference lines.
#include "CaptionInk.h"
#include "ChartFixture.h"
#include "advanced/FrmAdvanced.h"
#include "chart/SlowTrend.h"
#include "chart/clsGraph.h"
#include "common/General.h"
#include "common/Messages.h"
#include "mainwindow/frmMain.h"
#include "platform/ChartPicture.h"
#include "platform/PictureBox.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QSignalBlocker>
#include <gtest/gtest.h>
#include <vector>

namespace {

// The clock the samples are timed by, in milliseconds. It stands still until a test moves it, so
// sample times can be compared exactly.
int32_t g_tick = 1000;
int32_t Tick()
{
    return g_tick;
}

// Fills a box that is still empty. The boxes belong to the window instance and may already hold
// their items from an earlier test; adding them again would leave duplicates.
void Riempi(QComboBox* box, const QStringList& items)
{
    if (box->count() == 0)
        box->addItems(items);
}

// The state under test lives outside the fixture, in General, SlowGraph and the window instance,
// so it is put back both before and after a test. SetUp leaves a chart that is not yet set up: a
// test picks its system type and pressure factor first and then calls AvviaSlowGraph, which reads
// them.
class SlowTrend : public ::testing::Test {
protected:
    void SetUp() override
    {
        General::Reset();
        MsgBoxTest::Enable();
        SlowGraph::Reset();
        SlowGraph::TickPerTest = &Tick;
        g_tick = 1000;
        // 1 is a pneumatic system, 2 a hydraulic one and 0 none chosen yet. The pressure factor
        // goes with it: the tests use 100 raw units per bar for type 1 and 10 for type 2.
        General::TipoAppli = 1;
        General::MCom = 0;
        General::FattorePressione = 100;
        General::VersioneDSP = 510;
        m->resize(1200, 800);
        for (QComboBox* box : m->CmbOpzLim)
            Riempi(box, {"Off", "Limit", "Cut Off", "Soft Cut Off"});
        Riempi(m->Cmb0Position, {"Stem In ", "Stem Out"});
        // No direction chosen yet. This has to come before the new chart is made, because a chart
        // that has once had a direction keeps its caption when the box goes back to -1.
        m->Cmb0Position->setCurrentIndex(-1);
        for (int i = 1; i <= 8; ++i)
            m->CkDraw[i]->setChecked(i <= 2);
        for (int i = 1; i <= 4; ++i)
            m->CkT[i]->setChecked(false);
        m->CkAllinea->setChecked(true);
        // Tab 0 is the graph tab, the one on which TimerGraf_Timer draws.
        m->SSTabMain->setCurrentIndex(0);
        // A chart of its own, after the boxes above have had their say.
        SlowGraph::NuovoGrafico();
    }

    void TearDown() override
    {
        // AvviaSlowGraph leaves both timers running. Left active, they could fire in a later test
        // that processes events and sample or draw behind its back.
        m->TimerGraf->stop();
        m->TimerGraf1->stop();
        SlowGraph::Reset();
        General::Reset();
        MsgBoxTest::Enable(false);
    }

    // Asks for the chart at each call instead of keeping a reference, so that it follows a test
    // which makes a new chart halfway through.
    clsGraph& g() { return SlowGraph::GraficoSlow(); }
    clsDataGraph& set() { return g().CurveSet(0); }

    // Every stored point of set 0 in the sample layout (X first).
    std::vector<std::array<int32_t, 11>> Punti()
    {
        std::vector<std::array<int32_t, 11>> out;
        std::array<int32_t, 11> v{};
        uint8_t colore = 0;
        // GetNextPoint goes on from a place kept outside this loop, and `first` restarts it. The
        // walk is bracketed by saving and resetting that place, so that reading the points in the
        // middle of a test does not disturb the chart.
        g().SaveIndexPoint();
        for (bool first = true; set().GetNextPoint(first, v, colore); first = false)
            out.push_back(v);
        g().ResetIndexPoint();
        return out;
    }

    frmMain* m = frmMain::instance();
};

TEST_F(SlowTrend, PneumaticSetUpOnTheHighSpeedLink)
{
    AvviaSlowGraph();
    ASSERT_TRUE(SlowGraph::SlowGraphIniziato);
    EXPECT_EQ(g().Picture(), m->PicCrv);
    EXPECT_EQ(set().NumCurve(), 10);
    // In milliseconds, for MCom 0; with MCom 1 the limit is 20000, as the hydraulic test below
    // expects.
    EXPECT_EQ(set().BreakTime(), 8000);
    ASSERT_EQ(m->CmbUmGraph->count(), 3);
    EXPECT_EQ(m->CmbUmGraph->itemText(0), "Position (%)");
    EXPECT_EQ(m->CmbUmGraph->itemText(1), "Pressure (bar)");
    EXPECT_EQ(m->CmbUmGraph->itemText(2), "Motor Steps");
    EXPECT_EQ(m->CmbUmGraph->currentIndex(), 0);
    EXPECT_EQ(g().CaptionY(), "Position (%)") << "no direction yet: the unit's own name";
    EXPECT_GE(m->PicCrv->ScaleWidth(), 60000);
    // Positions are in hundredths of a percent, so 10500 is 105 %. With the height of -11000 that
    // the view buttons restore, the plot runs from 105 % down to -5 %.
    EXPECT_EQ(m->PicCrv->ScaleTop(), 10500);
    EXPECT_EQ(m->CkDraw[6]->text(), "S.Motor");
    EXPECT_EQ(m->CkDraw[7]->text(), "Enc");
    EXPECT_TRUE(m->TimerGraf1->isActive());
    EXPECT_TRUE(m->TimerGraf->isActive());

    struct Atteso {
        const char* nome;
        int type;
        int16_t offset;
        double scala;
        bool shown;
    };
    // Curves are numbered from 1, so entry 0 is a filler. An offset of 5000 puts a value of zero
    // at half height, which leaves room for negative steps and pressure differences. The offset
    // and scale of curves 9 and 10 are not compared.
    const Atteso curve[11] = {{},
                              {"ActPosition", 0, 0, 1, true},
                              {"ReqPosition", 0, 0, 1, true},
                              {"PA", 0, 0, 1, false},
                              {"PB", 0, 0, 1, false},
                              {"PI", 0, 0, 1, false},
                              {"Step Motor", 0, 5000, 1, false},
                              {"Encoder", 0, 5000, 1, false},
                              {"Delta P", 1, 5000, 1, false},
                              {"", 3, 0, 0, true},
                              {"", 4, 0, 0, true}};
    for (int n = 1; n <= 10; ++n) {
        const DatiCurva& c = set().Curva(n);
        EXPECT_EQ(c.Name, curve[n].nome) << n;
        EXPECT_EQ(c.CurveType, curve[n].type) << n;
        EXPECT_EQ(c.Enabled, curve[n].shown) << n;
        if (n <= 8) {
            EXPECT_EQ(c.Offset, curve[n].offset) << n;
            EXPECT_DOUBLE_EQ(c.Scale, curve[n].scala) << n;
        }
    }
    // Delta P has no sample of its own: it names its two sources by curve number, 3 for PA and 4
    // for PB.
    EXPECT_EQ(set().Curva(8).Idx1, 3);
    EXPECT_EQ(set().Curva(8).Idx2, 4);
    // Curve colours hold red in the lowest byte and blue in the third, the reverse of a QRgb, so
    // 0xFF0000 is blue here.
    EXPECT_EQ(set().CurveColor(1), 0xFF0000u) << "blue, from PicColor(1)";
    EXPECT_EQ(set().CurveColor(2), 0x0000FFu) << "red, from PicColor(2)";

    // A later activation sets nothing up again.
    set().SetBreakTime(1);
    AvviaSlowGraph();
    EXPECT_EQ(set().BreakTime(), 1);
}

TEST_F(SlowTrend, HydraulicOverHartJoinsSamplesFurtherApart)
{
    General::TipoAppli = 2;
    General::MCom = 1;
    General::FattorePressione = 10;
    AvviaSlowGraph();
    EXPECT_EQ(set().BreakTime(), 20000);
    EXPECT_EQ(m->CkDraw[6]->text(), "PV1");
    EXPECT_EQ(m->CkDraw[7]->text(), "PV2");
    EXPECT_EQ(m->CmbUmGraph->itemText(2), "Prop Valve (mA)");
    for (int n : {6, 7}) {
        EXPECT_EQ(set().Curva(n).Name, "EV current");
        EXPECT_EQ(set().Curva(n).Offset, 0);
        // The factor turns a raw current into mA: 4095 x 0.7326 is 2999.997, so a full reading is
        // plotted at about 3000. The offset is 0, unlike the pneumatic curves 6 and 7, which start
        // from mid-chart.
        EXPECT_DOUBLE_EQ(set().Curva(n).Scale, 0.7326);
    }
}

TEST_F(SlowTrend, WithoutASystemTypeNothingIsSetUpAndTheButtonsAreHarmless)
{
    General::TipoAppli = 0;
    m->TBandaMorta->setText("0.75");
    AvviaSlowGraph();
    EXPECT_FALSE(SlowGraph::SlowGraphIniziato);
    EXPECT_FALSE(m->TimerGraf1->isActive());
    EXPECT_TRUE(m->TimerGraf->isActive());
    // The dead band is taken over even when the set-up is refused: 0.75 % becomes 75 hundredths,
    // both in the shared value and on curve 2, the requested position.
    EXPECT_DOUBLE_EQ(SlowGraph::BandaMortaSlow, 75);
    EXPECT_DOUBLE_EQ(set().Curva(2).DeadBand, 75);
    // Claims fresh values by hand, so that a sample could be taken if the missing system type did
    // not prevent it.
    m->PuntoGrafSlowDisponibile = true;
    m->TimerGraf1_Timer();
    EXPECT_EQ(set().NumPunti(), 0);
    // There is nothing to compare after these clicks or after the drawing call below; the test
    // passes if they return on a chart that was not set up.
    for (QPushButton* b : {m->CmdZall, m->CmdZallVert, m->cmdZoomIn, m->cmdZoomOut, m->CmdRefresh})
        b->click();
    m->TimerGraf_Timer();
}

// The pressure unit reads bar: the curves hold bar x FattorePressione.
TEST_F(SlowTrend, PressureReadoutsShowBar)
{
    struct Caso {
        int16_t tipo;
        int32_t fattore;
        double grezzo;
        const char* testo;
    };
    // Traced: 600 / 100 is 6.0 and 1234 / 100 is 12.34, shown as 12.3; with factor 10, 60 is shown
    // as 6 without a decimal and 1505 as 150.5.
    for (const Caso& c : {Caso{1, 100, 600, "6.0"}, Caso{1, 100, 1234, "12.3"}, Caso{2, 10, 60, "6"},
                          Caso{2, 10, 1505, "150.5"}}) {
        // AvviaSlowGraph sets a chart up once, so each case needs a new chart for its type and
        // factor to take effect.
        SlowGraph::Reset();
        SlowGraph::NuovoGrafico();
        General::TipoAppli = c.tipo;
        General::FattorePressione = c.fattore;
        AvviaSlowGraph();
        m->CmbUmGraph->setCurrentIndex(1);
        // The readout uses the decimal sign of the default locale, so the expected text is adapted
        // instead of assuming a point.
        EXPECT_EQ(g().UnitaSx().Testo(c.grezzo), QString::fromLatin1(c.testo).replace('.', QLocale().decimalPoint()))
            << c.tipo << " " << c.grezzo;
        // Back to the first unit, so that choosing 1 in the next round is a change again; Qt
        // signals a new index just when it differs from the old one.
        m->CmbUmGraph->setCurrentIndex(0);
    }
}

TEST_F(SlowTrend, StepMotorAtZeroLiesMidChartAndReadsZero)
{
    AvviaSlowGraph();
    m->CmbUmGraph->setCurrentIndex(2);
    const DatiCurva& c = set().Curva(6);
    // The same sum the chart makes for a stored value: 0 x 1 + 5000. The axis unit has to take the
    // offset off again, or a motor at rest would read 5000.
    const double plotted = 0 * c.Scale + c.Offset;
    EXPECT_EQ(plotted, 5000);
    EXPECT_EQ(g().UnitaSx().Testo(plotted), "0");
}

TEST_F(SlowTrend, SamplesTakeTheLiveValuesAndTheTimeSinceTheFirst)
{
    AvviaSlowGraph();
    FrmAdvanced* adv = FrmAdvanced::instance();
    m->PosPerc = 4320.5; // halves to even
    m->PosReq = 5000;
    m->PressA = 600;
    m->PressB = 200;
    m->PressI = 700.5;
    // The two readouts are text. The leading number is taken and the rest dropped, so this gives
    // 123, while "abc" has no number and gives 0.
    adv->TStepMotor->setText("123 steps");
    adv->TEncoder->setText("abc");
    // The two states share one word of the sample, the first four bits above the second: 1 x 16 +
    // 2 is the 18 expected below.
    m->StatoTripErr = 1;
    m->StatoTripHw = 2;
    m->ActualErr = 5;
    m->TBandaMorta->setText("0,50");

    // The flag says that new values have arrived since the last sample. The timer's method is
    // called directly, so the test does not depend on real time; it takes one sample and clears
    // the flag.
    m->PuntoGrafSlowDisponibile = true;
    m->TimerGraf1_Timer();
    EXPECT_FALSE(m->PuntoGrafSlowDisponibile);
    EXPECT_NE(g().GetStartTime(), 0) << "the start date is the first sample's";

    g_tick = 1750;
    m->PosPerc = -999999; // not received: sampled as it stands
    m->PuntoGrafSlowDisponibile = true;
    m->TimerGraf1_Timer();
    g_tick = 2000;
    m->TimerGraf1_Timer(); // no fresh values: no sample

    const auto p = Punti();
    ASSERT_EQ(p.size(), 2u);
    // X, positions, PA, PB, PI, step motor, encoder, trip word, error.
    const std::array<int32_t, 10> first{0, 4320, 5000, 600, 200, 700, 123, 0, 18, 5};
    for (size_t i = 0; i < first.size(); ++i)
        EXPECT_EQ(p[0][i], first[i]) << i;
    // Times count from the first sample: 1750 - 1000. The call at tick 2000 found the flag
    // cleared, which is why there are two points and not three.
    EXPECT_EQ(p[1][0], 750);
    EXPECT_EQ(p[1][1], -999999);
    EXPECT_DOUBLE_EQ(set().Curva(2).DeadBand, 50) << "read with a decimal comma";

    // Text that is no number counts as a dead band of 0, and the earlier 50 does not linger. It is
    // read at the next sample.
    m->TBandaMorta->setText("x");
    g_tick = 2500;
    m->PuntoGrafSlowDisponibile = true;
    m->TimerGraf1_Timer();
    EXPECT_DOUBLE_EQ(set().Curva(2).DeadBand, 0);
    // Still measured from the first sample, 2500 - 1000; the call that took no sample has not
    // moved the origin.
    EXPECT_EQ(Punti().back()[0], 1500);
}

TEST_F(SlowTrend, HydraulicSamplesTakeTheValveCurrents)
{
    General::TipoAppli = 2;
    General::FattorePressione = 10;
    AvviaSlowGraph();
    // Rounds to the even neighbour, here upwards to 2048, where 4320.5 above went down to 4320.
    // The raw value is stored; the scale of 0.7326 belongs to the curve and is not applied to the
    // sample.
    m->CorrentePEV1DSP = 2047.5;
    m->CorrentePEV2DSP = 1000;
    m->PuntoGrafSlowDisponibile = true;
    m->TimerGraf1_Timer();
    const auto p = Punti();
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(p[0][6], 2048);
    EXPECT_EQ(p[0][7], 1000);
}

TEST_F(SlowTrend, CurveSwitchesColoursAndTripLanes)
{
    AvviaSlowGraph();
    m->CkDraw[1]->setChecked(false);
    EXPECT_FALSE(set().CurveEnabled(1));
    m->CkDraw[5]->setCheckState(Qt::PartiallyChecked);
    m->CkDraw[3]->setChecked(true);
    EXPECT_TRUE(set().CurveEnabled(3));
    EXPECT_TRUE(set().CurveEnabled(5)) << "a grey box shows its curve";

    QPalette pal = m->PicColor[4]->palette();
    pal.setColor(QPalette::Window, QColor(10, 20, 30));
    m->PicColor[4]->setPalette(pal);
    m->CkT[2]->setChecked(true);
    // Red in the lowest byte, then green, then blue: 10 + 5120 + 1966080 = 1971210.
    EXPECT_EQ(set().CurveColor(4), 10u + 20u * 256 + 30u * 65536);
    // Each of these boxes covers two bits of the trip word, one in each group of four. Box 2
    // stands for 2 and 32, together 34; box 4 adds 8 and 128, which makes 170.
    EXPECT_EQ(SlowGraph::MaskTrip, 34);
    m->CkT[4]->setChecked(true);
    EXPECT_EQ(SlowGraph::MaskTrip, 34 | 8 | 128);
}

TEST_F(SlowTrend, AxisCaptionsFollowTheZeroPositionDirection)
{
    AvviaSlowGraph();
    m->Cmb0Position->setCurrentIndex(0);
    EXPECT_EQ(g().CaptionY(), "<-Stem In           Position (%)           Stem Out->");
    m->CmbUmGraph->setCurrentIndex(1);
    EXPECT_EQ(g().CaptionY(), "<-Stem In          Pressure (bar)          Stem Out->");
    m->Cmb0Position->setCurrentIndex(1);
    EXPECT_EQ(g().CaptionY(), "<-Stem Out         Pressure (bar)          Stem In-> ");
    m->CmbUmGraph->setCurrentIndex(2);
    EXPECT_EQ(g().CaptionY(), "<-Stem Out          Motor Steps            Stem In-> ");
    // "Stem In-> " carries a trailing blank so that it is as long as "Stem Out->"; both directions
    // then give 53 characters and the unit stays in the middle.
    EXPECT_EQ(g().CaptionY().size(), 53);
    // Losing the direction is not the same as not having had one: the last caption stays, and the
    // unit's bare name does not come back.
    m->Cmb0Position->setCurrentIndex(-1);
    EXPECT_EQ(g().CaptionY(), "<-Stem Out          Motor Steps            Stem In-> ") << "unchanged";
}

// At the main window's size on a 1280 x 720 screen the chart is short: the
// left labels it shows, read from the drawn picture, each stand whole on
// their own grid line, centred on it, touching no other, clear of one
// another and of the time labels in the view's last line; 0 % and 100 %
// are among them. The vertical caption beside it, all of it with
// the direction of each end, shows whole.
TEST_F(SlowTrend, OnALaptopScreenTheLeftLabelsStandApartAndWhole)
{
    m->show();
    m->resize(1280, 720 - 30);
    // Lets the new size reach the chart and the caption strip before anything is drawn on them.
    QCoreApplication::processEvents();
    AvviaSlowGraph();
    m->CmdZallVert->click();
    m->CmdRefresh->click();
    const QImage img = m->PicCrv->image();
    const QFontMetrics fm(m->PicCrv->font());
    // The test says something only where labels have to be left out. With a font 15 pixels high,
    // for example, the chart must be lower than 11 x 2 x 15 = 330 rows.
    ASSERT_LT(img.height(), 11 * 2 * fm.height()) << "a chart too tall for a label on every line";
    const std::vector<int> linee =
        ChartLabels::EtichetteSulleLoroLinee(img, 0, fm.horizontalAdvance(QStringLiteral(" 100.0%")), fm);
    ASSERT_GE(linee.size(), 3u);
    // The rows run from top to bottom, so the last one belongs to the lowest value.
    EXPECT_EQ(linee.back(), m->PicCrv->PixelY(0)) << "0 % labelled";
    EXPECT_EQ(linee.front(), m->PicCrv->PixelY(10000)) << "100 % labelled";

    // The caption, white on its gradient, reads whole: its ink ends inside
    // the strip at both ends.
    m->Cmb0Position->setCurrentIndex(0);
    ASSERT_EQ(g().CaptionY(), "<-Stem In           Position (%)           Stem Out->");
    const QImage striscia = m->picAsseY->image();
    int primaRiga = -1, ultimaRiga = -1;
    for (int y = 0; y < striscia.height(); ++y)
        for (int x = 0; x < striscia.width(); ++x) {
            const QColor c = striscia.pixelColor(x, y);
            // A threshold just under full white accepts slightly blended glyph pixels but not the
            // gradient behind them. The caption is drawn vertically, so its two ends are the first
            // and last rows with ink.
            if (c.red() >= 250 && c.green() >= 250 && c.blue() >= 250) {
                if (primaRiga < 0)
                    primaRiga = y;
                ultimaRiga = y;
            }
        }
    ASSERT_GE(primaRiga, 0) << "no caption";
    // Ink on the very first or last row would mean a caption cut off at the edge. The check on
    // half the height below rules out a fragment that merely sits inside the strip.
    EXPECT_GT(primaRiga, 0);
    EXPECT_LT(ultimaRiga, striscia.height() - 1);
    EXPECT_GT(ultimaRiga - primaRiga, striscia.height() / 2) << "the whole caption, not a part";
    // The window instance outlives the test, so it is hidden again.
    m->hide();
}

// Every caption of the left axis, of both system types, before the
// direction is known and in both directions, reads whole at the main
// window's size on a 1280 x 720 screen: with the fonts the program asks for
// ("Arial", a metric-compatible face where tools/setup has run) and, as on a
// machine that has only DejaVu, with DejaVu Sans in their place.
TEST_F(SlowTrend, EveryLeftCaptionReadsWholeOnALaptopScreen)
{
    struct Caso {
        int16_t tipo;
        int direzione; // Cmb0Position; -1 not known yet
        int unita;     // CmbUmGraph
        const char* didascalia;
    };
    // The order matters. Within a system type the rows without a direction come first, because a
    // chart that has had a direction no longer returns to the bare unit name.
    const Caso casi[] = {
        {1, -1, 0, "Position (%)"},
        {1, -1, 1, "Pressure (bar)"},
        {1, -1, 2, "Motor Steps"},
        {1, 0, 0, "<-Stem In           Position (%)           Stem Out->"},
        {1, 0, 1, "<-Stem In          Pressure (bar)          Stem Out->"},
        {1, 0, 2, "<-Stem In           Motor Steps            Stem Out->"},
        {1, 1, 0, "<-Stem Out          Position (%)           Stem In-> "},
        {1, 1, 1, "<-Stem Out         Pressure (bar)          Stem In-> "},
        {1, 1, 2, "<-Stem Out          Motor Steps            Stem In-> "},
        {2, -1, 0, "Position (%)"},
        {2, -1, 1, "Pressure (bar)"},
        {2, -1, 2, "Prop Valve (mA)"},
        {2, 0, 0, "<-Stem In           Position (%)           Stem Out->"},
        {2, 0, 1, "<-Stem In          Pressure (bar)          Stem Out->"},
        {2, 0, 2, "<-Stem In           Motor Steps            Stem Out->"},
        {2, 1, 0, "<-Stem Out          Position (%)           Stem In-> "},
        {2, 1, 1, "<-Stem Out         Pressure (bar)          Stem In-> "},
        {2, 1, 2, "<-Stem Out          Motor Steps            Stem In-> "},
    };
    m->show();
    m->resize(1280, 720 - 30);
    QCoreApplication::processEvents();
    const QFont programma = m->picAsseY->font();
    QFont soloDejaVu = programma;
    soloDejaVu.setFamily(QStringLiteral("DejaVu Sans"));
    for (const QFont& font : {programma, soloDejaVu}) {
        m->picAsseY->setFont(font);
        // Matches no row, so the first row under each font starts a new chart; otherwise the
        // second font would inherit the last direction of the first.
        int16_t tipo = 0;
        for (const Caso& c : casi) {
            SCOPED_TRACE(testing::Message() << font.family().toStdString() << ", type " << c.tipo << ", direction "
                                            << c.direzione << ", unit " << c.unita);
            // A new type needs a new chart, set up with the direction unknown. The type, the
            // factor and the direction box are therefore in place before AvviaSlowGraph is called.
            if (c.tipo != tipo) {
                tipo = c.tipo;
                SlowGraph::Reset();
                SlowGraph::NuovoGrafico();
                General::TipoAppli = tipo;
                General::FattorePressione = tipo == 1 ? 100 : 10;
                m->Cmb0Position->setCurrentIndex(-1);
                AvviaSlowGraph();
            }
            if (c.direzione >= 0)
                m->Cmb0Position->setCurrentIndex(c.direzione);
            m->CmbUmGraph->setCurrentIndex(c.unita);
            ASSERT_EQ(g().CaptionY(), c.didascalia);
            CaptionInk::LeggeIntera(m->picAsseY->image(), true, QString::fromLatin1(c.didascalia), font);
        }
    }
    // The font was changed on the shared window, so the program's own is put back for the tests
    // that follow.
    m->picAsseY->setFont(programma);
    m->hide();
}

TEST_F(SlowTrend, ViewButtons)
{
    AvviaSlowGraph();
    // Five samples 20 s apart, at 0, 20, 40, 60 and 80 s; the last step of the clock comes after
    // the last sample.
    for (int i = 0; i < 5; ++i) {
        m->PuntoGrafSlowDisponibile = true;
        m->TimerGraf1_Timer();
        g_tick += 20000;
    }
    m->CmdZall->click();
    const double w = m->PicCrv->ScaleWidth();
    EXPECT_GE(w, 80000);
    EXPECT_LT(w, 100000) << "the points span 80 s";
    m->cmdZoomIn->click();
    // One press divides the time span by 1.2 and the other multiplies it again: 84000 would become
    // 70000 and then 84000. The tolerance of 1 absorbs rounding.
    EXPECT_NEAR(m->PicCrv->ScaleWidth(), w / 1.2, 1);
    m->cmdZoomOut->click();
    EXPECT_NEAR(m->PicCrv->ScaleWidth(), w, 1);
    m->PicCrv->SetScaleTop(5000);
    m->CmdZallVert->click();
    EXPECT_EQ(m->PicCrv->ScaleTop(), 10500);
    // Negative because values grow upwards while rows grow downwards; the bottom edge is 10500 -
    // 11000 = -500.
    EXPECT_EQ(m->PicCrv->ScaleHeight(), -11000);
}

TEST_F(SlowTrend, TheDrawingTimerDrawsOnlyOnTheGraphTab)
{
    AvviaSlowGraph();
    m->PosPerc = 5000;
    m->PosReq = 2000; // apart, so that neither curve covers the other
    for (int i = 0; i < 3; ++i) {
        m->PuntoGrafSlowDisponibile = true;
        m->TimerGraf1_Timer();
        g_tick += 1000;
    }
    // Counts the pixels in the colour of curve 1. In a QRgb blue is the lowest byte, so the curve
    // colour 0xFF0000 is looked for as 0x0000FF, with the alpha byte masked off.
    auto blue = [&] {
        const QImage img = m->PicCrv->image();
        int n = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                n += (img.pixel(x, y) & 0xFFFFFF) == 0x0000FF;
        return n;
    };
    m->PicCrv->Cls();
    m->SSTabMain->setCurrentIndex(1);
    g().RefreshView();
    // Cleared again after RefreshView, so that blue pixels found below could come from the timer's
    // method alone.
    m->PicCrv->Cls();
    m->TimerGraf_Timer();
    EXPECT_EQ(blue(), 0);
    m->SSTabMain->setCurrentIndex(0);
    // Marks the set to be drawn again, since the view was refreshed while another tab was in
    // front.
    g().CurveSet(0).SetRefresh(true);
    m->TimerGraf_Timer();
    EXPECT_GT(blue(), 0) << "the actual position drawn in its colour";
}

TEST_F(SlowTrend, DrawnHistoryStaysAsPointsArriveAndLinesChange)
{
    m->PicCrv->resize(1000, 200);
    AvviaSlowGraph();
    auto red = [&] {
        const QImage img = m->PicCrv->image();
        int n = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                n += (img.pixel(x, y) & 0xFFFFFF) == 0xFF0000;
        return n;
    };
    // A rising requested position, a sample every 0.9 s, drawn as the
    // 200 ms timer does.
    auto campioni = [&](int count) {
        for (int i = 0; i < count; ++i) {
            m->PosReq += 50;
            m->PuntoGrafSlowDisponibile = true;
            m->TimerGraf1_Timer();
            m->TimerGraf_Timer();
            g_tick += 900;
        }
    };
    m->PosReq = 2000;
    campioni(10);
    const int dieci = red();
    campioni(30);
    const int quaranta = red();
    // Ten points make 9 segments and forty make 39, a little over four times as many. If a drawing
    // pass wiped the earlier ones, the count would not grow with them.
    EXPECT_GT(quaranta, dieci * 3) << "the earlier segments are still on the picture";
    // A new reference line redraws the grid, and the curves with it.
    m->CmbOpzLim[0]->setCurrentIndex(1);
    m->TSoftLimInf->setText("1");
    m->TimerGraf_Timer();
    EXPECT_GE(red(), quaranta - 10);
}

// ---- Reference lines ----

struct Lato {
    int opzione;
    const char* valore;
    bool limite;
    float posLimite;
    const char* etichetta;
    bool banda;
    float posBanda;
};

TEST_F(SlowTrend, ReferenceLinesFollowTheTravelControlFields)
{
    struct Caso {
        int32_t versione;
        const char* banda;
        Lato basso;
        Lato alto;
    };
    // The dead band lies inwards from its limit: 2.00 % and 0.50 % give 200 + 50 = 250 at the low
    // end, 98.00 % gives 9800 - 50 = 9750 at the high end. Its line is enabled for the two cut-off
    // options with version 510, but not with 427. Positions are worked out even for lines that are
    // off, and an empty field counts as 0.
    const Caso casi[] = {
        {510, "0.50", {1, "2.00", true, 200, "Limit", false, 250}, {2, "98.00", true, 9800, "CutOff", true, 9750}},
        {427, "0.50", {3, "5", true, 500, "SfCutOff", false, 550}, {2, "98.00", true, 9800, "CutOff", false, 9750}},
        {510, "0,25", {2, "", true, 0, "CutOff", true, 25}, {3, "90", true, 9000, "SfCutOff", true, 8975}},
        {510, "0.50", {0, "3", false, 300, "", false, 350}, {-1, "97", false, 9700, "", false, 9650}},
    };
    for (const Caso& c : casi) {
        // The version goes first, since the lines are worked out as the fields change.
        // AvviaSlowGraph is not needed: the chart from SetUp already holds the lines.
        General::VersioneDSP = c.versione;
        m->TBandaMorta->setText(c.banda);
        m->TSoftLimInf->setText(c.basso.valore);
        m->TSoftLimSup->setText(c.alto.valore);
        m->CmbOpzLim[0]->setCurrentIndex(c.basso.opzione);
        m->CmbOpzLim[1]->setCurrentIndex(c.alto.opzione);
        // Lines come in pairs: 0 and 1 are the low limit and its dead band, 2 and 3 the high ones.
        int linea = 0;
        for (const Lato& l : {c.basso, c.alto}) {
            const LineaRiferimento& lim = g().LineaOr(linea);
            const LineaRiferimento& band = g().LineaOr(linea + 1);
            EXPECT_FLOAT_EQ(lim.Valore, l.posLimite) << linea << " " << l.valore;
            EXPECT_EQ(lim.Etichetta, l.etichetta) << linea;
            EXPECT_EQ(lim.Abilitata, l.limite) << linea << " option " << l.opzione;
            EXPECT_FLOAT_EQ(band.Valore, l.posBanda) << linea + 1;
            EXPECT_TRUE(band.Etichetta.isEmpty());
            EXPECT_EQ(band.Abilitata, l.banda) << linea + 1 << " version " << c.versione;
            linea += 2;
        }
    }
}

TEST_F(SlowTrend, DeadBandChangeMovesOnlyTheDeadBandLine)
{
    m->CmbOpzLim[0]->setCurrentIndex(2);
    m->TSoftLimInf->setText("4");
    m->TBandaMorta->setText("0.5");
    EXPECT_FLOAT_EQ(g().LineaOr(1).Valore, 450);
    m->TBandaMorta->setText("1.5");
    EXPECT_FLOAT_EQ(g().LineaOr(0).Valore, 400);
    // 400 + 150: the line is placed from the limit again, not moved on from its old place at 450.
    EXPECT_FLOAT_EQ(g().LineaOr(1).Valore, 550);
    // Also while the program fills the fields.
    General::AggiornamentoInCorso = true;
    m->TSoftLimInf->setText("6");
    General::AggiornamentoInCorso = false;
    EXPECT_FLOAT_EQ(g().LineaOr(0).Valore, 600);
}

} // namespace
