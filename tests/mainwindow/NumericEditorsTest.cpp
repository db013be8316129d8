// The main window's numeric parameter editors: the settings each box gives
// the edit dialog, its checks, what goes to the simulated actuator on each
// link, and that a box shows a new value only once the device has it.
#include "ClosingRead.h"
#include "HartSupport.h"
#include "SimActuator.h"
#include "SimConfig.h"
#include "SimHart.h"
#include "ModalSupport.h"
#include "TestSupport.h"
#include "chart/FrmGraf.h"
#include "chart/clsGraph.h"
#include "platform/ChartPicture.h"
#include "common/Conversions.h"
#include "common/General.h"
#include "common/Messages.h"
#include "device/DisplayFormat.h"
#include "device/UploadVars.h"
#include "link/SerialWrapper.h"
#include "link/clsComDSP.h"
#include "link/clsPacket.h"
#include "mainwindow/EditorTable.h"
#include "mainwindow/FrmSendPar.h"
#include "mainwindow/frmMain.h"

#include <QLocale>
#include <QTest>
#include <cstring>
#include <gtest/gtest.h>

namespace {

// Both fixtures work on this one shared window, so whatever a test leaves in its boxes, lists and
// ticks is still there for the next one; StatoCompleto puts them back before each test.
frmMain* W()
{
    return frmMain::instance();
}

// Items are added only to an empty list, so repeated calls don't pile up duplicates and a list
// that already has entries keeps them. The index is set in either case; -1 leaves the list without
// a choice.
void Riempi(QComboBox* c, const QStringList& items, int index)
{
    if (c->count() == 0)
        c->addItems(items);
    c->setCurrentIndex(index);
}

// A state in which every editor has what it needs: numbers in every box,
// known modes, a choice in every list.
void StatoCompleto()
{
    frmMain* m = W();
    // The flag stays up while the program itself fills the boxes and lists, and comes down only
    // after the last of them. Testo and the HART tests put the same bracket around their own
    // changes.
    General::AggiornamentoInCorso = true;
    // Every box holds a value the device takes: a HART group write carries
    // the boxes of the group it does not edit as they stand.
    for (QLineEdit* b : EditorTable::Caselle(m))
        b->setText(QStringLiteral("1"));
    // The two ends limit each other, so these figures decide what the range editors offer: with 4
    // and 20 the low end may go up to 19 and the high end starts at 5.
    m->TInpRangeL->setText(QStringLiteral("4"));
    // From here on the boxes need values of their own, because the 1 written by the loop is
    // outside their ranges: the high limit starts at 50, the maximum power at 30, the upper signal
    // limit at 15, the signal time at 5 and the pressure time at 250.
    m->TInpRangeH->setText(QStringLiteral("20"));
    m->TSoftLimSup->setText(QStringLiteral("80"));
    m->TPowerLimSup->setText(QStringLiteral("40"));
    m->TSerrLimSup->setText(QStringLiteral("25"));
    m->TSerrTime->setText(QStringLiteral("20"));
    m->TPressErrTime->setText(QStringLiteral("500"));
    Riempi(m->CmbSistemaMisura, {"Metric", "Imperial"}, 0);
    for (QComboBox* c : {m->CmbPowerErrEndMode, m->CmbPressErrEndMode, m->CmbSignErrEndMode})
        Riempi(c, {"Auto", "Wait Ack", "Wait No Err"}, 0);
    // The trips count from 1 to 4, and so do the arrays that belong to them; element 0 is not used
    // here.
    for (int i = 1; i <= 4; ++i)
        Riempi(m->CmbTripEndMode[static_cast<size_t>(i)], {"Auto", "Wait Ack", "Wait No Err"}, 0);
    for (QComboBox* c : m->CmbOpzLim)
        Riempi(c, {"Off", "Limit", "Cut Off", "Soft Cut Off"}, 0);
    m->CckTuningMONO->setChecked(false);
    General::AggiornamentoInCorso = false;
    // A mode of 1 counts as known. The tests put -1 in its place to make a mode unknown, which
    // forces a read before a group write over HART.
    General::PosErrMode = General::PowerErrMode = General::SignErrMode = General::PressLimMode = 1;
    for (int i = 1; i <= 4; ++i)
        General::TripsMode[static_cast<size_t>(i)] = 1;
}

// What the dialog held when it opened, and what it showed after a Send.
struct Aperto {
    // Stays false when EditaParametro opens no dialog, which is how a test recognises a box
    // without an editor on the current link.
    bool aperto = false;
    // After several refusals errore holds the last message only. erroreIniziale is the message
    // already visible when the dialog opened, and is empty if the label was hidden.
    QString nome, formato, errore, erroreIniziale;
    double inf = 0, sup = 0, fatMolt = 0, fatSlider = 0;
    // var2 is 0 when the value goes to one variable only; in MONO mode it names the Stem In
    // variable that gets the same value.
    int32_t var = 0, var2 = 0;
    int hartCmd = 0, hartPar = 0;
    // -1 means that Send passed, 0 that nothing was accepted. On the high-speed link -1 does not
    // yet mean that the device has the value: the write can still be dropped.
    int ok = 0;
};

// Opens the editor of `box`, types each text in turn and presses Send
// after each, until one passes; then the user's part ends (a refused last
// value is cancelled).
Aperto Edita(QLineEdit* box, const QStringList& testi)
{
    Aperto a;
    // The answering user has to be in place before EditaParametro opens the dialog. The settings
    // are copied out while the dialog is open, since it is a shared instance that the next editor
    // fills anew; the result goes into the local by reference.
    UtenteModale utente(Risponde<FrmSendPar>([&a, testi](FrmSendPar& d) {
        a.aperto = true;
        a.nome = d.LbNomePar->text();
        a.formato = d.FormatStr;
        a.inf = d.LimInf;
        a.sup = d.LimSup;
        a.fatMolt = d.FatMolt;
        a.fatSlider = d.FatSlider;
        a.var = d.lNumPar;
        a.var2 = d.lNumPar2;
        a.hartCmd = d.HARTsetcmd;
        a.hartPar = d.HARTparcmd;
        // A hidden label can still hold an old text, so the text counts only if the label would be
        // seen within the dialog.
        a.erroreIniziale = d.LbErr->isVisibleTo(&d) ? d.LbErr->text() : QString();
        for (const QString& t : testi) {
            d.TParGen->setText(t);
            d.CmdInvia->click();
            // An accepted value ends the user's part at once. Going on would type the remaining
            // texts and press Cancel on a dialog that is already done.
            if (d.Ok == -1)
                return;
            a.errore = d.LbErr->text();
        }
        d.CmdAnnulla->click();
    }));
    W()->EditaParametro(box);
    // Ok is read from the shared dialog once EditaParametro has returned. Where no dialog may have
    // opened, test aperto first, because ok then says nothing about this call.
    a.ok = FrmSendPar::instance()->Ok;
    return a;
}

// Builds the refusal text the dialog is expected to show, putting both limits through
// DisplayFormat::Plain so that the tests need not spell out how a number is written.
QString Limiti(double inf, double sup)
{
    return QStringLiteral("Value out of range ") + DisplayFormat::Plain(inf) + QLatin1Char(' ') +
           DisplayFormat::Plain(sup);
}

// ---------------------------------------------------------------------------
// Settings by rule (no link needed)
// ---------------------------------------------------------------------------

class EditorRules : public ::testing::Test {
protected:
    void SetUp() override
    {
        // With the C locale as default, the reading and writing of numbers does not depend on the
        // settings of the machine that runs the tests.
        QLocale::setDefault(QLocale::c());
        General::Reset();
        // Comes after the reset because it writes modes into General that have to survive until
        // the test body.
        StatoCompleto();
    }
    void TearDown() override { General::Reset(); }

    static EditorTable::Impostazioni Per(QLineEdit* box)
    {
        auto e = EditorTable::Per(box);
        // A missing entry is recorded as a failure but does not stop the test; the default
        // settings returned below keep the empty optional from being dereferenced.
        EXPECT_TRUE(e.has_value());
        return e.value_or(EditorTable::Impostazioni{});
    }
    static void Testo(QLineEdit* b, const char* t)
    {
        General::AggiornamentoInCorso = true;
        b->setText(QString::fromLatin1(t));
        General::AggiornamentoInCorso = false;
    }
    frmMain* m = W();
};

// The two ends must stay at least 1 apart. A low end of 4 lets the high end start at 5, and a high
// end of 2.50 lets the low end go up to 1.5.
TEST_F(EditorRules, InputRangeIsLimitedByItsOtherEndReadEitherWay)
{
    struct Caso {
        const char* altro;
        bool alto; // editing the high end
        double inf, sup;
        const char* suggerimento;
    };
    // An empty low end counts as 0, so the high end starts at 1, while an empty high end leaves
    // the low end its plain 0 to 10. The hint that points to the other box appears where little
    // room is left: at widths of 0 and 1.5, but no longer at 2.
    const Caso casi[] = {
        {"4.00", true, 5, 30, ""},   {"", true, 1, 30, ""},
        {"4,00", true, 5, 30, ""},   {"29", true, 30, 30, "See Input Range L"},
        {"2.50", false, 0, 1.5, "See Input Range H"}, {"2,50", false, 0, 1.5, "See Input Range H"},
        {"3", false, 0, 2, ""},      {"", false, 0, 10, ""},
        {"1,250.5", false, 0, 10, ""}, // not a number: the plain limits
    };
    for (const Caso& c : casi) {
        // The opposite end is written before the settings are asked for, because they are worked
        // out from the text that box holds at that moment.
        Testo(c.alto ? m->TInpRangeL : m->TInpRangeH, c.altro);
        const auto e = Per(c.alto ? m->TInpRangeH : m->TInpRangeL);
        EXPECT_DOUBLE_EQ(e.limInf, c.inf) << c.altro;
        EXPECT_DOUBLE_EQ(e.limSup, c.sup) << c.altro;
        EXPECT_EQ(e.suggerimento, QString::fromLatin1(c.suggerimento)) << c.altro;
    }
}

TEST_F(EditorRules, TripTargetFollowsTheTripMode)
{
    // Mode 11 is the pre-open trip: its target is a distance from Cut Off, so it ends at 50
    // instead of 100 and the name says so. The variable is 75 plus the trip number and the HART
    // parameter 20 plus it, here 78 and 23.
    General::TripsMode[3] = 11;
    auto e = Per(m->TPosTrip[3]);
    EXPECT_EQ(e.nome, QStringLiteral("Temporary  Target  Position (delta% from Cut Off)\rfor Trip 3 configured as "
                                     "'pre-open'"));
    EXPECT_DOUBLE_EQ(e.limSup, 50);
    EXPECT_EQ(e.numPar, 78);
    EXPECT_EQ(e.hartCmd, 243);
    EXPECT_EQ(e.hartPar, 23);
    // An unknown mode still gives a usable editor: it is worded as 'Spool' and has the full range
    // up to 100.
    General::TripsMode[1] = -1;
    e = Per(m->TPosTrip[1]);
    EXPECT_EQ(e.nome, QStringLiteral("Target  Position  for  Trip 1\r configured as 'Spool'"));
    EXPECT_DOUBLE_EQ(e.limSup, 100);
    EXPECT_EQ(e.numPar, 76);
    EXPECT_EQ(e.hartPar, 21);
}

TEST_F(EditorRules, PositionTimesFollowTheFirmware)
{
    // Up to this firmware the position times are whole seconds in variables 87 and 107, so the
    // factor is 1 and no decimals are shown.
    General::VersioneDSP = 527;
    auto e = Per(m->TPosErrTime);
    EXPECT_EQ(e.numPar, 87);
    EXPECT_DOUBLE_EQ(e.fatMolt, 1);
    EXPECT_EQ(e.formato, QStringLiteral("0"));
    EXPECT_EQ(Per(m->TPosWarnTime).numPar, 107);
    // From 528 on the times lie in variables 196 and 197 in tenths of a second, hence the factor
    // 10 and one decimal. The limit of 50 remains in seconds for both firmwares.
    General::VersioneDSP = 528;
    e = Per(m->TPosErrTime);
    EXPECT_EQ(e.numPar, 196);
    EXPECT_DOUBLE_EQ(e.fatMolt, 10);
    EXPECT_DOUBLE_EQ(e.fatSlider, 10);
    EXPECT_EQ(e.formato, QStringLiteral("0.0"));
    EXPECT_EQ(Per(m->TPosWarnTime).numPar, 197);
    EXPECT_DOUBLE_EQ(e.limSup, 50);
}

TEST_F(EditorRules, PressureLimitStaysWithinWhatTheUploadAccepts)
{
    struct Caso {
        int tipo, unita;
        double sup, fatMolt, fatSlider;
        const char* formato;
    };
    // The psi limits are the bar limits rounded down to a whole psi: 10 bar is 145.04 psi and
    // becomes 145, 400 bar is 5801.5 psi and becomes 5801. A unit of -1, no choice made, is
    // treated as metric.
    const Caso casi[] = {
        {1, 0, 10, 100, 10, "0.0"}, {1, -1, 10, 100, 10, "0.0"}, {1, 1, 145, 100, 1, "0"},
        {2, 0, 400, 10, 1, "0"},    {2, 1, 5801, 10, 1, "0"},
    };
    for (const Caso& c : casi) {
        General::TipoAppli = static_cast<int16_t>(c.tipo);
        // The pressure factor has to match the application type: 100 steps per bar for type 1 and
        // 10 for type 2. It is set by hand here because no device supplies it.
        General::FattorePressione = c.tipo == 1 ? 100 : 10;
        m->CmbSistemaMisura->setCurrentIndex(c.unita);
        const auto e = Per(m->TPressLimInf);
        EXPECT_DOUBLE_EQ(e.limInf, 0);
        EXPECT_DOUBLE_EQ(e.limSup, c.sup) << c.tipo << " " << c.unita;
        EXPECT_DOUBLE_EQ(e.fatMolt, c.fatMolt);
        EXPECT_DOUBLE_EQ(e.fatSlider, c.fatSlider);
        EXPECT_EQ(e.formato, QString::fromLatin1(c.formato));
        // The highest value offered, in bar, passes the upload's check.
        const double bar = c.unita == 1 ? e.limSup * 0.06894757 : e.limSup;
        EXPECT_LE(bar, EditorTable::LimitePressioneBar());
        // One psi is about 0.069 bar, so rounding down to a whole psi can lose no more than that.
        // A larger gap would mean that the editor withholds values the upload accepts.
        EXPECT_GT(bar, EditorTable::LimitePressioneBar() - 0.07);
    }
    // The position tolerances accept what the upload accepts too.
    EXPECT_DOUBLE_EQ(Per(m->TPosErrToll).limInf, 0);
    EXPECT_DOUBLE_EQ(Per(m->TPosWarnToll).limInf, 0);
}

TEST_F(EditorRules, MonoAddsTheStemInVariable)
{
    // With MONO ticked, a Stem Out box also names the Stem In variable of its pair: 54 for the
    // gain, 152 for the stroke time, 150 for the approach factor. The Stem In box itself and the
    // dead band have no second variable.
    m->CckTuningMONO->setChecked(true);
    EXPECT_EQ(Per(m->TKp2P).numPar2, 54);
    EXPECT_EQ(Per(m->TSecCorsaP).numPar2, 152);
    EXPECT_EQ(Per(m->TFattVP).numPar2, 150);
    EXPECT_EQ(Per(m->TKp2N).numPar2, 0);
    EXPECT_EQ(Per(m->TBandaMorta).numPar2, 0);
    m->CckTuningMONO->setChecked(false);
    // The tick is looked at each time the settings are asked for, so clearing it takes effect with
    // the next editor opened.
    EXPECT_EQ(Per(m->TKp2P).numPar2, 0);
    // The fugitive-emission limits have no editor.
    EXPECT_FALSE(EditorTable::Per(m->TFEErrLim).has_value());
    EXPECT_FALSE(EditorTable::Per(m->TPos).has_value());
}

// ---------------------------------------------------------------------------
// High-speed link
// ---------------------------------------------------------------------------

class EditorsHighSpeed : public ::testing::Test {
protected:
    // The HART fixture uses a different port number, which keeps the two simulated devices apart.
    static constexpr int kPort = 81;

    // The order matters: General is reset before the port, type and firmware are set, and the
    // simulator is loaded and running before the window opens its link. StatoCompleto follows
    // last, so that nothing done while connecting changes the boxes afterwards.
    void SetUp() override
    {
        QLocale::setDefault(QLocale::c());
        General::Reset();
        MsgBoxTest::Enable();
        MsgBoxTest::Clear();
        // An empty handler takes the place of the program's own ending, so a request to terminate
        // does not end the whole test run.
        SetTerminaProgrammaHandler([](int) {});
        LoadConfigVariables(sim);
        sim.setLiveMotion(false);
        ASSERT_TRUE(sim.start());
        General::MCom = 0;
        General::PortCom = kPort;
        General::TipoAppli = 1;
        General::VersioneDSP = 527;
        w->CreaCodaAltaVelocita();
        w->InizializzaSeriale();
        ASSERT_EQ(General::StatoPorta, 0);
        StatoCompleto();
    }

    // The link is released before General is reset, and the MONO tick is cleared because the
    // window lives on after the test.
    void TearDown() override
    {
        w->RilasciaLinkAltaVelocita();
        w->IniziaOperazione(0);
        w->CckTuningMONO->setChecked(false);
        SetTerminaProgrammaHandler(nullptr);
        MsgBoxTest::Clear();
        MsgBoxTest::Enable(false);
        General::Reset();
    }

    // True only when a link exists, nothing is queued and no variable is under way. The waits
    // combine it with a request count, because the simulator logs a request before the program has
    // dealt with the reply.
    bool Quieto() const
    {
        return w->m_ComDSP && w->m_ComDSP->Attese() == 0 && w->m_ComDSP->VariabileInVolo() == 0;
    }

    // The writes the device received, as request texts.
    QStringList Scritture() const
    {
        // A request is four hex digits for the variable, then 1 for a write or 0 for a read, then
        // the data of a write. 0045102EE writes 0x2EE, which is 750, to variable 69: a dead band
        // of 7.5 in hundredths.
        QStringList r;
        for (const QByteArray& q : sim.requests())
            if (q.size() > 5 && q.at(4) == '1')
                r << QString::fromLatin1(q);
        return r;
    }

    frmMain* w = W();
    SimActuator sim{kPort, 1};
};

TEST_F(EditorsHighSpeed, EveryEditorRefusesOutOfRangeThenWritesReadsBackAndShows)
{
    struct Riga {
        QLineEdit* box;
        const char* nome;
        double inf, sup, fatMolt, fatSlider;
        const char* formato;
        int var, hartCmd, hartPar;
        const char* fuori; // refused
        const char* valore; // accepted
        const char* richiesta;
    };
    frmMain* m = w;
    // Row four of the trips below expects the pre-open wording and the limit of 50, so the mode
    // must be set before that editor opens.
    General::TripsMode[4] = 11;
    // A device that has every variable these editors write: the
    // pressure-fail time (195) came with firmware 5.28, which keeps the
    // position times in whole seconds (87, 107) as well.
    sim.setWord(118, 528);
    // The expected request is the accepted value times fatMolt, in hex. For the first row 12,5
    // times 100 is 1250, or 04E2, and variable 57 is 0039, which gives 0039104E2. Decimal commas
    // and points are mixed on purpose, since both must be read alike.
    const Riga righe[] = {
        {m->TSoftLimInf, "Low Limit", 0, 50, 100, 10, "0.0", 57, 246, 1, "50.5", "12,5", "0039104E2"},
        {m->TSoftLimSup, "High Limit", 50, 100, 100, 10, "0.0", 56, 246, 2, "49", "90", "003812328"},
        {m->TKp2N, "Kp S.In", 0.1, 100, 10, 10, "0.0", 54, 181, 1, "0.05", "3.5", "003610023"},
        {m->TKp2P, "Kp S.Out", 0.1, 100, 10, 10, "0.0", 53, 182, 1, "100.1", "4", "003510028"},
        {m->TSecCorsaN, "Stroke Time In (sec)", 0, 3000, 10, 10, "0.0", 152, 250, 2, "-1", "20.5", "0098100CD"},
        {m->TSecCorsaP, "Stroke Time Out (sec)", 0, 3000, 10, 10, "0.0", 151, 250, 1, "3001", "30", "00971012C"},
        {m->TFattVN, "Approach Factor Stem In (0-100)", 0, 100, 1, 1, "0", 150, 251, 2, "101", "40", "009610028"},
        {m->TFattVP, "Approach Factor Stem Out (0-100)", 0, 100, 1, 1, "0", 149, 251, 1, "-0.5", "60",
         "00951003C"},
        {m->TBandaMorta, "Dead Band", 0.05, 20, 100, 20, "0.00", 69, 233, 1, "0.04", "1,5", "004510096"},
        {m->TPosTrip[1], "Target  Position  for  Trip 1\r configured as 'Spool'", 0, 100, 100, 10, "0.0", 76, 243,
         21, "100.5", "25", "004C109C4"},
        {m->TPosTrip[4], "Temporary  Target  Position (delta% from Cut Off)\rfor Trip 4 configured as 'pre-open'",
         0, 50, 100, 10, "0.0", 79, 243, 24, "60", "10", "004F103E8"},
        {m->TSogliaRall, "Slow Down Band", 0, 100, 100, 1, "0", 265, -1, 0, "101", "5", "0109101F4"},
        {m->TSogliaRallCF, "Slow Down Band", 0, 100, 100, 1, "0", 266, -1, 0, "101", "7", "010A102BC"},
        {m->TFattIntegrale, "Integral Factor", 0, 1000, 1, 1, "0", 262, -1, 0, "1001", "300", "01061012C"},
        {m->TTargetFECTInf, "Temporary target", 0, 100, 100, 10, "0.0", 269, -1, 0, "101", "2.5", "010D100FA"},
        {m->TTargetFECTSup, "Temporary target", 0, 100, 100, 10, "0.0", 270, -1, 0, "101", "97.5", "010E12616"},
        {m->TInpRangeL, "Input Range Low", 0, 19, 1000, 10, "0.0", 99, 248, 1, "19.5", "4,5", "006311194"},
        {m->TInpRangeH, "Input Range Hi", 5, 30, 1000, 10, "0.0", 100, 248, 2, "4.9", "20", "006414E20"},
        {m->TLCDContrast, "LCD Contrast", 1, 100, 1, 1, "0", 98, 229, 1, "0", "50", "006210032"},
        {m->TSDPreTrTime, "Pre Trigger Time", 0, 20, 100, 10, "0.0", 187, -1, 0, "21", "8", "00BB10320"},
        {m->TSDLTime, "Log Time", 0, 1440, 1, 1, "0", 186, -1, 0, "1441", "60", "00BA1003C"},
        {m->TPosWarnToll, "Warning Position Tolerance", 0, 100, 100, 10, "0.0", 106, 239, 4, "101", "0.5",
         "006A10032"},
        {m->TPosWarnTime, "Warning Position Time (sec)", 0, 50, 1, 1, "0", 107, 239, 5, "51", "7", "006B10007"},
        {m->TPosErrToll, "Error Position Tolerance", 0, 100, 100, 10, "0.0", 86, 239, 2, "-1", "30", "005610BB8"},
        {m->TPosErrTime, "Error Position Time (sec)", 0, 50, 1, 1, "0", 87, 239, 3, "50.5", "12", "00571000C"},
        {m->TPressLimInf, "Pressure Lower Limit", 0, 10, 100, 10, "0.0", 89, 242, 2, "10.5", "6,5", "00591028A"},
        {m->TPressErrTime, "Pressure Error Time (ms)", 250, 5000, 1, 1, "0", 195, 242, 3, "249", "1000",
         "00C3103E8"},
        {m->TPowerLimInf, "Power Limit (min)", 0, 50, 100, 10, "0.0", 88, 240, 2, "51", "20", "0058107D0"},
        {m->TPowerLimSup, "Power Limit (max)", 30, 100, 100, 10, "0.0", 252, 240, 3, "29", "45", "00FC11194"},
        {m->TSerrLimInf, "Signal Error Limit (min)", 0, 10, 1000, 10, "0.0", 82, 241, 2, "11", "3.6", "005210E10"},
        {m->TSerrLimSup, "Signal Error Limit (max)", 15, 30, 1000, 10, "0.0", 83, 241, 3, "14", "20,8",
         "005315140"},
        {m->TSerrPos, "Signal Error Actuator Position", 0, 100, 100, 10, "0.0", 84, 241, 4, "101", "50",
         "005411388"},
        {m->TSerrTime, "Signal Error Time (ms)", 5, 100, 1, 1, "0", 194, 241, 5, "4", "10", "00C21000A"},
    };
    for (const Riga& r : righe) {
        SCOPED_TRACE(r.nome);
        General::AggiornamentoInCorso = true;
        // Put back for each row because the range rows change these boxes. The 4,5 written by the
        // low-end row would otherwise raise the lower limit of the high-end row from 5 to 5.5.
        m->TInpRangeL->setText(QStringLiteral("4"));
        m->TInpRangeH->setText(QStringLiteral("20"));
        // No device value is ever shown like this, so any other text in the box proves that an
        // update has arrived. It is written after the range ends, so that it also marks those two
        // boxes when they are the ones edited.
        r.box->setText(QStringLiteral("---"));
        General::AggiornamentoInCorso = false;
        sim.clearLog();

        // Both texts go into the same opening of the dialog: the first is refused and leaves its
        // message in errore, the second is sent.
        const Aperto a = Edita(r.box, {QString::fromLatin1(r.fuori), QString::fromLatin1(r.valore)});
        ASSERT_TRUE(a.aperto);
        EXPECT_EQ(a.nome, QString::fromUtf8(r.nome));
        EXPECT_DOUBLE_EQ(a.inf, r.inf);
        EXPECT_DOUBLE_EQ(a.sup, r.sup);
        EXPECT_DOUBLE_EQ(a.fatMolt, r.fatMolt);
        EXPECT_DOUBLE_EQ(a.fatSlider, r.fatSlider);
        EXPECT_EQ(a.formato, QString::fromLatin1(r.formato));
        EXPECT_EQ(a.var, r.var);
        EXPECT_EQ(a.var2, 0);
        EXPECT_EQ(a.hartCmd, r.hartCmd);
        // A command of -1 marks an editor without a HART counterpart; its parameter number has no
        // meaning and is not compared.
        if (r.hartCmd >= 0) {
            EXPECT_EQ(a.hartPar, r.hartPar);
        }
        EXPECT_EQ(a.errore, Limiti(r.inf, r.sup));
        EXPECT_EQ(a.ok, -1);
        // Not shown before the device has it.
        EXPECT_EQ(r.box->text(), QStringLiteral("---"));

        // The read-back is the same variable with a 0 and no data, 00390 for variable 57. Exactly
        // one is expected after the write.
        const QString lettura = HexWord(r.var) + QStringLiteral("0");
        ASSERT_TRUE(WaitFor([&] { return sim.requestCount(lettura.toLatin1()) == 1 && Quieto(); }, 20000));
        // A wait of its own, because the link can be quiet a moment before the box shows the
        // value.
        ASSERT_TRUE(WaitFor([&] { return r.box->text() != QStringLiteral("---"); }, 10000));
        EXPECT_EQ(Scritture(), QStringList{QString::fromLatin1(r.richiesta)}) << "the refused value sent nothing";
        // Compared as numbers, since the box writes the value in its own format: 12,5 typed with a
        // comma need not come back as the same text.
        EXPECT_DOUBLE_EQ(ValDouble(r.box->text()), ValDouble(QString::fromLatin1(r.valore))) << r.box->text().toStdString();
    }
}

TEST_F(EditorsHighSpeed, DoubleClickOpensTheEditorEnterSendsEscapeCancels)
{
    // Out Of Service and logged in: the boxes are open to changes, whatever
    // an earlier state of the window locked.
    w->BloccaAttivaControlli(0, 1);
    // A disabled box ignores the double click and no dialog would open, so this is checked before
    // anything else.
    ASSERT_TRUE(w->TBandaMorta->isEnabled() && w->TPosTrip[2]->isEnabled());
    w->TBandaMorta->setText(QStringLiteral("0.50"));
    QString nome;
    {
        UtenteModale utente(Risponde<FrmSendPar>([&nome](FrmSendPar& d) {
            nome = d.LbNomePar->text();
            d.TParGen->setText(QStringLiteral("2"));
            QTest::keyClick(d.TParGen, Qt::Key_Return);
        }));
        // The dialog is answered within this call. The block around it ends the first user's life
        // before the second one is set up.
        QTest::mouseDClick(w->TBandaMorta, Qt::LeftButton);
    }
    EXPECT_EQ(nome, QStringLiteral("Dead Band"));
    EXPECT_EQ(FrmSendPar::instance()->Ok, -1);
    // The value returns with two decimals, and 2 times 100 is 200, the 00C8 in the write checked
    // next.
    ASSERT_TRUE(WaitFor([&] { return w->TBandaMorta->text() == QStringLiteral("2.00") && Quieto(); }, 20000));
    EXPECT_EQ(Scritture(), QStringList{"0045100C8"});

    sim.clearLog();
    nome.clear();
    {
        UtenteModale utente(Risponde<FrmSendPar>([&nome](FrmSendPar& d) {
            nome = d.LbNomePar->text();
            d.TParGen->setText(QStringLiteral("3"));
            QTest::keyClick(d.TParGen, Qt::Key_Escape);
        }));
        QTest::mouseDClick(w->TPosTrip[2], Qt::LeftButton);
    }
    EXPECT_TRUE(nome.endsWith(QStringLiteral("configured as 'Spool'"))) << nome.toStdString();
    EXPECT_EQ(FrmSendPar::instance()->Ok, 0);
    // Checked once the link has settled, because a write still on its way would be missed by a
    // look at the log straight after Escape.
    EXPECT_TRUE(RequestsWhenSettled(sim).empty());
}

TEST_F(EditorsHighSpeed, LowLimitEditedHereMovesTheTrendWindowsLine)
{
    FrmGraf* g = FrmGraf::instance();
    // The test starts from a trend window without points, so the line's position does not depend
    // on recorded data.
    ASSERT_EQ(g->Grafico->NumPunti(), 0);
    w->BloccaAttivaControlli(0, 1);
    ASSERT_TRUE(w->TSoftLimInf->isEnabled());
    {
        UtenteModale utente(Risponde<FrmSendPar>([](FrmSendPar& d) {
            d.TParGen->setText(QStringLiteral("17"));
            d.CmdInvia->click();
        }));
        QTest::mouseDClick(w->TSoftLimInf, Qt::LeftButton);
    }
    // The device takes 17 %, the box shows it and the trend window's low
    // limit line stands there.
    ASSERT_TRUE(WaitFor([&] { return ValSingle(w->TSoftLimInf->text()) == 17.0f && Quieto(); }, 20000));
    // The line is kept in hundredths of a percent, so 17 % stands at 1700. It gets its own wait
    // because it may move after the box has changed.
    EXPECT_TRUE(WaitFor([&] { return g->m_LimInf == 1700.0f; }, 5000)) << g->m_LimInf;
}

TEST_F(EditorsHighSpeed, MonoWritesBothStemsWithOneValue)
{
    w->CckTuningMONO->setChecked(true);
    // 12.5 times 10 is 125, or 007D. It goes first to variable 53 (0035) and then to 54 (0036),
    // and both are read back before the two boxes are compared.
    const Aperto a = Edita(w->TKp2P, {QStringLiteral("12.5")});
    EXPECT_EQ(a.var2, 54);
    ASSERT_TRUE(WaitFor([&] { return sim.requestCount("00350") == 1 && sim.requestCount("00360") == 1 && Quieto(); },
                        20000));
    EXPECT_EQ(Scritture(), (QStringList{"00351007D", "00361007D"}));
    EXPECT_EQ(w->TKp2P->text(), QStringLiteral("12.5"));
    EXPECT_EQ(w->TKp2N->text(), QStringLiteral("12.5"));

    // Without the tick the same box writes variable 53 alone. The dialog is shared, so its second
    // variable must return to 0, or a later value would reach Stem In as well.
    w->CckTuningMONO->setChecked(false);
    sim.clearLog();
    Edita(w->TKp2P, {QStringLiteral("3")});
    ASSERT_TRUE(WaitFor([&] { return sim.requestCount("00350") == 1 && Quieto(); }, 20000));
    EXPECT_EQ(Scritture(), QStringList{"00351001E"});
    EXPECT_EQ(FrmSendPar::instance()->lNumPar2, 0);
}

TEST_F(EditorsHighSpeed, DroppedWriteLeavesTheBoxAsItWas)
{
    w->TBandaMorta->setText(QStringLiteral("0.50"));
    sim.setSilent(69, true); // the device never answers the write
    const Aperto a = Edita(w->TBandaMorta, {QStringLiteral("7.5")});
    // Send has passed because the write was handed to the link; whether the device takes it is
    // known only later.
    EXPECT_EQ(a.ok, -1);
    // The same request goes out three times before the link gives up. 02EE is 750, the 7.5 typed.
    ASSERT_TRUE(WaitFor([&] { return sim.requestCount("0045102EE") == 3 && Quieto(); }, 30000));
    // An answered closing read shows that the link still works and that the earlier traffic is
    // over, so a missing read-back is really missing and not just late.
    ASSERT_TRUE(AfterEarlierLinkTraffic(sim)) << "no reply to the closing read";
    EXPECT_EQ(w->TBandaMorta->text(), QStringLiteral("0.50"));
    EXPECT_EQ(sim.requestCount("00450"), 0) << "no read-back of a write the device did not take";
}

TEST_F(EditorsHighSpeed, NumbersAreReadOneWayAndAGroupedNumberIsRefused)
{
    // Two different separators could mean grouping in either order, so the text is refused rather
    // than guessed at. The next case swaps the two signs and must end the same way.
    Aperto a = Edita(w->TSecCorsaP, {QStringLiteral("1,250.5")});
    EXPECT_EQ(a.errore, QStringLiteral("Value is not a Number"));
    EXPECT_EQ(a.ok, 0);
    a = Edita(w->TSecCorsaP, {QStringLiteral("1.250,5")});
    EXPECT_EQ(a.errore, QStringLiteral("Value is not a Number"));
    ASSERT_TRUE(AfterEarlierLinkTraffic(sim)) << "no reply to the closing read";
    EXPECT_TRUE(Scritture().isEmpty());
    // Either separator alone is a decimal point.
    Edita(w->TSecCorsaP, {QStringLiteral("1,25")});
    ASSERT_TRUE(WaitFor([&] { return sim.requestCount("00970") == 1 && Quieto(); }, 20000));
    EXPECT_EQ(Scritture(), QStringList{"00971000C"}); // 12.5 tenths, halves to even
}

TEST_F(EditorsHighSpeed, DataFromAFileGoIntoTheBoxAndNothingIsSent)
{
    // With this origin the data belong to a file and not to the device: Send only puts the value
    // into the box and still ends with -1, although the link is up.
    General::OrigineDati = 2;
    w->TBandaMorta->setText(QStringLiteral("0.50"));
    Aperto a = Edita(w->TBandaMorta, {QStringLiteral("7.5")});
    EXPECT_EQ(a.ok, -1);
    EXPECT_EQ(w->TBandaMorta->text(), QStringLiteral("7.5"));
    // Cancel, also after a refused value, leaves the box alone.
    a = Edita(w->TBandaMorta, {QStringLiteral("30")});
    EXPECT_EQ(a.ok, 0);
    EXPECT_EQ(w->TBandaMorta->text(), QStringLiteral("7.5"));
    EXPECT_TRUE(RequestsWhenSettled(sim).empty());
}

TEST_F(EditorsHighSpeed, AWriteThePortCannotCarryIsNotReportedAsDone)
{
    // Any state other than 0 means that the port is not usable. The dialog must then keep Ok at 0,
    // unlike a write that was handed over and lost later.
    General::StatoPorta = -1;
    w->TBandaMorta->setText(QStringLiteral("0.50"));
    const Aperto a = Edita(w->TBandaMorta, {QStringLiteral("7.5")});
    EXPECT_EQ(a.ok, 0);
    // The port is made usable again before the log is checked, so that a write merely held back
    // would have the chance to go out and be seen.
    General::StatoPorta = 0;
    EXPECT_TRUE(RequestsWhenSettled(sim).empty());
    EXPECT_EQ(w->TBandaMorta->text(), QStringLiteral("0.50"));
}

TEST_F(EditorsHighSpeed, VariableTypedByHandOnlyInDeveloperMode)
{
    // The dialog is opened directly and not through a box, so the fields that an editor would set
    // are filled here. Variable 0 means that none is fixed in advance.
    FrmSendPar* d = FrmSendPar::instance();
    d->LbNomePar->setText(QStringLiteral("General Command"));
    d->LimInf = -30000;
    d->LimSup = 30000;
    d->FatMolt = 1;
    d->lNumPar = 0;
    // Starts as true so that the test also fails if the dialog never opens.
    bool numeroVisibile = true;
    UtenteModale utente(Risponde<FrmSendPar>([&](FrmSendPar& dlg) {
        numeroVisibile = dlg.TNumPar->isVisibleTo(&dlg);
        // Text can be set in a hidden box too. Typing 300 here shows that Send takes no variable
        // number from it, not just that the box can't be seen.
        dlg.TNumPar->setText(QStringLiteral("300"));
        dlg.TParGen->setText(QStringLiteral("5"));
        dlg.CmdInvia->click();
        if (dlg.isVisible())
            dlg.CmdAnnulla->click(); // a developer's dialog stays open
    }));
    d->Mostra();
    EXPECT_FALSE(numeroVisibile);
    EXPECT_EQ(FrmSendPar::instance()->Ok, 0);
    EXPECT_TRUE(RequestsWhenSettled(sim).empty());
}

// ---------------------------------------------------------------------------
// HART
// ---------------------------------------------------------------------------

class EditorsHart : public HartLinkFixture<> {
protected:
    static constexpr int kPort = 82;

    EditorsHart() : HartLinkFixture(kPort) {}

    void PrimaDellaLinea() override
    {
        LoadConfigVariables(sim);
        General::TipoAppli = 1;
        General::VersioneDSP = 527;
    }

    void SetUp() override
    {
        // A fatal failure inside the base SetUp would only leave that function; the wrapper makes
        // this one stop as well instead of going on without a link.
        ASSERT_NO_FATAL_FAILURE(HartLinkFixture::SetUp());
        StatoCompleto();
        // Matches the metric system chosen by StatoCompleto. The psi test changes both the choice
        // and this label.
        m->LbTPressLimInf->setText(QStringLiteral(" [bar]"));
        // The long address first, so that the logs below hold only the
        // editors' own requests.
        ASSERT_TRUE(m->HARTRunRequest(0, 0));
        hart.clearLog();
    }

    // Command 0 reads the device's identity and belongs to the link rather than to an editor, so
    // it is left out; the remaining commands keep the order in which they arrived.
    std::vector<int> Comandi() const
    {
        std::vector<int> c;
        for (const auto& r : hart.requests())
            if (r.command != 0)
                c.push_back(r.command);
        return c;
    }

    // HART sends a float as four bytes, highest first: 40 60 00 00 is 3.5. Data that are too short
    // give -1e9, a value no editor can send, so the comparison fails instead of reading past the
    // end.
    static float Float(const QByteArray& d, int at)
    {
        if (d.size() < at + 4)
            return -1e9f;
        uint32_t u = 0;
        for (int k = 0; k < 4; ++k)
            u = (u << 8) | static_cast<uint8_t>(d[at + k]);
        float v;
        std::memcpy(&v, &u, 4);
        return v;
    }
};

TEST_F(EditorsHart, EveryEditorSendsItsValueInItsGroupAndShowsTheReply)
{
    // A firmware that has every value these editors write (the pressure-fail
    // time came with 5.28).
    sim.setWord(118, 528);
    // The program's idea of the firmware and the device's word 118 are set together; otherwise the
    // two would disagree on whether position times are in tenths or whole seconds.
    General::VersioneDSP = 528;
    struct Riga {
        QLineEdit* box;
        int cmd;
        int offset; // where the value lies in the request data
        bool byte;
        const char* valore;
    };
    // Several boxes share a command because they belong to one group, each at its own place in the
    // data. In 250 and 251 Stem Out comes first, at 0, and Stem In follows at 4.
    const Riga righe[] = {
        {m->TSoftLimInf, 246, 2, false, "12,5"}, {m->TSoftLimSup, 246, 6, false, "90"},
        {m->TKp2N, 181, 0, false, "3.5"},        {m->TKp2P, 182, 0, false, "4"},
        {m->TSecCorsaN, 250, 4, false, "20.5"},  {m->TSecCorsaP, 250, 0, false, "30"},
        {m->TFattVN, 251, 4, false, "40"},       {m->TFattVP, 251, 0, false, "60"},
        {m->TBandaMorta, 233, 0, false, "1,5"},  {m->TPosTrip[2], 243, 3, false, "25"},
        {m->TInpRangeL, 248, 0, false, "4,5"},   {m->TInpRangeH, 248, 4, false, "18"},
        {m->TLCDContrast, 229, 0, true, "50"},   {m->TPosWarnToll, 239, 9, false, "0.5"},
        {m->TPosWarnTime, 239, 13, false, "7"},  {m->TPosErrToll, 239, 1, false, "30"},
        {m->TPosErrTime, 239, 5, false, "12"},   {m->TPressLimInf, 242, 3, false, "6,5"},
        {m->TPressErrTime, 242, 7, false, "1000"}, {m->TPowerLimInf, 240, 2, false, "20"},
        {m->TPowerLimSup, 240, 6, false, "45"},  {m->TSerrLimInf, 241, 2, false, "3.5"},
        {m->TSerrLimSup, 241, 6, false, "20,5"}, {m->TSerrPos, 241, 10, false, "50"},
        {m->TSerrTime, 241, 14, true, "10"},
    };
    for (const Riga& r : righe) {
        SCOPED_TRACE(r.box->objectName().toStdString());
        hart.clearLog();
        const Aperto a = Edita(r.box, {QString::fromLatin1(r.valore)});
        ASSERT_TRUE(a.aperto);
        EXPECT_EQ(a.ok, -1);
        ASSERT_EQ(Comandi(), std::vector<int>{r.cmd}) << "every group member holds a value: no read first";
        const QByteArray dati = hart.requests().back().data;
        const double atteso = ValDouble(QString::fromLatin1(r.valore));
        // The contrast and the signal error time travel as a single byte, the other values as
        // four-byte floats.
        if (r.byte) {
            ASSERT_GT(dati.size(), r.offset);
            EXPECT_EQ(static_cast<uint8_t>(dati[r.offset]), atteso);
        } else {
            EXPECT_FLOAT_EQ(Float(dati, r.offset), static_cast<float>(atteso));
        }
        // The reply to the write carries the group back into its boxes.
        EXPECT_DOUBLE_EQ(ValDouble(r.box->text()), atteso) << r.box->text().toStdString();
    }
    // The stored values on the actuator, in its own units.
    EXPECT_EQ(sim.word(89), 650);
    EXPECT_EQ(sim.word(77), 2500); // trip 2
    // The signal limit is stored in thousandths, so 3.5 becomes 3500, while the pressure and the
    // trip position above are in hundredths.
    EXPECT_EQ(sim.word(82), 3500);
}

// A group write replaces the whole group, so a member the window doesn't know must be read first,
// or the write would carry something made up. Each case makes one member unknown and expects the
// group's read followed by its write.
TEST_F(EditorsHart, GroupsWithAMemberUnknownAreReadFirst)
{
    struct Caso {
        QLineEdit* box;
        std::function<void()> prepara;
        const char* valore;
        std::vector<int> comandi;
    };
    // Returns the action instead of doing it, so that a case in the table empties its box only
    // when its turn comes, after StatoCompleto has filled everything.
    auto vuota = [](QLineEdit* b) {
        return [b] {
            General::AggiornamentoInCorso = true;
            b->clear();
            General::AggiornamentoInCorso = false;
        };
    };
    // Not only boxes count as members: modes and the choices in lists do too. The contrast is
    // written without a read even when its box is empty, while an empty dead band is read first.
    const Caso casi[] = {
        {m->TBandaMorta, vuota(m->TBandaMorta), "2", {234, 233}},
        {m->TBandaMorta, [] {}, "2", {233}},
        {m->TPosWarnTime, [] { General::PosErrMode = -1; }, "2", {139, 239}},
        {m->TFattVP, vuota(m->TFattVN), "2", {205, 251}},
        {m->TSecCorsaN, vuota(m->TSecCorsaP), "2", {197, 250}},
        {m->TInpRangeH, vuota(m->TInpRangeL), "25", {192, 248}},
        {m->TKp2P, vuota(m->TKp2N), "2", {188, 182}},
        {m->TPosTrip[2], [] { General::TripsMode[2] = -1; }, "2", {152, 243}},
        {m->TPowerLimSup, [this] { m->CmbPowerErrEndMode->setCurrentIndex(-1); }, "40", {136, 240}},
        {m->TPressLimInf, [this] { m->CmbSistemaMisura->setCurrentIndex(-1); }, "2", {172, 242}},
        {m->TPressErrTime, [] { General::PressLimMode = -1; }, "300", {134, 242}},
        {m->TSerrTime, vuota(m->TSerrTime), "20", {143, 241}},
        {m->TSerrLimSup, [] { General::SignErrMode = -1; }, "20", {143, 241}},
        {m->TSoftLimInf, [this] { m->CmbOpzLim[1]->setCurrentIndex(-1); }, "2", {210, 246}},
        {m->TLCDContrast, vuota(m->TLCDContrast), "2", {229}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.box->objectName().toStdString());
        // Every case starts from a full state again, so that the only unknown member is the one
        // its own preparation creates.
        StatoCompleto();
        c.prepara();
        hart.clearLog();
        const Aperto a = Edita(c.box, {QString::fromLatin1(c.valore)});
        EXPECT_EQ(Comandi(), c.comandi);
        EXPECT_EQ(a.ok, -1);
    }
    // The trip's read names the trip.
    StatoCompleto();
    General::TripsMode[3] = -1;
    hart.clearLog();
    Edita(m->TPosTrip[3], {QStringLiteral("25")});
    ASSERT_EQ(Comandi(), (std::vector<int>{152, 243}));
    // The first request is the read; its first data byte is the trip number, because command 152
    // serves all trips.
    EXPECT_EQ(static_cast<uint8_t>(hart.requests().front().data.at(0)), 3);
    EXPECT_EQ(General::TripsMode[3], sim.word(74)) << "the mode read from the device";

    // With data from a file the Stem In editor reads nothing; Stem Out does.
    StatoCompleto();
    General::OrigineDati = 2;
    // The second pair of parentheses runs the returned action at once.
    vuota(m->TKp2N)();
    hart.clearLog();
    Edita(m->TKp2N, {QStringLiteral("5")});
    EXPECT_EQ(Comandi(), std::vector<int>{181});
    hart.clearLog();
    vuota(m->TKp2P)();
    Edita(m->TKp2P, {QStringLiteral("5")});
    EXPECT_EQ(Comandi(), (std::vector<int>{188, 182}));
}

TEST_F(EditorsHart, HighSpeedOnlyEditorsOpenNothing)
{
    // These are editors whose HART command is -1 in the high-speed table. On this link the double
    // click's routine must leave without opening the dialog and without sending anything.
    for (QLineEdit* b : {m->TSogliaRall, m->TSogliaRallCF, m->TFattIntegrale, m->TTargetFECTInf, m->TTargetFECTSup}) {
        const Aperto a = Edita(b, {QStringLiteral("5")});
        EXPECT_FALSE(a.aperto) << b->objectName().toStdString();
    }
    EXPECT_TRUE(Comandi().empty());
}

TEST_F(EditorsHart, ARefusedWriteIsNotReportedAsDoneAndLeavesTheBox)
{
    General::AggiornamentoInCorso = true;
    m->TBandaMorta->setText(QStringLiteral("0.50"));
    General::AggiornamentoInCorso = false;
    // The simulator answers command 233 with response code 16, so the write reaches the device but
    // is turned down.
    hart.refuse(233, 16);
    const Aperto a = Edita(m->TBandaMorta, {QStringLiteral("7.5")});
    EXPECT_EQ(a.ok, 0);
    EXPECT_EQ(Comandi(), std::vector<int>{233});
    EXPECT_EQ(m->TBandaMorta->text(), QStringLiteral("0.50"));
    // Command 234 is the read that belongs to 233. Its stored value is still 0.5, so neither the
    // device nor the box has changed.
    EXPECT_FLOAT_EQ(Float(hart.device().stored(234), 0), 0.5f);
}

TEST_F(EditorsHart, AGroupWriteCarryingAFieldOutOfItsRangeIsRefusedAndChangesNothing)
{
    // The pressure-limit editor reads nothing first for an empty error time,
    // so its write carries the time as 0 ms: below the 250 ms that a device
    // with the pressure-error time (firmware 5.28 on) takes. An older device
    // has no such time: it takes the limit and leaves the time bytes alone.
    for (const int firmware : {528, 527}) {
        SCOPED_TRACE(firmware);
        sim.setWord(118, firmware);
        MsgBoxTest::Clear();
        hart.clearLog();
        General::AggiornamentoInCorso = true;
        m->TPressLimInf->setText(QStringLiteral("2"));
        m->TPressErrTime->clear();
        General::AggiornamentoInCorso = false;
        // Both words are noted before the edit, because the second round starts from whatever the
        // first left on the device.
        const int limite = sim.word(89);
        const int tempo = sim.word(195);
        const Aperto a = Edita(m->TPressLimInf, {QStringLiteral("6,5")});
        ASSERT_TRUE(a.aperto);
        ASSERT_EQ(Comandi(), std::vector<int>{242});
        const QByteArray dati = hart.requests().back().data;
        // The limit lies at offset 3 and the time at 7. The empty box goes out as 0, which is the
        // field the newer firmware objects to.
        EXPECT_FLOAT_EQ(Float(dati, 3), 6.5f);
        EXPECT_FLOAT_EQ(Float(dati, 7), 0.0f);
        bool shown = false;
        // The whole log is searched, so the result does not depend on whether other messages were
        // shown before or after.
        for (const auto& b : MsgBoxTest::Log())
            shown = shown || b.text == QStringLiteral("Field Device Response on Command 242\nError 0x04 = "
                                                      "Passed Parameter Too Small");
        // Holds for both firmwares: the newer one refuses the whole write, the older one ignores
        // the time.
        EXPECT_EQ(sim.word(195), tempo);
        if (firmware >= 528) {
            EXPECT_EQ(a.ok, 0) << "the refusal is not reported as done";
            EXPECT_EQ(m->txtResponseCode->text(), QStringLiteral("04"));
            EXPECT_TRUE(shown);
            EXPECT_EQ(m->TPressLimInf->text(), QStringLiteral("2"));
            EXPECT_EQ(sim.word(89), limite);
        } else {
            EXPECT_EQ(a.ok, -1);
            EXPECT_EQ(m->txtResponseCode->text(), QStringLiteral("00"));
            EXPECT_FALSE(shown);
            EXPECT_EQ(sim.word(89), 650); // bar x 100 on the device
            EXPECT_TRUE(m->TPressErrTime->text().isEmpty()) << "the reply carries no time";
        }
    }
}

TEST_F(EditorsHart, TheDeviceCarriesOnlyTheTimesItsFirmwareHas)
{
    // The signal-fail time came with firmware 5.25, the pressure-fail time
    // and the position times in tenths of a second with 5.28: an older
    // device leaves the times it lacks out of its replies and keeps the
    // position times in whole seconds.
    for (const int firmware : {524, 525, 527, 528}) {
        SCOPED_TRACE(firmware);
        sim.setWord(118, firmware);
        hart.clearLog();
        // Variable 196 holds the time in tenths and 87 in whole seconds. Both are noted so that
        // the one the firmware doesn't use can be shown to stay as it was.
        const int decimi = sim.word(196);
        const int secondi = sim.word(87);
        const Aperto a = Edita(m->TPosErrTime, {QStringLiteral("7")});
        ASSERT_EQ(a.ok, -1);
        ASSERT_EQ(Comandi(), std::vector<int>{239});
        // 7 seconds are stored as 70 in tenths from 528 on; older firmware stores 7 in variable 87
        // instead.
        EXPECT_EQ(sim.word(196), firmware >= 528 ? 70 : decimi);
        EXPECT_EQ(sim.word(87), firmware >= 528 ? secondi : 7);
        EXPECT_EQ(m->TPosErrTime->text(), QStringLiteral("7.0")) << "the reply's time";

        // Both boxes are emptied so that any text found later can only come from the two replies
        // requested below.
        General::AggiornamentoInCorso = true;
        m->TSerrTime->clear();
        m->TPressErrTime->clear();
        General::AggiornamentoInCorso = false;
        ASSERT_TRUE(m->HARTRunRequest(143, 0));
        ASSERT_TRUE(m->HARTRunRequest(134, 0));
        // A time missing from the reply leaves its box empty instead of showing 0: with 524 both
        // stay empty, with 525 and 527 only the pressure time does.
        EXPECT_EQ(m->TSerrTime->text(), firmware >= 525 ? QString::number(sim.word(194)) : QString());
        EXPECT_EQ(m->TPressErrTime->text(), firmware >= 528 ? QString::number(sim.word(195)) : QString());
    }
}

TEST_F(EditorsHart, PressureInPsiGoesWithItsUnit)
{
    m->CmbSistemaMisura->setCurrentIndex(1);
    m->AggiornaVariabiliConUM(); // the unit label follows the choice
    // 146 is one above the psi limit and is refused; 100 then goes out in the same dialog.
    const Aperto a = Edita(m->TPressLimInf, {QStringLiteral("146"), QStringLiteral("100")});
    EXPECT_EQ(a.errore, Limiti(0, 145));
    EXPECT_EQ(a.ok, -1);
    const QByteArray dati = hart.requests().back().data;
    ASSERT_GE(dati.size(), 7);
    EXPECT_EQ(static_cast<uint8_t>(dati[2]), 6) << "psi";
    EXPECT_FLOAT_EQ(Float(dati, 3), 100.0f);
    // The value is sent in psi with its unit code, and the device does the conversion: 100 psi is
    // 6.8948 bar, stored as 689.
    EXPECT_EQ(sim.word(89), 689); // bar x 100 on the device
}

} // namespace
