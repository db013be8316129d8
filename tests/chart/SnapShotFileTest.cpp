/*
 * Checks how trend graphs are turned into 16-bit words and back. Known points go into a chart,
 * Componi writes them as bytes, Leggi takes the bytes apart into a SnapShot and AggiungiASet puts
 * that into a second chart, so the two charts can be compared point by point. Where the exact
 * layout matters, the words are written by hand instead: older versions, damaged files and the CSV
 * conversion. The last test goes through the disk.
 */
#include "ChartFixture.h"
#include "TrendFilesFixture.h"
#include "chart/SnapShotFile.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using SnapShotFile::Campione;

// A chart whose set 0 takes sample values 1 to 10 in its curves 1 to 10,
// as the trend window's sampled curves do.
struct Snap : ChartFixture {
    Snap()
    {
        Curve(10, 0);
        Curve(10, 1);
    }
    void Punto(int t, int base)
    {
        std::vector<int32_t> v(11);
        v[0] = t;
        // Adding the curve number makes the ten values of a point differ, so a swapped or shifted
        // column shows up.
        for (int k = 1; k <= 10; ++k)
            v[static_cast<size_t>(k)] = base + k;
        Add(v);
    }
    std::vector<std::array<int32_t, 11>> Punti(int nSet)
    {
        std::vector<std::array<int32_t, 11>> out;
        // The walk is given a buffer of 17 values, of which the time and the ten curves are kept.
        std::array<int32_t, 17> v{};
        uint8_t c = 0;
        if (set(nSet).NumPunti() == 0)
            return out;
        for (bool ok = set(nSet).GetNextPoint(true, v, c); ok; ok = set(nSet).GetNextPoint(false, v, c)) {
            std::array<int32_t, 11> p{};
            std::copy_n(v.begin(), 11, p.begin());
            out.push_back(p);
        }
        return out;
    }
};

TEST(SnapShotFile, SavedGraphLoadsBackWithItsTimesAndValues)
{
    // Steps of 5 s and of 16 s: each survives the 16-bit times.
    const std::vector<int> times{0, 5000, 10000, 15000, 20000, 25000, 41000, 57000, 57010};
    Snap g;
    // The first two points start from -200 and -100, so negative values are carried through the
    // words as well.
    for (size_t i = 0; i < times.size(); ++i)
        g.Punto(times[i], static_cast<int>(i) * 100 - 200);
    const QByteArray file = SnapShotFile::Componi(2, 0x1A2B3C4D, g.set(0));
    SnapShotFile::SnapShot s;
    QString err;
    ASSERT_TRUE(SnapShotFile::Leggi(file, s, err)) << err.toStdString();
    EXPECT_EQ(s.sistema, 2);
    EXPECT_EQ(s.versione, 2);
    EXPECT_EQ(s.inizio, 0x1A2B3C4D);
    EXPECT_TRUE(s.immagine.empty());
    ASSERT_EQ(s.campioni.size(), times.size());
    // Point 3 lies at 15000, more than 10 s from the start, so it is written relative to point 2:
    // 15000 - 10000. Rebasing like this keeps long recordings within a 16-bit time.
    EXPECT_EQ(s.campioni[3][0], 5000) << "past 10 s the base moves onto the point before";

    Snap back;
    SnapShotFile::AggiungiASet(s, back.set(0));
    const auto p = back.Punti(0);
    ASSERT_EQ(p.size(), times.size());
    for (size_t i = 0; i < times.size(); ++i) {
        EXPECT_EQ(p[i][0], times[i]) << "point " << i;
        const int base = static_cast<int>(i) * 100 - 200;
        for (int k = 1; k <= 8; ++k)
            EXPECT_EQ(p[i][static_cast<size_t>(k)], base + k) << i << "/" << k;
        EXPECT_EQ(p[i][9], base + 9) << "the error code";
        EXPECT_EQ(p[i][10], 0) << "the input signal is not written";
    }
}

TEST(SnapShotFile, AGapNoWordHoldsIsShortenedAndTheLaterDistancesKept)
{
    Snap g;
    for (int t : {0, 100000, 100010, 100500})
        g.Punto(t, 0);
    SnapShotFile::SnapShot s;
    QString err;
    ASSERT_TRUE(SnapShotFile::Leggi(SnapShotFile::Componi(1, 0, g.set(0)), s, err));
    Snap back;
    SnapShotFile::AggiungiASet(s, back.set(0));
    std::vector<int> x;
    for (const auto& p : back.Punti(0))
        x.push_back(p[0]);
    // 100000 does not fit a signed word and becomes 32767, the largest one. The steps after it are
    // kept: 32767 + 10 = 32777 and 32777 + 490 = 33267.
    EXPECT_EQ(x, (std::vector<int>{0, 32767, 32777, 33267}));
}

TEST(SnapShotFile, EmptySetWritesTheHeaderAlone)
{
    Snap g;
    const QByteArray f = SnapShotFile::Componi(1, -2, g.set(0));
    // The first word holds the system in its high byte and the version in its low byte. The start
    // time follows as two words, high one first, so -2 is FFFF FFFE; the last word is the image's
    // length.
    EXPECT_EQ(f, Parole().ws({0x0102, 0xFFFF, 0xFFFE, 0}).b);
}

TEST(SnapShotFile, VersionsAndImagesAreRead)
{
    SnapShotFile::SnapShot s;
    QString err;
    // Version 0: records only; a last record cut after its fourth word is dropped.
    Parole v0;
    v0.ws({0x0100, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 1, 2, 3, 4});
    ASSERT_TRUE(SnapShotFile::Leggi(v0.b, s, err));
    ASSERT_EQ(s.campioni.size(), 1u);
    // The last two words change places on reading: the file has the input signal before the error
    // code, a sample has the error code at 9 and the signal at 10.
    EXPECT_EQ(s.campioni[0], (Campione{1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 10}));
    // Version 1: an image of 25 words, no start time; a last record of 10
    // words is loaded with its error code 0.
    Parole v1;
    v1.ws({0x0201, 25});
    for (int i = 0; i < 25; ++i)
        v1.w(i == 18 ? 150 : i);
    v1.ws({0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
    ASSERT_TRUE(SnapShotFile::Leggi(v1.b, s, err));
    EXPECT_EQ(s.inizio, 0);
    ASSERT_EQ(s.immagine.size(), 25u);
    EXPECT_EQ(s.immagine[18], 150);
    ASSERT_EQ(s.campioni.size(), 1u);
    EXPECT_TRUE(s.ultimoIncompleto);
    EXPECT_EQ(s.campioni[0][9], 0);
    EXPECT_EQ(s.campioni[0][10], 9);
}

TEST(SnapShotFile, HostileFilesAreRefusedWithAMessage)
{
    struct Caso {
        const char* nome;
        QByteArray dati;
    };
    // Each entry breaks one rule: a length that is negative or runs past the data, a header cut
    // short, version 3, or system 5. The CSV text has its first two letters where version and
    // system belong.
    const std::vector<Caso> casi{
        {"empty", QByteArray()},
        {"one byte", QByteArray(1, '\x02')},
        {"negative image count", Parole().ws({0x0102, 0, 0, -5, 1, 2, 3}).b},
        {"image count past the end", Parole().ws({0x0102, 0, 0, 0x7FFF, 1, 2, 3}).b},
        {"cut in the start time", Parole().ws({0x0102, 7}).b},
        {"unknown format", Parole().ws({0x0103, 0, 0, 0}).b},
        {"unknown system", Parole().ws({0x0502, 0, 0, 0}).b},
        {"a CSV file", QByteArray("Time;ActPos;ReqPos;PA;PB;PI;Step;Enc;Status;mA;numErr\r\n0;1;2\r\n")},
    };
    for (const Caso& c : casi) {
        SnapShotFile::SnapShot s;
        // A marker sample: if a refused file had cleared or extended the result, the count would
        // no longer be 1.
        s.campioni.push_back({});
        QString err;
        EXPECT_FALSE(SnapShotFile::Leggi(c.dati, s, err)) << c.nome;
        EXPECT_FALSE(err.isEmpty()) << c.nome;
        EXPECT_EQ(s.campioni.size(), 1u) << c.nome << ": the result is left as it was";
    }
    SnapShotFile::SnapShot s;
    QString err;
    EXPECT_FALSE(SnapShotFile::LeggiFile(QStringLiteral("/nonexistent/x.E00"), s, err));
    EXPECT_EQ(err, QStringLiteral("File /nonexistent/x.E00 Not exists"));
}

TEST(SnapShotFile, CsvDividesByTheDeviceScalesInTheUserNumberFormat)
{
    Parole f;
    f.ws({0x0202, 0, 0, 0});
    // For system 2 positions and the signal are divided by 100 and pressures by 10: 1250 gives
    // 12.5, -5 gives -0.05, 123 gives 12.3 and 1234 gives 12.34. The error code is written as it
    // is.
    f.ws({100, 1250, -5, 123, 70, 10, 6, 7, 8, 1234, 3});
    f.ws({200, 1, 2, 3, 4, 5, 6, 7, 8, 9}); // cut short: not converted
    SnapShotFile::SnapShot s;
    QString err;
    ASSERT_TRUE(SnapShotFile::Leggi(f.b, s, err));
    // Holds the default locale, which is put back before the first comparison so that a failure
    // cannot leave the German format behind.
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const QByteArray csv = SnapShotFile::Csv(s);
    QLocale::setDefault(saved);
    EXPECT_EQ(csv, QByteArray("Time;ActPos;ReqPos;PA;PB;PI;Step;Enc;Status;mA;numErr\r\n"
                              "100;12,5;-0,05;12,3;7;1;6;7;8;12,34;3\r\n"));
    // Pneumatic pressures are hundredths.
    f.b[1] = 0x01;
    ASSERT_TRUE(SnapShotFile::Leggi(f.b, s, err));
    EXPECT_TRUE(SnapShotFile::Csv(s).contains("\r\n100;12.5;-0.05;1.23;0.7;0.1;6;7;8;12.34;3\r\n"))
        << SnapShotFile::Csv(s).toStdString();
}

TEST(SnapShotFile, WriteReplacesAFileOnlyWhenComplete)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.E00"));
    Snap g;
    g.Punto(0, 1);
    QString err;
    ASSERT_TRUE(SnapShotFile::Scrivi(path, 1, 5, g.set(0), err));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), SnapShotFile::Componi(1, 5, g.set(0)));
    f.close();
    // A folder that does not exist: reported, nothing left behind.
    EXPECT_FALSE(SnapShotFile::Scrivi(dir.filePath(QStringLiteral("no/a.E00")), 1, 5, g.set(0), err));
    EXPECT_FALSE(err.isEmpty());
    // Both attempts are covered: the successful one left no helper file beside the graph, and the
    // failed one added nothing.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("a.E00")});
}

} // namespace
