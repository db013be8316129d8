// The validation of the shown parameter set before an upload: every editable
// parameter is tested against its limits in one fixed order (the order in
// which the list is written), the passing ones go into the upload list and
// the failing ones into the error list of the verification dialog.
#include "device/UploadVars.h"

#include "advanced/FrmAdvanced.h"
#include "advanced/ValoreSpunta.h"
#include "advanced/FrmEVCfg.h"
#include "advanced/FrmTable.h"
#include "common/Conversions.h"
#include "common/General.h"
#include "device/Download.h"
#include "mainwindow/ErrModes.h"
#include "mainwindow/FrmVfyUpload.h"
#include "mainwindow/frmMain.h"

#include <QComboBox>
#include <QLineEdit>
#include <QLocale>
#include <QRegularExpression>
#include <algorithm>
#include <map>

namespace UploadVars {

namespace {

// While set, the checks only collect the labels of failing values here:
// nothing is listed, appended or rewritten.
QStringList* g_prova = nullptr;
// While set (with g_prova), every check names its variable here.
std::map<int32_t, QString>* g_nomi = nullptr;

void Nomina(int32_t var, const QString& label)
{
    if (!g_nomi)
        return;
    // The line of a failing value is the label with its verdict.
    static const QRegularExpression verdetto(QStringLiteral("\\s*:?\\s*(not valid)?\\s*:?\\s*$"),
                                             QRegularExpression::CaseInsensitiveOption);
    QString nome = label;
    nome.remove(verdetto);
    if (!nome.isEmpty())
        g_nomi->emplace(var, nome);
}

void Elenca(const QString& line)
{
    if (g_prova) {
        g_prova->append(line);
        return;
    }
    FrmVfyUpload::instance()->ListPar->addItem(line);
}

void Avviso(const QString& line)
{
    if (g_prova)
        return; // a notice blocks nothing
    FrmVfyUpload::instance()->ListPar->addItem(line);
    ++NumParNonCaricati;
}

bool Hart()
{
    return General::MCom == 1;
}

bool Pneumatico()
{
    return General::TipoAppli == 1;
}

int32_t Dsp()
{
    return General::VersioneDSP;
}

// Whether the device's firmware has the variable: the read-back list of its
// version names it.
bool FirmwareHa(int32_t var)
{
    const std::vector<int32_t> lista = Download::ListaPerVersione(Dsp());
    return std::find(lista.begin(), lista.end(), var) != lista.end();
}

// A default written back into a text box: the system's number format without
// grouping, so that ValSingle reads it back as the same value.
QString TestoNumero(float value)
{
    QLocale loc;
    loc.setNumberOptions(QLocale::OmitGroupSeparator);
    return loc.toString(static_cast<double>(value), 'g', 7);
}

// Index check shared by the combo rows; `appendi` false tests without
// appending (the trip on-status rows).
bool ComboValido(QComboBox* combo, int16_t min, int16_t max, int16_t def, bool force, const QString& label)
{
    const int index = combo->currentIndex();
    if (index >= min && index <= max)
        return true;
    if (force) {
        combo->setCurrentIndex(def);
        return true;
    }
    Elenca(label);
    return false;
}

// A mode of the configuration mirror (error and trip reactions).
void VerificaModo(int32_t& mode, int32_t min, int32_t max, int32_t forzato, QLineEdit* box, int kind,
                  int32_t var, bool force, const QString& line)
{
    if ((mode < min || mode > max) && force) {
        mode = forzato;
        box->setText(TestoErrMode(mode, kind, true));
    }
    if (mode < min || mode > max)
        Elenca(line);
    else
        AggiungiVarUpload(var, 1, mode, line);
}

// A parameter file without the calibrated spool range (hydraulic files were
// once saved without it) leaves its box empty after the load. That value is
// the device's own calibration: it is neither uploaded nor replaced by a
// default, and the device keeps what it has.
bool SpoolRangeAssenteDalFile()
{
    return General::OrigineDati == 2 && FrmAdvanced::instance()->TSpoolRangeCali->text().trimmed().isEmpty();
}

QString Trip(int i, const char* coda)
{
    return QStringLiteral("Trip ") + QString::number(i) + QLatin1String(coda);
}

// ---- Table A: travel and control ----------------------------------------

void TabellaA(bool f)
{
    frmMain* m = frmMain::instance();
    VerificaComboUpload(m->Cmb0CtrlSignal, 0, 1, 0, f, 102, 1, QStringLiteral("TRAVEL CONTROL -  0 Ctrl Signal"));
    VerificaComboUpload(m->Cmb0Position, 0, 1, 0, f, 103, 1, QStringLiteral("TRAVEL CONTROL - 0-Position"));
    VerificaTestoUpload(m->TKp2P, 0.1f, 100, 2, f, 53, 1, 10, QStringLiteral("Kp Stem Out"));
    VerificaTestoUpload(m->TKp2N, 0.1f, 100, 2, f, 54, 1, 10, QStringLiteral("Kp Stem In"));
    VerificaTestoUpload(m->TSoftLimInf, 0, 50, 5, f, 57, 1, 100, QStringLiteral("Travel Control - Low Value"));
    VerificaTestoUpload(m->TSoftLimSup, 50, 100, 95, f, 56, 1, 100, QStringLiteral("Travel Control - High Value"));
    VerificaComboUpload(m->CmbOpzLim[0], 0, 3, 0, f, 91, 1, QStringLiteral("Travel Control - Low Option"));
    VerificaComboUpload(m->CmbOpzLim[1], 0, 3, 0, f, 68, 1, QStringLiteral("Travel Control - High Option"));
    VerificaTestoUpload(m->TFattVN, 0, 100, 0, f, 150, 1, 1, QStringLiteral("Approach Factor - Stem In"));
    VerificaTestoUpload(m->TFattVP, 0, 100, 0, f, 149, 1, 1, QStringLiteral("Approach Factor - Stem Out"));
    VerificaTestoUpload(m->TSecCorsaN, 0, 3000, 0, f, 152, 1, 10, QStringLiteral("Stroke Time - Stem In"));
    VerificaTestoUpload(m->TSecCorsaP, 0, 3000, 0, f, 151, 1, 10, QStringLiteral("Stroke Time - Stem Out"));
    VerificaTestoUpload(m->TBandaMorta, 0.05f, 20, 0.5f, f, 69, 1, 100, QStringLiteral("Dead Band"));
}

// ---- Table B: trips ---------------------------------------------------------

void TabellaB(bool f)
{
    frmMain* m = frmMain::instance();
    bool onStatusElencato = false;
    for (int i = 1; i <= 4; ++i) {
        VerificaModo(General::TripsMode[static_cast<size_t>(i)], 0, 11, 2, m->TxtTripErrMode[static_cast<size_t>(i)], 5,
                     71 + i, f, Trip(i, " Mode"));
        VerificaTestoUpload(m->TPosTrip[static_cast<size_t>(i)], 0, 100, 0, f, 75 + i, 1, 100, Trip(i, " Pos."));
        VerificaComboUpload(m->CmbTripEndMode[static_cast<size_t>(i)], 0, 2, 0, f, 112 + i, 1, Trip(i, " Ack "));
        if (!ComboValido(m->CmbTripOnStatus[static_cast<size_t>(i)], 0, 1, 0, f, Trip(i, " On Status :  Not Valid")))
            onStatusElencato = true;
    }
    if (onStatusElencato)
        return;
    int32_t mask = 0;
    for (int i = 1; i <= 4; ++i)
        if (m->CmbTripOnStatus[static_cast<size_t>(i)]->currentIndex() == 1)
            mask |= 1 << (i - 1);
    AggiungiVarUpload(142, 1, mask, QStringLiteral("Trips On Status"));
}

// ---- Table C: fail modes and their fields -------------------------------------

void LimitePressione(bool f)
{
    frmMain* m = frmMain::instance();
    const float massimo = Pneumatico() ? 10.0f : 400.0f;
    auto valido = [&] { return m->PressLim >= 0.0f && m->PressLim <= massimo; };
    if (!valido() && f) {
        m->PressLim = Pneumatico() ? 5.0f : 200.0f;
        m->AggiornaVariabiliConUM();
    }
    if (!valido())
        Elenca(QStringLiteral("Pressure Fail - Limit :  NOT VALID"));
    else
        AggiungiVarUpload(89, 1, static_cast<double>(m->PressLim) * General::FattorePressione,
                          QStringLiteral("Pressure Fail - Limit"));
}

void TabellaC(bool f)
{
    frmMain* m = frmMain::instance();
    const bool da528 = Dsp() >= 528;

    VerificaModo(General::SignErrMode, 0, 8, 2, m->TxtSignErrMode, 2, 81, f,
                 QStringLiteral("Signal Fail Mode: NOT VALID"));
    VerificaTestoUpload(m->TSerrLimInf, 0, 10, 3, f, 82, 1, 1000, QStringLiteral("Signal Fail Limit min"));
    VerificaTestoUpload(m->TSerrLimSup, 15, 30, 22, f, 83, 1, 1000, QStringLiteral("Signal Fail Limit max"));
    // Firmware without the signal-fail time would refuse the write.
    if (FirmwareHa(194))
        VerificaTestoUpload(m->TSerrTime, 5, 100, 5, f, 194, 1, 1, QStringLiteral("Signal Fail Time"));
    VerificaComboUpload(m->CmbSignErrEndMode, 0, 8, 0, f, 117, 1, QStringLiteral("Signal Fail Ack"));
    VerificaTestoUpload(m->TSerrPos, 0, 100, 0, f, 84, 1, 100, QStringLiteral("Signal Fail Position"));
    VerificaComboUpload(m->CmbOpzAnalogOut[0], 0, 10, 0, f, 92, 1, QStringLiteral("ANALOG OUTPUTS - OUT A"));
    VerificaComboUpload(m->CmbOpzAnalogOut[1], 0, 10, 0, f, 93, 1, QStringLiteral("ANALOG OUTPUTS - OUT B"));

    VerificaModo(General::PosErrMode, 0, 8, 2, m->TxtPosErrMode, 1, 85, f,
                 QStringLiteral("Position Excess Fail Mode:  NOT VALID"));
    VerificaTestoUpload(m->TPosErrToll, 0, 100, 25, f, 86, 1, 100,
                        QStringLiteral("POSITION EXCESS FAIL - Error Tolerance"));
    VerificaTestoUpload(m->TPosErrTime, 0, 50, 10, f, da528 ? 196 : 87, 1, da528 ? 10.0f : 1.0f,
                        QStringLiteral("POSITION EXCESS FAIL - Error Time"));
    VerificaTestoUpload(m->TPosWarnToll, 0, 100, 3, f, 106, 1, 100,
                        QStringLiteral("POSITION EXCESS FAIL - Warning Tolerance"));
    VerificaTestoUpload(m->TPosWarnTime, 0, 50, 10, f, da528 ? 197 : 107, 1, da528 ? 10.0f : 1.0f,
                        QStringLiteral("POSITION EXCESS FAIL - Warning Time"));

    VerificaModo(General::PressLimMode, 0, 8, 2, m->TxtPressErrMode, 3, 95, f, QStringLiteral("Pressure Fail Mode"));
    VerificaComboUpload(m->CmbPressErrEndMode, 0, 2, 0, f, 120, 1, QStringLiteral("Pressure Error Ack: NOT VALID"));
    LimitePressione(f);
    if (FirmwareHa(195))
        VerificaTestoUpload(m->TPressErrTime, 250, 5000, 250, f, 195, 1, 1, QStringLiteral("Pressure Error Time"));

    VerificaModo(General::PowerErrMode, 0, 8, 2, m->TxtPowerErrMode, 4, 94, f,
                 QStringLiteral("Power Fail Mode :  Not Valid"));
    VerificaComboUpload(m->CmbPowerErrEndMode, 0, 2, 0, f, 119, 1, QStringLiteral("Power Error Ack: NOT VALID"));
    VerificaTestoUpload(m->TPowerLimInf, 0, 50, 33, f, 88, 1, 100, QStringLiteral("Power Fail - Limit min"));
    VerificaTestoUpload(m->TPowerLimSup, 30, 100, 45, f, 252, 1, 100, QStringLiteral("Power Fail - Limit max"));

    if (Hart()) {
        SegnalaNonUploadHart(QStringLiteral("Probe Fail Mode:"));
        SegnalaNonUploadHart(QStringLiteral("Probe Error Ack:"));
    } else {
        VerificaModo(General::ProbeErrMode, 0, 8, 3, m->TxtProbeErrMode, 6, 189, f,
                     QStringLiteral("Probe Fail Mode:  NOT VALID"));
        VerificaComboUpload(m->CmbProbeErrEndMode, 0, 2, 1, f, 190, 1, QStringLiteral("Probe Error Ack: NOT VALID"));
    }
}

// ---- Table E: general settings, input signal, curve and SOV -------------------

void InputRange(bool f)
{
    frmMain* m = frmMain::instance();
    const int16_t prima = NumUpload;
    const bool okL = VerificaTestoUpload(m->TInpRangeL, 0, 10, 4, f, 99, 1, 1000, QStringLiteral("Input Range L"));
    const bool okH = VerificaTestoUpload(m->TInpRangeH, 1, 30, 20, f, 100, 1, 1000, QStringLiteral("Input Range H"));
    if (!okL || !okH)
        return;
    const float l = ValSingle(m->TInpRangeL->text());
    const float h = ValSingle(m->TInpRangeH->text());
    if (h - l < 2.0f) {
        // Neither end of an incoherent range is written: the device would
        // take one and refuse the other.
        if (!g_prova)
            NumUpload = prima;
        Elenca(QStringLiteral("Input Range L and H not Coherent"));
        return;
    }
    AggiungiVarUpload(99, 1, static_cast<double>(l * 1000.0f), QStringLiteral("Input Range L"));
    AggiungiVarUpload(100, 1, static_cast<double>(h * 1000.0f), QStringLiteral("Input Range H"));
}

void CurvaCaratterizzazione()
{
    FrmTable* t = FrmTable::instance();
    std::array<float, 21> punti{};
    for (int k = 0; k <= 20; ++k) {
        punti[static_cast<size_t>(k)] = t->GetValPunto(k);
        if (!(punti[static_cast<size_t>(k)] >= 0.0f && punti[static_cast<size_t>(k)] <= 100.0f)) {
            Elenca(QStringLiteral("Char Curve not OK"));
            return;
        }
    }
    for (int k = 0; k <= 20; ++k)
        AggiungiVarUpload(121 + k, 1, static_cast<double>(punti[static_cast<size_t>(k)] * 100.0f),
                          QStringLiteral("Char Curve Point %1").arg(k));
}

void NumeroEV(bool f)
{
    FrmEVCfg* ev = FrmEVCfg::instance();
    if (f) {
        const QString t = ev->TxtEvNumber->text();
        const bool numero = IsNumericText(t);
        const float n = ValSingle(t);
        if (!numero || n < 0.0f || n > 3.0f)
            General::OpzSafetySd = 1;
        ev->Data2Form();
    }
    if (Hart())
        SegnalaNonUploadHart(QStringLiteral("Spool SSD Cfg:"));
    if (VerificaTestoUpload(ev->TxtEvNumber, 0, 3, 1, f, 111, 1, 1, QStringLiteral("EV Number"))) {
        AggiungiVarUpload(111, 1, IntDaTesto(ev->TxtEvNumber->text()), QStringLiteral("EV Number"));
        if (!g_prova)
            ev->Form2Data();
    }
}

void TabellaE(bool f)
{
    frmMain* m = frmMain::instance();
    VerificaComboUpload(m->CmbSistemaMisura, 0, 1, 0, f, 97, 1, QStringLiteral("Meas. Units: NOT VALID"));
    // The language always gets a valid index, with no line.
    VerificaComboUpload(m->CmbLanguage, 0, 4, 1, true, 96, 1, QStringLiteral("Language"));
    InputRange(f);
    if (Hart()) {
        SegnalaNonUploadHart(QStringLiteral("SD Card Parameters:"));
        SegnalaNonUploadHart(QStringLiteral("Trips Detection Time:"));
    } else {
        VerificaTestoUpload(m->TSDPreTrTime, 0, 20, 8, f, 187, 1, 100, QStringLiteral("SD-Card Pre Trigger Time"));
        VerificaTestoUpload(m->TSDLTime, 0, 1440, 60, f, 186, 1, 1, QStringLiteral("SD-Card Log Time"));
        VerificaTestoUpload(FrmAdvanced::instance()->TTripDelay, 0, 1000, 20, f, 188, 1, 1,
                            QStringLiteral("Trips Detection Time"));
    }
    CurvaCaratterizzazione();
    VerificaComboUpload(m->CmbInput, 0, 1, 0, f, 104, 1, QStringLiteral("Input Char: NOT VALID"));
    for (int k = 0; k < 3; ++k)
        AggiungiVarUpload(108 + k, 2, General::OpzDigitalOut[static_cast<size_t>(k)],
                          QStringLiteral("Digital Output %1").arg(k + 1));
    NumeroEV(f);
}

// ---- Table F: advanced settings -----------------------------------------------

void TabellaF(bool f)
{
    frmMain* m = frmMain::instance();
    FrmAdvanced* a = FrmAdvanced::instance();
    const int32_t v = Dsp();
    if (Pneumatico()) {
        VerificaTestoUpload(a->T0Geom, 0, 6000, 3500, f, 144, 1, 1, QStringLiteral("Th. 0 Spool"));
        VerificaTestoUpload(a->TMinSpola, -4200, 0, -3100, f, 148, 1, 1, QStringLiteral("Spool Min Limit"));
        VerificaTestoUpload(a->TMaxSpola, 0, 4200, 3100, f, 146, 1, 1, QStringLiteral("Spool Max Limit"));
        VerificaTestoUpload(a->TStepIniziale, 14, 100, 30, f, 161, 1, 1, QStringLiteral("Motor Speed Ini"));
        VerificaTestoUpload(a->TStepRegime, 14, 100, 14, f, 162, 1, 1, QStringLiteral("Motor Speed Max"));
        VerificaTestoUpload(a->TRampa, 0, 200, 100, f, 163, 1, 1, QStringLiteral("Motor Acc. Time"));
    }
    VerificaComboUpload(a->CmbCamMode, 0, 1, 0, f, 147, 1, QStringLiteral("Cham. Mode"));
    if (Hart()) {
        SegnalaNonUploadHart(QStringLiteral("User Position Gain/Offset:"));
    } else {
        VerificaTestoUpload(a->TUsrGain, -2, 2, 1, f, 192, 1, 100, QStringLiteral("User Position Gain"));
        VerificaTestoUpload(a->TUsrOffset, -300, 300, 0, f, 193, 1, 100, QStringLiteral("User Position Offset"));
    }
    VerificaTestoUpload(a->TDSPSParam[0], 0, 12000, 9000, f, 253, 1, 1, QStringLiteral("Probe FB Lev."));
    if (v <= 420)
        AggiungiVarUpload(260, 1, ValoreSpunta(a->CkFeedBackEV), QStringLiteral("SOV Feedback Control"));
    AggiungiVarUpload(191, 1, General::OpzSSDSpool, QStringLiteral("Spool SSD Cfg"));
    AggiungiVarUpload(251, 1, General::OpzSafetySd, QStringLiteral("Safety Shut Down Cfg"));
    if (v >= 420 && Pneumatico()) {
        if (Hart())
            SegnalaNonUploadHart(QStringLiteral("Friction Fail Mode:"));
        else
            VerificaModo(General::FrictionErrMode, 0, 8, 3, m->TxtFrictionErrMode, 7, 267, f,
                         QStringLiteral("Friction Fail Mode:  NOT VALID"));
    }
    if (v >= 410) {
        if (Hart()) {
            SegnalaNonUploadHart(QStringLiteral("Slow Down Band:"));
            SegnalaNonUploadHart(QStringLiteral("Integral Factor:"));
        } else {
            VerificaTestoUpload(m->TSogliaRall, 0, 100, 0, f, 265, 1, 100, QStringLiteral("Slow Down Band-Normal"));
            VerificaTestoUpload(m->TSogliaRallCF, 0, 100, 0, f, 266, 1, 100, QStringLiteral("Slow Down Band-CutOff"));
            VerificaTestoUpload(m->TFattIntegrale, 0, 1000, 10, f, 262, 1, 1, QStringLiteral("Integral Factor"));
        }
    }
    if (v >= 401) {
        if (Hart())
            SegnalaNonUploadHart(QStringLiteral("On Mode:"));
        else
            VerificaComboUpload(a->CmbOnMode, 0, 2, 2, f, 51, 1, QStringLiteral("'On' Status: NOT VALID"));
        if (SpoolRangeAssenteDalFile())
            Avviso(QStringLiteral("Calib. Spool Range not in the file: the device keeps its own value"));
        else
            VerificaTestoUpload(a->TSpoolRangeCali, 0, 10000, 7000, f, 52, 1, 1,
                                QStringLiteral("Calib. Spool Range"));
        AggiungiVarUpload(55, 1, a->GetValFullSpeed(), QStringLiteral("Full Speed"));
        AggiungiVarUpload(90, 1, a->GetValCutOffMode(), QStringLiteral("CutOff Mode"));
    }
    if (v >= 306 && v <= 399)
        AggiungiVarUpload(55, 1, 0, QStringLiteral("Full Speed"));
    if (v >= 510) {
        if (Hart()) {
            SegnalaNonUploadHart(QStringLiteral("Target Fast Exit:"));
            SegnalaNonUploadHart(QStringLiteral("Zero Bleed Cfg:"));
        } else {
            VerificaTestoUpload(m->TTargetFECTInf, 0, 100, 5, f, 269, 1, 100, QStringLiteral("Low Target Fast Exit"));
            VerificaTestoUpload(m->TTargetFECTSup, 0, 100, 95, f, 270, 1, 100, QStringLiteral("High Target Fast Exit"));
            AggiungiVarUpload(271, 1, General::EvCfg2, QStringLiteral("Zero Bleed Cfg"));
            VerificaTestoUpload(FrmEVCfg::instance()->txtZBLTime, 0, 100, 30, f, 272, 1, 100,
                                QStringLiteral("Zero Bleed Time"));
            VerificaTestoUpload(a->TSftCutoffFactor, 0, 100, 50, f, 268, 1, 300, QStringLiteral("Soft CutOff Factor"));
        }
    }
    if (v >= 518) {
        // HART has no command for the input filter: the read-all never fills
        // the box and the write-all never sends it, so on HART it is a value
        // not uploaded, not one to test.
        if (Hart())
            SegnalaNonUploadHart(a->LbInputFilter->text() + QLatin1Char(':'));
        else
            VerificaTestoUpload(a->TNCampFilter, 0, 2500, 0, f, 273, 1, 1, a->LbInputFilter->text());
    }
}

// ---- Table G: calibration data ------------------------------------------------

void PosizioneSensore()
{
    FrmAdvanced* a = FrmAdvanced::instance();
    const QString caption = a->LbSensPosVal->text();
    const bool valido = IsNumericText(caption) && ValSingle(caption) >= 0.0f && ValSingle(caption) <= 2.0f;
    if (g_prova)
        return; // a notice at most: never blocks the calibration
    int32_t valore = 0;
    if (valido)
        valore = IntDaTesto(caption);
    else
        a->LbSensPosVal->setText(QStringLiteral("0"));
    if (valore == 0)
        Avviso(QStringLiteral("Pressure Sensor Position Unknown"));
    AggiungiVarUpload(263, 1, valore, QStringLiteral("Pressure Sensor Position"));
}

void TabellaG(bool f)
{
    frmMain* m = frmMain::instance();
    FrmAdvanced* a = FrmAdvanced::instance();
    const int32_t v = Dsp();
    VerificaTestoUpload(a->TActLImInf, 0, 30000, 2000, f, 62, 1, 1, QStringLiteral("Probe ActLimInf"));
    VerificaTestoUpload(a->TActLimSup, 10, 30000, 5000, f, 63, 1, 1, QStringLiteral("Probe ActLimSup"));
    VerificaTestoUpload(a->TConv4mA, 0, 65535, 12488, f, 64, 1, 1, QStringLiteral("4-20 mA Input Conv4mA"));
    VerificaTestoUpload(a->TConv20mA, 0, 65535, 62064, f, 65, 1, 1, QStringLiteral("4-20 mA Input Conv20mA"));
    VerificaComboUpload(a->CmbProbeType, 0, v >= 434 ? 3 : 2, 1, f, 70, 1, QStringLiteral("Probe Type: NOT VALID"));
    if (Pneumatico()) {
        VerificaTestoUpload(a->TStep0, 1000, 5000, 3800, f, 59, 1, 1, QStringLiteral("Motor Step0"));
        // Measured by the calibration: written when sound, else left alone.
        for (auto [box, var] : {std::pair{a->TStep0N, 60}, std::pair{a->TStep0P, 61}}) {
            const QString t = box->text();
            if (IsNumericText(t)) {
                const float x = ValSingle(t);
                if (x >= 1000.0f && x <= 5000.0f)
                    AggiungiVarUpload(var, 1, static_cast<double>(x), var == 60 ? QStringLiteral("Motor Step0N")
                                                                               : QStringLiteral("Motor Step0P"));
            }
        }
        VerificaTestoUpload(a->TPosIndex, -5000, 5000, 1700, f, 67, 1, 1, QStringLiteral("Motor PosIndex0"));
    } else {
        AggiungiVarUpload(59, 1, static_cast<double>(ValSingle(a->TPVM1min->text())), QStringLiteral("PVM1 min"));
        AggiungiVarUpload(60, 1, static_cast<double>(ValSingle(a->TPVM1max->text())), QStringLiteral("PVM1 max"));
        AggiungiVarUpload(61, 1, static_cast<double>(ValSingle(a->TPVM2min->text())), QStringLiteral("PVM2 min"));
        AggiungiVarUpload(67, 1, static_cast<double>(ValSingle(a->TPVM2max->text())), QStringLiteral("PVM2 max"));
        AggiungiVarUpload(101, 1, a->CmbPropValveType->currentIndex(), QStringLiteral("Prop. Valve Type"));
        AggiungiVarUpload(261, 1, a->CmbCalibType->currentIndex(), QStringLiteral("Calibration Type"));
    }
    AggiungiVarUpload(80, 1, 512 + ((m->Stato & 1) ? 1 : 0), QStringLiteral("Status Word"));

    static const float kDefault[6] = {180, 2050, 4095, 0, 500, 1000};
    static const char* const kCoda[6] = {" Calibration P1 AD Conv", " Calibration P2 AD Conv",
                                         " Calibration P3 AD Conv", " Calibration P1 bar",
                                         " Calibration P2 bar",      " Calibration P3 bar"};
    static const char* const kSensore[3] = {"PI", "PA", "PB"};
    for (int s = 0; s < 3; ++s) {
        const int b = 6 * s;
        for (int j = 0; j < 6; ++j)
            VerificaTestoUpload(a->TCaliPress[static_cast<size_t>(b + j)], 0, 8000, kDefault[j], f, 164 + b + j, 1, 1,
                                QLatin1String(kSensore[s]) + QLatin1String(kCoda[j]));
    }

    if (Hart()) {
        SegnalaNonUploadHart(QStringLiteral("4-20 mA Output Calib.:"));
    } else {
        VerificaTestoUpload(a->TConv4mAOut[0], 0, 4096, 792, f, 182, 1, 1, QStringLiteral("4-20 mA Output Calib. Conv4mA 1"));
        VerificaTestoUpload(a->TConv4mAOut[1], 0, 4096, 792, f, 183, 1, 1, QStringLiteral("4-20 mA Output Calib. Conv4mA 2"));
        VerificaTestoUpload(a->TConv20mAOut[0], 0, 4096, 4011, f, 184, 1, 1,
                            QStringLiteral("4-20 mA Output Calib. Conv20mA 1"));
        VerificaTestoUpload(a->TConv20mAOut[1], 0, 4096, 4011, f, 185, 1, 1,
                            QStringLiteral("4-20 mA Output Calib. Conv20mA 2"));
    }
    if (v >= 410) {
        if (Hart())
            SegnalaNonUploadHart(QStringLiteral("Pressure Sensor Position:"));
        else
            PosizioneSensore();
    }
}

} // namespace

bool VerificaComboUpload(QComboBox* combo, int16_t min, int16_t max, int16_t def, bool force, int32_t NumPar,
                         int16_t Tipo, const QString& label)
{
    Nomina(NumPar, label);
    if (!ComboValido(combo, min, max, def, force, label))
        return false;
    AggiungiVarUpload(NumPar, Tipo, combo->currentIndex(), label);
    return true;
}

bool VerificaTestoUpload(QLineEdit* box, float min, float max, float def, bool force, int32_t NumPar, int16_t Tipo,
                         float scale, const QString& label)
{
    Nomina(NumPar, label);
    const QString text = box->text();
    float x = 0;
    QString suffisso;
    if (!IsNumericText(text)) {
        suffisso = QStringLiteral(" - NOT VALID");
    } else {
        x = ValSingle(text);
        if (!(x >= min && x <= max))
            suffisso = QStringLiteral(" - OUT OF RANGE");
    }
    if (!suffisso.isEmpty()) {
        if (!force) {
            Elenca(label + suffisso);
            return false;
        }
        box->setText(TestoNumero(def));
        x = def;
    }
    AggiungiVarUpload(NumPar, Tipo, static_cast<double>(x * scale), label);
    return true;
}

void SegnalaNonUploadHart(const QString& label)
{
    Avviso(label + QStringLiteral(" Not Uploaded Using Hart"));
}

void VerificaParametriUpload(bool bCompleto, bool bForza)
{
    FrmVfyUpload* dlg = FrmVfyUpload::instance();
    NumUpload = 0;
    UploadCompleto = bCompleto;
    NumParNonCaricati = 0;
    AggiungiVarUpload(kMarcatoreApertura, 1, kMarcatoreApertura, QStringLiteral("Upload start"));
    dlg->ListPar->clear();
    dlg->bUploadEnabled = true;

    const int32_t v = Dsp();
    if (v <= 0) {
        Elenca(QStringLiteral("DSP SW Version Unknown  : Upload Not Possible"));
        dlg->bUploadEnabled = false;
        return;
    }
    if (v <= 305) {
        Elenca(QStringLiteral("DSP SW Old Version   ( < 3.06 )  : Upload Not Possible"));
        dlg->bUploadEnabled = false;
        return;
    }
    if (v <= 399)
        Avviso(QStringLiteral("DSP SW Old Version   ( < 4.00 ) : Verify Approach Factor value"));

    TabellaA(bForza);
    TabellaB(bForza);
    TabellaC(bForza);
    TabellaE(bForza);
    TabellaF(bForza);
    if (bCompleto)
        TabellaG(bForza);
    AggiungiVarUpload(kMarcatoreChiusura, 1, kMarcatoreChiusura, QStringLiteral("Upload end"));
}

QStringList ErroriDatiCalibrazione()
{
    QStringList errori;
    g_prova = &errori;
    try {
        TabellaG(false);
    } catch (...) {
        g_prova = nullptr;
        throw;
    }
    g_prova = nullptr;
    return errori;
}

QString NomeParametro(int32_t var)
{
    // The labels the verification dialog gives the parameters, taken from a
    // pass of the checks that lists and changes nothing.
    static std::map<int32_t, QString> nomi;
    static int32_t versione = -1;
    static int16_t tipo = -1;
    if (versione != General::VersioneDSP || tipo != General::TipoAppli || nomi.empty()) {
        nomi.clear();
        QStringList scarto;
        g_prova = &scarto;
        g_nomi = &nomi;
        try {
            TabellaA(false);
            TabellaB(false);
            TabellaC(false);
            TabellaE(false);
            TabellaF(false);
            TabellaG(false);
        } catch (...) {
        }
        g_prova = nullptr;
        g_nomi = nullptr;
        versione = General::VersioneDSP;
        tipo = General::TipoAppli;
    }
    const auto it = nomi.find(var);
    return it != nomi.end() ? it->second : QString();
}

void AggiungiVarUpload(int32_t NumPar, int16_t Tipo, double value, const QString& nome)
{
    Nomina(NumPar, nome);
    if (g_prova || NumUpload >= kMaxUpload)
        return;
    // The last slot is kept for the closing marker, so that a full list
    // still takes the device out of its upload mode.
    if (NumUpload == kMaxUpload - 1 && NumPar != kMarcatoreChiusura)
        return;
    ElementoUpload& e = ListaUpload[static_cast<size_t>(NumUpload)];
    e = ElementoUpload{};
    e.NumPar = NumPar;
    e.Tipo = Tipo;
    if (Tipo == 3) {
        e.ValoreReale = value;
    } else {
        try {
            e.Valore = RoundTo<int32_t>(value);
        } catch (const ConversionOverflow&) {
            e.Valore = value < 0 ? std::numeric_limits<int32_t>::min() : std::numeric_limits<int32_t>::max();
        }
    }
    NomiUpload[static_cast<size_t>(NumUpload)] = nome;
    ++NumUpload;
}

} // namespace UploadVars
