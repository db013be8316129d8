// Readouts under the pointer, tooltips and the small view operations.
#include "chart/clsGraph.h"
#include "common/Conversions.h"
#include "platform/ChartPicture.h"
#include "platform/diruv400.h"

#include <QDateTime>
#include <QFontMetrics>
#include <QLineEdit>
#include <algorithm>
#include <cmath>

namespace {
// Tooltip boxes may be line edits or labels; a null pointer or another widget type fails both
// casts and is left alone.
void ImpostaTesto(QWidget* box, const QString& text)
{
    if (auto* e = qobject_cast<QLineEdit*>(box))
        e->setText(text);
    else if (auto* l = qobject_cast<QLabel*>(box))
        l->setText(text);
}

void Etichetta(QLabel* lb, const QString& text)
{
    if (lb)
        lb->setText(text);
}
} // namespace

void clsGraph::SetDeltaMode(int16_t mode)
{
    // The mode later indexes the readout arrays, so a value outside 0 to 3 is dropped and both
    // modes keep their old values.
    if (mode < 0 || mode > 3)
        return;
    m_DeltaMode = mode;
    // Mode 3 falls back to 1 because CalcolaLetture fills the coordinate texts only at indexes 1
    // and 2. Mode 0 turns the pointer tooltip off and, in PicGraph_MouseDown, the distance
    // measurement too.
    m_TooltipMode = mode <= 2 ? mode : 1;
}

// Turns the pointer position and its distance from the press point (m_X0, m_Y0) into stored texts.
// The Mostra methods only copy these texts, so this has to run first, as PicGraph_MouseMove does.
void clsGraph::CalcolaLetture()
{
    const double x = XMouse, y = YMouse;
    double s = m_ScaleTime * x + m_StartDate;
    // The serial time is capped at the largest 32-bit signed integer before it is rounded and
    // split into date and time.
    if (s > 2147483647.0)
        s = 2147483647.0;
    s = RoundHalfEven(s);
    uint8_t day, month, hour, minute, second;
    int16_t year;
    DTSerial2DT(day, month, year, hour, minute, second, s);

    if (m_XScale <= 0) {
        // Hours and minutes are written only when one of them is not zero; otherwise the seconds
        // stand alone.
        if (hour != 0 || minute != 0)
            m_TestoX = FormatoNumero(hour, QStringLiteral("00")) + QLatin1Char(':')
                       + FormatoNumero(minute, QStringLiteral("00")) + QLatin1Char(':')
                       + FormatoNumero(second, QStringLiteral("0"));
        else
            m_TestoX = FormatoNumero(second, QStringLiteral("0.000s"));
    } else {
        const UnitaMisura& u = m_XMU.at(static_cast<size_t>(m_XScale));
        m_TestoX = FormatoNumero(x * u.Scale / 1000, u.StrForm) + u.StrUm;
    }
    const UnitaMisura& sx = m_MU.at(static_cast<size_t>(m_YScale));
    const UnitaMisura& dx = m_DxMU.at(static_cast<size_t>(m_DxYScale));
    m_TestoCoord[1] = sx.Testo(y);
    m_TestoCoord[2] = dx.Testo(y);
    m_TestoData = FormatoNumero(month, QStringLiteral("00")) + QLatin1Char('/')
                  + FormatoNumero(day, QStringLiteral("00")) + QLatin1Char('/')
                  + FormatoNumero(year, QStringLiteral("0000"));

    // The distance is absolute, so dragging left or right gives the same time. With m_XScale 0 it
    // stays in seconds; otherwise it is rescaled below, and both slopes are then per scaled unit.
    double dt = std::fabs(x - m_X0) * m_ScaleTime;
    if (m_XScale == 0) {
        // The branch is chosen on the exact distance, the digits come from the rounded one. For
        // 3725.4, n is 3725: 3725 / 3600 gives 1 hour, the remaining 125 gives 2 minutes and 5
        // seconds.
        const int64_t n = static_cast<int64_t>(RoundHalfEven(dt));
        if (dt >= 3600)
            m_TestoDeltaX[1] = FormatoNumero(static_cast<double>(n / 3600), QStringLiteral("00h:"))
                               + FormatoNumero(static_cast<double>((n % 3600) / 60), QStringLiteral("00m:"))
                               + FormatoNumero(static_cast<double>((n % 3600) % 60), QStringLiteral("00s"));
        else if (dt >= 60)
            m_TestoDeltaX[1] = FormatoNumero(static_cast<double>((n % 3600) / 60), QStringLiteral("00m:"))
                               + FormatoNumero(static_cast<double>(n % 60), QStringLiteral("00s"));
        else if (dt >= 10)
            m_TestoDeltaX[1] = FormatoNumero(dt, QStringLiteral("0.00s"));
        else
            m_TestoDeltaX[1] = FormatoNumero(dt, QStringLiteral("0.000s"));
    } else {
        const UnitaMisura& u = m_XMU.at(static_cast<size_t>(m_XScale));
        dt *= u.Scale;
        m_TestoDeltaX[1] = FormatoNumero(dt, u.StrForm) + u.StrUm;
    }
    // Unlike the time, this difference keeps its sign, so the sign of the slope tells whether Y
    // rose or fell from the press point, whichever way the pointer went.
    const double dY = (y - m_Y0) * sx.Scale;
    m_TestoDeltaY[1] = FormatoNumero(dY, sx.StrForm) + sx.StrUm;
    // Below 0.01 the division would blow up or hit zero, so the slope is left empty;
    // MostraToolTipDelta hides its box on an empty text.
    m_TestoPendenza[1] = std::fabs(dt) > 0.01 ? FormatoNumero(dY / dt, QStringLiteral("0.00")) + QStringLiteral("%/s")
                                              : QString();
    const double dY2 = (y - m_Y0) * dx.Scale;
    m_TestoDeltaY[2] = FormatoNumero(dY2, dx.StrForm) + dx.StrUm;
    m_TestoDeltaX[2] = m_TestoDeltaX[1];
    m_TestoPendenza[2] = std::fabs(dt) > 0.01 ? FormatoNumero(dY2 / dt, dx.StrForm) + dx.StrUm + QStringLiteral("/s")
                                              : QString();
    // The dashes stay when the mode is below 2, and the second one also when the reference
    // amplitude is under 0.1, which keeps the ratio from dividing by zero.
    m_TestoDeltaX[3] = QStringLiteral("--");
    m_TestoDeltaY[3] = QStringLiteral("--");
    if (m_DeltaMode >= 2) {
        // A distance of 10 with m_RefFreq at 50 gives k = 18 and so 180 degrees.
        const float k = m_RefFreq * 0.36f;
        const double fase = std::fabs(x - m_X0) * k;
        m_TestoDeltaX[3] = FormatoNumero(fase, QStringLiteral("0.0°"));
        if (m_RefAmpl >= 0.1f) {
            // The Y distance over 100 is compared with twice m_RefAmpl. A distance of 1000 with
            // m_RefAmpl at 10 gives 10 / 20 = 0.5, about -6.0 db when m_Ln10 holds the natural
            // logarithm of 10.
            const float r = static_cast<float>(std::fabs(y - m_Y0) / 100);
            const float a = 2 * m_RefAmpl;
            const float ratio = r / a;
            // The logarithm of zero is minus infinity, so a zero distance is written as 0 instead.
            if (ratio == 0)
                m_TestoDeltaY[3] = FormatoNumero(0, QStringLiteral("0.0db"));
            else
                m_TestoDeltaY[3] = FormatoNumero(20 * std::log(ratio) / m_Ln10, QStringLiteral("0.0db"));
        }
    }
}

void clsGraph::MostraCoordinate()
{
    Etichetta(m_LbX, m_TestoX);
    Etichetta(m_LbY, m_TestoCoord[1]);
    Etichetta(m_LbY2, m_TestoCoord[2]);
    Etichetta(m_LbDateTime, m_TestoData);
}

// The labels show the plain differences for both Y scales in every mode; the texts at index 3 do
// not reach them.
void clsGraph::MostraDelta()
{
    Etichetta(m_LbDeltaX, m_TestoDeltaX[2]);
    Etichetta(m_LbDeltaY, m_TestoDeltaY[1]);
    Etichetta(m_LbDeltaY2, m_TestoDeltaY[2]);
}

void clsGraph::MostraPendenza()
{
    // SetDeltaMode refuses negative modes, so the cast cannot turn one into a huge index.
    Etichetta(m_LbSpeed, m_TestoPendenza[static_cast<size_t>(m_DeltaMode)]);
}

void clsGraph::MostraEventi(double x, double y)
{
    m_Set[0]->ScriviEvento(x, y);
    m_Set[1]->ScriviEvento(x, y);
}

void clsGraph::NascondiToolTip()
{
    for (QWidget* box : {m_TxtToolTip.data(), m_TxtToolTipX.data(), m_TxtToolTipY.data(), m_TxtToolTipS.data()})
        if (box)
            box->hide();
}

// Maps a chart X to a pixel in the coordinates of the picture's parent, hence the added p->x().
// With ScaleLeft 1000, ScaleWidth 2000, a picture 400 wide at x 20, the value 1500 gives 0.25 *
// 400 + 20 = 120.
double clsGraph::Px(double x) const
{
    const ChartPicture* p = m_PicGraph;
    return (x - p->ScaleLeft()) / p->ScaleWidth() * p->width() + p->x();
}

// ScaleHeight is normally negative because Y grows upwards; the two minus signs cancel. With
// ScaleTop 10500, ScaleHeight -11000 and a picture 550 high at y 0, the value 5000 gives 275.
double clsGraph::Py(double y) const
{
    const ChartPicture* p = m_PicGraph;
    return (y - p->ScaleTop()) / p->ScaleHeight() * p->height() + p->y();
}

// Moves a box to the wanted pixel, pushed back inside the picture. It reads the box's size, so the
// box must be resized first. The right and bottom tests come last: a box larger than the picture
// sticks out at the left or top.
void clsGraph::Limita(QWidget* box, double left, double top) const
{
    const ChartPicture* p = m_PicGraph;
    if (left < p->x())
        left = p->x();
    if (left > p->x() + p->width() - box->width())
        left = p->x() + p->width() - box->width();
    if (top < p->y())
        top = p->y();
    if (top > p->y() + p->height() - box->height())
        top = p->y() + p->height() - box->height();
    box->move(static_cast<int>(std::lround(left)), static_cast<int>(std::lround(top)));
}

// Measures with the parent's font, or the box's own when it has no parent; a box given a different
// font from its parent would get a wrong width.
int clsGraph::LarghezzaTesto(const QWidget* box, const QString& text) const
{
    const QWidget* holder = box->parentWidget() ? box->parentWidget() : box;
    return QFontMetrics(holder->font()).horizontalAdvance(text);
}

void clsGraph::MostraToolTip(double x, double y, const QString& a, const QString& b)
{
    if (!m_TxtToolTipX || !m_PicGraph)
        return;
    // A measurement may have left its second box open, and this tooltip uses one box only.
    if (m_TxtToolTipY)
        m_TxtToolTipY->hide();
    QWidget* box = m_TxtToolTipX;
    const QString text = a + QStringLiteral("  ") + b;
    ImpostaTesto(box, text);
    // The two extra spaces are measured but not shown, which leaves a margin at the end of the
    // text.
    box->resize(LarghezzaTesto(box, text + QStringLiteral("  ")), box->height());
    Limita(box, Px(x) + 10, Py(y) - box->height() - 10);
    box->show();
    box->raise();
}

// Labels the figure drawn by LineaDist: a goes beside the horizontal side at the pointer's Y, b
// beside the vertical side at the starting X, c near the middle of the diagonal. The first two
// boxes are required, the one for c is optional.
void clsGraph::MostraToolTipDelta(double x, double y, const QString& a, const QString& b, const QString& c)
{
    if (!m_TxtToolTipX || !m_TxtToolTipY || !m_PicGraph)
        return;
    const double xs = m_XInizio, ys = m_YInizio;
    const float mx = static_cast<float>((x - xs) / 2 + xs);
    const float my = static_cast<float>((y - ys) / 2 + ys);
    // The threshold flips sign with the side, so the boxes don't jump while the pointer wavers
    // near the start. With m_LatoX at 100, an offset of 120 switches to the right and sets -100;
    // an offset of -40 then still counts as right, and -101 switches back.
    const bool destra = (x - xs) >= m_LatoX;
    m_LatoX = destra ? -100 : 100;
    const bool su = (y - ys) >= m_LatoY;
    m_LatoY = su ? -100 : 100;

    QWidget* bx = m_TxtToolTipX;
    bx->resize(LarghezzaTesto(bx, a + QStringLiteral("  ")), bx->height());
    ImpostaTesto(bx, a);
    Limita(bx, Px(mx) + 2, su ? Py(y) - bx->height() - 1 : Py(y) + 2);
    bx->show();
    bx->raise();

    QWidget* by = m_TxtToolTipY;
    by->resize(LarghezzaTesto(by, b + QStringLiteral("  ")), by->height());
    ImpostaTesto(by, b);
    // This box takes the side away from the pointer, so it stays outside the triangle.
    Limita(by, destra ? Px(xs) - by->width() - 2 : Px(xs) + 2, Py(my) - by->height() / 2.0);
    by->show();
    by->raise();

    QWidget* bs = m_TxtToolTipS;
    if (!bs)
        return;
    if (c.isEmpty()) {
        bs->hide();
        return;
    }
    bs->resize(LarghezzaTesto(bs, c + QStringLiteral("  ")), bs->height());
    ImpostaTesto(bs, c);
    // The slope goes on the other side of the diagonal from the two legs. With the pointer up and
    // to the right, that is right of and below the midpoint.
    Limita(bs, destra ? Px(mx) + 2 : Px(mx) - bs->width() - 2, su ? Py(my) + 2 : Py(my) - bs->height() - 2);
    // Tested after Limita, which may have pushed the boxes together at an edge. Only horizontal
    // overlap with the vertical side's box counts; if they overlap, the slope is hidden.
    const bool libero = by->x() + by->width() <= bs->x() || bs->x() + bs->width() <= by->x();
    bs->setVisible(libero);
    if (libero)
        bs->raise();
}

void clsGraph::SetStartNow()
{
    // One reading of the clock supplies every field, so they cannot straddle a change of second or
    // day. Fractions of a second are dropped.
    const QString s = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddhhmmss"));
    double serial = 0;
    DT2DTSerial(s.mid(6, 2).toInt(), s.mid(4, 2).toInt(), s.left(4).toInt(), s.mid(8, 2).toInt(),
                s.mid(10, 2).toInt(), s.mid(12, 2).toInt(), serial);
    m_StartDate = serial;
}

// The codes are not Qt::Key values, so a caller holding one has to translate it first; other codes
// do nothing.
void clsGraph::KeyMng(int keyCode)
{
    switch (keyCode) {
    case 37:
        Sposta(-1, 0);
        break;
    case 39:
        Sposta(1, 0);
        break;
    case 38:
        Sposta(0, 1);
        break;
    case 40:
        Sposta(0, -1);
        break;
    default:
        break;
    }
}

// Keeps the width and puts the right edge of the view on m_XMaxAll: with 60000 and a width of
// 20000 the left becomes 40000. It does nothing while the mouse is held, so the scale does not
// shift under a gesture.
void clsGraph::AllineaDX()
{
    if (m_MousePremuto || !m_PicGraph)
        return;
    m_PicGraph->SetScaleLeft(static_cast<double>(m_XMaxAll) - m_PicGraph->ScaleWidth());
    RefreshView();
}

void clsGraph::Cornice(double rgbcolor)
{
    ChartPicture* p = m_PicGraph;
    if (!p)
        return;
    // Red is in the lowest byte, then green, then blue: 255 is pure red and 16711680 pure blue.
    const uint32_t c = static_cast<uint32_t>(static_cast<int64_t>(RoundHalfEven(rgbcolor)));
    const QColor colore(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
    p->SetDrawStyle(ChartPicture::kSolid);
    const double sl = p->ScaleLeft(), sh = p->ScaleHeight(), st = p->ScaleTop(), sw = p->ScaleWidth();
    // For the frame, one scale unit is made one pixel, with Y still growing upwards. The saved
    // scale is put back at the end, or later drawing and pointer positions would be in pixels.
    p->SetScaleHeight(-p->height());
    p->SetScaleWidth(p->width());
    const double L = p->ScaleLeft(), T = p->ScaleTop(), W = p->ScaleWidth(), H = p->ScaleHeight();
    // The far sides are pulled in by one pixel to fall on the last column and row. As H is
    // negative, T + H + 1 is T - 299 for a height of 300.
    p->Line(L, T, L + W - 1, T, colore);
    p->Line(L + W - 1, T, L + W - 1, T + H + 1, colore);
    p->Line(L + W - 1, T + H + 1, L, T + H + 1, colore);
    p->Line(L, T + H + 1, L, T, colore);
    p->SetScaleLeft(sl);
    p->SetScaleHeight(sh);
    p->SetScaleTop(st);
    p->SetScaleWidth(sw);
}
