// The configuration report, second part: the advanced window's probe data
// and, by system type, the motor, 4-20 mA, pressure-sensor, general and
// motion-control rows or the proportional-valve lines; the document's end;
// the whole command.
#include "advanced/FrmAdvanced.h"
#include "common/FileMng.h"
#include "common/General.h"
#include "common/Messages.h"
#include "device/Options.h"
#include "mainwindow/frmMain.h"
#include "mainwindow/frmOK.h"
#include "records/ReportDiagnostico.h"
#include "records/ReportDiagnosticoRighe.h"
#include "records/SceltaFileRtf.h"
#include "records/UtilRtf.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <cmath>
#include <stdexcept>

using namespace ReportRighe;
using namespace UtilRtf;

// Adds the advanced window's data to the report, ends the document and runs the whole command.
// ScriviFileReport asks for the file name, lets Componi gather the pieces, turns them into bytes
// with Documento and only then writes, so an exception in a section leaves the chosen file as it
// was. Componi fixes the order of the sections and selects the advanced ones by
// General::TipoAppli. The probe section must directly follow Generale, whose last cell is still
// open and is closed by the title row written here.
void ReportDiagnostico::Sonda()
{
    FrmAdvanced* a = FrmAdvanced::instance();
    stadio_ = 18;
    // The maker's title row closes the spacer row (or the HART lines).
    Scrivi(RtfRigaTitolo(QString(32, QLatin1Char(' ')) + QStringLiteral("Korbane")));
    Voci sonda(6);
    sonda.Metti(0, Et(3, "Probe Type    : "), Piu(T(a->CmbProbeType)));
    sonda.Metti(1, Et(3, "Probe Const   : "), Piu(P(a->TProbeConst)));
    sonda.Metti(2, Et(3, T(a->LDSPSParam0)), Piu(T(a->TDSPSParam[0])));
    sonda.Metti(3, Et(3, "ActLimInf   : "), Piu(T(a->TActLImInf)));
    sonda.Metti(4, Et(3, "ActLimSup   : "), Piu(T(a->TActLimSup)));
    sonda.Metti(5, Et(3, "User Position Gain  : "), Piu(T(a->TUsrGain)));
    sonda.Metti(6, Et(3, "User Position Offset  : "), Piu(T(a->TUsrOffset)));
    Scrivi(RtfRigaParametri(QStringLiteral(" PROBE"), sonda.etichette, sonda.valori));
}

namespace {

// A step count shown in thousands, as a whole number of steps; nothing
// when the box holds no number. Only "." is a decimal point here.
QString Passi(const QLineEdit* box)
{
    // A null box or a text that is no number gives an empty string, so that a missing reading is
    // not printed as 0.
    if (!box || !IsNumericText(box->text()))
        return QString();
    // The box shows thousands: 12.345 stands for 12345 steps. The rounding that follows also
    // removes the small binary remainder the multiplication can leave.
    const double passi = LeadingNumber(box->text()) * 1000;
    const double intero = std::round(passi); // halves away from zero
    // Below this bound the whole number is exact in a double and fits in 64 bits. A larger value,
    // an infinity or a NaN fails the comparison and takes the text conversion below, because
    // casting it to an integer could be undefined.
    if (std::fabs(intero) < 1e15)
        return Piu(QString::number(static_cast<qint64>(intero)));
    return Piu(QString::number(intero, 'f', 0));
}

} // namespace

void ReportDiagnostico::Motore()
{
    FrmAdvanced* a = FrmAdvanced::instance();
    stadio_ = 19;
    // Positions 0, 7, 11, 15 and 23 are headings without indent, and the lines after each are its
    // values. Inserting a line means renumbering those after it, and the number given to Voci must
    // still cover the highest position.
    Voci motore(26);
    motore.Metti(0, Et(0, "CALIBRATION DATA: "), QStringLiteral(" "));
    motore.Metti(1, Et(3, "Step0       : "), Piu(T(a->TStep0)));
    motore.Metti(2, Et(3, "Step0N      : "), Piu(T(a->TStep0N)));
    motore.Metti(3, Et(3, "Step0P      : "), Piu(T(a->TStep0P)));
    motore.Metti(4, Et(3, "PosIndex0   : "), Piu(T(a->TPosIndex)));
    motore.Metti(5, Et(3, "PosIndexOri : "), Piu(T(a->TPosIndexOri)));
    motore.Metti(6, Et(3, "Spool Range :"), Piu(T(a->TSpoolRangeCali)));
    motore.Metti(7, Et(0, "MECH. PARAMETERS: "));
    motore.Metti(8, Et(3, "Th. 0 Spool     : "), Piu(P(a->T0Geom)));
    motore.Metti(9, Et(3, "Spool Min Limit : "), Piu(P(a->TMinSpola)));
    motore.Metti(10, Et(3, "Spool Max Limit : "), Piu(P(a->TMaxSpola)));
    motore.Metti(11, Et(0, "SPEED PARAMETERS: "), QStringLiteral(" "));
    motore.Metti(12, Et(3, "Speed Ini  :"), Piu(T(a->TStepIniziale)));
    motore.Metti(13, Et(3, "Speed Max  :"), Piu(T(a->TStepRegime)));
    motore.Metti(14, Et(3, "Acc. Time  :"), Piu(T(a->TRampa)));
    motore.Metti(15, Et(0, "DIAGNOSTIC:  "));
    motore.Metti(16, Et(3, "Motor Steps :"), Passi(a->TKStepsM));
    // The two step counters go through Passi because their boxes show thousands; the step errors
    // below are printed as the window shows them.
    motore.Metti(17, Et(3, "Aligned Steps :"), Passi(a->TKSteps));
    motore.Metti(18, Et(3, "Max Step Error :"), Piu(T(a->TErrStep)));
    motore.Metti(19, Et(3, "Last Step Error :"), Piu(T(a->TLastStepErr)));
    motore.Metti(20, Et(3, "Spool Range :"), Piu(T(a->TxtSpoolRange)));
    motore.Metti(21, Et(3, "Spool Min :"), Piu(T(a->txtMinSpolaMis)));
    motore.Metti(22, Et(3, "Spool Max :"), Piu(T(a->txtMaxSpolaMis)));
    motore.Metti(23, Et(0, "ACTUAL POSITION:  "));
    motore.Metti(24, Et(3, "Encoder :"), Piu(T(a->TEncoder)));
    motore.Metti(25, Et(3, "Step Motor :"), Piu(T(a->TStepMotor)));
    Scrivi(RtfRigaParametri(QStringLiteral(" MOTOR"), motore.etichette, motore.valori));
}

void ReportDiagnostico::Uscite420()
{
    FrmAdvanced* a = FrmAdvanced::instance();
    stadio_ = 20;
    Voci ma(12);
    ma.Metti(0, Et(0, "Input 4-20 mA CALIBRATION DATA: "), QStringLiteral(" "));
    ma.Metti(1, Et(3, "Conv4mA :"), Piu(T(a->TConv4mA)));
    ma.Metti(2, Et(3, "Conv20mA :"), Piu(T(a->TConv20mA)));
    ma.Metti(3, Et(0, "1st Output 4-20 mA CALIBRATION DATA: "), QStringLiteral(" "));
    ma.Metti(4, Et(3, "Conv4mA :"), Piu(T(a->TConv4mAOut[0])));
    ma.Metti(5, Et(3, "Conv20mA :"), Piu(T(a->TConv20mAOut[0])));
    ma.Metti(6, Et(0, "2nd Output 4-20 mA CALIBRATION DATA: "), QStringLiteral(" "));
    ma.Metti(7, Et(3, "Conv4mA :"), Piu(T(a->TConv4mAOut[1])));
    ma.Metti(8, Et(3, "Conv20mA :"), Piu(T(a->TConv20mAOut[1])));
    // The filter line appears only where the option is available. It stands at position 10, and
    // position 9 stays unset, apart from the second output's data.
    if (Options::FiltroIngressoDisponibile())
        ma.Metti(10, Et(3, T(a->LbInputFilter) + QStringLiteral(" :")), Piu(T(a->TNCampFilter)));
    Scrivi(RtfRigaParametri(QStringLiteral(" 4-20 mA"), ma.etichette, ma.valori));
}

void ReportDiagnostico::Pressione()
{
    FrmAdvanced* a = FrmAdvanced::instance();
    stadio_ = 21;
    Voci pressione(24);
    const char* const sensori[3] = {"PI - Calibration: ", "PA - Calibration: ", "PB - Calibration: "};
    for (int k = 0; k < 3; ++k) {
        // Each sensor takes eight positions in the list but six boxes in TCaliPress: for k = 1 the
        // positions start at 8 and the boxes at 6. Seven positions are filled, so 7, 15 and 23
        // stay unset.
        const int i = 8 * k;
        auto box = [a, k](int n) { return T(a->TCaliPress[static_cast<size_t>(6 * k + n)]); };
        pressione.Metti(i, Et(0, sensori[k]), QStringLiteral(" "));
        // The boxes hold the three converter readings first and then the three pressures, so point
        // 1 pairs n = 0 with n = 3, and so on. The highest index read is 6 * 2 + 5 = 17.
        pressione.Metti(i + 1, Et(2, "P1 AD Conv :"), Piu(box(0)));
        pressione.Metti(i + 2, Et(2, "P1 bar (x10) :"), Piu(box(3)));
        pressione.Metti(i + 3, Et(2, "P2 AD Conv :"), Piu(box(1)));
        pressione.Metti(i + 4, Et(2, "P2 bar (x10) :"), Piu(box(4)));
        pressione.Metti(i + 5, Et(2, "P3 AD Conv :"), Piu(box(2)));
        pressione.Metti(i + 6, Et(2, "P3 bar (x10) :"), Piu(box(5)));
    }
    Scrivi(RtfRigaParametri(QStringLiteral(" Pressure"), pressione.etichette, pressione.valori));
}

void ReportDiagnostico::GeneraleAvanzato()
{
    FrmAdvanced* a = FrmAdvanced::instance();
    stadio_ = 22;
    Voci generale(6);
    generale.Metti(1, Et(0, "Part Number: "), Piu(T(a->TPartNumber)));
    generale.Metti(2, Et(0, "Cham. Mode: "), Piu(T(a->CmbCamMode)));
    generale.Metti(3, Et(0, "'On' Status: "), Piu(T(a->CmbOnMode)));
    generale.Metti(4, Et(0, "HART Mode: "), Piu(T(a->CmbHARTMode)));
    generale.Metti(5, Et(0, "Trips Detection Time (msec): "), Piu(T(a->TTripDelay)));
    Scrivi(RtfRigaParametri(QStringLiteral(" General"), generale.etichette, generale.valori));
}

void ReportDiagnostico::ControlloMoto()
{
    FrmAdvanced* a = FrmAdvanced::instance();
    // Stage 22 is also used by GeneraleAvanzato, which runs just before, so step 22 in a message
    // covers both sections.
    stadio_ = 22;
    auto stato = [](const QCheckBox* box) { return Spuntato(box) ? QStringLiteral("On") : QStringLiteral("Off"); };
    Voci moto(12);
    moto.Metti(0, Et(0, "Full Speed: "), QStringLiteral(" "));
    // Element 0 is the stem-in direction and element 1 the stem-out one.
    moto.Metti(1, Et(2, "Stem in:    "), stato(a->CkFullSpeed[0]));
    moto.Metti(2, Et(2, "Stem out:   "), stato(a->CkFullSpeed[1]));
    moto.Metti(3, Et(0, "CutOff: "), QStringLiteral(" "));
    // Elements 0 to 3 are the speed control and advanced pairs, low before high; the fast exit
    // pair, 4 and 5, is printed by Regolazione.
    moto.Metti(4, Et(2, "Speed Control (Low):   "), stato(a->CkCutoffMode[0]));
    moto.Metti(5, Et(2, "Speed Control (High):  "), stato(a->CkCutoffMode[1]));
    moto.Metti(6, Et(2, "Advanced (Low):    "), stato(a->CkCutoffMode[2]));
    moto.Metti(7, Et(2, "Advanced (High):   "), stato(a->CkCutoffMode[3]));
    moto.Metti(8, Et(2, "SfCutOff Factor:    "), T(a->TSftCutoffFactor));
    Scrivi(RtfRigaParametri(QStringLiteral(" Motion Control"), moto.etichette, moto.valori));
}

void ReportDiagnostico::ValvolaProporzionale()
{
    FrmAdvanced* a = FrmAdvanced::instance();
    // Motore uses stage 19 as well, but Componi runs just one of the two for a given system type,
    // so the type tells them apart.
    stadio_ = 19;
    QString voci;
    // The two helpers append to voci by reference, so the order of the calls below is the order of
    // the printed lines, and an empty pair of label and value makes a blank line.
    auto riga = [&voci](const char* etichetta, const QString& valore) { voci += RigaVoce(Et(3, etichetta), valore); };
    auto vuota = [&voci] { voci += RigaVoce(QString(), QString()); };
    vuota();
    riga("Prop. Valve Type : ", T(a->CmbPropValveType));
    riga("Calibration Type : ", T(a->CmbCalibType));
    vuota();
    riga("PWM1_min : ", T(a->TPVM1min));
    riga("PWM1_Max : ", T(a->TPVM1max));
    riga("PWM2_min : ", T(a->TPVM2min));
    riga("PWM2_Max : ", T(a->TPVM2max));
    riga("PWM1_1A : ", T(a->TPV1_1A));
    riga("PWM2_1A : ", T(a->TPV2_1A));
    // This setting is printed only below 420; later versions go straight on to the input
    // calibration.
    if (General::VersioneDSP < 420) {
        vuota();
        riga("SOV Feedback Control : ", Spuntato(a->CkFeedBackEV) ? QStringLiteral("Enabled") : QStringLiteral("Disabled"));
    }
    vuota();
    riga("INP  Conv4mA  : ", T(a->TConv4mA));
    riga("INP  Conv20mA : ", T(a->TConv20mA));
    vuota();
    riga("OUT1 Conv4mA  : ", T(a->TConv4mAOut[0]));
    riga("OUT1 Conv20mA : ", T(a->TConv20mAOut[0]));
    riga("OUT2 Conv4mA  : ", T(a->TConv4mAOut[1]));
    riga("OUT2 Conv20mA : ", T(a->TConv20mAOut[1]));
    vuota();
    const char* const sensori[3] = {"PI - ", "PA - ", "PB - "};
    // The eighteen boxes have the same layout as in Pressione: i / 6 selects the sensor and i % 6
    // the value, 0 to 2 for the source and 3 to 5 for the target. For i = 10 the sensor is 1 and n
    // is 4, which gives "PA - Trg P2 : ", the box that Pressione prints as P2 bar of PA.
    for (int i = 0; i <= 17; ++i) {
        const int n = i % 6;
        const QString etichetta = QLatin1String(sensori[i / 6]) +
                                  (n < 3 ? QStringLiteral("Src P%1 : ").arg(n + 1) : QStringLiteral("Trg P%1 : ").arg(n - 2));
        voci += RigaVoce(Et(3, etichetta), T(a->TCaliPress[static_cast<size_t>(i)]));
    }
    vuota();
    riga("Part Number : ", T(a->TPartNumber));
    riga("Cham. Mode  : ", T(a->CmbCamMode));
    riga("On status  : ", T(a->CmbOnMode));
    riga("Trips Detection Time: ", T(a->TTripDelay));
    vuota();
    // Element 0 of TDSPSParam is already printed in the probe row, so the list starts from 1.
    riga("P1 : ", T(a->TDSPSParam[1]));
    riga("P2 : ", T(a->TDSPSParam[2]));
    riga("P3 : ", T(a->TDSPSParam[3]));
    // The lines stand in a group of their own in the full-width cell that
    // follows the probe row; the document's end closes that row.
    Scrivi(QStringLiteral("{\\f2\\fs22\\lang2057\\langfe1040\\langnp2057 ") + voci + QStringLiteral("}"));
}

void ReportDiagnostico::Fine()
{
    // Ends the open full-width cell and its row, then leaves the table with a plain paragraph. The
    // last brace closes no group of this string: it closes the document group, so nothing may be
    // written after it.
    Scrivi(FineCellaPiena() + ChiusuraRiga(701, Celle::Una) +
           QStringLiteral("\\pard \\ql \\li0\\ri0\\widctlpar\\faauto\\adjustright\\rin0\\lin0\\itap0 {\\par }}"));
}

QStringList ReportDiagnostico::Componi()
{
    // Emptying the list lets the same object compose again without repeating the earlier pieces.
    pezzi_.clear();
    stadio_ = 0;
    Scrivi(RtfTesta());
    Intestazione();
    Regolazione();
    IngressiUscite();
    UsciteDigitali();
    ConfigurazioneEV();
    Guasti();
    Trip();
    Generale();
    Sonda();
    // Type 1 gets five more table rows. Any other type gets a single block of text lines inside
    // the cell left open after the probe row, and in both cases Fine closes what remains open.
    if (General::TipoAppli == 1) {
        Motore();
        Uscite420();
        Pressione();
        GeneraleAvanzato();
        ControlloMoto();
    } else {
        ValvolaProporzionale();
    }
    Fine();
    return pezzi_;
}

// Joins the pieces in order and ends each with CR LF, the last one included. For ASCII text the
// bytes are the same in Latin-1 and in code page 1252, so the simple conversion is enough; a
// character outside Latin-1 would be lost in it, which is why window texts must be escaped before
// they get here.
QByteArray ReportDiagnostico::Documento(const QStringList& pezzi)
{
    QString testo;
    for (const QString& pezzo : pezzi)
        testo += pezzo + QStringLiteral("\r\n");
    // Every text from a window went through RtfEscape: the whole document
    // is ASCII.
    return testo.toLatin1();
}

void ScriviFileReport()
{
    // The counter is global and outlives a run, so it is cleared first; otherwise the closing
    // notice would add the errors of an earlier report.
    NumErroriRtf = 0;
    ReportDiagnostico report;
    // An empty or blank name ends the command before the overwrite question is asked, since the
    // second half of the condition is then not evaluated.
    const QString nome = SceltaFileRtf(frmMain::instance());
    // A cancelled dialog gives no name: nothing to do, nothing to say.
    if (nome.trimmed().isEmpty() || !ConfermaSovrascrittura(nome))
        return;
    // Handles the pending events, so that the windows can repaint after the dialogs before
    // composing keeps the thread busy.
    QCoreApplication::processEvents();
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    QByteArray documento;
    try {
        // The section methods run here, and no byte has been written yet. If one of them throws,
        // documento stays empty and the saving step is not reached.
        documento = ReportDiagnostico::Documento(report.Componi());
    } catch (const ConversionOverflow& e) {
        // An overflow has an error code of its own, while other standard exceptions share
        // kErroreIndice. The step comes from the report object, which still holds the stage it had
        // when the exception left Componi.
        ErroreReport(QStringLiteral("ScriviFileReport"), kErroreOverflow,
                     QStringLiteral("%1 step:%2").arg(QString::fromLatin1(e.what())).arg(report.Stadio()));
        return;
    } catch (const std::exception& e) {
        ErroreReport(QStringLiteral("ScriviFileReport"), kErroreIndice,
                     QStringLiteral("%1 step:%2").arg(QString::fromLatin1(e.what())).arg(report.Stadio()));
        return;
    }
    QString errore;
    if (!SalvaFileIntero(nome, documento, &errore)) {
        // Composing is over at this point, so the step is that of the last section: 22 for system
        // type 1 and 19 for the others. The useful part of the message is the text in errore.
        ErroreReport(QStringLiteral("ScriviFileReport"), kErroreScrittura,
                     QStringLiteral("%1 step:%2").arg(errore).arg(report.Stadio()));
        return;
    }
    frmOK* ok = frmOK::instance();
    // Errors counted while composing do not stop the report: the file has been saved at this
    // point, and the notice shows their number instead of the ok text.
    ok->LblStato->setText(NumErroriRtf <= 0 ? QStringLiteral("Report ok")
                                            : QStringLiteral("Errors:%1").arg(NumErroriRtf));
    // Set before show so that the flag already holds when the notice appears.
    ok->UscitaATempo = true;
    ok->show();
    QGuiApplication::restoreOverrideCursor();
}
