// The analysis help viewer: which file it shows and the shipped help text.
#include "diagnostics/FrmLegenda.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// Returns void because a fatal gtest assertion needs it; a failure leaves this helper only, not
// the calling test. The file is closed when `f` goes out of scope, so its content is on disk
// before a window reads it.
void Scrivi(const QString& path, const QByteArray& testo)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(testo);
}
} // namespace

// Each stage builds a new window, whose box is already filled on construction. The .rrr file stays
// in place when the .rtf is added, so the last stage proves that .rtf wins.
TEST(FrmLegenda, ShowsRtfThenRrrThenNothing)
{
    QTemporaryDir dir;
    FrmLegenda::CartellaAiuto = dir.path();
    {
        FrmLegenda w;
        EXPECT_EQ(w.windowTitle(), "Analysis definitions");
        EXPECT_TRUE(w.LoadHelpFile().isEmpty());
        EXPECT_TRUE(w.RTBox->toPlainText().isEmpty()) << "neither file: an empty box";
    }
    Scrivi(dir.filePath("Help001.rrr"), "{\\rtf1 from rrr}");
    {
        FrmLegenda w;
        EXPECT_EQ(w.RTBox->toPlainText(), "from rrr");
    }
    Scrivi(dir.filePath("Help001.rtf"), "{\\rtf1 from {\\b rtf}}");
    {
        FrmLegenda w;
        EXPECT_EQ(w.RTBox->toPlainText(), "from rtf");
        EXPECT_TRUE(w.RTBox->isReadOnly());
    }
    // The folder is static and shared by every FrmLegenda, so it must not keep pointing at the
    // temporary directory.
    FrmLegenda::CartellaAiuto.clear();
}

TEST(FrmLegenda, TheShippedHelpSitsBesideTheProgram)
{
    // The build puts Help001.rtf beside its executables, as an installation
    // puts it beside the program.
    FrmLegenda::CartellaAiuto.clear();
    FrmLegenda w;
    const QString file = w.LoadHelpFile();
    // Stops here if no file was found, printing the program's folder where it was expected.
    ASSERT_FALSE(file.isEmpty()) << QCoreApplication::applicationDirPath().toStdString();
    const QString t = w.RTBox->toPlainText();
    for (const char* voce : {"Dead T", "T63", "T86", "TStep", "OverSh.", "Error", "R.Step At", "Gz"})
        EXPECT_TRUE(t.contains(QLatin1String(voce))) << voce;
    // Far smaller than the content needs: the box's width must not turn negative.
    w.resize(40, 30);
    EXPECT_GE(w.RTBox->width(), 0);
}
