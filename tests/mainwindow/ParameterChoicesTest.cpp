// The list choices, buttons and calibrations of the main window against the
// simulated actuator on both links: a choice reaches the device and shows
// once the device has taken it; a write that is lost or refused leaves the
// box as it was; a calibration runs from its confirmation to its end.
#include "ClosingRead.h"
#include "HartSupport.h"
#include "LoginSupport.h"
#include "SimActuator.h"
#include "SimCalibration.h"
#include "SimConfig.h"
#include "SimHart.h"
#include "ModalSupport.h"
#include "TestSupport.h"
#include "advanced/FrmWarMsg.h"
#include "common/Conversions.h"
#include "common/General.h"
#include "common/Messages.h"
#include "device/Download.h"
#include "link/SerialWrapper.h"
#include "link/clsComDSP.h"
#include "link/clsPacket.h"
#include "mainwindow/FrmAlertCal.h"
#include "mainwindow/frmMain.h"

#include <QLocale>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

// The user picks item `index` of `box` (the list changes, then reports the
// choice).
void Scegli(QComboBox* box, int index)
{
    // Changing the index in code makes a QComboBox emit currentIndexChanged but not activated, so
    // the signal that stands for a user's pick has to be emitted by hand.
    box->setCurrentIndex(index);
    emit box->activated(index);
}

// The position in the list is the value written: picking "Wait No Err", index 2, goes to the
// device as 0002.
const QStringList kFine = {"Auto", "Wait Ack", "Wait No Err"};

// Gives every list of the table its items (as the start-up does) and puts
// it on `index` as a reply would.
void Prepara(QComboBox* box, const QStringList& items, int index)
{
    // While this flag is set the window takes a change of a list as a fill and sends nothing. It
    // is cleared unconditionally at the end, so a caller that had set it itself would find it off.
    General::AggiornamentoInCorso = true;
    // The items are replaced when their number differs; a list of the same length keeps its old
    // texts.
    if (box->count() != items.size()) {
        box->clear();
        box->addItems(items);
    }
    // Setting the index a box already has emits nothing, hence the detour through -1. With `index`
    // -1 the box simply ends without a selection.
    box->setCurrentIndex(-1); // so that the window notes `index` as a reply's
    box->setCurrentIndex(index);
    General::AggiornamentoInCorso = false;
}

// The main window is a single object shared by the tests, so its lists are brought to a known
// state each time. Nearly all start at index 0, which the tests then read as "not changed".
void PreparaListe(frmMain* m)
{
    const QStringList stem = {"Stem In ", "Stem Out"};
    // Twelve entries, so the valid choices run from 0 to 11: 4 is "Out1 (PA)", 5 is "Out2 (PB)"
    // and 11 is "Wave".
    const QStringList uscite = {"Off",       "ReqPos",         "ActPos",  "Input",       "Out1 (PA)",  "Out2 (PB)",
                                "Pressure Delta", "Temp TE", "Supply (PI)", "Power VI", "User ActPos", "Wave"};
    Prepara(m->Cmb0CtrlSignal, stem, 0);
    Prepara(m->Cmb0Position, stem, 0);
    Prepara(m->CmbInput, {"Linear", "Customer"}, 0);
    Prepara(m->CmbLanguage, {"ITA", "ENG", "FRA", "DEU", "ESP"}, 0);
    for (QComboBox* b : m->CmbOpzAnalogOut)
        Prepara(b, uscite, 0);
    for (QComboBox* b : m->CmbOpzLim)
        Prepara(b, {"Off", "Limit", "Cut Off", "Soft Cut Off"}, 0);
    for (QComboBox* b : {m->CmbSignErrEndMode, m->CmbPowerErrEndMode, m->CmbPressErrEndMode, m->CmbProbeErrEndMode})
        Prepara(b, kFine, 0);
    // The trip lists are used from 1 to 4; element 0 is left alone.
    for (int i = 1; i <= 4; ++i) {
        Prepara(m->CmbTripEndMode[static_cast<size_t>(i)], kFine, 0);
        Prepara(m->CmbTripOnStatus[static_cast<size_t>(i)], {"nE", "E"}, 0);
    }
    Prepara(m->CmbSistemaMisura, {"Metric", "Imperial"}, 0);
    Prepara(m->CmbStatoServ, {"Out Of Service", "In Service", "Manual"}, 0);
    // The first dynamic variable offers one entry, while the other three share a list of eight and
    // start on their own number: 1 "ACTPOS", 2 "INPUT", 3 "SUPPLY".
    Prepara(m->CmbDynVar[0], {"REQPOS"}, 0);
    for (int i = 1; i <= 3; ++i)
        Prepara(m->CmbDynVar[static_cast<size_t>(i)], {"REQPOS", "ACTPOS", "INPUT", "SUPPLY", "OUT1", "OUT2", "TE", "VI"},
                i);
}

// Connects the main window to a simulated actuator over the high-speed link. Requests are texts of
// four hex digits for the variable, then 0 for a read or 1 for a write, then the value in four hex
// digits; the tests compare these texts with the simulator's log.
class ChoicesHighSpeed : public ::testing::Test {
protected:
    // The simulator and General::PortCom both take this number; they must agree for the window to
    // reach the device.
    static constexpr int kPort = 61;

    void SetUp() override
    {
        // The C locale keeps the reading and writing of decimals from following the machine's
        // regional settings.
        QLocale::setDefault(QLocale::c());
        // General and Download hold state for the whole process, so what an earlier test left
        // there is cleared before anything is configured.
        General::Reset();
        Download::Reset();
        MsgBoxTest::Enable();
        MsgBoxTest::Clear();
        SetTerminaProgrammaHandler([](int) {});
        LoadConfigVariables(sim);
        // Out Of Service, as the state the lists show below.
        sim.setWord(66, 0);
        // The calibration and the variables are in place before the simulator starts, so the first
        // request already meets a complete device.
        calibration.install();
        calibration.setDurations(400, 1200);
        // A fatal failure here ends SetUp and skips the test body, but TearDown still runs.
        ASSERT_TRUE(sim.start());
        General::MCom = 0;
        General::PortCom = kPort;
        General::TipoAppli = 1;
        // With this version the confirmation window offers the calibration types; the test for old
        // firmware lowers it to 409, where they are hidden.
        General::VersioneDSP = 527;
        w->CreaCodaAltaVelocita();
        w->InizializzaSeriale();
        // 0 means the port is usable; a later test puts -1 here to make it unusable.
        ASSERT_EQ(General::StatoPorta, 0);
        PreparaListe(w);
        w->Stato = 1;
    }

    // The window, the login and the globals outlive the fixture, so each is put back by hand. The
    // link is released here, while the simulator still exists, since members are destroyed after
    // TearDown.
    void TearDown() override
    {
        frmLogin::instance()->Reset();
        w->RilasciaLinkAltaVelocita();
        w->IniziaOperazione(0);
        w->ProssimaVar = 0;
        Download::Reset();
        SetTerminaProgrammaHandler(nullptr);
        MsgBoxTest::Clear();
        MsgBoxTest::Enable(false);
        General::Reset();
    }

    bool QueueIdle() const
    {
        // Both counts are needed: a request already sent but not yet answered no longer waits in
        // the queue. Without a queue object the answer is false, so a wait on it times out rather
        // than passing.
        return w->m_ComDSP && w->m_ComDSP->Attese() == 0 && w->m_ComDSP->VariabileInVolo() == 0;
    }

    // Reads the device status word until `done` holds.
    bool StatoFinche(const std::function<bool()>& done, int timeoutMs = 20000)
    {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < timeoutMs) {
            // This reads variable 80 (0050 hex, then 0). The request is repeated in each round
            // because the condition depends on what the window last received; up to 200 ms are
            // left for the reply before asking again.
            w->SendChar(QStringLiteral("00500"));
            if (WaitFor(done, 200))
                return true;
        }
        // One last look, for a reply that arrived just as the time ran out.
        return done();
    }

    frmMain* w = frmMain::instance();
    SimActuator sim{kPort, 1};
    // Declared after `sim`, to which it refers: members are built in this order and destroyed in
    // the reverse one.
    SimCalibration calibration{sim};
};

// One row of the table: the list, the variable it writes and the entry to pick. `scelta` is both
// the index in the list and the value expected in the device.
struct RigaScelta {
    const char* nome;
    std::function<QComboBox*(frmMain*)> box;
    int var;
    int scelta;
};

TEST_F(ChoicesHighSpeed, EveryChoiceShowsOnlyOnceTheDeviceTookIt)
{
    const std::vector<RigaScelta> righe = {
        {"Cmb0CtrlSignal", [](frmMain* m) { return m->Cmb0CtrlSignal; }, 102, 1},
        {"Cmb0Position", [](frmMain* m) { return m->Cmb0Position; }, 103, 1},
        {"CmbInput", [](frmMain* m) { return m->CmbInput; }, 104, 1},
        {"CmbLanguage", [](frmMain* m) { return m->CmbLanguage; }, 96, 3},
        {"CmbOpzAnalogOut(0)", [](frmMain* m) { return m->CmbOpzAnalogOut[0]; }, 92, 11},
        {"CmbOpzAnalogOut(1)", [](frmMain* m) { return m->CmbOpzAnalogOut[1]; }, 93, 4},
        {"CmbOpzLim(0)", [](frmMain* m) { return m->CmbOpzLim[0]; }, 91, 2},
        {"CmbOpzLim(1)", [](frmMain* m) { return m->CmbOpzLim[1]; }, 68, 3},
        {"CmbSignErrEndMode", [](frmMain* m) { return m->CmbSignErrEndMode; }, 117, 2},
        {"CmbPowerErrEndMode", [](frmMain* m) { return m->CmbPowerErrEndMode; }, 119, 1},
        {"CmbPressErrEndMode", [](frmMain* m) { return m->CmbPressErrEndMode; }, 120, 2},
        {"CmbProbeErrEndMode", [](frmMain* m) { return m->CmbProbeErrEndMode; }, 190, 1},
        {"CmbTripEndMode(2)", [](frmMain* m) { return m->CmbTripEndMode[2]; }, 114, 2},
        {"CmbTripEndMode(4)", [](frmMain* m) { return m->CmbTripEndMode[4]; }, 116, 1},
        {"CmbSistemaMisura", [](frmMain* m) { return m->CmbSistemaMisura; }, 97, 1},
    };
    for (const RigaScelta& r : righe) {
        SCOPED_TRACE(r.nome);
        QComboBox* box = r.box(w);
        // The log is emptied for each row, so the count below covers this choice alone.
        sim.clearLog();
        Scegli(box, r.scelta); // the user's choice
        // No events have run since the pick, so no reply can have been taken in yet: the box must
        // still be on the 0 it was prepared with.
        EXPECT_EQ(box->currentIndex(), 0) << "shown before the device took it";
        // For CmbLanguage, variable 96 and choice 3 give 0060, 1 and 0003, so "006010003".
        const QByteArray atteso = (HexWord(r.var) + QStringLiteral("1") + HexWord(r.scelta)).toLatin1();
        ASSERT_TRUE(WaitFor([&] { return box->currentIndex() == r.scelta; }, 10000));
        EXPECT_EQ(sim.requestCount(atteso), 1);
        EXPECT_EQ(sim.word(r.var), r.scelta);
        // The window's own note of the accepted choice must move together with the box, as this is
        // the value it holds as confirmed.
        EXPECT_EQ(w->SceltaConfermata(box), r.scelta);
    }
}

TEST_F(ChoicesHighSpeed, TripOnStatusWritesTheMaskOfAllFour)
{
    // Trip 1 is put on "E" as a reply would, so that the mask has a bit set before the user
    // touches trip 3.
    Prepara(w->CmbTripOnStatus[1], {"nE", "E"}, 1);
    Scegli(w->CmbTripOnStatus[3], 1);
    ASSERT_TRUE(WaitFor([&] { return w->CmbTripOnStatus[3]->currentIndex() == 1; }, 10000));
    // Box i stands for bit i - 1: trip 1 gives 1 and trip 3 gives 4, so 5 goes to variable 142
    // (008E hex). A mask built from the picked box alone would be 4 and would drop trip 1.
    EXPECT_EQ(sim.requestCount("008E10005"), 1);
    EXPECT_EQ(sim.word(142), 5);
}

TEST_F(ChoicesHighSpeed, LostOrUnsendableWriteLeavesTheBoxAsItWas)
{
    // The device never answers: the queue gives the write up.
    sim.setSilent(102, true);
    Scegli(w->Cmb0CtrlSignal, 1);
    // At least three sends show that the write was repeated, and the idle queue that it was then
    // given up. Either condition alone could hold too early.
    ASSERT_TRUE(WaitFor([&] { return sim.requestCount("006610001") >= 3 && QueueIdle(); }, 20000));
    ASSERT_TRUE(AfterEarlierLinkTraffic(sim)) << "no reply to the closing read";
    EXPECT_EQ(w->Cmb0CtrlSignal->currentIndex(), 0);
    // The confirmed value is checked as well as the visible index, since they are held separately.
    EXPECT_EQ(w->SceltaConfermata(w->Cmb0CtrlSignal), 0);

    // A port that cannot be used: nothing is sent, nothing changes.
    sim.clearLog();
    General::StatoPorta = -1;
    Scegli(w->CmbLanguage, 2);
    // The port usable again: a write kept back would go now.
    General::StatoPorta = 0;
    EXPECT_TRUE(RequestsWhenSettled(sim).empty());
    EXPECT_EQ(w->CmbLanguage->currentIndex(), 0);
}

TEST_F(ChoicesHighSpeed, FilledOrFileDataChoicesSendNothing)
{
    // The flag marks the pick as a fill, so the box keeps the new entry and no write follows.
    General::AggiornamentoInCorso = true;
    Scegli(w->CmbInput, 1);
    General::AggiornamentoInCorso = false;
    // Data loaded from a file: the choice stays in the window only.
    General::OrigineDati = 2;
    Scegli(w->CmbLanguage, 4);
    EXPECT_TRUE(RequestsWhenSettled(sim).empty());
    // Unlike a choice sent to the device, these boxes stay on the picked entry without waiting for
    // a reply.
    EXPECT_EQ(w->CmbInput->currentIndex(), 1);
    EXPECT_EQ(w->CmbLanguage->currentIndex(), 4);
}

TEST_F(ChoicesHighSpeed, ButtonsAndTargetPosition)
{
    w->CmdAck_Click();
    // The acknowledgement is a read of variable 212 (00D4 hex), not a write.
    ASSERT_TRUE(WaitFor([&] { return sim.requestCount("00D40") == 1; }, 10000));

    // The position travels in hundredths to variable 225 (00E1 hex): 37.5 becomes 3750, 0EA6 hex,
    // and "12,5" with a comma becomes 1250, 04E2 hex. A number out of range is replaced by the
    // nearer limit, 0 or 100, and is not sent, so the user sees the corrected value first; text
    // that is no number stays as typed.
    struct {
        const char* testo;
        const char* dopo; // the box afterwards
        const char* richiesta; // nullptr: nothing sent
    } casi[] = {{"-3", "0", nullptr}, {"150", "100", nullptr}, {"1e30", "100", nullptr}, {"abc", "abc", nullptr},
                {"37.5", "37.5", "00E110EA6"}, {"12,5", "12,5", "00E1104E2"}};
    for (const auto& c : casi) {
        SCOPED_TRACE(c.testo);
        sim.clearLog();
        w->TPos->setText(QString::fromLatin1(c.testo));
        w->CmdPos_Click();
        EXPECT_EQ(w->TPos->text(), QString::fromLatin1(c.dopo));
        if (c.richiesta) {
            ASSERT_TRUE(WaitFor([&] { return sim.requestCount(c.richiesta) == 1; }, 10000));
        } else {
            EXPECT_TRUE(RequestsWhenSettled(sim).empty());
        }
    }
}

TEST_F(ChoicesHighSpeed, MonoTuningWritesThePositiveDirectionForBoth)
{
    ASSERT_TRUE(Accedi(1)); // the box is locked without a login
    // A comma and a point are both used as decimal separators, and both must be understood.
    w->TKp2P->setText(QStringLiteral("2,5"));
    w->TSecCorsaP->setText(QStringLiteral("12.25"));
    w->TFattVP->setText(QStringLiteral("80.5"));
    w->CckTuningMONO->click();
    // 80.5 is rounded to 80, 0050 hex, the even neighbour, and goes to variable 150 (0096 hex).
    // The two counts after it are taken without waiting, which relies on this write going out
    // last.
    ASSERT_TRUE(WaitFor([&] { return sim.requestCount("009610050") == 1; }, 10000));
    EXPECT_EQ(sim.requestCount("003610019"), 1); // 25
    EXPECT_EQ(sim.requestCount("00981007A"), 1); // 122.5 -> 122, halves to even
    // Each value is read back once the device took it.
    ASSERT_TRUE(WaitFor([&] { return sim.requestCount("00960") == 1 && QueueIdle(); }, 10000));
    sim.clearLog();
    // The second click unticks the box, which must not write anything back.
    w->CckTuningMONO->click();
    EXPECT_FALSE(w->CckTuningMONO->isChecked());
    EXPECT_TRUE(RequestsWhenSettled(sim).empty());
}

// Ticking MONO writes the Stem Out tuning for Stem In too; the greyed Stem
// In boxes then show what the device holds, read back after each write was
// acknowledged: the values written, or the device's own where it keeps
// another (here a device that holds its Stem In approach factor at 45 at
// most; a refused write is answered with the value kept).
TEST_F(ChoicesHighSpeed, MonoTuningShowsWhatTheDeviceHoldsInTheStemInBoxes)
{
    ASSERT_TRUE(Accedi(1)); // the box is locked without a login
    const struct {
        const char* nome;
        bool limita; // the device holds its Stem In approach factor at 45 at most
        const char* kp;
        const char* corsa;
        const char* fattore;
    } casi[] = {{"the values written", false, "4.0", "15.0", "50"},
                {"the device's own approach factor", true, "4.0", "15.0", "45"}};
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        // Stem Out Kp 4.0, 15.0 s, 50; Stem In Kp 3.5, 11.0 s, 40.
        for (const auto& [var, valore] : {std::pair{53, 40}, {54, 35}, {151, 150}, {152, 110}, {149, 50}, {150, 40}})
            sim.setWord(var, valore);
        // Kept for two uses: the new handler passes on what it does not treat itself, and the old
        // one is put back at the end of each round so that handlers do not pile up.
        const SimActuator::WriteHandler prima = sim.writeHandler();
        // `prima` and the limit are captured by value because the handler is stored in the
        // simulator and may outlive this round if an assertion ends the test early.
        sim.setWriteHandler([prima, limita = c.limita](SimActuator& s, int var, const QByteArray& values) -> QByteArray {
            if (!limita || var != 150 || values.size() < 4)
                return prima ? prima(s, var, values) : QByteArray();
            // The first four hex digits are read as a signed 16-bit number: 0032 gives 50, which
            // the limit lowers to 45, stored as 002D.
            const int v = static_cast<qint16>(values.left(4).toUInt(nullptr, 16));
            s.rawData(150) = SimActuator::Hex(std::min(v, 45), 4);
            // The payload is just the variable number, so the window can learn of the 45 from its
            // read-back alone.
            return SimActuator::ReplyFrame(0, SimActuator::Hex(150, 4));
        });
        // The boxes as the read-back fills them.
        for (const char* lettura : {"00350", "00360", "00970", "00980", "00950", "00960"})
            w->SendChar(QString::fromLatin1(lettura));
        // The approach factor is the last of the six reads, and the previous round left 50 in its
        // box, so "40" with an idle queue means that the new values are in.
        ASSERT_TRUE(WaitFor([&] { return QueueIdle() && w->TFattVN->text() == QStringLiteral("40"); }, 10000));
        ASSERT_EQ(w->TKp2N->text(), QStringLiteral("3.5"));
        ASSERT_EQ(w->TSecCorsaN->text(), QStringLiteral("11.0"));
        ASSERT_EQ(w->TKp2P->text(), QStringLiteral("4.0"));
        // Without this the six reads above would be counted among those that must follow the
        // writes.
        sim.clearLog();

        w->CckTuningMONO->click();
        ASSERT_TRUE(w->CckTuningMONO->isChecked());
        EXPECT_FALSE(w->TKp2N->isEnabled()) << "the Stem In boxes are greyed";
        ASSERT_TRUE(WaitFor(
            [&] {
                return QueueIdle() && w->TKp2N->text() == QString::fromLatin1(c.kp) &&
                       w->TSecCorsaN->text() == QString::fromLatin1(c.corsa) &&
                       w->TFattVN->text() == QString::fromLatin1(c.fattore);
            },
            10000))
            << qPrintable(w->TKp2N->text() + ' ' + w->TSecCorsaN->text() + ' ' + w->TFattVN->text());
        // Each box shows the device's answer to the read that followed its
        // acknowledged write.
        const std::vector<QByteArray> attese = {"003610028", "00360", "009810096", "00980", "009610032", "00960"};
        // Keeps the awaited requests in order of arrival. Comparing the sizes then catches a
        // repeated write or read, which the search for first occurrences would miss.
        std::vector<QByteArray> viste;
        for (const QByteArray& r : sim.requests())
            if (std::find(attese.begin(), attese.end(), r) != attese.end())
                viste.push_back(r);
        EXPECT_EQ(viste.size(), attese.size());
        // The list goes in pairs, a write and the read of the same variable: "003610028" writes
        // 40, Kp 4.0, to variable 54 and "00360" reads it back. Both iterators point into `viste`,
        // so comparing them compares the order of arrival.
        for (size_t k = 0; k + 1 < attese.size(); k += 2) {
            const auto scrittura = std::find(viste.begin(), viste.end(), attese[k]);
            const auto lettura = std::find(viste.begin(), viste.end(), attese[k + 1]);
            EXPECT_TRUE(scrittura != viste.end() && lettura != viste.end() && scrittura < lettura)
                << attese[k].constData() << " then " << attese[k + 1].constData();
        }
        EXPECT_EQ(sim.word(150), c.limita ? 45 : 50);
        // The next round needs the box unticked, so that its click ticks it again.
        w->CckTuningMONO->click(); // unticked: nothing is sent
        ASSERT_FALSE(w->CckTuningMONO->isChecked());
        sim.setWriteHandler(prima);
    }
}

TEST_F(ChoicesHighSpeed, StrokeCalibrationRunsFromConfirmationToItsEnd)
{
    // The button's index is the type sent: 2 gives "00DF10002", a write of 2 to variable 223.
    FrmAlertCal::instance()->OpCalType[2]->setChecked(true); // "Previous Version"
    // The answer is queued before the click because the question is asked while the click is being
    // handled.
    MsgBoxTest::QueueAnswer(kAnswerYes);
    w->CmdCalibration_Click();
    EXPECT_EQ(FrmAlertCal::instance()->LbCalibration->text(), QStringLiteral("a calibration ?"));
    EXPECT_TRUE(FrmAlertCal::instance()->OpCalType[2]->isVisibleTo(FrmAlertCal::instance()));
    ASSERT_TRUE(WaitFor([&] { return sim.requestCount("00DF10002") == 1; }, 10000));
    EXPECT_EQ(calibration.lastType(), 2);
    // The running state is awaited first; otherwise the wait for the end could be met by the state
    // before the start.
    ASSERT_TRUE(StatoFinche([&] { return w->CalibrazioneInCorso(); }));
    ASSERT_TRUE(StatoFinche([&] { return !w->CalibrazioneInCorso() && w->CalibrazioneOK(); }));
    EXPECT_TRUE(w->ChkStato[0]->isChecked());

    // Started again and stopped with the same button, without a question.
    calibration.setDurations(400, 60000);
    MsgBoxTest::QueueAnswer(kAnswerYes);
    w->CmdCalibration_Click();
    ASSERT_TRUE(StatoFinche([&] { return w->CalibrazioneInCorso(); }));
    // The number of questions so far, to show that stopping adds none. The longer duration set
    // above keeps the calibration from ending by itself before the second press.
    const size_t domande = MsgBoxTest::Log().size();
    sim.clearLog();
    w->CmdCalibration_Click();
    EXPECT_EQ(MsgBoxTest::Log().size(), domande);
    // Stopping is a write of 0 to the variable that started the calibration.
    ASSERT_TRUE(WaitFor([&] { return sim.requestCount("00DF10000") == 1; }, 10000));
    EXPECT_EQ(calibration.strokeStops(), 1);
    ASSERT_TRUE(StatoFinche([&] { return !w->CalibrazioneInCorso(); }));
}

TEST_F(ChoicesHighSpeed, OldFirmwareHidesTheTypesAndCancelSendsNothing)
{
    General::VersioneDSP = 409;
    FrmAlertCal::instance()->OpCalType[2]->setChecked(true);
    MsgBoxTest::QueueAnswer(kAnswerYes);
    w->CmdCalibration_Click();
    EXPECT_FALSE(FrmAlertCal::instance()->OpCalType[0]->isVisibleTo(FrmAlertCal::instance()));
    // Type 2 is still ticked, but with the types hidden the request carries 0.
    ASSERT_TRUE(WaitFor([&] { return sim.requestCount("00DF10000") == 1; }, 10000));

    sim.clearLog();
    MsgBoxTest::QueueAnswer(kAnswerNo);
    w->CmdCalibration_Click();
    MsgBoxTest::QueueAnswer(kAnswerNo);
    w->CmdCalib20mA_Click();
    EXPECT_TRUE(RequestsWhenSettled(sim).empty());
}

TEST_F(ChoicesHighSpeed, InputCalibrationIsTheReadOfItsVariable)
{
    MsgBoxTest::QueueAnswer(kAnswerYes);
    w->CmdCalib4mA_Click();
    FrmAlertCal* d = FrmAlertCal::instance();
    EXPECT_EQ(d->LbCalibration->text(), QStringLiteral("a calibration 4mA?"));
    EXPECT_EQ(d->CmdCalibration->text(), QStringLiteral("Start Calibration 4mA"));
    EXPECT_FALSE(d->OpCalType[0]->isVisibleTo(d));
    // Reading variable 231 (00E7 hex) is what makes the device calibrate, so a repeated read would
    // calibrate twice; exactly one is expected. The 20 mA calibration works alike with variable
    // 232.
    ASSERT_TRUE(WaitFor([&] { return calibration.inputCalibrations(4) == 1; }, 10000));
    EXPECT_EQ(sim.requestCount("00E70"), 1);

    MsgBoxTest::QueueAnswer(kAnswerYes);
    w->CmdCalib20mA_Click();
    ASSERT_TRUE(WaitFor([&] { return calibration.inputCalibrations(20) == 1; }, 10000));
    EXPECT_EQ(sim.requestCount("00E80"), 1);
}

// ---------------------------------------------------------------------------

class ChoicesHart : public HartLinkFixture<> {
protected:
    static constexpr int kPort = 62;

    ChoicesHart() : HartLinkFixture(kPort) {}

    void PrimaDellaLinea() override
    {
        LoadConfigVariables(sim);
        calibration.install();
        calibration.installHart(hart);
        calibration.setDurations(300, 900);
        General::TipoAppli = 1;
        General::VersioneDSP = 527;
    }

    void SetUp() override
    {
        // A fatal failure in the base SetUp returns from that function alone; the macro stops here
        // too, before the lists are touched.
        ASSERT_NO_FATAL_FAILURE(HartLinkFixture::SetUp());
        PreparaListe(m);
    }

    // The commands received, in order, without command 0, which in HART identifies the device and
    // says nothing about the choice under test.
    std::vector<int> Comandi() const
    {
        std::vector<int> c;
        for (const auto& r : hart.requests())
            if (r.command != 0)
                c.push_back(r.command);
        return c;
    }

    SimCalibration calibration{sim};
};

TEST_F(ChoicesHart, GroupIsReadFirstThenWrittenWithTheUsersChoice)
{
    // The group holds two bytes, the control signal and then the position: here the device has 0
    // and 1.
    hart.device().setStored(222, QByteArray("\x00\x01", 2));
    // Index -1 leaves the position unknown to the window, which therefore cannot write the pair
    // without asking the device first.
    Prepara(m->Cmb0Position, {"Stem In ", "Stem Out"}, -1);
    Scegli(m->Cmb0CtrlSignal, 1);
    // Checked without waiting: over HART the requests have completed when the pick returns.
    // Command 222 reads the group and 247 writes it.
    EXPECT_EQ(Comandi(), (std::vector<int>{222, 247}));
    // The first byte is the user's choice, the second the position just read. The position box,
    // checked below, shows that value too.
    EXPECT_EQ(hart.device().stored(222), QByteArray("\x01\x01", 2));
    EXPECT_EQ(m->Cmb0CtrlSignal->currentIndex(), 1);
    EXPECT_EQ(m->Cmb0Position->currentIndex(), 1);

    // Both known: no read.
    hart.clearLog();
    Scegli(m->CmbOpzAnalogOut[1], 5);
    EXPECT_EQ(Comandi(), (std::vector<int>{245}));
    // Both outputs go out together: the first keeps its 0, the second takes 5.
    EXPECT_EQ(hart.device().stored(165), QByteArray("\x00\x05", 2));
}

TEST_F(ChoicesHart, RefusedOrUnsendableWriteLeavesTheBoxAsItWas)
{
    hart.refuse(173, 16, 1);
    Scegli(m->CmbLanguage, 2);
    EXPECT_EQ(Comandi(), (std::vector<int>{173}));
    EXPECT_EQ(m->CmbLanguage->currentIndex(), 0);
    EXPECT_EQ(hart.device().stored(174), QByteArray(1, '\0'));

    // The refusal was set for one request, so the same choice now goes through. The box can
    // therefore be used again after a failure.
    Scegli(m->CmbLanguage, 2);
    EXPECT_EQ(m->CmbLanguage->currentIndex(), 2);
    EXPECT_EQ(hart.device().stored(174), QByteArray(1, '\2'));

    // No packet object: the request fails at once.
    clsPacket* pk = m->m_Packet;
    m->m_Packet = nullptr;
    Scegli(m->CmbInput, 1);
    // Put back before the check, so that the window has its packet object again whatever the
    // result.
    m->m_Packet = pk;
    EXPECT_EQ(m->CmbInput->currentIndex(), 0);

    // The probe end mode has no HART command: nothing is sent.
    hart.clearLog();
    Scegli(m->CmbProbeErrEndMode, 2);
    EXPECT_TRUE(Comandi().empty());
    EXPECT_EQ(m->CmbProbeErrEndMode->currentIndex(), 0);
}

TEST_F(ChoicesHart, TripMaskAndUnitSystemChains)
{
    Prepara(m->CmbTripOnStatus[1], {"nE", "E"}, 1);
    Scegli(m->CmbTripOnStatus[3], 1);
    EXPECT_EQ(Comandi(), (std::vector<int>{227}));
    // As on the other link, trip 1 gives 1 and trip 3 gives 4, and the mask 5 is written as one
    // byte.
    EXPECT_EQ(hart.device().stored(228), QByteArray(1, '\5'));

    hart.clearLog();
    Scegli(m->CmbSistemaMisura, 1);
    // The unit system is written first, by 171; the reads after it then bring the values in the
    // new units.
    EXPECT_EQ(Comandi(), (std::vector<int>{171, 33, 33, 134}));
    EXPECT_EQ(m->CmbSistemaMisura->currentIndex(), 1);

    // A refused unit change reads nothing in the new units.
    hart.clearLog();
    hart.refuse(171, 16, 1);
    Scegli(m->CmbSistemaMisura, 0);
    EXPECT_EQ(Comandi(), (std::vector<int>{171}));
    EXPECT_EQ(m->CmbSistemaMisura->currentIndex(), 1);
}

TEST_F(ChoicesHart, StrokeCalibrationRunsUntilTheDeviceReportsItCalibrated)
{
    sim.setWord(80, 1);
    sim.setWord(66, 0); // Out Of Service: a calibration moves the valve
    // Reads the status once so that "Cal. OK" is ticked before the start; otherwise its clearing
    // could not be seen.
    ASSERT_TRUE(m->HARTRunRequest(201, 0));
    EXPECT_TRUE(m->ChkStato[0]->isChecked());
    MsgBoxTest::QueueAnswer(kAnswerYes);
    m->CmdCalibration_Click();
    EXPECT_EQ(Comandi().back(), 128);
    EXPECT_EQ(hart.requests().back().data.size(), 1);
    EXPECT_TRUE(calibration.running());
    EXPECT_FALSE(m->ChkStato[0]->isChecked()) << "\"Cal. OK\" is cleared with the start";
    // Each turn of the wait sends command 201 again, because the box follows the status last read.
    // The simulator's end and the tick are both required.
    ASSERT_TRUE(WaitFor(
        [&] {
            m->HARTRunRequest(201, 0);
            return !calibration.running() && m->ChkStato[0]->isChecked();
        },
        20000));
    EXPECT_FALSE(calibration.running());
    EXPECT_EQ(calibration.strokeStarts(), 1);
}

TEST_F(ChoicesHart, InputCalibrationReadsTheWarningOnlyAfterSuccess)
{
    // The user reads the warning window, if one opens, and closes it.
    QWidget* mostrato = nullptr;
    int numWarning = 0;
    // The warning window opens inside the click below, so whoever closes it must be in place
    // beforehand. Its number is copied while it is open.
    UtenteModale utente(GuardaEChiude([&](QWidget* w) {
        mostrato = w;
        numWarning = FrmWarMsg::instance()->NumWarning;
    }));
    hart.setErrors(0, 0, 1);
    MsgBoxTest::QueueAnswer(kAnswerYes);
    m->CmdCalib4mA_Click();
    // 193 calibrates and 200 then reads the warnings, of which the device has one.
    EXPECT_EQ(Comandi(), (std::vector<int>{193, 200}));
    EXPECT_EQ(calibration.inputCalibrations(4), 1);
    ASSERT_EQ(mostrato, FrmWarMsg::instance());
    EXPECT_EQ(numWarning, 1);

    // Cleared so that a window opened by the second half would be noticed.
    mostrato = nullptr;
    hart.clearLog();
    hart.refuse(194, 16, 1);
    MsgBoxTest::QueueAnswer(kAnswerYes);
    m->CmdCalib20mA_Click();
    // After the refused 194 no 200 follows, so the warning still set in the device is not shown.
    EXPECT_EQ(Comandi(), (std::vector<int>{194}));
    EXPECT_EQ(mostrato, nullptr);
}

} // namespace
