#pragma once
#include <vector>
#include "mainwindow/EditorTable.h"
#include "common/DispositivoPerso.h"
#include "link/Cancello.h"
#include "link/StatoDispositivo.h"
#include <QMainWindow>
#include <QPointer>
#include <QCheckBox>
#include <QComboBox>
#include <QSet>
#include <QDateTime>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <array>
#include <functional>
#include <map>
#include "platform/ShapeLamp.h"

class clsDNetCom;
class clsComDSP;
class clsPacket;
class ClsIniPar;
class ClsSlowRef;
class QAction;
class QLockFile;
class QMenu;
class QToolBar;
class QHBoxLayout;
class PictureBox;
class ChartPicture;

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
    std::array<QCheckBox*, 5> CkT{}; // trips drawn on the slow trend, 1 to 4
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

    // Layout of the window (frmMainControls.cpp): the upper tab set, the
    // frames, the slow trend's controls on "GRAPH" and the buttons that open
    // the other windows.
    QTabWidget* SSTab1 = nullptr; // 0 "STD. SETUP", 1 "ADV. SETUP"
    QGroupBox* FrTravelControl = nullptr;
    QGroupBox* FrTuning = nullptr;
    QGroupBox* FrTrips = nullptr;
    QGroupBox* FrAdvancedTuning = nullptr;
    QGroupBox* FrameFECutOff = nullptr;
    QGroupBox* FrInputs = nullptr;
    QGroupBox* FrInputChar = nullptr;
    QGroupBox* FrGeneralSettings = nullptr;
    QGroupBox* FrAnalogOut = nullptr;
    QGroupBox* FrPositionExcessFail = nullptr;
    QGroupBox* FrPressureFail = nullptr;
    QGroupBox* FrPowerFail = nullptr;
    QGroupBox* FrSignalFail = nullptr;
    QGroupBox* FrFrictionFail = nullptr;
    QGroupBox* FrStatus = nullptr;
    QGroupBox* FrErrors = nullptr;
    QGroupBox* FrTripsStatus = nullptr;
    QGroupBox* FrDigOut = nullptr;
    QGroupBox* FrSOV = nullptr;
    // GRAPH: the slow trend and its switches.
    ChartPicture* PicCrv = nullptr;
    std::array<QCheckBox*, 9> CkDraw{};  // curves 1 to 8
    std::array<QLabel*, 9> PicColor{};   // their colours, 1 to 8 (background)
    QCheckBox* CkAllinea = nullptr;      // "Roll"
    QComboBox* CmbUmGraph = nullptr;
    QPushButton* CmdZall = nullptr;
    QPushButton* CmdZallVert = nullptr;
    QPushButton* cmdZoomIn = nullptr;
    QPushButton* cmdZoomOut = nullptr;
    QPushButton* CmdRefresh = nullptr;
    // Toolbar and frame buttons that open other windows.
    QToolBar* ToolbarMain = nullptr;
    QPushButton* CmdDownload = nullptr;
    QPushButton* CmdGraph = nullptr;
    QPushButton* CmdLogin = nullptr;
    QPushButton* CmdAdvanced = nullptr;
    QPushButton* CmdVS = nullptr;
    QPushButton* CmdStepTest = nullptr;
    QPushButton* CmdTestFreq = nullptr;
    QPushButton* CmdEVConfig = nullptr;
    QPushButton* CmdDOSetting = nullptr;
    QPushButton* CmdDiagnostic = nullptr; // "History And Diagnostic", in the errors frame
    QPushButton* CmdTable = nullptr;
    // The toolbar's actions of its buttons: the locking shows, hides and
    // enables a toolbar button through them.
    QAction* AzioneDownload = nullptr;
    QAction* AzioneGraph = nullptr;
    QAction* AzioneLogin = nullptr;
    QAction* AzioneAdvanced = nullptr;
    QAction* AzioneVS = nullptr;
    QAction* AzioneStepTest = nullptr;
    QAction* AzioneTestFreq = nullptr;
    // Row of the HART tab that holds its buttons.
    QHBoxLayout* RigaPulsantiHart = nullptr;

    // Start-up look and the port that cannot be opened (frmMainComPort.cpp).
    // The real program sets MostraAllAvvio: the window is then shown before
    // the start-up's long steps (identification, read-back).
    bool MostraAllAvvio = false;
    void MostraPrimaDeiPassiLunghi();
    // Nothing of the window can be used while the start-up runs (the system
    // type is identified behind it): locked from the load's first step to
    // its last.
    void BloccaDuranteAvvio(bool bloccata);
    // "Com Port Error" with the port number and its device path, and the
    // words of what the loss stopped. `persa`: the port was open and went
    // (said as lost, with what to check), else it never opened.
    static QString TestoComPortError(int porta, const QStringList& fermati = {}, bool persa = false);
    // Offers the selection dialog for another port (or none); false when it
    // was closed without a choice or the chosen port could not be set up.
    bool ScegliAltraPorta();
    // A port in use that went away, on either link. Says so once ("Com Port
    // Error" with port `persa` and its device), offers the choice of a port
    // with `persa` preselected and opens the chosen one afresh, then ends
    // with one word the operation that ran on the lost port. Cancel, like
    // NOPORT, leaves the program running without a device, with everything
    // it shows; Download or Upload then offer the choice again. True when a
    // port is open afterwards. `maiAperta`: the port never opened since
    // the link was set up (a start on a dead port), and closing the choice
    // ends the program.
    bool PortaPersa(int persa, bool maiAperta = false);
    // What to do for a Download after a lost port, as the boxes say it.
    static QString DopoPortaPersa();
    // The same after a device that stopped answering on its open port.
    static QString DopoSilenzio();
    // A chained download (read-back, upload, counters, event log) that ran
    // when port `persa` was lost ends here with a word: its remaining
    // requests were meant for the device that went, and the one now on the
    // port is not read halfway. True when one was running.
    // Returns the word of the one that ran, empty when none did; it is said
    // in the box of the loss.
    QString InterrompiPerPortaPersa(int persa);
    // Empties the request queue and forgets what was sent.
    void SvuotaCoda();
    // A port was chosen after a loss, or offered again: the device on it is
    // taken as a new one (its event log, its type, its service state).
    void NuovoDispositivoSullaPorta();
    // The device on the port reported the other system type: nothing of it
    // is taken, the program goes on with no port and says why.
    void RifiutaTipoDiverso(int tipo);
    // The program has started: a device of the other type met later is
    // refused, not a reason to end the program.
    bool Avviato() const { return m_avviato; }
    // The device's service state read before an upload's first write; false,
    // with a word, when it did not tell it or is not Out Of Service.
    bool StatoServizioPerUpload();
    // High-speed link: the device met after a loss has not told its type:
    // whatever state it tells does not unlock anything before.
    bool TipoDaIdentificare() const;
    // It told the type of this program.
    void TipoIdentificato();
    // Nothing the windows show of the device that went is taken for the one
    // on the port next: the live indicators show nothing known, and the
    // locking is that of an unknown state until its service state is read.
    void DispositivoIgnoto();
    // The device on the port has not told its service state yet (after a
    // start as after a loss): nothing may be changed, calibrated or
    // uploaded. A parameter file's set shown with no device stays editable:
    // nothing of it reaches a device until an upload, which reads the state
    // itself.
    bool StatoServizioDaLeggere() const;
    // How many times another port has been chosen so far: a step that waits
    // for the device (the identification of the system type) starts again
    // when the port changed under it.
    int ScelteDiPorta() const { return m_scelteDiPorta; }
    // The upload's set came from a file: when the upload does not go
    // through, the set stays shown as a set to upload, so that Device >
    // Upload can be chosen again.
    void RiprendiSetDaCaricare();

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
    // `fine`, kept while `owner` lives and the operation runs, ends it where
    // it was started when the device goes (its window as after its own
    // Stop) and returns its word; an operation started without one still
    // ends then, with a word of its kind.
    void IniziaOperazione(int kind, QObject* owner = nullptr, DispositivoPerso::Fine fine = {});
    // Ends long operation `kind`.
    void FineOperazione(int kind);
    // The one answer to "which long operation runs": the kind that
    // IniziaOperazione started and that has not ended (an upload, 5, until
    // it has closed, also once Abort has ended its read-back), 0 none.
    int OperazioneInCorso() const;
    // A HART sequence that a loss or a silence ends with its own word runs:
    // a read-back, an upload, a counter or event log download.
    bool SequenzaHartInCorso() const;
    // What the user reads of an operation of `kind` as a name ("The curve
    // send"); empty for kind 0.
    static QString NomeOperazione(int kind);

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

    // Display routines of the live values: each turns the fields above (and
    // the shared SOV word, feedback values and temperature) into texts,
    // check marks and lamp colours.
    void AggiornaVariabiliConUM();
    void VisualizzaStato();
    void VisualizzaStatoDigOut();
    void VisualizzaStatoTripErr();
    void VisualizzaStatoTripHw();
    void VisualizzaStatoEV();
    void SetTripsOnStatus(int16_t bits);
    void SetTripsTooltips();
    void SetFugitiveEmission();
    void AggiornaDaMsgGrafico(const QString& msg);
    bool InManuale() const;
    bool CalibrazioneInCorso() const;
    bool CalibrazioneOK() const;
    bool OrigineOK() const;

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
    // (ConsegnaRispostaAllaCoda) and then decodes it (DecodificaRisposta),
    // unless the queue knows it as the late reply of a request already over.
    void GestioneCmdIN();
    bool ConsegnaRispostaAllaCoda(int32_t numPar); // false: a late reply, set aside

    // Port routines over the port object.
    void RiapriSeriale();     // closes and reopens an open port
    void ResetSeriale();      // closes the port and opens it again; over HART quietly (StatoPorta -1 when it no longer opens)
    bool PortaAperta() const; // the port of the chosen link is open
    // "Com Port Error" and the choice of another port when the port of the
    // link in use is closed (either link); returns whether the port is open.
    bool VerificaComPortOK();
    void InitializeCOM();
    void InizializzaSeriale();
    void ChiudiSeriale();
    void CloseCOM();

    // Request queue.
    // Queues one request; `unaVolta`: a command sent as a read, never sent
    // again by the queue.
    void SendChar(const QString& text, bool unaVolta = false);
    // True when there is no device to send to (no port open on the link in
    // use), and then says so, with how to get a device: a command the user
    // gives asks it once, before its first request, instead of its requests
    // being dropped silently one by one.
    bool SenzaDispositivo();
    QString TestoSenzaDispositivo() const;
    // Why there is no device and how to get one (the word above without
    // "Nothing was sent"), for a window that shows why it is locked.
    QString MotivoSenzaDispositivo() const;
    // Whether a port is open on the link in use (SenzaDispositivo without
    // its word).
    bool DispositivoPresente() const;
    // A change of the device's settings given with no device: as
    // SenzaDispositivo, except that with a parameter file shown on the
    // high-speed link the change goes into the shown set and needs none.
    bool ModificaSenzaDispositivo();
    // A change kept in the parameter file shown while a device is on the
    // port: the user is told that it did not reach the device, and how to
    // send it. Nothing is said with no device: editing a file is all there
    // is to do then.
    void DiciTenutoNelFile();
    // A window's command that needs the device, as it connects to its
    // button: it runs only past the one gate (SenzaDispositivo), so that
    // with no device it says so and does nothing else.
    template <class F>
    static auto SoloConDispositivo(F comando)
    {
        return [comando = std::move(comando)]() mutable {
            if (!instance()->SenzaDispositivo())
                comando();
        };
    }
    // Why no port is open and what to do: how the program was started, or
    // the port it had that was lost.
    QString PercheSenzaPorta() const;
    // Queues one request for the device whatever the window shows: for what
    // belongs to the device and never to a parameter file (its service
    // state, and the commands the user gives: Ack, Set, the calibrations),
    // which SendChar would drop while a file is shown.
    // `anchePerGrafico`: the request goes out also while the trend window
    // records (a request the user's own action needs answered at once).
    void InviaAlDispositivo(const QString& text, bool unaVolta = false, bool anchePerGrafico = false);
    // While the trend window records, the request queue carries little more
    // than the sample stream and the moves, so neither a change of the
    // device's settings nor a long operation on the link (a read-back, an
    // upload, a download of the diagnostic window, a test, a data
    // recording) is started: it would end the recording's hold on the link
    // or wait for replies that never come. Over HART a long operation would
    // end the recording's hold as well, though changes pass between its
    // reads. Nor is a parameter file opened on the high-speed link: with a
    // file shown no sample of the device is taken in. True when that is so
    // now: a change is refused on the high-speed link only, with a port and
    // data from the device (otherwise its caller has its own handling); a
    // long operation whatever the windows show. The refusal tells the user
    // what was not done and why (nothing when `Muto`).
    enum class Rifiuto { Muto, Modifica, Upload, Lettura, Test, Registrazione, File, Diagnostica, Grafico, Avanzate, Curva };
    bool RegistrazioneBlocca(Rifiuto rifiuto) const;
    bool RegistrazioneBloccaModifiche(bool avvisa = true) const
    {
        return RegistrazioneBlocca(avvisa ? Rifiuto::Modifica : Rifiuto::Muto);
    }
    // With a parameter file shown on the high-speed link no request reaches
    // the device and no reply is taken in: an operation that needs the
    // device is refused with a word rather than left waiting.
    bool FileMostratoBlocca(Rifiuto rifiuto) const;
    // A running data recording takes its records from the slow polling,
    // which the trend window's sample stream (the graph, a test) stops: the
    // stream is not started meanwhile.
    bool RegistrazioneDatiBlocca(Rifiuto rifiuto) const;
    void SendNextVar();                 // asks again for ProssimaVar
    void TimerComDSP_Timer();

    // Receiver: two entries, one pass at a time.
    void SimulateComEvent(); // the port object's receive announcement
    // The port layer found the high-speed port's line gone (its other end
    // hung up, its adapter was removed) and closed it, at the port object's
    // opening `apertura`: the one lost port, with its box and the choice of
    // another, whatever was asked of the device meanwhile.
    void LineaAltaVelocitaCaduta(int apertura);
    void MSComDSP_OnComm();
    void MSComTmr_Timer();
    // The high-speed port has opened: the receiver's timer entry runs.
    void PortaAltaVelocitaAperta();
    void Ciclo();            // one pass: at most one frame handed over
    // Hands over, one pass per frame, every complete frame already received
    // (taken from the port object or waiting in the receiver's input), so
    // that an acquisition that stops keeps the samples that had arrived.
    void RiceviArrivati();
    int32_t StatoRicezione = 10; // 10 between frames, 20 inside, 30 complete

    // Link watchdog and communication lamp.
    void SetComOK();
    void TimeTMOutComm_Timer();
    void TmrLampeggio_Timer();
    void AggiornaLedComm();
    ShapeLamp* Shape1 = nullptr; // the communication lamp

    // Start-up read and slow refresh.
    void TimerSlowRef_Timer();
    void TimerUpload_Timer();
    // A full read-back asked for before the start-up read completed; the
    // slow-refresh tick starts it once the read is complete.
    bool DownloadInAttesa = false;

    // Set-up of the high-speed link in the order the start-up follows:
    // CreaCodaAltaVelocita before InizializzaSeriale (the type identification
    // needs the queue), AvviaLetturaIniziale once the system type is known.
    void CreaCodaAltaVelocita();
    void AvviaLetturaIniziale();
    // Shut-down of the high-speed link: port closed, link objects released,
    // timers stopped, receiver back to its start state.
    void RilasciaLinkAltaVelocita();

    // Sees every checked reply as it is handed over (debugging, tests).
    std::function<void(int32_t, const QString&)> OsservaRisposta;

signals:
    // Every repaint of Shape1 (the trend window's ShLed is painted alike).
    void LedCommCambiato(const QColor& colour);

private:
    QString BufferIn;        // received, not yet scanned
    uint32_t CrcRx = 0;      // sum of the codes after "$" (only its low 8 bits count)
    bool CicloInCorso = false;
    bool SaltaCiclo = false;
    int m_scelteDiPorta = 0;     // ports chosen after a failure, for ScelteDiPorta
    int m_ultimaPortaPersa = -1; // the last port lost after it had opened, -1 none
    int m_silenziDetti = 0;      // silence boxes shown: one knows whether another came since
    bool m_avviato = false;      // the start-up has ended
    bool m_uploadDaFile = false; // the running upload's set was loaded from a file
    int m_perditeHart = 0;         // HART operations a lost port ended, for PerditeHart
    // The operation IniziaOperazione started last and what ends it on a loss.
    struct OperazioneAvviata {
        int kind = 0;
        QPointer<QObject> owner;
        DispositivoPerso::Fine fine;
    };
    OperazioneAvviata m_operazione;
    bool* FlagOperazione(int kind);
    // Ends every operation still running once the endings of the windows
    // have run: the device went, whatever its kind. Their words.
    QString FinisciOperazioniRimaste(int persa);

    // ---- a device that stops answering on its open port (frmMainSilenzio.cpp) ----
public:
    void CreaSilenzio();
    // A high-speed request had its full time with its repeats, unanswered.
    void RichiestaAbbandonata(int32_t var);
    // The trend's sample stream starts or stops: while it runs its frames
    // are the device's sign of life.
    void FlussoGrafico(bool inCorso);
    // A new link or start: nothing known of a silence.
    void DimenticaSilenzio();
    // Characters came from the device (good or damaged): it is alive; a
    // silent device is met again as a new one.
    void VitaDalDispositivo();
    // The device has not answered for the silence time while asked: the one
    // event of a lost device, with its own cause and the port kept open.
    void DispositivoSilenzioso();
    // True while the device on the open port is silent.
    bool DispositivoMuto() const;
    // "The device on COMn does not answer since hh:mm:ss".
    QString TestoSilenzio(bool maiuscola = true) const;
    // The box's text before its time: what finds the box still open.
    QString InizioTestoSilenzio() const;
    // One quiet poll of a silent device (no box, no retries).
    void SondaSilenzio();
    // High-speed link, a file's set shown: the device on the port is asked
    // one variable now and then, so that its silence is found.
    void SondaConFileMostrato();
    // A Download or Upload on a silent device: one word, nothing started.
    bool SilenzioBlocca(const QString& operazione);

    // A device heard on the open port may now be judged silent.
    bool SilenzioAmmesso() const;

private:
    int SogliaSilenzioMs() const;
    bool SilenzioScaduto() const;
    void VerificaSilenzio();
    void RitornoDalSilenzio();
    QTimer* m_timerSilenzio = nullptr;
    QElapsedTimer m_sonda;         // since the last quiet poll
    bool m_sondaInCorso = false;

public:

    // ---- end of high-speed link ----




    // =====================================================================
    // HART link (frmMainHart.cpp)
    // =====================================================================
    clsPacket* m_Packet = nullptr;   // HART packet object, HART mode only
    QTimer* TmrRefHart = nullptr;    // 3000 ms live refresh
    QPushButton* CmdPoll = nullptr;  // "Poll Device"

    // One HART request with retries; true when the device answered with
    // response code 0 or 8 and the reply was decoded. Command 0 goes first
    // while no long address is known. A command whose request data hand a
    // changed parameter back (137, 243) stores it in `parametroRestituito`.
    bool HARTRunRequest(int command, int parameter = 0, int16_t* parametroRestituito = nullptr);
    bool RunRequest(int command, int parameter, int16_t* parametroRestituito = nullptr);
    void CmdPoll_Click();     // looks for a device on the polling addresses
    void CmdRefresh2_Click(); // live refresh command chain
    void TmrRefHart_Timer();
    // Identifies the system type with command 202; true when it was set.
    bool IdentificaSistemaHart();
    // The HART port refused an exchange: its device has gone. Said once with
    // the choice of a port (the lost one first), as on the high-speed link;
    // the live refresh keeps still meanwhile, a long operation in flight
    // ends with its word, and a device on the port chosen is identified and
    // read back by the next refresh.
    void PortaHartPersa();
    // The HART port's line went while no request used it (the port layer
    // found it and closed the port): the same lost port, from whichever
    // window is in front.
    void LineaHartCaduta();
    void RileggiDopoPerdita(); // identification and read-back of the device on the port chosen
    // How many HART operations a lost port has ended with its word: a
    // sequence that sees this change says nothing more.
    int PerditeHart() const { return m_perditeHart; }
    // Whether the main window counts as the active window for the live
    // refresh; tests running offscreen may replace the check.
    std::function<bool()> FinestraPrincipaleAttiva;
    // True while a HART request runs its attempts (or the polling its
    // addresses): the events they let run must not start the timer's own
    // requests in the middle of them.
    bool RichiestaHartInCorso() const { return m_richiesteHart > 0; }

private:
    // Lets pending window events run between the exchanges of a request
    // (a click on Abort or on a tab, a repaint), a wait window shown a
    // moment ago painted before the next exchange blocks.
    void EventiTraScambi();
    // A device that answers "busy" is asked again after this pause; window
    // events run meanwhile and Abort ends it.
    void PausaOccupato(int ms);
    // What a request whose device stayed busy says, once: the refusal and
    // what the program does meanwhile.
    QString TestoOccupato(int command) const;
    // The light poll of a device that nothing else has asked for a while
    // (another window in front, a box open), so that its silence is found.
    void SondaHart();
    int m_richiesteHart = 0;          // requests under way (nested ones count)
    // The live refresh may run with another window in front: the device
    // answers and nothing else uses the line (no long operation, no
    // exchange of another window lately).
    bool LineaLiberaPerRefresh() const;
    // Values of the live refresh not read anew for a while are shown held,
    // with the time of their last read.
    void ControllaTrattenuti();

public:
    // ---- end of HART link ----

    // =====================================================================
    // HART read-all (frmMainHartReadAll.cpp)
    // =====================================================================
    // Reads every parameter back over HART; true when the whole sequence
    // passed.
    bool DownloadParametriHART();
    // The read-all itself, without its notice; true when every request
    // passed (the windows then show the device's data).
    bool LeggiTuttoHART();

    // ---- end of HART read-all ----

    // =====================================================================
    // Start-up and shut-down (frmMainStartup.cpp)
    // =====================================================================
    // Menus that the start-up and the shut-down touch.
    QMenu* MnuFile = nullptr;
    QAction* MnuSShotReport = nullptr; // "&ScreenShot Report", hidden for good
    QAction* MnuExit = nullptr;
    QMenu* MnuDevice = nullptr;
    QAction* MnuDownload = nullptr;
    QMenu* MnuDataRec = nullptr;       // "D&ata Recording", not in HART mode
    QAction* MnuStatusRec = nullptr;
    QPushButton* CmdShowDbg = nullptr; // "Debug", development runs only
    QTimer* TimerGraf = nullptr;       // 200 ms, draws the slow trend
    QTimer* TimerGraf1 = nullptr;      // 50 ms, samples the slow trend

    // The load handler with the whole command line (blank-separated).
    void Form_Load(const QString& commandLine);
    // Every activation: ends a failed start-up; the first one after a good
    // start-up starts the slow trend and the read-back.
    void Form_Activate();
    // Closes the port, releases the link objects and ends the program.
    void Form_Unload();
    void TitoloForm();
    void AvviaDownloadParametri();
    // Device > Download (also the Download button and the download choice
    // before saving): the read-back, or why it cannot run.
    void MnuDownload_Click();
    // Whether `operazione` ("Download", "Upload") has a port to run on;
    // when not, says so, naming the port the program was started on.
    bool PortaPerOperazione(const QString& operazione);
    void MostraWarning();
    void TimerGraf_Timer();
    void TimerGraf1_Timer();

    // Firmware versions: split the raw value just stored, show it in the
    // "Info" dialog; the compatibility notice after a read-back.
    void VersioneDspMng();
    void VersioneHC12Mng();
    void ForzaVersione();
    void ControlloVersione();

    bool UscitaRichiesta = false;   // start-up failed or declined
    bool PrimaAttivazione = false;  // ready for the first activation
    bool SelezioneAbortita = false; // "Select Communication" closed without OK

    // The lock file that tells a second copy that one is running.
    static QString PercorsoBloccoCopia();
    // Restores every start value of the start-up and releases what it holds.
    void ResetAvvio();
    // Fills every list of the main window with its items, as the start-up does.
    void RiempiListe();

protected:
    bool event(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void LeggiRigaComando(const QString& commandLine);
    void ImpostaModoComunicazione();
    void ImpostaTipoApplicazione();
    QLockFile* m_bloccoCopia = nullptr; // held for the whole run
    void RilasciaBloccoCopia();

public:
    // ---- end of start-up ----

    // =====================================================================
    // Start-up needs of subsystems not built yet (frmMainStartupNeeds.cpp):
    // the least that the start-up and the decoders call of the slow trend;
    // it grows with its own subsystem.
    // =====================================================================
    static void InitNomiImmagine();
    static void AvviaSlowGraph();
    static void AggiungiPuntoSlow();
    static void GraficoSlowRefreshView();
    static void GraficoSlowDisegnaCurve();

    // ---- end of start-up needs of subsystems not built yet ----

    // =====================================================================
    // Slow trend of the "GRAPH" tab (frmMainSlowTrend.cpp): the chart's axis
    // captions and readouts around PicCrv, its controls' handlers and the
    // travel-limit reference lines.
    // =====================================================================
    PictureBox* PicAsseX = nullptr;  // time-axis caption under PicCrv
    PictureBox* picAsseY = nullptr;  // left-axis caption beside it
    QLabel* LbDateTime = nullptr;    // date and time under the pointer
    QLabel* LbDebugGraf = nullptr;   // hidden drawing debug line
    QLineEdit* txtToolTip = nullptr; // event text under the pointer, hidden
    std::array<QLineEdit*, 4> txtTrip{}; // "T1" to "T4" beside the trip lanes

    // The travel-limit and cut-off reference lines of the slow trend from
    // CmbOpzLim, TSoftLimInf, TSoftLimSup and TBandaMorta.
    void AggiornaCutOffSuGrafici();
    void CkAllinea_Click();
    void CkDraw_Click();
    void CkT_Click();
    void CmbUmGraph_Click();
    void CmdRefresh_Click();
    void CmdZall_Click();
    void CmdZallVert_Click();
    void cmdZoomIn_Click();
    void cmdZoomOut_Click();

private:
    void CreaSlowTrend();

public:
    // ---- end of slow trend ----

    // =====================================================================
    // Login, control locking and service state (frmMainLocking.cpp,
    // frmMainServizio.cpp, frmMainErrModes.cpp, frmMainClear.cpp)
    // =====================================================================
    // Controls the locking and the navigation act on; created by
    // CreaBloccoControlli in the window's containers.
    QPushButton* CmdAck = nullptr;        // "Ack"
    QPushButton* CmdPos = nullptr;        // "Set", with TPos
    QPushButton* CmdCalib4mA = nullptr;
    QPushButton* CmdCalib20mA = nullptr;
    QPushButton* CmdCalibration = nullptr; // "Start Calibration" / "Stop Calibration"
    QLabel* LbWarning = nullptr;           // warning line at the bottom
    std::array<QLabel*, 84> VettLabel{};   // 80, 81 signal-fail time; 82, 83 pressure-fail time
    QMenu* MnuPassword = nullptr;          // "&Password"
    QAction* MnuLogin = nullptr;           // "&Login"
    QAction* MnuCambio = nullptr;          // "&Change"

    // Enables, shows or hides the parameter controls for a service state
    // (-1 unknown, 0 out of service, 1 in service, 2 manual) and a password
    // level, by firmware version, link and data origin. Sends nothing. It
    // publishes the gate's decision for this state and level too (a login
    // reaches the other windows here); the device's events, the state
    // shown and the file shown publish it themselves the moment they change.
    void BloccaAttivaControlli(int16_t stato, int16_t livello);
    // The same for the state shown and the level in force.
    void BloccaControlliCorrenti();
    // The settings the device takes whatever its service state: they need
    // only a login (and a device that told its type and state).
    std::vector<QWidget*> ControlliSoloLogin() const;
    // The decision the gate publishes, from the locking's own, and the one
    // the inputs give at this moment: the state shown, the level the locking
    // applies, the device's record, the port and the file shown (the gate
    // asks it at each send and whenever an input changes).
    Cancello::Decisione Decisione(const StatoDispositivo::Blocco& blocco, int livello) const;
    Cancello::Decisione DecisioneCorrente() const;
    // `motivo`, or what the state unknown waits for while the advanced
    // window holds the read of a device met again.
    QString ConLetturaTrattenuta(const QString& motivo) const;
    bool SoloConLogin(const QWidget* w) const;
    int16_t StatoControlli = -1;   // service state of the last locking
    int16_t LivelloControlli = -1; // password level of the last locking
    // The look of live data or of data loaded from a file.
    void ShowStatus();
    // Empties every live reading of every window (ValoriVivi) and forgets
    // the raw values they are shown from: a file shown, or a device gone,
    // has none to show.
    void SvuotaValoriVivi();
    // Colours the actual-error box by the actual error.
    void SistemaColori();

    // Login (frmLogin) and password change (frmChPwd).
    void InitPassword();
    static int16_t PasswordLevel();            // frmLogin.PasswordLevel
    static void SetPasswordLevel(int16_t level);
    // The start-up's reading of the developer word: a command line that is
    // exactly the installation's word starts the developer mode, which is
    // the development run (debug controls, the log, level 2 without a
    // login). Returns whether it started.
    static bool AvviaModoSviluppo(const QString& commandLine);
    void MnuLogin_Click();
    void MnuCambio_Click();

    // Service state and navigation.
    void SetStatoServizio(int16_t stato);
    void CmbStatoServ_Click();
    void PreparaConfigEV();
    void CmdDownload_Click();
    void CmdGraph_Click();
    void CmdAdvanced_Click();
    void CmdEVConfig_Click();
    void CmdDOSetting_Click();
    void CmdDiagnostic_Click();
    void CmdTable_Click();
    void CmdShowDbg_Click();

    // Error and trip modes: the mode boxes' double clicks.
    void ResetErrModes();
    void TxtPosErrMode_DblClick();
    void TxtSignErrMode_DblClick();
    void TxtPressErrMode_DblClick();
    void TxtPowerErrMode_DblClick();
    void TxtTripErrMode_DblClick(int trip);
    void TxtProbeErrMode_DblClick();
    void TxtFrictionErrMode_DblClick();

    // A high-speed write whose effect on the window waits for the device's
    // acknowledgement: `fatto` runs when the write of `var` is acknowledged.
    // When the queue gives the write up, the window stays as it was; but an
    // acknowledgement of `var` that comes late, before any other write of
    // `var` is asked for (and within half a minute), is the device's answer
    // to a send of that write: it took it, and `fatto` runs then, so that
    // the window shows what the device holds.
    void AttendiConferma(int32_t var, std::function<void()> fatto);
    // Whether a high-speed write asked for now goes to the request queue
    // (port set up, high-speed mode, data from the device, no graph).
    bool ScritturaInviabile() const;
    void ConfermaScrittura(int32_t numPar, const QString& frame);
    // A reply the queue set aside as the late answer to a finished or
    // given-up request.
    void ConfermaTardiva(int32_t numPar, const QString& frame);
    void AnnullaConferma(int32_t var);

    // Empties the parameter fields before a file is loaded.
    void ClearFormData();

private:
    void CreaBloccoControlli();
    std::map<int32_t, std::function<void()>> m_conferme;
    // The writes given up, each with the moment it was, until another write
    // of the variable is asked for.
    std::map<int32_t, std::pair<std::function<void()>, QElapsedTimer>> m_confermeAbbandonate;

public:
    // ---- end of login, control locking and service state ----

    // =====================================================================
    // Numeric parameter editors (frmMainEditors.cpp, settings in
    // EditorTable): a double click on a parameter box opens FrmSendPar for it
    // =====================================================================
    // The editor of one box: the HART pre-read of its group, the dialog set
    // up from the box's settings, and the box left to the device's reply
    // (on the high-speed link the acknowledged write is read back).
    void EditaParametro(QLineEdit* box);
    // The dialog part of an editor, for a box of any window: FrmSendPar set
    // up from `e`, then the box left to the device's reply (or, with a
    // loaded parameter set, given the typed value).
    void EditaConImpostazioni(QLineEdit* box, const EditorTable::Impostazioni& e);
    void TPosTrip_DblClick(int trip);

private:
    void CreaEditoriNumerici();

public:
    // ---- end of numeric parameter editors ----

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
    // Upload of the shown parameter set (frmMainUpload.cpp)
    // =====================================================================
    QAction* mnuUpload = nullptr;         // "&Upload Param"
    QAction* mnuUploadCompleto = nullptr; // "U&pload Param+CalibData"
    // The whole interactive upload: validation, verification dialog,
    // confirmation, writing. bCompleto adds the calibration data.
    void ValutaUpload(bool bCompleto);
    // Shows the wait window and starts the writing on the link in use.
    void UploadParametri(bool bCompleto);
    // The HART write-all, opened by 140 and closed by 142; true when 142
    // passed.
    bool UploadParametriHART(bool bCompleto);

private:
    void CreaUpload();

public:
    // ---- end of upload ----

    // =====================================================================
    // Menu bar, parameter files and the Info dialog (frmMainMenus.cpp)
    // =====================================================================
    QAction* MnuLoad = nullptr;   // "&Load"
    QAction* MnuSave = nullptr;   // "&Save"
    QAction* mnuReport = nullptr; // "&Report"
    QMenu* MnuAbout = nullptr;    // "&?"
    QAction* MnuInfo = nullptr;   // "&Info"

    void MnuLoad_Click();
    void MnuSave_Click();
    void MnuStatusRec_Click();
    void MnuInfo_Click();
    // After a parameter file or a snapshot has been loaded: the upload
    // entries by password level and service state, the slow refresh
    // stopped, the SOV and digital-output windows and the locks brought
    // into line with the loaded data.
    void MenuDaFile();

private:
    void CreaMenu();

public:
    // ---- end of menu bar ----

    // =====================================================================
    // Reply decoder of the high-speed link (src/device)
    // =====================================================================

    int32_t ProssimaVar = 0; // next variable a running chain of reads expects
    void DecodificaRisposta(int32_t numPar);

    // Text of an event or error code ("E", two digits, a blank and the text).
    QString StringaErrore(int32_t code, bool detail) const;

    // The request queue gave up on variable `var` (no answer after its last
    // transmission, or only damaged ones: `danneggiata`). During a read-back
    // the variable is marked as skipped and the read-back goes on; its end
    // names every skipped variable. The work runs from the event loop, after
    // the queue's own step has ended.
    void RichiestaFallita(int32_t var, bool danneggiata = false);
    // A write the gate kept back at the moment it was due: never sent, so
    // nothing that waited for its answer waits any longer.
    void RichiestaRifiutata(int32_t var);
    void SaltaRichiestaFallita(int32_t var, bool danneggiata); // the work itself
    // What ended a read-back of the high-speed link: its last variable
    // (the list read, whole or not), a device that does not answer from the
    // start, the port lost, "Abort", or another operation started.
    enum class FineLettura { Letta, SenzaRisposta, PortaPersa, Interrotta, Sostituita };
    // Ends a read-back, whatever ended it, and leaves nothing of it behind.
    // The user reads, in this order: the notice in place of the wait window
    // ("Download ok" only for a whole list; none for a lost port, whose box
    // says it), the TURN OFF/ON word after a complete upload that went
    // through, and the warning of what was not read. `persa` names the
    // lost port.
    // Returns the word of a lost port, which the box of the loss says.
    QString ConcludiLettura(FineLettura come, int persa = -1);
    // The read of 50 that starts a read-back was sent and its answer has
    // not come.
    bool LetturaRichiesta = false;
    // That read belonged to a read-back that ended before its answer came:
    // the answer starts nothing. A new read of 50 clears it.
    bool m_risposta50Scartata = false;
    // The read-back that follows a high-speed upload, so that the windows
    // show what the device stores; its end says "Upload ok".
    void LeggiDopoUpload();
    bool LetturaDopoUpload = false;
    // The same after a HART upload: the read-all; false when it failed.
    bool LeggiDopoUploadHART();

    // ---- end of reply decoder ----

    // =====================================================================
    // Diagnostic window's downloads on the high-speed link
    // (src/device/DecoderRecords.cpp)
    // =====================================================================

    // Date serial of the alarm counter whose date was read last, and that
    // counter (0 when none): a count is shown only with its own date.
    double DataSerialeAllarme = 0;
    int16_t CounterDataAllarme = 0;
    int32_t ContatoreAllarme = 0; // count of the counter read last
    // A request of the counter or event-log chain that the queue gave up
    // on ends that download (closing step and a message); true when it did.
    // So does the request that would start one: the download failed.
    bool ChiudiCatenaFallita(int32_t var);
    // The request that starts the counter download (2100) or the event-log
    // download (5000 on the high-speed link, the first block over HART) was
    // sent and its answer has not come: nothing runs yet, but a download
    // waits on the device.
    bool ContatoriRichiesti = false;
    bool EventiRichiesti = false;

    // ---- end of diagnostic window ----

    // =====================================================================
    // Reports of the File menu (frmMainReport.cpp, frmMainSShotReport.cpp)
    // =====================================================================
    // "&Report": the RTF report of the whole configuration.
    void mnuReport_Click();
    // "&ScreenShot Report": pictures of the program's windows as an RTF
    // document the user names.
    void MnuSShotReport_Click();
    // Composes the screenshot report and saves it under `nome`, whole or
    // not at all; false (with the reason in `errore`) when it was not saved.
    bool GraphicReport(const QString& nome, QString* errore = nullptr);
    // Shows the window, puts its picture in the report being composed,
    // then hides it again.
    void CatturaFormNelReport(QWidget* finestra);

private:
    class RtfWriter* m_reportImmagini = nullptr; // the report being composed

public:
    // ---- end of reports ----

    // =====================================================================
    // Parameter choices and command buttons (frmMainCombos.cpp), the
    // calibrations (frmMainCalibration.cpp) and the date, time and text
    // editors (frmMainTextEditors.cpp)
    // =====================================================================
    // Change handlers of the list choices: a choice goes to the device at
    // once and the box shows it when the device has taken it.
    void Cmb0CtrlSignal_Click();
    void Cmb0Position_Click();
    void CmbDynVar_Click(int index);
    void CmbInput_Click();
    void CmbLanguage_Click();
    void CmbOpzAnalogOut_Click(int index);
    void CmbOpzLim_Click(int index);
    void CmbSignErrEndMode_Click();
    void CmbPowerErrEndMode_Click();
    void CmbPressErrEndMode_Click();
    void CmbProbeErrEndMode_Click();
    void CmbTripEndMode_Click(int trip);
    void CmbTripOnStatus_Click(int trip);
    void CmbSistemaMisura_Click();
    void CkCutoffMode_Click(int index);
    void CckTuningMONO_Click();
    void ChkStato_Click();
    void CmdAck_Click();
    void CmdPos_Click();
    // The choice `box` shows: the device's (or a file's), never a user's
    // choice the device has not taken; -1 when none.
    int SceltaConfermata(QComboBox* box) const;
    // Puts `index` in `box` as the device's (or a file's) choice.
    void MostraScelta(QComboBox* box, int index);

    // Stroke calibration (0 to 2 start it, 0 also stops a running one) and
    // the three calibration buttons.
    void ComandoCalibrazione(int32_t tipo);
    // Ends locally a calibration the lost device was running: its status
    // boxes and the button as after Stop. Returns the word of the loss.
    QString CalibrazionePersa();
    void CmdCalibration_Click();
    void CmdCalib4mA_Click();
    void CmdCalib20mA_Click();

    // Double clicks on the device clock and the HART identification boxes.
    void TxtDate_DblClick();
    void txtHARTTag_DblClick();
    void txtHARTDesc_DblClick();
    void txtHARTDate_DblClick();
    void txtHARTMessage_DblClick();
    void txtPollingAddress_DblClick();

private:
    void CreaComandiParametri();
    void CreaEditoriTesto();
    // What each list showed before its last change and shows now (a user's
    // choice is written on `activated`, which follows the change).
    struct SceltaLista {
        int precedente = -1;
        int attuale = -1;
        bool cambiata = false; // changed since the user last chose
    };
    std::map<QComboBox*, SceltaLista> m_scelte;
    // The choice to go back to when the user's choice in `box` is not taken.
    int SceltaPrecedente(QComboBox* box);

public:
    // ---- end of parameter choices, calibrations and text editors ----

    // ---- Diagnostic tests (frmMainTests.cpp) ----
    // Opens a test window: 1 step response, 2 valve signature, 3 frequency
    // response (the test buttons and the menu entries).
    void ApriFormTest(int tipo);
    // Connects the test buttons; once, from the constructor.
    void CollegaPulsantiTest();
    // ---- end of diagnostic tests ----

private:
    explicit frmMain(QWidget* parent = nullptr);

    // Each concern creates its own members; the constructor calls them in turn.
    void CreaOperazioni();
    void CreaCalibrazioni();
    void CreaLink();
    void CreaHart();
    void CreaStartup();
    void CreaControlli();
    void CreaDisplay();
    void CreaConfig();
};
