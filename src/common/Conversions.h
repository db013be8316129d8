#pragma once
#include <QString>
#include <cstdint>

// Number and text conversions shared by the whole program.

// Hexadecimal texts: upper case, zero-padded, rightmost digits kept.
QString HexByte(int32_t value);  // low 8 bits, 2 digits
QString HexWord(int32_t value);  // low 16 bits, 4 digits
QString HexLong(int32_t value);  // 32 bits, 8 digits
