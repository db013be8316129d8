// The configuration snapshot loader with small snapshot files.
#include "ParametriFixture.h"
#include "records/ParametriWX.h"
#include "records/SnapShotSD.h"

#include <QtEndian>

namespace {

// A snapshot: version, type byte, date (version 2 and above), the count and
// the words; `fine` cuts the file after that many bytes (-1 whole).
QByteArray Snapshot(int versione, int16_t n, const std::vector<int16_t>& parole, int fine = -1)
{
    QByteArray b;
    // Words go out low byte first whatever the host's byte order: 0x1234 becomes 34 12, and -1
    // becomes FF FF.
    auto parola = [&b](int16_t w) {
        b.append(static_cast<char>(w & 0xFF));
        b.append(static_cast<char>((w >> 8) & 0xFF));
    };
    b.append(static_cast<char>(versione));
    b.append(char(1));
    // The date adds four bytes, so the count starts at byte 6 and the words at byte 8; in version
    // 1 they start at bytes 2 and 4.
    if (versione > 1) {
        parola(0x1234);
        parola(0x5678);
    }
    // The count is written as given, not taken from `parole`, so a test can make the two disagree.
    parola(n);
    for (int16_t w : parole)
        parola(w);
    return fine < 0 ? b : b.left(fine);
}

// 102 words that every list and check box takes.
std::vector<int16_t> Parole()
{
    // Indexes 0 to 101; a word not set below stays 0.
    std::vector<int16_t> p(102, 0);
    p[4] = 2;       // SOV count
    p[11] = 25;     // Kp2N 2.5
    p[12] = 30;     // Kp2P 3.0
    p[14] = -1;     // no selection
    // Both limits are in hundredths and show no trailing zeros: 1200 gives "12", while the gain 30
    // above gives "3.0".
    p[16] = 1250;   // 12.5
    p[17] = 1200;   // 12
    p[35] = 6;      // pressure limit, bar
    p[38] = -1;     // all bits set: -0.001
    p[46] = 2;      // position error mode
    // The same bits as word 38, but read unsigned and in tenths: 65535 gives 6553.5.
    p[56] = -1;     // stroke time, all bits: 6553.5
    p[57] = 100;
    p[100] = 77;
    p[101] = 88;
    return p;
}

// Starts each test from a known origin and a known gain, so that both a load and a refusal can be
// seen.
class SnapShot : public ParametriTest {
protected:
    void SetUp() override
    {
        ParametriTest::SetUp();
        GestGen::Reset();
        General::OrigineDati = 1;
        // Differs from the 3.0 in Parole(), so a refused file that was partly applied would show.
        m->TKp2P->setText(QStringLiteral("7.5"));
    }
    QString Scrivi(const QByteArray& dati, const QString& nome = QStringLiteral("snap.E01"))
    {
        const QString path = Percorso(nome);
        // EXPECT, because gtest's ASSERT macros return without a value and cannot stand in a
        // function that returns one.
        EXPECT_TRUE(ScriviFile(path, dati));
        return path;
    }
};

TEST_F(SnapShot, TheWordsReachTheirControlsAndTheDataComeFromAFile)
{
    ASSERT_TRUE(Accedi(2));
    // Started here so that finding it inactive after the load proves the load stopped it.
    m->TimerSlowRef->start();
    const QString path = Scrivi(Snapshot(2, 102, Parole()));
    ASSERT_TRUE(CaricaParametriWX(path));
    EXPECT_EQ(General::OrigineDati, 2);
    EXPECT_FALSE(General::AggiornamentoInCorso);
    EXPECT_EQ(m->TKp2N->text(), QStringLiteral("2.5"));
    EXPECT_EQ(m->TKp2P->text(), QStringLiteral("3.0"));
    EXPECT_EQ(m->CmbOpzLim[0]->currentIndex(), -1);
    EXPECT_EQ(m->CmbOpzLim[1]->currentIndex(), 0);
    EXPECT_EQ(m->TSoftLimInf->text(), QStringLiteral("12.5"));
    EXPECT_EQ(m->TSoftLimSup->text(), QStringLiteral("12"));
    EXPECT_EQ(m->TSerrLimInf->text(), QStringLiteral("-0.001"));
    EXPECT_EQ(m->TSecCorsaN->text(), QStringLiteral("6553.5"));
    // The variable keeps the raw word, while the box shows it divided by ten.
    EXPECT_EQ(General::SecCorsaN, 65535);
    EXPECT_EQ(m->TSecCorsaP->text(), QStringLiteral("10.0"));
    EXPECT_FLOAT_EQ(m->PressLim, 6.0f);
    EXPECT_EQ(General::PosErrMode, 2);
    EXPECT_EQ(m->TSerrTime->text(), QStringLiteral("77"));
    EXPECT_EQ(m->TPressErrTime->text(), QStringLiteral("88"));
    EXPECT_EQ(FrmEVCfg::instance()->TxtEvNumber->text(), QStringLiteral("2"));
    EXPECT_EQ(GestGen::NumParoleImmagine, 102);
    // One element more than the 102 words: the last word sits at index 101 and the extra element
    // holds 0.
    ASSERT_EQ(GestGen::ImmagineCaricata.size(), 103u);
    EXPECT_EQ(GestGen::ImmagineCaricata[101], 88);
    EXPECT_EQ(GestGen::ImmagineCaricata[102], 0);
    // Menus and polling follow data loaded from a file.
    EXPECT_FALSE(m->TimerSlowRef->isActive());
    EXPECT_TRUE(m->mnuUploadCompleto->isVisible());
    EXPECT_TRUE(TestiMostrati().isEmpty());
}

TEST_F(SnapShot, VersionOneHasNoDate)
{
    // Skipping four date bytes here would take the count from word 1, which is 0, and the load
    // would fail.
    const QString path = Scrivi(Snapshot(1, 102, Parole()));
    ASSERT_TRUE(CaricaParametriWX(path));
    EXPECT_EQ(m->TKp2N->text(), QStringLiteral("2.5"));
}

TEST_F(SnapShot, IncompleteOrInvalidSnapshotsAreRefusedAndNothingChanges)
{
    std::vector<int16_t> listaFuori = Parole();
    // Count and length are right, so only the value can cause the refusal. The gains at words 11
    // and 12 come earlier, so the check must precede any change to the windows.
    listaFuori[59] = 40; // no such item
    std::vector<int16_t> spuntaFuori = Parole();
    // Qt check states run from 0 to 2.
    spuntaFuori[52] = 3;
    struct Caso {
        const char* nome;
        QByteArray dati;
    };
    // The cut at 8 + 2 * 60 bytes keeps the head and 60 of 102 words; the cut at 5 ends within the
    // date, before the count. The count 32767 promises 65534 bytes where 204 follow.
    const Caso casi[] = {
        {"version 0", Snapshot(0, 102, Parole())},
        {"trend window file, no words", Snapshot(2, 0, {})},
        {"100 words", Snapshot(2, 100, std::vector<int16_t>(100, 0))},
        {"negative count", Snapshot(2, -5, Parole())},
        {"huge count, short file", Snapshot(2, 32767, Parole())},
        {"ends inside the words", Snapshot(2, 102, Parole(), 8 + 2 * 60)},
        {"ends inside the head", Snapshot(2, 102, Parole(), 5)},
        {"empty file", QByteArray()},
        {"list word outside its list", Snapshot(2, 102, listaFuori)},
        {"check-box word outside its states", Snapshot(2, 102, spuntaFuori)},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        // Drops the previous case's message, so the count of one below belongs to this case alone.
        MsgBoxTest::Clear();
        const QString path = Scrivi(c.dati);
        // Taken after the file is written and just before the load, so any difference comes from
        // the load.
        const QMap<QString, QString> prima = Finestre();
        EXPECT_FALSE(CaricaParametriWX(path));
        EXPECT_EQ(Finestre(), prima);
        EXPECT_EQ(m->TKp2P->text(), QStringLiteral("7.5"));
        EXPECT_EQ(General::OrigineDati, 1);
        EXPECT_FALSE(General::AggiornamentoInCorso);
        // The box names the file and says why it cannot be read.
        ASSERT_EQ(TestiMostrati().size(), 1);
        EXPECT_TRUE(TestiMostrati()[0].startsWith(QStringLiteral("File ") + path + QStringLiteral(" cannot be read: ")))
            << TestiMostrati()[0].toStdString();
    }
}

TEST_F(SnapShot, AMissingFileIsNamedAndOnlyACapitalEMakesASnapshot)
{
    // Only the path is built; no file is written there.
    const QString path = Percorso(QStringLiteral("none.E00"));
    EXPECT_FALSE(CaricaParametriWX(path));
    EXPECT_EQ(TestiMostrati(), QStringList{QStringLiteral("File ") + path + QStringLiteral(" Not exists")});
    // Characters after the E and its digit do not matter, but "E0" without a dot is refused below.
    EXPECT_TRUE(ParametriWX::NomeSnapshot(QStringLiteral("a.E7x")));
    EXPECT_FALSE(ParametriWX::NomeSnapshot(QStringLiteral("a.e01")));
    EXPECT_FALSE(ParametriWX::NomeSnapshot(QStringLiteral("a.wxp")));
    EXPECT_FALSE(ParametriWX::NomeSnapshot(QStringLiteral("E0")));
}

} // namespace
