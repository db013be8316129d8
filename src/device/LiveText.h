#pragma once
#include <QString>

// Display forms of values in boxes and labels, with the decimal separator
// of the user's settings and no thousands separator.
namespace LiveText {
// The number's general decimal text (1234, 12.34, -0.01).
QString Semplice(double value);
// Exactly `decimals` decimals ("0.00" is 2).
QString Formato(double value, int decimals);
// A box's text read back as a number (either separator accepted; 0 when
// not a number).
double Valore(const QString& text);
} // namespace LiveText
