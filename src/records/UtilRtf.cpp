/*
 * Builds the text of an RTF report by joining fixed fragments with the caller's titles, labels and
 * values. RtfTesta comes first and leaves the document's outer group open for the caller to close.
 * A row is cell text ended by \cell, then ChiusuraRiga, which gives the row definition and ends
 * the row. RtfRigaTitolo needs an open full-width row and leaves a new one open, while
 * RtfRigaParametri yields a finished two-cell row. RigaVoce closes and reopens the group around
 * it, so entry lines are valid only inside a list cell.
 */
#include "records/UtilRtf.h"

#include <QLocale>
#include <stdexcept>

namespace UtilRtf {

namespace {

const QString kCrLf = QStringLiteral("\r\n");
// The language tags of the report's text runs.
const QString kLingua = QStringLiteral("\\lang2057\\langfe1040\\langnp2057");
const QString kParagrafoTabella =
    QStringLiteral("\\ql \\li0\\ri0\\widctlpar\\intbl\\aspalpha\\aspnum\\faauto\\adjustright\\rin0\\lin0 ");
const QString kBordo = QStringLiteral("\\brdrs\\brdrw10 ");

// The separator of a date or time pattern: its first character that is
// not a letter, when it is one that separates numbers (a blank or a quoted
// word does not); else the given one.
QString Separatore(const QString& formato, const QString& predefinito)
{
    // The first character that is no letter decides: "dd/MM/yy" gives "/", "h.mm" gives ".", while
    // "d MMM yyyy" stops at the blank and gives the default.
    for (QChar c : formato) {
        if (c.isLetter())
            continue;
        if (QStringLiteral("/.-:").contains(c))
            return QString(c);
        break;
    }
    return predefinito;
}

// The first number is the cell's own width, the second its right edge, both in twips. The edge is
// measured from the margin, so a cell starts where the one before it ends.
QString Cella(int larghezza, int destra)
{
    return QStringLiteral("\\clvertalt\\clbrdrt") + kBordo + QStringLiteral("\\clbrdrl") + kBordo +
           QStringLiteral("\\clbrdrb") + kBordo + QStringLiteral("\\clbrdrr") + kBordo +
           QStringLiteral("\\cltxlrtb\\clftsWidth3\\clwWidth%1 \\cellx%2").arg(larghezza).arg(destra);
}

} // namespace

QDateTime OraReport()
{
    return Adesso ? Adesso() : QDateTime::currentDateTime();
}

QString DataReport(const QDateTime& when)
{
    const QString sep = Separatore(QLocale().dateFormat(QLocale::ShortFormat), QStringLiteral("/"));
    // Order and digits are fixed; just the separator follows the locale. The quotes make it
    // literal text: with "." the fifth of March 2024 is 05.03.2024.
    return when.toString(QStringLiteral("dd'%1'MM'%1'yyyy").arg(sep));
}

QString OraMinutiReport(const QDateTime& when)
{
    const QString sep = Separatore(QLocale().timeFormat(QLocale::ShortFormat), QStringLiteral(":"));
    return when.toString(QStringLiteral("HH'%1'mm").arg(sep));
}

QString RtfTesta()
{
    QString t = QStringLiteral("{\\rtf1\\ansi\\ansicpg1252\\uc1 \\deff0\\deflang1040\\deflangfe1040");
    // Font table: the four families the report and its styles use, then
    // the code-page variants of three of them.
    t += QStringLiteral(
        "{\\fonttbl{\\f0\\froman\\fcharset0\\fprq2{\\*\\panose 02020603050405020304}Times New Roman;}"
        "{\\f2\\fmodern\\fcharset0\\fprq1{\\*\\panose 02070309020205020404}Courier New;}\r\n"
        "{\\f3\\froman\\fcharset2\\fprq2{\\*\\panose 05050102010706020507}Symbol;}"
        "{\\f27\\fswiss\\fcharset0\\fprq2{\\*\\panose 020b0604030504040204}Tahoma;}");
    struct Famiglia {
        // A variant's font number is primo plus scarto: Times New Roman Cyr is 34 + 1 = 35, Tahoma
        // Baltic 250 + 7 = 257. Offset 2 has no variant, so 36, 52 and 252 stay undefined.
        int primo;
        const char* nome;
        const char* tipo;
        int fprq;
    };
    const Famiglia famiglie[3] = {{34, "Times New Roman", "froman", 2},
                                  {50, "Courier New", "fmodern", 1},
                                  {250, "Tahoma", "fswiss", 2}};
    struct Variante {
        int scarto;
        const char* suffisso;
        int charset;
    };
    const Variante varianti[7] = {{0, " CE", 238},       {1, " Cyr", 204},       {3, " Greek", 161},
                                  {4, " Tur", 162},      {5, " (Hebrew)", 177}, {6, " (Arabic)", 178},
                                  {7, " Baltic", 186}};
    for (const Famiglia& f : famiglie) {
        t += kCrLf;
        for (const Variante& v : varianti)
            t += QStringLiteral("{\\f%1\\%2\\fcharset%3\\fprq%4 %5%6;}")
                     .arg(f.primo + v.scarto)
                     .arg(QLatin1String(f.tipo))
                     .arg(v.charset)
                     .arg(f.fprq)
                     .arg(QLatin1String(f.nome), QLatin1String(v.suffisso));
    }
    t += QStringLiteral("}");
    // Colour table: the automatic colour, then the 16 standard colours.
    t += QStringLiteral("{\\colortbl;");
    // The position is the colour's number in the document, counted from 1 after the automatic
    // entry: blue is 2, red 6, white 8.
    const int colori[16][3] = {{0, 0, 0},     {0, 0, 255},   {0, 255, 255},   {0, 255, 0},
                               {255, 0, 255}, {255, 0, 0},   {255, 255, 0},   {255, 255, 255},
                               {0, 0, 128},   {0, 128, 128}, {0, 128, 0},     {128, 0, 128},
                               {128, 0, 0},   {128, 128, 0}, {128, 128, 128}, {192, 192, 192}};
    for (const auto& c : colori)
        t += QStringLiteral("\\red%1\\green%2\\blue%3;").arg(c[0]).arg(c[1]).arg(c[2]);
    t += QStringLiteral("}") + kCrLf;
    // Style sheet.
    const QString base = QStringLiteral("\\ql \\li0\\ri0\\widctlpar\\aspalpha\\aspnum\\faauto\\adjustright\\rin0\\lin0\\itap0 ");
    const QString titolo = QStringLiteral("\\ql \\li0\\ri0\\keepn\\widctlpar\\aspalpha\\aspnum\\faauto\\outlinelevel%1\\adjustright\\rin0\\lin0\\itap0 ");
    t += QStringLiteral("{\\stylesheet{") + base +
         QStringLiteral("\\fs24\\lang1040\\langfe1040\\cgrid\\langnp1040\\langfenp1040 \\snext0 Normal;}");
    t += QStringLiteral("{\\s1") + titolo.arg(0) +
         QStringLiteral("\\b\\fs32\\lang1040\\langfe1040\\kerning32\\cgrid\\langnp1040\\langfenp1040 \\sbasedon0 \\snext0 heading 1;}");
    t += QStringLiteral("{\\s2") + titolo.arg(1) +
         QStringLiteral("\\b\\f2\\fs22\\lang1040\\langfe1040\\cgrid\\langnp1040\\langfenp1040 \\sbasedon0 \\snext0 heading 2;}") +
         kCrLf;
    t += QStringLiteral("{\\s3") + titolo.arg(2) +
         QStringLiteral("\\b\\f2\\fs24\\lang2057\\langfe1040\\cgrid\\langnp2057\\langfenp1040 \\sbasedon0 \\snext0 heading 3;}");
    t += QStringLiteral("{\\s4") + titolo.arg(3) +
         QStringLiteral("\\b\\f2\\fs28\\lang1031\\langfe1040\\cgrid\\langnp1031\\langfenp1040 \\sbasedon0 \\snext0 heading 4;}");
    t += QStringLiteral("{\\*\\cs10 \\additive Default Paragraph Font;}") + kCrLf;
    // The tabs at 4819 and 9638 are the middle and the right end of the text width, which is the
    // page's 11906 less two margins of 1134.
    t += QStringLiteral("{\\s15\\ql \\li0\\ri0\\widctlpar\\tqc\\tx4819\\tqr\\tx9638\\aspalpha\\aspnum\\faauto\\adjustright\\rin0\\lin0\\itap0 "
                        "\\f27\\fs22\\lang1040\\langfe1040\\cgrid\\langnp1040\\langfenp1040 \\sbasedon0 \\snext15 header;}}") +
         kCrLf;
    // Document information: fixed values that describe no particular report.
    t += QStringLiteral(
        "{\\info{\\title Diagnostic Report}{\\author Ylvane}{\\operator Ylvane}"
        "{\\creatim\\yr2005\\mo6\\dy9\\hr11\\min2}{\\revtim\\yr2005\\mo6\\dy9\\hr11\\min2}"
        "{\\version2}{\\edmins1}{\\nofpages3}{\\nofwords322}{\\nofchars1838}{\\*\\company Ylvane}"
        "{\\nofcharsws0}{\\vern8203}}");
    t += kCrLf;
    // Page and section.
    t += QStringLiteral(
        "\\paperw11906\\paperh16838\\margl1134\\margr1134\\margt1417\\margb1134 \\deftab708\\widowctrl"
        "\\ftnbj\\aenddoc\\hyphhotz283\\noxlattoyen\\expshrtn\\noultrlspc\\dntblnsbdb\\nospaceforul"
        "\\formshade\\horzdoc\\dgmargin\\dghspace180\\dgvspace180\\dghorigin1134\\dgvorigin1417"
        "\\dghshow1\\dgvshow1\\jexpand\\viewkind1\\viewscale100\\pgbrdrhead\\pgbrdrfoot\\splytwnine"
        "\\ftnlytwnine\\htmautsp\\nolnhtadjtbl\\useltbaln\\alntblind\\lytcalctblwd\\lyttblrtgr\\lnbrkrule "
        "\\fet0");
    t += QStringLiteral("\\sectd \\linex0\\headery708\\footery708\\colsx708\\endnhere\\sectlinegrid360\\sectdefaultcl ");
    t += QStringLiteral(
        "{\\*\\pnseclvl1\\pnucrm\\pnstart1\\pnindent720\\pnhang{\\pntxta .}}"
        "{\\*\\pnseclvl2\\pnucltr\\pnstart1\\pnindent720\\pnhang{\\pntxta .}}"
        "{\\*\\pnseclvl3\\pndec\\pnstart1\\pnindent720\\pnhang{\\pntxta .}}"
        "{\\*\\pnseclvl4\\pnlcltr\\pnstart1\\pnindent720\\pnhang{\\pntxta )}}"
        "{\\*\\pnseclvl5\\pndec\\pnstart1\\pnindent720\\pnhang{\\pntxtb (}{\\pntxta )}}"
        "{\\*\\pnseclvl6\\pnlcltr\\pnstart1\\pnindent720\\pnhang{\\pntxtb (}{\\pntxta )}}"
        "{\\*\\pnseclvl7\\pnlcrm\\pnstart1\\pnindent720\\pnhang{\\pntxtb (}{\\pntxta )}}"
        "{\\*\\pnseclvl8\\pnlcltr\\pnstart1\\pnindent720\\pnhang{\\pntxtb (}{\\pntxta )}}"
        "{\\*\\pnseclvl9\\pnlcrm\\pnstart1\\pnindent720\\pnhang{\\pntxtb (}{\\pntxta )}}");
    return t;
}

QString DefinizioneRiga(int altezza, Celle celle)
{
    QString r = QStringLiteral("\\trowd \\trgaph70\\trrh%1\\trleft-70").arg(altezza);
    for (const char* lato : {"t", "l", "b", "r", "h", "v"})
        r += QStringLiteral("\\trbrdr") + QLatin1String(lato) + kBordo;
    r += QStringLiteral("\r\n\\trftsWidth1\\trautofit1\\trpaddl70\\trpaddr70\\trpaddfl3\\trpaddfr3 ");
    // The row starts 70 twips left of the margin and ends 70 past the text width of 9638, so its
    // cell widths add up to 9778. With two cells, -70 + 3310 = 3240 and 3240 + 6468 = 9708. Other
    // page margins need other numbers here.
    if (celle == Celle::Una)
        r += Cella(9778, 9708);
    else
        r += Cella(3310, 3240) + Cella(6468, 9708);
    return r;
}

QString ChiusuraRiga(int altezza, Celle celle)
{
    // The definition stands inside the closing group, directly before \row; height and cell choice
    // must be those of the row being ended.
    return QStringLiteral("{\\ul ") + DefinizioneRiga(altezza, celle) + QStringLiteral("\\row }");
}

QString ParagrafoInTabella()
{
    return QStringLiteral("\\pard ") + kParagrafoTabella;
}

QString FineCellaPiena()
{
    return QStringLiteral("{\\ul") + kLingua + QStringLiteral(" \\cell }") + ParagrafoInTabella();
}

QString RigaTitoloSola(const QString& titolo, int stile)
{
    // The \s word only names a style, so its formatting is written out again and has to match the
    // style sheet. Any style number but 3 takes the formatting of heading 4.
    const QString formato = stile == 3 ? QStringLiteral("\\b\\f2\\fs24\\lang2057\\langfe1040\\cgrid\\langnp2057\\langfenp1040 ")
                                       : QStringLiteral("\\b\\f2\\fs28\\lang1031\\langfe1040\\cgrid\\langnp1031\\langfenp1040 ");
    QString r = DefinizioneRiga(338, Celle::Una);
    r += QStringLiteral("\\pard\\plain \\s%1\\ql \\li0\\ri0\\keepn\\widctlpar\\intbl\\aspalpha\\aspnum\\faauto\\outlinelevel%2"
                        "\\adjustright\\rin0\\lin0 ")
             .arg(stile)
             .arg(stile - 1);
    r += formato;
    // Font sizes count half points, so 24 is 12 pt and overrides the 14 pt of style 4. The title
    // follows the language tag directly: "4 mA" without its first blank would turn \langnp2057
    // into \langnp20574.
    r += QStringLiteral("{\\fs24") + kLingua + titolo + QStringLiteral("\\cell }");
    r += QStringLiteral("\\pard\\plain ") + kParagrafoTabella +
         QStringLiteral("\\fs24\\lang1040\\langfe1040\\cgrid\\langnp1040\\langfenp1040 ");
    r += ChiusuraRiga(338, Celle::Una);
    // The next row starts from a plain table paragraph: a word processor
    // otherwise carries the title's heading style, and with it the bold,
    // into the row that follows.
    r += QStringLiteral("\\pard\\plain ") + kParagrafoTabella;
    return r;
}

QString CellaTitolo(const QString& titolo, const QStringList& altreRighe, bool rigaVuotaFinale)
{
    QString r = QStringLiteral("{\\f2\\fs22") + kLingua + kCrLf;
    // Four blanks follow the tag: the first is the delimiter, three show in bold. The group opened
    // for the title stays open over the further lines and is closed ahead of the cell's end.
    r += QStringLiteral("\\par }{\\b\\f2") + kLingua + QStringLiteral("    }{\\f2") + kLingua + titolo;
    for (const QString& riga : altreRighe)
        r += QStringLiteral("\\par") + riga;
    if (rigaVuotaFinale)
        r += QStringLiteral("\\par ");
    r += QStringLiteral("}{") + kLingua + QStringLiteral("  \\cell }");
    return r;
}

QString RigaVoce(const QString& etichetta, const QString& valore)
{
    if (etichetta.isEmpty() && valore.isEmpty())
        return QStringLiteral("\\par") + kCrLf;
    // Works inside an open group: closes it after the label, writes the value in an italic group
    // of its own and opens an upright one for the next line, so the nesting depth is unchanged. A
    // label "Gain" without its blank would form the unknown word \parGain and vanish.
    return QStringLiteral("\\par") + etichetta + kCrLf + QStringLiteral("}{\\i\\f2\\fs22") + kLingua +
           QLatin1Char(' ') + valore + QStringLiteral("}{\\f2\\fs22") + kLingua + QLatin1Char(' ') + kCrLf;
}

QString RigaParametriDa(const QString& cellaTitolo, const QString& voci)
{
    QString r = cellaTitolo;
    // This group receives the entry lines; the last RigaVoce leaves one open in its place, and the
    // brace after the final \par closes it.
    r += QStringLiteral("{\\f2\\fs22") + kLingua + QLatin1Char(' ');
    r += voci;
    r += QStringLiteral("\\par }{\\ul") + kLingua + QStringLiteral(" \\cell }");
    // RTF lets the row definition follow the cells, so the two-cell definition appears just once,
    // in front of \row.
    r += ChiusuraRiga(709, Celle::Due);
    r += QStringLiteral("\\pard") + kCrLf + kParagrafoTabella;
    return r;
}

namespace {

QString Voci(const QStringList& etichette, const QStringList& valori)
{
    QString r;
    // The labels set the count and surplus values are ignored. With fewer values at() would run
    // past the end, hence the call of VerificaValori beforehand.
    for (qsizetype i = 0; i < etichette.size(); ++i)
        r += RigaVoce(etichette.at(i), valori.at(i));
    return r;
}

void VerificaValori(const QStringList& etichette, const QStringList& valori)
{
    if (valori.size() < etichette.size())
        throw std::out_of_range("Subscript out of range");
}

} // namespace

QString RtfRigaTitolo(const QString& titolo)
{
    try {
        // Ends the row that the previous call, or the caller, left open, whose cell must already
        // be ended. The height 701 is that of the row opened below, so successive calls fit
        // together.
        QString r = ChiusuraRiga(701, Celle::Una);
        r += kCrLf + RigaTitoloSola(titolo, 4);
        r += kCrLf + DefinizioneRiga(701, Celle::Una) + ParagrafoInTabella();
        return r;
    } catch (...) {
        ++NumErroriRtf;
        return QString();
    }
}

QString RtfRigaParametri(const QString& titolo, const QStringList& etichette, const QStringList& valori)
{
    VerificaValori(etichette, valori);
    return RigaParametriDa(CellaTitolo(titolo), Voci(etichette, valori));
}

QString RtfListaValori(const QStringList& etichette, const QStringList& valori)
{
    try {
        VerificaValori(etichette, valori);
        return Voci(etichette, valori);
    } catch (...) {
        // The count tells a failure from an empty list of labels, which also gives the empty text.
        ++NumErroriRtf;
        return QString();
    }
}

} // namespace UtilRtf
