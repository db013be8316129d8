// The step table apart from its window: validation, the move requests, the
// start clamp, the generator, the file block, the report tables and the
// zoom window of one step.
#include "diagnostics/StepTable.h"

#include <QBuffer>
#include <limits>
#include <gtest/gtest.h>

using namespace StepTable;

namespace {
// Fixes the type of a braced list as a vector of rows, so a table can be written in place as a
// call's argument or inside a case.
std::vector<RigaTesti> Righe(std::initializer_list<RigaTesti> r) { return r; }
}

TEST(StepTable, ValidationStopsAtTheFirstBadCellWithItsMessage)
{
    struct Caso {
        std::vector<RigaTesti> righe;
        QString errore;
    };
    // The number in a message is the row's index with the start row as 0, so the empty target in
    // the third row is "Step 2". A "--" passes as the start row's ramp but is refused as a ramp
    // from row 1 on, and as a wait even in row 0.
    const std::vector<Caso> casi{
        {{}, "Test parameters not defined"},
        {Righe({{"x", "--", "5"}}), "Start Point Not Correct"},
        {Righe({{"0", "--", "5"}, {"50", "1", "2"}, {"", "1", "2"}}), "Value of Step 2 Not Correct"},
        {Righe({{"0", "--", "5"}, {"50", "--", "2"}}), "Value of Ramp Time 1 Not correct"},
        {Righe({{"0", "--", "--"}}), "Value of Wait Time 0 Not correct"},
    };
    // The outputs are declared inside the loop, so a message left by one case cannot satisfy the
    // next.
    for (const Caso& c : casi) {
        std::array<DatiStep, kMaxRighe> steps{};
        int16_t n = 0;
        int32_t durata = 0;
        QString errore;
        EXPECT_FALSE(LeggiTabellaStep(c.righe, steps, n, durata, errore)) << c.errore.toStdString();
        EXPECT_EQ(errore, c.errore);
    }
    // 101 rows pass; 102 are refused before any row is read.
    std::vector<RigaTesti> molte(101, RigaTesti{"10", "0", "1"});
    std::array<DatiStep, kMaxRighe> steps{};
    int16_t n = 0;
    int32_t durata = 0;
    QString errore;
    EXPECT_TRUE(LeggiTabellaStep(molte, steps, n, durata, errore));
    // 101 rows are the start row plus 100 steps, the same ceiling the generator states in its
    // message.
    EXPECT_EQ(n, 101);
    molte.push_back(RigaTesti{"10", "0", "1"});
    EXPECT_FALSE(LeggiTabellaStep(molte, steps, n, durata, errore));
}

TEST(StepTable, DurationRoundsHalvesToEvenAfterEachRow)
{
    std::array<DatiStep, kMaxRighe> steps{};
    int16_t n = 0;
    int32_t durata = 0;
    QString errore;
    // 5 + 3 = 8, 8 + 4.5 = 12.5 -> 12, 12 + 2.5 = 14.5 -> 14.
    ASSERT_TRUE(LeggiTabellaStep(Righe({{"0", "--", "3"}, {"50", "1.5", "3"}, {"20,5", "0.5", "2"}}), steps, n,
                                 durata, errore));
    EXPECT_EQ(n, 3);
    // The total tells the rounding rules apart: rounding once at the end would give 15, and
    // rounding halves up would go 8, 13, 15.5 and end at 16.
    EXPECT_EQ(durata, 14);
    EXPECT_FLOAT_EQ(steps[0].Rampa, 0) << "the start row's ramp is never read";
    EXPECT_FLOAT_EQ(steps[2].Target, 20.5f) << "either decimal separator";
    // A step's duration is its ramp plus its wait: 1.5 + 3.
    EXPECT_FLOAT_EQ(steps[1].Durata, 4.5f);
}

TEST(StepTable, ATypedTableHasNoRangeAndLongTimesDoNotOverflow)
{
    std::array<DatiStep, kMaxRighe> steps{};
    int16_t n = 0;
    int32_t durata = 0;
    QString errore;
    // Targets beyond the travel, waits of hours, a negative ramp: all taken.
    ASSERT_TRUE(LeggiTabellaStep(Righe({{"0", "--", "250"}, {"400", "150", "36000"}, {"-400", "-3", "2"}}), steps, n,
                                 durata, errore))
        << errore.toStdString();
    EXPECT_EQ(n, 3);
    EXPECT_FLOAT_EQ(steps[1].Target, 400);
    EXPECT_FLOAT_EQ(steps[1].Durata, 36150);
    // The negative ramp enters the duration as typed, -3 + 2 = -1, and so takes a second off the
    // total below. Only the request treats it as no ramp.
    EXPECT_FLOAT_EQ(steps[2].Durata, -1);
    EXPECT_EQ(durata, 5 + 250 + 36150 - 1);
    // Waits whose sum passes any 32-bit count of seconds hold at the largest.
    ASSERT_TRUE(LeggiTabellaStep(Righe({{"0", "--", "3e38"}, {"50", "3e38", "3e38"}}), steps, n, durata, errore));
    EXPECT_EQ(durata, 2147483647);

    // The phase clock compares milliseconds: a wait too long for them is the
    // longest wait, never a negative one that would end the step at once.
    EXPECT_EQ(Millisecondi(2.5), 2500);
    EXPECT_EQ(Millisecondi(-1), -1000);
    // 1e16 s would be 1e19 ms, above the 64-bit maximum of about 9.22e18, so the result is held at
    // that maximum.
    EXPECT_EQ(Millisecondi(1e16), std::numeric_limits<int64_t>::max());
    EXPECT_EQ(Millisecondi(steps[1].Durata), std::numeric_limits<int64_t>::max()) << "3e38 + 3e38 s";

    // A target beyond what the request carries is sent as its end, never
    // wrapped to the other side of the travel; a negative ramp is no ramp.
    EXPECT_EQ(RichiestaInizio(400), "00E117FFF");
    EXPECT_EQ(RichiestaInizio(-400), "00E118000");
    EXPECT_EQ(RichiestaInizio(3e38f), "00E117FFF");
    EXPECT_EQ(RichiestaStep(0, 400, 0), "00E127FFF0000");
    EXPECT_EQ(ValoreRampa(50, -3), 0);
    EXPECT_EQ(RichiestaStep(0, 50, 3e38f), "00E121388FFFF");
}

TEST(StepTable, MoveRequestsClampTheRampAndSkipZeroDistance)
{
    // 10 % is 1000 hundredths, hex 03E8, and -5 % is -500, FE0C in two's complement. 120 % goes
    // out as 12000 (2EE0): the request itself does not clamp to the travel, which is left to
    // LimitaPosizioneInizio.
    EXPECT_EQ(RichiestaInizio(10), "00E1103E8");
    EXPECT_EQ(RichiestaInizio(120), "00E112EE0");
    EXPECT_EQ(RichiestaInizio(-5), "00E11FE0C");
    // The last four digits are the ramp in tenths of a second per 100 % of travel, not for this
    // move: 2 s over 50 % is 4 s per 100 %, 40 tenths, hex 0028.
    EXPECT_EQ(RichiestaStep(0, 50, 2), "00E1213880028");
    EXPECT_EQ(RichiestaStep(0, 50, 0), "00E1213880000");
    // 100 s over 0.01 %: 10,000,000 tenths, sent as the longest ramp, not
    // wrapped into a fast one.
    EXPECT_EQ(ValoreRampa(0.01f, 100), 65535);
    EXPECT_EQ(RichiestaStep(50, 50.01f, 100), "00E121389FFFF");
    // 2.5 s over 25 % is 10 s per 100 %, 100 tenths.
    EXPECT_EQ(ValoreRampa(25, 2.5f), 100);
    EXPECT_EQ(RichiestaStep(40, 40, 2), "") << "no distance, no move";
    // With no distance there is no rate to work out, so the ramp comes back as 0.
    EXPECT_EQ(ValoreRampa(0, 2), 0);
}

TEST(StepTable, StartPositionClampAndAnalysisTargets)
{
    struct Caso {
        float target;
        Limiti lim;
        float atteso;
    };
    // In each Limiti the numbers act as lower limit, upper limit, lower mode and upper mode. Mode
    // 1 stops a target at its limit: 95 becomes 90 and 5 becomes 10. Upper modes 2 and 3 send a
    // target past the limit to the end of the travel, 95 to 100, and lower mode 2 sends 5 to 0. A
    // target between the limits, such as 50, is unchanged.
    const Caso casi[] = {
        {120, {0, 100, 0, 0}, 100}, {-5, {0, 100, 0, 0}, 0},   {95, {0, 90, 0, 1}, 90},
        {95, {0, 90, 0, 2}, 100},   {95, {0, 90, 0, 3}, 100},  {5, {10, 100, 1, 0}, 10},
        {5, {10, 100, 2, 0}, 0},    {50, {10, 90, 1, 1}, 50},
    };
    for (const Caso& c : casi)
        EXPECT_FLOAT_EQ(LimitaPosizioneInizio(c.target, c.lim), c.atteso) << c.target;
    std::array<DatiStep, kMaxRighe> steps{};
    steps[0].Target = 120;
    steps[1].Target = 95;
    steps[2].Target = -5;
    CalcolaTargetAnalisi(steps, 3, Limiti{10, 90, 1, 1});
    EXPECT_FLOAT_EQ(steps[0].TargetAnalisi, 90);
    EXPECT_FLOAT_EQ(steps[1].TargetAnalisi, 90);
    EXPECT_FLOAT_EQ(steps[2].TargetAnalisi, 10);
    // The second call starts again from Target, which the first left at 120; working from the 90
    // already in TargetAnalisi would lose the typed value.
    CalcolaTargetAnalisi(steps, 3, Limiti{0, 100, 0, 0});
    EXPECT_FLOAT_EQ(steps[0].TargetAnalisi, 120) << "no clamp to 0..100 here";
}

namespace {
// Collects one column's texts, so that a whole run of targets can be compared as a single joined
// string.
QStringList Colonna(const std::vector<RigaTesti>& r, int c)
{
    QStringList l;
    for (const RigaTesti& x : r)
        l << x[static_cast<size_t>(c)];
    return l;
}
} // namespace

TEST(StepTable, GeneratorMakesEvenlySpacedRows)
{
    // The C locale fixes the decimal point, so the expected texts do not depend on the machine's
    // settings.
    const QLocale c = QLocale::c();
    std::vector<RigaTesti> r;
    QString errore;
    ASSERT_TRUE(GeneraStep(Generatore{}, r, errore, c));
    EXPECT_EQ(Colonna(r, 0).join(' '), "0.00 10.00 20.00 30.00 40.00 50.00 60.00 70.00 80.00 90.00 100.00");
    EXPECT_EQ(r[0][1], "--");
    EXPECT_EQ(r[1][1], "0.00");
    EXPECT_EQ(r[10][2], "5.00");

    Generatore g;
    g.AndataRitorno = true;
    ASSERT_TRUE(GeneraStep(g, r, errore, c));
    // The start, ten steps out and ten back. The turning point is not repeated: row 10 is 100.00
    // and row 11 already 90.00.
    ASSERT_EQ(r.size(), 21u);
    EXPECT_EQ(r[11][0], "90.00");
    EXPECT_EQ(r[20][0], "0.00");
    // On the way back the times are the boxes' texts as typed, "0" and "5", while the outward rows
    // have them formatted as "0.00" and "5.00".
    EXPECT_EQ(r[20][1], "0");
    EXPECT_EQ(r[20][2], "5");

    // Starting from a fresh generator also clears AndataRitorno. The spacing is signed: (0 - 100)
    // / 4 = -25 a step.
    g = Generatore{};
    g.Inizio = "100";
    g.Fine = "0";
    g.NSteps = "4";
    ASSERT_TRUE(GeneraStep(g, r, errore, c));
    EXPECT_EQ(Colonna(r, 0).join(' '), "100.00 75.00 50.00 25.00 0.00");
    g.Inizio = "20";
    g.Fine = "80";
    g.NSteps = "3";
    ASSERT_TRUE(GeneraStep(g, r, errore, c));
    EXPECT_EQ(Colonna(r, 0).join(' '), "20.00 40.00 60.00 80.00");

    // Boxes filled from a file are checked against the fields' limits.
    const std::vector<std::pair<Generatore, QString>> errati{
        {[] { Generatore x; x.NSteps = "abc"; return x; }(), "Value of Number Of Steps Not Correct"},
        {[] { Generatore x; x.NSteps = "101"; return x; }(), "Value of Number Of Steps Not Correct"},
        {[] { Generatore x; x.Fine = "150"; return x; }(), "Value of End Point Not Correct"},
        {[] { Generatore x; x.Rampa = "-1"; return x; }(), "Value of Step Ramp Time [sec] Not Correct"},
        {[] { Generatore x; x.NSteps = "51"; x.AndataRitorno = true; return x; }(),
         "Too Many Steps: a test holds at most 100 steps"},
    };
    for (const auto& [gen, testo] : errati) {
        // A known two-row table goes in before each refusal, so that a call which cleared or
        // partly filled it would show in the size.
        r.assign(2, RigaTesti{"1", "2", "3"});
        EXPECT_FALSE(GeneraStep(gen, r, errore, c));
        EXPECT_EQ(errore, testo);
        EXPECT_EQ(r.size(), 2u) << "the table is left as it was";
    }
    g = Generatore{};
    // The largest table there and back: 50 out and 50 back are 100 steps, 101 rows with the start.
    // The 51 refused above would make 102 steps.
    g.NSteps = "50";
    g.AndataRitorno = true;
    EXPECT_TRUE(GeneraStep(g, r, errore, c));
    EXPECT_EQ(r.size(), 101u);
}

TEST(StepTable, FileBlockRoundTrips)
{
    const QLocale c = QLocale::c();
    Generatore g;
    g.NSteps = "3";
    g.Rampa = "1.50";
    g.AndataRitorno = true;
    std::vector<RigaTesti> righe;
    QString errore;
    ASSERT_TRUE(GeneraStep(g, righe, errore, c));
    QString testo;
    {
        // The writing stream has its own scope, so it is gone before another stream reads the same
        // string.
        QTextStream out(&testo);
        ScriviBlocco(out, g, righe);
    }
    // #VLIM carries the ramp and #CTIME the wait. Both are formatted and the lines end in CR LF; a
    // change here alters what saved files look like.
    EXPECT_TRUE(testo.startsWith("#TESTTYPE= 1\r\n#NSTEPS= 3\r\n#VLIM= 1.50\r\n#CTIME= 5.00\r\n#GOBACK= 1\r\n"
                                 "#STEP= 0 0.00 -- 5.00\r\n#STEP= 1 33.33 1.50 5.00\r\n"))
        << testo.toStdString();
    QTextStream in(&testo);
    Generatore letto;
    std::vector<RigaTesti> lette;
    int32_t tipo = -1;
    LeggiBlocco(in, letto, lette, tipo, c);
    EXPECT_EQ(tipo, 1);
    EXPECT_EQ(letto.NSteps, "3");
    EXPECT_EQ(letto.Rampa, "1.50");
    EXPECT_TRUE(letto.AndataRitorno);
    ASSERT_EQ(lette.size(), righe.size());
    EXPECT_EQ(lette[0][1], "--");
    EXPECT_EQ(lette[6][0], "0.00");
    EXPECT_EQ(lette[6][1], "1.50") << "plain texts come back formatted";
    EXPECT_EQ(lette[6][2], "5.00");

    // Out-of-range and short lines are skipped; another test's block is
    // not read.
    QString strano = "#TESTTYPE= 1\n#STEP= 0 10 -- 2\n#STEP= 1 20,5 1 2\n#STEP= 150 1 1 1\n#STEP= 3 50\n"
                     "#STEP= 7 1 1 1\n#STEP= 2 30 1 2\n";
    QTextStream in2(&strano);
    LeggiBlocco(in2, letto, lette, tipo, c);
    // Rows 0, 1 and 2 remain, and the seven rows of the earlier reading are gone. 150 and 7 do not
    // follow on from row 1 and 3 lacks its times, yet the 2 that comes after them still counts.
    ASSERT_EQ(lette.size(), 3u);
    EXPECT_EQ(lette[1][0], "20.50");
    QString altro = "#TESTTYPE= 2\n#NSTEPS= 9\n#STEP= 0 10 -- 2\n";
    QTextStream in3(&altro);
    Generatore g3;
    LeggiBlocco(in3, g3, lette, tipo, c);
    // The type is reported even when the block is another test's, while the generator keeps its
    // default of 10 steps.
    EXPECT_EQ(tipo, 2);
    EXPECT_EQ(g3.NSteps, "10");
    EXPECT_EQ(lette.size(), 1u);
}

TEST(StepTable, ReportTablesCarryTheirCellsAndEdges)
{
    std::array<DatiStep, kMaxRighe> steps{};
    steps[0] = {10, 10, 0, 5, 5};
    // The last three values are the ramp, the wait and their sum; the report prints the wait,
    // 3.00, and not the 4.5.
    steps[1] = {60, 60, 1.5f, 3, 4.5f};
    const Tabella t = TabellaSteps(steps, 2, QLocale::c());
    EXPECT_EQ(t.Intestazione.join('|'), "Step|End Point [%]|Ramp Time [sec]|Wait Time [sec]");
    ASSERT_EQ(t.Righe.size(), 2u);
    EXPECT_EQ(t.Righe[0].join('|'), "(Start)|10.00|--|5.00");
    EXPECT_EQ(t.Righe[1].join('|'), "1|60.00|1.50|3.00");
    // The extra parentheses keep the macro from splitting the braced list at its commas.
    EXPECT_EQ(t.Larghezze, (QVector<int>{600, 1300, 1700, 1600}));

    QStringList riga{"Step 1"};
    for (int c = 1; c <= 9; ++c)
        riga << QString("v%1 ").arg(c);
    // The single-step table drops the leading name cell, leaving nine columns that begin at v1.
    const Tabella s = TabellaSingoloRisultato(riga);
    EXPECT_EQ(s.Intestazione.size(), 9);
    EXPECT_EQ(s.Righe[0].first(), "v1 ");
    EXPECT_EQ(s.Righe[0].last(), "v9 ");
    // Element 0 is a placeholder and gives no row. The first cell comes from the position in the
    // list, not from the text: the second row reads "2" although its name cell says "Step 1".
    const Tabella a = TabellaRisultati({QStringList{}, riga, riga});
    ASSERT_EQ(a.Righe.size(), 2u);
    EXPECT_EQ(a.Righe[1].first(), "2");
    EXPECT_EQ(a.Righe[1].size(), 10);
    EXPECT_EQ(a.Intestazione.last(), "Gz");
    int somma = 0;
    for (int l : a.Larghezze)
        somma += l;
    EXPECT_EQ(somma, 10000);
}

TEST(StepTable, ZoomWindowOfOneStep)
{
    std::array<DatiStep, kMaxRighe> steps{};
    const float targets[] = {20, 40, 20, 40};
    for (int i = 0; i < 4; ++i)
        steps[static_cast<size_t>(i)] = {targets[i], targets[i], 1, 1, 2};
    // 20 % held, then 40, 20, 40: one point a second.
    std::vector<PuntoStep> punti;
    // Positions equal requests here, so the windows can be worked out from this one list: the
    // request changes at 2000, 4000 and 6000 ms.
    const int req[] = {2000, 2000, 4000, 4000, 2000, 2000, 4000, 4000};
    for (int i = 0; i < 8; ++i)
        punti.push_back({i * 1000, req[i], req[i]});
    Finestra f = FinestraStep(punti, steps, 3, false);
    EXPECT_DOUBLE_EQ(f.Xmin, 6000 - 1800) << "the second run of 40 %, times of 2 s or less";
    EXPECT_DOUBLE_EQ(f.Xmax, 6000 + 2200);
    // A rising step leaves 500 hundredths above its target and 100 below its start: 4000 + 500 and
    // 2000 - 100.
    EXPECT_DOUBLE_EQ(f.Top, 4500);
    EXPECT_DOUBLE_EQ(f.Bottom, 1900);
    f = FinestraStep(punti, steps, 2, false);
    EXPECT_DOUBLE_EQ(f.Xmin, 4000 - 1800) << "the run after the start hold";

    steps[0] = {80, 80, 0, 5, 5};
    steps[1] = {60, 60, 3, 4, 7};
    f = FinestraStep(punti, steps, 1, false);
    // For a falling step the margins swap: 100 above the start, 8000 + 100, and 500 below the
    // target, 6000 - 500.
    EXPECT_DOUBLE_EQ(f.Top, 8100);
    EXPECT_DOUBLE_EQ(f.Bottom, 5500);
    EXPECT_DOUBLE_EQ(f.Xmin, 0) << "not recorded: an empty window";
    EXPECT_DOUBLE_EQ(f.Xmax, 0);
    f = FinestraStep(punti, steps, 1, true);
    // With the last argument true the table's 80 and 60 no longer set the heights; these are the
    // recorded 4000 and 2000 with their margins.
    EXPECT_DOUBLE_EQ(f.Top, 4500);
    EXPECT_DOUBLE_EQ(f.Bottom, 1900);
    steps[1].Target = 100;
    f = FinestraStep(punti, steps, 1, false);
    // From 80 to 100 the margin would reach 10500, but the top stops at 10200.
    EXPECT_DOUBLE_EQ(f.Top, 10200);
}
