// The visible window: zoom, pan, scrolling and the mouse gestures.
#include "chart/clsGraph.h"
#include "common/ClipboardUt.h"
#include "common/Conversions.h"
#include "platform/ChartPicture.h"

#include <algorithm>
#include <cmath>

namespace {
const QColor kRosso(255, 0, 0);
}

// Both axes must have reached their limit before zooming in stops, so one may go on shrinking
// while the other is still large. With m_ScaleTime at 0.001 the width limit is 50001. ScaleHeight
// is negative, so -51 or more means at most 51 units high.
bool clsGraph::LimiteZoomPiu() const
{
    const float limite = 50 / m_ScaleTime + 1;
    return m_PicGraph->ScaleWidth() <= limite && m_PicGraph->ScaleHeight() >= -51;
}

// Here one axis beyond its limit is enough to stop zooming out.
bool clsGraph::LimiteZoomMeno() const
{
    return m_PicGraph->ScaleWidth() > 1e9 || m_PicGraph->ScaleHeight() < -100000;
}

// Shrinks the window by 1.2 around its centre. From left 0 and width 1200 the new width is 1000
// and the new left 600 - 500 = 100. The negative height keeps its sign, so the same formula serves
// both axes.
void clsGraph::ZoomPiu()
{
    if (LimiteZoomPiu()) {
        Segna();
        return;
    }
    ChartPicture* p = m_PicGraph;
    const double L = p->ScaleLeft(), W = p->ScaleWidth(), T = p->ScaleTop(), H = p->ScaleHeight();
    const double h = H / 1.2, w = W / 1.2;
    p->SetScale((W / 2 + L) - w / 2, (H / 2 + T) - h / 2, w, h);
    Segna();
    SetRedrawSets();
    DisegnaCurve();
}

// The reverse of ZoomPiu, around the same centre: left 100 and width 1000 become left 0 and width
// 1200 again, apart from floating-point rounding.
void clsGraph::ZoomMeno()
{
    if (LimiteZoomMeno()) {
        Segna();
        return;
    }
    ChartPicture* p = m_PicGraph;
    const double L = p->ScaleLeft(), W = p->ScaleWidth(), T = p->ScaleTop(), H = p->ScaleHeight();
    const double h = H * 1.2, w = W * 1.2;
    p->SetScale((W / 2 + L) - w / 2, (H / 2 + T) - h / 2, w, h);
    Segna();
    SetRedrawSets();
    DisegnaCurve();
}

// Shows the given rectangle. Ymin is the upper edge and Ymax the lower one, which gives the
// negative height the scale needs. bForced skips only the zoom limit, not the checks on the
// rectangle.
void clsGraph::ZoomFinestra(double& Xmin, double& Ymin, double& Xmax, double& Ymax, bool bForced)
{
    if (!bForced && LimiteZoomPiu()) {
        Segna();
        return;
    }
    // Only a rectangle running from upper left to lower right is accepted. A plain click, a drag
    // the other way, or a NaN corner leaves the view as it is.
    if (!(Ymin > Ymax && Xmax > Xmin))
        return;
    // Keeps the window at least 50 units high by lowering the bottom: 5000 and 4980 become 5000
    // and 4950. The parameter is a reference, so the caller's variable changes too.
    if (Ymin - Ymax < 50)
        Ymax = Ymin - 50;
    ChartPicture* p = m_PicGraph;
    p->Cls();
    p->SetScale(Xmin, Ymin, Xmax - Xmin, Ymax - Ymin);
    Segna();
    m_Set[0]->ZoomFinestra();
    m_Set[1]->ZoomFinestra();
}

// Moves the window against the drag so the chart follows the pointer. If the grabbed point 1000 is
// now read at 1100, the left edge goes down by 100 and the same pixel reads 1000 again; that is
// why the starting point is not advanced during a pan.
void clsGraph::PanFinestra(double dx, double dy)
{
    ChartPicture* p = m_PicGraph;
    if (dx != 0 || dy != 0) {
        p->SetScaleTop(p->ScaleTop() - dy);
        p->SetScaleLeft(p->ScaleLeft() - dx);
    }
    Segna();
    m_Set[0]->PanFinestra();
    m_Set[1]->PanFinestra();
}

void clsGraph::ZoomAll(double Wmin)
{
    // The extents are read just below, so they have to be brought up to date first.
    m_Set[0]->RicalcolaMinMax();
    m_Set[1]->RicalcolaMinMax();
    auto intero = [](double v) { return static_cast<int64_t>(RoundHalfEven(v)); };
    // A set with no points must not stretch the range with its own limits. When both are empty,
    // those of the second set are used.
    if (m_Set[0]->NumPunti() == 0) {
        m_XMinAll = intero(m_Set[1]->GetXMin());
        m_XMaxAll = intero(m_Set[1]->GetXMax());
    } else if (m_Set[1]->NumPunti() > 0) {
        m_XMinAll = intero(std::min(m_Set[0]->GetXMin(), m_Set[1]->GetXMin()));
        m_XMaxAll = intero(std::max(m_Set[0]->GetXMax(), m_Set[1]->GetXMax()));
    } else {
        m_XMinAll = intero(m_Set[0]->GetXMin());
        m_XMaxAll = intero(m_Set[0]->GetXMax());
    }
    ChartPicture* p = m_PicGraph;
    // The vertical window is fixed and runs from 10500 down to -500.
    p->SetScaleTop(10500);
    p->SetScaleHeight(-11000);
    double W = static_cast<double>(m_XMaxAll - m_XMinAll);
    if (Wmin > W)
        W = Wmin;
    // The label widths are added to chart X values, so the scale is set to the data width before
    // they are measured. With a minimum of 0, W at 10000 and labels of 800 and 900, the final left
    // is -800 and the final width 11700.
    p->SetScaleWidth(W);
    const double etichettaSx = p->TextWidth(QStringLiteral("100.00%"));
    const double etichettaDx = p->TextWidth(QStringLiteral("10.00bar"));
    p->SetScaleLeft(static_cast<double>(m_XMinAll) - etichettaSx);
    p->SetScaleWidth(W + etichettaSx + etichettaDx);
    p->SetFillColor(kRosso);
    Segna();
    m_Set[0]->ZoomAll();
    m_Set[1]->ZoomAll();
    DisegnaCurve();
}

// Resets the vertical window to the same limits as ZoomAll and leaves the horizontal one
// untouched.
void clsGraph::ZoomAllVert()
{
    ChartPicture* p = m_PicGraph;
    p->SetScaleTop(10500);
    p->SetScaleHeight(-11000);
    p->SetFillColor(kRosso);
    m_Set[0]->ZoomAll();
    m_Set[1]->ZoomAll();
    Segna();
    DisegnaCurve();
}

// Fits the width to the first set alone, without recalculating its extent or touching m_XMinAll
// and m_XMaxAll. Wmin is the least data width shown; the same margin is added on both sides.
void clsGraph::ZoomAllHor(double Wmin)
{
    const double xMin = m_Set[0]->GetXMin(), xMax = m_Set[0]->GetXMax();
    ChartPicture* p = m_PicGraph;
    double W = xMax - xMin;
    if (Wmin > W)
        W = Wmin;
    p->SetScaleWidth(W);
    const double margine = p->TextWidth(QStringLiteral("100.0%"));
    p->SetScaleLeft(xMin - margine);
    p->SetScaleWidth(W + 2 * margine);
    p->SetFillColor(kRosso);
    Segna();
    m_Set[0]->ZoomAllHor();
    m_Set[1]->ZoomAllHor();
    DisegnaCurve();
}

// Works from m_XMinAll and m_XMaxAll as last stored by ZoomAll, so it follows new points only
// after that has run again.
void clsGraph::ZoomStartTime(double Wmin)
{
    ChartPicture* p = m_PicGraph;
    double W = static_cast<double>(m_XMaxAll - m_XMinAll);
    if (Wmin > W)
        W = Wmin;
    p->SetScaleWidth(W);
    const double margine = p->TextWidth(QStringLiteral("100.0%"));
    p->SetScaleLeft(static_cast<double>(m_XMinAll) - margine);
    p->SetScaleWidth(W + 2 * margine);
    p->SetFillColor(kRosso);
    m_Set[0]->ZoomStartTime();
    Segna();
    DisegnaCurve();
}

// Moves the view by steps measured on text, five digits wide and three lines high, so a step looks
// the same at different zoom levels.
void clsGraph::Sposta(float dx, float dy)
{
    ChartPicture* p = m_PicGraph;
    p->SetScaleLeft(p->ScaleLeft() + p->TextWidth(QStringLiteral("00000")) * dx);
    p->SetScaleTop(p->ScaleTop() - p->TextHeight(QStringLiteral("0")) * 3 * dy);
    const double W = p->ScaleWidth(), H = p->ScaleHeight();
    // The view may start at most a tenth of its width before zero: -2000 for a width of 20000.
    if (p->ScaleLeft() < -W / 10)
        p->SetScaleLeft(-W / 10);
    // H is negative, so this is a lower bound for the top. With H at -11000 the top stays between
    // 9900 here and 11100 below, leaving at most a tenth of the window empty under 0 or over
    // 10000.
    if (p->ScaleTop() < H / 10 - H)
        p->SetScaleTop(H / 10 - H);
    if (p->ScaleTop() > 10000 - H / 10)
        p->SetScaleTop(10000 - H / 10);
    SetRedrawSets();
    Segna();
    DisegnaCurve();
}

// ---- Gestures ---------------------------------------------------------------------------

void clsGraph::StartZoomFinestra()
{
    // Without this the first RettangoloZoom would try to erase a rectangle left from an earlier
    // gesture and draw it instead.
    m_RettangoloDisegnato = false;
    m_XInizio = XMouse;
    m_YInizio = YMouse;
    TrascinamentoAttivo = false;
    m_StatoZoom = 100;
    m_TipoZoom = 1;
}

void clsGraph::StartMeasDist()
{
    m_LineaDisegnata = false;
    m_XInizio = XMouse;
    m_YInizio = YMouse;
    TrascinamentoAttivo = false;
    m_StatoZoom = 100;
    m_TipoZoom = 2;
}

// A pan keeps its start in XInizioZoom and YInizioZoom, which PicGraph_MouseUp later overwrites
// with the release point.
void clsGraph::StartPanFinestra()
{
    m_RettangoloDisegnato = false;
    XInizioZoom = XMouse;
    YInizioZoom = YMouse;
    TrascinamentoAttivo = false;
    m_StatoZoom = 100;
    m_TipoZoom = 3;
}

// Advances the running gesture. It is called on each accepted mouse move and once more on release,
// where it also closes the gesture.
void clsGraph::ProcessoZoom()
{
    if (m_StatoZoom != 100)
        return;
    switch (m_TipoZoom) {
    case 1:
        RettangoloZoom(XMouse, YMouse);
        break;
    case 2:
        LineaDist(XMouse, YMouse, true);
        break;
    case 3:
        PanFinestra(static_cast<double>(XMouse) - XInizioZoom, static_cast<double>(YMouse) - YInizioZoom);
        break;
    default:
        break;
    }
    // Despite its name, this flag is false during the drag and set by PicGraph_MouseUp, so the
    // block runs once at the end. XInizioZoom and YInizioZoom then hold the release point, which
    // becomes the far corner of the zoom.
    if (TrascinamentoAttivo) {
        m_XFine = XInizioZoom;
        m_YFine = YInizioZoom;
        if (m_TipoZoom == 1)
            ZoomFinestra(m_XInizio, m_YInizio, m_XFine, m_YFine, false);
        m_StatoZoom = 0;
        m_TipoZoom = 0;
    }
}

void clsGraph::RettangoloZoom(float X2, float Y2)
{
    if (m_StatoZoom != 100)
        return;
    ChartPicture* p = m_PicGraph;
    // Drawing the same line twice in this mode restores what was beneath. The old rectangle must
    // therefore be repeated exactly before the new one is drawn, and the copy pen restored
    // afterwards.
    p->SetDrawMode(ChartPicture::kNotXorPen);
    auto rettangolo = [&](double x, double y) {
        p->Line(m_XInizio, m_YInizio, x, m_YInizio);
        p->Line(x, m_YInizio, x, y);
        p->Line(x, y, m_XInizio, y);
        p->Line(m_XInizio, y, m_XInizio, m_YInizio);
    };
    if (m_RettangoloDisegnato)
        rettangolo(m_XUltimo, m_YUltimo);
    rettangolo(X2, Y2);
    m_XUltimo = X2;
    m_YUltimo = Y2;
    p->SetDrawMode(ChartPicture::kCopyPen);
    m_RettangoloDisegnato = true;
}

// Draws the measuring line by the same draw-twice method as RettangoloZoom. bAssi has to keep its
// value through a gesture, or the erasing pass would not match what was drawn.
void clsGraph::LineaDist(float X2, float Y2, bool bAssi)
{
    if (m_StatoZoom != 100)
        return;
    ChartPicture* p = m_PicGraph;
    p->SetDrawMode(ChartPicture::kNotXorPen);
    auto figura = [&](double x, double y) {
        // The diagonal is left out when the pointer is within 10 units of the start on either
        // axis.
        if (std::fabs(m_XInizio - x) > 10 && std::fabs(m_YInizio - y) > 10)
            p->Line(m_XInizio, m_YInizio, x, y);
        if (bAssi) {
            p->Line(m_XInizio, m_YInizio, m_XInizio, y);
            p->Line(m_XInizio, y, x, y);
        }
    };
    if (m_LineaDisegnata)
        figura(m_XUltimo, m_YUltimo);
    figura(X2, Y2);
    m_XUltimo = X2;
    m_YUltimo = Y2;
    p->SetDrawMode(ChartPicture::kCopyPen);
    m_LineaDisegnata = true;
}

// ---- Picture events ---------------------------------------------------------------------

void clsGraph::PicGraph_DblClick()
{
    if (m_InterfacciaAbilitata)
        SetLiVert(0, XMouse, 0);
}

// Button 1 starts a zoom rectangle, 2 a measurement and 4 a pan. XMouse and YMouse are set before
// the Start methods because those take their origin from them.
void clsGraph::PicGraph_MouseDown(int Button, int, double X, double Y)
{
    if (!m_InterfacciaAbilitata)
        return;
    // A pan does not count as a held button, so AllineaDX still works during it.
    if (Button != 4)
        m_MousePremuto = true;
    if (Button == 1) {
        m_MisuraDistanza = false;
        XMouse = static_cast<float>(X);
        YMouse = static_cast<float>(Y);
        StartZoomFinestra();
    } else if (Button == 2) {
        if (m_TooltipMode > 0) {
            m_MisuraDistanza = true;
            XMouse = static_cast<float>(X);
            YMouse = static_cast<float>(Y);
            StartMeasDist();
        }
    } else if (Button == 4) {
        XMouse = static_cast<float>(X);
        YMouse = static_cast<float>(Y);
        StartPanFinestra();
    }
    // The origin for the differences in CalcolaLetture and for the time offset applied on release.
    m_X0 = X;
    m_Y0 = Y;
}

void clsGraph::PicGraph_MouseMove(int, int, double X, double Y)
{
    if (!m_PicGraph)
        return;
    const ChartPicture* p = m_PicGraph;
    const double l = p->ScaleLeft(), w = p->ScaleWidth(), t = p->ScaleTop(), h = p->ScaleHeight();
    // ScaleHeight is negative and std::clamp needs its bounds in order, hence the min and max on
    // both axes.
    X = std::clamp(X, std::min(l, l + w), std::max(l, l + w));
    // The lower bound is two pixels above the bottom edge. With t 10500, h -11000 and 550 pixels,
    // one pixel is 20 units, so the bound is -500 + 40 = -460. The max avoids dividing by a zero
    // height.
    const double basso = t + h + 2 * (-h / std::max(1, p->height()));
    Y = std::clamp(Y, std::min(basso, t), std::max(basso, t));
    if (!m_InterfacciaAbilitata)
        return;
    XMouse = static_cast<float>(X);
    YMouse = static_cast<float>(Y);
    CalcolaLetture();
    MostraCoordinate();
    // Comes before the tooltips because a pan changes the scale from which their pixel positions
    // are computed.
    ProcessoZoom();
    if (m_MisuraDistanza && m_DeltaMode > 0) {
        const int m = m_DeltaMode;
        MostraToolTipDelta(XMouse, YMouse, m_TestoDeltaX[static_cast<size_t>(m)],
                           m_TestoDeltaY[static_cast<size_t>(m)], m_TestoPendenza[static_cast<size_t>(m)]);
        MostraDelta();
        MostraPendenza();
    } else if (m_TooltipMode > 0) {
        MostraToolTip(XMouse, YMouse, m_TestoX, m_TestoCoord[static_cast<size_t>(m_TooltipMode)]);
    }
    MostraEventi(X, Y);
}

void clsGraph::PicGraph_MouseUp(int Button, int Shift, double X, double Y)
{
    if (!m_InterfacciaAbilitata)
        return;
    // Tells ProcessoZoom below that the gesture is over.
    TrascinamentoAttivo = true;
    if (Button == 2 && Shift != 0)
        m_Set[1]->AddTimeOffset(RoundTo<int32_t>(X - m_X0));
    // Ctrl is read from the release itself; the image is this program's
    // own window, taken directly.
    if (Button == 2 && (Shift & 2) && m_PicGraph)
        CopiaFinestraInClipboard(m_PicGraph->window());
    // Must precede ProcessoZoom, which takes these two as the end point.
    XInizioZoom = static_cast<float>(X);
    YInizioZoom = static_cast<float>(Y);
    m_MousePremuto = false;
    ProcessoZoom();
    RefreshView();
    m_MisuraDistanza = false;
    NascondiToolTip();
}
