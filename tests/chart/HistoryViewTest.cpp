// A device history in the trend window as its user meets it: loaded through
// "Load History File", zoomed with the window's own buttons, saved with
// "Save SnapShot File" and opened again with "Load SnapShot File".
#include "ChartFixture.h"
#include "ChartLabels.h"
#include "ModalSupport.h"
#include "TestSupport.h"
#include "TrendFilesFixture.h"
#include "chart/FrmGraf.h"
#include "chart/HistoryFile.h"
#include "common/General.h"
#include "common/Messages.h"
#include "platform/ChartPicture.h"
#include "platform/diruv400.h"

#include <QAction>
#include <QPushButton>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace {

// One data record of a history file with its own 18 words.
struct Registrazione {
    uint32_t data;
    std::array<int, HistoryFile::kParoleDati> parole;
};

// Records from `inizio` on, `passi` seconds apart, each with words of its
// own: word 0 rises by 500 a record, the others alternate in sign.
std::vector<Registrazione> RegistrazioniAPassi(uint32_t inizio, std::initializer_list<uint32_t> passi)
{
    std::vector<Registrazione> r;
    uint32_t t = inizio;
    size_t i = 0;
    for (uint32_t passo : passi) {
        Registrazione x{t, {}};
        for (size_t k = 0; k < x.parole.size(); ++k)
            x.parole[k] = static_cast<int>(100 * i + k) * (k % 2 ? 1 : -1);
        x.parole[0] = static_cast<int>(500 * i);
        r.push_back(x);
        t += passo;
        ++i;
    }
    return r;
}

QByteArray FileStorico(const std::vector<Registrazione>& r)
{
    Parole p;
    p.w(0x0101);
    for (const Registrazione& x : r) {
        p.ws({0xFFFF, 1, static_cast<int>(x.data >> 16), static_cast<int>(x.data & 0xFFFF)});
        for (int v : x.parole)
            p.w(v);
    }
    return p.b;
}

// Records every `passo` seconds from `inizio`, `n` of them; the actual
// position at 30 % and the requested one at 70 %, so that the two curves
// stand apart.
std::vector<Registrazione> Regolari(uint32_t inizio, int n, uint32_t passo)
{
    std::vector<Registrazione> r;
    for (int i = 0; i < n; ++i) {
        Registrazione x{inizio + passo * static_cast<uint32_t>(i), {}};
        x.parole[0] = 3000;
        x.parole[1] = 7000;
        r.push_back(x);
    }
    return r;
}

// A graph text file of points `passo` ms apart from 0 to `fino` ms, the
// actual position at 30 % and the requested one at 70 %.
QByteArray TestoGrafico(int fino, int passo)
{
    QByteArray b = "#YVVER 1\r\n#IDDEVICE= 2\r\n#ACTTYPE= 0\r\n#IDFORMAT= 1\r\n#TSAMP= "
                   + QByteArray::number(passo) + "\r\n#START_DESC\r\n\r\n#END_DESC\r\n#TESTTYPE= 0\r\n";
    for (int t = 0; t <= fino; t += passo)
        b += QStringLiteral(" %1  3000  7000  0  0  0  0  0  0  0  0 \r\n").arg(t).toLatin1();
    return b;
}

// A snapshot file started at the date serial `data`, of points `passo` ms
// apart from 0 to `fino` ms, the actual position at 30 % and the requested
// one at 70 %.
QByteArray TestoSnapShot(uint32_t data, int fino, int passo)
{
    Parole p;
    p.ws({0x0202, static_cast<int>(data >> 16), static_cast<int>(data & 0xFFFF), 0});
    for (int t = 0; t <= fino; t += passo)
        p.ws({t, 3000, 7000, 0, 0, 0, 0, 0, 0, 0, 0});
    return p.b;
}

// A history of `record` records `passo` seconds apart from `inizio`, named
// for the traces of a table of cases.
struct StoricoRegolare {
    const char* nome;
    uint32_t inizio;
    int record;
    uint32_t passo;
};

// Curve ink: a saturated colour. The grid's grey, the labels' black and the
// reference lines' dark grey are not.
bool Curva(QRgb c)
{
    const int r = qRed(c), g = qGreen(c), b = qBlue(c);
    return std::max({r, g, b}) - std::min({r, g, b}) >= 60;
}

// The share of the picture's width between the leftmost and the rightmost
// column that holds curve ink: how much of the chart the history's points
// span as the user sees it.
std::optional<double> Spanna(const QImage& img)
{
    int sx = -1, dx = -1;
    for (int x = 0; x < img.width(); ++x)
        for (int y = 0; y < img.height(); ++y)
            if (Curva(img.pixel(x, y))) {
                if (sx < 0)
                    sx = x;
                dx = x;
                break;
            }
    if (sx < 0 || img.width() == 0)
        return std::nullopt;
    return static_cast<double>(dx - sx) / img.width();
}

// The time labels printed under the 0 % line in the middle four fifths of
// the picture (clear of the Y labels at its sides), counted as groups of
// ink columns.
int EtichetteTempo(const QImage& img)
{
    const std::vector<int> griglia = ChartLabels::RigheGriglia(img);
    if (griglia.empty())
        return 0;
    int etichette = 0, vuote = 1000;
    for (int x = img.width() / 10; x < img.width() * 9 / 10; ++x) {
        bool inchiostro = false;
        for (int y = griglia.back() + 2; y < img.height() && !inchiostro; ++y)
            inchiostro = ChartLabels::Inchiostro(img.pixel(x, y));
        if (inchiostro && vuote > 10)
            ++etichette;
        vuote = inchiostro ? 0 : vuote + 1;
    }
    return etichette;
}

class HistoryView : public ::testing::Test {
protected:
    void SetUp() override
    {
        MsgBoxTest::Enable();
        MsgBoxTest::Clear();
        ASSERT_TRUE(dir.isValid());
        w->CopiaParametriGrafico();
        w->AssicuraGrafico();
        w->show();
        w->resize(1300, 820);
        w->CmdNormalView->click();
        ASSERT_TRUE(WaitFor([&] { return w->PicCrv->image().width() > 600; }));
    }
    void TearDown() override
    {
        w->hide();
        MsgBoxTest::Clear();
    }
    QString Scrivi(const QString& name, const QByteArray& b)
    {
        const QString p = dir.filePath(name);
        QFile f(p);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(b);
        return p;
    }
    // Opens a history file as the user does, through the menu's dialog.
    void CaricaStorico(const QString& path)
    {
        UtenteFile utente({path});
        w->MnuLoadHistory->trigger();
        EXPECT_TRUE(utente.Restanti().isEmpty()) << "no file dialog";
    }
    // Opens a graph or snapshot through "Graph Compare"; an empty path
    // cancels the dialog.
    void Confronta(const QString& path)
    {
        UtenteFile utente({path});
        w->MnuGraphCompare->trigger();
        EXPECT_TRUE(utente.Restanti().isEmpty()) << "no file dialog";
    }
    // The time labels printed under the chart, read from its pixels.
    std::vector<QString> Etichette() const { return ChartLabels::EtichetteTempo(w->PicCrv->image(), w->PicCrv->font()); }
    double Attuale() const { return Spanna(w->PicCrv->image()).value_or(0); }
    // Loads a history of `record` and asks `salva` to save it as `nome`: no
    // save dialog comes, no file is written, and one message says why.
    void CaricaERifiuta(const std::vector<Registrazione>& record, QAction* salva, const QString& nome)
    {
        MsgBoxTest::Clear();
        CaricaStorico(Scrivi(QStringLiteral("D.bin"), FileStorico(record)));
        if (!w->CmbDate->isHidden())
            w->CmdLoadHis->click();
        ASSERT_EQ(w->Grafico->NumPunti(), static_cast<int>(record.size()));
        MsgBoxTest::Clear();
        const QString path = dir.filePath(nome);
        UtenteFile utente({path});
        salva->trigger();
        EXPECT_EQ(utente.Restanti().size(), 1) << "a save dialog came";
        EXPECT_FALSE(QFile::exists(path));
        ASSERT_EQ(MsgBoxTest::Log().size(), 1u);
    }
    // Saves the chart through `salva`'s dialog under `path`, then opens the
    // file again through "Load SnapShot File", with no message either way.
    void SalvaERiapri(QAction* salva, const QString& path)
    {
        {
            UtenteFile utente({path});
            salva->trigger();
            EXPECT_TRUE(utente.Restanti().isEmpty()) << "no save dialog";
        }
        EXPECT_TRUE(MsgBoxTest::Log().empty());
        ASSERT_TRUE(QFile::exists(path));
        {
            UtenteFile utente({path});
            w->MnuLoadSnapShot->trigger();
            EXPECT_TRUE(utente.Restanti().isEmpty()) << "no open dialog";
        }
        EXPECT_TRUE(MsgBoxTest::Log().empty());
    }

    FrmGraf* w = FrmGraf::instance();
    QTemporaryDir dir;
};

// The minimum widths of the time view are times: 30 s when a history is
// loaded, 10 s for Zoom All, 4 s for Zoom Hor. A recording shorter than the
// minimum spans the share of the chart its length takes of that minimum (a
// little less: the label margins); one longer fills the chart, and a whole
// day shows whole.
TEST_F(HistoryView, MinimumWidthsAreTimesOnAHistory)
{
    const StoricoRegolare casi[] = {
        {"3 s", Seriale(12, 3, 2024, 22, 22, 30), 4, 1},
        {"23 s", Seriale(12, 3, 2024, 22, 22, 30), 24, 1},
        {"a day", Seriale(13, 3, 2024), 2880, 30},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        MsgBoxTest::Clear();
        const double durata = static_cast<double>(c.passo) * (c.record - 1);
        // The share of the width the data take, margins aside.
        auto atteso = [&](double minimo) { return durata / std::max(durata, minimo); };
        // Every view of seconds or minutes carries at least two clock-time
        // labels, as a live view of the same span does (the grid's steps
        // are chosen in seconds); a day's view is labelled with its date,
        // printed once.
        auto spannaAttesa = [&](double minimo) {
            const double a = atteso(minimo);
            const int etichette = durata > 3600 ? 1 : 2;
            return WaitFor([&] {
                const double s = Attuale();
                return s <= a && s >= 0.8 * a && EtichetteTempo(w->PicCrv->image()) >= etichette;
            });
        };
        // Before each button the view is zoomed out, so that what is
        // measured next is what the button drew.
        auto allarga = [&](double minimo) {
            for (int i = 0; i < 8 && Attuale() >= 0.8 * atteso(minimo); ++i) {
                const double prima = Attuale();
                w->cmdZoomOut->click();
                WaitFor([&] { return Attuale() < prima; });
            }
            return Attuale() < 0.8 * atteso(minimo);
        };

        CaricaStorico(Scrivi(QStringLiteral("D%1.bin").arg(c.record), FileStorico(Regolari(c.inizio, c.record, c.passo))));
        EXPECT_TRUE(MsgBoxTest::Log().empty());
        EXPECT_TRUE(spannaAttesa(30)) << "loaded: the curve spans " << Attuale() << " of the width, "
                                      << atteso(30) << " expected, " << EtichetteTempo(w->PicCrv->image()) << " time labels";

        ASSERT_TRUE(allarga(4));
        w->CmdZallHor->click();
        EXPECT_TRUE(spannaAttesa(4)) << "Zoom Hor.: the curve spans " << Attuale() << " of the width, " << atteso(4)
                                     << " expected, " << EtichetteTempo(w->PicCrv->image()) << " time labels";

        ASSERT_TRUE(allarga(10));
        w->CmdZall->click();
        EXPECT_TRUE(spannaAttesa(10)) << "Zoom All: the curve spans " << Attuale() << " of the width, "
                                      << atteso(10) << " expected, " << EtichetteTempo(w->PicCrv->image()) << " time labels";
    }
}

// In the views whose X is a position, Zoom Hor. keeps its minimum of 40 %
// of the stroke while a history is shown: requested positions from 30 % to
// 50 % span about half the chart in the error view.
TEST_F(HistoryView, ZoomHorInThePositionViewsKeepsItsPositionMinimum)
{
    std::vector<Registrazione> r = Regolari(Seriale(1, 3, 2024, 10), 21, 1);
    for (size_t i = 0; i < r.size(); ++i) {
        r[i].parole[0] = 3000 + 100 * static_cast<int>(i);
        r[i].parole[1] = r[i].parole[0];
    }
    CaricaStorico(Scrivi(QStringLiteral("pos.bin"), FileStorico(r)));
    w->CmdErrView->click();
    w->CmdZallHor->click();
    auto errore = [&] { return Spanna(w->PicCrv->image()).value_or(0); };
    EXPECT_TRUE(WaitFor([&] { return errore() > 0.4 && errore() <= 0.5; }))
        << "the error curve spans " << errore() << " of the width, 0.5 expected";
    w->CmdNormalView->click();
}

// "Save SnapShot File" over a loaded history writes a snapshot that "Load
// SnapShot File" shows with the same points at the same dates and times:
// its start time is the first record's date and its times are
// milliseconds from there, whatever the gaps a snapshot's words can span.
TEST_F(HistoryView, ASnapshotSavedFromAHistoryLoadsBackAtItsDates)
{
    const uint32_t inizio = Seriale(12, 3, 2024, 22, 22, 30);
    const std::vector<Registrazione> r = RegistrazioniAPassi(inizio, {1, 1, 2, 20, 1, 1, 11, 1, 30, 1, 1, 1, 5, 1, 1, 9, 1, 1, 1});
    CaricaStorico(Scrivi(QStringLiteral("D2403.bin"), FileStorico(r)));
    clsGraph& g = *w->Grafico;
    ASSERT_EQ(g.NumPunti(), static_cast<int>(r.size()));

    const QString snapshot = dir.filePath(QStringLiteral("history.E00"));
    ASSERT_NO_FATAL_FAILURE(SalvaERiapri(w->MnuSaveValues, snapshot));

    // The date: the chart starts at the first record's date and time.
    uint8_t d = 0, m = 0, hh = 0, mm = 0, ss = 0;
    int16_t y = 0;
    DTSerial2DT(d, m, y, hh, mm, ss, g.GetStartTime());
    EXPECT_EQ(QStringLiteral("%1-%2-%3 %4:%5:%6").arg(d).arg(m).arg(y).arg(hh).arg(mm).arg(ss),
              QStringLiteral("12-3-2024 22:22:30"));

    std::vector<std::array<int32_t, 11>> punti;
    std::array<int32_t, 11> v{};
    uint8_t colore = 0;
    for (bool primo = true; g.GetNextPoint(primo, v, colore, 0); primo = false)
        punti.push_back(v);
    ASSERT_EQ(punti.size(), r.size());
    for (size_t i = 0; i < r.size(); ++i) {
        SCOPED_TRACE(i);
        // Each point's date: the chart's start plus its X at the chart's
        // time scale (milliseconds, within the float scale's rounding).
        const double secondi = g.GetStartTime() + punti[i][0] * static_cast<double>(g.ScaleTime());
        EXPECT_NEAR(secondi, r[i].data, 1e-3);
        for (size_t k = 1; k <= 8; ++k)
            EXPECT_EQ(punti[i][k], r[i].parole[k - 1]) << "value " << k;
        EXPECT_EQ(punti[i][9], r[i].parole[9]) << "error code";
    }
}

// What a snapshot cannot hold as it was is refused with its reason before a
// name is asked for: points further apart than its words reach, or more
// points than its loader keeps.
TEST_F(HistoryView, AHistoryASnapshotCannotHoldIsRefusedWithItsReason)
{
    const uint32_t inizio = Seriale(5, 6, 2024, 8);
    std::vector<Registrazione> lontani = Regolari(inizio, 3, 1);
    lontani.push_back(Registrazione{inizio + 40, {}});
    std::vector<Registrazione> molti = Regolari(inizio, 20001, 1);
    const struct {
        const char* nome;
        std::vector<Registrazione> record;
        const char* motivo;
    } casi[] = {
        {"points 38 s apart", lontani, "two of its points lie more than 32.767 s apart"},
        {"20001 points", molti, "it holds 20001 points, and a snapshot loads back at most 20000."},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        ASSERT_NO_FATAL_FAILURE(CaricaERifiuta(c.record, w->MnuSaveValues, QStringLiteral("refused.E00")));
        EXPECT_TRUE(MsgBoxTest::Log()[0].text.startsWith(
            QStringLiteral("This history cannot be saved as a snapshot: ") + QString::fromLatin1(c.motivo)))
            << MsgBoxTest::Log()[0].text.toStdString();
    }
}

// A graph file and a snapshot opened with "Load SnapShot File" after a
// history count their times in milliseconds again, whether the history was
// shown or only its day list: a 20 s graph and a 10 s snapshot span two
// thirds and one third of the 30 s the loaders show at least, and the day
// list of the history goes. The date line names the snapshot's date; a
// graph, which has none, shows no date line.
TEST_F(HistoryView, AGraphOrSnapshotLoadedAfterAHistoryCountsMilliseconds)
{
    const QByteArray grafico = TestoGrafico(20000, 1000);
    const QByteArray snapshot = TestoSnapShot(Seriale(2, 4, 2024, 9, 15), 10000, 50);
    const struct {
        const char* nome;
        QString file;
        QByteArray dati;
        double secondi;
        const char* data; // the date line; none for a file without dates
    } files[] = {
        {"graph text", QStringLiteral("graph.txt"), grafico, 20, nullptr},
        {"snapshot", QStringLiteral("snap.E00"), snapshot, 10, "04/02/2024"},
    };
    const struct {
        const char* nome;
        int record;
    } storici[] = {{"history shown", 4}, {"day list", 5001}};
    for (const auto& f : files) {
        for (const auto& st : storici) {
            SCOPED_TRACE(std::string(f.nome) + " after " + st.nome);
            MsgBoxTest::Clear();
            CaricaStorico(Scrivi(QStringLiteral("D%1.bin").arg(st.record),
                                 FileStorico(Regolari(Seriale(12, 3, 2024, 22, 22, 30), st.record, 1))));
            EXPECT_EQ(w->CmbDate->isHidden(), st.record <= 5000);
            {
                UtenteFile utente({Scrivi(f.file, f.dati)});
                w->MnuLoadSnapShot->trigger();
                EXPECT_TRUE(utente.Restanti().isEmpty()) << "no open dialog";
            }
            EXPECT_TRUE(MsgBoxTest::Log().empty());
            EXPECT_TRUE(w->CmbDate->isHidden());
            EXPECT_TRUE(w->CmdLoadHis->isHidden());
            EXPECT_EQ(w->LbDateTime->isHidden(), f.data == nullptr) << "no date line, or the history's";
            if (f.data) {
                EXPECT_EQ(w->LbDateTime->text(), QString::fromLatin1(f.data));
            }
            const double a = f.secondi / 30;
            EXPECT_TRUE(WaitFor([&] {
                const double s = Attuale();
                return s <= a && s >= 0.8 * a && EtichetteTempo(w->PicCrv->image()) >= 2;
            })) << "the curve spans " << Attuale() << " of the width, " << a << " expected, "
                << EtichetteTempo(w->PicCrv->image()) << " time labels";
        }
    }
}

// "Save Graph" over a loaded history writes a graph file that "Load
// SnapShot File" shows with the same points at the same times: its times
// are milliseconds from the first record, and its start and end dates are
// the first and the last record's.
TEST_F(HistoryView, AGraphSavedFromAHistoryLoadsBackAtItsTimesAndDates)
{
    const uint32_t inizio = Seriale(12, 3, 2024, 22, 22, 30);
    const std::vector<Registrazione> r = RegistrazioniAPassi(inizio, {1, 1, 2, 20, 1, 1, 11, 1, 300, 1, 1, 1, 5, 1, 1, 9, 1, 1, 1});
    CaricaStorico(Scrivi(QStringLiteral("D2403.bin"), FileStorico(r)));
    clsGraph& g = *w->Grafico;
    ASSERT_EQ(g.NumPunti(), static_cast<int>(r.size()));

    const QString grafico = dir.filePath(QStringLiteral("history.txt"));
    ASSERT_NO_FATAL_FAILURE(SalvaERiapri(w->MnuSaveGraph, grafico));

    auto testo = [](const QDateTime& d) { return d.toString(QStringLiteral("d-M-yyyy HH:mm:ss")).toStdString(); };
    EXPECT_EQ(testo(w->m_StartDateTime), "12-3-2024 22:22:30");
    EXPECT_EQ(testo(w->m_EndDateTime), testo(w->m_StartDateTime.addSecs(r.back().data - inizio)));

    std::vector<std::array<int32_t, 11>> punti;
    std::array<int32_t, 11> v{};
    uint8_t colore = 0;
    for (bool primo = true; g.GetNextPoint(primo, v, colore, 0); primo = false)
        punti.push_back(v);
    ASSERT_EQ(punti.size(), r.size());
    for (size_t i = 0; i < r.size(); ++i) {
        SCOPED_TRACE(i);
        // Each point's time from the first, at the chart's time scale.
        EXPECT_NEAR((punti[i][0] - punti[0][0]) * static_cast<double>(g.ScaleTime()), r[i].data - inizio, 1e-3);
        for (size_t k = 1; k <= 8; ++k)
            EXPECT_EQ(punti[i][k], r[i].parole[k - 1]) << "value " << k;
        EXPECT_EQ(punti[i][9], r[i].parole[9]) << "error code";
    }
    // The curve breaks where the recording paused (the 300 s gap): what is
    // drawn spans the whole view, minimum widths aside.
    EXPECT_TRUE(WaitFor([&] { return Attuale() > 0.8; })) << "the curve spans " << Attuale() << " of the width";
}

// What a graph file cannot hold as it was is refused with its reason before
// a name is asked for: times further apart than its milliseconds reach, or
// more points than a graph loads back.
TEST_F(HistoryView, AHistoryAGraphCannotHoldIsRefusedWithItsReason)
{
    const uint32_t inizio = Seriale(5, 6, 2024, 8);
    std::vector<Registrazione> lontani = Regolari(inizio, 3, 1);
    lontani.push_back(Registrazione{inizio + 30 * 86400, {}});
    const struct {
        const char* nome;
        std::vector<Registrazione> record;
        const char* motivo;
    } casi[] = {
        {"30 days", lontani, "its points span more than the 24 days a graph's times can hold."},
        {"20001 points", Regolari(inizio, 20001, 1), "it holds 20001 points, and a graph loads back at most 20000."},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        ASSERT_NO_FATAL_FAILURE(CaricaERifiuta(c.record, w->MnuSaveGraph, QStringLiteral("refused.txt")));
        EXPECT_EQ(MsgBoxTest::Log()[0].text,
                  QStringLiteral("This history cannot be saved as a graph: ") + QString::fromLatin1(c.motivo));
    }
}

// Whether a time label drawn under the chart may name the moment `atteso`
// (a date serial) give or take `tolleranza` seconds: a clock time
// "hh:mm:ss" within that many seconds of the moment's time of day, or a
// date "mm/dd/yyyy" whose day meets that stretch.
bool NominaIlMomento(const QString& etichetta, double atteso, double tolleranza)
{
    uint8_t d = 0, m = 0, hh = 0, mm = 0, ss = 0;
    int16_t y = 0;
    DTSerial2DT(d, m, y, hh, mm, ss, std::round(atteso));
    const QStringList p = etichetta.split(QLatin1Char(':'));
    if (p.size() == 3) {
        const double letto = p[0].toInt() * 3600 + p[1].toInt() * 60 + p[2].toInt();
        const double differenza = std::fabs(letto - (hh * 3600 + mm * 60 + ss));
        return std::min(differenza, 86400 - differenza) <= tolleranza;
    }
    const QStringList q = etichetta.split(QLatin1Char('/'));
    if (q.size() != 3)
        return false;
    const double mezzanotte = Seriale(q[1].toInt(), q[0].toInt(), q[2].toInt());
    return mezzanotte <= atteso + tolleranza && mezzanotte + 86400 > atteso - tolleranza;
}

// Whether clock-time labels ("hh:mm:ss") stand on round times: the step
// between two of them one a clock is read in (1, 2, 5, 10, 15 or 30
// seconds, 1, 2, 5, 10, 15 or 30 minutes, 1 or 2 hours), each a multiple
// of it. Date labels pass.
bool SuOreTonde(const std::vector<QString>& etichette)
{
    std::vector<int> t;
    for (const QString& e : etichette) {
        const QStringList p = e.split(QLatin1Char(':'));
        if (p.size() == 3)
            t.push_back(p[0].toInt() * 3600 + p[1].toInt() * 60 + p[2].toInt());
    }
    if (t.size() < 2)
        return true;
    const int passo = (t[1] - t[0] + 86400) % 86400;
    const std::vector<int> tondi = {1, 2, 5, 10, 15, 30, 60, 120, 300, 600, 900, 1800, 3600, 7200};
    if (std::find(tondi.begin(), tondi.end(), passo) == tondi.end())
        return false;
    return std::all_of(t.begin(), t.end(), [&](int v) { return v % passo == 0; });
}

// A history shows its own times and date whatever the chart held: loaded
// alone, after "Graph Compare" of a graph or a snapshot of six seconds, or
// with one of them compared over it. The first time label drawn names
// about the first record's time and the last one about the last record's
// (or the end of the 30 s the view shows at least), and the labels stand
// on round clock times; the date line names the records' date.
TEST_F(HistoryView, AHistoryReadsItsOwnTimesAndDateWithOrWithoutAComparison)
{
    const StoricoRegolare storici[] = {
        {"10 s", Seriale(12, 3, 2024, 22, 22, 30), 11, 1},
        {"49 s", Seriale(12, 3, 2024, 4, 25, 21), 50, 1},
        {"5 minutes", Seriale(7, 11, 2023, 15, 40), 61, 5},
        {"2 hours", Seriale(28, 2, 2024, 10), 241, 30},
        {"a day", Seriale(13, 3, 2024), 2880, 30},
    };
    // The comparisons: a graph, and a snapshot with a start date of its own.
    const QString grafico = Scrivi(QStringLiteral("compare.txt"), TestoGrafico(6000, 100));
    const QString snapshot = Scrivi(QStringLiteral("compare.E00"), TestoSnapShot(Seriale(1, 7, 2023, 8), 6000, 100));
    enum class Confronto { Nessuno, Prima, Dopo };
    const struct {
        const char* nome;
        Confronto quando;
        QString confronto;
    } modi[] = {{"alone", Confronto::Nessuno, QString()},
                {"after a comparison graph", Confronto::Prima, grafico},
                {"after a comparison snapshot", Confronto::Prima, snapshot},
                {"with a comparison graph after it", Confronto::Dopo, grafico},
                {"with a comparison snapshot after it", Confronto::Dopo, snapshot}};
    for (const auto& st : storici) {
        const QString storico = Scrivi(QStringLiteral("D%1.bin").arg(st.record),
                                       FileStorico(Regolari(st.inizio, st.record, st.passo)));
        const double durata = static_cast<double>(st.passo) * (st.record - 1);

        for (const auto& m : modi) {
            SCOPED_TRACE(std::string(st.nome) + ", " + m.nome);
            MsgBoxTest::Clear();
            // A chart with nothing: no comparison, set 0 cleared.
            Confronta(QString());
            w->CmdClear->click();
            if (m.quando == Confronto::Prima)
                Confronta(m.confronto);
            CaricaStorico(storico);
            if (m.quando == Confronto::Dopo)
                Confronta(m.confronto);
            EXPECT_TRUE(MsgBoxTest::Log().empty());
            ASSERT_EQ(w->Grafico->NumPunti(), st.record);
            if (m.quando != Confronto::Nessuno) {
                EXPECT_GT(w->Grafico->CurveSet(1).NumPunti(), 0) << "the comparison is gone";
            }
            // The view spans the records, 30 s at least when loaded and 10 s
            // at least after Zoom All.
            for (QPushButton* b : {static_cast<QPushButton*>(nullptr), w->CmdZall}) {
                if (b)
                    b->click();
                const double vista = std::max(durata, b ? 10.0 : 30.0);
                auto letto = [&] {
                    const auto e = Etichette();
                    return e.size() >= 1 && NominaIlMomento(e.front(), st.inizio, 0.2 * vista)
                           && NominaIlMomento(e.back(), st.inizio + vista, 0.2 * vista) && SuOreTonde(e);
                };
                const bool ok = WaitFor(letto);
                const std::vector<QString> e = Etichette();
                EXPECT_TRUE(ok) << (b ? "Zoom All: " : "loaded: ") << "the labels read \""
                                            << (e.empty() ? QString() : e.front()).toStdString() << "\" to \""
                                            << (e.empty() ? QString() : e.back()).toStdString() << "\"";
            }
            uint8_t d = 0, mo = 0, hh = 0, mi = 0, ss = 0;
            int16_t y = 0;
            DTSerial2DT(d, mo, y, hh, mi, ss, st.inizio);
            EXPECT_EQ(w->LbDateTime->text(), QStringLiteral("%1/%2/%3").arg(mo, 2, 10, QLatin1Char('0'))
                                                 .arg(d, 2, 10, QLatin1Char('0')).arg(y));
        }
    }
}

// A comparison opened into a chart emptied after a history reads its own
// times, milliseconds as milliseconds: a graph of six seconds spans a fifth
// of the 30 s view and its labels run from its start (00:00:00) to 30 s on.
TEST_F(HistoryView, AComparisonIntoAChartEmptiedAfterAHistoryReadsItsOwnTimes)
{
    CaricaStorico(Scrivi(QStringLiteral("D.bin"), FileStorico(Regolari(Seriale(12, 3, 2024, 4, 20), 50, 1))));
    w->CmdClear->click();
    Confronta(Scrivi(QStringLiteral("compare.txt"), TestoGrafico(6000, 100)));
    EXPECT_TRUE(MsgBoxTest::Log().empty());
    const double a = 6.0 / 30;
    EXPECT_TRUE(WaitFor([&] {
        const auto e = Etichette();
        const double s = Attuale();
        return s <= a && s >= 0.8 * a && e.size() >= 2 && NominaIlMomento(e.front(), 0, 6)
               && NominaIlMomento(e.back(), 30, 6);
    })) << "the curve spans " << Attuale() << " of the width, " << a << " expected; labels \""
        << (Etichette().empty() ? QString() : Etichette().front()).toStdString() << "\" to \""
        << (Etichette().empty() ? QString() : Etichette().back()).toStdString() << "\"";
}

// A recording with a gap, opened from a graph file, saved as a snapshot: a
// gap the snapshot's time words span loads back as it was; a longer one is
// refused with its reason before a name is asked for, rather than written
// with the gap cut out.
TEST_F(HistoryView, ASnapshotKeepsARecordingsGapOrRefusesIt)
{
    for (int gap : {20000, 40000}) {
        SCOPED_TRACE(gap);
        MsgBoxTest::Clear();
        QByteArray grafico = TestoGrafico(2000, 100);
        for (int t = 2000 + gap; t <= 4000 + gap; t += 100)
            grafico += QStringLiteral(" %1  3000  7000  0  0  0  0  0  0  0  0 \r\n").arg(t).toLatin1();
        {
            UtenteFile utente({Scrivi(QStringLiteral("gap.txt"), grafico)});
            w->MnuLoadSnapShot->trigger();
        }
        ASSERT_EQ(w->Grafico->NumPunti(), 42);
        const QString snapshot = dir.filePath(QStringLiteral("gap%1.E00").arg(gap));
        UtenteFile utente({snapshot, snapshot});
        w->MnuSaveValues->trigger();
        if (gap > 32767) {
            EXPECT_EQ(utente.Restanti().size(), 2) << "a save dialog came";
            EXPECT_FALSE(QFile::exists(snapshot));
            ASSERT_EQ(MsgBoxTest::Log().size(), 1u);
            EXPECT_EQ(MsgBoxTest::Log()[0].text,
                      QStringLiteral("This recording cannot be saved as a snapshot: two of its points lie more than "
                                     "32.767 s apart, and a snapshot holds its points at most that far apart. Save "
                                     "it with Save Graph."));
            continue;
        }
        w->MnuLoadSnapShot->trigger();
        EXPECT_TRUE(utente.Restanti().isEmpty()) << "no save or open dialog";
        EXPECT_TRUE(MsgBoxTest::Log().empty());
        std::vector<int32_t> x;
        std::array<int32_t, 11> v{};
        uint8_t colore = 0;
        for (bool primo = true; w->Grafico->GetNextPoint(primo, v, colore, 0); primo = false)
            x.push_back(v[0]);
        ASSERT_EQ(x.size(), 42u);
        EXPECT_EQ(x[21] - x[20], gap);
    }
}

} // namespace

namespace {

// A history with holes, loaded through the menu: the chart joins the
// records of its usual spacing and breaks its curves at a gap of three
// record periods or more, whatever the period, instead of drawing a
// device that went away as a valve that sat still.
TEST_F(HistoryView, AHoleOfAFewRecordPeriodsBreaksTheCurves)
{
    const uint32_t inizio = Seriale(5, 6, 2024, 10, 0, 0);
    struct Caso {
        const char* nome;
        std::vector<uint32_t> passi; // seconds from each record to the next
        int32_t interruzione;                  // the longest step still joined, plus one
        std::vector<uint32_t> buchi;           // the steps drawn as holes
    };
    const Caso casi[] = {
        {"1 s, a device lost for 81 s", {1, 1, 1, 2, 1, 1, 81, 1, 1, 1}, 3, {81}},
        {"10 s, a late tick and a 45 s hole", {10, 10, 11, 10, 45, 10, 10}, 30, {45}},
        {"1 s, a hole of exactly three periods", {1, 1, 1, 3, 1, 1}, 3, {3}},
        {"60 s, no hole", {60, 61, 60, 60}, 180, {}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        MsgBoxTest::Clear();
        std::vector<Registrazione> record = RegistrazioniAPassi(inizio, {0});
        for (uint32_t passo : c.passi)
            record.push_back(Registrazione{record.back().data + passo, record.back().parole});
        CaricaStorico(Scrivi(QStringLiteral("buchi.bin"), FileStorico(record)));
        ASSERT_TRUE(MsgBoxTest::Log().empty());
        const clsDataGraph& set = w->Grafico->CurveSet(0);
        EXPECT_EQ(set.BreakTime(), c.interruzione);
        // The steps of the point store that the chart does not join.
        std::vector<uint32_t> buchi;
        std::array<int32_t, 11> v{};
        uint8_t colore = 0;
        int32_t prima = 0;
        int punti = 0;
        for (bool primo = true; w->Grafico->GetNextPoint(primo, v, colore, 0); primo = false) {
            if (!primo && v[0] - prima >= set.BreakTime())
                buchi.push_back(static_cast<uint32_t>(v[0] - prima));
            prima = v[0];
            ++punti;
        }
        EXPECT_EQ(punti, static_cast<int>(c.passi.size()) + 1);
        EXPECT_EQ(buchi, c.buchi);
    }
}

} // namespace
