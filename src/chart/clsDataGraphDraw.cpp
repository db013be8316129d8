// Drawing of a curve set: incremental passes, by pixel column.
#include "chart/clsDataGraph.h"
#include "common/Conversions.h"
#include "common/cLogo.h"
#include "platform/PictureBox.h"
#include "common/cTimerWndLess.h"
#include "platform/ChartPicture.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QLineEdit>
#include <algorithm>
#include <cmath>

namespace {
const QRgb kVerdeBanda = qRgb(0, 255, 0);
const QRgb kBluTrip = qRgb(100, 100, 255);
const QRgb kNero = qRgb(0, 0, 0);

QRgb Rgb(uint32_t colore)
{
    return cLogo::ColoreDaValore(colore).rgb();
}

// Works for a line edit or a label; another kind of widget, or a null one, is left alone.
void ImpostaTesto(QWidget* box, const QString& text)
{
    if (auto* e = qobject_cast<QLineEdit*>(box))
        e->setText(text);
    else if (auto* l = qobject_cast<QLabel*>(box))
        l->setText(text);
}
} // namespace

// One stroke of a curve: takes its segments in drawing order and draws, for
// each pixel column, the vertical span of the points the column holds plus
// the lines joining neighbouring columns. The pixels are those of drawing
// every segment (a path inside one column is a vertical run between its
// lowest and highest point, and the joins are the same lines), at a cost
// that follows the number of columns. With `diretto` every segment is drawn
// at once.
class clsDataGraph::Tratto {
public:
    Tratto(ChartPicture* pic, int width, bool dotted, ModoDisegno modo)
        : m_pic(pic), m_w(width), m_dot(dotted), m_modo(modo)
    {
    }

    // Segments must come in drawing order, with Fine at the end, or the last column's run is never
    // drawn. Example: (5,10)-(5,40), (5,40)-(5,20), (5,20)-(6,25) widens column 5 to 10..40; the
    // third segment draws that vertical run, then the line from (5,20) to (6,25).
    void Segmento(int x0, int y0, int x1, int y1, QRgb c, bool connect)
    {
        if (m_modo != ModoDisegno::Colonne) {
            if (!connect)
                m_pic->PuntoPixel(x1, y1, c, m_w);
            else if (m_modo == ModoDisegno::Segmenti)
                m_pic->LineaPixel(x0, y0, x1, y1, c, m_w, m_dot);
            else
                m_pic->LineaPainter(x0, y0, x1, y1, c, m_w, m_dot);
            return;
        }
        // A lone point ends the run: the pending column is drawn first, and the next joined
        // segment starts afresh.
        if (!connect) {
            Fine();
            m_pic->PuntoPixel(x1, y1, c, m_w);
            return;
        }
        // The run goes on only with the same colour and from exactly where it last ended. Fine
        // comes before m_col and m_colX change, since the pending column is drawn with the old
        // values.
        if (!m_attivo || c != m_col || x0 != m_lastX || y0 != m_lastY) {
            Fine();
            m_attivo = true;
            m_col = c;
            m_colX = x0;
            m_min = m_max = y0;
            m_interno = false;
            m_lastX = x0;
            m_lastY = y0;
        }
        if (x1 == m_colX) {
            m_min = std::min(m_min, y1);
            m_max = std::max(m_max, y1);
            m_interno = true;
        } else {
            ChiudiColonna();
            m_pic->LineaPixel(m_lastX, m_lastY, x1, y1, c, m_w, m_dot);
            m_colX = x1;
            m_min = m_max = y1;
        }
        m_lastX = x1;
        m_lastY = y1;
    }

    void Fine()
    {
        if (m_attivo)
            ChiudiColonna();
        m_attivo = false;
    }

private:
    // A column holding a single point needs no vertical run, as the joining line already touches
    // that point.
    void ChiudiColonna()
    {
        if (m_interno)
            m_pic->LineaPixel(m_colX, m_min, m_colX, m_max, m_col, m_w, m_dot);
        m_interno = false;
    }

    ChartPicture* m_pic;
    int m_w;
    bool m_dot;
    ModoDisegno m_modo;
    bool m_attivo = false;
    bool m_interno = false;
    QRgb m_col = 0;
    int m_lastX = 0, m_lastY = 0;
    int m_colX = 0, m_min = 0, m_max = 0;
};

void clsDataGraph::RefreshView()
{
    m_Refresh = true;
    DisegnaCurve();
}

// Gathers the steps to draw in m_Passi, with X in pixels, then has the enabled curves drawn from
// that one list. The early returns leave m_NuoviDati and m_Refresh as they are, so a request made
// without a picture stays pending.
void clsDataGraph::DisegnaCurve()
{
    if (!(m_NuoviDati || m_Refresh) || !m_Picture || m_NumCurve < 0)
        return;
    // A base curve without a store has no X to draw at.
    if (m_BaseCurve < 0 || m_BaseCurve > m_NumCurve)
        return;
    ChartPicture* pic = m_Picture;
    const double h = pic->TextHeight(QStringLiteral("Trip")) / 2;
    // A full redraw empties the event list too, because drawing a type 4 curve fills it again.
    if (m_Refresh) {
        m_UltimoDisegnato = -1;
        m_NumEventi = 0;
    }
    int32_t i = PrimoIndice();
    // xDi reads this slot before the loop starts, so an index at or beyond m_MaxPunti falls back
    // to 0.
    int32_t prev = i >= m_MaxPunti ? 0 : i;
    // Cleared before the pass, because a cut pass raises m_NuoviDati again further down.
    m_NuoviDati = false;
    m_Refresh = false;
    int drawn = 0;
    // Override cursors stack in Qt, so the restore at the end tests the same flag and nothing may
    // return in between.
    const bool attesa = m_IndiceScrittura > 3000 || (m_GiroCompleto && m_MaxPunti > 4000);
    if (attesa)
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);

    // The steps of the pass, with their X in pixels; the curves are then
    // drawn one after the other over these steps.
    const double margine = pic->ScaleLeft() + pic->TextWidth(QStringLiteral("10.0%"));
    const std::vector<double>& base = m_X;
    const std::vector<float>* baseCurva = m_BaseCurve == 0 ? nullptr : &m_Curve.at(m_BaseCurve).Punti;
    auto xDi = [&](int32_t s) -> double {
        const double v = baseCurva ? static_cast<double>((*baseCurva)[static_cast<size_t>(s)])
                                   : base[static_cast<size_t>(s)];
        // The X column is drawn as held: a comparison taken into seconds
        // keeps its fractions, which rounding would pile into whole seconds.
        return baseCurva ? RoundHalfEven(v) : v + m_TimeOffset;
    };
    m_Passi.clear();
    const ChartPicture::Mappa mx = pic->MappaX();
    bool tagliato = false;
    double x0 = xDi(prev);
    while (IndiceSuccessivo(i)) {
        const double x1 = xDi(i);
        const bool inView = x1 > margine;
        bool connect = inView;
        // On a time axis a step is joined only if time does not go back and the gap is below
        // m_BreakTime. With a limit of 10, 100 to 105 is joined, while 100 to 112 or 100 to 90
        // leaves a lone point.
        if (!baseCurva)
            connect = inView && x1 >= x0 && x1 - x0 < m_BreakTime;
        // A step ending left of the margin is not drawn but still moves prev and x0 on, so the
        // first visible step starts from its true predecessor.
        if (inView) {
            ++drawn;
            m_Passi.push_back({prev, i, mx(x0), mx(x1), static_cast<float>(x0), connect});
            if (drawn > m_MaxPuntiPerPasso && m_GrafRunning && m_NumCurve >= 1) {
                // The pass is cut after the first curve of this point; the
                // point is not recorded as drawn.
                tagliato = true;
                break;
            }
        }
        m_UltimoDisegnato = i;
        prev = i;
        x0 = x1;
    }

    const size_t tutti = m_Passi.size();
    // With a limit of 500 the cut comes at visible step 501: 500 steps are drawn for the enabled
    // curves, the last for curve 1 alone.
    const size_t completi = tagliato ? tutti - 1 : tutti;
    if (m_Modo != ModoDisegno::Colonne) {
        DisegnaPerSegmento(completi, tagliato, h);
    } else {
        for (int n = 1; n <= m_NumCurve; ++n)
            if (m_Curve[n].Enabled)
                DisegnaPassi(n, n == 1 ? tutti : completi, h);
    }

    // The rest is left to a later pass, which the raised flag lets through the test at the top;
    // the vertical lines wait for the pass that reaches the end.
    if (tagliato) {
        m_NuoviDati = true;
        m_Timer->setEnabled(true);
    } else {
        for (const LineaVert& l : m_LineeVert) {
            if (!l.Visibile)
                continue;
            pic->SetDrawWidth(1);
            pic->SetDrawStyle(ChartPicture::kSolid);
            pic->Line(l.PosX, 0, l.PosX, 10000, Qt::black);
        }
    }
    pic->SetDrawWidth(1);
    if (m_LbDebug)
        m_LbDebug->setText(QStringLiteral("%1   %2  %3").arg(drawn).arg(m_UltimoDisegnato).arg(m_IndiceScrittura));
    if (attesa)
        QGuiApplication::restoreOverrideCursor();
    pic->update();
}

// DisegnaPassi reads m_Passi from its front, so the list is replaced by one holding a single step
// at a time and put back at the end.
void clsDataGraph::DisegnaPerSegmento(size_t count, bool tagliato, double h)
{
    // Point after point, each enabled curve's segment by itself.
    const size_t fine = tagliato ? count + 1 : count;
    std::vector<Passo> tutti(m_Passi.begin(), m_Passi.begin() + static_cast<std::ptrdiff_t>(fine));
    for (size_t k = 0; k < fine; ++k) {
        m_Passi.assign(1, tutti[k]);
        for (int n = 1; n <= m_NumCurve; ++n) {
            if (k == count && n > 1)
                break;
            if (m_Curve[n].Enabled)
                DisegnaPassi(n, 1, h);
        }
    }
    m_Passi = std::move(tutti);
}

// Draws the first count steps of m_Passi for curve n; a CurveType with no case here draws nothing.
// The strokes last for one call, so each is closed with Fine before returning.
void clsDataGraph::DisegnaPassi(int n, size_t count, double h)
{
    ChartPicture* pic = m_Picture;
    const DatiCurva& c = m_Curve[n];
    const QRgb col[2] = {Rgb(c.Color[0]), Rgb(c.Color[1])};
    const std::vector<uint8_t>& ci = m_IndiceColore;
    // Only the value 1 selects the second colour; a point beyond the end of m_IndiceColore takes
    // the first.
    auto colore = [&](int32_t s) {
        const uint8_t k = static_cast<size_t>(s) < ci.size() ? ci[static_cast<size_t>(s)] : 0;
        return col[k == 1 ? 1 : 0];
    };
    const ModoDisegno diretto = m_Modo;
    const ChartPicture::Mappa my = pic->MappaY();
    const int spes = std::max<int>(1, m_Spes);

    switch (c.CurveType) {
    case 0: {
        const float* v = c.Punti.data();
        const double scala = c.Scale, offset = c.Offset;
        const double sup = m_LimiteYSup, inf = m_LimiteYInf;
        // Scaled, then held within the limits: value 60, scale 100 and offset 50 give 6050, drawn
        // at 5000 if m_LimiteYSup is 5000.
        auto y = [&](int32_t s) {
            double r = static_cast<float>(v[s] * scala + offset);
            return r > sup ? sup : (r < inf ? inf : r);
        };
        Tratto linea(pic, spes, false, diretto);
        const double d = c.DeadBand;
        // The dead band lies d above and below the already limited curve; with d zero these
        // strokes get no segments and Fine draws nothing.
        Tratto sopra(pic, 1, true, diretto), sotto(pic, 1, true, diretto);
        for (size_t k = 0; k < count; ++k) {
            const Passo& p = m_Passi[k];
            const double y0 = y(p.prev), y1 = y(p.i);
            linea.Segmento(p.px0, my(y0), p.px1, my(y1), colore(p.i), p.connect);
            if (d != 0) {
                sopra.Segmento(p.px0, my(y0 + d), p.px1, my(y1 + d), kVerdeBanda, p.connect);
                sotto.Segmento(p.px0, my(y0 - d), p.px1, my(y1 - d), kVerdeBanda, p.connect);
            }
        }
        linea.Fine();
        sopra.Fine();
        sotto.Fine();
        break;
    }
    // Difference of two other curves, drawn only if both indices lie in 1 to m_NumCurve. The
    // offset is added before this curve's scale: values 30 and 20, both with scale 10, offset 5
    // and scale 2 give (300 - 200 + 5) * 2 = 210.
    case 1: {
        if (c.Idx1 < 1 || c.Idx1 > m_NumCurve || c.Idx2 < 1 || c.Idx2 > m_NumCurve)
            break;
        const DatiCurva& a = m_Curve[c.Idx1];
        const DatiCurva& b = m_Curve[c.Idx2];
        auto y = [&](int32_t s) {
            return static_cast<double>(static_cast<float>(
                (a.Punti[s] * a.Scale - b.Punti[s] * b.Scale + c.Offset) * c.Scale));
        };
        Tratto linea(pic, spes, false, diretto);
        for (size_t k = 0; k < count; ++k) {
            const Passo& p = m_Passi[k];
            linea.Segmento(p.px0, my(y(p.prev)), p.px1, my(y(p.i)), colore(p.i), p.connect);
        }
        linea.Fine();
        break;
    }
    case 3: {
        const float* v = c.Punti.data();
        // The bits are fed in turn, so each needs a stroke of its own that remembers its last
        // point.
        std::vector<Tratto> livelli;
        livelli.reserve(8);
        for (int k = 0; k < 8; ++k)
            livelli.emplace_back(pic, 1, false, diretto);
        // Rows start at 8000, 8500, 9000 and 9500 for a 0, with h added for a 1. Bits 4 to 7 share
        // the rows of bits 0 to 3 and differ by colour: the value 18 raises bit 1 on row 8500 in
        // blue and bit 4 on row 8000 in black.
        int py[2][4];
        for (int k = 0; k < 4; ++k) {
            py[0][k] = pic->PixelY(8000.0 + 500.0 * k);
            py[1][k] = pic->PixelY(8000.0 + 500.0 * k + h);
        }
        for (size_t s = 0; s < count; ++s) {
            const Passo& p = m_Passi[s];
            const int64_t vecchi = static_cast<int64_t>(RoundHalfEven(v[p.prev]));
            const int64_t nuovi = static_cast<int64_t>(RoundHalfEven(v[p.i]));
            for (int gruppo = 0; gruppo < 2; ++gruppo) {
                for (int k = 0; k < 4; ++k) {
                    const int bit = k + 4 * gruppo;
                    if (!(m_VisibleMask & (1u << bit)))
                        continue;
                    const int y0 = py[(vecchi >> bit) & 1][k];
                    const int y1 = py[(nuovi >> bit) & 1][k];
                    Tratto& t = livelli[static_cast<size_t>(bit)];
                    const QRgb col3 = gruppo == 0 ? kBluTrip : kNero;
                    // The level changes at the old X, then runs flat to the new one. The second
                    // segment starts where the first ends, which keeps the run open.
                    t.Segmento(p.px0, y0, p.px0, y1, col3, p.connect);
                    t.Segmento(p.px0, y1, p.px1, y1, col3, p.connect);
                }
            }
        }
        for (Tratto& t : livelli)
            t.Fine();
        break;
    }
    case 4: {
        const float* v = c.Punti.data();
        const int yTop = pic->PixelY(10000), yBottom = pic->PixelY(0);
        for (size_t s = 0; s < count; ++s) {
            const Passo& p = m_Passi[s];
            const float vecchio = v[p.prev], nuovo = v[p.i];
            if (vecchio == nuovo)
                continue;
            pic->LineaPixel(p.px0, yBottom, p.px0, yTop, kNero, 1, true);
            // An entry holds the code in force from its PosX on. After a redraw, a first change
            // from 2 to 5 at X 40 writes code 2 in entry 0 and {40, 5} in entry 1.
            m_Eventi[static_cast<size_t>(m_NumEventi)].CodEvento = static_cast<int16_t>(RoundHalfEven(vecchio));
            ++m_NumEventi;
            if (m_NumEventi > 100)
                m_NumEventi = 0;
            if (m_NumEventi < 100)
                m_Eventi[static_cast<size_t>(m_NumEventi)] = {p.x0, static_cast<int16_t>(RoundHalfEven(nuovo))};
        }
        break;
    }
    default:
        break;
    }
}

// ---- Event texts under the pointer ---------------------------------------------------

void clsDataGraph::ScriviEvento(double x, double y)
{
    if (!m_TestiEventiImpostati || (!m_LbErr && !m_TxtToolTip) || !m_Picture)
        return;
    QString text;
    // The pointer is on an event when closer than 1/500 of the visible width, 2 units if 1000 are
    // shown; the first match wins.
    const double w = m_Picture->ScaleWidth() / 500;
    const qsizetype alto = m_TestiEventi.size();
    // Every code of the texts' range shows its text, the highest one too.
    auto valido = [&](int code) { return code >= 0 && code < alto; };
    for (int k = 0; k <= m_NumEventi && k < kEventi; ++k) {
        if (std::fabs(x - m_Eventi[static_cast<size_t>(k)].PosX) < w) {
            // A code outside the list is left out together with its arrow, so the new event's text
            // may stand alone.
            if (k > 0 && valido(m_Eventi[static_cast<size_t>(k - 1)].CodEvento))
                text = m_TestiEventi[m_Eventi[static_cast<size_t>(k - 1)].CodEvento] + QStringLiteral(" -> ");
            if (valido(m_Eventi[static_cast<size_t>(k)].CodEvento))
                text += m_TestiEventi[m_Eventi[static_cast<size_t>(k)].CodEvento];
            break;
        }
    }
    if (m_LbErr) {
        m_LbErr->setText(text);
        m_LbErr->setVisible(!text.isEmpty());
    }
    if (m_TxtToolTip)
        MostraToolTipEvento(x, y, text);
}

void clsDataGraph::MostraToolTipEvento(double x, double y, const QString& text)
{
    QWidget* box = m_TxtToolTip;
    if (text.isEmpty()) {
        box->hide();
        return;
    }
    const ChartPicture* pic = m_Picture;
    const QRect g = pic->geometry();
    // Scale units become pixels in the picture's parent: with ScaleLeft 0, ScaleWidth 100 and a
    // picture 500 pixels wide at 20, x 50 gives 270. move() reads them in the box's own parent.
    const double left = (x - pic->ScaleLeft()) / pic->ScaleWidth() * g.width() + g.left();
    const double top = (y - pic->ScaleTop()) / pic->ScaleHeight() * g.height() + g.top();
    ImpostaTesto(box, text);
    const QWidget* holder = box->parentWidget() ? box->parentWidget() : box;
    const int width = QFontMetrics(holder->font()).horizontalAdvance(text + QStringLiteral("  "));
    box->resize(width, box->height());
    box->move(static_cast<int>(std::lround(left + 2)), static_cast<int>(std::lround(top - box->height() - 2)));
    box->show();
    box->raise();
}
