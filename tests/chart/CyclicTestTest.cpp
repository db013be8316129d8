// The cyclic move test against the simulated actuator: the moves go out at
// the test's period, alternating between its two positions, and the test
// stops when the actuator leaves the manual state.
#include "ModalSupport.h"
#include "TrendFixture.h"
#include "chart/FrmTest.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QScreen>

namespace {

class CyclicTest : public TrendTest {
protected:
    void SetUp() override
    {
        TrendTest::SetUp();
        // Moving the valve needs a login, as every change does.
        frmMain::SetPasswordLevel(1);
        Manuale(true);
        t->TPos[0]->setText(QStringLiteral("0"));
        t->TPos[1]->setText(QStringLiteral("100"));
        t->TTime->setText(QStringLiteral("3000"));
        t->TimerCicle->setInterval(9500);
    }
    void TearDown() override
    {
        // Stopped as the user stops it, so that the trend window's test
        // button shows its idle face again for the tests after this one.
        t->CmdStopTest_Click();
        g->StopGrafico();
        Manuale(false);
        frmMain::SetPasswordLevel(0);
        g->SistemaStatoControlli();
        TrendTest::TearDown();
    }
    void Manuale(bool on)
    {
        General::AggiornamentoInCorso = true;
        m->CmbStatoServ->setCurrentIndex(on ? 2 : 0);
        General::AggiornamentoInCorso = false;
    }
    // The move requests (variable 225 written) the device has received. A
    // request the link sent again after its reply was late (a slow machine)
    // is one move, not two.
    std::vector<QString> Mosse() const
    {
        std::vector<QString> out;
        for (const QString& r : Richieste())
            if (r.startsWith(QStringLiteral("00E11")) && (out.empty() || out.back() != r))
                out.push_back(r);
        return out;
    }

    FrmTest* t = FrmTest::instance();
};

TEST_F(CyclicTest, MovesAlternateAtThePeriod)
{
    t->TTime->setText(QStringLiteral("300"));
    sim.clearLog();
    QElapsedTimer orologio;
    orologio.start();
    t->CmdStartTest_Click();
    EXPECT_EQ(t->TCount->text(), QStringLiteral("1"));
    EXPECT_EQ(g->TPosGraf->text(), QStringLiteral("0"));
    EXPECT_TRUE(t->TimerCicle->isActive());
    EXPECT_EQ(t->TimerCicle->interval(), 300);
    EXPECT_TRUE(g->m_bGrafRunning);
    EXPECT_TRUE(g->CmdTest[1]->isVisibleTo(g)) << "the running face of the test button";
    EXPECT_FALSE(g->CmdMoveGraf->isEnabled());

    ASSERT_TRUE(WaitFor([&] { return Mosse().size() >= 4; }, 20000));
    const qint64 trascorso = orologio.elapsed();
    const auto mosse = Mosse();
    EXPECT_EQ(mosse[0], QStringLiteral("00E110000"));
    EXPECT_EQ(mosse[1], QStringLiteral("00E112710"));
    EXPECT_EQ(mosse[2], QStringLiteral("00E110000"));
    EXPECT_EQ(mosse[3], QStringLiteral("00E112710"));
    EXPECT_GE(trascorso, 3 * 300 - 50) << "three periods between the first and the fourth move";
    EXPECT_GE(t->TCount->text().toInt(), 4);
    const auto richieste = Richieste();
    EXPECT_NE(std::find(richieste.begin(), richieste.end(), QStringLiteral("00E42")), richieste.end())
        << "the recording started";

    t->CmdStopTest_Click();
    EXPECT_FALSE(t->TimerCicle->isActive());
    EXPECT_TRUE(g->CmdTest[0]->isVisibleTo(g));
    EXPECT_TRUE(g->m_bGrafRunning) << "the recording goes on until stopped in the trend window";
}

// The moves of the test share the link with the stream's renewals, on a
// line that delivers late as to a busy machine: each renewal comes after a
// short silence, and later still when it waits behind a move. Through the
// test and after it stops, the chart's clock keeps the wall clock's time.
TEST_F(CyclicTest, ChartClockKeepsTheWallClockThroughTheTestAndAfterIt)
{
    sim.setReplyDelay(400);
    t->TTime->setText(QStringLiteral("1000"));
    g->show();
    // The device's clock, read as the slow polling reads it before a
    // recording. The user then records a while before starting the test,
    // which starts the chart again: the clock was last read before the
    // recording.
    m->txtTime->clear();
    m->SendChar(QStringLiteral("00690"));
    ASSERT_TRUE(WaitFor([&] { return !m->txtTime->text().isEmpty(); }, 15000));
    clsDataGraph& set = g->Grafico->CurveSet(0);
    std::vector<int32_t> v;
    auto ultimoX = [&] {
        if (set.NumPunti() == 0)
            return -1;
        v.resize(static_cast<size_t>(std::max<int>(set.NumCurve(), 0)) + 1);
        set.GetPoint(set.IndiceScrittura() - 1, v);
        return v[0];
    };
    g->CmdStartGraf->click();
    ASSERT_TRUE(g->m_bGrafRunning);
    ASSERT_TRUE(WaitFor([&] { return ultimoX() >= 12000 && sim.trendStream().starts() >= 2; }, 60000))
        << "twelve seconds recorded, past a renewal of the stream";
    t->CmdStartTest->click();
    ASSERT_TRUE(t->TimerCicle->isActive());
    QElapsedTimer orologio;
    orologio.start();
    int avviiNelTest = 0;
    size_t mosse = 0;
    QElapsedTimer dopo;
    // The test runs at least 24 s and two renewals, then the recording at
    // least 12 s more and one renewal.
    const double ritardo = RitardoOrologio(
        36000,
        [&] {
            if (t->TimerCicle->isActive() && orologio.elapsed() > 24000 && sim.trendStream().starts() >= 3) {
                avviiNelTest = sim.trendStream().starts();
                mosse = Mosse().size();
                t->CmdStopTest->click();
                dopo.start();
            }
        },
        [&] {
            return dopo.isValid() && dopo.elapsed() > 12000 && sim.trendStream().starts() > avviiNelTest;
        });
    EXPECT_FALSE(t->TimerCicle->isActive());
    EXPECT_GE(mosse, 15u) << "the test moved the valve";
    EXPECT_GE(avviiNelTest, 3) << "two renewals during the test";
    EXPECT_GT(sim.trendStream().starts(), avviiNelTest) << "a renewal after it";
    EXPECT_NEAR(ritardo, 0, 400) << "the chart's clock is " << ritardo << " ms behind the wall clock";
    // What the labels read: a sample stands at the device's clock of its
    // arrival. The next sample handed over is read against the clock of its
    // hand-over, not of whenever the test looks (on a busy machine that is
    // seconds later, across a renewal of the stream). The device tells its
    // clock in whole seconds, and the sample came a reply's delay ago.
    QDateTime adesso;
    const int32_t puntiPrima = set.NumPunti();
    const auto osservatore = m->OsservaRisposta;
    m->OsservaRisposta = [&, osservatore](int32_t var, const QString& frame) {
        if (osservatore)
            osservatore(var, frame);
        if (var == 228 && (frame.size() == 48 || frame.size() == 40))
            adesso = QDateTime::currentDateTime();
    };
    const bool consegnato = WaitFor([&] { return adesso.isValid() && set.NumPunti() > puntiPrima; }, 30000);
    m->OsservaRisposta = osservatore;
    ASSERT_TRUE(consegnato) << "a sample after the test";
    const int32_t x = ultimoX();
    const double dispositivo = static_cast<double>(QDate(2000, 1, 1).daysTo(adesso.date())) * 86400.0 +
                               adesso.time().msecsSinceStartOfDay() / 1000.0;
    const double etichetta = g->Grafico->GetStartTime() + x * 0.001;
    EXPECT_GT(etichetta, dispositivo - 3.0)
        << "the chart's labels are " << dispositivo - etichetta << " s behind the device's clock";
    EXPECT_LT(etichetta, dispositivo + 0.5) << "the chart's labels are " << etichetta - dispositivo << " s ahead";
}

// The test's button in the trend window shows one face while the test runs
// and another while it does not, in the same place: starting and stopping
// the test from it leaves the window as wide as it was, whole on the
// 1280 x 720 screen of the tests and on a 1366 x 768 one.
TEST_F(CyclicTest, TheTrendWindowKeepsItsWidthThroughStartAndStop)
{
    // The locking that a change of service state runs lets the valve be
    // moved.
    m->BloccaAttivaControlli(static_cast<int16_t>(m->CmbStatoServ->currentIndex()), frmMain::PasswordLevel());
    // A device with the gas-emission function, whose column the curves
    // frame shows: the widest the window gets. It was told while the
    // window was hidden, as the live values tell it.
    General::FugitiveEmission = 1;
    g->SetFugitiveEmission();
    struct Ripristino {
        FrmGraf* g;
        ~Ripristino()
        {
            General::FugitiveEmission = 0;
            g->SetFugitiveEmission();
        }
    } ripristino{g};
    g->show();
    ASSERT_TRUE(WaitFor([&] { return g->isVisible() && g->CmdTest[0]->isVisible(); }));
    // Whatever the window's layouts still had to do is done.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    const QRect area = g->screen()->availableGeometry();
    ASSERT_EQ(area.size(), QSize(1280, 720));
    const int larghezza = g->width();
    EXPECT_TRUE(area.contains(g->frameGeometry())) << "the window opens whole on the screen";
    const int intervallo = m->TimerComDSP->interval();

    // The user opens the test from the button, starts or stops it, and
    // hides its window; then the trend window is looked at.
    auto conTest = [&](QPushButton* premi, QPushButton* inTest) {
        UtenteModale utente(Risponde<FrmTest>([&](FrmTest& d) {
            inTest->click();
            d.CmdHide->click();
        }));
        premi->click();
        EXPECT_EQ(utente.Aperte, QStringList{QStringLiteral("Test")});
    };
    const struct {
        const char* passo;
        int bottone;  // the face the user presses
        bool inCorso; // the test runs afterwards
    } passi[] = {{"start", 0, true}, {"stop", 1, false}, {"start again", 0, true}, {"stop again", 1, false}};
    for (const auto& p : passi) {
        SCOPED_TRACE(p.passo);
        ASSERT_TRUE(g->CmdTest[static_cast<size_t>(p.bottone)]->isVisible());
        ASSERT_TRUE(g->CmdTest[static_cast<size_t>(p.bottone)]->isEnabled());
        conTest(g->CmdTest[static_cast<size_t>(p.bottone)], p.inCorso ? t->CmdStartTest : t->CmdStopTest);
        ASSERT_EQ(t->TimerCicle->isActive(), p.inCorso);
        QPushButton* visibile = g->CmdTest[p.inCorso ? 1 : 0];
        QPushButton* nascosto = g->CmdTest[p.inCorso ? 0 : 1];
        EXPECT_TRUE(WaitFor([&] { return visibile->isVisible() && !nascosto->isVisible(); }));
        QCoreApplication::processEvents();
        EXPECT_EQ(g->width(), larghezza);
        EXPECT_TRUE(visibile->geometry() == nascosto->geometry()) << "the two faces stand in one place";
        // Each face shows its whole caption.
        EXPECT_GE(visibile->width(), visibile->sizeHint().width()) << visibile->text().toStdString();
        // Its smallest size, title bar included, fits both work areas.
        for (const QSize schermo : {QSize(1280, 720), QSize(1366, 768)}) {
            const QSize minimo = g->minimumSizeHint() + QSize(0, 30);
            EXPECT_LE(minimo.width(), schermo.width());
            EXPECT_LE(minimo.height(), schermo.height());
        }
        EXPECT_TRUE(area.contains(g->frameGeometry())) << "the window stands whole on the screen";
    }
    // The recording the test started twice ends as one: the link's send
    // timer gets back the pace it had before.
    g->CmdStartGraf->click();
    EXPECT_EQ(g->CmdStartGraf->text(), QStringLiteral("Start"));
    EXPECT_EQ(m->TimerComDSP->interval(), intervallo);
}

TEST_F(CyclicTest, PeriodPositionsAndLeavingManual)
{
    // A period of 0 keeps the interval there was; positions out of the
    // travel are brought back into it; a text that is not a number sends
    // nothing but still counts.
    t->TTime->setText(QStringLiteral("0"));
    t->TPos[1]->setText(QStringLiteral("150"));
    t->CmdStartTest_Click();
    EXPECT_EQ(t->TimerCicle->interval(), 9500);
    t->TimerCicle_Timer();
    EXPECT_EQ(t->TPos[1]->text(), QStringLiteral("100"));
    EXPECT_EQ(g->TPosGraf->text(), QStringLiteral("100"));
    t->TPos[0]->setText(QStringLiteral("abc"));
    t->TTime->setText(QStringLiteral("99999"));
    t->TimerCicle_Timer();
    EXPECT_EQ(t->TCount->text(), QStringLiteral("3"));
    EXPECT_EQ(t->TimerCicle->interval(), 65535);
    EXPECT_EQ(t->IndicePosizione(), 0);

    // The stream ended between two steps: the next move restarts it.
    g->GraficoTerminato = true;
    t->TPos[1]->setText(QStringLiteral("40"));
    sim.clearLog();
    t->TimerCicle_Timer();
    EXPECT_FALSE(g->GraficoTerminato);
    EXPECT_TRUE(WaitFor([&] {
        const auto r = Richieste();
        return std::find(r.begin(), r.end(), QStringLiteral("00E430FA0")) != r.end();
    }, 10000)) << "stream and move asked for together";

    // Out of the manual state the trend window stops the test.
    Manuale(false);
    g->SistemaStatoControlli();
    EXPECT_FALSE(t->TimerCicle->isActive());
}

} // namespace
