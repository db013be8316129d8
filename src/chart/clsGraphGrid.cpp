// The grid, the axis labels, the status boxes and the reference lines.
#include "chart/clsGraph.h"
#include "common/Conversions.h"
#include "platform/ChartPicture.h"
#include "platform/diruv400.h"

#include <QFontMetrics>
#include <QPoint>
#include <QRect>

#include <algorithm>
#include <cmath>
#include <exception>
#include <iterator>
#include <vector>

namespace {
const QColor kColoreGriglia(220, 220, 220);
const QColor kColoreRiferimento(80, 80, 80);
constexpr float kTabellaPassi[20] = {0.01f, 0.015f, 0.02f, 0.05f, 0.1f, 0.2f, 0.5f, 1, 2, 5,
                                     10, 20, 50, 100, 200, 500, 1000, 2000, 5000, 10000};
// The steps of a time axis, in seconds: those a clock is read in (quarter
// hours, not 1000 s).
constexpr float kPassiOrologio[20] = {0.01f, 0.02f, 0.05f, 0.1f, 0.2f, 0.5f, 1, 2, 5, 10,
                                      15, 30, 60, 120, 300, 600, 900, 1800, 3600, 7200};

QString DueCifre(int v)
{
    return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0'));
}
} // namespace

float clsGraph::CalcolaPassoGriglia()
{
    if (m_NumPassi == 0) {
        std::copy(std::begin(kTabellaPassi), std::end(kTabellaPassi), m_Passi.begin());
        m_NumPassi = 20;
    }
    if (m_Passo <= 0)
        m_Passo = 1;
    const float larghezza = static_cast<float>(m_PicGraph->ScaleWidth());
    // The table's steps are seconds where X is a time: a thousand X units
    // make a second at the live graph's time scale (milliseconds), a
    // thousand seconds at a history's (seconds). Where X is a time the
    // steps are therefore chosen in seconds and turned back into X, so that
    // a few seconds of history get the steps a live view of them gets.
    // A view longer than the table's longest step (days of history) keeps
    // the table in X units: its steps then reach months.
    const bool tempo = m_XScale == 0 && m_TimeType != 1 && m_ScaleTime > 0;
    float secondi = tempo ? 1000 * m_ScaleTime : 1;
    bool orologio = tempo;
    if (larghezza / 10000 * secondi > m_Passi[static_cast<size_t>(m_NumPassi - 1)]) {
        secondi = 1;
        orologio = false;
    }
    if (larghezza == m_UltimaLarghezza && secondi == m_UltimiSecondi && orologio == m_UltimoOrologio)
        return m_Passo;
    const float* passi = orologio ? kPassiOrologio : m_Passi.data();
    const int quanti = orologio ? static_cast<int>(std::size(kPassiOrologio)) : m_NumPassi;
    const float a = larghezza / 10000 * secondi;
    int scelto = 0;
    for (int k = 1; k < quanti; ++k)
        if (std::fabs(a - passi[k]) < std::fabs(a - passi[scelto]))
            scelto = k;
    m_Passo = passi[scelto] / secondi;
    if (m_Passo == 0)
        m_Passo = 1;
    m_UltimaLarghezza = larghezza;
    m_UltimiSecondi = secondi;
    m_UltimoOrologio = orologio;
    return m_Passo;
}

QString clsGraph::TestoTempo(double x, double span) const
{
    double r = x * 1000 * m_ScaleTime + m_StartDate;
    if (r > 2147483647.0)
        r = 2147483647.0;
    r = RoundTo<int32_t>(r);
    uint8_t day, month, hour, minute, second;
    int16_t year;
    DTSerial2DT(day, month, year, hour, minute, second, r);
    if (static_cast<float>(span) <= 86400.0f)
        return DueCifre(hour) + QLatin1Char(':') + DueCifre(minute) + QLatin1Char(':') + DueCifre(second);
    return DueCifre(month) + QLatin1Char('/') + DueCifre(day) + QLatin1Char('/')
           + QStringLiteral("%1").arg(year, 4, 10, QLatin1Char('0'));
}

void clsGraph::DisegnaGriglia()
{
    if (!m_PicGraph)
        return;
    try {
        DisegnaGrigliaPassi();
    } catch (const std::exception&) {
        // A grid that cannot be finished stays as far as it was drawn; the
        // next full redraw draws it again.
    }
}

void clsGraph::DisegnaGrigliaPassi()
{
    ChartPicture* p = m_PicGraph;
    p->Cls();
    p->SetDrawStyle(ChartPicture::kSolid);
    p->SetDrawWidth(1);
    const double left = p->ScaleLeft(), width = p->ScaleWidth(), top = p->ScaleTop(), height = p->ScaleHeight();
    const double destra = left + width;

    const float s = CalcolaPassoGriglia();
    const double H = std::fabs(height) / 1000;
    double t = 1;
    if (H <= 5)
        t = 0.5;
    if (H <= 2)
        t = 0.2;
    if (H <= 1)
        t = 0.1;
    if (H < 0.2)
        t = 0.01;

    // On a time axis the lines stand on round clock times (every 5 s at
    // :00, :05 and so on, every quarter hour on the quarters): the grid moves
    // by what the chart's start date adds to a step's multiples, by less
    // than half a step either way, and reaches a step further right.
    double fase = 0;
    if (m_XScale == 0 && m_TimeType != 1 && m_ScaleTime > 0) {
        // The step as the table gives it, in hundredths of a second: the
        // float it is kept in would miss a date's seconds by its rounding.
        const double passoSecondi = std::round(static_cast<double>(s) * 1000 * m_ScaleTime * 100) / 100;
        fase = std::fmod(m_StartDate, passoSecondi) / (1000.0 * m_ScaleTime);
        if (fase > s / 2.0)
            fase -= s;
    }
    const double n = RoundHalfEven(left / 1000 / s);
    const float xStart = static_cast<float>(n * s - s - fase);
    const double xEnd = width / 1000 + xStart + s + (fase != 0 ? s : 0);

    for (double x = xStart; x <= xEnd; x += s)
        p->Line(x * 1000, 0, x * 1000, 10000, kColoreGriglia);
    p->Line(xEnd * 1000, 0, xEnd * 1000, 10000, kColoreGriglia);
    for (double y = 0; y <= 10; y += t)
        p->Line(xStart * 1000.0, y * 1000, destra, y * 1000, kColoreGriglia);
    p->Line(xStart * 1000.0, 10000, destra, 10000, kColoreGriglia);

    const double h = p->TextHeight(QStringLiteral("1"));
    const QTransform inPixel = p->Trasformazione();
    // The rectangle, in pixels, of a text printed with its top left corner
    // at (x, y).
    auto rettangolo = [&](const QString& testo, double x, double y) {
        return inPixel.mapRect(QRectF(QPointF(x, y), QPointF(x + p->TextWidth(testo), y + h))).normalized();
    };

    // Y labels, placed before the X labels so that these can give way. A
    // label is centred on its own grid line (the middle of its digits on the
    // line's pixel row), so that it touches that line and no other: a label
    // standing above or under its line would touch the next one and be read
    // as naming it. Where the lines stand closer than about one and a half
    // text lines, labels on each would run into one another: then only every
    // second (or fifth, or tenth) line is labelled, counted from 0 %, and the
    // grid lines all stay.
    const double righePerPasso = h != 0 ? std::fabs(t * 1000 / h) : 0;
    int ogni = 1;
    for (int k : {2, 5, 10})
        if (righePerPasso * ogni < 1.5)
            ogni = k;
    const QFontMetrics fm(p->font());
    // Ink rows of the digits relative to the baseline: their middle is what
    // the eye takes for the label's height.
    const QRect cifre = fm.tightBoundingRect(QStringLiteral("0123456789"));
    const int altezzaImmagine = p->DimensioneImmagine().height();
    std::vector<int> righeGriglia;
    for (double y = 0; y <= 10; y += t)
        righeGriglia.push_back(p->PixelY(y * 1000));
    righeGriglia.push_back(p->PixelY(10000));
    struct EtichettaY {
        QString testo;
        double x;
        double y;
        QRectF area;
    };
    std::vector<EtichettaY> etichetteY;
    // The baseline row of a label on the grid line at pixel row `riga`, or -1
    // for no label. Near the picture's top or bottom edge the label moves in
    // only as far as its ink needs to show whole, a pixel from the edge. A
    // label whose line is out of the picture, or whose ink would still touch
    // another grid line (lines closer than about half a label, or a line by
    // the edge the label had to move from), is left out: a reader would take
    // it for that other line.
    auto lineaBase = [&](const QString& testo, int riga) {
        if (riga < 0 || riga >= altezzaImmagine)
            return -1;
        int base = riga - (cifre.top() + cifre.bottom()) / 2;
        const QRect inchiostro = fm.tightBoundingRect(testo);
        if (base + inchiostro.top() < 1)
            base = 1 - inchiostro.top();
        if (base + inchiostro.bottom() > altezzaImmagine - 2)
            base = altezzaImmagine - 2 - inchiostro.bottom();
        for (int altra : righeGriglia)
            if (altra != riga && altra >= base + inchiostro.top() - 1 && altra <= base + inchiostro.bottom() + 1)
                return -1;
        return base;
    };
    auto collocaY = [&](const QString& testo, double x, int base) {
        const double y = p->InScala(QPointF(0, base - fm.ascent())).y();
        etichetteY.push_back({testo, x, y, rettangolo(testo, x, y)});
    };
    const UnitaMisura& sx = m_MU.at(static_cast<size_t>(m_YScale));
    const UnitaMisura& dx = m_DxMU.at(static_cast<size_t>(m_DxYScale));
    const bool etichetteDestra = dx.Scale != 0 && MUDxEnabled;
    {
        int i = 0;
        for (double y = 0; y <= 10; y += t, ++i) {
            if (i % ogni != 0)
                continue;
            const int riga = p->PixelY(y * 1000);
            const QString testoSx = sx.Testo(y * 1000);
            const int baseSx = lineaBase(testoSx, riga);
            if (baseSx >= 0)
                collocaY(testoSx, left + p->TextWidth(QStringLiteral(" ")), baseSx);
            if (etichetteDestra) {
                const QString testo = dx.Testo(y * 1000) + QLatin1Char(' ');
                const int base = lineaBase(testo, riga);
                if (base >= 0)
                    collocaY(testo, destra - p->TextWidth(testo), base);
            }
        }
    }

    // The ink of every axis label printed, in pixels, for the reference
    // labels to keep clear of.
    std::vector<QRect> occupate;
    auto inchiostroDi = [&](const QString& testo, double x, double y) {
        return fm.tightBoundingRect(testo).translated(p->PixelX(x), p->PixelY(y) + fm.ascent());
    };

    // X labels.
    const double fondo = top + height;
    const double riga = fondo - h > 0 ? fondo - h : 0;
    const double metaEtichetta = p->TextWidth(QStringLiteral("1.00")) / 2;
    const double zero = p->TextWidth(QStringLiteral("0"));
    const double zeroPixel = zero * std::fabs(inPixel.m11());
    const double span = (xEnd - xStart) * 1000 * m_ScaleTime;
    double posizione = destra;
    QString ultima;
    for (double x = xStart; x <= xEnd; x += s) {
        const double sinistra = x * 1000 - metaEtichetta;
        const double P = posizione;
        posizione = sinistra;
        QString testo;
        if (m_XScale != 0) {
            const UnitaMisura& u = m_XMU.at(static_cast<size_t>(m_XScale));
            testo = FormatoNumero(x * u.Scale, u.StrForm) + u.StrUm;
        } else if (m_TimeType == 1) {
            testo = FormatoNumero(x, QStringLiteral("0.00"));
        } else {
            testo = TestoTempo(x, span);
        }
        // A label that would stand out of the picture at either end is left
        // out rather than shown cut, and so is one that would meet a Y label
        // (the 0 % label when the X labels take the view's last text line).
        bool dentro = sinistra >= left && sinistra + p->TextWidth(testo) <= destra;
        const QRectF area = rettangolo(testo, sinistra, riga).adjusted(-zeroPixel, 0, zeroPixel, 0);
        for (const EtichettaY& e : etichetteY)
            dentro = dentro && !area.intersects(e.area);
        if (P + zero < sinistra && x > xStart && testo != ultima && dentro) {
            p->CurrentX = sinistra;
            p->CurrentY = riga;
            p->Print(testo);
            occupate.push_back(inchiostroDi(testo, sinistra, riga));
            posizione = p->CurrentX;
            ultima = testo;
        }
    }

    for (const EtichettaY& e : etichetteY) {
        p->CurrentX = e.x;
        p->CurrentY = e.y;
        p->Print(e.testo);
        occupate.push_back(inchiostroDi(e.testo, e.x, e.y));
    }

    // Status boxes beside the trip lines.
    for (int i = 0; i < 4; ++i) {
        QWidget* box = m_TxtStatus[static_cast<size_t>(i)];
        if (!box)
            continue;
        if (m_VisibleMask & (1u << i)) {
            PosizionaEtichettaStato(box, 8000 + 500 * i + h / 2);
            box->show();
        } else {
            box->hide();
        }
    }

    // Reference lines. A line's label stands beside its line, whole, inside
    // the picture and clear of every axis label and of the other lines'
    // labels: by preference under a horizontal line and right of a vertical
    // one; where that would touch something, on the line's other side; and
    // where that would too, moved on away from the line a pixel at a time,
    // up to one text line. A label with no such place (its line out of the
    // picture, or hemmed in) is left out rather than printed over another.
    p->SetDrawWidth(1);
    p->SetDrawStyle(ChartPicture::kDot);
    const double larghezzaDx = p->TextWidth(QStringLiteral("10.00 bar"));
    const int larghezzaImmagine = p->DimensioneImmagine().width();
    const int rigaTesto = fm.height();
    const int spazio = std::max(1, fm.horizontalAdvance(QLatin1Char('0')));
    // Where a reference label's ink may lie: two pixels in from the edges,
    // so that it neither touches them nor a frame drawn round the picture.
    const QRect dentroFoto(2, 2, larghezzaImmagine - 4, altezzaImmagine - 4);
    auto liberoPer = [&](const QString& testo, int x, int yAlto) {
        const QRect inchiostro = fm.tightBoundingRect(testo).translated(x, yAlto + fm.ascent());
        if (!dentroFoto.contains(inchiostro))
            return false;
        const QRect margine = inchiostro.adjusted(-spazio, -2, spazio, 2);
        for (const QRect& r : occupate)
            if (margine.intersects(r))
                return false;
        return true;
    };
    // Prints the label at the first free place among `posti` (pixel columns
    // and rows of the text's top left corner) and keeps its ink clear of
    // the labels that follow.
    auto stampaRiferimento = [&](const QString& testo, const std::vector<QPoint>& posti) {
        for (const QPoint& q : posti) {
            if (!liberoPer(testo, q.x(), q.y()))
                continue;
            const QPointF inScala = p->InScala(QPointF(q));
            p->CurrentX = inScala.x();
            p->CurrentY = inScala.y();
            p->Print(testo);
            occupate.push_back(fm.tightBoundingRect(testo).translated(q.x(), q.y() + fm.ascent()));
            return;
        }
    };
    for (int i = 0; i < m_NumLineeOr; ++i) {
        const LineaRiferimento& l = m_LineeOr[static_cast<size_t>(i)];
        if (!l.Abilitata)
            continue;
        p->Line(xStart * 1000.0, l.Valore, destra, l.Valore, kColoreRiferimento);
        const int rigaLinea = p->PixelY(l.Valore);
        if (l.Etichetta.isEmpty() || rigaLinea < 0 || rigaLinea >= altezzaImmagine)
            continue;
        const int x = p->PixelX(destra - p->TextWidth(l.Etichetta) - larghezzaDx);
        // The rows of the text's top with its ink a blank pixel under the
        // line and a blank pixel above it.
        const QRect inchiostro = fm.tightBoundingRect(l.Etichetta);
        const int sotto = rigaLinea + 2 - fm.ascent() - inchiostro.top();
        const int sopra = rigaLinea - 2 - fm.ascent() - inchiostro.bottom();
        std::vector<QPoint> posti{{x, sotto}, {x, sopra}};
        for (int d = 1; d <= rigaTesto; ++d)
            posti.push_back({x, sopra - d});
        for (int d = 1; d <= rigaTesto; ++d)
            posti.push_back({x, sotto + d});
        stampaRiferimento(l.Etichetta, posti);
    }
    for (int i = 0; i < m_NumLineeVer; ++i) {
        const LineaRiferimento& l = m_LineeVer[static_cast<size_t>(i)];
        if (!l.Abilitata)
            continue;
        p->Line(l.Valore, 0, l.Valore, 10000, kColoreRiferimento);
        const int colonna = p->PixelX(l.Valore);
        if (l.Etichetta.isEmpty() || colonna < 0 || colonna >= larghezzaImmagine)
            continue;
        // On the view's second text line, its ink a blank pixel right of
        // the line, or else left of it.
        const int riga = p->PixelY(top + p->TextHeight(l.Etichetta + QStringLiteral("10.00 bar")));
        const QRect inchiostro = fm.tightBoundingRect(l.Etichetta);
        const int destraLinea = colonna + 2 - inchiostro.left();
        const int sinistra = colonna - 2 - inchiostro.right();
        std::vector<QPoint> posti{{destraLinea, riga}, {sinistra, riga}};
        for (int d = 1; d <= rigaTesto; ++d) {
            posti.push_back({destraLinea, riga + d});
            posti.push_back({sinistra, riga + d});
        }
        stampaRiferimento(l.Etichetta, posti);
    }
}

void clsGraph::PosizionaEtichettaStato(QWidget* box, double Y)
{
    if (!box || !m_PicGraph)
        return;
    const ChartPicture* p = m_PicGraph;
    const QRect g = p->geometry();
    const double top = (Y - p->ScaleTop()) / p->ScaleHeight() * g.height() + g.top() - box->height();
    box->move(box->x(), static_cast<int>(std::lround(top)));
}
