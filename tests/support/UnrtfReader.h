#pragma once
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTextDocument>

// What a real RTF reader (unrtf, installed by tools/setup) makes of a
// report, so that report tests check what a word processor would show
// rather than the bytes the writer produced.
struct UnrtfLettura {
    bool ok = false;
    QString testo;        // the plain text, the reader's banner lines removed
    int immagini = 0;     // pictures the reader found and could extract
};

inline UnrtfLettura LeggiConUnrtf(const QString& rtfPath) {
    UnrtfLettura r;
    QTemporaryDir cartella; // unrtf writes the pictures it finds into its working folder
    QProcess p;
    p.setWorkingDirectory(cartella.path());
    p.setProcessChannelMode(QProcess::SeparateChannels);
    p.start(QStringLiteral("unrtf"), {QStringLiteral("--text"), QFileInfo(rtfPath).absoluteFilePath()});
    const bool finito = p.waitForStarted(10000) && p.waitForFinished(60000);
    r.ok = finito && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    if (!r.ok)
        return r;
    // Text mode writes characters of code page 1252 as single bytes.
    QStringList righe = QString::fromLatin1(p.readAllStandardOutput()).split(QLatin1Char('\n'));
    QStringList tenute;
    for (const QString& riga : righe)
        if (!riga.startsWith(QLatin1String("###")))
            tenute << riga;
    r.testo = tenute.join(QLatin1Char('\n'));
    r.immagini = static_cast<int>(QDir(cartella.path()).entryList({QStringLiteral("pict*")}, QDir::Files).size());
    return r;
}

// The same reader's HTML output, as a browser shows it: the text with the
// characters that text mode cannot write (the arrows of Symbol fields and
// of Unicode characters, for one) as themselves. Runs of blanks fold, as a
// browser folds them.
inline UnrtfLettura LeggiConUnrtfHtml(const QString& rtfPath)
{
    UnrtfLettura r;
    QTemporaryDir cartella;
    QProcess p;
    p.setWorkingDirectory(cartella.path());
    p.setProcessChannelMode(QProcess::SeparateChannels);
    p.start(QStringLiteral("unrtf"), {QStringLiteral("--html"), QFileInfo(rtfPath).absoluteFilePath()});
    const bool finito = p.waitForStarted(10000) && p.waitForFinished(60000);
    r.ok = finito && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    if (!r.ok)
        return r;
    QTextDocument documento;
    documento.setHtml(QString::fromUtf8(p.readAllStandardOutput()));
    r.testo = documento.toPlainText();
    r.immagini = static_cast<int>(QDir(cartella.path()).entryList({QStringLiteral("pict*")}, QDir::Files).size());
    return r;
}
