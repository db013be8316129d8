#pragma once
#include <QLabel>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

class ChartPicture;
class cTimerWndLess;

// One curve of a curve set.
struct DatiCurva {
    int16_t Offset = 0;
    double Scale = 0;
    std::array<uint32_t, 2> Color{}; // red + 256 green + 65536 blue, by colour index
    bool Enabled = false;
    double DeadBand = 0;
    QString Name;
    int32_t CurveType = 0; // 0 line, 1 difference, 3 trip bits, 4 events
    bool Sampled = false;
    int16_t Idx1 = 0;
    int16_t Idx2 = 0;
    // Double, as the X column is: a history's X is a date in seconds,
    // which a float holds only to the minute.
    double MinVal = 0;
    double MaxVal = 0;
    std::vector<float> Punti; // one value per ring slot (slots 0 to MaxPunti)
};

// One curve set of a chart: up to 16 curves in a ring of MaxPunti points.
//
// Curve 0 is the X column the others share; it is kept in 64-bit floats so
// that a date serial as X keeps its seconds. Curves 1 to NumCurve hold their
// values as 32-bit floats. A full ring overwrites its oldest point. Adding a
// point never draws and never allocates; the owner calls DisegnaCurve, which
// draws only what is new unless a full redraw is pending (Refresh).
class clsDataGraph {
public:
    static constexpr int kCurve = 16;
    static constexpr int kLineeVert = 11;
    static constexpr int kEventi = 101;

    struct LineaVert {
        float PosX = 0;
        bool Visibile = false;
    };
    struct Evento {
        float PosX = 0;
        int16_t CodEvento = 0;
    };

    clsDataGraph();
    ~clsDataGraph();
    clsDataGraph(const clsDataGraph&) = delete;
    clsDataGraph& operator=(const clsDataGraph&) = delete;

    // ---- Curve settings (none of them redraws) ----
    void SetCurveOffset(int n, int16_t offset) { m_Curve.at(n).Offset = offset; }
    int16_t CurveOffset(int n) const { return m_Curve.at(n).Offset; }
    void SetCurveScale(int n, double dScale) { m_Curve.at(n).Scale = dScale; }
    double CurveScale(int n) const { return m_Curve.at(n).Scale; }
    void SetCurveColorOld(int n, uint32_t color) { m_Curve.at(n).Color[0] = color; }
    void SetCurveAdvancedColor(int n, uint32_t color1, uint32_t color2);
    uint32_t CurveColor(int n) const { return m_Curve.at(n).Color[0]; }
    uint32_t CurveColor2(int n) const { return m_Curve.at(n).Color[1]; }
    void SetActualColor(int idxcolor);
    void SetCurveEnabled(int n, bool enabled) { m_Curve.at(n).Enabled = enabled; }
    bool CurveEnabled(int n) const { return m_Curve.at(n).Enabled; }
    void SetCurveVisibleMask(uint16_t mask) { m_VisibleMask = mask; }
    uint16_t VisibleMask() const { return m_VisibleMask; }
    void SetCurveName(int n, const QString& name) { m_Curve.at(n).Name = name; }
    void SetCurveDeadBand(int n, double deadBand) { m_Curve.at(n).DeadBand = deadBand; }
    void SetCurveType(int n, int32_t ct, int16_t idx1, int16_t idx2);
    const DatiCurva& Curva(int n) const { return m_Curve.at(n); }
    void SetYScale(int scy);
    void SetXScale(int scx);
    void SetDxYScale(int scy);
    void SetLiVert(int n, float xpos);
    const LineaVert& LineaVerticale(int n) const { return m_LineeVert.at(n); }

    // ---- Bindings ----
    void SetPicture(ChartPicture* picture);
    ChartPicture* Picture() const { return m_Picture; }
    void SetDebugLabel(QLabel* lb) { m_LbDebug = lb; }
    void SetSpeedLabel(QLabel* lb) { m_LbSpeed = lb; }
    void SetErrLabel(QLabel* lb) { m_LbErr = lb; }
    void SetToolTip(QWidget* box) { m_TxtToolTip = box; }
    void SetDateTimeLabel(QLabel* lb) { m_LbDateTime = lb; }
    void SetLabelStatus(QWidget* box, int index) { m_LbStatus.at(index) = box; }

    // ---- Drawing ----
    void RefreshView();
    void DisegnaCurve();
    bool Refresh() const { return m_Refresh; }
    void SetRefresh(bool refresh) { m_Refresh = refresh; }
    void ScriviEvento(double x, double y);
    // How curves are drawn: by pixel column (the normal way), or every
    // segment by itself, point after point and curve after curve, with the
    // same rasteriser or with the general painter: the slow references the
    // column drawing is checked and measured against.
    enum class ModoDisegno { Colonne, Segmenti, SegmentiPainter };
    void SetModoDisegno(ModoDisegno modo) { m_Modo = modo; }
    void SetDisegnoPerSegmento(bool perSegmento)
    {
        m_Modo = perSegmento ? ModoDisegno::Segmenti : ModoDisegno::Colonne;
    }

    // ---- Points ----
    // Valori: element 0 the sample time, then one value per sampled curve.
    void AddPoint(std::span<const int32_t> Valori);
    // The same with the time as a 64-bit float (element 0 of Valori unused).
    void AddPointTempo(double t, std::span<const int32_t> Valori);
    bool GetPoint(int32_t NumPunto, std::span<int32_t> Valori) const;
    bool GetNextPoint(bool bFirst, std::span<int32_t> Valori, uint8_t& colore);
    bool GetPreviousPoint(bool bLast, std::span<int32_t> Valori, uint8_t& colore);
    // The X of the walk's current point, unrounded.
    double XPuntoCorrente() const { return m_X.empty() ? 0 : m_X[static_cast<size_t>(m_IndicePunto)]; }
    void SaveIndexPoint();
    void ResetIndexPoint();
    void Clear();

    // ---- Set-wide settings ----
    int16_t NumCurve() const { return m_NumCurve; }
    void SetNumCurve(int32_t nc);
    int32_t MaxPunti() const { return m_MaxPunti; }
    void SetMaxPunti(int32_t nmaxp);
    int32_t NumPunti() const { return m_NumPunti; }
    int16_t ActualPointIndex() const;
    int32_t IndiceScrittura() const { return m_IndiceScrittura; }
    void SetStartDate(double sdate) { m_StartTime = sdate; }
    void SetStartTime(double dvalore) { m_StartTime = dvalore; }
    double GetStartTime() const { return m_StartTime; }
    void SetStartNow();
    int16_t MaxQuality() const { return m_MaxQuality; }
    void SetMaxQuality(int16_t mq) { m_MaxQuality = mq; }
    void SetBreakTime(int32_t brTime) { m_BreakTime = brTime, m_BreakTimeEsatto = brTime; }
    int32_t BreakTime() const { return m_BreakTime; }
    void SetScaleTime(float sTime) { m_ScaleTime = sTime; }
    void SetTimeType(int32_t tmType) { m_TimeType = tmType; }
    int32_t TimeType() const { return m_TimeType; }
    void SetTimeOffset(int32_t xOfs) { m_TimeOffset = xOfs, m_TimeOffsetEsatto = xOfs; }
    int32_t TimeOffset() const { return m_TimeOffset; }
    void AddTimeOffset(int32_t xOfs);
    void AddPointTimeOffset(int64_t xOfs) { m_AccTempo += xOfs; }
    // The next point (time type 2) stands at X `x`, or at the greatest X so
    // far when that is later, whatever its sample time; the points after it
    // keep their distance in sample time from it. A device whose clock
    // starts again with each stream of samples goes on at the time that
    // really passed instead of being joined onto the last point.
    void ProseguiA(int64_t x) { m_ProssimoX = x; }
    void SetDeltaTFisso(int32_t dt) { m_DeltaTFisso = dt; }
    // The points' X, their time offset and break time multiplied by k: the
    // set taken into another time unit (milliseconds into seconds, k 0.001).
    // The break time stays at least 1; the two settings are kept unrounded
    // as well, so that a set taken there and back has them as they were.
    void ScalaX(double k);
    void SetScorrimento(bool bScorr) { m_Scorrimento = bScorr; }
    void SetEventStrings(const QStringList& texts);
    void SetBaseCurve(int16_t n) { m_BaseCurve = n; }
    int16_t BaseCurve() const { return m_BaseCurve; }
    bool GraficoInCorso() const { return m_GrafRunning; }

    // ---- View requests ----
    void ZoomAll();
    void ZoomAllHor();
    void ZoomFinestra() { m_Refresh = true; }
    void PanFinestra() { m_Refresh = true; }
    void ZoomStartTime();
    void AllineaDX();

    // ---- Minimum and maximum ----
    void RicalcolaMinMax();
    double GetXMin() const;
    double GetXMax() const;
    double MinVal(int n) const { return m_Curve.at(n).MinVal; }
    double MaxVal(int n) const { return m_Curve.at(n).MaxVal; }

    // The event ring filled by drawing.
    const Evento& EventoAnello(int k) const { return m_Eventi.at(k); }
    int16_t NumEventi() const { return m_NumEventi; }

    int16_t m_Spes = 2; // line width of the curves, pixels

private:
    struct Passo {
        int32_t prev;
        int32_t i;
        int px0;
        int px1;
        float x0;
        bool connect;
    };
    class Tratto;

    int32_t PrimoIndice();
    bool IndiceSuccessivo(int32_t& p);
    int32_t UltimoIndice();
    bool IndicePrecedente(int32_t& p);
    double Valore(int n, int32_t slot) const;
    void LeggiValori(std::span<int32_t> Valori, uint8_t& colore) const;
    void DisegnaPassi(int n, size_t count, double h);
    void DisegnaPerSegmento(size_t count, bool tagliato, double h);
    void MostraToolTipEvento(double x, double y, const QString& text);
    void FineGrafRunning();

    std::array<DatiCurva, kCurve> m_Curve{};
    std::vector<double> m_X; // the X column (curve 0)
    int32_t m_MaxPunti = 30000;
    bool m_GrafRunning = false;
    std::array<LineaVert, kLineeVert> m_LineeVert{};
    std::vector<uint8_t> m_IndiceColore;
    std::array<Evento, kEventi> m_Eventi{};
    int16_t m_NumEventi = 0;
    QPointer<ChartPicture> m_Picture;
    int16_t m_NumCurve = -1;
    int32_t m_IndiceScrittura = 0;
    int32_t m_UltimoDisegnato = -1;
    int32_t m_NumPunti = 0;
    int16_t m_YScale = 0;
    int16_t m_DxYScale = 0;
    int16_t m_XScale = 0;
    QPointer<QLabel> m_LbSpeed;
    QPointer<QLabel> m_LbDateTime;
    QPointer<QLabel> m_LbErr;
    bool m_GiroCompleto = false;
    bool m_NuoviDati = false;
    bool m_Refresh = true;
    double m_StartTime = 0;
    int16_t m_MaxQuality = 0;
    int32_t m_BreakTime = 500;
    double m_BreakTimeEsatto = 500;
    float m_ScaleTime = 0.001f;
    int32_t m_TimeType = 2;
    int16_t m_LimiteYSup = 10300;
    int16_t m_LimiteYInf = -300;
    QPointer<QWidget> m_TxtToolTip;
    uint16_t m_VisibleMask = 0;
    std::array<QPointer<QWidget>, 4> m_LbStatus{};
    int32_t m_IndicePunto = 0;
    std::array<int32_t, 11> m_PilaIndici{};
    std::array<int32_t, 11> m_PilaStati{};
    int32_t m_CimaPila = 0;
    int16_t m_BaseCurve = 0;
    bool m_MinMaxValidi = false;
    uint8_t m_ColoreAttuale = 0;
    int16_t m_MaxPuntiPerPasso = 500;
    int32_t m_StatoIndice = 0;
    // Time in X units is 64-bit: milliseconds overflow 32 bits in 24.8 days.
    int64_t m_MaxX = 0;
    int64_t m_AccTempo = 0;
    int32_t m_TimeOffset = 0;
    double m_TimeOffsetEsatto = 0;
    bool m_Scorrimento = false;
    QPointer<QLabel> m_LbDebug;
    QStringList m_TestiEventi;
    bool m_TestiEventiImpostati = false;
    int32_t m_DeltaTFisso = 0;
    std::optional<int64_t> m_ProssimoX; // announced by ProseguiA
    std::unique_ptr<cTimerWndLess> m_Timer;
    std::unique_ptr<cTimerWndLess> m_TimerGrafRunning;

    ModoDisegno m_Modo = ModoDisegno::Colonne;
    std::vector<Passo> m_Passi; // the steps of one drawing pass, reused
};
