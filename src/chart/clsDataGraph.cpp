/*
 * Stores chart samples in a ring of parallel columns, where one slot number selects the X, the
 * curve values and the colour index of a point. A new sample has its time turned into an X, goes
 * into slot m_IndiceScrittura and moves that index on, wrapping at m_MaxPunti. Readers walk the
 * ring with GetNextPoint or GetPreviousPoint, which share one position and state, so a nested walk
 * has to be bracketed by SaveIndexPoint and ResetIndexPoint. Curves and a picture must be set
 * before the first sample is added.
 */
#include "chart/clsDataGraph.h"
#include "common/Conversions.h"
#include "common/cTimerWndLess.h"
#include "platform/ChartPicture.h"
#include "platform/diruv400.h"

#include <QDateTime>
#include <algorithm>
#include <climits>
#include <cmath>
#include <stdexcept>

namespace {
// A stored value as a whole number of the walks' 32-bit values, held at the
// range's ends (an X beyond them is read exactly with XPuntoCorrente).
int32_t Intero(double v)
{
    const double r = RoundHalfEven(v);
    // The negated test also catches a NaN, which would otherwise reach the cast, where its result
    // is undefined.
    if (!(r > -2147483648.0))
        return INT32_MIN;
    if (r > 2147483647.0)
        return INT32_MAX;
    return static_cast<int32_t>(r);
}
} // namespace

clsDataGraph::clsDataGraph()
    : m_Timer(std::make_unique<cTimerWndLess>())
    , m_TimerGrafRunning(std::make_unique<cTimerWndLess>())
{
    for (int n = 0; n <= 14; ++n)
        SetCurveType(n, 0, 0, 0);
    m_Timer->setInterval(50);
    m_TimerGrafRunning->setInterval(1000);
    // Each timer is its own connection's context object and belongs to this set, so the lambdas
    // holding `this` cannot run after the set is gone. The drawing timer switches itself off first
    // and so draws once per start.
    QObject::connect(m_Timer.get(), &cTimerWndLess::Timer, m_Timer.get(), [this] {
        m_Timer->setEnabled(false);
        DisegnaCurve();
    });
    QObject::connect(m_TimerGrafRunning.get(), &cTimerWndLess::Timer, m_TimerGrafRunning.get(),
                     [this] { FineGrafRunning(); });
}

// Defined here because the header only declares cTimerWndLess, and unique_ptr needs the full type
// to delete it.
clsDataGraph::~clsDataGraph() = default;

void clsDataGraph::FineGrafRunning()
{
    m_GrafRunning = false;
    m_TimerGrafRunning->setEnabled(false);
}

void clsDataGraph::SetCurveAdvancedColor(int n, uint32_t color1, uint32_t color2)
{
    m_Curve.at(n).Color = {color1, color2};
}

void clsDataGraph::SetActualColor(int idxcolor)
{
    if (idxcolor == 0 || idxcolor == 1)
        m_ColoreAttuale = static_cast<uint8_t>(idxcolor);
}

void clsDataGraph::SetCurveType(int n, int32_t ct, int16_t idx1, int16_t idx2)
{
    DatiCurva& c = m_Curve.at(n);
    c.CurveType = ct;
    c.Idx1 = idx1;
    c.Idx2 = idx2;
    // Only these types take a value from each sample. A difference curve (type 1) has none, so
    // changing a type also changes the number and order of values AddPoint expects.
    c.Sampled = ct == 0 || ct == 3 || ct == 4;
    if (ct == 3 || ct == 4)
        c.Scale = 1.0;
}

void clsDataGraph::SetYScale(int scy)
{
    m_YScale = static_cast<int16_t>(scy);
    RefreshView();
}

void clsDataGraph::SetXScale(int scx)
{
    m_XScale = static_cast<int16_t>(scx);
    RefreshView();
}

void clsDataGraph::SetDxYScale(int scy)
{
    m_DxYScale = static_cast<int16_t>(scy);
    RefreshView();
}

void clsDataGraph::SetLiVert(int n, float xpos)
{
    LineaVert& l = m_LineeVert.at(n);
    // Each call flips the line, so a second call for the same n hides it, while the position is
    // replaced either way.
    l.Visibile = !l.Visibile;
    l.PosX = xpos;
}

void clsDataGraph::SetPicture(ChartPicture* picture)
{
    m_Picture = picture;
}

void clsDataGraph::SetEventStrings(const QStringList& texts)
{
    m_TestiEventi = texts;
    m_TestiEventiImpostati = true;
}

void clsDataGraph::SetStartNow()
{
    const QDateTime now = QDateTime::currentDateTime();
    const QString s = now.toString(QStringLiteral("yyyyMMddhhmmss"));
    double serial = 0;
    DT2DTSerial(s.mid(6, 2).toInt(), s.mid(4, 2).toInt(), s.left(4).toInt(), s.mid(8, 2).toInt(),
                s.mid(10, 2).toInt(), s.mid(12, 2).toInt(), serial);
    m_StartTime = serial;
}

void clsDataGraph::AddTimeOffset(int32_t xOfs)
{
    if (m_BaseCurve == 0) {
        m_TimeOffset += xOfs;
        m_TimeOffsetEsatto += xOfs;
    }
}

int16_t clsDataGraph::ActualPointIndex() const
{
    if (m_IndiceScrittura > 32767)
        throw ConversionOverflow();
    return static_cast<int16_t>(m_IndiceScrittura);
}

// ---- Curve count and ring size ------------------------------------------------

void clsDataGraph::SetNumCurve(int32_t nc)
{
    if (nc < -1 || nc >= kCurve)
        throw std::out_of_range("curve count");
    const int old = m_NumCurve;
    if (nc == old)
        return;
    // Every column has one slot more than the ring uses for writing, so slot number MaxPunti can
    // still be read.
    const size_t posti = static_cast<size_t>(m_MaxPunti) + 1;
    for (int n = old + 1; n <= nc; ++n) {
        if (n == 0)
            m_X.assign(posti, 0.0);
        else
            m_Curve[n].Punti.assign(posti, 0.0f);
    }
    for (int n = nc + 1; n <= old; ++n) {
        // Swapping with an empty vector gives the memory back, which clear() need not do.
        if (n == 0)
            std::vector<double>().swap(m_X);
        else
            std::vector<float>().swap(m_Curve[n].Punti);
    }
    if (old == -1)
        m_IndiceColore.assign(posti, 0);
    m_NumCurve = static_cast<int16_t>(nc);
}

void clsDataGraph::SetMaxPunti(int32_t nmaxp)
{
    if (nmaxp == m_MaxPunti)
        return;
    if (nmaxp < 1)
        throw std::out_of_range("ring size");
    // The points go first, because their slot numbers and the wrap position have no meaning in a
    // ring of another size.
    Clear();
    m_MaxPunti = nmaxp;
    const size_t posti = static_cast<size_t>(nmaxp) + 1;
    for (int n = 0; n <= m_NumCurve; ++n) {
        if (n == 0)
            m_X.assign(posti, 0.0);
        else
            m_Curve[n].Punti.assign(posti, 0.0f);
    }
    // The colour indexes follow the ring, so that every slot has one.
    if (m_NumCurve >= 0)
        m_IndiceColore.assign(posti, 0);
}

void clsDataGraph::Clear()
{
    m_IndiceScrittura = 0;
    m_UltimoDisegnato = -1;
    m_NumPunti = 0;
    m_MaxX = 0;
    m_AccTempo = 0;
    m_ProssimoX.reset();
    m_GiroCompleto = false;
    m_MaxQuality = 0;
    m_MinMaxValidi = false;
    for (int n = 0; n <= m_NumCurve; ++n) {
        // The limits start crossed, so that a first value between them becomes both minimum and
        // maximum.
        m_Curve[n].MinVal = 100000;
        m_Curve[n].MaxVal = -100000;
    }
    RefreshView();
}

void clsDataGraph::ScalaX(double k)
{
    for (double& x : m_X)
        x *= k;
    m_MaxX = static_cast<int64_t>(RoundHalfEven(static_cast<double>(m_MaxX) * k));
    m_AccTempo = static_cast<int64_t>(RoundHalfEven(static_cast<double>(m_AccTempo) * k));
    m_TimeOffsetEsatto *= k;
    m_BreakTimeEsatto *= k;
    m_TimeOffset = Intero(m_TimeOffsetEsatto);
    // With k 0.001 a break time of 500 becomes 0.5 exactly and 1 as the whole number; scaling back
    // by 1000 starts from the 0.5 and gives 500 again, not 1000.
    m_BreakTime = std::max(1, Intero(std::ceil(m_BreakTimeEsatto)));
    m_MinMaxValidi = false;
    m_Refresh = true;
    m_UltimoDisegnato = -1;
}

// ---- Points ---------------------------------------------------------------------

void clsDataGraph::AddPoint(std::span<const int32_t> Valori)
{
    if (Valori.empty())
        throw std::out_of_range("sample");
    AddPointTempo(static_cast<double>(Valori[0]), Valori);
}

void clsDataGraph::AddPointTempo(double t, std::span<const int32_t> Valori)
{
    if (m_NumCurve < 0 || !m_Picture)
        throw std::logic_error("curve set without curves or picture");
    size_t richiesti = 1;
    for (int n = 1; n <= m_NumCurve; ++n)
        richiesti += m_Curve[n].Sampled ? 1 : 0;
    // All checks come before the first change of state, so a refused sample leaves the ring and
    // the time offset as they were.
    if (Valori.size() < richiesti)
        throw std::out_of_range("sample has fewer values than sampled curves");
    m_GrafRunning = true;
    m_TimerGrafRunning->setEnabled(true);

    double x;
    // Type 0 takes absolute times and measures them from the start time. Type 1 takes intervals
    // and adds them up: 10, 10, 10 gives X 10, 20, 30. The remaining branch takes a running device
    // time and adds an offset that changes only when the time has to be joined again.
    if (m_TimeType == 0) {
        x = t - m_StartTime;
    } else if (m_TimeType == 1) {
        x = t + static_cast<double>(m_AccTempo);
        m_AccTempo = static_cast<int64_t>(RoundHalfEven(x));
    } else {
        // With 8000 announced, m_MaxX 5000 and t 20, the offset becomes 7980: this point lands at
        // 8000 and one with t 120 at 8100. The announcement is then cleared, as it holds for a
        // single point.
        if (m_ProssimoX)
            m_AccTempo = std::max(*m_ProssimoX, m_MaxX) - static_cast<int64_t>(RoundHalfEven(t));
        m_ProssimoX.reset();
        x = t + static_cast<double>(m_AccTempo);
        // With m_MaxX 5000, m_DeltaTFisso 100 and an offset of 0, a time restarting at 20 gets the
        // offset 5100 and X 5120.
        if (x < static_cast<double>(m_MaxX)) {
            // The device's time went back (its counter restarted): carry on
            // a fixed gap after the greatest X so far.
            m_AccTempo = m_MaxX + m_DeltaTFisso;
            x = t + static_cast<double>(m_AccTempo);
        }
    }
    const size_t w = static_cast<size_t>(m_IndiceScrittura);
    m_X[w] = x;
    if (x > static_cast<double>(m_MaxX))
        m_MaxX = static_cast<int64_t>(RoundHalfEven(x));

    // Valori is packed, so k advances only for sampled curves: if curve 2 is a difference, curve 3
    // takes Valori[2].
    size_t k = 1;
    for (int n = 1; n <= m_NumCurve; ++n) {
        DatiCurva& c = m_Curve[n];
        if (!c.Sampled)
            continue;
        const float v = static_cast<float>(Valori[k++]);
        c.Punti[w] = v;
        if (v < c.MinVal)
            c.MinVal = v;
        if (v > c.MaxVal)
            c.MaxVal = v;
    }
    if (w < m_IndiceColore.size())
        m_IndiceColore[w] = m_ColoreAttuale;
    m_MinMaxValidi = false;

    // Only a time axis follows the newest point: where another curve gives
    // the X (a position), the view keeps the range its user sees.
    const double sl = m_Picture->ScaleLeft(), sw = m_Picture->ScaleWidth();
    // With a width of 300 and the newest X at 1000, the left edge moves to 800 and the view covers
    // 800 to 1100.
    if (m_BaseCurve == 0 && sl + sw < static_cast<double>(m_MaxX)) {
        // The newest X comes to lie two thirds across the visible width.
        m_Picture->SetScaleLeft(static_cast<double>(m_MaxX) - sw + sw / 3);
        m_Refresh = true;
    }

    ++m_IndiceScrittura;
    if (m_NumPunti < m_MaxPunti)
        ++m_NumPunti;
    // Once this has wrapped, the write slot holds the oldest point, the next to be overwritten.
    if (m_IndiceScrittura >= m_MaxPunti) {
        m_IndiceScrittura = 0;
        m_GiroCompleto = true;
    }
    m_NuoviDati = true;
}

double clsDataGraph::Valore(int n, int32_t slot) const
{
    if (n == 0)
        return m_X[static_cast<size_t>(slot)];
    return m_Curve[n].Punti[static_cast<size_t>(slot)];
}

bool clsDataGraph::GetPoint(int32_t NumPunto, std::span<int32_t> Valori) const
{
    // NumPunto is a slot number, not an age, and a slot not yet written is not refused. Unlike the
    // walks, Valori here has one element per curve, 0 for those not sampled.
    if (NumPunto > m_MaxPunti || NumPunto < 0 || m_NumCurve < 0)
        return false;
    if (Valori.size() < static_cast<size_t>(m_NumCurve) + 1)
        throw std::out_of_range("values array");
    for (int n = 0; n <= m_NumCurve; ++n)
        Valori[n] = m_Curve[n].Sampled ? Intero(Valore(n, NumPunto)) : 0;
    return true;
}

int32_t clsDataGraph::PrimoIndice()
{
    m_StatoIndice = 1;
    // Resumes at the slot drawn last; the public walks set this to -1 beforehand to cover the ring
    // from its start.
    if (m_UltimoDisegnato >= 0)
        return m_UltimoDisegnato;
    if (!m_GiroCompleto)
        return 0;
    // In a full ring the write slot is the end mark, so the walk begins one past it: with 3 slots
    // and write slot 1 it visits 2, then 0.
    const int32_t p = m_IndiceScrittura + 1;
    return p == m_MaxPunti ? 0 : p;
}

bool clsDataGraph::IndiceSuccessivo(int32_t& p)
{
    ++p;
    if (p >= m_MaxPunti)
        p = 0;
    // State 4 is sticky: after the end, further steps also return false until PrimoIndice starts a
    // new walk.
    if (p == m_IndiceScrittura || m_NumPunti == 0 || m_StatoIndice == 4) {
        m_StatoIndice = 4;
        return false;
    }
    return true;
}

int32_t clsDataGraph::UltimoIndice()
{
    m_StatoIndice = 4;
    return m_IndiceScrittura == 0 ? m_MaxPunti - 1 : m_IndiceScrittura - 1;
}

bool clsDataGraph::IndicePrecedente(int32_t& p)
{
    const int32_t old = p;
    --p;
    if (p < 0)
        p = m_MaxPunti - 1;
    if (m_NumPunti == 0)
        return false;
    // Before the first wrap slot 0 is the oldest point. p has already moved when false is
    // returned, so it no longer names a point of the walk.
    if (!m_GiroCompleto && old == 0)
        return false;
    if (m_GiroCompleto && p == m_IndiceScrittura)
        return false;
    return true;
}

void clsDataGraph::LeggiValori(std::span<int32_t> Valori, uint8_t& colore) const
{
    if (m_NumCurve < 0)
        return;
    const int32_t slot = m_IndicePunto;
    size_t k = 0;
    for (int n = 0; n <= m_NumCurve; ++n) {
        if (!m_Curve[n].Sampled)
            continue;
        if (k >= Valori.size())
            throw std::out_of_range("values array");
        Valori[k++] = Intero(Valore(n, slot));
        colore = static_cast<size_t>(slot) < m_IndiceColore.size() ? m_IndiceColore[slot] : 0;
    }
}

bool clsDataGraph::GetNextPoint(bool bFirst, std::span<int32_t> Valori, uint8_t& colore)
{
    bool result;
    if (bFirst) {
        m_UltimoDisegnato = -1;
        m_IndicePunto = PrimoIndice();
        result = true;
    } else {
        result = IndiceSuccessivo(m_IndicePunto);
    }
    // The values are filled in even when the result is false, so the caller must test the result
    // before using them.
    LeggiValori(Valori, colore);
    return result;
}

bool clsDataGraph::GetPreviousPoint(bool bLast, std::span<int32_t> Valori, uint8_t& colore)
{
    bool result;
    if (bLast) {
        m_UltimoDisegnato = -1;
        m_IndicePunto = UltimoIndice();
        result = true;
    } else {
        result = IndicePrecedente(m_IndicePunto);
    }
    LeggiValori(Valori, colore);
    return result;
}

void clsDataGraph::SaveIndexPoint()
{
    // The stack's top stops at 9 and a save beyond that is dropped silently; the matching reset
    // would then restore an outer walk's position.
    if (m_CimaPila >= -1 && m_CimaPila <= 8) {
        ++m_CimaPila;
        m_PilaIndici[static_cast<size_t>(m_CimaPila)] = m_IndicePunto;
        m_PilaStati[static_cast<size_t>(m_CimaPila)] = m_StatoIndice;
    }
}

void clsDataGraph::ResetIndexPoint()
{
    if (m_CimaPila >= 0 && m_CimaPila <= 9) {
        m_IndicePunto = m_PilaIndici[static_cast<size_t>(m_CimaPila)];
        m_StatoIndice = m_PilaStati[static_cast<size_t>(m_CimaPila)];
        --m_CimaPila;
    }
}

// ---- View requests ------------------------------------------------------------------

void clsDataGraph::ZoomAll()
{
    m_Refresh = true;
    m_UltimoDisegnato = -1;
}

void clsDataGraph::ZoomAllHor()
{
    m_Refresh = true;
    m_UltimoDisegnato = -1;
}

void clsDataGraph::ZoomStartTime()
{
    m_UltimoDisegnato = -1;
    DisegnaCurve();
}

void clsDataGraph::AllineaDX()
{
    if (m_Picture)
        m_Picture->SetScaleLeft(static_cast<double>(m_MaxX) - m_Picture->ScaleWidth());
    RefreshView();
}

// ---- Minimum and maximum ----------------------------------------------------------------

void clsDataGraph::RicalcolaMinMax()
{
    if (m_MinMaxValidi)
        return;
    for (int n = 0; n <= m_NumCurve; ++n) {
        DatiCurva& c = m_Curve[n];
        if (!c.Sampled)
            continue;
        if (m_NumPunti == 0) {
            c.MinVal = 0;
            c.MaxVal = 0;
            continue;
        }
        double lo = 1e20, hi = -1e20;
        // Slots 0 to m_NumPunti - 1 are the filled ones both before and after the wrap, so ring
        // order does not matter. The rescan also drops extremes whose points were overwritten.
        for (int32_t s = 0; s < m_NumPunti; ++s) {
            const double v = Valore(n, s);
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
        c.MinVal = lo;
        c.MaxVal = hi;
    }
    m_MinMaxValidi = true;
}

double clsDataGraph::GetXMin() const
{
    // AddPointTempo keeps no running range for X, so RicalcolaMinMax has to run first when curve 0
    // is the base.
    return m_Curve.at(m_BaseCurve).MinVal + static_cast<double>(m_TimeOffset);
}

double clsDataGraph::GetXMax() const
{
    return m_Curve.at(m_BaseCurve).MaxVal + static_cast<double>(m_TimeOffset);
}
