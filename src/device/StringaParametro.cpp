/*
 * Turns a parameter-change event into one line of text. The code is cut down to an id, Cerca maps
 * the id to a name, a value formatter and an ending, and StringaParametro joins these, running the
 * formatter on the old and the new value. List formatters read their words from the combo boxes of
 * the main and advanced windows, so the text follows what those boxes hold at the time of the
 * call. A failure on the way is logged and replaces the whole line.
 */
#include "device/StringaParametro.h"

#include "advanced/FrmAdvanced.h"
#include "common/Conversions.h"
#include "common/General.h"
#include "common/Messages.h"
#include "mainwindow/ErrModes.h"
#include "mainwindow/frmMain.h"

#include <QComboBox>
#include <QLocale>
#include <functional>
#include <stdexcept>

namespace {

// A value that a list has no entry for, where the text cannot show "?".
struct ValoreSenzaVoce : std::runtime_error {
    // Thrown by a Lista formatter and caught by the catch-all in StringaParametro, which turns the
    // whole text into "<ERROR>".
    ValoreSenzaVoce() : std::runtime_error("list index") {}
};

using Formato = std::function<QString(int32_t)>;

QString Intero(int32_t v)
{
    return QString::number(v);
}

// Builds a formatter for integers that carry an implied decimal point. With 1 the value is in
// tenths, so 1234 gives 123.4; with 2 it is in hundredths and gives 12.34. Any argument other than
// 1 divides by 100, so a third decimal would need its own divisor. The decimal sign is that of the
// default locale.
Formato Decimi(int decimali)
{
    return [decimali](int32_t v) {
        QLocale loc;
        // Without this, a locale that groups digits would write 12345 tenths as 1,234.5 instead of
        // 1234.5.
        loc.setNumberOptions(QLocale::OmitGroupSeparator);
        return loc.toString(v / (decimali == 1 ? 10.0 : 100.0), 'f', decimali);
    };
}

// Builds a formatter that uses the value as an index into the box's items. Only the pointer is
// captured, so the box must outlive the formatter, and reordering its items changes the event
// text. An index outside the list gives "?" when `protetta` is set and otherwise throws, which
// costs the event its whole text.
Formato Lista(QComboBox* box, bool protetta)
{
    return [box, protetta](int32_t v) {
        if (v >= 0 && v < box->count())
            return box->itemText(v);
        if (protetta)
            return QStringLiteral("?");
        throw ValoreSenzaVoce();
    };
}

// Fixes the other two arguments of TestoErrMode so that it fits the Formato signature.
QString ModoErrore(int32_t v)
{
    return TestoErrMode(v, 0, false);
}

// Only 1 selects the first text; 0 and all other values give the second. The lambda keeps the bare
// pointers, so pass string literals or other text that outlives it.
Formato DueTesti(const char* uno, const char* altro)
{
    return [uno, altro](int32_t v) { return QLatin1String(v == 1 ? uno : altro); };
}

// The factor is a double, so a large count of minutes cannot overflow the 32-bit range; 5 minutes
// go on as 300.0.
QString Durata(int32_t minuti)
{
    return FormatDurata(minuti * 60.0);
}

QString Esadecimale(int32_t v)
{
    return QStringLiteral("0x") + HexWord(v);
}

// Writes the low four bits as flags, bit 0 first, each with a leading space: 5 (binary 0101) gives
// " E nE E nE". Higher bits are ignored.
QString BitTrip(int32_t v)
{
    QString t;
    for (int b = 0; b < 4; ++b)
        t += (v >> b) & 1 ? QStringLiteral(" E") : QStringLiteral(" nE");
    return t;
}

// What Cerca knows about one parameter. The formatter is applied to both values, while the ending
// appears once, as in "5.0 -> 6.0 bar".
struct Voce {
    QString nome;
    Formato formato; // empty: no values part
    QString coda;    // after the second value
};

// Finds the entry for an id. Numbered families are computed first by the range tests, and single
// parameters follow in the switch. The two sets of ids do not overlap; a new case inside a
// family's range would never be reached. Many families accept only even ids, so an odd one such as
// 41 falls through to the default name.
Voce Cerca(int id)
{
    frmMain* m = frmMain::instance();
    FrmAdvanced* a = FrmAdvanced::instance();
    const bool pneumatico = General::TipoAppli == 1;
    const Formato intero = Intero;
    const Formato decimi = Decimi(1);
    const Formato centesimi = Decimi(2);
    const Formato modo = ModoErrore;

    // The X points start at number 2: id 40 gives X2 and id 56 gives X10.
    if (id >= 40 && id <= 56 && id % 2 == 0)
        return {QStringLiteral("Curve Point X%1").arg((id - 40) / 2 + 2), decimi, {}};
    // The Y points start at number 1: id 58 gives 18 / 2 - 8 = 1, and id 78 gives Y11.
    if (id >= 58 && id <= 78 && id % 2 == 0)
        return {QStringLiteral("Curve Point Y%1").arg((id - 40) / 2 - 8), decimi, {}};
    // The empty formatter leaves out the values even when the caller asks for them.
    if (id >= 92 && id <= 102 && id % 2 == 0)
        return {QStringLiteral("Digital Outputs"), {}, {}};
    if (id >= 132 && id <= 135)
        return {QStringLiteral("Trip %1 Fail Mode").arg(id - 131), modo, {}};
    // The box index equals the trip number, 1 to 4, so id 136 reads element 1 and not element 0.
    if (id >= 136 && id <= 139)
        return {QStringLiteral("Trip %1 End Mode").arg(id - 135), Lista(m->CmbTripEndMode[static_cast<size_t>(id - 135)], false), {}};
    if (id >= 140 && id <= 146 && id % 2 == 0)
        return {QStringLiteral("Trip %1 Act. Position").arg((id - 140) / 2 + 1), decimi, {}};
    if (id == 198 || id == 200 || id == 202)
        return {QStringLiteral("DSP Param %1").arg((id - 198) / 2 + 1), intero, {}};
    // Eighteen even ids, six for each prefix: three "Src P" and then three "Trg P". For id 222, k
    // is 9, which gives "PA-", then "Trg P" because 9 % 6 is 3, and number 1 because 9 % 3 is 0:
    // "Cal.Press. PA-Trg P1".
    if (id >= 204 && id <= 238 && id % 2 == 0) {
        const int k = (id - 204) / 2;
        const char* sensore = k < 6 ? "PI-" : k < 12 ? "PA-" : "PB-";
        const char* tipo = k % 6 < 3 ? "Src P" : "Trg P";
        return {QStringLiteral("Cal.Press. ") + QLatin1String(sensore) + QLatin1String(tipo) + QString::number(k % 3 + 1),
                intero, {}};
    }
    switch (id) {
    case 4: return {QStringLiteral("Language"), Lista(m->CmbLanguage, false), {}};
    case 5: return {QStringLiteral("Meas. Units"), Lista(m->CmbSistemaMisura, false), {}};
    case 6: return {QStringLiteral("Service State"), Lista(m->CmbStatoServ, false), {}};
    case 7: return {QStringLiteral("Calibration State"), DueTesti("Calib. OK", "NO CAlib."), {}};
    case 18: return {QStringLiteral("Calibration Type"), Lista(a->CmbCalibType, false), {}};
    case 19: return {QStringLiteral("Probe Constant"), intero, {}};
    case 21: return {QStringLiteral("Probe Type"), Lista(a->CmbProbeType, false), {}};
    case 22: return {QStringLiteral("Probe Valve Type"), Lista(a->CmbPropValveType, false), {}};
    case 23: return {QStringLiteral("Feedback SOV"), DueTesti("Enabled", "Disabled"), {}};
    case 24: return {QStringLiteral("Input Range Low"), decimi, {}};
    case 26: return {QStringLiteral("Input Range High"), decimi, {}};
    case 28: return {QStringLiteral("Full Speed"), {}, {}};
    case 29: return {QStringLiteral("On Mode"), decimi, {}};
    case 30: return {QStringLiteral("Spool SSD"), intero, {}};
    case 31: return {QStringLiteral("CutOff SpCtrl"), intero, {}};
    case 33: return {QStringLiteral("Step M. Range"), decimi, {}};
    case 35: return {QStringLiteral("Kp Out"), decimi, {}};
    case 37: return {QStringLiteral("Kp In"), decimi, {}};
    case 39: return {QStringLiteral("Input Char."), Lista(m->CmbInput, false), {}};
    // The four lists from here to id 85 are the protected ones: an index without an entry shows as
    // "?" and the rest of the text survives.
    case 82: return {QStringLiteral("Travel Ctrl Low"), Lista(m->CmbOpzLim[0], true), {}};
    case 83: return {QStringLiteral("Travel Ctrl High"), Lista(m->CmbOpzLim[1], true), {}};
    case 84: return {QStringLiteral("0 Ctrl Signal"), Lista(m->Cmb0CtrlSignal, true), {}};
    case 85: return {QStringLiteral("0-Position"), Lista(m->Cmb0Position, true), {}};
    case 86: return {QStringLiteral("Low Travel Position"), decimi, {}};
    case 88: return {QStringLiteral("High Travel Position"), decimi, {}};
    case 90: return {QStringLiteral("Analog Output A"), Lista(m->CmbOpzAnalogOut[0], false), {}};
    case 91: return {QStringLiteral("Analog Output B"), Lista(m->CmbOpzAnalogOut[1], false), {}};
    case 104: return {QStringLiteral("Pos.Exc.Err.Mode"), modo, {}};
    case 105: return {QStringLiteral("Pos.Exc.Err.Tolerance"), decimi, {}};
    case 109: return {QStringLiteral("Pos.Exc.Warn.Tolerance"), decimi, {}};
    // The unit depends on the firmware: below 528 the raw value is shown whole, from 528 on it
    // counts tenths, so a raw 25 reads 25 or 2.5. Id 111 follows the same rule and must change
    // with it.
    case 107: return {QStringLiteral("Pos.Exc.Err.Time"), General::VersioneDSP < 528 ? intero : decimi, {}};
    case 111: return {QStringLiteral("Pos.Exc.Warn.Time"), General::VersioneDSP < 528 ? intero : decimi, {}};
    case 113: return {QStringLiteral("Power Fail Mode"), modo, {}};
    case 114: return {QStringLiteral("Power End Mode"), Lista(m->CmbPowerErrEndMode, false), {}};
    case 115: return {QStringLiteral("Power Limit Low"), decimi, {}};
    case 117: return {QStringLiteral("Power Limit High"), decimi, {}};
    case 119: return {QStringLiteral("Press. Fail Mode"), modo, {}};
    case 120: return {QStringLiteral("Press. End Mode"), Lista(m->CmbPressErrEndMode, false), {}};
    // The application type sets the resolution: a raw 250 reads 2.50 bar when TipoAppli is 1 and
    // 25.0 bar otherwise.
    case 121: return {QStringLiteral("Press. Limit"), pneumatico ? centesimi : decimi, QStringLiteral(" bar")};
    case 123: return {QStringLiteral("Signal Fail Mode"), modo, {}};
    case 124: return {QStringLiteral("Signal End Mode"), Lista(m->CmbSignErrEndMode, false), {}};
    case 125: return {QStringLiteral("Sign.Fail Act.Pos."), decimi, {}};
    case 127: return {QStringLiteral("Signal Limit Low"), decimi, {}};
    case 129: return {QStringLiteral("Signal Limit High"), decimi, {}};
    case 131: return {QStringLiteral("Trips ON St."), BitTrip, {}};
    case 148: return {QStringLiteral("Contrast"), intero, {}};
    case 149: return {QStringLiteral("SOV Number"), intero, {}};
    case 150: return {QStringLiteral("Sign.Fail Time"), intero, {}};
    case 152: return {QStringLiteral("Th. 0 Spool"), intero, {}};
    case 154: return {QStringLiteral("EEPROMExt Write Int."), Durata, {}};
    case 156: return {QStringLiteral("SOV Configuration"), Esadecimale, {}};
    // From here to id 178 the same ids carry different names depending on the application type;
    // the value format is the same for both.
    case 158: return {pneumatico ? QStringLiteral("Speed Ini") : QStringLiteral("PWM1_1A"), intero, {}};
    case 160: return {pneumatico ? QStringLiteral("Speed Max") : QStringLiteral("PWM2_1A"), intero, {}};
    case 164: return {pneumatico ? QStringLiteral("Step0") : QStringLiteral("PVM1_Min"), intero, {}};
    case 166: return {pneumatico ? QStringLiteral("Step0N") : QStringLiteral("PVM1_Max"), intero, {}};
    case 168: return {pneumatico ? QStringLiteral("Step0P") : QStringLiteral("PVM2_Min"), intero, {}};
    case 178: return {pneumatico ? QStringLiteral("PosIndex0") : QStringLiteral("PVM2_Max"), intero, {}};
    case 162: return {QStringLiteral("Acc. time"), intero, {}};
    case 170: return {QStringLiteral("ActLimInf"), intero, {}};
    case 172: return {QStringLiteral("ActLimSup"), intero, {}};
    case 174: return {QStringLiteral("Conv20mA"), intero, {}};
    case 176: return {QStringLiteral("Conv4mA"), intero, {}};
    case 180: return {QStringLiteral("Dead Band"), centesimi, {}};
    case 182: return {QStringLiteral("Spool Min Lim."), intero, {}};
    case 184: return {QStringLiteral("Spool Max Lim."), intero, {}};
    case 186: return {QStringLiteral("Cham. Mode"), Lista(a->CmbCamMode, false), {}};
    case 188: return {QStringLiteral("Approach Fact.P"), intero, {}};
    case 190: return {QStringLiteral("Approach Fact.N"), intero, {}};
    case 192: return {QStringLiteral("Stroke Time P"), decimi, QStringLiteral(" sec")};
    case 194: return {QStringLiteral("Stroke Time N"), decimi, QStringLiteral(" sec")};
    case 196: return {QStringLiteral("Probe FB Lev."), intero, {}};
    // Each output takes two ids, four apart from the next output's: 240 and 242 belong to OUT1,
    // 244 and 246 to OUT2.
    case 240:
    case 244: return {QStringLiteral("Cal.Out OUT%1 CONV4mA").arg((id - 240) / 4 + 1), intero, {}};
    case 242:
    case 246: return {QStringLiteral("Cal.Out OUT%1 CONV20mA").arg((id - 242) / 4 + 1), intero, {}};
    case 248: return {QStringLiteral("Part Number (Dev.ID)"), intero, {}};
    case 250: return {QStringLiteral("SD Log Time"), intero, {}};
    case 252: return {QStringLiteral("SD PreTrig. Time"), intero, {}};
    case 254: return {QStringLiteral("Trps Det. Time"), intero, {}};
    case 256: return {QStringLiteral("Probe. Fail Mode"), modo, {}};
    case 257: return {QStringLiteral("Probe Fail End Mode"), Lista(m->CmbProbeErrEndMode, false), {}};
    case 262: return {QStringLiteral("Integral Factor"), intero, {}};
    case 268: return {QStringLiteral("Slow Down Band Normal"), centesimi, {}};
    case 270: return {QStringLiteral("Slow Down Band CutOff"), centesimi, {}};
    case 272: return {QStringLiteral("Friction Fail Mode"), modo, {}};
    case 406: return {QStringLiteral("Press.Err. Time"), intero, {}};
    // An id without an entry still yields a readable line, with its number as the name and plain
    // integers as values.
    default: return {QStringLiteral("Parameter %1").arg(id), intero, {}};
    }
}

} // namespace

QString StringaParametro(int32_t codice, int32_t par1, int32_t par2, bool valori)
{
    // The mark in the upper bits must go before the lookup: 0x1015 becomes 0x015, which is id 21,
    // "Probe Type".
    const int id = codice & 0x0FFF;
    // Tested before the lookup, which would otherwise name it "Parameter 80".
    if (id == 80)
        return QString();
    try {
        const Voce voce = Cerca(id);
        QString testo = (valori ? QStringLiteral("PRM: ") : QStringLiteral("PRM Change: ")) + voce.nome;
        if (valori && voce.formato) {
            // Both values must format: if either one throws, the name already in `testo` is lost
            // too.
            const QString parte = voce.formato(par1) + QStringLiteral(" -> ") + voce.formato(par2) + voce.coda;
            if (!parte.isEmpty())
                testo += QStringLiteral(" : ") + parte;
        }
        return testo;
    } catch (...) {
        // Every exception ends here, so one event that cannot be shown does not stop the caller,
        // which gets a marker text instead.
        AggiornaLog(QStringLiteral("Error in Sub 'StringaParametro'\n4"), true);
        return QStringLiteral("<ERROR>");
    }
}
