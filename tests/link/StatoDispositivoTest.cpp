// What the program knows of the device on its port, as a table: events in
// order, on a clock of the test's own, and what the program then knows.
#include "link/StatoDispositivo.h"
#include "link/Cancello.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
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

// A silent device that told its type is asked its type; once that poll is
// given up (the device now there may tell none), the variable it answered
// last besides; once both went unanswered, its type again. A sign of life
// starts afresh.
TEST(StatoDispositivoTipo, TheQuietPollOfASilentDeviceTurnsToAnotherVariableWhenItsTypeGoesUnanswered)
{
    StatoDispositivo& s = StatoDispositivo::instance();
    s.Reset(Link::AltaVelocita);
    s.Vita();
    s.Letta(153);
    s.Letta(700);
    s.Letta(153);
    s.Abbandonata(105);
    s.Abbandonata(66);
    ASSERT_TRUE(s.SilenzioAccertato());
    s.Silenzio();
    const int32_t attese[] = {153, 700, 153, 700};
    for (int32_t attesa : attese) {
        const int32_t sonda = s.VariabileSonda();
        EXPECT_EQ(sonda, attesa);
        s.Abbandonata(sonda);
    }
    EXPECT_TRUE(s.Muto()) << "polls given up are no sign of life";
    s.Abbandonata(153);
    s.Vita();
    EXPECT_FALSE(s.Muto());
    EXPECT_EQ(s.VariabileSonda(), 153);
    s.Reset(Link::AltaVelocita);
}

// What the program shows and allows, from the events of the port and of its
// device in order, on both links: the locking, the status line, what is
// known of the device's parameters and the port offered again.
//  N   the program starts on a port (nothing told yet)
//  G   the device tells its service state     P n port n lost, none chosen
//  O n port n opened (after a loss)            K n the device on n is of the
//  R   a read-back begins                          other type: let go
//  r/p it ends whole / with parameters unread  H   HART: it has no state to tell
//  S   the silence is told                     V   a character from the device
//  I   met on the port                         D   its type told
struct Vista {
    const char* nome;
    Link link;
    std::vector<Evento> eventi;
    int stato;   // the service state the list shows (-1 none)
    int livello; // the password level
    bool file;   // a parameter file's set is shown
    bool aperta; // a port is open
    bool modifica;
    bool manuale;
    const char* avviso;
    bool parametriNoti;
    int portaDaOffrire;
};

void PrintTo(const Vista& v, std::ostream* os)
{
    *os << v.nome;
}

class StatoDispositivoVista : public ::testing::TestWithParam<Vista> {
protected:
    void TearDown() override { StatoDispositivo::instance().Azzera(); }
};

TEST_P(StatoDispositivoVista, EventsInOrderGiveTheLockingAndTheStatusLine)
{
    const Vista& v = GetParam();
    StatoDispositivo& s = StatoDispositivo::instance();
    s.Azzera();
    s.Reset(v.link);
    for (const Evento& e : v.eventi) {
        switch (e.cosa) {
        case 'N':
            s.CollegamentoNuovo();
            s.Avvio();
            break;
        case 'G': s.StatoServizioDetto(0); break;
        case 'P':
            s.Reset(v.link);
            s.PerditaIniziata();
            s.Andato();
            s.PerditaFinita(e.n, false);
            break;
        case 'O': {
            const auto offerta = s.OffriPorta();
            EXPECT_NE(offerta.first, -1) << "the port lost is offered";
            s.PortaAperta();
            s.Incontrato(v.link == Link::AltaVelocita);
            break;
        }
        case 'K':
            s.PerditaIniziata();
            s.TipoAltro(e.n);
            break;
        case 'R': s.LetturaIniziata(); break;
        case 'r': s.LetturaFinita(true); break;
        case 'p': s.LetturaFinita(false); break;
        case 'H': s.StatoRifiutato(); break;
        case 'S': s.Silenzio(); break;
        case 'V': s.Vita(); break;
        case 'I': s.Incontrato(true); break;
        case 'D': s.TipoDetto(); break;
        default: FAIL() << "unknown event " << e.cosa;
        }
    }
    const QString silenzio = QStringLiteral("The device on COM5 does not answer since 10:00:00");
    const StatoDispositivo::Blocco b = s.Decidi(v.stato, v.livello, v.file, v.aperta, silenzio);
    EXPECT_EQ(b.modifica, v.modifica);
    EXPECT_EQ(b.manuale, v.manuale);
    EXPECT_EQ(b.avviso.toStdString(), std::string(v.avviso));
    EXPECT_EQ(s.ParametriNoti(), v.parametriNoti);
    EXPECT_EQ(s.PortaDaOffrire(), v.portaDaOffrire);
}

const char* const kMuove = "Changing Parameters The System Can MOVE!";
const char* const kIgnoto = "Service State Unknown: Parameters Locked";
const char* const kInServizio = "To Change Parameters The System has to be OUT OF SERVICE";
const char* const kLogin = "To Change Parameters Log In (Password > Login)";
const char* const kFile = "Parameters From A File: No Device Connected";
const char* const kMuto = "The device on COM5 does not answer since 10:00:00: Parameters Locked";

const Vista kViste[] = {
    // The start: nothing unlocks before the device tells its state.
    {"StartBeforeTheStateIsTold", Link::AltaVelocita, {{'N'}}, 0, 2, false, true, false, false, kIgnoto, true, -1},
    {"StartStateToldOutOfService", Link::AltaVelocita, {{'N'}, {'G'}}, 0, 2, false, true, true, false, kMuove, true,
     -1},
    {"StartStateToldManual", Link::Hart, {{'N'}, {'G'}}, 2, 1, false, true, true, true, kMuove, true, -1},
    {"InServiceLocksWhateverTheLevel", Link::AltaVelocita, {{'N'}, {'G'}}, 1, 3, false, true, false, false,
     kInServizio, true, -1},
    {"LevelZeroAsksForTheLogin", Link::AltaVelocita, {{'N'}, {'G'}}, 0, 0, false, true, false, false, kLogin, true,
     -1},
    // A start with no port: no state to tell, nothing moves.
    {"StartWithNoPort", Link::AltaVelocita, {{'N'}}, -1, 2, false, false, false, false, kIgnoto, true, -1},
    // A read-back: until it ends whole, the set is not the device's.
    {"ReadBackUnderWay", Link::AltaVelocita, {{'N'}, {'G'}, {'R'}}, 0, 2, false, true, true, false, kMuove, false,
     -1},
    {"ReadBackWhole", Link::Hart, {{'N'}, {'G'}, {'R'}, {'r'}}, 0, 2, false, true, true, false, kMuove, true, -1},
    {"ReadBackWithParametersUnread", Link::AltaVelocita, {{'N'}, {'G'}, {'R'}, {'p'}}, 0, 2, false, true, true,
     false, kMuove, false, -1},
    // The port lost, none chosen: locked, the set unknown, the port offered.
    {"PortLost", Link::AltaVelocita, {{'N'}, {'G'}, {'R'}, {'r'}, {'P', 5}}, -1, 2, false, false, false, false,
     kIgnoto, false, 5},
    {"PortLostFileShownStaysEditable", Link::Hart, {{'N'}, {'G'}, {'P', 5}}, 0, 2, true, false, true, false, kFile,
     false, 5},
    // A device on the port chosen after the loss: locked until it tells.
    {"PortChosenStateNotToldYet", Link::AltaVelocita, {{'N'}, {'G'}, {'P', 5}, {'O', 6}}, -1, 2, false, true, false,
     false, kIgnoto, false, -1},
    {"PortChosenStateTold", Link::AltaVelocita, {{'N'}, {'G'}, {'P', 5}, {'O', 6}, {'V'}, {'D'}, {'G'}}, 0, 2,
     false, true, true, false, kMuove, false, -1},
    // A state told by a device not identified yet may be that of one of
    // the other type: it unlocks nothing until the type is told.
    {"PortChosenStateToldBeforeTheType", Link::Hart, {{'N'}, {'G'}, {'P', 5}, {'O', 6}, {'V'}, {'G'}}, 0, 2, false,
     true, false, false, kIgnoto, false, -1},
    {"FileShownWithADeviceThatHasNotToldItsState", Link::Hart, {{'N'}, {'G'}, {'P', 5}, {'O', 6}}, 0, 2, true, true,
     false, false, kIgnoto, false, -1},
    // A device of the other type is let go: its port is offered again.
    {"OtherTypeLetGo", Link::AltaVelocita, {{'N'}, {'G'}, {'I'}, {'K', 5}}, -1, 2, false, false, false, false,
     kIgnoto, false, 5},
    // HART: a device with no state to tell stays locked.
    {"HartNoStateToTell", Link::Hart, {{'N'}, {'H'}}, -1, 2, false, true, false, false, kIgnoto, true, -1},
    // The silence says so, whatever the state shown; the device back
    // tells its state again before anything unlocks.
    {"Silence", Link::AltaVelocita, {{'N'}, {'G'}, {'R'}, {'r'}, {'V'}, {'S'}}, 0, 2, false, true, false, false,
     kMuto, false, -1},
    {"BackFromSilence", Link::Hart, {{'N'}, {'G'}, {'V'}, {'S'}, {'V'}}, 0, 2, false, true, false, false, kIgnoto,
     false, -1},
    {"BackFromSilenceStateTold", Link::Hart, {{'N'}, {'G'}, {'V'}, {'S'}, {'V'}, {'G'}}, 0, 2, false, true, true,
     false, kMuove, false, -1},
};

INSTANTIATE_TEST_SUITE_P(Eventi, StatoDispositivoVista, ::testing::ValuesIn(kViste),
                         [](const auto& info) { return std::string(info.param.nome); });

// A device that answers while the user reads why it went silent is met
// again only once the box has closed; a loss while it is open forgets it.
TEST(StatoDispositivoBox, ADeviceThatAnswersWhileTheSilenceIsReadIsMetOnceTheBoxCloses)
{
    StatoDispositivo& s = StatoDispositivo::instance();
    s.Azzera();
    s.Vita();
    s.Silenzio();
    EXPECT_TRUE(s.BoxSilenzio()) << "the silence is told in its box";
    EXPECT_TRUE(s.Vita()) << "the silence ends";
    EXPECT_TRUE(s.BoxSilenzioChiuso()) << "answered while the box was open";
    EXPECT_FALSE(s.BoxSilenzioChiuso());
    s.Silenzio();
    EXPECT_TRUE(s.BoxSilenzio());
    s.Reset(Link::Hart); // the port went meanwhile
    EXPECT_FALSE(s.BoxSilenzio());
    s.Vita();
    EXPECT_FALSE(s.BoxSilenzioChiuso()) << "nothing of the silence after a loss";
    s.Azzera();
}

} // namespace

namespace {

// HART: attempts of requests in order, each {its number in its request
// (1 to 5; 0 a character between requests), answered, something heard
// during it}, and the attempt at which the rule finds the device silent (1-
// based index, 0 never).
struct Tentativo {
    int numero;
    bool riuscito;
    bool sentitoOra;
};

struct TentativiHart {
    const char* nome;
    std::vector<Tentativo> tentativi;
    int silenzioAl;
};

void PrintTo(const TentativiHart& c, std::ostream* os)
{
    *os << c.nome;
}

class StatoDispositivoHart : public ::testing::TestWithParam<TentativiHart> {
protected:
    void TearDown() override { StatoDispositivo::instance().Azzera(); }
};

TEST_P(StatoDispositivoHart, QuietAttemptsMakeASilence)
{
    const TentativiHart& c = GetParam();
    StatoDispositivo& s = StatoDispositivo::instance();
    s.Azzera();
    s.Reset(Link::Hart);
    s.Vita();
    bool sentito = false;
    int accertato = 0;
    for (size_t i = 0; i < c.tentativi.size(); ++i) {
        const Tentativo& t = c.tentativi[i];
        if (t.numero == 0) {
            s.Vita();
            continue;
        }
        if (t.numero == 1)
            sentito = false;
        if (t.sentitoOra) {
            sentito = true;
            s.Vita();
        }
        if (s.TentativoHart(t.riuscito, t.sentitoOra, sentito, t.numero) && accertato == 0)
            accertato = static_cast<int>(i) + 1;
    }
    EXPECT_EQ(accertato, c.silenzioAl);
}

const TentativiHart kTentativi[] = {
    {"FiveQuietAttemptsOfOneRequest", {{1, false, false}, {2, false, false}, {3, false, false}, {4, false, false},
                                       {5, false, false}}, 5},
    {"AnsweredAtTheLastAttempt", {{1, false, false}, {2, false, false}, {3, false, false}, {4, false, false},
                                  {5, true, true}}, 0},
    // Something heard during the request (a damaged reply): no silence.
    {"HeardDuringTheRequest", {{1, false, false}, {2, false, true}, {3, false, false}, {4, false, false},
                               {5, false, false}}, 0},
    // A request cut short after three quiet attempts leaves them to the
    // next, which is silent at its second.
    {"CutShortThenQuiet", {{1, false, false}, {2, false, false}, {3, false, false}, {1, false, false},
                           {2, false, false}}, 5},
    // The device heard between the requests starts the count again.
    {"HeardBetweenTheRequests", {{1, false, false}, {2, false, false}, {3, false, false}, {0, false, false},
                                 {1, false, false}, {2, false, false}}, 0},
};

INSTANTIATE_TEST_SUITE_P(Tentativi, StatoDispositivoHart, ::testing::ValuesIn(kTentativi),
                         [](const auto& info) { return std::string(info.param.nome); });

// The gate decides again when an event of the record can change the
// decision, and only then; a window that follows the decision and so
// changes an input again is answered once it has returned, never from
// inside its own handler, and the loop ends.
class CancelloRidecide : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_prima = Cancello::instance().DecisoreImpostato();
        StatoDispositivo::instance().Azzera();
        Cancello::instance().ImpostaDecisore([this] {
            ++decisioni;
            Cancello::Decisione d;
            d.noto = !StatoDispositivo::instance().TipoOStatoDaLeggere(false, true);
            d.inServizio = StatoDispositivo::instance().StatoServizio() == 1;
            d.motivoIgnoto = d.noto ? QString() : QStringLiteral("unknown %1").arg(ingresso);
            return d;
        });
        Cancello::instance().Azzera();
    }
    void TearDown() override
    {
        QObject::disconnect(m_conn);
        Cancello::instance().ImpostaDecisore(m_prima);
        StatoDispositivo::instance().Azzera();
        Cancello::instance().Azzera();
    }

    int decisioni = 0;
    int ingresso = 0;
    QMetaObject::Connection m_conn;
    Cancello::Decisore m_prima;
};

TEST_F(CancelloRidecide, EventsThatCanChangeTheDecisionPublishIt)
{
    StatoDispositivo& s = StatoDispositivo::instance();
    Cancello& gate = Cancello::instance();
    int cambiate = 0;
    m_conn = QObject::connect(&gate, &Cancello::Cambiata, [&] { ++cambiate; });
    s.Vita();
    s.Avvio();
    EXPECT_FALSE(gate.Pubblicata().noto);
    EXPECT_EQ(cambiate, 1) << "the start leaves the state unknown";
    s.StatoServizioDetto(0);
    EXPECT_TRUE(gate.Pubblicata().noto);
    EXPECT_EQ(cambiate, 2);
    // Every character and every reply: nothing decided again.
    const int prima = decisioni;
    for (int i = 0; i < 50; ++i) {
        s.Vita();
        s.Letta(700);
        s.StatoServizioDetto(0);
    }
    EXPECT_EQ(decisioni, prima);
    // The valve put In Service elsewhere, and taken out again: each told
    // state that differs is decided on at once.
    s.StatoServizioDetto(1);
    EXPECT_EQ(s.StatoServizio(), 1);
    EXPECT_TRUE(gate.Pubblicata().inServizio);
    s.StatoServizioDetto(0);
    EXPECT_FALSE(gate.Pubblicata().inServizio);
    EXPECT_EQ(cambiate, 4);
    // The silence, and the character that ends it: the state told is
    // nobody's any more.
    s.Silenzio();
    EXPECT_EQ(s.StatoServizio(), -1);
    EXPECT_FALSE(gate.Pubblicata().noto);
    EXPECT_EQ(cambiate, 5);
    const int primaDellaVita = decisioni;
    EXPECT_TRUE(s.Vita());
    EXPECT_GT(decisioni, primaDellaVita) << "the end of a silence is decided on";
    s.Tornato();
    s.Incontrato(false);
    s.StatoServizioDetto(0);
    EXPECT_FALSE(gate.Pubblicata().noto) << "a state told before the type unlocks nothing";
    s.TipoDetto();
    EXPECT_TRUE(gate.Pubblicata().noto);
}

TEST_F(CancelloRidecide, AWindowThatChangesAnInputWhileFollowingIsAnsweredAfterItReturns)
{
    StatoDispositivo& s = StatoDispositivo::instance();
    Cancello& gate = Cancello::instance();
    int profondita = 0, massima = 0, cambiate = 0;
    // The window, following the decision, changes an input once more (a
    // second time only), as an event it causes would.
    m_conn = QObject::connect(&gate, &Cancello::Cambiata, [&] {
        ++cambiate;
        massima = std::max(massima, ++profondita);
        if (ingresso < 2) {
            ++ingresso;
            gate.Ridecidi();
        }
        --profondita;
    });
    s.Avvio();
    EXPECT_EQ(massima, 1) << "Cambiata never emitted from inside its own handler";
    EXPECT_EQ(gate.Pubblicata().motivoIgnoto, QStringLiteral("unknown 2")) << "the last input's decision";
    EXPECT_EQ(cambiate, 3);
    // One that changes it every time: the rounds end.
    QObject::disconnect(m_conn);
    cambiate = 0;
    m_conn = QObject::connect(&gate, &Cancello::Cambiata, [&] {
        ++cambiate;
        ++ingresso;
        gate.Ridecidi();
    });
    s.Andato();
    s.StatoServizioDetto(0);
    s.Avvio();
    EXPECT_GT(cambiate, 0);
    EXPECT_LE(cambiate, 3 * 4) << "each event's rounds end";
}

TEST_F(CancelloRidecide, EveryDecisionStoredIsAnnounced)
{
    StatoDispositivo& s = StatoDispositivo::instance();
    Cancello& gate = Cancello::instance();
    QStringList sentite; // the decisions the window heard
    int fino = 4;
    // A window that changes an input at each decision it hears, up to
    // `fino`: as many as the rounds of one announcement.
    m_conn = QObject::connect(&gate, &Cancello::Cambiata, [&] {
        sentite << gate.Pubblicata().motivoIgnoto;
        if (ingresso < fino) {
            ++ingresso;
            gate.Ridecidi();
        }
    });
    s.Avvio();
    ASSERT_EQ(gate.Pubblicata().motivoIgnoto, QStringLiteral("unknown 4")) << "the fourth round's decision stored";
    // Heard once the program is back in its event loop.
    EXPECT_TRUE(WaitFor([&] { return sentite.contains(QStringLiteral("unknown 4")); }, 10000))
        << sentite.join(' ').toStdString();

    // Again, and before the event loop an input changes that decides the
    // same: the window hears the decision stored, not the one before it.
    fino = ingresso;
    s.StatoServizioDetto(0);
    sentite.clear();
    fino = ingresso + 4;
    const QString ultima = QStringLiteral("unknown %1").arg(fino);
    s.Avvio();
    ASSERT_EQ(gate.Pubblicata().motivoIgnoto, ultima);
    EXPECT_FALSE(sentite.contains(ultima)) << "stored in the last round";
    gate.Ridecidi();
    ASSERT_FALSE(sentite.isEmpty());
    EXPECT_EQ(sentite.last(), ultima) << sentite.join(' ').toStdString();
}

} // namespace
