#pragma once
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QList>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QUrl>
#include <QXmlStreamReader>
#include <optional>

// What a word processor (LibreOffice Writer, run headless; installed by
// tools/setup) makes of a report: the document is converted to a flat
// OpenDocument file and its table rows are read back with the weight each
// character ends up with once paragraph styles, their parents and the
// character formatting are applied. Report tests use it to see what a user
// sees in a word processor, which a reader of the RTF bytes alone can miss
// (a paragraph style carried over into the next row, for one). The text is
// read as it is drawn: a soft hyphen shows nothing, and a character set in a
// symbol font shows that font's glyph (the arrows of Symbol, read as the
// Unicode arrows).

struct LibreOfficeTratto {
    QString testo; // as drawn
    bool grassetto = false;
    QString font;  // the font's family name
};

struct LibreOfficeParagrafo {
    QList<LibreOfficeTratto> tratti;

    QString Testo() const
    {
        QString t;
        for (const LibreOfficeTratto& x : tratti)
            t += x.testo;
        return t;
    }
    // The visible characters (blanks left out) shown bold, or not bold.
    QString Visibili(bool grassetto) const
    {
        QString t;
        for (const LibreOfficeTratto& x : tratti)
            if (x.grassetto == grassetto)
                for (QChar c : x.testo)
                    if (!c.isSpace())
                        t += c;
        return t;
    }
};

// One table row: the paragraphs of its cells, cell after cell.
struct LibreOfficeRiga {
    QList<LibreOfficeParagrafo> paragrafi;

    QString Testo() const
    {
        QStringList righe;
        for (const LibreOfficeParagrafo& p : paragrafi)
            righe << p.Testo();
        return righe.join(QLatin1Char('\n')).simplified();
    }
    QString Visibili(bool grassetto) const
    {
        QString t;
        for (const LibreOfficeParagrafo& p : paragrafi)
            t += p.Visibili(grassetto);
        return t;
    }
};

struct LibreOfficeLettura {
    bool ok = false;
    QString errore;              // why the reading failed, with LibreOffice's own output
    QList<LibreOfficeRiga> righe; // every table row of the document, in order
};

namespace LibreOfficeDettaglio {

// A paragraph or character style: its parent and the weight and font it
// sets, if any.
struct Stile {
    QString genitore;
    std::optional<bool> grassetto;
    std::optional<QString> font; // a font face's name
};

// A font face of the document: its family and whether it is a symbol font
// (its characters stand for the font's own glyphs, not for Unicode).
struct Font {
    QString famiglia;
    bool simbolo = false;
};

// A run's text as drawn. A soft hyphen draws nothing, whatever its font (it
// shows only where a line breaks). A symbol font's character, code c either
// as itself or in the private range U+F000 + c, draws the font's glyph c:
// Symbol's arrows are given here as the Unicode arrows, other glyphs as read.
inline QString Disegnato(const QString& testo, bool simbolo)
{
    QString t;
    for (QChar c : testo) {
        if (c == QChar(0x00AD))
            continue;
        const char16_t u = c.unicode();
        const char16_t codice = (u >= 0xF000 && u <= 0xF0FF) ? char16_t(u - 0xF000) : u;
        if (simbolo && codice >= 0xAB && codice <= 0xAF) {
            static const char16_t frecce[] = {0x2194, 0x2190, 0x2191, 0x2192, 0x2193};
            t += QChar(frecce[codice - 0xAB]);
        } else {
            t += c;
        }
    }
    return t;
}

inline std::optional<bool> Peso(const QString& valore)
{
    if (valore.isEmpty())
        return std::nullopt;
    if (valore == QLatin1String("bold"))
        return true;
    if (valore == QLatin1String("normal"))
        return false;
    bool numero = false;
    const int w = valore.toInt(&numero);
    return numero ? std::optional<bool>(w >= 600) : std::nullopt;
}

// A run of text as read, with the style names that decide its weight.
struct Pezzo {
    QString testo;
    QString stileParagrafo;
    QStringList stiliCarattere; // outermost first
};

// What the style `nome` of `famiglia`, or the nearest of its parents that
// sets it, sets for `proprieta`.
template <class T>
std::optional<T> DaStile(const QHash<QString, Stile>& stili, const QString& famiglia, QString nome,
                         std::optional<T> Stile::*proprieta)
{
    for (int giri = 0; !nome.isEmpty() && giri < 64; ++giri) {
        const auto it = stili.find(famiglia + QLatin1Char('/') + nome);
        if (it == stili.end())
            return std::nullopt;
        if ((*it).*proprieta)
            return (*it).*proprieta;
        nome = it->genitore;
    }
    return std::nullopt;
}

// What a run with the styles of `pezzo` ends up with for `proprieta`: its
// innermost character style that sets it, else its paragraph style, else
// the paragraph default.
template <class T>
std::optional<T> DiPezzo(const QHash<QString, Stile>& stili, const Pezzo& pezzo, std::optional<T> Stile::*proprieta,
                         const std::optional<T>& predefinito)
{
    std::optional<T> v;
    for (qsizetype i = pezzo.stiliCarattere.size() - 1; i >= 0 && !v; --i)
        v = DaStile(stili, QStringLiteral("text"), pezzo.stiliCarattere.at(i), proprieta);
    if (!v)
        v = DaStile(stili, QStringLiteral("paragraph"), pezzo.stileParagrafo, proprieta);
    return v ? v : predefinito;
}

inline LibreOfficeLettura LeggiFodt(const QByteArray& xml)
{
    LibreOfficeLettura r;
    QHash<QString, Stile> stili;
    QHash<QString, Font> fonts; // by font face name
    std::optional<bool> pesoPredefinito;
    std::optional<QString> fontPredefinito;
    struct ParagrafoLetto {
        qsizetype riga; // the table row it stands in, -1 outside any
        QString stile;
        QList<Pezzo> pezzi;
    };
    QList<ParagrafoLetto> letti;
    qsizetype righe = 0;   // table rows begun so far
    int righeAperte = 0;   // table rows open around the current position

    QXmlStreamReader x(xml);
    QString stileInLettura;     // "family/name" of the style being read
    bool inPredefinito = false; // inside the paragraph default style
    struct Aperto {
        QString stile; // character style it applies, if a span
    };
    QList<Aperto> aperti;       // elements open inside the current paragraph
    QList<qsizetype> paragrafi; // paragraphs open (a frame may hold one inside another)

    auto aggiungi = [&](const QString& testo) {
        if (paragrafi.isEmpty() || testo.isEmpty())
            return;
        QStringList carattere;
        for (const Aperto& a : aperti)
            if (!a.stile.isEmpty())
                carattere << a.stile;
        ParagrafoLetto& p = letti[paragrafi.back()];
        p.pezzi.append({testo, p.stile, carattere});
    };

    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement()) {
            const QString nome = x.qualifiedName().toString();
            const auto attr = x.attributes();
            if (!paragrafi.isEmpty()) {
                if (nome == QLatin1String("text:s")) {
                    const int n = attr.hasAttribute(QLatin1String("text:c"))
                                      ? attr.value(QLatin1String("text:c")).toInt()
                                      : 1;
                    aggiungi(QString(n, QLatin1Char(' ')));
                } else if (nome == QLatin1String("text:tab")) {
                    aggiungi(QStringLiteral("\t"));
                } else if (nome == QLatin1String("text:line-break")) {
                    aggiungi(QStringLiteral("\n"));
                }
            }
            if (nome == QLatin1String("style:style")) {
                stileInLettura = attr.value(QLatin1String("style:family")).toString() + QLatin1Char('/') +
                                 attr.value(QLatin1String("style:name")).toString();
                stili[stileInLettura].genitore = attr.value(QLatin1String("style:parent-style-name")).toString();
            } else if (nome == QLatin1String("style:default-style")) {
                inPredefinito = attr.value(QLatin1String("style:family")) == QLatin1String("paragraph");
            } else if (nome == QLatin1String("style:font-face")) {
                fonts[attr.value(QLatin1String("style:name")).toString()] = {
                    attr.value(QLatin1String("svg:font-family")).toString().remove(QLatin1Char('\'')),
                    attr.value(QLatin1String("style:font-charset")) == QLatin1String("x-symbol")};
            } else if (nome == QLatin1String("style:text-properties")) {
                const auto peso = Peso(attr.value(QLatin1String("fo:font-weight")).toString());
                std::optional<QString> font;
                if (attr.hasAttribute(QLatin1String("style:font-name")))
                    font = attr.value(QLatin1String("style:font-name")).toString();
                if (!stileInLettura.isEmpty()) {
                    if (peso)
                        stili[stileInLettura].grassetto = peso;
                    if (font)
                        stili[stileInLettura].font = font;
                } else if (inPredefinito) {
                    if (peso)
                        pesoPredefinito = peso;
                    if (font)
                        fontPredefinito = font;
                }
            } else if (nome == QLatin1String("table:table-row")) {
                ++righe;
                ++righeAperte;
            } else if (nome == QLatin1String("text:p") || nome == QLatin1String("text:h")) {
                letti.append({righeAperte > 0 ? righe - 1 : -1,
                              attr.value(QLatin1String("text:style-name")).toString(), {}});
                paragrafi.append(letti.size() - 1);
            }
            if (!paragrafi.isEmpty())
                aperti.append({nome == QLatin1String("text:span")
                                   ? attr.value(QLatin1String("text:style-name")).toString()
                                   : QString()});
        } else if (x.isEndElement()) {
            const QString nome = x.qualifiedName().toString();
            if (!paragrafi.isEmpty())
                aperti.removeLast();
            if (nome == QLatin1String("style:style"))
                stileInLettura.clear();
            else if (nome == QLatin1String("style:default-style"))
                inPredefinito = false;
            else if (nome == QLatin1String("table:table-row"))
                --righeAperte;
            else if (nome == QLatin1String("text:p") || nome == QLatin1String("text:h"))
                paragrafi.removeLast();
        } else if (x.isCharacters()) {
            aggiungi(x.text().toString());
        }
    }
    if (x.hasError()) {
        r.errore = QStringLiteral("the converted document is not well-formed: ") + x.errorString();
        return r;
    }

    r.righe.resize(righe);
    for (const ParagrafoLetto& letto : letti) {
        if (letto.riga < 0)
            continue;
        LibreOfficeParagrafo p;
        for (const Pezzo& pezzo : letto.pezzi) {
            const std::optional<bool> peso = DiPezzo(stili, pezzo, &Stile::grassetto, pesoPredefinito);
            const Font font = fonts.value(DiPezzo(stili, pezzo, &Stile::font, fontPredefinito).value_or(QString()));
            p.tratti.append({Disegnato(pezzo.testo, font.simbolo), peso.value_or(false), font.famiglia});
        }
        r.righe[letto.riga].paragrafi.append(p);
    }
    r.ok = true;
    return r;
}

} // namespace LibreOfficeDettaglio

// Converts the RTF file with LibreOffice and reads the result. LibreOffice
// runs with a profile and a home folder of its own in a temporary folder, so
// that tests running side by side do not wait on one another's profile lock
// and nothing is written into the user's home. Its start-up is slow on a
// loaded machine: the time-outs are generous, and a test converts a document
// once and checks all it needs on that reading.
inline LibreOfficeLettura LeggiConLibreOffice(const QString& rtfPath)
{
    LibreOfficeLettura r;
    QTemporaryDir cartella;
    if (!cartella.isValid()) {
        r.errore = QStringLiteral("no temporary folder");
        return r;
    }
    const QString profilo = cartella.filePath(QStringLiteral("profilo"));
    const QString casa = cartella.filePath(QStringLiteral("casa"));
    const QString uscita = cartella.filePath(QStringLiteral("uscita"));
    QDir().mkpath(casa);
    QDir().mkpath(uscita);

    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QStringLiteral("HOME"), casa);
    ambiente.insert(QStringLiteral("XDG_CONFIG_HOME"), casa + QStringLiteral("/.config"));
    ambiente.insert(QStringLiteral("XDG_CACHE_HOME"), casa + QStringLiteral("/.cache"));
    ambiente.insert(QStringLiteral("XDG_DATA_HOME"), casa + QStringLiteral("/.local/share"));
    ambiente.insert(QStringLiteral("TMPDIR"), cartella.path());
    ambiente.remove(QStringLiteral("DISPLAY"));
    QProcess p;
    p.setProcessEnvironment(ambiente);
    p.setWorkingDirectory(cartella.path());
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("soffice"),
            {QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(profilo).toString(),
             QStringLiteral("--headless"), QStringLiteral("--norestore"), QStringLiteral("--nologo"),
             QStringLiteral("--convert-to"), QStringLiteral("fodt"), QStringLiteral("--outdir"), uscita,
             QFileInfo(rtfPath).absoluteFilePath()});
    if (!p.waitForStarted(30000)) {
        r.errore = QStringLiteral("soffice could not be started (tools/setup installs libreoffice-writer-nogui): ") +
                   p.errorString();
        return r;
    }
    if (!p.waitForFinished(300000)) {
        p.kill();
        p.waitForFinished(10000);
        r.errore = QStringLiteral("soffice did not finish within 5 minutes");
        return r;
    }
    const QString detto = QString::fromLocal8Bit(p.readAll());
    QFile fodt(QDir(uscita).filePath(QFileInfo(rtfPath).completeBaseName() + QStringLiteral(".fodt")));
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0 || !fodt.open(QIODevice::ReadOnly)) {
        r.errore = QStringLiteral("soffice converted nothing (exit code %1): ").arg(p.exitCode()) + detto;
        return r;
    }
    r = LibreOfficeDettaglio::LeggiFodt(fodt.readAll());
    if (!r.ok)
        r.errore += QStringLiteral("\n") + detto;
    return r;
}
