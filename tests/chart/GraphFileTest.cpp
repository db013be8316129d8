// Graph text files of the trend window: written and read back whole, lines
// that are not points, the older format, the test type, the comparison
// graph in set 1, the chart image, and the file kinds of the open dialog.
#include "ModalSupport.h"
#include "TrendFixture.h"
#include "chart/GraphFile.h"
#include "chart/clsDataGraph.h"

#include <QBuffer>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

namespace {

// Drives the trend window's save, load, compare and image commands against files in a temporary
// folder, then checks the window's fields, its curve sets and the message log. A test puts the
// path to choose in scelta before it runs a command that opens a file dialog; utente fetches it
// through a callback, and an empty value cancels. Scrivi and Leggi handle the raw bytes on disk,
// and PuntiColore turns a curve set into a list that can be compared in one step. Window and log
// are shared by the steps of a test, so their order matters.
class GraphFileTest : public TrendTest {
protected:
    void SetUp() override
    {
        TrendTest::SetUp();
        // A fatal failure in SetUp keeps the test body from running, so no test goes on without
        // its folder.
        ASSERT_TRUE(dir.isValid());
        g->Grafico->CurveSet(0).SetStartTime(0);
        g->Grafico->CurveSet(0).SetTimeType(0);
    }
    void TearDown() override
    {
        // Hooks and the comparison set are cleared before the base TearDown, while g is still
        // usable, so that nothing a test installed stays on the window.
        g->ScriviDatiTest = nullptr;
        g->CaricaDatiTest = nullptr;
        g->Grafico->CurveSet(1).Clear();
        TrendTest::TearDown();
    }

    QString Percorso(const char* nome) const { return dir.filePath(QString::fromLatin1(nome)); }
    // The ASSERT returns from this helper only: a failed open is recorded as a failure, but the
    // calling test carries on.
    void Scrivi(const QString& path, const QByteArray& testo) const
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(testo);
    }
    // A file that can't be opened reads as empty, so checks on its content fail instead of
    // stopping the run.
    static QByteArray Leggi(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Walks the set with GetNextPoint, which starts over when primo is true and goes on from the
    // last point when it is false. Each entry pairs the eleven values of a point with its colour,
    // so one comparison covers values, colours, order and count.
    std::vector<std::pair<std::array<int32_t, 11>, uint8_t>> PuntiColore(int nSet)
    {
        std::vector<std::pair<std::array<int32_t, 11>, uint8_t>> out;
        if (g->Grafico->CurveSet(nSet).NumPunti() == 0)
            return out;
        std::array<int32_t, 11> v{};
        uint8_t c = 0;
        for (bool primo = true; g->Grafico->GetNextPoint(primo, v, c, nSet); primo = false)
            out.emplace_back(v, c);
        return out;
    }

    QTemporaryDir dir;
    QString scelta; // what the user types in the window's file dialogs (none: cancel)
    UtenteFile utente{[this] { return scelta; }};
};

// The header of a current-format file, then the given lines.
QByteArray FileCorrente(const QByteArray& resto)
{
    // The period of 20 matters to the callers: after loading they expect a TempoCampionamento of
    // 20 and a break time of twice that, 40.
    return "#YVVER 1.0\r\n#IDDEVICE= 2\r\n#ACTTYPE= 0\r\n#IDFORMAT= 1\r\n#TSAMP= 20\r\n" + resto;
}

// A full round trip: fill the window, save, check the text on disk, wipe the window, load,
// compare. The text is checked as well because a writer and a reader that share the same mistake
// would still agree with each other.
TEST_F(GraphFileTest, SavedGraphReadsBackWhole)
{
    const std::vector<std::pair<std::array<int32_t, 11>, uint8_t>> punti = {
        {{-30, 5000, 5100, 3000, 4000, 6000, -1, -32768, 0x55, 7, 291}, 0},
        {{-20, -12, 0, 1, 2, 3, 4, 5, 0, 0, 0}, 1},
        {{-10, 10000, 9999, 0, 0, 0, 0, 0, 0xF0, 46, 0}, 1},
        {{0, 1, 2, 3, 4, 5, 6, 7, 1, 1, 1}, 0},
    };
    // With the gas curve, so that every value of a sample is kept.
    General::FugitiveEmission = 1;
    g->SetFugitiveEmission();
    // AddPoint has no colour argument; a point takes the set's actual colour, so that has to be
    // set before each call.
    for (const auto& [v, c] : punti) {
        g->Grafico->CurveSet(0).SetActualColor(c);
        g->Grafico->AddPoint(v, 0);
    }
    g->Grafico->CurveSet(0).SetCurveAdvancedColor(3, 0x123456, 0x654321);
    g->m_StartDateTime = QDateTime(QDate(2024, 5, 3), QTime(14, 20, 0));
    g->m_EndDateTime = QDateTime(QDate(2024, 5, 3), QTime(14, 22, 10));
    g->m_Tag = QStringLiteral("pump 12");
    g->m_Serial = QStringLiteral("SN 0042");
    g->m_Desc = QStringLiteral("left  valve ");
    g->m_Msg = QStringLiteral("after service");
    // The notes hold lines that could upset a reader: one that begins like the end mark, one that
    // begins with a backslash, and an empty one in the middle. All three must come back as text
    // and not end the block early.
    g->m_Description = QStringLiteral("\r\nfirst\r\n#END_DESC inside\r\n\\slash\r\n\r\nlast");
    g->m_LimInf = 250;
    g->m_LimSup = 9750;
    g->m_optionInf = 2;
    g->m_optionSup = 3;
    g->SetGrafDeadBand(0, 150);

    scelta = Percorso("WX Graph a.txt");
    ASSERT_TRUE(g->SalvaGrafico(0));
    const QByteArray testo = Leggi(scelta);
    // The points lie at -30, -20, -10 and 0, so the period written is their spacing, 10.
    EXPECT_TRUE(testo.contains("\r\n#TSAMP= 10\r\n")) << "the real period of the points";
    EXPECT_TRUE(testo.contains("#END_DESC\r\n#TESTTYPE= 0\r\n#CURVECOLOR= 1 "));
    // The field order differs from the array order. Values 0 to 7 come first, then values 9 and 10
    // (7 and 291), then the colour (0), and last value 8, where 0x55 is written as 85.
    EXPECT_TRUE(testo.contains("\r\n-30  5000  5100  3000  4000  6000 -1 -32768  7  291  0  85 \r\n"))
        << "twelve fields, the status bits last";
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 1) << "no temporary file left behind";

    // Everything changed, then the file loaded back.
    g->Grafico->Clear();
    // Without this wipe, a field that the loader never touches would still hold the saved value
    // and its check would pass.
    g->m_StartDateTime = g->m_EndDateTime = QDateTime();
    g->m_Tag = g->m_Serial = g->m_Desc = g->m_Msg = g->m_Description = QString();
    g->m_LimInf = g->m_LimSup = 0;
    g->m_optionInf = g->m_optionSup = 0;
    g->SetGrafDeadBand(0, 0);
    g->Grafico->CurveSet(0).SetCurveAdvancedColor(3, 0, 0);
    g->TempoCampionamento = 10;

    EXPECT_TRUE(g->CaricaGraficoTesto(scelta, 0, 0));
    EXPECT_TRUE(MsgBoxTest::Log().empty());
    EXPECT_EQ(PuntiColore(0), punti);
    EXPECT_EQ(g->m_StartDateTime, QDateTime(QDate(2024, 5, 3), QTime(14, 20, 0)));
    EXPECT_EQ(g->m_EndDateTime, QDateTime(QDate(2024, 5, 3), QTime(14, 22, 10)));
    EXPECT_EQ(g->m_Tag, QStringLiteral("pump 12"));
    EXPECT_EQ(g->m_Serial, QStringLiteral("SN 0042"));
    EXPECT_EQ(g->m_Desc, QStringLiteral("left  valve "));
    EXPECT_EQ(g->m_Msg, QStringLiteral("after service"));
    // The empty line at the top of the notes is not kept; the one further
    // on is.
    EXPECT_EQ(g->m_Description, QStringLiteral("first\r\n#END_DESC inside\r\n\\slash\r\n\r\nlast"));
    EXPECT_FLOAT_EQ(g->m_LimInf, 250);
    EXPECT_FLOAT_EQ(g->m_LimSup, 9750);
    EXPECT_EQ(g->m_optionInf, 2);
    EXPECT_EQ(g->m_optionSup, 3);
    EXPECT_FLOAT_EQ(g->GetGrafDeadBand(0), 150);
    EXPECT_EQ(g->Grafico->CurveSet(0).CurveColor(3), 0x123456u);
    EXPECT_EQ(g->Grafico->CurveSet(0).CurveColor2(3), 0x654321u);
    EXPECT_EQ(g->TempoCampionamento, 10);
    // The break time is twice the period of the file, 2 * 10.
    EXPECT_EQ(g->Grafico->CurveSet(0).BreakTime(), 20);
    EXPECT_EQ(g->m_GrafTestType, 0);
    // The gas curve switch is a global, so it is put back and the window told of it, or later
    // tests would run with the extra curve.
    General::FugitiveEmission = 0;
    g->SetFugitiveEmission();
}

TEST_F(GraphFileTest, LinesThatAreNotPointsAreSkipped)
{
    scelta = Percorso("hostile.txt");
    // Four of these lines are points: times 0, -50, 60 and 70. A point needs eleven fields, with
    // the status bits as an optional twelfth, so the line at 20 (ten fields) and the one at 40
    // (thirteen) drop out. The line at 10 has a field that is no number, and 256 at 30 doesn't fit
    // the 8-bit colour. Times may go backwards, tabs separate as well as blanks do, and the last
    // line needs no line end.
    Scrivi(scelta, FileCorrente("#TAG= pump 12 \r\n"
                                "#OPTINF= 99999\r\n"
                                "#CURVECOLOR= 2 255\r\n"
                                " 0  100  200  1  2  3  4  5  6  7  0 \r\n"
                                "\r\n"
                                "   \r\n"
                                " 10  x  200  1  2  3  4  5  6  7  0 \r\n"
                                " 20  100  200  1  2  3  4  5  6  7 \r\n"
                                " 30  100  200  1  2  3  4  5  6  7  256 \r\n"
                                " 40  100  200  1  2  3  4  5  6  7  0  0  9 \r\n"
                                "-50  300  400  1  2  3  4  5  6  7  1 \r\n"
                                "\t60\t500 600 1 2 3 4 5 6 7 0 3\r\n" +
                                QByteArray(20000, '9') + "\r\n"
                                " 70  700  800  1  2  3  4  5  6  7  0 "));
    // A value other than zero, so that the check below can tell "left alone" from "reset".
    g->m_optionInf = 1;
    const uint32_t colore2 = g->Grafico->CurveSet(0).CurveColor(2);
    // Skipped lines don't make the load fail: it returns true and reports them in one message.
    EXPECT_TRUE(g->CaricaGraficoTesto(scelta, 0, 0));
    const auto p = PuntiColore(0);
    ASSERT_EQ(p.size(), 4u) << "no shifted fields, no copies of the point before";
    EXPECT_EQ(p[0].first[0], 0);
    EXPECT_EQ(p[1].first[0], -50);
    EXPECT_EQ(p[1].first[1], 300);
    EXPECT_EQ(p[1].second, 1);
    EXPECT_EQ(p[2].first[1], 500);
    // The twelfth field lands in value 8, as in the saved format.
    EXPECT_EQ(p[2].first[8], 3);
    EXPECT_EQ(p[3].first[1], 700);
    EXPECT_EQ(g->m_Tag, QStringLiteral("pump 12 ")) << "a key keeps the rest of its line";
    EXPECT_EQ(g->m_optionInf, 1) << "a value too large for its field is not taken";
    // The colour line names curve 2 but gives one colour where two are needed, so the curve keeps
    // the colour it had.
    EXPECT_EQ(g->Grafico->CurveSet(0).CurveColor(2), colore2);
    EXPECT_EQ(g->TempoCampionamento, 20);
    EXPECT_EQ(g->Grafico->CurveSet(0).BreakTime(), 40);
    // The user is told which file had lines that are not points.
    ASSERT_EQ(MsgBoxTest::Log().size(), 1u);
    EXPECT_TRUE(MsgBoxTest::Log()[0].text.startsWith(QStringLiteral("File ") + scelta + QStringLiteral(": ")))
        << MsgBoxTest::Log()[0].text.toStdString();
    EXPECT_TRUE(MsgBoxTest::Log()[0].text.contains(QStringLiteral("lines are not graph points, the first is line ")))
        << MsgBoxTest::Log()[0].text.toStdString();
}

TEST_F(GraphFileTest, OlderFormatAndMissingFile)
{
    scelta = Percorso("old.txt");
    // There are no # keys here. The first column is passed over, then come the time and the
    // values, with the first two swapped: "a 10 200 100" gives time 10, value 1 = 100 and value 2
    // = 200. In the last line the leading blank stands for an empty first column, so its time is
    // 40.
    Scrivi(scelta, "WX2 graph\r\n"
                   "a 10 200 100 1 2 3 4 5 extra\r\n"
                   "a 20 x 100 1 2 3 4 5 extra\r\n"
                   "a 30 400 300 1 2 3\r\n"
                   " 40 600 500 1 2 3 4 5 9\r\n");
    g->m_Tag = QStringLiteral("kept");
    // The result is false even though two points are loaded, so for this format it can't be read
    // as "nothing loaded".
    EXPECT_FALSE(g->CaricaGraficoTesto(scelta, 0, 0));
    const auto p = PuntiColore(0);
    ASSERT_EQ(p.size(), 2u);
    const std::array<int32_t, 11> primo = {10, 100, 200, 1, 2, 3, 4, 5, 0, 0, 0};
    EXPECT_EQ(p[0].first, primo);
    EXPECT_EQ(p[1].first[1], 500);
    EXPECT_EQ(g->m_Tag, QStringLiteral("kept"));
    ASSERT_EQ(MsgBoxTest::Log().size(), 1u);
    EXPECT_EQ(MsgBoxTest::Log()[0].text, QStringLiteral("File ") + scelta
                                             + QStringLiteral(": 2 lines are not graph points, the first is line 3; "
                                                              "they were skipped."));

    // Emptied so that the single entry expected next can come only from the missing file.
    MsgBoxTest::Clear();
    EXPECT_FALSE(g->CaricaGraficoTesto(Percorso("none.txt"), 0, 0));
    ASSERT_EQ(MsgBoxTest::Log().size(), 1u);
    EXPECT_EQ(MsgBoxTest::Log().back().text, QStringLiteral("File ") + Percorso("none.txt") + QStringLiteral(" Not exists"));
}

TEST_F(GraphFileTest, AnotherTestTypeIsRefusedWithAMessage)
{
    g->Grafico->AddPoint(std::array<int32_t, 11>{1, 2, 3, 4, 5, 6, 7, 8, 0, 0, 0}, 0);
    scelta = Percorso("graph.txt");
    ASSERT_TRUE(g->SalvaGrafico(0));
    g->m_GrafTestType = 0;
    // The last argument is the test type wanted. The file was saved as type 0, so asking for type
    // 1 is refused, and set 0 ends up empty, without even the point that was there before.
    EXPECT_FALSE(g->CaricaGraficoTesto(scelta, 0, 1));
    EXPECT_EQ(g->Grafico->CurveSet(0).NumPunti(), 0);
    ASSERT_EQ(MsgBoxTest::Log().size(), 1u);
    EXPECT_TRUE(MsgBoxTest::Log().back().text.contains(QStringLiteral("Step Response")));

    // A test's own block: written by the test window and found again.
    g->ScriviDatiTest = [](int32_t tipo, QTextStream& out) { out << "#TESTTYPE= " << tipo << "\r\n#STEPS= 3\r\n"; };
    // This hook reads its stream to the end, yet the load below must still find the point. The key
    // is ten characters long, hence mid(10); a file without it gives 0.
    g->CaricaDatiTest = [](int32_t, QTextStream& in) {
        int32_t t = 0;
        while (!in.atEnd()) {
            const QString l = in.readLine();
            if (l.startsWith(QStringLiteral("#TESTTYPE=")))
                t = l.mid(10).trimmed().toInt();
        }
        return t;
    };
    g->Grafico->AddPoint(std::array<int32_t, 11>{1, 2, 3, 4, 5, 6, 7, 8, 0, 0, 0}, 0);
    scelta = Percorso("step.txt");
    ASSERT_TRUE(g->SalvaGrafico(1));
    // The hook's block stands where the plain "#TESTTYPE= 0" line goes in an ordinary save,
    // between the notes and the colours.
    EXPECT_TRUE(Leggi(scelta).contains("#END_DESC\r\n#TESTTYPE= 1\r\n#STEPS= 3\r\n#CURVECOLOR"));
    EXPECT_TRUE(g->CaricaGraficoTesto(scelta, 0, 1));
    EXPECT_EQ(g->m_GrafTestType, 1);
    EXPECT_EQ(g->Grafico->CurveSet(0).NumPunti(), 1);
    EXPECT_TRUE(g->CaricaGraficoTesto(scelta, 0, 0)) << "the graph menu loads a test file's points";
    // The type follows the request and not the file, which says 1.
    EXPECT_EQ(g->m_GrafTestType, 0);
}

TEST_F(GraphFileTest, ComparisonGoesIntoSetOneAndLeavesSetZeroAlone)
{
    scelta = Percorso("other.txt");
    // Nearly every setting here differs from the one given to set 0 below, so a value that leaks
    // into the window's own fields shows up.
    Scrivi(scelta, FileCorrente("#SDATE= 45000.5\r\n#EDATE= 45000.6\r\n#TAG= other\r\n#SERIAL= S2\r\n"
                                "#START_DESC\r\nother notes\r\n#END_DESC\r\n#TESTTYPE= 0\r\n"
                                "#CURVECOLOR= 1 111 222\r\n#DEADBAND= 3.00\r\n#LIMINF= 20.00\r\n#LIMSUP= 80.00\r\n"
                                "#OPTINF= 1\r\n#OPTSUP= 1\r\n"
                                " 0  100  200  1  2  3  4  5  6  7  0 \r\n 10  110  210  1  2  3  4  5  6  7  0 \r\n"));
    g->Grafico->AddPoint(std::array<int32_t, 11>{5, 50, 60, 1, 2, 3, 4, 5, 0, 0, 0}, 0);
    const QDateTime inizio(QDate(2025, 1, 2), QTime(3, 4, 5));
    g->m_StartDateTime = inizio;
    g->m_EndDateTime = QDateTime();
    g->m_Tag = QStringLiteral("mine");
    g->m_Serial = QStringLiteral("S1");
    g->m_Description = QStringLiteral("my notes");
    g->m_LimInf = 500;
    g->m_LimSup = 9500;
    g->m_optionInf = 2;
    g->m_optionSup = 0;
    g->SetGrafDeadBand(0, 100);
    g->Grafico->CurveSet(0).SetCurveAdvancedColor(1, 0xABCDEF, 0x010203);
    const auto prima = PuntiColore(0);

    g->MnuGraphCompare_Click();

    EXPECT_TRUE(MsgBoxTest::Log().empty());
    EXPECT_EQ(PuntiColore(0), prima);
    EXPECT_EQ(g->m_StartDateTime, inizio);
    // The end date was invalid before the compare and must stay so, although the file has an
    // #EDATE.
    EXPECT_FALSE(g->m_EndDateTime.isValid());
    EXPECT_EQ(g->m_Tag, QStringLiteral("mine"));
    EXPECT_EQ(g->m_Serial, QStringLiteral("S1"));
    EXPECT_EQ(g->m_Description, QStringLiteral("my notes"));
    EXPECT_FLOAT_EQ(g->m_LimInf, 500);
    EXPECT_FLOAT_EQ(g->m_LimSup, 9500);
    EXPECT_EQ(g->m_optionInf, 2);
    EXPECT_EQ(g->m_optionSup, 0);
    EXPECT_FLOAT_EQ(g->GetGrafDeadBand(0), 100);
    EXPECT_EQ(g->Grafico->CurveSet(0).CurveColor(1), 0xABCDEFu);
    EXPECT_EQ(g->Grafico->CurveSet(0).CurveColor2(1), 0x010203u);

    clsDataGraph& s1 = g->Grafico->CurveSet(1);
    EXPECT_EQ(PuntiColore(1).size(), 2u);
    EXPECT_EQ(s1.TimeOffset(), 100);
    EXPECT_EQ(s1.CurveColor(1), 111u);
    // The file holds the dead band in hundredths of the window's unit: 3.00 becomes 300.
    EXPECT_FLOAT_EQ(g->GetGrafDeadBand(1), 300);

    // Cancelled: set 1 empty, with set 0's settings and the offset.
    scelta.clear();
    g->MnuGraphCompare_Click();
    // The two points of the earlier comparison are gone, so a cancelled choice also clears what
    // was shown before.
    EXPECT_EQ(s1.NumPunti(), 0);
    EXPECT_EQ(s1.TimeOffset(), 100);
    EXPECT_EQ(s1.NumCurve(), g->Grafico->CurveSet(0).NumCurve());
    EXPECT_EQ(s1.CurveColor(1), 0xABCDEFu);
}

TEST_F(GraphFileTest, ChartImageIsABitmapAndAFailureIsReported)
{
    scelta = Percorso("chart.bmp");
    g->SalvaImmagine();
    QImage img;
    ASSERT_TRUE(img.load(scelta, "BMP"));
    // The saved picture has the size of the chart's own image, with no scaling.
    EXPECT_EQ(img.size(), g->PicCrv->image().size());
    EXPECT_TRUE(MsgBoxTest::Log().empty());

    scelta.clear();
    g->SalvaImmagine();
    EXPECT_TRUE(MsgBoxTest::Log().empty()) << "cancelled: nothing written, nothing said";

    // The folder "missing" does not exist and isn't created, so the write fails. The log was empty
    // up to here, so the one entry belongs to this step.
    scelta = Percorso("missing/chart.bmp");
    g->SalvaImmagine();
    ASSERT_EQ(MsgBoxTest::Log().size(), 1u);
    EXPECT_EQ(MsgBoxTest::Log().back().type, 16);
    EXPECT_FALSE(QFile::exists(scelta));
}

// Saving the chart over an existing picture: the save dialog asks first,
// and only "Yes" replaces it.
TEST_F(TrendTest, ChartImageReplacesAnExistingFileOnlyWhenTheUserSaysYes)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("chart.bmp"));
    for (const bool si : {false, true}) {
        SCOPED_TRACE(si ? "Yes" : "No");
        {
            // The inner block closes the file before the dialog opens, so the text is on disk by
            // then. It is no bitmap, which is how the load at the end tells an untouched file from
            // a replaced one.
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("an earlier picture");
        }
        int dialoghi = 0;
        QStringList domande;
        UtenteModale utente([&](QWidget* w) {
            if (auto* d = qobject_cast<QFileDialog*>(w)) {
                // After "No" the dialog stands open again: the user cancels.
                // Answered from the dialog's own loop, so that the question
                // it asks meanwhile is answered too.
                const QString nome = dialoghi++ == 0 ? dir.filePath(QStringLiteral("chart")) : QString();
                // The name is captured by value because the local is gone when the timer fires;
                // with d as context, the call is dropped if the dialog is destroyed first.
                QTimer::singleShot(0, d, [d, nome] { ScriviNomeFile(*d, nome); });
            } else if (auto* q = qobject_cast<QMessageBox*>(w)) {
                domande << q->text();
                q->button(si ? QMessageBox::Yes : QMessageBox::No)->click();
            } else {
                ADD_FAILURE() << "unexpected modal window: " << qPrintable(w->windowTitle());
                // A window left open would keep trigger() below from returning.
                ChiudiFinestra(w);
            }
        });
        ASSERT_NE(g->MnuSaveGraf, nullptr);
        g->MnuSaveGraf->trigger(); // File > Save Image
        ASSERT_EQ(domande.size(), 1);
        // The name typed was "chart", so the extension is added before the check for an existing
        // file.
        EXPECT_TRUE(domande.front().contains(QStringLiteral("chart.bmp"))) << qPrintable(domande.front());
        QImage img;
        EXPECT_EQ(img.load(path, "BMP"), si);
        EXPECT_TRUE(MsgBoxTest::Log().empty());
    }
}

// Case doesn't matter, and kind 2 needs an E with two digits: "E00" and "e12" match, "e1" does
// not. An unknown extension gives 0 but still hands back the path.
TEST_F(GraphFileTest, FileKindsByExtension)
{
    // The open dialog takes only files that exist.
    const std::pair<const char*, int32_t> casi[] = {
        {"day.BIN", 1}, {"snap.E00", 2}, {"g.txt", 3}, {"g.csv", 0}, {"e.e1", 0}, {"s.e12", 2},
    };
    for (const auto& [nome, tipo] : casi) {
        scelta = Percorso(nome);
        Scrivi(scelta, "x");
        QString n;
        EXPECT_EQ(g->ScegliFile(n, 0), tipo) << nome;
        EXPECT_EQ(n, scelta);
    }
    scelta.clear();
    QString n = QStringLiteral("kept");
    // Cancelling also gives 0, so only the untouched name tells it from an unknown kind.
    EXPECT_EQ(g->ScegliFile(n, 0), 0);
    EXPECT_EQ(n, QStringLiteral("kept"));
}

TEST(GraphFileFormat, DayNumbersAndPeriod)
{
    EXPECT_DOUBLE_EQ(GraphFile::DaData(QDateTime(QDate(1900, 1, 1), QTime(12, 0))), 2.5);
    EXPECT_EQ(GraphFile::AData(45000.25), QDateTime(QDate(2023, 3, 15), QTime(6, 0)));
    // Zero means no date, and a number too large for a date also gives an invalid one.
    EXPECT_FALSE(GraphFile::AData(0).isValid());
    EXPECT_FALSE(GraphFile::AData(1e300).isValid());
    // The jump from 20 to 500 must not count: the mean step would be 520 / 5 = 104, while the
    // usual step is 10. A single time has no step and gives 0.
    EXPECT_DOUBLE_EQ(GraphFile::PeriodoReale({0, 10, 20, 500, 510, 520}), 10);
    EXPECT_DOUBLE_EQ(GraphFile::PeriodoReale({7}), 0);

    // The probe reads to a format key beyond the tenth line, and a device
    // key only within the first ten once the format is known.
    QByteArray testo;
    for (int i = 0; i < 12; ++i)
        testo += "#X\r\n";
    testo += "#IDFORMAT= 1\r\n#IDDEVICE= 2\r\n";
    // QBuffer works on testo itself, which must therefore outlive it.
    QBuffer b(&testo);
    ASSERT_TRUE(b.open(QIODevice::ReadOnly));
    int32_t formato = 0, dispositivo = 0;
    GraphFile::LeggiFormato(b, formato, dispositivo);
    EXPECT_EQ(formato, 1);
    EXPECT_EQ(dispositivo, 0);
}

} // namespace
