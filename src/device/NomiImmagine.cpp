/*
 * Fills the shared title array in two parts: a table copied one to one from position 0, then three
 * single titles further up. Positions that neither part sets stay empty.
 */
#include "device/NomiImmagine.h"

namespace DataDef {

void InitNomiImmagine()
{
    // The order is the data: an entry's index is its image position. The empty string at 13 holds
    // its place, so that "OpzLimInf" lands at 14.
    static const char* const kNomi0[65] = {
        "Probe Type", "Mode4Ma", "ModePos", "ModeCam", "Nr. Ev", "EV Cfg", "NrEv", "FullSpeed",
        "OnMode", "CutOff Mode", "CorsaStepMotor", "KpN", "KpP", "", "OpzLimInf", "OpzLimSup",
        "SoftLimInf", "SofLimSup", "Dead Band", "OpzAnalogOut 1", "OpzAnalogOut 2", "TripsMode 1",
        "TripsMode 2", "TripsMode 3", "TripsMode 4", "TripsPos 1", "TripsPos 2", "TripsPos 3",
        "TripsPos 4", "TripsEndMode 1", "TripsEndMode 2", "TripsEndMode 3", "TripsEndMode 4",
        "TripTFilter", "PressLimMode", "PressLimInf", "PressErrEndMode", "SignErrMode",
        "SignLimInf", "SignLimSup", "SignErrPos", "SignErrEndMode", "PowerErrMode", "PowerLimInf",
        "PowerLimSup", "PowerErrEndMode", "PosErrMode", "PosPercErrToll", "PosTimeErrMax",
        "PosPercWarnToll", "PosTimeWarnMax", "errPosPerc", "FeedBackSov", "CalibType", "FattVP",
        "FattVN", "SecCorsaN", "SecCorsaP", "Lingua", "Sistema di Misura", "LCD Contrast",
        "SD Log Time", "SD PreTrigger Time", "ProbeErrMode", "ProbeErrEndMode"};
    NomiImmagine.fill(QString());
    for (int i = 0; i < 65; ++i)
        NomiImmagine[static_cast<size_t>(i)] = QString::fromLatin1(kNomi0[i]);
    // These lie beyond the table's last index, 64, and must stay below kNomiImmagine, since this
    // indexing has no bounds check.
    NomiImmagine[89] = QStringLiteral("FrictionErrEndMode");
    NomiImmagine[100] = QStringLiteral("SignErrTime");
    NomiImmagine[101] = QStringLiteral("PressErrTime");
}

} // namespace DataDef
