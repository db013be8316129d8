/*
 * Checks the readers that take one "key = value" line and put the value into a variable, a text
 * box, a combo box, a check box or a list. A line that does not start with the key gives false and
 * leaves the target as it was, so tests preload targets with a recognisable value. Readers differ
 * in what they do with bad text: some read it as 0, some refuse it, and a number too large for the
 * variable throws ConversionOverflow. Reading must not depend on the user's decimal separator, so
 * the number tests run under both a point and a comma locale. The last test feeds the readers
 * generated text to look for unexpected exceptions.
 */
#include "LocaleScope.h"
#include "common/LeggiChiave.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRandomGenerator>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

// The final blank belongs to the key: "Kp2P = " matches with an empty value, while "Kp2P =" does
// not match at all.
const QString kKey = QStringLiteral("Kp2P = ");

QString Line(const char* value)
{
    return kKey + QString::fromLatin1(value);
}

TEST(KeyLine, KeyMustBeginTheLineExactly)
{
    const std::pair<const char*, bool> cases[] = {
        {"Kp2P = 1.5", true}, {" Kp2P = 1.5", false}, {"kp2p = 1.5", false}, {"KP2P = 1.5", false},
        {"Kp2P =", false},    {"Kp2P = ", true},      {"", false},           {"Kp2P=1.5", false},
    };
    for (const auto& [line, match] : cases) {
        QString value = QStringLiteral("kept");
        EXPECT_EQ(LeggiChiaveStringa(QString::fromLatin1(line), kKey, value), match) << line;
        // A refused line must not touch the caller's variable, so the preset text has to survive.
        if (!match) {
            EXPECT_EQ(value, QStringLiteral("kept")) << line;
        }
    }
    // Any string begins with the empty string, so an empty key needs its own refusal or it would
    // match whatever line it is given.
    QString value = QStringLiteral("kept");
    EXPECT_FALSE(LeggiChiaveStringa(QStringLiteral("anything"), QString(), value));
    EXPECT_FALSE(LeggiChiaveStringa(QString(), QString(), value));
    EXPECT_EQ(value, QStringLiteral("kept"));
}

TEST(KeyLine, TextReadersTrimOnlyTheOuterBlanks)
{
    QString value;
    ASSERT_TRUE(LeggiChiaveStringa(Line("  SN 0042  "), kKey, value));
    EXPECT_EQ(value, QStringLiteral("SN 0042"));
    QLineEdit box;
    ASSERT_TRUE(LeggiChiaveTestoStr(Line(" 5.27b "), kKey, &box));
    // The text is copied, not converted: the trailing letter stays.
    EXPECT_EQ(box.text(), QStringLiteral("5.27b"));
    EXPECT_FALSE(LeggiChiaveTestoStr(QStringLiteral("Other = x"), kKey, &box));
    EXPECT_EQ(box.text(), QStringLiteral("5.27b"));
}

class KeyLineLocale : public ::testing::TestWithParam<bool> {
protected:
    // As a fixture member it is built before the test body and destroyed after it, so the chosen
    // locale covers the whole test and the earlier one then returns.
    LocaleScope locale{GetParam() ? CommaLocale() : PointLocale()};
    // The expected text with the user's decimal separator.
    QString Shown(const char* pointText) const
    {
        // Expected values are written with a point, and only the comma run swaps it.
        QString s = QString::fromLatin1(pointText);
        return GetParam() ? s.replace(QLatin1Char('.'), QLatin1Char(',')) : s;
    }
};

INSTANTIATE_TEST_SUITE_P(Locale, KeyLineLocale, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Comma" : "Point"; });

TEST_P(KeyLineLocale, TextBoxShowsTheNumberInGeneralForm)
{
    // Both separators are read in either locale, and only the display follows the user's. The
    // number at the start is enough, so "-7.5 mm" shows -7.5; text without one shows 0, and "-0"
    // loses its sign.
    const std::pair<const char*, const char*> cases[] = {
        {"3,25", "3.25"}, {"3.25", "3.25"}, {"012.50", "12.5"}, {"word", "0"},
        {"", "0"},        {"-0", "0"},      {"1234567", "1234567"}, {"0.1", "0.1"},
        {"-7.5 mm", "-7.5"},
    };
    for (const auto& [value, shown] : cases) {
        QLineEdit box(QStringLiteral("before"));
        EXPECT_TRUE(LeggiChiaveTesto(Line(value), kKey, &box)) << value;
        EXPECT_EQ(box.text(), Shown(shown)) << value;
    }
    QLineEdit box(QStringLiteral("before"));
    EXPECT_FALSE(LeggiChiaveTesto(QStringLiteral(" Kp2P = 1"), kKey, &box));
    EXPECT_EQ(box.text(), QStringLiteral("before"));
}

TEST_P(KeyLineLocale, LongStoresOnlyNumbersRoundedHalfToEven)
{
    // Halves go to the even neighbour: 12.5 gives 12, 13,5 gives 14 and -2.5 gives -2. Unlike the
    // text box reader, this one wants the whole value to be a number, so "12 mm" is refused and
    // the preset -9 stays.
    const std::tuple<const char*, bool, int32_t> cases[] = {
        {"42", true, 42},      {" 7 ", true, 7},   {"12.5", true, 12},  {"13,5", true, 14},
        {"-2.5", true, -2},    {"1e3", true, 1000}, {"word", false, -9}, {"", false, -9},
        {"12 mm", false, -9},  {"2147483647", true, 2147483647},
    };
    for (const auto& [value, stored, want] : cases) {
        int32_t v = -9;
        EXPECT_EQ(LeggiChiaveLong(Line(value), kKey, v), stored) << value;
        EXPECT_EQ(v, want) << value;
    }
    int32_t v = -9;
    // 3000000000 is above the 32-bit limit of 2147483647. That is thrown, not returned as false,
    // and the variable keeps its value.
    EXPECT_THROW(LeggiChiaveLong(Line("3000000000"), kKey, v), ConversionOverflow);
    EXPECT_EQ(v, -9);
}

TEST_P(KeyLineLocale, IntIsNarrowedTo16Bits)
{
    int16_t v = -9;
    // The lowest 16-bit value must still pass; 40000 below is above the upper limit of 32767 and
    // throws.
    EXPECT_TRUE(LeggiChiaveInt(Line("-32768"), kKey, v));
    EXPECT_EQ(v, -32768);
    EXPECT_TRUE(LeggiChiaveInt(Line("2,5"), kKey, v));
    EXPECT_EQ(v, 2);
    EXPECT_FALSE(LeggiChiaveInt(Line("n/a"), kKey, v));
    EXPECT_EQ(v, 2);
    EXPECT_THROW(LeggiChiaveInt(Line("40000"), kKey, v), ConversionOverflow);
}

TEST_P(KeyLineLocale, SingleTakesTheTypeOfTheVariable)
{
    float f = 0;
    EXPECT_TRUE(LeggiChiaveSingle(Line("2,5"), kKey, f));
    EXPECT_FLOAT_EQ(f, 2.5f);
    double d = 0;
    EXPECT_TRUE(LeggiChiaveSingle(Line("0.1"), kKey, d));
    // The nearest float to 0.1 differs from the nearest double, so comparing with plain 0.1 would
    // fail here.
    EXPECT_EQ(d, double(0.1f)); // read in single precision
    int16_t i = 0;
    EXPECT_TRUE(LeggiChiaveSingle(Line("2.5"), kKey, i));
    EXPECT_EQ(i, 2);
    EXPECT_TRUE(LeggiChiaveSingle(Line("3,5"), kKey, i));
    EXPECT_EQ(i, 4);
    // Text that is no number stores 0 and returns true, while LeggiChiaveLong and LeggiChiaveInt
    // return false and store nothing. The variable held 4 before, so the 0 was really written.
    EXPECT_TRUE(LeggiChiaveSingle(Line("none"), kKey, i));
    EXPECT_EQ(i, 0);
    uint8_t b = 7;
    // 300 does not fit the 0 to 255 of this type. The 7 must survive both this exception and the
    // wrong key on the next line.
    EXPECT_THROW(LeggiChiaveSingle(Line("300"), kKey, b), ConversionOverflow);
    EXPECT_FALSE(LeggiChiaveSingle(QStringLiteral("Kp2P 1"), kKey, b));
    EXPECT_EQ(b, 7);
}

TEST(KeyLine, IndexSelectsOnlyAnExistingEntry)
{
    // With three entries the valid indexes are 0 to 2. Values are rounded half to even, so 1.5 and
    // 2.5 both select 2. A number outside the range clears the selection to -1, even 99999, which
    // would not fit 16 bits, while a word reads as 0 and selects the first entry.
    const std::pair<const char*, int> cases[] = {
        {"2", 2}, {"0", 0}, {"1  - Manual", 1}, {"1.4", 1}, {"1.5", 2}, {"2.5", 2},
        {"3", -1}, {"-1", -1}, {"7", -1}, {"99999", -1}, {"word", 0},
    };
    for (const auto& [value, want] : cases) {
        QComboBox combo;
        combo.addItems({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
        combo.setCurrentIndex(1);
        LeggiChiaveIndice(Line(value), kKey, &combo);
        EXPECT_EQ(combo.currentIndex(), want) << value;
    }
    QComboBox combo;
    combo.addItems({QStringLiteral("a"), QStringLiteral("b")});
    combo.setCurrentIndex(1);
    // A wrong key keeps the selection; only a matching line with an index out of range clears it.
    LeggiChiaveIndice(QStringLiteral("Other = 0"), kKey, &combo);
    EXPECT_EQ(combo.currentIndex(), 1);
}

TEST(KeyLine, CheckBoxIsTickedOnlyByOne)
{
    // The value is rounded before it is compared with 1, so 1.4 ticks the box and 1.5, which
    // becomes 2, does not.
    const std::pair<const char*, bool> cases[] = {
        {"1", true}, {"1.4", true}, {" 1 ", true}, {"2", false}, {"0", false},
        {"word", false}, {"1.5", false}, {"-1", false}, {"", false},
    };
    for (const auto& [value, checked] : cases) {
        QCheckBox box;
        // Starting from the opposite state shows that the reader really sets the box, also when
        // the result is unticked.
        box.setChecked(!checked);
        EXPECT_TRUE(LeggiChiaveSpunta(Line(value), kKey, &box)) << value;
        EXPECT_EQ(box.isChecked(), checked) << value;
    }
    QCheckBox box;
    box.setChecked(true);
    EXPECT_FALSE(LeggiChiaveSpunta(QStringLiteral("Kp2P= 0"), kKey, &box));
    EXPECT_TRUE(box.isChecked());
}

TEST(KeyLine, ValuesNeedNNumbersAndTheWritersFinalBlank)
{
    const QString key = QStringLiteral("CrvPoints1 = ");
    const QString eleven = QStringLiteral("0 10 20 30 40 50 60 70 80 90 100");
    struct Case {
        QString value;
        bool ok;
        qsizetype pieces;
    };
    // The value is cut at each single blank, so eleven numbers and the final blank give twelve
    // pieces, the last one empty. Without that blank there are eleven and the line is refused. A
    // double blank puts an empty piece among the numbers and also fails. A twelfth number is
    // accepted, since only the first eleven are required. The pieces are filled in even when the
    // result is false.
    const Case cases[] = {
        {eleven + QLatin1Char(' '), true, 12},
        {eleven, false, 11},
        {QStringLiteral("0  10 20 30 40 50 60 70 80 90 100 "), false, 13},
        {QStringLiteral("0 10 20 30 x 50 60 70 80 90 100 "), false, 12},
        {QStringLiteral("0,5 10 20 30 40 50 60 70 80 90 100.5 7 "), true, 13},
        {QString(), false, 1},
    };
    for (const auto& c : cases) {
        QStringList pieces;
        EXPECT_EQ(LeggiChiaveValori(key + c.value, key, pieces, 11), c.ok) << qPrintable(c.value);
        EXPECT_EQ(pieces.size(), c.pieces) << qPrintable(c.value);
    }
    QStringList pieces{QStringLiteral("kept")};
    EXPECT_FALSE(LeggiChiaveValori(QStringLiteral("CrvPoints2 = 1 "), key, pieces, 1));
    EXPECT_EQ(pieces, QStringList{QStringLiteral("kept")});
}

TEST(DividiCampi, RunsOfBlanksSeparateFields)
{
    struct Case {
        const char* text;
        QStringList fields;
    };
    // Here a run of blanks counts as one separator, unlike in LeggiChiaveValori. A leading or
    // trailing run still yields an empty field at that end, so two blanks alone give two empty
    // fields. A tab does not separate.
    const Case cases[] = {
        {"one  two three", {"one", "two", "three"}},
        {" one two", {"", "one", "two"}},
        {"one two ", {"one", "two", ""}},
        {"", {""}},
        {"  ", {"", ""}},
        {"a\tb", {"a\tb"}},
        {"#IDFORMAT= 3", {"#IDFORMAT=", "3"}},
    };
    for (const auto& c : cases) {
        // The list is longer than any case needs: the function writes into existing entries and
        // reports how many in count, and those past count keep their old text.
        QStringList fields(5, QStringLiteral("old"));
        int16_t count = 0;
        DividiCampi(QString::fromLatin1(c.text), fields, count);
        ASSERT_EQ(count, c.fields.size()) << c.text;
        EXPECT_EQ(fields.mid(0, count), c.fields) << c.text;
        for (int i = count; i < 5; ++i)
            EXPECT_EQ(fields[i], QStringLiteral("old")) << c.text;
    }
}

TEST(DividiCampi, MoreFieldsThanTheListHoldsIsReportedToTheCaller)
{
    QStringList fields(2);
    int16_t count = 0;
    EXPECT_THROW(DividiCampi(QStringLiteral("a b c"), fields, count), std::out_of_range);
    QStringList none;
    // Even a text without blanks is one field, so an empty list has no room for it.
    EXPECT_THROW(DividiCampi(QStringLiteral("a"), none, count), std::out_of_range);
}

TEST(ImpostaListIndex, OutOfRangeKeepsTheSelection)
{
    QComboBox combo;
    combo.addItems({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
    combo.setCurrentIndex(1);
    // Unlike LeggiChiaveIndice, an index out of range leaves the selection alone instead of
    // clearing it.
    for (int16_t index : {3, -1, 100})
        ImpostaListIndex(&combo, index);
    EXPECT_EQ(combo.currentIndex(), 1);
    ImpostaListIndex(&combo, 2);
    EXPECT_EQ(combo.currentIndex(), 2);
    ImpostaListIndex(&combo, 0);
    EXPECT_EQ(combo.currentIndex(), 0);
}

// Any text a file may hold goes through every reader: the only failures
// allowed are the ones reported to the file reader.
TEST(KeyLine, AnyFileTextIsTakenWithoutCrashing)
{
    // The fixed seed yields the same texts on each run, so a failure can be repeated.
    QRandomGenerator rng(20261214);
    const QString alphabet = QStringLiteral("0123456789 .,+-eE\t#=abcXYZ\xE9\x2212");
    QLineEdit box;
    QComboBox combo;
    combo.addItems({QStringLiteral("a"), QStringLiteral("b")});
    QCheckBox check;
    for (int n = 0; n < 3000; ++n) {
        QString value;
        // One value in fifty may reach 399 characters; the others stop at 23.
        const int len = int(rng.bounded(n % 50 == 0 ? 400 : 24));
        for (int i = 0; i < len; ++i)
            value += alphabet[int(rng.bounded(int(alphabet.size())))];
        const QString line = kKey + value;
        int32_t l = 0;
        int16_t s = 0;
        float f = 0;
        // The narrow type makes overflow frequent, as anything above 127 is already too large.
        int8_t tiny = 0;
        QString text;
        QStringList pieces;
        QStringList fields(8);
        int16_t count = 0;
        // Each reader that may throw has its own try block, so an overflow in one does not skip
        // the next.
        try {
            LeggiChiaveLong(line, kKey, l);
        } catch (const ConversionOverflow&) {
        }
        try {
            LeggiChiaveInt(line, kKey, s);
        } catch (const ConversionOverflow&) {
        }
        try {
            LeggiChiaveSingle(line, kKey, tiny);
        } catch (const ConversionOverflow&) {
        }
        try {
            DividiCampi(line, fields, count);
        } catch (const std::out_of_range&) {
        }
        // These calls stand outside the try blocks on purpose: an exception from any of them fails
        // the test.
        EXPECT_TRUE(LeggiChiaveTesto(line, kKey, &box));
        EXPECT_TRUE(LeggiChiaveSingle(line, kKey, f));
        EXPECT_TRUE(LeggiChiaveSpunta(line, kKey, &check));
        EXPECT_TRUE(LeggiChiaveStringa(line, kKey, text));
        LeggiChiaveIndice(line, kKey, &combo);
        LeggiChiaveValori(line, kKey, pieces, 11);
        EXPECT_GE(combo.currentIndex(), -1);
        EXPECT_LT(combo.currentIndex(), 2);
    }
}

} // namespace
