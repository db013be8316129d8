#pragma once
#include <QMainWindow>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <array>
#include "platform/ShapeLamp.h"

class clsDNetCom;
class clsComDSP;
class clsPacket;
class ClsIniPar;
class ClsSlowRef;

// The main window: it lives for the whole run and owns the link objects.
// Its definition is split over several source files by concern
// (frmMain*.cpp); the members below are grouped the same way.
class frmMain : public QMainWindow {
    Q_OBJECT
public:
    static frmMain* instance();
    ~frmMain() override;

    // =====================================================================
    // Controls (frmMainControls.cpp). Tabs of SSTabMain: 0 "GRAPH", 1 "CFG",
    // 2 "HART", 3 "FAILS CFG", 4 "Fug. Emission"; the live values stand
    // above them.
    // =====================================================================
    QTabWidget* SSTabMain = nullptr;
    QGroupBox* LivePanel = nullptr;
    // !LivePanel
    QLineEdit* TPos = nullptr;
    QLineEdit* TPosReq = nullptr;
    QLineEdit* TPosPerc = nullptr;
    QLineEdit* TmA = nullptr;
    QLineEdit* TPI = nullptr;
    QLineEdit* TPA = nullptr;
    QLineEdit* TPB = nullptr;
    QLineEdit* TTE = nullptr;
    QLineEdit* TVI = nullptr;
    QLineEdit* TActErr = nullptr;
    QLineEdit* TLastErr = nullptr;
    QProgressBar* ProgBarActPos = nullptr;
    QProgressBar* ProgBarReqPos = nullptr;
    QComboBox* CmbStatoServ = nullptr;
    QComboBox* CmbSistemaMisura = nullptr;
    std::array<QCheckBox*, 9> ChkStato{};
    std::array<ShapeLamp*, 3> ShEvState{};
    std::array<ShapeLamp*, 3> ShDigOut{};
    std::array<ShapeLamp*, 5> ShTripSt{};
    std::array<ShapeLamp*, 5> ShTripHwSt{};
    QLabel* LbTripErr = nullptr;
    QLabel* LbTripHw = nullptr;
    QLabel* LbUIPI = nullptr;
    QLabel* LbUIPA = nullptr;
    QLabel* LbUIPB = nullptr;
    QLabel* LbUITemp = nullptr;
    QLabel* LbUIPower = nullptr;
    QLabel* ImageSdOK = nullptr;
    QLabel* ImageSdErr = nullptr;
    QLabel* LbDebug = nullptr;
    QLabel* LbDebug2 = nullptr;
    QLabel* lblDebugBuf = nullptr;
    // GRAPH
    QCheckBox* CckTuningMONO = nullptr;
    // CFG
    QLineEdit* TKp2P = nullptr;
    QLineEdit* TKp2N = nullptr;
    QLineEdit* TSoftLimSup = nullptr;
    QLineEdit* TSoftLimInf = nullptr;
    QLineEdit* TBandaMorta = nullptr;
    QLineEdit* TLCDContrast = nullptr;
    QLineEdit* TInpRangeL = nullptr;
    QLineEdit* TInpRangeH = nullptr;
    QLineEdit* txtDate = nullptr;
    QLineEdit* txtTime = nullptr;
    QLineEdit* TFattVP = nullptr;
    QLineEdit* TFattVN = nullptr;
    QLineEdit* TSecCorsaP = nullptr;
    QLineEdit* TSecCorsaN = nullptr;
    QLineEdit* TFattIntegrale = nullptr;
    QLineEdit* TSogliaRall = nullptr;
    QLineEdit* TSogliaRallCF = nullptr;
    std::array<QComboBox*, 2> CmbOpzLim{};
    std::array<QComboBox*, 2> CmbOpzAnalogOut{};
    QComboBox* CmbLanguage = nullptr;
    QComboBox* Cmb0CtrlSignal = nullptr;
    QComboBox* Cmb0Position = nullptr;
    QComboBox* CmbInput = nullptr;
    std::array<QCheckBox*, 6> CkCutoffMode{};
    QGroupBox* FrameSD = nullptr;
    QGroupBox* FrameProbeFail = nullptr;
    QLineEdit* TSDLTime = nullptr;
    QLineEdit* TSDPreTrTime = nullptr;
    // HART
    QGroupBox* FrmHART = nullptr;
    QLineEdit* txtComando = nullptr;
    QLineEdit* txtErrorCode = nullptr;
    QLineEdit* txtResponseCode = nullptr;
    QLineEdit* txtDeviceStatus = nullptr;
    QLineEdit* txtLongAddress = nullptr;
    QLineEdit* txtPollingAddress = nullptr;
    QLineEdit* txtHARTMessage = nullptr;
    QLineEdit* txtHARTTag = nullptr;
    QLineEdit* txtHARTDesc = nullptr;
    QLineEdit* txtHARTDate = nullptr;
    std::array<QLineEdit*, 4> txtData{};
    QLineEdit* txtDeviceIdentifier = nullptr;
    std::array<QComboBox*, 4> CmbDynVar{};
    QPushButton* CmdRefresh2 = nullptr;
    // FAILS CFG
    QLineEdit* TxtPosErrMode = nullptr;
    QLineEdit* TPosErrToll = nullptr;
    QLineEdit* TPosErrTime = nullptr;
    QLineEdit* TPosWarnToll = nullptr;
    QLineEdit* TPosWarnTime = nullptr;
    QLineEdit* TxtSignErrMode = nullptr;
    QLineEdit* TSerrLimInf = nullptr;
    QLineEdit* TSerrLimSup = nullptr;
    QLineEdit* TSerrPos = nullptr;
    QLineEdit* TSerrTime = nullptr;
    QLineEdit* TxtPowerErrMode = nullptr;
    QLineEdit* TPowerLimInf = nullptr;
    QLineEdit* TPowerLimSup = nullptr;
    QLineEdit* TxtPressErrMode = nullptr;
    QLineEdit* TPressLimInf = nullptr;
    QLineEdit* TPressErrTime = nullptr;
    QLineEdit* TxtProbeErrMode = nullptr;
    QLineEdit* TxtFrictionErrMode = nullptr;
    std::array<QLineEdit*, 5> TPosTrip{};
    std::array<QLineEdit*, 5> TxtTripErrMode{};
    QLabel* LbTPressLimInf = nullptr;
    QComboBox* CmbSignErrEndMode = nullptr;
    QComboBox* CmbPowerErrEndMode = nullptr;
    QComboBox* CmbPressErrEndMode = nullptr;
    QComboBox* CmbProbeErrEndMode = nullptr;
    std::array<QComboBox*, 5> CmbTripEndMode{};
    std::array<QComboBox*, 5> CmbTripOnStatus{};
    // Fug. Emission
    QLineEdit* TGasPerc = nullptr;
    QLineEdit* TFEErrLim = nullptr;
    QLineEdit* TFEWarnLim = nullptr;
    QLineEdit* TFEErrTime = nullptr;
    QLineEdit* TFEWarnTime = nullptr;
    QLineEdit* TTargetFECTInf = nullptr;
    QLineEdit* TTargetFECTSup = nullptr;

    // ---- end of controls ----

    // =====================================================================
    // Long operations (frmMainOperations.cpp)
    // =====================================================================
    // Activity flags: 1 read-back, 2 table send, 3 diagnostic counters,
    // 4 pressure calibration, 5 upload (with RefreshAllParameters),
    // 6 trend acquisition, 7 parameter send, 8 event log, 9 advanced refresh,
    // 10 data recording.
    bool RefreshAllParameters = false;
    bool SendingTable = false;
    bool DownloadDiagno = false;
    bool DownloadCaliPress = false;
    bool UploadParameters = false;
    bool GrafInCorso = false;
    bool SendingParameters = false;
    bool DownloadEventLog = false;
    bool AdvancedRefresh = false;
    bool RecordingData = false;
    bool CommandAborted = false;

    // Stops every other long operation and starts `kind` (0 stops all).
    void IniziaOperazione(int kind);
    // Ends long operation `kind`.
    void FineOperazione(int kind);

    // ---- end of long operations ----

    // =====================================================================
    // Live values written by the decoders (frmMainDisplay.cpp)
    // =====================================================================
    bool PuntoGrafSlowDisponibile = false;
    int16_t SDStatus = 0;
    int16_t SDErr = 0;
    int16_t ActualErr = 0;
    int16_t LastErr = 0;
    int16_t Stato = 0;
    int16_t StatoTripHw = 0;
    int16_t StatoTripErr = 0;
    int16_t StatoDigOut = 0;
    float ActUsrPosition = -999999;
    float PressI = -999999;
    float PressA = -999999;
    float PressB = -999999;
    float PressLim = -999999;
    double PosPerc = 0;
    double PosReq = 0;
    double CorrentePEV1DSP = 0;
    double CorrentePEV2DSP = 0;


    // ---- end of live values ----

    // =====================================================================
    // High-speed link (frmMainLink.cpp)
    // =====================================================================
    clsDNetCom* MSComDSP = nullptr; // port object, created in every mode
    clsComDSP* m_ComDSP = nullptr;  // request queue, high-speed mode only
    ClsIniPar* m_IniPar = nullptr;  // start-up read, high-speed mode only
    ClsSlowRef* m_SlowRef = nullptr; // slow refresh, high-speed mode only
    bool comEnabled = false;
    int16_t LampVal = 0;

    QTimer* MSComTmr = nullptr;      // 10 ms, receiver entry
    QTimer* TimerComDSP = nullptr;   // 10 ms, request queue sender
    QTimer* TimeTMOutComm = nullptr; // link-alive expiry
    QTimer* TmrLampeggio = nullptr;  // communication lamp blink
    QTimer* TimerUpload = nullptr;   // 300 ms, upload pacing
    QTimer* TimerSlowRef = nullptr;  // 100 ms, slow refresh

    // The receiver hands every checked reply frame (General::BufferRx) to
    // GestioneCmdIN, which reports it to the request queue first
    // (ConsegnaRispostaAllaCoda) and then decodes it (DecodificaRisposta).
    void GestioneCmdIN();
    void ConsegnaRispostaAllaCoda(int32_t numPar);

    // ---- end of high-speed link ----

    // =====================================================================
    // Pending (configuration): members of other concerns that the
    // configuration replies call. Each declaration goes away when the real
    // one lands; the placeholder bodies are in
    // src/device/DecoderConfigPending.cpp.
    // =====================================================================
#define YLVANE_PENDING_CONFIG 1
#if !__has_include("link/clsComDSP.h") && !__has_include("device/Download.h")
    // Request queue (high-speed link); the stand-in records the requests.
    void SendChar(const QString& text);
    void SendNextVar();
    QStringList RichiesteInviate; // every request text, in order
#endif
#if !__has_include("device/Download.h")
    // Live display routines (reply decoder and live display).
    void VisualizzaStato();
    void VisualizzaStatoTripErr();
    void VisualizzaStatoTripHw();
    void VisualizzaStatoDigOut();
    void VisualizzaStatoEV();
    void AggiornaVariabiliConUM();
    void SetTripsOnStatus(int16_t bits);
    void SetTripsTooltips();
    QString StringaErrore(int32_t code, bool detail) const;
#endif
#if !__has_include("link/FrmSelezione.h")
    // Firmware versions, the device warning (start-up) and control locking
    // (main window, a placeholder of the start-up's until then).
    void VersioneDspMng();
    void VersioneHC12Mng();
    void MostraWarning();
    void BloccaAttivaControlli(int16_t state, int16_t level);
#endif

    // ---- end of pending (configuration) ----

    // =====================================================================
    // HART link (frmMainHart.cpp)
    // =====================================================================
    clsPacket* m_Packet = nullptr;   // HART packet object, HART mode only
    QTimer* TmrRefHart = nullptr;    // 3000 ms live refresh

    // ---- end of HART link ----

    // =====================================================================
    // Start-up and shut-down (frmMainStartup.cpp)
    // =====================================================================

    // ---- end of start-up ----

    // =====================================================================
    // Configuration (frmMainConfig.cpp)
    // =====================================================================
    int16_t NumEVPrecedente = 0; // SOV count of the previous reply to 111

    // Which chain of writes runs inside the parameter send (activity 7):
    // the three digital-output words or the two halves of the device
    // password. The window that starts a chain sets it; otherwise the first
    // reply of a chain claims it. A reply that ends a chain ends only its own.
    enum CatenaScrittura : int16_t { CatenaNessuna = 0, CatenaUsciteDigitali = 1, CatenaPassword = 2 };
    CatenaScrittura CatenaInCorso = CatenaNessuna;
    // The chain that holds activity 7 now (none when no send runs).
    CatenaScrittura CatenaAttiva();

    // ---- end of configuration ----

    // =====================================================================
    // Reply decoder of the high-speed link (src/device)
    // =====================================================================

    int32_t ProssimaVar = 0; // next variable a running chain of reads expects
    void DecodificaRisposta(int32_t numPar);

    // ---- end of reply decoder ----

private:
    explicit frmMain(QWidget* parent = nullptr);

    // Each concern creates its own members; the constructor calls them in turn.
    void CreaOperazioni();
    void CreaLink();
    void CreaHart();
    void CreaStartup();
    void CreaControlli();
    void CreaDisplay();
    void CreaConfig();
};
