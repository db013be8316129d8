#pragma once
#include <QString>

// Number reading and number patterns of the grid's display formats.
namespace ucGridFormat {

// Leading number of a text: blanks, tabs and line feeds are skipped, every
// "," counts as ".", reading stops at the first character that does not
// belong to the number; a text without a leading number gives 0. The value
// is held in single precision.
float LeggiNumero(const QString& text);

// `value` written with the number pattern `pattern` ("0", "0.00", "#,##0.0#",
// literal text around the digits, "%" multiplies by 100). "0" is a digit
// always written, "#" a digit written only when significant, "." the place
// of the decimal separator and "," in the integer part asks for grouping;
// both separators are those of the user's locale. Rounding is to the
// pattern's last decimal, halves away from zero.
QString FormatNumero(double value, const QString& pattern);

// The text a cell with format `pattern` shows for its stored `text`.
QString TestoFormattato(const QString& text, const QString& pattern);

} // namespace ucGridFormat
