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
bool Diagno2000to2120(const HSReply& r, int32_t& numPar, bool& endRoutine);
bool EventLog5000to5005(const HSReply& r, int32_t& numPar, bool& endRoutine);

// Marks `var` as answered in the start-up read (when one runs).
void SegnaLetto(int var);

// The feedback value of SOV n (0 to 2) on the advanced window: the value in
// TCurrEv(n) and the feedback lamp ShEvFb(n), green below 2000, black from
// 2000 on.
void MostraFeedbackEV(int n, int32_t value);
} // namespace Decoder
