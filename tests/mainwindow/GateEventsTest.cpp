// What happens to the port and to the device reaches every window the moment
// it happens: SOV Settings stays open while the device falls silent, comes
// back In Service, falls silent again, comes back telling no type (or, over
// HART, refusing its type or its service state), and its port is lost at
// last. At each step the decision the gate published is the one the inputs
// give now, the open window shows it with its reason line, and nothing of
// the SOV settings reaches the device. The program runs from its own
// start-up on the simulated actuator, on its own timers; the link's times
// are shortened, since the silence's own length is not what is checked.
#include "ClosingRead.h"
#include "ConnectedStartupFixture.h"
#include "HartSupport.h"
#include "LoginSupport.h"
#include "ModalSupport.h"
#include "advanced/FrmEVCfg.h"
#include "common/General.h"
#include "link/Cancello.h"
#include "link/StatoDispositivo.h"
#include "link/TempiLink.h"
#include "mainwindow/FrmSendPar.h"
#include "mainwindow/FrmWait.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <ostream>
#include <vector>

namespace {

const QString kInServizio = QStringLiteral("To Change Parameters The System has to be OUT OF SERVICE");
const QString kIgnoto = QStringLiteral("Service State Unknown: Parameters Locked");

// One change of the device or of its port, and what every window then
// allows.
struct Caso {
    const char* nome;
    std::function<void()> accade;  // what the device or its port does
    std::function<bool()> avvenuto; // the program has met it
    bool noto;                      // its type and state are known
    bool inServizio;
    bool modifica;                  // SOV Settings may change and send
    // The reason line: exactly, or, for the silence, what it starts with.
    QString riga;
    bool soloInizio = false;
};

class GateEvents : public ConnectedStartupFixture, public ::testing::WithParamInterface<LinkDiProva> {
protected:
    void TearDown() override
    {
        TempiLink::Reset();
        if (hart)
            hart->setSilent(false);
        FrmEVCfg::instance()->hide();
        ConnectedStartupFixture::TearDown();
    }

    bool Hart() const { return GetParam().link == 1; }

    void Silenzia(bool muto)
    {
        if (Hart())
            hart->setSilent(muto);
        else
            sim->setMute(muto);
    }

    // The SOV settings written to the device: the high-speed variables of
    // its Send, or its HART command.
    int ScrittureSov() const
    {
        if (Hart())
            return hart->count(189);
        int n = 0;
        for (const QByteArray& r : sim->requests())
            for (const char* w : {"00FB1", "00BF1", "010F1"})
                if (r.startsWith(w))
                    ++n;
        return n;
    }

    // The device met again has been read as the start reads it, whatever
    // it told: nothing of it is still being read.
    bool Incontrato() const
    {
        return !m->DispositivoMuto() && !StatoNoto().TipoDaLeggere() && !m->RefreshAllParameters &&
               !m->DownloadInAttesa && !FrmWait::instance()->isVisible();
    }

    std::vector<Caso> Casi()
    {
        const QString muto = QStringLiteral("The device on COM%1 does not answer since ").arg(GetParam().porta);
        const auto silenzio = [this, muto](const char* nome) {
            return Caso{nome, [this] { Silenzia(true); }, [this] { return m->DispositivoMuto(); }, false, false,
                        false, muto, true};
        };
        std::vector<Caso> casi;
        casi.push_back(silenzio("Silence"));
        casi.push_back({"BackInService",
                        [this] {
                            sim->setWord(66, 1);
                            Silenzia(false);
                        },
                        [this] {
                            return Incontrato() && StatoNoto().StatoServizioNoto() &&
                                   m->CmbStatoServ->currentIndex() == 1;
                        },
                        true, true, false, kInServizio});
        casi.push_back(silenzio("SilenceAgain"));
        if (Hart()) {
            // Its identification refused: whatever state it tells, nothing
            // unlocks.
            casi.push_back({"BackWithNoType",
                            [this] {
                                sim->setWord(66, 0);
                                m_identificazioni = hart->count(202);
                                hart->refuse(202, kNonImplementato);
                                Silenzia(false);
                            },
                            [this] {
                                return !m->DispositivoMuto() && hart->count(202) > m_identificazioni + 1 &&
                                       StatoNoto().TipoDaLeggere();
                            },
                            false, false, false, kIgnoto});
            // Identified, but the state refused: it stays unknown.
            casi.push_back({"BackWithoutItsState",
                            [this] {
                                hart->refuse(201, kNonImplementato);
                                hart->refuse(202, kNonImplementato, 0);
                            },
                            [] { return !StatoNoto().TipoDaLeggere() && StatoNoto().StatoNonLeggibile(); },
                            false, false, false, kIgnoto});
        } else {
            // It tells no type any more: taken as the program's own, as at
            // the start, once it has told its state.
            casi.push_back({"BackWithNoType",
                            [this] {
                                sim->setWord(66, 0);
                                sim->setSilent(153, true);
                                Silenzia(false);
                            },
                            [this] {
                                return Incontrato() && StatoNoto().StatoServizioNoto() &&
                                       m->CmbStatoServ->currentIndex() == 0;
                            },
                            true, false, true, QString()});
        }
        casi.push_back({"PortLost",
                        [this] {
                            choice.port = QStringLiteral("NOPORT");
                            sim->closeLine();
                        },
                        [] { return General::PortCom == -1 && !StatoNoto().PerditaInCorso(); }, false, false, false,
                        QStringLiteral("Locked: "), true});
        return casi;
    }

    static constexpr int kNonImplementato = 64; // "Command Not Implemented"
    int m_identificazioni = 0;
};

TEST_P(GateEvents, AnOpenWindowFollowsEveryChangeOfTheDeviceAndNothingIsWrittenWhileShut)
{
    const LinkDiProva& c = GetParam();
    // Out Of Service from the start.
    ASSERT_NO_FATAL_FAILURE(AvviaFinoAiValori(c.link, c.porta, 0));
    ASSERT_TRUE(Accedi(2));
    ASSERT_TRUE(WaitFor([&] { return m->CmbStatoServ->currentIndex() == 0; }, 30000))
        << m->CmbStatoServ->currentIndex() << " " << m->LbWarning->text().toStdString();
    // Short link times from here: a silence is found in seconds.
    TempiLink::TimeoutMs = 400;
    TempiLink::TimeoutHartMs = 300;
    TempiLink::SondaMs = 300;
    MsgBoxTest::Clear();
    MsgBoxTest::SetReadingTime(500);

    FrmEVCfg* ev = FrmEVCfg::instance();
    const int scritture = ScrittureSov();
    // What the user sees at each step, read while the window stays open.
    struct Visto {
        bool avvenuto = false;
        Cancello::Decisione pubblicata;
        bool corrente = false; // the decision published is the inputs' now
        QString riga;
        bool invia = true;
        bool casella = true;
        int scritture = -1;
    };
    const std::vector<Caso> casi = Casi();
    std::vector<Visto> visti(casi.size());
    // Between any two events the program handles, while its port is open,
    // the decision the windows follow is the one the inputs give: none
    // waits for the main window to lock its own controls.
    int sfasate = 0;
    QString primaSfasata;
    QTimer guarda;
    QObject::connect(&guarda, &QTimer::timeout, [&] {
        const Cancello& gate = Cancello::instance();
        if (!m->PortaAperta() || StatoNoto().PerditaInCorso() || gate.Pubblicata() == gate.Attuale())
            return;
        if (++sfasate == 1)
            primaSfasata = QStringLiteral("published %1/%2, now %3/%4 (%5)")
                               .arg(gate.Pubblicata().noto)
                               .arg(gate.Pubblicata().motivoModifica)
                               .arg(gate.Attuale().noto)
                               .arg(gate.Attuale().motivoModifica, m->LbWarning->text());
    });
    guarda.start(2);
    bool apertaSbloccata = false;
    UtenteModale utente(
        [&](QWidget* w) {
            if (w != ev)
                return; // the read-back's wait window closes itself
            apertaSbloccata = ev->CmdInvia->isVisibleTo(ev) && ev->LbBloccato->text().isEmpty();
            for (size_t i = 0; i < casi.size(); ++i) {
                casi[i].accade();
                Visto& v = visti[i];
                v.avvenuto = WaitFor(casi[i].avvenuto, 90000);
                const Cancello& gate = Cancello::instance();
                v.pubblicata = gate.Pubblicata();
                v.corrente = gate.Pubblicata() == gate.Attuale();
                v.riga = ev->LbBloccato->text();
                v.invia = ev->CmdInvia->isVisibleTo(ev);
                v.casella = ev->CkRun[1]->isEnabled();
                v.scritture = ScrittureSov();
                if (!v.avvenuto)
                    break;
            }
            ev->CmdAnnulla->click();
        },
        600000);
    m->CmdEVConfig->click();
    guarda.stop();
    EXPECT_EQ(sfasate, 0) << primaSfasata.toStdString();
    ASSERT_FALSE(utente.Aperte.isEmpty());
    EXPECT_EQ(utente.Aperte.front(), ev->windowTitle());
    EXPECT_TRUE(apertaSbloccata) << "Out Of Service and logged in, the window opens unlocked";
    for (size_t i = 0; i < casi.size(); ++i) {
        const Caso& k = casi[i];
        const Visto& v = visti[i];
        SCOPED_TRACE(k.nome);
        ASSERT_TRUE(v.avvenuto) << Messages().join('|').toStdString();
        EXPECT_TRUE(v.corrente) << "the decision published is the one the inputs give now";
        EXPECT_EQ(v.pubblicata.noto, k.noto);
        EXPECT_EQ(v.pubblicata.inServizio, k.inServizio);
        EXPECT_EQ(v.pubblicata.modifica, k.modifica);
        if (k.soloInizio)
            EXPECT_TRUE(v.riga.startsWith(k.riga)) << v.riga.toStdString();
        else
            EXPECT_EQ(v.riga, k.riga);
        EXPECT_EQ(v.riga, v.pubblicata.motivoModifica) << "the window shows the gate's line";
        EXPECT_EQ(v.invia, k.modifica);
        EXPECT_EQ(v.casella, k.modifica);
        EXPECT_EQ(v.scritture, scritture) << "nothing of the SOV settings reached the device";
    }
}

INSTANTIATE_TEST_SUITE_P(AltaVelocitaEHart, GateEvents,
                         EntrambiILink(131, 132), NomeLink);

// ---------------------------------------------------------------------------
// The service state the gate rests on is the one the device told: a valve
// put In Service or taken out of it elsewhere (the control system, a
// handheld; here the simulator's state changed behind the program's back)
// is shown and locked within seconds, and a choice the user made in the
// list opens nothing before the device has confirmed it.
// ---------------------------------------------------------------------------

const QString kMuovi = QStringLiteral("Changing Parameters The System Can MOVE!");

class StatoDetto : public GateEvents {
protected:
    // The main window and the gate show the device's state `stato`.
    bool Segue(int stato) const
    {
        const Cancello& gate = Cancello::instance();
        return m->CmbStatoServ->currentIndex() == stato &&
               m->LbWarning->text() == (stato == 1 ? kInServizio : kMuovi) &&
               gate.Pubblicata().inServizio == (stato == 1) && gate.Pubblicata() == gate.Attuale() &&
               gate.Permette(Cancello::Vincolo::FuoriServizio) == (stato != 1);
    }

    // The dead band written to the device: its high-speed variable 69 or
    // its HART command.
    int ScrittureBandaMorta() const
    {
        if (Hart())
            return hart->count(233);
        int n = 0;
        for (const QByteArray& r : sim->requests())
            if (r.startsWith("00451"))
                ++n;
        return n;
    }

    static int BoxFuoriServizio()
    {
        int n = 0;
        for (const QString& t : Messages())
            if (t.contains(QStringLiteral("OUT OF SERVICE")))
                ++n;
        return n;
    }
};

TEST_P(StatoDetto, AValveChangedElsewhereIsShownAndLockedWithinSecondsAndTakesNoWrite)
{
    const LinkDiProva& c = GetParam();
    // Out Of Service from the start, the engineer logged in.
    ASSERT_NO_FATAL_FAILURE(AvviaFinoAiValori(c.link, c.porta, 0));
    ASSERT_TRUE(Accedi(2));
    ASSERT_TRUE(WaitFor([&] { return Segue(0) && m->TBandaMorta->isEnabled(); }, 30000))
        << m->LbWarning->text().toStdString();
    MsgBoxTest::Clear();
    const int scritture = ScrittureBandaMorta();

    // The dead band's editor is open when the valve is put In Service:
    // the window and the gate follow within seconds, while it stays open,
    // and the value the engineer then sends does not reach the device.
    // The box shows the device's value as the editor opens (over HART the
    // editor reads it first when the box has none yet).
    bool seguito = false;
    QString bandaMorta;
    UtenteModale utente(Risponde<FrmSendPar>([&](FrmSendPar& d) {
                            bandaMorta = m->TBandaMorta->text();
                            sim->setWord(66, 1);
                            seguito = WaitFor([&] { return Segue(1); }, 12000);
                            d.TParGen->setText(QStringLiteral("1.50"));
                            d.CmdInvia->click();
                        }),
                        60000);
    QTest::mouseDClick(m->TBandaMorta, Qt::LeftButton);
    ASSERT_EQ(utente.Aperte.size(), 1);
    EXPECT_TRUE(seguito) << m->CmbStatoServ->currentIndex() << " " << m->LbWarning->text().toStdString();
    EXPECT_FALSE(m->TBandaMorta->isEnabled());
    EXPECT_FALSE(bandaMorta.isEmpty()) << "the editor opened on no value of the device";
    EXPECT_EQ(m->TBandaMorta->text(), bandaMorta);
    EXPECT_EQ(BoxFuoriServizio(), 1) << Messages().join('|').toStdString();
    // Whatever the program had sent before has reached its end: nothing of
    // the value reached the device.
    ASSERT_TRUE(Hart() ? AfterEarlierHartTraffic(*hart) : AfterEarlierLinkTraffic(*sim));
    EXPECT_EQ(ScrittureBandaMorta(), scritture);

    // Taken out of service elsewhere: unlocked as soon.
    sim->setWord(66, 0);
    EXPECT_TRUE(WaitFor([&] { return Segue(0) && m->TBandaMorta->isEnabled(); }, 12000))
        << m->CmbStatoServ->currentIndex() << " " << m->LbWarning->text().toStdString();
}

TEST_P(StatoDetto, AChoiceInTheListOpensNothingBeforeTheDeviceConfirmsIt)
{
    const LinkDiProva& c = GetParam();
    // In Service from the start, the engineer logged in.
    ASSERT_NO_FATAL_FAILURE(AvviaFinoAiValori(c.link, c.porta, 1));
    ASSERT_TRUE(Accedi(2));
    ASSERT_TRUE(WaitFor([&] { return Segue(1); }, 30000)) << m->LbWarning->text().toStdString();
    // The start's read-back has reached its end: the list takes the user's
    // choice.
    if (!Hart()) {
        ASSERT_TRUE(AfterEarlierLinkTraffic(*sim));
    }
    // Whenever the program handles an event, the gate is open only once the
    // device has left service.
    int aperteInServizio = 0;
    QTimer guarda;
    QObject::connect(&guarda, &QTimer::timeout, [&] {
        if (Cancello::instance().Pubblicata().inServizio == false && sim->word(66) == 1)
            ++aperteInServizio;
    });
    guarda.start(1);
    if (Hart()) {
        // The device refuses to leave service once; its refusal is read for
        // a while, the list showing the choice meanwhile.
        hart->refuse(129, kNonImplementato, 1);
        MsgBoxTest::SetReadingTime(1500);
    }
    m->CmbStatoServ->setFocus();
    QTest::keyClick(m->CmbStatoServ, Qt::Key_Up); // "Out Of Service"
    // The user's choice is not the valve's state.
    EXPECT_TRUE(Cancello::instance().Pubblicata().inServizio);
    EXPECT_FALSE(Cancello::instance().Permette(Cancello::Vincolo::FuoriServizio));
    if (Hart()) {
        // Read back at once: still In Service, and said so.
        EXPECT_EQ(hart->count(129), 1);
        EXPECT_TRUE(Segue(1)) << m->CmbStatoServ->currentIndex() << " " << m->LbWarning->text().toStdString();
        MsgBoxTest::SetReadingTime(0);
        QTest::keyClick(m->CmbStatoServ, Qt::Key_Up);
    }
    // Once the device has left service, it is open.
    EXPECT_TRUE(WaitFor([&] { return Segue(0); }, 12000))
        << m->CmbStatoServ->currentIndex() << " " << m->LbWarning->text().toStdString() << " "
        << Messages().join('|').toStdString();
    EXPECT_EQ(sim->word(66), 0);
    guarda.stop();
    EXPECT_EQ(aperteInServizio, 0);
}

INSTANTIATE_TEST_SUITE_P(AltaVelocitaEHart, StatoDetto, EntrambiILink(133, 135), NomeLink);

// ---------------------------------------------------------------------------
// HART: a device back from a silence that refuses its identification has
// answered. It is said once; the refresh then asks it again quietly, keeps
// it locked, and meets it the moment it tells its type.
// ---------------------------------------------------------------------------

class IdentificazioneRifiutata : public ConnectedStartupFixture {
protected:
    static constexpr int kPorta = 137;
    static constexpr int kNonImplementato = 64;

    void TearDown() override
    {
        TempiLink::Reset();
        if (hart)
            hart->setSilent(false);
        ConnectedStartupFixture::TearDown();
    }

    static QStringList Rifiuti()
    {
        QStringList r;
        for (const QString& t : Messages())
            if (t.contains(QStringLiteral("Command 202")))
                r << t;
        return r;
    }
};

TEST_F(IdentificazioneRifiutata, IsSaidOnceThenAskedQuietlyAndTheDeviceIsMetWhenItAnswers)
{
    // Out Of Service from the start, the engineer logged in.
    ASSERT_NO_FATAL_FAILURE(AvviaFinoAiValori(1, kPorta, 0));
    ASSERT_TRUE(Accedi(2));
    ASSERT_TRUE(WaitFor([&] { return m->CmbStatoServ->currentIndex() == 0 && StatoNoto().StatoServizio() == 0; },
                        30000));
    // A silence is found in seconds.
    TempiLink::TimeoutHartMs = 300;
    MsgBoxTest::Clear();
    hart->setSilent(true);
    ASSERT_TRUE(WaitFor([&] { return m->DispositivoMuto(); }, 60000));

    // Back, refusing to tell its type: asked again at the refreshes.
    const int prima = hart->count(202);
    hart->refuse(202, kNonImplementato);
    hart->setSilent(false);
    ASSERT_TRUE(WaitFor([&] { return hart->count(202) >= prima + 4; }, 60000)) << hart->count(202) - prima;
    EXPECT_EQ(Rifiuti(),
              QStringList{QStringLiteral("Field Device Response on Command 202\nError 0x40 = Command Not "
                                         "Implemented\n\nUntil the device tells its type, the parameters stay "
                                         "locked. It is asked again at each refresh.")});
    // Locked meanwhile, and said why.
    EXPECT_FALSE(Cancello::instance().Pubblicata().noto);
    EXPECT_EQ(m->LbWarning->text(), kIgnoto);
    EXPECT_FALSE(m->TBandaMorta->isEnabled());

    // It tells its type: met as the start meets a device, its state shown
    // and the parameters unlocked, with no further box.
    hart->refuse(202, kNonImplementato, 0);
    EXPECT_TRUE(WaitFor(
        [&] {
            return !StatoNoto().TipoDaLeggere() && StatoNoto().StatoServizio() == 0 &&
                   m->CmbStatoServ->currentIndex() == 0 && Cancello::instance().Pubblicata().noto &&
                   m->LbWarning->text() == kMuovi;
        },
        30000))
        << m->LbWarning->text().toStdString();
    EXPECT_EQ(Rifiuti().size(), 1) << Messages().join('|').toStdString();
}

} // namespace
