// Device > Download and the upload entries when the program has no open
// port: the engineer is told why, with the port the program was started on,
// on both links, and nothing is started.
#include "ClosingRead.h"
#include "LoginSupport.h"
#include "StartupFixture.h"
#include "TestSupport.h"
#include "common/General.h"
#include "common/Messages.h"
#include "link/SerialWrapper.h"
#include "mainwindow/FrmWait.h"
#include "mainwindow/frmLogin.h"
#include "mainwindow/frmMain.h"
#include "mainwindow/frmOK.h"
#include "platform/PortRegistry.h"
#include "SimActuator.h"
#include "link/FrmSelezione.h"

#include <QAction>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct Caso {
    const char* nome;
    const char* riga;   // the command line
    int porta;          // a port number that names no device, -1 none
    int link;           // the link of the start's choice (without a port on the command line)
    bool sceltaChiusa;  // the choice of another port is closed instead of answered NOPORT
    const char* perche; // the second line of the message
    bool offerta;       // the start's dead port is offered again instead (NOPORT chosen for it)
};

class SenzaPorta : public StartupFixture, public ::testing::WithParamInterface<Caso> {
protected:
    void SetUp() override
    {
        StartupFixture::SetUp();
        General::Reset();
        const Caso& c = GetParam();
        if (c.porta >= 0)
            PortRegistry::Register(c.porta, QStringLiteral("/dev/ylvane-no-such-device-%1").arg(c.porta));
        choice.link = c.link;
        choice.port = QStringLiteral("NOPORT");
        choice.okComunicazione = !c.sceltaChiusa;
        ASSERT_TRUE(dir.isValid());
        file = dir.filePath(QStringLiteral("p.wxp"));
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("TipoAppli = 1\r\nSwYv = 1\r\nKp2P = 4.5\r\n");
    }

    void TearDown() override
    {
        const Caso& c = GetParam();
        frmLogin::instance()->Reset();
        SerialWrapper::ChiudiPorta();
        if (m->m_ComDSP)
            m->RilasciaLinkAltaVelocita();
        if (c.porta >= 0)
            PortRegistry::Unregister(c.porta);
        General::StatoPorta = -1;
        StartupFixture::TearDown();
        General::Reset();
    }

    QTemporaryDir dir;
    QString file;
};

TEST_P(SenzaPorta, DownloadAndUploadSayWhyAndStartNothing)
{
    const Caso& c = GetParam();
    m->Form_Load(QString::fromLatin1(c.riga));
    ASSERT_EQ(ends, 0);
    ASSERT_EQ(General::TipoAppli, 1);
    // The start-up meets the port (over the high-speed link with the
    // first frame) and the engineer goes on without one.
    ASSERT_TRUE(WaitFor(
        [&] { return !utente->Aperte.isEmpty() && (General::MCom == 1 || General::PortCom == -1); }, 20000));
    // The request that met the port is done with: none waits for a port.
    ASSERT_TRUE(WaitFor(LinkQueueIdle));
    ASSERT_FALSE(m->PortaAperta());
    ASSERT_EQ(ends, 0);
    // No device, so no state it told: nothing is said to be free to move.
    EXPECT_EQ(m->LbWarning->text(), QStringLiteral("Service State Unknown: Parameters Locked"));

    const QString perche = QString::fromLatin1(c.perche);
    for (const QString& operazione : {QStringLiteral("Download"), QStringLiteral("Upload")}) {
        SCOPED_TRACE(operazione.toStdString());
        if (operazione == QStringLiteral("Upload")) {
            // A parameter file loaded at level 1: the upload entry is there.
            ASSERT_TRUE(Accedi(1));
            UtenteFile scelta({file});
            m->MnuLoad->trigger();
            ASSERT_EQ(General::OrigineDati, 2);
            ASSERT_TRUE(m->mnuUpload->isEnabled());
            // The file's set, with no device, is there to be edited.
            EXPECT_TRUE(m->TKp2P->isEnabled());
        }
        MsgBoxTest::Clear();
        frmOK::instance()->LblStato->clear();
        const qsizetype finestre = utente->Aperte.size();
        const qsizetype scelte = captions.size();
        (operazione == QStringLiteral("Download") ? m->MnuDownload : m->mnuUpload)->trigger();
        if (c.offerta) {
            // As after a lost port: the choice of a port, with the dead one
            // first; NOPORT chosen again, nothing starts and nothing is said.
            EXPECT_EQ(captions.size(), scelte + 1);
            EXPECT_TRUE(MsgBoxTest::Log().empty()) << Messages().join(" | ").toStdString();
            EXPECT_FALSE(FrmWait::instance()->isVisible());
            EXPECT_TRUE(frmOK::instance()->LblStato->text().isEmpty());
            EXPECT_FALSE(m->RefreshAllParameters || m->UploadParameters);
            EXPECT_FALSE(m->PortaAperta());
            continue;
        }
        ASSERT_EQ(MsgBoxTest::Log().size(), 1u);
        EXPECT_EQ(MsgBoxTest::Log().front().text,
                  operazione + QStringLiteral(" aborted: no port is open.\n") + perche +
                      QStringLiteral(" Start it again on the port of the device."));
        EXPECT_EQ(MsgBoxTest::Log().front().type, kMsgExclamation);
        EXPECT_EQ(utente->Aperte.size(), finestre) << "no dialog of the operation opened";
        EXPECT_FALSE(FrmWait::instance()->isVisible());
        EXPECT_TRUE(frmOK::instance()->LblStato->text().isEmpty());
        EXPECT_FALSE(m->RefreshAllParameters || m->UploadParameters);
    }
}

// Started on a dead port with NOPORT chosen for it, then a device connected:
// Device > Download offers the port choice as after a lost port, and reads
// the device on the port chosen.
TEST_F(StartupFixture, ADeadStartPortIsOfferedAgainByDownload)
{
    constexpr int kMorta = 207;
    constexpr int kDispositivo = 208;
    General::Reset();
    PortRegistry::Register(kMorta, QStringLiteral("/dev/ylvane-no-such-device-%1").arg(kMorta));
    choice.port = QStringLiteral("NOPORT");
    m->Form_Load(QStringLiteral("0 %1 1").arg(kMorta));
    ASSERT_EQ(ends, 0);
    ASSERT_TRUE(WaitFor([&] { return !utente->Aperte.isEmpty() && General::PortCom == -1; }, 20000));
    SimActuator sim(kDispositivo, 1);
    ASSERT_TRUE(sim.start());
    QStringList offerte;
    osserva = [&](FrmSelezione& d) { offerte << d.CmbPorta->currentText(); };
    choice.port = QStringLiteral("COM%1").arg(kDispositivo);
    MsgBoxTest::Clear();
    frmOK::instance()->LblStato->clear();
    m->MnuDownload->trigger();
    EXPECT_EQ(offerte, QStringList{QStringLiteral("COM%1").arg(kMorta)}) << "the dead port is offered first";
    ASSERT_TRUE(WaitFor([] { return !frmOK::instance()->LblStato->text().isEmpty(); }, 90000))
        << Messages().join(" | ").toStdString();
    EXPECT_EQ(frmOK::instance()->LblStato->text(), QStringLiteral("Download ok"));
    EXPECT_EQ(Messages(), QStringList{});
    EXPECT_GT(sim.requestCount("00320"), 0) << "the read-back asked the device";
    osserva = nullptr;
    frmOK::instance()->hide();
    FrmWait::instance()->hide();
    frmLogin::instance()->Reset();
    SerialWrapper::ChiudiPorta();
    if (m->m_ComDSP)
        m->RilasciaLinkAltaVelocita();
    PortRegistry::Unregister(kMorta);
    General::StatoPorta = -1;
    General::Reset();
}

INSTANTIATE_TEST_SUITE_P(
    BothLinks, SenzaPorta,
    ::testing::Values(Caso{"HighSpeedNoPortChosen", "0 204 1", 204, 0, false,
                           "The program was started on COM204, which could not be opened.", true},
                      Caso{"HartChoiceClosed", "1 206 1", 206, 2, true,
                           "The program was started on COM206, which could not be opened.", false},
                      Caso{"HighSpeedStartedWithoutAPort", "0", -1, 0, false,
                           "The program was started without a port (NOPORT).", false}),
    [](const ::testing::TestParamInfo<Caso>& i) { return std::string(i.param.nome); });

} // namespace
