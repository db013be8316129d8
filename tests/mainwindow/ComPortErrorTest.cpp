// A port that cannot be opened: the box names the port and its device, and
// the engineer may choose another port, none, or leave; the link the
// program was started on stays, and only what the engineer chose is stored.
#include "ClosingRead.h"
#include "SimActuator.h"
#include "SimDevice.h"
#include "SimHart.h"
#include "StartupFixture.h"
#include "TestSupport.h"
#include "link/clsComDSP.h"
#include "link/clsDNetCom.h"
#include "advanced/FrmAdvanced.h"
#include "link/SerialWrapper.h"
#include "link/clsPacket.h"
#include "platform/PortRegistry.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QTemporaryDir>
#include <grp.h>
#include <linux/capability.h>
#include <sys/syscall.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

class ComPortError : public ::testing::Test {
protected:
    void SetUp() override
    {
        General::Reset();
        MsgBoxTest::Enable();
        MsgBoxTest::Clear();
        SetTerminaProgrammaHandler([this](int) { ++ends; });
    }
    void TearDown() override
    {
        utente.reset();
        w->RilasciaLinkAltaVelocita();
        SetTerminaProgrammaHandler(nullptr);
        MsgBoxTest::Clear();
        MsgBoxTest::Enable(false);
        General::Reset();
    }
    // The high-speed link set up on `port` as the start-up does it.
    void Avvia(int port)
    {
        General::MCom = 0;
        General::PortCom = static_cast<int16_t>(port);
        w->CreaCodaAltaVelocita();
        w->InizializzaSeriale();
        ASSERT_FALSE(w->MSComDSP->PortOpen());
    }
    // The engineer's answer in the selection dialog, in its own modal
    // loop; empty: closed.
    void Sceglie(const QString& porta)
    {
        utente = std::make_unique<UtenteModale>(Risponde<FrmSelezione>([this, porta](FrmSelezione& d) {
            linkFixed = !d.CmbSelezione->isEnabled();
            systemHidden = !d.FrameSistema->isVisibleTo(&d);
            ++dialogs;
            if (porta.isEmpty())
                d.CmdAnnulla->click();
            else
                ScegliPorta(d, porta);
        }));
    }
    static QString Box()
    {
        return MsgBoxTest::Log().empty() ? QString() : MsgBoxTest::Log().front().text;
    }

    frmMain* w = frmMain::instance();
    int ends = 0;
    int dialogs = 0;
    bool linkFixed = false;
    bool systemHidden = false;
    std::unique_ptr<UtenteModale> utente;
};

TEST_F(ComPortError, BoxNamesThePortAndItsDeviceThenClosingTheChoiceEnds)
{
    struct Caso {
        int port;
        QString path; // registered for the port, empty for none
        QString named;
    };
    const Caso casi[] = {
        {201, QStringLiteral("/dev/ylvane-no-such-device"),
         QStringLiteral("COM201 (/dev/ylvane-no-such-device) cannot be opened")},
        {202, QString(), QStringLiteral("COM202 maps to no device")},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.port);
        MsgBoxTest::Clear();
        ends = dialogs = 0;
        if (!c.path.isEmpty())
            PortRegistry::Register(c.port, c.path);
        Avvia(c.port);
        Sceglie(QString());
        w->SendChar(QStringLiteral("00E80"));
        ASSERT_TRUE(WaitFor([&] { return ends > 0; }));
        EXPECT_TRUE(Box().startsWith(QStringLiteral("Com Port Error"))) << Box().toStdString();
        EXPECT_TRUE(Box().contains(c.named)) << Box().toStdString();
        EXPECT_EQ(dialogs, 1);
        EXPECT_TRUE(linkFixed) << "the link runs: only the port may change";
        EXPECT_TRUE(systemHidden);
        Pump(100);
        EXPECT_EQ(ends, 1);
        w->RilasciaLinkAltaVelocita();
        if (!c.path.isEmpty())
            PortRegistry::Unregister(c.port);
    }
}

TEST_F(ComPortError, AnotherPortChosenCarriesTheWaitingRequestToTheDevice)
{
    SimActuator sim(44, 1);
    ASSERT_TRUE(sim.start());
    Avvia(203);
    Sceglie(QStringLiteral("COM44"));
    w->SendChar(QStringLiteral("00E80"));
    EXPECT_TRUE(WaitFor([&] { return sim.requestCount("00E80") >= 1; }, 8000));
    EXPECT_EQ(ends, 0);
    EXPECT_EQ(General::PortCom, 44);
    EXPECT_TRUE(w->MSComDSP->PortOpen());
    // The link goes on as usual afterwards.
    w->SendChar(QStringLiteral("00E90"));
    EXPECT_TRUE(WaitFor([&] { return sim.requestCount("00E90") >= 1; }, 8000));
    EXPECT_EQ(MsgBoxTest::Log().size(), 1u);
}

// The device on the port in use vanishes. The choice that follows offers
// that port, listed while its device is away, not the one stored long ago:
// once the device is back, Enter carries on with it. What waited for the
// device that went is not sent to the one now on the port.
TEST_F(ComPortError, TheChoiceAfterALostPortOffersThatPort)
{
    SaveSetting(QStringLiteral("Config"), QStringLiteral("PortCom"), QStringLiteral("1"));
    auto perso = std::make_unique<SimActuator>(207, 1);
    ASSERT_TRUE(perso->start());
    General::MCom = 0;
    General::PortCom = 207;
    w->CreaCodaAltaVelocita();
    w->InizializzaSeriale();
    ASSERT_TRUE(w->MSComDSP->PortOpen());
    SimActuator tornato(207, 1);
    QString offerta;
    utente = std::make_unique<UtenteModale>(Risponde<FrmSelezione>([&](FrmSelezione& d) {
        offerta = d.CmbPorta->currentText();
        ++dialogs;
        if (tornato.start())
            d.CmdConferma->click();
        else
            d.CmdAnnulla->click();
    }));
    perso.reset(); // the device goes, and its port with it
    w->SendChar(QStringLiteral("00E80"));
    ASSERT_TRUE(WaitFor([&] { return dialogs > 0 && General::PortCom == 207 && w->MSComDSP->PortOpen(); }, 15000))
        << offerta.toStdString();
    w->SendChar(QStringLiteral("00E90"));
    ASSERT_TRUE(WaitFor([&] { return tornato.requestCount("00E90") >= 1; }, 15000));
    EXPECT_EQ(tornato.requestCount("00E80"), 0) << "the lost device's request went to the one now on the port";
    EXPECT_EQ(offerta, QStringLiteral("COM207"));
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(ends, 0);
    EXPECT_EQ(General::PortCom, 207);
    utente.reset();
}

TEST_F(ComPortError, NoPortChosenRunsOnWithoutADevice)
{
    Avvia(204);
    Sceglie(QStringLiteral("NOPORT"));
    w->SendChar(QStringLiteral("00E80"));
    ASSERT_TRUE(WaitFor([&] { return dialogs == 1; }));
    ASSERT_TRUE(WaitFor(LinkQueueIdle)) << "the request is still waiting for a port";
    EXPECT_EQ(ends, 0);
    EXPECT_EQ(General::PortCom, -1);
    EXPECT_LT(General::StatoPorta, 0) << "requests are dropped from now on";
    w->SendChar(QStringLiteral("00E90"));
    ASSERT_TRUE(WaitFor(LinkQueueIdle)) << "the request is still waiting for a port";
    EXPECT_EQ(dialogs, 1) << "no second box for a link that has no port";
    EXPECT_EQ(MsgBoxTest::Log().size(), 1u);
}

// A device file this user may not open, as a serial device of a group the
// user is not in: mode 000, in the group "dialout" where the test may give it
// one. Root opens any file, so while a step runs as root its power to pass
// the file checks is set aside.
class SenzaPermessi {
public:
    SenzaPermessi()
    {
        ::chmod(QFile::encodeName(dir.path()).constData(), 0755);
        path = dir.filePath(QStringLiteral("ttyYlvane0"));
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly))
            return;
        f.close();
        const QByteArray nativo = QFile::encodeName(path);
        if (::geteuid() == 0) {
            if (const group* g = ::getgrnam("dialout"))
                if (::chown(nativo.constData(), static_cast<uid_t>(-1), g->gr_gid) == 0)
                    gruppo = QStringLiteral("dialout");
        } else if (const group* g = ::getgrgid(::getegid())) {
            gruppo = QString::fromLocal8Bit(g->gr_name);
        }
        ::chmod(nativo.constData(), 0);
    }
    // Runs `passo` with the file checks of an ordinary user: root's power
    // to pass them is set aside meanwhile (for this thread only).
    template <typename F> void ComeUtente(F passo) const
    {
        __user_cap_header_struct testa{_LINUX_CAPABILITY_VERSION_3, 0};
        __user_cap_data_struct dati[2]{};
        const bool root = ::geteuid() == 0 && ::syscall(SYS_capget, &testa, dati) == 0;
        if (root) {
            __user_cap_data_struct ridotti[2] = {dati[0], dati[1]};
            ridotti[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
            ::syscall(SYS_capset, &testa, ridotti);
        }
        passo();
        if (root)
            ::syscall(SYS_capset, &testa, dati);
    }
    QTemporaryDir dir;
    QString path;
    QString gruppo;
};

TEST_F(ComPortError, ADeviceThatRefusesTheUserNamesItsGroup)
{
    SenzaPermessi file;
    ASSERT_FALSE(file.gruppo.isEmpty());
    PortRegistry::Register(205, file.path);
    General::MCom = 0;
    General::PortCom = 205;
    w->CreaCodaAltaVelocita();
    file.ComeUtente([this] { w->InizializzaSeriale(); });
    ASSERT_FALSE(w->MSComDSP->PortOpen());
    Sceglie(QString());
    w->SendChar(QStringLiteral("00E80"));
    ASSERT_TRUE(WaitFor([&] { return ends > 0; }));
    const QString atteso = QStringLiteral("COM205 (%1) cannot be opened: this user has no right to use it. "
                                          "The device belongs to the group \"%2\"")
                               .arg(file.path, file.gruppo);
    EXPECT_TRUE(Box().startsWith(QStringLiteral("Com Port Error"))) << Box().toStdString();
    EXPECT_TRUE(Box().contains(atteso)) << Box().toStdString();
    PortRegistry::Unregister(205);

    // A device that is simply missing says nothing of rights or groups.
    MsgBoxTest::Clear();
    ends = 0;
    w->RilasciaLinkAltaVelocita();
    PortRegistry::Register(205, file.path + QStringLiteral("-missing"));
    w->CreaCodaAltaVelocita();
    w->InizializzaSeriale();
    w->SendChar(QStringLiteral("00E80"));
    ASSERT_TRUE(WaitFor([&] { return ends > 0; }));
    EXPECT_TRUE(Box().contains(QStringLiteral("cannot be opened."))) << Box().toStdString();
    EXPECT_FALSE(Box().contains(QStringLiteral("group"))) << Box().toStdString();
    PortRegistry::Unregister(205);
}

// HART: a port that cannot be opened is said once, with its device; the
// refresh then asks the device nothing until another port is picked.
class HartPortaFallita : public ComPortError {
protected:
    void SetUp() override
    {
        ComPortError::SetUp();
        General::MCom = 1;
        General::ModCom = 2;
        w->m_Packet = new clsPacket;
        QComboBox* mode = FrmAdvanced::instance()->CmbHARTMode;
        if (mode->count() == 0)
            mode->addItems({QStringLiteral("Time Management"), QStringLiteral("Time Management (Performance)")});
        mode->setCurrentIndex(0);
        w->txtLongAddress->clear();
        w->txtPollingAddress->setText(QStringLiteral("0"));
        PortRegistry::Register(206, QStringLiteral("/dev/ylvane-no-such-device"));
        General::PortCom = 206;
    }
    void TearDown() override
    {
        SerialWrapper::ChiudiPorta();
        delete w->m_Packet;
        w->m_Packet = nullptr;
        w->txtLongAddress->clear();
        PortRegistry::Unregister(206);
        ComPortError::TearDown();
    }
};

TEST_F(HartPortaFallita, SaidOnceThenTheRefreshAsksNothing)
{
    Sceglie(QString()); // the engineer closes the choice
    w->InizializzaSeriale();
    ASSERT_EQ(MsgBoxTest::Log().size(), 1u);
    EXPECT_TRUE(Box().startsWith(QStringLiteral("Error on port characteristics setting (206)"))) << Box().toStdString();
    EXPECT_TRUE(Box().contains(QStringLiteral("COM206 (/dev/ylvane-no-such-device) cannot be opened")))
        << Box().toStdString();
    EXPECT_EQ(MsgBoxTest::Log().front().type, kMsgCritical);
    EXPECT_EQ(dialogs, 1);
    EXPECT_TRUE(linkFixed);
    // Three refresh periods: no "DLL Error", no second box, no second choice.
    for (int i = 0; i < 3; ++i)
        w->CmdRefresh2_Click();
    EXPECT_FALSE(w->HARTRunRequest(200, 0));
    EXPECT_EQ(MsgBoxTest::Log().size(), 1u) << MsgBoxTest::Log().back().text.toStdString();
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(ends, 0) << "a HART port that fails leaves the program running";
}

TEST_F(HartPortaFallita, AnotherPortPickedReachesTheDevice)
{
    SimActuator sim(46, 1);
    SimHart hart(sim);
    hart.install();
    ASSERT_TRUE(sim.start());
    Sceglie(QStringLiteral("COM46"));
    w->InizializzaSeriale();
    EXPECT_EQ(MsgBoxTest::Log().size(), 1u);
    EXPECT_EQ(General::PortCom, 46);
    ASSERT_EQ(General::StatoPorta, 0);
    EXPECT_TRUE(w->HARTRunRequest(200, 0));
    bool visto = false;
    for (const auto& r : hart.requests())
        visto = visto || r.command == 200;
    EXPECT_TRUE(visto);
    EXPECT_EQ(MsgBoxTest::Log().size(), 1u);
}

class StartupDrawing : public StartupFixture {};

TEST_F(StartupDrawing, MainWindowIsOnScreenBeforeTheTypeIsIdentified)
{
    // Without a port the type is asked at once: the long step of the
    // start-up. The real program shows its window before it.
    for (bool mostra : {true, false}) {
        SCOPED_TRACE(mostra);
        m->ResetAvvio();
        m->hide();
        m->MostraAllAvvio = mostra;
        bool visibleAtType = !mostra;
        osserva = [&](FrmSelezione& d) {
            if (d.FrameSistema->isVisibleTo(&d))
                visibleAtType = m->isVisible();
        };
        Load(QString());
        EXPECT_EQ(visibleAtType, mostra);
        EXPECT_TRUE(m->PrimaAttivazione);
    }
    osserva = nullptr;
    m->MostraAllAvvio = false;
    m->hide();
}

// The program started on a port that opens to no device: the choice of
// another port shows the link in use and changes the port only, whatever the
// settings hold from an earlier run.
class PortaAllAvvio : public StartupFixture {
protected:
    struct Visto {
        QString titolo;
        QString collegamento;
        QString porta;
        bool collegamentoLibero;
        bool portaLibera;
    };
    // The engineer's answers: in "Select Communication" with the link free,
    // in the choice of a port (empty: Cancel) and in the type dialog.
    struct Risposte {
        int link = 0;
        QString porta;
        QString altraPorta;
        int tipo = 1;
    };

    void SetUp() override
    {
        StartupFixture::SetUp();
        // The last run's choice: the HART USB modem on port 5.
        SaveSetting(QStringLiteral("Config"), QStringLiteral("ModCom"), QStringLiteral("1"));
        SaveSetting(QStringLiteral("Config"), QStringLiteral("PortCom"), QStringLiteral("5"));
        utente = std::make_unique<UtenteModale>(Risponde<FrmSelezione>([this](FrmSelezione& d) {
            visti.push_back({d.windowTitle(), d.CmbSelezione->currentText(), d.CmbPorta->currentText(),
                             d.CmbSelezione->isEnabled(), d.CmbPorta->isEnabled()});
            if (d.FrameSistema->isVisibleTo(&d)) {
                d.CmbSistema->setCurrentIndex(risposte.tipo - 1);
                d.CmdConferma->click();
            } else if (d.CmbSelezione->isEnabled()) {
                d.CmbSelezione->setCurrentIndex(risposte.link);
                ScegliPorta(d, risposte.porta);
            } else if (risposte.altraPorta.isEmpty()) {
                d.CmdAnnulla->click();
            } else {
                ScegliPorta(d, risposte.altraPorta);
            }
        }));
    }
    void TearDown() override
    {
        SerialWrapper::ChiudiPorta();
        m->RilasciaLinkAltaVelocita();
        StartupFixture::TearDown();
    }

    std::vector<Visto> visti;
    Risposte risposte;
};

TEST_F(PortaAllAvvio, TheLinkStartedOnStaysAndOnlyTheChosenPortIsStored)
{
    constexpr int kAltra = 47;
    const QString hartRs232 = QStringLiteral("HART MODEM (RS232)");
    struct Caso {
        const char* nome;
        QString riga;       // the command line
        Risposte risposte;
        QString errore;     // how the box begins
        QStringList collegamenti; // the link each dialog showed
        int mcom, modcom;
        QString modComSalvato, portComSalvato;
        bool dispositivo;   // the port chosen reaches a device
    };
    const Caso casi[] = {
        // The HART link of the command line is served as the RS232 modem.
        {"HART, the choice closed: no port", "1 208 1", {0, {}, {}, 1},
         "Error on port characteristics setting (208)", {hartRs232}, 1, 0, "1", "5", false},
        {"HART, NOPORT chosen, then the type", "1 208", {0, {}, "NOPORT", 2},
         "Error on port characteristics setting (208)", {hartRs232, hartRs232}, 1, 0, "1", "-1", false},
        {"HART, another port that answers", "1 208 1", {0, {}, QStringLiteral("COM%1").arg(kAltra), 1},
         "Error on port characteristics setting (208)", {hartRs232}, 1, 0, "1", QString::number(kAltra), true},
        {"HART RS232 chosen in the dialog", "", {2, "COM208", {}, 1},
         "Error on port characteristics setting (208)", {"HART MODEM (USB)", hartRs232, hartRs232}, 1, 2, "2",
         "208", false},
        {"HART USB chosen in the dialog", "", {1, "COM208", {}, 1},
         "Error on port characteristics setting (208)",
         {"HART MODEM (USB)", "HART MODEM (USB)", "HART MODEM (USB)"}, 1, 1, "1", "208", false},
        {"high-speed, NOPORT chosen", "0 208 1", {0, {}, "NOPORT", 1}, "Com Port Error",
         {"HIGH SPEED LINK"}, 0, 0, "1", "-1", false},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        m->ResetAvvio();
        SaveSetting(QStringLiteral("Config"), QStringLiteral("ModCom"), QStringLiteral("1"));
        SaveSetting(QStringLiteral("Config"), QStringLiteral("PortCom"), QStringLiteral("5"));
        MsgBoxTest::Clear();
        visti.clear();
        ends = 0;
        risposte = c.risposte;
        SimDevice device(kAltra, 1, true);
        ASSERT_TRUE(device.start());
        Load(c.riga);
        // The high-speed link meets its port with the first request of the
        // start-up read.
        ASSERT_TRUE(WaitFor([&] { return !MsgBoxTest::Log().empty() && static_cast<qsizetype>(visti.size()) == c.collegamenti.size(); }));
        // The request that met the port is done with: none waits for a port.
        ASSERT_TRUE(WaitFor(LinkQueueIdle));
        ASSERT_FALSE(MsgBoxTest::Log().empty());
        EXPECT_TRUE(MsgBoxTest::Log().front().text.startsWith(c.errore))
            << MsgBoxTest::Log().front().text.toStdString();
        QStringList collegamenti;
        for (const Visto& v : visti) {
            collegamenti << v.collegamento;
            if (v.titolo == QStringLiteral("Select System Type")) {
                EXPECT_EQ(v.porta.toStdString(),
                          (c.risposte.altraPorta.isEmpty() ? QStringLiteral("COM208") : c.risposte.altraPorta).toStdString())
                    << "the type dialog shows the port in use";
            }
        }
        EXPECT_EQ(collegamenti.join(QStringLiteral(" | ")).toStdString(),
                  c.collegamenti.join(QStringLiteral(" | ")).toStdString())
            << "the link each dialog showed";
        const Visto& scelta = visti.at(c.riga.isEmpty() ? 1 : 0);
        EXPECT_FALSE(scelta.collegamentoLibero) << "the link runs: only the port may change";
        EXPECT_TRUE(scelta.portaLibera);

        // The program runs on the link it was started on.
        EXPECT_TRUE(m->PrimaAttivazione);
        m->Form_Activate();
        EXPECT_EQ(ends, 0);
        EXPECT_EQ(General::MCom, c.mcom);
        EXPECT_EQ(General::ModCom, c.modcom);
        EXPECT_EQ(m->SSTabMain->isTabVisible(2), c.mcom == 1) << "the HART tab";
        EXPECT_EQ(m->TmrRefHart->isActive(), c.mcom == 1) << "the HART live refresh";
        EXPECT_EQ(m->MnuDataRec->menuAction()->isVisible(), c.mcom == 0);
        EXPECT_EQ(Setting("Config", "ModCom").toStdString(), c.modComSalvato.toStdString());
        EXPECT_EQ(Setting("Config", "PortCom").toStdString(), c.portComSalvato.toStdString());
        if (c.dispositivo) {
            EXPECT_EQ(General::StatoPorta, 0);
            device.hart()->clearLog();
            ASSERT_TRUE(m->CmdRefresh2->isEnabled());
            m->CmdRefresh2->click();
            EXPECT_FALSE(device.hart()->requests().empty()) << "the device on the chosen port answers";
        } else {
            EXPECT_NE(General::StatoPorta, 0);
        }
        m->TmrRefHart->stop();
        SerialWrapper::ChiudiPorta();
        m->RilasciaLinkAltaVelocita();
    }
}

} // namespace
