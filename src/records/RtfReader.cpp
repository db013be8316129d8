/*
 * Turns RTF bytes into formatted text in a QTextDocument, in one pass without building a tree. The
 * parser keeps a stack of group states: braces push and pop it, control words change its top
 * entry, and the text helpers read that entry when they insert. Plain bytes collect in a buffer
 * that must be flushed before the state changes, so that text keeps the formatting it was read
 * under. The plain-text variant runs the same parser on a temporary document.
 */
#include "records/RtfReader.h"

#include <QStringDecoder>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>
#include <cctype>
#include <vector>

namespace {

// Formatting in force inside one RTF group. An opening brace copies it, so a nested group inherits
// everything, including salta; the closing brace drops the copy and restores the outer values.
struct Stato {
    bool salta = false; // inside a destination that is not shown
    bool grassetto = false;
    bool corsivo = false;
    bool sottolineato = false;
    int mezziPunti = 20;
    Qt::Alignment allinea = Qt::AlignLeft;
    int ucSalta = 1; // characters after \uN that stand in for it
};

// True for control words whose whole group holds data instead of body text. The caller then sets
// salta, which lasts until that group closes.
bool Destinazione(const QByteArray& parola)
{
    static const char* const kSaltate[] = {"fonttbl", "colortbl", "stylesheet", "info",     "pict",   "object",
                                           "fldinst", "header",   "footer",     "footnote", "themedata",
                                           "datastore", "latentstyles", "listtable", "listoverridetable",
                                           "rsidtbl", "generator", "xmlnstbl", "objdata", "nonshppict"};
    for (const char* s : kSaltate)
        if (parola == s)
            return true;
    return false;
}

} // namespace

// Clears the document before checking the signature, so a false result leaves it empty. Only the
// opening characters are checked; after that, damaged input still returns true.
bool LeggiRtf(const QByteArray& rtf, QTextDocument& documento)
{
    documento.clear();
    if (!rtf.startsWith("{\\rtf"))
        return false;
    QTextCursor c(&documento);
    std::vector<Stato> pila{Stato{}};
    auto decoder = QStringDecoder("windows-1252");
    bool primoParagrafo = true;
    int daSaltare = 0; // fallback characters of a \uN still to skip

    auto formato = [&]() {
        const Stato& s = pila.back();
        QTextCharFormat f;
        f.setFontWeight(s.grassetto ? QFont::Bold : QFont::Normal);
        f.setFontItalic(s.corsivo);
        f.setFontUnderline(s.sottolineato);
        // RTF sizes are half-points: \fs22 gives 11 points and \fs21 gives 10.5.
        f.setFontPointSize(s.mezziPunti / 2.0);
        return f;
    };
    auto scrivi = [&](const QString& t) {
        if (pila.back().salta || t.isEmpty())
            return;
        // A cleared document already holds one empty block, so the first text formats that block
        // instead of inserting another.
        if (primoParagrafo) {
            QTextBlockFormat b;
            b.setAlignment(pila.back().allinea);
            c.setBlockFormat(b);
            primoParagrafo = false;
        }
        c.insertText(t, formato());
    };
    auto paragrafo = [&]() {
        if (pila.back().salta)
            return;
        QTextBlockFormat b;
        b.setAlignment(pila.back().allinea);
        // insertBlock formats only the block it creates; a document that opens with an empty
        // paragraph needs its existing block aligned here.
        if (primoParagrafo)
            c.setBlockFormat(b);
        c.insertBlock(b);
        primoParagrafo = false;
    };

    const int n = static_cast<int>(rtf.size());
    int i = 0;
    QByteArray testo; // plain bytes waiting to be decoded
    auto svuota = [&]() {
        if (!testo.isEmpty()) {
            scrivi(decoder.decode(testo));
            testo.clear();
        }
    };
    while (i < n) {
        const char ch = rtf[i];
        if (ch == '{') {
            // Flush before the push, and likewise before the pop below: scrivi reads the top of
            // the stack, so late text would take another group's formatting.
            svuota();
            pila.push_back(pila.back());
            ++i;
            continue;
        }
        if (ch == '}') {
            svuota();
            // The outermost state is never popped, so pila.back() stays valid even with surplus
            // closing braces.
            if (pila.size() > 1)
                pila.pop_back();
            ++i;
            continue;
        }
        // Raw line ends only wrap the source; paragraphs come from \par.
        if (ch == '\r' || ch == '\n') {
            ++i;
            continue;
        }
        if (ch != '\\') {
            if (daSaltare > 0)
                --daSaltare;
            else
                testo.append(ch);
            ++i;
            continue;
        }
        // A control symbol or a control word.
        ++i;
        if (i >= n)
            break;
        const char s = rtf[i];
        if (s == '\\' || s == '{' || s == '}') {
            testo.append(s);
            ++i;
            continue;
        }
        if (s == '\'') {
            // Both hex digits must be present. For example \'e9 appends byte 0xE9, decoded later
            // with its neighbours. A pair that is not hex is dropped.
            if (i + 2 < n) {
                bool ok = false;
                const int v = rtf.mid(i + 1, 2).toInt(&ok, 16);
                if (ok) {
                    if (daSaltare > 0)
                        --daSaltare;
                    else
                        testo.append(static_cast<char>(v));
                }
            }
            i += 3;
            continue;
        }
        if (s == '*') {
            pila.back().salta = true;
            ++i;
            continue;
        }
        if (s == '~') {
            testo.append('\xA0');
            ++i;
            continue;
        }
        if (!std::isalpha(static_cast<unsigned char>(s))) {
            ++i;
            continue;
        }
        int j = i;
        while (j < n && std::isalpha(static_cast<unsigned char>(rtf[j])))
            ++j;
        const QByteArray parola = rtf.mid(i, j - i);
        int k = j;
        if (k < n && (rtf[k] == '-' || std::isdigit(static_cast<unsigned char>(rtf[k])))) {
            ++k;
            while (k < n && std::isdigit(static_cast<unsigned char>(rtf[k])))
                ++k;
        }
        const bool haParam = k > j;
        const int param = haParam ? rtf.mid(j, k - j).toInt() : 0;
        // One blank after a control word is its delimiter and is not text; a second blank would be
        // shown.
        if (k < n && rtf[k] == ' ')
            ++k;
        i = k;
        // Text read so far belongs to the formatting before this word, so it is written first.
        svuota();
        // The reference holds because nothing below pushes or pops the stack.
        Stato& st = pila.back();
        if (Destinazione(parola)) {
            st.salta = true;
        } else if (parola == "par") {
            paragrafo();
        } else if (parola == "line") {
            scrivi(QString(QChar::LineSeparator));
        } else if (parola == "page") {
            paragrafo();
        } else if (parola == "tab") {
            scrivi(QStringLiteral("\t"));
        } else if (parola == "cell") {
            scrivi(QStringLiteral("\t"));
        } else if (parola == "row") {
            paragrafo();
        } else if (parola == "b") {
            // A bare \b switches bold on and \b0 switches it off; italic and underline work the
            // same way.
            st.grassetto = !haParam || param != 0;
        } else if (parola == "i") {
            st.corsivo = !haParam || param != 0;
        } else if (parola == "ul") {
            st.sottolineato = !haParam || param != 0;
        } else if (parola == "ulnone") {
            st.sottolineato = false;
        } else if (parola == "fs") {
            // Sizes outside 1 to 999 half-points are ignored and the previous size stays.
            if (param > 0 && param < 1000)
                st.mezziPunti = param;
        } else if (parola == "plain") {
            st.grassetto = st.corsivo = st.sottolineato = false;
            st.mezziPunti = 24;
        } else if (parola == "pard") {
            st.allinea = Qt::AlignLeft;
        } else if (parola == "qc") {
            st.allinea = Qt::AlignHCenter;
        } else if (parola == "qr") {
            st.allinea = Qt::AlignRight;
        } else if (parola == "qj") {
            st.allinea = Qt::AlignJustify;
        } else if (parola == "ql") {
            st.allinea = Qt::AlignLeft;
        } else if (parola == "uc") {
            st.ucSalta = std::max(0, param);
        } else if (parola == "u") {
            // The number is signed 16-bit, so values above 32767 arrive negative: -3913 + 65536 =
            // 61623, which is U+F0B7.
            const int cp = param < 0 ? param + 65536 : param;
            scrivi(QString(QChar(static_cast<char16_t>(cp))));
            daSaltare = st.ucSalta;
        } else if (parola == "emdash") {
            scrivi(QString(QChar(0x2014)));
        } else if (parola == "endash") {
            scrivi(QString(QChar(0x2013)));
        } else if (parola == "bullet") {
            scrivi(QString(QChar(0x2022)));
        }
        // Every other control word is formatting this reader does not show.
    }
    svuota();
    return true;
}

// The result of LeggiRtf can be ignored: input without the RTF signature leaves the document empty
// and gives an empty text. toPlainText turns the separators written for \line into newlines.
QString TestoRtf(const QByteArray& rtf)
{
    QTextDocument d;
    LeggiRtf(rtf, d);
    return d.toPlainText();
}
