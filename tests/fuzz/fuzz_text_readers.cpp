// The key-line readers of the program's text files and the number
// conversions they rest on: one input is a line and a key.
#include "FuzzSupport.h"

#include "common/Conversions.h"
#include "common/LeggiChiave.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

// Cuts one input into a short key and a line, and passes both to the readers, then passes the line
// alone to the field splitter and the number conversions. No result is checked: an input fails
// only by a crash or by an exception that is not caught here. The widgets are shared by successive
// inputs.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // A local static, so Avvia runs once, on the first input, and before the widgets below are
    // built.
    static const bool avviato = (FuzzSupport::Avvia(), true);
    (void)avviato;
    FuzzSupport::Lettore r(data, size);
    // The remainder keeps the key at 0 to 15 bytes, the empty key included: a byte of 35 asks for
    // 3.
    const uint8_t keyLength = r.Byte() % 16;
    const QString key = QString::fromLatin1(r.Resto(keyLength));
    const QString line = QString::fromUtf8(r.Resto(4096));

    static QLineEdit* box = new QLineEdit;
    static QComboBox* combo = [] {
        auto* c = new QComboBox;
        c->addItems({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
        return c;
    }();
    static QCheckBox* check = new QCheckBox;

    int32_t l = 0;
    int16_t i = 0;
    float f = 0;
    double d = 0;
    QString s;
    QStringList pieces;
    LeggiChiaveTesto(line, key, box);
    // A number too large for its variable is the caller's to handle.
    try {
        LeggiChiaveLong(line, key, l);
    } catch (const ConversionOverflow&) {
    }
    try {
        LeggiChiaveInt(line, key, i);
    } catch (const ConversionOverflow&) {
    }
    LeggiChiaveIndice(line, key, combo);
    // The last argument runs from 1 to 8 with the input's size: 13 bytes give 6.
    LeggiChiaveValori(line, key, pieces, 1 + static_cast<int>(size % 8));
    LeggiChiaveTestoStr(line, key, box);
    LeggiChiaveStringa(line, key, s);
    LeggiChiaveSpunta(line, key, check);
    LeggiChiaveSingle(line, key, f);
    LeggiChiaveSingle(line, key, d);
    try {
        LeggiChiaveSingle(line, key, i);
    } catch (const ConversionOverflow&) {
    }
    int16_t count = 0;
    QStringList fields(16);
    try {
        DividiCampi(line, fields, count);
    } catch (const std::out_of_range&) {
    }

    IsNumericText(line);
    const double v = ValDouble(line);
    ValSingle(line);
    FormatPunto(line, QStringLiteral("0.00"));
    // The size gives 0 to 11 here.
    FormatPuntoLargo(line, QStringLiteral("0.0"), static_cast<int16_t>(size % 12));
    try {
        HexDouble(v);
    } catch (const ConversionOverflow&) {
    }
    try {
        RoundTo<int16_t>(v);
        RoundTo<int32_t>(v);
        RoundTo<int64_t>(v);
        RoundTo<uint64_t>(v);
    } catch (const ConversionOverflow&) {
    }
    return 0;
}
