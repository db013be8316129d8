// The trend window's axes as its user reads them against the simulated
// actuator: each curve on the right axis reads what its box shows, and the
// position views keep their own range while a recording runs.
#include "ChartLabels.h"
#include "ModalSupport.h"
#include "ScalaGrafico.h"
#include "TrendFixture.h"
#include "device/DisplayFormat.h"

#include <QApplication>
#include <QCheckBox>
#include <QPainter>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>

#include <string>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <optional>

namespace {

class TrendHydraulicAxes : public TrendTest {
protected:
    TrendHydraulicAxes() : TrendTest(2) {}
};

// The right axis as read from the picture: its labels' numbers on their
// rows, and the unit they carry.
struct AsseLetto {
    std::vector<std::pair<int, double>> etichette; // row, value; top to bottom
    QString unita;
    QString errore; // empty when the axis reads as a scale
};

AsseLetto LeggiAsseDestro(const QImage& img, const QFont& font)
{
    AsseLetto a;
    const QFontMetrics fm(font);
    // The right labels end a blank before the right edge; the widest of
    // them is narrower than this.
    const int x0 = img.width() - fm.horizontalAdvance(QStringLiteral("-00000.00bar  "));
    const QRegularExpression numero(QStringLiteral("^(-?[0-9]+(?:[.,][0-9]+)?)([^0-9]*)$"));
    struct Letta {
        int riga;
        double valore;
        QString unita;
    };
    std::vector<Letta> lette;
    std::map<QString, int> unita;
    for (const ChartLabels::EtichettaLetta& e : ChartLabels::LeggiEtichette(img, x0, img.width() - 2, font)) {
        // A label that another text or a curve covers is passed over (what
        // a curve hides can make one glyph read as another: "I" and "l"
        // differ only at their tops); the others give the scale.
        const auto m = numero.match(e.letto.testo);
        if (!m.hasMatch() || e.letto.coperti > 0 || e.letto.diversi * 5 > e.letto.inchiostro)
            continue;
        lette.push_back({e.riga, m.captured(1).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(), m.captured(2)});
        ++unita[m.captured(2)];
    }
    // The unit is what most labels carry, as a reader takes it from an axis
    // with one label smudged; two units that each stand on several labels
    // are an axis that mixes them.
    for (const auto& [u, n] : unita)
        if (a.unita.isEmpty() || n > unita[a.unita])
            a.unita = u;
    for (const auto& [u, n] : unita)
        if (u != a.unita && n > 1)
            a.errore += QStringLiteral(" [units %1 and %2]").arg(a.unita, u);
    for (const Letta& l : lette)
        if (l.unita == a.unita)
            a.etichette.push_back({l.riga, l.valore});
    if (a.etichette.size() < 3)
        a.errore += QStringLiteral(" only %1 labels read").arg(a.etichette.size());
    return a;
}

// The value the axis gives row `riga`, and one grid step of it; nothing
// when its labels do not make a linear scale.
std::optional<std::pair<double, double>> Leggi(const AsseLetto& a, double riga, QString& errore)
{
    if (!a.errore.isEmpty()) {
        errore = a.errore;
        return std::nullopt;
    }
    const auto [r0, v0] = a.etichette.front();
    const auto [r1, v1] = a.etichette.back();
    if (r0 == r1 || v0 == v1) {
        errore = QStringLiteral("the labels do not span the axis");
        return std::nullopt;
    }
    const double perRiga = (v1 - v0) / (r1 - r0);
    for (const auto& [r, v] : a.etichette)
        if (std::abs(v0 + (r - r0) * perRiga - v) > std::abs(perRiga) * 2) {
            errore = QStringLiteral("the label %1 on row %2 is off the scale").arg(v).arg(r);
            return std::nullopt;
        }
    const double passo = std::abs(a.etichette[1].second - a.etichette[0].second);
    return std::make_pair(v0 + (riga - r0) * perRiga, passo);
}

// The colours of the curve of box k as its swatch shows it: "PA-PB" draws
// the points of the second colour index lighter.
std::vector<QRgb> ColoriCurva(const FrmGraf* g, int k)
{
    const QColor c = g->Colore(k);
    return {c.rgb(), qRgb(std::min(255, c.red() + 100), std::min(255, c.green() + 100), std::min(255, c.blue() + 100))};
}

// The column of the picture where the chart puts the newest point of its
// sets (the recording's and a compared graph's).
int ColonnaUltimoPunto(const FrmGraf* g)
{
    int colonna = -1;
    for (int s = 0; s <= 1; ++s) {
        const clsDataGraph& set = g->Grafico->CurveSet(s);
        std::vector<int32_t> v(static_cast<size_t>(std::max<int>(set.NumCurve(), 0)) + 1);
        for (int32_t i = 0; i < std::min(set.NumPunti(), set.MaxPunti()); ++i)
            if (set.GetPoint(i, v))
                colonna = std::max(colonna, g->PicCrv->PixelX(v[0] + set.TimeOffset()));
    }
    return colonna;
}

// The rightmost column that has a pixel in one of `colori`; -1 when none.
int UltimaColonna(const QImage& img, const std::vector<QRgb>& colori)
{
    for (int x = img.width() - 1; x >= 0; --x)
        for (int y = 0; y < img.height(); ++y)
            for (QRgb colore : colori)
                if ((img.pixel(x, y) & 0xFFFFFF) == (colore & 0xFFFFFF))
                    return x;
    return -1;
}

// Waits until the curve of box k, read against the right axis's labels,
// reads `valore` within one grid step, in the unit written under the box;
// `errore` says what was read when it did not. Only a picture whose curve
// reaches the newest point is read: a long graph is drawn a piece at a
// time, and a picture with part of it shows a value the curve does not end
// on. The picture is read once per drawing, and a sanitized build on a
// busy machine takes seconds for one.
bool CurvaLeggeIlValore(FrmGraf* g, int k, double valore, QString& errore)
{
    const auto* um = g->FrGrCfg->findChild<QLabel*>(QStringLiteral("LbUm(%1)").arg(k));
    if (!um) {
        errore = QStringLiteral("no unit under box %1").arg(k);
        return false;
    }
    return ChartLabels::AttendiDisegno(
        g->PicCrv, [g] { return g->PicCrv->image(); },
        [&](const QImage& img) {
            const int fine = UltimaColonna(img, ColoriCurva(g, k)), ultimo = ColonnaUltimoPunto(g);
            if (fine < ultimo - 2) {
                errore = QStringLiteral("the curve drawn up to column %1, its newest point on column %2")
                             .arg(fine)
                             .arg(ultimo);
                return false;
            }
            std::optional<double> riga;
            for (QRgb colore : ColoriCurva(g, k))
                if (!riga)
                    riga = ScalaGrafico::RigaCurva(img, colore);
            if (!riga) {
                errore = QStringLiteral("the curve is not drawn");
                return false;
            }
            const AsseLetto asse = LeggiAsseDestro(img, g->PicCrv->font());
            const auto letto = Leggi(asse, *riga, errore);
            if (!letto)
                return false;
            const auto [v, passo] = *letto;
            errore = QStringLiteral("the curve reads %1%2 (grid step %3), expected %4 %5")
                         .arg(v).arg(asse.unita).arg(passo).arg(valore).arg(um->text());
            return asse.unita == um->text() && std::abs(v - valore) <= passo;
        },
        60000);
}

// Shows only the curve of box k and picks the right-axis choice `asse`.
void MostraSoloSu(FrmGraf* g, int k, const char* asse)
{
    for (int i = 1; i <= 9; ++i)
        g->CkDraw[static_cast<size_t>(i)]->setChecked(i == k);
    const int voce = g->CmbYDxUmGraph->findText(QString::fromLatin1(asse));
    ASSERT_GE(voce, 0) << "no such choice " << asse;
    g->CmbYDxUmGraph->setCurrentIndex(voce);
    g->CmdZall->click();
}

// On a hydraulic actuator, each choice of the right axis with the curve it
// is for, alone: the newest point of the curve, read against the axis's
// labels, is the number in the curve's box, within one grid step, and the
// labels carry the unit written under the box.
// One case a test: each records and reads the picture on its own, so that a
// machine busy with sanitized copies runs them side by side, not in a row.
struct AsseCaso {
    const char* nome;
    int sistema;      // the main window's "Units": 0 Metric, 1 Imperial
    const char* asse; // the right-axis choice
    int casella;      // the curve's check box and readout column
    QLabel* FrmGraf::*lettura;
};

class TrendHydraulicAxis : public TrendHydraulicAxes, public ::testing::WithParamInterface<AsseCaso> {};

TEST_P(TrendHydraulicAxis, ReadsTheValueOfItsCurvesBox)
{
    const AsseCaso& c = GetParam();
    sim.setWord(507, 2048); // the first proportional valve's current: 1500 mA
    ASSERT_TRUE(ValvolaFerma());
    g->show();
    g->resize(1280, 690);
    // The user picks the unit system (nothing but the samples goes to the
    // device while a recording runs) and the device takes it; then records.
    if (m->CmbSistemaMisura->currentIndex() != c.sistema) {
        m->CmbSistemaMisura->setCurrentIndex(c.sistema);
        emit m->CmbSistemaMisura->activated(c.sistema);
    }
    ASSERT_TRUE(
        WaitFor([&] { return m->CmbSistemaMisura->currentIndex() == c.sistema && sim.word(97) == c.sistema; }, 30000));
    g->CmdStartGraf->click();
    ASSERT_TRUE(g->m_bGrafRunning);
    // The curves run flat at the values of their boxes.
    ASSERT_TRUE(WaitFor([&] { return g->Grafico->NumPunti() >= 100 && !g->LbPA->text().isEmpty(); }, 20000));
    // The box's value as the recording stops: the picture is then read
    // still, not redrawn every 200 ms under the reader (slow on a busy
    // machine with sanitizers). The stop takes in the samples the receiver
    // had not read yet, which carry the same values.
    const QString valore = (g->*c.lettura)->text();
    g->CmdStartGraf->click();
    ASSERT_FALSE(g->m_bGrafRunning);
    MostraSoloSu(g, c.casella, c.asse);
    if (HasFatalFailure())
        return;
    QString errore;
    EXPECT_TRUE(CurvaLeggeIlValore(g, c.casella, DisplayFormat::Valore(valore), errore)) << errore.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    EachRightAxis, TrendHydraulicAxis,
    ::testing::Values(AsseCaso{"PressMetric", 0, "Press", 3, &FrmGraf::LbPA},
                      AsseCaso{"DeltaPressMetric", 0, "Delta Press", 8, &FrmGraf::LbDP},
                      AsseCaso{"ErrorMetric", 0, "Error", 9, &FrmGraf::LbErr},
                      AsseCaso{"StepMotorMetric", 0, "Step Motor", 6, &FrmGraf::LbSMotor},
                      AsseCaso{"PressImperial", 1, "Press", 4, &FrmGraf::LbPB},
                      AsseCaso{"DeltaPressImperial", 1, "Delta Press", 8, &FrmGraf::LbDP}),
    [](const ::testing::TestParamInfo<AsseCaso>& i) { return std::string(i.param.nome); });

// A graph recorded on each system type is saved, the chart cleared and the
// graph taken back with "Graph Compare": for each pressure choice of the
// right axis, picked after the comparison came, its curve reads what the
// boxes showed while it was recorded.
class TrendCompareAxes : public TrendTest, public ::testing::WithParamInterface<int> {
protected:
    TrendCompareAxes() : TrendTest(GetParam()) {}
};

TEST_P(TrendCompareAxes, AComparedGraphsPressuresReadAgainstTheRightAxis)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("recorded.txt"));
    ASSERT_TRUE(ValvolaFerma());
    g->show();
    g->resize(1280, 690);
    ASSERT_TRUE(RegistraPer(3000));
    ASSERT_TRUE(WaitFor([&] { return !g->LbPA->text().isEmpty() && !g->LbDP->text().isEmpty(); }, 20000));
    // The boxes hold what every sample carries, also those the stop takes
    // in after the boxes were read.
    const double pa = DisplayFormat::Valore(g->LbPA->text()), dp = DisplayFormat::Valore(g->LbDP->text());
    g->CmdStartGraf->click();
    ASSERT_FALSE(g->m_bGrafRunning);
    {
        UtenteFile utente(QStringList{file});
        g->MnuSaveGraph->trigger();
    }
    ASSERT_TRUE(QFile::exists(file));
    g->CmdClear->click();
    {
        UtenteFile utente(QStringList{file});
        g->MnuGraphCompare->trigger();
    }
    ASSERT_GT(g->Grafico->CurveSet(1).NumPunti(), 0);

    const struct {
        const char* asse;
        int casella;
        double valore;
    } casi[] = {{"Delta Press", 8, dp}, {"Press", 3, pa}, {"Delta Press", 8, dp}};
    for (const auto& c : casi) {
        SCOPED_TRACE(c.asse);
        MostraSoloSu(g, c.casella, c.asse);
        if (HasFatalFailure())
            return;
        QString errore;
        EXPECT_TRUE(CurvaLeggeIlValore(g, c.casella, c.valore, errore)) << errore.toStdString();
    }
    EXPECT_TRUE(MsgBoxTest::Log().empty());
}

INSTANTIATE_TEST_SUITE_P(SystemTypes, TrendCompareAxes, ::testing::Values(1, 2),
                         [](const auto& info) { return info.param == 1 ? "Pneumatic" : "Hydraulic"; });

// The reader of the axis labels, on labels printed as the chart prints
// them with a curve drawn over them: it reads a label as printed, or says
// that a curve covers it (and the axis reader passes it over), never
// another text. A curve across the arm of an "r" alone left "bai." for
// "bar": the "r" reads as an "r" whatever part of it a curve hides.
TEST(RightAxisReader, ReadsALabelAsPrintedOrSaysACurveCoversIt)
{
    const QFont font = QApplication::font();
    const QFontMetrics fm(font);
    constexpr int kBase = 18;
    const auto leggi = [&](const QString& testo, const std::function<void(QPainter&, int larghezza)>& curva) {
        QImage img(fm.horizontalAdvance(testo) + 20, 28, QImage::Format_RGB32);
        img.fill(Qt::white);
        QPainter p(&img);
        p.setFont(font);
        p.setPen(Qt::black);
        p.drawText(6, kBase, testo);
        curva(p, img.width());
        p.end();
        return ChartLabels::LeggiTesto(img, img.rect(), font);
    };
    int chiari = 0;
    for (const char* t : {"0.00bar", "12.5bar", "-3.75bar", "150PSI", "100%", "4095st", "3000mA"}) {
        const QString testo = QString::fromLatin1(t);
        for (int riga = 6; riga < 23; ++riga)
            for (const QColor colore : {QColor(Qt::blue)}) {
                const ChartLabels::TestoLetto l = leggi(testo, [&](QPainter& p, int larghezza) {
                    p.setPen(QPen(colore, 1));
                    p.drawLine(0, riga, larghezza - 1, riga - 3);
                });
                chiari += l.coperti == 0;
                EXPECT_TRUE(l.coperti > 0 || l.testo == testo)
                    << testo.toStdString() << " read as " << l.testo.toStdString() << ", curve across row " << riga;
            }
        if (!testo.endsWith(QStringLiteral("bar")))
            continue;
        // A curve over the "r" alone, at each of its rows.
        const int x = 6 + fm.horizontalAdvance(testo.chopped(1));
        for (int riga = kBase - fm.xHeight() - 1; riga < kBase; ++riga) {
            const ChartLabels::TestoLetto l = leggi(testo, [&](QPainter& p, int) {
                p.setPen(QPen(QColor(Qt::blue), 1));
                p.drawLine(x - 1, riga, x + fm.horizontalAdvance(QLatin1Char('r')), riga);
            });
            EXPECT_EQ(l.testo, testo) << "a curve over the r on row " << riga;
        }
    }
    EXPECT_GE(chiari, 14) << "the labels a curve leaves clear are read";
}

// The proportional valve's whole current (4095, which the advanced window
// shows as 3.00 A) drawn on the "Step Motor" choice: the curve reads its
// box's 3000 mA and stands within a grid step of the plot's top line, so
// that the currents use the plot's height.
TEST_F(TrendHydraulicAxes, TheValveCurrentsSpanThePlotsHeight)
{
    sim.setWord(507, 4095);
    g->show();
    g->resize(1280, 690);
    ASSERT_TRUE(RegistraPer(1000));
    ASSERT_TRUE(WaitFor([&] { return DisplayFormat::Valore(g->LbSMotor->text()) == 3000; }, 20000))
        << g->LbSMotor->text().toStdString();
    // The picture is read still, not redrawn every 200 ms under the reader
    // with points that keep coming beyond the curve drawn.
    g->CmdStartGraf->click();
    ASSERT_FALSE(g->m_bGrafRunning);
    MostraSoloSu(g, 6, "Step Motor");
    QString errore;
    EXPECT_TRUE(CurvaLeggeIlValore(g, 6, 3000, errore)) << errore.toStdString();
    const QImage img = g->PicCrv->image();
    const std::vector<int> griglia = ChartLabels::RigheGriglia(img);
    ASSERT_GE(griglia.size(), 2U);
    std::optional<double> riga;
    for (QRgb colore : ColoriCurva(g, 6))
        if (!riga)
            riga = ScalaGrafico::RigaCurva(img, colore);
    ASSERT_TRUE(riga);
    EXPECT_LE(*riga - griglia[0], griglia[1] - griglia[0])
        << "the curve on row " << *riga << ", the plot's top line on row " << griglia[0];
}

// The pixels of the picture drawn in `colore`.
int PixelDi(const QImage& img, QRgb colore)
{
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            n += (img.pixel(x, y) & 0xFFFFFF) == (colore & 0xFFFFFF);
    return n;
}

// With "Roll" ticked, a recording runs for longer than the position views'
// window is wide (-30 % to 130 %, as a time 16 s) with the valve at 5 %;
// Err View and then VS View are pressed while it records on. Each shows
// its curve ("Error %", then "Delta P" at the valve's position) after the
// samples that arrive meanwhile, redrawn whole with Refresh.
TEST_F(TrendTest, PositionViewsKeepTheirDataInSightWhileARecordingRuns)
{
    sim.setTargetPosition(500);
    ASSERT_TRUE(WaitFor([&] { return sim.word(216) == 500; }, 20000));
    g->show();
    g->resize(1280, 690);
    ASSERT_TRUE(g->CkAllinea->isChecked());
    ASSERT_TRUE(RegistraPer(16000));

    const struct {
        const char* vista;
        QPushButton* bottone;
        int casella; // the box of the curve the view shows
    } viste[] = {{"Err View", g->CmdErrView, 9}, {"VS View", g->CmdVsView, 8}};
    for (const auto& v : viste) {
        SCOPED_TRACE(v.vista);
        v.bottone->click();
        const size_t prima = Punti().size();
        ASSERT_TRUE(WaitFor([&] { return Punti().size() >= prima + 100; }, 20000));
        g->CmdRefresh->click();
        const auto inVista = [&] {
            const QImage img = g->PicCrv->image();
            int n = 0;
            for (QRgb colore : ColoriCurva(g, v.casella))
                n += PixelDi(img, colore);
            return n > 0;
        };
        EXPECT_TRUE(WaitFor(inVista, 10000))
            << "the curve is not in sight; the picture shows X from " << g->PicCrv->ScaleLeft() << " to "
            << g->PicCrv->ScaleLeft() + g->PicCrv->ScaleWidth();
    }
    g->CmdStartGraf->click();
    EXPECT_FALSE(g->m_bGrafRunning);
}

} // namespace
