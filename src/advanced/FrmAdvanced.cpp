#include "advanced/FrmAdvanced.h"
#include "platform/ControlPlacer.h"

#include <QGridLayout>
#include <QVBoxLayout>

namespace {
constexpr int kColumns = 3;
}

FrmAdvanced* FrmAdvanced::instance()
{
    static FrmAdvanced* window = new FrmAdvanced;
    return window;
}

FrmAdvanced::FrmAdvanced(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setWindowTitle(QStringLiteral("Korbane"));
    auto* layout = new QVBoxLayout(this);
    SSTab1 = new QTabWidget(this);
    layout->addWidget(SSTab1);
    TmrAdvancedRefresh = new QTimer(this);
    CreaControlli();
    CreaStartup();
    CreaHart();
    CreaDisplay();
    CreaConfig();
}

void FrmAdvanced::CreaControlli()
{
    QWidget* page = nullptr;
    ControlPlacer placer(kColumns);
    page = new QWidget;
    SSTab1->addTab(page, QStringLiteral("Probe"));
    placer.begin(page);
    CmbProbeType = new QComboBox(page);
    placer.place(CmbProbeType, QStringLiteral("CmbProbeType"));
    CmbCalibType = new QComboBox(page);
    placer.place(CmbCalibType, QStringLiteral("CmbCalibType"));
    TProbeConst = new QLineEdit(page);
    placer.place(TProbeConst, QStringLiteral("TProbeConst"));
    TSpoolRangeCali = new QLineEdit(page);
    placer.place(TSpoolRangeCali, QStringLiteral("TSpoolRangeCali"));
    TPosIndex = new QLineEdit(page);
    placer.place(TPosIndex, QStringLiteral("TPosIndex"));
    TPosIndexOri = new QLineEdit(page);
    placer.place(TPosIndexOri, QStringLiteral("TPosIndexOri"));
    TActLImInf = new QLineEdit(page);
    placer.place(TActLImInf, QStringLiteral("TActLImInf"));
    TActLimSup = new QLineEdit(page);
    placer.place(TActLimSup, QStringLiteral("TActLimSup"));
    TxtSpoolRange = new QLineEdit(page);
    placer.place(TxtSpoolRange, QStringLiteral("TxtSpoolRange"));
    txtMinSpolaMis = new QLineEdit(page);
    placer.place(txtMinSpolaMis, QStringLiteral("txtMinSpolaMis"));
    txtMaxSpolaMis = new QLineEdit(page);
    placer.place(txtMaxSpolaMis, QStringLiteral("txtMaxSpolaMis"));
    LbSpoolRange = new QLabel(QStringLiteral("Spool Range"), page);
    placer.place(LbSpoolRange, QStringLiteral("LbSpoolRange"));
    LbMinSpolaMis = new QLabel(QString(), page);
    placer.place(LbMinSpolaMis, QStringLiteral("LbMinSpolaMis"));
    LbMaxSpolaMis = new QLabel(QString(), page);
    placer.place(LbMaxSpolaMis, QStringLiteral("LbMaxSpolaMis"));
    TmA = new QLabel(QString(), page);
    placer.place(TmA, QStringLiteral("TmA"));
    TPosPerc = new QLabel(QString(), page);
    placer.place(TPosPerc, QStringLiteral("TPosPerc"));
    TFBLvdt = new QLabel(QString(), page);
    placer.place(TFBLvdt, QStringLiteral("TFBLvdt"));
    TBalluff = new QLabel(QString(), page);
    placer.place(TBalluff, QStringLiteral("TBalluff"));
    LbSensPosVal = new QLabel(QString(), page);
    placer.place(LbSensPosVal, QStringLiteral("LbSensPosVal"));
    TCalibStatus = new QLabel(QString(), page);
    placer.place(TCalibStatus, QStringLiteral("TCalibStatus"));
    TSPIFailCnt = new QLabel(QString(), page);
    placer.place(TSPIFailCnt, QStringLiteral("TSPIFailCnt"));
    placer.end();
    page = new QWidget;
    SSTab1->addTab(page, QStringLiteral("Motor"));
    placer.begin(page);
    TStep0 = new QLineEdit(page);
    placer.place(TStep0, QStringLiteral("TStep0"));
    TStep0N = new QLineEdit(page);
    placer.place(TStep0N, QStringLiteral("TStep0N"));
    TStep0P = new QLineEdit(page);
    placer.place(TStep0P, QStringLiteral("TStep0P"));
    TStepIniziale = new QLineEdit(page);
    placer.place(TStepIniziale, QStringLiteral("TStepIniziale"));
    TStepRegime = new QLineEdit(page);
    placer.place(TStepRegime, QStringLiteral("TStepRegime"));
    TRampa = new QLineEdit(page);
    placer.place(TRampa, QStringLiteral("TRampa"));
    TLastStepErr = new QLineEdit(page);
    placer.place(TLastStepErr, QStringLiteral("TLastStepErr"));
    TErrStep = new QLineEdit(page);
    placer.place(TErrStep, QStringLiteral("TErrStep"));
    TKStepsM = new QLineEdit(page);
    placer.place(TKStepsM, QStringLiteral("TKStepsM"));
    TKSteps = new QLineEdit(page);
    placer.place(TKSteps, QStringLiteral("TKSteps"));
    T0Geom = new QLineEdit(page);
    placer.place(T0Geom, QStringLiteral("T0Geom"));
    LbEncoder = new QLabel(QStringLiteral("Encoder"), page);
    placer.place(LbEncoder, QStringLiteral("LbEncoder"));
    LbStepMotor = new QLabel(QStringLiteral("Step Motor"), page);
    placer.place(LbStepMotor, QStringLiteral("LbStepMotor"));
    TEncoder = new QLabel(QString(), page);
    placer.place(TEncoder, QStringLiteral("TEncoder"));
    TStepMotor = new QLabel(QString(), page);
    placer.place(TStepMotor, QStringLiteral("TStepMotor"));
    LbErrStep = new QLabel(QString(), page);
    placer.place(LbErrStep, QStringLiteral("LbErrStep"));
    LbLastStepErr = new QLabel(QString(), page);
    placer.place(LbLastStepErr, QStringLiteral("LbLastStepErr"));
    CmdStartStop = new QPushButton(QStringLiteral("Start"), page);
    placer.place(CmdStartStop, QStringLiteral("CmdStartStop"));
    FrmCtrlMan = new QGroupBox(QStringLiteral("MANUAL CONTROL"), page);
    placer.place(FrmCtrlMan, QStringLiteral("FrmCtrlMan"));
    placer.end();
    page = new QWidget;
    SSTab1->addTab(page, QStringLiteral("P. VALVE"));
    placer.begin(page);
    CmbPropValveType = new QComboBox(page);
    placer.place(CmbPropValveType, QStringLiteral("CmbPropValveType"));
    CmbCamMode = new QComboBox(page);
    placer.place(CmbCamMode, QStringLiteral("CmbCamMode"));
    TPVM1min = new QLineEdit(page);
    placer.place(TPVM1min, QStringLiteral("TPVM1min"));
    TPVM1max = new QLineEdit(page);
    placer.place(TPVM1max, QStringLiteral("TPVM1max"));
    TPVM2min = new QLineEdit(page);
    placer.place(TPVM2min, QStringLiteral("TPVM2min"));
    TPVM2max = new QLineEdit(page);
    placer.place(TPVM2max, QStringLiteral("TPVM2max"));
    TMinSpola = new QLineEdit(page);
    placer.place(TMinSpola, QStringLiteral("TMinSpola"));
    TMaxSpola = new QLineEdit(page);
    placer.place(TMaxSpola, QStringLiteral("TMaxSpola"));
    TPwmPVa = new QLabel(QString(), page);
    placer.place(TPwmPVa, QStringLiteral("TPwmPVa"));
    TPercPVa = new QLabel(QString(), page);
    placer.place(TPercPVa, QStringLiteral("TPercPVa"));
    TPV1_1A = new QLabel(QString(), page);
    placer.place(TPV1_1A, QStringLiteral("TPV1_1A"));
    TPV2_1A = new QLabel(QString(), page);
    placer.place(TPV2_1A, QStringLiteral("TPV2_1A"));
    placer.end();
    page = new QWidget;
    SSTab1->addTab(page, QStringLiteral("SOV"));
    placer.begin(page);
    CkFeedBackEV = new QCheckBox(QStringLiteral("SOV Feedback Control"), page);
    placer.place(CkFeedBackEV, QStringLiteral("CkFeedBackEV"));
    for (int i = 0; i <= 2; ++i) {
        ForceEVSt[i] = new QCheckBox(QString(), page);
        placer.place(ForceEVSt[i], QStringLiteral("ForceEVSt(%1)").arg(i));
    }
    for (int i = 0; i <= 2; ++i) {
        ShEvState[i] = new ShapeLamp(page);
        placer.place(ShEvState[i], QStringLiteral("ShEvState(%1)").arg(i));
    }
    for (int i = 0; i <= 2; ++i) {
        ShEvFb[i] = new ShapeLamp(page);
        placer.place(ShEvFb[i], QStringLiteral("ShEvFb(%1)").arg(i));
    }
    TCurrEVP1 = new QLabel(QString(), page);
    placer.place(TCurrEVP1, QStringLiteral("TCurrEVP1"));
    TCurrEVP2 = new QLabel(QString(), page);
    placer.place(TCurrEVP2, QStringLiteral("TCurrEVP2"));
    for (int i = 0; i <= 2; ++i) {
        TCurrEv[i] = new QLabel(QString(), page);
        placer.place(TCurrEv[i], QStringLiteral("TCurrEv(%1)").arg(i));
    }
    placer.end();
    page = new QWidget;
    SSTab1->addTab(page, QStringLiteral("4-20mA"));
    placer.begin(page);
    TConv4mA = new QLineEdit(page);
    placer.place(TConv4mA, QStringLiteral("TConv4mA"));
    TConv20mA = new QLineEdit(page);
    placer.place(TConv20mA, QStringLiteral("TConv20mA"));
    for (int i = 0; i <= 1; ++i) {
        TConv4mAOut[i] = new QLineEdit(page);
        placer.place(TConv4mAOut[i], QStringLiteral("TConv4mAOut(%1)").arg(i));
    }
    for (int i = 0; i <= 1; ++i) {
        TConv20mAOut[i] = new QLineEdit(page);
        placer.place(TConv20mAOut[i], QStringLiteral("TConv20mAOut(%1)").arg(i));
    }
    TConvmA = new QLabel(QString(), page);
    placer.place(TConvmA, QStringLiteral("TConvmA"));
    for (int i = 0; i <= 1; ++i) {
        LbOut[i] = new QLabel(QString(), page);
        placer.place(LbOut[i], QStringLiteral("LbOut(%1)").arg(i));
    }
    for (int i = 0; i <= 2; ++i) {
        LTConv[i] = new QLabel(QStringLiteral("AD - Conv"), page);
        placer.place(LTConv[i], QStringLiteral("LTConv(%1)").arg(i));
    }
    for (int i = 0; i <= 2; ++i) {
        TConv[i] = new QLabel(QString(), page);
        placer.place(TConv[i], QStringLiteral("TConv(%1)").arg(i));
    }
    placer.end();
    page = new QWidget;
    SSTab1->addTab(page, QStringLiteral("Pressure"));
    placer.begin(page);
    for (int i = 0; i <= 17; ++i) {
        TCaliPress[i] = new QLineEdit(page);
        placer.place(TCaliPress[i], QStringLiteral("TCaliPress(%1)").arg(i));
    }
    LCaliPress5 = new QLabel(QStringLiteral("bar x 100"), page);
    placer.place(LCaliPress5, QStringLiteral("LCaliPress5"));
    LCaliPress10 = new QLabel(QStringLiteral("bar x 100"), page);
    placer.place(LCaliPress10, QStringLiteral("LCaliPress10"));
    LCaliPress15 = new QLabel(QStringLiteral("bar x 100"), page);
    placer.place(LCaliPress15, QStringLiteral("LCaliPress15"));
    for (int i = 0; i <= 2; ++i) {
        TPress[i] = new QLabel(QString(), page);
        placer.place(TPress[i], QStringLiteral("TPress(%1)").arg(i));
    }
    placer.end();
    page = new QWidget;
    SSTab1->addTab(page, QStringLiteral("General"));
    placer.begin(page);
    CmbOnMode = new QComboBox(page);
    placer.place(CmbOnMode, QStringLiteral("CmbOnMode"));
    CmbHARTMode = new QComboBox(page);
    placer.place(CmbHARTMode, QStringLiteral("CmbHARTMode"));
    LbOnMode = new QLabel(QString(), page);
    placer.place(LbOnMode, QStringLiteral("LbOnMode"));
    TPartNumber = new QLineEdit(page);
    placer.place(TPartNumber, QStringLiteral("TPartNumber"));
    TTripDelay = new QLineEdit(page);
    placer.place(TTripDelay, QStringLiteral("TTripDelay"));
    TUsrGain = new QLineEdit(page);
    placer.place(TUsrGain, QStringLiteral("TUsrGain"));
    TUsrOffset = new QLineEdit(page);
    placer.place(TUsrOffset, QStringLiteral("TUsrOffset"));
    TSftCutoffFactor = new QLineEdit(page);
    placer.place(TSftCutoffFactor, QStringLiteral("TSftCutoffFactor"));
    TNCampFilter = new QLineEdit(page);
    LbInputFilter = placer.place(TNCampFilter, QStringLiteral("TNCampFilter"),
                                 QStringLiteral("Input Filter nr."));
    for (int i = 0; i <= 3; ++i) {
        TDSPSParam[i] = new QLineEdit(page);
        placer.place(TDSPSParam[i], QStringLiteral("TDSPSParam(%1)").arg(i));
    }
    TSDStatus = new QLineEdit(page);
    placer.place(TSDStatus, QStringLiteral("TSDStatus"));
    TSdErr = new QLineEdit(page);
    placer.place(TSdErr, QStringLiteral("TSdErr"));
    TSDLastRec = new QLineEdit(page);
    placer.place(TSDLastRec, QStringLiteral("TSDLastRec"));
    for (int i = 0; i <= 12; ++i) {
        TDbgInteg[i] = new QLineEdit(page);
        placer.place(TDbgInteg[i], QStringLiteral("TDbgInteg(%1)").arg(i));
    }
    LbTripDelay = new QLabel(QStringLiteral(" Trips Detection Time"), page);
    placer.place(LbTripDelay, QStringLiteral("LbTripDelay"));
    LbUmTripDelay = new QLabel(QStringLiteral("[mSec]"), page);
    placer.place(LbUmTripDelay, QStringLiteral("LbUmTripDelay"));
    LbBestDeadB = new QLabel(QString(), page);
    placer.place(LbBestDeadB, QStringLiteral("LbBestDeadB"));
    LbElapsedTime = new QLabel(QString(), page);
    placer.place(LbElapsedTime, QStringLiteral("LbElapsedTime"));
    LbMainTime = new QLabel(QString(), page);
    placer.place(LbMainTime, QStringLiteral("LbMainTime"));
    LbWDogErrCnt = new QLabel(QString(), page);
    placer.place(LbWDogErrCnt, QStringLiteral("LbWDogErrCnt"));
    LbMaxIRQTime = new QLabel(QString(), page);
    placer.place(LbMaxIRQTime, QStringLiteral("LbMaxIRQTime"));
    LbMinIRQTime = new QLabel(QString(), page);
    placer.place(LbMinIRQTime, QStringLiteral("LbMinIRQTime"));
    LbCountPulse = new QLabel(QString(), page);
    placer.place(LbCountPulse, QStringLiteral("LbCountPulse"));
    for (int i = 0; i <= 1; ++i) {
        CkFullSpeed[i] = new QCheckBox(QString(), page);
        placer.place(CkFullSpeed[i], QStringLiteral("CkFullSpeed(%1)").arg(i));
    }
    for (int i = 0; i <= 3; ++i) {
        CkCutoffMode[i] = new QCheckBox(QString(), page);
        placer.place(CkCutoffMode[i], QStringLiteral("CkCutoffMode(%1)").arg(i));
    }
    FrameSD = new QGroupBox(QStringLiteral("SD Status"), page);
    placer.place(FrameSD, QStringLiteral("FrameSD"));
    FrameUsrPos = new QGroupBox(QStringLiteral("User Position"), page);
    placer.place(FrameUsrPos, QStringLiteral("FrameUsrPos"));
    FrameFullSpeed = new QGroupBox(QStringLiteral("Full Speed"), page);
    placer.place(FrameFullSpeed, QStringLiteral("FrameFullSpeed"));
    FrameCutOff = new QGroupBox(QStringLiteral("CutOff"), page);
    placer.place(FrameCutOff, QStringLiteral("FrameCutOff"));
    CmdGenCmd = new QPushButton(QStringLiteral("General Cmd"), page);
    placer.place(CmdGenCmd, QStringLiteral("CmdGenCmd"));
    placer.end();
    page = new QWidget;
    SSTab1->addTab(page, QStringLiteral(" M.Control"));
    placer.begin(page);
    placer.end();
    page = new QWidget;
    SSTab1->addTab(page, QStringLiteral("Wave"));
    placer.begin(page);
    for (int i = 0; i <= 3; ++i) {
        TAmplitude[i] = new QLineEdit(page);
        placer.place(TAmplitude[i], QStringLiteral("TAmplitude(%1)").arg(i));
    }
    for (int i = 0; i <= 3; ++i) {
        TFrequency[i] = new QLineEdit(page);
        placer.place(TFrequency[i], QStringLiteral("TFrequency(%1)").arg(i));
    }
    for (int i = 0; i <= 3; ++i) {
        TOffset[i] = new QLineEdit(page);
        placer.place(TOffset[i], QStringLiteral("TOffset(%1)").arg(i));
    }
    for (int i = 0; i <= 3; ++i) {
        TNrCicli[i] = new QLineEdit(page);
        placer.place(TNrCicli[i], QStringLiteral("TNrCicli(%1)").arg(i));
    }
    for (int i = 0; i <= 3; ++i) {
        TNrSteps[i] = new QLineEdit(page);
        placer.place(TNrSteps[i], QStringLiteral("TNrSteps(%1)").arg(i));
    }
    for (int i = 0; i <= 3; ++i) {
        TStepDuration[i] = new QLineEdit(page);
        placer.place(TStepDuration[i], QStringLiteral("TStepDuration(%1)").arg(i));
    }
    for (int i = 0; i <= 3; ++i) {
        WCkEn[i] = new QCheckBox(QString(), page);
        placer.place(WCkEn[i], QStringLiteral("WCkEn(%1)").arg(i));
    }
    for (int i = 0; i <= 3; ++i) {
        WImage[i] = new QLabel(QString(), page);
        placer.place(WImage[i], QStringLiteral("WImage(%1)").arg(i));
    }
    placer.end();
}
