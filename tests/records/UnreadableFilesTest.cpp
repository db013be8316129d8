// Files that cannot be read, of every kind the program loads, opened as the
// user opens them: each is refused with one message that names it, and
// every window keeps what it showed.
#include "ModalSupport.h"
#include "ParametriFixture.h"
#include "advanced/FrmTable.h"
#include "chart/FrmGraf.h"
#include "chart/clsDataGraph.h"
#include "chart/clsGraph.h"
#include "platform/ChartPicture.h"
#include "records/ParametriWX.h"

#include <QAction>
#include <QImage>

namespace {

// Everything the windows show that a load could change.
struct Vista {
    QMap<QString, QString> finestre; // main, advanced and SOV windows
    int origine = 0;                 // file or device data
    int punti0 = 0, punti1 = 0;      // the trend chart's two curve sets
    QImage grafico;                  // and what it draws
    QStringList tabella;             // the curve editor's points
    QImage disegnoTabella;           // and its window as drawn

    bool operator==(const Vista&) const = default;
};

// What differs between two views, for the failure's message.
std::string Differenze(const Vista& a, const Vista& b)
{
    QStringList d;
    for (auto it = a.finestre.cbegin(); it != a.finestre.cend(); ++it)
        if (b.finestre.value(it.key()) != it.value())
            d << QStringLiteral("%1: \"%2\" -> \"%3\"").arg(it.key(), it.value(), b.finestre.value(it.key()));
    if (a.finestre.size() != b.finestre.size())
        d << QStringLiteral("%1 boxes -> %2").arg(a.finestre.size()).arg(b.finestre.size());
    if (a.origine != b.origine)
        d << QStringLiteral("data origin %1 -> %2").arg(a.origine).arg(b.origine);
    if (a.punti0 != b.punti0 || a.punti1 != b.punti1)
        d << QStringLiteral("chart points");
    if (a.grafico != b.grafico)
        d << QStringLiteral("chart picture");
    if (a.tabella != b.tabella)
        d << QStringLiteral("curve points");
    if (a.disegnoTabella != b.disegnoTabella)
        d << QStringLiteral("curve editor as drawn");
    return d.join(QStringLiteral("; ")).toStdString();
}

class UnreadableFiles : public ParametriTest {
protected:
    void SetUp() override
    {
        ParametriTest::SetUp();
        General::OrigineDati = 1;
        m->TKp2P->setText(QStringLiteral("7.5"));
        m->TSecCorsaP->setText(QStringLiteral("12.5"));
        // A user's login, out of service: the curve editor's menu works.
        m->BloccaAttivaControlli(0, 1);
        for (int i = 0; i <= 10; ++i) {
            t->TX[i]->setText(QString::number(i * 10));
            t->TY[i]->setText(QString::number(i * i));
        }
        // The user leaves the last box: the editor draws the curve its boxes
        // now hold, whatever an earlier use of the window left drawn.
        emit t->TY[10]->editingFinished();
        // The chart takes the main window's values and draws its limit
        // lines from them, as the trend window does when it opens: none of
        // an earlier test's stays.
        w->CopiaParametriGrafico();
        w->AggiornaLineeLimiti();
        g = &w->AssicuraGrafico();
        g->CurveSet(0).Clear();
        g->CurveSet(1).Clear();
        g->SetMaxPunti(100);
        // A sample holds a value for every curve the set samples (the
        // values past the curves are not read).
        g->CurveSet(0).AddPoint(std::vector<int32_t>{0, 1000, 1500, 4, 5, 6, 7, 8, 0, 0, 0, 0, 0});
        g->CurveSet(0).AddPoint(std::vector<int32_t>{5000, 6000, 6500, 4, 5, 6, 7, 8, 0, 0, 0, 0, 0});
        g->CopyCurveSet(1, 0);
        g->CurveSet(1).AddPoint(std::vector<int32_t>{2500, 3000, 3500, 4, 5, 6, 7, 8, 0, 0, 0, 0, 0});
        g->ZoomAll(30000);
    }
    void TearDown() override
    {
        g->CurveSet(0).Clear();
        g->CurveSet(1).Clear();
        ParametriTest::TearDown();
    }

    Vista Guarda()
    {
        Vista v;
        v.finestre = Finestre();
        v.origine = General::OrigineDati;
        v.punti0 = g->CurveSet(0).NumPunti();
        v.punti1 = g->CurveSet(1).NumPunti();
        g->RefreshView(); // what the chart holds now, drawn
        v.grafico = w->PicCrv->image();
        for (int i = 0; i <= 10; ++i)
            v.tabella << t->TX[i]->text() << t->TY[i]->text();
        v.disegnoTabella = t->grab().toImage();
        return v;
    }

    FrmGraf* w = FrmGraf::instance();
    FrmTable* t = FrmTable::instance();
    clsGraph* g = nullptr;
    QString scelto; // what the user picks in each file dialog
    UtenteFile utente{[this] { return scelto; }};
};

// The same three damages for every kind: garbage, a file cut off inside
// its head or a line (a graph before its first point: one cut among its
// points loads the points before the cut and names the lines skipped), and
// an empty file.
TEST_F(UnreadableFiles, EachKindIsRefusedByNameAndTheWindowsKeepWhatTheyShowed)
{
    const QByteArray garbage("This is no file of this program.\r\nGarbage \x01\x02\x03 here\r\n");
    const QString valido = Percorso(QStringLiteral("valid.wxp"));
    ASSERT_TRUE(SalvaParametriWX(valido));
    const QByteArray parametri = LeggiFile(valido);
    const qsizetype chiave = parametri.indexOf("\r\nKp2N = ");
    ASSERT_GT(chiave, 0);

    enum class Voce { FileLoad, LoadSnapShot, GraphCompare, LoadHistory, LoadTable };
    struct Caso {
        const char* tipo;
        const char* nome;
        Voce voce;
        QByteArray tagliato; // the kind's file cut off
    };
    const Caso casi[] = {
        {"parameter file", "p.wxp", Voce::FileLoad, parametri.left(chiave + 5)},
        {"snapshot, File > Load", "s.E00", Voce::FileLoad, QByteArray("\x02\x01\x34\x12\x78", 5)},
        {"snapshot, Load SnapShot File", "t.E00", Voce::LoadSnapShot, QByteArray("\x02\x01\x00", 3)},
        {"graph, Load SnapShot File", "g.txt", Voce::LoadSnapShot,
         "#YVVER 1\r\n#IDDEVICE= 2\r\n#ACTTYPE= 0\r\n#IDFOR"},
        {"graph, Graph Compare", "c.txt", Voce::GraphCompare,
         "#YVVER 1\r\n#IDDEVICE= 2\r\n#ACTTYPE= 0\r\n#IDFOR"},
        {"curve table", "k.tbl", Voce::LoadTable, "0.0           0\r\n10.0          10\r\n20.0          2"},
        {"history file", "h.bin", Voce::LoadHistory, QByteArray("\x01\x01\xff", 3)},
    };
    const struct {
        const char* danno;
        std::function<QByteArray(const Caso&)> dati;
    } danni[] = {
        {"garbage", [&](const Caso&) { return garbage; }},
        {"cut off", [](const Caso& c) { return c.tagliato; }},
        {"empty", [](const Caso&) { return QByteArray(); }},
    };
    for (const Caso& c : casi) {
        for (const auto& d : danni) {
            SCOPED_TRACE(std::string(c.tipo) + ", " + d.danno);
            scelto = Percorso(QString::fromLatin1(c.nome));
            ASSERT_TRUE(ScriviFile(scelto, d.dati(c)));
            // The view as it stands once nothing is left to draw (what an
            // earlier test or load left may still be drawn a piece at a
            // time): two looks in a row the same.
            Vista prima = Guarda();
            ASSERT_TRUE(WaitFor(
                [&] {
                    Vista v = Guarda();
                    const bool ferma = v == prima;
                    prima = std::move(v);
                    return ferma;
                },
                10000))
                << "the windows keep changing";
            MsgBoxTest::Clear();
            switch (c.voce) {
            case Voce::FileLoad: m->MnuLoad->trigger(); break;
            case Voce::LoadSnapShot: w->MnuLoadSnapShot->trigger(); break;
            case Voce::GraphCompare: w->MnuGraphCompare->trigger(); break;
            case Voce::LoadHistory: w->MnuLoadHistory->trigger(); break;
            case Voce::LoadTable: t->MnuLoad->trigger(); break;
            }
            ASSERT_EQ(TestiMostrati().size(), 1) << TestiMostrati().join(" | ").toStdString();
            EXPECT_TRUE(TestiMostrati()[0].contains(scelto)) << TestiMostrati()[0].toStdString();
            const Vista dopo = Guarda();
            EXPECT_TRUE(dopo == prima) << Differenze(prima, dopo);
            EXPECT_FALSE(General::AggiornamentoInCorso);
        }
    }
    // Every load went through its open dialog.
    EXPECT_EQ(utente.Salva, QList<bool>(3 * static_cast<qsizetype>(std::size(casi)), false));
    EXPECT_EQ(utente.Proposti.size(), 3 * static_cast<qsizetype>(std::size(casi)));
}

} // namespace
