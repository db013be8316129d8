// A high-speed port that cannot be opened: the box names the port and its
// device, and the engineer may choose another port, none, or leave.
#include "SimActuator.h"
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
#include <QTemporaryDir>
#include <grp.h>
#include <linux/capability.h>
#include <sys/syscall.h>
#include <sys/stat.h>
#include <unistd.h>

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

TEST_F(ComPortError, NoPortChosenRunsOnWithoutADevice)
{
    Avvia(204);
    Sceglie(QStringLiteral("NOPORT"));
    w->SendChar(QStringLiteral("00E80"));
    ASSERT_TRUE(WaitFor([&] { return dialogs == 1; }));
    Pump(300);
    EXPECT_EQ(ends, 0);
    EXPECT_EQ(General::PortCom, -1);
    EXPECT_LT(General::StatoPorta, 0) << "requests are dropped from now on";
    w->SendChar(QStringLiteral("00E90"));
    Pump(300);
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

} // namespace
