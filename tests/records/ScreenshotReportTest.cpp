// The screenshot report: one picture per window and visible tab it lists,
// taken from the windows themselves; the clipboard and the tabs shown are
// left as they were.
#include "UnrtfReader.h"
#include "advanced/FrmAdvanced.h"
#include "advanced/FrmDigOutCfg.h"
#include "advanced/FrmEVCfg.h"
#include "advanced/FrmTable.h"
#include "common/General.h"
#include "common/Messages.h"
#include "common/frmAbout.h"
#include "mainwindow/frmMain.h"
#include "mainwindow/frmOK.h"
#include "ModalSupport.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QMimeData>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

int SchedeVisibili(const QTabWidget* tabs, int primo, int ultimo)
{
    int n = 0;
    for (int i = primo; i <= ultimo; ++i)
        n += tabs->isTabVisible(i) ? 1 : 0;
    return n;
}

class ScreenshotReport : public ::testing::Test {
protected:
    void SetUp() override
    {
        General::Reset();
        MsgBoxTest::Enable();
        MsgBoxTest::Clear();
        General::TipoAppli = 1;
        General::MCom = 0;
        General::NomeTipoAppli = QStringLiteral("PNEUMATIC");
        path = dir.filePath(QStringLiteral("shots.rtf"));
        risposta = path;
    }
    void TearDown() override
    {
        // The report shows each window it pictures: none stays open for the
        // next test.
        for (QWidget* w : QApplication::topLevelWidgets())
            w->hide();
        frmOK::instance()->hide();
        m->hide();
        General::Reset();
        MsgBoxTest::Clear();
    }

    frmMain* m = frmMain::instance();
    QTemporaryDir dir;
    QString path;
    QString risposta; // what the user types in the report's save dialog (none: cancel)
    // Only the save dialog is answered: the windows the report pictures are
    // shown by the report itself.
    UtenteModale utente{[this](QWidget* w) {
        if (auto* d = qobject_cast<QFileDialog*>(w))
            ScriviNomeFile(*d, risposta);
    }};
};

TEST_F(ScreenshotReport, OnePicturePerListedWindowAndVisibleTabClipboardAndTabsUntouched)
{
    m->show();
    // A hidden tab gives no picture.
    const bool visibileSetup = m->SSTab1->isTabVisible(1);
    m->SSTab1->setTabVisible(1, false);
    m->SSTab1->setCurrentIndex(0);
    m->SSTabMain->setCurrentIndex(2);
    FrmAdvanced* adv = FrmAdvanced::instance();
    const int advMostrata = adv->SSTab1->currentIndex();
    QGuiApplication::clipboard()->setText(QStringLiteral("the user's own text"));

    const int attese = 1 + SchedeVisibili(m->SSTab1, 0, m->SSTab1->count() - 1) +
                       SchedeVisibili(m->SSTabMain, 1, m->SSTabMain->count() - 1) + 3 +
                       SchedeVisibili(adv->SSTab1, 0, adv->SSTab1->count() - 2);
    m->MnuSShotReport_Click();
    m->SSTab1->setTabVisible(1, visibileSetup);

    EXPECT_TRUE(MsgBoxTest::Log().empty());
    EXPECT_EQ(frmOK::instance()->LblStato->text(), QStringLiteral("Report ok"));
    const UnrtfLettura r = LeggiConUnrtf(path);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.immagini, attese);
    EXPECT_TRUE(r.testo.contains(QStringLiteral("Report"))) << qPrintable(r.testo);
    EXPECT_TRUE(r.testo.contains(QStringLiteral("Date: "))) << qPrintable(r.testo);

    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("the user's own text"));
    EXPECT_EQ(m->SSTab1->currentIndex(), 0);
    EXPECT_EQ(m->SSTabMain->currentIndex(), 2);
    EXPECT_EQ(adv->SSTab1->currentIndex(), advMostrata);
    EXPECT_EQ(adv->windowTitle(), QStringLiteral("Korbane (PNEUMATIC)"));
    for (QWidget* w : std::initializer_list<QWidget*>{frmAbout::instance(), FrmTable::instance(), FrmEVCfg::instance(),
                                                      FrmDigOutCfg::instance(), adv})
        EXPECT_FALSE(w->isVisible()) << qPrintable(w->windowTitle());
}

TEST_F(ScreenshotReport, CancelOrRefusedOverwriteShowsNoWindowAndWritesNothing)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("previous");
    f.close();
    risposta = QString(); // cancelled
    m->MnuSShotReport_Click();
    risposta = path;
    MsgBoxTest::QueueAnswer(kAnswerNo);
    m->MnuSShotReport_Click();
    ASSERT_EQ(MsgBoxTest::Log().size(), 1u);
    EXPECT_EQ(MsgBoxTest::Log()[0].text, QStringLiteral("File already exists, overwrite?"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("previous"));
    EXPECT_FALSE(frmAbout::instance()->isVisible());
    EXPECT_FALSE(frmOK::instance()->isVisible());

    // A name in a folder that does not exist: the reason, and no file.
    risposta = dir.filePath(QStringLiteral("none/shots.rtf"));
    m->MnuSShotReport_Click();
    ASSERT_EQ(MsgBoxTest::Log().size(), 2u);
    EXPECT_TRUE(MsgBoxTest::Log()[1].text.startsWith(
        QStringLiteral("Error 75 in Sub 'MnuSShotReport_Click'\nCannot write shots.rtf")))
        << MsgBoxTest::Log()[1].text.toStdString();
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("none/shots.rtf"))));
}

} // namespace
