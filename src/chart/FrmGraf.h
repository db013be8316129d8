#pragma once
#include <QAction>
#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QDateTime>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QToolButton>
#include <QWidget>
#include <array>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>
#include "chart/HistoryFile.h"
#include "platform/ShapeLamp.h"

class ChartPicture;
class PictureBox;
class QMenuBar;
class QTextStream;
class clsGraph;

// The trend window ("Position Graph"): one instance for the run, shown and
// hidden. It acquires fast samples of the actuator over either link into
// curve set 0 of its chart, shows them in the time, valve-signature and
// error views, and lets the user move the valve meanwhile.
//
// Its definition is split by concern: FrmGraf.cpp (controls and layout),
// FrmGrafAcquisition.cpp (stream, HART read, timers, window life),
// FrmGrafCurves.cpp (curve set-up, colours, handlers), FrmGrafViews.cpp
// (views, scales, units, enabling), FrmGrafMoves.cpp (manual moves) and
// FrmGrafReadouts.cpp (readouts, reference lines, limits).
class FrmGraf : public QWidget {
    Q_OBJECT
public:
    static FrmGraf* instance();
    ~FrmGraf() override;

    // ---- Chart ----
    clsGraph* Grafico = nullptr;
    ChartPicture* PicCrv = nullptr;
    PictureBox* PicAsseX = nullptr;
    PictureBox* picAsseY1 = nullptr;
    PictureBox* picAsseY2 = nullptr;
    QLabel* LbDateTime = nullptr;
    std::array<QLabel*, 4> txtTrip{};
    QLabel* txtToolTip = nullptr;
    QLabel* txtToolTipX = nullptr;
    QLabel* txtToolTipY = nullptr;
    QLabel* txtToolTipSpeed = nullptr;

    // ---- Zoom and scroll column ----
    QPushButton* CmdZall = nullptr;
    QPushButton* CmdZallVert = nullptr;
    QPushButton* CmdZallHor = nullptr;
    QPushButton* cmdZoomIn = nullptr;
    QPushButton* cmdZoomOut = nullptr;
    QPushButton* CmdRefresh = nullptr;
    QPushButton* CmdSu = nullptr;
    QPushButton* CmdGiu = nullptr;
    QPushButton* CmdSx = nullptr;
    QPushButton* CmdDx = nullptr;

    // ---- Control frame below the chart ----
    QGroupBox* FrMain = nullptr;
    QGroupBox* FrGrCfg = nullptr;          // curves, colours, readouts
    std::array<QCheckBox*, 11> CkDraw{};   // 1 to 10
    std::array<QToolButton*, 11> PicColor{}; // 1 to 10
    std::array<QCheckBox*, 5> CkT{};       // 1 to 4
    QLabel* LbActPosition = nullptr;
    QLabel* LbReqPosition = nullptr;
    QLabel* LbPI = nullptr;
    QLabel* LbPA = nullptr;
    QLabel* LbPB = nullptr;
    QLabel* LbSMotor = nullptr;
    QLabel* LbEncoder = nullptr;
    QLabel* LbDP = nullptr;
    QLabel* LbErr = nullptr;
    QLabel* LbGas = nullptr;
    QGroupBox* FrViste = nullptr;
    QPushButton* CmdNormalView = nullptr;
    QPushButton* CmdVsView = nullptr;
    QPushButton* CmdErrView = nullptr;
    QCheckBox* CkInverted = nullptr;       // " 0 - Top"
    QCheckBox* CkAllinea = nullptr;        // "Roll"
    QComboBox* CmbYDxUmGraph = nullptr;
    QComboBox* CmbUmDelta = nullptr;
    QGroupBox* FrAcquisizione = nullptr;
    QPushButton* CmdStartGraf = nullptr;
    QPushButton* CmdClear = nullptr;
    QPushButton* CmdEsc = nullptr;
    ShapeLamp* ShLed = nullptr;
    QComboBox* CmbDate = nullptr;          // days of a history file
    QPushButton* CmdLoadHis = nullptr;
    QGroupBox* FrMove = nullptr;
    QLineEdit* TPosGraf = nullptr;
    QPushButton* CmdMoveGraf = nullptr;
    std::array<QPushButton*, 2> CmdTest{};
    QGroupBox* FrmDoStep = nullptr;
    QLabel* LbDoSteps = nullptr;
    QLineEdit* TPassi = nullptr;
    std::array<QPushButton*, 3> CmdPassi{};
    QGroupBox* FrameDebug = nullptr;       // "Events", developer mode only
    QRadioButton* OptZ = nullptr;
    QRadioButton* OptPD = nullptr;
    QPushButton* DbgCom = nullptr;
    QPushButton* ResDbgCom = nullptr;

    // ---- Menu ----
    QMenuBar* MenuGraf = nullptr;
    QAction* MnuLoadSnapShot = nullptr;
    QAction* MnuLoadHistory = nullptr;
    QAction* MnuGraphCompare = nullptr;
    QAction* MnuSaveGraph = nullptr;

    // ---- Timers ----
    QTimer* TimerGraf = nullptr;      // 200 ms, redraw and supervision
    QTimer* TimerHARTGraf = nullptr;  // 400 ms one-shot, starts the HART read
    QTimer* TmrEndResize = nullptr;   // 250 ms one-shot, redraw after a resize

    // ---- Acquisition state ----
    bool m_bGrafRunning = false;
    bool GraficoTerminato = false;
    int16_t MaxPuntiGraph = 20000;
    QDateTime m_StartDateTime;
    QDateTime m_EndDateTime;        // null while an acquisition runs
    int32_t m_GrafTestType = 0;     // test type of the graph shown
    int32_t TempoCampionamento = 10; // sample period of graph files

    // ---- Limits of the reference lines ----
    float m_LimInf = 0;
    float m_LimSup = 0;
    int16_t m_optionInf = 0;
    int16_t m_optionSup = 0;

    // ---- Entry points of the cyclic move test's window ----
    // Set by that window when it exists; without them the test buttons do
    // nothing and no test counts as running.
    std::function<void()> MostraTestCiclico;
    std::function<void()> FermaTestCiclico;     // switches its timer off
    std::function<bool()> TestCiclicoInCorso;
    // The running diagnostic test, shown again when the window is left.
    std::function<bool()> TestInCorso;
    std::function<void()> MostraFormTestAttivo;
    std::function<int()> TipoTestAttivoCorrente;
    // Frequency and amplitude of the frequency test's wave, for the "Wave"
    // measure mode.
    std::function<std::pair<float, float>()> OndaRiferimento;

    // ---- Acquisition (FrmGrafAcquisition.cpp) ----
    void AggiungiPunto(const QString& frame);
    void AggiungiPuntoHart(const std::array<int32_t, 11>& sample);
    // The device answered a point of its recording as no point: it has not
    // recorded it yet (HART command 160, point number 0).
    void PuntoHartNonRegistrato() { m_PuntoHartNonRegistrato = true; }
    // Notes when a sample of device time `tempo` arrived: the first sample
    // of each stream the device restarted stands at the time it came.
    void SegnaArrivo(int32_t tempo);
    void StartGrafico();
    void ContinuaGrafico();
    void StopGrafico();
    // Ends a running acquisition where it stands when its port is lost;
    // the words the user reads of it, empty when none ran.
    QString FinePerPortaPersa();
    void StartStopGrafico();
    void EsciGrafico();
    void TimerGraf_Timer();
    void TimerHARTGraf_Timer();
    // The request that starts or continues the stream (00E42, or the
    // developer digits 4 and 5).
    QString RichiestaAvvio() const;

    // ---- Curves (FrmGrafCurves.cpp) ----
    void SistemaParametriTipoApplicazione();
    void SegnalaConfigurazioneTrips();
    void SistemaStatoControlli();
    // Start is off while the interface is locked or a diagnostic test holds
    // the recording (whether the window shows or not).
    void AbilitaStart();
    void AggiornaCurve();
    QColor Colore(int i) const { return m_Colori.at(static_cast<size_t>(i)); }
    void SetColore(int i, const QColor& c);
    void PicColor_Click(int i);
    void CmdClear_Click();

    // ---- Views (FrmGrafViews.cpp) ----
    void SetNormalView();
    void SetVSView();
    void SetErrView();
    void CmdNormalView_Click() { SetNormalView(); }
    void CmdZall_Click();
    void CmdZallHor_Click();
    // A minimum width of the time view given as a time: the X units that
    // many seconds take at the chart's time scale (milliseconds during an
    // acquisition, seconds while a history is shown).
    double LarghezzaTempo(double secondi) const;
    void SetMeasSystem(int system);
    void SetFugitiveEmission();
    void CmbUmDeltaReload();
    void EnableInterface(bool bEnable);
    void EnableManualMove(bool bCmdMove, bool bTextPos);
    void AggiornaStatoInterfaccia();
    void AggiornavisualizzazioneLimiti();
    float GetGrafDeadBand(int nSet) const;
    void SetGrafDeadBand(int nSet, double band) { BandaMortaGrafico.at(static_cast<size_t>(nSet)) = band; }
    void RidimensionaGrafico();
    int VistaCorrente() const { return m_VistaCorrente; }
    int SistemaMisuraCorrente() const { return m_SistemaMisuraCorrente; }

    // ---- Manual moves (FrmGrafMoves.cpp) ----
    void CmdMoveGraf_Click();
    void CmdStartMoveGraf_Click();
    void CmdPassi_Click(int index);

    // ---- Readouts and reference lines (FrmGrafReadouts.cpp) ----
    void VisualizzaNumeriGrafico(bool on);
    void PulisciNumeriGrafico();
    // The readouts under curves 6 and 7 for a sample's values 6 and 7, in
    // the unit their boxes name: motor steps and encoder counts as they
    // come, the proportional valve's two currents in mA as the curves draw
    // them.
    void ScriviLettureMotore(int32_t v6, int32_t v7);
    // A hydraulic sample carries the valve currents as 12-bit words;
    // 4095 is 3000 mA.
    static constexpr double kScalaCorrenteValvola = 0.7326;
    // The currents' curves span the plot's height with the valve's whole
    // range (0 to 3000 mA), not the bottom third of a 10000 mA axis; the
    // right axis reads them back in mA.
    static constexpr double kCorrenteValvolaMassima = 3000;
    static constexpr double kScalaCorrenteValvolaGrafico = 10000.0 / 4095;
    // The factors from a raw pressure to the chart's units, by actuator
    // type: on the pressure axis and on the delta-pressure axis, in bar and
    // in PSI.
    struct ScalePressione {
        double pressioneBar, deltaBar, pressionePsi, deltaPsi;
    };
    void VisualizzaStemInStemOut();
    void AggiornaLineeLimiti();
    void CopiaParametriGrafico();

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit FrmGraf(QWidget* parent = nullptr);
    void CreaControlli();
    QWidget* CreaAreaGrafico();
    QWidget* CreaColonnaZoom();
    QGroupBox* CreaFrameCurve();
    QGroupBox* CreaFrameViste();
    QGroupBox* CreaFrameAcquisizione();
    QGroupBox* CreaFrameMove();
    QGroupBox* CreaFrameDebug();
    void CreaMenu();
    void CollegaEventi();
    void Form_Activate();
    void ChiudiGrafico();
    void LeggiGraficoHart();
    void PausaLetturaHart(int ms); // lets window events run meanwhile
    void InizializzaCurve();
    void ImpostaScalaPosizione();
    void ImpostaScalaPressione(int ms);
    void ImpostaScalaPressione1(int ms);
    void ImpostaScalaPressione2(int ms);
    void ImpostaScalaPressioneTipo(int ms, const ScalePressione& scale);
    void ImpostaAsseDestro(int ms);
    void CmbYDxUmGraph_Click();
    bool Visibile() const;

    // Acquisition.
    int16_t m_IntervalloComDSP = 0;
    int16_t m_TickSenzaCampioni = 0;
    bool m_LetturaHartFinita = false;
    bool m_StopLetturaHart = false;
    bool m_PuntoHartNonRegistrato = false;
    QElapsedTimer m_AttesaPuntoHart; // since a point was first answered as not recorded
    bool m_ContinuazioneChiesta = false;
    bool m_ErroreTimerMostrato = false;
    // When the samples arrive, to place each stream of a device whose clock
    // starts again with every stream at the time that really passed.
    QElapsedTimer m_OrologioCampioni;
    int64_t m_OrigineArrivi = 0; // the time of m_OrologioCampioni at the chart's X 0, ms
    bool m_PrimoDellAvvio = false; // no sample came since StartGrafico
    int32_t m_TempoUltimo = 0;   // the device time of the last sample
    // Curves and views.
    bool m_CurveImpostate = false;
    int16_t m_TipoCurve = 0; // the system type the curves were set up for
    int32_t m_VistaCorrente = 0;
    bool m_InterfacciaAbilitata = true;
    bool m_SpostamentoAbilitato = false;
    bool m_PosizioneAbilitata = false;
    int32_t m_SistemaMisuraCorrente = -1;
    int32_t m_ModoPressione = 0;
    int16_t m_FugitiveEmissionCorrente = -1;
    std::array<double, 3> BandaMortaGrafico{};
    std::array<QColor, 11> m_Colori{};
    bool m_InAttivazione = false;

public:
    // ---- Chart image, graph comparison and graph text files
    // (FrmGrafImage.cpp, FrmGrafFile.cpp; the text format in GraphFile) ----
    QAction* MnuSaveGraf = nullptr;     // "Save Image"
    int16_t m_ActuatorType = 0;         // written to graph files, stays 0
    QString m_Tag, m_Serial, m_Desc, m_Msg;
    QString m_Description;              // notes, lines separated by CR LF
    // Connects the file entries and the cyclic move test; once, from the
    // constructor.
    void CreaVociGrafico();
    void SalvaImmagine();
    void MnuGraphCompare_Click();
    bool SalvaGrafico(int32_t tipoTest);
    // Asks for a file to open; the kind: 1 ".bin", 2 ".e??", 3 ".txt", else 0.
    int32_t ScegliFile(QString& nome, int32_t tipoTest);
    bool CaricaGraficoTesto(const QString& nome, int nSet, int32_t tipoTest);
    static QString FiltroFileTest(int32_t tipoTest);
    // The test windows' blocks of the graph file, set by the test framework:
    // write the block of a test type; read it and give the type found.
    // Without them a test file carries only its "#TESTTYPE=" line.
    std::function<void(int32_t tipoTest, QTextStream& out)> ScriviDatiTest;
    std::function<int32_t(int32_t tipoTest, QTextStream& in)> CaricaDatiTest;
    // The snapshot loader "Graph Compare" uses for ".e??" files.
    std::function<bool(const QString& nome, int16_t nSet)> CaricaSnapShotConfronto;

private:
    bool ScriviFileGrafico(const QString& nome, int32_t tipoTest);
    bool CaricaDatiGrafico(const QString& nome, int nSet, int32_t tipoTest);
    void CaricaDatiWx2(const QString& nome, int nSet);
    // ---- end of chart image and graph files ----

public:
    // =====================================================================
    // Snapshot and history files (FrmGrafFiles.cpp): the File-menu entries,
    // the day list of large history files, the values the reference lines
    // take from a snapshot's parameter image (the window's own Grafico,
    // travel-control members and menu entries).
    // =====================================================================

    QAction* MnuSaveValues = nullptr;    // "Save SnapShot File"
    QAction* MnuConvertSnFile = nullptr; // "Convert SnapShot File"
    QAction* MnuConvertHFile = nullptr;  // "Convert History File"
    QString m_FileStorico;
    std::vector<HistoryFile::GiornoStorico> m_GiorniStorico;

    void CreaVociFile();
    void SalvaSnapShot();
    bool CaricaSnapShot(const QString& path, int16_t nSet);
    void ConvertiFileSnapShot();
    void MnuLoadSnapShot_Click();
    void MnuLoadHistory_Click();
    bool CaricaFileStorico(const QString& path);
    // The date of a history's records, "mm/dd/yyyy", or the first and the
    // last one joined by " - " when they differ.
    QString TestoDateRecord();
    bool CaricaStoricoGiorno(const QString& path, int giorno, int mese, int anno, int16_t nSet);
    void CmdLoadHis_Click();
    void ConvertiFileStorico();
    // The window's open dialog with the filter given.
    QString DialogoFile(const QString& filter);
    // The chart with its curves set up, whatever the window has done so far.
    clsGraph& AssicuraGrafico();
    // Binds the chart to the window's own picture again and redraws it
    // there: a report draws the chart into a picture of its own.
    void RiprendiGrafico();

private:
    void ImpostaParametriImmagine(const std::vector<int16_t>& immagine);
    // ---- end of snapshot and history files ----
};
