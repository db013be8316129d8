// The diagnostic window's report: what the window shows (versions,
// counters, statistics, the advanced window's step and spool values, the
// delta pressures and the event list) as an RTF document with its own head.
#include "advanced/FrmAdvanced.h"
#include "common/Conversions.h"
#include "common/FileMng.h"
#include "common/General.h"
#include "common/Messages.h"
#include "common/frmAbout.h"
#include "mainwindow/frmOK.h"
#include "records/FrmDiagno.h"
#include "records/RtfWriter.h"
#include "records/SceltaFileRtf.h"
#include "records/UtilRtf.h"

#include <QCoreApplication>
#include <QGuiApplication>

namespace {

// Builds the fixed opening of the document, which TestoReport places first. Its braces must
// balance as a whole: on return two groups are still open, the document itself and the Courier New
// body, and the last line of TestoReport closes both. A brace added or dropped here would end the
// body early or leave the file unclosed.
QString TestaReportDiagno()
{
    // \ansicpg1252 tells the reader how to take the single bytes that toLatin1 writes at the end.
    // \deff0 makes font 0 the default, so the table below must define it.
    QString t = QStringLiteral("{\\rtf1\\ansi\\ansicpg1252\\uc1 \\deff0\\deflang1040\\deflangfe1040");
    t += QStringLiteral(
        "{\\fonttbl{\\f0\\froman\\fcharset0\\fprq2{\\*\\panose 02020603050405020304}Times New Roman;}"
        "{\\f2\\fmodern\\fcharset0\\fprq1{\\*\\panose 02070309020205020404}Courier New;}\r\n");
    // One character-set variant of a base font: scarto is added to the family's first font number,
    // suffisso to its name.
    struct Variante {
        int scarto;
        const char* suffisso;
        int charset;
    };
    // The offsets skip 2, so the numbers have a gap: Times New Roman takes 72, 73 and 75 to 79,
    // Courier New 88, 89 and 91 to 95. Both loops share this table and differ in first number,
    // family and pitch.
    const Variante varianti[7] = {{0, " CE", 238},       {1, " Cyr", 204},       {3, " Greek", 161},
                                  {4, " Tur", 162},      {5, " (Hebrew)", 177}, {6, " (Arabic)", 178},
                                  {7, " Baltic", 186}};
    for (const Variante& v : varianti)
        t += QStringLiteral("{\\f%1\\froman\\fcharset%2\\fprq2 Times New Roman%3;}")
                 .arg(72 + v.scarto)
                 .arg(v.charset)
                 .arg(QLatin1String(v.suffisso));
    t += QStringLiteral("\r\n");
    for (const Variante& v : varianti)
        t += QStringLiteral("{\\f%1\\fmodern\\fcharset%2\\fprq1 Courier New%3;}")
                 .arg(88 + v.scarto)
                 .arg(v.charset)
                 .arg(QLatin1String(v.suffisso));
    // The first brace closes the font table. The semicolon right after \colortbl is an empty entry
    // 0, the reader's automatic colour, so the first row of colori is colour 1 and the last is 16.
    t += QStringLiteral("}{\\colortbl;");
    const int colori[16][3] = {{0, 0, 0},     {0, 0, 255},   {0, 255, 255},   {0, 255, 0},
                               {255, 0, 255}, {255, 0, 0},   {255, 255, 0},   {255, 255, 255},
                               {0, 0, 128},   {0, 128, 128}, {0, 128, 0},     {128, 0, 128},
                               {128, 0, 0},   {128, 128, 0}, {128, 128, 128}, {192, 192, 192}};
    for (const auto& c : colori)
        t += QStringLiteral("\\red%1\\green%2\\blue%3;").arg(c[0]).arg(c[1]).arg(c[2]);
    t += QStringLiteral("}\r\n");
    // Style 0 is Normal and style 1 the heading. In RTF \s1 only names the style, so the heading
    // paragraph further down repeats the same formatting; a change of look has to be made in both
    // places.
    t += QStringLiteral(
        "{\\stylesheet{\\ql \\li0\\ri0\\widctlpar\\aspalpha\\aspnum\\faauto\\adjustright\\rin0\\lin0\\itap0 "
        "\\fs24\\lang1040\\langfe1040\\cgrid\\langnp1040\\langfenp1040 \\snext0 Normal;}"
        "{\\s1\\ql \\li0\\ri0\\keepn\\widctlpar\\aspalpha\\aspnum\\faauto\\outlinelevel0\\adjustright\\rin0\\lin0\\itap0 "
        "\\b\\fs32\\lang1040\\langfe1040\\kerning32\\cgrid\\langnp1040\\langfenp1040 \\sbasedon0 \\snext0 heading 1;}"
        "{\\*\\cs10 \\additive Default Paragraph Font;}}\r\n");
    // The times in this block are constant text, the same in every report. The moment of the
    // report stands in its "Report Date" line.
    t += QStringLiteral(
        "{\\info{\\title Diagnostic Report}{\\author Ylvane}{\\operator Ylvane}"
        "{\\creatim\\yr2001\\mo4\\dy29\\hr13\\min49}{\\revtim\\yr2001\\mo4\\dy29\\hr13\\min49}"
        "{\\version2}{\\edmins0}{\\nofpages1}{\\nofwords0}{\\nofchars0}{\\*\\company Ylvane}"
        "{\\nofcharsws0}{\\vern8203}}\r\n");
    // Sizes are in twips, 1440 to the inch: 11906 by 16838 is an A4 sheet, 1134 a margin of 2 cm
    // and 1417 one of 2.5 cm.
    t += QStringLiteral(
        "\\paperw11906\\paperh16838\\margl1134\\margr1134\\margt1417\\margb1134 \\deftab708\\widowctrl"
        "\\ftnbj\\aenddoc\\hyphhotz283\\formshade\\horzdoc\\dgmargin\\dghspace180\\dgvspace180"
        "\\dghorigin1134\\dgvorigin1417\\dghshow1\\dgvshow1\\jexpand\\viewkind1\\viewscale100\\fet0"
        "\\sectd \\linex0\\headery708\\footery708\\colsx708\\endnhere\\sectlinegrid360\\sectdefaultcl \r\n");
    // The heading, an empty bold paragraph, then the body in Courier New
    // 11 pt, whose group stays open to the end of the file.
    t += QStringLiteral(
        "\\pard\\plain \\s1\\ql \\li0\\ri0\\keepn\\widctlpar\\aspalpha\\aspnum\\faauto\\outlinelevel0\\adjustright\\rin0\\lin0\\itap0 "
        "\\b\\fs32\\lang1040\\langfe1040\\kerning32\\cgrid\\langnp1040\\langfenp1040 {    Diagnostic Report\\par }"
        "\\pard\\plain \\ql \\li0\\ri0\\widctlpar\\aspalpha\\aspnum\\faauto\\adjustright\\rin0\\lin0\\itap0 "
        "\\fs24\\lang1040\\langfe1040\\cgrid\\langnp1040\\langfenp1040 {\\b\\fs32 \\par }{\\f2\\fs22 ");
    return t;
}

// Caption, then blanks up to 15 characters, the count right-aligned in 6
// (a longer number whole), five blanks and the date.
QString RigaContatore(const FrmDiagno* d, size_t k)
{
    QString didascalia = d->LbAll[k]->text().trimmed();
    // Padding comes before RtfEscape because an escape can take more characters than it shows. A
    // caption of 9 characters gets 6 blanks; one of 20 stays whole and pushes its count 5 places
    // right.
    if (didascalia.size() < 15)
        didascalia = didascalia.leftJustified(15, QLatin1Char(' '));
    return RtfEscape(didascalia) + QStringLiteral(":    ") +
           RtfEscape(FormatPuntoLargo(d->txtAllCnt[k]->text(), QStringLiteral("0"), 6)) + QStringLiteral("     ") +
           RtfEscape(d->txtAllDt[k]->text()) + QStringLiteral("\\par");
}

// The second half of a pressure line: the caller has already written the band and "Up : ". Decimal
// commas become points in the copies only, not in the boxes.
QString RigaPressione(const QLineEdit* su, const QLineEdit* giu)
{
    const QString alto = su->text().replace(QLatin1Char(','), QLatin1Char('.'));
    const QString basso = giu->text().replace(QLatin1Char(','), QLatin1Char('.'));
    // The first value fills 13 places so that "Down" lines up: "0.25" is followed by 9 blanks, an
    // empty box by 13, and a text of 13 or more characters by none.
    return RtfEscape(alto) + QString(std::max(13 - static_cast<int>(alto.size()), 0), QLatin1Char(' ')) +
           QStringLiteral("Down : ") + RtfEscape(basso) + QStringLiteral("\\par");
}

} // namespace

// Reads only what the controls hold and asks the device for nothing, so a value not yet downloaded
// appears as its box shows it. The partial marks are tested with isHidden, which tells the label's
// own state even when the window around it is not on screen.
QByteArray FrmDiagno::TestoReport() const
{
    const frmAbout* info = frmAbout::instance();
    const FrmAdvanced* a = FrmAdvanced::instance();
    // Control texts go through this: a raw brace or backslash would be read as RTF and could upset
    // the groups.
    auto e = [](const QString& testo) { return RtfEscape(testo); };
    QStringList righe;
    righe << TestaReportDiagno();
    // Taken once, so that date and time belong to the same moment even around midnight.
    const QDateTime ora = UtilRtf::OraReport();
    righe << QStringLiteral("Report Date : ") + UtilRtf::DataReport(ora) + QLatin1Char(' ') +
                 UtilRtf::OraMinutiReport(ora) + QStringLiteral("\\par\\par");
    // No \par here: line breaks in the file mean nothing to RTF, so the versions follow in the
    // same paragraph.
    righe << QStringLiteral("Sw version:    ");
    righe << QStringLiteral("YV: ") + e(info->txtYVVersion->text()) + QStringLiteral("   HC12: ") +
                 e(info->TSwHc12->text()) + QStringLiteral("   DSP: ") + e(info->TSwDsp->text()) +
                 QStringLiteral("   PLD: ") + e(info->TSwPld->text()) + QStringLiteral("\\par\\par");
    // Counters the window marks partial are called so, as the event list is.
    if (!LbContatoriParziali->isHidden())
        righe << e(ContatoriParziali()) + QStringLiteral("\\par");
    righe << QStringLiteral("Alarm              Counter            Date\\par");
    // k is the counter's own number, as index 0 of the arrays is unused. A pneumatic actuator gets
    // 33 + 6 + 3 = 42 lines, the others 36.
    for (size_t k = 1; k <= 33; ++k)
        righe << RigaContatore(this, k);
    // A hydraulic actuator has no counters 34 to 39.
    if (General::TipoAppli == 1)
        for (size_t k = 34; k <= 39; ++k)
            righe << RigaContatore(this, k);
    righe << QStringLiteral("\\par");
    righe << QStringLiteral("System             Counter            Date\\par");
    for (size_t k = 40; k <= 42; ++k)
        righe << RigaContatore(this, k);
    righe << QStringLiteral("\\par");
    // The title carries the unit that FormatDiagUM set along with the box text. The values are not
    // converted here, so title and boxes must belong to the same unit system.
    righe << e(LblTemperature->text()) + QStringLiteral("\\par");
    righe << QStringLiteral("Min     : ") + e(FormatPunto(TempMin->text(), QStringLiteral("0.0"))) + QStringLiteral("\\par");
    righe << QStringLiteral("Max     : ") + e(FormatPunto(TempMax->text(), QStringLiteral("0.0"))) + QStringLiteral("\\par");
    righe << QStringLiteral("Average : ") + e(FormatPunto(TempMed->text(), QStringLiteral("0.0"))) + QStringLiteral("\\par");
    righe << QStringLiteral("\\par");
    righe << QStringLiteral("In Service Time  : ") + e(TinService->text()) + QStringLiteral("\\par");
    righe << QStringLiteral("Total Stroke (m) : ") + e(FormatPunto(TTotaldm->text(), QString())) + QStringLiteral("\\par");
    righe << QStringLiteral("\\par");
    const char* const bande[6] = {"Time in [0,1)    : ", "Time in [1,25)   : ", "Time in [25,50)  : ",
                                  "Time in [50,75)  : ", "Time in [75,99)  : ", "Time in [99,100) : "};
    // Bands count from 1 and bande from 0: b = 2 pairs "[1,25)" with T1_25. BoxBanda returns
    // nullptr outside 1 to 6, so the loop must keep to that range.
    for (int b = 1; b <= 6; ++b)
        righe << QLatin1String(bande[b - 1]) + e(BoxBanda(b)->text()) + QStringLiteral("\\par");
    righe << QStringLiteral("\\par");
    // PulisciContatori empties the two step counts but not the four boxes after them, so these can
    // show older values than the counts. DownloadContatoriHart asks for the counts again only when
    // TipoAppli is 1.
    righe << e(a->LbKStepsM->text()) + QStringLiteral("     :") + e(a->TKStepsM->text()) + QStringLiteral(" x 1000\\par");
    righe << e(a->LbKSteps->text()) + QStringLiteral("   :") + e(a->TKSteps->text()) + QStringLiteral(" x 1000\\par");
    righe << e(a->LbErrStep->text()) + QStringLiteral("  :") + e(a->TErrStep->text()) + QStringLiteral("\\par");
    righe << e(a->LbLastStepErr->text()) + QStringLiteral(" :") + e(a->TLastStepErr->text()) + QStringLiteral("\\par");
    righe << e(a->LbSpoolRange->text()) + QStringLiteral("     : ") + e(a->TxtSpoolRange->text()) + QStringLiteral("\\par");
    righe << e(a->LbMinSpolaMis->text()) + QStringLiteral("       : ") + e(a->txtMinSpolaMis->text()) + QStringLiteral("\\par");
    righe << e(a->LbMaxSpolaMis->text()) + QStringLiteral("       : ") + e(a->txtMaxSpolaMis->text()) + QStringLiteral("\\par");
    righe << QStringLiteral("\\par");
    righe << e(lblDeltaPressure->text()) + QStringLiteral("\\par");
    righe << QStringLiteral("[1,25)   Up : ") + RigaPressione(dPMax1, dPMin1);
    righe << QStringLiteral("[25,50)  Up : ") + RigaPressione(dPMax2, dPMin2);
    righe << QStringLiteral("[50,75)  Up : ") + RigaPressione(dPMax3, dPMin3);
    righe << QStringLiteral("[75,99)  Up : ") + RigaPressione(dPMax4, dPMin4);
    righe << QStringLiteral("\\par");
    righe << QStringLiteral("Events Log\\par");
    // A report of a list the window marks partial says so.
    if (!LbEventiParziali->isHidden())
        righe << e(EventiParziali()) + QStringLiteral("\\par");
    // Items keep the order of the list; an empty list leaves just the heading.
    for (int i = 0; i < ListEvents->count(); ++i)
        righe << e(ListEvents->item(i)->text().trimmed()) + QStringLiteral("\\par");
    // Closes the body group and then the document, both opened in TestaReportDiagno; nothing may
    // be added after it.
    righe << QStringLiteral(" }}");
    QString testo;
    for (const QString& riga : righe)
        testo += riga + QStringLiteral("\r\n");
    // One byte per character: anything above U+00FF still in the text at this point would become a
    // question mark.
    return testo.toLatin1();
}

void FrmDiagno::CmdReport_Click()
{
    const QString nome = SceltaFileRtf(this);
    // A cancelled dialog gives no name: nothing to do, nothing to say.
    if (nome.trimmed().isEmpty() || !ConfermaSovrascrittura(nome))
        return;
    // Lets pending events, such as repaints after the closed dialogs, run before the work below
    // holds the thread. The text is built afterwards, so it includes whatever they changed in the
    // window.
    QCoreApplication::processEvents();
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    QString errore;
    if (!SalvaFileIntero(nome, TestoReport(), &errore)) {
        // A failed save ends here, so "Report ok" appears only for a file that was written.
        ErroreReport(QStringLiteral("ScriviFileReport"), kErroreScrittura, errore);
        return;
    }
    // The notice is a shared window, so its text and flag are set for this use, and before exec,
    // which returns only once it is closed.
    frmOK* ok = frmOK::instance();
    ok->LblStato->setText(QStringLiteral("Report ok"));
    ok->UscitaATempo = true;
    // Must come before exec, or the wait cursor would stay for as long as the notice is open.
    QGuiApplication::restoreOverrideCursor();
    // In tests the notice must not wait for a person.
    if (MsgBoxTest::Enabled())
        ok->show();
    else
        ok->exec();
}
