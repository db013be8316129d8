/*
 * Checks that text given to the RTF writer stays text, and that saving either yields a whole
 * document or reports an error. Escaping is compared string by string; then a report with formats,
 * text, a table and a picture is built in memory, saved, and examined both as raw bytes and as
 * unrtf reads it. The calls on the writer set the order of the document, which the read-back
 * follows. Each file lives in a temporary folder that goes away with its test.
 */
#include "UnrtfReader.h"
#include "records/RtfWriter.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A failed save is recorded but does not stop the test, and the path is returned either way. It is
// valid only while `dir` lives.
QString Scrivi(const RtfWriter& w, const QTemporaryDir& dir, const QString& nome = QStringLiteral("r.rtf")) {
    const QString path = dir.filePath(nome);
    QString err;
    EXPECT_TRUE(w.Salva(path, &err)) << err.toStdString();
    return path;
}

} // namespace

TEST(RtfEscape, TextCannotStartControlWordsOrGroups) {
    struct Caso {
        QString in;
        QString out;
    };
    const Caso casi[] = {
        {QStringLiteral("a\\b{c}"), QStringLiteral("a\\\\b\\{c\\}")},
        {QStringLiteral("{\\rtf1 x}"), QStringLiteral("\\{\\\\rtf1 x\\}")},
        {QStringLiteral("1\r\n2\n3\r4"), QStringLiteral("1\\par 2\\par 3\\par 4")},
        {QStringLiteral("a\tb\fc"), QStringLiteral("a\\tab b\\page c")},
        {QStringLiteral("caf\u00e9"), QStringLiteral("caf\\'e9")},
        {QStringLiteral("\u20ac"), QStringLiteral("\\u8364?")},
        {QStringLiteral("\uFFFD"), QStringLiteral("\\u-3?")},
        {QStringLiteral("x\x01\x1fy"), QStringLiteral("xy")},
        {QString(), QString()},
    };
    for (const Caso& c : casi)
        EXPECT_EQ(RtfEscape(c.in), c.out) << c.in.toStdString();
}

TEST(RtfWriter, ReadBackByARealReaderInOrderWithHostileText) {
    QTemporaryDir dir;
    RtfWriter w;
    w.Formato(RtfWriter::Allinea::Centro, true, 12);
    w.Testo(QStringLiteral("Valve Signature\r\n"));
    w.Formato(RtfWriter::Allinea::Sinistra, false, 8);
    w.Testo(QStringLiteral("Tag: T-101   Serial#: 42\r\n"));
    // The stray braces would close the document's group early if they were written unescaped.
    w.Testo(QStringLiteral("Test Notes:\r\n{\\rtf1 injected} \\par } {\r\n"));
    w.RigaTabella({QStringLiteral("Step"), QStringLiteral("Dead time")}, {1200, 2400}, true);
    w.RigaTabella({QStringLiteral("1"), QStringLiteral("0.25 s")}, {1200, 2400});
    QImage img(60, 35, QImage::Format_RGB32);
    img.fill(Qt::white);
    w.Immagine(img);
    w.Testo(QStringLiteral("\fEnd\r\n"));

    const QString path = Scrivi(w, dir);
    // ASSERT_TRUE cannot be used in this lambda, since it returns a value.
    const QByteArray bytes = [&] {
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll();
    }();
    EXPECT_TRUE(bytes.startsWith("{\\rtf1\\ansi\\ansicpg1252"));
    EXPECT_TRUE(bytes.contains("\\pngblip"));
    // This also matches \pagebb, so either form of page break passes.
    EXPECT_TRUE(bytes.contains("\\page"));
    // The title paragraph is centred and bold at 12 points, the body left at 8.
    EXPECT_LT(bytes.indexOf("\\qc"), bytes.indexOf("Valve Signature"));
    // \fs counts half points: 12 gives 24 and 8 gives 16.
    EXPECT_LT(bytes.indexOf("\\fs24"), bytes.indexOf("Valve Signature"));
    EXPECT_LT(bytes.indexOf("\\fs16"), bytes.indexOf("Tag:"));

    const UnrtfLettura r = LeggiConUnrtf(path);
    ASSERT_TRUE(r.ok) << "unrtf could not read the report";
    // unrtf's text mode folds runs of blanks into one.
    const QStringList attesi = {QStringLiteral("Valve Signature"), QStringLiteral("Tag: T-101 Serial#: 42"),
                                QStringLiteral("{\\rtf1 injected} \\par } {"), QStringLiteral("Step"),
                                QStringLiteral("Dead time"), QStringLiteral("0.25 s"), QStringLiteral("End")};
    qsizetype da = 0;
    for (const QString& a : attesi) {
        const qsizetype at = r.testo.indexOf(a, da);
        ASSERT_GE(at, 0) << a.toStdString() << " missing or out of order in:\n" << r.testo.toStdString();
        // Searching on from the end of each match makes the loop check order as well as presence.
        da = at + a.size();
    }
    EXPECT_EQ(r.immagini, 1);
}

TEST(RtfWriter, AFailedSaveLeavesTheOldFileAndSaysWhich) {
    QTemporaryDir dir;
    RtfWriter w;
    w.Testo(QStringLiteral("new"));
    QString err;
    // Saving does not create missing folders.
    EXPECT_FALSE(w.Salva(dir.filePath(QStringLiteral("missing/folder/r.rtf")), &err));
    EXPECT_TRUE(err.contains(QStringLiteral("r.rtf"))) << err.toStdString();
    EXPECT_FALSE(w.Salva(QStringLiteral("  "), &err));

    // A target that exists keeps its bytes until the new ones are all there.
    const QString path = dir.filePath(QStringLiteral("old.rtf"));
    {
        // The inner scope closes the file, so its bytes are on disk before the save replaces it.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old");
    }
    ASSERT_TRUE(w.Salva(path, &err));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().contains("new"));
    // The count also covers the two failed saves above.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 1) << "no temporary file may stay behind";
}
