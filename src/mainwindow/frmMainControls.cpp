#include "mainwindow/frmMain.h"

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
    page = LivePanel;
    grid = new QGridLayout(page);
    cell = 0;
    TPos = new QLineEdit(page);
    place(TPos, QStringLiteral("TPos"));
    TPosReq = new QLineEdit(page);
    place(TPosReq, QStringLiteral("TPosReq"));
    TPosPerc = new QLineEdit(page);
    place(TPosPerc, QStringLiteral("TPosPerc"));
    TmA = new QLineEdit(page);
    place(TmA, QStringLiteral("TmA"));
    TPI = new QLineEdit(page);
    place(TPI, QStringLiteral("TPI"));
    TPA = new QLineEdit(page);
    place(TPA, QStringLiteral("TPA"));
    TPB = new QLineEdit(page);
    place(TPB, QStringLiteral("TPB"));
    TTE = new QLineEdit(page);
    place(TTE, QStringLiteral("TTE"));
    TVI = new QLineEdit(page);
    place(TVI, QStringLiteral("TVI"));
    TActErr = new QLineEdit(page);
    place(TActErr, QStringLiteral("TActErr"));
    TLastErr = new QLineEdit(page);
    place(TLastErr, QStringLiteral("TLastErr"));
    ProgBarActPos = new QProgressBar(page);
    place(ProgBarActPos, QStringLiteral("ProgBarActPos"));
    ProgBarReqPos = new QProgressBar(page);
    place(ProgBarReqPos, QStringLiteral("ProgBarReqPos"));
    CmbStatoServ = new QComboBox(page);
    place(CmbStatoServ, QStringLiteral("CmbStatoServ"));
    CmbSistemaMisura = new QComboBox(page);
    place(CmbSistemaMisura, QStringLiteral("CmbSistemaMisura"));
    for (int i = 0; i <= 8; ++i) {
        ChkStato[i] = new QCheckBox(QString(), page);
        place(ChkStato[i], QStringLiteral("ChkStato(%1)").arg(i));
    }
    for (int i = 0; i <= 2; ++i) {
        ShEvState[i] = new ShapeLamp(page);
        place(ShEvState[i], QStringLiteral("ShEvState(%1)").arg(i));
    }
    for (int i = 0; i <= 2; ++i) {
        ShDigOut[i] = new ShapeLamp(page);
        place(ShDigOut[i], QStringLiteral("ShDigOut(%1)").arg(i));
    }
    for (int i = 1; i <= 4; ++i) {
        ShTripSt[i] = new ShapeLamp(page);
        place(ShTripSt[i], QStringLiteral("ShTripSt(%1)").arg(i));
    }
    for (int i = 1; i <= 4; ++i) {
        ShTripHwSt[i] = new ShapeLamp(page);
        place(ShTripHwSt[i], QStringLiteral("ShTripHwSt(%1)").arg(i));
    }
    LbTripErr = new QLabel(QStringLiteral("Err"), page);
    place(LbTripErr, QStringLiteral("LbTripErr"));
    LbTripHw = new QLabel(QStringLiteral("Hw"), page);
    place(LbTripHw, QStringLiteral("LbTripHw"));
    LbUIPI = new QLabel(QString(), page);
    place(LbUIPI, QStringLiteral("LbUIPI"));
    LbUIPA = new QLabel(QString(), page);
    place(LbUIPA, QStringLiteral("LbUIPA"));
    LbUIPB = new QLabel(QString(), page);
    place(LbUIPB, QStringLiteral("LbUIPB"));
    LbUITemp = new QLabel(QString(), page);
    place(LbUITemp, QStringLiteral("LbUITemp"));
    LbUIPower = new QLabel(QString(), page);
    place(LbUIPower, QStringLiteral("LbUIPower"));
    ImageSdOK = new QLabel(QString(), page);
    place(ImageSdOK, QStringLiteral("ImageSdOK"));
    ImageSdErr = new QLabel(QString(), page);
    place(ImageSdErr, QStringLiteral("ImageSdErr"));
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
    grid->setRowStretch(grid->rowCount(), 1);
    page = new QWidget;
    grid = new QGridLayout(page);
    cell = 0;
    SSTabMain->addTab(page, QStringLiteral("GRAPH"));
    CckTuningMONO = new QCheckBox(QStringLiteral("MONO"), page);
    place(CckTuningMONO, QStringLiteral("CckTuningMONO"));
    for (int i = 1; i <= 4; ++i) {
        CkT[i] = new QCheckBox(QStringLiteral("T%1").arg(i), page);
        place(CkT[i], QStringLiteral("CkT(%1)").arg(i));
    }
    grid->setRowStretch(grid->rowCount(), 1);
    page = new QWidget;
    grid = new QGridLayout(page);
    cell = 0;
    SSTabMain->addTab(page, QStringLiteral("CFG"));
    TKp2P = new QLineEdit(page);
    place(TKp2P, QStringLiteral("TKp2P"));
    TKp2N = new QLineEdit(page);
    place(TKp2N, QStringLiteral("TKp2N"));
    TSoftLimSup = new QLineEdit(page);
    place(TSoftLimSup, QStringLiteral("TSoftLimSup"));
    TSoftLimInf = new QLineEdit(page);
    place(TSoftLimInf, QStringLiteral("TSoftLimInf"));
    TBandaMorta = new QLineEdit(page);
    place(TBandaMorta, QStringLiteral("TBandaMorta"));
    TLCDContrast = new QLineEdit(page);
    place(TLCDContrast, QStringLiteral("TLCDContrast"));
    TInpRangeL = new QLineEdit(page);
    place(TInpRangeL, QStringLiteral("TInpRangeL"));
    TInpRangeH = new QLineEdit(page);
    place(TInpRangeH, QStringLiteral("TInpRangeH"));
    txtDate = new QLineEdit(page);
    place(txtDate, QStringLiteral("txtDate"));
    txtTime = new QLineEdit(page);
    place(txtTime, QStringLiteral("txtTime"));
    TFattVP = new QLineEdit(page);
    place(TFattVP, QStringLiteral("TFattVP"));
    TFattVN = new QLineEdit(page);
    place(TFattVN, QStringLiteral("TFattVN"));
    TSecCorsaP = new QLineEdit(page);
    place(TSecCorsaP, QStringLiteral("TSecCorsaP"));
    TSecCorsaN = new QLineEdit(page);
    place(TSecCorsaN, QStringLiteral("TSecCorsaN"));
    TFattIntegrale = new QLineEdit(page);
    place(TFattIntegrale, QStringLiteral("TFattIntegrale"));
    TSogliaRall = new QLineEdit(page);
    place(TSogliaRall, QStringLiteral("TSogliaRall"));
    TSogliaRallCF = new QLineEdit(page);
    place(TSogliaRallCF, QStringLiteral("TSogliaRallCF"));
    for (int i = 0; i <= 1; ++i) {
        CmbOpzLim[i] = new QComboBox(page);
        place(CmbOpzLim[i], QStringLiteral("CmbOpzLim(%1)").arg(i));
    }
    for (int i = 0; i <= 1; ++i) {
        CmbOpzAnalogOut[i] = new QComboBox(page);
        place(CmbOpzAnalogOut[i], QStringLiteral("CmbOpzAnalogOut(%1)").arg(i));
    }
    CmbLanguage = new QComboBox(page);
    place(CmbLanguage, QStringLiteral("CmbLanguage"));
    Cmb0CtrlSignal = new QComboBox(page);
    place(Cmb0CtrlSignal, QStringLiteral("Cmb0CtrlSignal"));
    Cmb0Position = new QComboBox(page);
    place(Cmb0Position, QStringLiteral("Cmb0Position"));
    CmbInput = new QComboBox(page);
    place(CmbInput, QStringLiteral("CmbInput"));
    for (int i = 4; i <= 5; ++i) {
        CkCutoffMode[i] = new QCheckBox(QString(), page);
        place(CkCutoffMode[i], QStringLiteral("CkCutoffMode(%1)").arg(i));
    }
    FrameSD = new QGroupBox(QStringLiteral("SD"), page);
    place(FrameSD, QStringLiteral("FrameSD"));
    FrameProbeFail = new QGroupBox(QStringLiteral("Probe Fail"), page);
    place(FrameProbeFail, QStringLiteral("FrameProbeFail"));
    TSDLTime = new QLineEdit(page);
    place(TSDLTime, QStringLiteral("TSDLTime"));
    TSDPreTrTime = new QLineEdit(page);
    place(TSDPreTrTime, QStringLiteral("TSDPreTrTime"));
    grid->setRowStretch(grid->rowCount(), 1);
    page = new QWidget;
    grid = new QGridLayout(page);
    cell = 0;
    SSTabMain->addTab(page, QStringLiteral("HART"));
    FrmHART = new QGroupBox(QStringLiteral("HART"), page);
    place(FrmHART, QStringLiteral("FrmHART"));
    txtComando = new QLineEdit(page);
    place(txtComando, QStringLiteral("txtComando"));
    txtErrorCode = new QLineEdit(page);
    place(txtErrorCode, QStringLiteral("txtErrorCode"));
    txtResponseCode = new QLineEdit(page);
    place(txtResponseCode, QStringLiteral("txtResponseCode"));
    txtDeviceStatus = new QLineEdit(page);
    place(txtDeviceStatus, QStringLiteral("txtDeviceStatus"));
    txtLongAddress = new QLineEdit(page);
    place(txtLongAddress, QStringLiteral("txtLongAddress"));
    txtPollingAddress = new QLineEdit(page);
    place(txtPollingAddress, QStringLiteral("txtPollingAddress"));
    txtHARTMessage = new QLineEdit(page);
    place(txtHARTMessage, QStringLiteral("txtHARTMessage"));
    txtHARTTag = new QLineEdit(page);
    place(txtHARTTag, QStringLiteral("txtHARTTag"));
    txtHARTDesc = new QLineEdit(page);
    place(txtHARTDesc, QStringLiteral("txtHARTDesc"));
    txtHARTDate = new QLineEdit(page);
    place(txtHARTDate, QStringLiteral("txtHARTDate"));
    for (int i = 0; i <= 3; ++i) {
        txtData[i] = new QLineEdit(page);
        place(txtData[i], QStringLiteral("txtData(%1)").arg(i));
    }
    txtDeviceIdentifier = new QLineEdit(page);
    place(txtDeviceIdentifier, QStringLiteral("txtDeviceIdentifier"));
    for (int i = 0; i <= 3; ++i) {
        CmbDynVar[i] = new QComboBox(page);
        place(CmbDynVar[i], QStringLiteral("CmbDynVar(%1)").arg(i));
    }
    CmdRefresh2 = new QPushButton(QStringLiteral("Refresh"), page);
    place(CmdRefresh2, QStringLiteral("CmdRefresh2"));
    grid->setRowStretch(grid->rowCount(), 1);
    page = new QWidget;
    grid = new QGridLayout(page);
    cell = 0;
    SSTabMain->addTab(page, QStringLiteral("FAILS CFG"));
    TxtPosErrMode = new QLineEdit(page);
    place(TxtPosErrMode, QStringLiteral("TxtPosErrMode"));
    TPosErrToll = new QLineEdit(page);
    place(TPosErrToll, QStringLiteral("TPosErrToll"));
    TPosErrTime = new QLineEdit(page);
    place(TPosErrTime, QStringLiteral("TPosErrTime"));
    TPosWarnToll = new QLineEdit(page);
    place(TPosWarnToll, QStringLiteral("TPosWarnToll"));
    TPosWarnTime = new QLineEdit(page);
    place(TPosWarnTime, QStringLiteral("TPosWarnTime"));
    TxtSignErrMode = new QLineEdit(page);
    place(TxtSignErrMode, QStringLiteral("TxtSignErrMode"));
    TSerrLimInf = new QLineEdit(page);
    place(TSerrLimInf, QStringLiteral("TSerrLimInf"));
    TSerrLimSup = new QLineEdit(page);
    place(TSerrLimSup, QStringLiteral("TSerrLimSup"));
    TSerrPos = new QLineEdit(page);
    place(TSerrPos, QStringLiteral("TSerrPos"));
    TSerrTime = new QLineEdit(page);
    place(TSerrTime, QStringLiteral("TSerrTime"));
    TxtPowerErrMode = new QLineEdit(page);
    place(TxtPowerErrMode, QStringLiteral("TxtPowerErrMode"));
    TPowerLimInf = new QLineEdit(page);
    place(TPowerLimInf, QStringLiteral("TPowerLimInf"));
    TPowerLimSup = new QLineEdit(page);
    place(TPowerLimSup, QStringLiteral("TPowerLimSup"));
    TxtPressErrMode = new QLineEdit(page);
    place(TxtPressErrMode, QStringLiteral("TxtPressErrMode"));
    TPressLimInf = new QLineEdit(page);
    place(TPressLimInf, QStringLiteral("TPressLimInf"));
    TPressErrTime = new QLineEdit(page);
    place(TPressErrTime, QStringLiteral("TPressErrTime"));
    TxtProbeErrMode = new QLineEdit(page);
    place(TxtProbeErrMode, QStringLiteral("TxtProbeErrMode"));
    TxtFrictionErrMode = new QLineEdit(page);
    place(TxtFrictionErrMode, QStringLiteral("TxtFrictionErrMode"));
    for (int i = 1; i <= 4; ++i) {
        TPosTrip[i] = new QLineEdit(page);
        place(TPosTrip[i], QStringLiteral("TPosTrip(%1)").arg(i));
    }
    for (int i = 1; i <= 4; ++i) {
        TxtTripErrMode[i] = new QLineEdit(page);
        place(TxtTripErrMode[i], QStringLiteral("TxtTripErrMode(%1)").arg(i));
    }
    LbTPressLimInf = new QLabel(QString(), page);
    place(LbTPressLimInf, QStringLiteral("LbTPressLimInf"));
    CmbSignErrEndMode = new QComboBox(page);
    place(CmbSignErrEndMode, QStringLiteral("CmbSignErrEndMode"));
    CmbPowerErrEndMode = new QComboBox(page);
    place(CmbPowerErrEndMode, QStringLiteral("CmbPowerErrEndMode"));
    CmbPressErrEndMode = new QComboBox(page);
    place(CmbPressErrEndMode, QStringLiteral("CmbPressErrEndMode"));
    CmbProbeErrEndMode = new QComboBox(page);
    place(CmbProbeErrEndMode, QStringLiteral("CmbProbeErrEndMode"));
    for (int i = 1; i <= 4; ++i) {
        CmbTripEndMode[i] = new QComboBox(page);
        place(CmbTripEndMode[i], QStringLiteral("CmbTripEndMode(%1)").arg(i));
    }
    for (int i = 1; i <= 4; ++i) {
        CmbTripOnStatus[i] = new QComboBox(page);
        place(CmbTripOnStatus[i], QStringLiteral("CmbTripOnStatus(%1)").arg(i));
    }
    grid->setRowStretch(grid->rowCount(), 1);
    page = new QWidget;
    grid = new QGridLayout(page);
    cell = 0;
    SSTabMain->addTab(page, QStringLiteral("Fug. Emission"));
    TGasPerc = new QLineEdit(page);
    place(TGasPerc, QStringLiteral("TGasPerc"));
    TFEErrLim = new QLineEdit(page);
    place(TFEErrLim, QStringLiteral("TFEErrLim"));
    TFEWarnLim = new QLineEdit(page);
    place(TFEWarnLim, QStringLiteral("TFEWarnLim"));
    TFEErrTime = new QLineEdit(page);
    place(TFEErrTime, QStringLiteral("TFEErrTime"));
    TFEWarnTime = new QLineEdit(page);
    place(TFEWarnTime, QStringLiteral("TFEWarnTime"));
    TTargetFECTInf = new QLineEdit(page);
    place(TTargetFECTInf, QStringLiteral("TTargetFECTInf"));
    TTargetFECTSup = new QLineEdit(page);
    place(TTargetFECTSup, QStringLiteral("TTargetFECTSup"));
    grid->setRowStretch(grid->rowCount(), 1);
}
