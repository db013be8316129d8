// One gate decides what may reach the device, and every open window follows
// it at once, with its own reason line: the SOV and digital-output windows
// open across a silence and the device's return, the advanced window's
// Probe tab across the device going In Service and back. And every send asks
// the gate again when it sends: a value typed while the valve was idle is
// not written once the valve has gone In Service. The program runs from its
// own start-up on the simulated actuator, on its own timers.
#include "ConnectedStartupFixture.h"
#include "LoginSupport.h"
#include "ModalSupport.h"
#include "SimHart.h"
#include "advanced/FrmAdvanced.h"
#include "advanced/FrmDigOutCfg.h"
#include "advanced/FrmEVCfg.h"
#include "mainwindow/FrmSendPar.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <ostream>

namespace {

const QString kInServizio = QStringLiteral("To Change Parameters The System has to be OUT OF SERVICE");
const QString kIgnoto = QStringLiteral("Service State Unknown: Parameters Locked");

class Gate : public ConnectedStartupFixture {
protected:
    // The program started on the device, its live values shown, the
    // engineer logged in at the privileged level.
    void Avvia(int link, int porta, int servizio)
    {
        m_link = link;
        ASSERT_NO_FATAL_FAILURE(AvviaFinoAiValori(link, porta, servizio));
        ASSERT_TRUE(Accedi(2));
        ASSERT_TRUE(WaitFor([&] { return m->CmbStatoServ->currentIndex() == servizio; }, 30000));
        MsgBoxTest::Clear();
    }

    // High-speed link: the device changes its service state at its own
    // panel; the program reads it at its next refresh.
    bool StatoDalDispositivo(int servizio)
    {
        sim->setWord(66, servizio);
        return WaitFor([&] { return m->CmbStatoServ->currentIndex() == servizio; }, 60000);
    }

    // HART, whose refresh does not read the state: the advanced window
    // closed, the engineer chooses the state in the main window's list, and
    // opens the advanced window again on its Probe tab.
    bool StatoScelto(int servizio)
    {
        FrmAdvanced* adv = FrmAdvanced::instance();
        adv->CmdChiudi_Click();
        if (!WaitFor([&] { return !adv->isVisible(); }, 30000))
            return false;
        QTest::keyClick(m->CmbStatoServ, servizio < m->CmbStatoServ->currentIndex() ? Qt::Key_Up : Qt::Key_Down);
        if (!WaitFor([&] { return m->CmbStatoServ->currentIndex() == servizio && !m->DispositivoMuto(); }, 60000))
            return false;
        m->CmdAdvanced->click();
        if (!WaitFor([&] { return adv->isVisible(); }, 30000))
            return false;
        adv->SSTab1->setCurrentIndex(0);
        return true;
    }

    bool CambiaStato(int servizio) { return m_link == 1 ? StatoScelto(servizio) : StatoDalDispositivo(servizio); }

    // Writes of the probe constant that reached the device.
    int ScrittureCostante() const
    {
        if (m_link == 1)
            return hart->count(131);
        int n = 0;
        for (const QByteArray& r : sim->requests())
            if (r.startsWith("003A1"))
                ++n;
        return n;
    }

    // Writes of these variables that reached the device.
    int Scritture(const QList<QByteArray>& scritture) const
    {
        int n = 0;
        for (const QByteArray& r : sim->requests())
            for (const QByteArray& w : scritture)
                if (r.startsWith(w))
                    ++n;
        return n;
    }

    int m_link = 0;
};

class GateOnBothLinks : public Gate, public ::testing::WithParamInterface<LinkDiProva> {};

// The Probe tab of the advanced window, open while the valve goes In Service
// and back: the probe type, the probe constant and the parameter beside it
// lock with the window's reason and unlock again; nothing of the probe
// reaches a valve In Service.
TEST_P(GateOnBothLinks, TheProbeConstantIsLockedInService)
{
    ASSERT_NO_FATAL_FAILURE(Avvia(GetParam().link, GetParam().porta, 1));
    FrmAdvanced* adv = FrmAdvanced::instance();
    int editori = 0;
    UtenteModale utente(
        [&](QWidget* w) {
            if (auto* d = qobject_cast<FrmSendPar*>(w)) {
                ++editori;
                d->TParGen->setText(QStringLiteral("150"));
                d->CmdInvia->click();
            }
        },
        120000);
    m->CmdAdvanced->click();
    ASSERT_TRUE(WaitFor([&] { return adv->isVisible(); }, 30000));
    adv->SSTab1->setCurrentIndex(0);
    const auto bloccata = [&](bool attesa) {
        // The type list and the parameter beside the constant have rules of
        // their own on top (an idle device, an LVDT probe).
        return adv->TProbeConst->isEnabled() == !attesa &&
               (!attesa || (!adv->CmbProbeType->isEnabled() && !adv->TDSPSParam[0]->isEnabled())) &&
               adv->LbBloccato->text() == (attesa ? kInServizio : QString());
    };
    ASSERT_TRUE(WaitFor([&] { return bloccata(true); }, 30000)) << adv->LbBloccato->text().toStdString();
    QTest::mouseDClick(adv->TProbeConst, Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(editori, 0) << "no editor opens on a locked probe constant";

    // Out of service, the window unlocks (on the high-speed link while it
    // stays open); the constant is written.
    ASSERT_TRUE(CambiaStato(0));
    ASSERT_TRUE(WaitFor([&] { return bloccata(false); }, 30000)) << adv->LbBloccato->text().toStdString();
    QTest::mouseDClick(adv->TProbeConst, Qt::LeftButton);
    ASSERT_TRUE(WaitFor([&] { return editori == 1 && ScrittureCostante() == 1; }, 30000));

    // In Service again: locked again, with the reason.
    ASSERT_TRUE(CambiaStato(1));
    ASSERT_TRUE(WaitFor([&] { return bloccata(true); }, 30000)) << adv->LbBloccato->text().toStdString();
    QTest::mouseDClick(adv->TProbeConst, Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(editori, 1);
    EXPECT_EQ(ScrittureCostante(), 1) << "nothing more of the probe reached the valve In Service";
    EXPECT_TRUE(Messages().isEmpty()) << Messages().join('|').toStdString();
    adv->CmdChiudi_Click();
}

INSTANTIATE_TEST_SUITE_P(AltaVelocitaEHart, GateOnBothLinks,
                         EntrambiILink(121, 122), NomeLink);

// The editor of the probe constant opened on an idle valve, which goes In
// Service while the user types: Send asks the gate again, writes nothing
// and says why.
TEST_F(Gate, ASendAsksTheGateAtTheMomentItSends)
{
    ASSERT_NO_FATAL_FAILURE(Avvia(0, 123, 0));
    FrmAdvanced* adv = FrmAdvanced::instance();
    bool bloccataNelFrattempo = false;
    UtenteModale utente(
        [&](QWidget* w) {
            if (auto* d = qobject_cast<FrmSendPar*>(w)) {
                d->TParGen->setText(QStringLiteral("150"));
                bloccataNelFrattempo = StatoDalDispositivo(1);
                d->CmdInvia->click();
            }
        },
        120000);
    m->CmdAdvanced->click();
    ASSERT_TRUE(WaitFor([&] { return adv->isVisible(); }, 30000));
    adv->SSTab1->setCurrentIndex(0);
    ASSERT_TRUE(WaitFor([&] { return adv->TProbeConst->isEnabled(); }, 30000));
    QTest::mouseDClick(adv->TProbeConst, Qt::LeftButton);
    ASSERT_TRUE(bloccataNelFrattempo) << "the device told In Service while the editor was open";
    ASSERT_TRUE(WaitFor([&] { return !Messages().isEmpty(); }, 30000));
    EXPECT_EQ(Messages(), QStringList{QStringLiteral("Nothing was sent: ") + kInServizio});
    EXPECT_EQ(ScrittureCostante(), 0);
    EXPECT_FALSE(adv->TProbeConst->isEnabled());
    EXPECT_EQ(adv->LbBloccato->text(), kInServizio);
    adv->CmdChiudi_Click();
}

// SOV Configuration and Digital Output, each open across a silence and the
// device's return: locked with the silence's words while it is silent (Send
// gone, the boxes greyed), unlocked once the device met again has told its
// type and its state, and nothing written meanwhile.
TEST_F(Gate, TheSovAndDigitalOutputWindowsFollowASilenceWhileOpen)
{
    ASSERT_NO_FATAL_FAILURE(Avvia(0, 124, 0));
    MsgBoxTest::SetReadingTime(1000);
    struct Finestra {
        const char* nome;
        std::function<void()> apri;
        std::function<QWidget*()> finestra;
        std::function<QLabel*()> riga;
        std::function<QPushButton*()> invia;
        std::function<QWidget*()> casella;
        QList<QByteArray> scritture; // what its Send writes
    };
    const Finestra finestre[] = {
        {"SOV", [&] { m->CmdEVConfig->click(); }, [] { return static_cast<QWidget*>(FrmEVCfg::instance()); },
         [] { return FrmEVCfg::instance()->LbBloccato; }, [] { return FrmEVCfg::instance()->CmdInvia; },
         [] { return static_cast<QWidget*>(FrmEVCfg::instance()->CkRun[1]); },
         {"00FB1", "00BF1", "010F1"}},
        {"Digital Output", [&] { m->CmdDOSetting->click(); },
         [] { return static_cast<QWidget*>(FrmDigOutCfg::instance()); },
         [] { return FrmDigOutCfg::instance()->LbBloccato; }, [] { return FrmDigOutCfg::instance()->CmdInvia; },
         [] { return static_cast<QWidget*>(FrmDigOutCfg::instance()->CkOut1[2]); },
         {"006C1", "006D1", "006E1"}},
    };
    for (const Finestra& f : finestre) {
        SCOPED_TRACE(f.nome);
        MsgBoxTest::Clear();
        const int scritture = Scritture(f.scritture);
        QString rigaMuto, avvisoMuto;
        bool inviaMuto = true, casellaMuto = true, inviaPrima = false, inviaDopo = false, casellaDopo = false;
        QString rigaPrima = QStringLiteral("?"), rigaDopo = QStringLiteral("?");
        int scrittureAlRitorno = -1;
        UtenteModale utente(
            [&](QWidget* w) {
                if (w != f.finestra())
                    return; // the read-back's wait window closes itself
                inviaPrima = f.invia()->isVisibleTo(w);
                rigaPrima = f.riga()->text();
                sim->setMute(true);
                if (WaitFor([&] { return m->DispositivoMuto() && !MsgBoxTest::Log().empty(); }, 60000)) {
                    rigaMuto = f.riga()->text();
                    avvisoMuto = m->LbWarning->text();
                    inviaMuto = f.invia()->isVisibleTo(w);
                    casellaMuto = f.casella()->isEnabled();
                }
                sim->setMute(false);
                WaitFor([&] { return !m->DispositivoMuto() && m->CmbStatoServ->currentIndex() == 0; }, 90000);
                WaitFor([&] { return f.invia()->isVisibleTo(w); }, 30000);
                inviaDopo = f.invia()->isVisibleTo(w);
                casellaDopo = f.casella()->isEnabled();
                rigaDopo = f.riga()->text();
                scrittureAlRitorno = Scritture(f.scritture);
                f.invia()->click();
            },
            180000);
        f.apri();
        EXPECT_EQ(utente.Aperte.size() >= 1 ? utente.Aperte.front() : QString(), f.finestra()->windowTitle());
        EXPECT_TRUE(inviaPrima);
        EXPECT_EQ(rigaPrima, QString());
        EXPECT_TRUE(avvisoMuto.startsWith(QStringLiteral("The device on COM124 does not answer since ")))
            << avvisoMuto.toStdString();
        EXPECT_TRUE(avvisoMuto.endsWith(QStringLiteral(": Parameters Locked"))) << avvisoMuto.toStdString();
        EXPECT_EQ(rigaMuto, avvisoMuto) << "the window says why, as the main window does";
        EXPECT_FALSE(inviaMuto);
        EXPECT_FALSE(casellaMuto);
        EXPECT_TRUE(inviaDopo);
        EXPECT_TRUE(casellaDopo);
        EXPECT_EQ(rigaDopo, QString());
        EXPECT_EQ(scrittureAlRitorno, scritture) << "nothing written before the Send";
        // Only the Send after the device's return wrote.
        EXPECT_TRUE(WaitFor([&] { return Scritture(f.scritture) > scritture; }, 30000));
        ASSERT_TRUE(WaitFor([&] { return !m->RefreshAllParameters; }, 90000));
    }
}

// HART: a device met again after a silence that does not tell its type
// (busy at every identification), Out Of Service. SOV Settings, opened,
// reads its service state outside the refresh: that state unlocks nothing
// while the type is still to be read, in the main window or in the SOV
// window, and nothing of the SOV settings is written.
TEST_F(Gate, HartStateReadBeforeTheTypeUnlocksNothing)
{
    ASSERT_NO_FATAL_FAILURE(Avvia(1, 125, 0));
    ASSERT_EQ(m->LbWarning->text(), QStringLiteral("Changing Parameters The System Can MOVE!"));
    MsgBoxTest::SetReadingTime(1000);
    hart->setSilent(true);
    ASSERT_TRUE(WaitFor([&] { return m->DispositivoMuto(); }, 60000));
    constexpr int kBusy = 32; // "Device is Busy"
    hart->refuse(202, kBusy);
    const int identificazioni = hart->count(202);
    hart->setSilent(false);
    ASSERT_TRUE(WaitFor([&] { return !m->DispositivoMuto() && hart->count(202) > identificazioni; }, 60000));
    ASSERT_EQ(m->LbWarning->text(), kIgnoto);

    const int stati = hart->count(201);
    QString riga = QStringLiteral("?"), avviso;
    bool invia = true;
    int statoMostrato = -2;
    UtenteModale utente(
        [&](QWidget* w) {
            auto* ev = qobject_cast<FrmEVCfg*>(w);
            if (!ev)
                return;
            statoMostrato = m->CmbStatoServ->currentIndex();
            riga = ev->LbBloccato->text();
            invia = ev->CmdInvia->isVisibleTo(ev);
            avviso = m->LbWarning->text();
            ev->CmdAnnulla->click();
        },
        60000);
    m->CmdEVConfig->click();
    EXPECT_EQ(utente.Aperte, QStringList{FrmEVCfg::instance()->windowTitle()});
    EXPECT_GT(hart->count(201), stati) << "the state was read as the window opened";
    EXPECT_EQ(statoMostrato, 0) << "the state read is shown";
    EXPECT_EQ(avviso, kIgnoto);
    EXPECT_EQ(riga, kIgnoto);
    EXPECT_FALSE(invia);
    EXPECT_FALSE(m->TKp2P->isEnabled());
    EXPECT_EQ(hart->count(189), 0);
}

} // namespace
