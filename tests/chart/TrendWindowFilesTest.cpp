#include "ChartFixture.h"
#include "ModalSupport.h"
#include "TrendFilesFixture.h"
#include "chart/FrmGraf.h"
#include "common/General.h"
#include "common/Messages.h"
#include "device/NomiImmagine.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// SetUp leaves exactly one point in curve set 0. A test that expects NumPunti() to stay 1 relies
// on this, and tests that save a graph count this point among those they expect back.
class TrendWindowFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        MsgBoxTest::Enable();
        MsgBoxTest::Clear();
        DataDef::InitNomiImmagine();
        // A loaded chart that a bad file must leave alone.
        g->CurveSet(0).Clear();
        g->SetMaxPunti(100);
        g->CurveSet(0).AddPoint(std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11});
    }
    void TearDown() override
    {
        MsgBoxTest::Clear();
    }
    QString Scrivi(const QString& name, const QByteArray& b)
    {
        const QString p = dir.filePath(name);
        QFile f(p);
        f.open(QIODevice::WriteOnly);
        f.write(b);
        // The local QFile closes as the function returns, so the bytes are on disk before a dialog
        // hands out the path. A file of the same name is truncated.
        return p;
    }

    FrmGraf* w = FrmGraf::instance();
    // The comma expression runs CopiaParametriGrafico() first, then takes the address of the chart
    // that AssicuraGrafico() returns. It uses w, so it must stay declared after it.
    clsGraph* g = (w->CopiaParametriGrafico(), &w->AssicuraGrafico());
    QTemporaryDir dir;
    QString scelto; // what the user types in the window's file dialogs
    // The lambda reads scelto when it is called, not when it is built, so a test sets scelto just
    // before the action that opens a dialog. Declared after scelto, this member is also destroyed
    // before it.
    UtenteFile utente{[this] { return scelto; }};
};

TEST_F(TrendWindowFiles, HostileFilesGiveTheirMessageAndLeaveTheChart)
{
    Parole cento;
    cento.w(0x0101);
    // One record a day for 101 different days: d runs from 0 to 100, from 1 January to 10 April
    // 2024. The file is well formed but expected to be refused.
    for (int d = 0; d < 101; ++d)
        Dati(cento, Seriale(1, 1, 2024) + 86400u * static_cast<uint32_t>(d));
    const std::vector<std::pair<QString, QByteArray>> storici{
        {QStringLiteral("days.bin"), cento.b},
        {QStringLiteral("text.csv"), QByteArray("Date;Time;ActPos\r\n01/03/2024;10:00:00;5\r\n")},
        {QStringLiteral("empty.bin"), QByteArray()},
    };
    for (const auto& [name, bytes] : storici) {
        // Emptied for each file, so that the count of one below belongs to this file alone.
        MsgBoxTest::Clear();
        scelto = Scrivi(name, bytes);
        w->MnuLoadHistory_Click();
        EXPECT_EQ(MsgBoxTest::Log().size(), 1u) << name.toStdString();
        EXPECT_EQ(g->NumPunti(), 1) << name.toStdString();
    }
    // In the first image the fourth word, where the valid image further down gives the 25 words
    // that follow, is -3. The second has 0x7FFF (32767) after its first word and then ends. The
    // third is plain text.
    const std::vector<std::pair<QString, QByteArray>> snapshot{
        {QStringLiteral("neg.E00"), Parole().ws({0x0102, 0, 0, -3, 1, 2}).b},
        {QStringLiteral("huge.E01"), Parole().ws({0x0101, 0x7FFF}).b},
        {QStringLiteral("text.E02"), QByteArray("Time;ActPos\r\n")},
    };
    for (const auto& [name, bytes] : snapshot) {
        MsgBoxTest::Clear();
        scelto = Scrivi(name, bytes);
        w->MnuLoadSnapShot_Click();
        EXPECT_EQ(MsgBoxTest::Log().size(), 1u) << name.toStdString();
        EXPECT_EQ(g->NumPunti(), 1) << name.toStdString();
    }
}

TEST_F(TrendWindowFiles, ConversionsNeverReplaceTheirInput)
{
    // A conversion writes beside its input under the suffix .csv, as D2.bin to D2.csv below. An
    // input already named .csv would therefore be its own output: each conversion must give a
    // message and leave the bytes alone.
    scelto = Scrivi(QStringLiteral("D.csv"), QByteArray("keep"));
    w->ConvertiFileStorico();
    w->ConvertiFileSnapShot();
    ASSERT_EQ(MsgBoxTest::Log().size(), 2u);
    QFile f(scelto);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("keep"));

    // An existing CSV file is replaced only after Yes.
    Parole h;
    h.w(0x0101);
    Dati(h, Seriale(1, 3, 2024), 1);
    scelto = Scrivi(QStringLiteral("D2.bin"), h.b);
    Scrivi(QStringLiteral("D2.csv"), QByteArray("old"));
    MsgBoxTest::Clear();
    // Queued before the conversion, since the question is asked and answered while
    // ConvertiFileStorico() runs.
    MsgBoxTest::QueueAnswer(kAnswerNo);
    w->ConvertiFileStorico();
    QFile c(dir.filePath(QStringLiteral("D2.csv")));
    ASSERT_TRUE(c.open(QIODevice::ReadOnly));
    EXPECT_EQ(c.readAll(), QByteArray("old"));
    // Closed so that the file can be replaced and then opened again: open() fails on a QFile that
    // is still open.
    c.close();
    MsgBoxTest::QueueAnswer(kAnswerYes);
    w->ConvertiFileStorico();
    ASSERT_TRUE(c.open(QIODevice::ReadOnly));
    // Compared with the converter's own output for the same bytes, so this checks that the file is
    // replaced, not the CSV format itself.
    EXPECT_EQ(c.readAll(), HistoryFile::Csv(h.b));
}

TEST_F(TrendWindowFiles, LargeHistoryFileOffersItsDaysAndLoadsOne)
{
    Parole h;
    h.w(0x0201);
    for (int i = 0; i < 3; ++i)
        Dati(h, Seriale(1, 3, 2024, 1, 0, i), 10);
    // Seconds 0 to 4999 after midnight end at 01:23:19, so all 5000 records fall on 2 March. With
    // the three of 1 March the file holds 5003 records on two days.
    for (int i = 0; i < 5000; ++i)
        Dati(h, Seriale(2, 3, 2024) + static_cast<uint32_t>(i), 20);
    scelto = Scrivi(QStringLiteral("big.bin"), h.b);
    w->MnuLoadHistory_Click();
    EXPECT_TRUE(MsgBoxTest::Log().empty());
    ASSERT_EQ(w->CmbDate->count(), 2);
    EXPECT_EQ(w->CmbDate->itemText(0), QStringLiteral("01-03-2024   nrec=3"));
    EXPECT_EQ(w->CmbDate->itemText(1), QStringLiteral("02-03-2024   nrec=5000"));
    EXPECT_FALSE(w->CmbDate->isHidden());
    EXPECT_FALSE(w->CmdLoadHis->isHidden());
    w->CmbDate->setCurrentIndex(0);
    w->CmdLoadHis_Click();
    EXPECT_EQ(g->NumPunti(), 3);
    // Records a second apart: a gap of three seconds is a hole.
    EXPECT_EQ(g->CurveSet(0).BreakTime(), 3);

    // Without its last three records it holds 5000: loaded whole, no day list.
    h.b.chop(3 * 44);
    scelto = Scrivi(QStringLiteral("small.bin"), h.b);
    w->MnuLoadHistory_Click();
    EXPECT_TRUE(w->CmbDate->isHidden());
    // The 3 records of 1 March and the 4997 left of 2 March load together, although SetUp passed
    // only 100 to SetMaxPunti().
    EXPECT_EQ(g->NumPunti(), 5000);
}

TEST_F(TrendWindowFiles, SnapshotImageSetsLimitsAndTrips)
{
    Parole s;
    // The last word, 25, is the number of words the loop below writes; the two must agree.
    s.ws({0x0102, 0, 100, 25});
    for (int i = 0; i < 25; ++i)
        s.w(i == 14 ? 2 : i == 16 ? 500 : i == 18 ? 150 : i == 21 ? 2 : 0);
    // The eleven values of a single point, as many as AddPoint() is given in SetUp.
    s.ws({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    scelto = Scrivi(QStringLiteral("a.E05"), s.b);
    // Both boxes start opposite to what the image is expected to set, so each has to change for
    // the test to pass.
    w->CkT[1]->setChecked(true);
    w->CkT[2]->setChecked(false);
    w->MnuLoadSnapShot_Click();
    EXPECT_TRUE(MsgBoxTest::Log().empty());
    // The chart held one point before the load too, so this count alone proves little; the start
    // time and the limits below show that the image was read.
    EXPECT_EQ(g->NumPunti(), 1);
    EXPECT_EQ(g->GetStartTime(), 100);
    EXPECT_EQ(w->m_optionInf, 2);
    EXPECT_EQ(w->m_LimInf, 500);
    EXPECT_EQ(w->GetGrafDeadBand(0), 150);
    EXPECT_FALSE(w->CkT[1]->isChecked()) << "trip 1 off";
    EXPECT_TRUE(w->CkT[2]->isChecked());
}

} // namespace

namespace {

// "Load SnapShot File" also opens graph text files, through their reader.
TEST_F(TrendWindowFiles, TheSnapshotEntryOpensAGraphTextFile)
{
    g->CurveSet(0).AddPoint(std::vector<int32_t>{2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
    const QString grafico = dir.filePath(QStringLiteral("trend.txt"));
    scelto = grafico;
    ASSERT_TRUE(w->SalvaGrafico(0));
    g->CurveSet(0).Clear();
    // With the set known to be empty, the two points counted below can only come from the file.
    ASSERT_EQ(g->NumPunti(), 0);
    scelto = grafico;
    w->MnuLoadSnapShot_Click();
    EXPECT_EQ(g->NumPunti(), 2);
    EXPECT_TRUE(MsgBoxTest::Log().empty());
}

// The two load entries of the trend window open on every file ("*.*"
// first, as the window's filter list gives): the graph text file the window
// saved is listed as the dialog opens, and loads.
TEST_F(TrendWindowFiles, LoadDialogsOpenOnEveryFileFirst)
{
    g->CurveSet(0).AddPoint(std::vector<int32_t>{2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
    const QString grafico = dir.filePath(QStringLiteral("WX Graph .txt"));
    scelto = grafico;
    w->MnuSaveGraph->trigger();
    ASSERT_TRUE(QFile::exists(grafico));
    // set is the curve set an entry loads into: 0 for the chart itself, 1 for the comparison.
    const struct {
        const char* voce;
        QAction* azione;
        int set;
    } voci[] = {{"Load SnapShot File", w->MnuLoadSnapShot, 0}, {"Graph Compare", w->MnuGraphCompare, 1}};
    for (const auto& v : voci) {
        SCOPED_TRACE(v.voce);
        g->CurveSet(0).Clear();
        g->CurveSet(1).Clear();
        // Saving the graph has already opened a dialog, so each entry is checked by the one it
        // adds to the list.
        const qsizetype prima = utente.Filtri.size();
        scelto = grafico;
        v.azione->trigger();
        ASSERT_EQ(utente.Filtri.size(), prima + 1) << "no file dialog opened";
        EXPECT_EQ(utente.Filtri.back(), QStringLiteral("*.* (*.*)"));
        EXPECT_FALSE(utente.Salva.back());
        EXPECT_EQ(g->CurveSet(v.set).NumPunti(), 2);
    }
    EXPECT_TRUE(MsgBoxTest::Log().empty());
}

} // namespace

namespace {

// A graph file reads the same whichever line ends it was given on its way
// (CR LF as written, LF alone, CR alone), opened as a user opens it.
TEST_F(TrendWindowFiles, AGraphFileReadsAlikeWithAnyLineEnds)
{
    g->CurveSet(0).AddPoint(std::vector<int32_t>{21, 2200, 2300, 24, 25, 26, 27, 28, 29, 30, 31});
    g->CurveSet(0).AddPoint(std::vector<int32_t>{41, 4200, 4300, 44, 45, 46, 47, 48, 49, 50, 51});
    w->m_Tag = QStringLiteral("TAG-7");
    // The description holds a line break of its own, which the replacement below changes along
    // with the file's. It must still read back as CR LF in every case.
    w->m_Description = QStringLiteral("first\r\nsecond");
    scelto = dir.filePath(QStringLiteral("written.txt"));
    ASSERT_TRUE(w->SalvaGrafico(0));
    QFile scritto(scelto);
    ASSERT_TRUE(scritto.open(QIODevice::ReadOnly));
    const QByteArray crlf = scritto.readAll();
    // The cases below are made by replacing CR LF; in a file written with other line ends they
    // would all be the same bytes.
    ASSERT_TRUE(crlf.contains("\r\n#END_DESC\r\n"));

    const struct {
        const char* nome;
        const char* fine;
    } casi[] = {{"crlf.txt", "\r\n"}, {"lf.txt", "\n"}, {"cr.txt", "\r"}};
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        MsgBoxTest::Clear();
        g->CurveSet(0).Clear();
        w->m_Tag.clear();
        w->m_Description.clear();
        // Works on a copy, so each case starts from the bytes as saved.
        scelto = Scrivi(QString::fromLatin1(c.nome), QByteArray(crlf).replace("\r\n", c.fine));
        w->MnuLoadSnapShot->trigger();
        EXPECT_TRUE(MsgBoxTest::Log().empty());
        EXPECT_EQ(w->m_Tag, QStringLiteral("TAG-7"));
        EXPECT_EQ(w->m_Description, QStringLiteral("first\r\nsecond"));
        ASSERT_EQ(g->NumPunti(), 3);
        std::array<int32_t, 11> v{};
        uint8_t colore = 0;
        std::vector<std::array<int32_t, 11>> punti;
        // The first call passes true to start at the first point, later ones pass false to go on,
        // until GetNextPoint() returns false.
        for (bool primo = true; g->GetNextPoint(primo, v, colore, 0); primo = false)
            punti.push_back(v);
        ASSERT_EQ(punti.size(), 3u);
        // punti[0] is SetUp's point, so index 2 is the second one added here, with 4200 and 4300
        // as its values 1 and 2.
        EXPECT_EQ(punti[2][1], 4200);
        EXPECT_EQ(punti[2][2], 4300);
        EXPECT_EQ(punti[1][6], 27);
    }
}

} // namespace

namespace {

// A graph saved under a name typed without a suffix is written as ".txt",
// so that the "*.txt" filters of "Load SnapShot File" and "Graph Compare"
// list it; a name with a suffix of its own keeps it. Every dialog is the
// real one, answered as the user answers it.
TEST(TrendGraphNames, AGraphSavedUnderABareNameGetsTxtAndIsListedByItsLoadDialogs)
{
    // This test has no fixture, so it prepares the message log, the window and both curve sets
    // itself.
    MsgBoxTest::Enable();
    MsgBoxTest::Clear();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    FrmGraf* w = FrmGraf::instance();
    w->CopiaParametriGrafico();
    clsGraph* g = &w->AssicuraGrafico();
    g->CurveSet(0).Clear();
    g->CurveSet(1).Clear();
    g->SetMaxPunti(100);
    g->CurveSet(0).AddPoint(std::vector<int32_t>{0, 1000, 1100, 4, 5, 6, 7, 8, 9, 10, 11});
    g->CurveSet(0).AddPoint(std::vector<int32_t>{20, 2000, 2100, 4, 5, 6, 7, 8, 9, 10, 11});

    UtenteSalvaERitrova utente(dir.path(), QStringLiteral("(*.txt)"));
    // These are references into utente: assigning digitato or aperto changes its next answer, and
    // elenchi grows as dialogs open.
    QString& digitato = utente.digitato;
    QString& aperto = utente.aperto;
    const QList<QStringList>& elenchi = utente.elenchi;

    // What is typed and the file expected: only the bare name gains a suffix, and "Graph3.TXT"
    // counts as having one despite its capitals.
    const struct {
        const char* digitato;
        const char* scritto;
    } casi[] = {{"graph1", "graph1.txt"}, {"graph2.dat", "graph2.dat"}, {"Graph3.TXT", "Graph3.TXT"}};
    for (const auto& c : casi) {
        SCOPED_TRACE(c.digitato);
        digitato = QString::fromLatin1(c.digitato);
        w->MnuSaveGraph->trigger();
        EXPECT_TRUE(QFile::exists(dir.filePath(QString::fromLatin1(c.scritto))));
    }
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("graph1"))));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("graph2.dat.txt"))));

    // Opened by the user from the list of each load dialog.
    aperto = dir.filePath(QStringLiteral("graph1.txt"));
    g->CurveSet(0).Clear();
    w->MnuLoadSnapShot->trigger();
    EXPECT_EQ(g->CurveSet(0).NumPunti(), 2);
    w->MnuGraphCompare->trigger();
    EXPECT_EQ(g->CurveSet(1).NumPunti(), 2);
    // One list for each of the two load dialogs; the three saves add none.
    ASSERT_EQ(elenchi.size(), 2);
    for (const QStringList& elenco : elenchi) {
        EXPECT_TRUE(elenco.contains(QStringLiteral("graph1.txt"))) << elenco.join(", ").toStdString();
        // graph2.dat lies in the same folder, so its absence shows that the filter was applied.
        EXPECT_FALSE(elenco.contains(QStringLiteral("graph2.dat"))) << elenco.join(", ").toStdString();
    }
    EXPECT_TRUE(MsgBoxTest::Log().empty());
    MsgBoxTest::Clear();
}

} // namespace
