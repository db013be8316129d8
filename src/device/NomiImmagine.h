#pragma once
#include <QString>
#include <array>

// Column titles of the parameter-image words, by image position (0 to 102).
// The CSV conversion of a history file writes a parameter record's words
// under them; a position without a name has the empty title.
namespace DataDef {

constexpr int kNomiImmagine = 103;
inline std::array<QString, kNomiImmagine> NomiImmagine{};

// Fills NomiImmagine; called once at start-up, before any file is converted.
void InitNomiImmagine();

} // namespace DataDef
