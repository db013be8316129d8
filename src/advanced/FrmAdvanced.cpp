#include "advanced/FrmAdvanced.h"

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
    QGridLayout* grid = nullptr;
    int cell = 0;
    auto place = [&](QWidget* w, const QString& name) {
        w->setObjectName(name);
        const int row = cell / kColumns, col = (cell % kColumns) * 2;
        if (!qobject_cast<QCheckBox*>(w) && !qobject_cast<QPushButton*>(w) && !qobject_cast<QGroupBox*>(w) && !qobject_cast<QRadioButton*>(w))
            grid->addWidget(new QLabel(name, page), row, col);
        grid->addWidget(w, row, col + 1);
        ++cell;
    };
    page = new QWidget;
    grid = new QGridLayout(page);
    cell = 0;
    SSTab1->addTab(page, QStringLiteral("Probe"));
    CmbProbeType = new QComboBox(page);
    place(CmbProbeType, QStringLiteral("CmbProbeType"));
    CmbCalibType = new QComboBox(page);
    place(CmbCalibType, QStringLiteral("CmbCalibType"));
    TProbeConst = new QLineEdit(page);
    place(TProbeConst, QStringLiteral("TProbeConst"));
    TSpoolRangeCali = new QLineEdit(page);
    place(TSpoolRangeCali, QStringLiteral("TSpoolRangeCali"));
    TPosIndex = new QLineEdit(page);
    place(TPosIndex, QStringLiteral("TPosIndex"));
    TPosIndexOri = new QLineEdit(page);
    place(TPosIndexOri, QStringLiteral("TPosIndexOri"));
    TActLImInf = new QLineEdit(page);
    place(TActLImInf, QStringLiteral("TActLImInf"));
    TActLimSup = new QLineEdit(page);
    place(TActLimSup, QStringLiteral("TActLimSup"));
    TxtSpoolRange = new QLineEdit(page);
    place(TxtSpoolRange, QStringLiteral("TxtSpoolRange"));
    txtMinSpolaMis = new QLineEdit(page);
    place(txtMinSpolaMis, QStringLiteral("txtMinSpolaMis"));
    txtMaxSpolaMis = new QLineEdit(page);
    place(txtMaxSpolaMis, QStringLiteral("txtMaxSpolaMis"));
    LbSpoolRange = new QLabel(QStringLiteral("Spool Range"), page);
    place(LbSpoolRange, QStringLiteral("LbSpoolRange"));
    LbMinSpolaMis = new QLabel(QString(), page);
    place(LbMinSpolaMis, QStringLiteral("LbMinSpolaMis"));
    LbMaxSpolaMis = new QLabel(QString(), page);
    place(LbMaxSpolaMis, QStringLiteral("LbMaxSpolaMis"));
    TmA = new QLabel(QString(), page);
    place(TmA, QStringLiteral("TmA"));
    TPosPerc = new QLabel(QString(), page);
    place(TPosPerc, QStringLiteral("TPosPerc"));
    TFBLvdt = new QLabel(QString(), page);
    place(TFBLvdt, QStringLiteral("TFBLvdt"));
    TBalluff = new QLabel(QString(), page);
    place(TBalluff, QStringLiteral("TBalluff"));
    LbSensPosVal = new QLabel(QString(), page);
    place(LbSensPosVal, QStringLiteral("LbSensPosVal"));
    TCalibStatus = new QLabel(QString(), page);
    place(TCalibStatus, QStringLiteral("TCalibStatus"));
    TSPIFailCnt = new QLabel(QString(), page);
    place(TSPIFailCnt, QStringLiteral("TSPIFailCnt"));
    grid->setRowStretch(grid->rowCount(), 1);
    page = new QWidget;
    grid = new QGridLayout(page);
    cell = 0;
    SSTab1->addTab(page, QStringLiteral("Motor"));
    TStep0 = new QLineEdit(page);
    place(TStep0, QStringLiteral("TStep0"));
    TStep0N = new QLineEdit(page);
    place(TStep0N, QStringLiteral("TStep0N"));
    TStep0P = new QLineEdit(page);
    place(TStep0P, QStringLiteral("TStep0P"));
    TStepIniziale = new QLineEdit(page);
    place(TStepIniziale, QStringLiteral("TStepIniziale"));
    TStepRegime = new QLineEdit(page);
    place(TStepRegime, QStringLiteral("TStepRegime"));
    TRampa = new QLineEdit(page);
    place(TRampa, QStringLiteral("TRampa"));
    TLastStepErr = new QLineEdit(page);
    place(TLastStepErr, QStringLiteral("TLastStepErr"));
    TErrStep = new QLineEdit(page);
    place(TErrStep, QStringLiteral("TErrStep"));
    TKStepsM = new QLineEdit(page);
    place(TKStepsM, QStringLiteral("TKStepsM"));
    TKSteps = new QLineEdit(page);
    place(TKSteps, QStringLiteral("TKSteps"));
    T0Geom = new QLineEdit(page);
    place(T0Geom, QStringLiteral("T0Geom"));
    LbEncoder = new QLabel(QStringLiteral("Encoder"), page);
    place(LbEncoder, QStringLiteral("LbEncoder"));
    LbStepMotor = new QLabel(QStringLiteral("Step Motor"), page);
    place(LbStepMotor, QStringLiteral("LbStepMotor"));
    TEncoder = new QLabel(QString(), page);
    place(TEncoder, QStringLiteral("TEncoder"));
    TStepMotor = new QLabel(QString(), page);
    place(TStepMotor, QStringLiteral("TStepMotor"));
    LbErrStep = new QLabel(QString(), page);
    place(LbErrStep, QStringLiteral("LbErrStep"));
    LbLastStepErr = new QLabel(QString(), page);
    place(LbLastStepErr, QStringLiteral("LbLastStepErr"));
    CmdStartStop = new QPushButton(QStringLiteral("Start"), page);
    place(CmdStartStop, QStringLiteral("CmdStartStop"));
    FrmCtrlMan = new QGroupBox(QStringLiteral("MANUAL CONTROL"), page);
    place(FrmCtrlMan, QStringLiteral("FrmCtrlMan"));
    grid->setRowStretch(grid->rowCount(), 1);
    page = new QWidget;
    grid = new QGridLayout(page);
    cell = 0;
    SSTab1->addTab(page, QStringLiteral("P. VALVE"));
    CmbPropValveType = new QComboBox(page);
    place(CmbPropValveType, QStringLiteral("CmbPropValveType"));
    CmbCamMode = new QComboBox(page);
    place(CmbCamMode, QStringLiteral("CmbCamMode"));
    TPVM1min = new QLineEdit(page);
    place(TPVM1min, QStringLiteral("TPVM1min"));
    TPVM1max = new QLineEdit(page);
    place(TPVM1max, QStringLiteral("TPVM1max"));
    TPVM2min = new QLineEdit(page);
    place(TPVM2min, QStringLiteral("TPVM2min"));
    TPVM2max = new QLineEdit(page);
    place(TPVM2max, QStringLiteral("TPVM2max"));
    TMinSpola = new QLineEdit(page);
    place(TMinSpola, QStringLiteral("TMinSpola"));
    TMaxSpola = new QLineEdit(page);
    place(TMaxSpola, QStringLiteral("TMaxSpola"));
    TPwmPVa = new QLabel(QString(), page);
    place(TPwmPVa, QStringLiteral("TPwmPVa"));
    TPercPVa = new QLabel(QString(), page);
    place(TPercPVa, QStringLiteral("TPercPVa"));
    TPV1_1A = new QLabel(QString(), page);
    place(TPV1_1A, QStringLiteral("TPV1_1A"));
    TPV2_1A = new QLabel(QString(), page);
    place(TPV2_1A, QStringLiteral("TPV2_1A"));
    grid->setRowStretch(grid->rowCount(), 1);
    page = new QWidget;
    grid = new QGridLayout(page);
    cell = 0;
    SSTab1->addTab(page, QStringLiteral("SOV"));
    CkFeedBackEV = new QCheckBox(QStringLiteral("SOV Feedback Control"), page);
    place(CkFeedBackEV, QStringLiteral("CkFeedBackEV"));
    for (int i = 0; i <= 2; ++i) {
        ForceEVSt[i] = new QCheckBox(QString(), page);
        place(ForceEVSt[i], QStringLiteral("ForceEVSt(%1)").arg(i));
    }
    for (int i = 0; i <= 2; ++i) {
        ShEvState[i] = new ShapeLamp(page);
        place(ShEvState[i], QStringLiteral("ShEvState(%1)").arg(i));
    }
    for (int i = 0; i <= 2; ++i) {
        ShEvFb[i] = new ShapeLamp(page);
        place(ShEvFb[i], QStringLiteral("ShEvFb(%1)").arg(i));
    }
    TCurrEVP1 = new QLabel(QString(), page);
    place(TCurrEVP1, QStringLiteral("TCurrEVP1"));
    TCurrEVP2 = new QLabel(QString(), page);
    place(TCurrEVP2, QStringLiteral("TCurrEVP2"));
    for (int i = 0; i <= 2; ++i) {
        TCurrEv[i] = new QLabel(QString(), page);
        place(TCurrEv[i], QStringLiteral("TCurrEv(%1)").arg(i));
    }
    grid->setRowStretch(grid->rowCount(), 1);
    page = new QWidget;
    grid = new QGridLayout(page);
    cell = 0;
    SSTab1->addTab(page, QStringLiteral("4-20mA"));
    TConv4mA = new QLineEdit(page);
    place(TConv4mA, QStringLiteral("TConv4mA"));
    TConv20mA = new QLineEdit(page);
    place(TConv20mA, QStringLiteral("TConv20mA"));
    for (int i = 0; i <= 1; ++i) {
        TConv4mAOut[i] = new QLineEdit(page);
        place(TConv4mAOut[i], QStringLiteral("TConv4mAOut(%1)").arg(i));
    }
    for (int i = 0; i <= 1; ++i) {
        TConv20mAOut[i] = new QLineEdit(page);
        place(TConv20mAOut[i], QStringLiteral("TConv20mAOut(%1)").arg(i));
    }
    TConvmA = new QLabel(QString(), page);
    place(TConvmA, QStringLiteral("TConvmA"));
    for (int i = 0; i <= 1; ++i) {
        LbOut[i] = new QLabel(QString(), page);
        place(LbOut[i], QStringLiteral("LbOut(%1)").arg(i));
    }
    for (int i = 0; i <= 2; ++i) {
        LTConv[i] = new QLabel(QStringLiteral("AD - Conv"), page);
        place(LTConv[i], QStringLiteral("LTConv(%1)").arg(i));
    }
    for (int i = 0; i <= 2; ++i) {
        TConv[i] = new QLabel(QString(), page);
        place(TConv[i], QStringLiteral("TConv(%1)").arg(i));
    }
    grid->setRowStretch(grid->rowCount(), 1);
    page = new QWidget;
    grid = new QGridLayout(page);
    cell = 0;
    SSTab1->addTab(page, QStringLiteral("Pressure"));
    for (int i = 0; i <= 17; ++i) {
        TCaliPress[i] = new QLineEdit(page);
        place(TCaliPress[i], QStringLiteral("TCaliPress(%1)").arg(i));
    }
    LCaliPress5 = new QLabel(QStringLiteral("bar x 100"), page);
    place(LCaliPress5, QStringLiteral("LCaliPress5"));
    LCaliPress10 = new QLabel(QStringLiteral("bar x 100"), page);
    place(LCaliPress10, QStringLiteral("LCaliPress10"));
    LCaliPress15 = new QLabel(QStringLiteral("bar x 100"), page);
    place(LCaliPress15, QStringLiteral("LCaliPress15"));
    for (int i = 0; i <= 2; ++i) {
        TPress[i] = new QLabel(QString(), page);
        place(TPress[i], QStringLiteral("TPress(%1)").arg(i));
    }
    grid->setRowStretch(grid->rowCount(), 1);
    page = new QWidget;
    grid = new QGridLayout(page);
    cell = 0;
    SSTab1->addTab(page, QStringLiteral("General"));
    CmbOnMode = new QComboBox(page);
    place(CmbOnMode, QStringLiteral("CmbOnMode"));
    CmbHARTMode = new QComboBox(page);
    place(CmbHARTMode, QStringLiteral("CmbHARTMode"));
    LbOnMode = new QLabel(QString(), page);
    place(LbOnMode, QStringLiteral("LbOnMode"));
    TPartNumber = new QLineEdit(page);
    place(TPartNumber, QStringLiteral("TPartNumber"));
    TTripDelay = new QLineEdit(page);
    place(TTripDelay, QStringLiteral("TTripDelay"));
    TUsrGain = new QLineEdit(page);
    place(TUsrGain, QStringLiteral("TUsrGain"));
    TUsrOffset = new QLineEdit(page);
    place(TUsrOffset, QStringLiteral("TUsrOffset"));
    TSftCutoffFactor = new QLineEdit(page);
    place(TSftCutoffFactor, QStringLiteral("TSftCutoffFactor"));
    TNCampFilter = new QLineEdit(page);
    place(TNCampFilter, QStringLiteral("TNCampFilter"));
    for (int i = 0; i <= 3; ++i) {
        TDSPSParam[i] = new QLineEdit(page);
        place(TDSPSParam[i], QStringLiteral("TDSPSParam(%1)").arg(i));
    }
    TSDStatus = new QLineEdit(page);
    place(TSDStatus, QStringLiteral("TSDStatus"));
    TSdErr = new QLineEdit(page);
    place(TSdErr, QStringLiteral("TSdErr"));
    TSDLastRec = new QLineEdit(page);
    place(TSDLastRec, QStringLiteral("TSDLastRec"));
    for (int i = 0; i <= 12; ++i) {
        TDbgInteg[i] = new QLineEdit(page);
        place(TDbgInteg[i], QStringLiteral("TDbgInteg(%1)").arg(i));
    }
    LbTripDelay = new QLabel(QStringLiteral(" Trips Detection Time"), page);
    place(LbTripDelay, QStringLiteral("LbTripDelay"));
    LbUmTripDelay = new QLabel(QStringLiteral("[mSec]"), page);
    place(LbUmTripDelay, QStringLiteral("LbUmTripDelay"));
    LbBestDeadB = new QLabel(QString(), page);
    place(LbBestDeadB, QStringLiteral("LbBestDeadB"));
    LbElapsedTime = new QLabel(QString(), page);
    place(LbElapsedTime, QStringLiteral("LbElapsedTime"));
    LbMainTime = new QLabel(QString(), page);
    place(LbMainTime, QStringLiteral("LbMainTime"));
    LbWDogErrCnt = new QLabel(QString(), page);
    place(LbWDogErrCnt, QStringLiteral("LbWDogErrCnt"));
    LbMaxIRQTime = new QLabel(QString(), page);
    place(LbMaxIRQTime, QStringLiteral("LbMaxIRQTime"));
    LbMinIRQTime = new QLabel(QString(), page);
    place(LbMinIRQTime, QStringLiteral("LbMinIRQTime"));
    LbCountPulse = new QLabel(QString(), page);
    place(LbCountPulse, QStringLiteral("LbCountPulse"));
    for (int i = 0; i <= 1; ++i) {
        CkFullSpeed[i] = new QCheckBox(QString(), page);
        place(CkFullSpeed[i], QStringLiteral("CkFullSpeed(%1)").arg(i));
    }
    for (int i = 0; i <= 3; ++i) {
        CkCutoffMode[i] = new QCheckBox(QString(), page);
        place(CkCutoffMode[i], QStringLiteral("CkCutoffMode(%1)").arg(i));
    }
    FrameSD = new QGroupBox(QStringLiteral("SD Status"), page);
    place(FrameSD, QStringLiteral("FrameSD"));
    FrameUsrPos = new QGroupBox(QStringLiteral("User Position"), page);
    place(FrameUsrPos, QStringLiteral("FrameUsrPos"));
    FrameFullSpeed = new QGroupBox(QStringLiteral("Full Speed"), page);
    place(FrameFullSpeed, QStringLiteral("FrameFullSpeed"));
    FrameCutOff = new QGroupBox(QStringLiteral("CutOff"), page);
    place(FrameCutOff, QStringLiteral("FrameCutOff"));
    CmdGenCmd = new QPushButton(QStringLiteral("General Cmd"), page);
    place(CmdGenCmd, QStringLiteral("CmdGenCmd"));
    grid->setRowStretch(grid->rowCount(), 1);
    page = new QWidget;
    grid = new QGridLayout(page);
    cell = 0;
    SSTab1->addTab(page, QStringLiteral(" M.Control"));
    grid->setRowStretch(grid->rowCount(), 1);
    page = new QWidget;
    grid = new QGridLayout(page);
    cell = 0;
    SSTab1->addTab(page, QStringLiteral("Wave"));
    for (int i = 0; i <= 3; ++i) {
        TAmplitude[i] = new QLineEdit(page);
        place(TAmplitude[i], QStringLiteral("TAmplitude(%1)").arg(i));
    }
    for (int i = 0; i <= 3; ++i) {
        TFrequency[i] = new QLineEdit(page);
        place(TFrequency[i], QStringLiteral("TFrequency(%1)").arg(i));
    }
    for (int i = 0; i <= 3; ++i) {
        TOffset[i] = new QLineEdit(page);
        place(TOffset[i], QStringLiteral("TOffset(%1)").arg(i));
    }
    for (int i = 0; i <= 3; ++i) {
        TNrCicli[i] = new QLineEdit(page);
        place(TNrCicli[i], QStringLiteral("TNrCicli(%1)").arg(i));
    }
    for (int i = 0; i <= 3; ++i) {
        TNrSteps[i] = new QLineEdit(page);
        place(TNrSteps[i], QStringLiteral("TNrSteps(%1)").arg(i));
    }
    for (int i = 0; i <= 3; ++i) {
        TStepDuration[i] = new QLineEdit(page);
        place(TStepDuration[i], QStringLiteral("TStepDuration(%1)").arg(i));
    }
    for (int i = 0; i <= 3; ++i) {
        WCkEn[i] = new QCheckBox(QString(), page);
        place(WCkEn[i], QStringLiteral("WCkEn(%1)").arg(i));
    }
    for (int i = 0; i <= 3; ++i) {
        WImage[i] = new QLabel(QString(), page);
        place(WImage[i], QStringLiteral("WImage(%1)").arg(i));
    }
    grid->setRowStretch(grid->rowCount(), 1);
}
