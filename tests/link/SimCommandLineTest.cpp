// The simulated actuator's executable as a user starts it: its usage text,
// and a HART field device that the program reaches through the port number
// the executable registered.
#include "TestSupport.h"
#include "advanced/FrmAdvanced.h"
#include "common/General.h"
#include "common/Messages.h"
#include "link/SerialWrapper.h"
#include "link/clsPacket.h"
#include "mainwindow/frmMain.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QString Simulatore()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/ylvane-sim");
}

// The simulator keeps its settings in `config`, apart from the tests'.
void InCartella(QProcess& sim, const QTemporaryDir& config)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());
    sim.setProcessEnvironment(env);
}

TEST(SimCommandLine, HelpPrintsTheUsageAndTouchesNoSettings)
{
    QTemporaryDir config;
    ASSERT_TRUE(config.isValid());
    QProcess sim;
    InCartella(sim, config);
    sim.start(Simulatore(), {QStringLiteral("--help")});
    ASSERT_TRUE(sim.waitForFinished(20000));
    EXPECT_EQ(sim.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(sim.exitCode(), 0);
    const QString out = QString::fromLocal8Bit(sim.readAllStandardOutput());
    EXPECT_TRUE(out.contains(QStringLiteral("--link hs|hart"))) << qPrintable(out);
    QDirIterator files(config.path(), QDir::Files, QDirIterator::Subdirectories);
    EXPECT_FALSE(files.hasNext()) << qPrintable(files.next());

    // An unknown link is refused with the same text.
    sim.start(Simulatore(), {QStringLiteral("--link"), QStringLiteral("modem")});
    ASSERT_TRUE(sim.waitForFinished(20000));
    EXPECT_EQ(sim.exitCode(), 2);
    EXPECT_TRUE(QString::fromLocal8Bit(sim.readAllStandardError()).contains(QStringLiteral("usage:")));
}

TEST(SimCommandLine, HartDeviceAnswersOnTheRegisteredPort)
{
    constexpr int kPort = 45;
    General::Reset();
    MsgBoxTest::Enable();
    QProcess sim;
    sim.start(Simulatore(), {QStringLiteral("--link"), QStringLiteral("hart"), QStringLiteral("--port"),
                             QString::number(kPort), QStringLiteral("--type"), QStringLiteral("2")});
    ASSERT_TRUE(sim.waitForStarted(20000));
    ASSERT_TRUE(WaitFor([&] { return sim.canReadLine(); }, 20000));
    const QString line = QString::fromLocal8Bit(sim.readLine()).trimmed();
    EXPECT_TRUE(line.startsWith(QStringLiteral("45 /dev/"))) << qPrintable(line);

    frmMain* m = frmMain::instance();
    auto* mode = FrmAdvanced::instance()->CmbHARTMode;
    if (mode->count() == 0)
        mode->addItem(QStringLiteral("Time Management"));
    mode->setCurrentIndex(0);
    General::MCom = 1;
    General::TipoAppli = 2;
    m->m_Packet = new clsPacket;
    General::StatoPorta = static_cast<int16_t>(SerialWrapper::ApriPortaHart(kPort));
    EXPECT_EQ(General::StatoPorta, 0);
    m->m_Packet->SetPortHandle(General::StatoPorta);
    m->txtLongAddress->clear();
    m->txtPollingAddress->setText(QStringLiteral("0"));

    EXPECT_TRUE(m->HARTRunRequest(202, 0));
    EXPECT_EQ(General::TipoAppliDSP, 2);
    EXPECT_FALSE(m->txtLongAddress->text().isEmpty());

    SerialWrapper::ChiudiPorta();
    delete m->m_Packet;
    m->m_Packet = nullptr;
    m->txtLongAddress->clear();
    sim.terminate();
    EXPECT_TRUE(sim.waitForFinished(20000));
    General::Reset();
    MsgBoxTest::Clear();
    MsgBoxTest::Enable(false);
}

TEST(SimCommandLine, ThePortNumberLeavesTheSettingsWhenTheSimulatorEnds)
{
    QTemporaryDir config;
    ASSERT_TRUE(config.isValid());
    QProcess sim;
    InCartella(sim, config);
    sim.start(Simulatore(), {QStringLiteral("--port"), QStringLiteral("47")});
    ASSERT_TRUE(sim.waitForStarted(20000));
    ASSERT_TRUE(WaitFor([&] { return sim.canReadLine(); }, 20000));
    const QString path = QString::fromLocal8Bit(sim.readLine()).trimmed().section(QLatin1Char(' '), 1);
    ASSERT_TRUE(path.startsWith(QStringLiteral("/dev/"))) << qPrintable(path);

    // The user's settings file, as the program reads it.
    const QString file = config.path() + QStringLiteral("/Ylvane/Ylvane.conf");
    auto registered = [&file] {
        QSettings s(file, QSettings::IniFormat);
        return s.value(QStringLiteral("Ports/47")).toString();
    };
    EXPECT_EQ(registered(), path);

    sim.terminate();
    ASSERT_TRUE(sim.waitForFinished(20000));
    EXPECT_EQ(sim.exitCode(), 0);
    EXPECT_TRUE(registered().isEmpty()) << "no dead entry is left in the port list";
}

} // namespace
