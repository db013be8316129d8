#pragma once
#include "device/HSReply.h"

// The branches of the high-speed reply decoder, by variable group. Each is
// called with the reply and the variable number; it returns true when it has
// handled the number (false: no branch for it). A branch throws on a decode
// failure (the decoder's error exit). A branch that must end the whole
// routine (skip the steps after it) sets `endRoutine`.
namespace Decoder {
bool Config51to153(const HSReply& r, int32_t& numPar, bool& endRoutine);
bool Config156to273(const HSReply& r, int32_t& numPar, bool& endRoutine);
bool Device298to634(const HSReply& r, int32_t& numPar, bool& endRoutine);
bool Live700to850(const HSReply& r, int32_t& numPar, bool& endRoutine);
} // namespace Decoder
