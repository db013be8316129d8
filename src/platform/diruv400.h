#pragma once
#include <cstdint>
#include <optional>

// The conversion library: byte order of the device (most significant byte
// first) and the device's 32-bit date-time serial.
//
// The date serial counts whole seconds since 1 January 2000, 00:00:00, in
// the device's local time (no time zone, no daylight saving). 4294967295
// (all bytes 0xFF) marks an empty record.

constexpr double kDateSerialEmpty = 4294967295.0;

void getSingleIeeeINV(const uint8_t* bytes, float& value);
void getShortIeeeINV(const uint8_t* bytes, int16_t& value);
void getUShortIeeeINV(const uint8_t* bytes, int32_t& value);
void getULongDIeeeINV(const uint8_t* bytes, double& value);
void getBytesSingleIeeeINV(float value, uint8_t* bytes);
void getBytesUShortIeeeINV(int32_t value, uint8_t* bytes);
// value holds 0 to 4294967295; anything outside is clamped into that range.
void getBytesULongDIeeeINV(double value, uint8_t* bytes);

// Splits a date serial. A serial outside 0 to 4294967295 is clamped.
void DTSerial2DT(uint8_t& day, uint8_t& month, int16_t& year, uint8_t& hour, uint8_t& minute,
                 uint8_t& second, double serial);

// The serial of a moment. Out-of-range parts are carried like a calendar
// does (month 13 is January of the next year); a moment before the epoch
// gives 0 and one past the last serial gives 4294967295.
void DT2DTSerial(int day, int month, int year, int hour, int minute, int second, double& serial);

// The library's version; no value when the library cannot be used.
std::optional<float> getYvDLLVersion();

namespace diruv400 {
// Test hook: makes the library look missing (getYvDLLVersion fails).
void SetAvailableForTest(bool available);
} // namespace diruv400
