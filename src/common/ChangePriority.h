#pragma once
#include <QString>
#include <cstdint>

// Priority classes of the program's process.
constexpr uint32_t kPriorityIdle = 0x40;
constexpr uint32_t kPriorityBelowNormal = 0x4000;
constexpr uint32_t kPriorityNormal = 0x20;
constexpr uint32_t kPriorityAboveNormal = 0x8000;
constexpr uint32_t kPriorityHigh = 0x80;
constexpr uint32_t kPriorityRealTime = 0x100;

// A failed change: number, source "ChangePriority" and description; a
// Number of 0 means the change was made.
struct PriorityError {
    int Number = 0;
    QString Source;
    QString Description;
    explicit operator bool() const { return Number != 0; }
};

// Sets the program's own process to a priority class through its nice value
// (real time -20, high -10, above normal -5, normal 0, below normal 5, idle
// 19), never a real-time scheduling class. A raise goes as far as the user
// may; when the priority cannot be moved towards the class at all, it stays
// as it was and error 4 "Unable to set the process priority" comes back; an
// unreadable priority gives error 2 "Unable to open the source process".
PriorityError SetProcessPriority(uint32_t priorityClass);
PriorityError SetPriorityRealTime();
PriorityError SetPriorityNormal();
