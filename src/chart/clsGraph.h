#pragma once
#include "chart/UnitaMisura.h"
#include "chart/clsDataGraph.h"

#include <QComboBox>
#include <QLabel>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <memory>
#include <span>

class ChartPicture;
class PictureBox;
class cLogo;

// One reference line of a chart view: a Y value (horizontal) or an X value
// (vertical), with the label printed beside it.
struct LineaRiferimento {
    float Valore = 0;
    QString Etichetta;
    bool Abilitata = false;
};

// The chart view: one chart surface with its grid, axis labels, reference
// lines and the curves of two curve sets (0 live or loaded, 1 comparison),
// its visible window (the surface's scale), the mouse gestures on it, the
// three axis captions and the readouts.
//
// Chart units: X as the curve sets' X column (milliseconds of sample time on
// a time axis), Y in hundredths of a percent (0 % at 0, 100 % at 10000,
// growing upward). The standard vertical range runs from 105 % at the top to
// -5 % at the bottom.
class clsGraph : public QObject {
    Q_OBJECT
public:
    static constexpr int kLinee = 11;
    static constexpr int kUnita = 11;

    // The pointer, shared by every view: a gesture runs on one picture from
    // its press to its release.
    static inline float XMouse = 0;
    static inline float YMouse = 0;
    static inline float XInizioZoom = 0;
    static inline float YInizioZoom = 0;
    static inline bool TrascinamentoAttivo = false;
    static void ResetMouse();

    explicit clsGraph(QObject* parent = nullptr);
    ~clsGraph() override;

    // ---- Curve operations forwarded to one set ----
    void SetCurveOffset(int n, int16_t offset, int nSet) { Set(nSet).SetCurveOffset(n, offset); }
    void SetCurveScale(int n, double dScale, int nSet) { Set(nSet).SetCurveScale(n, dScale); }
    void SetCurveColor(int n, uint32_t color, int nSet) { Set(nSet).SetCurveAdvancedColor(n, color, color); }
    void SetCurveEnabled(int n, bool enabled, int nSet) { Set(nSet).SetCurveEnabled(n, enabled); }
    void SetCurveVisibleMask(uint16_t mask, int nSet);
    void SetCurveName(int n, const QString& name, int nSet) { Set(nSet).SetCurveName(n, name); }
    void SetCurveDeadBand(int n, double deadBand, int nSet) { Set(nSet).SetCurveDeadBand(n, deadBand); }
    void SetCurveType(int n, int32_t ct, int16_t idx1, int16_t idx2, int nSet)
    {
        Set(nSet).SetCurveType(n, ct, idx1, idx2);
    }
    void SetLiVert(int n, float xpos, int nSet) { Set(nSet).SetLiVert(n, xpos); }
    void AddPoint(std::span<const int32_t> Valori, int nSet) { Set(nSet).AddPoint(Valori); }
    bool GetPoint(int32_t NumPunto, std::span<int32_t> Valori, int nSet) { return Set(nSet).GetPoint(NumPunto, Valori); }
    bool GetNextPoint(bool bFirst, std::span<int32_t> Valori, uint8_t& colore, int nSet)
    {
        return Set(nSet).GetNextPoint(bFirst, Valori, colore);
    }
    void SetNumCurve(int16_t nc, int nSet) { Set(nSet).SetNumCurve(nc); }
    void SetTimeOffset(int32_t timeOfs, int nSet) { Set(nSet).SetTimeOffset(timeOfs); }

    // ---- Set 0 only ----
    void SetMaxPunti(int32_t nmaxp) { Set(0).SetMaxPunti(nmaxp); }
    int16_t ActualPointIndex() const { return m_Set[0]->ActualPointIndex(); }
    int32_t NumPunti() const { return m_Set[0]->NumPunti(); }
    void Clear() { m_Set[0]->Clear(); }
    void SetToolTip(QWidget* txtToolTip);

    // ---- The view's own settings ----
    void SetYScale(int scy);
    void SetDxYScale(int scy);
    void SetXScale(int scx);
    void SetStartDate(double sdate) { m_StartDate = sdate; }
    void SetMaxQuality(int16_t mq) { m_MaxQuality = mq; }
    // The chart's time unit, seconds per X unit. A comparison shown in set 1
    // follows it: its points are taken into the new unit, so that the
    // comparison keeps its times over whatever set 0 is given next.
    void SetScaleTime(float sTime);
    float ScaleTime() const { return m_ScaleTime; }
    void SetTimeType(int32_t tmType) { m_TimeType = tmType; }

    // ---- Bindings ----
    void SetPicture(ChartPicture* pic);
    ChartPicture* Picture() const { return m_PicGraph; }
    void SetCoordPicture(PictureBox* picX, PictureBox* picY, int16_t scaleMode);
    void SetDxCoordPicture(PictureBox* picY2, int16_t scaleMode);
    void SetCoordLabel(QLabel* lX, QLabel* lY) { m_LbX = lX, m_LbY = lY; }
    void SetY2CoordLabel(QLabel* lY2) { m_LbY2 = lY2; }
    void SetDeltaLabel(QLabel* lX, QLabel* lY) { m_LbDeltaX = lX, m_LbDeltaY = lY; }
    void SetDeltaLabel2(QLabel* lY) { m_LbDeltaY2 = lY; }
    void SetSpeedLabel(QLabel* lb) { m_LbSpeed = lb; }
    void SetDateTimeLabel(QLabel* lb) { m_LbDateTime = lb; }
    void SetErrLabel(QLabel* lb) { m_LbErr = lb; }
    void SetDebugLabel(QLabel* lb) { m_LbDebug = lb; }
    void SetToolTipX(QWidget* box) { m_TxtToolTipX = box; }
    void SetToolTipY(QWidget* box) { m_TxtToolTipY = box; }
    void SetToolTipS(QWidget* box) { m_TxtToolTipS = box; }
    void SetLabelStatus(QWidget* txtStatus, int i) { m_TxtStatus.at(static_cast<size_t>(i)) = txtStatus; }

    // ---- Reference lines (index 0 to 10; others are ignored) ----
    void SetCurveHor(int n, float value, const QString& lbCurve);
    void SetCurveHorEn(int n, bool enabled);
    void SetCurveVer(int n, float value, const QString& lbCurve);
    void SetCurveVerEn(int n, bool enabled);
    const LineaRiferimento& LineaOr(int n) const { return m_LineeOr.at(static_cast<size_t>(n)); }
    const LineaRiferimento& LineaVer(int n) const { return m_LineeVer.at(static_cast<size_t>(n)); }
    int16_t NumLineeOr() const { return m_NumLineeOr; }
    int16_t NumLineeVer() const { return m_NumLineeVer; }

    // ---- Redraw ----
    void RefreshView();
    void DisegnaCurve();
    void DisegnaGriglia();
    bool RidisegnaGriglia() const { return m_RidisegnaGriglia; }

    // ---- Curve sets ----
    void CopyCurveSet(int iTarget, int iSource);
    clsDataGraph& CurveSet(int i) { return Set(i); }

    // ---- Zoom, pan and gestures ----
    void ZoomPiu();
    void ZoomMeno();
    void ZoomFinestra(double& Xmin, double& Ymin, double& Xmax, double& Ymax, bool bForced);
    void PanFinestra(double dx, double dy);
    void ZoomAll(double Wmin);
    void ZoomAllVert();
    void ZoomAllHor(double Wmin);
    void ZoomStartTime(double Wmin);
    void Sposta(float dx, float dy);
    void ResetInterfaceStatus() {}
    void ProcessoZoom();
    void StartZoomFinestra();
    void StartPanFinestra();
    void StartMeasDist();
    void RettangoloZoom(float X2, float Y2);
    void LineaDist(float X2, float Y2, bool bAssi);
    int64_t XMinAll() const { return m_XMinAll; }
    int64_t XMaxAll() const { return m_XMaxAll; }
    bool MousePremuto() const { return m_MousePremuto; }
    int16_t TipoZoom() const { return m_TipoZoom; }

    // ---- Picture events (bound by SetPicture) ----
    void PicGraph_DblClick();
    void PicGraph_MouseDown(int Button, int Shift, double X, double Y);
    void PicGraph_MouseMove(int Button, int Shift, double X, double Y);
    void PicGraph_MouseUp(int Button, int Shift, double X, double Y);

    // ---- Units of measure ----
    void SetMUCombo(QComboBox* umCombo);
    void SetMUName(int n, const QString& name);
    void SetMUScale(int n, double dScale) { m_MU.at(static_cast<size_t>(n)).Scale = dScale; }
    void SetMUOffset(int n, int16_t iOffset) { m_MU.at(static_cast<size_t>(n)).Offset = iOffset; }
    void SetMUNameExt(int n, const QString& name);
    void SetMUForm(int n, const QString& strForm, const QString& strUm);
    void SetSxUm(int n);
    void SetDxMUCombo(QComboBox* umCombo);
    void SetDxMUName(int n, const QString& name);
    void SetDxMUScale(int n, double dScale) { m_DxMU.at(static_cast<size_t>(n)).Scale = dScale; }
    void SetDxMUOffset(int n, int16_t iOffset) { m_DxMU.at(static_cast<size_t>(n)).Offset = iOffset; }
    void SetDxMUNameExt(int n, const QString& name);
    void SetDxMUForm(int n, const QString& strForm, const QString& strUm);
    void SetXMUName(int n, const QString& name) { m_XMU.at(static_cast<size_t>(n)).Name = name; }
    void SetXMUScale(int n, double dScale) { m_XMU.at(static_cast<size_t>(n)).Scale = dScale; }
    void SetXMUOffset(int n, int16_t iOffset) { m_XMU.at(static_cast<size_t>(n)).Offset = iOffset; }
    void SetXMUForm(int n, const QString& strForm, const QString& strUm);
    void SetXMUNameExt(int n, const QString& name);
    bool MUDxEnabled = false;
    const UnitaMisura& UnitaSx() const { return m_MU.at(static_cast<size_t>(m_YScale)); }
    const UnitaMisura& UnitaDx() const { return m_DxMU.at(static_cast<size_t>(m_DxYScale)); }
    QString CaptionX() const;
    QString CaptionY() const;
    QString CaptionY2() const;

    // ---- Readouts and view operations ----
    void SetDeltaMode(int16_t mode);
    int16_t DeltaMode() const { return m_DeltaMode; }
    int16_t TooltipMode() const { return m_TooltipMode; }
    void SetRefWave(float frequency, float amplitude) { m_RefFreq = frequency, m_RefAmpl = amplitude; }
    void CalcolaLetture();
    void MostraCoordinate();
    void NascondiToolTip();
    void SetScorrimento(bool bScorr);
    void SetEventStrings(const QStringList& texts);
    void SetBaseCurve(int16_t n);
    void SaveIndexPoint();
    void ResetIndexPoint();
    void SetStartNow();
    void SetStartTime(double dvalore) { m_StartDate = dvalore; }
    double GetStartTime() const { return m_StartDate; }
    void EnableInterface(bool bEnable) { m_InterfacciaAbilitata = bEnable; }
    void DisableInterface() { m_InterfacciaAbilitata = false; }
    bool InterfacciaAbilitata() const { return m_InterfacciaAbilitata; }
    void KeyMng(int keyCode);
    void AllineaDX();
    void RedrawCoordPicture();
    void Cornice(double rgbcolor);

    // The readout texts of the last pointer move.
    QString TestoX() const { return m_TestoX; }
    QString TestoCoord(int i) const { return m_TestoCoord.at(static_cast<size_t>(i)); }
    QString TestoData() const { return m_TestoData; }
    QString TestoDeltaX(int m) const { return m_TestoDeltaX.at(static_cast<size_t>(m)); }
    QString TestoDeltaY(int m) const { return m_TestoDeltaY.at(static_cast<size_t>(m)); }
    QString TestoPendenza(int m) const { return m_TestoPendenza.at(static_cast<size_t>(m)); }
    double X0() const { return m_X0; }
    double Y0() const { return m_Y0; }

private:
    clsDataGraph& Set(int i) { return *m_Set.at(static_cast<size_t>(i)); }
    bool LimiteZoomPiu() const;
    bool LimiteZoomMeno() const;
    void Segna() { m_RidisegnaGriglia = true; }
    void SetRedrawSets();
    float CalcolaPassoGriglia();
    void PosizionaEtichettaStato(QWidget* box, double Y);
    void DisegnaGrigliaPassi();
    void UmCombo_Click();
    void YDxUmCombo_Click();
    QString TestoTempo(double x, double span) const;
    double Px(double x) const;
    double Py(double y) const;
    void Limita(QWidget* box, double left, double top) const;
    int LarghezzaTesto(const QWidget* box, const QString& text) const;
    void MostraToolTip(double x, double y, const QString& a, const QString& b);
    void MostraToolTipDelta(double x, double y, const QString& a, const QString& b, const QString& c);
    void MostraDelta();
    void MostraPendenza();
    void MostraEventi(double x, double y);
    cLogo& Logo(std::unique_ptr<cLogo>& logo);

    QPointer<ChartPicture> m_PicGraph;
    QPointer<QComboBox> m_UmCombo;
    QPointer<QComboBox> m_YDxUmCombo;
    std::array<LineaRiferimento, kLinee> m_LineeOr{};
    int16_t m_NumLineeVer = 0;
    int16_t m_NumLineeOr = 0;
    std::array<LineaRiferimento, kLinee> m_LineeVer{};
    QString m_TestoX;
    std::array<QString, 3> m_TestoCoord{};
    QString m_TestoData;
    std::array<QString, 4> m_TestoDeltaX{};
    std::array<QString, 4> m_TestoDeltaY{};
    std::array<QString, 4> m_TestoPendenza{};
    int16_t m_DeltaMode = 0;
    int16_t m_TooltipMode = 0;
    float m_RefAmpl = 50;
    float m_RefFreq = 1.5f;
    std::array<std::unique_ptr<clsDataGraph>, 2> m_Set;
    std::array<UnitaMisura, kUnita> m_MU{};
    std::array<UnitaMisura, kUnita> m_DxMU{};
    std::array<UnitaMisura, kUnita> m_XMU{};
    int16_t m_YScale = 0;
    int16_t m_DxYScale = 0;
    int16_t m_XScale = 0;
    QPointer<QLabel> m_LbX, m_LbY, m_LbY2;
    QPointer<QLabel> m_LbDeltaY, m_LbDeltaX, m_LbDeltaY2;
    QPointer<QLabel> m_LbSpeed, m_LbDateTime, m_LbErr;
    std::unique_ptr<cLogo> m_LogoY, m_LogoX, m_LogoY2;
    // The axis captions are drawn once into their picture boxes; a box that
    // the layout resizes later is drawn again, or it keeps the gradient and
    // caption of its first size.
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool m_MousePremuto = false;
    bool m_RidisegnaGriglia = true;
    double m_StartDate = 0;
    int16_t m_MaxQuality = 0;
    float m_ScaleTime = 0.001f;
    int32_t m_TimeType = 1;
    QPointer<QWidget> m_TxtToolTip, m_TxtToolTipX, m_TxtToolTipY, m_TxtToolTipS;
    uint16_t m_VisibleMask = 0;
    std::array<QPointer<QWidget>, 4> m_TxtStatus{};
    bool m_InterfacciaAbilitata = false;
    float m_Ln10 = 2.302585093f;
    double m_X0 = 2250;
    double m_Y0 = 1250;
    // Gesture state.
    int16_t m_StatoZoom = 0;
    double m_XInizio = 0, m_YInizio = 0;
    double m_XFine = 0, m_YFine = 0;
    double m_XUltimo = 0, m_YUltimo = 0;
    bool m_RettangoloDisegnato = false;
    bool m_LineaDisegnata = false;
    int16_t m_TipoZoom = 0;
    bool m_MisuraDistanza = false;
    // X extent of the last ZoomAll; 64-bit like every time in X units.
    int64_t m_XMaxAll = 0;
    int64_t m_XMinAll = 0;
    QPointer<QLabel> m_LbDebug;
    // Grid-step memory.
    float m_UltimaLarghezza = 0;
    float m_UltimiSecondi = 0; // seconds per thousand X units when the step was chosen
    bool m_UltimoOrologio = false; // the step was chosen among a clock's
    float m_Passo = 0;
    int16_t m_NumPassi = 0;
    std::array<float, 20> m_Passi{};
    float m_LatoX = 0;
    float m_LatoY = 0;
};
