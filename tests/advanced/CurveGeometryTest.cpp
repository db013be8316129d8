// The curve editor's geometry: neighbour limits, the straight line and the
// curve as the travel-control limits clip it.
#include "advanced/CurveGeometry.h"

#include <gtest/gtest.h>
#include <vector>

using namespace CurveGeometry;

namespace {

Curva Diagonale()
{
    Curva c;
    for (int i = 0; i <= 10; ++i)
        c.x[i] = c.y[i] = i * 10;
    return c;
}

std::vector<std::pair<double, double>> Punti(const CurvaLimitata& r)
{
    std::vector<std::pair<double, double>> v;
    for (const auto& p : r.punti)
        v.emplace_back(p.x, p.y);
    return v;
}

} // namespace

TEST(CurveGeometry, NeighbourLimitsOfADraggedPoint)
{
    Curva c = Diagonale();
    c.x[5] = 50;
    c.x[6] = 50.15; // neighbours less than 0.2 apart: the right one wins
    struct Case {
        int point;
        double x, y;
        double wantX, wantY;
    } cases[] = {
        {0, 30, 55, 0, 55},        // point 0 keeps X 0, any Y
        {10, 10, -20, 100, -20},   // point 10 keeps X 100, any Y
        {3, 5, 5, 20.1, 20},       // left of its left neighbour: 0.1 right of it, its Y
        {3, 39.99, 90, 39.9, 40},  // against its right neighbour, above its Y
        {3, 25, 27, 25, 27},       // free inside
        {5, 50.05, 50, 50.05, 50}, // 0.1 from both is not possible: right neighbour
    };
    for (const Case& k : cases) {
        EXPECT_NEAR(LimitaX(c, k.point, k.x), k.wantX, 1e-9) << k.point << " " << k.x;
        EXPECT_NEAR(LimitaY(c, k.point, k.y), k.wantY, 1e-9) << k.point << " " << k.y;
    }
}

TEST(CurveGeometry, StraightLineMovesTheInnerPointsEvenlySpaced)
{
    Curva c = Diagonale();
    c.y[2] = 10;
    c.y[6] = 50;
    c.x[3] = 22; // moved off its place: the line respaces it
    int first = 2, last = 6;
    ASSERT_TRUE(GeneraRetta(c, first, last));
    // From (20, 10) to (60, 50): slope 1, offset -10.
    for (int i = 3; i <= 5; ++i) {
        EXPECT_DOUBLE_EQ(c.x[i], 20 + 40.0 * (i - 2) / 4) << i;
        EXPECT_DOUBLE_EQ(c.y[i], c.x[i] - 10) << i;
    }
    EXPECT_DOUBLE_EQ(c.x[7], 70); // outside the two points nothing moves
    EXPECT_DOUBLE_EQ(c.y[1], 10);
}

TEST(CurveGeometry, StraightLineThatCannotBeLaidLeavesTheCurve)
{
    const Curva orig = Diagonale();
    Curva c = orig;
    int first = 6, last = 2; // marked the wrong way round
    EXPECT_FALSE(GeneraRetta(c, first, last));
    int same1 = 4, same2 = 4;
    EXPECT_FALSE(GeneraRetta(c, same1, same2));
    c.x[7] = c.x[3] = 30; // both ends on one vertical
    int a = 3, b = 7;
    EXPECT_FALSE(GeneraRetta(c, a, b));
    EXPECT_DOUBLE_EQ(c.y[5], orig.y[5]);
    int low = -3, high = 14; // out of range ends are clamped and written back
    EXPECT_TRUE(GeneraRetta(c = orig, low, high));
    EXPECT_EQ(low, 0);
    EXPECT_EQ(high, 10);
}

TEST(CurveGeometry, NoLimitDrawnGivesNoClippedCurve)
{
    const Curva c = Diagonale();
    for (int mode : {0, 3}) {
        const CurvaLimitata r = CalcolaLimiti(c, {mode, true, 10}, {mode, true, 90});
        EXPECT_FALSE(r.disegnata) << mode;
        EXPECT_EQ(r.numLimitati(), 0);
    }
    // A limit whose box holds no number is not drawn either.
    EXPECT_FALSE(CalcolaLimiti(c, {1, false, 10}, {0, true, 0}).disegnata);
}

TEST(CurveGeometry, LowCutOffJumpsAtTheCrossing)
{
    Curva c = Diagonale();
    c.y[1] = 5;
    c.y[2] = 15;
    const CurvaLimitata r = CalcolaLimiti(c, {2, true, 10}, {});
    const std::vector<std::pair<double, double>> start{{0, 0}, {0, 0}, {10, 0}, {15, 0}, {15, 10}, {20, 15}, {30, 30}};
    const auto got = Punti(r);
    ASSERT_GE(got.size(), start.size());
    EXPECT_EQ(std::vector(got.begin(), got.begin() + static_cast<long>(start.size())), start);
    EXPECT_EQ(got.back(), std::make_pair(100.0, 100.0));
}

TEST(CurveGeometry, LowLimitRisesAlongTheAxisAndHighLimitClamps)
{
    Curva c = Diagonale();
    const CurvaLimitata r = CalcolaLimiti(c, {1, true, 15}, {1, true, 85});
    const auto got = Punti(r);
    // Origin, point 0 raised to 15, crossing at (15, 15), point 2 ends the low pass.
    ASSERT_GE(got.size(), 5u);
    EXPECT_EQ(got[1], std::make_pair(0.0, 15.0));
    EXPECT_EQ(got[2], std::make_pair(10.0, 15.0));
    EXPECT_EQ(got[3], std::make_pair(15.0, 15.0));
    EXPECT_EQ(got[4], std::make_pair(20.0, 20.0));
    // The high pass crosses 85 between points 8 and 9 and stays there.
    const std::vector<std::pair<double, double>> tail{{80, 80}, {85, 85}, {90, 85}, {100, 85}};
    EXPECT_EQ(std::vector(got.end() - 4, got.end()), tail);
    EXPECT_FALSE(r.fallito);
}

TEST(CurveGeometry, HighCutOffJumpsToTheTop)
{
    const CurvaLimitata r = CalcolaLimiti(Diagonale(), {}, {2, true, 85});
    const auto got = Punti(r);
    const std::vector<std::pair<double, double>> tail{{80, 80}, {85, 85}, {85, 100}, {90, 100}, {100, 100}};
    EXPECT_EQ(std::vector(got.end() - 5, got.end()), tail);
}

TEST(CurveGeometry, ClippedCurveHoldsAtMostSixteenPoints)
{
    // A curve that zigzags across the low limit makes two points per crossing.
    Curva c;
    for (int i = 0; i <= 10; ++i) {
        c.x[i] = i * 10;
        c.y[i] = i % 2 ? 50 : 0;
    }
    const CurvaLimitata r = CalcolaLimiti(c, {2, true, 20}, {});
    EXPECT_EQ(r.numLimitati(), kMaxLimitati);
}

TEST(CurveGeometry, CrossingBetweenPointsOfOneXFailsQuietly)
{
    Curva c = Diagonale();
    c.x[2] = c.x[1] = 10;
    c.y[1] = 0;
    c.y[2] = 40;
    const CurvaLimitata r = CalcolaLimiti(c, {1, true, 20}, {});
    EXPECT_TRUE(r.disegnata);
    EXPECT_TRUE(r.fallito);
}
