// Request data of the HART commands: read from the window controls and the
// configuration mirror at the moment of each attempt.
#include "link/clsPacket.h"
#include "link/HartServizi.h"
#include "advanced/FrmAdvanced.h"
#include "advanced/FrmCaliPress.h"
#include "advanced/FrmTable.h"
#include "chart/FrmGraf.h"
#include "common/General.h"
#include "mainwindow/FrmOpzErrMode.h"
#include "mainwindow/frmMain.h"
#include "platform/diruv400.h"

#include <cmath>

namespace {

// The one byte that the device checks before it carries out a command that
// changes its state or calibration.
constexpr int kByteGuardia = 223; // 0xDF

// Text to number as the program reads edited values: the leading number,
// "," accepted as decimal separator, 0 when there is none.
} // namespace

// Scans from the left and stops at the first character that cannot continue the number, so a unit
// behind the value does no harm: "1,5 bar" gives 1.5 and "1.2.3" gives 1.2. ByteDaTesto is the
// strict counterpart that refuses such texts.
double clsPacket::ValoreTesto(const QString& text)
{
    const QString t = text.trimmed();
    QString num;
    int i = 0;
    if (i < t.size() && (t[i] == QLatin1Char('-') || t[i] == QLatin1Char('+')))
        num += t[i++];
    bool point = false;
    while (i < t.size()) {
        const QChar c = t[i];
        if (c.isDigit()) {
            num += c;
        } else if ((c == QLatin1Char('.') || c == QLatin1Char(',')) && !point) {
            point = true;
            num += QLatin1Char('.');
        } else {
            break;
        }
        ++i;
    }
    // An exponent is taken only when digits follow it.
    if (i + 1 < t.size() && (t[i] == QLatin1Char('e') || t[i] == QLatin1Char('E'))) {
        // j looks ahead while the exponent is collected apart, and it joins num only once a digit
        // is confirmed: "2e3" gives 2000, while "2e+" gives 2.
        int j = i + 1;
        QString exp = QStringLiteral("e");
        if (t[j] == QLatin1Char('-') || t[j] == QLatin1Char('+'))
            exp += t[j++];
        if (j < t.size() && t[j].isDigit()) {
            while (j < t.size() && t[j].isDigit())
                exp += t[j++];
            num += exp;
        }
    }
    bool ok = false;
    // A lone sign or decimal point also gets this far; the failed conversion turns it into 0.
    const double v = num.toDouble(&ok);
    return ok ? v : 0.0;
}

namespace {

// Calling an unset std::function would throw, hence the test. The empty text then counts as 0 in a
// float field, while a field that goes through ByteDaTesto ends in Fallisci(13).
QString TestoPar()
{
    return HartServizi::TestoFrmSendPar ? HartServizi::TestoFrmSendPar() : QString();
}

// Same guard for the text dialog. An empty text is packed as blanks by commands 17 and 18, and is
// too short to yield a date.
QString TestoStr()
{
    return HartServizi::TestoFrmSendStr ? HartServizi::TestoFrmSendStr() : QString();
}

} // namespace

// The finite test comes first because NaN would slip through both range comparisons. The range is
// checked after rounding: 255.4 becomes 255 and is accepted, 255.5 becomes 256 and is refused.
int clsPacket::ByteDaNumero(double value)
{
    if (!std::isfinite(value))
        Fallisci(6);
    const double r = std::nearbyint(value); // halves to the even number
    if (r < 0 || r > 255)
        Fallisci(6);
    return static_cast<int>(r);
}

// The whole text must be a number: "12 s" is refused with 13, although ValoreTesto would read 12
// from it. "3,6" becomes 3.6 and goes out as 4.
int clsPacket::ByteDaTesto(const QString& text)
{
    QString t = text.trimmed();
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok)
        Fallisci(13); // not a number
    return ByteDaNumero(v);
}

// A float takes four bytes of request data, in the order in which the helper leaves them in b; the
// decoders step through replies by four in the same way.
void clsPacket::AddFloat(float value)
{
    uint8_t b[4];
    getBytesSingleIeeeINV(value, b);
    for (uint8_t x : b)
        AddByte(x);
}

void clsPacket::AddUShort(int32_t value)
{
    uint8_t b[2];
    getBytesUShortIeeeINV(value, b);
    for (uint8_t x : b)
        AddByte(x);
}

// Takes a double because it holds every unsigned 32-bit value exactly, up to 4294967295, which
// neither a float nor an int32_t can.
void clsPacket::AddULong(double value)
{
    uint8_t b[4];
    getBytesULongDIeeeINV(value, b);
    for (uint8_t x : b)
        AddByte(x);
}

// Packs a text of `length` characters (upper-cased, blanks on the left) into
// the request data; the bytes count only when all of them were packed.
void clsPacket::AddPacked(const QString& text, int length)
{
    QString t = text.toUpper().left(length).rightJustified(length, QLatin1Char(' '));
    // Four characters of six bits fit in three bytes: 8 characters give 6 bytes, 16 give 12 and 32
    // give 24. PackedAscii writes straight into m_requestData behind the bytes already counted, so
    // a failed packing is dropped by not advancing m_requestCount.
    const int expected = length * 3 / 4;
    const int written = PackedAscii(0, length, t, m_requestCount, m_requestData.data(), kMaxDatiRichiesta);
    if (written == expected)
        m_requestCount = static_cast<uint8_t>(m_requestCount + written);
}

// Builds the whole record in one call: when a single field is edited, the others are filled from
// the controls and from General and go out with it. What parameter means depends on the command:
// the edited field, an index or the byte to send. It is a reference because 137 and 243 replace
// their composite codes with the plain sensor or trip number; the lambdas keep using p, the copy
// taken on entry.
void clsPacket::PreparaDati(int16_t command, int16_t& parameter)
{
    auto* m = frmMain::instance();
    auto* adv = FrmAdvanced::instance();
    const int p = parameter;
    // Field rule: field n comes from the edit dialog when the parameter is n.
    auto num = [p](int field, const QString& usual) { return p == field ? TestoPar() : usual; };
    // With command 248 and p equal to 2, the first float comes from TInpRangeL and the second from
    // the edit dialog.
    auto fnum = [&](int field, const QString& usual) { AddFloat(static_cast<float>(ValoreTesto(num(field, usual)))); };
    auto fval = [&](const QString& text) { AddFloat(static_cast<float>(ValoreTesto(text))); };
    // An edited mode comes from the option dialog, not from TestoPar. Otherwise the mode held in
    // General goes out, which DecodificaServizio fills from the replies.
    auto mode = [p](int field, int usual) {
        return p == field ? static_cast<int>(FrmOpzErrMode::instance()->valErrMode) : usual;
    };
    // Derives the unit code from the caption beside the box, so the unit sent belongs to the
    // number on screen. The decoders test for the same codes, 7 for bar and 6 for PSI; a caption
    // with neither gives 0.
    auto unita = [](const QString& caption) {
        if (caption.contains(QStringLiteral("bar")))
            return 7;
        if (caption.contains(QStringLiteral("PSI"), Qt::CaseInsensitive)) // " (PSI)" from the device, " [psi]" from the unit choice
            return 6;
        return 0;
    };
    const bool pneumatic = General::TipoAppli == 1;

    switch (command) {
    case 6:
        AddByte(ByteDaTesto(num(1, m->txtPollingAddress->text())));
        AddByte(0);
        break;
    case 17:
        AddPacked(p == 1 ? TestoStr() : m->txtHARTMessage->text(), 32);
        break;
    case 18: {
        const int before = m_requestCount;
        AddPacked(p == 1 ? TestoStr() : m->txtHARTTag->text(), 8);
        // A tag that was not packed ends the record here; going on would put the descriptor in the
        // tag's place. The check for 18 below does the same after 6 + 12 bytes.
        if (m_requestCount - before != 6)
            break;
        AddPacked(p == 2 ? TestoStr() : m->txtHARTDesc->text(), 16);
        if (m_requestCount - before != 18)
            break;
        const QString date = p == 3 ? TestoStr() : m->txtHARTDate->text();
        // The date is cut by position, characters 3 and 4 first: "03/25/2024" gives 25, 3, 124. A
        // text under 10 characters leaves the record at 18 bytes with no date. One byte for the
        // year covers 1900 to 2155; other years end in Fallisci(6).
        if (date.size() >= 10) {
            AddByte(ByteDaTesto(date.mid(3, 2)));
            AddByte(ByteDaTesto(date.mid(0, 2)));
            AddByte(ByteDaNumero(ValoreTesto(date.mid(6, 4)) - 1900));
        }
        break;
    }
    // p picks one of three fixed groups of codes; any other value leaves the request without data.
    case 33:
        if (p == 0) {
            AddByte(3); AddByte(4); AddByte(5);
        } else if (p == 1) {
            AddByte(6); AddByte(7);
        } else if (p == 2) {
            AddByte(0); AddByte(1); AddByte(2);
        }
        break;
    case 51:
        for (QComboBox* c : m->CmbDynVar)
            AddByte(c->currentIndex());
        break;
    case 131:
        AddByte(adv->CmbProbeType->currentIndex());
        fnum(1, adv->TProbeConst->text());
        // For other types a 0 fills this place, so the record keeps its six bytes.
        AddByte(General::TipoAppli == 2 ? adv->CmbCalibType->currentIndex() : 0);
        break;
    case 137: {
        int s = p;
        // p is either a sensor, 1 to 3, or 100 times the number of the edited point. For 800, i is
        // 7 and s is 2: box 7 takes the dialog's value rounded to a whole number, parameter
        // becomes 2, and boxes 6 to 11 are sent. The box must be written before the loop below
        // reads it, since that is how the edit gets into the request.
        if (p >= 100 && p <= 1800) {
            const int i = static_cast<int>(std::nearbyint(p / 100.0)) - 1;
            s = i <= 5 ? 1 : (i <= 11 ? 2 : 3);
            adv->TCaliPress[static_cast<size_t>(i)]->setText(
                QString::number(static_cast<long long>(std::nearbyint(ValoreTesto(TestoPar())))));
            parameter = static_cast<int16_t>(s);
        }
        if (s >= 1 && s <= 3) {
            AddByte(s);
            for (int k = 0; k < 6; ++k)
                fval(adv->TCaliPress[static_cast<size_t>(6 * (s - 1) + k)]->text());
        }
        break;
    }
    case 144:
        fval(adv->TActLImInf->text());
        fval(adv->TActLimSup->text());
        break;
    case 146:
        fval(p == 1 ? FrmGraf::instance()->TPosGraf->text() : m->TPos->text());
        break;
    case 147:
        if (p >= 0 && p <= 2) {
            auto* cal = FrmCaliPress::instance();
            // The index p counts from 0, the number sent from 1. The break below leaves the loop
            // at the first checked sensor, so at most one sensor byte is added. The unit comes
            // from the caption that DecodificaStato sets from the reply to 147.
            AddByte(p + 1);
            for (int k = 0; k < 3; ++k)
                if (cal->OpzSens[static_cast<size_t>(k)]->isChecked()) {
                    AddByte(k + 1);
                    break;
                }
            AddByte(unita(cal->LPressCalib->text()));
            fval(cal->TPressCalib[static_cast<size_t>(p)]->text());
        }
        break;
    case 148:
        // parameter is a signed 16-bit number, so values from 32768 up arrive negative; the cast
        // restores them, for instance -32768 to 32768.
        AddUShort(static_cast<uint16_t>(p));
        AddByte(2);
        break;
    case 149:
        AddULong(ValoreTesto(num(1, adv->TPartNumber->text())));
        break;
    case 159:
        AddByte(p);
        fval(FrmGraf::instance()->TPosGraf->text());
        break;
    case 163:
        fval(adv->TConv4mA->text());
        fval(adv->TConv20mA->text());
        break;
    case 166:
        // The step through uint32_t keeps a word with its top bit set positive: -1 reaches
        // AddULong as 4294967295.
        for (int32_t w : General::OpzDigitalOut)
            AddULong(static_cast<double>(static_cast<uint32_t>(w)));
        break;
    case 169: {
        const QString t = p == 1 ? TestoStr()
                                 : m->txtDate->text().trimmed() + QLatin1Char(' ') + m->txtTime->text().trimmed();
        // Nineteen characters make a full date, a blank and the time: "03/25/2024 14:05:09" gives
        // 25, 3, 124, 14, 5, 9. The fixed positions need that length, so a shorter text adds no
        // data.
        if (t.size() >= 19) {
            AddByte(ByteDaTesto(t.mid(3, 2)));
            AddByte(ByteDaTesto(t.mid(0, 2)));
            AddByte(ByteDaNumero(ValoreTesto(t.mid(6, 4)) - 1900));
            AddByte(ByteDaTesto(t.mid(11, 2)));
            AddByte(ByteDaTesto(t.mid(14, 2)));
            AddByte(ByteDaTesto(t.mid(17, 2)));
        }
        break;
    }
    case 181: fnum(1, m->TKp2N->text()); break;
    case 182: fnum(1, m->TKp2P->text()); break;
    case 183: fnum(1, adv->TSpoolRangeCali->text()); break;
    case 186:
        // Both kinds of device get four floats in the same places, but the same field number
        // refers to different boxes.
        if (pneumatic) {
            fnum(1, adv->TStep0->text());
            fnum(2, adv->TStep0N->text());
            fnum(3, adv->TStep0P->text());
            fnum(4, adv->TPosIndex->text());
        } else {
            fnum(1, adv->TPVM1min->text());
            fnum(2, adv->TPVM1max->text());
            fnum(3, adv->TPVM2min->text());
            fnum(4, adv->TPVM2max->text());
        }
        break;
    case 189: {
        // Undoes the packing done in DecodificaServizio: 2257 gives 1, 2, 3, 4 again. The fifth
        // byte, p, stands where the reply carries the flag for CkFeedBackEV.
        const int w = General::OpzSafetySd;
        AddByte(w & 7);
        AddByte((w & 0x38) / 8);
        AddByte((w & 0x1C0) / 64);
        AddByte((w & 0xE00) / 512);
        AddByte(p);
        break;
    }
    case 203:
        fnum(1, pneumatic ? adv->TStepIniziale->text() : adv->TPV1_1A->text());
        fnum(2, pneumatic ? adv->TStepRegime->text() : adv->TPV2_1A->text());
        // The third float goes out for both kinds, to keep the length the same; without a
        // pneumatic device it is 0 unless p is 3.
        fnum(3, pneumatic ? adv->TRampa->text() : QStringLiteral("0"));
        break;
    case 220:
        for (int k = 0; k < 4; ++k)
            fnum(k + 1, adv->TDSPSParam[static_cast<size_t>(k)]->text());
        break;
    case 225:
        // Points are numbered from 1 in the request but from 0 in the call to GetValPunto: p equal
        // to 0 sends 1 and fetches the value of point 0.
        AddByte(p + 1);
        AddFloat(FrmTable::instance()->GetValPunto(p));
        break;
    case 226:
        AddByte(p + 1);
        break;
    case 229: AddByte(ByteDaTesto(num(1, m->TLCDContrast->text()))); break;
    case 231: fnum(1, adv->T0Geom->text()); break;
    case 233: fnum(1, m->TBandaMorta->text()); break;
    case 237:
        // The eight bytes go out as two groups of four, each in reverse order, so the sequence of
        // this index list matters.
        for (int k : {3, 2, 1, 0, 7, 6, 5, 4})
            AddByte(General::PasswordDispositivo[static_cast<size_t>(k)]);
        break;
    case 239:
        // Same layout that DecodificaServizio reads back for 139 and 239: one mode byte and four
        // floats, 17 bytes in all.
        AddByte(mode(1, General::PosErrMode));
        fnum(2, m->TPosErrToll->text());
        fnum(3, m->TPosErrTime->text());
        fnum(4, m->TPosWarnToll->text());
        fnum(5, m->TPosWarnTime->text());
        break;
    case 240:
        AddByte(mode(1, General::PowerErrMode));
        // The end mode has no field number of its own: it is read from its combo whichever field p
        // names.
        AddByte(m->CmbPowerErrEndMode->currentIndex());
        fnum(2, m->TPowerLimInf->text());
        fnum(3, m->TPowerLimSup->text());
        break;
    case 241:
        AddByte(mode(1, General::SignErrMode));
        AddByte(m->CmbSignErrEndMode->currentIndex());
        fnum(2, m->TSerrLimInf->text());
        fnum(3, m->TSerrLimSup->text());
        fnum(4, m->TSerrPos->text());
        // This time is a single byte, not a float. It goes through ByteDaTesto, so an empty or
        // unreadable text is refused instead of going out as 0.
        AddByte(ByteDaTesto(num(5, m->TSerrTime->text())));
        break;
    case 242:
        AddByte(mode(1, General::PressLimMode));
        AddByte(m->CmbPressErrEndMode->currentIndex());
        // The label was written together with the limit by DecodificaServizio, so reading the unit
        // from it sends the two back as a pair.
        AddByte(unita(m->LbTPressLimInf->text()));
        fnum(2, m->TPressLimInf->text());
        fnum(3, m->TPressErrTime->text());
        break;
    case 243: {
        int n = 0;
        int trip = 0;
        QString soglia;
        // The tens of p tell what was edited: 1 to 4 nothing, 11 to 14 the mode, 21 to 24 the
        // threshold; the units give the trip. With 23, n is 3, the threshold comes from the dialog
        // and the mode from TripsMode[3]. Any other value leaves both the data and parameter
        // untouched.
        if (p >= 1 && p <= 4) {
            n = p;
            trip = General::TripsMode[static_cast<size_t>(n)];
            soglia = m->TPosTrip[static_cast<size_t>(n)]->text();
        } else if (p >= 11 && p <= 14) {
            n = p - 10;
            trip = FrmOpzErrMode::instance()->valErrMode;
            soglia = m->TPosTrip[static_cast<size_t>(n)]->text();
        } else if (p >= 21 && p <= 24) {
            n = p - 20;
            trip = General::TripsMode[static_cast<size_t>(n)];
            soglia = TestoPar();
        } else {
            break;
        }
        parameter = static_cast<int16_t>(n);
        AddByte(n);
        AddByte(trip);
        AddByte(m->CmbTripEndMode[static_cast<size_t>(n)]->currentIndex());
        fval(soglia);
        break;
    }
    case 245:
        AddByte(m->CmbOpzAnalogOut[0]->currentIndex());
        AddByte(m->CmbOpzAnalogOut[1]->currentIndex());
        break;
    case 246:
        AddByte(m->CmbOpzLim[0]->currentIndex());
        AddByte(m->CmbOpzLim[1]->currentIndex());
        fnum(1, m->TSoftLimInf->text());
        fnum(2, m->TSoftLimSup->text());
        break;
    case 247:
        AddByte(m->Cmb0CtrlSignal->currentIndex());
        AddByte(m->Cmb0Position->currentIndex());
        break;
    case 248: fnum(1, m->TInpRangeL->text()); fnum(2, m->TInpRangeH->text()); break;
    case 250: fnum(1, m->TSecCorsaP->text()); fnum(2, m->TSecCorsaN->text()); break;
    case 251: fnum(1, m->TFattVP->text()); fnum(2, m->TFattVN->text()); break;
    case 252: fnum(1, adv->TMinSpola->text()); fnum(2, adv->TMaxSpola->text()); break;
    // For these commands the parameter itself is the single data byte.
    case 135: case 152: case 153: case 160: case 171: case 173: case 176:
    case 180: case 199: case 214: case 215: case 217: case 223: case 227:
        AddByte(p);
        break;
    // These ignore the parameter and send the guard byte alone.
    case 128: case 129: case 130: case 145: case 140: case 141: case 142:
    case 155: case 175: case 193: case 194: case 195: case 253:
        AddByte(kByteGuardia);
        break;
    default:
        break; // no request data
    }
}
