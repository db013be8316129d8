// Page breaks as word processors take them: LibreOffice drops a \page that
// follows a picture inside a paragraph and moves one that opens a paragraph
// after a table, so a break must be the next paragraph's "page break
// before" (\pagebb), whatever came before it.
#include "UnrtfReader.h"
#include "records/RtfWriter.h"

#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace {

struct Caso {
    const char* nome;
    std::function<void(RtfWriter&)> prima; // what stands before the break
    int interruzioni;                      // breaks written in a row
    bool testoDopo;                        // "Next page" follows the breaks
    bool tabellaDopo;                      // a table row follows instead
};

// The paragraph (or table row) that holds pos: from the last \pard before it.
QByteArray ParagrafoDi(const QByteArray& rtf, qsizetype pos)
{
    const qsizetype inizio = rtf.lastIndexOf("\\pard", pos);
    return inizio < 0 ? QByteArray() : rtf.mid(inizio, pos - inizio);
}

} // namespace

TEST(RtfWriterPageBreak, EveryBreakStartsTheNextParagraphOnANewPage)
{
    QImage img(60, 35, QImage::Format_RGB32);
    img.fill(Qt::white);
    const Caso casi[] = {
        {"after text", [](RtfWriter& w) { w.Testo(QStringLiteral("Before")); }, 1, true, false},
        {"after a closed paragraph", [](RtfWriter& w) { w.Testo(QStringLiteral("Before\r\n")); }, 1, true, false},
        {"after a picture", [&](RtfWriter& w) { w.Immagine(img); }, 1, true, false},
        {"after a table",
         [](RtfWriter& w) { w.RigaTabella({QStringLiteral("Before")}, {2000}); }, 1, true, false},
        {"before a table", [](RtfWriter& w) { w.Testo(QStringLiteral("Before")); }, 1, false, true},
        {"two in a row leave an empty page", [&](RtfWriter& w) { w.Immagine(img); }, 2, true, false},
        {"at the end of the document", [](RtfWriter& w) { w.Testo(QStringLiteral("Before")); }, 1, false, false},
    };
    QTemporaryDir dir;
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        RtfWriter w;
        w.Formato(RtfWriter::Allinea::Sinistra, false, 8);
        c.prima(w);
        for (int i = 0; i < c.interruzioni; ++i)
            w.InterruzionePagina();
        if (c.testoDopo) {
            w.Formato(RtfWriter::Allinea::Centro, true, 12);
            w.Testo(QStringLiteral("Next page\r\n"));
        }
        if (c.tabellaDopo)
            w.RigaTabella({QStringLiteral("Next page")}, {2000});
        const QByteArray rtf = w.Rtf();

        EXPECT_FALSE(QString::fromLatin1(rtf).contains(QRegularExpression(QStringLiteral("\\\\page(?![a-z])"))))
            << "no bare \\page:\n" << rtf.toStdString();
        EXPECT_EQ(rtf.count("\\pagebb"), c.interruzioni) << rtf.toStdString();
        if (c.testoDopo || c.tabellaDopo) {
            const qsizetype dopo = rtf.indexOf("Next page");
            const QByteArray paragrafo = ParagrafoDi(rtf, dopo);
            EXPECT_TRUE(paragrafo.contains("\\pagebb")) << paragrafo.toStdString();
            EXPECT_LT(rtf.indexOf("\\pagebb"), dopo);
        }
        // What stood before the break ends its paragraph there (\pard alone
        // would leave it in the paragraph that starts the new page).
        const qsizetype prima = std::max(rtf.lastIndexOf("Before"), rtf.lastIndexOf("pngblip"));
        const QString traLoro = QString::fromLatin1(rtf.mid(prima, rtf.indexOf("\\pagebb") - prima));
        EXPECT_TRUE(traLoro.contains(QRegularExpression(QStringLiteral("\\\\(par|row)(?![a-z])"))))
            << traLoro.toStdString();

        const QString path = dir.filePath(QStringLiteral("r.rtf"));
        ASSERT_TRUE(w.Salva(path));
        const UnrtfLettura r = LeggiConUnrtf(path);
        ASSERT_TRUE(r.ok);
        if (c.testoDopo || c.tabellaDopo) {
            EXPECT_TRUE(r.testo.contains(QStringLiteral("Next page"))) << r.testo.toStdString();
        }
    }
}
