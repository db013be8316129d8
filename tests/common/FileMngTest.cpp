/*
 * Checks the file name helpers against a real temporary folder holding one existing file and one
 * unused name. Message boxes are switched to a recorded mode, so a test queues its answers, calls
 * the helper and then reads the log to see which boxes were asked for. That recording is shared by
 * the whole process, so the fixture clears it before and after a test and turns it off at the end.
 */
#include "common/FileMng.h"
#include "common/Messages.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class FileMngTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure here ends the set-up and skips the test body, so no test runs with paths
        // into a folder that was not made.
        ASSERT_TRUE(dir.isValid());
        existing = dir.filePath(QStringLiteral("graph.txt"));
        QFile f(existing);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("# data\n");
        f.close();
        missing = dir.filePath(QStringLiteral("new.txt"));
        MsgBoxTest::Enable();
        MsgBoxTest::Clear();
    }
    void TearDown() override
    {
        MsgBoxTest::Clear();
        MsgBoxTest::Enable(false);
    }
    QByteArray Content(const QString& path) const
    {
        // An unreadable file and an empty one both give an empty array, so a comparison proves
        // something only against non-empty content.
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QTemporaryDir dir;
    QString existing;
    QString missing;
};

TEST_F(FileMngTest, FileEsisteOnlyForReadableFiles)
{
    EXPECT_TRUE(FileEsiste(existing));
    EXPECT_FALSE(FileEsiste(missing));
    EXPECT_FALSE(FileEsiste(dir.path()));
    EXPECT_FALSE(FileEsiste(QString()));
    EXPECT_FALSE(FileEsiste(QStringLiteral("   ")));
    EXPECT_TRUE(MsgBoxTest::Log().empty());
}

TEST_F(FileMngTest, ConfermaSovrascritturaAsksOnlyForAnExistingFile)
{
    EXPECT_TRUE(ConfermaSovrascrittura(missing));
    EXPECT_TRUE(ConfermaSovrascrittura(QStringLiteral("  ")));
    EXPECT_TRUE(MsgBoxTest::Log().empty());
    // Asking about a name must not create it.
    EXPECT_FALSE(QFile::exists(missing));

    // The answer has to be queued before the call, because the helper takes it while it runs.
    MsgBoxTest::QueueAnswer(kAnswerNo);
    EXPECT_FALSE(ConfermaSovrascrittura(existing));
    MsgBoxTest::QueueAnswer(kAnswerYes);
    EXPECT_TRUE(ConfermaSovrascrittura(existing));
    ASSERT_EQ(MsgBoxTest::Log().size(), 2u);
    EXPECT_EQ(MsgBoxTest::Log()[0].text, QStringLiteral("File already exists, overwrite?"));
    EXPECT_EQ(MsgBoxTest::Log()[0].type, kMsgQuestion);
    EXPECT_TRUE(MsgBoxTest::Log()[0].title.isEmpty());
}

TEST_F(FileMngTest, SaveCheckOfANewNameLeavesNoEmptyFileBehind)
{
    EXPECT_TRUE(VerificaFileSalvataggio(missing));
    // Trying a name by opening it for writing would create it, so nothing may remain after the
    // check.
    EXPECT_FALSE(QFile::exists(missing));
    EXPECT_TRUE(MsgBoxTest::Log().empty());
}

TEST_F(FileMngTest, SaveCheckOfAnExistingFileAsksAndLeavesItUntouched)
{
    MsgBoxTest::QueueAnswer(kAnswerNo);
    EXPECT_FALSE(VerificaFileSalvataggio(existing));
    MsgBoxTest::QueueAnswer(kAnswerYes);
    EXPECT_TRUE(VerificaFileSalvataggio(existing));
    // A Yes only permits the overwrite: the old content is still there for the caller to replace.
    EXPECT_EQ(Content(existing), QByteArray("# data\n"));
    ASSERT_EQ(MsgBoxTest::Log().size(), 2u);
    EXPECT_EQ(MsgBoxTest::Log()[0].text, QStringLiteral("File Already Exist, OverWrite?"));
    EXPECT_EQ(MsgBoxTest::Log()[0].type, kMsgQuestion);
}

TEST_F(FileMngTest, SaveCheckRefusesNamesThatCannotBeCreated)
{
    const QStringList bad{
        dir.filePath(QStringLiteral("no-such-folder/graph.txt")),
        dir.path(), // a folder's name
        QStringLiteral("/proc/ylvane-save-check.txt"), // unwritable even for root
    };
    for (const QString& path : bad) {
        // Clearing on each pass makes the size check below mean exactly one box per name.
        MsgBoxTest::Clear();
        EXPECT_FALSE(VerificaFileSalvataggio(path)) << path.toStdString();
        ASSERT_EQ(MsgBoxTest::Log().size(), 1u) << path.toStdString();
        EXPECT_EQ(MsgBoxTest::Log()[0].text, QStringLiteral("Invalid file name"));
        EXPECT_EQ(MsgBoxTest::Log()[0].type, kMsgCritical);
    }
    MsgBoxTest::Clear();
    // A blank name is refused without a box, whereas ConfermaSovrascrittura accepts one, also
    // without a box.
    EXPECT_FALSE(VerificaFileSalvataggio(QStringLiteral("  ")));
    EXPECT_TRUE(MsgBoxTest::Log().empty());
}

} // namespace
