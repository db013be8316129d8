// The step analysis on step responses recorded from the simulated actuator
// and kept in fixtures/: each one's dead time, T63, T86, time to the band,
// overshoot, final value and settling time were read off the file's numbers
// by hand (dead band 50 hundredths); the analysis must find them within one
// sample (20 ms).
#include "diagnostics/AnalisiStepResponse.h"

#include <QCoreApplication>
#include <QFile>
#include <QTextStream>
#include <cmath>
#include <gtest/gtest.h>

namespace {

// "time position request" lines; lines beginning with "#" are comments.
std::vector<PuntoStep> LeggiFixture(const QString& nome)
{
    std::vector<PuntoStep> punti;
    QFile f(QCoreApplication::applicationDirPath() + "/fixtures/" + nome);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return punti;
    QTextStream in(&f);
    while (!in.atEnd()) {
        const QString riga = in.readLine().trimmed();
        if (riga.isEmpty() || riga.startsWith('#'))
            continue;
        const QStringList c = riga.split(' ', Qt::SkipEmptyParts);
        if (c.size() == 3)
            punti.push_back({c[0].toInt(), c[1].toInt(), c[2].toInt()});
    }
    return punti;
}

struct Fixture {
    const char* file;
    double inizio, target; // % of the start row and of the step
    // Expected, in ms from the step's first point (the settling time from
    // its second point), the overshoot in %, the final value in hundredths.
    float morto, t63, t86, tStep, sovra, assestamento, finale;
};

// The working, one fixture a line of the table below.
//
// step_rising (2000 -> 6000, the request changes at t0 = 1900, p0 = 2000):
// dead time: the first sample more than 50 above 2000 is 2000 ms (2172):
// 100. Final value: the last second (50 samples from 3500 ms) averages
// 5998; the recent half 6000, the older half 5996 (within 10: settled);
// the 1 s moving means stay within 2 of it back to the window starting
// at 3440 ms (mean 5997), the one starting at 3420 ms spreads 10 (more
// than the tolerance 9): final 5997, settled 3420 - 1920 = 1500 ms after
// the second sample. T63: |5997 - p| <= 0.37 * 4000 = 1480 first at
// 2240 ms (4552): 340. T86: |5997 - p| <= 560 first at 2480 ms (5446):
// 580. Band: above 6000 - 50 first at 3100 ms (5954): 1200. The position
// never passes 6000: no overshoot.
//
// step_falling_ramp (6000 -> 3000 along 1.5 s; the request leaves 6000 at
// t0 = 4500, p0 = 6000, and reaches 3000 at 5980 ms): dead time: the
// first sample more than 50 below 6000 is 4700 ms (5947): 200, the ramp's
// own 100 ms on top of the valve's. Final value: the last second averages
// 3001 (halves 3000 and 3002); the moving means hold to the window
// starting at 7220 ms, the one at 7200 ms spreads 5 (tolerance 4): final
// 3001, settled 7200 - 4520 = 2680. T63: |3001 - p| <= 1110 first at
// 5780 ms (4088): 1280. T86: |3001 - p| <= 420 first at 6120 ms (3418):
// 1620. Band: below 3000 + 50 first at 6660 ms (3047): 2160. No
// overshoot below 3000.
//
// step_overshoot (2000 -> 5000, the request changes at t0 = 2100,
// p0 = 2000): dead time: first above 2050 at 2240 ms (2071): 140. Final
// value: the last second averages 5000 (halves 5000 and 4999); the moving
// means hold to the window starting at 5400 ms, the one at 5380 ms spreads
// 4 (tolerance 3): final 4999, settled 5380 - 2120 = 3260. T63:
// |4999 - p| <= 1110 first at 2580 ms (3936): 480. T86: |4999 - p| <= 420
// first at 2700 ms (4621): 600. Band: above 4950 first at 2780 ms (4968):
// 680. Overshoot: the peak 5488 at 3100 ms, 488 beyond the request, less
// the dead band: 4.38 %.
const Fixture kFixtures[] = {
    {"step_rising.txt", 20, 60, 100, 340, 580, 1200, 0, 1500, 5997},
    {"step_falling_ramp.txt", 60, 30, 200, 1280, 1620, 2160, 0, 2680, 3001},
    {"step_overshoot.txt", 20, 50, 140, 480, 600, 680, 4.38f, 3260, 4999},
};

TEST(StepFixtures, RecordedStepsGiveTheHandWorkedResults)
{
    constexpr float kCampione = 20;
    for (const Fixture& f : kFixtures) {
        SCOPED_TRACE(f.file);
        const std::vector<PuntoStep> punti = LeggiFixture(f.file);
        ASSERT_GT(punti.size(), 100u);
        AnalisiStepResponse a;
        const std::vector<TargetStep> tabella{{f.inizio, f.inizio}, {f.target, f.target}};
        ASSERT_EQ(a.EseguiAnalisi(punti, tabella, 50.0f), AnalisiStepResponse::Esito::Ok);
        const RisultatoStep& r = a.Risultati[1];
        EXPECT_NEAR(r.TempoMorto, f.morto, kCampione);
        EXPECT_NEAR(r.T63, f.t63, kCampione);
        EXPECT_NEAR(r.T86, f.t86, kCampione);
        EXPECT_NEAR(r.TStep, f.tStep, kCampione);
        EXPECT_NEAR(r.Sovraelongazione, f.sovra, 0.005);
        ASSERT_TRUE(r.FinaleTrovato);
        EXPECT_NEAR(r.TempoAssestamento, f.assestamento, kCampione);
        EXPECT_NEAR(r.ValoreFinale, f.finale, 1);
        EXPECT_NEAR(r.Errore, std::abs(f.finale - f.target * 100), 1);
    }
}

TEST(StepFixtures, StepsChainedAcrossARamp)
{
    // The rising step and the ramped fall back to back, as recorded in one
    // run: the fall's analysis starts where the rise's points end, and the
    // rise still ends at the ramp's first sample.
    std::vector<PuntoStep> punti = LeggiFixture("step_rising.txt");
    const std::vector<PuntoStep> discesa = LeggiFixture("step_falling_ramp.txt");
    ASSERT_FALSE(punti.empty());
    ASSERT_FALSE(discesa.empty());
    for (const PuntoStep& p : discesa)
        if (p.t > punti.back().t)
            punti.push_back(p);
    AnalisiStepResponse a;
    ASSERT_EQ(a.EseguiAnalisi(punti, {{20, 20}, {60, 60}, {30, 30}}, 50.0f), AnalisiStepResponse::Esito::Ok);
    EXPECT_NEAR(a.Risultati[1].T63, 340, 20);
    EXPECT_NEAR(a.Risultati[2].TempoMorto, 200, 20);
    EXPECT_NEAR(a.Risultati[2].T86, 1620, 20);
    // Gain of the fall: (3001 - 5997) / (3000 - 6000).
    EXPECT_NEAR(a.Risultati[2].Gz, 2996.0 / 3000.0, 0.001);
}

} // namespace
