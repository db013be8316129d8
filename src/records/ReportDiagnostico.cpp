// The configuration report, first part: versions, the main window's travel,
// tuning, input and output settings, the digital outputs, the SOV
// configuration, every fail and trip setting and the general settings.
#include "records/ReportDiagnostico.h"
#include "advanced/FrmDigOutCfg.h"
#include "advanced/FrmEVCfg.h"
#include "advanced/FrmTable.h"
#include "common/General.h"
#include "common/frmAbout.h"
#include "mainwindow/frmMain.h"
#include "records/ReportDiagnosticoRighe.h"
#include "records/UtilRtf.h"

#include <algorithm>

using namespace ReportRighe;
using namespace UtilRtf;

namespace {

// Turns the settings shown in the windows into the opening rows of one RTF table. Each section
// method reads its boxes through the window singletons, builds labels and values with the row
// helpers and appends the finished text to pezzi_ through Scrivi. The order of the calls is the
// layout: some sections end with an open cell that the next title row closes, so they cannot be
// moved about freely. stadio_ is set as the sections advance, and after an exception it is what
// tells how far the report got. General::VersioneDSP and General::MCom decide which optional lines
// and rows appear.
const QString kCrLf = QStringLiteral("\r\n");

QString Spazi(int n)
{
    // A negative count gives an empty string, so callers can pass the result of a subtraction
    // unchecked.
    return QString(std::max(n, 0), QLatin1Char(' '));
}

// A line of a table with three state columns: four visible blanks, the
// caption, then blanks up to column `colonna` and the three states. The
// caption is trimmed; a caption too long for its column keeps one blank.
QString RigaStati(const QString& didascalia, int colonna, const QCheckBox* a, const QCheckBox* b,
                  const QCheckBox* c, const QString& coda = QString())
{
    const QString testo = didascalia.trimmed();
    // The column is counted from the start of the line, so the four leading blanks are taken off
    // too: with column 27, a caption of 10 characters gets 27 - 4 - 10 = 13 blanks, while one of
    // 25 would give -2 and gets 1. The length is taken before RtfEscape, because escape sequences
    // lengthen the string without taking up room on the page.
    const int blank = std::max(colonna - 4 - static_cast<int>(testo.size()), 1);
    return RigaVoce(Et(4, RtfEscape(testo)),
                    Spazi(blank) + Stato(a) + QStringLiteral("    ") + Stato(b) + QStringLiteral("    ") +
                        Stato(c) + coda);
}

} // namespace

void ReportDiagnostico::Intestazione()
{
    // The stage number is set before the reads of a section, so that an exception thrown by one of
    // them leaves the right number for the failure message.
    stadio_ = 0;
    frmAbout* info = frmAbout::instance();
    Scrivi(RigaTitoloSola(Spazi(28) + QStringLiteral("REPORT"), 3));

    // The clock is read once and used for both date and time; two readings around midnight could
    // pair the old date with the new time.
    const QDateTime ora = OraReport();
    QString voci = RigaVoce(Et(4, "REPORT TIME : "), DataReport(ora) + QLatin1Char(' ') + OraMinutiReport(ora));
    voci += RigaVoce(Et(4, "SYSTEM TYPE : "), RtfEscape(General::NomeTipoAppli));
    Scrivi(RigaParametriDa(CellaTitolo(QStringLiteral(" INFO"), {}, true), voci));

    Scrivi(RigaTitoloSola(Spazi(28) + QStringLiteral("SYSTEM INFO"), 3));
    voci = RigaVoce(Et(4, "HC12 : "), T(info->TSwHc12));
    voci += RigaVoce(Et(4, "DSP  : "), T(info->TSwDsp));
    voci += RigaVoce(Et(4, "PLD  : "), T(info->TSwPld));
    voci += RigaVoce(Et(4, "YV   : "), T(info->txtYVVersion));
    Scrivi(RigaParametriDa(CellaTitolo(QStringLiteral(" SOFTWARE VERSION")), voci));

    Scrivi(RigaTitoloSola(Spazi(28) + QStringLiteral("SYSTEM SETUP"), 4));
}

void ReportDiagnostico::Regolazione()
{
    frmMain* m = frmMain::instance();
    stadio_ = 1;
    // The number given to Metti is the position in the list, not a running count. Position 2 is
    // left unset here and separates the two signal settings from the two travel limits.
    Voci corsa(4);
    corsa.Metti(0, Et(4, "0 Ctrl Signal : "), T(m->Cmb0CtrlSignal));
    corsa.Metti(1, Et(4, "0 - Position  : "), T(m->Cmb0Position));
    // Number and option share one value: the limit is formatted first, then the choice from
    // CmbOpzLim, whose element 0 belongs to the low limit and element 1 to the high one.
    corsa.Metti(3, Et(4, "Low   : "),
                Piu(FormatPuntoLargo(m->TSoftLimInf->text(), QString(), 10) + QStringLiteral("  ") + T(m->CmbOpzLim[0])));
    corsa.Metti(4, Et(4, "High  : "),
                Piu(FormatPuntoLargo(m->TSoftLimSup->text(), QString(), 10) + QStringLiteral("  ") + T(m->CmbOpzLim[1])));
    Scrivi(RtfRigaParametri(QStringLiteral(" TRAVEL CONTROL"), corsa.etichette, corsa.valori));

    stadio_ = 2;
    // The arrows of stem out (175) and stem in (173), a Symbol character
    // in a field that follows the label in the label's type. LibreOffice
    // takes character 173 for a soft hyphen and draws nothing, so the
    // stem-in field carries its arrow as a result as well: a Unicode up
    // arrow set only in the Unicode half of \upr, which Word and
    // LibreOffice show, while a reader that draws the field's own
    // character (unrtf) reads the empty other half and shows no second
    // arrow. Every reader draws 175 from the field: a result there would
    // show twice in LibreOffice.
    auto freccia = [](int codice, const QString& risultato) {
        // The text starts by closing a group and ends with its own group still open, so it must be
        // appended to a label that stands inside an open group, whose closing brace then ends this
        // one. The backslashes before f and s are doubled again because they are switches of the
        // field code and must reach the file as escaped characters, not as RTF control words. Both
        // arguments are replaced in a single pass, so a percent sign in the result text is not
        // taken for a placeholder.
        return QStringLiteral("}{\\f2\\fs22\\lang2057\\langfe1040\\langnp2057 {\\field{\\*\\fldinst SYMBOL %1 \\\\f "
                              "\"Symbol\" \\\\s 11}%2}")
            .arg(QString::number(codice), risultato);
    };
    const QString giu = freccia(175, QString());
    const QString su = freccia(173, QStringLiteral("{\\fldrslt {\\upr{}{\\*\\ud{\\uc0\\u8593}}}}"));
    Voci taratura(7);
    taratura.Metti(0, Et(4, "Kp S.Out ") + giu, Piu(P(m->TKp2P, QStringLiteral("0.0"))));
    taratura.Metti(1, Et(4, "Kp S.In  ") + su, Piu(P(m->TKp2N, QStringLiteral("0.0"))));
    taratura.Metti(3, Et(4, "Stroke Time (sec) ") + giu, Piu(T(m->TSecCorsaP)));
    taratura.Metti(4, Et(4, "Stroke Time (sec) ") + su, Piu(T(m->TSecCorsaN)));
    taratura.Metti(5, Et(4, "Approach Factor   ") + giu, Piu(T(m->TFattVP)));
    taratura.Metti(6, Et(4, "Approach Factor   ") + su, Piu(T(m->TFattVN)));
    taratura.Metti(7, Et(4, "Dead Band  (%)      : "), Piu(T(m->TBandaMorta)));
    Scrivi(RtfRigaParametri(QStringLiteral(" TUNING"), taratura.etichette, taratura.valori));

    stadio_ = 3;
    Voci avanzata(6);
    avanzata.Metti(0, Et(4, "Integral Factor     : "), Piu(T(m->TFattIntegrale)));
    avanzata.Metti(1, Et(4, "Slow Down Band (%)       :"), Piu(T(m->TSogliaRall)));
    avanzata.Metti(2, Et(4, "Slow Down Band Cutoff (%): "), Piu(T(m->TSogliaRallCF)));
    avanzata.Metti(4, Et(4, "FAST EXIT CUTOFF: "));
    // Below 510 the two lines of the fast exit cutoff are replaced by a single notice at position
    // 5, and position 6 stays unset.
    if (General::VersioneDSP < 510) {
        avanzata.Metti(5, Et(0, "Not Implemented "));
    } else {
        // The blank after Enabled makes both words eight characters long, which keeps the Target
        // column aligned between the Low and High lines.
        auto abilitato = [](const QCheckBox* box) {
            return Spuntato(box) ? QStringLiteral("Enabled ") : QStringLiteral("Disabled");
        };
        // The whole line is passed as the label and no value is given. Elements 4 and 5 of
        // CkCutoffMode are used here; elements 0 to 3 appear in ControlloMoto.
        avanzata.Metti(5, Et(4, QStringLiteral("Low : ") + abilitato(m->CkCutoffMode[4]) +
                                    QStringLiteral("   Target (%) :   ") + T(m->TTargetFECTInf)));
        avanzata.Metti(6, Et(4, QStringLiteral("High: ") + abilitato(m->CkCutoffMode[5]) +
                                    QStringLiteral("   Target (%) :   ") + T(m->TTargetFECTSup)));
    }
    Scrivi(RtfRigaParametri(QStringLiteral(" ADV. TUNING"), avanzata.etichette, avanzata.valori));
}

void ReportDiagnostico::IngressiUscite()
{
    frmMain* m = frmMain::instance();
    FrmTable* tabella = FrmTable::instance();
    stadio_ = 5;
    QString voci = RigaVoce(Et(4, "Mode : "), T(m->CmbInput));
    voci += RigaVoce(Et(4, "Customer Table"), QString());
    voci += RigaVoce(Et(10, "Signal          Req.Pos."), QString());
    // Eleven points, 0 to 10, with TX and TY read at the same index so that each signal stays
    // beside its requested position. Both numbers are formatted to width 6, which keeps the two
    // columns under the heading.
    for (size_t i = 0; i <= 10; ++i)
        voci += RigaVoce(QString(), Spazi(10) + FormatPuntoLargo(tabella->TX[i]->text(), QStringLiteral("0.0"), 6) +
                                        QStringLiteral(" %          ") +
                                        FormatPuntoLargo(tabella->TY[i]->text(), QStringLiteral("0.0"), 6) +
                                        QStringLiteral(" %"));
    Scrivi(RigaParametriDa(CellaTitolo(QStringLiteral(" INPUT CHAR.")), voci));

    stadio_ = 6;
    voci = RigaVoce(Et(4, "Input Range L : "), P(m->TInpRangeL));
    voci += RigaVoce(Et(4, "Input Range H : "), P(m->TInpRangeH));
    Scrivi(RigaParametriDa(CellaTitolo(QStringLiteral(" INPUTS")), voci));

    stadio_ = 7;
    voci = RigaVoce(Et(4, "OUT A : "), T(m->CmbOpzAnalogOut[0]));
    voci += RigaVoce(Et(4, "OUT B : "), T(m->CmbOpzAnalogOut[1]));
    Scrivi(RigaParametriDa(CellaTitolo(QStringLiteral(" ANALOG OUTPUTS")), voci));
}

void ReportDiagnostico::UsciteDigitali()
{
    stadio_ = 8;
    FrmDigOutCfg* uscite = FrmDigOutCfg::instance();
    // Every condition row the window shows for this system, in the order of
    // the device's bits; rows the window hides are left out.
    QStringList pezzi;
    pezzi << RigaVoce(Et(27, "OUT 1  OUT 2  OUT 3"), QString());
    for (size_t i = 0; i < uscite->LbDigOutCfg.size(); ++i) {
        // isHidden tells whether the row itself was hidden. isVisible would not do, because it is
        // also false for each row while the window is closed, and the table would then come out
        // empty.
        if (uscite->LbDigOutCfg[i]->isHidden())
            continue;
        // One index selects the label and its three boxes, so CkOut1, CkOut2 and CkOut3 need an
        // element for each shown label and must keep the same order.
        pezzi << RigaStati(uscite->LbDigOutCfg[i]->text(), 29, uscite->CkOut1[i], uscite->CkOut2[i],
                           uscite->CkOut3[i]);
    }
    // The title cell goes with the header line; each output line is a
    // piece of its own, and the last one closes the row.
    QString riga = RigaParametriDa(CellaTitolo(QStringLiteral(" DIGITAL OUTPUTS")), pezzi.join(QString()));
    Scrivi(riga);
    Scrivi(RigaTitoloSola(Spazi(24) + QStringLiteral("FAIL / TRIP SETTINGS"), 4));
}

void ReportDiagnostico::ConfigurazioneEV()
{
    FrmEVCfg* ev = FrmEVCfg::instance();
    // Stage 8 is shared with the digital outputs, so a failure reported at step 8 can come from
    // either of the two sections.
    stadio_ = 8;
    Scrivi(RigaParametriDa(CellaTitolo(QStringLiteral(" SOV CONFIGURATION")),
                           RigaVoce(Et(4, "SOV Number : "), QString::number(IntDaTesto(ev->TxtEvNumber->text())))));

    stadio_ = 9;
    // From 428 on, the safety row gains a test mode line and the list of spool choices.
    const bool modoTest = General::VersioneDSP >= 428;
    QString voci = RigaVoce(Et(27, "SOV 1  SOV 2  SOV 3"), QString());
    const QString coda = QStringLiteral("   ");
    // Elements 1 to 3 of each box array match the columns SOV 1 to SOV 3, and element 0 is not
    // used in these lines.
    voci += RigaStati(ev->LbRunning->text(), 27, ev->CkRun[1], ev->CkRun[2], ev->CkRun[3], coda);
    voci += RigaStati(ev->LbSafetySdCfg[0]->text(), 27, ev->CkSd1[1], ev->CkSd1[2], ev->CkSd1[3], coda);
    voci += RigaStati(ev->LbSafetySdCfg[1]->text(), 27, ev->CkSd2[1], ev->CkSd2[2], ev->CkSd2[3], coda);
    voci += RigaStati(ev->LbSafetySdCfg[2]->text(), 27, ev->CkSd3[1], ev->CkSd3[2], ev->CkSd3[3], coda);
    if (modoTest) {
        voci += RigaStati(ev->LbTestMode->text(), 27, ev->CkTM[1], ev->CkTM[2], ev->CkTM[3], coda);
        stadio_ = 10;
        Voci spola(5);
        spola.Metti(1, Et(4, "Spool  "), QStringLiteral(" "));
        // The loop index serves three numberings: k = 0 reads CmbSsdSpool[0], is captioned 1 and
        // goes to position 2, because position 1 holds the Spool heading. The last one, k = 2,
        // lands on position 4.
        for (int k = 0; k < 3; ++k)
            spola.Metti(2 + k, Et(4, QStringLiteral("Safety Shut Down %1").arg(k + 1)),
                        Piu(T(ev->CmbSsdSpool[static_cast<size_t>(k)])));
        // The list is appended to the lines already gathered, so it ends up in the same cell as
        // the state table above it.
        voci += RtfListaValori(spola.etichette, spola.valori);
    }
    Scrivi(RigaParametriDa(CellaTitolo(QStringLiteral(" SAFETY SHUT DOWN")), voci));

    if (General::VersioneDSP >= 510) {
        stadio_ = 11;
        // The state of the enabling box becomes part of the caption, and RigaStati then counts it
        // in the column: "Low:  Enabled" has 13 characters and is followed by 27 - 4 - 13 = 10
        // blanks, "High: Disabled" has 14 and is followed by 9.
        auto etichetta = [](const QString& testa, const QCheckBox* box) {
            return (testa + (Spuntato(box) ? QStringLiteral("Enabled") : QStringLiteral("Disabled"))).trimmed();
        };
        voci = RigaVoce(Et(27, "SOV 1  SOV 2  SOV 3"), QString());
        // CkZB holds two groups of four: 0 and 4 enable the low and the high function, while 1 to
        // 3 and 5 to 7 are their SOV columns.
        voci += RigaStati(etichetta(QStringLiteral("Low:  "), ev->CkZB[0]), 27, ev->CkZB[1], ev->CkZB[2], ev->CkZB[3], coda);
        voci += RigaStati(etichetta(QStringLiteral("High: "), ev->CkZB[4]), 27, ev->CkZB[5], ev->CkZB[6], ev->CkZB[7], coda);
        voci += RigaVoce(Et(4, "Time  (sec) : "), T(ev->txtZBLTime));
        Scrivi(RigaParametriDa(CellaTitolo(QStringLiteral(" ZERO BLEED")), voci));
    }
}

void ReportDiagnostico::Guasti()
{
    frmMain* m = frmMain::instance();
    const int32_t dsp = General::VersioneDSP;
    // text() returns a copy, so replacing the comma changes the report and not the box: a typed
    // 1,5 is printed as 1.5.
    auto virgola = [](const QLineEdit* box) { return RtfEscape(box->text().replace(QLatin1Char(','), QLatin1Char('.'))); };

    stadio_ = 12;
    QString voci = RigaVoce(Et(4, "Mode : "), T(m->TxtPosErrMode));
    voci += RigaVoce(Et(4, "Error Tolerance   (%)   : "), P(m->TPosErrToll));
    voci += RigaVoce(Et(4, "Error Time        (sec) : "), P(m->TPosErrTime));
    voci += RigaVoce(Et(4, "Warning Tolerance (%)   : "), P(m->TPosWarnToll));
    voci += RigaVoce(Et(4, "Warning Time      (sec) : "), P(m->TPosWarnTime));
    Scrivi(RigaParametriDa(CellaTitolo(QStringLiteral(" POSITION EXCESS"), {QStringLiteral("    FAIL")}), voci));

    voci = RigaVoce(Et(4, "Mode : "), T(m->TxtPowerErrMode));
    voci += RigaVoce(Et(4, "Ack  : "), T(m->CmbPowerErrEndMode));
    voci += RigaVoce(Et(4, "Power Lim. Low  : "), P(m->TPowerLimInf) + QStringLiteral(" (V) "));
    // The stage changes in the middle of this row: a failure on the mode, the acknowledge or the
    // low limit is still reported as 12, one on the high limit or in the signal rows below as 13.
    stadio_ = 13;
    voci += RigaVoce(Et(4, "Power Lim. High : "), P(m->TPowerLimSup) + QStringLiteral(" (V) "));
    Scrivi(RigaParametriDa(CellaTitolo(QStringLiteral(" POWER FAIL")), voci));

    voci = RigaVoce(Et(4, "Mode : "), T(m->TxtSignErrMode));
    voci += RigaVoce(Et(4, "Ack  : "), T(m->CmbSignErrEndMode));
    voci += RigaVoce(Et(4, "Signal Lim. Low  : "), P(m->TSerrLimInf));
    voci += RigaVoce(Et(4, "Signal Lim. High : "), P(m->TSerrLimSup));
    // The time line is added between the limits and the position, and only from 525 on; the row is
    // otherwise the same for older versions.
    if (dsp >= 525)
        voci += RigaVoce(Et(4, "Time : "), T(m->TSerrTime));
    voci += RigaVoce(Et(4, "Position : "), P(m->TSerrPos));
    Scrivi(RigaParametriDa(CellaTitolo(QStringLiteral(" SIGNAL FAIL")), voci));

    stadio_ = 14;
    voci = RigaVoce(Et(4, "Mode  : "), T(m->TxtPressErrMode));
    voci += RigaVoce(Et(4, "Ack   : "), T(m->CmbPressErrEndMode));
    // The text after the number comes from the label beside the box, so the report follows
    // whatever that label shows at the moment.
    voci += RigaVoce(Et(4, "Limit : "), virgola(m->TPressLimInf) + T(m->LbTPressLimInf));
    if (dsp >= 528)
        voci += RigaVoce(Et(4, "Time  : "), virgola(m->TPressErrTime) + T(m->VettLabel[83]));
    Scrivi(RigaParametriDa(CellaTitolo(QStringLiteral(" PRESSURE FAIL")), voci));

    voci = RigaVoce(Et(4, "Mode  : "), T(m->TxtProbeErrMode));
    voci += RigaVoce(Et(4, "Ack   : "), T(m->CmbProbeErrEndMode));
    Scrivi(RigaParametriDa(CellaTitolo(QStringLiteral(" PROBE FAIL")), voci));

    if (dsp >= 420) {
        stadio_ = 15;
        Scrivi(RigaParametriDa(CellaTitolo(QStringLiteral(" FRICTION FAIL")),
                               RigaVoce(Et(4, "Mode  : "), T(m->TxtFrictionErrMode))));
    }
}

void ReportDiagnostico::Trip()
{
    frmMain* m = frmMain::instance();
    stadio_ = 16;
    // The arrays are indexed by trip number, 1 to 4, which is also the number in the title;
    // element 0 is not read.
    for (size_t n = 1; n <= 4; ++n) {
        QString voci = RigaVoce(Et(4, "Mode : "), T(m->TxtTripErrMode[n]));
        voci += RigaVoce(Et(4, "Ack  : "), T(m->CmbTripEndMode[n]));
        voci += RigaVoce(Et(4, "Position : "), P(m->TPosTrip[n]));
        voci += RigaVoce(Et(4, "Trip On Status : "), T(m->CmbTripOnStatus[n]));
        // The cells, then the row's closing group: two pieces.
        const QString riga = RigaParametriDa(CellaTitolo(QStringLiteral(" TRIP%1").arg(n), {}, true), voci);
        // The cut depends on the exact text with which RigaParametriDa begins the closing group,
        // so a change in that builder must be repeated here. The split only adds a line break
        // between the two pieces, which RTF readers ignore.
        const qsizetype chiusura = riga.indexOf(QStringLiteral("{\\ul \\trowd"));
        Scrivi(riga.left(chiusura));
        Scrivi(riga.mid(chiusura));
    }
}

void ReportDiagnostico::Generale()
{
    frmMain* m = frmMain::instance();
    frmAbout* info = frmAbout::instance();
    stadio_ = 17;
    Voci generale(5);
    generale.Metti(1, Et(2, "Meas. Units  : "), Piu(T(m->CmbSistemaMisura)));
    generale.Metti(2, Et(2, "Language     : "), Piu(T(m->CmbLanguage)));
    generale.Metti(3, Et(2, "LCD Contrast : "), Piu(T(m->TLCDContrast)));
    Scrivi(RtfRigaParametri(QStringLiteral(" General "), generale.etichette, generale.valori));
    // An empty full-width cell that the next title row closes.
    Scrivi(FineCellaPiena());

    // For other values of MCom the method ends here with the empty cell still open, and the title
    // row at the start of Sonda closes it. With 1, the HART title closes it instead.
    if (General::MCom != 1)
        return;
    Scrivi(RtfRigaTitolo(Spazi(31) + QStringLiteral("HART")));
    // Padding comes before escaping so that 32 counts visible characters: an 8-character tag gets
    // 24 blanks in front. A longer text is not cut, because rightJustified does not truncate by
    // default.
    auto destra32 = [](const QString& testo) { return RtfEscape(testo.rightJustified(32, QLatin1Char(' '))); };
    // This brace opens a group that spans all three pieces written below and is closed only in the
    // last one. A piece dropped or moved would unbalance the document.
    const QString apertura = QStringLiteral("{\\f2\\fs22\\lang2057\\langfe1040\\langnp2057 ");
    QString pezzo = apertura;
    // The two heading captions of the HART tab, as the window's layout has
    // them when it has no such labels.
    auto didascalia = [m](size_t i, const char* testo) {
        // These two labels may be null, and then the fixed caption is printed instead.
        return m->VettLabel[i] ? T(m->VettLabel[i]) : QString::fromLatin1(testo);
    };
    pezzo += RigaVoce(Et(2, didascalia(27, "HART DYNAMIC VARIABLES") + QStringLiteral("   : ")),
                      P(info->THARTRevision, QStringLiteral("0.0")));
    pezzo += RigaVoce(Et(2, didascalia(28, "CALIBRATION") + QStringLiteral(" : ")), P(info->TDeviceRevision));
    pezzo += RigaVoce(Et(3, "Device ID   : "), P(m->txtDeviceIdentifier));
    pezzo += RigaVoce(QString(), QString());
    pezzo += RigaVoce(Et(3, "Polling Address    : "), P(m->txtPollingAddress));
    Scrivi(pezzo);
    pezzo = RigaVoce(Et(3, "Long Frame Address : "), RtfEscape(m->txtLongAddress->text().trimmed()));
    pezzo += RigaVoce(QString(), QString());
    pezzo += RigaVoce(Et(3, "Tag        : "), destra32(m->txtHARTTag->text().trimmed()));
    pezzo += RigaVoce(Et(3, "Date       : "), destra32(m->txtHARTDate->text().trimmed()));
    Scrivi(pezzo);
    pezzo = RigaVoce(Et(3, "Descriptor : "), destra32(m->txtHARTDesc->text()));
    pezzo += RigaVoce(Et(3, "Message    : "), T(m->txtHARTMessage));
    // The closing brace ends the group opened with apertura. The new empty cell after it leaves
    // the table in the same state as the path without HART, so Sonda can start the same way in
    // both cases.
    pezzo += QStringLiteral("\\par\\tab \\tab \\tab }") + FineCellaPiena();
    Scrivi(pezzo);
}
