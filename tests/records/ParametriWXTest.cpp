// The parameter file: written after a read-back from the simulated
// actuator, read back into cleared windows, and hostile files refused.
#include "ParametriFixture.h"
#include "SimActuator.h"
#include "advanced/FrmTable.h"
#include "common/Conversions.h"
#include "common/frmAbout.h"
#include "device/Download.h"
#include "link/clsComDSP.h"
#include "mainwindow/frmOK.h"
#include "records/ParametriWX.h"

#include <QRegularExpression>

namespace {

// The file's keys in their order with the condition of each row: a always,
// 1 or 2 the system type, h the high-speed link, and the DSP versions.
struct Riga {
    const char* key;
    // The leading letter picks the test in Scritta and the digits after it are the version
    // threshold: "d525" needs 525 or later, "u420" needs 420 or earlier, and "h" with no digits
    // has the threshold 0.
    const char* cond;
    // Looked up in the pattern map of FormaAttesa. A form that is not in that map gives the
    // pattern "^$", which accepts nothing but an empty value, so a new form needs its entry there.
    const char* form;
};

// Forms: N number, X the link, T text, F1/F2/F0 fixed, G general, P printed,
// L list, M mode, C curve.
const Riga kRighe[] = {
    {"TipoAppli", "a", "N"}, {"SwDSP", "a", "T"}, {"SwYv", "a", "T"}, {"SwHC", "a", "T"}, {"SwPLD", "a", "T"},
    {"MCom", "a", "X"}, {"NumEV", "a", "N"}, {"SistemaMisura", "a", "L"}, {"Linguaggio", "a", "L"},
    {"Contrasto", "a", "T"}, {"InputMode", "a", "L"}, {"TripOnStatus1", "a", "L"}, {"TripOnStatus2", "a", "L"},
    {"TripOnStatus3", "a", "L"}, {"TripOnStatus4", "a", "L"}, {"Kp2P", "a", "F1"}, {"Kp2N", "a", "F1"},
    {"OnMode", "a", "P"}, {"FullSpeed", "a", "P"}, {"CutOffSPCtrl", "a", "P"}, {"BandaMorta", "a", "F1"},
    {"PartNumber", "a", "T"}, {"ChamMode", "a", "L"}, {"SecCorsaP", "a", "F1"}, {"SecCorsaN", "a", "F1"},
    {"FattVP", "a", "T"}, {"FattVN", "a", "T"}, {"SoftLimInf", "a", "G"}, {"OpzLimInf", "a", "L"},
    {"SoftLimSup", "a", "G"}, {"OpzLimSup", "a", "L"}, {"Stato", "a", "P"}, {"TripsMode1", "a", "M"},
    {"TripsPos1", "a", "G"}, {"TripsMode2", "a", "M"}, {"TripsPos2", "a", "G"}, {"TripsMode3", "a", "M"},
    {"TripsPos3", "a", "G"}, {"TripsMode4", "a", "M"}, {"TripsPos4", "a", "G"}, {"SignErrMode", "a", "M"},
    {"SignLimInf", "a", "G"}, {"SignLimSup", "a", "G"}, {"SignErrTime", "d525", "T"}, {"SignErrPos", "a", "G"},
    {"PosErrMode", "a", "M"}, {"PosPercErrToll", "a", "G"}, {"PosTimeErrMax", "a", "G"},
    {"PosPercWarnToll", "a", "G"}, {"PosTimeWarnMax", "a", "G"}, {"PowerErrMode", "a", "M"},
    {"PowerLimInf", "a", "G"}, {"PowerLimSup", "a", "G"}, {"ProbeErrMode", "a", "M"}, {"PressLimMode", "a", "M"},
    {"PressLimInf", "a", "G"}, {"PressErrTime", "d528", "T"}, {"PowerEndMode", "a", "L"},
    {"SignEndMode", "a", "L"}, {"PressEndMode", "a", "L"}, {"Trip1EndMode", "a", "L"}, {"Trip2EndMode", "a", "L"},
    {"Trip3EndMode", "a", "L"}, {"Trip4EndMode", "a", "L"}, {"ProbeErrEndMode", "a", "L"},
    {"OpzAnalogOut1", "a", "L"}, {"OpzAnalogOut2", "a", "L"}, {"OpzDigitalOut1", "a", "N"},
    {"OpzDigitalOut2", "a", "N"}, {"OpzDigitalOut3", "a", "N"}, {"Mode4mA", "a", "L"}, {"ModePos", "a", "L"},
    {"mA2Perc.SrcP1", "a", "G"}, {"mA2Perc.SrcP2", "a", "G"}, {"ProbeType", "a", "L"},
    {"Probe2mm.TrgP2", "a", "G"}, {"ActLimInf", "a", "T"}, {"ActLimSup", "a", "T"}, {"Conv2mA.SrcP1", "a", "T"},
    {"Conv2mA.SrcP2", "a", "T"}, {"ConvOut1.TrgP1", "h", "T"}, {"ConvOut1.TrgP2", "h", "T"},
    {"ConvOut2.TrgP1", "h", "T"}, {"ConvOut2.TrgP2", "h", "T"}, {"CrvPoints1", "a", "C"},
    {"CrvPoints2", "a", "C"}, {"OpzSafetySd", "a", "N"}, {"ProbeFBLev", "a", "T"}, {"Param1", "a", "T"},
    {"Param2", "a", "T"}, {"Param3", "a", "T"}, {"FeedBackEV", "u420", "N"},
    {"Conv2BarPI.SrcP1", "a", "T"}, {"Conv2BarPI.SrcP2", "a", "T"}, {"Conv2BarPI.SrcP3", "a", "T"},
    {"Conv2BarPI.TrgP1", "a", "T"}, {"Conv2BarPI.TrgP2", "a", "T"}, {"Conv2BarPI.TrgP3", "a", "T"},
    {"Conv2BarPA.SrcP1", "a", "T"}, {"Conv2BarPA.SrcP2", "a", "T"}, {"Conv2BarPA.SrcP3", "a", "T"},
    {"Conv2BarPA.TrgP1", "a", "T"}, {"Conv2BarPA.TrgP2", "a", "T"}, {"Conv2BarPA.TrgP3", "a", "T"},
    {"Conv2BarPB.SrcP1", "a", "T"}, {"Conv2BarPB.SrcP2", "a", "T"}, {"Conv2BarPB.SrcP3", "a", "T"},
    {"Conv2BarPB.TrgP1", "a", "T"}, {"Conv2BarPB.TrgP2", "a", "T"}, {"Conv2BarPB.TrgP3", "a", "T"},
    {"0Geom", "1", "G"}, {"MaxSpool", "1", "T"}, {"MinSpool", "1", "T"}, {"SpoolRange", "a", "F0"},
    {"PropValveType", "2", "L"}, {"CalibType", "a", "L"}, {"SpeedIni", "1", "T"}, {"SpeedMax", "1", "T"},
    {"AccTime", "1", "T"}, {"TPV1_1A", "2", "T"}, {"TPV2_1A", "2", "T"}, {"Step0", "1", "T"},
    {"Step0N", "1", "T"}, {"Step0P", "1", "T"}, {"PosIndex0", "1", "T"}, {"TPVM1min", "2", "T"},
    {"TPVM1max", "2", "T"}, {"TPVM2min", "2", "T"}, {"TPVM2max", "2", "T"}, {"OpzSSDSpool", "a", "N"},
    {"UsrPosGain", "a", "F2"}, {"UsrPosOfs", "a", "F2"}, {"SDPreTrTime", "a", "F1"}, {"SDLTime", "a", "T"},
    {"TripDelay", "a", "T"}, {"IntegralF", "h410", "T"}, {"SDBand", "h410", "F1"}, {"SDBandCF", "h410", "F1"},
    {"PSensPos", "h410", "T"}, {"FrictionErrMode", "h420", "M"}, {"FECTInf", "h510", "F1"},
    {"FECTSup", "h510", "F1"}, {"EvCfg2", "h510", "N"}, {"ZBLTime", "h510", "F1"},
    {"SoftCutOffFactor", "h510", "T"}, {"TNCampFilter", "h518", "F0"},
};

// Decides from the condition alone whether the file must carry a row. With version 528 over the
// link 0, "d525" and "h518" hold and "u420" does not, so SignErrTime and TNCampFilter are expected
// and FeedBackEV is not.
bool Scritta(const Riga& r, int tipo, int link, int dsp)
{
    const QString c = QString::fromLatin1(r.cond);
    if (c == QLatin1String("a"))
        return true;
    if (c == QLatin1String("1") || c == QLatin1String("2"))
        return c.toInt() == tipo;
    // The d and u rows look at the version only, so they stay in the file whatever the link is.
    if (c.startsWith(QLatin1Char('d')))
        return dsp >= c.mid(1).toInt();
    if (c.startsWith(QLatin1Char('u')))
        return dsp <= c.mid(1).toInt();
    // A plain "h" leaves an empty string, which toInt turns into 0. The version test then passes
    // and the link alone decides.
    return link == 0 && dsp >= c.mid(1).toInt(); // h, hNNN
}

// Gives the pattern for the value part of a row, which is all that follows " = ". The anchors make
// the whole value match, since a bare pattern would also be found inside a longer, wrong text.
QRegularExpression FormaAttesa(const QString& form)
{
    // The fixed and general forms are optional groups because a box without a number is written as
    // an empty value. G allows no trailing zero: "-3.25" and "2" pass, "2.50" does not. P has a
    // blank in the place of the minus sign and one after the number, as in " 5 ". C wants a blank
    // after each number, the last one included.
    static const QMap<QString, QString> re{
        {QStringLiteral("N"), QStringLiteral("-?\\d+")},
        {QStringLiteral("X"), QStringLiteral("(0  - RS232|1  - Hart)")},
        {QStringLiteral("T"), QStringLiteral(".*")},
        {QStringLiteral("F0"), QStringLiteral("(-?\\d+)?")},
        {QStringLiteral("F1"), QStringLiteral("(-?\\d+\\.\\d)?")},
        {QStringLiteral("F2"), QStringLiteral("(-?\\d+\\.\\d\\d)?")},
        {QStringLiteral("G"), QStringLiteral("(-?\\d+(\\.\\d*[1-9])?)?")},
        {QStringLiteral("P"), QStringLiteral("( \\d+|-\\d+) ")},
        {QStringLiteral("L"), QStringLiteral("-?\\d+  - .*")},
        {QStringLiteral("M"), QStringLiteral("-?\\d+  - .*")},
        {QStringLiteral("C"), QStringLiteral("(-?\\d+(\\.\\d+)? )+")},
    };
    return QRegularExpression(QStringLiteral("^") + re.value(form) + QStringLiteral("$"));
}

// After a read-back from the simulated actuator over the high-speed link.
class ParametriSim : public ParametriTest, public ::testing::WithParamInterface<int> {
protected:
    // The simulator and General::PortCom must use the same number, or the program would open a
    // port at which nobody answers.
    static constexpr int kPort = 31;

    // Brings the windows to the state after a full read-back, for the system type given as the
    // test's parameter. A failed ASSERT here skips the test body, but TearDown still runs.
    void SetUp() override
    {
        // The base fixture goes first. The decoder, the download and the dialog are shared by the
        // whole process, so what an earlier test left in them is reset before the link opens.
        ParametriTest::SetUp();
        General::ResetDecoder();
        Download::Reset();
        frmOK::instance()->hide();
        // The wait below looks for "Download ok" in this label. A text left by an earlier run
        // would end the wait before anything was read.
        frmOK::instance()->LblStato->clear();
        sim = std::make_unique<SimActuator>(kPort, GetParam());
        // This word comes back as the DSP version checked at the end of SetUp. 528 reaches the
        // highest threshold in kRighe, that of PressErrTime, so each d and h row is written and
        // the u420 row is left out.
        sim->setWord(118, 528);
        ASSERT_TRUE(sim->start());
        General::TipoAppli = static_cast<int16_t>(GetParam());
        General::PortCom = kPort;
        // The simulator is already running at this point, so the port finds its partner when it is
        // opened. StatoPorta 0 is the sign that the opening worked.
        m->CreaCodaAltaVelocita();
        m->InizializzaSeriale();
        ASSERT_EQ(General::StatoPorta, 0);
        // Sending only starts the read-back. The answers arrive while WaitFor runs, and the label
        // tells when the last step is done.
        m->SendChar(QStringLiteral("00320"));
        ASSERT_TRUE(WaitFor([] { return frmOK::instance()->LblStato->text() == QStringLiteral("Download ok"); },
                            90000));
        // The expected rows are chosen for version 528. With another version the key list of the
        // test would be wrong for a reason that has nothing to do with the file.
        ASSERT_EQ(General::VersioneDSP, 528);
    }
    // Releases the link while the simulator is still alive, since sim is destroyed with the
    // fixture object after this method. The base TearDown comes last because the lines before it
    // still use m.
    void TearDown() override
    {
        m->RilasciaLinkAltaVelocita();
        m->IniziaOperazione(0);
        m->ProssimaVar = 0;
        frmOK::instance()->hide();
        Download::Reset();
        General::ResetDecoder();
        ParametriTest::TearDown();
    }
    // Owned by the fixture. The test also uses its list of requests to see whether loading a file
    // talks to the device.
    std::unique_ptr<SimActuator> sim;
};

// Goes from the device to the windows, to the file, to cleared windows and back to the windows.
// Each step is compared with the one before, so a key that is written but not read, or read into
// the wrong box, shows up at the end.
TEST_P(ParametriSim, TheFileHoldsEveryKeyInOrderAndLoadsBackIntoClearedWindows)
{
    const int tipo = GetParam();
    const QString path = Percorso(QStringLiteral("device.wxp"));
    ASSERT_TRUE(SalvaParametriWX(path));
    const QByteArray dati = LeggiFile(path);
    // The last line also ends with CR LF, so split gives one empty entry after it, which
    // removeLast drops. Without this check a real row could be dropped instead.
    ASSERT_TRUE(dati.endsWith("\r\n"));
    QStringList righe = QString::fromLatin1(dati).split(QStringLiteral("\r\n"));
    righe.removeLast();

    // The two lists grow together, so forme[i] is the form of chiaviAttese[i].
    QStringList chiaviAttese;
    QStringList forme;
    for (const Riga& r : kRighe)
        if (Scritta(r, tipo, 0, 528)) {
            chiaviAttese << QString::fromLatin1(r.key);
            forme << QString::fromLatin1(r.form);
        }
    QStringList chiavi;
    for (const QString& r : righe)
        chiavi << r.section(QStringLiteral(" = "), 0, 0);
    // Compares names, order and number at once. It has to be an ASSERT because the next loop uses
    // the index of a row in forme.
    ASSERT_EQ(chiavi, chiaviAttese);
    for (int i = 0; i < righe.size(); ++i) {
        // The 3 is the length of " = ". For "Kp2P = 2.5" the value starts at 4 + 3 = 7. Nothing is
        // trimmed, because the blanks belong to the form P.
        const QString valore = righe[i].mid(chiavi[i].size() + 3);
        EXPECT_TRUE(FormaAttesa(forme[i]).match(valore).hasMatch()) << righe[i].toStdString();
    }
    // Values the device gave, in the file's forms.
    EXPECT_TRUE(righe.contains(QStringLiteral("TipoAppli = %1").arg(tipo)));
    EXPECT_TRUE(righe.contains(QStringLiteral("MCom = 0  - RS232")));
    EXPECT_TRUE(righe.contains(QStringLiteral("SwDSP = ") + frmAbout::instance()->TSwDsp->text()));
    // A status that is not negative gets a blank where the minus sign would stand, so 5 gives
    // "Stato =  5 " with two blanks after the equals sign.
    EXPECT_TRUE(righe.contains(QStringLiteral("Stato = ") + (m->Stato < 0 ? QString() : QStringLiteral(" ")) +
                               QString::number(m->Stato) + QLatin1Char(' ')));
    EXPECT_TRUE(righe.contains(QStringLiteral("Kp2P = ") + FormatPunto(m->TKp2P->text(), QStringLiteral("0.0"))));
    // The form F1 also accepts an empty value, so only this line proves that the read-back filled
    // the box.
    EXPECT_FALSE(m->TKp2P->text().isEmpty());
    EXPECT_TRUE(righe.contains(QStringLiteral("PosErrMode = %1  - %2")
                                   .arg(General::PosErrMode)
                                   .arg(m->TxtPosErrMode->text())));
    // Saving the same windows twice gives the same file.
    const QString path2 = Percorso(QStringLiteral("again.wxp"));
    ASSERT_TRUE(SalvaParametriWX(path2));
    EXPECT_EQ(LeggiFile(path2), dati);

    // Loaded into cleared windows, every box shows its value again.
    const QMap<QString, QString> prima = Finestre();
    std::array<float, 21> curva{};
    for (int k = 0; k <= 20; ++k)
        curva[static_cast<size_t>(k)] = FrmTable::instance()->GetValPunto(k);
    // The comparison of all windows below leaves out the boxes of FrmAdvanced and FrmEVCfg, since
    // the file carries only part of them. The ones listed here are therefore kept and compared on
    // their own.
    FrmAdvanced* a = FrmAdvanced::instance();
    const std::vector<QLineEdit*> avanzate{a->TPartNumber, a->TConv4mA,   a->TConv20mA,    a->TCaliPress[0],
                                           a->TCaliPress[17], a->TTripDelay, a->TUsrGain, a->TDSPSParam[0],
                                           FrmEVCfg::instance()->TxtEvNumber};
    std::vector<QString> testiAvanzate;
    for (QLineEdit* b : avanzate)
        testiAvanzate.push_back(b->text());
    const int tipoSonda = a->CmbProbeType->currentIndex();
    const int32_t modo = General::PosErrMode;
    const int16_t stato = m->Stato;
    // Counted before the load, to be compared at the end.
    const size_t richieste = sim->requests().size();
    // The flag is up for the clearing only. It is down again before the load, so the check after
    // the load shows how the load itself leaves it.
    General::AggiornamentoInCorso = true;
    SvuotaFinestre();
    General::AggiornamentoInCorso = false;
    // The status is a plain member and not a box, so it is zeroed by hand. A status other than 0
    // can then only come back from the file.
    m->Stato = 0;
    ASSERT_TRUE(CaricaParametriWX(path));
    // A successful load sets the origin to 2. The test of refused files starts from 1 and expects
    // it to stay.
    EXPECT_EQ(General::OrigineDati, 2);
    EXPECT_FALSE(General::AggiornamentoInCorso);
    EXPECT_EQ(General::PosErrMode, modo);
    EXPECT_EQ(m->Stato, stato);
    const QMap<QString, QString> dopo = Finestre();
    // Not in the file: live values, the HART page, the date and time, the
    // fugitive-emission limits and the developer's boxes.
    static const QRegularExpression fuori(QStringLiteral(
        "^frmMain\\.(T(Pos|PosReq|PosPerc|mA|PI|PA|PB|TE|VI|ActErr|LastErr)|txt.*|CmbDynVar.*|CmbStatoServ|"
        "CmbUmGraph|CkT.*|CkDraw.*|CkAllinea|ChkStato.*|CckTuningMONO|TGasPerc|TFE.*|CkCutoffMode.*)$|"
        "^FrmAdvanced\\.|^FrmEVCfg\\."));
    for (auto it = prima.cbegin(); it != prima.cend(); ++it) {
        if (fuori.match(it.key()).hasMatch())
            continue;
        const QString& atteso = it.value();
        // A box missing from the second map gives an empty text here, so a value that got lost
        // fails the comparison instead of being skipped.
        const QString& letto = dopo.value(it.key());
        // Numbers are compared by value because the file may spell them differently: "2.50" in a
        // box can come back as "2.5".
        if (IsNumericText(atteso))
            EXPECT_DOUBLE_EQ(ValDouble(letto), ValDouble(atteso)) << it.key().toStdString();
        else
            EXPECT_EQ(letto, atteso) << it.key().toStdString();
    }
    // The advanced and SOV boxes that the file carries.
    for (size_t i = 0; i < avanzate.size(); ++i) {
        // Two empty boxes would compare as equal and prove nothing, so the box must have held
        // something before the clearing.
        EXPECT_FALSE(testiAvanzate[i].isEmpty()) << i;
        EXPECT_DOUBLE_EQ(ValDouble(avanzate[i]->text()), ValDouble(testiAvanzate[i])) << i;
    }
    EXPECT_EQ(a->CmbProbeType->currentIndex(), tipoSonda);
    // The points pass through decimal text in the file, hence a tolerance instead of an exact
    // comparison.
    for (int k = 0; k <= 19; ++k)
        EXPECT_NEAR(FrmTable::instance()->GetValPunto(k), curva[static_cast<size_t>(k)], 0.006) << k;
    // isVisibleTo tells whether the label would show if the dialog were open, so the dialog itself
    // need not be.
    EXPECT_TRUE(frmAbout::instance()->TSwDspFile->isVisibleTo(frmAbout::instance()));
    // Loading sends nothing to the device.
    Pump(300);
    // The events were pumped first, so that a request put off to the event loop would be counted
    // too.
    EXPECT_EQ(sim->requests().size(), richieste);
}

// The parameter is the system type: it goes into General::TipoAppli and selects the rows with
// condition 1 or 2.
INSTANTIATE_TEST_SUITE_P(Types, ParametriSim, ::testing::Values(1, 2));

// A hand-written file with LF line ends, read into the windows and written
// back in the writer's forms.
TEST_F(ParametriTest, AHandWrittenFileWithLineFeedsRoundTrips)
{
    // Sets a port so that the load takes the case of a port in use, on which the version checks
    // below depend.
    General::PortCom = 4;
    const QString path = Percorso(QStringLiteral("hand.wxp"));
    // The keys stand out of the writer's order, with Kp2P even before TipoAppli, so the reader
    // must not depend on their order. The decimal comma and the free texts after the list numbers
    // are meant to be accepted.
    ASSERT_TRUE(ScriviFile(path, "Kp2P = 2,50\n"
                                 "TipoAppli = 1\n"
                                 "SwYv = 3.1\n"
                                 "Stato = 5\n"
                                 "NumEV = 2\n"
                                 "Linguaggio = 1  - whatever\n"
                                 "PosErrMode = 2  - old text\n"
                                 "SoftLimInf = -3.25\n"
                                 "OpzDigitalOut2 = 70000\n"
                                 "CrvPoints1 = 0 10 20 30 40 50 60 70 80 90 100 \n"
                                 "SwDSP = 4.10\n"));
    const int32_t versione = General::VersioneDSP;
    ASSERT_TRUE(CaricaParametriWX(path));
    // The comma is read as the decimal point and the trailing zero goes: "2,50" becomes "2.5".
    EXPECT_EQ(m->TKp2P->text(), QStringLiteral("2.5"));
    EXPECT_EQ(m->Stato, 5);
    EXPECT_EQ(FrmEVCfg::instance()->TxtEvNumber->text(), QStringLiteral("2"));
    // The number before the dash selects the item. The text after it, here "whatever", is not
    // looked at.
    EXPECT_EQ(m->CmbLanguage->currentIndex(), 1);
    EXPECT_EQ(General::PosErrMode, 2);
    // The text of the mode must come from the program's own wording for mode 2 and not from the
    // file.
    EXPECT_NE(m->TxtPosErrMode->text(), QStringLiteral("old text"));
    EXPECT_FALSE(m->TxtPosErrMode->text().isEmpty());
    EXPECT_EQ(m->TSoftLimInf->text(), QStringLiteral("-3.25"));
    // 70000 does not fit in 16 bits, so this word needs a wider type on its whole way. Stato, by
    // contrast, is refused when it exceeds 16 bits.
    EXPECT_EQ(General::OpzDigitalOut[1], 70000);
    // The row has eleven numbers for the points 0 to 10, so the last one, 100, belongs to point
    // 10.
    EXPECT_FLOAT_EQ(FrmTable::instance()->GetValPunto(10), 100.0f);
    // With a port in use the file's versions only show in the Info dialog.
    EXPECT_EQ(General::VersioneDSP, versione);
    EXPECT_EQ(frmAbout::instance()->TSwDspFile->text(), QStringLiteral("file:4.10"));
    EXPECT_EQ(frmAbout::instance()->txtYVVersionFile->text(), QStringLiteral("file:3.1"));
    // A file of a few keys says once what it lacks.
    ASSERT_EQ(MsgBoxTest::Log().size(), 1u);
    EXPECT_TRUE(MsgBoxTest::Log()[0].text.startsWith(QStringLiteral("The file holds no value for ")))
        << MsgBoxTest::Log()[0].text.toStdString();

    const QString copia = Percorso(QStringLiteral("copy.wxp"));
    ASSERT_TRUE(SalvaParametriWX(copia));
    const QStringList righe = QString::fromLatin1(LeggiFile(copia)).split(QStringLiteral("\r\n"));
    for (const char* r : {"Kp2P = 2.5", "Stato =  5 ", "NumEV = 2", "SoftLimInf = -3.25", "OpzDigitalOut2 = 70000",
                          "CrvPoints1 = 0 10 20 30 40 50 60 70 80 90 100 ", "SwDSP = "})
        EXPECT_TRUE(righe.contains(QString::fromLatin1(r)) || QString::fromLatin1(r).endsWith(QLatin1String("= ")))
            << r;
    // The written text is the item's own text, so the "whatever" of the first file is gone from
    // the copy.
    EXPECT_TRUE(righe.contains(QStringLiteral("Linguaggio = 1  - ") + m->CmbLanguage->currentText()));
    // A list nothing selected is written as missing, never as its item 0.
    FrmAdvanced* a = FrmAdvanced::instance();
    ASSERT_EQ(a->CmbCalibType->currentIndex(), -1);
    EXPECT_TRUE(righe.contains(QStringLiteral("CalibType = -1  - ") + a->CmbCalibType->placeholderText()));
    // Saving must only read the windows, so the list is still without a selection afterwards.
    EXPECT_EQ(a->CmbCalibType->currentIndex(), -1);
    EXPECT_TRUE(righe.contains(QStringLiteral("PressLimInf = -999999")));

    // Loading the copy gives the same windows (an empty number box was
    // written as an empty value, which is no value: the box stays empty).
    const QMap<QString, QString> prima = Finestre();
    // Loaded over the windows as they are, without clearing them first: a second pass through the
    // file must change no box, not even an empty one.
    ASSERT_TRUE(CaricaParametriWX(copia));
    const QMap<QString, QString> dopo = Finestre();
    for (auto it = prima.cbegin(); it != prima.cend(); ++it)
        EXPECT_EQ(dopo.value(it.key()), it.value()) << it.key().toStdString();
}

// Files that must be refused leave the windows and the origin of their
// data as they were.
TEST_F(ParametriTest, HostileFilesAreRefusedAndTheShownDataStay)
{
    // A refusal names the file and says, for a line, which one and what is
    // wrong with it; the two notices of another system type stay as they
    // were.
    struct Caso {
        // Shown by SCOPED_TRACE when a check fails, as the loop runs the same lines for each case.
        const char* nome;
        QByteArray dati;
        const char* messaggio; // the whole text, or after "File <path> cannot be read: "
    };
    const Caso casi[] = {
        {"other type", "TipoAppli = 2\r\nSwYv = 1\r\nKp2P = 9\r\n", "File Not Compatible"},
        {"no type", "SwYv = 1\r\nKp2P = 9\r\n", "File Not Compatible"},
        {"misspelt key", "TipoAppli = 1\r\nSwYv = 1\r\nKp2p = 9\r\n",
         "line 3 \"Kp2p = 9\" is no parameter of this program."},
        {"key after a blank", "TipoAppli = 1\r\nSwYv = 1\r\n Kp2P = 9\r\n",
         "line 3 \" Kp2P = 9\" is no parameter of this program."},
        {"16-bit overflow", "TipoAppli = 1\r\nSwYv = 1\r\nStato = 40000\r\n",
         "line 3 \"Stato = 40000\": the value of Stato is out of its range."},
        {"32-bit overflow", "TipoAppli = 1\r\nSwYv = 1\r\nOpzDigitalOut1 = 9999999999\r\n",
         "line 3 \"OpzDigitalOut1 = 9999999999\": the value of OpzDigitalOut1 is out of its range."},
        {"binary", QByteArray("\x00\x01\xff\xfeTipoAppli = 1", 17),
         "line 1 \"??\xc3\xbf\xc3\xbeTipoAppli = 1\" is no parameter of this program."},
        {"LF in a CR file", "TipoAppli = 1\r\nKp2P = 9\nGarbage\r\n",
         "line 3 \"Garbage\" is no parameter of this program."},
        // Values that are no number where 0 is a valid value: a damaged file
        // never reaches the device as zeros.
        {"approach factor", "TipoAppli = 1\r\nSwYv = 1\r\nKp2P = abc\r\n",
         "line 3 \"Kp2P = abc\": the value of Kp2P is not a number."},
        {"stroke time", "TipoAppli = 1\r\nSecCorsaP = 1.2.3\r\n",
         "line 2 \"SecCorsaP = 1.2.3\": the value of SecCorsaP is not a number."},
        {"limit", "TipoAppli = 1\r\nSoftLimInf = 5 %\r\n",
         "line 2 \"SoftLimInf = 5 %\": the value of SoftLimInf is not a number."},
        {"status word", "TipoAppli = 1\r\nStato = x\r\n", "line 2 \"Stato = x\": the value of Stato is not a number."},
        {"mode", "TipoAppli = 1\r\nPosErrMode = two  - Alarm\r\n",
         "line 2 \"PosErrMode = two  - Alarm\": the value of PosErrMode is not a number."},
        {"list", "TipoAppli = 1\r\nLinguaggio = English\r\n",
         "line 2 \"Linguaggio = English\": the value of Linguaggio is not a number."},
        {"curve", "TipoAppli = 1\r\nCrvPoints1 = 0 10 x 30 40 50 60 70 80 90 100 \r\n",
         "line 2 \"CrvPoints1 = 0 10 x 30 40 50 60 70 80 90 100 \": the value of CrvPoints1 is not a number."},
        {"digital output word", "TipoAppli = 1\r\nOpzDigitalOut1 = none\r\n",
         "line 2 \"OpzDigitalOut1 = none\": the value of OpzDigitalOut1 is not a number."},
        {"empty file", "", "it holds no parameter."},
        {"blank lines only", "\r\n\r\n", "it holds no parameter."},
        {"cut inside a key", "TipoAppli = 1\r\nSwYv = 1\r\nKp2", "line 3 \"Kp2\" is no parameter of this program."},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        MsgBoxTest::Clear();
        // The origin, the box and the mode get values that none of the files holds, so a load that
        // got part of the way would be seen.
        General::OrigineDati = 1;
        m->TKp2P->setText(QStringLiteral("7.5"));
        General::PosErrMode = 3;
        const QString path = Percorso(QStringLiteral("bad.wxp"));
        ASSERT_TRUE(ScriviFile(path, c.dati));
        const QMap<QString, QString> prima = Finestre();
        EXPECT_FALSE(CaricaParametriWX(path));
        EXPECT_EQ(Finestre(), prima);
        EXPECT_EQ(General::OrigineDati, 1);
        EXPECT_EQ(General::PosErrMode, 3);
        EXPECT_FALSE(General::AggiornamentoInCorso);
        // constLast needs a list that is not empty, so a missing message has to stop the test
        // here.
        ASSERT_FALSE(TestiMostrati().isEmpty());
        const QString atteso = QString::fromUtf8(c.messaggio);
        // Only the last message counts, so a notice may come before it. "File Not Compatible" is
        // compared as it stands; the other texts get the path in front, as in "File <path> cannot
        // be read: it holds no parameter."
        EXPECT_EQ(TestiMostrati().constLast(),
                  atteso.startsWith(QLatin1String("File ")) ? atteso
                                                            : QStringLiteral("File ") + path
                                                                  + QStringLiteral(" cannot be read: ") + atteso);
    }
    // A file that does not exist.
    MsgBoxTest::Clear();
    const QString manca = Percorso(QStringLiteral("none.wxp"));
    EXPECT_FALSE(CaricaParametriWX(manca));
    // Exactly one message is expected. Only its beginning is compared, up to the place where the
    // reason follows.
    ASSERT_EQ(TestiMostrati().size(), 1);
    EXPECT_TRUE(TestiMostrati()[0].startsWith(QStringLiteral("File ") + manca + QStringLiteral(" cannot be read: ")))
        << TestiMostrati()[0].toStdString();
    // The value set in the last case of the loop, which a file that cannot be opened must not
    // touch either.
    EXPECT_EQ(m->TKp2P->text(), QStringLiteral("7.5"));

    // An empty value after a number key is how the program writes a box
    // that holds no number: it is no value, like a key the file lacks; the
    // box stays empty and an upload leaves it out. A key that stands twice
    // takes its later line, empty or not.
    struct Vuoto {
        const char* nome;
        QByteArray dati;
        QString kp;      // the box afterwards
        bool kpManca;    // counted with what the file lacks
    };
    // Each file has the SwYv key, so the notice of an unknown program version does not come and
    // only one message is left to count.
    const Vuoto vuoti[] = {
        {"empty", "TipoAppli = 1\r\nSwYv = 1\r\nKp2P = \r\nStato = \r\n", QString(), true},
        {"blanks", "TipoAppli = 1\r\nSwYv = 1\r\nKp2P =    \r\n", QString(), true},
        {"a value, then empty", "TipoAppli = 1\r\nSwYv = 1\r\nKp2P = 4.5\r\nKp2P = \r\n", QString(), true},
        {"empty, then a value", "TipoAppli = 1\r\nSwYv = 1\r\nKp2P = \r\nKp2P = 4.5\r\n",
         QStringLiteral("4.5"), false},
    };
    for (const Vuoto& v : vuoti) {
        SCOPED_TRACE(v.nome);
        MsgBoxTest::Clear();
        // An old value in the box shows that an empty value clears it: keeping 7.5 would pass off
        // old data as the file's.
        m->TKp2P->setText(QStringLiteral("7.5"));
        const QString vuoto = Percorso(QStringLiteral("empty-value.wxp"));
        ASSERT_TRUE(ScriviFile(vuoto, v.dati));
        EXPECT_TRUE(CaricaParametriWX(vuoto));
        EXPECT_EQ(m->TKp2P->text(), v.kp);
        // Only the word of what the file lacks.
        ASSERT_EQ(TestiMostrati().size(), 1) << TestiMostrati().join(" | ").toStdString();
        EXPECT_TRUE(TestiMostrati()[0].startsWith(QStringLiteral("The file holds no value for ")));
        EXPECT_EQ(ParametriWX::ChiaviMancanti().contains(QStringLiteral("Kp2P")), v.kpManca);
        // The same lack must be known by key and by control. The two lists have to agree, or a box
        // could be missing in one and present in the other.
        EXPECT_EQ(ParametriWX::ControlliMancanti().contains(m->TKp2P), v.kpManca);
        // None of the four files has Kp2N, so it counts as missing in each case, whatever happens
        // to Kp2P.
        EXPECT_TRUE(ParametriWX::ChiaviMancanti().contains(QStringLiteral("Kp2N")));
    }
}

// Without SwYv the load goes on, but the notice of the version comes first and the one about
// missing values second.
TEST_F(ParametriTest, AFileWithoutProgramVersionIsLoadedAfterANotice)
{
    const QString path = Percorso(QStringLiteral("nover.wxp"));
    ASSERT_TRUE(ScriviFile(path, "TipoAppli = 1\r\nKp2P = \r\nFeedBackEV = 2\r\nOpzDigitalOut1 = \r\n"));
    // A value other than 0, so that the 0 checked at the end can only come from the load.
    General::OpzDigitalOut[0] = 5;
    ASSERT_TRUE(CaricaParametriWX(path));
    ASSERT_EQ(TestiMostrati().size(), 2) << TestiMostrati().join(" | ").toStdString();
    EXPECT_EQ(TestiMostrati()[0], QStringLiteral("YV File Version Unknown"));
    EXPECT_TRUE(TestiMostrati()[1].startsWith(QStringLiteral("The file holds no value for ")));
    EXPECT_TRUE(m->TKp2P->text().isEmpty()) << "an empty value is no value";
    // The 2 that the writer gives a greyed box is read back as a box without a tick, not as a
    // greyed one.
    EXPECT_EQ(FrmAdvanced::instance()->CkFeedBackEV->checkState(), Qt::Unchecked);
    EXPECT_EQ(General::OpzDigitalOut[0], 0); // empty: left as the clearing left it
}

TEST_F(ParametriTest, AWriteThatFailsLeavesTheOldFileWholeAndNamesIt)
{
    const QString path = Percorso(QStringLiteral("keep.wxp"));
    ASSERT_TRUE(ScriviFile(path, "old contents\r\n"));
    // The target's folder refuses the new file: a folder stands where the
    // temporary file and the target would be written.
    const QString cartella = Percorso(QStringLiteral("sub.wxp"));
    // A folder with the target's own name makes the save fail, and the check after it makes sure
    // that the folder is still there.
    ASSERT_TRUE(QDir().mkpath(cartella));
    EXPECT_FALSE(SalvaParametriWX(cartella));
    ASSERT_EQ(TestiMostrati().size(), 1);
    EXPECT_TRUE(TestiMostrati().constFirst().contains(cartella));
    EXPECT_TRUE(QFileInfo(cartella).isDir());
    // A folder that does not exist.
    MsgBoxTest::Clear();
    // Here the parent folder is missing, so no file can be created at all. The message must name
    // the full path that was asked for.
    const QString assente = Percorso(QStringLiteral("missing/x.wxp"));
    EXPECT_FALSE(SalvaParametriWX(assente));
    EXPECT_TRUE(TestiMostrati().constFirst().contains(assente));
    EXPECT_EQ(LeggiFile(path), QByteArray("old contents\r\n"));
    // QDir::Files leaves out the folder sub.wxp, so the list must hold keep.wxp alone. A temporary
    // file left behind by a failed save would appear here.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("keep.wxp")});
}

// The version is set to 420, the last one for which the condition u420 still writes the row.
TEST_F(ParametriTest, SovFeedbackIsWrittenAsItsValueNeverAsACheckState)
{
    // Ticked 1, clear 0; greyed (a snapshot's 2) keeps the 2 the file
    // format gives a greyed box.
    General::VersioneDSP = 420;
    auto* box = FrmAdvanced::instance()->CkFeedBackEV;
    // The line ends on both sides tie the match to a whole row, so that "FeedBackEV = 1" is not
    // found at the start of a longer value.
    const struct {
        Qt::CheckState state;
        const char* line;
    } cases[] = {{Qt::Checked, "\r\nFeedBackEV = 1\r\n"},
                 {Qt::Unchecked, "\r\nFeedBackEV = 0\r\n"},
                 {Qt::PartiallyChecked, "\r\nFeedBackEV = 2\r\n"}};
    for (const auto& c : cases) {
        box->setCheckState(c.state);
        // Qt numbers the states 0 for clear, 1 for greyed and 2 for ticked, while the file has 0,
        // 2 and 1. Writing the raw state would swap greyed and ticked.
        const QString path = Percorso(QStringLiteral("sov%1.wxp").arg(int(c.state)));
        ASSERT_TRUE(SalvaParametriWX(path));
        EXPECT_TRUE(QString::fromLatin1(LeggiFile(path)).contains(QLatin1String(c.line))) << c.line;
    }
    // Setting the greyed state switched the box to three states. It belongs to a shared window, so
    // both settings are put back for the tests that follow.
    box->setTristate(false);
    box->setChecked(false);
}

// Version 420 would be enough for IntegralF and FrictionErrMode, so only the link keeps them out.
// SignErrTime and PressErrTime are missing because of the version, and FeedBackEV stays because
// its condition does not ask for the link.
TEST_F(ParametriTest, OverHartTheLinkOnlyRowsAreLeftOut)
{
    General::MCom = 1;
    General::VersioneDSP = 420;
    const QString path = Percorso(QStringLiteral("hart.wxp"));
    ASSERT_TRUE(SalvaParametriWX(path));
    const QString testo = QString::fromLatin1(LeggiFile(path));
    EXPECT_TRUE(testo.contains(QStringLiteral("\r\nMCom = 1  - Hart\r\n")));
    EXPECT_TRUE(testo.contains(QStringLiteral("\r\nFeedBackEV = ")));
    for (const char* k : {"ConvOut1.TrgP1 = ", "IntegralF = ", "FrictionErrMode = ", "TNCampFilter = ",
                          "SignErrTime = ", "PressErrTime = "})
        EXPECT_FALSE(testo.contains(QString::fromLatin1(k))) << k;
}

} // namespace
