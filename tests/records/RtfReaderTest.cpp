// The small RTF reader that shows the program's help text.
#include "records/RtfReader.h"
#include "records/RtfWriter.h"

#include <QCoreApplication>
#include <QFile>
#include <QTextBlock>
#include <QTextDocument>
#include <gtest/gtest.h>

TEST(RtfReader, TextFormattingAndEscapes)
{
    const QByteArray rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red0\\green0\\blue0;}"
                           "\\pard\\qc\\b\\fs28 Title\\par\\pard\\b0\\fs20 caf\\'e9 \\{x\\} a\\\\b\\tab c\\u8364?d"
                           "\\line e\\par}";
    QTextDocument d;
    ASSERT_TRUE(LeggiRtf(rtf, d));
    // toPlainText gives a newline for a paragraph end and for a line break inside a paragraph
    // alike, so \par and \line both split here.
    const QStringList righe = d.toPlainText().split('\n');
    ASSERT_GE(righe.size(), 3);
    EXPECT_EQ(righe[0], "Title");
    EXPECT_EQ(righe[1], QString::fromUtf8("café {x} a\\b\tc€d"));
    EXPECT_EQ(righe[2], "e") << "a line break inside the paragraph";
    const QTextBlock titolo = d.firstBlock();
    EXPECT_EQ(titolo.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    const QTextCharFormat f = titolo.begin().fragment().charFormat();
    EXPECT_EQ(f.fontWeight(), QFont::Bold);
    EXPECT_DOUBLE_EQ(f.fontPointSize(), 14);
    // \pard resets only the paragraph; the bold ends because of the \b0 after it.
    const QTextBlock corpo = titolo.next();
    EXPECT_EQ(corpo.begin().fragment().charFormat().fontWeight(), QFont::Normal);
}

TEST(RtfReader, PicturesObjectsAndLinksAreIgnored)
{
    const QByteArray rtf =
        "{\\rtf1 before {\\pict\\pngblip 89504e47} {\\object\\objemb{\\*\\objdata 0102}}"
        "{\\field{\\*\\fldinst HYPERLINK \"http://example.invalid\"}{\\fldrslt the link}} {\\*\\unknown skip} after}";
    // Both double blanks are real text: one blank stands on each side of a skipped group.
    EXPECT_EQ(TestoRtf(rtf), "before  the link  after");
    // Not RTF, or cut short: nothing, or what was read, never a crash.
    EXPECT_EQ(TestoRtf("plain text"), "");
    // The blank after \b ends the control word and is not text; the one after "cut" is.
    EXPECT_EQ(TestoRtf("{\\rtf1 cut {\\b bold"), "cut bold");
    EXPECT_EQ(TestoRtf("{\\rtf1 x\\'"), "x");
}

TEST(RtfReader, ReadsWhatTheWriterWrites)
{
    // Braces in the text make the round trip only if the writer escapes them and the reader undoes
    // it.
    RtfWriter w;
    w.Formato(RtfWriter::Allinea::Centro, true, 12);
    w.Testo(QStringLiteral("Report {1}\r\n"));
    w.Formato(RtfWriter::Allinea::Sinistra, false, 8);
    w.Testo(QString::fromUtf8("Temp. 5 °C\r\n"));
    const QString t = TestoRtf(w.Rtf());
    EXPECT_TRUE(t.contains("Report {1}")) << t.toStdString();
    EXPECT_TRUE(t.contains(QString::fromUtf8("Temp. 5 °C"))) << t.toStdString();
}
