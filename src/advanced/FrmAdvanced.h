#pragma once
#include <vector>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>
#include <QWidget>
#include <QList>
#include <array>
#include <map>
#include <optional>
#include "platform/ShapeLamp.h"

// The advanced configuration window. Tabs of SSTab1: 0 "Probe", 1 "Motor",
// 2 "P. VALVE", 3 "SOV", 4 "4-20mA", 5 "Pressure", 6 "General",
// 7 " M.Control", 8 the wave generator.
class FrmAdvanced : public QWidget {
    Q_OBJECT
public:
    static FrmAdvanced* instance();

    QTabWidget* SSTab1 = nullptr;
    QTimer* TmrAdvancedRefresh = nullptr;

    // ---- Controls ----
    // Probe
    QComboBox* CmbProbeType = nullptr;
    QComboBox* CmbCalibType = nullptr;
    QLineEdit* TProbeConst = nullptr;
    QLineEdit* TSpoolRangeCali = nullptr;
    QLineEdit* TPosIndex = nullptr;
    QLineEdit* TPosIndexOri = nullptr;
    QLineEdit* TActLImInf = nullptr;
    QLineEdit* TActLimSup = nullptr;
    QLineEdit* TxtSpoolRange = nullptr;
    QLineEdit* txtMinSpolaMis = nullptr;
    QLineEdit* txtMaxSpolaMis = nullptr;
    QLabel* LbSpoolRange = nullptr;
    QLabel* LbMinSpolaMis = nullptr;
    QLabel* LbMaxSpolaMis = nullptr;
    QLabel* TmA = nullptr;
    QLabel* TPosPerc = nullptr;
    QLabel* TFBLvdt = nullptr;
    QLabel* TBalluff = nullptr;
    QLabel* LbSensPosVal = nullptr;
    QLabel* TCalibStatus = nullptr;
    QLabel* TSPIFailCnt = nullptr;
    // Motor
    QLineEdit* TStep0 = nullptr;
    QLineEdit* TStep0N = nullptr;
    QLineEdit* TStep0P = nullptr;
    QLineEdit* TStepIniziale = nullptr;
    QLineEdit* TStepRegime = nullptr;
    QLineEdit* TRampa = nullptr;
    QLineEdit* TLastStepErr = nullptr;
    QLineEdit* TErrStep = nullptr;
    QLineEdit* TKStepsM = nullptr;
    QLineEdit* TKSteps = nullptr;
    QLineEdit* T0Geom = nullptr;
    QLabel* LbEncoder = nullptr;
    QLabel* LbStepMotor = nullptr;
    QLabel* TEncoder = nullptr;
    QLabel* TStepMotor = nullptr;
    QLabel* LbErrStep = nullptr;
    QLabel* LbLastStepErr = nullptr;
    QPushButton* CmdStartStop = nullptr;
    QGroupBox* FrmCtrlMan = nullptr;
    // P. VALVE
    QComboBox* CmbPropValveType = nullptr;
    QComboBox* CmbCamMode = nullptr;
    QLineEdit* TPVM1min = nullptr;
    QLineEdit* TPVM1max = nullptr;
    QLineEdit* TPVM2min = nullptr;
    QLineEdit* TPVM2max = nullptr;
    QLineEdit* TMinSpola = nullptr;
    QLineEdit* TMaxSpola = nullptr;
    QLabel* TPwmPVa = nullptr;
    QLabel* TPercPVa = nullptr;
    QLabel* TPV1_1A = nullptr;
    QLabel* TPV2_1A = nullptr;
    // SOV
    QCheckBox* CkFeedBackEV = nullptr;
    std::array<QCheckBox*, 3> ForceEVSt{};
    std::array<ShapeLamp*, 3> ShEvState{};
    std::array<ShapeLamp*, 3> ShEvFb{};
    QLabel* TCurrEVP1 = nullptr;
    QLabel* TCurrEVP2 = nullptr;
    std::array<QLabel*, 3> TCurrEv{};
    // 4-20mA
    QLineEdit* TConv4mA = nullptr;
    QLineEdit* TConv20mA = nullptr;
    std::array<QLineEdit*, 2> TConv4mAOut{};
    std::array<QLineEdit*, 2> TConv20mAOut{};
    QLabel* TConvmA = nullptr;
    std::array<QLabel*, 2> LbOut{};
    std::array<QLabel*, 3> LTConv{};
    std::array<QLabel*, 3> TConv{};
    // Pressure
    std::array<QLineEdit*, 18> TCaliPress{};
    QLabel* LCaliPress5 = nullptr;
    QLabel* LCaliPress10 = nullptr;
    QLabel* LCaliPress15 = nullptr;
    std::array<QLabel*, 3> TPress{};
    // General
    QComboBox* CmbOnMode = nullptr;
    QComboBox* CmbHARTMode = nullptr;
    QLabel* LbOnMode = nullptr;
    QLineEdit* TPartNumber = nullptr;
    QLineEdit* TTripDelay = nullptr;
    QLineEdit* TUsrGain = nullptr;
    QLineEdit* TUsrOffset = nullptr;
    QLineEdit* TSftCutoffFactor = nullptr;
    QLineEdit* TNCampFilter = nullptr;
    std::array<QLineEdit*, 4> TDSPSParam{};
    QLineEdit* TSDStatus = nullptr;
    QLineEdit* TSdErr = nullptr;
    QLineEdit* TSDLastRec = nullptr;
    std::array<QLineEdit*, 13> TDbgInteg{};
    QLabel* LbTripDelay = nullptr;
    QLabel* LbUmTripDelay = nullptr;
    QLabel* LbBestDeadB = nullptr;
    QLabel* LbElapsedTime = nullptr;
    // Under the wave generator's Start: why it is greyed.
    QLabel* LbPercheStart = nullptr;
    QLabel* LbMainTime = nullptr;
    QLabel* LbWDogErrCnt = nullptr;
    QLabel* LbMaxIRQTime = nullptr;
    QLabel* LbMinIRQTime = nullptr;
    QLabel* LbCountPulse = nullptr;
    std::array<QCheckBox*, 2> CkFullSpeed{};
    std::array<QCheckBox*, 4> CkCutoffMode{};
    QGroupBox* FrameSD = nullptr;
    QGroupBox* FrameUsrPos = nullptr;
    QGroupBox* FrameFullSpeed = nullptr;
    QGroupBox* FrameCutOff = nullptr;
    QPushButton* CmdGenCmd = nullptr;
    //  M.Control
    // Wave
    std::array<QLineEdit*, 4> TAmplitude{};
    std::array<QLineEdit*, 4> TFrequency{};
    std::array<QLineEdit*, 4> TOffset{};
    std::array<QLineEdit*, 4> TNrCicli{};
    std::array<QLineEdit*, 4> TNrSteps{};
    std::array<QLineEdit*, 4> TStepDuration{};
    std::array<QCheckBox*, 4> WCkEn{};
    std::array<QLabel*, 4> WImage{};
    QLabel* LbInputFilter = nullptr; // caption of TNCampFilter
    // ---- end of controls ----

    // =====================================================================
    // Start-up (FrmAdvancedStartup.cpp)
    // =====================================================================
    // Frames and captions that the start-up hides by link and system type.
    QGroupBox* FrmCtrlManEV = nullptr;     // "MANUAL CONTROL" on the SOV tab
    QGroupBox* FrameProbeValues = nullptr; // "PROBE  VALUES"
    QGroupBox* Frame420Out = nullptr;      // "4-20 mA OUTPUT"
    QGroupBox* FrameFeedback = nullptr;    // "FEEDBACK"
    QGroupBox* FrameMechPar = nullptr;     // "MECH.  PARAMETERS"
    QLabel* LbSPIFailCnt = nullptr;        // "SPI Fail Cnt"
    QLabel* LbCalStatus = nullptr;         // "Cal. Status"
    QLabel* LbADConverter = nullptr;       // "A/D Converter"

    // Empties the probe-type list (its selection is lost) and fills it;
    // "4-20mA" only when forced or with DSP firmware above 4.33.
    void FillProbeType(bool forced);

    // ---- end of start-up ----

    // =====================================================================
    // HART (FrmAdvancedHart.cpp)
    // =====================================================================

    // ---- end of HART ----

    // =====================================================================
    // Live values (FrmAdvancedDisplay.cpp)
    // =====================================================================
    // Unit captions of the three live pressures ("Press. [bar]" or
    // "Press. [psi]") and the user-position label.
    QLabel* LbPI = nullptr;
    QLabel* LbPA = nullptr;
    QLabel* LbPB = nullptr;
    QLabel* LbUsrPos = nullptr;
    // Set while the program checks the forced-SOV boxes, so that their
    // click handler sends nothing.
    bool DisabilitaEvento = false;
    // Shows the device's user position (frmMain.ActUsrPosition, hundredths
    // of a percent) in LbUsrPos as "0.00"; nothing until it was received.
    // The sign check against gain and offset comes with the user-position
    // frame.
    void SetUsrPosition();

    // ---- end of live values ----

    // =====================================================================
    // Configuration values (FrmAdvancedConfig.cpp)
    // =====================================================================
    std::array<QLabel*, 4> LbCalcTime{}; // computed duration of each wave channel

    // Full-speed word: CkFullSpeed(0) = bit 0 (stem in), (1) = bit 1 (stem out).
    void SetValFullSpeed(int32_t word);
    // Cut-off word: CkCutoffMode(0..3) here = bits 0..3, the main window's
    // CkCutoffMode(4), (5) = bits 4, 5.
    void SetValCutOffMode(int32_t word);
    // Wave type of generator channel i (0..3; other indexes are ignored).
    void WaveType(int i, int32_t type);
    int32_t WaveType(int i) const;
    // Picture and boxes of channel i for its stored type 1, 2 or 3; any
    // other type leaves the channel as it is.
    void SetWImage(int i);
    // Duration label of channel i from the numbers in its boxes.
    void CalcolaDurata(int i);
    std::array<int32_t, 4> m_WaveType{}; // stored wave types, 0 until set

    // ---- end of configuration values ----

    // =====================================================================
    // Window, lifecycle and refresh cycle (FrmAdvanced.cpp, FrmAdvancedRefresh.cpp)
    // =====================================================================
    // Readies the window for the main window's advanced button, which then
    // shows it modal: caption with the system type's name, full refresh of
    // the shown tab.
    void Apri();
    // When set, the next refresh of a tab also reads the tab's static list.
    bool bAdvancedRefreshCompleto = false;
    // Why the settings and calibrations are greyed, beside the buttons;
    // empty while they may be changed (AbilitazioneControlli fills it).
    QLabel* LbBloccato = nullptr;
    QPushButton* CmdRefresh2 = nullptr; // "Refresh"
    QPushButton* CmdChiudi = nullptr;   // "Close"
    QLineEdit* TPosPerc2 = nullptr;     // copy of TPosPerc for the user position
    QLabel* LDSPSParam0 = nullptr;      // "Probe FB Lev."
    QLabel* LbKStepsM = nullptr;        // captions of TKStepsM and TKSteps
    QLabel* LbKSteps = nullptr;
    QLabel* LbProbeFB = nullptr;        // "Probe FB"
    QGroupBox* FrameWD = nullptr;       // "CPU" (developer mode)
    QGroupBox* FrameIntegrale = nullptr; // "Integrale" (developer mode)
    QGroupBox* FrmCtrlManPV = nullptr;  // "MANUAL CONTROL" of the P. VALVE tab
    QGroupBox* Frame420In = nullptr;    // "4-20 mA INPUT"
    QLabel* LbCutoffAdv = nullptr;      // "Advanced:"
    QLabel* LbCutoffSpeed = nullptr;    // "Speed Ctrl:"

    // Activation and deactivation of the window (also called by tests, as
    // an offscreen window is never activated by the system).
    void Form_Activate();
    void Form_Deactivate();
    // Ends the window's refresh when the device goes; its word.
    QString RefreshPerso();
    void SSTab1_Click(int previousTab);
    void TmrAdvancedRefresh_Timer();
    void CmdRefresh2_Click();
    void CmdChiudi_Click();
    // The refresh of one tab: static list (when asked), live list, the
    // tab's enabling rules, then the three status records.
    void AggiornaTab(int tab);
    // The variables read by one tick of `tab` (static list included when
    // `full`), in the order they are queued. Developer mode and the
    // "Integrale" frame add 620 to 632 on the General tab.
    QList<int> ListaLetture(int tab, bool full) const;
    // Enabling by the main window's service-state selection.
    void AbilitazioneControlli();
    // The controls an In Service device locks (the probe's among them: a
    // new probe rescales the position feedback of the valve in service).
    std::vector<QWidget*> ControlliFuoriServizio() const;
    // The General tab's commands that a device In Service takes, once its
    // type and state are known (SET AS DEFAULT, Write Record).
    std::vector<QWidget*> ControlliStatoNoto() const;
    // The wave generator's Start, enabled when `sbloccato` and the device
    // reports its zero-spool origin; the line under it says why not.
    void DiciPercheStart(bool sbloccato);
    // Empties the parameter boxes before a file or snapshot fills them.
    void ClearFormData();
    // The HART refresh chain of "Refresh".
    void RefreshHart();
    // Visibility that follows developer mode (applied at load) and the
    // input filter (applied at every activation).
    void ApplicaVisibilita();

    // ---- end of window and refresh ----

    // =====================================================================
    // Device commands (FrmAdvancedCommands.cpp)
    // =====================================================================
    std::array<QPushButton*, 2> CmdPassi{}; // "+", "-"
    QLineEdit* TPassi = nullptr;
    QLabel* LbDoSteps = nullptr;            // "Do Steps"
    QPushButton* CmdResetEncoder = nullptr; // "Enc. Reset"
    QPushButton* CmdAllinea = nullptr;      // "Enc. Align"
    QPushButton* CmdMovePValve = nullptr;   // "Move Valve"
    QLineEdit* TMoveValve = nullptr;
    // 4-20 mA output calibration of block i: the two "Start Calibration"
    // buttons (4 mA, 20 mA rows) and "-", "+", "Confirm", "Cancel".
    std::array<QPushButton*, 2> CmdCalStart4{};
    std::array<QPushButton*, 2> CmdCalStart20{};
    std::array<QPushButton*, 2> CmdCalMeno{};
    std::array<QPushButton*, 2> CmdCalPiu{};
    std::array<QPushButton*, 2> CmdCalConferma{};
    std::array<QPushButton*, 2> CmdCalAnnulla{};
    QPushButton* CmdDataCalib = nullptr;     // "Press. Calib."
    QPushButton* CmdSetDefault = nullptr;    // "SET AS DEFAULT"
    QPushButton* CmdResetDefault = nullptr;  // "RESET TO DEFAULT"
    QPushButton* CmdEraseCalib = nullptr;    // "ERASE CALIBRATION"
    QPushButton* CmdWriteSD = nullptr;       // "Write Record"
    QPushButton* CmdWriteSnapShot = nullptr; // "Write SnapShot"
    QPushButton* CndResetWD = nullptr;       // CPU "Reset"
    QPushButton* CmdDebugSD = nullptr;       // "SD" (developer mode)
    QPushButton* CmdDebugFE = nullptr;       // "Fugitive Emission" (never shown)
    QCheckBox* CkNoise = nullptr;            // "Noise" (never shown)
    QPushButton* TestHartCmd38 = nullptr;    // "Test Hart Cmd38"
    QLineEdit* TPassword = nullptr;

    void CmdPassi_Click(int index);
    void CmdResetEncoder_Click();
    void CmdAllinea_Click();
    void CmdMovePValve_Click();
    void CmbProbeType_Click();
    void CmbPropValveType_Click();
    void CmbCalibType_Click();
    void CkFeedBackEV_Click();
    void ForceEVSt_Click(int index);
    // Output calibration of block i with code 0 (cancel), 1 (start 4 mA),
    // 2 (start 20 mA), 3 (+), 4 (-) or 5 (confirm).
    void CalibraUscita(int block, int code);
    void CmbOnMode_Click();
    void CmbHARTMode_Click();
    void CmdSetDefault_Click();
    void CmdResetDefault_Click();
    void CmdEraseCalib_Click();
    void CmdWriteSD_Click();
    void CmdWriteSnapShot_Click();
    void CndResetWD_Click();
    void CmdDebugSD_Click();
    void CmdDebugFE_Click();
    void CkNoise_Click();
    void CmdGenCmd_Click();
    void CmdDataCalib_Click();
    void TestHartCmd38_Click();
    void CkCutoffMode_Click();
    void CkFullSpeed_Click();
    // A box of the window that writes the device the moment the user
    // changes it, changed with no device to write: the one word of a change
    // with no device is said, and the box goes back to what the device
    // last said (true). False: the change may go on.
    bool CambioSenzaDispositivo(QCheckBox* box);
    bool CambioSenzaDispositivo(QComboBox* box);
    // The gate refuses a change that only an idle valve may take: the list
    // shows its former choice again; true when refused.
    bool CambioFuoriServizio(QComboBox* box);
    // What each list that writes the device showed before the change now
    // handled (a list reports only its new choice).
    std::map<const QComboBox*, int> m_sceltaPrima;
    // Every checked reply of the high-speed link: the closing notice of
    // RESET TO DEFAULT and ERASE CALIBRATION waits for the device's answer.
    static void AvvisoDopoConferma(int32_t numPar, const QString& frame);
    // The device went before it acknowledged the reset or erase whose
    // notice waits: the notice goes with it, and its word says so.
    static QString AvvisoPerso();

    // ---- end of device commands ----

    // =====================================================================
    // Mode words (FrmAdvancedModes.cpp)
    // =====================================================================
    // The word keeps the bits that no box shows: bit 3 through the hidden
    // box CkCutoffMode(3), which follows "Advanced:" when the user clicks it,
    // and bits 6 to 15 as last spread.
    int32_t GetValCutOffMode() const;
    int32_t m_bitCutOffNascosti = 0;
    int32_t GetValFullSpeed() const;

    // ---- end of mode words ----

    // =====================================================================
    // Wave generator and its file (FrmAdvancedWave.cpp)
    // =====================================================================
    QPushButton* CmdLoadCfg = nullptr; // "Load Test Cfg"
    QPushButton* CmdSaveCfg = nullptr; // "Save Test Cfg"
    void WImage_Click(int channel);
    void WCkEn_Click(int channel);
    void CmdStartStop_Click();
    void CmdSaveCfg_Click();
    void CmdLoadCfg_Click();
    // Writes the 40 lines of the four channels; false when the file could
    // not be written.
    bool SalvaTestCfg(const QString& path);
    // Reads a wave file and sends it; false (nothing sent, nothing changed)
    // when the file cannot be read or any line is refused.
    bool CaricaTestCfg(const QString& path);

    // ---- end of wave generator ----

    // =====================================================================
    // Parameter editors (FrmAdvancedEditors.cpp)
    // =====================================================================
    // One editor: how the numeric edit dialog is set up for a box.
    struct Editore {
        QString caption;
        int var = 0;
        double limInf = 0, limSup = 0, fatMolt = 1;
        bool setSlider = true; // false: slider factor and format not set
        double fatSlider = 1;
        QString formato = QStringLiteral("0");
        bool setHart = false;  // false: HART command and parameter left alone
        int hartCmd = 0, hartPar = 0;
        QList<int> letturaHart; // reads first (command, or 135 with 1..3)
        bool soloAltaVelocita = false;
        bool copiaIndietro = true;
    };
    // The editor of a box as it stands now (limits that depend on other
    // boxes, the probe type and developer mode included); nullopt when the
    // box has no editor or it is not available on this link or mode.
    std::optional<Editore> EditorePer(QWidget* box);
    // The double-click handler of every parameter box.
    void ApriEditore(QWidget* box);
    void TPassword_DblClick();

    // ---- end of parameter editors ----

protected:
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    explicit FrmAdvanced(QWidget* parent = nullptr);
    void CreaControlli();
    void CreaStartup();
    void CreaHart();
    void CreaDisplay();
    void CreaConfig();
    void CollegaComandi();
    void ApplicaAbilitazioneTab(int tab);
    bool HartLegge(const QList<int>& commands);
};
