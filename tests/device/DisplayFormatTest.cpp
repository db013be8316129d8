/*
 * Checks the text forms of numbers against literal strings, first in the C locale and then in the
 * German one.
 */
#include "device/DisplayFormat.h"

#include <QLocale>
#include <gtest/gtest.h>

namespace {

// Both decoders show their values through these forms, so the live values
// and the configuration values round alike.
TEST(DisplayFormat, FixedRoundsHalvesAwayFromZeroAndDropsTheSignOfZero)
{
    const QLocale before;
    QLocale::setDefault(QLocale::c());
    struct Case {
        double value;
        int decimals;
        const char* text;
    };
    // The double nearest to 1.115 lies just below it, yet 1.12 is expected: the decimal value
    // decides, not the binary one. -0.004 rounds to zero and loses its sign, while -0.01 keeps it.
    const Case cases[] = {
        {1.115, 2, "1.12"},  {-1.115, 2, "-1.12"}, {12.345, 2, "12.35"}, {0.25, 1, "0.3"},
        {-0.004, 2, "0.00"}, {-0.01, 2, "-0.01"},  {1234.0, 0, "1234"},  {7.0, 2, "7.00"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DisplayFormat::Fixed(c.value, c.decimals), QString::fromLatin1(c.text)) << c.value;
    EXPECT_EQ(DisplayFormat::Plain(-0.0), QStringLiteral("0"));
    EXPECT_EQ(DisplayFormat::Plain(12.34), QStringLiteral("12.34"));
    QLocale::setDefault(QLocale::German);
    EXPECT_EQ(DisplayFormat::Fixed(1234.5, 1), QStringLiteral("1234,5")) << "no thousands separator";
    // The default locale is process-wide; EXPECT does not leave the function, so it is restored
    // even after a failed check.
    QLocale::setDefault(before);
}

} // namespace
