#pragma once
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
#include <array>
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
    // The two words read back from the boxes (FrmAdvancedUpload.cpp).
    int32_t GetValFullSpeed() const;
    int32_t GetValCutOffMode() const;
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
    // Locking (FrmAdvancedLocking.cpp)
    // =====================================================================
    // Calibration, mechanical, speed and 4-20 mA fields enabled unless the
    // main window shows the state "In Service" (the level plays no part);
    // the wave generator's start also needs the zero-spool origin.
    void AbilitazioneControlli();

    // ---- end of locking ----

private:
    explicit FrmAdvanced(QWidget* parent = nullptr);
    void CreaControlli();
    void CreaStartup();
    void CreaHart();
    void CreaDisplay();
    void CreaConfig();
};
