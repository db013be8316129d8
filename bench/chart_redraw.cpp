// Full redraw of a chart view: both curve sets, 12 curves of a full
// 30000-point ring each, drawn by pixel column and drawn segment by segment.
// Prints both times and their ratio, and the cost of adding a point to an
// empty and to a full ring.
//
//   bench_chart_redraw [--demo file.png]
//
// With --demo it also renders a demo view (grid, two curve sets, a zoomed
// window with a zoom band being dragged) to the PNG file.
#include "chart/clsGraph.h"
#include "common/cLogo.h"
#include "platform/ChartPicture.h"
#include "platform/PictureBox.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QGridLayout>
#include <QLabel>
#include <QWidget>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

// Fills two twelve-curve sets with synthetic samples and times complete redraws of them in three
// drawing modes. Configura sets up the curves, Riempi adds the samples and AspettaFineArrivi runs
// the event loop until neither set reports drawing in progress; Ridisegno then takes the mean of
// repeated redraws. Demo goes through the same preparation but ends in a picture instead of
// figures. In both paths the chart is attached to its picture and the curves are configured before
// the points go in, and the wait comes before the first zoom.
constexpr int kPunti = 30000;

// The trend window's curve table: 7 sampled lines, two differences, trip
// bits, events and one more line.
void Configura(clsDataGraph& s, int set)
{
    s.SetNumCurve(12);
    s.SetTimeType(0);
    // Curves are numbered from 1, so entry 0 is a filler that the loop below does not read.
    const uint32_t colori[13] = {0,        0xFF0000, 0x0000FF, 0x00A000, 0xC08000, 0xFF00FF, 0x008080,
                                 0x808000, 0x0080FF, 0,        0,        0x404040, 0x800080};
    for (int n = 1; n <= 12; ++n) {
        s.SetCurveEnabled(n, true);
        s.SetCurveScale(n, 1.0);
        const uint32_t c = set == 0 ? colori[n] : 0x909090;
        s.SetCurveAdvancedColor(n, c, set == 0 ? 0x00C0FF : c);
    }
    s.SetCurveType(8, 1, 3, 4);
    s.SetCurveOffset(8, 2000);
    s.SetCurveType(9, 3, 0, 0);
    s.SetCurveType(10, 4, 0, 0);
    s.SetCurveType(11, 1, 1, 2);
    s.SetCurveOffset(11, 5000);
    s.SetCurveVisibleMask(0x0F);
    s.SetCurveDeadBand(2, 150);
}

// Samples depend on k and the set alone, so a second call adds the same points again, with times
// starting from 0. For 30000 points p[0] ends at 20 * 29999 = 599980, just inside the 600000 that
// the callers give to SetScale.
void Riempi(clsDataGraph& s, int set, int punti)
{
    std::vector<int32_t> p(11);
    const double fase = set == 0 ? 0 : 0.7;
    for (int k = 0; k < punti; ++k) {
        const double t = k / 1000.0;
        // The request swings by 3500 for 3000 points and by 2100 for the next 3000, so it jumps
        // where the factor changes: the data has sudden steps as well as smooth stretches.
        const double richiesta = 5000 + 3500 * std::sin(t * 0.9 + fase) * (k % 6000 < 3000 ? 1 : 0.6);
        p[0] = 20 * k;
        p[1] = static_cast<int32_t>(richiesta + 250 * std::sin(t * 7) - 200);
        p[2] = static_cast<int32_t>(richiesta);
        p[3] = static_cast<int32_t>(6500 + 900 * std::sin(t * 2.1 + fase) + (k * 7919LL) % 200);
        // The remainder is a repeatable ripple of 0 to 199, for example 129 at k = 1. The LL is
        // needed because 29999 * 104729 is about 3.1 billion, beyond a 32-bit int.
        p[4] = static_cast<int32_t>(4200 + 700 * std::cos(t * 1.7 + fase) + (k * 104729LL) % 200);
        p[5] = static_cast<int32_t>(1800 + 300 * std::sin(t * 11));
        p[6] = static_cast<int32_t>(2800 + 500 * std::sin(t * 0.3));
        p[7] = static_cast<int32_t>(3300 + 100 * ((k / 500) % 5));
        // Changes every 2500 points, so 30000 points take it from 0 to 11; the modulo would come
        // into play from k = 40000.
        p[8] = (k / 2500) % 16;
        p[9] = (k / 6000) % 3;
        p[10] = static_cast<int32_t>(900 + 200 * std::sin(t * 0.5));
        s.AddPoint(p);
    }
}

// The 5 s limit ends the wait even if a set still reports drawing in progress, and the caller goes
// on without being told.
void AspettaFineArrivi(clsGraph& g)
{
    QElapsedTimer t;
    t.start();
    while ((g.CurveSet(0).GraficoInCorso() || g.CurveSet(1).GraficoInCorso()) && t.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

// Gives the mean in milliseconds of volte redraws; volte must be at least 1 because it divides the
// total. The mode stays set on both sets afterwards.
double Ridisegno(clsGraph& g, clsDataGraph::ModoDisegno modo, int volte)
{
    g.CurveSet(0).SetModoDisegno(modo);
    g.CurveSet(1).SetModoDisegno(modo);
    g.RefreshView(); // warm-up
    QElapsedTimer t;
    t.start();
    for (int k = 0; k < volte; ++k)
        g.RefreshView();
    return t.nsecsElapsed() / 1e6 / volte;
}

int Demo(const QString& file)
{
    QWidget window;
    window.setWindowTitle(QStringLiteral("Chart demo"));
    auto* grid = new QGridLayout(&window);
    grid->setSpacing(0);
    auto* asseY = new PictureBox(&window);
    auto* asseY2 = new PictureBox(&window);
    auto* asseX = new PictureBox(&window);
    auto* pic = new ChartPicture(&window);
    asseY->setFixedWidth(24);
    asseY2->setFixedWidth(24);
    asseX->setFixedHeight(22);
    for (PictureBox* b : {asseX, asseY, asseY2}) {
        b->setForeColor(Qt::white);
        QFont f = b->font();
        f.setBold(true);
        b->setFont(f);
    }
    pic->setMinimumSize(900, 460);
    pic->SetBackColor(Qt::white);
    grid->addWidget(asseY, 0, 0);
    grid->addWidget(pic, 0, 1);
    grid->addWidget(asseY2, 0, 2);
    grid->addWidget(asseX, 1, 1);
    auto* readout = new QLabel(&window);
    grid->addWidget(readout, 2, 1);
    window.resize(948, 510);
    window.show();
    QCoreApplication::processEvents();

    // Declared after the window that owns the picture boxes, so it is destroyed first, while they
    // still exist.
    clsGraph g;
    g.SetPicture(pic);
    pic->SetScale(0, 10500, 600000, -11000);
    g.SetCoordPicture(asseX, asseY, 3);
    g.SetDxCoordPicture(asseY2, 3);
    g.SetMUName(0, QStringLiteral("Position"));
    g.SetMUScale(0, 0.01);
    g.SetMUForm(0, QStringLiteral("0"), QStringLiteral("%"));
    g.SetMUNameExt(0, QStringLiteral("Position (%)"));
    g.SetDxMUCombo(nullptr);
    g.SetDxMUName(0, QStringLiteral("Press"));
    g.SetDxMUScale(0, 0.001);
    g.SetDxMUForm(0, QStringLiteral("0.0"), QStringLiteral(" bar"));
    g.SetDxMUNameExt(0, QStringLiteral("Pressure (bar)"));
    g.SetCurveHor(0, 9000, QStringLiteral("High limit"));
    g.SetCurveHorEn(0, true);
    g.SetCurveHor(1, 1000, QStringLiteral("Low limit"));
    g.SetCurveHorEn(1, true);
    g.SetCoordLabel(readout, nullptr);
    for (int set = 0; set < 2; ++set) {
        Configura(g.CurveSet(set), set);
        g.CurveSet(set).SetMaxPunti(kPunti);
    }
    g.CurveSet(1).m_Spes = 1;
    Riempi(g.CurveSet(0), 0, kPunti);
    Riempi(g.CurveSet(1), 1, kPunti);
    AspettaFineArrivi(g);
    g.ZoomAll(0);
    double x0 = 180000, y0 = 9800, x1 = 330000, y1 = 2500;
    g.ZoomFinestra(x0, y0, x1, y1, false);
    g.RefreshView();
    g.RedrawCoordPicture();
    // A zoom band being dragged over the zoomed window.
    g.EnableInterface(true);
    // Both points lie inside the zoomed window, and no button release follows, so the band is
    // still open when the window is grabbed.
    g.PicGraph_MouseDown(1, 0, 230000, 8200);
    g.PicGraph_MouseMove(1, 0, 275000, 4200);
    window.grab().save(file);
    std::printf("demo view written to %s\n", qPrintable(file));
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc == 3 && QString::fromLocal8Bit(argv[1]) == QLatin1String("--demo"))
        return Demo(QString::fromLocal8Bit(argv[2]));

    QWidget host;
    host.resize(1020, 520);
    auto* pic = new ChartPicture(&host);
    pic->setGeometry(10, 10, 1000, 500);
    pic->SetBackColor(Qt::white);
    clsGraph g;
    g.SetPicture(pic);
    pic->SetScale(0, 10500, 600000, -11000);
    for (int set = 0; set < 2; ++set)
        Configura(g.CurveSet(set), set);

    // Adding to an empty ring and to a full one.
    QElapsedTimer t;
    t.start();
    Riempi(g.CurveSet(0), 0, kPunti);
    // The time per point includes the sines computed in Riempi, which are the same work in both
    // passes.
    const double vuoto = t.nsecsElapsed() / double(kPunti);
    t.restart();
    Riempi(g.CurveSet(0), 0, kPunti);
    const double pieno = t.nsecsElapsed() / double(kPunti);
    // Both passes above began at time 0; starting again from empty leaves a single pass with
    // rising times for the redraws.
    g.CurveSet(0).Clear();
    Riempi(g.CurveSet(0), 0, kPunti);
    Riempi(g.CurveSet(1), 1, kPunti);
    AspettaFineArrivi(g);
    g.ZoomAll(0);

    using Modo = clsDataGraph::ModoDisegno;
    // Divisor of both ratios below: 5 ms here against 50 ms for a segment mode would print 10.0 x.
    const double colonne = Ridisegno(g, Modo::Colonne, 20);
    const double segmenti = Ridisegno(g, Modo::SegmentiPainter, 3);
    const double rasterizzati = Ridisegno(g, Modo::Segmenti, 3);
    std::printf("full redraw, 2 sets x 12 curves x %d points on %d x %d pixels\n", kPunti - 1,
                pic->width(), pic->height());
    std::printf("  by pixel column:                        %8.2f ms\n", colonne);
    std::printf("  every segment, one painter line each:   %8.2f ms   ratio %6.1f x\n", segmenti,
                segmenti / colonne);
    std::printf("  every segment, the chart's rasteriser:  %8.2f ms   ratio %6.1f x\n", rasterizzati,
                rasterizzati / colonne);
    std::printf("adding a point (one set, 12 curves): empty ring %.0f ns, full ring %.0f ns\n", vuoto, pieno);
    return 0;
}
