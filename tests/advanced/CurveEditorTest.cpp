// The curve editor's window: mouse editing, the check before a send, the
// device values and the curve files.
#include "ModalSupport.h"
#include "TestSupport.h"
#include "advanced/FrmTable.h"
#include "common/General.h"
#include "common/Messages.h"
#include "mainwindow/frmMain.h"

#include <QAction>
#include <QDir>
#include <QMenu>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class CurveEditor : public ::testing::Test {
protected:
    void SetUp() override
    {
        QLocale::setDefault(QLocale::c());
        General::Reset();
        MsgBoxTest::Enable();
        MsgBoxTest::Clear();
        for (int i = 0; i <= 10; ++i) {
            t->TX[i]->setText(QString::number(i * 10));
            t->TY[i]->setText(QString::number(i * 10));
        }
        // A user's login out of service lets the points be moved.
        m->BloccaAttivaControlli(0, 1);
        t->PuntoSelezionato = t->PuntoRetta1 = t->PuntoRetta2 = -1;
        t->NumTeorici = 0;
        t->LbDialog->clear();
    }
    void TearDown() override
    {
        MsgBoxTest::Clear();
        MsgBoxTest::Enable(false);
        General::Reset();
    }

    QString Write(const QString& name, const QByteArray& content)
    {
        const QString path = dir.filePath(name);
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(content);
        return path;
    }

    frmMain* m = frmMain::instance();
    FrmTable* t = FrmTable::instance();
    QTemporaryDir dir;
};

TEST_F(CurveEditor, ClickWithinReachOfTwoPointsTakesTheLast)
{
    t->TX[4]->setText("31");
    t->TY[4]->setText("31");
    t->SelezionaPunto(30.5, 30.5, Qt::NoModifier);
    EXPECT_EQ(t->PuntoSelezionato, 4);
    t->SelezionaPunto(60, 20, Qt::NoModifier); // far from every point
    EXPECT_EQ(t->PuntoSelezionato, -1);
    // No login: the locking takes the mouse editing away with the boxes and
    // the File menu.
    m->BloccaAttivaControlli(0, 0);
    t->SelezionaPunto(50, 50, Qt::NoModifier);
    EXPECT_EQ(t->PuntoSelezionato, -1);
    EXPECT_FALSE(t->MnuFile->menuAction()->isEnabled());
    EXPECT_FALSE(t->CmdInvia->isEnabled());
    m->BloccaAttivaControlli(0, 1);
    EXPECT_TRUE(t->MnuFile->menuAction()->isEnabled());
    t->SelezionaPunto(50, 50, Qt::NoModifier);
    EXPECT_EQ(t->PuntoSelezionato, 5);
}

TEST_F(CurveEditor, DraggingKeepsToTheNeighboursAndTheEnds)
{
    t->SelezionaPunto(30, 30, Qt::NoModifier);
    t->MuoviMouse(5, 5, Qt::LeftButton);
    EXPECT_EQ(t->TX[3]->text(), "20.10");
    EXPECT_EQ(t->TY[3]->text(), "20.00");
    EXPECT_EQ(t->LbX->text(), "X20.10");

    t->SelezionaPunto(0, 0, Qt::NoModifier);
    t->MuoviMouse(40, 120, Qt::LeftButton); // beyond the drawing: clamped to 100
    EXPECT_EQ(t->TX[0]->text(), "0.00");
    EXPECT_EQ(t->TY[0]->text(), "100.00");
    EXPECT_EQ(t->LbY->text(), "Y100.00");

    // Moving without the button only shows the pointer.
    t->MuoviMouse(55, 44, Qt::NoButton);
    EXPECT_EQ(t->TX[5]->text(), "50");
    EXPECT_EQ(t->LbX->text(), "X55.00");
}

TEST_F(CurveEditor, ShiftClicksLayAStraightLine)
{
    t->TY[2]->setText("10");
    t->TY[6]->setText("50");
    t->SelezionaPunto(20, 10, Qt::ShiftModifier);
    EXPECT_EQ(t->PuntoRetta1, 2);
    t->SelezionaPunto(60, 50, Qt::ShiftModifier);
    EXPECT_EQ(t->TY[4]->text(), "30");
    EXPECT_EQ(t->TY[3]->text(), "20");
    EXPECT_EQ(t->PuntoRetta1, -1);
    EXPECT_EQ(t->PuntoRetta2, -1);
    // Shift with Ctrl is an ordinary click.
    t->SelezionaPunto(70, 70, Qt::ShiftModifier | Qt::ControlModifier);
    EXPECT_EQ(t->PuntoSelezionato, 7);
    EXPECT_EQ(t->PuntoRetta1, -1);
}

TEST_F(CurveEditor, DeviceIndexesOfTheValues)
{
    t->SetValPunto(0, 12.5f);
    t->SetValPunto(19, 99.999f);
    t->SetValPunto(20, 55); // the end marker has no box
    EXPECT_EQ(t->TX[1]->text(), "12.50");
    EXPECT_EQ(t->TY[10]->text(), "100.00");
    EXPECT_EQ(t->TX[0]->text(), "0");
    EXPECT_FLOAT_EQ(t->GetValPunto(8), 90);
    EXPECT_FLOAT_EQ(t->GetValPunto(9), 0);
    EXPECT_FLOAT_EQ(t->GetValPunto(20), 0);
    t->TY[3]->setText("abc");
    EXPECT_FLOAT_EQ(t->GetValPunto(12), 0);
}

TEST_F(CurveEditor, CurveIsCheckedBeforeItIsSent)
{
    General::MCom = 0;
    struct Case {
        QLineEdit* box;
        QString text;
        bool ok;
    } cases[] = {
        {t->TY[5], "100", true},
        {t->TY[5], "100.5", false},
        {t->TY[0], "-1", false},
        {t->TX[4], "50", false}, // equal to point 5
        {t->TX[4], "29", false}, // below point 3
        {t->TX[10], "95", true},
        {t->TX[10], "90", false},
    };
    for (const Case& k : cases) {
        SetUp();
        k.box->setText(k.text);
        EXPECT_EQ(t->VerificaCurva().isEmpty(), k.ok) << k.text.toStdString();
    }
    SetUp();
    t->TX[2]->setText("5");
    t->CmdInvia_Click();
    EXPECT_TRUE(t->LbDialog->text().startsWith("Not sent"));
    EXPECT_FALSE(frmMain::instance()->SendingTable);
}

TEST_F(CurveEditor, ActivationLabelsTheCurrentEnds)
{
    auto* m = frmMain::instance();
    m->TInpRangeL->setText("x");
    m->TInpRangeH->setText("");
    t->Form_Activate();
    EXPECT_FLOAT_EQ(t->CorrenteMin, 4);
    EXPECT_FLOAT_EQ(t->CorrenteMax, 20);
    m->TInpRangeL->setText("3.5");
    t->Form_Activate();
    EXPECT_FLOAT_EQ(t->CorrenteMin, 3.5f);
}

// ---- Curve files ----

TEST_F(CurveEditor, SavedCurveHasElevenLinesInPrintZones)
{
    t->TX[3]->setText("30.00");
    t->TY[3]->setText("27.25");
    t->TX[5]->setText("n/a");
    t->TY[6]->setText("");
    const QString path = dir.filePath("c.tbl");
    t->SalvaCurvaWX(path);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = f.readAll().split('\n');
    ASSERT_EQ(lines.size(), 12); // 11 lines and the empty rest after the last CR LF
    EXPECT_EQ(lines[3], "30.0          27.25\r");
    EXPECT_EQ(lines[5], QByteArray(14, ' ') + "50\r");
    EXPECT_EQ(lines[6], "60.0          \r");
    EXPECT_EQ(lines[10], "100.0         100\r");
}

TEST_F(CurveEditor, CurveFileRoundTrip)
{
    t->TX[2]->setText("21.5");
    t->TY[2]->setText("18.125");
    t->TX[0]->setText("1"); // a file may carry other ends
    const QString path = dir.filePath("r.tbl");
    t->SalvaCurvaWX(path);
    SetUp();
    t->CaricaCurvaWX(path);
    EXPECT_EQ(t->TX[2]->text(), "21.5");
    EXPECT_EQ(t->TY[2]->text(), "18.125");
    EXPECT_EQ(t->TX[0]->text(), "1");
    EXPECT_EQ(t->TY[10]->text(), "100");
    EXPECT_FALSE(General::AggiornamentoInCorso);
}

TEST_F(CurveEditor, HandWrittenCurveFiles)
{
    // Commas, several blanks and a short file: points 0..4 only.
    t->CaricaCurvaWX(Write("h.tbl", "0 0\r\n12,5     7,25\r\n 33\r\n30\r\n40 41\r\n"));
    EXPECT_EQ(t->TX[1]->text(), "12.5");
    EXPECT_EQ(t->TY[1]->text(), "7.25");
    EXPECT_EQ(t->TX[2]->text(), "0"); // a leading blank: empty first field
    EXPECT_EQ(t->TY[2]->text(), "33");
    EXPECT_EQ(t->TY[3]->text(), "0");
    EXPECT_EQ(t->TY[4]->text(), "41");
    EXPECT_EQ(t->TX[5]->text(), "50");
    EXPECT_TRUE(MsgBoxTest::Log().empty());

    // A line of twelve fields refuses the file, named with the line, and
    // nothing of it is taken.
    QByteArray bad = "1 1\r\n";
    for (int k = 0; k < 12; ++k)
        bad += "9 ";
    const QString b = Write("b.tbl", bad + "\r\n5 5\r\n");
    t->CaricaCurvaWX(b);
    EXPECT_EQ(t->TX[0]->text(), "0");
    EXPECT_EQ(t->TX[2]->text(), "0");
    ASSERT_EQ(MsgBoxTest::Log().size(), 1u);
    EXPECT_EQ(MsgBoxTest::Log()[0].text, "File " + b + " cannot be read: line 2 holds more than 11 fields.");
    EXPECT_FALSE(General::AggiornamentoInCorso);
}

TEST_F(CurveEditor, EveryLineEndReadsAlike)
{
    struct Caso {
        const char* nome;
        QByteArray fine;
    };
    const Caso casi[] = {{"CR LF", "\r\n"}, {"LF", "\n"}, {"CR", "\r"}};
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        SetUp();
        // Three points, one with an empty line before the last.
        const QByteArray testo = "1 2" + c.fine + "12,5 7.25" + c.fine + c.fine + "30 31" + c.fine;
        t->CaricaCurvaWX(Write("e.tbl", testo));
        EXPECT_EQ(t->TX[0]->text(), "1");
        EXPECT_EQ(t->TY[0]->text(), "2");
        EXPECT_EQ(t->TX[1]->text(), "12.5");
        EXPECT_EQ(t->TY[1]->text(), "7.25");
        EXPECT_EQ(t->TX[2]->text(), "0") << "an empty line is a point of zeros";
        EXPECT_EQ(t->TX[3]->text(), "30");
        EXPECT_EQ(t->TY[3]->text(), "31");
        EXPECT_EQ(t->TX[4]->text(), "40") << "points after the file's end stay";

        t->CaricaCurvaTeorica(Write("e.txt", testo));
        EXPECT_EQ(t->NumTeorici, 4);
        EXPECT_FLOAT_EQ(t->TeoricaX[1], 12.5f);
        EXPECT_FLOAT_EQ(t->TeoricaY[3], 31);
        EXPECT_TRUE(MsgBoxTest::Log().empty());
    }
}

TEST_F(CurveEditor, SaveTableWritesTheWholeFileOrSaysWhy)
{
    t->TX[1]->setText("12.5");
    t->TY[1]->setText("7.25");

    // An earlier, longer file is replaced whole, and nothing else is left
    // in its folder.
    const QString chosen = Write("s.tbl", QByteArray(2000, 'x'));
    {
        UtenteFile utente({chosen});
        t->MnuSave->trigger();
        EXPECT_EQ(utente.Salva, QList<bool>{true});
    }
    QFile f(chosen);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray scritto = f.readAll();
    EXPECT_TRUE(scritto.startsWith("0.0           0\r\n12.5          7.25\r\n20.0          20\r\n"));
    EXPECT_TRUE(scritto.endsWith("100.0         100\r\n"));
    EXPECT_EQ(scritto.count("\r\n"), 11);
    EXPECT_EQ(scritto.count('\n'), 11);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"s.tbl"});
    EXPECT_TRUE(MsgBoxTest::Log().empty());

    // A name that cannot be written is named in the message, and what
    // stands there is left alone.
    for (const QString& nome : {dir.filePath("folder.tbl"), dir.filePath("missing/c.tbl")}) {
        SCOPED_TRACE(nome.toStdString());
        MsgBoxTest::Clear();
        // The dialog opens a folder typed in it: this one appears only once
        // the name is chosen.
        UtenteModale utente(Risponde<QFileDialog>([&](QFileDialog& d) {
            ScriviNomeFile(d, nome);
            if (nome.endsWith("folder.tbl")) {
                EXPECT_TRUE(QDir(dir.path()).mkdir("folder.tbl"));
            }
        }));
        t->MnuSave->trigger();
        ASSERT_EQ(MsgBoxTest::Log().size(), 1u);
        EXPECT_TRUE(MsgBoxTest::Log()[0].text.startsWith("File " + nome + " not saved: "))
            << MsgBoxTest::Log()[0].text.toStdString();
    }
    EXPECT_TRUE(QFileInfo(dir.filePath("folder.tbl")).isDir());
    EXPECT_FALSE(QFile::exists(dir.filePath("missing/c.tbl")));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"s.tbl"});
}

// A table saved under a name typed without a suffix is written as ".tbl",
// so that "Load Table", which lists only "*.tbl", shows it; a name with a
// suffix of its own keeps it. Both dialogs are the real ones.
TEST_F(CurveEditor, ATableSavedUnderABareNameGetsTblAndIsListedByLoadTable)
{
    t->TY[4]->setText("37.5");
    UtenteSalvaERitrova utente(dir.path(), QStringLiteral("(*.tbl)"));
    QString& digitato = utente.digitato;
    QString& aperto = utente.aperto;
    const QList<QStringList>& elenchi = utente.elenchi;
    const struct {
        const char* digitato;
        const char* scritto;
    } casi[] = {{"table1", "table1.tbl"}, {"table2.txt", "table2.txt"}};
    for (const auto& c : casi) {
        SCOPED_TRACE(c.digitato);
        digitato = QString::fromLatin1(c.digitato);
        t->MnuSave->trigger();
        EXPECT_TRUE(QFile::exists(dir.filePath(QString::fromLatin1(c.scritto))));
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), (QStringList{"table1.tbl", "table2.txt"}));

    t->TY[4]->setText("0");
    aperto = dir.filePath("table1.tbl");
    t->MnuLoad->trigger();
    EXPECT_EQ(t->TY[4]->text(), "37.5");
    ASSERT_EQ(elenchi.size(), 1);
    EXPECT_TRUE(elenchi[0].contains("table1.tbl")) << elenchi[0].join(", ").toStdString();
    EXPECT_FALSE(elenchi[0].contains("table2.txt")) << elenchi[0].join(", ").toStdString();
    EXPECT_TRUE(MsgBoxTest::Log().empty());
}

TEST_F(CurveEditor, TheoreticalCurveReadsAtMost101Points)
{
    QByteArray content;
    for (int k = 0; k < 150; ++k)
        content += QByteArray::number(k) + " " + QByteArray::number(k / 2.0) + "\r\n";
    t->CaricaCurvaTeorica(Write("t.txt", content));
    EXPECT_EQ(t->NumTeorici, 101);
    EXPECT_FLOAT_EQ(t->TeoricaX[100], 100);
    EXPECT_FLOAT_EQ(t->TeoricaY[7], 3.5f);

    t->CaricaCurvaTeorica(dir.filePath("missing.txt"));
    EXPECT_EQ(t->NumTeorici, 101); // the previous curve stays
    ASSERT_EQ(MsgBoxTest::Log().size(), 1u);
    EXPECT_EQ(MsgBoxTest::Log()[0].text, "Error in Sub 'CaricaCurvaTeorica'\r\n4");
}

TEST_F(CurveEditor, MenuCommandsUseTheChosenFileAndCancelChangesNothing)
{
    // Both dialogs cancelled, then a table chosen.
    UtenteFile utente({QString(), QString(), Write("m.tbl", "0 5\r\n")});
    t->PuntoSelezionato = 3;
    t->MnuLoad->trigger();
    t->MnuTCurve->trigger();
    EXPECT_EQ(t->PuntoSelezionato, -1);
    EXPECT_EQ(t->TX[1]->text(), "10");
    EXPECT_EQ(t->NumTeorici, 0);
    EXPECT_TRUE(MsgBoxTest::Log().empty());

    t->MnuLoad->trigger();
    EXPECT_EQ(t->TY[0]->text(), "5");
    EXPECT_TRUE(utente.Restanti().isEmpty());
    EXPECT_EQ(utente.Filtri, (QStringList{"TBL Format (*.tbl)", "TXT Format (*.txt)", "TBL Format (*.tbl)"}));
    EXPECT_EQ(utente.Salva, (QList<bool>{false, false, false}));
}

} // namespace
