#pragma once
#include "common/Conversions.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <type_traits>

class QCheckBox;
class QComboBox;
class QLineEdit;

// Key-line readers of the program's text files. Every line of a file is
// offered to one reader per value the file can hold; a reader whose key
// begins the line takes the value that follows the key (the rest of the
// line, untouched) and puts it where it belongs. A line that does not match
// changes nothing and gives false.
//
// A key matches when it is not empty and the line starts with exactly that
// text (case-sensitive, blanks at the start of the line are not skipped).
// Conversions that overflow raise ConversionOverflow to the file reader.

// True when `line` starts with the non-empty `key`; `value` then receives the
// rest of the line.
bool KeyMatches(const QString& line, const QString& key, QString* value = nullptr);

// The box shows ValSingle of the value in general form with the user's
// decimal separator ("012.50" gives 12.5, no number gives 0). True on a match.
bool LeggiChiaveTesto(const QString& line, const QString& key, QLineEdit* box);
// When the value is numeric ("," or "." as decimal separator), stores it
// rounded (halves to even) and gives true; otherwise false and the variable
// is left as it was. A number outside the variable's range throws
// ConversionOverflow (the file readers report it as a bad line).
bool LeggiChiaveLong(const QString& line, const QString& key, int32_t& value);
// As LeggiChiaveLong, narrowed to 16 bits.
bool LeggiChiaveInt(const QString& line, const QString& key, int16_t& value);
// Selects the entry whose position is the value's leading number (rounded,
// halves to even) when there is one; otherwise no entry is selected.
void LeggiChiaveIndice(const QString& line, const QString& key, QComboBox* combo);
// Splits the value at every single blank into `pieces` (two blanks in a row
// give an empty piece). True when there are at least n + 1 pieces (the writer
// ends the line with a blank) and each of the first n is a number.
bool LeggiChiaveValori(const QString& line, const QString& key, QStringList& pieces, int n);
// The value without its leading and trailing blanks. True on a match.
bool LeggiChiaveTestoStr(const QString& line, const QString& key, QLineEdit* box);
bool LeggiChiaveStringa(const QString& line, const QString& key, QString& value);
// Checks the box when the value's leading number rounds to 1, else clears it.
// True on a match.
bool LeggiChiaveSpunta(const QString& line, const QString& key, QCheckBox* box);

// ValSingle of the value stored into a variable of any numeric type: an
// integer variable takes it rounded (halves to even). True on a match.
template <typename T>
bool LeggiChiaveSingle(const QString& line, const QString& key, T& value)
{
    static_assert(std::is_arithmetic_v<T> && !std::is_same_v<T, bool>);
    QString text;
    if (!KeyMatches(line, key, &text))
        return false;
    const float v = ValSingle(text);
    if constexpr (std::is_floating_point_v<T>)
        value = static_cast<T>(v);
    else
        value = RoundTo<T>(v);
    return true;
}

// Splits a text into blank-separated fields: a run of blanks is one
// separator, a leading blank gives an empty first field, a trailing blank an
// empty last field, an empty text one empty field. Only the blank separates.
// `fields` keeps the size the caller gave it; entries past the count keep
// what they held. More fields than it holds throws std::out_of_range.
void DividiCampi(const QString& text, QStringList& fields, int16_t& count);

// Selects entry `index` only when 0 <= index < the number of entries;
// otherwise the combo box keeps its selection.
void ImpostaListIndex(QComboBox* combo, int16_t index);
