/*
 * Checks how the chart turns positions and time spans into text, and where it puts the captions
 * and boxes that show them. The unit tests format values directly or read captions after naming
 * and choosing units. The readout tests share a fixture that binds labels and boxes to the graph,
 * then send press, move and release calls in chart units and read back text or position. A
 * measurement needs its press before its move, and the release hides the boxes again.
 */
#include "../common/LocaleScope.h"
#include "ChartFixture.h"
#include "chart/UnitaMisura.h"
#include "platform/PictureBox.h"

#include <QComboBox>
#include <QLineEdit>
#include <gtest/gtest.h>

namespace {

// The zeros of a pattern set the least number of integer digits and the number of decimals, and
// the text after them is copied; an empty pattern gives the general form.
TEST(Units, NumberPatterns)
{
    const LocaleScope scope(PointLocale());
    struct Caso {
        double v;
        const char* pattern;
        const char* atteso;
    };
    // Rounding follows the decimal digits as written: 2.675 gives 2.68 although the nearest double
    // lies just below it, and 59.996 carries to 60.00 without turning into minutes.
    const std::vector<Caso> casi = {
        {2.5, "0", "3"},          // halves away from zero
        {-2.5, "0", "-3"},
        {7, "00s", "07s"},
        {7, "0000", "0007"},
        {1.5, "0.000s", "1.500s"},
        {7, "00m:", "07m:"},
        {59.996, "0.00s", "60.00s"},
        {-6.0206, "0.0db", "-6.0db"},
        {54, "0.0°", "54.0°"},
        {-0.04, "0.0", "0.0"},   // no sign on a value that rounds to zero
        {1234.5, "", "1234.5"},  // general form
        {12, "", "12"},
        {2.675, "0.00", "2.68"},
    };
    for (const Caso& c : casi)
        EXPECT_EQ(FormatoNumero(c.v, QString::fromUtf8(c.pattern)), QString::fromUtf8(c.atteso)) << c.pattern << " " << c.v;

    const LocaleScope comma(CommaLocale());
    EXPECT_EQ(FormatoNumero(1.5, QStringLiteral("0.00")), QStringLiteral("1,50"));
}

TEST(Units, ConversionsOfValuesAndDifferences)
{
    const LocaleScope scope(PointLocale());
    UnitaMisura perc{QStringLiteral("Position"), {}, 0, 0.01, QStringLiteral("0.0"), QStringLiteral("%")};
    EXPECT_EQ(perc.Testo(5000), QStringLiteral("50.0%"));
    // With an offset of -5000 the value 5000 reads 0. In a difference of two values the offset
    // cancels out, so just the factor applies.
    UnitaMisura spostata{QStringLiteral("x"), {}, -5000, 1, QStringLiteral("0"), {}};
    EXPECT_EQ(spostata.Testo(5000), QStringLiteral("0"));
    EXPECT_EQ(spostata.TestoDelta(5000), QStringLiteral("5000")); // no offset on a difference
}

TEST(Units, CombosAndCaptions)
{
    ChartFixture f;
    // Declared after the fixture, so they are destroyed before the host and leave its child list;
    // in the other order the host would delete them itself.
    PictureBox asseX(&f.host), asseY(&f.host), asseY2(&f.host);
    f.graph.SetCoordPicture(&asseX, &asseY, 3);
    EXPECT_EQ(f.graph.CaptionX(), QStringLiteral(" Time (s)"));

    QComboBox sx(&f.host);
    f.graph.SetMUName(0, QStringLiteral("before"));
    sx.addItem(QStringLiteral("stale"));
    f.graph.SetMUCombo(&sx);
    EXPECT_EQ(sx.count(), 0); // bound afterwards and emptied: no item
    f.graph.SetMUName(0, QStringLiteral("%"));
    f.graph.SetMUName(1, QStringLiteral("mm"));
    f.graph.SetMUScale(1, 0.02);
    f.graph.SetMUForm(1, QStringLiteral("0.0"), QStringLiteral("mm"));
    EXPECT_EQ(sx.count(), 2);
    EXPECT_EQ(sx.itemText(1), QStringLiteral("mm"));

    for (int n = 0; n <= 2; ++n)
        f.graph.SetMUNameExt(n, QStringLiteral("ext %1").arg(n));
    EXPECT_EQ(f.graph.CaptionY(), QStringLiteral("ext 0"));
    f.graph.SetMUNameExt(1, QString());
    sx.setCurrentIndex(1); // the user's choice selects the unit
    EXPECT_EQ(f.graph.UnitaSx().Name, QStringLiteral("mm"));
    EXPECT_EQ(f.graph.CaptionY(), QStringLiteral("mm")); // empty NameExt: the name

    QComboBox dx(&f.host);
    // Unlike the left combo, this one keeps the items it has when it is bound, so the unit named
    // with index 1 comes after "kept".
    dx.addItem(QStringLiteral("kept"));
    f.graph.SetDxCoordPicture(&asseY2, 3);
    f.graph.SetDxMUCombo(&dx);
    EXPECT_EQ(dx.count(), 1);
    EXPECT_TRUE(f.graph.MUDxEnabled);
    f.graph.SetDxMUName(1, QStringLiteral("bar"));
    f.graph.SetDxMUNameExt(1, QStringLiteral("Pressure (bar)"));
    dx.setCurrentIndex(1);
    EXPECT_EQ(f.graph.CaptionY2(), QStringLiteral("Pressure (bar)"));

    // Naming X unit 1 does not select it: the caption comes from unit 0.
    f.graph.SetXMUName(1, QStringLiteral("Req"));
    f.graph.SetXMUNameExt(0, QStringLiteral("Request Position"));
    EXPECT_EQ(f.graph.CaptionX(), QStringLiteral("Request Position"));
}

TEST(Units, AxisCaptionsAreDrawnAgainWhenTheLayoutResizesTheirBoxes)
{
    // Drawn while the window is still small, the boxes then grow: the
    // gradient and caption must cover the new size, not only the first one.
    ChartFixture f;
    PictureBox asseX(&f.host), asseY(&f.host), asseY2(&f.host);
    for (PictureBox* b : {&asseX, &asseY, &asseY2})
        b->setBackColor(Qt::magenta);
    f.host.show(); // a hidden box gets its resize only when it is shown
    asseX.resize(100, 20);
    asseY.resize(20, 100);
    asseY2.resize(20, 100);
    f.graph.SetCoordPicture(&asseX, &asseY, 3);
    f.graph.SetDxCoordPicture(&asseY2, 3);
    f.graph.SetMUNameExt(0, QStringLiteral("Position (%)"));
    f.graph.SetDxMUNameExt(0, QStringLiteral("Pressure (bar)"));

    asseX.resize(400, 20);
    asseY.resize(20, 400);
    asseY2.resize(20, 400);
    const QColor sfondo(Qt::magenta);
    // Column 390 and row 395 lie beyond the first length of 100 pixels, so paint found there has
    // to come from after the resize.
    EXPECT_NE(asseX.image().pixelColor(390, 2), sfondo);
    EXPECT_NE(asseY.image().pixelColor(10, 395), sfondo);
    EXPECT_NE(asseY2.image().pixelColor(10, 395), sfondo);
    EXPECT_EQ(f.graph.CaptionY(), QStringLiteral("Position (%)"));
}

// A view with a left unit in % ("0.0", Scale 0.01), pointer readouts bound.
struct Letture : ChartFixture {
    QLabel lx{&host}, ly{&host}, ly2{&host}, ldata{&host}, ldx{&host}, ldy{&host}, ldy2{&host}, lspeed{&host};
    QLineEdit tx{&host}, ty{&host}, ts{&host};
    const LocaleScope scope{PointLocale()};

    Letture()
    {
        graph.SetMUName(0, QStringLiteral("%"));
        graph.SetMUScale(0, 0.01);
        graph.SetMUForm(0, QStringLiteral("0.0"), QStringLiteral("%"));
        graph.SetCoordLabel(&lx, &ly);
        graph.SetY2CoordLabel(&ly2);
        graph.SetDateTimeLabel(&ldata);
        graph.SetDeltaLabel(&ldx, &ldy);
        graph.SetDeltaLabel2(&ldy2);
        graph.SetSpeedLabel(&lspeed);
        graph.SetToolTipX(&tx);
        graph.SetToolTipY(&ty);
        graph.SetToolTipS(&ts);
        for (QLineEdit* b : {&tx, &ty, &ts})
            b->resize(60, 20);
        graph.EnableInterface(true);
        host.show();
    }

    // Presses at the first point and moves to the second, with x in milliseconds and y in
    // hundredths of a percent. There is no release, because it would hide the boxes a test still
    // has to read.
    void Misura(double x0, double y0, double x1, double y1)
    {
        graph.PicGraph_MouseDown(2, 0, x0, y0);
        graph.PicGraph_MouseMove(2, 0, x1, y1);
    }
};

TEST(Readouts, TimeDifferenceValueAndSlope)
{
    Letture f;
    f.graph.SetDeltaMode(1);
    // The time is 3500 - 1000 = 2500 ms, the value (5000 - 3000) × 0.01 = 20.0 %, and the slope
    // 20.0 / 2.5 = 8.00 % per second.
    f.Misura(1000, 3000, 3500, 5000);
    EXPECT_EQ(f.ldx.text(), QStringLiteral("2.500s"));
    EXPECT_EQ(f.ldy.text(), QStringLiteral("20.0%"));
    EXPECT_EQ(f.lspeed.text(), QStringLiteral("8.00%/s"));
    EXPECT_EQ(f.tx.text(), QStringLiteral("2.500s"));
    EXPECT_EQ(f.ty.text(), QStringLiteral("20.0%"));
    EXPECT_EQ(f.ly.text(), QStringLiteral("50.0%"));
    EXPECT_EQ(f.lx.text(), QStringLiteral("4.000s")); // 3.5 s taken to the even second
    EXPECT_EQ(f.ldata.text(), QStringLiteral("01/01/2000"));
    f.graph.PicGraph_MouseUp(2, 0, 3500, 5000);
    EXPECT_TRUE(f.tx.isHidden());
    EXPECT_TRUE(f.ty.isHidden());
}

TEST(Readouts, TimeDifferenceTexts)
{
    struct Caso {
        double secondi;
        const char* atteso;
    };
    // The form follows the length of the span: 3725 = 3600 + 2 × 60 + 5 needs hours, 125 = 2 × 60
    // + 5 needs minutes. It is chosen before rounding, so 59.996 stays in seconds and reads
    // 60.00s.
    for (const Caso& c : {Caso{3725, "01h:02m:05s"}, Caso{125, "02m:05s"}, Caso{59.996, "60.00s"},
                          Caso{12.5, "12.50s"}, Caso{0.25, "0.250s"}}) {
        Letture f;
        // 3725 s lies at x = 3725000, so the x range has to be this wide.
        f.pic->SetScale(0, 10500, 5000000, -11000);
        f.graph.SetDeltaMode(1);
        f.Misura(0, 5000, c.secondi * 1000, 5000);
        EXPECT_EQ(f.graph.TestoDeltaX(1), QString::fromUtf8(c.atteso)) << c.secondi;
        EXPECT_EQ(f.graph.TestoPendenza(1), QStringLiteral("0.00%/s"));
    }
}

TEST(Readouts, PhaseAndAttenuationAgainstTheReferenceWave)
{
    Letture f;
    f.graph.SetDeltaMode(3);
    EXPECT_EQ(f.graph.TooltipMode(), 1);
    // 100 ms at 1.5 cycles per second is 0.15 of a turn, and 0.15 × 360 = 54.0 degrees. A ratio of
    // one half is 20 × log10(0.5) = -6.02 db.
    f.Misura(1000, 6000, 1100, 1000);
    EXPECT_EQ(f.graph.TestoDeltaX(3), QStringLiteral("54.0°"));
    EXPECT_EQ(f.graph.TestoDeltaY(3), QStringLiteral("-6.0db"));
    EXPECT_EQ(f.tx.text(), QStringLiteral("54.0°"));
    EXPECT_TRUE(f.ts.isHidden()); // no slope in this mode
    f.graph.PicGraph_MouseUp(2, 0, 1100, 1000);

    f.Misura(1000, 6000, 1100, 6000);
    EXPECT_EQ(f.graph.TestoDeltaY(3), QStringLiteral("0.0db"));
    f.graph.SetRefWave(1.5f, 0.05f);
    // There was no release since the last press, so this move measures again from (1000, 6000),
    // now with the new reference wave.
    f.graph.PicGraph_MouseMove(2, 0, 1100, 5000);
    EXPECT_EQ(f.graph.TestoDeltaY(3), QStringLiteral("--"));

    // Modes outside 0 to 3 change nothing.
    f.graph.SetDeltaMode(4);
    EXPECT_EQ(f.graph.DeltaMode(), 3);
}

TEST(Readouts, RightAxisWithoutUnitAndTheClockText)
{
    Letture f;
    f.graph.SetDeltaMode(2);
    f.Misura(1000, 3000, 3500, 5000);
    // The two points differ by 2000, but with no right-hand unit set the reading is 0 and has no
    // suffix.
    EXPECT_EQ(f.graph.TestoDeltaY(2), QStringLiteral("0"));
    EXPECT_EQ(f.graph.TestoPendenza(2), QStringLiteral("0/s"));

    // 00:00:07 of a day reads as seconds; a later time as the clock.
    f.graph.PicGraph_MouseMove(0, 0, 7000, 5000);
    EXPECT_EQ(f.graph.TestoX(), QStringLiteral("7.000s"));
    // 14:05 is 50700 seconds into the day and the pointer at 7000 ms adds 7; the seconds get no
    // leading zero.
    f.graph.SetStartTime(3600 * 14 + 60 * 5);
    f.graph.PicGraph_MouseMove(0, 0, 7000, 5000);
    EXPECT_EQ(f.graph.TestoX(), QStringLiteral("14:05:7"));
}

TEST(Readouts, MeasurementBoxesChangeSideOnlyPastTheMemory)
{
    Letture f;
    f.graph.SetDeltaMode(1);
    f.Misura(10000, 5000, 15000, 6000);
    const int destra = f.ty.x(); // pointer right of the press: box left of it
    // x = 10000 of 30000 units is pixel 200 of the 600-pixel picture, which stands 20 pixels
    // inside the host; box positions are in host coordinates.
    EXPECT_LT(destra, 20 + 200);
    f.graph.PicGraph_MouseMove(2, 0, 9950, 6000); // 50 units back across: stays
    EXPECT_EQ(f.ty.x(), destra);
    f.graph.PicGraph_MouseMove(2, 0, 9850, 6000); // 150 units across: changes
    EXPECT_GT(f.ty.x(), destra);
    f.graph.PicGraph_MouseUp(2, 0, 9850, 6000);
}

TEST(Readouts, EveryBoxStaysOnThePicture)
{
    Letture f;
    f.graph.SetDeltaMode(1);
    // This point is less than a pixel from the right edge and close to the top, so a 60-pixel box
    // beside it would hang over unless held back.
    f.graph.PicGraph_MouseMove(0, 0, 29990, 10400);
    EXPECT_LE(f.tx.x() + f.tx.width(), 20 + 600);
    EXPECT_GE(f.tx.y(), 20);
    EXPECT_FALSE(f.tx.isHidden());
}

TEST(Readouts, FrameAlongTheEdgesAndAxisCaptions)
{
    ChartFixture f;
    f.graph.RefreshView();
    f.graph.Cornice(255); // red
    const QImage img = f.pic->image();
    const QRgb rosso = qRgb(255, 0, 0);
    // The alpha byte is forced to opaque so that the comparison is on colour alone, whatever the
    // image stores there.
    EXPECT_EQ(img.pixel(0, 0) | 0xFF000000u, rosso);
    EXPECT_EQ(img.pixel(599, 200) | 0xFF000000u, rosso);
    EXPECT_EQ(img.pixel(300, 399) | 0xFF000000u, rosso);
    EXPECT_EQ(img.pixel(0, 200) | 0xFF000000u, rosso);
    EXPECT_NE(img.pixel(1, 200) | 0xFF000000u, rosso);
    EXPECT_EQ(f.pic->ScaleTop(), 10500);
    EXPECT_EQ(f.pic->ScaleWidth(), 30000);
}

} // namespace
