/*
 * Checks the program's messages: log lines, message boxes, their answers and the masking of device
 * passwords in logged text. Most tests use the recorded mode, in which no box opens: answers come
 * from a queue and each request is kept in a log that the test reads afterwards. The last group
 * turns that mode off and works real boxes through a timer. Log file, development mode, titles and
 * recording are shared by the process, so the first fixture resets them around each test.
 * AggiornaLog writes to the file only in a development run, which a test must start through
 * Sviluppo.
 */
#include "common/General.h"
#include "common/Messages.h"
#include "mainwindow/frmMain.h"

#include "DevelopmentRun.h"
#include "TestSupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDateTime>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

class MessagesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        logPath = dir.filePath(QStringLiteral("YV.log"));
        // Sends the log into the temporary folder, so a test reads only its own lines.
        SetFileLog(logPath);
        General::Reset();
        MsgBoxTest::Enable();
        MsgBoxTest::Clear();
    }
    void TearDown() override
    {
        // An empty path brings back the default location.
        SetFileLog(QString());
        MsgBoxTest::Clear();
        MsgBoxTest::Enable(false);
        General::Reset();
        General::ResetAvvio(); // the developer mode lasts to the end of a run
        frmMain::SetPasswordLevel(0); // the level the developer word gave
    }
    // A development run, as a developer starts it: the program given the
    // installation's developer word. Every test starts as a delivered run.
    void Sviluppo()
    {
        ASSERT_TRUE(frmMain::AvviaModoSviluppo(installazione.Parola));
        ASSERT_TRUE(InAmbienteSviluppo());
    }
    QStringList LogLines() const
    {
        QFile f(logPath);
        // No file and an empty file both give an empty list, so tests that expect no log at all
        // ask QFile::exists instead.
        if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
            return {};
        return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    QTemporaryDir dir;
    QString logPath;
    InstallazioneSviluppatore installazione;
};

TEST_F(MessagesTest, LogIsWrittenOnlyInDevelopmentRunsWithDateTimeBlankAndText)
{
    EXPECT_FALSE(InAmbienteSviluppo()) << "whatever the build";
    AggiornaLog(QStringLiteral("delivered"));
    EXPECT_FALSE(QFile::exists(logPath));

    Sviluppo();
    // The time is taken on both sides of the calls because the displayed time may change between
    // them; a stamp may match either one.
    const QDateTime before = QDateTime::currentDateTime();
    AggiornaLog(QStringLiteral("ERROR : CMD 00990 153 FAILED IN OUT [ MAX RETRY 1 ]"));
    AggiornaLog(QStringLiteral("second"));
    const QDateTime after = QDateTime::currentDateTime();

    const QStringList lines = LogLines();
    ASSERT_EQ(lines.size(), 2);
    const QStringList texts{QStringLiteral("ERROR : CMD 00990 153 FAILED IN OUT [ MAX RETRY 1 ]"),
                            QStringLiteral("second")};
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(lines[i].endsWith(QLatin1Char(' ') + texts[i])) << lines[i].toStdString();
        // A line is the stamp, one blank and the text, so cutting the text's length plus one
        // leaves the stamp.
        const QString stamp = lines[i].chopped(texts[i].size() + 1);
        EXPECT_TRUE(stamp == TestoDataOra(before) || stamp == TestoDataOra(after)) << stamp.toStdString();
    }
    EXPECT_TRUE(MsgBoxTest::Log().empty());
}

TEST_F(MessagesTest, LogLivesBesideTheProgramWhenItsFolderIsWritable)
{
    SetFileLog(QString());
    const QString appDir = QCoreApplication::applicationDirPath();
    // The expected path follows the machine: beside the program if that folder can be written,
    // otherwise in the user's application data folder.
    const QString expected = QFileInfo(appDir).isWritable()
                                 ? QDir(appDir).filePath(QStringLiteral("YV.log"))
                                 : QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation))
                                       .filePath(QStringLiteral("YV.log"));
    EXPECT_EQ(FileLog(), expected);
}

TEST_F(MessagesTest, ShowFlagShowsModalBoxTitledWithApplicationTitleInEveryRun)
{
    General::TitoloApplicazione = QStringLiteral("Korbane - Pneumatic System WEXEL III - Ylvane");
    AggiornaLog(QStringLiteral("Download aborted"), true);
    ASSERT_EQ(MsgBoxTest::Log().size(), 1u);
    EXPECT_EQ(MsgBoxTest::Log()[0].text, QStringLiteral("Download aborted"));
    EXPECT_EQ(MsgBoxTest::Log()[0].title, General::TitoloApplicazione);
    EXPECT_TRUE(MsgBoxTest::Log()[0].modal);
    // The box appears in a delivered run too, but the file is still not written.
    EXPECT_FALSE(QFile::exists(logPath));
}

TEST_F(MessagesTest, UnwritableLogIsReportedInABoxAndNotRaised)
{
    Sviluppo();
    General::TitoloApplicazione = QStringLiteral("Title");
    // Opening a folder for writing fails, which forces the error path without depending on file
    // permissions.
    SetFileLog(dir.path()); // a folder cannot be opened as the log
    AggiornaLog(QStringLiteral("lost"));
    ASSERT_EQ(MsgBoxTest::Log().size(), 1u);
    EXPECT_TRUE(MsgBoxTest::Log()[0].text.startsWith(QStringLiteral("Error 75 in Sub 'AggiornaLog'\n")))
        << MsgBoxTest::Log()[0].text.toStdString();
    // The mask keeps only the icon bits, so button or other flags in the type do not matter.
    EXPECT_EQ(MsgBoxTest::Log()[0].type & 0x70, kMsgExclamation);
    EXPECT_EQ(MsgBoxTest::Log()[0].title, QStringLiteral("Title"));
}

TEST_F(MessagesTest, SegnalaErroreLogsInDeliveredRunsAndShowsOnlyWithBoxFlag)
{
    // The flags of this call ask for a log line and no box; those of the second call ask for a box
    // and no line. The line is written without a development run, unlike with AggiornaLog.
    SegnalaErrore(QStringLiteral("Step Response is running"), kMsgExclamation, QString(), true, false, false);
    EXPECT_TRUE(MsgBoxTest::Log().empty());
    const QStringList lines = LogLines();
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral(" Step Response is running")));

    SegnalaErrore(QStringLiteral("busy"), kMsgExclamation, QStringLiteral("T"), false, true, true);
    ASSERT_EQ(MsgBoxTest::Log().size(), 1u);
    EXPECT_EQ(MsgBoxTest::Log()[0].text, QStringLiteral("busy"));
    EXPECT_EQ(MsgBoxTest::Log()[0].type, kMsgExclamation);
    EXPECT_EQ(MsgBoxTest::Log()[0].title, QStringLiteral("T"));
    // Still the one line from the first call.
    EXPECT_EQ(LogLines().size(), 1);
}

TEST(PasswordMasking, HidesTheDevicePasswordOfBothLinksOnly)
{
    // The control character that opens a request frame on the serial link.
    const QString enq(QChar(0x05));
    struct Case {
        QString in;
        QString out;
    };
    // One star replaces one hex digit, so lines keep their length. In 009C141424344 the variable
    // is 009C, the 1 marks a write and the eight digits after it are the value; in a frame the two
    // checksum digits are hidden too, since they depend on the value. In the HART lines ED is
    // command 237 and EE is 238. The reply's count 0A is ten bytes: two of status, which stay, and
    // eight of data, which are masked. Anything that does not match these forms must come back
    // unchanged.
    const std::vector<Case> cases{
        // High-speed write request as the queue logs it.
        {QStringLiteral("ERROR : CMD 009C141424344 156 FAILED IN OUT [ MAX RETRY 1 ]"),
         QStringLiteral("ERROR : CMD 009C1******** 156 FAILED IN OUT [ MAX RETRY 1 ]")},
        // A framed request: value and checksum.
        {enq + QStringLiteral("009D14546474841\r"), enq + QStringLiteral("009D1**********\r")},
        // A reply frame.
        {QStringLiteral("ERROR : CMD $009C41424344A1# FAILED IN INP"),
         QStringLiteral("ERROR : CMD $009C**********# FAILED IN INP")},
        // A read carries no value.
        {QStringLiteral("CMD 009C0 156"), QStringLiteral("CMD 009C0 156")},
        // Other variables, and 009C inside another number, stay.
        {QStringLiteral("CMD 00A014142434"), QStringLiteral("CMD 00A014142434")},
        {QStringLiteral("CMD 1009C14142434"), QStringLiteral("CMD 1009C14142434")},
        // HART 237 request, long frame with preambles: data and checksum.
        {QStringLiteral("TX FF FF FF FF FF 82 A6 12 34 56 78 ED 08 41 42 43 44 45 46 47 48 3C"),
         QStringLiteral("TX FF FF FF FF FF 82 A6 12 34 56 78 ED 08 ** ** ** ** ** ** ** ** **")},
        // HART 238 reply, short frame, contiguous: code and status stay.
        {QStringLiteral("RX 0680EE0A00004142434445464748"), QStringLiteral("RX 0680EE0A0000****************")},
        // Another HART command stays.
        {QStringLiteral("TX FF FF 02 80 03 00 81"), QStringLiteral("TX FF FF 02 80 03 00 81")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MascheraPassword(c.in), c.out) << c.in.toStdString();
}

TEST_F(MessagesTest, LoggedPasswordIsMasked)
{
    // Without a development run AggiornaLog would write nothing and there would be no line to
    // check.
    Sviluppo();
    AggiornaLog(QStringLiteral("ERROR : CMD 009D145464748 157 FAILED IN OUT [ MAX RETRY 1 ]"));
    const QStringList lines = LogLines();
    ASSERT_EQ(lines.size(), 1);
    EXPECT_FALSE(lines[0].contains(QStringLiteral("5464748")));
    // The eight stars cover the value only; the blank and the number after it remain readable.
    EXPECT_TRUE(lines[0].contains(QStringLiteral("009D1******** 157")));
}

TEST_F(MessagesTest, QuestionTakesQueuedAnswersAndOtherBoxesReturnAtOnce)
{
    // Answers are used in the order they were queued. When none is left a question answers No, and
    // a box that is not a question returns 0.
    MsgBoxTest::QueueAnswer(kAnswerYes);
    MsgBoxTest::QueueAnswer(kAnswerNo);
    EXPECT_EQ(MsgBoxMessage(QStringLiteral("Overwrite?"), kMsgQuestion, QString()), kAnswerYes);
    EXPECT_EQ(MsgBoxMessage(QStringLiteral("Overwrite?"), kMsgQuestion, QString()), kAnswerNo);
    EXPECT_EQ(MsgBoxMessage(QStringLiteral("No answer queued"), kMsgQuestion, QString()), kAnswerNo);
    EXPECT_EQ(MsgBoxMessage(QStringLiteral("Saved"), kMsgExclamation, QStringLiteral("Save")), 0);

    const auto& log = MsgBoxTest::Log();
    ASSERT_EQ(log.size(), 4u);
    // A question has to wait for its answer and so is modal; the plain notice in the fourth entry
    // is not.
    EXPECT_TRUE(log[0].modal);
    EXPECT_FALSE(log[3].modal);
    EXPECT_EQ(log[3].text, QStringLiteral("Saved"));
    EXPECT_EQ(log[3].title, QStringLiteral("Save"));
}

TEST_F(MessagesTest, WrongTypeDateLineInDevelopmentRunsOnly)
{
    struct Case {
        int type;
        bool development;
        bool wrong;
    };
    // Delivered first: the development run lasts to the end of the run.
    for (const Case c : {Case{64, false, false}, Case{0, false, false}, Case{64, true, true},
                         Case{0, true, true}, Case{48, true, false}, Case{16, true, false}}) {
        MsgBoxTest::Clear();
        // The mode stays on once started, so it is started only at the first development case.
        if (c.development && !InAmbienteSviluppo())
            Sviluppo();
        MsgBoxMessage(QStringLiteral("m"), c.type, QString());
        ASSERT_EQ(MsgBoxTest::Log().size(), 1u);
        // In a development run the types 64 and 0 replace the box's date line with a warning,
        // while 48 and 16 do not. A delivered run shows no such warning for 64 or 0.
        EXPECT_EQ(MsgBoxTest::Log()[0].date == QStringLiteral("Wrong message type!"), c.wrong)
            << c.type << ' ' << c.development;
    }
}

TEST_F(MessagesTest, BoxShownWhileAModalWindowIsOpenWaits)
{
    QDialog modal;
    modal.setWindowModality(Qt::ApplicationModal);
    modal.show();
    ASSERT_TRUE(WaitFor([] { return QApplication::activeModalWidget() != nullptr; }));
    // A critical box is normally not modal. An open modal window would block it from input, so
    // here it must become modal itself.
    MsgBoxMessage(QStringLiteral("m"), kMsgCritical, QString());
    modal.hide();
    ASSERT_EQ(MsgBoxTest::Log().size(), 1u);
    EXPECT_TRUE(MsgBoxTest::Log()[0].modal);
}

TEST_F(MessagesTest, MsgBoxErroreReportsTheFailureAndRestoresThePointer)
{
    // The call must remove this busy pointer, or the user would face the box with an hourglass;
    // the null check at the end proves it.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    MsgBoxErrore(QStringLiteral("SalvaGrafico"), 53, QStringLiteral("File not found"));
    ASSERT_EQ(MsgBoxTest::Log().size(), 1u);
    EXPECT_EQ(MsgBoxTest::Log()[0].text, QStringLiteral("Error 53 in Sub SalvaGrafico\nFile not found"));
    EXPECT_EQ(MsgBoxTest::Log()[0].type, kMsgExclamation);
    EXPECT_TRUE(MsgBoxTest::Log()[0].title.isEmpty());
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(MessagesTest, SystemBoxAnswersByItsButtons)
{
    // A type without button bits has only OK. With no title given, the application name is used.
    EXPECT_EQ(MsgBoxAPI(QStringLiteral("a"), kMsgExclamation), kAnswerOK);
    EXPECT_EQ(MsgBoxTest::Log().back().title, QCoreApplication::applicationName());
    MsgBoxTest::QueueAnswer(kAnswerYes);
    // In the type, 4 asks for Yes and No buttons and 32 for the question icon.
    EXPECT_EQ(MsgBoxAPI(QStringLiteral("b"), 4 + 32, QStringLiteral("T")), kAnswerYes);
    // With the queue empty the answer is the declining button: No here, and Cancel for the OK and
    // Cancel box below.
    EXPECT_EQ(MsgBoxAPI(QStringLiteral("c"), 4 + 32, QStringLiteral("T")), kAnswerNo);
    EXPECT_EQ(MsgBoxAPI(QStringLiteral("d"), 1, QStringLiteral("T")), kAnswerCancel);
}

// Runs `act` on the first message box that becomes modal.
void OnModalBox(const std::function<void(QMessageBox*)>& act)
{
    // A modal box blocks its caller in an event loop of its own, so the click must come from a
    // timer that runs inside that loop. Call this before the code that opens the box.
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, act] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            // Stopped before acting, so that the action runs once even if it lets further events
            // through.
            timer->stop();
            // The timer is still emitting its signal here and owns the running lambda, so it may
            // only be deleted later.
            timer->deleteLater();
            act(box);
        }
    });
    timer->start();
}

// Works with real boxes: recording is off, so the tests must press the buttons themselves.
class RealBoxTest : public ::testing::Test {
protected:
    void SetUp() override { MsgBoxTest::Enable(false); }
    void TearDown() override
    {
        // A box that is not modal stays open after its call returns and would otherwise be counted
        // by the next test.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<QMessageBox*>(w))
                w->hide();
    }
};

TEST_F(RealBoxTest, QuestionAnswersYesOrNoAndItsCloseBoxAnswersNo)
{
    QString shownText;
    OnModalBox([&](QMessageBox* box) {
        // The text is copied while the box is open, because the checks run only after the call has
        // returned.
        shownText = box->informativeText();
        box->button(QMessageBox::Yes)->click();
    });
    EXPECT_EQ(MsgBoxMessage(QStringLiteral("Overwrite?"), kMsgQuestion, QString()), kAnswerYes);
    EXPECT_EQ(shownText, QStringLiteral("Overwrite?"));

    OnModalBox([](QMessageBox* box) { box->button(QMessageBox::No)->click(); });
    EXPECT_EQ(MsgBoxMessage(QStringLiteral("Overwrite?"), kMsgQuestion, QString()), kAnswerNo);

    // After a Yes, closing the box by its close box must not repeat that Yes.
    OnModalBox([](QMessageBox* box) { box->button(QMessageBox::Yes)->click(); });
    ASSERT_EQ(MsgBoxMessage(QStringLiteral("q"), kMsgQuestion, QString()), kAnswerYes);
    // The earlier Yes must not be remembered: a box closed without pressing a button counts as No.
    OnModalBox([](QMessageBox* box) { box->close(); });
    EXPECT_EQ(MsgBoxMessage(QStringLiteral("q"), kMsgQuestion, QString()), kAnswerNo);
}

TEST_F(RealBoxTest, NonModalBoxReturnsAtOnceAndANewMessageReplacesIt)
{
    // Counts only visible boxes, since a hidden one can still be among the top-level widgets.
    auto visibleBoxes = [] {
        std::vector<QMessageBox*> boxes;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* b = qobject_cast<QMessageBox*>(w); b && b->isVisible())
                boxes.push_back(b);
        return boxes;
    };
    EXPECT_EQ(MsgBoxMessage(QStringLiteral("Saved"), kMsgExclamation, QStringLiteral("Save")), 0);
    auto boxes = visibleBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_FALSE(boxes[0]->isModal());
    EXPECT_EQ(boxes[0]->windowTitle(), QStringLiteral("Save"));
    EXPECT_EQ(boxes[0]->informativeText(), QStringLiteral("Saved"));
    EXPECT_EQ(boxes[0]->icon(), QMessageBox::Warning);

    // Shown while the first box is still open: the count stays at one, so the new message takes
    // its place. The leading line break in the text is kept.
    MsgBoxMessage(QStringLiteral("\nFailed"), kMsgCritical, QString());
    boxes = visibleBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0]->informativeText(), QStringLiteral("\nFailed"));
    EXPECT_EQ(boxes[0]->icon(), QMessageBox::Critical);
}

} // namespace
