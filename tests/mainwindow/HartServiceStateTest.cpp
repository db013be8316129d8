// Over HART nothing is changed, calibrated or uploaded on a device that has
// not told its service state: the start reads it with the identification, a
// device met after a lost port is identified and asked it until it answers,
// and a set uploaded from a file stays the file's when a lost port cuts the
// read-back after the upload. The program runs from its own start-up on the
// simulated actuator's line, on its real timers; the engineer logs in at the
// privileged level through the login dialog.
#include "LoginSupport.h"
#include "ModalSupport.h"
#include "SimHart.h"
#include "SimUpload.h"
#include "HartStartupFixture.h"
#include "UploadQuestions.h"
#include "TestSupport.h"
#include "advanced/FrmAdvanced.h"
#include "link/FrmSelezione.h"
#include "link/SerialWrapper.h"
#include "mainwindow/FrmAlertCal.h"
#include "mainwindow/FrmAlertSav.h"
#include "mainwindow/FrmVfyUpload.h"
#include "mainwindow/FrmWait.h"
#include "mainwindow/frmOK.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <ostream>
#include <string>

namespace {

const QString kFuoriServizio = QStringLiteral("Changing Parameters The System Can MOVE!");
const QString kInServizio = QStringLiteral("To Change Parameters The System has to be OUT OF SERVICE");
const QString kIgnoto = QStringLiteral("Service State Unknown: Parameters Locked");
constexpr int kBusy = 32; // "Device is Busy"
const QString kOccupato202 = QStringLiteral("Field Device Response on Command 202\nError 0x20 = Device is Busy");
const QString kOccupato201 = QStringLiteral("Field Device Response on Command 201\nError 0x20 = Device is Busy");
constexpr int kNonImplementato = 0x40; // "Command Not Implemented"
const QString kSenzaStato201 =
    QStringLiteral("Field Device Response on Command 201\nError 0x40 = Command Not Implemented");

class HartServiceState : public HartStartupFixture {
protected:
    // Starts the program on HART port `port` as a pneumatic system, the
    // main window active so that its live refresh runs.
    void Avvia(int port)
    {
        Load(QStringLiteral("1 %1 1").arg(port));
        ASSERT_TRUE(m->TmrRefHart->isActive());
        m->show();
        ASSERT_NO_FATAL_FAILURE(TornaAllaFinestra());
    }

    // The controls that change or calibrate the device, with whether each
    // is enabled.
    std::vector<std::pair<std::string, bool>> Modifiche() const
    {
        FrmAdvanced* a = FrmAdvanced::instance();
        return {{"Kp", m->TKp2P->isEnabled()},
                {"dead band", m->TBandaMorta->isEnabled()},
                {"Start Calibration", m->CmdCalibration->isEnabled()},
                {"4 mA calibration", m->CmdCalib4mA->isEnabled()},
                {"HART tag", m->txtHARTTag->isEnabled()},
                {"advanced limit", a->TActLImInf->isEnabled()},
                {"advanced calibration data", a->CmdDataCalib->isEnabled()}};
    }

    void AttesiModifiche(bool abilitate) const
    {
        for (const auto& [nome, abilitato] : Modifiche())
            EXPECT_EQ(abilitato, abilitate) << nome;
    }
};

// ---------------------------------------------------------------------------
// The start on a device In Service, Out Of Service, and one that refuses its
// service state at the start: at the privileged level, before any Download.
// ---------------------------------------------------------------------------

struct Avvio {
    const char* nome;
    int porta;
    int servizio;        // the device's service state
    int occupato;        // it answers its service state "Busy" this many times from the start
    int boxOccupato;     // the boxes that says so: none while it is busy a few seconds, one when longer
    int indice;          // what the list shows once it has told it
    const QString* riga; // the status line then
    bool modificabile;
};

void PrintTo(const Avvio& a, std::ostream* os)
{
    *os << a.nome;
}

class AvvioHart : public HartServiceState, public ::testing::WithParamInterface<Avvio> {};

TEST_P(AvvioHart, LocksWhatTheDevicesServiceStateForbidsBeforeAnyDownload)
{
    const Avvio& c = GetParam();
    SimActuator sim(c.porta, 1);
    SimHart hart(sim);
    hart.install();
    sim.setWord(66, c.servizio);
    if (c.occupato > 0)
        hart.refuse(201, kBusy, c.occupato);
    ASSERT_TRUE(sim.start());
    // A box is read for a while, as a person would.
    MsgBoxTest::SetReadingTime(2000);
    ASSERT_NO_FATAL_FAILURE(Avvia(c.porta));
    // The start asks its service state, whatever device the program met
    // before on another port: once, and again while the device says it is
    // busy.
    if (c.occupato == 0) {
        EXPECT_EQ(hart.count(201), 1);
    }
    ASSERT_TRUE(Accedi(2));

    if (c.boxOccupato > 0) {
        ASSERT_LE(hart.count(201), c.occupato) << "still busy";
        // Busy for longer than is worth waiting at the start: said once,
        // with what the program does meanwhile.
        EXPECT_EQ(Messages(), QStringList{kOccupato201 + QStringLiteral(
                                              "\n\nThe device stayed busy for 10 s: until it tells its service "
                                              "state, the parameters stay locked. It is asked again at each "
                                              "refresh.")});
        // Nothing known of its state: locked at every level, and said why.
        EXPECT_EQ(m->CmbStatoServ->currentIndex(), -1);
        EXPECT_EQ(m->LbWarning->text(), kIgnoto);
        AttesiModifiche(false);
    }
    if (c.occupato > 0) {
        // The live refresh (the main window in front) asks again, quietly,
        // until the device answers.
        ASSERT_NO_FATAL_FAILURE(TornaAllaFinestra());
        ASSERT_TRUE(WaitFor([&] { return m->CmbStatoServ->currentIndex() == c.indice; }, 60000))
            << m->CmbStatoServ->currentText().toStdString() << " " << Messages().join('|').toStdString();
        EXPECT_EQ(hart.count(201), c.occupato + 1);
    }
    EXPECT_EQ(Messages().size(), c.boxOccupato) << Messages().join('|').toStdString();
    EXPECT_EQ(m->CmbStatoServ->currentIndex(), c.indice);
    EXPECT_EQ(m->LbWarning->text(), *c.riga);
    AttesiModifiche(c.modificabile);
    EXPECT_EQ(m->CmbStatoServ->isEnabled(), true) << "the engineer may change the state itself";
    EXPECT_EQ(hart.count(12), 0) << "no Download ran";
    // Nothing was written to the device.
    for (int scrittura : {140, 142, 241, 131, 144})
        EXPECT_EQ(hart.count(scrittura), 0) << scrittura;
}

INSTANTIATE_TEST_SUITE_P(
    Stati, AvvioHart,
    ::testing::Values(Avvio{"InService", 80, 1, 0, 0, 1, &kInServizio, false},
                      Avvio{"OutOfService", 81, 0, 0, 0, 0, &kFuoriServizio, true},
                      Avvio{"StateBusyFourTimesAtTheStart", 82, 0, 4, 0, 0, &kFuoriServizio, true},
                      // Longer than three requests wait for it (about eight
                      // answers each): still busy once the engineer has
                      // logged in, however slow the machine.
                      Avvio{"StateBusyForLongAtTheStart", 87, 0, 24, 1, 0, &kFuoriServizio, true}),
    [](const ::testing::TestParamInfo<Avvio>& i) { return std::string(i.param.nome); });

// ---------------------------------------------------------------------------
// A device that has no service state to tell: it answers the read of its
// state "Command Not Implemented". Said once; locked as an unknown state at
// every level; not asked again at each live refresh, whose live values go
// on; a Download's read-all reads past it (and says so, as it says of every
// request it reads past) and leaves it so.
// ---------------------------------------------------------------------------

TEST_F(HartServiceState, ADeviceWithNoServiceStateToTellIsSaidOnceAndStaysLockedAsUnknown)
{
    constexpr int kPorta = 86;
    SimActuator sim(kPorta, 1);
    SimHart hart(sim);
    hart.install();
    sim.setWord(66, 0);
    hart.refuse(201, kNonImplementato);
    ASSERT_TRUE(sim.start());
    ASSERT_NO_FATAL_FAILURE(Avvia(kPorta));
    ASSERT_TRUE(Accedi(2));
    const auto bloccato = [&] {
        EXPECT_EQ(m->CmbStatoServ->currentIndex(), -1);
        EXPECT_EQ(m->LbWarning->text(), kIgnoto);
        AttesiModifiche(false);
    };
    // Live refreshes with the main window in front: the live values come,
    // the state is not asked again.
    const auto refreshes = [&](int n) {
        ASSERT_NO_FATAL_FAILURE(TornaAllaFinestra());
        const int prima = hart.count(48);
        m->TPosPerc->clear();
        ASSERT_TRUE(WaitFor([&] { return hart.count(48) >= prima + n; }, 120000))
            << hart.count(201) << " " << Messages().join('|').toStdString();
        EXPECT_FALSE(m->TPosPerc->text().isEmpty()) << "the live values go on";
    };
    ASSERT_NO_FATAL_FAILURE(refreshes(3));
    EXPECT_EQ(hart.count(201), 1);
    EXPECT_EQ(Messages(), QStringList{kSenzaStato201});
    bloccato();

    frmOK* ok = frmOK::instance();
    m->MnuDownload->trigger();
    ASSERT_TRUE(WaitFor([&] { return !m->RefreshAllParameters && ok->isVisible(); }, 120000))
        << Messages().join('|').toStdString();
    EXPECT_EQ(ok->LblStato->text(), QStringLiteral("Download ok")) << Messages().join('|').toStdString();
    ok->hide();
    EXPECT_EQ(hart.count(201), 2);
    EXPECT_EQ(Messages(), (QStringList{kSenzaStato201, kSenzaStato201}));
    bloccato();
    ASSERT_NO_FATAL_FAILURE(refreshes(3));
    EXPECT_EQ(hart.count(201), 2);
    EXPECT_EQ(Messages().size(), 2) << Messages().join('|').toStdString();
    bloccato();
    // Nothing was written to the device.
    for (int scrittura : {140, 142, 241, 131, 144})
        EXPECT_EQ(hart.count(scrittura), 0) << scrittura;
}

// ---------------------------------------------------------------------------
// A device met after a lost port that answers its identification "Busy" for
// longer than a request waits: said once, asked again at the refresh, and
// its service state read; a Download chosen meanwhile is the read-back that
// waited, not one more.
// ---------------------------------------------------------------------------

// "Busy" answers to the identification: more than one request waits for
// (about eight), fewer than two.
constexpr int kOccupatoAlRitorno = 12;

struct Rifiuto {
    const char* nome;
    int porta;
    bool downloadPrima; // the engineer chooses Device > Download before the refresh asks again
    int identificazioni; // requests of 202 the device answered in all
};

void PrintTo(const Rifiuto& r, std::ostream* os)
{
    *os << r.nome;
}

class IdentificazioneRifiutata : public HartServiceState, public ::testing::WithParamInterface<Rifiuto> {};

TEST_P(IdentificazioneRifiutata, IsAskedAgainUntilTheDeviceAnswersAndReadBackOnce)
{
    const Rifiuto& c = GetParam();
    SimActuator sim(c.porta, 1);
    SimHart hart(sim);
    SimActuator tornato(c.porta, 1);
    SimHart hartTornato(tornato);
    hart.install();
    sim.setWord(66, 0);
    ASSERT_TRUE(sim.start());
    ASSERT_NO_FATAL_FAILURE(Avvia(c.porta));
    ASSERT_TRUE(WaitFor([&] { return hart.count(48) >= 1; }, 60000)) << "one whole refresh answered";
    ASSERT_TRUE(Accedi(2));
    ASSERT_EQ(m->LbWarning->text(), kFuoriServizio);

    // The device that comes back is In Service and busy at its first
    // identification. Each box is read for a while, as a person would.
    hartTornato.install();
    tornato.setWord(66, 1);
    hartTornato.refuse(202, kBusy, kOccupatoAlRitorno);
    TornaAllaScelta(tornato, c.porta);
    MsgBoxTest::SetReadingTime(1500);
    sim.stop();
    ASSERT_TRUE(WaitFor([&] { return !offerte.isEmpty(); }, 60000));
    ASSERT_NO_FATAL_FAILURE(TornaAllaFinestra());
    const auto occupato = [] {
        for (const QString& t : Messages())
            if (t.startsWith(kOccupato202 + QStringLiteral("\n\nThe device stayed busy for 10 s")))
                return true;
        return false;
    };
    ASSERT_TRUE(WaitFor(occupato, 60000)) << Messages().join('|').toStdString();
    EXPECT_EQ(offerte, QStringList{QStringLiteral("COM%1").arg(c.porta)});
    // Not identified yet: nothing of its state is known.
    EXPECT_EQ(hartTornato.count(201), 0);
    EXPECT_EQ(m->LbWarning->text(), kIgnoto);
    AttesiModifiche(false);
    // Asked again quietly before it was said.
    EXPECT_GE(hartTornato.count(202), 4);

    frmOK* ok = frmOK::instance();
    if (c.downloadPrima) {
        ASSERT_LT(hartTornato.count(202), kOccupatoAlRitorno + 1) << "not identified yet";
        m->MnuDownload->trigger();
    } else {
        ASSERT_NO_FATAL_FAILURE(TornaAllaFinestra());
    }
    // The read-back the loss left waiting runs once, after the
    // identification.
    ASSERT_TRUE(WaitFor([&] { return !m->RefreshAllParameters && ok->isVisible(); }, 120000))
        << Messages().join('|').toStdString();
    EXPECT_EQ(ok->LblStato->text(), QStringLiteral("Download ok")) << Messages().join('|').toStdString();
    ok->hide();
    EXPECT_EQ(m->CmbStatoServ->currentIndex(), 1);
    EXPECT_EQ(m->LbWarning->text(), kInServizio);
    AttesiModifiche(false);

    // The live refresh goes on with it, and asks nothing of it twice.
    ASSERT_NO_FATAL_FAILURE(TornaAllaFinestra());
    const int refresh = hartTornato.count(48);
    ASSERT_TRUE(WaitFor([&] { return hartTornato.count(48) >= refresh + 2; }, 60000));
    EXPECT_EQ(hartTornato.count(12), 1) << "one read-back";
    EXPECT_EQ(hartTornato.count(202), kOccupatoAlRitorno + c.identificazioni);
    EXPECT_EQ(Messages().size(), 2) << Messages().join('|').toStdString();
    EXPECT_TRUE(Messages().front().startsWith(QStringLiteral("Com Port Error"))) << Messages().front().toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Casi, IdentificazioneRifiutata,
    ::testing::Values(Rifiuto{"AskedAgainAtTheRefresh", 83, false, 2},
                      Rifiuto{"DownloadChosenMeanwhile", 84, true, 1}),
    [](const ::testing::TestParamInfo<Rifiuto>& i) { return std::string(i.param.nome); });

// ---------------------------------------------------------------------------
// An upload of a file's set whose read-back a lost port cuts, a new device
// chosen: one box, that of the upload; the set stays the file's, and Upload
// is offered again once the device on the port is Out Of Service.
// ---------------------------------------------------------------------------

TEST_F(HartServiceState, AnUploadWhoseReadBackIsCutLeavesTheFilesSetToUploadAgain)
{
    constexpr int kPorta = 85;
    SimActuator sim(kPorta, 1);
    SimHart hart(sim);
    SimActuator nuovo(kPorta, 1);
    SimHart hartNuovo(nuovo);
    SimUpload up(sim);
    SimUpload upNuovo(nuovo);
    hart.install();
    up.installHart(hart);
    sim.setWord(66, 0);
    nuovo.setWord(66, 0);
    ASSERT_TRUE(sim.start());
    ASSERT_NO_FATAL_FAILURE(Avvia(kPorta));
    ASSERT_TRUE(Accedi(2));

    // The device's set read back, saved, changed in the file and loaded.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString percorso = dir.filePath(QStringLiteral("set.wxp"));
    frmOK* ok = frmOK::instance();
    m->MnuDownload->trigger();
    ASSERT_TRUE(WaitFor([&] { return !m->RefreshAllParameters && ok->isVisible(); }, 120000));
    ASSERT_EQ(ok->LblStato->text(), QStringLiteral("Download ok")) << Messages().join('|').toStdString();
    ok->hide();
    const QString kpDispositivo = m->TKp2P->text();
    {
        UtenteFile nome({percorso});
        MsgBoxTest::QueueAnswer(FrmAlertSav::kRispostaSave); // Save rather than Download
        m->MnuSave->trigger();
    }
    QFile f(percorso);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QString testo = QString::fromLatin1(f.readAll());
    f.close();
    testo.replace(QRegularExpression(QStringLiteral("\r\nKp2P = [^\r]*")), QStringLiteral("\r\nKp2P = 3.4"));
    testo.replace(QRegularExpression(QStringLiteral("\r\nBandaMorta = [^\r]*")),
                  QStringLiteral("\r\nBandaMorta = 0.90"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(testo.toLatin1());
    f.close();
    MsgBoxTest::Clear();
    {
        UtenteFile nome({percorso});
        m->MnuLoad->trigger();
    }
    // A file saved over HART lacks nothing over HART.
    EXPECT_TRUE(BoxCheDicono().isEmpty()) << BoxCheDicono().join('|').toStdString();
    ASSERT_EQ(General::OrigineDati, 2);
    ASSERT_EQ(m->TKp2P->text(), QStringLiteral("3.4"));
    ASSERT_TRUE(m->mnuUpload->isEnabled()) << m->LbWarning->text().toStdString() << " "
                                           << m->CmbStatoServ->currentIndex() << " " << frmMain::PasswordLevel()
                                           << " " << Messages().join('|').toStdString();
    ASSERT_NE(kpDispositivo, QStringLiteral("3.4"));

    // The line goes once the read-back after the upload has begun; a new
    // device comes on the port.
    hartNuovo.install();
    upNuovo.installHart(hartNuovo);
    TornaAllaScelta(nuovo, kPorta);
    MsgBoxTest::Clear();
    const int letture = hart.count(12);
    bool tagliata = false;
    QTimer taglia;
    taglia.setInterval(0); // at every pass of events: the read-back lets them run before each request
    QObject::connect(&taglia, &QTimer::timeout, [&] {
        if (!tagliata && hart.count(142) >= 1 && hart.count(12) > letture) {
            tagliata = true;
            sim.stop();
        }
    });
    taglia.start();
    MsgBoxTest::SetReadingTime(1500);
    // "Upload" in the verification window (HART's notices), then "Start
    // Upload".
    MsgBoxTest::QueueAnswer(1);
    MsgBoxTest::QueueAnswer(1);
    m->mnuUpload->trigger();
    ASSERT_TRUE(WaitFor([&] { return !offerte.isEmpty() && !m->RefreshAllParameters && !m->UploadParameters; },
                        120000))
        << tagliata << " 140:" << hart.count(140) << " 142:" << hart.count(142) << " 12:" << hart.count(12) << " "
        << Messages().join('|').toStdString();
    taglia.stop();
    ASSERT_TRUE(tagliata);
    Pump(300);
    EXPECT_EQ(hart.count(141), 0) << "the upload went through";
    // One box: the lost port and what it stopped, the upload's words.
    ASSERT_EQ(BoxCheDicono().size(), 1) << BoxCheDicono().join('|').toStdString();
    const QString box = BoxCheDicono().front();
    EXPECT_TRUE(box.startsWith(QStringLiteral("Com Port Error"))) << box.toStdString();
    EXPECT_TRUE(box.contains(QStringLiteral("The upload went through, but the read-back after it did not: COM%1 was "
                                            "lost. The set is still shown as a file's set, not as the values of a "
                                            "device: choose Device > Upload again once a device is on the port, "
                                            "with the device Out Of Service.")
                                 .arg(kPorta)))
        << box.toStdString();
    EXPECT_FALSE(box.contains(QStringLiteral("Download"))) << box.toStdString();
    EXPECT_FALSE(ok->isVisible()) << ok->LblStato->text().toStdString();
    // The window shows the file's set, as a file's.
    EXPECT_EQ(General::OrigineDati, 2);
    EXPECT_EQ(m->palette().color(QPalette::Window), QColor(255, 128, 128));
    EXPECT_EQ(m->TKp2P->text(), QStringLiteral("3.4"));
    EXPECT_EQ(m->TBandaMorta->text(), QStringLiteral("0.90"));

    // The device on the port tells its state (Out Of Service): Upload is
    // offered again, and nothing of the cut upload reached it.
    ASSERT_NO_FATAL_FAILURE(TornaAllaFinestra());
    ASSERT_TRUE(WaitFor([&] { return hartNuovo.count(201) >= 1 && m->mnuUpload->isEnabled(); }, 60000))
        << m->LbWarning->text().toStdString();
    EXPECT_EQ(m->CmbStatoServ->currentIndex(), 0);
    EXPECT_EQ(m->LbWarning->text(), kFuoriServizio);
    EXPECT_EQ(hartNuovo.count(140), 0);
    EXPECT_EQ(hartNuovo.count(12), 0) << "the file's set is not replaced by a read-back";
    EXPECT_EQ(General::OrigineDati, 2);
    EXPECT_EQ(BoxCheDicono().size(), 1) << BoxCheDicono().join('|').toStdString();
}

} // namespace
