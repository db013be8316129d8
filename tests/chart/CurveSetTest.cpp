#include "ChartFixture.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace {

std::vector<int32_t> Avanti(clsDataGraph& s)
{
    std::vector<int32_t> x;
    std::vector<int32_t> v(16);
    uint8_t c = 0;
    for (bool ok = s.GetNextPoint(true, v, c); ok; ok = s.GetNextPoint(false, v, c))
        x.push_back(v[0]);
    return x;
}

std::vector<int32_t> Indietro(clsDataGraph& s)
{
    std::vector<int32_t> x;
    std::vector<int32_t> v(16);
    uint8_t c = 0;
    for (bool ok = s.GetPreviousPoint(true, v, c); ok; ok = s.GetPreviousPoint(false, v, c))
        x.push_back(v[0]);
    return x;
}

TEST(CurveSet, RingWalksForwardAndBackwardOverAWrappedRing)
{
    struct Caso {
        int aggiunti;
        int32_t scrittura;
        std::vector<int32_t> avanti;
    };
    // Ring of 6 slots; point k has X = 10 k.
    const std::vector<Caso> casi = {
        {0, 0, {0}}, // an empty set: the first call answers (slot 0), the next ends
        {3, 3, {10, 20, 30}},
        {6, 0, {20, 30, 40, 50, 60}}, // full: the oldest slot (the write index) is not visited
        {11, 5, {70, 80, 90, 100, 110}}, // M + 5: starts at slot 6 mod 6, the seventh point
    };
    for (const Caso& c : casi) {
        ChartFixture f;
        f.Curve(2);
        f.set().SetMaxPunti(6);
        f.set().SetTimeType(0);
        for (int k = 1; k <= c.aggiunti; ++k)
            f.Add({10 * k, k, -k});
        EXPECT_EQ(f.set().IndiceScrittura(), c.scrittura) << c.aggiunti;
        EXPECT_EQ(f.set().NumPunti(), std::min(c.aggiunti, 6)) << c.aggiunti;
        EXPECT_EQ(Avanti(f.set()), c.avanti) << c.aggiunti;
        if (c.aggiunti > 0) {
            std::vector<int32_t> atteso(c.avanti.rbegin(), c.avanti.rend());
            EXPECT_EQ(Indietro(f.set()), atteso) << c.aggiunti;
        }
    }
}

TEST(CurveSet, WalkGivesXThenSampledValuesWithTheColourIndex)
{
    ChartFixture f;
    f.Curve(4);
    f.set().SetTimeType(0);
    f.set().SetCurveType(2, 1, 1, 3); // a difference curve takes no value
    f.Add({100, 11, 33, 44});
    f.set().SetActualColor(1);
    f.set().SetActualColor(2); // ignored
    f.Add({200, 12, 34, 45});
    std::vector<int32_t> v(16, -7);
    uint8_t c = 9;
    ASSERT_TRUE(f.set().GetNextPoint(true, v, c));
    EXPECT_EQ((std::vector<int32_t>{100, 11, 33, 44}), std::vector<int32_t>(v.begin(), v.begin() + 4));
    EXPECT_EQ(c, 0);
    ASSERT_TRUE(f.set().GetNextPoint(false, v, c));
    EXPECT_EQ(v[0], 200);
    EXPECT_EQ(c, 1);
    // GetPoint reads a slot by curve number: the difference curve gives 0.
    ASSERT_TRUE(f.set().GetPoint(1, v));
    EXPECT_EQ((std::vector<int32_t>{200, 12, 0, 34, 45}), std::vector<int32_t>(v.begin(), v.begin() + 5));
    EXPECT_FALSE(f.set().GetPoint(f.set().MaxPunti() + 1, v));
}

TEST(CurveSet, SavedWalkSurvivesARedrawAndTheStackHoldsNineLevels)
{
    ChartFixture f;
    f.Curve(1);
    f.set().SetTimeType(0);
    for (int k = 0; k < 5; ++k)
        f.Add({100 * k, k});
    std::vector<int32_t> v(16);
    uint8_t c = 0;
    f.set().GetNextPoint(true, v, c);
    f.set().GetNextPoint(false, v, c);
    f.set().SaveIndexPoint();
    f.graph.RefreshView(); // a full pass walks to the newest point
    f.set().ResetIndexPoint();
    ASSERT_TRUE(f.set().GetNextPoint(false, v, c));
    EXPECT_EQ(v[0], 200);

    // Without saving, the pass ends the walk.
    f.graph.RefreshView();
    EXPECT_FALSE(f.set().GetNextPoint(false, v, c));

    // Nine saves nest; a tenth is ignored, so ten restores give back the
    // first saved walk at the ninth and leave the tenth without effect.
    f.set().GetNextPoint(true, v, c);
    for (int k = 0; k < 10; ++k) {
        f.set().SaveIndexPoint();
        f.set().GetNextPoint(false, v, c);
    }
    for (int k = 0; k < 9; ++k)
        f.set().ResetIndexPoint();
    ASSERT_TRUE(f.set().GetNextPoint(false, v, c));
    EXPECT_EQ(v[0], 100);
}

TEST(CurveSet, TimeRulesTurnSampleTimesIntoX)
{
    struct Caso {
        int32_t tipo;
        int32_t deltaFisso;
        double start;
        std::vector<int32_t> tempi;
        std::vector<int32_t> x;
    };
    const std::vector<Caso> casi = {
        {2, 20, 0, {0, 20, 40, 10, 30}, {0, 20, 40, 70, 90}}, // the device time went back
        {1, 0, 0, {20, 20, 20}, {20, 40, 60}},                  // times are increments
        {0, 0, 1000, {1500, 3000}, {500, 2000}},                 // from the start time
        {7, 5, 0, {100, 50}, {100, 155}},                        // any other type acts as 2
    };
    for (const Caso& c : casi) {
        ChartFixture f;
        f.Curve(1);
        f.set().SetTimeType(c.tipo);
        f.set().SetDeltaTFisso(c.deltaFisso);
        f.set().SetStartTime(c.start);
        for (int32_t t : c.tempi)
            f.Add({t, 0});
        EXPECT_EQ(Avanti(f.set()), c.x) << "time type " << c.tipo;
    }
}

TEST(CurveSet, TimeBeyondTwentyFiveDaysOfMillisecondsDoesNotOverflow)
{
    ChartFixture f;
    f.Curve(1);
    f.set().SetTimeType(1);
    // 30 days of 1000 s steps: the accumulated X passes 2^31 ms.
    const int32_t passo = 1000000;
    for (int k = 0; k < 2600; ++k)
        f.Add({passo, 0});
    std::vector<int32_t> v(16);
    uint8_t c = 0;
    f.set().GetPreviousPoint(true, v, c);
    EXPECT_DOUBLE_EQ(f.set().XPuntoCorrente(), 2600.0 * passo);
    f.set().RicalcolaMinMax();
    EXPECT_FLOAT_EQ(f.set().GetXMax(), 2600.0f * passo);
}

TEST(CurveSet, DateSerialXKeepsItsSeconds)
{
    ChartFixture f;
    f.Curve(1);
    f.set().SetTimeType(0);
    const double serial = 850000000.0 + 7; // far beyond a float's whole seconds
    f.set().AddPointTempo(serial, std::vector<int32_t>{0, 5});
    std::vector<int32_t> v(16);
    uint8_t c = 0;
    f.set().GetNextPoint(true, v, c);
    EXPECT_EQ(v[0], 850000007);
    EXPECT_DOUBLE_EQ(f.set().XPuntoCorrente(), serial);
}

TEST(CurveSet, MinimumAndMaximumWidenAndRescan)
{
    ChartFixture f;
    f.Curve(2);
    f.set().SetMaxPunti(3);
    f.set().SetTimeType(0);
    EXPECT_EQ(f.set().MinVal(1), 100000);
    EXPECT_EQ(f.set().MaxVal(1), -100000);
    f.set().RicalcolaMinMax();
    EXPECT_EQ(f.set().MinVal(1), 0);
    EXPECT_EQ(f.set().MaxVal(1), 0);
    f.set().Clear();
    for (int32_t v : {50, -20, 10, 30, 40}) // the ring keeps 10, 30, 40
        f.Add({v + 100, v, 0});
    // Widened point by point, never narrowed by an overwrite.
    EXPECT_EQ(f.set().MinVal(1), -20);
    EXPECT_EQ(f.set().MaxVal(1), 50);
    f.set().RicalcolaMinMax();
    EXPECT_EQ(f.set().MinVal(1), 10);
    EXPECT_EQ(f.set().MaxVal(1), 40);
    EXPECT_EQ(f.set().GetXMin(), 110);
    f.set().SetTimeOffset(5);
    EXPECT_EQ(f.set().GetXMax(), 145);
}

TEST(CurveSet, CurveCountAndRingSizeManageTheStores)
{
    ChartFixture f;
    f.Curve(11);
    EXPECT_EQ(f.set().Curva(11).Punti.size(), 30001u);
    EXPECT_TRUE(f.set().Curva(12).Punti.empty());
    f.set().SetNumCurve(12);
    EXPECT_EQ(f.set().Curva(12).Punti.size(), 30001u);
    f.set().SetNumCurve(11);
    EXPECT_TRUE(f.set().Curva(12).Punti.empty());
    EXPECT_EQ(f.set().Curva(11).Punti.size(), 30001u);

    // A larger ring than the first one still keeps a colour index per slot.
    f.set().SetMaxPunti(40000);
    f.set().SetActualColor(1);
    std::vector<int32_t> p(12, 0);
    for (int k = 0; k < 35000; ++k) {
        p[0] = k;
        f.set().AddPoint(p);
    }
    std::vector<int32_t> v(16);
    uint8_t c = 0;
    f.set().GetPreviousPoint(true, v, c);
    EXPECT_EQ(v[0], 34999);
    EXPECT_EQ(c, 1);
}

TEST(CurveSet, SettingsAndErrors)
{
    ChartFixture f;
    EXPECT_THROW(f.Add({0, 1}), std::logic_error); // no curves yet
    f.Curve(2);
    EXPECT_THROW(f.Add({0, 1}), std::out_of_range); // two sampled curves, one value

    f.set().SetCurveScale(3, 7.5);
    f.set().SetCurveType(3, 3, 0, 0);
    EXPECT_EQ(f.set().CurveScale(3), 1.0);
    EXPECT_TRUE(f.set().Curva(3).Sampled);
    f.set().SetCurveType(3, 1, 1, 2);
    EXPECT_FALSE(f.set().Curva(3).Sampled);

    f.set().SetLiVert(3, 500);
    EXPECT_TRUE(f.set().LineaVerticale(3).Visibile);
    f.set().SetLiVert(3, 600);
    EXPECT_FALSE(f.set().LineaVerticale(3).Visibile);

    f.set().SetBaseCurve(1);
    f.set().AddTimeOffset(100);
    EXPECT_EQ(f.set().TimeOffset(), 0);
    f.set().SetBaseCurve(0);
    f.set().AddTimeOffset(100);
    EXPECT_EQ(f.set().TimeOffset(), 100);
}

TEST(CurveSet, ANewPointPastTheRightEdgeScrollsTheWindow)
{
    ChartFixture f;
    f.Curve(1);
    f.set().SetTimeType(0);
    f.pic->SetScaleWidth(3000);
    f.Add({3000, 0});
    EXPECT_EQ(f.pic->ScaleLeft(), 0);
    f.graph.DisegnaCurve();
    EXPECT_FALSE(f.set().Refresh());
    f.Add({3001, 0});
    EXPECT_DOUBLE_EQ(f.pic->ScaleLeft(), 1001);
    EXPECT_TRUE(f.set().Refresh());
}

TEST(CurveSet, AddingCostsTheSameWhateverTheRingHolds)
{
    // The ring never reallocates: the stores keep their address once full.
    ChartFixture f;
    f.Curve(11);
    f.set().SetMaxPunti(1000);
    const float* prima = f.set().Curva(5).Punti.data();
    std::vector<int32_t> p(12, 3);
    for (int k = 0; k < 5000; ++k) {
        p[0] = k;
        f.set().AddPoint(p);
    }
    EXPECT_EQ(f.set().Curva(5).Punti.data(), prima);
    EXPECT_EQ(f.set().NumPunti(), 1000);
}

} // namespace
