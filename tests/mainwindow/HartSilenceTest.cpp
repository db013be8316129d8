// Over HART a device is silent only once a request has had all its attempts
// (each with its command 0 after the time-out) and nothing at all came from
// the device. The program runs from its own start-up on the simulated
// actuator's line, on its real timers: a device that answers late, says it
// is busy for a while or loses a reply now and then is never called silent;
// a device that falls silent is found whichever window is in front, with one
// box; and while a silent device's attempts run, the wait window shows what
// it waits for and Abort ends the request before its next attempt.
#include "ConnectedStartupFixture.h"
#include "LoginSupport.h"
#include "TestSupport.h"
#include "chart/FrmGraf.h"
#include "mainwindow/FrmWait.h"
#include "mainwindow/frmOK.h"
#include "records/FrmDiagno.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <ostream>
#include <string>

namespace {

constexpr int kBusy = 0x20; // "Device is Busy"

// The window the engineer has in front.
enum class Davanti { Principale, Grafico, Diagnostica };

class HartSilence : public ConnectedStartupFixture {
protected:
    void TearDown() override
    {
        FrmDiagno::instance()->hide();
        frmOK::instance()->hide();
        ConnectedStartupFixture::TearDown();
    }

    // The program started on the device over HART, its live values shown.
    void Avvia(int porta)
    {
        ASSERT_TRUE(AvviaCollegato(1, 1, porta));
        ASSERT_TRUE(MostraFinoAFineAvvio());
        ASSERT_NO_FATAL_FAILURE(Attiva(m));
        ASSERT_TRUE(WaitFor([&] { return !m->TPosPerc->text().isEmpty() && !m->DispositivoMuto(); }, 60000));
        MsgBoxTest::Clear();
    }

    static void Attiva(QWidget* w)
    {
        w->activateWindow();
        QApplication::setActiveWindow(w);
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    }

    // Brings `davanti` in front as the engineer does and runs `osserva` with
    // it there: the main window; the trend window through the Graph button,
    // with Start clicked and its 200 points read (it stops by itself); the
    // diagnostic window through its button, a modal window, in whose own
    // loop `osserva` runs as the program's timers do.
    void ConDavanti(Davanti davanti, const std::function<void(QWidget*)>& osserva)
    {
        switch (davanti) {
        case Davanti::Principale:
            ASSERT_NO_FATAL_FAILURE(Attiva(m));
            osserva(m);
            return;
        case Davanti::Grafico: {
            // The trend window is for a logged-in engineer.
            ASSERT_TRUE(Accedi(1));
            FrmGraf* g = FrmGraf::instance();
            m->CmdGraph->click();
            ASSERT_NO_FATAL_FAILURE(Attiva(g));
            const int letti = hart->count(160);
            g->CmdStartGraf->click();
            ASSERT_TRUE(WaitFor([&] { return hart->count(160) >= letti + 200 && !m->GrafInCorso; }, 120000))
                << hart->count(160) - letti;
            EXPECT_EQ(g->CmdStartGraf->text(), QStringLiteral("Start"));
            osserva(g);
            return;
        }
        case Davanti::Diagnostica: {
            FrmDiagno* d = FrmDiagno::instance();
            bool fatto = false;
            utente = std::make_unique<UtenteModale>(
                [&](QWidget* w) {
                    if (w != d)
                        return;
                    Attiva(d);
                    osserva(d);
                    fatto = true;
                    d->hide();
                },
                150000);
            QTimer::singleShot(0, m->CmdDiagnostic, &QPushButton::click);
            ASSERT_TRUE(WaitFor([&] { return fatto; }, 180000));
            return;
        }
        }
    }

    // What the window in front makes the program ask the device now and
    // then: the live refresh's last command in the main window; behind
    // another window the refresh goes on while the line is free, and a
    // device nothing else asks is polled.
    int Periodiche(Davanti davanti) const
    {
        return davanti == Davanti::Principale ? hart->count(48) : hart->count(0) + hart->count(48);
    }

    QString Porta() const { return QStringLiteral("COM%1").arg(sim->portNumber()); }
};

// ---------------------------------------------------------------------------
// A device that answers is never silent: late within the request's time,
// busy for a few seconds, or losing a reply now and then; behind the main
// window (its live refresh) or another one (the poll).
// ---------------------------------------------------------------------------

struct Risponde {
    const char* nome;
    int porta;
    Davanti davanti;
    int ritardoMs;    // every reply this late
    int occupato;     // the live refresh's first command answered "busy" this many times
    bool perdite;     // a reply lost every two seconds
    int giri;         // periodic requests watched (20 to 30 s)
};

void PrintTo(const Risponde& r, std::ostream* os)
{
    *os << r.nome;
}

class DispositivoCheRisponde : public HartSilence, public ::testing::WithParamInterface<Risponde> {};

TEST_P(DispositivoCheRisponde, IsNeverCalledSilent)
{
    const Risponde& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(Avvia(c.porta));
    ConDavanti(c.davanti, [&](QWidget* davanti) {
        MsgBoxTest::Clear();
        sim->setReplyDelay(c.ritardoMs);
        if (c.occupato > 0)
            hart->refuse(200, kBusy, c.occupato);
        int perse = 0;
        QTimer perdita;
        QObject::connect(&perdita, &QTimer::timeout, [&] {
            sim->dropReplies(1);
            ++perse;
        });
        if (c.perdite)
            perdita.start(2000);
        const int prima = Periodiche(c.davanti);
        const int rifiuti = hart->count(200);
        ASSERT_TRUE(WaitFor([&] { return Periodiche(c.davanti) >= prima + c.giri; }, 120000))
            << Messages().join('|').toStdString();
        perdita.stop();
        EXPECT_FALSE(m->DispositivoMuto());
        EXPECT_TRUE(Messages().isEmpty()) << Messages().join('|').toStdString();
        EXPECT_EQ(QApplication::activeWindow(), davanti);
        EXPECT_FALSE(m->TPosPerc->text().isEmpty()) << "the live values stay";
        EXPECT_FALSE(m->LbWarning->text().contains(QStringLiteral("does not answer")))
            << m->LbWarning->text().toStdString();
        if (c.perdite) {
            EXPECT_GE(perse, 5);
        }
        if (c.occupato > 0) {
            EXPECT_GE(hart->count(200), rifiuti + c.occupato + 1) << "asked again until it answered";
        }
    });
}

INSTANTIATE_TEST_SUITE_P(
    Risposte, DispositivoCheRisponde,
    ::testing::Values(Risponde{"Late400Ms", 161, Davanti::Principale, 400, 0, false, 4},
                      Risponde{"Late900MsBehindTheDiagnosticWindow", 162, Davanti::Diagnostica, 900, 0, false, 4},
                      Risponde{"BusyFourTimesThenAnswers", 163, Davanti::Principale, 0, 4, false, 6},
                      Risponde{"LosesAReplyNowAndThen", 164, Davanti::Principale, 0, 0, true, 6}),
    [](const ::testing::TestParamInfo<Risponde>& i) { return std::string(i.param.nome); });

// ---------------------------------------------------------------------------
// A device that falls silent is found whichever window is in front: within
// the silence time (a request's five attempts, about ten seconds) plus the
// wait for the next request, with one box, the window still in front.
// ---------------------------------------------------------------------------

struct Finestra {
    const char* nome;
    int porta;
    Davanti davanti;
};

void PrintTo(const Finestra& f, std::ostream* os)
{
    *os << f.nome;
}

class SilenzioDavanti : public HartSilence, public ::testing::WithParamInterface<Finestra> {};

TEST_P(SilenzioDavanti, IsFoundWithOneBox)
{
    const Finestra& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(Avvia(c.porta));
    ConDavanti(c.davanti, [&](QWidget* davanti) {
        MsgBoxTest::Clear();
        MsgBoxTest::SetReadingTime(3000);
        QElapsedTimer zitto;
        zitto.start();
        sim->setMute(true);
        ASSERT_TRUE(WaitFor([] { return !MsgBoxTest::Log().empty(); }, 90000)) << "no box";
        const qint64 trovato = zitto.elapsed();
        RecordProperty("SilenceFoundMs", static_cast<int>(trovato));
        // Ten seconds of attempts, up to six before the next request asks,
        // the box's reading time, and a wide margin for a loaded machine.
        EXPECT_LE(trovato, 40000);
        const QString box = Messages().front();
        EXPECT_TRUE(box.startsWith(QStringLiteral("The device on %1 does not answer since ").arg(Porta())))
            << box.toStdString();
        EXPECT_EQ(QApplication::activeWindow(), davanti);
        EXPECT_TRUE(m->TPosPerc->text().isEmpty()) << "nothing shown as live: " << m->TPosPerc->text().toStdString();
        EXPECT_TRUE(
            m->LbWarning->text().startsWith(QStringLiteral("The device on %1 does not answer since ").arg(Porta())))
            << m->LbWarning->text().toStdString();
        // Asked again quietly: no more boxes.
        const int sonde = hart->count(0);
        ASSERT_TRUE(WaitFor([&] { return hart->count(0) >= sonde + 2; }, 60000));
        EXPECT_EQ(Messages().size(), 1) << Messages().join('|').toStdString();
        EXPECT_TRUE(m->DispositivoMuto());
    });
}

INSTANTIATE_TEST_SUITE_P(
    Finestre, SilenzioDavanti,
    ::testing::Values(Finestra{"MainWindow", 165, Davanti::Principale},
                      Finestra{"TrendWindowAfterStart", 166, Davanti::Grafico},
                      Finestra{"DiagnosticWindow", 167, Davanti::Diagnostica}),
    [](const ::testing::TestParamInfo<Finestra>& i) { return std::string(i.param.nome); });

// ---------------------------------------------------------------------------
// Device > Download, the device falling silent at one of its requests: while
// that request's attempts run, the wait window is up with its text and
// window events run (read from a timer, which runs only when they do); Abort
// clicked there ends the request before its next attempt.
// ---------------------------------------------------------------------------

TEST_F(HartSilence, TheWaitWindowShowsItsTextAndAbortAnswersBetweenAttempts)
{
    constexpr int kComando = 236; // read early in the read-back
    ASSERT_NO_FATAL_FAILURE(Avvia(168));
    const SimHart::CommandHandler prima = hart->commandHandler();
    hart->setCommandHandler([this, prima](int command, const QByteArray& data, QByteArray& payload, int& rc) {
        if (command == kComando)
            sim->setMute(true);
        return prima && prima(command, data, payload, rc);
    });
    FrmWait* attesa = FrmWait::instance();
    frmOK* ok = frmOK::instance();
    ok->hide();
    ok->LblStato->clear();
    // Read while the attempts run: which attempts were seen, and what the
    // wait window showed then. Abort is clicked once the second has gone.
    QStringList visti;
    int tentativiAlClic = -1;
    QTimer lettore;
    QObject::connect(&lettore, &QTimer::timeout, [&] {
        const int tentativi = hart->count(kComando);
        if (tentativi < 1 || tentativiAlClic >= 0 || !m->RefreshAllParameters)
            return;
        visti << QStringLiteral("%1:%2:%3")
                     .arg(tentativi)
                     .arg(attesa->isVisible() ? QStringLiteral("shown") : QStringLiteral("hidden"))
                     .arg(attesa->lblAttivita->text());
        if (tentativi >= 2) {
            tentativiAlClic = tentativi;
            attesa->CmdAbort->click();
        }
    });
    lettore.start(10);
    QTimer::singleShot(0, m->MnuDownload, &QAction::trigger);
    ASSERT_TRUE(WaitFor([&] { return ok->isVisible() && !ok->LblStato->text().isEmpty() && !m->RefreshAllParameters; },
                        120000))
        << visti.join(' ').toStdString() << " " << Messages().join('|').toStdString();
    lettore.stop();
    EXPECT_EQ(ok->LblStato->text(), QStringLiteral("Download aborted"));
    ok->hide();
    ASSERT_GE(tentativiAlClic, 2) << visti.join(' ').toStdString();
    EXPECT_TRUE(visti.contains(QStringLiteral("1:shown:Downloading"))) << visti.join(' ').toStdString();
    EXPECT_TRUE(visti.contains(QStringLiteral("2:shown:Downloading"))) << visti.join(' ').toStdString();
    EXPECT_EQ(hart->count(kComando), tentativiAlClic) << "no attempt after Abort";
    EXPECT_FALSE(attesa->isVisible());
}

} // namespace
