#include "ChartFixture.h"
#include "TestSupport.h"

#include <QFontMetrics>
#include <QLabel>
#include <cmath>
#include <gtest/gtest.h>

namespace {

const QRgb kBlu = qRgb(0, 0, 255);  // colour value 0xFF0000 (blue) ...
const QRgb kRosso = qRgb(255, 0, 0); // ... and 0x0000FF (red)
const QRgb kVerde = qRgb(0, 255, 0);
const QRgb kGrigliaRgb = qRgb(220, 220, 220);
const QRgb kRifRgb = qRgb(80, 80, 80);

QRgb Px(const QImage& img, int x, int y)
{
    return img.pixel(x, y) | 0xFF000000u;
}

bool Colonna(const QImage& img, int x, int y0, int y1, QRgb c)
{
    for (int y = std::max(0, y0); y <= std::min(img.height() - 1, y1); ++y)
        if (Px(img, x, y) == (c | 0xFF000000u))
            return true;
    return false;
}

// A view showing X -200 to 400 on 600 pixels (one pixel per unit), with one
// line curve at a constant value.
struct Piccola : ChartFixture {
    Piccola()
    {
        pic->SetScale(-200, 10500, 600, -11000);
        Curve(1);
        set().SetTimeType(0);
    }
};

TEST(Drawing, ColumnDrawingShowsTheSamePixelsAsEverySegment)
{
    ChartFixture f;
    f.set().SetNumCurve(6);
    clsDataGraph& s = f.set();
    s.SetTimeType(0);
    for (int n = 1; n <= 6; ++n) {
        s.SetCurveEnabled(n, true);
        s.SetCurveScale(n, 1.0);
        s.SetCurveAdvancedColor(n, 0x0000FF, 0xFF0000);
    }
    s.SetCurveDeadBand(1, 300);
    s.SetCurveType(4, 1, 2, 3);
    s.SetCurveOffset(4, 12000);
    s.SetCurveScale(4, 0.6);
    s.SetCurveType(6, 3, 0, 0);
    s.SetCurveVisibleMask(0x0F);
    // Curves in bands of their own: slow, noisy, fast, a difference, one
    // held at the clipping limits, trip bits; a time gap breaks the lines
    // and a stretch of points has the second colour.
    std::vector<int32_t> p(7);
    int32_t t = 0;
    for (int k = 0; k < 30000; ++k) {
        t += k == 15000 ? 1000 : 1;
        s.SetActualColor(k >= 20000 && k < 22000 ? 1 : 0);
        p[0] = t;
        p[1] = static_cast<int32_t>(500 + 200 * std::sin(k / 3000.0));
        p[2] = 2000 + (k * 7919) % 1001 - 500;
        p[3] = static_cast<int32_t>(4000 + 600 * std::sin(k / 50.0));
        p[4] = k < 15000 ? 12000 : -800;
        p[5] = (k / 1000) % 16;
        s.AddPoint(p);
    }
    // A full pass draws everything once points have stopped arriving.
    ASSERT_TRUE(WaitFor([&] { return !s.GraficoInCorso(); }, 20000));
    f.graph.ZoomAll(0);
    const QImage colonne = f.pic->image();
    s.SetDisegnoPerSegmento(true);
    f.graph.RefreshView();
    const QImage segmenti = f.pic->image();
    ASSERT_EQ(colonne.size(), segmenti.size());
    int diversi = 0;
    for (int y = 0; y < colonne.height(); ++y)
        for (int x = 0; x < colonne.width(); ++x)
            diversi += Px(colonne, x, y) != Px(segmenti, x, y);
    EXPECT_EQ(diversi, 0);
    // And the picture holds each curve (not two blank images).
    EXPECT_GT(ChartFixture::Inchiostro(colonne, colonne.rect(), kRosso), 3000);
    EXPECT_GT(ChartFixture::Inchiostro(colonne, colonne.rect(), kBlu), 100);
    EXPECT_GT(ChartFixture::Inchiostro(colonne, colonne.rect(), kVerde), 500);
}

TEST(Drawing, BreakTimeAndStepsBackSetSinglePoints)
{
    Piccola f;
    f.set().SetBreakTime(200);
    f.set().SetCurveAdvancedColor(1, 0x0000FF, 0x0000FF);
    for (int32_t x : {0, 100, 300, 310, 250})
        f.Add({x, 5000});
    f.graph.RefreshView();
    const QImage img = f.pic->image();
    const int y = f.pic->PixelY(5000);
    auto inchiostro = [&](int x) { return Colonna(img, f.pic->PixelX(x), y - 2, y + 2, kRosso); };
    EXPECT_TRUE(inchiostro(50));   // 0 to 100 joined
    EXPECT_FALSE(inchiostro(200)); // 100 to 300: exactly the break time
    EXPECT_TRUE(inchiostro(300));  // the point set alone
    EXPECT_TRUE(inchiostro(305));  // 300 to 310 joined
    EXPECT_TRUE(inchiostro(250));  // back in time: a point ...
    EXPECT_FALSE(inchiostro(280)); // ... not joined to 310
}

TEST(Drawing, XYViewJoinsEveryStepAndTheLeftStripStaysFree)
{
    Piccola f;
    f.Curve(2);
    f.set().SetBaseCurve(2);
    // X from curve 2: a step back and a long step, both joined.
    f.Add({0, 5000, 300});
    f.Add({0, 5000, 100});
    f.Add({0, 5000, 390});
    f.graph.RefreshView();
    const QImage img = f.pic->image();
    const int y = f.pic->PixelY(5000);
    EXPECT_TRUE(Colonna(img, f.pic->PixelX(200), y - 2, y + 2, kRosso));
    EXPECT_TRUE(Colonna(img, f.pic->PixelX(350), y - 2, y + 2, kRosso));

    // A step ending inside the strip as wide as "10.0%" at the left edge is
    // not drawn, yet the drawing goes on after it.
    Piccola g;
    const double striscia = g.pic->TextWidth(QStringLiteral("10.0%"));
    g.Add({-200, 5000});
    g.Add({static_cast<int32_t>(-200 + striscia - 1), 5000});
    g.Add({static_cast<int32_t>(-200 + striscia + 40), 5000});
    g.graph.RefreshView();
    const QImage img2 = g.pic->image();
    EXPECT_FALSE(Colonna(img2, g.pic->PixelX(-190), y - 2, y + 2, kRosso));
    EXPECT_TRUE(Colonna(img2, g.pic->PixelX(-200 + striscia + 20), y - 2, y + 2, kRosso));
}

TEST(Drawing, LineCurvesAreClippedAndDifferencesAreNot)
{
    Piccola f;
    f.Curve(3);
    f.set().SetCurveType(3, 1, 1, 2);
    f.set().SetCurveEnabled(2, false);
    f.set().SetCurveAdvancedColor(3, 0xFF0000, 0xFF0000);
    f.Add({0, 12000, 0});
    f.Add({100, 12000, 0});
    f.Add({200, -800, 0});
    f.Add({300, -800, 0});
    f.graph.RefreshView();
    const QImage img = f.pic->image();
    const int x50 = f.pic->PixelX(50), x250 = f.pic->PixelX(250);
    EXPECT_EQ(Px(img, x50, f.pic->PixelY(10300)), kRosso);
    EXPECT_EQ(Px(img, x250, f.pic->PixelY(-300)), kRosso);
    // The difference (curve 1 - curve 2) at 12000 lies above the view: no
    // blue pixel in its column; at -800 it lies below the view likewise.
    EXPECT_FALSE(Colonna(img, x50, 0, img.height() - 1, kBlu));
    EXPECT_FALSE(Colonna(img, x250, 0, img.height() - 1, kBlu));
}

TEST(Drawing, TripBitsDrawStepsOnTheirLevels)
{
    Piccola f;
    f.set().SetCurveType(1, 3, 0, 0);
    f.Add({0, 0});
    f.Add({100, 1});
    f.Add({200, 1});
    f.graph.RefreshView();
    const QImage vuota = f.pic->image();
    EXPECT_EQ(ChartFixture::Inchiostro(vuota, vuota.rect(), qRgb(100, 100, 255)), 0); // mask 0

    f.set().SetCurveVisibleMask(1);
    f.graph.RefreshView();
    const QImage img = f.pic->image();
    const double h = f.pic->TextHeight(QStringLiteral("Trip")) / 2;
    const QRgb trip = qRgb(100, 100, 255);
    const int alto = f.pic->PixelY(8000 + h), livello = f.pic->PixelY(8000);
    // The step is at the earlier point's X (0), then the set level to 200.
    EXPECT_EQ(Px(img, f.pic->PixelX(0), (alto + livello) / 2), trip);
    EXPECT_EQ(Px(img, f.pic->PixelX(150), alto), trip);
    EXPECT_NE(Px(img, f.pic->PixelX(150), livello), trip);
    // Bit 1 is not in the mask: nothing on its level.
    EXPECT_FALSE(Colonna(img, f.pic->PixelX(150), f.pic->PixelY(8500) - 1, f.pic->PixelY(8500) + 1, trip));
}

TEST(Drawing, EventMarksFillTheRingAndShowTheirTexts)
{
    Piccola f;
    f.set().SetCurveType(1, 4, 0, 0);
    for (int k = 0; k < 5; ++k)
        f.Add({50 * k, std::vector<int32_t>{0, 0, 5, 5, 0}[static_cast<size_t>(k)]});
    f.graph.RefreshView();
    const clsDataGraph& s = f.set();
    ASSERT_EQ(s.NumEventi(), 2);
    EXPECT_EQ(s.EventoAnello(0).CodEvento, 0);
    EXPECT_EQ(s.EventoAnello(1).PosX, 50);
    EXPECT_EQ(s.EventoAnello(1).CodEvento, 5);
    EXPECT_EQ(s.EventoAnello(2).PosX, 150);
    EXPECT_EQ(s.EventoAnello(2).CodEvento, 0);
    // Two dotted marks at the earlier points' X.
    const QImage img = f.pic->image();
    const int meta = f.pic->PixelY(5000);
    auto marca = [&](int x) { return Colonna(img, f.pic->PixelX(x), meta - 3, meta + 3, qRgb(0, 0, 0)); };
    EXPECT_TRUE(marca(50));
    EXPECT_TRUE(marca(150));
    EXPECT_FALSE(marca(100));

    QLabel err(&f.host);
    f.set().SetErrLabel(&err);
    QStringList testi;
    for (int k = 0; k <= 5; ++k)
        testi << QStringLiteral("code %1").arg(k);
    f.set().SetEventStrings(testi);
    const double w = f.pic->ScaleWidth() / 500;
    f.set().ScriviEvento(150 + w / 2, 5000);
    // Code 5 is the highest the texts hold: it shows like the others.
    EXPECT_EQ(err.text(), QStringLiteral("code 5 -> code 0"));
    f.set().ScriviEvento(100, 5000);
    EXPECT_EQ(err.text(), QString());
    EXPECT_TRUE(err.isHidden());
    f.set().ScriviEvento(50, 5000);
    EXPECT_EQ(err.text(), QStringLiteral("code 0 -> code 5"));
}

TEST(Drawing, DeadBandIsDottedGreenAroundTheLine)
{
    Piccola f;
    f.set().SetCurveDeadBand(1, 500);
    f.Add({0, 5000});
    f.Add({300, 5000});
    f.graph.RefreshView();
    const QImage img = f.pic->image();
    for (int v : {5500, 4500}) {
        const int y = f.pic->PixelY(v);
        int verdi = 0;
        for (int x = f.pic->PixelX(50); x < f.pic->PixelX(250); ++x)
            verdi += Px(img, x, y) == kVerde;
        const int tratto = f.pic->PixelX(250) - f.pic->PixelX(50);
        EXPECT_NEAR(verdi, tratto / 2, 2) << v; // every other pixel
    }
}

TEST(Drawing, ReferenceLinesAndGridLabels)
{
    ChartFixture f;
    f.Curve(1);
    f.pic->SetScale(0, 10500, 66000, -11000);
    f.graph.SetCurveHor(5, 3000, QStringLiteral("Lim"));
    EXPECT_EQ(f.graph.NumLineeOr(), 6);
    f.graph.SetCurveHor(11, 1, QStringLiteral("x"));
    f.graph.SetCurveHor(-1, 1, QStringLiteral("x"));
    EXPECT_EQ(f.graph.NumLineeOr(), 6);
    f.graph.RefreshView();
    const int y3000 = f.pic->PixelY(3000);
    QImage img = f.pic->image();
    EXPECT_EQ(ChartFixture::Inchiostro(img, QRect(0, y3000, 600, 1), kRifRgb), 0);

    f.graph.SetCurveHorEn(5, true);
    f.graph.SetCurveVer(0, 20000, QStringLiteral("V"));
    f.graph.SetCurveVerEn(0, true);
    f.graph.DisegnaCurve();
    img = f.pic->image();
    EXPECT_GT(ChartFixture::Inchiostro(img, QRect(100, y3000, 300, 1), kRifRgb), 100);
    EXPECT_GT(ChartFixture::Inchiostro(img, QRect(f.pic->PixelX(20000), 100, 1, 200), kRifRgb), 80);

    // A width of 66000: grid lines every 5000 units, labels below 0 %.
    for (int x : {5000, 10000, 35000})
        EXPECT_EQ(Px(img, f.pic->PixelX(x), f.pic->PixelY(6500)), kGrigliaRgb) << x;
    EXPECT_NE(Px(img, f.pic->PixelX(7500), f.pic->PixelY(6500)), kGrigliaRgb);
    const int y0 = f.pic->PixelY(0);
    const QRect sottoLabel(f.pic->PixelX(10000) - 20, y0 + 1, 40, 12);
    EXPECT_GT(ChartFixture::Inchiostro(img, sottoLabel, qRgb(0, 0, 0)), 5);
}

// The left Y labels as a reader finds them, on charts of the standard
// vertical range (-5 % to 105 %) of a tall, a laptop's and a very short
// height: every label shows whole, its ink centred on its own grid line and
// touching no other, the 100 % label moved in from the top edge only as far
// as it must. The tall chart labels all eleven lines, the short ones every
// second or fifth from 0 %.
TEST(Drawing, YLabelsStandWholeOnTheirOwnLinesAtEveryHeight)
{
    struct Caso {
        int altezza;
        int passo; // hundredths of % between labelled lines
        int primo; // the lowest line labelled
    };
    // At 80 pixels the 0 % line stands 4 pixels above the bottom edge: its
    // label, moved in to show whole, would touch the 10 % line, and is left
    // out.
    for (const Caso c : {Caso{400, 1000, 0}, Caso{140, 2000, 0}, Caso{80, 5000, 5000}}) {
        SCOPED_TRACE(c.altezza);
        ChartFixture f(600, c.altezza);
        f.graph.SetMUScale(0, 0.01);
        f.graph.SetMUForm(0, QStringLiteral("0.0"), QStringLiteral("%"));
        f.graph.SetTimeType(1);
        f.graph.RefreshView();
        const QImage img = f.pic->image();
        const QFontMetrics fm(f.pic->font());
        // The columns of every label's first digits, left of the first time
        // label.
        const std::vector<int> linee =
            ChartLabels::EtichetteSulleLoroLinee(img, 0, fm.horizontalAdvance(QStringLiteral(" 0.0")), fm);
        std::vector<int> attese;
        for (int v = 10000; v >= c.primo; v -= c.passo)
            attese.push_back(f.pic->PixelY(v));
        EXPECT_EQ(linee, attese);
    }
}

TEST(Drawing, GridStepFollowsTheVisibleWidth)
{
    struct Caso {
        double larghezza;
        double passo; // X units between grid lines
    };
    for (const Caso& c : {Caso{150, 15}, Caso{300000, 20000}, Caso{66000, 5000}, Caso{3000, 200}}) {
        ChartFixture f;
        f.pic->SetScale(0, 10500, c.larghezza, -11000);
        f.graph.RefreshView();
        const QImage img = f.pic->image();
        const int y = f.pic->PixelY(5500);
        EXPECT_EQ(Px(img, f.pic->PixelX(2 * c.passo), y), kGrigliaRgb) << c.larghezza;
        EXPECT_NE(Px(img, f.pic->PixelX(2.5 * c.passo), y), kGrigliaRgb) << c.larghezza;
    }
}

TEST(Drawing, APassWhilePointsArriveIsCutAndGoesOnByTimer)
{
    ChartFixture f;
    f.Curve(2);
    f.set().SetTimeType(0);
    QLabel debug;
    f.set().SetDebugLabel(&debug);
    f.graph.DisegnaCurve();
    // 501 close points, a step of 300 units, then points 15 units apart.
    for (int k = 0; k < 2000; ++k)
        f.Add({k <= 500 ? 3000 + k : 3800 + 15 * (k - 501), 5000, 2000});
    f.graph.DisegnaCurve();
    EXPECT_TRUE(debug.text().startsWith(QStringLiteral("501   500  2000"))) << debug.text().toStdString();
    // The cut point is drawn for the first curve only: curve 2's line ends
    // at the 500th step.
    const QImage img = f.pic->image();
    const int x = f.pic->PixelX(3650);
    EXPECT_TRUE(Colonna(img, x, f.pic->PixelY(5000) - 2, f.pic->PixelY(5000) + 2, kRosso));
    EXPECT_FALSE(Colonna(img, x, f.pic->PixelY(2000) - 2, f.pic->PixelY(2000) + 2, kRosso));
    // The following passes go on by themselves; once no point has arrived
    // for about a second one pass draws what remains.
    EXPECT_TRUE(WaitFor([&] { return debug.text().endsWith(QStringLiteral("1999  2000")); }, 20000))
        << debug.text().toStdString();
    EXPECT_TRUE(WaitFor([&] { return !f.set().GraficoInCorso(); }, 20000));
}

TEST(Drawing, NothingIsDrawnWhileAButtonIsHeldAndTheBandLeavesNoTrace)
{
    ChartFixture f;
    f.Curve(1);
    f.set().SetTimeType(0);
    f.graph.EnableInterface(true);
    f.graph.RefreshView();
    const QImage prima = f.pic->image();
    f.graph.PicGraph_MouseDown(1, 0, 5000, 8000);
    for (int k = 0; k < 10; ++k)
        f.Add({3000 * k, 5000});
    f.graph.DisegnaCurve();
    EXPECT_EQ(f.pic->image(), prima);

    // The rubber band is drawn and erased in not-XOR: after two moves only
    // the last rectangle differs from the picture.
    f.graph.PicGraph_MouseMove(1, 0, 9000, 6000);
    f.graph.PicGraph_MouseMove(1, 0, 12000, 4000);
    const QImage banda = f.pic->image();
    const QRect r(QPoint(f.pic->PixelX(5000), f.pic->PixelY(8000)), QPoint(f.pic->PixelX(12000), f.pic->PixelY(4000)));
    int fuori = 0, sopra = 0;
    for (int y = 0; y < banda.height(); ++y)
        for (int x = 0; x < banda.width(); ++x) {
            if (banda.pixel(x, y) == prima.pixel(x, y))
                continue;
            const bool bordo = (std::abs(x - r.left()) <= 1 || std::abs(x - r.right()) <= 1) && y >= r.top() - 1 && y <= r.bottom() + 1;
            const bool bordo2 = (std::abs(y - r.top()) <= 1 || std::abs(y - r.bottom()) <= 1) && x >= r.left() - 1 && x <= r.right() + 1;
            (bordo || bordo2 ? sopra : fuori)++;
        }
    EXPECT_EQ(fuori, 0);
    EXPECT_GT(sopra, 20);

    // The release zooms to the band and draws the points in full.
    f.graph.PicGraph_MouseUp(1, 0, 12000, 4000);
    EXPECT_FALSE(f.graph.MousePremuto());
    EXPECT_DOUBLE_EQ(f.pic->ScaleLeft(), 5000);
    EXPECT_DOUBLE_EQ(f.pic->ScaleWidth(), 7000);
    const QImage dopo = f.pic->image();
    EXPECT_TRUE(Colonna(dopo, f.pic->PixelX(9000), f.pic->PixelY(5000) - 2, f.pic->PixelY(5000) + 2, kRosso));
}

} // namespace
