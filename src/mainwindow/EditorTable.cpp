#include "mainwindow/EditorTable.h"
#include "common/Conversions.h"
#include "common/General.h"
#include "mainwindow/frmMain.h"

#include <QLineEdit>
#include <cmath>

namespace EditorTable {

namespace {

// psi to bar, as the edit dialog converts the pressure limit.
constexpr double kBarPerPsi = 0.06894757;

// One box's fixed settings. Cells that the rules below fill are left at
// their defaults here.
struct Riga {
    QLineEdit* frmMain::*box;
    const char* nome;
    double limInf;
    double limSup;
    double fatMolt;
    double fatSlider;
    const char* formato;
    int32_t numPar;
    int32_t mono; // Stem In variable the MONO option adds
    int16_t hartCmd; // -1 none
    int16_t hartPar;
    bool soloAltaVelocita;
};

// The position tolerances start at 0, as the upload's validation accepts
// them: a value read from the device or a file between 0 and 1 must not be
// one that the editor refuses while the upload sends it.
const Riga kRighe[] = {
    // "STD. SETUP": travel control, tuning
    {&frmMain::TSoftLimInf, "Low Limit", 0, 50, 100, 10, "0.0", 57, 0, 246, 1, false},
    {&frmMain::TSoftLimSup, "High Limit", 50, 100, 100, 10, "0.0", 56, 0, 246, 2, false},
    {&frmMain::TKp2N, "Kp S.In", 0.1, 100, 10, 10, "0.0", 54, 0, 181, 1, false},
    {&frmMain::TKp2P, "Kp S.Out", 0.1, 100, 10, 10, "0.0", 53, 54, 182, 1, false},
    {&frmMain::TSecCorsaN, "Stroke Time In (sec)", 0, 3000, 10, 10, "0.0", 152, 0, 250, 2, false},
    {&frmMain::TSecCorsaP, "Stroke Time Out (sec)", 0, 3000, 10, 10, "0.0", 151, 152, 250, 1, false},
    {&frmMain::TFattVN, "Approach Factor Stem In (0-100)", 0, 100, 1, 1, "0", 150, 0, 251, 2, false},
    {&frmMain::TFattVP, "Approach Factor Stem Out (0-100)", 0, 100, 1, 1, "0", 149, 150, 251, 1, false},
    {&frmMain::TBandaMorta, "Dead Band", 0.05, 20, 100, 20, "0.00", 69, 0, 233, 1, false},
    // "ADV. SETUP": high-speed link only
    {&frmMain::TSogliaRall, "Slow Down Band", 0, 100, 100, 1, "0", 265, 0, -1, 0, true},
    {&frmMain::TSogliaRallCF, "Slow Down Band", 0, 100, 100, 1, "0", 266, 0, -1, 0, true},
    {&frmMain::TFattIntegrale, "Integral Factor", 0, 1000, 1, 1, "0", 262, 0, -1, 0, true},
    {&frmMain::TTargetFECTInf, "Temporary target", 0, 100, 100, 10, "0.0", 269, 0, -1, 0, true},
    {&frmMain::TTargetFECTSup, "Temporary target", 0, 100, 100, 10, "0.0", 270, 0, -1, 0, true},
    // "CFG": input signal (limits by rule), general settings, SD card
    {&frmMain::TInpRangeL, "Input Range Low", 0, 10, 1000, 10, "0.0", 99, 0, 248, 1, false},
    {&frmMain::TInpRangeH, "Input Range Hi", 1, 30, 1000, 10, "0.0", 100, 0, 248, 2, false},
    {&frmMain::TLCDContrast, "LCD Contrast", 1, 100, 1, 1, "0", 98, 0, 229, 1, false},
    // The SD-card frame is hidden on HART; no HART command is ever sent
    // from these two, whatever an earlier editor left in the dialog.
    {&frmMain::TSDPreTrTime, "Pre Trigger Time", 0, 20, 100, 10, "0.0", 187, 0, -1, 0, false},
    {&frmMain::TSDLTime, "Log Time", 0, 1440, 1, 1, "0", 186, 0, -1, 0, false},
    // "FAILS CFG": position excess (times by rule), pressure (limit by
    // rule), power, signal
    {&frmMain::TPosWarnToll, "Warning Position Tolerance", 0, 100, 100, 10, "0.0", 106, 0, 239, 4, false},
    {&frmMain::TPosWarnTime, "Warning Position Time (sec)", 0, 50, 1, 1, "0", 107, 0, 239, 5, false},
    {&frmMain::TPosErrToll, "Error Position Tolerance", 0, 100, 100, 10, "0.0", 86, 0, 239, 2, false},
    {&frmMain::TPosErrTime, "Error Position Time (sec)", 0, 50, 1, 1, "0", 87, 0, 239, 3, false},
    {&frmMain::TPressLimInf, "Pressure Lower Limit", 0, 10, 100, 10, "0.0", 89, 0, 242, 2, false},
    {&frmMain::TPressErrTime, "Pressure Error Time (ms)", 250, 5000, 1, 1, "0", 195, 0, 242, 3, false},
    {&frmMain::TPowerLimInf, "Power Limit (min)", 0, 50, 100, 10, "0.0", 88, 0, 240, 2, false},
    {&frmMain::TPowerLimSup, "Power Limit (max)", 30, 100, 100, 10, "0.0", 252, 0, 240, 3, false},
    {&frmMain::TSerrLimInf, "Signal Error Limit (min)", 0, 10, 1000, 10, "0.0", 82, 0, 241, 2, false},
    {&frmMain::TSerrLimSup, "Signal Error Limit (max)", 15, 30, 1000, 10, "0.0", 83, 0, 241, 3, false},
    {&frmMain::TSerrPos, "Signal Error Actuator Position", 0, 100, 100, 10, "0.0", 84, 0, 241, 4, false},
    {&frmMain::TSerrTime, "Signal Error Time (ms)", 5, 100, 1, 1, "0", 194, 0, 241, 5, false},
};

bool Numero(const QLineEdit* box)
{
    return IsNumericText(box->text());
}

bool TuttiNumeri(std::initializer_list<const QLineEdit*> boxes)
{
    for (const QLineEdit* b : boxes)
        if (!Numero(b))
            return false;
    return true;
}

// Trip index 1 to 4 of a trip-position box, 0 for any other box.
int Trip(const frmMain* m, const QLineEdit* box)
{
    for (int i = 1; i <= 4; ++i)
        if (m->TPosTrip[static_cast<size_t>(i)] == box)
            return i;
    return 0;
}

bool Imperiale(const frmMain* m)
{
    return m->CmbSistemaMisura->currentIndex() == 1;
}

Impostazioni DaRiga(const Riga& r)
{
    Impostazioni e;
    e.nome = QString::fromUtf8(r.nome);
    e.limInf = r.limInf;
    e.limSup = r.limSup;
    e.fatMolt = r.fatMolt;
    e.fatSlider = r.fatSlider;
    e.formato = QString::fromLatin1(r.formato);
    e.numPar = r.numPar;
    e.hartCmd = r.hartCmd;
    e.hartPar = r.hartPar;
    e.soloAltaVelocita = r.soloAltaVelocita;
    return e;
}

Impostazioni PosizioneTrip(int i)
{
    Impostazioni e;
    const QString n = QString::number(i);
    const int32_t modo = General::TripsMode[static_cast<size_t>(i)];
    if (modo == 10 || modo == 11) {
        e.nome = QStringLiteral("Temporary  Target  Position (delta% from Cut Off)") + QChar(13) +
                 QStringLiteral("for Trip ") + n + QStringLiteral(" configured as 'pre-open'");
        e.limSup = 50;
    } else {
        e.nome = QStringLiteral("Target  Position  for  Trip ") + n + QChar(13) +
                 QStringLiteral(" configured as 'Spool'");
        e.limSup = 100;
    }
    e.limInf = 0;
    e.fatMolt = 100;
    e.fatSlider = 10;
    // The slider moves in tenths: its labels and values show them.
    e.formato = QStringLiteral("0.0");
    e.numPar = 75 + i;
    e.hartCmd = 243;
    e.hartPar = static_cast<int16_t>(20 + i);
    return e;
}

} // namespace

double LimitePressioneBar()
{
    return General::TipoAppli == 1 ? 10.0 : 400.0;
}

std::optional<Impostazioni> Per(const QLineEdit* box)
{
    const frmMain* m = frmMain::instance();
    if (!box)
        return std::nullopt;
    if (const int i = Trip(m, box))
        return PosizioneTrip(i);
    const Riga* riga = nullptr;
    for (const Riga& r : kRighe)
        if (m->*r.box == box)
            riga = &r;
    if (!riga)
        return std::nullopt;
    Impostazioni e = DaRiga(*riga);

    if (box == m->TInpRangeH) {
        // The range keeps 1 mA at least between its ends; the other end is
        // read as every typed number is ("2,5" and "2.5" alike).
        e.limSup = 30;
        e.limInf = Numero(m->TInpRangeL) ? ValDouble(m->TInpRangeL->text()) + 1 : 1;
        if (e.limSup - e.limInf < 2)
            e.suggerimento = QStringLiteral("See Input Range L");
    } else if (box == m->TInpRangeL) {
        e.limInf = 0;
        e.limSup = Numero(m->TInpRangeH) ? ValDouble(m->TInpRangeH->text()) - 1 : 10;
        if (e.limSup - e.limInf < 2)
            e.suggerimento = QStringLiteral("See Input Range H");
    } else if (box == m->TPosErrTime || box == m->TPosWarnTime) {
        // Firmware 5.28 keeps the position times in tenths of a second under
        // variables of their own.
        const bool decimi = General::VersioneDSP >= 528;
        const bool errore = box == m->TPosErrTime;
        e.fatMolt = decimi ? 10 : 1;
        e.fatSlider = decimi ? 10 : 1;
        e.formato = decimi ? QStringLiteral("0.0") : QStringLiteral("0");
        e.numPar = decimi ? (errore ? 196 : 197) : (errore ? 87 : 107);
    } else if (box == m->TPressLimInf) {
        e.fatMolt = General::FattorePressione;
        const bool pneumatico = General::TipoAppli == 1;
        if (Imperiale(m)) {
            // In psi, the whole psi that stays within the bar limit the
            // upload's validation applies.
            e.limSup = std::floor(LimitePressioneBar() / kBarPerPsi);
            e.fatSlider = 1;
            e.formato = QStringLiteral("0");
        } else {
            e.limSup = LimitePressioneBar();
            e.fatSlider = pneumatico ? 10 : 1;
            e.formato = pneumatico ? QStringLiteral("0.0") : QStringLiteral("0");
        }
    }

    if (riga->mono != 0 && m->CckTuningMONO->isChecked())
        e.numPar2 = riga->mono;
    return e;
}

std::vector<std::pair<int, int>> LettureHart(const QLineEdit* box)
{
    const frmMain* m = frmMain::instance();
    std::vector<std::pair<int, int>> r;
    auto se = [&r](bool condizione, int cmd, int par = 0) {
        if (condizione)
            r.emplace_back(cmd, par);
    };
    auto senzaScelta = [](const QComboBox* c) { return c->currentIndex() == -1; };

    if (const int i = Trip(m, box)) {
        const auto k = static_cast<size_t>(i);
        se(!Numero(m->TPosTrip[k]) || General::TripsMode[k] == -1 || senzaScelta(m->CmbTripEndMode[k]), 152, i);
    } else if (box == m->TBandaMorta) {
        se(!Numero(m->TBandaMorta), 234);
    } else if (box == m->TFattVN || box == m->TFattVP) {
        se(!TuttiNumeri({m->TFattVP, m->TFattVN}), 205);
    } else if (box == m->TInpRangeL || box == m->TInpRangeH) {
        se(!TuttiNumeri({m->TInpRangeL, m->TInpRangeH}), 192);
    } else if (box == m->TKp2P) {
        se(!TuttiNumeri({m->TKp2P, m->TKp2N}), 188);
    } else if (box == m->TKp2N) {
        se(General::OrigineDati != 2 && !TuttiNumeri({m->TKp2P, m->TKp2N}), 188);
    } else if (box == m->TSecCorsaN || box == m->TSecCorsaP) {
        se(!TuttiNumeri({m->TSecCorsaP, m->TSecCorsaN}), 197);
    } else if (box == m->TPosErrToll || box == m->TPosErrTime || box == m->TPosWarnToll || box == m->TPosWarnTime) {
        se(!TuttiNumeri({m->TPosErrToll, m->TPosErrTime, m->TPosWarnToll, m->TPosWarnTime}) ||
               General::PosErrMode == -1,
           139);
    } else if (box == m->TPowerLimInf || box == m->TPowerLimSup) {
        se(!TuttiNumeri({m->TPowerLimInf, m->TPowerLimSup}) || General::PowerErrMode == -1 ||
               senzaScelta(m->CmbPowerErrEndMode),
           136);
    } else if (box == m->TPressLimInf || box == m->TPressErrTime) {
        const bool numeri = box == m->TPressLimInf ? Numero(m->TPressLimInf)
                                                   : TuttiNumeri({m->TPressLimInf, m->TPressErrTime});
        se(!numeri || General::PressLimMode == -1 || senzaScelta(m->CmbPressErrEndMode), 134);
        // The unit system decides the limit's unit and range.
        se(senzaScelta(m->CmbSistemaMisura), 172);
    } else if (box == m->TSerrLimInf || box == m->TSerrLimSup || box == m->TSerrPos) {
        se(!TuttiNumeri({m->TSerrLimInf, m->TSerrLimSup, m->TSerrPos}) || General::SignErrMode == -1 ||
               senzaScelta(m->CmbSignErrEndMode),
           143);
    } else if (box == m->TSerrTime) {
        se(!TuttiNumeri({m->TSerrLimInf, m->TSerrLimSup, m->TSerrPos, m->TSerrTime}) ||
               General::SignErrMode == -1 || senzaScelta(m->CmbSignErrEndMode),
           143);
    } else if (box == m->TSoftLimInf || box == m->TSoftLimSup) {
        se(!TuttiNumeri({m->TSoftLimInf, m->TSoftLimSup}) || senzaScelta(m->CmbOpzLim[0]) ||
               senzaScelta(m->CmbOpzLim[1]),
           210);
    }
    return r;
}

std::vector<QLineEdit*> Caselle(frmMain* m)
{
    std::vector<QLineEdit*> r;
    for (const Riga& riga : kRighe)
        r.push_back(m->*riga.box);
    for (int i = 1; i <= 4; ++i)
        r.push_back(m->TPosTrip[static_cast<size_t>(i)]);
    return r;
}

} // namespace EditorTable
