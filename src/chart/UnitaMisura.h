#pragma once
#include <QString>
#include <cstdint>

// One unit of measure of a chart axis: chart values times Scale plus Offset,
// written with the number pattern StrForm and followed by StrUm.
struct UnitaMisura {
    QString Name;    // offered in the unit combo box
    QString NameExt; // axis caption while selected; empty: Name
    int16_t Offset = 0;
    double Scale = 0;
    QString StrForm;
    QString StrUm;

    // v x Scale + Offset, with the pattern and the unit text.
    QString Testo(double v) const;
    // A difference: dv x Scale, no offset.
    QString TestoDelta(double dv) const;
};

// A number written with a chart number pattern: "0" digits before the
// decimal point give the least count of integer digits, "0" digits after it
// the exact count of decimals (rounded, halves away from zero); a negative
// value gets a leading "-" (not when it rounds to zero); the decimal
// separator is the user's; every other character of the pattern is written
// unchanged in its place ("00m:", "0.0db", "0.000s"). An empty pattern writes
// the number in its shortest general form.
QString FormatoNumero(double value, const QString& pattern);
