#include "mainwindow/frmMain.h"
#include "platform/ControlPlacer.h"

#include <QGridLayout>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {
constexpr int kColumns = 4;
}

void frmMain::CreaControlli()
{
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    LivePanel = new QGroupBox(central);
    SSTabMain = new QTabWidget(central);
    layout->addWidget(LivePanel);
    layout->addWidget(SSTabMain, 1);
    setCentralWidget(central);

    QWidget* page = nullptr;
    ControlPlacer placer(kColumns);
    page = LivePanel;
    placer.begin(page);
    TPos = new QLineEdit(page);
    placer.place(TPos, QStringLiteral("TPos"));
    TPosReq = new QLineEdit(page);
    placer.place(TPosReq, QStringLiteral("TPosReq"));
    TPosPerc = new QLineEdit(page);
    placer.place(TPosPerc, QStringLiteral("TPosPerc"));
    TmA = new QLineEdit(page);
    placer.place(TmA, QStringLiteral("TmA"));
    TPI = new QLineEdit(page);
    placer.place(TPI, QStringLiteral("TPI"));
    TPA = new QLineEdit(page);
    placer.place(TPA, QStringLiteral("TPA"));
    TPB = new QLineEdit(page);
    placer.place(TPB, QStringLiteral("TPB"));
    TTE = new QLineEdit(page);
    placer.place(TTE, QStringLiteral("TTE"));
    TVI = new QLineEdit(page);
    placer.place(TVI, QStringLiteral("TVI"));
    TActErr = new QLineEdit(page);
    placer.place(TActErr, QStringLiteral("TActErr"));
    TLastErr = new QLineEdit(page);
    placer.place(TLastErr, QStringLiteral("TLastErr"));
    ProgBarActPos = new QProgressBar(page);
    placer.place(ProgBarActPos, QStringLiteral("ProgBarActPos"));
    ProgBarReqPos = new QProgressBar(page);
    placer.place(ProgBarReqPos, QStringLiteral("ProgBarReqPos"));
    CmbStatoServ = new QComboBox(page);
    placer.place(CmbStatoServ, QStringLiteral("CmbStatoServ"));
    CmbSistemaMisura = new QComboBox(page);
    placer.place(CmbSistemaMisura, QStringLiteral("CmbSistemaMisura"));
    for (int i = 0; i <= 8; ++i) {
        ChkStato[i] = new QCheckBox(QString(), page);
        placer.place(ChkStato[i], QStringLiteral("ChkStato(%1)").arg(i));
    }
    for (int i = 0; i <= 2; ++i) {
        ShEvState[i] = new ShapeLamp(page);
        placer.place(ShEvState[i], QStringLiteral("ShEvState(%1)").arg(i));
    }
    for (int i = 0; i <= 2; ++i) {
        ShDigOut[i] = new ShapeLamp(page);
        placer.place(ShDigOut[i], QStringLiteral("ShDigOut(%1)").arg(i));
    }
    for (int i = 1; i <= 4; ++i) {
        ShTripSt[i] = new ShapeLamp(page);
        placer.place(ShTripSt[i], QStringLiteral("ShTripSt(%1)").arg(i));
    }
    for (int i = 1; i <= 4; ++i) {
        ShTripHwSt[i] = new ShapeLamp(page);
        placer.place(ShTripHwSt[i], QStringLiteral("ShTripHwSt(%1)").arg(i));
    }
    LbTripErr = new QLabel(QStringLiteral("Err"), page);
    placer.place(LbTripErr, QStringLiteral("LbTripErr"));
    LbTripHw = new QLabel(QStringLiteral("Hw"), page);
    placer.place(LbTripHw, QStringLiteral("LbTripHw"));
    LbUIPI = new QLabel(QString(), page);
    placer.place(LbUIPI, QStringLiteral("LbUIPI"));
    LbUIPA = new QLabel(QString(), page);
    placer.place(LbUIPA, QStringLiteral("LbUIPA"));
    LbUIPB = new QLabel(QString(), page);
    placer.place(LbUIPB, QStringLiteral("LbUIPB"));
    LbUITemp = new QLabel(QString(), page);
    placer.place(LbUITemp, QStringLiteral("LbUITemp"));
    LbUIPower = new QLabel(QString(), page);
    placer.place(LbUIPower, QStringLiteral("LbUIPower"));
    ImageSdOK = new QLabel(QString(), page);
    placer.place(ImageSdOK, QStringLiteral("ImageSdOK"));
    ImageSdErr = new QLabel(QString(), page);
    placer.place(ImageSdErr, QStringLiteral("ImageSdErr"));
    // Debug labels: written by the link, never shown.
    LbDebug = new QLabel(QString(), page);
    LbDebug->setObjectName(QStringLiteral("LbDebug"));
    LbDebug->hide();
    LbDebug2 = new QLabel(QString(), page);
    LbDebug2->setObjectName(QStringLiteral("LbDebug2"));
    LbDebug2->hide();
    lblDebugBuf = new QLabel(QString(), page);
    lblDebugBuf->setObjectName(QStringLiteral("lblDebugBuf"));
    lblDebugBuf->hide();
    placer.end();
    page = new QWidget;
    SSTabMain->addTab(page, QStringLiteral("GRAPH"));
    placer.begin(page);
    CckTuningMONO = new QCheckBox(QStringLiteral("MONO"), page);
    placer.place(CckTuningMONO, QStringLiteral("CckTuningMONO"));
    for (int i = 1; i <= 4; ++i) {
        CkT[i] = new QCheckBox(QStringLiteral("T%1").arg(i), page);
        placer.place(CkT[i], QStringLiteral("CkT(%1)").arg(i));
    }
    placer.end();
    page = new QWidget;
    SSTabMain->addTab(page, QStringLiteral("CFG"));
    placer.begin(page);
    TKp2P = new QLineEdit(page);
    placer.place(TKp2P, QStringLiteral("TKp2P"));
    TKp2N = new QLineEdit(page);
    placer.place(TKp2N, QStringLiteral("TKp2N"));
    TSoftLimSup = new QLineEdit(page);
    placer.place(TSoftLimSup, QStringLiteral("TSoftLimSup"));
    TSoftLimInf = new QLineEdit(page);
    placer.place(TSoftLimInf, QStringLiteral("TSoftLimInf"));
    TBandaMorta = new QLineEdit(page);
    placer.place(TBandaMorta, QStringLiteral("TBandaMorta"));
    TLCDContrast = new QLineEdit(page);
    placer.place(TLCDContrast, QStringLiteral("TLCDContrast"));
    TInpRangeL = new QLineEdit(page);
    placer.place(TInpRangeL, QStringLiteral("TInpRangeL"));
    TInpRangeH = new QLineEdit(page);
    placer.place(TInpRangeH, QStringLiteral("TInpRangeH"));
    txtDate = new QLineEdit(page);
    placer.place(txtDate, QStringLiteral("txtDate"));
    txtTime = new QLineEdit(page);
    placer.place(txtTime, QStringLiteral("txtTime"));
    TFattVP = new QLineEdit(page);
    placer.place(TFattVP, QStringLiteral("TFattVP"));
    TFattVN = new QLineEdit(page);
    placer.place(TFattVN, QStringLiteral("TFattVN"));
    TSecCorsaP = new QLineEdit(page);
    placer.place(TSecCorsaP, QStringLiteral("TSecCorsaP"));
    TSecCorsaN = new QLineEdit(page);
    placer.place(TSecCorsaN, QStringLiteral("TSecCorsaN"));
    TFattIntegrale = new QLineEdit(page);
    placer.place(TFattIntegrale, QStringLiteral("TFattIntegrale"));
    TSogliaRall = new QLineEdit(page);
    placer.place(TSogliaRall, QStringLiteral("TSogliaRall"));
    TSogliaRallCF = new QLineEdit(page);
    placer.place(TSogliaRallCF, QStringLiteral("TSogliaRallCF"));
    for (int i = 0; i <= 1; ++i) {
        CmbOpzLim[i] = new QComboBox(page);
        placer.place(CmbOpzLim[i], QStringLiteral("CmbOpzLim(%1)").arg(i));
    }
    for (int i = 0; i <= 1; ++i) {
        CmbOpzAnalogOut[i] = new QComboBox(page);
        placer.place(CmbOpzAnalogOut[i], QStringLiteral("CmbOpzAnalogOut(%1)").arg(i));
    }
    CmbLanguage = new QComboBox(page);
    placer.place(CmbLanguage, QStringLiteral("CmbLanguage"));
    Cmb0CtrlSignal = new QComboBox(page);
    placer.place(Cmb0CtrlSignal, QStringLiteral("Cmb0CtrlSignal"));
    Cmb0Position = new QComboBox(page);
    placer.place(Cmb0Position, QStringLiteral("Cmb0Position"));
    CmbInput = new QComboBox(page);
    placer.place(CmbInput, QStringLiteral("CmbInput"));
    for (int i = 4; i <= 5; ++i) {
        CkCutoffMode[i] = new QCheckBox(QString(), page);
        placer.place(CkCutoffMode[i], QStringLiteral("CkCutoffMode(%1)").arg(i));
    }
    FrameSD = new QGroupBox(QStringLiteral("SD"), page);
    placer.place(FrameSD, QStringLiteral("FrameSD"));
    FrameProbeFail = new QGroupBox(QStringLiteral("Probe Fail"), page);
    placer.place(FrameProbeFail, QStringLiteral("FrameProbeFail"));
    TSDLTime = new QLineEdit(page);
    placer.place(TSDLTime, QStringLiteral("TSDLTime"));
    TSDPreTrTime = new QLineEdit(page);
    placer.place(TSDPreTrTime, QStringLiteral("TSDPreTrTime"));
    placer.end();
    page = new QWidget;
    SSTabMain->addTab(page, QStringLiteral("HART"));
    placer.begin(page);
    FrmHART = new QGroupBox(QStringLiteral("HART"), page);
    placer.place(FrmHART, QStringLiteral("FrmHART"));
    txtComando = new QLineEdit(page);
    placer.place(txtComando, QStringLiteral("txtComando"));
    txtErrorCode = new QLineEdit(page);
    placer.place(txtErrorCode, QStringLiteral("txtErrorCode"));
    txtResponseCode = new QLineEdit(page);
    placer.place(txtResponseCode, QStringLiteral("txtResponseCode"));
    txtDeviceStatus = new QLineEdit(page);
    placer.place(txtDeviceStatus, QStringLiteral("txtDeviceStatus"));
    txtLongAddress = new QLineEdit(page);
    placer.place(txtLongAddress, QStringLiteral("txtLongAddress"));
    txtPollingAddress = new QLineEdit(page);
    placer.place(txtPollingAddress, QStringLiteral("txtPollingAddress"));
    txtHARTMessage = new QLineEdit(page);
    placer.place(txtHARTMessage, QStringLiteral("txtHARTMessage"));
    txtHARTTag = new QLineEdit(page);
    placer.place(txtHARTTag, QStringLiteral("txtHARTTag"));
    txtHARTDesc = new QLineEdit(page);
    placer.place(txtHARTDesc, QStringLiteral("txtHARTDesc"));
    txtHARTDate = new QLineEdit(page);
    placer.place(txtHARTDate, QStringLiteral("txtHARTDate"));
    for (int i = 0; i <= 3; ++i) {
        txtData[i] = new QLineEdit(page);
        placer.place(txtData[i], QStringLiteral("txtData(%1)").arg(i));
    }
    txtDeviceIdentifier = new QLineEdit(page);
    placer.place(txtDeviceIdentifier, QStringLiteral("txtDeviceIdentifier"));
    for (int i = 0; i <= 3; ++i) {
        CmbDynVar[i] = new QComboBox(page);
        placer.place(CmbDynVar[i], QStringLiteral("CmbDynVar(%1)").arg(i));
    }
    CmdRefresh2 = new QPushButton(QStringLiteral("Refresh"), page);
    placer.place(CmdRefresh2, QStringLiteral("CmdRefresh2"));
    placer.end();
    page = new QWidget;
    SSTabMain->addTab(page, QStringLiteral("FAILS CFG"));
    placer.begin(page);
    TxtPosErrMode = new QLineEdit(page);
    placer.place(TxtPosErrMode, QStringLiteral("TxtPosErrMode"));
    TPosErrToll = new QLineEdit(page);
    placer.place(TPosErrToll, QStringLiteral("TPosErrToll"));
    TPosErrTime = new QLineEdit(page);
    placer.place(TPosErrTime, QStringLiteral("TPosErrTime"));
    TPosWarnToll = new QLineEdit(page);
    placer.place(TPosWarnToll, QStringLiteral("TPosWarnToll"));
    TPosWarnTime = new QLineEdit(page);
    placer.place(TPosWarnTime, QStringLiteral("TPosWarnTime"));
    TxtSignErrMode = new QLineEdit(page);
    placer.place(TxtSignErrMode, QStringLiteral("TxtSignErrMode"));
    TSerrLimInf = new QLineEdit(page);
    placer.place(TSerrLimInf, QStringLiteral("TSerrLimInf"));
    TSerrLimSup = new QLineEdit(page);
    placer.place(TSerrLimSup, QStringLiteral("TSerrLimSup"));
    TSerrPos = new QLineEdit(page);
    placer.place(TSerrPos, QStringLiteral("TSerrPos"));
    TSerrTime = new QLineEdit(page);
    placer.place(TSerrTime, QStringLiteral("TSerrTime"));
    TxtPowerErrMode = new QLineEdit(page);
    placer.place(TxtPowerErrMode, QStringLiteral("TxtPowerErrMode"));
    TPowerLimInf = new QLineEdit(page);
    placer.place(TPowerLimInf, QStringLiteral("TPowerLimInf"));
    TPowerLimSup = new QLineEdit(page);
    placer.place(TPowerLimSup, QStringLiteral("TPowerLimSup"));
    TxtPressErrMode = new QLineEdit(page);
    placer.place(TxtPressErrMode, QStringLiteral("TxtPressErrMode"));
    TPressLimInf = new QLineEdit(page);
    placer.place(TPressLimInf, QStringLiteral("TPressLimInf"));
    TPressErrTime = new QLineEdit(page);
    placer.place(TPressErrTime, QStringLiteral("TPressErrTime"));
    TxtProbeErrMode = new QLineEdit(page);
    placer.place(TxtProbeErrMode, QStringLiteral("TxtProbeErrMode"));
    TxtFrictionErrMode = new QLineEdit(page);
    placer.place(TxtFrictionErrMode, QStringLiteral("TxtFrictionErrMode"));
    for (int i = 1; i <= 4; ++i) {
        TPosTrip[i] = new QLineEdit(page);
        placer.place(TPosTrip[i], QStringLiteral("TPosTrip(%1)").arg(i));
    }
    for (int i = 1; i <= 4; ++i) {
        TxtTripErrMode[i] = new QLineEdit(page);
        placer.place(TxtTripErrMode[i], QStringLiteral("TxtTripErrMode(%1)").arg(i));
    }
    LbTPressLimInf = new QLabel(QString(), page);
    placer.place(LbTPressLimInf, QStringLiteral("LbTPressLimInf"));
    CmbSignErrEndMode = new QComboBox(page);
    placer.place(CmbSignErrEndMode, QStringLiteral("CmbSignErrEndMode"));
    CmbPowerErrEndMode = new QComboBox(page);
    placer.place(CmbPowerErrEndMode, QStringLiteral("CmbPowerErrEndMode"));
    CmbPressErrEndMode = new QComboBox(page);
    placer.place(CmbPressErrEndMode, QStringLiteral("CmbPressErrEndMode"));
    CmbProbeErrEndMode = new QComboBox(page);
    placer.place(CmbProbeErrEndMode, QStringLiteral("CmbProbeErrEndMode"));
    for (int i = 1; i <= 4; ++i) {
        CmbTripEndMode[i] = new QComboBox(page);
        placer.place(CmbTripEndMode[i], QStringLiteral("CmbTripEndMode(%1)").arg(i));
    }
    for (int i = 1; i <= 4; ++i) {
        CmbTripOnStatus[i] = new QComboBox(page);
        placer.place(CmbTripOnStatus[i], QStringLiteral("CmbTripOnStatus(%1)").arg(i));
    }
    placer.end();
    page = new QWidget;
    SSTabMain->addTab(page, QStringLiteral("Fug. Emission"));
    placer.begin(page);
    TGasPerc = new QLineEdit(page);
    placer.place(TGasPerc, QStringLiteral("TGasPerc"));
    TFEErrLim = new QLineEdit(page);
    placer.place(TFEErrLim, QStringLiteral("TFEErrLim"));
    TFEWarnLim = new QLineEdit(page);
    placer.place(TFEWarnLim, QStringLiteral("TFEWarnLim"));
    TFEErrTime = new QLineEdit(page);
    placer.place(TFEErrTime, QStringLiteral("TFEErrTime"));
    TFEWarnTime = new QLineEdit(page);
    placer.place(TFEWarnTime, QStringLiteral("TFEWarnTime"));
    TTargetFECTInf = new QLineEdit(page);
    placer.place(TTargetFECTInf, QStringLiteral("TTargetFECTInf"));
    TTargetFECTSup = new QLineEdit(page);
    placer.place(TTargetFECTSup, QStringLiteral("TTargetFECTSup"));
    placer.end();
}
