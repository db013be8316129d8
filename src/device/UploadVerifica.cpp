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
#include "records/ParametriWX.h"

#include <QComboBox>
#include <QHash>
#include <QLineEdit>
#include <QLocale>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

namespace UploadVars {

namespace {

// While set, the checks only collect the labels of failing values here:
// nothing is listed, appended or rewritten.
QStringList* g_prova = nullptr;
// While set (with g_prova), every check names its variable here.
std::map<int32_t, QString>* g_nomi = nullptr;
// What the shown set lacks: the keys, and the boxes and lists they fill,
// of the values a parameter file did not hold (empty for the device's set).
QSet<QString> g_chiaviMancanti;
QSet<const QObject*> g_controlliMancanti;
// While set, every check notes here the parameter file's keys (without
// " = ") of the values it takes up, written or listed, each with its name;
// g_chiaviControlli names the key of each box and list.
std::map<QString, QString>* g_presi = nullptr;
QHash<const QObject*, QString> g_chiaviControlli;
// While set, the rows that HART never carries are gathered here: every HART
// upload names the same ones, in one line of the check rather than a dozen.
QStringList* g_nonHart = nullptr;
// The keys of the values that failed their check in the pass that notes
// what it takes up: listed as errors, not written.
QSet<QString> g_falliti;

void Fallito(const QString& chiave)
{
    if (g_presi && !chiave.isEmpty())
        g_falliti.insert(chiave);
}

void Fallito(const QObject* controllo)
{
    if (g_presi)
        Fallito(g_chiaviControlli.value(controllo));
}

// A parameter's name: the label of its line without the verdict.
QString NomeDa(const QString& label)
{
    static const QRegularExpression verdetto(QStringLiteral("\\s*:?\\s*(not valid)?\\s*:?\\s*$"),
                                             QRegularExpression::CaseInsensitiveOption);
    QString nome = label;
    nome.remove(verdetto);
    // The advanced window's captions, where its values' lines in the check
    // say otherwise: a name the user can find on the window.
    static const QHash<QString, QString> comeNellaFinestra = {
        {QStringLiteral("Motor Speed Ini"), QStringLiteral("Initial Step Delay")},
        {QStringLiteral("Motor Speed Max"), QStringLiteral("Final Step Delay")},
        {QStringLiteral("Motor Acc. Time"), QStringLiteral("Acceleration Time")},
        {QStringLiteral("Probe ActLimInf"), QStringLiteral("Act. Lim. Inf.")},
        {QStringLiteral("Probe ActLimSup"), QStringLiteral("Act. Lim. Sup.")},
    };
    return comeNellaFinestra.value(nome, nome);
}

void Nomina(int32_t var, const QString& label)
{
    if (!g_nomi)
        return;
    const QString nome = NomeDa(label);
    if (!nome.isEmpty())
        g_nomi->emplace(var, nome);
}

void Avviso(const QString& line);

void Preso(const QString& chiave, const QString& label)
{
    if (g_presi && !chiave.isEmpty())
        g_presi->emplace(chiave, NomeDa(label));
}

void Preso(const QObject* controllo, const QString& label)
{
    if (g_presi)
        Preso(g_chiaviControlli.value(controllo), label);
}

// Notes, for the time it lives, what the checks take up.
struct Presi {
    explicit Presi(std::map<QString, QString>& presi) : prima(g_presi)
    {
        g_presi = &presi;
        if (g_chiaviControlli.isEmpty())
            g_chiaviControlli = ParametriWX::ChiaviDeiControlli();
    }
    ~Presi() { g_presi = prima; }
    Presi(const Presi&) = delete;
    Presi& operator=(const Presi&) = delete;
    std::map<QString, QString>* prima;
};

// A value the shown parameter file did not hold goes nowhere, whatever its
// box shows (empty, "Not Def.", or the curve of before): the device keeps
// its own. Listed once as a notice, which blocks nothing.
void NonNelFile(const QString& label)
{
    Avviso(NomeDa(label) + QStringLiteral(" not in the file: the device keeps its own value"));
}

bool MancaControllo(const QObject* controllo, const QString& label)
{
    Preso(controllo, label);
    if (!g_controlliMancanti.contains(controllo))
        return false;
    NonNelFile(label);
    return true;
}

// Whether the file held every one of the keys; if not, the notice.
bool NelFile(std::initializer_list<const char*> chiavi, const QString& label)
{
    for (const char* k : chiavi)
        Preso(QLatin1String(k), label);
    for (const char* k : chiavi)
        if (g_chiaviMancanti.contains(QLatin1String(k))) {
            NonNelFile(label);
            return false;
        }
    return true;
}

// What the shown set lacks, taken afresh by every pass of the checks.
struct Mancanze {
    Mancanze()
    {
        g_chiaviMancanti = ParametriWX::ChiaviMancanti();
        g_controlliMancanti = ParametriWX::ControlliMancanti();
    }
    ~Mancanze()
    {
        g_chiaviMancanti.clear();
        g_controlliMancanti.clear();
    }
};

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
    if (MancaControllo(box, line))
        return;
    if ((mode < min || mode > max) && force) {
        mode = forzato;
        box->setText(TestoErrMode(mode, kind, true));
    }
    if (mode < min || mode > max) {
        Fallito(box);
        Elenca(line);
    } else
        AggiungiVarUpload(var, 1, mode, line);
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
    bool onStatusMancante = false;
    for (int i = 1; i <= 4; ++i) {
        VerificaModo(General::TripsMode[static_cast<size_t>(i)], 0, 11, 2, m->TxtTripErrMode[static_cast<size_t>(i)], 5,
                     71 + i, f, Trip(i, " Mode"));
        VerificaTestoUpload(m->TPosTrip[static_cast<size_t>(i)], 0, 100, 0, f, 75 + i, 1, 100, Trip(i, " Pos."));
        VerificaComboUpload(m->CmbTripEndMode[static_cast<size_t>(i)], 0, 2, 0, f, 112 + i, 1, Trip(i, " Ack "));
        QComboBox* onStatus = m->CmbTripOnStatus[static_cast<size_t>(i)];
        Preso(onStatus, QStringLiteral("Trips On Status"));
        if (g_controlliMancanti.contains(onStatus))
            onStatusMancante = true;
        else if (!ComboValido(onStatus, 0, 1, 0, f, Trip(i, " On Status :  Not Valid")))
            onStatusElencato = true;
    }
    if (onStatusElencato) {
        // One word holds the four: none of them is written.
        for (int i = 1; i <= 4; ++i)
            Fallito(m->CmbTripOnStatus[static_cast<size_t>(i)]);
        return;
    }
    // One word holds the four: it goes only whole.
    if (onStatusMancante) {
        NonNelFile(QStringLiteral("Trips On Status"));
        return;
    }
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
    if (!NelFile({"PressLimInf"}, QStringLiteral("Pressure Fail - Limit")))
        return;
    const float massimo = Pneumatico() ? 10.0f : 400.0f;
    auto valido = [&] { return m->PressLim >= 0.0f && m->PressLim <= massimo; };
    if (!valido() && f) {
        m->PressLim = Pneumatico() ? 5.0f : 200.0f;
        m->AggiornaVariabiliConUM();
    }
    if (!valido()) {
        Fallito(QStringLiteral("PressLimInf"));
        Elenca(QStringLiteral("Pressure Fail - Limit :  NOT VALID"));
    } else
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
        Fallito(m->TInpRangeL);
        Fallito(m->TInpRangeH);
        Elenca(QStringLiteral("Input Range L and H not Coherent"));
        return;
    }
    AggiungiVarUpload(99, 1, static_cast<double>(l * 1000.0f), QStringLiteral("Input Range L"));
    AggiungiVarUpload(100, 1, static_cast<double>(h * 1000.0f), QStringLiteral("Input Range H"));
}

void CurvaCaratterizzazione()
{
    FrmTable* t = FrmTable::instance();
    // The curve editor keeps its points through a load: the points of a
    // curve line the file lacks are the ones of before, not the file's.
    const bool prima = NelFile({"CrvPoints1"}, QStringLiteral("Char Curve Points 0 to 10"));
    const bool seconda = NelFile({"CrvPoints2"}, QStringLiteral("Char Curve Points 11 to 20"));
    auto nelFile = [&](int k) { return k <= 10 ? prima : seconda; };
    if (!prima && !seconda)
        return;
    std::array<float, 21> punti{};
    for (int k = 0; k <= 20; ++k) {
        if (!nelFile(k))
            continue;
        punti[static_cast<size_t>(k)] = t->GetValPunto(k);
        if (!(punti[static_cast<size_t>(k)] >= 0.0f && punti[static_cast<size_t>(k)] <= 100.0f)) {
            // No point of the curve is written: each line of the file is
            // left out whole.
            if (prima)
                Fallito(QStringLiteral("CrvPoints1"));
            if (seconda)
                Fallito(QStringLiteral("CrvPoints2"));
            Elenca(QStringLiteral("Char Curve not OK"));
            return;
        }
    }
    for (int k = 0; k <= 20; ++k)
        if (nelFile(k))
            AggiungiVarUpload(121 + k, 1, static_cast<double>(punti[static_cast<size_t>(k)] * 100.0f),
                              QStringLiteral("Char Curve Point %1").arg(k));
}

void NumeroEV(bool f)
{
    FrmEVCfg* ev = FrmEVCfg::instance();
    // Without the file's count the forced pass has nothing to correct.
    if (f && !g_controlliMancanti.contains(ev->TxtEvNumber)) {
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
    static const char* const kUscite[3] = {"OpzDigitalOut1", "OpzDigitalOut2", "OpzDigitalOut3"};
    for (int k = 0; k < 3; ++k)
        if (NelFile({kUscite[k]}, QStringLiteral("Digital Output %1").arg(k + 1)))
            AggiungiVarUpload(108 + k, 2, General::OpzDigitalOut[static_cast<size_t>(k)],
                              QStringLiteral("Digital Output %1").arg(k + 1));
    NumeroEV(f);
}

// ---- Table F: advanced settings -----------------------------------------------

// The two step delays bound each other, 14 <= final <= initial <= 100: a
// pair that does not is written neither way, as an incoherent input range.
void StepDelay(bool f)
{
    FrmAdvanced* a = FrmAdvanced::instance();
    const int16_t prima = NumUpload;
    const bool okIni = VerificaTestoUpload(a->TStepIniziale, 14, 100, 30, f, 161, 1, 1, QStringLiteral("Motor Speed Ini"));
    const bool okMax = VerificaTestoUpload(a->TStepRegime, 14, 100, 14, f, 162, 1, 1, QStringLiteral("Motor Speed Max"));
    if (!okIni || !okMax || StepDelayCoerenti())
        return;
    if (!g_prova)
        NumUpload = prima;
    Fallito(a->TStepIniziale);
    Fallito(a->TStepRegime);
    Elenca(QStringLiteral("Initial and Final Step Delay not Coherent"));
}

void TabellaF(bool f)
{
    frmMain* m = frmMain::instance();
    FrmAdvanced* a = FrmAdvanced::instance();
    const int32_t v = Dsp();
    if (Pneumatico()) {
        VerificaTestoUpload(a->T0Geom, 0, 6000, 3500, f, 144, 1, 1, QStringLiteral("Th. 0 Spool"));
        VerificaTestoUpload(a->TMinSpola, -4200, 0, -3100, f, 148, 1, 1, QStringLiteral("Spool Min Limit"));
        VerificaTestoUpload(a->TMaxSpola, 0, 4200, 3100, f, 146, 1, 1, QStringLiteral("Spool Max Limit"));
        StepDelay(f);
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
    if (v <= 420 && NelFile({"FeedBackEV"}, QStringLiteral("SOV Feedback Control")))
        AggiungiVarUpload(260, 1, ValoreSpunta(a->CkFeedBackEV), QStringLiteral("SOV Feedback Control"));
    if (NelFile({"OpzSSDSpool"}, QStringLiteral("Spool SSD Cfg")))
        AggiungiVarUpload(191, 1, General::OpzSSDSpool, QStringLiteral("Spool SSD Cfg"));
    if (NelFile({"OpzSafetySd"}, QStringLiteral("Safety Shut Down Cfg")))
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
        // A hydraulic file of an older version has no calibrated spool
        // range: the device keeps its own calibration.
        VerificaTestoUpload(a->TSpoolRangeCali, 0, 10000, 7000, f, 52, 1, 1, QStringLiteral("Calib. Spool Range"));
        if (NelFile({"FullSpeed"}, QStringLiteral("Full Speed")))
            AggiungiVarUpload(55, 1, a->GetValFullSpeed(), QStringLiteral("Full Speed"));
        if (NelFile({"CutOffSPCtrl"}, QStringLiteral("CutOff Mode")))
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
            if (NelFile({"EvCfg2"}, QStringLiteral("Zero Bleed Cfg")))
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
    if (!NelFile({"PSensPos"}, QStringLiteral("Pressure Sensor Position")))
        return;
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
            if (MancaControllo(box, var == 60 ? QStringLiteral("Motor Step0N") : QStringLiteral("Motor Step0P")))
                continue;
            const QString t = box->text();
            if (IsNumericText(t)) {
                const float x = ValSingle(t);
                if (x >= 1000.0f && x <= 5000.0f) {
                    AggiungiVarUpload(var, 1, static_cast<double>(x), var == 60 ? QStringLiteral("Motor Step0N")
                                                                               : QStringLiteral("Motor Step0P"));
                    continue;
                }
            }
            Fallito(box); // left alone: the ending says it was not written
        }
        VerificaTestoUpload(a->TPosIndex, -5000, 5000, 1700, f, 67, 1, 1, QStringLiteral("Motor PosIndex0"));
    } else {
        const std::pair<QLineEdit*, int32_t> pvm[] = {{a->TPVM1min, 59}, {a->TPVM1max, 60}, {a->TPVM2min, 61},
                                                       {a->TPVM2max, 67}};
        static const char* const kPvm[] = {"PVM1 min", "PVM1 max", "PVM2 min", "PVM2 max"};
        for (size_t i = 0; i < 4; ++i)
            if (!MancaControllo(pvm[i].first, QLatin1String(kPvm[i])))
                AggiungiVarUpload(pvm[i].second, 1, static_cast<double>(ValSingle(pvm[i].first->text())),
                                  QLatin1String(kPvm[i]));
        if (!MancaControllo(a->CmbPropValveType, QStringLiteral("Prop. Valve Type")))
            AggiungiVarUpload(101, 1, a->CmbPropValveType->currentIndex(), QStringLiteral("Prop. Valve Type"));
        if (!MancaControllo(a->CmbCalibType, QStringLiteral("Calibration Type")))
            AggiungiVarUpload(261, 1, a->CmbCalibType->currentIndex(), QStringLiteral("Calibration Type"));
    }
    if (NelFile({"Stato"}, QStringLiteral("Status Word")))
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

// ---- What the HART write-all carries ----------------------------------------------

// The writes of the HART write-all that carry parameter values, in its order
// (the calibration data apart); each carries all its values or none.
const std::vector<std::pair<int, int>>& ScrittureHart()
{
    static const std::vector<std::pair<int, int>> scritture = [] {
        std::vector<std::pair<int, int>> w = {{171, 0}, {173, 0}, {176, 0}, {189, 0}, {149, 0}, {242, 0}};
        for (int n = 1; n <= 4; ++n)
            w.emplace_back(243, n);
        for (int c : {247, 223, 203, 227, 245, 166, 220})
            w.emplace_back(c, 0);
        for (int k = 0; k <= 20; ++k)
            w.emplace_back(225, k);
        for (int c : {240, 241, 248, 239, 181, 182, 246, 233, 231, 250, 251, 252, 199})
            w.emplace_back(c, 0);
        return w;
    }();
    return scritture;
}

const std::vector<std::pair<int, int>>& ScrittureCalibrazioneHart()
{
    static const std::vector<std::pair<int, int>> scritture = {{131, 0}, {153, 0}, {144, 0}, {163, 0}, {186, 0},
                                                               {137, 1}, {137, 2}, {137, 3}, {175, 0}};
    return scritture;
}

// How the check names a write that does not go up whole.
QString NomeScritturaHart(int command, int parameter)
{
    switch (command) {
    case 171: return QStringLiteral("Meas. Units");
    case 173: return QStringLiteral("Language");
    case 176: return QStringLiteral("EV Number");
    case 189: return QStringLiteral("SOV Configuration");
    case 149: return QStringLiteral("Part Number");
    case 242: return QStringLiteral("Pressure Fail (mode, ack, limit, time)");
    case 243: return QStringLiteral("Trip %1 (mode, ack, position)").arg(parameter);
    case 247: return QStringLiteral("TRAVEL CONTROL - 0 Ctrl Signal and 0-Position");
    case 223: return QStringLiteral("Input Char");
    case 203: return QStringLiteral("Initial and Final Step Delay, Acceleration Time");
    case 227: return QStringLiteral("Trips On Status");
    case 245: return QStringLiteral("ANALOG OUTPUTS");
    case 166: return QStringLiteral("Digital Outputs");
    case 220: return QStringLiteral("Probe FB Lev. and Param 1 to 3");
    case 225: return QStringLiteral("Char Curve Point %1").arg(parameter);
    case 240: return QStringLiteral("Power Fail (mode, ack, limits)");
    case 241: return QStringLiteral("Signal Fail (mode, ack, limits, position, time)");
    case 248: return QStringLiteral("Input Range L and H");
    case 239: return QStringLiteral("Position Excess Fail (mode, tolerances, times)");
    case 181: return QStringLiteral("Kp Stem In");
    case 182: return QStringLiteral("Kp Stem Out");
    case 246: return QStringLiteral("Travel Control (options, values)");
    case 233: return QStringLiteral("Dead Band");
    case 231: return QStringLiteral("Th. 0 Spool");
    case 250: return QStringLiteral("Stroke Time");
    case 251: return QStringLiteral("Approach Factor");
    case 252: return QStringLiteral("Spool Min and Max Limit");
    case 199: return QStringLiteral("Cham. Mode");
    default: return QStringLiteral("Calibration Data");
    }
}

// The write-all's requests that go out on this system type.
bool ScritturaHartInviata(int command)
{
    switch (command) {
    case 203: case 231: case 252: return Pneumatico();
    case 153: return General::TipoAppli == 2;
    case 175: return (frmMain::instance()->Stato & 1) != 0;
    default: return true;
    }
}

// HART notices for the writes the file does not fill whole.
void ScrittureHartIncomplete(bool completo)
{
    for (const auto& [c, p] : ScrittureHart())
        if (ScritturaHartInviata(c) && !ScritturaHartNelFile(c, p, g_chiaviMancanti))
            SegnalaNonUploadHart(NomeScritturaHart(c, p) + QStringLiteral(", not all in the file:"));
    if (completo && !CalibrazioneHartNelFile(g_chiaviMancanti))
        SegnalaNonUploadHart(QStringLiteral("Calibration Data, not all in the file (the device keeps its own):"));
}

// ---- What of the file the high-speed upload does not write ---------------------

// The names of the file's parameters that no check of the upload takes up.
QString NomeFuoriDalleTabelle(const QString& chiave)
{
    static const std::map<QString, QString> nomi = {
        {QStringLiteral("Contrasto"), QStringLiteral("LCD Contrast")},
        {QStringLiteral("PartNumber"), QStringLiteral("Part Number")},
        {QStringLiteral("Probe2mm.TrgP2"), QStringLiteral("Probe Const")},
        {QStringLiteral("Param1"), QStringLiteral("Param 1")},
        {QStringLiteral("Param2"), QStringLiteral("Param 2")},
        {QStringLiteral("Param3"), QStringLiteral("Param 3")},
        {QStringLiteral("TPV1_1A"), QStringLiteral("Valve 1 PWM 1A")},
        {QStringLiteral("TPV2_1A"), QStringLiteral("Valve 2 PWM 1A")},
        {QStringLiteral("FrictionErrMode"), QStringLiteral("Friction Fail Mode")},
        {QStringLiteral("OnMode"), QStringLiteral("'On' Status")},
        {QStringLiteral("FullSpeed"), QStringLiteral("Full Speed")},
        {QStringLiteral("CutOffSPCtrl"), QStringLiteral("CutOff Mode")},
        {QStringLiteral("SpoolRange"), QStringLiteral("Calib. Spool Range")},
        {QStringLiteral("SignErrTime"), QStringLiteral("Signal Fail Time")},
        {QStringLiteral("PressErrTime"), QStringLiteral("Pressure Error Time")},
        {QStringLiteral("FeedBackEV"), QStringLiteral("SOV Feedback Control")},
    };
    const auto it = nomi.find(chiave);
    return it != nomi.end() ? it->second : chiave;
}

const QString kSoloCalibrazione = QStringLiteral("only 'Upload Param+CalibData' writes it");
const QString kNessunUpload = QStringLiteral("no upload writes it");
const QString kNonHart = QStringLiteral("not written over HART");
const QString kNonValido = QStringLiteral("not valid, not written");

// The keys that the checks of `tabelle` take up, each with its name, from a
// pass that lists, appends and changes nothing.
std::map<QString, QString> PresiDa(const std::function<void()>& tabelle)
{
    std::map<QString, QString> presi;
    QStringList scarto;
    const QSet<QString> falliti = g_falliti;
    g_prova = &scarto;
    try {
        const Presi nota(presi);
        tabelle();
    } catch (...) {
        g_prova = nullptr;
        g_falliti = falliti;
        throw;
    }
    g_prova = nullptr;
    g_falliti = falliti;
    return presi;
}

// The file's keys that the HART write-all carries this time.
QSet<QString> ScrittiHart(bool completo)
{
    QSet<QString> chiavi;
    auto aggiungi = [&](int c, int p) {
        if (!ScritturaHartInviata(c) || !ScritturaHartNelFile(c, p, g_chiaviMancanti))
            return;
        if (c == 203 && Pneumatico() && !StepDelayCoerenti())
            return; // the write-all leaves an incoherent pair out
        for (const QString& k : ChiaviScritturaHart(c, p))
            chiavi.insert(k);
    };
    for (const auto& [c, p] : ScrittureHart())
        aggiungi(c, p);
    if (completo && CalibrazioneHartNelFile(g_chiaviMancanti))
        for (const auto& [c, p] : ScrittureCalibrazioneHart())
            aggiungi(c, p);
    return chiavi;
}

QString Confronto(const NonCaricato& n, const QString& dispositivo)
{
    return QStringLiteral("%1 (%2): the device keeps %3, the file holds %4")
        .arg(n.nome, n.perche, ParametriWX::TestoValore(n.chiave, dispositivo),
             ParametriWX::TestoValore(n.chiave, n.valoreFile));
}

// The values of a file shown, after the checks took up theirs (`presi`):
// those this upload writes are kept to be compared after it; those it does
// not write (the probe constant and LCD contrast, which no upload writes;
// over HART also what the write-all does not carry; without the calibration
// data theirs) are listed as notices where the device holds another value
// or one not known. A plain upload leaves the calibration to the device by
// the user's choice: one line says so. The part number is the device's
// identity, never the file's to give.
void ElencaNonCaricati(bool completo, const std::map<QString, QString>& presi)
{
    const QStringList nelFile = ParametriWX::ChiaviNelFile();
    if (nelFile.isEmpty())
        return;
    const std::map<QString, QString> calibrazione = PresiDa([] { TabellaG(false); });
    // Over HART: what the write-all carries, and the names the checks of
    // the high-speed link give the rest; a row that a HART notice stands
    // for is not listed again.
    QSet<QString> scrittiHart;
    QSet<QString> conCalibrazioneHart; // what only 'Upload Param+CalibData' carries over HART
    std::map<QString, QString> presiVeloce;
    if (Hart()) {
        scrittiHart = ScrittiHart(completo);
        conCalibrazioneHart = ScrittiHart(true) - ScrittiHart(false);
        const int16_t mcom = General::MCom;
        General::MCom = 0;
        try {
            presiVeloce = PresiDa([] {
                TabellaA(false);
                TabellaB(false);
                TabellaC(false);
                TabellaE(false);
                TabellaF(false);
            });
        } catch (...) {
            General::MCom = mcom;
            throw;
        }
        General::MCom = mcom;
    }
    bool calibrazioneDiversa = false;
    for (const QString& k : nelFile) {
        // The status word is the device's state; an upload writes at most
        // its calibration bit, with the calibration data.
        if (k == QLatin1String("Stato") || k == QLatin1String("PartNumber"))
            continue;
        NonCaricato n;
        n.chiave = k;
        n.valoreFile = ParametriWX::ValoreMostrato(k);
        if (ParametriWX::SenzaValore(k, n.valoreFile))
            continue; // emptied since the load: nothing of the file to write
        const auto cal = calibrazione.find(k);
        n.calibrazione = cal != calibrazione.end();
        const auto preso = presi.find(k);
        const auto veloce = presiVeloce.find(k);
        n.nome = preso != presi.end()         ? preso->second
                 : n.calibrazione             ? cal->second
                 : veloce != presiVeloce.end() ? veloce->second
                                               : NomeFuoriDalleTabelle(k);
        n.valoreDispositivo = General::ValoriDispositivo.value(k);
        const bool fallito = g_falliti.contains(k);
        const bool scritto = !fallito && (Hart() ? scrittiHart.contains(k) : preso != presi.end());
        if (scritto) {
            ScrittiDelFile.push_back(n);
            continue;
        }
        n.perche = fallito                                   ? kNonValido
                   : (n.calibrazione || conCalibrazioneHart.contains(k)) && !completo ? kSoloCalibrazione
                   : Hart() && (n.calibrazione || veloce != presiVeloce.end() || preso != presi.end()) ? kNonHart
                                                             : kNessunUpload;
        const bool noto = !n.valoreDispositivo.isEmpty();
        n.elencato = !noto || !ParametriWX::StessoValore(k, n.valoreDispositivo, n.valoreFile);
        NonCaricatiDelFile.push_back(n);
        if (!n.elencato || fallito)
            continue; // the same value, or an error line says it already
        if (n.calibrazione && !completo) {
            calibrazioneDiversa = true;
            continue;
        }
        if (Hart() && veloce != presiVeloce.end() && preso == presi.end())
            continue; // its "Not Uploaded Using Hart" line says it
        if (noto)
            Avviso(QStringLiteral("%1 not uploaded (%2): the device keeps %3, the file holds %4")
                       .arg(n.nome, n.perche, ParametriWX::TestoValore(k, n.valoreDispositivo),
                            ParametriWX::TestoValore(k, n.valoreFile)));
        else
            Avviso(QStringLiteral("%1 not uploaded (%2): the device keeps its own value").arg(n.nome, n.perche));
    }
    if (calibrazioneDiversa)
        Avviso(QStringLiteral("Calibration data not uploaded (only 'Upload Param+CalibData' writes them): the device "
                              "keeps its own calibration"));
}

// Whether the device holds `scritto`, read back as `letto`: a number in the
// resolution the device keeps (the decimals of what it answered), anything
// else as the file compares it.
bool TieneIlValore(const QString& chiave, const QString& scritto, const QString& letto)
{
    if (ParametriWX::StessoValore(chiave, letto, scritto))
        return true;
    const QString l = letto.trimmed();
    const QString w = scritto.trimmed();
    if (!IsNumericText(l) || !IsNumericText(w))
        return false;
    const qsizetype punto = l.indexOf(QLatin1Char('.'));
    const int decimali = punto < 0 ? 0 : static_cast<int>(l.size() - punto - 1);
    const double passo = std::pow(10.0, -decimali);
    return std::abs(ValDouble(l) - ValDouble(w)) <= passo / 2 + passo * 1e-6;
}

} // namespace

bool StepDelayCoerenti()
{
    FrmAdvanced* a = FrmAdvanced::instance();
    const QString ini = a->TStepIniziale->text();
    const QString max = a->TStepRegime->text();
    if (!IsNumericText(ini) || !IsNumericText(max))
        return true; // each box's own check speaks for it
    const float i = ValSingle(ini);
    const float f = ValSingle(max);
    return 14.0f <= f && f <= i && i <= 100.0f;
}

QStringList RimastiIndietro(bool riletti, const QSet<QString>& nonRiletti)
{
    QStringList righe;
    QStringList calibrazione;
    bool calibrazioneIgnota = false;
    for (const NonCaricato& n : NonCaricatiDelFile) {
        const QString ora = ParametriWX::ValoreMostrato(n.chiave);
        QString riga;
        // Nothing wrote it: a box that still shows the file's value was not
        // read back, and the device holds what it held before.
        const bool riletto = riletti && !nonRiletti.contains(n.nome);
        const bool letto = riletto && !ParametriWX::SenzaValore(n.chiave, ora) &&
                           !ParametriWX::StessoValore(n.chiave, ora, n.valoreFile);
        if (letto) {
            riga = Confronto(n, ora);
        } else if (riletto && n.valoreDispositivo.isEmpty() && !ParametriWX::SenzaValore(n.chiave, ora)) {
            continue; // read back as the file holds it, as far as can be told
        } else if (!n.elencato) {
            continue; // the device held the file's value before
        } else if (!n.valoreDispositivo.isEmpty()) {
            riga = Confronto(n, n.valoreDispositivo);
        } else if (n.calibrazione && n.perche == kSoloCalibrazione) {
            calibrazioneIgnota = true;
        } else {
            riga = QStringLiteral("%1 (%2): the device keeps its own, the file holds %3")
                       .arg(n.nome, n.perche, ParametriWX::TestoValore(n.chiave, n.valoreFile));
        }
        if (riga.isEmpty())
            continue;
        (n.calibrazione && n.perche == kSoloCalibrazione ? calibrazione : righe) << riga;
    }
    // A plain upload leaves the calibration to the device: its values are
    // named after the rest, under one line that says why.
    if (!calibrazione.isEmpty() || calibrazioneIgnota) {
        righe << QStringLiteral("The device keeps its own calibration (only 'Upload Param+CalibData' writes it):");
        for (QString c : calibrazione)
            righe << QStringLiteral("  ") + c.remove(QStringLiteral(" (") + kSoloCalibrazione + QLatin1Char(')'));
        if (calibrazione.isEmpty())
            righe.back().chop(1);
    }
    return righe;
}

QStringList ScrittiDiversi(const QSet<QString>& nonRiletti)
{
    QStringList righe;
    for (const NonCaricato& n : ScrittiDelFile) {
        if (nonRiletti.contains(n.nome))
            continue; // its box still shows the value sent
        const QString ora = ParametriWX::ValoreMostrato(n.chiave);
        if (ParametriWX::SenzaValore(n.chiave, ora))
            continue; // not read back: nothing to tell
        if (!TieneIlValore(n.chiave, n.valoreFile, ora))
            righe << QStringLiteral("%1: written %2, the device holds %3")
                         .arg(n.nome, ParametriWX::TestoValore(n.chiave, n.valoreFile),
                              ParametriWX::TestoValore(n.chiave, ora));
    }
    return righe;
}

QString TestoFineUpload(const QStringList& diversi, const QStringList& rimasti)
{
    QStringList parti;
    if (!diversi.isEmpty())
        parti << QStringLiteral("The device does not hold these values the upload wrote:\n") +
                     diversi.join(QLatin1Char('\n'));
    if (!rimasti.isEmpty())
        parti << QStringLiteral("The upload did not write these values of the file; the device kept its own:\n") +
                     rimasti.join(QLatin1Char('\n'));
    return parti.join(QStringLiteral("\n\n"));
}

QStringList ChiaviScritturaHart(int command, int parameter)
{
    const bool pneumatico = General::TipoAppli == 1;
    switch (command) {
    case 171: return {QStringLiteral("SistemaMisura")};
    case 173: return {QStringLiteral("Linguaggio")};
    case 176: return {QStringLiteral("NumEV")};
    case 189: return {QStringLiteral("OpzSafetySd"), QStringLiteral("FeedBackEV")};
    case 149: return {QStringLiteral("PartNumber")};
    case 242:
        return {QStringLiteral("PressLimMode"), QStringLiteral("PressEndMode"), QStringLiteral("PressLimInf"),
                QStringLiteral("PressErrTime")};
    case 243:
        return {QStringLiteral("TripsMode%1").arg(parameter), QStringLiteral("Trip%1EndMode").arg(parameter),
                QStringLiteral("TripsPos%1").arg(parameter)};
    case 247: return {QStringLiteral("Mode4mA"), QStringLiteral("ModePos")};
    case 223: return {QStringLiteral("InputMode")};
    case 203:
        if (pneumatico)
            return {QStringLiteral("SpeedIni"), QStringLiteral("SpeedMax"), QStringLiteral("AccTime")};
        return {QStringLiteral("TPV1_1A"), QStringLiteral("TPV2_1A")};
    case 227:
        return {QStringLiteral("TripOnStatus1"), QStringLiteral("TripOnStatus2"), QStringLiteral("TripOnStatus3"),
                QStringLiteral("TripOnStatus4")};
    case 245: return {QStringLiteral("OpzAnalogOut1"), QStringLiteral("OpzAnalogOut2")};
    case 166: return {QStringLiteral("OpzDigitalOut1"), QStringLiteral("OpzDigitalOut2"), QStringLiteral("OpzDigitalOut3")};
    case 220:
        return {QStringLiteral("ProbeFBLev"), QStringLiteral("Param1"), QStringLiteral("Param2"), QStringLiteral("Param3")};
    case 225: return {parameter <= 10 ? QStringLiteral("CrvPoints1") : QStringLiteral("CrvPoints2")};
    case 240:
        return {QStringLiteral("PowerErrMode"), QStringLiteral("PowerEndMode"), QStringLiteral("PowerLimInf"),
                QStringLiteral("PowerLimSup")};
    case 241:
        return {QStringLiteral("SignErrMode"), QStringLiteral("SignEndMode"), QStringLiteral("SignLimInf"),
                QStringLiteral("SignLimSup"), QStringLiteral("SignErrPos"), QStringLiteral("SignErrTime")};
    case 248: return {QStringLiteral("mA2Perc.SrcP1"), QStringLiteral("mA2Perc.SrcP2")};
    case 239:
        return {QStringLiteral("PosErrMode"), QStringLiteral("PosPercErrToll"), QStringLiteral("PosTimeErrMax"),
                QStringLiteral("PosPercWarnToll"), QStringLiteral("PosTimeWarnMax")};
    case 181: return {QStringLiteral("Kp2N")};
    case 182: return {QStringLiteral("Kp2P")};
    case 246:
        return {QStringLiteral("OpzLimInf"), QStringLiteral("OpzLimSup"), QStringLiteral("SoftLimInf"),
                QStringLiteral("SoftLimSup")};
    case 233: return {QStringLiteral("BandaMorta")};
    case 231: return {QStringLiteral("0Geom")};
    case 250: return {QStringLiteral("SecCorsaP"), QStringLiteral("SecCorsaN")};
    case 251: return {QStringLiteral("FattVP"), QStringLiteral("FattVN")};
    case 252: return {QStringLiteral("MinSpool"), QStringLiteral("MaxSpool")};
    case 199: return {QStringLiteral("ChamMode")};
    case 131: {
        QStringList k = {QStringLiteral("ProbeType"), QStringLiteral("Probe2mm.TrgP2")};
        if (!pneumatico)
            k << QStringLiteral("CalibType");
        return k;
    }
    case 153: return {QStringLiteral("PropValveType")};
    case 144: return {QStringLiteral("ActLimInf"), QStringLiteral("ActLimSup")};
    case 163: return {QStringLiteral("Conv2mA.SrcP1"), QStringLiteral("Conv2mA.SrcP2")};
    case 186:
        if (pneumatico)
            return {QStringLiteral("Step0"), QStringLiteral("Step0N"), QStringLiteral("Step0P"),
                    QStringLiteral("PosIndex0")};
        return {QStringLiteral("TPVM1min"), QStringLiteral("TPVM1max"), QStringLiteral("TPVM2min"),
                QStringLiteral("TPVM2max")};
    case 137: {
        static const char* const sensori[] = {"Conv2BarPI.", "Conv2BarPA.", "Conv2BarPB."};
        if (parameter < 1 || parameter > 3)
            return {};
        QStringList k;
        for (const char* punto : {"SrcP1", "SrcP2", "SrcP3", "TrgP1", "TrgP2", "TrgP3"})
            k << QLatin1String(sensori[parameter - 1]) + QLatin1String(punto);
        return k;
    }
    case 175: return {QStringLiteral("Stato")};
    default: return {};
    }
}

bool ScritturaHartNelFile(int command, int parameter, const QSet<QString>& mancanti)
{
    const QStringList chiavi = ChiaviScritturaHart(command, parameter);
    return std::none_of(chiavi.cbegin(), chiavi.cend(), [&](const QString& k) { return mancanti.contains(k); });
}

bool CalibrazioneHartNelFile(const QSet<QString>& mancanti)
{
    const auto& w = ScrittureCalibrazioneHart();
    return std::all_of(w.cbegin(), w.cend(), [&](const std::pair<int, int>& s) {
        return !ScritturaHartInviata(s.first) || ScritturaHartNelFile(s.first, s.second, mancanti);
    });
}

bool VerificaComboUpload(QComboBox* combo, int16_t min, int16_t max, int16_t def, bool force, int32_t NumPar,
                         int16_t Tipo, const QString& label)
{
    Nomina(NumPar, label);
    if (MancaControllo(combo, label))
        return false;
    if (!ComboValido(combo, min, max, def, force, label)) {
        Fallito(combo);
        return false;
    }
    AggiungiVarUpload(NumPar, Tipo, combo->currentIndex(), label);
    return true;
}

bool VerificaTestoUpload(QLineEdit* box, float min, float max, float def, bool force, int32_t NumPar, int16_t Tipo,
                         float scale, const QString& label)
{
    Nomina(NumPar, label);
    if (MancaControllo(box, label))
        return false;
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
            Fallito(box);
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
    if (g_nonHart && !g_prova) {
        g_nonHart->append(label);
        return;
    }
    Avviso(label + QStringLiteral(" Not Uploaded Using Hart"));
}

void VerificaParametriUpload(bool bCompleto, bool bForza)
{
    FrmVfyUpload* dlg = FrmVfyUpload::instance();
    const Mancanze mancanze;
    NonCaricatiDelFile.clear();
    ScrittiDelFile.clear();
    g_falliti.clear();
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

    std::map<QString, QString> presi;
    QStringList nonHart;
    {
        const Presi nota(presi);
        g_nonHart = &nonHart;
        try {
            TabellaA(bForza);
            TabellaB(bForza);
            TabellaC(bForza);
            TabellaE(bForza);
            TabellaF(bForza);
            if (bCompleto)
                TabellaG(bForza);
        } catch (...) {
            g_nonHart = nullptr;
            throw;
        }
        g_nonHart = nullptr;
    }
    if (!nonHart.isEmpty()) {
        for (QString& r : nonHart)
            if (r.endsWith(QLatin1Char(':')))
                r.chop(1);
        SegnalaNonUploadHart(nonHart.join(QStringLiteral(", ")) + QLatin1Char(':'));
    }
    if (Hart())
        ScrittureHartIncomplete(bCompleto);
    ElencaNonCaricati(bCompleto, presi);
    g_falliti.clear();
    AggiungiVarUpload(kMarcatoreChiusura, 1, kMarcatoreChiusura, QStringLiteral("Upload end"));
}

QStringList ErroriDatiCalibrazione()
{
    QStringList errori;
    const Mancanze mancanze;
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
