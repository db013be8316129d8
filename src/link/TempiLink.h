#pragma once
#include "link/StatoDispositivo.h"
#include "link/clsComDSP.h"

// The link's times: how long a request is waited for, how long a late reply
// is still recognised, how long a device may stay quiet before it is taken
// as silent, and how often a quiet device is polled. The constants are the
// times the devices and their users know; the variables are the times in
// force, which read the constants unless a test sets them shorter where the
// time itself is not what it checks. Reset() restores the real ones.
namespace TempiLink {

// High-speed link: one transmission is waited for this long (three in all).
inline constexpr int kTimeoutMs = clsComDSP::kTimeoutMs;
// A reply later than this belongs to no request the queue remembers.
inline constexpr int kRispostaTardivaMs = clsComDSP::kRispostaTardivaMs;
// The trend's stream: no character at all for this long while it runs.
inline constexpr int kSilenzioFlussoMs = StatoDispositivo::kSilenzioFlussoMs;
// A silent device on the high-speed link is asked whether it is back at
// most once in this time.
inline constexpr int kSondaMs = 1000;
// HART: one exchange is waited for this long (five attempts in all).
inline constexpr int kTimeoutHartMs = 1000;
// HART: a device that nothing has asked for this long (another window in
// front, a box open) is polled, so that a silence is found whatever the
// user does.
inline constexpr int kSondaHartMs = 3000;

inline int TimeoutMs = kTimeoutMs;
inline int RispostaTardivaMs = kRispostaTardivaMs;
inline int SilenzioFlussoMs = kSilenzioFlussoMs;
inline int SondaMs = kSondaMs;
inline int TimeoutHartMs = kTimeoutHartMs;
inline int SondaHartMs = kSondaHartMs;

inline void Reset()
{
    TimeoutMs = kTimeoutMs;
    RispostaTardivaMs = kRispostaTardivaMs;
    SilenzioFlussoMs = kSilenzioFlussoMs;
    SondaMs = kSondaMs;
    TimeoutHartMs = kTimeoutHartMs;
    SondaHartMs = kSondaHartMs;
}

} // namespace TempiLink
