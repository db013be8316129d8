// The RTF report of the whole configuration, from fixed window states:
// compared with reviewed documents, read back by a real RTF reader and by a
// word processor, and its failure paths.
#include "ReportConfigFixture.h"
#include "LibreOfficeReader.h"
#include "UnrtfReader.h"
#include "mainwindow/frmOK.h"
#include "records/ReportDiagnostico.h"
#include "ModalSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cctype>
#include <gtest/gtest.h>

namespace {

QByteArray Leggi(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

struct Caso {
    int tipo;
    const char* golden;
    // Section titles in the order the report must show them.
    std::vector<const char*> sezioni;
    // Lines (as the reader shows them, blanks trimmed) that must be there.
    std::vector<const char*> righe;
    // Texts that must not be there.
    std::vector<const char*> assenti;
    // The title rows, each with the start of the row that follows it.
    std::vector<std::pair<const char*, const char*>> titoli;
};

const Caso kPneumatico{
    1,
    "report_pneumatic_530.rtf",
    {"REPORT", "INFO", "SYSTEM INFO", "SOFTWARE VERSION", "SYSTEM SETUP", "TRAVEL CONTROL", "TUNING",
     "ADV. TUNING", "INPUT CHAR.", "INPUTS", "ANALOG OUTPUTS", "DIGITAL OUTPUTS", "FAIL / TRIP SETTINGS",
     "SOV CONFIGURATION", "SAFETY SHUT DOWN", "ZERO BLEED", "POSITION EXCESS", "POWER FAIL", "SIGNAL FAIL",
     "PRESSURE FAIL", "PROBE FAIL", "FRICTION FAIL", "TRIP1", "TRIP2", "TRIP3", "TRIP4", "General", "Korbane",
     "PROBE", "MOTOR", "4-20 mA", "Pressure", "General", "Motion Control"},
    {"REPORT TIME : 07/03/2026 09:05", "SYSTEM TYPE : PNEUMATIC", "DSP  : 5.30",
     "Low   :       -2.5  Cut Off", "Kp S.Out \xaf 1.3", "Kp S.In \xad 0.8", "Aligned Steps :",
     "Low : Enabled    Target (%) :   1.5", "High: Disabled   Target (%) :   98.5",
     "30.0 %          12345.6 %", "100.0 %                 %",
     "Input Range H : 20", "Excess Friction Warning  On     On     Off",
     "Fugitive Emission Error    On     Off    Off", "FE Signal Low              On     Off    On",
     "Test  Mode                   On     Off    Off", "Safety Shut Down 2  Stem In",
     "Low:  Enabled              On     Off    Off", "Power Lim. High : 30 (V)", "Time : 250",
     "Limit : 2.5 [bar]", "Time  : 1500[ms]", "Position : 74.5", "Motor Steps : 1234568",
     "Input Filter nr. : 8", "P3 bar (x10) :  285", "Stem in:    On", "SfCutOff Factor:    1.5"},
    {"HART DYNAMIC", "Not Implemented", "SOV Feedback", "Prop. Valve"},
    {{"REPORT", "INFO"},
     {"SYSTEM INFO", "SOFTWARE VERSION"},
     {"SYSTEM SETUP", "TRAVEL CONTROL"},
     {"FAIL / TRIP SETTINGS", "SOV CONFIGURATION"},
     {"Korbane", "PROBE"}}};

const Caso kIdraulico{
    2,
    "report_hydraulic_419.rtf",
    {"REPORT", "INFO", "SYSTEM INFO", "SOFTWARE VERSION", "SYSTEM SETUP", "TRAVEL CONTROL", "TUNING",
     "ADV. TUNING", "INPUT CHAR.", "INPUTS", "ANALOG OUTPUTS", "DIGITAL OUTPUTS", "FAIL / TRIP SETTINGS",
     "SOV CONFIGURATION", "SAFETY SHUT DOWN", "POSITION EXCESS", "POWER FAIL", "SIGNAL FAIL", "PRESSURE FAIL",
     "PROBE FAIL", "TRIP1", "TRIP2", "TRIP3", "TRIP4", "General", "HART", "Korbane", "PROBE"},
    {"SYSTEM TYPE : HYDRAULIC", "DSP  : 4.19a", "Not Implemented", "Fugitive Emission Error On Off Off",
     "Hardware Error Off Off Off", "Excess Friction Warning Off Off On", "Prop. Valve Type : 12V 2.6A",
     "Waiting Ack                On     Off    Off", "HART DYNAMIC VARIABLES   : 7.0",
     "Long Frame Address : 26 0A 01 E2 40", "Descriptor :                 Feed {valve} \\ 2",
     "Tag        :                           FV-101", "Message    : Checked by J. M\xfcller",
     "SOV Feedback Control : Enabled", "PB - Trg P3 : 729", "P3 : 13"},
    {"ZERO BLEED", "FRICTION FAIL", "Test  Mode", "Spool", "Time : ", "MOTOR", "Motion Control",
     "Encoder Warning", "Excess Friction Error", "Encoder Index Error"},
    {{"REPORT", "INFO"},
     {"SYSTEM INFO", "SOFTWARE VERSION"},
     {"SYSTEM SETUP", "TRAVEL CONTROL"},
     {"FAIL / TRIP SETTINGS", "SOV CONFIGURATION"},
     {"HART", "HART DYNAMIC VARIABLES"},
     {"Korbane", "PROBE"}}};

class ReportDiagnosticoTest : public ::testing::TestWithParam<Caso> {
protected:
    void SetUp() override
    {
        ConfigFissa::Imposta(GetParam().tipo);
        path = dir.filePath(QStringLiteral("report.rtf"));
        risposta = path;
    }
    void TearDown() override
    {
        frmOK::instance()->hide();
        ConfigFissa::Ripristina();
    }

    QTemporaryDir dir;
    QString path;
    QString risposta; // what the user types in the report's save dialog (none: cancel)
    UtenteFile utente{[this] { return risposta; }};
};

TEST_P(ReportDiagnosticoTest, MatchesTheReviewedDocumentAndReadsBackInTheSectionsOrder)
{
    frmMain::instance()->mnuReport_Click();
    EXPECT_TRUE(MsgBoxTest::Log().empty());
    EXPECT_TRUE(frmOK::instance()->isVisible());
    EXPECT_EQ(frmOK::instance()->LblStato->text(), QStringLiteral("Report ok"));
    const QByteArray scritto = Leggi(path);
    ASSERT_FALSE(scritto.isEmpty());

    const QString golden = QStringLiteral(YLVANE_RECORDS_TESTS "/golden/") + QLatin1String(GetParam().golden);
    if (qEnvironmentVariableIsSet("YLVANE_UPDATE_GOLDEN")) {
        QDir().mkpath(QFileInfo(golden).absolutePath());
        QFile f(golden);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(scritto);
    }
    EXPECT_EQ(scritto, Leggi(golden)) << "differs from " << golden.toStdString();

    const UnrtfLettura r = LeggiConUnrtf(path);
    ASSERT_TRUE(r.ok);
    // The reader's text output folds runs of blanks: the lines are compared
    // so (the golden document holds the exact blanks).
    QStringList righe;
    for (const QString& riga : r.testo.split(QLatin1Char('\n')))
        if (!riga.trimmed().isEmpty())
            righe << riga.simplified();
    // Each section title stands on a line of its own, in order.
    qsizetype da = 0;
    for (const char* sezione : GetParam().sezioni) {
        const qsizetype i = righe.indexOf(QString::fromLatin1(sezione).simplified(), da);
        ASSERT_GE(i, da) << "section " << sezione << " out of order\n" << r.testo.toStdString();
        da = i + 1;
    }
    for (const char* riga : GetParam().righe)
        EXPECT_TRUE(righe.contains(QString::fromLatin1(riga).simplified())) << riga << "\n" << r.testo.toStdString();
    for (const char* assente : GetParam().assenti)
        EXPECT_FALSE(righe.join(QLatin1Char('\n')).contains(QString::fromLatin1(assente).simplified())) << assente;
}

// The rows that follow each table row whose paragraphs start without a
// \pard: they inherit the paragraph style of the row before (a title row's
// heading style makes them bold in a word processor). Each entry holds the
// start of the row's text.
QStringList RigheSenzaPard(const QByteArray& rtf)
{
    QStringList senza;
    bool dopoRiga = false; // a \row was read, no \pard yet
    bool inRiga = false;   // collecting the text of an offending row
    QString testo;
    auto chiudi = [&] {
        if (inRiga)
            senza << testo.simplified();
        inRiga = false;
        testo.clear();
    };
    for (qsizetype i = 0; i < rtf.size(); ++i) {
        const char c = rtf[i];
        if (c == '\\' && i + 1 < rtf.size() && std::isalpha(static_cast<unsigned char>(rtf[i + 1]))) {
            qsizetype j = i + 1;
            while (j < rtf.size() && std::isalpha(static_cast<unsigned char>(rtf[j])))
                ++j;
            const QByteArray parola = rtf.mid(i + 1, j - i - 1);
            while (j < rtf.size() && (std::isdigit(static_cast<unsigned char>(rtf[j])) || rtf[j] == '-'))
                ++j;
            if (j < rtf.size() && rtf[j] == ' ')
                ++j;
            i = j - 1;
            if (parola == "row") {
                chiudi();
                dopoRiga = true;
            } else if (parola == "pard") {
                dopoRiga = false;
            } else if (dopoRiga && (parola == "par" || parola == "cell")) {
                inRiga = true;
                dopoRiga = false;
            } else if (inRiga && (parola == "cell" || parola == "pard")) {
                chiudi();
            }
            continue;
        }
        if (c == '\\') {
            ++i; // a control symbol: an escaped character or a hyphen mark
            continue;
        }
        if (c == '{' || c == '}' || c == '\r' || c == '\n')
            continue;
        if (dopoRiga) {
            inRiga = true;
            dopoRiga = false;
        }
        if (inRiga)
            testo += QLatin1Char(c);
    }
    chiudi();
    return senza;
}

TEST_P(ReportDiagnosticoTest, EveryRowStartsFromAPlainParagraphSoNoTitleBoldCarriesOver)
{
    frmMain::instance()->mnuReport_Click();
    const QByteArray scritto = Leggi(path);
    ASSERT_FALSE(scritto.isEmpty());
    // The rows right after the title rows ("REPORT", "SYSTEM INFO",
    // "SYSTEM SETUP", "FAIL / TRIP SETTINGS") are the ones a word processor
    // showed in the title's bold.
    EXPECT_EQ(RigheSenzaPard(scritto).join(QStringLiteral(" | ")), QString());
    // The titles themselves stay bold: set in their own row, after its \pard.
    for (const char* titolo : {"REPORT\\cell", "SYSTEM INFO\\cell", "SYSTEM SETUP\\cell"}) {
        const qsizetype t = scritto.indexOf(titolo);
        ASSERT_GE(t, 0) << titolo;
        const qsizetype pard = scritto.lastIndexOf("\\pard", t);
        EXPECT_GE(scritto.indexOf("\\b\\", pard), pard) << titolo;
        EXPECT_LT(scritto.indexOf("\\b\\", pard), t) << titolo;
    }
}

// The lines of the "TUNING" row that carry an arrow, in their order, with
// the arrow each shows: down for stem out, up for stem in.
struct RigaConFreccia {
    const char* etichetta;
    char16_t freccia;
};
constexpr char16_t kGiu = 0x2193;
constexpr char16_t kSu = 0x2191;
const RigaConFreccia kRigheConFreccia[] = {{"Kp S.Out", kGiu},          {"Kp S.In", kSu},
                                           {"Stroke Time (sec)", kGiu}, {"Stroke Time (sec)", kSu},
                                           {"Approach Factor", kGiu},   {"Approach Factor", kSu}};

// Each line of kRigheConFreccia, found in `righe` (the lines as a reader
// shows them) in order, shows its own arrow right after its label, and no
// other arrow: the stem-in arrow once read as a soft hyphen (nothing shown),
// and an arrow given twice would show twice.
void OgniFrecciaUnaVolta(const QStringList& righe, const char* lettore)
{
    SCOPED_TRACE(lettore);
    qsizetype da = 0;
    for (const RigaConFreccia& r : kRigheConFreccia) {
        const QString etichetta = QString::fromLatin1(r.etichetta);
        qsizetype i = da;
        while (i < righe.size() && !righe[i].simplified().startsWith(etichetta))
            ++i;
        ASSERT_LT(i, righe.size()) << "no line " << r.etichetta << " after line " << da << ":\n"
                                   << righe.join(QLatin1Char('\n')).toStdString();
        const QString riga = righe[i].simplified();
        int frecce = 0;
        for (QChar c : riga)
            frecce += c.unicode() >= 0x2190 && c.unicode() <= 0x2199;
        EXPECT_EQ(frecce, 1) << riga.toStdString();
        EXPECT_TRUE(riga.startsWith(etichetta + QLatin1Char(' ') + QChar(r.freccia))) << riga.toStdString();
        da = i + 1;
    }
}

// An RTF reader that draws the Symbol fields itself (unrtf, whose HTML
// output shows their glyphs) shows each arrow once.
TEST_P(ReportDiagnosticoTest, AnRtfReaderShowsEachTuningArrowOnce)
{
    frmMain::instance()->mnuReport_Click();
    ASSERT_TRUE(QFile::exists(path));
    const UnrtfLettura r = LeggiConUnrtfHtml(path);
    ASSERT_TRUE(r.ok);
    OgniFrecciaUnaVolta(r.testo.split(QLatin1Char('\n')), "unrtf");
}

// What a word processor shows: LibreOffice reads the report once, and only
// the title rows are bold. The rows right after them (INFO, SOFTWARE
// VERSION, TRAVEL CONTROL, SOV CONFIGURATION, ...) once came out bold
// because the title's paragraph style and its bold carried over. On the
// same reading, each tuning line shows its arrow once.
TEST_P(ReportDiagnosticoTest, AWordProcessorShowsOnlyTheTitleRowsBoldAndEachTuningArrowOnce)
{
    frmMain::instance()->mnuReport_Click();
    ASSERT_TRUE(QFile::exists(path));
    const LibreOfficeLettura r = LeggiConLibreOffice(path);
    ASSERT_TRUE(r.ok) << r.errore.toStdString();
    ASSERT_FALSE(r.righe.isEmpty());

    QList<qsizetype> righeTitolo;
    for (const auto& [titolo, seguente] : GetParam().titoli) {
        SCOPED_TRACE(titolo);
        qsizetype t = 0;
        while (t < r.righe.size() && r.righe[t].Testo() != QLatin1String(titolo))
            ++t;
        ASSERT_LT(t + 1, r.righe.size()) << "no title row " << titolo << " with a row after it";
        righeTitolo << t;
        EXPECT_EQ(r.righe[t].Visibili(false).toStdString(), "") << "title row " << titolo << " is not all bold";
        EXPECT_TRUE(r.righe[t + 1].Testo().startsWith(QLatin1String(seguente)))
            << "after " << titolo << " comes: " << r.righe[t + 1].Testo().toStdString();
    }
    // Every other row, the ones right after the titles first of all, shows
    // its text in regular or italic type.
    for (qsizetype i = 0; i < r.righe.size(); ++i) {
        if (righeTitolo.contains(i))
            continue;
        EXPECT_EQ(r.righe[i].Visibili(true).toStdString(), "")
            << "bold in the row " << (righeTitolo.contains(i - 1) ? "right after a title: " : ": ")
            << r.righe[i].Testo().left(120).toStdString();
    }
    // The stem-out and stem-in arrows, one each: the stem-in arrow's field
    // character alone, 173, is read as a soft hyphen and shows nothing.
    QStringList righe;
    for (const LibreOfficeRiga& riga : r.righe)
        for (const LibreOfficeParagrafo& p : riga.paragrafi)
            righe << p.Testo();
    OgniFrecciaUnaVolta(righe, "LibreOffice");
}

INSTANTIATE_TEST_SUITE_P(Sistemi, ReportDiagnosticoTest, ::testing::Values(kPneumatico, kIdraulico),
                         [](const auto& info) { return info.param.tipo == 1 ? "Pneumatic530" : "Hydraulic419"; });

class ReportDiagnosticoFallito : public ::testing::Test {
protected:
    void SetUp() override
    {
        ConfigFissa::Imposta(1);
        path = dir.filePath(QStringLiteral("old.rtf"));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("previous");
    }
    void TearDown() override
    {
        frmOK::instance()->hide();
        ConfigFissa::Ripristina();
    }
    QTemporaryDir dir;
    QString path;
    QString risposta; // what the user types in the report's save dialog (none: cancel)
    UtenteFile utente{[this] { return risposta; }};
};

TEST_F(ReportDiagnosticoFallito, CancelOrRefusedOverwriteWritesNothingAndSaysNothing)
{
    risposta = QString();
    frmMain::instance()->mnuReport_Click();
    EXPECT_TRUE(MsgBoxTest::Log().empty());

    risposta = path;
    MsgBoxTest::QueueAnswer(kAnswerNo);
    frmMain::instance()->mnuReport_Click();
    ASSERT_EQ(MsgBoxTest::Log().size(), 1u);
    EXPECT_EQ(MsgBoxTest::Log()[0].text, QStringLiteral("File already exists, overwrite?"));
    EXPECT_EQ(Leggi(path), QByteArray("previous"));
    EXPECT_FALSE(frmOK::instance()->isVisible());
}

TEST_F(ReportDiagnosticoFallito, AFailureLeavesNoPartialFileAndSaysWhyAndWhere)
{
    struct Guasto {
        const char* nome;
        std::function<void()> prepara;
        QString percorso;
        const char* messaggio;
    };
    const Guasto guasti[] = {
        {"SOV count beyond 16 bits", [] { FrmEVCfg::instance()->TxtEvNumber->setText(QStringLiteral("99999")); }, path,
         "Error 6 in Sub 'ScriviFileReport'\nOverflow step:8"},
        {"folder that does not exist", [] {}, dir.filePath(QStringLiteral("none/report.rtf")),
         "Error 75 in Sub 'ScriviFileReport'\nCannot write report.rtf"},
    };
    for (const Guasto& g : guasti) {
        SCOPED_TRACE(g.nome);
        ConfigFissa::Imposta(1);
        g.prepara();
        risposta = g.percorso;
        if (QFile::exists(g.percorso))
            MsgBoxTest::QueueAnswer(kAnswerYes);
        frmMain::instance()->mnuReport_Click();
        ASSERT_FALSE(MsgBoxTest::Log().empty());
        EXPECT_TRUE(MsgBoxTest::Log().back().text.startsWith(QString::fromLatin1(g.messaggio)))
            << MsgBoxTest::Log().back().text.toStdString();
        EXPECT_EQ(MsgBoxTest::Log().back().type, kMsgExclamation);
        EXPECT_FALSE(frmOK::instance()->isVisible());
        EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("none/report.rtf"))));
        EXPECT_EQ(Leggi(path), QByteArray("previous"));
    }
}

} // namespace
