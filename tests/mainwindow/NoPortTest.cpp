// Device > Download and the upload entries when the program has no open
// port: the engineer is told why, with the port the program was started on,
// on both links, and nothing is started.
#include "ClosingRead.h"
#include "EditorSupport.h"
#include "HartStartupFixture.h"
#include "LoginSupport.h"
#include "SimHart.h"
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
#include "records/FrmDiagno.h"
#include "advanced/FrmAdvanced.h"
#include "advanced/FrmEVCfg.h"
#include "diagnostics/FrmStepResponse.h"
#include "mainwindow/FrmSendPar.h"

#include <QApplication>
#include <QCheckBox>
#include <QTest>
#include <QToolTip>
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

// Started with no port, logged in at level 2: every control that needs the
// device either acts, or is greyed with the reason shown in its window, or
// says the one word that there is no device; none looks editable and does
// nothing. On both links.
struct LinkSenzaPorta {
    const char* nome;
    const char* riga;
    int link; // the link chosen in the start's dialog
};

void PrintTo(const LinkSenzaPorta& c, std::ostream* os)
{
    *os << c.nome;
}

class ControlliSenzaDispositivo : public StartupFixture, public ::testing::WithParamInterface<LinkSenzaPorta> {
protected:
    void TearDown() override
    {
        FrmAdvanced* adv = FrmAdvanced::instance();
        if (adv->isVisible())
            adv->CmdChiudi->click();
        FrmStepResponse::instance()->hide();
        frmLogin::instance()->Reset();
        SerialWrapper::ChiudiPorta();
        if (m->m_ComDSP)
            m->RilasciaLinkAltaVelocita();
        General::StatoPorta = -1;
        StartupFixture::TearDown();
        General::Reset();
    }
};

// The colour a box shows at its right end, where no text is: an entry box's
// white, or the window's grey of a value shown or of a greyed box.
QColor Sfondo(QLineEdit* box)
{
    const QImage img = box->grab().toImage();
    return img.pixelColor(img.width() - 4, img.height() / 2);
}

TEST_P(ControlliSenzaDispositivo, ActOrAreGreyedWithTheirReasonOrSayTheOneWord)
{
    const LinkSenzaPorta& c = GetParam();
    General::Reset();
    choice.link = c.link;
    choice.port = QStringLiteral("NOPORT");
    m->Form_Load(QString::fromLatin1(c.riga));
    ASSERT_EQ(ends, 0);
    ASSERT_TRUE(WaitFor([&] { return !utente->Aperte.isEmpty() && General::PortCom == -1; }, 20000));
    ASSERT_FALSE(m->PortaAperta());
    ASSERT_TRUE(Accedi(2));
    const QString perche = QStringLiteral("there is no device (no port is open).\nThe program was started without a "
                                          "port (NOPORT). Start it again on the port of the device.");
    const QString parola = QStringLiteral("Nothing was sent: ") + perche;
    const QString bloccato = QStringLiteral("Locked: ") + perche;

    // SOV Settings: on the high-speed link the settings shown, greyed, with
    // the reason; over HART, which reads them as the window opens, the word.
    MsgBoxTest::Clear();
    QString percheSov;
    bool inviaVisibile = true;
    bool casellaAttiva = true;
    bool spuntaCambiata = false;
    {
        UtenteModale sov(Risponde<FrmEVCfg>([&](FrmEVCfg& d) {
            percheSov = d.LbBloccato->isVisibleTo(&d) ? d.LbBloccato->text() : QString();
            inviaVisibile = d.CmdInvia->isVisibleTo(&d);
            casellaAttiva = d.CkRun[1]->isEnabled();
            const bool prima = d.CkRun[1]->isChecked();
            QTest::mouseClick(d.CkRun[1], Qt::LeftButton);
            spuntaCambiata = d.CkRun[1]->isChecked() != prima;
            d.CmdAnnulla->click();
        }));
        m->CmdEVConfig->click();
        if (c.link == 0) {
            EXPECT_EQ(sov.Aperte.size(), 1) << "SOV Settings opens";
            EXPECT_EQ(percheSov, bloccato);
            EXPECT_FALSE(inviaVisibile);
            EXPECT_FALSE(casellaAttiva) << "a box that takes no click is greyed";
            EXPECT_FALSE(spuntaCambiata);
            EXPECT_TRUE(MsgBoxTest::Log().empty());
        } else {
            EXPECT_TRUE(sov.Aperte.isEmpty());
            ASSERT_TRUE(WaitFor([] { return !MsgBoxTest::Log().empty(); }, 10000));
            EXPECT_EQ(Messages(), QStringList{parola});
        }
    }

    // The advanced window: its calibrations greyed, the reason beside its
    // buttons; a box no double click edits looks like a value shown and
    // a box that looks editable says the word.
    FrmAdvanced* adv = FrmAdvanced::instance();
    // An editor that opened over the advanced window would be counted and
    // closed; the advanced window stays open, modal, for the whole test.
    EditoriContati editori;
    m->CmdAdvanced->click();
    ASSERT_TRUE(adv->isVisible());
    adv->SSTab1->setCurrentIndex(1); // "Motor"
    EXPECT_FALSE(adv->CmdDataCalib->isEnabled()) << "Press. Calib.";
    EXPECT_FALSE(adv->TStep0->isEnabled());
    ASSERT_NE(adv->LbBloccato, nullptr);
    EXPECT_TRUE(adv->LbBloccato->isVisible());
    EXPECT_EQ(adv->LbBloccato->text(), bloccato);
    for (QLineEdit* box : {adv->TStep0N, adv->TStep0P}) {
        SCOPED_TRACE(box->objectName().isEmpty() ? "Step0N/P" : box->objectName().toStdString());
        EXPECT_EQ(Sfondo(box), QApplication::palette().color(QPalette::Window)) << "looks like a value shown";
        MsgBoxTest::Clear();
        editori.aperti = 0;
        QTest::mouseDClick(box, Qt::LeftButton);
        Pump(200);
        EXPECT_EQ(editori.aperti, 0);
        EXPECT_TRUE(MsgBoxTest::Log().empty());
    }
    adv->SSTab1->setCurrentIndex(0); // "Probe"
    {
        // The probe constant rescales the position a device reports: with
        // no device whose type and state are known it is greyed with the
        // calibrations, the reason beside them, and no editor opens.
        EXPECT_FALSE(adv->TProbeConst->isEnabled());
        EXPECT_EQ(Sfondo(adv->TProbeConst), QApplication::palette().color(QPalette::Window)) << "looks greyed";
        EXPECT_EQ(adv->LbBloccato->text(), bloccato);
        MsgBoxTest::Clear();
        editori.aperti = 0;
        QTest::mouseDClick(adv->TProbeConst, Qt::LeftButton);
        Pump(200);
        EXPECT_EQ(editori.aperti, 0) << "the editor opened";
        EXPECT_TRUE(MsgBoxTest::Log().empty());
    }
    adv->CmdChiudi->click();

    // Over HART the tests' Start is greyed for good: a click on it says why.
    if (c.link == 1) {
        m->CmdStepTest->click();
        FrmStepResponse* test = FrmStepResponse::instance();
        ASSERT_TRUE(WaitFor([&] { return test->isVisible(); }, 10000));
        EXPECT_FALSE(test->CmdStart->isEnabled());
        QToolTip::hideText();
        QTest::mouseClick(test->CmdStartLabel, Qt::LeftButton);
        EXPECT_TRUE(WaitFor([] { return QToolTip::isVisible(); }, 10000));
        EXPECT_EQ(QToolTip::text(), QStringLiteral("Feature Not Present in Hart Communication Mode"));
        QToolTip::hideText();
    }
}

INSTANTIATE_TEST_SUITE_P(BothLinks, ControlliSenzaDispositivo,
                         ::testing::Values(LinkSenzaPorta{"HighSpeed", "0", 0}, LinkSenzaPorta{"Hart", "1", 1}),
                         [](const ::testing::TestParamInfo<LinkSenzaPorta>& i) { return std::string(i.param.nome); });

// Started over HART on a port with nothing on it and NOPORT chosen, then the
// device plugged in on that port: each command that looks for the device
// offers the port choice, the dead port first, as on the high-speed link,
// and works on the device of the port chosen.
QStringList TestiMostrati()
{
    QStringList t;
    for (const auto& b : MsgBoxTest::Log())
        t << b.text;
    return t;
}

struct ComandoSuPortaMorta {
    const char* nome;
    std::function<void(frmMain*)> dai;
    std::function<bool(frmMain*, const SimHart&)> fatto; // its work on the device is done
    std::function<void(frmMain*)> mostrato;              // what the user reads then
};

void PrintTo(const ComandoSuPortaMorta& c, std::ostream* os)
{
    *os << c.nome;
}

class AvvioHartSuPortaMorta : public HartStartupFixture, public ::testing::WithParamInterface<ComandoSuPortaMorta> {};

TEST_P(AvvioHartSuPortaMorta, OffersThePortAndWorksOnTheDeviceChosen)
{
    constexpr int kPorta = 209; // nothing on it at the start
    const ComandoSuPortaMorta& c = GetParam();
    General::Reset();
    choice.link = 1;
    choice.port = QStringLiteral("NOPORT");
    m->Form_Load(QStringLiteral("1 %1 1").arg(kPorta));
    ASSERT_EQ(ends, 0);
    // The port that cannot be opened, said once, then NOPORT chosen.
    ASSERT_EQ(captions, QStringList{QStringLiteral("Select Communication")});
    ASSERT_FALSE(Messages().isEmpty());
    EXPECT_TRUE(Messages().front().startsWith(QStringLiteral("Error on port characteristics setting (%1)").arg(kPorta)))
        << Messages().front().toStdString();
    ASSERT_FALSE(m->PortaAperta());

    // The device is plugged in on that port; the engineer gives the command.
    SimActuator sim(kPorta, 1);
    SimHart hart(sim);
    hart.install();
    ASSERT_TRUE(sim.start());
    osserva = [&](FrmSelezione& d) { offerte << d.CmbPorta->currentText(); };
    choice.port = QStringLiteral("COM%1").arg(kPorta);
    MsgBoxTest::Clear();
    frmOK::instance()->LblStato->clear();
    c.dai(m);
    EXPECT_EQ(offerte, QStringList{QStringLiteral("COM%1").arg(kPorta)}) << "the dead port is offered first, once";
    ASSERT_TRUE(WaitFor([&] { return c.fatto(m, hart); }, 90000)) << Messages().join(" | ").toStdString();
    ASSERT_TRUE(m->PortaAperta());
    for (const QString& t : Messages())
        EXPECT_FALSE(t.contains(QStringLiteral("Start it again")) || t.contains(QStringLiteral("no port is open")))
            << t.toStdString();
    c.mostrato(m);
}

INSTANTIATE_TEST_SUITE_P(
    Comandi, AvvioHartSuPortaMorta,
    ::testing::Values(
        ComandoSuPortaMorta{"DeviceDownload", [](frmMain* m) { m->MnuDownload->trigger(); },
                            [](frmMain*, const SimHart&) { return !frmOK::instance()->LblStato->text().isEmpty(); },
                            [](frmMain* m) {
                                EXPECT_EQ(frmOK::instance()->LblStato->text(), QStringLiteral("Download ok"));
                                EXPECT_FALSE(m->txtLongAddress->text().trimmed().isEmpty());
                            }},
        ComandoSuPortaMorta{"DiagnosticWindowsDownload",
                            [](frmMain*) { FrmDiagno::instance()->CmdDownload->click(); },
                            [](frmMain* m, const SimHart& h) { return h.count(219) >= 1 && !m->DownloadDiagno; },
                            [](frmMain*) {
                                EXPECT_FALSE(FrmDiagno::instance()->txtAllCnt[1]->text().isEmpty())
                                    << "the counters of the device shown";
                            }},
        ComandoSuPortaMorta{"PollDevice", [](frmMain* m) { m->CmdPoll->click(); },
                            [](frmMain*, const SimHart&) { return !MsgBoxTest::Log().empty(); },
                            [](frmMain* m) {
                                EXPECT_EQ(TestiMostrati(),
                                          QStringList{QStringLiteral("Field Device found at polling address 0")});
                                EXPECT_EQ(m->txtPollingAddress->text(), QStringLiteral("0"));
                            }}),
    [](const ::testing::TestParamInfo<ComandoSuPortaMorta>& i) { return std::string(i.param.nome); });

INSTANTIATE_TEST_SUITE_P(
    BothLinks, SenzaPorta,
    ::testing::Values(Caso{"HighSpeedNoPortChosen", "0 204 1", 204, 0, false,
                           "The program was started on COM204, which could not be opened.", true},
                      Caso{"HartChoiceClosed", "1 206 1", 206, 2, true,
                           "The program was started on COM206, which could not be opened.", false},
                      Caso{"HighSpeedStartedWithoutAPort", "0", -1, 0, false,
                           "The program was started without a port (NOPORT).", false}),
    [](const ::testing::TestParamInfo<Caso>& i) { return std::string(i.param.nome); });

// The installation's file is there but broken (garbage, passwords in the
// clear instead of their digests, a folder in its place). The program,
// started without a port, says so at once with the file's path; the login
// then refuses even the right password and says why.
struct InstallazioneGuasta {
    const char* nome;
    const char* contenuto; // nullptr: a folder in the file's place
    const char* parola;    // what is said of the file
};

class InstallazioneRotta : public StartupFixture, public ::testing::WithParamInterface<InstallazioneGuasta> {
protected:
    void SetUp() override
    {
        StartupFixture::SetUp();
        General::Reset();
        file = qEnvironmentVariable("YLVANE_INSTALL_CONFIG");
        ASSERT_FALSE(file.isEmpty());
        QDir().mkpath(QFileInfo(file).absolutePath());
        QFile::remove(file);
        const InstallazioneGuasta& c = GetParam();
        if (!c.contenuto) {
            ASSERT_TRUE(QDir().mkpath(file));
            return;
        }
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.contenuto, static_cast<qint64>(qstrlen(c.contenuto)));
    }

    void TearDown() override
    {
        frmLogin::instance()->Reset();
        if (m->m_ComDSP)
            m->RilasciaLinkAltaVelocita();
        QFile::remove(file);
        QDir().rmdir(file);
        StartupFixture::TearDown();
        General::Reset();
    }

    QString file;
};

TEST_P(InstallazioneRotta, IsSaidAtTheStartWithItsPathAndAtTheLogin)
{
    const InstallazioneGuasta& c = GetParam();
    const QString detto = QStringLiteral("the installation's file %1 %2").arg(file, QString::fromLatin1(c.parola));
    choice.port = QStringLiteral("NOPORT");
    m->Form_Load(QStringLiteral("0"));
    ASSERT_EQ(ends, 0);
    ASSERT_EQ(General::TipoAppli, 1);
    ASSERT_TRUE(WaitFor([] { return !MsgBoxTest::Log().empty(); }, 20000));
    const QStringList testi = TestiMostrati();
    ASSERT_EQ(testi.size(), 1) << testi.join('|').toStdString();
    EXPECT_EQ(testi[0], QStringLiteral("T") + detto.mid(1) +
                            QStringLiteral(".\nLogin cannot check the passwords it should hold (the privileged "
                                           "password, and the default user password while none of the user's own "
                                           "is stored). Write them again with ylvane-passwords (see the README)."));
    EXPECT_EQ(MsgBoxTest::Log().front().type, kMsgExclamation);

    // The right privileged password, typed at the login: refused, and why.
    MsgBoxTest::Clear();
    {
        UtenteModale utente(Risponde<frmLogin>([](frmLogin& d) {
            QTest::keyClicks(d.txtPassword, kPasswordServizio);
            d.CmdOK->click();
            d.CmdAbort->click();
        }));
        m->MnuLogin->trigger();
        ASSERT_EQ(utente.Aperte.size(), 1);
    }
    EXPECT_EQ(frmMain::PasswordLevel(), 0);
    EXPECT_EQ(TestiMostrati(), QStringList{QStringLiteral("Password not valid\n\nNo password can be checked: ") +
                                           detto + QLatin1Char('.')});
}

INSTANTIATE_TEST_SUITE_P(
    FileGuasti, InstallazioneRotta,
    ::testing::Values(InstallazioneGuasta{"Garbage", "\x01\x7f garbage \xff\xfe\n=\n[[[\n", "holds no valid password digest"},
                      InstallazioneGuasta{"PasswordsInTheClear", "[Passwords]\nPrivileged=13579\nDefaultUser=24680\n",
                                          "holds no valid password digest"},
                      InstallazioneGuasta{"AFolder", nullptr, "cannot be read (it is a folder)"}),
    [](const ::testing::TestParamInfo<InstallazioneGuasta>& i) { return std::string(i.param.nome); });

} // namespace
