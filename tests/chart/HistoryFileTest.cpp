/*
 * Checks the reading of binary history data: its conversion to CSV, its index of days, the loading
 * of one day into a curve set, and the conversion of a file on disk. The tests build their input
 * in memory as 16-bit words: a device word first, then records that open with the marker 0xFFFF, a
 * kind and a time in two words. Dati appends a data record whose values count up from a given
 * start, so an expected value can be worked out from its position. Damaged input is made by adding
 * stray words or by cutting bytes off the end.
 */
#include "ChartFixture.h"
#include "TrendFilesFixture.h"
#include "device/NomiImmagine.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Text that ends in a line break gives one empty last element, and the tests that index from the
// end count on it.
QList<QByteArray> Righe(const QByteArray& csv)
{
    QList<QByteArray> r = csv.split('\n');
    for (QByteArray& l : r)
        if (l.endsWith('\r'))
            l.chop(1);
    return r;
}

// Writes the start of a parameter record with the count n, then only two words, 5 and 6. With a
// count that is refused, those two are what the reader has to search over.
void Conta(Parole& p, uint32_t t, int n)
{
    p.ws({0xFFFF, 2, static_cast<int>(t >> 16), static_cast<int>(t & 0xFFFF), n, 5, 6});
}

class History : public ::testing::Test {
protected:
    void SetUp() override { DataDef::InitNomiImmagine(); }
};

TEST_F(History, NamesOfTheImageWordsTitleTheCsvColumns)
{
    EXPECT_EQ(DataDef::NomiImmagine[0], QStringLiteral("Probe Type"));
    EXPECT_EQ(DataDef::NomiImmagine[64], QStringLiteral("ProbeErrEndMode"));
    EXPECT_EQ(DataDef::NomiImmagine[89], QStringLiteral("FrictionErrEndMode"));
    EXPECT_EQ(DataDef::NomiImmagine[101], QStringLiteral("PressErrTime"));
    for (int i : {13, 65, 88, 90, 99, 102})
        EXPECT_TRUE(DataDef::NomiImmagine[static_cast<size_t>(i)].isEmpty()) << i;

    const QByteArray pneu = HistoryFile::TitoloCsv(0x0101);
    EXPECT_TRUE(pneu.startsWith("Date;Time;ActPos;ReqPos;PA;PB;PI;StepPosition;EncPosition;TripStatus;mA;"
                                "NumErr;LastErr;Mode;Status;Temp;Power;SPIFailCnt;AlignedSteps;DeltaPerc;;;"
                                "Date;Time;Probe Type;Mode4Ma;"));
    EXPECT_TRUE(pneu.contains(";KpP;;OpzLimInf;")) << "position 13 keeps its empty column";
    EXPECT_TRUE(pneu.endsWith(";SignErrTime;PressErrTime;")) << "position 102 is no column";
    const QList<QByteArray> cols = pneu.split(';');
    // The search starts at 1 to pass the first "Date". The data part takes 22 columns, two of them
    // empty, and the parameter part begins after it.
    EXPECT_EQ(cols.indexOf("Date", 1), 22);
    // Two for date and time, 102 image words (positions 0 to 101), and one empty piece after the
    // closing semicolon.
    EXPECT_EQ(cols.size(), 22 + 2 + 102 + 1);
    EXPECT_TRUE(HistoryFile::TitoloCsv(0x0201).contains("PI;Current Ev1;Current Ev2;TripStatus"));
    EXPECT_TRUE(HistoryFile::TitoloCsv(0x0201).contains("SPIFailCnt;EV Perc;DeltaPerc"));
    EXPECT_TRUE(HistoryFile::TitoloCsv(0x0301).startsWith("Date;Time;ActPos;ReqPos;PA;PB;PI;TripStatus;"));
    EXPECT_TRUE(HistoryFile::TitoloCsv(0x0301).contains("SPIFailCnt;DeltaPerc;;;"));
}

TEST_F(History, CsvLinesOfDataAndParameterRecords)
{
    const uint32_t t1 = Seriale(1, 3, 2024, 9, 5, 7);
    Parole f;
    f.w(0x0101);
    Dati(f, t1, -3);
    // A full parameter record whose image holds -1 words: read as a record.
    f.ws({0xFFFF, 2, static_cast<int>(t1 >> 16), static_cast<int>(t1 & 0xFFFF), 102});
    // Every tenth word equals the record marker. The reader must go by the count of 102 and not
    // look for markers inside the image.
    for (int k = 0; k < 102; ++k)
        f.w(k % 10 == 0 ? 0xFFFF : k);
    Dati(f, t1 + 1, 0);
    const QList<QByteArray> r = Righe(HistoryFile::Csv(f.b));
    ASSERT_GE(r.size(), 7);
    EXPECT_EQ(r[1], "01/03/2024;09:05:07;-3;-2;-1;0;1;2;3;4;5;6;7;8;9;10;11;12;13;14");
    // A parameter line leaves the 22 data columns empty, so that its values stand under the second
    // half of the title.
    QByteArray param(22, ';');
    param += "01/03/2024;09:05:07;";
    for (int k = 0; k < 102; ++k)
        param += QByteArray::number(k % 10 == 0 ? -1 : k) + ';';
    EXPECT_EQ(r[2], param);
    EXPECT_EQ(r[3], "01/03/2024;09:05:08;0;1;2;3;4;5;6;7;8;9;10;11;12;13;14;15;16;17")
        << "no read error after a full image";
    EXPECT_EQ(r[4], "");
    EXPECT_EQ(r[5], "Record Err. Number;0");
    EXPECT_EQ(r[6], "Bytes not readed;0");
}

TEST_F(History, GarbageAndDamagedCountsAreSearchedOver)
{
    const uint32_t t = Seriale(2, 3, 2024);
    struct Caso {
        const char* nome;
        std::function<void(Parole&)> guasto;
        int errori;
        int saltati;
    };
    const std::vector<Caso> casi{
        {"one garbage word", [](Parole& p) { p.w(0x1234); }, 1, 2},
        {"three garbage bytes", [](Parole& p) { p.byte(1).byte(2).byte(3); }, 1, 3},
        {"unknown kind", [](Parole& p) { p.ws({0xFFFF, 9}); }, 0, 0},
        // A damaged count, then two words that are no marker: not read as
        // an image, searched over.
        {"negative image count", [t](Parole& p) { Conta(p, t, -4); }, 1, 4},
        {"huge image count", [t](Parole& p) { Conta(p, t, 0x7FFF); }, 1, 4},
        {"image count past the full layout", [t](Parole& p) { Conta(p, t, 103); }, 1, 4},
    };
    for (const Caso& c : casi) {
        Parole f;
        f.w(0x0201);
        Dati(f, t, 100);
        c.guasto(f);
        Dati(f, t + 60, 200);
        const QList<QByteArray> r = Righe(HistoryFile::Csv(f.b));
        const int n = static_cast<int>(r.size());
        ASSERT_GE(n, 4) << c.nome;
        EXPECT_EQ(r[n - 3], "Record Err. Number;" + QByteArray::number(c.errori)) << c.nome;
        EXPECT_EQ(r[n - 2], "Bytes not readed;" + QByteArray::number(c.saltati)) << c.nome;
        // Counted from the end: the empty last element, the two totals, an empty line, then the
        // last record.
        const QByteArray ultimo = r[n - 5];
        EXPECT_TRUE(ultimo.startsWith("02/03/2024;00:01:00;200;")) << c.nome << ": " << ultimo.toStdString();
        // The mark goes on the record found after the gap, not on the one before it.
        EXPECT_EQ(ultimo.endsWith(";PR_Err"), c.errori > 0) << c.nome;
        EXPECT_FALSE(r[1].endsWith(";PR_Err")) << c.nome;
    }
}

TEST_F(History, TruncatedRecordReadsItsMissingWordsAsZero)
{
    const uint32_t t = Seriale(5, 6, 2025, 1, 2, 3);
    Parole f;
    f.w(0x0101);
    Dati(f, t, 1);
    // A data record has 18 values, so three are left here and the other fifteen read as 0.
    f.b.chop(2 * 15); // the last 15 words lost
    const QList<QByteArray> r = Righe(HistoryFile::Csv(f.b));
    EXPECT_EQ(r[1], "05/06/2025;01:02:03;1;2;3;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0");
}

TEST_F(History, DayIndexFollowsRunsOfDates)
{
    Parole f;
    f.w(0x0101);
    for (int i = 0; i < 3; ++i)
        Dati(f, Seriale(1, 3, 2024, 10, 0, i));
    Parametri(f, Seriale(1, 3, 2024, 11), 5);
    for (int i = 0; i < 2; ++i)
        Dati(f, Seriale(2, 3, 2024, 10, 0, i));
    // The index opens an entry whenever the date changes, even for a date seen before, so 1 March
    // appears twice. The parameter record is not part of nrec.
    Dati(f, Seriale(1, 3, 2024, 23)); // back to 1 March: a day of its own
    HistoryFile::Indice ix;
    QString err;
    ASSERT_TRUE(HistoryFile::Scansiona(f.b, ix, err));
    ASSERT_EQ(ix.giorni.size(), 3u);
    EXPECT_EQ(HistoryFile::RigaGiorno(ix.giorni[0]), QStringLiteral("01-03-2024   nrec=3"));
    EXPECT_EQ(HistoryFile::RigaGiorno(ix.giorni[1]), QStringLiteral("02-03-2024   nrec=2"));
    EXPECT_EQ(ix.giorni[2].NumRecord, 1);
    EXPECT_EQ(ix.numDati, 6);
    EXPECT_EQ(ix.numParametri, 1);
    // Counting by date adds up both runs of 1 March, 3 + 1; a date of all zeros counts every data
    // record.
    EXPECT_EQ(HistoryFile::ContaGiorno(f.b, 1, 3, 2024), 4);
    EXPECT_EQ(HistoryFile::ContaGiorno(f.b, 0, 0, 0), 6);
}

TEST_F(History, MoreThanAHundredDaysIsRefused)
{
    Parole f;
    f.w(0x0101);
    for (int d = 0; d < 101; ++d)
        Dati(f, Seriale(1, 1, 2024) + 86400u * static_cast<uint32_t>(d));
    HistoryFile::Indice ix;
    // A marker value, to show that a refused scan leaves the caller's index untouched.
    ix.numDati = 77;
    QString err;
    EXPECT_FALSE(HistoryFile::Scansiona(f.b, ix, err));
    EXPECT_TRUE(err.contains(QStringLiteral("more than 100 days")));
    EXPECT_EQ(ix.numDati, 77) << "the index is left as it was";
    // One data record is 44 bytes: 22 words, four of header and 18 of values. Cutting it leaves
    // exactly 100 days, which is still accepted.
    f.b.chop(44);
    EXPECT_TRUE(HistoryFile::Scansiona(f.b, ix, err));
    EXPECT_EQ(ix.giorni.size(), 100u);
}

TEST_F(History, OneDayLoadsIntoTheCurveSet)
{
    ChartFixture g;
    g.Curve(10, 0);
    Parole f;
    f.w(0x0201);
    Dati(f, Seriale(1, 3, 2024, 12), 10);
    Dati(f, Seriale(2, 3, 2024, 12), 20);
    Dati(f, Seriale(2, 3, 2024, 13), 30);
    EXPECT_EQ(HistoryFile::CaricaGiorno(f.b, 2, 3, 2024, g.set(0)), 2);
    ASSERT_EQ(g.set(0).NumPunti(), 2);
    std::array<int32_t, 17> v{};
    uint8_t c = 0;
    ASSERT_TRUE(g.set(0).GetNextPoint(true, v, c));
    // The time is a 32-bit number held in a signed field, so it is cast back before comparing.
    EXPECT_EQ(static_cast<uint32_t>(v[0]), Seriale(2, 3, 2024, 12));
    for (int k = 1; k <= 8; ++k)
        EXPECT_EQ(v[static_cast<size_t>(k)], 20 + k - 1);
    // Data word 9, here 28, is passed over: value 9 comes from word 10, which is 20 + 9.
    EXPECT_EQ(v[9], 29) << "the current error, data word 10";
    EXPECT_EQ(v[10], 0);
}

TEST_F(History, ConvertWritesBesideAndLeavesNoTemporaryFile)
{
    QTemporaryDir dir;
    const QString in = dir.filePath(QStringLiteral("D1.bin"));
    Parole f;
    f.w(0x0101);
    Dati(f, Seriale(1, 3, 2024), 1);
    QFile w(in);
    ASSERT_TRUE(w.open(QIODevice::WriteOnly));
    w.write(f.b);
    // Closed before converting, so that all the bytes are on disk when the file is read.
    w.close();
    QString err;
    ASSERT_TRUE(HistoryFile::ConvertiFile(in, dir.filePath(QStringLiteral("D1.csv")), err));
    QFile r(dir.filePath(QStringLiteral("D1.csv")));
    ASSERT_TRUE(r.open(QIODevice::ReadOnly));
    EXPECT_EQ(r.readAll(), HistoryFile::Csv(f.b));
    // Only the input and the CSV may be there.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 2);
    EXPECT_FALSE(HistoryFile::ConvertiFile(dir.filePath(QStringLiteral("none.bin")),
                                           dir.filePath(QStringLiteral("none.csv")), err));
    // A missing input must not leave an empty CSV behind.
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("none.csv"))));
}

} // namespace
