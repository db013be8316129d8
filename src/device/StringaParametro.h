#pragma once
#include <QString>
#include <cstdint>

// The text of a parameter-change event of the device's event log: "PRM: ",
// the parameter's name and, when `valori` asks for them, " : " and the value
// before and after the change in display form ("PRM Change: " and the name
// alone without values). Bits 12 to 15 of `codice` mark the change; bits 0 to
// 11 name the parameter. An event that the program does not show (the
// parameter 80) gives the empty text; a value that a list cannot name gives
// "<ERROR>".
QString StringaParametro(int32_t codice, int32_t par1, int32_t par2, bool valori);
