// What the program knows of the device on its port, as a table: events in
// order, on a clock of the test's own, and what the program then knows.
#include "link/StatoDispositivo.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Link = StatoDispositivo::Collegamento;

// One event: a letter and, where it needs one, a number.
//  V   a character from the device        A n  request n given up
//  L n the device answered a read of n    F/f  trend stream starts / stops
//  T n the clock moves n ms               S    the silence is told
//  I   met on the port (set to read)      D    its type told
//  X   the read of its type given up
struct Evento {
    char cosa;
    int n = 0;
};

struct Caso {
    const char* nome;
    Link link;
    std::vector<Evento> eventi;
    bool accertato; // the rule finds the device silent
    bool muto;
    bool tipoDaLeggere;
};

void PrintTo(const Caso& c, std::ostream* os)
{
    *os << c.nome;
}

class StatoDispositivoTabella : public ::testing::TestWithParam<Caso> {
protected:
    void TearDown() override
    {
        StatoDispositivo::instance().setOrologio(nullptr);
        StatoDispositivo::instance().Reset(Link::AltaVelocita);
    }
};

TEST_P(StatoDispositivoTabella, EventsInOrderGiveWhatTheProgramKnows)
{
    qint64 ora = 1000;
    StatoDispositivo& s = StatoDispositivo::instance();
    s.setOrologio([&ora] { return ora; });
    s.Reset(GetParam().link);
    for (const Evento& e : GetParam().eventi) {
        switch (e.cosa) {
        case 'V': s.Vita(); break;
        case 'A': s.Abbandonata(e.n); break;
        case 'L': s.Vita(); s.Letta(e.n); break;
        case 'F': s.Flusso(true); break;
        case 'f': s.Flusso(false); break;
        case 'T': ora += e.n; break;
        case 'S': s.Silenzio(); break;
        case 'I': s.Incontrato(true); break;
        case 'D': s.TipoDetto(); break;
        case 'X': s.TipoTaciuto(); break;
        default: FAIL() << "unknown event " << e.cosa;
        }
    }
    EXPECT_EQ(s.SilenzioAccertato(), GetParam().accertato);
    EXPECT_EQ(s.Muto(), GetParam().muto);
    EXPECT_EQ(s.TipoDaLeggere(), GetParam().tipoDaLeggere);
}

const Caso kCasi[] = {
    {"NothingHeardIsNeverSilent", Link::AltaVelocita, {{'A', 700}, {'A', 66}}, false, false, false},
    {"OneVariableNeverAnsweredIsNoSilence", Link::AltaVelocita, {{'V'}, {'A', 800}, {'T', 9000}}, false, false, false},
    {"TheSameVariableTwiceIsNoSilence", Link::AltaVelocita, {{'V'}, {'A', 800}, {'A', 800}}, false, false, false},
    {"TwoVariablesGivenUpWithNothingBetween", Link::AltaVelocita, {{'V'}, {'A', 800}, {'A', 700}}, true, false,
     false},
    {"AnAnswerBetweenTwoGivenUpClearsTheFirst", Link::AltaVelocita, {{'V'}, {'A', 800}, {'V'}, {'A', 700}}, false,
     false, false},
    {"HartOneRequestGivenUpWithItsAttempts", Link::Hart, {{'V'}, {'A', 3}}, true, false, false},
    {"StreamQuietForLessThanItsTime", Link::AltaVelocita, {{'V'}, {'F'}, {'T', 2900}}, false, false, false},
    {"StreamQuietForItsTime", Link::AltaVelocita, {{'V'}, {'F'}, {'T', 3000}}, true, false, false},
    {"StreamFramesKeepItAlive", Link::AltaVelocita, {{'V'}, {'F'}, {'T', 2000}, {'V'}, {'T', 2000}}, false, false,
     false},
    // Started long after the last reply: the stream has its whole time.
    {"StreamStartedLateHasItsWholeTime", Link::AltaVelocita, {{'V'}, {'T', 10000}, {'F'}, {'T', 1000}}, false,
     false, false},
    {"StreamStoppedIsNoSilence", Link::AltaVelocita, {{'V'}, {'F'}, {'T', 1000}, {'f'}, {'T', 9000}}, false, false,
     false},
    {"ToldSilentIsNotJudgedAgain", Link::AltaVelocita, {{'V'}, {'A', 1}, {'A', 2}, {'S'}, {'A', 3}, {'A', 4}}, false,
     true, false},
    {"AnswerEndsTheSilence", Link::AltaVelocita, {{'V'}, {'A', 1}, {'A', 2}, {'S'}, {'V'}}, false, false, false},
    {"MetDeviceHasItsTypeToTell", Link::AltaVelocita, {{'V'}, {'I'}, {'V'}}, false, false, true},
    {"TypeToldUnlocks", Link::AltaVelocita, {{'V'}, {'I'}, {'D'}}, false, false, false},
    {"SilenceLeavesTheTypeToRead", Link::AltaVelocita, {{'V'}, {'I'}, {'A', 1}, {'A', 2}, {'S'}}, false, true, true},
};

INSTANTIATE_TEST_SUITE_P(Eventi, StatoDispositivoTabella, ::testing::ValuesIn(kCasi),
                         [](const auto& info) { return std::string(info.param.nome); });

// A device that does not answer the read of its type is taken as one that
// tells none only once it has answered something else: a silent device is
// not.
TEST(StatoDispositivoTipo, ATypeNeverToldCountsOnlyOnceTheDeviceAnswersSomethingElse)
{
    StatoDispositivo& s = StatoDispositivo::instance();
    s.Reset(Link::AltaVelocita);
    s.Vita();
    s.Incontrato(true);
    s.TipoTaciuto();
    EXPECT_FALSE(s.TipoSenzaRisposta());
    s.Vita();
    EXPECT_TRUE(s.TipoSenzaRisposta());
    EXPECT_TRUE(s.TipoDetto()) << "its parameters are still to be read";
    EXPECT_FALSE(s.TipoDaLeggere());
    EXPECT_FALSE(s.TipoDetto()) << "read once";
}

TEST(StatoDispositivoTipo, TheQuietPollAsksTheTypeWhenTheDeviceToldItElseWhatItAnsweredLast)
{
    StatoDispositivo& s = StatoDispositivo::instance();
    s.Reset(Link::AltaVelocita);
    EXPECT_EQ(s.VariabileSonda(), 0);
    s.Letta(700);
    EXPECT_EQ(s.VariabileSonda(), 700);
    EXPECT_EQ(s.VariabileSonda(700), 0) << "never the variable given up";
    s.Letta(153);
    s.Letta(66);
    EXPECT_EQ(s.VariabileSonda(), 153);
    EXPECT_EQ(s.VariabileSonda(153), 66);
    s.Reset(Link::AltaVelocita);
}

} // namespace
