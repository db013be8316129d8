#pragma once
#include <QString>

// Reading back the numbers the program shows in boxes and labels (they are
// written with DisplayFormat).
namespace LiveText {
// A box's text read back as a number (either separator accepted; 0 when
// not a number).
double Valore(const QString& text);
} // namespace LiveText
