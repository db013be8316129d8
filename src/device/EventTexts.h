#pragma once
#include <QString>
#include <array>

// Texts of the device's event codes: errors and warnings 0 to 47,
// information 100 to 110.
namespace DataDef {

inline std::array<QString, 201> MsgErrori{};

// Fills MsgErrori; called once at start-up.
void InitNomiEventi();

// The text of a code for the system type in use (codes 32 and 33 differ
// between pneumatic and hydraulic systems); empty outside 0 to 200.
QString TestoEvento(int32_t code);

} // namespace DataDef
