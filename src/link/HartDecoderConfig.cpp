// Decoding of the device-specific HART replies that carry the actuator's
// configuration. Most groups have a read and a write command whose replies
// are alike, so one case serves both numbers.
#include "link/clsPacket.h"
#include "advanced/DevicePassword.h"
#include "advanced/FrmAdvanced.h"
#include "advanced/FrmCaliPress.h"
#include "advanced/FrmDigOutCfg.h"
#include "advanced/FrmEVCfg.h"
#include "advanced/FrmTable.h"
#include "chart/FrmGraf.h"
#include "common/General.h"
#include "common/MainWindowDisplay.h"
#include "common/ValoriVivi.h"
#include "device/DisplayFormat.h"
#include "mainwindow/ErrModes.h"
#include "mainwindow/frmMain.h"
#include "platform/diruv400.h"

#include <cmath>

namespace {

using DisplayFormat::Fixed;
using DisplayFormat::Plain;
using DisplayFormat::SetIndex;
using ValoriVivi::Vivo;

// A float's general text: at most 7 significant digits, as a single
// precision value carries.
QString PlainFloat(float v)
{
    // Going through text drops the digits that widening to double brings in: 0.1f widens to
    // 0.10000000149, is written as 0.1 and is read back as the double nearest to 0.1.
    return Plain(QString::number(static_cast<double>(v), 'g', 7).toDouble());
}

// Pressure display rule: the number of decimals for the unit code.
QString TestoPressione(int unit, float value)
{
    // Only unit 6 is told apart here; every other code gets the decimals of the non-PSI case.
    return Fixed(value, DecimaliPressione(unit == 6));
}

// Pads to two digits with a leading zero, as dates and times need: 7 becomes 07, while 12 stays as
// it is.
QString Due(int v)
{
    return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0'));
}

} // namespace

// The value travels as a double because an int cannot hold the upper half of the unsigned 32-bit
// range; a double holds all of that range exactly.
double clsPacket::LeggiULong(int k) const
{
    double v = 0;
    getULongDIeeeINV(&m_replyData[static_cast<size_t>(k)], v);
    return v;
}

int clsPacket::LeggiShort(int k) const
{
    int16_t v = 0;
    getShortIeeeINV(&m_replyData[static_cast<size_t>(k)], v);
    return v;
}

// Reply data bytes (response code and status included) that each
// device-specific reply must bring for the fields it always reads.
int clsPacket::MinimoDispositivo(int cmd) const
{
    // A minimum is the highest position that is read without a further check, plus one. For 131
    // the float fills bytes 3 to 6 and the type is byte 7, hence 8. When a case below starts to
    // read a later byte, its number here has to grow with it, because RispostaCompleta refuses
    // short replies by this table.
    switch (cmd) {
    case 131: case 132: return 8;
    case 134: case 242: return 9;
    case 135: case 137: return 27;
    case 136: case 240: return 12;
    case 139: case 239: return 19;
    case 143: case 241: return 16;
    case 144: case 150: return 10;
    case 147: return 9;
    case 149: case 236: return 6;
    case 151: return 18;
    case 152: case 243: return 9;
    case 153: case 154: return 3;
    // The length hangs on the first data byte: a 1 there calls for four more bytes, 7 in all.
    case 159: return m_replyData[2] == 1 ? 7 : 3;
    case 160:
        // A sample number of 0 carries nothing; the encoder value only
        // counts on a pneumatic system.
        if (m_replyData[2] == 0)
            return 3;
        return General::TipoAppli == 1 ? 19 : 17;
    case 161: return 10;
    case 162: return 9;
    case 163: case 168: return 10;
    case 165: case 245: return 4;
    case 166: case 167: return 14;
    case 169: case 170: return 8;
    case 171: case 172: case 173: case 174: case 176: case 177: case 180: return 3;
    case 181: case 182: case 183: return 6;
    case 186: case 187: return 18;
    case 188: return 23;
    case 189: case 249: return 7;
    case 192: case 248: return 10;
    case 197: case 250: return 10;
    case 198: case 199: return 3;
    case 200: return 4;
    case 201: return 5;
    case 203: case 204: return 14;
    case 205: case 251: return 10;
    case 210: case 246: return 12;
    case 213: case 252: return 10;
    case 220: case 221: return 18;
    case 222: case 247: return 4;
    case 223: case 224: return 3;
    case 225: case 226: return 7;
    case 227: case 228: case 229: case 230: return 3;
    case 231: case 232: case 233: case 234: return 6;
    case 237: case 238: return 10;
    // Only the two status bytes are asked for; RispostaCompleta still raises this for the commands
    // that LunghezzaDiagno knows.
    default: return 2;
    }
}

// DecodeReply comes here for commands from 128 up that DecodificaDiagno did not take. Cases that
// leave by break return true, even when an index was out of range and nothing was shown. Fields
// beyond the minimum of MinimoDispositivo need their own check of m_replyByteCount.
bool clsPacket::DecodificaConfigurazione(int cmd)
{
    auto* m = frmMain::instance();
    auto* adv = FrmAdvanced::instance();
    const auto& d = m_replyData;
    const bool pneumatic = General::TipoAppli == 1;
    // Positions count from the start of the reply, status bytes included, so the first data byte
    // is 2.
    auto f = [this](int k) { return LeggiFloat(k); };

    switch (cmd) {
    case 131:
    case 132:
        SetIndex(adv->CmbProbeType, d[2]);
        adv->TProbeConst->setText(PlainFloat(f(3)));
        // The calibration type is required in every reply but shown only for system type 2;
        // otherwise its box is left alone.
        if (General::TipoAppli == 2)
            SetIndex(adv->CmbCalibType, d[7]);
        break;
    case 134:
    case 242: {
        General::PressLimMode = d[2];
        // The second argument of TestoErrMode goes with the group: 1 position, 2 signal, 3
        // pressure, 4 power, 5 trips. Case 161 uses the same numbers, and both places have to
        // agree.
        m->TxtPressErrMode->setText(TestoErrMode(General::PressLimMode, 3, true));
        SetIndex(m->CmbPressErrEndMode, d[3]);
        const int unit = d[4];
        const float limit = f(5);
        if (unit == 7) {
            m->LbTPressLimInf->setText(QStringLiteral(" (bar)"));
            m->TPressLimInf->setText(TestoPressione(unit, limit));
            m->PressLim = limit;
        } else if (unit == 6) {
            m->LbTPressLimInf->setText(QStringLiteral(" (PSI)"));
            m->TPressLimInf->setText(TestoPressione(unit, limit));
            // The box keeps the device's unit while PressLim is held in bar: 100 PSI shows as PSI
            // and is stored as 6.894757.
            m->PressLim = static_cast<float>(static_cast<double>(limit) * 0.06894757);
        } else {
            // With an unknown unit the number has no meaning, so both the box and PressLim go to
            // zero. The backslashes keep the question marks from being read as a trigraph.
            m->LbTPressLimInf->setText(QStringLiteral(" (\?\?\?)"));
            m->TPressLimInf->setText(QStringLiteral("0"));
            m->PressLim = 0;
        }
        // The error time is shown only when all four of its bytes came.
        if (m_replyByteCount >= 13)
            m->TPressErrTime->setText(Fixed(f(9), 0));
        break;
    }
    case 135:
    case 137: {
        const int n = d[2];
        if (n < 1 || n > 3)
            break;
        for (int j = 0; j < 6; ++j) {
            // Six values for each sensor in one row: n = 3 and j = 5 give 17, the last box, read
            // from bytes 23 to 26.
            const int k = 6 * (n - 1) + j;
            const float v = f(3 + 4 * j);
            adv->TCaliPress[static_cast<size_t>(k)]->setText(Fixed(v, 0));
            FrmCaliPress::instance()->RefreshVal(k, v);
        }
        break;
    }
    case 136:
    case 240:
        General::PowerErrMode = d[2];
        m->TxtPowerErrMode->setText(TestoErrMode(General::PowerErrMode, 4, true));
        SetIndex(m->CmbPowerErrEndMode, d[3]);
        m->TPowerLimInf->setText(PlainFloat(f(4)));
        m->TPowerLimSup->setText(PlainFloat(f(8)));
        break;
    case 139:
    case 239:
        General::PosErrMode = d[2];
        m->TxtPosErrMode->setText(TestoErrMode(General::PosErrMode, 1, true));
        m->TPosErrToll->setText(Fixed(f(3), 1));
        m->TPosErrTime->setText(Fixed(f(7), 1));
        m->TPosWarnToll->setText(Fixed(f(11), 1));
        m->TPosWarnTime->setText(Fixed(f(15), 1));
        break;
    case 143:
    case 241:
        General::SignErrMode = d[2];
        m->TxtSignErrMode->setText(TestoErrMode(General::SignErrMode, 2, true));
        SetIndex(m->CmbSignErrEndMode, d[3]);
        m->TSerrLimInf->setText(PlainFloat(f(4)));
        m->TSerrLimSup->setText(PlainFloat(f(8)));
        m->TSerrPos->setText(PlainFloat(f(12)));
        // Byte 16 lies past the 16 bytes that are required, so a shorter reply leaves the time
        // shown before.
        if (m_replyByteCount >= 17)
            m->TSerrTime->setText(Plain(d[16]));
        break;
    case 144:
    case 150:
        adv->TActLImInf->setText(Fixed(f(2), 0));
        adv->TActLimSup->setText(Fixed(f(6), 0));
        break;
    case 149:
    case 236: {
        const QString number = Plain(LeggiULong(2));
        adv->TPartNumber->setText(number);
        // The part number is a parameter of the set; the identifier says
        // which device is on the port, and goes with it.
        Vivo(m->txtDeviceIdentifier)->setText(number);
        // A new part number changes the device's long address.
        if (cmd == 149)
            ResetRequestLongAddress();
        break;
    }
    case 152:
    case 243: {
        const int n = d[2];
        if (n < 1 || n > 4)
            break;
        // The trip arrays are indexed by the trip number itself, 1 to 4, without subtracting one;
        // the same holds in cases 161, 162 and 227.
        const auto i = static_cast<size_t>(n);
        m->TPosTrip[i]->setText(PlainFloat(f(5)));
        General::TripsMode[i] = d[3];
        m->TxtTripErrMode[i]->setText(TestoErrMode(General::TripsMode[i], 5, true));
        SetIndex(m->CmbTripEndMode[i], d[4]);
        break;
    }
    case 153:
    case 154:
        SetIndex(adv->CmbPropValveType, d[2]);
        break;
    case 161:
        General::PosErrMode = d[2];
        General::PowerErrMode = d[3];
        General::SignErrMode = d[4];
        General::PressLimMode = d[5];
        // The trips follow the four general modes: trip 1 is in byte 6 and trip 4 in byte 9, which
        // makes up the 10 bytes required.
        for (size_t n = 1; n <= 4; ++n)
            General::TripsMode[n] = d[5 + n];
        m->TxtPosErrMode->setText(TestoErrMode(General::PosErrMode, 1, true));
        m->TxtPowerErrMode->setText(TestoErrMode(General::PowerErrMode, 4, true));
        m->TxtSignErrMode->setText(TestoErrMode(General::SignErrMode, 2, true));
        m->TxtPressErrMode->setText(TestoErrMode(General::PressLimMode, 3, true));
        for (size_t n = 1; n <= 4; ++n)
            m->TxtTripErrMode[n]->setText(TestoErrMode(General::TripsMode[n], 5, true));
        break;
    case 162:
        // The order is power, signal, pressure, then the trips from byte 5 to byte 8. It differs
        // from case 161, which starts with a position mode that has no counterpart here.
        SetIndex(m->CmbPowerErrEndMode, d[2]);
        SetIndex(m->CmbSignErrEndMode, d[3]);
        SetIndex(m->CmbPressErrEndMode, d[4]);
        for (size_t n = 1; n <= 4; ++n)
            SetIndex(m->CmbTripEndMode[n], d[4 + n]);
        break;
    case 163:
    case 168:
        adv->TConv4mA->setText(Fixed(f(2), 0));
        adv->TConv20mA->setText(Fixed(f(6), 0));
        break;
    case 165:
    case 245:
        SetIndex(m->CmbOpzAnalogOut[0], d[2]);
        SetIndex(m->CmbOpzAnalogOut[1], d[3]);
        break;
    case 166:
    case 167:
        // The words are bit sets: one at or above 2^31 is kept as the same
        // 32 bits, not refused.
        for (size_t k = 0; k < 3; ++k)
            General::OpzDigitalOut[k] =
                static_cast<int32_t>(static_cast<uint32_t>(LeggiULong(2 + 4 * static_cast<int>(k))));
        FrmDigOutCfg::instance()->Data2Form();
        break;
    case 169:
    case 170:
        // Byte 3 is written ahead of byte 2 and the year counts from 1900: bytes 5, 17, 124 give
        // 17/05/2024 and a trailing blank.
        Vivo(m->txtDate)->setText(Due(d[3]) + QLatin1Char('/') + Due(d[2]) + QLatin1Char('/') +
                            QStringLiteral("%1 ").arg(d[4] + 1900, 4, 10, QLatin1Char('0')));
        Vivo(m->txtTime)->setText(Due(d[5]) + QLatin1Char(':') + Due(d[6]) + QLatin1Char(':') + Due(d[7]));
        break;
    case 171:
    case 172:
        // The chart follows only when SetIndex returns true; any value other than 1 then selects
        // system 0.
        if (SetIndex(m->CmbSistemaMisura, d[2]))
            FrmGraf::instance()->SetMeasSystem(d[2] == 1 ? 1 : 0);
        break;
    case 173:
    case 174:
        SetIndex(m->CmbLanguage, d[2]);
        break;
    case 176:
    case 177:
        FrmEVCfg::instance()->TxtEvNumber->setText(Plain(d[2]));
        break;
    // Accepted with nothing to show. The case has to stay, since without it the command would be
    // passed on to DecodificaStato.
    case 180:
        break;
    case 181:
        m->TKp2N->setText(Fixed(f(2), 1));
        break;
    case 182:
        m->TKp2P->setText(Fixed(f(2), 1));
        break;
    case 183:
        adv->TSpoolRangeCali->setText(Fixed(f(2), 0));
        break;
    case 186:
    case 187:
        // The same four floats mean different things by system type, so General::TipoAppli has to
        // be right before this reply is decoded or the values land in the other set of boxes.
        if (pneumatic) {
            adv->TStep0->setText(Fixed(f(2), 0));
            adv->TStep0N->setText(Fixed(f(6), 0));
            adv->TStep0P->setText(Fixed(f(10), 0));
            adv->TPosIndex->setText(Fixed(f(14), 0));
        } else {
            adv->TPVM1min->setText(Fixed(f(2), 0));
            adv->TPVM1max->setText(Fixed(f(6), 0));
            adv->TPVM2min->setText(Fixed(f(10), 0));
            adv->TPVM2max->setText(Fixed(f(14), 0));
        }
        break;
    case 188:
        // Only three floats are taken, at bytes 3, 15 and 19; byte 2 and bytes 7 to 14 are passed
        // over.
        adv->TSpoolRangeCali->setText(Fixed(f(3), 0));
        m->TKp2P->setText(Fixed(f(15), 1));
        m->TKp2N->setText(Fixed(f(19), 1));
        break;
    case 189:
    case 249:
        // Three bits for each byte, lowest first: 5, 0, 1, 0 give 5 + 64 = 69. Values above 7
        // would run into the bits of the next byte.
        General::OpzSafetySd = d[2] | (d[3] * 8) | (d[4] * 64) | (d[5] * 512);
        adv->CkFeedBackEV->setChecked(d[6] == 1);
        FrmEVCfg::instance()->Data2Form();
        break;
    case 192:
    case 248:
        m->TInpRangeL->setText(Fixed(f(2), 2));
        m->TInpRangeH->setText(Fixed(f(6), 2));
        break;
    case 197:
    case 250: {
        const float out = f(2);
        const float in = f(6);
        m->TSecCorsaP->setText(Fixed(out, 1));
        // Kept as whole tenths. Rounding matters because 2.3f is slightly below 2.3: times ten it
        // gives 22.9999995, which a plain cast would cut to 22 instead of 23.
        General::SecCorsaP = static_cast<int32_t>(std::lround(static_cast<double>(out) * 10));
        m->TSecCorsaN->setText(Fixed(in, 1));
        General::SecCorsaN = static_cast<int32_t>(std::lround(static_cast<double>(in) * 10));
        break;
    }
    case 198:
    case 199:
        SetIndex(adv->CmbCamMode, d[2]);
        break;
    case 203:
    case 204:
        // A pneumatic system shows three floats, the others only the first two, though 14 bytes
        // are required of both.
        if (pneumatic) {
            adv->TStepIniziale->setText(Fixed(f(2), 0));
            adv->TStepRegime->setText(Fixed(f(6), 0));
            adv->TRampa->setText(Fixed(f(10), 0));
        } else {
            adv->TPV1_1A->setText(Fixed(f(2), 0));
            adv->TPV2_1A->setText(Fixed(f(6), 0));
        }
        break;
    case 205:
    case 251:
        m->TFattVP->setText(Fixed(f(2), 0));
        m->TFattVN->setText(Fixed(f(6), 0));
        break;
    case 210:
    case 246:
        SetIndex(m->CmbOpzLim[0], d[2]);
        SetIndex(m->CmbOpzLim[1], d[3]);
        m->TSoftLimInf->setText(Fixed(f(4), 1));
        m->TSoftLimSup->setText(Fixed(f(8), 1));
        break;
    case 213:
    case 252:
        adv->TMinSpola->setText(Fixed(f(2), 0));
        adv->TMaxSpola->setText(Fixed(f(6), 0));
        break;
    case 220:
    case 221:
        for (size_t k = 0; k < 4; ++k)
            adv->TDSPSParam[k]->setText(Fixed(f(2 + 4 * static_cast<int>(k)), 0));
        break;
    case 222:
    case 247:
        SetIndex(m->Cmb0CtrlSignal, d[2]);
        SetIndex(m->Cmb0Position, d[3]);
        break;
    case 223:
    case 224:
        SetIndex(m->CmbInput, d[2]);
        break;
    case 225:
    case 226: {
        const int p = d[2];
        // Point numbers 1 to 21 become table rows 0 to 20; any other number is accepted and
        // ignored.
        if (p >= 1 && p <= 21)
            FrmTable::instance()->ValoreLetto(p - 1, f(3));
        break;
    }
    case 227:
    case 228:
        // Bit j belongs to trip j + 1: a byte of 5 sets trips 1 and 3 to entry 1 and trips 2 and 4
        // to entry 0.
        for (size_t j = 0; j < 4; ++j)
            m->CmbTripOnStatus[j + 1]->setCurrentIndex((d[2] >> j) & 1);
        break;
    case 229:
    case 230:
        m->TLCDContrast->setText(Plain(d[2]));
        break;
    case 231:
    case 232:
        adv->T0Geom->setText(Fixed(f(2), 0));
        break;
    case 233:
    case 234:
        m->TBandaMorta->setText(Fixed(f(2), 2));
        break;
    case 237:
    case 238: {
        // Each group of four arrives in reverse order.
        static constexpr int kPosizione[8] = {3, 2, 1, 0, 7, 6, 5, 4};
        // Byte 2 lands at index 3 and byte 5 at index 0; byte 6 lands at index 7 and byte 9 at
        // index 4.
        for (int k = 0; k < 8; ++k)
            General::PasswordDispositivo[static_cast<size_t>(kPosizione[k])] = d[static_cast<size_t>(2 + k)];
        General::PasswordDispositivoTxt = QStringLiteral("        ");
        PasswordDaBytes();
        // Set last, after the eight bytes are stored and PasswordDaBytes has run, so the flag does
        // not announce a half-filled password.
        General::PasswordDispositivoLetta = true;
        break;
    }
    default:
        // Tells DecodeReply to try DecodificaStato with this command.
        return false;
    }
    return true;
}
