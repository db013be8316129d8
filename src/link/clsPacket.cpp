/*
 * Carries a HART request from its data bytes to a checked reply, and judges which request a frame
 * on the line belongs to. The order of calls matters: Prepare clears the object and collects the
 * data, Complete wraps them in a frame, SendRec exchanges it and LeggiRisposta parses what came
 * back. These steps share the member buffers and m_error, where -1 means that no verdict has been
 * reached yet. A request that times out is remembered, so that an answer arriving during the
 * address check after it can still be read through PrendiRispostaTardiva.
 */
#include "link/clsPacket.h"
#include "link/SerialWrapper.h"
#include "link/TempiLink.h"
#include "common/Conversions.h"
#include "common/ValoriVivi.h"
#include "mainwindow/frmMain.h"

#include <QStringList>

#include <algorithm>
#include <utility>

namespace {

// Value a number text gives, as the program reads the polling-address box:
// the leading whole number, 0 when there is none.
int NumeroIniziale(const QString& text)
{
    // The digit loop stops once the value has reached 100000, so it ends at six significant digits
    // and the int cannot overflow. "12ab" gives 12, "-5" gives -5, and an empty text gives 0.
    const QString t = text.trimmed();
    int i = 0;
    int v = 0;
    bool neg = false;
    if (i < t.size() && (t[i] == QLatin1Char('-') || t[i] == QLatin1Char('+')))
        neg = t[i++] == QLatin1Char('-');
    while (i < t.size() && t[i].isDigit() && v < 100000)
        v = v * 10 + t[i++].digitValue();
    return neg ? -v : v;
}

// Commands whose request or reply carries the device password.
bool PortaPassword(int command)
{
    // LeggiRisposta asks this before it writes a failed reply to the debug label, and masks the
    // data bytes of these two commands.
    return command == 237 || command == 238;
}

} // namespace

clsPacket::clsPacket()
{
    // This leaves the port handle, the long address, the preamble count and the remembered late
    // frames alone; they outlive a single request.
    ClearPacket();
    m_preamboli = 5;
    // The default exchange goes through the serial wrapper and passes it a test that compares a
    // frame with the request now in m_frame. Both lambdas hold this object's address, so the
    // object must stay in place while they can still be called.
    m_scambio = [this](const unsigned char* req, uint8_t len, unsigned char* rep, int32_t& repLen,
                       int32_t wait, int32_t mode) {
        return SerialWrapper::SendReceiveHart(
            req, len, rep, repLen, wait, static_cast<int16_t>(mode),
            [this](const unsigned char* frame, int length) { return RispondeAllaRichiesta(frame, length); });
    };
}

namespace {

// Where the command byte of a HART frame stands (after its preambles, its
// delimiter and its address), or -1 when the frame is too short.
int PosizioneComando(const unsigned char* f, int n)
{
    // Example: in FF FF 06 80 03 02 the delimiter 06 stands at index 2 and has its top bit clear,
    // so one address byte follows and the command is at index 4. With 86 the address takes five
    // bytes and the command is at index 8.
    int i = 0;
    while (i < n && f[i] == 0xFF)
        ++i;
    if (i >= n)
        return -1;
    // Bits 5 and 6 of the delimiter give the number of expansion bytes between address and
    // command. The result is valid only when one more byte follows, so callers may also read the
    // byte count after the command.
    const int posizione = i + 1 + ((f[i] & 0x80) ? 5 : 1) + ((f[i] >> 5) & 0x03);
    return posizione + 1 < n ? posizione : -1;
}

} // namespace

bool clsPacket::Risponde(const uint8_t* request, int requestLength, const unsigned char* frame, int length)
{
    const int rc = PosizioneComando(frame, length);
    const int qc = PosizioneComando(request, requestLength);
    if (rc < 0 || qc < 0)
        return true; // read as it is: the decoding says what is wrong
    const int comando = request[qc];
    if (frame[rc] != comando)
        return false;
    // The reads of a chain repeat their command with another selection that
    // the reply names again: a late reply of the request before has the
    // same command and another selection (event block, counter, band,
    // direction, trip).
    int eco = 0;
    // eco is the number of leading payload bytes that must equal the first data bytes of the
    // request. Commands not listed are matched by their number alone.
    switch (comando) {
    case 148: eco = 2; break;
    case 152:
    case 214:
    case 215:
    case 217: eco = 1; break;
    default: return true;
    }
    const int conteggio = rc + 1;                 // reply byte count
    const int dati = conteggio + 1;               // reply data: code, status, payload
    const int richiesta = qc + 2;                 // request data
    // These bounds protect the comparison below. For command 148 the byte count must be at least
    // 4: code, status and two selection bytes. A frame too short for that is let through, so that
    // the parser can report the error.
    if (frame[conteggio] < 2 + eco || dati + 2 + eco > length || request[qc + 1] < eco)
        return true;
    const uint8_t codice = frame[dati];
    if (codice != 0 && codice != 8)
        return true; // a refusal names no selection
    for (int k = 0; k < eco; ++k)
        if (frame[dati + 2 + k] != request[richiesta + k])
            return false;
    return true;
}

bool clsPacket::RispondeAllaRichiesta(const unsigned char* frame, int length)
{
    // The current request is tried first, so a frame that would fit both requests counts as its
    // reply. A frame kept for the earlier request still returns false, because it does not answer
    // the current one.
    if (Risponde(m_frame.data(), m_frameLength, frame, length))
        return true;
    // The late reply of the request whose attempt has just timed out, come
    // while the address check after it waits: kept, it is that request's
    // answer.
    if (!m_richiestaScaduta.empty() &&
        Risponde(m_richiestaScaduta.data(), static_cast<int>(m_richiestaScaduta.size()), frame, length))
        m_rispostaTardiva.assign(frame, frame + length);
    return false;
}

void clsPacket::ClearPacket()
{
    m_requestData.fill(0);
    m_requestCount = 0;
    m_frame.fill(0);
    m_frameLength = 0;
    m_replyData.fill(0);
    m_receiveBuffer.fill(0);
    ClearReply();
    m_error = -1;
    m_errorCode = 0;
}

void clsPacket::ClearReply()
{
    // State 1 waits for preambles. The values -1 and 255 stand for "nothing received yet". The
    // error is not reset here, so a caller that wants to parse again must also set it back to -1,
    // or the parsing loop does not run.
    m_replyCommand = -1;
    m_replyByteCount = 0;
    m_replyIndex = 0;
    m_receivedLength = 0;
    m_preambleCount = 0;
    m_replyChecksum = 0;
    m_replyDelimiter = 0;
    m_replyShortAddress = 0;
    m_replyLongAddress.fill(0);
    m_replyLongIndex = 0;
    m_state = 1;
    m_responseCode = 255;
    m_deviceStatus = 255;
}

void clsPacket::AddByte(int value)
{
    // Fallisci throws, so a value outside 0 to 255 or a 52nd byte is never stored. Prepare catches
    // the throw and reports error 9 with the number given here as error code.
    if (value < 0 || value > 255)
        Fallisci(6);
    if (m_requestCount >= kMaxDatiRichiesta)
        Fallisci(9);
    m_requestData[m_requestCount++] = static_cast<uint8_t>(value);
}

bool clsPacket::Prepare(int16_t command, int16_t& parameter)
{
    // Clearing first also empties the frame and puts the parser back in its first state; Complete
    // and SendRec both depend on that. After a failure the data bytes added so far remain in the
    // object, so the request must not be sent.
    ClearPacket();
    try {
        PreparaDati(command, parameter);
    } catch (const Fallimento& f) {
        SetError(9);
        SetErrorCode(static_cast<int16_t>(f.numero));
        return false;
    }
    return true;
}

void clsPacket::Complete(int16_t command, const QString& pollingAddress, bool longFrame)
{
    auto put = [this](int b) {
        // The frame has room for the largest request with the most preambles
        // a device may ask for; a byte beyond it is never written.
        if (m_frameLength < kMaxTrama)
            m_frame[m_frameLength++] = static_cast<uint8_t>(b);
    };
    // Bytes are appended at m_frameLength, which is not reset here. A second Complete without a
    // Prepare between them would add a second frame behind the first.
    for (int i = 0; i < m_preamboli; ++i)
        put(0xFF);
    // The checksum runs from the delimiter on; the preambles stay outside it.
    const int first = m_frameLength;
    put(longFrame ? 0x82 : 0x02);
    if (longFrame) {
        // The mask clears bit 6 of the first address byte and keeps the others as stored: E6 would
        // go out as A6.
        put(m_longAddress[0] & 0xBF);
        for (int i = 1; i < 5; ++i)
            put(m_longAddress[i]);
    } else {
        // Only the low six bits of the polling address are sent, with the top bit set: address 5
        // becomes 85.
        put((NumeroIniziale(pollingAddress) & 0x3F) | 0x80);
    }
    put(command & 0xFF);
    put(m_requestCount);
    for (int i = 0; i < m_requestCount; ++i)
        put(m_requestData[i]);
    // Example: command 0 to polling address 0 without data gives 02 80 00 00, whose exclusive or
    // is 82.
    uint8_t sum = 0;
    for (int i = first; i < m_frameLength; ++i)
        sum ^= m_frame[i];
    put(sum);
    // Three zero bytes follow the checksum and count in m_frameLength. With five preambles the
    // example above is therefore 13 bytes long.
    put(0);
    put(0);
    put(0);
}

void clsPacket::SendRec(int16_t command, const QString& pollingAddress, bool longFrame, int32_t timingMode)
{
    // Without a port nothing is sent and m_error stays as it was, which is -1 after a successful
    // Prepare.
    if (m_portHandle < 0)
        return;
    try {
        int32_t received = 0;
        const int32_t result = m_scambio(m_frame.data(), m_frameLength, m_receiveBuffer.data(),
                                         received, TempiLink::TimeoutHartMs / 10, timingMode);
        // The library's count is trusted no further than the buffer.
        m_receivedLength = std::clamp<int32_t>(received, 0, static_cast<int32_t>(m_receiveBuffer.size()));
        if (result == 2) {
            // Command 0 is left out because the address check runs between the time-out and the
            // late reply. Remembering it would overwrite the request whose answer is still
            // awaited.
            if (command != 0)
                m_richiestaScaduta.assign(m_frame.begin(), m_frame.begin() + m_frameLength);
            SetError(2);
            return;
        }
        if (result != 0) {
            SetError(10);
            SetErrorCode(static_cast<int16_t>(result));
            return;
        }
        // An exchange that brought a reply leaves nothing to wait for. After command 0 the
        // remembered request stays, for the same reason as above.
        if (command != 0)
            m_richiestaScaduta.clear();
    } catch (const Fallimento& f) {
        SetError(9);
        SetErrorCode(static_cast<int16_t>(f.numero));
        return;
    }
    LeggiRisposta(command, pollingAddress, longFrame);
}

bool clsPacket::PrendiRispostaTardiva(int16_t command, const QString& pollingAddress, bool longFrame)
{
    // The arguments must be those of the request that timed out, not those of the address check,
    // since the parser compares the frame with them.
    if (m_rispostaTardiva.empty())
        return false;
    // Only the reply side is reset; ClearPacket would wipe the request frame as well. Both
    // remembered frames are emptied before parsing, so a late reply is used once, whatever its
    // outcome.
    ClearReply();
    m_error = -1;
    m_errorCode = 0;
    const size_t n = std::min(m_rispostaTardiva.size(), m_receiveBuffer.size());
    std::copy_n(m_rispostaTardiva.begin(), n, m_receiveBuffer.begin());
    m_receivedLength = static_cast<int32_t>(n);
    m_rispostaTardiva.clear();
    m_richiestaScaduta.clear();
    LeggiRisposta(command, pollingAddress, longFrame);
    return true;
}

void clsPacket::DimenticaRisposteTardive()
{
    // Prepare does not do this, because the address check also passes through it and would lose
    // the request still being waited for. The caller has to do it when it moves on to a new
    // request.
    m_richiestaScaduta.clear();
    m_rispostaTardiva.clear();
}

void clsPacket::LeggiRisposta(int16_t command, const QString& pollingAddress, bool longFrame)
{
    const int polling = NumeroIniziale(pollingAddress);
    int dataStart = -1; // where the reply data begin in the receive buffer
    try {
        // The loop ends at the first verdict, so bytes after the checksum are ignored. If the
        // bytes run out earlier, m_error stays -1. Example for command 3 at address 0: FF FF,
        // delimiter 06, address 80, command 03, count 02, data 00 00, checksum 87, passing through
        // states 1, 2, 4, 5, 6 and 7.
        for (int i = 0; i < m_receivedLength && m_error == -1; ++i) {
            const uint8_t b = m_receiveBuffer[static_cast<size_t>(i)];
            switch (m_state) {
            case 1:
                // Other bytes are skipped until two FF have been counted. The count is a total: a
                // stray byte between two FF does not restart it.
                if (b == 0xFF) {
                    ++m_preambleCount;
                } else if (m_preambleCount >= 2) {
                    m_replyDelimiter = b;
                    m_replyChecksum ^= b;
                    if (b == 0x06) {
                        m_state = 2;
                    } else if (b == 0x86) {
                        m_state = 3;
                        m_replyLongIndex = 0;
                    } else {
                        SetError(4);
                    }
                }
                break;
            case 2:
                m_replyShortAddress = b;
                m_replyChecksum ^= b;
                // Only the low six bits are compared, so a reply from 85 matches polling address
                // 5.
                if (((polling ^ b) & 0x3F) != 0)
                    SetError(8);
                else
                    m_state = 4;
                break;
            case 3:
                m_replyLongAddress[static_cast<size_t>(m_replyLongIndex++)] = b;
                m_replyChecksum ^= b;
                if (m_replyLongIndex == 5)
                    m_state = 4;
                break;
            case 4:
                m_replyCommand = b;
                m_replyChecksum ^= b;
                if (b != (command & 0xFF))
                    SetError(5);
                else
                    m_state = 5;
                break;
            case 5:
                m_replyByteCount = b;
                m_replyIndex = 0;
                m_replyChecksum ^= b;
                dataStart = i + 1;
                // The limit keeps the index of state 6 inside m_replyData. A count of zero goes
                // straight to the checksum, which state 6 would otherwise store as data.
                if (b > kMaxByteCount)
                    SetError(6);
                else
                    m_state = b == 0 ? 7 : 6;
                break;
            case 6:
                m_replyData[static_cast<size_t>(m_replyIndex++)] = b;
                m_replyChecksum ^= b;
                if (m_replyIndex == m_replyByteCount)
                    m_state = 7;
                break;
            case 7:
                if (b != m_replyChecksum) {
                    SetError(7);
                    break;
                }
                // Every reply carries at least its response code and device
                // status; one without them is not read as zeros.
                if (m_replyByteCount < 2) {
                    SetError(3);
                    break;
                }
                m_responseCode = m_replyData[0];
                m_deviceStatus = m_replyData[1];
                // This comes before the response code is judged, so a complete reply yields the
                // address even when its code is a refusal. RispostaCompleta must hold first,
                // because StoreLongAddress reads up to data byte 13.
                if (!longFrame && m_replyCommand == 0 && RispostaCompleta())
                    StoreLongAddress();
                if (m_responseCode != 0 && m_responseCode != 8) {
                    SetError(1);
                } else if (!RispostaCompleta()) {
                    SetError(3);
                } else {
                    // Success is set only after decoding: if the decoder throws, the handler below
                    // reports error 9 instead.
                    DecodeReply();
                    SetError(0);
                }
                break;
            default:
                SetError(4);
                break;
            }
        }
        if (m_error != 0) {
            // An unfinished frame is shown too, since its error is still -1. Masking begins after
            // the byte count, so preambles, address, command and checksum remain readable.
            QString dump;
            for (int i = 0; i < m_receivedLength; ++i) {
                if (PortaPassword(command) && dataStart >= 0 && i >= dataStart && i < dataStart + m_replyByteCount)
                    dump += QStringLiteral("** ");
                else
                    dump += HexByte(m_receiveBuffer[static_cast<size_t>(i)]) + QLatin1Char(' ');
            }
            frmMain::instance()->lblDebugBuf->setText(dump);
        }
    } catch (const Fallimento& f) {
        SetError(9);
        SetErrorCode(static_cast<int16_t>(f.numero));
    }
}

void clsPacket::StoreLongAddress()
{
    // Data bytes 0 and 1 are the response code and the device status, so these are bytes 1, 2, 9,
    // 10 and 11 of the command 0 payload: manufacturer, device type and the three-byte device
    // number.
    m_longAddress = {m_replyData[3], m_replyData[4], m_replyData[11], m_replyData[12], m_replyData[13]};
    QString text;
    for (uint8_t b : m_longAddress)
        text += HexByte(b);
    // The address of the device on the port goes with it: once emptied, the
    // next request learns the address of whatever device answers then.
    ValoriVivi::VivoFisso(frmMain::instance()->txtLongAddress)->setText(text);
}

void clsPacket::ResetRequestLongAddress()
{
    // The array and its text box are emptied together, so the window does not show an address that
    // requests no longer use.
    m_longAddress.fill(0);
    frmMain::instance()->txtLongAddress->clear();
}

void clsPacket::SetPortHandle(int32_t handle)
{
    // A negative handle means no port, and SendRec then returns at once.
    m_portHandle = handle;
}

QString clsPacket::ResponseCodeText(int code)
{
    // The first byte of a reply with its top bit set is no refusal of the
    // command: the device tells which faults it met in the request's
    // characters, one bit each.
    if (code >= 0x80 && code <= 0xFF) {
        static const std::pair<int, const char*> difetti[] = {{0x40, "Vertical Parity Error"},
                                                               {0x20, "Overrun Error"},
                                                               {0x10, "Framing Error"},
                                                               {0x08, "Longitudinal Parity Error (CRC)"},
                                                               {0x02, "Buffer Overflow"}};
        // Several faults can be reported together: C8 has bits 40 and 08 and gives both parity
        // errors. A code such as 80, with none of the listed bits, gets the general text.
        QStringList testi;
        for (const auto& [bit, testo] : difetti)
            if (code & bit)
                testi << QString::fromLatin1(testo);
        return testi.isEmpty() ? QStringLiteral("Communication Error") : testi.join(QStringLiteral(", "));
    }
    switch (code) {
    case 0: return QStringLiteral("No Command-Specific Errors");
    case 2: return QStringLiteral("Invalid Selection");
    case 3: return QStringLiteral("Passed Parameter Too Large");
    case 4: return QStringLiteral("Passed Parameter Too Small");
    case 5: return QStringLiteral("Too Few Data Bytes Received");
    case 6: return QStringLiteral("Device-Specific Command Error");
    case 7: return QStringLiteral("In Write Protect Mode (Device In Service)");
    case 8: return QStringLiteral("Set To Nearest Possible Value (WARNING)");
    case 9: return QStringLiteral("Invalid Date Code Detected");
    case 10: return QStringLiteral("Lower Range Value Too Low");
    case 11: return QStringLiteral("Upper Range Value Too High");
    case 12: return QStringLiteral("Invalid Mode Selection");
    case 13: return QStringLiteral("Range Values Out Of Limits");
    case 14: return QStringLiteral("Span Too Small (WARNING)");
    case 15: return QStringLiteral("Invalid Analog Channel Code Number");
    case 16: return QStringLiteral("Access Restricted");
    case 17: return QStringLiteral("Invalid Device Variable Index");
    case 18: return QStringLiteral("Invalid Units Code");
    case 19: return QStringLiteral("Device Variable Index Not Allowed");
    case 20: return QStringLiteral("Invalid Extended Command Number");
    case 21: return QStringLiteral("Invalid I/O Card Number");
    case 22: return QStringLiteral("Invalid Channel Number");
    case 23: return QStringLiteral("Sub-Device Response Too Long");
    case 28: return QStringLiteral("Invalid Range Units Code");
    case 29: return QStringLiteral("Device In Service");
    case 30: return QStringLiteral("Device Already Out Of Service");
    case 31: return QStringLiteral("Device Already In Service");
    case 32: return QStringLiteral("Device is Busy");
    case 33: return QStringLiteral("Delayed Response Initiated");
    case 34: return QStringLiteral("Delayed Response Running");
    case 35: return QStringLiteral("Delayed Response Dead");
    case 36: return QStringLiteral("Delayed Response Conflict");
    case 60: return QStringLiteral("Payload Too Long");
    case 61: return QStringLiteral("No Buffers Available");
    case 62: return QStringLiteral("No Alarm/Event Buffers Available");
    case 63: return QStringLiteral("Priority Too Low");
    case 64: return QStringLiteral("Command Not Implemented");
    case 65: return QStringLiteral("Device NOT Calibrated");
    case 66: return QStringLiteral("Device NOT In Direct Mode");
    case 67: return QStringLiteral("Device Calibrated");
    case 68: return QStringLiteral("Data NOT Available");
    default: break;
    }
    // The codes the device uses in its own way for one command or another:
    // at least whether it refused or only warned.
    if ((code >= 24 && code <= 27) || (code >= 96 && code <= 111))
        return QStringLiteral("Command-Specific Warning");
    // What remains, namely 1, 112 to 127 and numbers outside a byte, falls through to "Undefined".
    if ((code >= 37 && code <= 59) || (code >= 69 && code <= 95))
        return QStringLiteral("Command-Specific Error");
    return QStringLiteral("Undefined");
}

QString clsPacket::GetResponseCodeMessage() const
{
    return ResponseCodeText(m_responseCode);
}

int clsPacket::PackedAscii(int direction, int count, QString& text, int start, uint8_t* buffer, int bufferSize)
{
    // count means characters when packing but bytes when unpacking.
    if (count < 0 || count > 50 || start < 0)
        return -1;
    if (direction == 0) {
        if (text.size() < count)
            return -2;
        // The division drops a remainder: 5 characters are 30 bits and give 3 bytes, so the last
        // character is lost. Counts that are multiples of 4 pack completely.
        const int bytes = count * 6 / 8;
        // The full bytes and the zero byte after them must fit.
        if (start + bytes + 1 > bufferSize)
            return -1;
        // Example: "ABCD" becomes the six-bit values 1, 2, 3, 4 and the bytes 04 20 C4. The mask
        // keeps only six bits, so a lower-case "a" packs like "!"; text must be in upper case to
        // survive the round trip.
        uint32_t acc = 0;
        int bits = 0;
        int out = 0;
        for (int i = 0; i < count; ++i) {
            acc = (acc << 6) | (text[i].unicode() & 0x3F);
            bits += 6;
            while (bits >= 8) {
                bits -= 8;
                buffer[start + out++] = static_cast<uint8_t>((acc >> bits) & 0xFF);
            }
        }
        // The closing zero byte is not included in the returned count.
        buffer[start + out] = 0;
        return out;
    }
    if (start + count > bufferSize)
        return -1;
    // The text is cleared only after the checks, so a result of -1 leaves it untouched.
    text.clear();
    uint32_t acc = 0;
    int bits = 0;
    for (int i = 0; i < count; ++i) {
        acc = (acc << 8) | buffer[start + i];
        bits += 8;
        // Three bytes give four characters. Bits left at the end are dropped: 4 bytes are 32 bits
        // and give 5 characters.
        while (bits >= 6) {
            bits -= 6;
            // Values below 32 stand for "@" to "_" and are raised by 64; 32 to 63 already are the
            // codes of space to "?". The bytes 04 20 C4 thus give "ABCD" again.
            const int v = static_cast<int>((acc >> bits) & 0x3F);
            text += QChar(v < 32 ? v + 64 : v);
        }
    }
    return static_cast<int>(text.size());
}

QByteArray clsPacket::RequestFrame() const
{
    // The copy includes the preambles and the three zero bytes at the end.
    return QByteArray(reinterpret_cast<const char*>(m_frame.data()), m_frameLength);
}

QByteArray clsPacket::RequestData() const
{
    // Only the payload is returned, without command, byte count or checksum; it is available as
    // soon as Prepare has run.
    return QByteArray(reinterpret_cast<const char*>(m_requestData.data()), m_requestCount);
}
