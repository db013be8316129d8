#pragma once
#include <QString>

class QComboBox;

// How the decoders show a received value in a box or label, with the
// decimal separator of the user's settings and no thousands separator.
namespace DisplayFormat {

// The number's general decimal text: the decimals it needs, up to 15
// significant digits (1234 -> "1234", 12.34 -> "12.34", -0.05 -> "-0.05").
QString Plain(double value);
// Exactly `decimals` decimals ("0.00" is Fixed(v, 2)); halves away from
// zero, and no sign on a value that rounds to zero.
QString Fixed(double value, int decimals);
// A box's text read back as a number (either separator accepted; 0 when
// not a number).
double Valore(const QString& text);
// The value becomes the list's position only when 0 <= value < count;
// returns whether it did.
bool SetIndex(QComboBox* list, int value);

} // namespace DisplayFormat
