/*
 * Serves configuration commands straight from the actuator's variable table, so no copy of a
 * setting is held here. A write checks the request length or item number, scales its floats into
 * 16-bit table words, then mostly falls through to the matching read, which builds the reply from
 * the table again. The master therefore gets back the value as rounded and stored, not an echo.
 * The firmware level decides which variables and how many bytes a command uses, and the system
 * type decides the pressure scale.
 */
#include "SimHartConfig.h"
#include "SimActuator.h"
#include "SimFirmware.h"
#include "SimHart.h"

#include <cmath>
#include <cstring>

namespace {

// Variables of the table (high-speed link numbering) behind each value.
constexpr int kServizio = 66, kStato = 80;
// Both tolerances are kept in hundredths: 2.0 is stored as 200.
constexpr int kModoPos = 85, kTollPos = 86, kTollWarn = 106;
// The position times: whole seconds (87, 107) before the firmware that keeps
// them in tenths of a second (196, 197).
constexpr int kTempoPosSec = 87, kTempoWarnSec = 107, kTempoPos = 196, kTempoWarn = 197;
// The two signal limits are kept in thousandths, so 3.6 is stored as 3600, but variable 84 is kept
// in hundredths.
constexpr int kModoSegnale = 81, kFineSegnale = 117, kSegnaleInf = 82, kSegnaleSup = 83, kSegnalePos = 84,
              kTempoSegnale = 194;
constexpr int kModoPress = 95, kFinePress = 120, kLimitePress = 89, kTempoPress = 195;
constexpr int kModoPower = 94, kFinePower = 119, kPowerInf = 88, kPowerSup = 252;
constexpr int kNumeroEV = 111, kSicurezzaEV = 251;
constexpr int kPartNumber = 145;
constexpr int kTipoSonda = 70, kCostanteSonda = 58, kTipoCalibrazione = 261;

// Reads the first four hex digits as a signed 16-bit number: "FFFF" gives -1, and 32767 is the
// largest value that can come back. An entry with fewer than four digits reads as 0.
int Word(SimActuator& sim, int var)
{
    const QByteArray& d = sim.rawData(var);
    if (d.size() < 4)
        return 0;
    return static_cast<qint16>(d.left(4).toUInt(nullptr, 16));
}

void SetWord(SimActuator& sim, int var, int value)
{
    sim.rawData(var) = SimActuator::Hex(value, 4);
}

// Gives 0 when the request ends before this byte, so an absent item number looks like item 0.
int Byte(const QByteArray& data, int at)
{
    return data.size() > at ? static_cast<uint8_t>(data[at]) : 0;
}

// Rounds instead of truncating, because a float such as 0.29 times 100 comes out just below 29 and
// a plain cast would store 28.
int Scala(float v, double factor)
{
    return static_cast<int>(std::lround(v * factor));
}

} // namespace

// Returning true means the command was dealt with, even if rc carries a refusal; false leaves it
// to the caller. Refusals return before the first SetWord, so a refused write changes nothing in
// the table.
bool SimHartConfig(SimActuator& sim, int command, const QByteArray& data, QByteArray& p, int& rc)
{
    auto byte = [&p](int v) { p += static_cast<char>(v & 0xFF); };
    auto flt = [&p](double v) { p += SimHart::Float(static_cast<float>(v)); };
    // Stored pressure units per bar: hundredths for system type 1, tenths for the others.
    const double factor = sim.systemType() == 1 ? 100.0 : 10.0;
    // Values that came with a later firmware: an older device leaves them
    // out of its replies and neither checks nor keeps their bytes.
    const int firmware = SimFirmware::Versione(sim);
    const bool tempoPressione = firmware >= SimFirmware::kTempiPressPosizione;
    const bool tempoSegnale = firmware >= SimFirmware::kTempoSegnale;
    // Position times: tenths of a second, or whole seconds on an older device.
    const int tempoPos = tempoPressione ? kTempoPos : kTempoPosSec;
    const int tempoWarn = tempoPressione ? kTempoWarn : kTempoWarnSec;
    // The same divisor must serve the write and the read. A time of 2.5 s is stored as 25 and
    // reads back as 2.5 on newer firmware; on older firmware it is rounded to 3 and reads back as
    // 3.
    const double decimiPos = tempoPressione ? 10.0 : 1.0;
    // Trip n uses three parallel blocks of variables: 72 to 75, 113 to 116 and 76 to 79, the last
    // in hundredths. Trip 2 reads 73, 114 and 77. Callers check that n is 1 to 4 first, as another
    // number would land on unrelated variables.
    auto trip = [&](int n) {
        byte(n);
        byte(Word(sim, 71 + n));
        byte(Word(sim, 112 + n));
        flt(Word(sim, 75 + n) / 100.0);
    };
    switch (command) {
    case 129:
    case 130:
    case 145:
        SetWord(sim, kServizio, command == 129 ? 0 : command == 130 ? 1 : 2);
        return true;
    case 149: {
        // The part number is the device identifier of the identity reply:
        // written here, it moves the device to a new long address.
        if (data.size() < 4) {
            rc = 5;
            return true;
        }
        SetWord(sim, kPartNumber, static_cast<int>(SimHart::WordDa(data, 0)));
        [[fallthrough]];
    }
    case 236:
        // The mask undoes the sign extension of Word: a stored 9000 hex would otherwise go out as
        // FFFF9000 instead of 00009000.
        p += SimHartDevice::Word(static_cast<uint32_t>(Word(sim, kPartNumber) & 0xFFFF));
        return true;
    case 201: {
        const int servizio = Word(sim, kServizio);
        byte(servizio);
        // Only the lowest bit of the state variable is reported.
        byte(Word(sim, kStato) & 1);
        byte(servizio == 2 ? 1 : 0); // manual mode flag
        return true;
    }
    case 239:
        // One mode byte and four floats make 17 bytes.
        if (data.size() < 17) {
            rc = 5;
            return true;
        }
        SetWord(sim, kModoPos, Byte(data, 0));
        SetWord(sim, kTollPos, Scala(SimHart::FloatDa(data, 1), 100));
        SetWord(sim, tempoPos, Scala(SimHart::FloatDa(data, 5), decimiPos));
        SetWord(sim, kTollWarn, Scala(SimHart::FloatDa(data, 9), 100));
        SetWord(sim, tempoWarn, Scala(SimHart::FloatDa(data, 13), decimiPos));
        [[fallthrough]];
    case 139:
        byte(Word(sim, kModoPos));
        flt(Word(sim, kTollPos) / 100.0);
        flt(Word(sim, tempoPos) / decimiPos);
        flt(Word(sim, kTollWarn) / 100.0);
        flt(Word(sim, tempoWarn) / decimiPos);
        return true;
    case 241:
        // Two bytes and three floats make 14; the time byte is the fifteenth and is required only
        // where the firmware keeps it.
        if (data.size() < (tempoSegnale ? 15 : 14)) {
            rc = 5;
            return true;
        }
        SetWord(sim, kModoSegnale, Byte(data, 0));
        SetWord(sim, kFineSegnale, Byte(data, 1));
        SetWord(sim, kSegnaleInf, Scala(SimHart::FloatDa(data, 2), 1000));
        SetWord(sim, kSegnaleSup, Scala(SimHart::FloatDa(data, 6), 1000));
        SetWord(sim, kSegnalePos, Scala(SimHart::FloatDa(data, 10), 100));
        if (tempoSegnale)
            SetWord(sim, kTempoSegnale, Byte(data, 14));
        [[fallthrough]];
    case 143:
        byte(Word(sim, kModoSegnale));
        byte(Word(sim, kFineSegnale));
        flt(Word(sim, kSegnaleInf) / 1000.0);
        flt(Word(sim, kSegnaleSup) / 1000.0);
        flt(Word(sim, kSegnalePos) / 100.0);
        if (tempoSegnale)
            byte(Word(sim, kTempoSegnale));
        return true;
    case 242:
        // Three bytes and the limit make 7; the time float brings it to 11.
        if (data.size() < (tempoPressione ? 11 : 7)) {
            rc = 5;
            return true;
        }
        SetWord(sim, kModoPress, Byte(data, 0));
        SetWord(sim, kFinePress, Byte(data, 1));
        // Unit byte 7 bar, 6 psi; the device keeps bar times its factor.
        SetWord(sim, kLimitePress,
                Scala(SimHart::FloatDa(data, 3) * (Byte(data, 2) == 6 ? 0.06894757 : 1.0), factor));
        if (tempoPressione)
            SetWord(sim, kTempoPress, Scala(SimHart::FloatDa(data, 7), 1));
        [[fallthrough]];
    case 134:
        byte(Word(sim, kModoPress));
        byte(Word(sim, kFinePress));
        // The reply is in bar even after a write in psi. With system type 1, 100 psi becomes
        // 6.894757 bar, is stored as 689 and is answered as 6.89.
        byte(7); // bar
        flt(Word(sim, kLimitePress) / factor);
        if (tempoPressione)
            flt(Word(sim, kTempoPress));
        return true;
    case 240:
        if (data.size() < 10) {
            rc = 5;
            return true;
        }
        SetWord(sim, kModoPower, Byte(data, 0));
        SetWord(sim, kFinePower, Byte(data, 1));
        SetWord(sim, kPowerInf, Scala(SimHart::FloatDa(data, 2), 100));
        SetWord(sim, kPowerSup, Scala(SimHart::FloatDa(data, 6), 100));
        [[fallthrough]];
    case 136:
        byte(Word(sim, kModoPower));
        byte(Word(sim, kFinePower));
        flt(Word(sim, kPowerInf) / 100.0);
        flt(Word(sim, kPowerSup) / 100.0);
        return true;
    case 131:
        if (data.size() < 6) {
            rc = 5;
            return true;
        }
        // The constant of a 20-4 mA or 4-20 mA probe (types 2 and 3) is kept
        // in tenths, as the high-speed link carries it; the calibration type
        // is the hydraulic actuator's only.
        SetWord(sim, kTipoSonda, Byte(data, 0));
        // The scale follows the type in the same request, and the read below picks it from the
        // stored type, so both tests must agree. A constant of 12.5 is stored as 125 for type 2,
        // but as 13 for type 0.
        SetWord(sim, kCostanteSonda, Scala(SimHart::FloatDa(data, 1), Byte(data, 0) >= 2 ? 10 : 1));
        if (sim.systemType() != 1)
            SetWord(sim, kTipoCalibrazione, Byte(data, 5));
        [[fallthrough]];
    case 132: {
        const int tipo = Word(sim, kTipoSonda);
        byte(tipo);
        flt(Word(sim, kCostanteSonda) / (tipo >= 2 ? 10.0 : 1.0));
        byte(sim.systemType() != 1 ? Word(sim, kTipoCalibrazione) : 0);
        return true;
    }
    case 152: {
        const int n = Byte(data, 0);
        if (n < 1 || n > 4) {
            rc = 2; // invalid selection
            return true;
        }
        trip(n);
        return true;
    }
    case 243: {
        const int n = Byte(data, 0);
        if (n < 1 || n > 4 || data.size() < 7) {
            // A bad trip number wins over a short request, so a request without data gets 2, not
            // 5.
            rc = n < 1 || n > 4 ? 2 : 5;
            return true;
        }
        SetWord(sim, 71 + n, Byte(data, 1));
        SetWord(sim, 112 + n, Byte(data, 2));
        SetWord(sim, 75 + n, Scala(SimHart::FloatDa(data, 3), 100));
        trip(n);
        return true;
    }
    case 161:
        // One mode byte each for position, supply, signal and pressure, then trips 1 to 4; the
        // master tells them apart by position alone.
        for (int var : {kModoPos, kModoPower, kModoSegnale, kModoPress, 72, 73, 74, 75})
            byte(Word(sim, var));
        return true;
    case 176: {
        const int n = Byte(data, 0);
        // An empty request counts as 0 and is refused here too, with the stored count unchanged.
        if (n < 1 || n > 3) {
            rc = 3; // parameter too large
            return true;
        }
        SetWord(sim, kNumeroEV, n);
        byte(n);
        return true;
    }
    case 177:
        byte(Word(sim, kNumeroEV));
        return true;
    case 249: {
        // Four three-bit fields share one word, the first in the lowest bits: 273 is 1 + 2 * 8 + 4
        // * 64 and unpacks to 1, 2, 4, 0.
        const int sd = Word(sim, kSicurezzaEV);
        byte(sd & 7);
        byte((sd >> 3) & 7);
        byte((sd >> 6) & 7);
        byte((sd >> 9) & 7);
        byte(0); // no SOV feedback control
        return true;
    }
    default:
        return false;
    }
}
