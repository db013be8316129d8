#include "chart/SlowTrend.h"
#include "advanced/FrmAdvanced.h"
#include "chart/clsGraph.h"
#include "common/Conversions.h"
#include "common/General.h"
#include "device/EventTexts.h"
#include "mainwindow/frmMain.h"
#include "platform/ChartPicture.h"

#include <QElapsedTimer>
#include <QSignalBlocker>
#include <cmath>
#include <limits>
#include <memory>

namespace {

std::unique_ptr<clsGraph>& Grafico()
{
    static std::unique_ptr<clsGraph> g;
    return g;
}

// Curve types of a curve set.
constexpr int32_t kLinea = 0;
constexpr int32_t kDifferenza = 1;
constexpr int32_t kTrip = 3;
constexpr int32_t kEventi = 4;

// A value rounded (halves to even) into a sample slot; a value beyond the
// slot's range is held at its end rather than wrapped.
int32_t Campione(double v)
{
    if (std::isnan(v))
        return 0;
    const double r = RoundHalfEven(v);
    if (r <= std::numeric_limits<int32_t>::min())
        return std::numeric_limits<int32_t>::min();
    if (r >= std::numeric_limits<int32_t>::max())
        return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(r);
}

uint32_t ColoreDi(const QLabel* box)
{
    const QColor c = box->palette().color(QPalette::Window);
    return static_cast<uint32_t>(c.red()) | static_cast<uint32_t>(c.green()) << 8 |
           static_cast<uint32_t>(c.blue()) << 16;
}

// Shown unless cleared: a grey (partly checked) box shows its curve too.
bool Mostrata(const QCheckBox* box)
{
    return box->checkState() != Qt::Unchecked;
}

} // namespace

namespace SlowGraph {

clsGraph& GraficoSlow()
{
    auto& g = Grafico();
    if (!g)
        g = std::make_unique<clsGraph>();
    return *g;
}

void NuovoGrafico()
{
    Grafico() = std::make_unique<clsGraph>();
}

void Reset()
{
    ValoriSlow = {};
    TickUltimoPuntoSlow = 0;
    BandaMortaSlow = 0;
    SlowGraphIniziato = false;
    MaskTrip = 0;
    TickPerTest = nullptr;
}

int32_t TickCount()
{
    if (TickPerTest)
        return TickPerTest();
    static QElapsedTimer clock;
    if (!clock.isValid())
        clock.start();
    // One past the elapsed time, so that no sample is taken at tick 0 (which
    // stands for "no sample yet"); the count wraps like the system's.
    return static_cast<int32_t>(static_cast<uint32_t>(clock.elapsed() + 1));
}

} // namespace SlowGraph

using namespace SlowGraph;

void AvviaSlowGraph()
{
    frmMain* m = frmMain::instance();
    GraficoSlow().ResetInterfaceStatus();
    IniziaSlowGraph();
    if (IsNumericText(m->TBandaMorta->text()))
        BandaMortaSlow = ValSingle(m->TBandaMorta->text()) * 100.0;
    GraficoSlow().SetCurveDeadBand(2, BandaMortaSlow, 0);
    m->TimerGraf->start();
}

void IniziaSlowGraph()
{
    if (SlowGraphIniziato || General::TipoAppli == 0)
        return;
    SlowGraphIniziato = true;
    ImpostaSlowGraph();
    frmMain::instance()->TimerGraf1->start();
}

void ImpostaSlowGraph()
{
    frmMain* m = frmMain::instance();
    clsGraph& g = GraficoSlow();
    const bool pneumatico = General::TipoAppli == 1;

    m->CkDraw[6]->setText(pneumatico ? QStringLiteral("S.Motor") : QStringLiteral("PV1"));
    m->CkDraw[7]->setText(pneumatico ? QStringLiteral("Enc") : QStringLiteral("PV2"));

    g.SetDebugLabel(m->LbDebugGraf);
    g.SetDateTimeLabel(m->LbDateTime);
    QStringList testi;
    for (int code = 0; code < static_cast<int>(DataDef::MsgErrori.size()); ++code)
        testi << DataDef::TestoEvento(code);
    g.SetEventStrings(testi);
    g.SetToolTip(m->txtToolTip);

    clsDataGraph& set = g.CurveSet(0);
    set.SetBreakTime(General::MCom == 1 ? 20000 : 8000);

    // The standard vertical range until the first ZoomAll fits the view.
    m->PicCrv->SetScale(0, 10500, 60000, -11000);
    g.SetPicture(m->PicCrv);
    g.SetNumCurve(10, 0);
    // Set 1 stays empty; with its X column alone it draws nothing and keeps
    // no full redraw pending, which would redraw set 0 whole on every tick.
    g.SetNumCurve(0, 1);
    g.SetScorrimento(m->CkAllinea->isChecked());

    g.SetCoordPicture(m->PicAsseX, m->picAsseY, 1);
    for (int i = 0; i <= 3; ++i)
        g.SetLabelStatus(m->txtTrip[static_cast<size_t>(i)], i);

    struct Curva {
        const char* nome;
        int16_t offset;
        double scala;
    };
    const Curva pneumatiche[9] = {{"", 0, 0},          {"ActPosition", 0, 1}, {"ReqPosition", 0, 1},
                                  {"PA", 0, 1},        {"PB", 0, 1},          {"PI", 0, 1},
                                  {"Step Motor", 5000, 1}, {"Encoder", 5000, 1}, {"Delta P", 5000, 1}};
    const Curva idrauliche[9] = {{"", 0, 0},          {"ActPosition", 0, 1},   {"ReqPosition", 0, 1},
                                 {"PA", 0, 1},        {"PB", 0, 1},            {"PI", 0, 1},
                                 {"EV current", 0, 0.7326}, {"EV current", 0, 0.7326}, {"Delta P", 5000, 1}};
    const Curva* curve = pneumatico ? pneumatiche : idrauliche;
    for (int n = 1; n <= 8; ++n) {
        g.SetCurveName(n, QString::fromLatin1(curve[n].nome), 0);
        g.SetCurveColor(n, ColoreDi(m->PicColor[static_cast<size_t>(n)]), 0);
        g.SetCurveEnabled(n, Mostrata(m->CkDraw[static_cast<size_t>(n)]), 0);
        g.SetCurveOffset(n, curve[n].offset, 0);
        g.SetCurveScale(n, curve[n].scala, 0);
    }
    for (int n = 1; n <= 7; ++n)
        g.SetCurveType(n, kLinea, 0, 0, 0);
    g.SetCurveType(8, kDifferenza, 3, 4, 0);
    g.SetCurveEnabled(9, true, 0);
    g.SetCurveType(9, kTrip, 0, 0, 0);
    g.SetCurveEnabled(10, true, 0);
    g.SetCurveType(10, kEventi, 0, 0, 0);

    // Left-axis units. The pressures are drawn in raw device units (bar x
    // FattorePressione: 100 pneumatic, 10 hydraulic), so the pressure unit
    // scales by its inverse: 6 bar reads 6.
    g.SetMUCombo(m->CmbUmGraph);
    g.SetMUName(0, QStringLiteral("Position (%)"));
    g.SetMUScale(0, 0.01);
    g.SetMUOffset(0, 0);
    g.SetMUForm(0, QStringLiteral("0.0"), QStringLiteral("%"));
    g.SetMUName(1, QStringLiteral("Pressure (bar)"));
    g.SetMUScale(1, pneumatico ? 0.01 : 0.1);
    g.SetMUOffset(1, 0);
    g.SetMUForm(1, pneumatico ? QStringLiteral("0.0") : QString(), QString());
    g.SetMUName(2, pneumatico ? QStringLiteral("Motor Steps") : QStringLiteral("Prop Valve (mA)"));
    g.SetMUScale(2, 1);
    g.SetMUOffset(2, pneumatico ? -5000 : 0);
    g.SetMUForm(2, QStringLiteral("0"), QString());

    // Choosing entry 0 is a click of the box: the chart selects its left
    // unit and the main window sets the axis captions. Filling the list has
    // already made entry 0 current without a click, hence the step back.
    {
        const QSignalBlocker block(m->CmbUmGraph);
        m->CmbUmGraph->setCurrentIndex(-1);
    }
    m->CmbUmGraph->setCurrentIndex(0);

    g.EnableInterface(true);
    g.ZoomAll(60000);
}

void AggiungiPuntoSlow()
{
    // Nothing to add to before the chart is set up (a point needs its
    // picture and its curves).
    if (!SlowGraphIniziato)
        return;
    frmMain* m = frmMain::instance();
    clsGraph& g = GraficoSlow();
    const int32_t t = TickCount();
    if (TickUltimoPuntoSlow == 0) {
        TickUltimoPuntoSlow = TickCount();
        g.SetStartNow();
        g.ZoomAll(60000);
    }
    // The time counts the milliseconds since the first sample.
    ValoriSlow[0] = static_cast<int32_t>(static_cast<uint32_t>(ValoriSlow[0]) +
                                         (static_cast<uint32_t>(t) - static_cast<uint32_t>(TickUltimoPuntoSlow)));
    TickUltimoPuntoSlow = t;

    ValoriSlow[1] = Campione(m->PosPerc);
    ValoriSlow[2] = Campione(m->PosReq);
    ValoriSlow[3] = Campione(m->PressA);
    ValoriSlow[4] = Campione(m->PressB);
    ValoriSlow[5] = Campione(m->PressI);
    if (General::TipoAppli == 1) {
        const FrmAdvanced* adv = FrmAdvanced::instance();
        ValoriSlow[6] = Campione(LeadingNumber(adv->TStepMotor->text()));
        ValoriSlow[7] = Campione(LeadingNumber(adv->TEncoder->text()));
    } else {
        ValoriSlow[6] = Campione(m->CorrentePEV1DSP);
        ValoriSlow[7] = Campione(m->CorrentePEV2DSP);
    }

    // The dead band follows its box on every sample; a text that does not
    // read as a number gives 0.
    g.SetCurveDeadBand(2, ValDouble(m->TBandaMorta->text()) * 100.0, 0);

    ValoriSlow[8] = (static_cast<int32_t>(m->StatoTripErr) * 16) | static_cast<int32_t>(m->StatoTripHw);
    ValoriSlow[9] = m->ActualErr;

    // Drawing is TimerGraf's work.
    g.AddPoint(ValoriSlow, 0);
}

void SetScorrimentoSlow()
{
    GraficoSlow().SetScorrimento(frmMain::instance()->CkAllinea->isChecked());
}

void AggiornaCurveSlow()
{
    frmMain* m = frmMain::instance();
    clsGraph& g = GraficoSlow();
    for (int n = 1; n <= 8; ++n) {
        g.SetCurveColor(n, ColoreDi(m->PicColor[static_cast<size_t>(n)]), 0);
        g.SetCurveEnabled(n, Mostrata(m->CkDraw[static_cast<size_t>(n)]), 0);
    }
    SetMaskTripSlow();
    g.RefreshView();
}

void SetMaskTripSlow()
{
    const frmMain* m = frmMain::instance();
    int32_t mask = 0;
    for (int n = 1; n <= 4; ++n)
        if (m->CkT[static_cast<size_t>(n)] && m->CkT[static_cast<size_t>(n)]->isChecked())
            mask |= (1 << (n - 1)) | (1 << (n + 3));
    MaskTrip = mask;
    GraficoSlow().SetCurveVisibleMask(static_cast<uint16_t>(mask), 0);
}

void SetTitoliAssiSlow()
{
    static const QString stemIn[3] = {
        QStringLiteral("<-Stem In           Position (%)           Stem Out->"),
        QStringLiteral("<-Stem In          Pressure (bar)          Stem Out->"),
        QStringLiteral("<-Stem In           Motor Steps            Stem Out->")};
    static const QString stemOut[3] = {
        QStringLiteral("<-Stem Out          Position (%)           Stem In-> "),
        QStringLiteral("<-Stem Out         Pressure (bar)          Stem In-> "),
        QStringLiteral("<-Stem Out          Motor Steps            Stem In-> ")};
    const int direzione = frmMain::instance()->Cmb0Position->currentIndex();
    if (direzione != 0 && direzione != 1)
        return;
    const QString* testi = direzione == 0 ? stemIn : stemOut;
    clsGraph& g = GraficoSlow();
    for (int n = 0; n <= 2; ++n)
        g.SetMUNameExt(n, testi[n]);
}
