#pragma once
#include <QByteArray>
#include <QString>
#include <array>
#include <vector>
#include <cstdint>
#include <functional>

// The HART packet object: one request and one reply at a time. It collects
// the request data of a command, builds the request frame, exchanges it
// through the port library, parses the reply with a small state machine and
// hands an accepted reply to its decoder. The outcome of every exchange is a
// link error code:
//   -1 no complete reply, 0 accepted and decoded, 1 refused by the device,
//    2 time-out, 3 reply too short for its command, 4 bad delimiter,
//    5 other command, 6 byte count above 50, 7 checksum, 8 other polling
//    address, 9 run-time failure (error code = its number), 10 other result
//    of the port library (error code = that result).
class clsPacket {
public:
    // One exchange through the port library: request, its length, the reply
    // buffer and its length (set by the call), the wait value and the timing
    // mode; returns the library's result.
    using Scambio = std::function<int32_t(const unsigned char*, uint8_t, unsigned char*, int32_t&,
                                          int32_t, int32_t)>;

    static constexpr int kMaxDatiRichiesta = 51; // request data bytes 0 to 50
    static constexpr int kMaxDatiRisposta = 51;  // reply data bytes 0 to 50
    static constexpr int kMaxTrama = 101;        // request frame bytes 0 to 100
    static constexpr int kMaxByteCount = 50;     // largest reply byte count accepted
    static constexpr int kMinPreamboli = 2;
    static constexpr int kMaxPreamboli = 20;     // the most a device may ask for

    clsPacket();

    bool Prepare(int16_t command, int16_t& parameter);
    void Complete(int16_t command, const QString& pollingAddress, bool longFrame);
    void SendRec(int16_t command, const QString& pollingAddress, bool longFrame, int32_t timingMode);
    void ResetRequestLongAddress();
    void SetPortHandle(int32_t handle);
    int16_t GetError() const { return m_error; }
    int16_t GetErrorCode() const { return m_errorCode; }
    int16_t GetCommand() const { return m_replyCommand; }
    uint8_t GetResponseCode() const { return m_responseCode; }
    uint8_t GetDeviceStatus() const { return m_deviceStatus; }
    QString GetResponseCodeMessage() const;
    static QString ResponseCodeText(int code);
    // Text to number as edited values are read: the leading number, ","
    // accepted as decimal separator, 0 when there is none.
    static double ValoreTesto(const QString& text);

    // HART packed ASCII. direction 0 packs the first `count` characters of
    // `text` into buffer[start...], 1 unpacks `count` bytes into `text`.
    // Result: -1 count above 50 (or the buffer too small), -2 text shorter
    // than count when packing, else the bytes written or characters made.
    static int PackedAscii(int direction, int count, QString& text, int start, uint8_t* buffer,
                           int bufferSize);

    // Inspection: the frame built by Complete, the request data, the long
    // address and the number of preambles of the next frames.
    QByteArray RequestFrame() const;
    QByteArray RequestData() const;
    std::array<uint8_t, 5> LongAddress() const { return m_longAddress; }
    int NumeroPreamboli() const { return m_preamboli; }
    int32_t PortHandle() const { return m_portHandle; }
    int32_t ReceivedLength() const { return m_receivedLength; }
    // Whether the last exchange brought any byte from the line: a reply, a
    // refusal, a damaged or unfinished frame, a late reply. Only a device
    // that is there says anything.
    bool QualcosaRicevuto() const { return m_receivedLength > 0; }

    // Whether a complete reply frame answers the request in m_frame: the
    // same command and, for the reads of a chain, the same selection. A
    // frame that answers the request whose attempt last timed out is kept
    // for PrendiRispostaTardiva.
    bool RispondeAllaRichiesta(const unsigned char* frame, int length);
    static bool Risponde(const uint8_t* request, int requestLength, const unsigned char* frame, int length);
    // The late reply of the request that timed out, come during the
    // exchange after it: read as that request's reply (GetError tells the
    // outcome). False when none came.
    bool PrendiRispostaTardiva(int16_t command, const QString& pollingAddress, bool longFrame);
    void DimenticaRisposteTardive(); // a new request starts

    // Replaces the exchange (tests feed replies without a line).
    void SetScambio(Scambio s) { m_scambio = std::move(s); }

private:
    struct Fallimento {
        int numero;
    };

    void ClearPacket();
    // Reads the frame in the receive buffer as the reply to `command`.
    void LeggiRisposta(int16_t command, const QString& pollingAddress, bool longFrame);
    void ClearReply();
    void AddByte(int value);
    void AddFloat(float value);
    void AddUShort(int32_t value);
    void AddULong(double value);
    void AddPacked(const QString& text, int length);
    void PreparaDati(int16_t command, int16_t& parameter); // throws Fallimento
    void DecodeReply();                                    // throws Fallimento
    bool RispostaCompleta() const;
    void StoreLongAddress();
    void SetError(int16_t code) { m_error = code; }
    void SetErrorCode(int16_t code) { m_errorCode = code; }

    // Decoding of the event-log block (148), the counters and statistics
    // (214 to 219): true when `cmd` is one of them (HartDecoderDiagno.cpp).
    bool DecodificaDiagno(int cmd);
    static int LunghezzaDiagno(int cmd); // reply bytes they read, 0 for others
    uint32_t LeggiU16(int k) const;
    uint32_t LeggiU32(int k) const;

    // Decoder helpers.
    void DecodificaUniversali(int cmd);
    void Decodifica202();
    float LeggiFloat(int k) const;

    // Device-specific replies: configuration (HartDecoderConfig.cpp) and
    // status and trend (HartDecoderStatus.cpp). Each returns whether it
    // knows the command. MinimoDispositivo gives the data bytes a
    // device-specific reply must bring (2 when it reads no payload).
    bool DecodificaConfigurazione(int cmd);
    bool DecodificaStato(int cmd);
    int MinimoDispositivo(int cmd) const;
    double LeggiULong(int k) const;
    int LeggiShort(int k) const;
    void CampioneGrafico();
    static void Fallisci(int numero) { throw Fallimento{numero}; }
    static int ByteDaTesto(const QString& text);
    static int ByteDaNumero(double value);

    uint8_t m_requestCount = 0;
    std::array<uint8_t, kMaxDatiRichiesta> m_requestData{};
    uint8_t m_frameLength = 0;
    std::array<uint8_t, kMaxTrama> m_frame{};
    std::vector<uint8_t> m_richiestaScaduta; // the request frame whose attempt timed out
    std::vector<uint8_t> m_rispostaTardiva;  // its reply, come late
    std::array<uint8_t, 5> m_longAddress{};
    int m_preamboli = 5;
    int16_t m_replyCommand = -1;
    int m_replyByteCount = 0;
    int m_replyIndex = 0;
    std::array<uint8_t, kMaxDatiRisposta> m_replyData{};
    int m_preambleCount = 0;
    uint8_t m_replyChecksum = 0;
    uint8_t m_replyDelimiter = 0;
    uint8_t m_replyShortAddress = 0;
    std::array<uint8_t, 5> m_replyLongAddress{};
    int m_replyLongIndex = 0;
    int32_t m_state = 1;
    int16_t m_error = -1;
    int16_t m_errorCode = 0;
    int32_t m_receivedLength = 0;
    // The port library may hand over up to its own reply size; the received
    // length is bounded by this buffer before any byte is read.
    std::array<uint8_t, 256> m_receiveBuffer{};
    uint8_t m_responseCode = 255;
    uint8_t m_deviceStatus = 255;
    int32_t m_portHandle = -1;
    Scambio m_scambio;
};
