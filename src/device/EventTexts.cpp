/*
 * Keeps the event texts in one table indexed by code and builds the line shown for an event.
 * InitNomiEventi must run first, since until then the table holds empty strings. TestoEvento looks
 * a code up, and StringaErrore puts the "E" number in front of the result.
 */
#include "device/EventTexts.h"

#include "common/General.h"
#include "mainwindow/frmMain.h"

namespace DataDef {

void InitNomiEventi()
{
    static const char* const kErrori[48] = {
        "No Errors", "Trip 1", "Trip 2", "Trip 3", "Trip 4", "Pressure Error",
        "Low Signal Limit Error", "High Signal Limit Error", "Position Excess Error",
        "Position Excess Warning", "Probe Error", "Low Power Limit Error", "Hard Limits Error",
        "DSP Timeout", "Watch Dog Error", "High Power Limit Error", "Error On SOV 1",
        "Error On SOV 2", "Error On SOV 3", "DSP Restart", "Calibration Erased", "EEPROM0 Error",
        "EEPROM1 Error", "HC12 Restart", "EEPROMEXT0 Error", "EEPROMEXT1 Error",
        "Probe Out Of Range", "", "Not Calibrated", "Not In Service", "", "Calibration Aborted",
        "0-Spool Error", "0-Spool Searching", "Spool Limit Error", "Excess Friction Warning",
        "Encoder Warning", "Excess Friction Error", "Index Not Found Error (in Calibr)",
        "Index Not Found Error (in Orig)", "", "Waiting Ack", "External SOV Warning",
        "System Version Error", "", "Fugitive Emission Error", "Fugitive Emission Warning",
        "Fugitive Emission Signal Low"};
    static const char* const kInfo[11] = {
        "Calibration completed successfully", "System is out of service", "System is in service",
        "EEPROM Global Reset", "EEPROMEXT Global Reset", "System startup", "EEPROM Global Save",
        "EEPROM 0 Vfy OK", "EEPROM 1 Vfy OK", "EEPROM 0 Vfy NOK", "EEPROM 1 Vfy NOK"};
    // Clears the whole table first, so that codes in neither list, such as 48 to 99, give an empty
    // text.
    MsgErrori.fill(QString());
    for (int i = 0; i < 48; ++i)
        MsgErrori[i] = QString::fromLatin1(kErrori[i]);
    for (int i = 0; i < 11; ++i)
        MsgErrori[100 + i] = QString::fromLatin1(kInfo[i]);
}

QString TestoEvento(int32_t code)
{
    if (code < 0 || code >= static_cast<int32_t>(MsgErrori.size()))
        return QString();
    // These two texts replace the table's spool texts when a code is looked up, so a change of
    // TipoAppli takes effect without filling the table again.
    if (General::TipoAppli == 2) {
        if (code == 32)
            return QStringLiteral("Prop. EV Wrong Type");
        if (code == 33)
            return QStringLiteral("Prop. EV Not Connected");
    }
    return MsgErrori[code];
}

} // namespace DataDef

QString frmMain::StringaErrore(int32_t code, bool /*detail*/) const
{
    // "E" and at least two digits, the sign before them (-1 gives E-01).
    const QString digits = QString::number(code < 0 ? -static_cast<int64_t>(code) : code)
                               .rightJustified(2, QLatin1Char('0'));
    // The negation above is done in 64 bits because the lowest 32-bit value has no positive
    // counterpart in 32 bits.
    QString text = QStringLiteral("E") + (code < 0 ? QStringLiteral("-") : QString()) + digits;
    if (code < 0 || code > 119)
        return text;
    // These codes lose their number but keep the space added below: 101 gives " System is out of
    // service", while 7 gives "E07 High Signal Limit Error". A code without a text, such as 27,
    // ends in a space.
    if (code >= 101 && code <= 105)
        text.clear();
    // No code has a state text, so the detail line never adds anything.
    return text + QLatin1Char(' ') + DataDef::TestoEvento(code);
}
