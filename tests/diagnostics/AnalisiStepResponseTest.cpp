// The step-response analysis on recorded points whose dead time, T63, T86,
// time to band, overshoot and settling time were worked out by hand.
#include "diagnostics/AnalisiStepResponse.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Samples every 10 ms from `da` (inclusive) to `a` (exclusive), asking for
// `req`, at the position the profile gives for the time since `da`.
void Aggiungi(std::vector<PuntoStep>& punti, int da, int a, int req, const std::function<double(int)>& profilo)
{
    for (int t = da; t < a; t += 10)
        punti.push_back({t, static_cast<int32_t>(std::nearbyint(profilo(t - da))), req});
}

// Step 1 from 20 % to 60 % at t = 0: 100 ms still, a straight rise of
// 5.125 hundredths per ms to 61 % at 900 ms, a straight fall back to 60 %
// at 1500 ms, then steady until 4000 ms. Step 2 goes down to 40 % in the
// same shape: 2.625 hundredths per ms to 39 % at 900 ms, back to 40 % at
// 1500 ms.
std::vector<PuntoStep> DueStep()
{
    std::vector<PuntoStep> punti;
    const auto forma = [](double da, double verso) {
        const double s = verso > da ? 1.0 : -1.0;
        const double pendenza = (std::abs(verso - da) + 100.0) / 800.0;
        return [=](int t) {
            if (t <= 100)
                return da;
            if (t <= 900)
                return da + s * pendenza * (t - 100);
            if (t < 1500)
                return verso + s * 100.0 - s * (t - 900) * 100.0 / 600.0;
            return verso;
        };
    };
    Aggiungi(punti, -500, 0, 2000, [](int) { return 2000.0; });
    Aggiungi(punti, 0, 4000, 6000, forma(2000, 6000));
    Aggiungi(punti, 4000, 8000, 4000, forma(6000, 4000));
    return punti;
}

const std::vector<TargetStep> kTabella{{20, 20}, {60, 60}, {40, 40}};

TEST(AnalisiStepResponse, TimesOvershootAndFinalValueOfARiseAndAFall)
{
    AnalisiStepResponse a;
    ASSERT_EQ(a.EseguiAnalisi(DueStep(), kTabella, 50.0f), AnalisiStepResponse::Esito::Ok);

    // Worked out from the profile (dead band 50). Step 1: the first sample
    // 50 above the start is at 110 ms; 63 % of the 40 % step (within 14.8 %
    // of the final value) at 600 ms; 86 % at 780 ms; above 59.5 % at 880 ms;
    // the peak 61 % is 0.5 % beyond the band; steady from 1500 ms on, the
    // last moving sample at 1490 ms, 1480 ms after the step's second point.
    // Step 2: 50 below at 120 ms; within 7.4 % at 580 ms, within 2.8 % at
    // 760 ms, below 40.5 % at 850 ms; the same overshoot and settling.
    struct Atteso {
        int k;
        float morto, t63, t86, tstep, sovra, finale, assest;
    };
    for (const Atteso& e : {Atteso{1, 110, 600, 780, 880, 0.5f, 6000, 1480},
                             Atteso{2, 120, 580, 760, 850, 0.5f, 4000, 1480}}) {
        SCOPED_TRACE(e.k);
        const RisultatoStep& r = a.Risultati[static_cast<size_t>(e.k)];
        EXPECT_NEAR(r.TempoMorto, e.morto, 10);
        EXPECT_NEAR(r.T63, e.t63, 10);
        EXPECT_NEAR(r.T86, e.t86, 10);
        EXPECT_NEAR(r.TStep, e.tstep, 10);
        EXPECT_FLOAT_EQ(r.Sovraelongazione, e.sovra);
        EXPECT_TRUE(r.FinaleTrovato);
        EXPECT_EQ(r.ValoreFinale, e.finale);
        EXPECT_EQ(r.Errore, 0);
        EXPECT_NEAR(r.TempoAssestamento, e.assest, 10);
        EXPECT_TRUE(r.GzValido);
        EXPECT_FLOAT_EQ(r.Gz, 1.0f);
    }
    EXPECT_EQ(AnalisiStepResponse::CelleRiga(1, a.Risultati[1], QLocale::c()),
              (QStringList{"Step 1", "60.0 ", "0.11 ", "0.60 ", "0.78 ", "0.88 ", "0.50 ", "0.00 ",
                           "60.00   At   1.48 ", "1.00 "}));
    // The user's decimal separator.
    EXPECT_EQ(AnalisiStepResponse::CelleRiga(1, a.Risultati[1], QLocale(QLocale::Italian))[8],
              "60,00   At   1,48 ");
}

TEST(AnalisiStepResponse, StepsWithoutASteadyStateShowDashesAndUseTheirTarget)
{
    struct Caso {
        const char* nome;
        // The last part of step 1 (from 1500 ms), as a function of the time.
        std::function<double(int)> coda;
        int fine; // end of step 1
        bool finale;
    };
    const Caso casi[] = {
        // Fewer than 20 points after the first one.
        {"short", [](int) { return 6000.0; }, 190, false},
        // The recent half of the last second 11 above the older half.
        {"drifting", [](int t) { return t >= 3500 ? 6011.0 : 6000.0; }, 4000, false},
        // Exactly 10 apart is still steady.
        {"drift_of_10", [](int t) { return t >= 3500 ? 6010.0 : 6000.0; }, 4000, true},
        // No point lies a second or more before the last one.
        {"under_a_second", [](int) { return 6000.0; }, 1000, false},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        std::vector<PuntoStep> punti;
        Aggiungi(punti, -200, 0, 2000, [](int) { return 2000.0; });
        Aggiungi(punti, 0, c.fine, 6000, [&](int t) { return t < 100 ? 2000.0 : c.coda(t); });
        Aggiungi(punti, c.fine, c.fine + 3000, 4000, [](int t) { return t < 500 ? 6000.0 : 4000.0; });
        AnalisiStepResponse a;
        ASSERT_EQ(a.EseguiAnalisi(punti, kTabella, 50.0f), AnalisiStepResponse::Esito::Ok);
        EXPECT_EQ(a.Risultati[1].FinaleTrovato, c.finale);
        if (!c.finale) {
            EXPECT_EQ(a.Risultati[1].Errore, 0);
            EXPECT_EQ(a.Risultati[1].ValoreFinale, 6000) << "the target stands in for the final value";
            const QStringList celle = AnalisiStepResponse::CelleRiga(1, a.Risultati[1], QLocale::c());
            for (int col = 5; col <= 9; ++col)
                EXPECT_EQ(celle[col], "-- ") << col;
            // The next step's gain counts from the target.
            EXPECT_FLOAT_EQ(a.Risultati[2].Gz, (a.Risultati[2].ValoreFinale - 6000.0f) / (4000.0f - 6000.0f));
        }
    }
}

TEST(AnalisiStepResponse, NothingOfAnEarlierAnalysisSurvives)
{
    AnalisiStepResponse a;
    ASSERT_EQ(a.EseguiAnalisi(DueStep(), kTabella, 50.0f), AnalisiStepResponse::Esito::Ok);
    ASSERT_TRUE(a.Risultati[1].FinaleTrovato);

    // A recording in which no step's target occurs: every slot is reset and
    // the grid shows dashes, never the earlier run's figures.
    const std::vector<TargetStep> altra{{20, 20}, {70, 70}, {30, 30}};
    EXPECT_EQ(a.EseguiAnalisi(DueStep(), altra, 50.0f), AnalisiStepResponse::Esito::NessunTarget);
    for (size_t k = 0; k < AnalisiStepResponse::kMaxRighe; ++k) {
        EXPECT_FALSE(a.Risultati[k].FinaleTrovato) << k;
        EXPECT_EQ(a.Risultati[k].TempoMorto, -1) << k;
        EXPECT_FALSE(a.Risultati[k].GzValido) << k;
    }
    const QStringList celle = AnalisiStepResponse::CelleRiga(1, a.Risultati[1], QLocale::c());
    for (int col = 1; col <= 9; ++col)
        EXPECT_EQ(celle[col], "-- ") << col;
}

TEST(AnalisiStepResponse, TwoEqualRequestsLeaveTheGainOutNotTheAnalysis)
{
    // Step 2 asks for 60 % again, in a new row.
    std::vector<PuntoStep> punti = DueStep();
    punti.resize(punti.size() - 400);
    Aggiungi(punti, 4000, 6000, 5999, [](int) { return 6000.0; });
    const std::vector<TargetStep> tabella{{20, 20}, {60, 60}, {60, 59.99}};
    AnalisiStepResponse a;
    ASSERT_EQ(a.EseguiAnalisi(punti, tabella, 50.0f), AnalisiStepResponse::Esito::Ok);
    EXPECT_TRUE(a.Risultati[1].GzValido);
    EXPECT_FALSE(a.Risultati[2].GzValido);
    EXPECT_TRUE(a.Risultati[2].FinaleTrovato);
    EXPECT_EQ(AnalisiStepResponse::CelleRiga(2, a.Risultati[2], QLocale::c())[9], "-- ");
    // A target clamped by the recorded limits: the error counts from the
    // clamped target (59.99 %), the request stays as typed.
    EXPECT_EQ(a.Risultati[2].PosRichiesta, 6000);
    EXPECT_EQ(a.Risultati[2].Errore, 1);
}

TEST(AnalisiStepResponse, ADeadBandExcursionIsNoOvershootAndNoMovementFindsNoTimes)
{
    std::vector<PuntoStep> punti;
    Aggiungi(punti, -200, 0, 2000, [](int) { return 2000.0; });
    // Step 1 peaks 40 beyond its request (inside the dead band of 50) and
    // settles; step 2 never moves.
    Aggiungi(punti, 0, 3000, 6000, [](int t) {
        return t < 100 ? 2000.0 : t < 500 ? 2000.0 + (t - 100) * 10.0 : t < 700 ? 6040.0 : 6000.0;
    });
    Aggiungi(punti, 3000, 6000, 4000, [](int) { return 6000.0; });
    AnalisiStepResponse a;
    ASSERT_EQ(a.EseguiAnalisi(punti, kTabella, 50.0f), AnalisiStepResponse::Esito::Ok);
    EXPECT_FLOAT_EQ(a.Risultati[1].Sovraelongazione, 0.0f);
    EXPECT_EQ(AnalisiStepResponse::CelleRiga(1, a.Risultati[1], QLocale::c())[6], "0.00 ");
    const QStringList celle2 = AnalisiStepResponse::CelleRiga(2, a.Risultati[2], QLocale::c());
    for (int col = 2; col <= 5; ++col)
        EXPECT_EQ(celle2[col], "-- ") << col;
}

} // namespace
