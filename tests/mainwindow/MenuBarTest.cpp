// The main window's menu bar: its entries and their keys, the upload
// entries after a load by password level and service state, and the File
// and "?" commands, their dialogs answered as a user would.
#include "LoginSupport.h"
#include "ModalSupport.h"
#include "TestSupport.h"
#include "common/General.h"
#include "common/Messages.h"
#include "common/frmAbout.h"
#include "mainwindow/FrmAlertSav.h"
#include "mainwindow/frmMain.h"

#include <QAction>
#include <QFile>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Flattens a menu into one list, a separator as "-", so that a single comparison checks the texts,
// their "&" marks, their order and where the separators stand.
QStringList Voci(const QList<QAction*>& actions)
{
    QStringList v;
    for (QAction* a : actions)
        v << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return v;
}

// Each test gets a new fixture, and so a new folder and parameter file, but the main window is one
// shared instance. What a test changes in it or in General carries over unless SetUp or TearDown
// puts it back.
class MenuBar : public ::testing::Test {
protected:
    void SetUp() override
    {
        General::Reset();
        MsgBoxTest::Enable();
        MsgBoxTest::Clear();
        General::TipoAppli = 1;
        General::MCom = 0;
        General::VersioneDSP = 528;
        // The flag is up while the code itself fills and sets the combo, and down again before a
        // test acts, so that its commands do not run with an update marked as in progress.
        General::AggiornamentoInCorso = true;
        // The shared window keeps its items from test to test; adding them again would repeat the
        // entries. The index is the state the cases use: 0 Out Of Service, 1 In Service, 2 Manual.
        if (m->CmbStatoServ->count() == 0)
            m->CmbStatoServ->addItems({"Out Of Service", "In Service", "Manual"});
        m->CmbStatoServ->setCurrentIndex(0);
        General::AggiornamentoInCorso = false;
        ASSERT_TRUE(dir.isValid());
        file = dir.filePath(QStringLiteral("p.wxp"));
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // TipoAppli matches the 1 set above, so the file is accepted until a test changes
        // General::TipoAppli. The text reaches the disk when f closes at the end of SetUp, before
        // any test loads it.
        f.write("TipoAppli = 1\r\nSwYv = 1\r\nKp2P = 4.5\r\n");
    }
    void TearDown() override
    {
        frmLogin::instance()->Reset();
        MsgBoxTest::Clear();
        General::Reset();
    }
    frmMain* m = frmMain::instance();
    QTemporaryDir dir;
    QString file;
};

TEST_F(MenuBar, EntriesInTheirOrderWithOneKeyEach)
{
    const QList<QAction*> menus = m->menuBar()->actions();
    EXPECT_EQ(Voci(menus), (QStringList{"&File", "&Device", "&Password", "D&ata Recording", "&?"}));
    EXPECT_EQ(Voci(m->MnuFile->actions()),
              (QStringList{"&Load", "&Save", "&Report", "&ScreenShot Report", "-", "&Exit"}));
    EXPECT_EQ(Voci(m->MnuDevice->actions()),
              (QStringList{"D&ownload", "-", "&Upload Param", "U&pload Param+CalibData"}));
    EXPECT_EQ(Voci(m->MnuPassword->actions()), (QStringList{"&Login", "&Change"}));
    EXPECT_EQ(Voci(m->MnuDataRec->actions()), (QStringList{"Stat&us"}));
    EXPECT_EQ(Voci(m->MnuAbout->actions()), (QStringList{"&Info"}));
    // Each entry's key follows its "&" and no two entries of a menu, or two
    // menus of the bar, share one.
    auto unici = [](const QList<QAction*>& actions) {
        // A set drops duplicates, so its size equals the count only when the keys all differ. The
        // File menu as checked gives Alt+L, Alt+S, Alt+R and Alt+E: four keys for n = 4.
        QSet<QString> keys;
        int n = 0;
        for (QAction* a : actions) {
            if (a->isSeparator() || !a->isVisible())
                continue;
            const QKeySequence k = QKeySequence::mnemonic(a->text());
            EXPECT_FALSE(k.isEmpty()) << a->text().toStdString();
            keys.insert(k.toString());
            ++n;
        }
        return keys.size() == n;
    };
    // "&Save" and "&ScreenShot Report" both give Alt+S. With the second one visible the File menu
    // would count five entries but four keys, and the check would fail.
    m->MnuSShotReport->setVisible(false); // as the start-up leaves it
    EXPECT_TRUE(unici(menus));
    for (QMenu* menu : {m->MnuFile, m->MnuDevice, m->MnuPassword, m->MnuDataRec, m->MnuAbout})
        EXPECT_TRUE(unici(menu->actions())) << menu->title().toStdString();
    EXPECT_EQ(QKeySequence::mnemonic(m->mnuUploadCompleto->text()), QKeySequence(Qt::ALT | Qt::Key_P));
}

TEST_F(MenuBar, ALoadEnablesTheUploadEntriesByLevelAndServiceState)
{
    // Each row gives the level and state before the load, then whether the upload entries are
    // enabled and whether the complete one is visible. Level 2 in state 1 shows both but enables
    // neither; level 1 in state 2 enables the plain one only.
    struct Caso {
        int livello, stato;
        bool abilitato, completoVisibile;
    } casi[] = {
        {0, 0, false, false}, {1, 0, true, false}, {2, 0, true, true}, {2, 1, false, true}, {1, 2, true, false},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(testing::Message() << "level " << c.livello << " state " << c.stato);
        // The previous pass left 2 here, from its load. Back at 1, the check before the load holds
        // in every row, so an entry found enabled afterwards was enabled by the load.
        General::OrigineDati = 1;
        ASSERT_TRUE(Accedi(c.livello));
        General::AggiornamentoInCorso = true;
        m->CmbStatoServ->setCurrentIndex(c.stato);
        General::AggiornamentoInCorso = false;
        m->BloccaControlliCorrenti();
        EXPECT_FALSE(m->mnuUpload->isEnabled()); // data from the device
        // Started here so that finding it inactive after the load proves that the load stopped it.
        m->TimerSlowRef->start();
        UtenteFile utente({file});
        m->MnuLoad->trigger();
        // One element means one file dialog, and false that it was an open dialog; the save test
        // expects true for each of its own.
        EXPECT_EQ(utente.Salva, QList<bool>{false});
        EXPECT_EQ(General::OrigineDati, 2);
        EXPECT_EQ(m->TKp2P->text(), QStringLiteral("4.5"));
        EXPECT_FALSE(m->TimerSlowRef->isActive());
        EXPECT_EQ(m->mnuUpload->isEnabled(), c.abilitato);
        EXPECT_TRUE(m->mnuUpload->isVisible());
        EXPECT_EQ(m->mnuUploadCompleto->isVisible(), c.completoVisibile);
        if (c.completoVisibile) { // a hidden entry cannot be triggered at all
            EXPECT_EQ(m->mnuUploadCompleto->isEnabled(), c.abilitato);
        }
    }
}

TEST_F(MenuBar, CancelledLoadAndRefusedLoadChangeNothing)
{
    m->TKp2P->setText(QStringLiteral("1.5"));
    UtenteFile utente({QString(), file}); // cancelled, then the file
    m->MnuLoad->trigger();
    EXPECT_EQ(m->TKp2P->text(), QStringLiteral("1.5"));
    EXPECT_EQ(General::OrigineDati, 1);

    // The same file, with its TipoAppli = 1, no longer matches the program, so this second load is
    // refused after the file is chosen.
    General::TipoAppli = 2;
    m->MnuLoad->trigger();
    // Both answers were used up, so the refusal came from the file and not from a dialog that
    // never opened.
    EXPECT_TRUE(utente.Restanti().isEmpty());
    EXPECT_EQ(m->TKp2P->text(), QStringLiteral("1.5"));
    EXPECT_EQ(General::OrigineDati, 1);
    // One message for the two loads: the cancelled one says nothing. The size is asserted because
    // front() needs an element.
    ASSERT_EQ(MsgBoxTest::Log().size(), 1u);
    EXPECT_EQ(MsgBoxTest::Log().front().text, QStringLiteral("File Not Compatible"));
}

TEST_F(MenuBar, SaveAsksFirstAndWritesOnlyWhenAskedTo)
{
    QSignalSpy download(m->MnuDownload, &QAction::triggered);
    int dialoghi = 0;
    const QString nuovo = dir.filePath(QStringLiteral("new.wxp"));
    // The function is called for each file dialog, so dialoghi tells a save that stopped at the
    // alert from one that went on to ask for a name.
    UtenteFile utente([&] {
        ++dialoghi;
        return nuovo;
    });
    // "Download": the read-back starts, nothing is written.
    MsgBoxTest::QueueAnswer(FrmAlertSav::kRispostaDownload);
    m->MnuSave->trigger();
    EXPECT_EQ(download.count(), 1);
    EXPECT_EQ(dialoghi, 0);
    EXPECT_EQ(MsgBoxTest::Log().front().text, QStringLiteral("Be sure to have downloaded current parameters !"));
    // Closed: nothing at all.
    MsgBoxTest::QueueAnswer(0);
    m->MnuSave->trigger();
    EXPECT_EQ(dialoghi, 0);
    EXPECT_EQ(FrmAlertSav::instance()->FlagSave, 0);
    EXPECT_EQ(FrmAlertSav::instance()->FlagDownload, 0);
    // "Save": the file is written.
    MsgBoxTest::QueueAnswer(FrmAlertSav::kRispostaSave);
    m->MnuSave->trigger();
    EXPECT_EQ(dialoghi, 1);
    EXPECT_TRUE(QFile::exists(nuovo));
    // An existing file is overwritten only after Yes.
    QFile f(nuovo);
    // WriteOnly truncates, so the file holds just "mine" and any later write by the program would
    // show.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("mine");
    f.close();
    MsgBoxTest::Clear();
    MsgBoxTest::QueueAnswer(FrmAlertSav::kRispostaSave);
    // The answers are taken in the order queued: Save for the alert, then No for the overwrite
    // question.
    MsgBoxTest::QueueAnswer(kAnswerNo);
    m->MnuSave->trigger();
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("mine"));
    f.close();
    EXPECT_EQ(MsgBoxTest::Log().back().text, QStringLiteral("File already exists, overwrite?"));
    EXPECT_EQ(download.count(), 1);
    // Two dialogs for four saves: the Download and closed alerts opened none, and the refused
    // overwrite still asked for its name first.
    EXPECT_EQ(utente.Salva, (QList<bool>{true, true})) << "save dialogs only";
}

TEST_F(MenuBar, SaveAddsTheFiltersSuffixToANameTypedWithoutOne)
{
    // The name is typed into the save dialog itself, as the user does.
    struct Caso {
        const char* digitato;
        const char* scritto;
    };
    // A name with a dot already has a suffix and stays as typed, even when it is not the filter's:
    // "conf.v2" is kept, while "conf" becomes "conf.wxp".
    const Caso casi[] = {{"conf", "conf.wxp"}, {"conf.v2", "conf.v2"}, {"other.wxp", "other.wxp"}};
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.digitato);
        MsgBoxTest::QueueAnswer(FrmAlertSav::kRispostaSave);
        UtenteFile utente({dir.filePath(QString::fromLatin1(c.digitato))});
        m->MnuSave->trigger();
        EXPECT_TRUE(QFile::exists(dir.filePath(QString::fromLatin1(c.scritto))));
    }
    // The folder is new for this test, so a file found under one of these names could only come
    // from the saves above.
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("conf"))));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("conf.v2.wxp"))));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("other.wxp.wxp"))));
}

TEST_F(MenuBar, InfoAndDataRecordingOpenTheirWindowsModally)
{
    UtenteModale utente(GuardaEChiude([](QWidget*) {}));
    m->MnuInfo->trigger();
    m->MnuStatusRec->trigger();
    EXPECT_EQ(utente.Aperte, (QStringList{"Info", "Data Recording"}));
}

TEST_F(MenuBar, InfoShowsTheProgramsTitleInItsTitleLabel)
{
    const QString keep = General::TitoloApplicazione;
    General::TitoloApplicazione = QStringLiteral("Korbane Ylvane 5.30");
    QString shown;
    {
        // The label is read while the window is open, so the check is on what the user sees and
        // not on what the shared instance holds later.
        UtenteModale utente(GuardaEChiude([&shown](QWidget*) { shown = frmAbout::instance()->LbTitle->text(); }));
        m->MnuInfo->trigger();
    }
    // Put back before the checks, so that a failed one cannot leave the test's title behind.
    General::TitoloApplicazione = keep;
    EXPECT_EQ(frmAbout::instance()->LbTitle->objectName(), QStringLiteral("LbTitle"));
    EXPECT_EQ(shown, QStringLiteral("Korbane Ylvane 5.30"));
    EXPECT_TRUE(frmAbout::instance()->isAncestorOf(frmAbout::instance()->LbTitle));
}

} // namespace
