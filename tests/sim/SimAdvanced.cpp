/*
 * Answers numbered-variable requests and HART commands from one table of hexadecimal text, so what
 * is written over one link reads back over the other. Writes become table entries; HART replies,
 * apart from command 147's echo, are then built from the table. Calibration points are kept as
 * pairs of AD count and raw pressure, and PressioneGrezza interpolates between them. No lock is
 * taken here, so the caller must already hold the table.
 */
#include "SimAdvanced.h"
#include "SimActuator.h"
#include "SimHart.h"

#include <cmath>
#include <cstring>

namespace {

// The value of a table entry: its first `digits` hexadecimal digits.
qint64 Valore(SimActuator& sim, int var, int digits)
{
    const QByteArray& d = sim.rawData(var);
    bool ok = false;
    const qint64 v = d.left(digits).toLongLong(&ok, 16);
    // An entry that is empty or not hexadecimal counts as 0, so callers have no error path to
    // follow.
    return ok ? v : 0;
}

// Reads the first word as signed: FFFF gives -1, where Calibrazione gives 65535.
int Parola(SimActuator& sim, int var)
{
    return static_cast<qint16>(static_cast<quint16>(Valore(sim, var, 4)));
}

void SetParola(SimActuator& sim, int var, int v)
{
    // The whole entry is replaced, so digits beyond the first word are not kept.
    sim.rawData(var) = SimActuator::Hex(v, 4);
}

int MassimoGrezzo(SimActuator& sim)
{
    return sim.systemType() == 1 ? 1000 : 4000;
}

// Each sensor, counted from 0, owns six consecutive entries: k 0 to 2 are the AD counts of its
// points, k 3 to 5 the raw pressures paired with them. Sensor 2 with k 5 is entry 181, the last
// one.
int Calibrazione(SimActuator& sim, int sensor, int k)
{
    return static_cast<quint16>(Valore(sim, 164 + 6 * sensor + k, 4));
}

void SetCalibrazione(SimActuator& sim, int sensor, const int (&sorgenti)[3], const int (&obiettivi)[3])
{
    for (int p = 0; p < 3; ++p) {
        SetParola(sim, 164 + 6 * sensor + p, sorgenti[p]);
        SetParola(sim, 164 + 6 * sensor + 3 + p, obiettivi[p]);
    }
}

int AdVivo(SimActuator& sim, int sensor)
{
    return static_cast<quint16>(Valore(sim, 500 + sensor, 4));
}

// A point stored at a pressure: the device pairs it with the live AD count.
void MemorizzaPunto(SimActuator& sim, int sensor, int point, int raw)
{
    SetParola(sim, 164 + 6 * sensor + point, AdVivo(sim, sensor));
    SetParola(sim, 164 + 6 * sensor + 3 + point, raw);
}

// Puts the most significant byte first: 0x01020304 with a count of 4 gives 01 02 03 04.
QByteArray Bytes(quint32 v, int count)
{
    QByteArray b;
    for (int k = count - 1; k >= 0; --k)
        b += static_cast<char>((v >> (8 * k)) & 0xFF);
    return b;
}

QByteArray Ack(int var)
{
    return SimActuator::ReplyFrame(0, SimActuator::Hex(var, 4));
}

QByteArray BloccoCalibrazione(SimActuator& sim, int c)
{
    QByteArray p;
    p += static_cast<char>(c);
    for (int k = 0; k < 6; ++k)
        p += SimHart::Float(static_cast<float>(Calibrazione(sim, c - 1, k)));
    return p;
}

QByteArray BytePassword(SimActuator& sim)
{
    // Each half's eight digits hold its bytes from the highest-numbered down.
    return QByteArray::fromHex(sim.rawData(156).left(8)) + QByteArray::fromHex(sim.rawData(157).left(8));
}

} // namespace

namespace SimAdvanced {

// Interpolates along two straight segments joined at the middle point. With counts 410, 2048, 3686
// and pressures 0, 500, 1000, a count of 1229 gives 500 * 819 / 1638 = 250. Counts outside the
// points extend the nearer segment, so 0 gives -125.
int PressioneGrezza(SimActuator& sim, int sensor, int ad)
{
    int x[3], y[3];
    for (int p = 0; p < 3; ++p) {
        x[p] = Calibrazione(sim, sensor, p);
        y[p] = Calibrazione(sim, sensor, 3 + p);
    }
    const int a = ad <= x[1] ? 0 : 1; // the segment that holds the count
    // Two points stored at the same count would divide by zero; the segment's first pressure is
    // returned instead.
    if (x[a + 1] == x[a])
        return y[a];
    return static_cast<int>(std::lround(y[a] + static_cast<double>(y[a + 1] - y[a]) * (ad - x[a]) / (x[a + 1] - x[a])));
}

bool Richiesta(SimActuator& sim, int var, char op, const QByteArray& values, QByteArray& reply)
{
    if (var >= 237 && var <= 245) {
        // Three variables per sensor, one per point: 242 is 5 past 237, so sensor 1 and point 2.
        const int s = (var - 237) / 3, p = (var - 237) % 3;
        if (op == '1' && values.size() >= 4) {
            MemorizzaPunto(sim, s, p, static_cast<quint16>(values.left(4).toUInt(nullptr, 16)));
            reply = Ack(var);
            return true;
        }
        if (op == '0' && p == 1) { // automatic calibration
            const int max = MassimoGrezzo(sim);
            SetCalibrazione(sim, s, {410, 2048, 3686}, {0, max / 2, max});
            reply = Ack(var);
            return true;
        }
        if (op == '0' && p == 2) { // reset
            const int max = MassimoGrezzo(sim);
            SetCalibrazione(sim, s, {0, 2048, 4095}, {0, max / 2, max});
            reply = Ack(var);
            return true;
        }
        return false;
    }
    if (var >= 702 && var <= 704 && op == '0') {
        const int s = var - 702;
        QByteArray data;
        for (int k = 0; k < 6; ++k)
            data += SimActuator::Hex(Calibrazione(sim, s, k), 4);
        // The live count and the pressure computed from it follow the six stored values, making
        // eight words in the reply.
        const int ad = AdVivo(sim, s);
        data += SimActuator::Hex(ad, 4) + SimActuator::Hex(PressioneGrezza(sim, s, ad), 4);
        reply = SimActuator::ReplyFrame(var, data);
        return true;
    }
    return false;
}

bool Hart(SimActuator& sim, int command, const QByteArray& data, QByteArray& p, int& rc)
{
    // Returns true when the data is too short, having set the response code. The caller then
    // returns true as well: the command is recognised but refused, and nothing has been stored
    // yet.
    auto corto = [&](int needed) {
        if (data.size() >= needed)
            return false;
        rc = 5; // too few data bytes
        return true;
    };
    switch (command) {
    case 135: {
        if (corto(1))
            return true;
        const int c = static_cast<quint8>(data[0]);
        if (c < 1 || c > 3) {
            rc = 2;
            return true;
        }
        p += BloccoCalibrazione(sim, c);
        return true;
    }
    case 137: {
        // One sensor byte and six four-byte floats make 25; sensors are numbered from 1 here and
        // from 0 in the table.
        if (corto(25))
            return true;
        const int c = static_cast<quint8>(data[0]);
        if (c < 1 || c > 3) {
            rc = 2;
            return true;
        }
        for (int k = 0; k < 6; ++k)
            SetParola(sim, 164 + 6 * (c - 1) + k, static_cast<int>(std::lround(SimHart::FloatDa(data, 1 + 4 * k))));
        p += BloccoCalibrazione(sim, c);
        return true;
    }
    case 147: {
        if (corto(7))
            return true;
        const int n = static_cast<quint8>(data[0]), c = static_cast<quint8>(data[1]), u = static_cast<quint8>(data[2]);
        if (n < 1 || n > 3 || c < 1 || c > 3) {
            rc = 2;
            return true;
        }
        const float v = SimHart::FloatDa(data, 3);
        // Raw pressure is stored in hundredths of a bar for system type 1 and in tenths otherwise.
        // Unit 6 is converted from psi, any other unit is taken as bar: 14.5 with unit 6 is 0.9997
        // bar, stored as 10 at a factor of 10.
        const double fattore = sim.systemType() == 1 ? 100 : 10;
        const double bar = u == 6 ? v * 0.06894757 : v;
        MemorizzaPunto(sim, c - 1, n - 1, static_cast<int>(std::lround(bar * fattore)));
        // Echoes the request, not the rounded value that was stored.
        p += data.left(7);
        return true;
    }
    case 166:
        if (corto(12))
            return true;
        // Each mask is four bytes, kept as eight hexadecimal digits. The write then falls through
        // to the read, so the reply shows what the table now holds; 176, 189 and 237 work the same
        // way.
        for (int w = 0; w < 3; ++w)
            sim.rawData(108 + w) = data.mid(4 * w, 4).toHex().toUpper();
        [[fallthrough]];
    case 167:
        for (int w = 0; w < 3; ++w)
            p += Bytes(static_cast<quint32>(Valore(sim, 108 + w, 8)), 4);
        return true;
    case 176:
        if (corto(1))
            return true;
        SetParola(sim, 111, static_cast<quint8>(data[0]));
        [[fallthrough]];
    case 177:
        p += static_cast<char>(Parola(sim, 111));
        return true;
    case 189: {
        if (corto(5))
            return true;
        // The test-mode bits are not carried here: the device keeps them.
        int w = Parola(sim, 251) & 0xF000;
        // Packs four 3-bit fields, the first byte lowest: 1, 2, 3, 4 become 0x8D1. Higher bits of
        // each byte are dropped so that they cannot spill into the next field.
        for (int k = 0; k < 4; ++k)
            w |= (static_cast<quint8>(data[k]) & 7) << (3 * k);
        SetParola(sim, 251, w);
        SetParola(sim, 260, static_cast<quint8>(data[4]));
        [[fallthrough]];
    }
    case 249: {
        const int w = Parola(sim, 251);
        for (int k = 0; k < 4; ++k)
            p += static_cast<char>((w >> (3 * k)) & 7);
        p += static_cast<char>(Parola(sim, 260));
        return true;
    }
    case 225:
    case 226: {
        if (corto(command == 225 ? 5 : 1))
            return true;
        const int index = static_cast<quint8>(data[0]);
        // Indexes 1 to 21 map to entries 121 to 141; the check keeps a write from landing on other
        // variables.
        if (index < 1 || index > 21) {
            rc = 2;
            return true;
        }
        // Curve values are kept in hundredths, so 12.5 is stored as 1250 and the reply returns it
        // rounded to two decimals.
        if (command == 225)
            SetParola(sim, 120 + index, static_cast<int>(std::lround(SimHart::FloatDa(data, 1) * 100)));
        p += static_cast<char>(index);
        p += SimHart::Float(static_cast<float>(Parola(sim, 120 + index) / 100.0));
        return true;
    }
    case 237:
        if (corto(8))
            return true;
        sim.rawData(156) = data.left(4).toHex().toUpper();
        sim.rawData(157) = data.mid(4, 4).toHex().toUpper();
        [[fallthrough]];
    case 238:
        p += BytePassword(sim);
        return true;
    default:
        return false;
    }
}

} // namespace SimAdvanced
