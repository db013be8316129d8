/*
 * Drives the main window's start-up with different command lines and checks what it asks, opens,
 * stores and shows. A command line is either up to three numbers (link, port, system type) or a
 * developer word. Tests put the dialog answers in `choice`, and any stored settings, silent port
 * or queued message-box answer in place before Load(), because the dialogs and boxes appear inside
 * that call. Form_Activate() comes after it and either asks for the read-back, does nothing, or
 * ends the program, which `ends` counts. The last tests work on the selection dialog and the type
 * check directly, without Load().
 */
#include "StartupFixture.h"
#include "advanced/FrmAdvanced.h"
#include "advanced/FrmCaliPress.h"
#include "advanced/FrmWarMsg.h"
#include "chart/FrmGraf.h"
#include "common/frmAbout.h"
#include "link/FrmWaitAutoID.h"
#include "link/SystemType.h"
#include "mainwindow/FrmOpzErrMode.h"
#include "mainwindow/FrmWait.h"
#include "mainwindow/Passwords.h"
#include "platform/diruv400.h"
#include "records/FrmDiagno.h"
#include "TestSupport.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QMenu>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>

namespace {

// The title without its password-level suffix. Window titles are compared with this text plus "
// (Pwd Level: n)", while General::TitoloApplicazione must equal it exactly.
const QString kPneumatic = QStringLiteral("Korbane - Pneumatic System WEXEL III - Ylvane");
const QString kHydraulic = QStringLiteral("Korbane - Hydraulic System HARVIK - Ylvane");

using Startup = StartupFixture;

TEST_F(Startup, EmptyCommandLineAsksForLinkAndPortThenForTheTypeWithoutAPort)
{
    choice.type = 1;
    Load(QString());

    // The order matters: link and port are settled first, and the type is asked for only
    // afterwards, because without a port there is no device to identify it from.
    EXPECT_EQ(captions, QStringList({"Select Communication", "Select System Type"}));
    EXPECT_FALSE(typeDialogLinkEnabled) << "link and port are not offered for the type";
    EXPECT_EQ(General::MCom, 0);
    EXPECT_EQ(General::PortCom, -1);
    EXPECT_EQ(General::StatoPorta, -1);
    EXPECT_EQ(Setting("Config", "ModCom"), "0");
    EXPECT_EQ(Setting("Config", "PortCom"), "-1");
    // SysMod holds the type less one, so type 1 is stored as "0" and type 2 as "1".
    EXPECT_EQ(Setting("Config", "SysMod"), "0");
    EXPECT_EQ(m->windowTitle(), kPneumatic + "  (Pwd Level: 0)");
    EXPECT_TRUE(Messages().isEmpty()) << Messages().join('|').toStdString();
    EXPECT_TRUE(m->PrimaAttivazione);
    EXPECT_FALSE(m->SSTabMain->isTabVisible(2)) << "no HART tab on the high-speed link";
    EXPECT_FALSE(m->SSTabMain->isTabVisible(4)) << "the fugitive-emission tab never shows";
    EXPECT_TRUE(m->SSTabMain->isTabVisible(0) && m->SSTabMain->isTabVisible(1) &&
                m->SSTabMain->isTabVisible(3));
    EXPECT_FALSE(m->MnuSShotReport->isVisible());
    // The pressure factor follows the type: 100 for pneumatic, 10 for hydraulic. The unit captions
    // "bar x 100" and "bar x 10" in the advanced window have to agree with it.
    EXPECT_EQ(General::FattorePressione, 100);

    // Without a port the first activation starts no read-back and ends nothing.
    m->Form_Activate();
    EXPECT_FALSE(m->PrimaAttivazione);
    EXPECT_FALSE(m->DownloadInAttesa);
    EXPECT_EQ(ends, 0);
}

// The developer word belongs to the installation: each test here has an
// installation file of its own, written by the installation command.
class DeveloperWord : public StartupFixture {
protected:
    // The file is only named here, not created, so a test begins with an installation that has no
    // file until the command or ScriviInstallazione() writes one. The variable leads the program
    // under test to the same path that RunTool() passes with --file.
    void SetUp() override
    {
        StartupFixture::SetUp();
        ASSERT_TRUE(dir.isValid());
        previous = qgetenv("YLVANE_INSTALL_CONFIG");
        file = dir.filePath(QStringLiteral("etc/Installation.conf"));
        qputenv("YLVANE_INSTALL_CONFIG", file.toLocal8Bit());
    }

    // The environment belongs to the whole process. Left as it is, the variable would send later
    // tests to a path in a directory that is removed together with this fixture object.
    void TearDown() override
    {
        qputenv("YLVANE_INSTALL_CONFIG", previous);
        StartupFixture::TearDown();
    }

    // An exitCode of -1 means that no normal exit was seen, so it cannot pass for the 0 of a
    // success or the 1 of a refused word.
    struct Run {
        int exitCode = -1;
        QString out;
        QString err;
    };

    // ylvane-passwords on this test's file.
    Run RunTool(const QStringList& args, const QByteArray& input = {})
    {
        Run r;
#ifdef YLVANE_PASSWORDS_TOOL
        QProcess p;
        p.start(QStringLiteral(YLVANE_PASSWORDS_TOOL), QStringList{QStringLiteral("--file"), file} + args);
        p.write(input);
        // Closing the channel gives the command an end of file on its standard input; without it,
        // a command that reads to the end would wait until the time limit.
        p.closeWriteChannel();
        // EXPECT and not ASSERT, since a fatal assertion returns without a value and cannot be
        // used in a function that returns a Run.
        EXPECT_TRUE(p.waitForFinished(60000));
        // After a crash, exitCode() has no meaning, so the result is set to -1 instead.
        r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        r.out = QString::fromUtf8(p.readAllStandardOutput());
        r.err = QString::fromUtf8(p.readAllStandardError());
#else
        ADD_FAILURE() << "built without the installation command";
#endif
        return r;
    }

    // A fresh start-up on `line`, with the per-user settings emptied.
    void Start(const QString& line)
    {
        // Everything is emptied before Load(), so that captions.value(0) is the first dialog of
        // this start-up and a setting found afterwards was written by it.
        m->ResetAvvio();
        AppSettings()->clear();
        captions.clear();
        Load(line);
    }

    // A missing file and an empty one both give an empty array. A test that compares two readings
    // must therefore first make sure that something has been written.
    QByteArray FileBytes() const
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // Whether any per-user setting is named after the developer word or
    // holds `word`.
    static bool SettingsHoldAWord(const QString& word)
    {
        // The key is matched in any case and anywhere in its name, the value only as a whole.
        // `word` must not be empty, or any setting with an empty value would count as a find.
        auto s = AppSettings();
        for (const QString& key : s->allKeys())
            if (key.contains(QStringLiteral("DevWord"), Qt::CaseInsensitive) || s->value(key).toString() == word)
                return true;
        return false;
    }

    QTemporaryDir dir;
    QString file;
    QByteArray previous;
};

TEST_F(DeveloperWord, FreshInstallationHasNoneAndTheUsersSettingsGrantNothing)
{
    struct Case {
        QString line;
        QString oldSetting; // left in the per-user settings by an earlier version
    };
    // The first row leaves no old key. The other two store the very word that is then typed, so a
    // start-up that still honoured the per-user key would enter the developer mode and fail here.
    const Case cases[] = {
        {"ZJ", ""},
        {"ZJ", "ZJ"},
        {"QX", "QX"},
    };
    // Without the installation's file, then with the passwords that the
    // first run writes (and no word).
    for (const bool installed : {false, true}) {
        // The pass without a file has to come first: what the command writes stays in the
        // directory for the rest of the test.
        if (installed) {
            ASSERT_EQ(RunTool({}).exitCode, 0);
        }
        ASSERT_EQ(QFileInfo::exists(file), installed);
        for (const Case& c : cases) {
            // Start() would not do here, because it empties the settings immediately before Load()
            // and the old key would be gone. The key has to be saved between the two steps.
            m->ResetAvvio();
            AppSettings()->clear();
            captions.clear();
            if (!c.oldSetting.isEmpty())
                SaveSetting("Config", "DevWord", c.oldSetting);
            Load(c.line);
            const std::string what = c.line.toStdString() + (installed ? " installed" : " no file");
            EXPECT_FALSE(General::ModoDebug) << what;
            EXPECT_EQ(frmMain::PasswordLevel(), 0) << what;
            EXPECT_EQ(m->windowTitle(), kPneumatic + "  (Pwd Level: 0)") << what;
            // A word that is not accepted names no link either, so the start-up goes on as with an
            // empty command line. value(0) gives an empty string when no dialog came up, which
            // fails the comparison without reading past the end of the list.
            EXPECT_EQ(captions.value(0), "Select Communication") << what;
            EXPECT_FALSE(SettingsHoldAWord(c.line)) << "the old key is dropped: " << what;
        }
    }
}

TEST_F(DeveloperWord, WordSetByTheInstallationCommandIsTheWholeCommandLineCaseSensitive)
{
    // The word goes in through standard input, ended by a newline, and not as an argument. The
    // newline is not part of it, since "ZJ" alone must match below.
    const Run set = RunTool({"--set", "developer"}, "ZJ\n");
    ASSERT_EQ(set.exitCode, 0) << set.err.toStdString();
    EXPECT_FALSE(set.out.contains("ZJ")) << "a word typed in is not shown again";

    struct Case {
        QString line;
        bool debug;
    };
    // The line is compared as it stands, neither trimmed nor split: "ZJ " and " ZJ" fail because
    // of one blank, "ZJ ZJ" because the word is not looked for inside the line, and "zj" because
    // of its case.
    const Case cases[] = {
        {"ZJ", true},
        {"zj", false},
        {"ZJ ", false},
        {" ZJ", false},
        {"Z", false},
        {"ZJZJ", false},
        {"ZJ ZJ", false},
        {"", false},
    };
    for (const Case& c : cases) {
        Start(c.line);
        // The developer mode brings password level 2 with it, which shows in the title as well.
        const int level = c.debug ? 2 : 0;
        EXPECT_EQ(General::ModoDebug, c.debug) << "'" << c.line.toStdString() << "'";
        EXPECT_EQ(frmMain::PasswordLevel(), level) << "'" << c.line.toStdString() << "'";
        EXPECT_EQ(m->windowTitle(), kPneumatic + QStringLiteral("  (Pwd Level: %1)").arg(level))
            << "'" << c.line.toStdString() << "'";
        EXPECT_EQ(captions.value(0), "Select Communication") << "'" << c.line.toStdString() << "'";
        EXPECT_FALSE(SettingsHoldAWord("ZJ"));
    }

    // Cleared, the word starts nothing any more.
    const Run clear = RunTool({"--clear", "developer"});
    // Must succeed before the next start, or the checks after it would be testing a word that is
    // still stored.
    ASSERT_EQ(clear.exitCode, 0) << clear.err.toStdString();
    Start("ZJ");
    EXPECT_FALSE(General::ModoDebug);
    EXPECT_EQ(frmMain::PasswordLevel(), 0);
}

TEST_F(DeveloperWord, MadeUpWordIsPrintedOnceAndStoredAsADigestOnly)
{
    // Run first so that the file already holds the passwords. Setting the word then changes an
    // existing file, and the last run of this test can show that the passwords are not made anew.
    ASSERT_EQ(RunTool({}).exitCode, 0);
    const Run set = RunTool({"--set", "developer", "--random"});
    ASSERT_EQ(set.exitCode, 0) << set.err.toStdString();
    // The printed word is the run of non-blank characters after the label and at least one space.
    // This output is where the test gets it, as the file holds a digest.
    const auto word = QRegularExpression(QStringLiteral("new developer word: +(\\S+)")).match(set.out);
    ASSERT_TRUE(word.hasMatch()) << set.out.toStdString();
    const QString w = word.captured(1);
    EXPECT_GE(w.size(), 8);

    const QByteArray bytes = FileBytes();
    EXPECT_FALSE(bytes.contains(w.toLatin1())) << "the word is not in the clear";
    // An encoded Argon2id hash begins with this marker, followed by its parameters, salt and
    // digest.
    EXPECT_TRUE(bytes.contains("$argon2id$"));

    // Starting with the printed word proves that the stored digest belongs to it, which the bytes
    // alone cannot show.
    Start(w);
    EXPECT_TRUE(General::ModoDebug);
    EXPECT_EQ(m->windowTitle(), kPneumatic + "  (Pwd Level: 2)");
    EXPECT_FALSE(SettingsHoldAWord(w));

    // The passwords beside it are untouched.
    const auto again = RunTool({});
    EXPECT_EQ(again.exitCode, 0);
    EXPECT_FALSE(again.out.contains("password:")) << "no new passwords over an existing file";
}

TEST_F(DeveloperWord, WordsThatAreEmptyBlankOrACommandLineAreRefused)
{
    // A valid word is set first, so that the file has contents to compare. Without it, FileBytes()
    // would be empty before and after, and the comparison would prove nothing.
    ASSERT_EQ(RunTool({"--set", "developer"}, "ZJ\n").exitCode, 0);
    const QByteArray before = FileBytes();
    // The first three are empty or blank. Each of the others begins, after any blanks, with a
    // digit, a sign or a decimal mark, as a command line of numbers does. "3ZJ" is refused for its
    // first character, although the rest is no number.
    const char* refused[] = {"", "   ", "\t", "0", "1 3", "0 3 2", "-1 3", " 2", "+1", ".5", ",5", "3ZJ"};
    for (const char* word : refused) {
        const Run r = RunTool({"--set", "developer"}, QByteArray(word) + "\n");
        EXPECT_EQ(r.exitCode, 1) << "'" << word << "'";
        EXPECT_FALSE(r.err.isEmpty()) << "'" << word << "'";
    }
    // Compared byte by byte after all the refusals, so a change anywhere in the file would show,
    // not just one to the word.
    EXPECT_EQ(FileBytes(), before) << "a refused word changes nothing";
    Start("ZJ");
    EXPECT_TRUE(General::ModoDebug) << "the word set before stays";

    // A command line never starts the developer mode, even where a file
    // written by other means holds its digest: it starts the link it names.
    ASSERT_TRUE(::Passwords::ScriviInstallazione(file, ::Passwords::kParolaSviluppo, "0 3 2"));
    Start("0 3 2");
    EXPECT_FALSE(General::ModoDebug);
    EXPECT_EQ(General::PortCom, 3);
    EXPECT_EQ(General::TipoAppli, 2);
    EXPECT_EQ(m->windowTitle(), kHydraulic + "  (Pwd Level: 0)");
}

TEST_F(Startup, HartOnPortThreeFromTheCommandLine)
{
    // No device answers on port 3, so the type is asked for.
    choice.type = 2;
    // Gives port 3 something that can be opened but stays silent. It has to be there before
    // Load(), which opens the port.
    PortaMuta(3);
    Load("1 3");

    EXPECT_EQ(captions, QStringList({"Select System Type"})) << "no link dialog";
    // The first number of the command line sets MCom and leaves ModCom at 0. In the selection
    // dialog, entries 1 and 2 both give MCom 1 and differ in ModCom.
    EXPECT_EQ(General::MCom, 1);
    EXPECT_EQ(General::PortCom, 3);
    EXPECT_EQ(General::ModCom, 0);
    // Opened by the start-up; a device that never answers has it opened
    // again after each time-out.
    EXPECT_GE(PortOpenings(), 1);
    EXPECT_EQ(General::TipoAppli, 2);
    EXPECT_EQ(Setting("Config", "SysMod"), "1");
    EXPECT_EQ(Setting("Config", "ModCom"), "<none>") << "the command line stores no link";
    EXPECT_EQ(m->windowTitle(), kHydraulic + "  (Pwd Level: 0)");
    EXPECT_EQ(General::FattorePressione, 10);

    // HART set-up of the main window.
    EXPECT_TRUE(m->SSTabMain->isTabVisible(2));
    EXPECT_FALSE(m->MnuDataRec->menuAction()->isVisible());
    EXPECT_FALSE(m->MnuDataRec->menuAction()->isEnabled());
    EXPECT_TRUE(m->TmrRefHart->isActive());
    // isHidden() is used because isVisible() is also false for a widget that merely sits in a
    // window not yet shown. isHidden() tells whether the child itself was hidden.
    EXPECT_TRUE(m->LbTripErr->isHidden());
    EXPECT_TRUE(m->ShTripSt[1]->isHidden() && m->ShTripHwSt[4]->isHidden());
    EXPECT_TRUE(m->ShEvState[0]->isHidden() && m->ShDigOut[2]->isHidden());
    EXPECT_FALSE(m->ChkStato[1]->isEnabled());
    EXPECT_TRUE(m->ChkStato[3]->isEnabled());
    EXPECT_EQ(m->CmbDynVar[0]->count(), 1);
    EXPECT_FALSE(m->CmbDynVar[0]->isEnabled());
    EXPECT_EQ(m->CmbDynVar[3]->itemText(7), "VI");
    // HART set-up of the advanced and calibration windows.
    FrmAdvanced* adv = FrmAdvanced::instance();
    EXPECT_FALSE(adv->SSTab1->isTabVisible(7));
    EXPECT_FALSE(adv->SSTab1->isTabVisible(1)) << "hydraulic: no motor tab";
    EXPECT_TRUE(adv->SSTab1->isTabVisible(2));
    EXPECT_TRUE(adv->FrmCtrlManEV->isHidden() && adv->FrameFeedback->isHidden());
    EXPECT_TRUE(adv->FrmCtrlMan->isHidden());
    EXPECT_FALSE(adv->TPosIndexOri->isEnabled());
    EXPECT_TRUE(FrmCaliPress::instance()->CmdCalibAuto->isHidden());
    EXPECT_TRUE(adv->TErrStep->isHidden());
}

TEST_F(Startup, StoredErrorModesStartAsNotReceived)
{
    // Given real values first, so that the -1 found afterwards comes from the start-up and not
    // from an untouched default. FEMode gets one too, to show that it is left alone.
    General::PosErrMode = 2;
    General::TripsMode[3] = 1;
    General::FEMode = 5;
    Load("0 3 2");
    EXPECT_EQ(General::PosErrMode, -1);
    EXPECT_EQ(General::TripsMode[3], -1);
    EXPECT_EQ(General::FEMode, 5) << "the fugitive-emission mode is not a stored error mode";
    EXPECT_EQ(m->TxtPosErrMode->text(), "Unknown");
    EXPECT_EQ(m->TxtTripErrMode[3]->text(), "Unknown");
}

TEST_F(Startup, HighSpeedHydraulicOnPortThreeSkipsDialogsAndIdentification)
{
    Load("0 3 2");

    // All three numbers are given and valid, so nothing is left to ask or to identify.
    EXPECT_TRUE(captions.isEmpty());
    EXPECT_TRUE(Messages().isEmpty()) << Messages().join('|').toStdString();
    EXPECT_EQ(General::MCom, 0);
    EXPECT_EQ(General::PortCom, 3);
    EXPECT_EQ(General::TipoAppli, 2);
    // StatoPorta is 0 once the port is open and -1 while there is none.
    EXPECT_EQ(General::StatoPorta, 0);
    EXPECT_EQ(Setting("Config", "SysMod"), "1");
    EXPECT_EQ(m->windowTitle(), kHydraulic + "  (Pwd Level: 0)");
    EXPECT_FALSE(m->SSTabMain->isTabVisible(2));
    EXPECT_TRUE(m->MnuDataRec->menuAction()->isVisible());
    EXPECT_TRUE(frmAbout::instance()->TDeviceRevision->isHidden());
    EXPECT_EQ(General::FattorePressione, 10);

    // Hydraulic captions and hidden rows.
    FrmAdvanced* adv = FrmAdvanced::instance();
    // Hydraulic has a second calibration type, "Manual"; the pneumatic list has a single entry.
    EXPECT_EQ(adv->CmbCalibType->count(), 2);
    EXPECT_EQ(adv->CmbCalibType->itemText(1), "Manual");
    EXPECT_EQ(adv->LCaliPress10->text(), "bar x 10");
    EXPECT_EQ(adv->LbStepMotor->text(), "SOV Perc.");
    EXPECT_EQ(m->ChkStato[6]->text(), "Start Test P.EV");
    EXPECT_EQ(FrmOpzErrMode::instance()->OpzErrMode[1]->text(), "Modulation Valve");
    EXPECT_EQ(FrmDiagno::instance()->LbAll[33]->text(), " P.EV Not Conn.");
    EXPECT_TRUE(FrmDiagno::instance()->txtAllDt[39]->isHidden());
    EXPECT_TRUE(adv->FrameMechPar->isHidden());
    EXPECT_FALSE(adv->SSTab1->isTabVisible(1));
    EXPECT_TRUE(adv->TErrStep->isHidden());
    EXPECT_TRUE(adv->SSTab1->isTabVisible(7)) << "the motion-control tab stays on this link";

    // The first activation asks for the read-back; without a complete
    // start-up read it waits for the slow refresh to start it.
    m->Form_Activate();
    EXPECT_TRUE(m->DownloadInAttesa);
    EXPECT_EQ(ends, 0);
}

TEST_F(Startup, PneumaticCaptionsOnTheHighSpeedLink)
{
    // The counterpart of the hydraulic start-up on the same link and port. Tabs 1 and 2 of the
    // advanced window change places: here the motor tab shows and the proportional-valve tab does
    // not.
    Load("0 3 1");
    FrmAdvanced* adv = FrmAdvanced::instance();
    EXPECT_EQ(adv->CmbCalibType->count(), 1);
    EXPECT_EQ(adv->LCaliPress5->text(), "bar x 100");
    EXPECT_EQ(adv->LbEncoder->text(), "Encoder");
    EXPECT_EQ(m->ChkStato[4]->text(), "0-Sp. OK");
    EXPECT_EQ(FrmDiagno::instance()->LbAll[32]->text(), " 0-Spool Error");
    EXPECT_FALSE(FrmDiagno::instance()->LbAll[35]->isHidden());
    // TErrStep needs both conditions, pneumatic and the high-speed link. The "0 3 2", "1 3" and "1
    // 3 1" start-ups in the other tests hide it.
    EXPECT_FALSE(adv->TErrStep->isHidden());
    EXPECT_TRUE(adv->TErrStep->isEnabled());
    EXPECT_FALSE(adv->SSTab1->isTabVisible(2)) << "pneumatic: no proportional-valve tab";
    EXPECT_TRUE(adv->SSTab1->isTabVisible(1));
    EXPECT_FALSE(FrmGraf::instance()->TPassi->isHidden());
}

TEST_F(Startup, PneumaticOverHartHidesTheStepControls)
{
    PortaMuta(3);
    Load("1 3 1");
    EXPECT_TRUE(FrmGraf::instance()->CmdPassi[0]->isHidden());
    EXPECT_TRUE(FrmGraf::instance()->TPassi->isHidden());
    EXPECT_TRUE(FrmAdvanced::instance()->TxtSpoolRange->isHidden());
    // FrameMechPar depends on the type alone, so it stays over HART, while the step controls go
    // because of the link.
    EXPECT_FALSE(FrmAdvanced::instance()->FrameMechPar->isHidden());
    EXPECT_TRUE(FrmAdvanced::instance()->TErrStep->isHidden());
    EXPECT_FALSE(FrmAdvanced::instance()->TErrStep->isEnabled());
}

TEST_F(Startup, ListsAreFilledAndShowTheirDesignTexts)
{
    Load("0 3 1");
    EXPECT_EQ(m->CmbStatoServ->count(), 3);
    // With no entry selected, the combo box shows its placeholder text. Selecting entry 0 while
    // filling the list would display a state that the device never reported.
    EXPECT_EQ(m->CmbStatoServ->currentIndex(), -1);
    EXPECT_EQ(m->CmbStatoServ->placeholderText(), "- Unknown -");
    EXPECT_EQ(m->CmbTripOnStatus[4]->placeholderText(), "??");
    EXPECT_EQ(m->CmbOpzAnalogOut[1]->itemText(11), "Wave");
    EXPECT_EQ(m->Cmb0Position->itemText(0), "Stem In ");
    EXPECT_EQ(m->CmbTripEndMode[1]->itemText(2), "Wait No Err");
    EXPECT_EQ(FrmAdvanced::instance()->CmbProbeType->count(), 3) << "no version yet: no 4-20mA";
    EXPECT_EQ(FrmAdvanced::instance()->CmbHARTMode->itemText(1), "Time Management (Performance)");
    EXPECT_FALSE(General::AggiornamentoInCorso);
}

// Counts the identification wait windows shown while it lives (a time limit
// on the start-up would fail on a slow machine).
struct AttesaIdentificazione : QObject {
    // Installed on the application, the filter sees the events of all its objects, so the wait
    // window is counted without the test having to hold it. The object must exist before Load() is
    // called.
    AttesaIdentificazione() { qApp->installEventFilter(this); }
    ~AttesaIdentificazione() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject* o, QEvent* e) override
    {
        // The cast is null for any other object. Each showing counts, so a window closed and shown
        // again would make two.
        if (e->type() == QEvent::Show && qobject_cast<FrmWaitAutoID*>(o))
            ++shown;
        // False lets the event go on to its receiver; the filter only watches.
        return false;
    }
    int shown = 0;
};

TEST_F(Startup, ThirdNumberOtherThanOneOrTwoIsIdentifiedFromTheDevice)
{
    // With a port and no device answering, the wait gives up after 4000 ms
    // and the type is asked for.
    choice.type = 1;
    QElapsedTimer t;
    t.start();
    AttesaIdentificazione waits;
    Load("0 3 3");
    // The bound lies under the 4000 ms of the wait to leave room for timer tolerance. There is no
    // upper bound, as a slow machine may take longer.
    EXPECT_GE(t.elapsed(), 3000);
    EXPECT_EQ(waits.shown, 1);
    // Port 3 maps to no device: its first request offers another port (the
    // fixture answers "NOPORT"), then the type is asked for.
    EXPECT_EQ(captions, QStringList({"Select Communication", "Select System Type"}));
    EXPECT_EQ(General::TipoAppli, 1);
}

TEST_F(Startup, NoPortAsksForTheTypeAtOnceAndStartsNoReadBack)
{
    // The answers are spelled out here because the case depends on NOPORT being chosen: it gives
    // port -1, and with it no wait and no read-back.
    choice.link = 0;
    choice.port = "NOPORT";
    choice.type = 2;
    AttesaIdentificazione waits;
    Load(QString());
    EXPECT_EQ(waits.shown, 0) << "no identification wait without a port";
    EXPECT_EQ(captions, QStringList({"Select Communication", "Select System Type"}));
    EXPECT_EQ(General::TipoAppli, 2);
    m->Form_Activate();
    EXPECT_FALSE(m->DownloadInAttesa);
    EXPECT_EQ(ends, 0);
}

TEST_F(Startup, RefusedCommunicationModeEndsTheProgram)
{
    // -1, a mode outside -1..1 (2 is no HART modem: the modem is chosen in
    // the dialog) and a mode too large for its field, each with a port, are
    // refused alike, and nothing of the link is stored.
    PortaMuta(3);
    for (const QString line : {"-1 3", "2 3", "5 3", "70000 3"}) {
        // Each line needs a fresh start-up, with the message log, captions and `ends` cleared,
        // since the checks expect exactly one box and one end per line.
        m->ResetAvvio();
        MsgBoxTest::Clear();
        captions.clear();
        ends = 0;
        Load(line);
        // Fatal, because the lines below index the log and would read past its end if no box had
        // come up.
        ASSERT_EQ(MsgBoxTest::Log().size(), 1u) << line.toStdString();
        EXPECT_EQ(MsgBoxTest::Log()[0].text, "WRONG Ylvane communication mode.");
        EXPECT_EQ(MsgBoxTest::Log()[0].type, kMsgInformation);
        EXPECT_EQ(MsgBoxTest::Log()[0].title, QCoreApplication::applicationName())
            << "no system title yet: the box carries the application's";
        EXPECT_TRUE(MsgBoxTest::Log()[0].modal);
        EXPECT_TRUE(captions.isEmpty());
        EXPECT_EQ(PortOpenings(), 0);
        EXPECT_FALSE(m->PrimaAttivazione);
        EXPECT_EQ(Setting("Config", "ModCom"), "<none>");
        EXPECT_EQ(Setting("Config", "PortCom"), "<none>");
        m->Form_Activate();
        EXPECT_EQ(ends, 1) << line.toStdString();
    }
}

TEST_F(Startup, PortTooLargeForItsFieldCountsAsMissing)
{
    choice.port = "COM7";
    Load("0 99999 1");
    // 99999 is not cut down to some other port number but treated as not given, so the dialog
    // opens although link and type are valid. Its "COM7" then becomes port 7 and is stored.
    EXPECT_EQ(captions.value(0), "Select Communication");
    EXPECT_EQ(General::PortCom, 7);
    EXPECT_EQ(Setting("Config", "PortCom"), "7");
}

TEST_F(Startup, StoredHartTimingModeOutOfRangeSelectsTheFirst)
{
    // Valid entries are 0 and 1. "2" is just past the end and falls back to 0, as do "-1", "5" and
    // texts that are no number; "1.4" is taken as 1.
    const std::pair<QString, int> cases[] = {{"5", 0}, {"-1", 0}, {"abc", 0}, {"", 0},
                                             {"1", 1}, {"1.4", 1}, {"2", 0}};
    for (const auto& [stored, expected] : cases) {
        m->ResetAvvio();
        AppSettings()->clear();
        SaveSetting("HART", "SendReceiveMode", stored);
        Load("0 3 1");
        EXPECT_EQ(FrmAdvanced::instance()->CmbHARTMode->currentIndex(), expected)
            << stored.toStdString();
    }
}

TEST_F(Startup, MissingConversionLibraryEndsBeforeAnyPortIsOpened)
{
    diruv400::SetAvailableForTest(false);
    // With a port that could be opened and a complete command line, zero openings can only mean
    // that the start-up stopped before reaching the port.
    PortaMuta(3);
    Load("0 3 2");
    EXPECT_EQ(Messages(), QStringList({"WRONG Ylvane library version (diruv400.dll)."}));
    EXPECT_EQ(PortOpenings(), 0);
    EXPECT_EQ(General::StatoPorta, -1);
    m->Form_Activate();
    EXPECT_EQ(ends, 1);
}

TEST_F(Startup, SecondCopyAskedAndDeclinedEndsWithoutOpeningThePort)
{
    // Another QLockFile on the same path plays the first copy. It lives until the end of the test,
    // so the lock is held during the whole start-up.
    QLockFile other(frmMain::PercorsoBloccoCopia());
    ASSERT_TRUE(other.tryLock(0));

    // Queued before Load(), because the question is asked and answered inside it.
    MsgBoxTest::QueueAnswer(kAnswerNo);
    PortaMuta(3);
    Load("0 3 1");
    ASSERT_EQ(MsgBoxTest::Log().size(), 1u);
    EXPECT_EQ(MsgBoxTest::Log()[0].text, "Ylvane is already running.\n\rDo you want to continue?");
    EXPECT_EQ(MsgBoxTest::Log()[0].type, kMsgQuestion);
    EXPECT_EQ(MsgBoxTest::Log()[0].title, "Korbane Ylvane");
    EXPECT_TRUE(MsgBoxTest::Log()[0].modal);
    EXPECT_EQ(PortOpenings(), 0);
    m->Form_Activate();
    EXPECT_EQ(ends, 1);
}

TEST_F(Startup, SecondCopyAnsweredYesRunsNormally)
{
    QLockFile other(frmMain::PercorsoBloccoCopia());
    ASSERT_TRUE(other.tryLock(0));

    MsgBoxTest::QueueAnswer(kAnswerYes);
    PortaMuta(3);
    Load("0 3 1");
    // Exactly one opening: the type is on the command line, so no identification runs, and this
    // link does not open the port again as HART does after a time-out.
    EXPECT_EQ(PortOpenings(), 1);
    EXPECT_TRUE(m->PrimaAttivazione);
    m->Form_Activate();
    EXPECT_EQ(ends, 0);
}

TEST_F(Startup, FirstCopyHoldsTheLockUntilItEnds)
{
    Load("0 3 1");
    EXPECT_TRUE(Messages().isEmpty());
    QLockFile second(frmMain::PercorsoBloccoCopia());
    // A limit of 0 tries once without waiting, so the result tells whether the lock is held at
    // this moment.
    EXPECT_FALSE(second.tryLock(0)) << "a second copy sees the first";
    m->Form_Unload();
    EXPECT_EQ(ends, 1);
    EXPECT_TRUE(second.tryLock(0)) << "the lock goes with the program";
}

TEST_F(Startup, SelectionClosedWithoutOkEndsAtFirstActivationSilently)
{
    // The dialog offers the port of the last run; the engineer closes it.
    PortaMuta(3);
    // Stored before Load() so that the dialog has a link and a port to offer. Closing it must not
    // let these earlier values open the port.
    SaveSetting("Config", "ModCom", "0");
    SaveSetting("Config", "PortCom", "3");
    choice.okComunicazione = false;
    Load(QString());
    EXPECT_EQ(captions, QStringList({"Select Communication"}));
    // This flag sets a dialog closed by the user apart from a refused start-up: both end the
    // program at the first activation, but here no message appears.
    EXPECT_TRUE(m->SelezioneAbortita);
    EXPECT_EQ(PortOpenings(), 0);
    EXPECT_TRUE(Messages().isEmpty());
    // Load() itself does not end the program; the end comes with the first activation.
    EXPECT_EQ(ends, 0);
    m->Form_Activate();
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(General::StatoPorta, -1);
}

TEST_F(Startup, TypeLeftUnidentifiedEndsTheProgram)
{
    choice.okTipo = false;
    // Port -1 counts as no port, so the link dialog comes first. The type dialog is then closed
    // without OK, which leaves no valid type.
    Load("0 -1");
    EXPECT_EQ(captions, QStringList({"Select Communication", "Select System Type"}));
    EXPECT_EQ(Messages(), QStringList({"WRONG Ylvane application type."}));
    EXPECT_EQ(MsgBoxTest::Log()[0].type, kMsgInformation);
    EXPECT_FALSE(m->PrimaAttivazione);
    m->Form_Activate();
    EXPECT_EQ(ends, 1);
}

TEST_F(Startup, UnloadEndsTheProgramAndActivationAfterTheFirstDoesNothing)
{
    Load("0 3 1");
    m->Form_Activate();
    EXPECT_TRUE(m->DownloadInAttesa);
    // Cleared by hand, so that the flag could only be true again if the second activation asked
    // for another read-back.
    m->DownloadInAttesa = false;
    m->Form_Activate();
    EXPECT_FALSE(m->DownloadInAttesa) << "only the first activation starts the read-back";
    EXPECT_EQ(ends, 0);
    m->MnuExit->trigger();
    EXPECT_EQ(ends, 1);
}

TEST_F(Startup, DownloadWithoutPortDoesNothing)
{
    choice.port = "NOPORT";
    Load(QString());
    m->MnuDownload->trigger();
    EXPECT_FALSE(m->DownloadInAttesa);
    EXPECT_FALSE(FrmWait::instance()->isVisible());
}

TEST_F(Startup, HartReadBackShowsTheWaitWithoutBlockingAndKeepsTheRefresh)
{
    PortaMuta(3);
    Load("1 3 1");
    // Stopped so that finding it active at the end proves that the read-back started it again. The
    // next lines likewise set values that differ from the expected ones: origin 2 becomes 1,
    // progress 40 becomes 0, "Uploading" becomes "Downloading".
    m->TmrRefHart->stop();
    General::OrigineDati = 2;
    FrmWait::instance()->ProgressBarWait->setValue(40);
    FrmWait::instance()->lblAttivita->setText("Uploading");
    // The read-all runs inside the call (here without a device, so it ends
    // at once): the wait window is looked at as it appears.
    struct AllaComparsa : QObject {
        // The starting values are the opposite of what is expected, so a window that never
        // appeared fails the checks.
        bool shown = false, modal = true;
        QString caption;
        int progress = -1;
        bool eventFilter(QObject*, QEvent* e) override
        {
            // Only the first showing is recorded; a later one must not overwrite what was seen as
            // the window came up.
            if (e->type() == QEvent::Show && !shown) {
                auto* w = FrmWait::instance();
                shown = true;
                modal = w->isModal();
                caption = w->lblAttivita->text();
                progress = w->ProgressBarWait->value();
            }
            return false;
        }
    } seen;
    FrmWait::instance()->installEventFilter(&seen);
    m->MnuDownload->trigger();
    FrmWait::instance()->removeEventFilter(&seen);
    EXPECT_TRUE(seen.shown);
    EXPECT_FALSE(seen.modal);
    EXPECT_EQ(seen.caption, "Downloading");
    EXPECT_EQ(seen.progress, 0);
    EXPECT_TRUE(m->TmrRefHart->isActive());
    EXPECT_EQ(General::OrigineDati, 1);
    EXPECT_TRUE(frmAbout::instance()->TSwDspFile->isHidden());
    EXPECT_FALSE(m->DownloadInAttesa);
}

TEST_F(Startup, DeviceWarningShownOnlyForANumber)
{
    auto* w = FrmWarMsg::instance();
    w->NumWarning = 0;
    General::NumWarningDispositivo = 0;
    m->MostraWarning();
    EXPECT_FALSE(w->isVisible());

    General::NumWarningDispositivo = 3;
    int shownWith = -1;
    // Set up before the call, because MostraWarning() returns only when the modal box is closed,
    // and this timer closes it. Afterwards -1 would mean that the timer never ran, and -2 that it
    // found no visible modal box.
    QTimer::singleShot(50, w, [w, &shownWith] {
        shownWith = w->isModal() && w->isVisible() ? w->NumWarning : -2;
        w->reject();
    });
    m->MostraWarning();
    EXPECT_EQ(shownWith, 3);
    // A warning once shown is gone: the next call shows nothing.
    EXPECT_EQ(General::NumWarningDispositivo, 0);
    shownWith = -1;
    // This time the call should return at once, before the timer has run. `guardato` records that
    // the look took place; without it, the untouched -1 would pass even if nobody had looked.
    bool guardato = false;
    QTimer::singleShot(50, w, [w, &shownWith, &guardato] {
        guardato = true;
        if (w->isVisible()) {
            shownWith = w->NumWarning;
            w->reject();
        }
    });
    m->MostraWarning();
    // Also keeps the test from ending while the timer still has to write to its local variables.
    ASSERT_TRUE(WaitFor([&] { return guardato; }));
    EXPECT_EQ(shownWith, -1);
}

// ---- Selection dialog ----------------------------------------------------

TEST_F(Startup, SelectionPreselectsStoredChoicesWithinTheLists)
{
    SaveSetting("Config", "ModCom", "5");
    SaveSetting("Config", "SysMod", "-1");
    FrmSelezione a;
    // An index outside the list, here 5 for the link and -1 for the type, falls back to the first
    // entry.
    EXPECT_EQ(a.CmbSelezione->currentIndex(), 0);
    EXPECT_EQ(a.CmbSistema->currentText(), "PNEUMATIC");
    // True from construction, so a dialog closed in any way other than OK counts as aborted.
    EXPECT_TRUE(a.Abort);
    EXPECT_EQ(a.CmbPorta->itemText(a.CmbPorta->count() - 1), "NOPORT");

    SaveSetting("Config", "ModCom", "2");
    SaveSetting("Config", "SysMod", "1");
    // A second dialog is built because the stored choices are read at construction; the first
    // would not notice the change.
    FrmSelezione b;
    EXPECT_EQ(b.CmbSelezione->currentText(), "HART MODEM (RS232)");
    EXPECT_EQ(b.CmbSistema->currentText(), "HYDRAULIC");
}

TEST_F(Startup, SelectionOkSetsLinkPortAndStoresThem)
{
    struct Case {
        int link;
        QString port;
        int mcom, modcom, portcom;
    };
    const Case cases[] = {
        {0, "COM12", 0, 2, 12}, // the high-speed link leaves ModCom as it was
        {1, "COM7", 1, 1, 7},
        {2, "NOPORT", 1, 2, -1},
    };
    for (const Case& c : cases) {
        General::Reset();
        // Set after the reset to a value that row 1 must change to 1 and row 0 must leave alone.
        General::ModCom = 2;
        FrmSelezione d;
        d.FrameSistema->hide();
        choice.link = c.link;
        choice.port = c.port;
        Scegli(d);
        EXPECT_FALSE(d.Abort);
        EXPECT_EQ(General::MCom, c.mcom) << c.port.toStdString();
        EXPECT_EQ(General::ModCom, c.modcom) << c.port.toStdString();
        EXPECT_EQ(General::PortCom, c.portcom) << c.port.toStdString();
        // The setting keeps the index in the list, not General::ModCom. In the first row, the
        // setting becomes "0" while the global stays 2.
        EXPECT_EQ(Setting("Config", "ModCom"), QString::number(c.link));
        EXPECT_EQ(Setting("Config", "PortCom"), QString::number(c.portcom));
    }
}

TEST_F(Startup, TypeDialogSetsTheTypeAndItsTitle)
{
    FrmSelezione d;
    // The visible system frame makes this the type dialog. With the frame hidden, as in the test
    // before, OK sets link and port instead.
    d.FrameSistema->show();
    choice.type = 2;
    Scegli(d);
    EXPECT_EQ(General::TipoAppli, 2);
    EXPECT_EQ(General::NomeTipoAppli, "HYDRAULIC");
    EXPECT_EQ(General::TitoloApplicazione, kHydraulic);
    EXPECT_EQ(Setting("Config", "SysMod"), "1");
    EXPECT_EQ(General::MCom, -1) << "the type dialog chooses no link";
}

TEST_F(Startup, UnknownTypeClearsTheTitle)
{
    // A known type first, so that there is a title for the unknown one to clear.
    ImpostaTipoSistema(1);
    ImpostaTipoSistema(7);
    EXPECT_EQ(General::TipoAppli, 7);
    EXPECT_EQ(General::NomeTipoAppli, "UNKNOWN");
    EXPECT_TRUE(General::TitoloApplicazione.isEmpty());
    // An unknown type is stored by the same rule, one less than its number: 7 gives "6".
    EXPECT_EQ(Setting("Config", "SysMod"), "6");
}

TEST_F(Startup, DeviceOfAnotherTypeEndsTheProgram)
{
    // Selected and reported type agree at first, which must pass silently. Only then is the
    // device's type changed, so the end and the message come from the difference alone.
    ImpostaTipoSistema(1);
    General::MCom = 0;
    General::TipoAppliDSP = 1;
    VerificaVersioneSistema();
    EXPECT_EQ(ends, 0);
    EXPECT_TRUE(Messages().isEmpty());

    General::TipoAppliDSP = 2;
    VerificaVersioneSistema();
    // The program ends within the check itself, without waiting for an activation as a failed
    // start-up does.
    EXPECT_EQ(ends, 1);
    ASSERT_EQ(MsgBoxTest::Log().size(), 1u);
    EXPECT_EQ(MsgBoxTest::Log()[0].text, "Invalid System Version (YV - DSP)");
    EXPECT_EQ(MsgBoxTest::Log()[0].type, kMsgCritical);
    EXPECT_EQ(MsgBoxTest::Log()[0].title, kPneumatic);
    EXPECT_TRUE(MsgBoxTest::Log()[0].modal) << "read before the program ends";
}

TEST_F(Startup, HartControllerOfAnotherTypeIsToldAndTheProgramGoesOn)
{
    ImpostaTipoSistema(2);
    General::MCom = 1;
    General::TipoAppliDSP = 2;
    // The DSP agrees with the selected type and only the HC12 differs. Over HART this brings a
    // message but no end, unlike a DSP of the wrong type on the high-speed link.
    General::TipoAppliHC12 = 1;
    VerificaVersioneSistema();
    EXPECT_EQ(ends, 0);
    EXPECT_EQ(Messages(), QStringList({"Invalid System Version (HC12 - DSP)"}));
}

} // namespace
