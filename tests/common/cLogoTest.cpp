#include "CaptionInk.h"
#include "common/cLogo.h"
#include "platform/PictureBox.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

const QColor kBack(1, 2, 3);
const uint32_t kStart = 10 + 256 * 20 + 65536 * 30;    // (10, 20, 30)
const uint32_t kEnd = 210 + 256 * 220 + 65536 * 130;   // (210, 220, 130)

struct Probe {
    int x;
    int y;
    QColor expected;
};

void Paint(PictureBox& box, cLogo& logo, int width, int height, bool horizontal)
{
    box.setBackColor(kBack);
    box.resize(width, height);
    box.clear();
    logo.SetDrawingObject(&box);
    if (horizontal)
        logo.SetDirHor();
    else
        logo.SetDirVer();
    logo.SetStartColor(kStart);
    logo.SetEndColor(kEnd);
    logo.Draw();
}

void Check(const PictureBox& box, const std::vector<Probe>& probes)
{
    const QImage image = box.image();
    for (const Probe& p : probes)
        EXPECT_EQ(image.pixelColor(p.x, p.y).rgb(), p.expected.rgb())
            << "at " << p.x << ',' << p.y << " got " << image.pixelColor(p.x, p.y).name().toStdString()
            << " want " << p.expected.name().toStdString();
}

TEST(cLogo, HorizontalBandsRunFromStartTowardsEndAndLeaveTheLastBandBlank)
{
    PictureBox box;
    cLogo logo;
    // 200 pixels: bands of 1 pixel, column k gets start + k/200 of the way.
    Paint(box, logo, 200, 20, true);
    Check(box, {{0, 5, QColor(10, 20, 30)},
                {100, 5, QColor(110, 120, 80)},
                {198, 5, QColor(208, 218, 129)},
                {199, 5, kBack},
                {198, 19, QColor(208, 218, 129)}});
    // 600 pixels: bands of 2, the last two columns stay blank.
    Paint(box, logo, 600, 20, true);
    Check(box, {{0, 5, QColor(10, 20, 30)},
                {1, 5, QColor(10, 20, 30)},
                {300, 5, QColor(110, 120, 80)},
                {597, 5, QColor(209, 219, 129)},
                {598, 5, kBack},
                {599, 5, kBack}});
}

TEST(cLogo, VerticalBandsRunFromTheBottomUpwards)
{
    PictureBox box;
    cLogo logo;
    Paint(box, logo, 10, 100, false);
    // The two lowest rows take the start colour; row r then gets
    // start + (98 - r)/100 of the way.
    Check(box, {{5, 99, QColor(10, 20, 30)},
                {5, 98, QColor(10, 20, 30)},
                {5, 50, QColor(106, 116, 78)},
                {5, 0, QColor(206, 216, 128)},
                {9, 0, QColor(206, 216, 128)}});
}

TEST(cLogo, WritingAColourRepaintsOnlyWhenItChangesAndASurfaceIsSet)
{
    cLogo logo;
    logo.SetStartColor(kStart); // no surface yet: nothing to paint, kept
    PictureBox box;
    box.setBackColor(kBack);
    box.resize(200, 20);
    box.clear();
    logo.SetDrawingObject(&box);
    logo.SetDirHor();
    EXPECT_EQ(box.image().pixelColor(0, 5).rgb(), kBack.rgb());

    logo.SetStartColor(kStart); // same value: no repaint
    EXPECT_EQ(box.image().pixelColor(0, 5).rgb(), kBack.rgb());

    logo.SetEndColor(kEnd); // new value: repaint with the start set earlier
    EXPECT_EQ(box.image().pixelColor(0, 5).rgb(), QColor(10, 20, 30).rgb());
    EXPECT_EQ(box.image().pixelColor(100, 5).rgb(), QColor(110, 120, 80).rgb());
}

// The bounding box of the reddish pixels (the gradient has none; the
// caption's edges are blended with it).
QRect RedPixels(const QImage& image)
{
    QRect r;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.red() - c.green() > 100 && c.red() - c.blue() > 100)
                r |= QRect(x, y, 1, 1);
        }
    return r;
}

TEST(cLogo, CaptionIsWrittenInTheForeColourHorizontalOrReadingUpwards)
{
    const QColor fore(255, 0, 0);
    PictureBox box;
    box.setForeColor(fore);
    cLogo logo;
    logo.SetCaption(QStringLiteral(" Time (s)"));

    Paint(box, logo, 200, 40, true);
    const QRect h = RedPixels(box.image());
    ASSERT_FALSE(h.isEmpty());
    EXPECT_GE(h.top(), 40 - 16);
    EXPECT_GT(h.width(), h.height());

    Paint(box, logo, 40, 200, false);
    const QRect v = RedPixels(box.image());
    ASSERT_FALSE(v.isEmpty());
    EXPECT_LE(v.bottom(), 200 - 16);
    EXPECT_GT(v.height(), v.width());
}

// A caption longer than its strip drops its padding blanks, shrinks and is
// centred: all of it shows, horizontal or reading upwards, on a strip only a
// little longer than the shrunk text and too thin for two lines.
TEST(cLogo, ALongCaptionShowsWholeOnAShortStrip)
{
    const QColor fore(255, 0, 0);
    const QString caption = QStringLiteral("<-Stem In           Position (%)           Stem Out->");
    for (bool horizontal : {true, false}) {
        SCOPED_TRACE(horizontal);
        PictureBox box;
        QFont font(QStringLiteral("Arial"));
        font.setPointSizeF(9.75);
        font.setBold(true);
        box.setFont(font);
        box.setForeColor(fore);
        QFont piccolo = font;
        piccolo.setPointSize(6);
        const int lunghezza = QFontMetrics(piccolo).horizontalAdvance(caption.simplified());
        const int lato = lunghezza + 12; // 8 pixels more than the text needs
        cLogo logo;
        logo.SetCaption(caption);
        Paint(box, logo, horizontal ? lato : 16, horizontal ? 16 : lato, horizontal);
        const QRect r = RedPixels(box.image());
        ASSERT_FALSE(r.isEmpty());
        const int inizio = horizontal ? r.left() : r.top();
        const int fine = horizontal ? r.right() : r.bottom();
        EXPECT_GT(inizio, 0);
        EXPECT_LT(fine, lato - 1);
        EXPECT_GE(fine - inizio + 1, lunghezza * 9 / 10) << "the whole caption, not a part";
    }
}

// A caption too long for its strip even at the smallest readable size, on a
// strip thick enough for two lines, breaks in two and reads whole. An axis
// name between the meanings of the axis's two ends keeps the name on the
// first line, centred, and puts the ends at the two ends of the second line,
// where they point; any other caption breaks near its middle, both lines
// centred.
TEST(cLogo, ACaptionTooLongForOneLineBreaksInTwo)
{
    struct Caso {
        const char* caption;
        bool estremi; // second line: the two ends of the axis
    };
    const Caso casi[] = {{"<-Stem Out          Motor Steps            Stem In-> ", true},
                         {"Requested Position (%) of the valve", false}};
    for (const Caso& c : casi)
        for (bool horizontal : {true, false}) {
            SCOPED_TRACE(testing::Message() << c.caption << (horizontal ? ", horizontal" : ", turned"));
            const QString caption = QString::fromLatin1(c.caption);
            PictureBox box;
            QFont font(QStringLiteral("Arial"));
            font.setPointSizeF(9.75);
            font.setBold(true);
            box.setFont(font);
            box.setForeColor(Qt::white);
            QFont piccolo = font;
            piccolo.setPointSize(CaptionInk::kPuntiMinimi);
            const int lato = QFontMetrics(piccolo).horizontalAdvance(caption.simplified()) - 10;
            cLogo logo;
            logo.SetCaption(caption);
            Paint(box, logo, horizontal ? lato : 22, horizontal ? 22 : lato, horizontal);
            CaptionInk::LeggeIntera(box.image(), !horizontal, caption, font);
            const CaptionInk::Lettura l = CaptionInk::Leggi(box.image(), !horizontal);
            ASSERT_EQ(l.righe.size(), 2u);
            auto centrata = [&](const CaptionInk::Riga& r) {
                EXPECT_NEAR(r.inizio + r.fine, lato - 1, 6) << r.inizio << " to " << r.fine << " of " << lato;
            };
            centrata(l.righe[0]);
            if (c.estremi) {
                EXPECT_LE(l.righe[1].inizio, 4);
                EXPECT_GE(l.righe[1].fine, lato - 5);
            } else {
                centrata(l.righe[1]);
            }
        }
}

TEST(PictureBox, DrawingPersistsUntilClearedAndAcrossAGrowth)
{
    PictureBox box;
    box.setBackColor(Qt::white);
    box.resize(50, 50);
    box.clear();
    box.draw([](QPainter& p) { p.fillRect(QRect(0, 0, 10, 10), Qt::blue); });
    box.resize(80, 80);
    QImage image = box.image();
    EXPECT_EQ(image.size(), QSize(80, 80));
    EXPECT_EQ(image.pixelColor(5, 5).rgb(), QColor(Qt::blue).rgb());
    EXPECT_EQ(image.pixelColor(70, 70).rgb(), QColor(Qt::white).rgb());
    box.clear();
    EXPECT_EQ(box.image().pixelColor(5, 5).rgb(), QColor(Qt::white).rgb());
}

} // namespace
