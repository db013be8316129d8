// Login levels, the password change and the stored passwords: every
// password the program keeps is a salted digest, in the per-user settings
// and in the installation's configuration that `ylvane-passwords` writes.
#include "LoginSupport.h"
#include "TestSupport.h"
#include "common/General.h"
#include "common/Messages.h"
#include "mainwindow/Passwords.h"
#include "mainwindow/frmChPwd.h"
#include "mainwindow/frmLogin.h"
#include "mainwindow/frmMain.h"
#include "platform/Settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The two passwords differ, so the level a test gets back tells which of the two digests matched.
const QString kUtente = QStringLiteral("24680");
const QString kServizio = QStringLiteral("13579");

// Each test starts with empty settings and with no installation file: a test that needs one calls
// Installa first and InitPassword after it, since InitPassword takes up what the file and the
// settings hold at that moment. The two dialogs are single instances shared by all the tests, so
// they are put back both before and after each one.
class Login : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // Only the path is made here. Neither the etc folder nor the file exists until Installa or
        // the installation command writes them.
        file = dir.filePath(QStringLiteral("etc/Installation.conf"));
        qputenv("YLVANE_INSTALL_CONFIG", file.toLocal8Bit());
        General::Reset();
        // A user password left by an earlier test would otherwise be used in place of the
        // installation's default.
        AppSettings()->clear();
        MsgBoxTest::Enable();
        MsgBoxTest::Clear();
        login->Reset();
    }

    void TearDown() override
    {
        login->Reset();
        // A refused change leaves the dialog open, and WrongOldPasswordStaysSelected ends that
        // way, so it is closed here for the next test.
        frmChPwd::instance()->CmdAbort_Click();
        AppSettings()->clear();
        General::Reset();
        MsgBoxTest::Clear();
        MsgBoxTest::Enable(false);
    }

    // The installation's configuration as the installation command writes it.
    void Installa(const QString& servizio, const QString& utente)
    {
        QDir().mkpath(QFileInfo(file).absolutePath());
        QSettings s(file, QSettings::IniFormat);
        s.setValue(QStringLiteral("Passwords/Privileged"), DigestDiProva(servizio));
        s.setValue(QStringLiteral("Passwords/DefaultUser"), DigestDiProva(utente));
        // Puts the values on disk before the caller goes on to InitPassword.
        s.sync();
    }

    // A device password read in this run, half by half.
    static void PasswordDispositivo(const QString& text, bool primaMeta, bool secondaMeta)
    {
        // Sets what a read from a device would have left, with no device needed. The two halves
        // have separate flags so that a test can leave either one unread.
        General::PasswordDispositivoTxt = text;
        General::PasswordDispositivoPrimaMetaLetta = primaMeta;
        General::PasswordDispositivoLetta = secondaMeta;
    }

    // Reads the settings themselves, not the copy in General, so a test can tell what the next
    // start would find. Empty when nothing is stored.
    static QString UserPwdSalvata()
    {
        return GetSetting(QStringLiteral("Config"), QStringLiteral("UserPwd"), QString());
    }

    QTemporaryDir dir;
    QString file;
    frmLogin* login = frmLogin::instance();
    frmChPwd* cambio = frmChPwd::instance();
};

// The rows ask LivelloPassword directly, without the dialog, so the wrong ones start no wait. The
// device password counts only when both halves were read: KORBANE1 gives 2 with both flags set and
// 0 as soon as one of them is missing.
TEST_F(Login, EachPasswordKindGivesItsLevel)
{
    Installa(kServizio, kUtente);
    cambio->InitPassword();
    struct Case {
        const char* typed;
        const char* device;
        bool firstHalf, secondHalf;
        int level;
    } cases[] = {
        {"24680", "", false, false, 1},
        {"13579", "", false, false, 2},
        {"13579 ", "", false, false, 0},        // exact comparison
        {"KORBANE1", "KORBANE1", true, true, 2}, // device password read whole
        {"KORBANE1", "KORBANE1", false, true, 0}, // first half not read in this run
        {"KORBANE1", "KORBANE1", true, false, 0}, // second half not read
        {"korbane1", "KORBANE1", true, true, 0},
        {"", "", true, true, 0},                 // device password read empty
        {"   ", "   ", true, true, 0},           // ... or blank
        {"        ", "        ", true, true, 0},
        {"", "", false, false, 0},
        {"99999", "", false, false, 0},
    };
    for (const Case& c : cases) {
        // Sets all three device values anew for each row, so nothing carries over from the row
        // before.
        PasswordDispositivo(QString::fromLatin1(c.device), c.firstHalf, c.secondHalf);
        EXPECT_EQ(frmLogin::LivelloPassword(QString::fromLatin1(c.typed)), c.level)
            << "typed '" << c.typed << "' device '" << c.device << "'";
    }
}

TEST_F(Login, UserPasswordIsTestedFirst)
{
    // With one text for both kinds, either digest would match: 1 shows that the user password
    // wins, where testing the privileged one first would give 2.
    Installa(kUtente, kUtente);
    cambio->InitPassword();
    EXPECT_EQ(frmLogin::LivelloPassword(kUtente), 1);
}

TEST_F(Login, BlankStoredPasswordsGrantNothing)
{
    // Whatever the stores hold, an empty or blank typed text never matches.
    General::UserPassword = DigestDiProva(QStringLiteral("     "));
    // The digests are put straight into General, without InitPassword, and here one is made from
    // an empty text. A plain comparison would match it, so the 0 has to come from refusing blank
    // typed text before any store is asked.
    General::PasswordServizio = DigestDiProva(QString());
    PasswordDispositivo(QStringLiteral("     "), true, true);
    for (const QString& typed : {QString(), QStringLiteral("     "), QStringLiteral("\t")})
        EXPECT_EQ(frmLogin::LivelloPassword(typed), 0) << qPrintable(typed);
}

TEST_F(Login, FirstStartStoresTheDefaultUserPasswordAsADigestOnly)
{
    Installa(kServizio, kUtente);
    cambio->InitPassword();
    const QString stored = UserPwdSalvata();
    // The prefix names the Argon2id scheme in the usual encoded form of such a digest, which also
    // carries its salt and cost settings.
    EXPECT_TRUE(stored.startsWith(QStringLiteral("$argon2id$"))) << qPrintable(stored);
    EXPECT_EQ(frmLogin::LivelloPassword(kUtente), 1);

    // Neither the settings file nor the installation's file holds a
    // password in the clear.
    auto s = AppSettings();
    // The file is read as raw bytes below, so pending changes must be written out first.
    s->sync();
    for (const QString& path : {s->fileName(), file}) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << qPrintable(path);
        const QByteArray bytes = f.readAll();
        EXPECT_FALSE(bytes.contains(kUtente.toLatin1())) << qPrintable(path);
        EXPECT_FALSE(bytes.contains(kServizio.toLatin1())) << qPrintable(path);
    }
}

TEST_F(Login, PasswordLeftInTheClearIsReplacedByItsDigest)
{
    Installa(kServizio, kUtente);
    // Stored before InitPassword runs, as a setting that is no digest. InitPassword must turn it
    // into one without changing which password logs in.
    SaveSetting(QStringLiteral("Config"), QStringLiteral("UserPwd"), QStringLiteral("11223"));
    cambio->InitPassword();
    EXPECT_TRUE(Passwords::EDigest(UserPwdSalvata()));
    EXPECT_NE(UserPwdSalvata(), QStringLiteral("11223"));
    EXPECT_EQ(frmLogin::LivelloPassword(QStringLiteral("11223")), 1);
    EXPECT_EQ(frmLogin::LivelloPassword(kUtente), 0) << "the default applies only when none is stored";
}

TEST_F(Login, WithoutTheInstallationsConfigurationNoPasswordGivesALevel)
{
    // Installa is not called, so there is no default to store. The setting stays empty rather than
    // receiving some built-in password.
    cambio->InitPassword();
    EXPECT_TRUE(UserPwdSalvata().isEmpty());
    for (const QString& typed : {kUtente, kServizio, QStringLiteral("00000")})
        EXPECT_EQ(frmLogin::LivelloPassword(typed), 0);
}

// The installation's file holds the privileged password in the clear (a
// hand edit): said at the start with its path; the user password still
// logs in, and the privileged one is refused with the reason.
TEST_F(Login, APrivilegedPasswordInTheClearIsSaidAtTheStartAndWhenItIsRefused)
{
    Installa(kServizio, kUtente);
    {
        // Overwrites only the privileged entry and leaves the default user's digest valid. The
        // inner block ends the QSettings object, which writes the change to disk before
        // InitPassword reads the file.
        QSettings s(file, QSettings::IniFormat);
        s.setValue(QStringLiteral("Passwords/Privileged"), kServizio);
    }
    cambio->InitPassword();
    const QString detto =
        QStringLiteral("the installation's file %1 holds no valid digest of the privileged password").arg(file);
    ASSERT_EQ(MsgBoxTest::Log().size(), 1u);
    // The same sentence appears in both boxes: here it opens the text, so its first letter becomes
    // a capital T, while after the refusal it follows a colon. Only the beginning is compared,
    // because more text comes after the line break.
    EXPECT_TRUE(MsgBoxTest::Log()[0].text.startsWith(QStringLiteral("T") + detto.mid(1) + QStringLiteral(".\n")))
        << MsgBoxTest::Log()[0].text.toStdString();
    MsgBoxTest::Clear();
    login->txtPassword->setText(kServizio);
    login->CmdOK_Click();
    EXPECT_EQ(login->PasswordLevel, 0);
    ASSERT_EQ(MsgBoxTest::Log().size(), 1u);
    EXPECT_EQ(MsgBoxTest::Log()[0].text,
              QStringLiteral("Password not valid\n\nThe privileged password cannot be checked: ") + detto +
                  QLatin1Char('.'));
    // The refused password started the wait, during which a click on OK is ignored. Ending it by
    // hand lets the next login count at once.
    login->TimerAttesa->stop();
    login->CmdOK->setEnabled(true);
    login->txtPassword->setText(kUtente);
    login->CmdOK_Click();
    EXPECT_EQ(login->PasswordLevel, 1);
}

// Logs in at level 2 first, so that a wrong password lowering the level would show.
TEST_F(Login, DialogSetsTheLevelAndWaitsLongerAfterEachWrongPassword)
{
    Installa(kServizio, kUtente);
    cambio->InitPassword();
    login->txtPassword->setText(kServizio);
    login->CmdOK_Click();
    ASSERT_EQ(login->PasswordLevel, 2);

    // The wait doubles from one second and stops growing at four: 1000, 2000, 4000, and 4000 again
    // for the fourth wrong password.
    const int attese[] = {1000, 2000, 4000, 4000};
    for (int i = 0; i < 4; ++i) {
        login->txtPassword->setText(QStringLiteral("00000"));
        login->CmdOK_Click();
        EXPECT_EQ(login->AttesaMs(), attese[i]) << i;
        EXPECT_FALSE(login->CmdOK->isEnabled());
        EXPECT_TRUE(login->txtPassword->text().isEmpty());
        EXPECT_EQ(login->PasswordLevel, 2) << "a wrong password changes no level";
        // A try during the wait is not a try.
        login->txtPassword->setText(kServizio);
        // Calls the handler directly, so the greyed button does not stop it and the handler itself
        // must refuse. The level would be 2 either way; the count is what tells, because an
        // accepted login would set it back to 0.
        login->CmdOK_Click();
        EXPECT_EQ(login->PasswordLevel, 2);
        EXPECT_EQ(login->TentativiFalliti, i + 1);
        login->TimerAttesa->stop();
        login->CmdOK->setEnabled(true);
    }
    // Eight clicks but four boxes: the tries made during the wait say nothing.
    ASSERT_EQ(MsgBoxTest::Log().size(), 4u);
    EXPECT_EQ(MsgBoxTest::Log()[0].text, QStringLiteral("Password not valid"));
    EXPECT_EQ(MsgBoxTest::Log()[0].type, kMsgCritical);

    login->txtPassword->setText(kUtente);
    login->CmdOK_Click();
    EXPECT_EQ(login->PasswordLevel, 1);
    // A login that succeeds clears the count, so the next wrong password waits one second again.
    EXPECT_EQ(login->TentativiFalliti, 0);
    EXPECT_TRUE(login->txtPassword->text().isEmpty());
}

TEST_F(Login, TheWaitEndsByItself)
{
    // No password is installed in this test, so any text is wrong. The timer is left to run here,
    // and the 10000 ms limit leaves ample room for the first wait of 1000 ms.
    login->txtPassword->setText(QStringLiteral("00000"));
    login->CmdOK_Click();
    ASSERT_FALSE(login->CmdOK->isEnabled());
    EXPECT_TRUE(WaitFor([this] { return login->CmdOK->isEnabled(); }, 10000));
}

// The level, the window title and the level the controls were last locked for must change
// together, both on login and on abort.
TEST_F(Login, AbortDropsTheLevelAndTheCaptionFollows)
{
    Installa(kServizio, kUtente);
    cambio->InitPassword();
    frmMain* m = frmMain::instance();
    ASSERT_TRUE(EntraCon(kServizio));
    EXPECT_EQ(frmMain::PasswordLevel(), 2);
    EXPECT_TRUE(m->windowTitle().endsWith(QStringLiteral("(Pwd Level: 2)"))) << qPrintable(m->windowTitle());
    EXPECT_EQ(m->LivelloControlli, 2);

    ASSERT_TRUE(EntraCon(QString())); // "Abort"
    EXPECT_EQ(frmMain::PasswordLevel(), 0);
    EXPECT_TRUE(m->windowTitle().endsWith(QStringLiteral("(Pwd Level: 0)")));
    EXPECT_EQ(m->LivelloControlli, 0);
}

TEST_F(Login, PasswordChangeRules)
{
    Installa(kServizio, kUtente);
    cambio->InitPassword();
    General::TitoloApplicazione = QStringLiteral("Title");
    // Each refused row breaks one rule only. Five blanks are long enough but are refused like a
    // short password. The accepted row has to stay last: after it 24680 is no longer the user
    // password, and the check that nothing was stored would fail.
    struct Case {
        const char* old;
        const char* nuova;
        const char* retyped;
        const char* message; // empty: accepted
        const char* title;
    } cases[] = {
        {"11111", "abcde", "abcde", "Wrong Password", "Access"},
        {"24680", "abcd", "abcd", "Password min. 5 characters", "Title"},
        {"24680", "     ", "     ", "Password min. 5 characters", "Title"},
        {"24680", "abcde", "abcdf", "Error retyping password ", "Title"},
        {"24680", "abcde", "abcde", "", ""},
    };
    for (const Case& c : cases) {
        MsgBoxTest::Clear();
        cambio->show();
        cambio->txtPassword[0]->setText(QString::fromLatin1(c.old));
        cambio->txtPassword[1]->setText(QString::fromLatin1(c.nuova));
        cambio->txtPassword[2]->setText(QString::fromLatin1(c.retyped));
        cambio->CmdOK_Click();
        if (*c.message) {
            ASSERT_EQ(MsgBoxTest::Log().size(), 1u) << c.message;
            EXPECT_EQ(MsgBoxTest::Log()[0].text, QString::fromLatin1(c.message));
            EXPECT_EQ(MsgBoxTest::Log()[0].title, QString::fromLatin1(c.title));
            EXPECT_TRUE(cambio->isVisible()) << "the dialog stays open";
            EXPECT_EQ(frmLogin::LivelloPassword(kUtente), 1) << "nothing stored";
        } else {
            EXPECT_TRUE(MsgBoxTest::Log().empty());
            EXPECT_FALSE(cambio->isVisible());
        }
    }
    EXPECT_EQ(frmLogin::LivelloPassword(QStringLiteral("abcde")), 1);
    EXPECT_EQ(frmLogin::LivelloPassword(kUtente), 0);
    // The level above could come from the copy in memory; this shows that the new digest also
    // reached the settings.
    EXPECT_TRUE(Passwords::Corrisponde(QStringLiteral("abcde"), UserPwdSalvata()));
    EXPECT_TRUE(cambio->txtPassword[1]->text().isEmpty()) << "typed passwords do not stay behind";
}

TEST_F(Login, WrongOldPasswordStaysSelected)
{
    Installa(kServizio, kUtente);
    cambio->InitPassword();
    cambio->show();
    cambio->txtPassword[0]->setText(QStringLiteral("99999"));
    cambio->CmdOK_Click();
    // The whole wrong text is selected, so typing again replaces it.
    EXPECT_EQ(cambio->txtPassword[0]->selectedText(), QStringLiteral("99999"));
}

#ifdef YLVANE_PASSWORDS_TOOL
// The installation command writes the file once, prints the two passwords
// and can set either again; the program then logs in with them.
TEST_F(Login, InstallationCommandWritesDigestsAndPrintsThePasswordsOnce)
{
    // Runs the tool on this test's file and returns what it printed. Closing the write channel
    // gives the tool an end of input, so it cannot hang waiting for more when no input is passed.
    auto esegui = [this](const QStringList& args, const QByteArray& input = {}) {
        QProcess p;
        p.start(QStringLiteral(YLVANE_PASSWORDS_TOOL), QStringList{QStringLiteral("--file"), file} + args);
        p.write(input);
        p.closeWriteChannel();
        EXPECT_TRUE(p.waitForFinished(60000));
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().constData();
        return QString::fromUtf8(p.readAllStandardOutput());
    };
    const QString out = esegui({});
    const auto priv = QRegularExpression(QStringLiteral("privileged password: +(\\d{5})")).match(out);
    const auto user = QRegularExpression(QStringLiteral("default user password: +(\\d{5})")).match(out);
    ASSERT_TRUE(priv.hasMatch() && user.hasMatch()) << qPrintable(out);

    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    EXPECT_FALSE(bytes.contains(priv.captured(1).toLatin1()));
    EXPECT_FALSE(bytes.contains(user.captured(1).toLatin1()));

    cambio->InitPassword();
    EXPECT_EQ(frmLogin::LivelloPassword(priv.captured(1)), 2);
    EXPECT_EQ(frmLogin::LivelloPassword(user.captured(1)), 1);

    // A second run leaves the file alone and shows no password.
    const QString again = esegui({});
    EXPECT_FALSE(again.contains(priv.captured(1)));
    EXPECT_FALSE(again.contains(user.captured(1)));

    esegui({QStringLiteral("--set"), QStringLiteral("privileged")}, "97531\n");
    // The program still holds the former digest until InitPassword reads the file again.
    cambio->InitPassword();
    EXPECT_EQ(frmLogin::LivelloPassword(QStringLiteral("97531")), 2);
    EXPECT_EQ(frmLogin::LivelloPassword(priv.captured(1)), 0);
}
#endif

} // namespace
