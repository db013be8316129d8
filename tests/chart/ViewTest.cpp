/*
 * Drives the chart view through its mouse, key and zoom handlers and checks the resulting window,
 * read back from the picture's scale. Tests start from a new ChartFixture, which holds the graph,
 * the picture and two curve sets; its window is left 0, top 10500, width 30000, height -11000.
 * Gesture tests switch the interface on first, because moves and releases are ignored without it,
 * and send press, move and release in that order.
 */
#include "ChartFixture.h"

#include <QApplication>
#include <QClipboard>
#include <QFontMetrics>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The visible window in scale units. Y grows upward, so top is the greatest Y and height is
// negative: the bottom is top + height.
struct Finestra {
    double left, top, width, height;
};

Finestra Scala(const ChartPicture* p)
{
    return {p->ScaleLeft(), p->ScaleTop(), p->ScaleWidth(), p->ScaleHeight()};
}

TEST(View, ZoomWindowFromADrag)
{
    struct Caso {
        double x0, y0, x1, y1;
        bool zoom;
        Finestra atteso;
    };
    // The press gives the top left corner and the release the size: 5000 - 1000 = 4000 wide, 6000
    // - 8000 = -2000 high. A drag lower than 50 grows downward from its top, so 8000 to 7980
    // becomes 8000 to 7950.
    const std::vector<Caso> casi = {
        {1000, 8000, 5000, 6000, true, {1000, 8000, 4000, -2000}},
        {5000, 6000, 1000, 8000, false, {0, 10500, 30000, -11000}}, // lower right to upper left
        {1000, 8000, 5000, 7980, true, {1000, 8000, 4000, -50}},    // 20 high: made 50 high
        {1000, 8000, 1000, 6000, false, {0, 10500, 30000, -11000}}, // no width
    };
    for (const Caso& c : casi) {
        // Refused drags must leave the starting window, so no case may inherit an earlier zoom.
        ChartFixture f;
        f.graph.EnableInterface(true);
        f.graph.PicGraph_MouseDown(1, 0, c.x0, c.y0);
        f.graph.PicGraph_MouseMove(1, 0, c.x1, c.y1);
        f.graph.PicGraph_MouseUp(1, 0, c.x1, c.y1);
        const Finestra g = Scala(f.pic);
        EXPECT_DOUBLE_EQ(g.left, c.atteso.left) << c.x0 << "," << c.y0;
        EXPECT_DOUBLE_EQ(g.top, c.atteso.top);
        EXPECT_DOUBLE_EQ(g.width, c.atteso.width);
        EXPECT_DOUBLE_EQ(g.height, c.atteso.height);
        EXPECT_EQ(f.graph.TipoZoom(), 0);
    }
}

TEST(View, ZoomInAndOutStopAtTheirLimits)
{
    ChartFixture f;
    int passi = 0;
    Finestra prima{};
    // The pass that changes nothing is counted too. The bound of 200 ends the loop if the zoom
    // never reaches a limit.
    do {
        prima = Scala(f.pic);
        f.graph.ZoomPiu();
        ++passi;
        const Finestra g = Scala(f.pic);
        // The centre stays.
        EXPECT_NEAR(g.left + g.width / 2, 15000, 1e-6);
        EXPECT_NEAR(g.top + g.height / 2, 5000, 1e-6);
    } while (Scala(f.pic).width != prima.width && passi < 200);
    const Finestra g = Scala(f.pic);
    EXPECT_LE(g.height, 0);
    EXPECT_GE(g.height, -51);
    EXPECT_LE(g.width, 50001);
    // The height ends near -46.3; one step back is about -55.6, still outside 51, so the zoom did
    // not go a step too far.
    EXPECT_LT(g.height * 1.2, -51); // the last step was still allowed
    // 11000 / 1.2^30 is the first height within 51: 30 steps, then no-ops.
    EXPECT_EQ(passi, 31);

    ChartFixture m;
    for (int k = 0; k < 100; ++k)
        m.graph.ZoomMeno();
    const Finestra h = Scala(m.pic);
    // With steps of 1.2 the height is about 98077 after 12 steps and 117692 after 13. The last
    // step may pass 100000, but by less than one factor.
    EXPECT_LT(h.height, -100000);
    EXPECT_GT(h.height, -100000 * 1.2);
}

TEST(View, ZoomAllTakesBothSetsAndTheLabelMargins)
{
    ChartFixture f;
    f.Curve(1, 0);
    f.set(0).SetTimeType(0);
    f.Add({0, 100});
    f.Add({30000, 100});
    f.graph.ZoomAll(60000);
    // The margins are measured at the scale of the data's own width.
    const QFontMetrics fm(f.pic->font());
    // 60000 units over 600 pixels are 100 units per pixel, so a label 40 pixels wide needs a
    // margin of 4000.
    const double sx = fm.horizontalAdvance(QStringLiteral("100.00%")) * 60000.0 / 600;
    const double dx = fm.horizontalAdvance(QStringLiteral("10.00bar")) * 60000.0 / 600;
    EXPECT_NEAR(f.pic->ScaleLeft(), -sx, 1e-6);
    EXPECT_NEAR(f.pic->ScaleWidth(), 60000 + sx + dx, 1e-6);
    EXPECT_EQ(f.pic->ScaleTop(), 10500);
    EXPECT_EQ(f.pic->ScaleHeight(), -11000);
    EXPECT_EQ(f.pic->FillColor(), QColor(255, 0, 0));

    ChartFixture g;
    g.Curve(1, 0);
    g.Curve(1, 1);
    g.set(0).SetTimeType(0);
    g.set(1).SetTimeType(0);
    g.Add({1000, 1}, 0);
    g.Add({9000, 1}, 0);
    // Set 1 holds the smallest X and set 0 the greatest, so the expected pair needs both sets.
    g.Add({500, 1}, 1);
    g.Add({8000, 1}, 1);
    g.graph.ZoomAll(0);
    EXPECT_EQ(g.graph.XMinAll(), 500);
    EXPECT_EQ(g.graph.XMaxAll(), 9000);

    // AllineaDX brings the greatest X of the last ZoomAll to the right edge.
    g.graph.AllineaDX();
    EXPECT_NEAR(g.pic->ScaleLeft() + g.pic->ScaleWidth(), 9000, 1e-6);
}

TEST(View, ScrollingByStepsKeepsItsLimits)
{
    ChartFixture f;
    const double passo = f.pic->TextWidth(QStringLiteral("00000"));
    f.pic->SetScaleLeft(passo * 2.5);
    f.graph.KeyMng(37);
    EXPECT_NEAR(f.pic->ScaleLeft(), passo * 1.5, 1e-6);
    for (int k = 0; k < 100; ++k)
        f.graph.KeyMng(37);
    EXPECT_NEAR(f.pic->ScaleLeft(), -3000, 1e-6); // a tenth of the width left of 0
    for (int k = 0; k < 100; ++k)
        f.graph.KeyMng(38);
    EXPECT_NEAR(f.pic->ScaleTop(), 10000 + 1100, 1e-6);
    for (int k = 0; k < 100; ++k)
        f.graph.KeyMng(40);
    // The bottom may go a tenth of the height below 0, which puts the top at 9900.
    EXPECT_NEAR(f.pic->ScaleTop(), -1100 + 11000, 1e-6);
    const Finestra g = Scala(f.pic);
    f.graph.KeyMng(65);
    EXPECT_EQ(Scala(f.pic).left, g.left);
    EXPECT_EQ(Scala(f.pic).top, g.top);

    // A window taller than 12500: the top limit wins.
    f.pic->SetScale(0, 10500, 30000, -20000);
    // The limits cross when 10000 + h/10 is below 9h/10, that is for h above 12500. At h = 20000
    // the top limit gives 12000, while the bottom limit would ask for 18000.
    f.graph.Sposta(0, -1);
    EXPECT_NEAR(f.pic->ScaleTop(), 12000, 1e-6);
}

TEST(View, RightButtonShiftsTheComparisonAndCtrlCopiesTheWindow)
{
    ChartFixture f;
    f.graph.EnableInterface(true);
    f.graph.PicGraph_MouseDown(2, 0, 1000, 5000);
    EXPECT_EQ(f.graph.TipoZoom(), 0); // no measurement while the tooltip mode is 0
    f.graph.PicGraph_MouseUp(2, 1, 3000, 5000);
    EXPECT_EQ(f.set(1).TimeOffset(), 2000);
    EXPECT_EQ(f.set(0).TimeOffset(), 0);

    // Emptied first, so that an image found later comes from the Ctrl release.
    QGuiApplication::clipboard()->clear();
    f.graph.PicGraph_MouseDown(2, 0, 1000, 5000);
    f.graph.PicGraph_MouseUp(2, 2, 1500, 5000); // Ctrl counts as a shift state too
    // Shifts add up: 2000 from the first drag and 500 from this one.
    EXPECT_EQ(f.set(1).TimeOffset(), 2500);
    const QPixmap copia = QGuiApplication::clipboard()->pixmap();
    EXPECT_FALSE(copia.isNull());
    EXPECT_EQ(copia.size(), f.host.size());
}

TEST(View, RealMouseEventsArriveInScaleUnitsWithTheirModifiers)
{
    ChartFixture f;
    f.graph.EnableInterface(true);
    f.host.show();
    // Pixel (150, 200) of 600 x 400 is X 7500, Y 10500 - 200 x 27.5 = 5000.
    QTest::mousePress(f.pic, Qt::RightButton, Qt::ShiftModifier, QPoint(150, 200));
    EXPECT_NEAR(f.graph.X0(), 7500, 1e-6);
    EXPECT_NEAR(f.graph.Y0(), 5000, 1e-6);
    QTest::mouseRelease(f.pic, Qt::RightButton, Qt::ShiftModifier, QPoint(250, 200));
    EXPECT_EQ(f.set(1).TimeOffset(), 5000);

    // Double click toggles marker line 0 of set 0 at the pointer.
    QTest::mouseMove(f.pic, QPoint(300, 200));
    QTest::mouseDClick(f.pic, Qt::LeftButton, Qt::NoModifier, QPoint(300, 200));
    EXPECT_TRUE(f.set(0).LineaVerticale(0).Visibile);
    EXPECT_NEAR(f.set(0).LineaVerticale(0).PosX, 15000, 1);
    f.graph.PicGraph_DblClick();
    EXPECT_FALSE(f.set(0).LineaVerticale(0).Visibile);
}

TEST(View, TheInterfaceSwitchGuardsTheGestures)
{
    ChartFixture f;
    // XMouse is static and outlives a graph, so a known value is set; a processed move would
    // overwrite it.
    clsGraph::XMouse = 123;
    f.graph.PicGraph_MouseMove(0, 0, 99999, 5000);
    EXPECT_EQ(clsGraph::XMouse, 123);

    f.graph.EnableInterface(true);
    f.graph.PicGraph_MouseDown(1, 0, 1000, 8000);
    f.graph.DisableInterface();
    // The ignored release leaves the drag pending with its start point, and the release after the
    // switch is back on completes it.
    f.graph.PicGraph_MouseUp(1, 0, 5000, 6000);
    EXPECT_TRUE(f.graph.MousePremuto());
    EXPECT_EQ(f.graph.TipoZoom(), 1);
    f.graph.EnableInterface(true);
    // A move beyond the window is held at its edge.
    f.graph.PicGraph_MouseMove(1, 0, 99999, 6000);
    EXPECT_EQ(clsGraph::XMouse, 30000);
    f.graph.PicGraph_MouseUp(1, 0, 5000, 6000);
    EXPECT_FALSE(f.graph.MousePremuto());
    EXPECT_DOUBLE_EQ(f.pic->ScaleLeft(), 1000);
}

TEST(View, MiddleButtonPansWithoutDeferringTheDrawing)
{
    ChartFixture f;
    f.graph.EnableInterface(true);
    f.graph.PicGraph_MouseDown(4, 0, 10000, 5000);
    EXPECT_FALSE(f.graph.MousePremuto());
    f.graph.PicGraph_MouseMove(4, 0, 12000, 4000);
    // The grabbed point comes back under the pointer.
    EXPECT_DOUBLE_EQ(f.pic->ScaleLeft(), -2000);
    // The pointer went down by 1000, so the top rises from 10500 to 11500. That is beyond the
    // 11100 where key 38 stops: a pan is not held to that limit.
    EXPECT_DOUBLE_EQ(f.pic->ScaleTop(), 11500);
    f.graph.PicGraph_MouseUp(4, 0, 12000, 4000);
    EXPECT_EQ(f.graph.TipoZoom(), 0);
}

TEST(View, CopyCurveSetAndRingSizes)
{
    ChartFixture f;
    f.Curve(3, 0);
    f.set(0).SetCurveAdvancedColor(2, 11, 22);
    f.set(0).SetCurveOffset(2, 7);
    f.set(0).SetCurveScale(2, 0.5);
    f.set(0).SetBaseCurve(1);
    f.graph.SetMaxPunti(20000);
    EXPECT_EQ(f.set(0).MaxPunti(), 20000);
    EXPECT_EQ(f.set(1).MaxPunti(), 30000);
    f.graph.CopyCurveSet(1, 0);
    EXPECT_EQ(f.set(1).MaxPunti(), 20000);
    EXPECT_EQ(f.set(1).NumCurve(), 3);
    EXPECT_EQ(f.set(1).BaseCurve(), 1);
    EXPECT_EQ(f.set(1).CurveColor2(2), 22u);
    EXPECT_EQ(f.set(1).CurveOffset(2), 7);
    EXPECT_EQ(f.set(1).CurveScale(2), 0.5);
    EXPECT_TRUE(f.set(1).CurveEnabled(3));
    // m_Spes is not copied with the curves: it stays 2 for set 0 and 1 for set 1, whichever way
    // the copy goes.
    EXPECT_EQ(f.set(0).m_Spes, 2);
    EXPECT_EQ(f.set(1).m_Spes, 1);
    f.graph.CopyCurveSet(0, 1);
    EXPECT_EQ(f.set(0).m_Spes, 2);
    EXPECT_EQ(f.set(1).m_Spes, 1);

    // The view's Clear and point count concern set 0 only.
    f.set(0).SetTimeType(0);
    f.set(1).SetTimeType(0);
    f.Add({1, 1, 1, 1}, 0);
    f.Add({1, 1, 1, 1}, 1);
    f.graph.Clear();
    EXPECT_EQ(f.graph.NumPunti(), 0);
    EXPECT_EQ(f.set(1).NumPunti(), 1);
}

} // namespace
