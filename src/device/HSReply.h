#pragma once
#include <QString>
#include <cstdint>
#include <stdexcept>

// A failure of a strict reading: ends the handling of the reply through the
// decoder's error exit.
struct HSDecodeError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Up to `digits` hexadecimal digits of `text` from index `from`, either
// case, stopping at the first character that is not one or at the end of
// the text; `count` gets how many were read. No digit gives 0.
uint32_t LeggiHex(const QString& text, int from, int digits, int* count = nullptr);

// One checked reply frame of the high-speed link ("$", variable, data,
// checksum, "#"), with the readings every branch of the decoder uses.
// Readings are bounded to the data: a field that runs past it takes only the
// digits that are there, never the checksum digits or the "#".
class HSReply {
public:
    explicit HSReply(const QString& frame);

    const QString& frame() const { return m_frame; }
    const QString& data() const { return m_data; }
    int length() const { return static_cast<int>(m_frame.size()); }

    // Characters 2-5 read leniently (FFFF gives -1).
    int32_t numPar() const;

    // Field k (1, 2, ...): 4 digits at character 6 + 4(k-1), lenient, signed
    // 16-bit (8000 to FFFF give -32768 to -1); no digit gives 0.
    int32_t field(int k) const;
    // Field k read strictly as unsigned 0 to 65535; throws HSDecodeError.
    int32_t fieldUnsigned(int k) const;
    // 8 digits at frame character c (counted from 1), strictly, signed 32-bit;
    // throws HSDecodeError.
    int32_t longAt(int c) const;
    // 8 digits at frame character c, leniently, signed 32-bit.
    int32_t longAtLenient(int c) const;
    // 2 digits at frame character c, leniently, 0 to 255.
    int32_t byteAt(int c) const;
    // 4 digits at frame character c, leniently, signed 16-bit.
    int32_t wordAt(int c) const;
    // Whether the data reach frame character c (counted from 1).
    bool hasChar(int c) const;

private:
    // Up to `digits` hexadecimal digits at frame character c, stopping at the
    // first non-digit or the end of the data; `count` gets how many were read.
    uint32_t lenient(int c, int digits, int& count) const;
    uint32_t strict(int c, int digits) const;

    QString m_frame;
    QString m_data;
};
