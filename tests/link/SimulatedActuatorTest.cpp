// The simulated actuator seen through the program's link: its live record
// moves and its replies have the layouts the program reads.
#include "LinkFixture.h"
#include "SimCalibration.h"
#include "SimTrendStream.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <cmath>
#include <functional>
#include <set>

namespace {

using SimulatedActuator = LinkTest;

TEST_F(SimulatedActuator, LiveRecordsHavePlausibleValuesAndMove)
{
    const QString first = Read(700);
    QString later;
    EXPECT_TRUE(ReadUntil(700, [&](const QString& r) {
        later = r;
        return r.mid(5, 40) != first.mid(5, 40);
    })) << "the live record does not move";
    EXPECT_EQ(first.size(), 1 + 4 + 40 + 2 + 1);
    EXPECT_EQ(Field(first, 2), 1) << "service state as variable 66 says";
    for (const QString& f : {first, later}) {
        EXPECT_GE(Field(f, 3), 0);
        EXPECT_LE(Field(f, 3), 10000);
        EXPECT_GE(Field(f, 5), 4000);
        EXPECT_LE(Field(f, 5), 20000);
    }

    const QString pressures = Read(701);
    EXPECT_NEAR(Field(pressures, 1), 600, 20) << "supply of a pneumatic actuator, bar x 100";
    EXPECT_NEAR(Field(pressures, 2) + Field(pressures, 3), Field(pressures, 1), 2);

    const QString clock = Read(105);
    const QDateTime now = QDateTime::currentDateTime();
    const qint64 serial = clock.mid(5, 8).toLongLong(nullptr, 16);
    const qint64 expected =
        QDate(2000, 1, 1).daysTo(now.date()) * 86400LL + now.time().msecsSinceStartOfDay() / 1000;
    EXPECT_NEAR(static_cast<double>(serial), static_cast<double>(expected), 5);

    const QString card = Read(609);
    EXPECT_EQ(card.size(), 1 + 4 + 8 + 2 + 1);
    EXPECT_EQ(card.mid(5, 2), QStringLiteral("01"));

    const QString gas = Read(850);
    EXPECT_EQ(gas.size(), 1 + 4 + 24 + 2 + 1);
    EXPECT_GT(Field(gas, 1), 0);
}

TEST_F(SimulatedActuator, WritesAreStoredAndAcknowledgedAndAMoveSetsTheTarget)
{
    sim.setFugitiveEmission(false);
    sim.setWord(66, 2); // Manual: the positioner takes moves
    w->SendChar(QStringLiteral("00D811234")); // 216 written: stays as written
    w->SendChar(QStringLiteral("03200"));     // 800 without the function
    w->SendChar(QStringLiteral("00E12") + QStringLiteral("1F40") + QStringLiteral("0064"));
    ASSERT_TRUE(WaitFor([&] { return handed.size() == 3 && QueueIdle(); }));
    EXPECT_EQ(handed[0], Latin(SimActuator::ReplyFrame(0, "00D8")));
    EXPECT_EQ(handed[1], Latin(SimActuator::ReplyFrame(0, "0320")));
    EXPECT_EQ(handed[2], Latin(SimActuator::ReplyFrame(0, "00E1")));
    Pump(100);
    EXPECT_EQ(sim.word(216), 0x1234);
    // The valve heads for 80 %, on a ramp of 10 s for the whole stroke.
    EXPECT_TRUE(WaitFor([&] { return sim.word(700) >= 0 && sim.data(700).mid(12, 4) == "1F40"; }, 30000));
}

TEST_F(SimulatedActuator, AValueOutOfItsRangeIsRefusedAndNothingChanges)
{
    // Each written value against its own range: a switch 0 or 1, a list by
    // its items, a setting by its limits. A refusal answers with the value
    // the device keeps instead of an acknowledgement.
    const struct {
        const char* write;
        int var;
        int kept;
        bool taken;
    } cases[] = {
        {"010410002", 260, 1, false},     // SOV feedback switch: 2 is no value
        {"010410000", 260, 0, true},
        {"00601000C", 96, 0, false},      // language, five items: index 12
        {"00C21044C", 194, 10, false},    // signal-fail time above 100
        {"00C21001E", 194, 30, true},
        {"0094103E8", 148, -3100, false}, // spool minimum limit above 0
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.write);
        const size_t before = handed.size();
        w->SendChar(QString::fromLatin1(c.write));
        ASSERT_TRUE(WaitFor([&] { return handed.size() > before && QueueIdle(); }));
        const QByteArray var = SimActuator::Hex(c.var, 4);
        if (c.taken)
            EXPECT_EQ(handed.back(), Latin(SimActuator::ReplyFrame(0, var)));
        else
            EXPECT_EQ(handed.back(), Latin(SimActuator::ReplyFrame(c.var, SimActuator::Hex(c.kept, 4))));
        EXPECT_EQ(sim.word(c.var), c.kept);
    }
}

TEST_F(SimulatedActuator, ASettingOfALaterFirmwareIsNotThereOnAnOlderDevice)
{
    // The signal-fail time (194) came with firmware 5.25, the pressure-fail
    // time (195) and the position times in tenths (196, 197) with 5.28. An
    // older device only acknowledges a read or a write of them, checks
    // nothing and keeps nothing; a device that has them answers as usual.
    enum Risposta { Conferma, Valore, Rifiuto };
    const struct {
        int firmware;
        const char* request;
        int var;
        Risposta risposta;
        int kept; // the device's value afterwards
    } cases[] = {
        {527, "00C30", 195, Conferma, 2000},     {527, "00C31000A", 195, Conferma, 2000},
        {527, "00C40", 196, Conferma, 50},       {527, "00C510032", 197, Conferma, 100},
        {528, "00C30", 195, Valore, 2000},       {528, "00C31000A", 195, Rifiuto, 2000},
        {528, "00C311388", 195, Conferma, 5000}, {528, "00C40", 196, Valore, 50},
        {524, "00C20", 194, Conferma, 10},       {524, "00C21044C", 194, Conferma, 10},
        {525, "00C20", 194, Valore, 10},         {525, "00C21044C", 194, Rifiuto, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.request);
        sim.setWord(118, c.firmware);
        const size_t before = handed.size();
        w->SendChar(QString::fromLatin1(c.request));
        ASSERT_TRUE(WaitFor([&] { return handed.size() > before && QueueIdle(); }));
        const QByteArray var = SimActuator::Hex(c.var, 4);
        const QByteArray kept = SimActuator::Hex(c.kept, 4);
        const QString atteso = Latin(c.risposta == Conferma ? SimActuator::ReplyFrame(0, var)
                                                             : SimActuator::ReplyFrame(c.var, kept));
        EXPECT_EQ(handed.back(), atteso);
        EXPECT_EQ(sim.word(c.var), c.kept);
    }
}

// A positioner: out of service and in Manual it holds while its input
// sweeps on, and takes moves, manual steps and a stroke calibration; back
// in service it follows its input again, whatever it was moved to.
class HoldingValve : public LinkTest, public ::testing::WithParamInterface<int> {};

TEST_P(HoldingValve, HoldsTakesMovesStepsAndCalibrationsAndInServiceFollowsItsInputAgain)
{
    const int state = GetParam();
    SimCalibration calibration(sim);
    calibration.install();
    calibration.setDurations(200, 6000);
    // The live record (700) through the link: 2 service state, 3 position,
    // 4 set-point, 5 input signal in microamperes.
    auto until = [&](const std::function<bool(const QString&)>& done) { return ReadUntil(700, done); };
    auto at = [](int position) { return [position](const QString& r) { return Field(r, 3) == position; }; };
    // The position the input signal asks for.
    auto input = [](const QString& r) { return (Field(r, 5) - 4000) * 10000 / 16000; };
    // Over three seconds and at least ten records, however slowly they
    // come: every record passes `check`; the input sweeps on.
    auto overThreeSeconds = [&](const std::function<void(const QString&)>& check) {
        std::set<int> inputs;
        int records = 0;
        QElapsedTimer t;
        t.start();
        while ((t.elapsed() < 3000 || records < 10) && !HasFailure()) {
            const QString r = Read(700);
            check(r);
            inputs.insert(Field(r, 5));
            ++records;
        }
        EXPECT_GT(inputs.size(), 1u) << "the input signal stands still";
    };

    Write(66, state);
    // The set-point stops where the input stood; the valve still follows
    // the old input for its dead time and reaches the set-point after its
    // lag. It has settled once it has stood on the set-point in every
    // record for a second, several times its dead time and lag.
    int held = -1;
    QElapsedTimer standing;
    int standingRecords = 0;
    ASSERT_TRUE(until([&](const QString& r) {
        const int position = Field(r, 3);
        const bool onSetPoint = Field(r, 2) == state && position == Field(r, 4);
        if (!onSetPoint || position != held) {
            held = onSetPoint ? position : -1;
            standing.start();
            standingRecords = 0;
            return false;
        }
        return ++standingRecords >= 3 && standing.elapsed() > 1000;
    })) << "the valve does not settle on its held set-point";
    overThreeSeconds([&](const QString& r) {
        EXPECT_EQ(Field(r, 3), held) << "the valve follows its input";
        EXPECT_EQ(Field(r, 4), held);
    });

    // A move from the program (225) moves it, and so do manual steps (220),
    // from where the valve stands; the input sweeps on and the valve stays.
    w->SendChar(QStringLiteral("00E1107D0")); // 20 %
    ASSERT_TRUE(until(at(2000)));
    w->SendChar(QStringLiteral("00DC101F4")); // 500 steps
    ASSERT_TRUE(until(at(2500)));
    overThreeSeconds([](const QString& r) { EXPECT_EQ(Field(r, 3), 2500); });

    // A stroke calibration strokes it closed, then open; at its end the
    // valve goes back where the program put it. The valve stands closed
    // for less than a second of the stroke, which reads of the live record
    // may miss on a busy machine; the sample stream reports every 10 ms of
    // the device's own time, so the stroke is watched there, the stream
    // asked again should it end before the calibration does.
    const size_t primo = handed.size();
    int avvii = sim.trendStream().starts();
    w->SendChar(QStringLiteral("00E42"));
    w->SendChar(QStringLiteral("00DF10000"));
    bool chiusa = false, aperta = false;
    size_t letti = primo;
    EXPECT_TRUE(WaitFor(
        [&] {
            for (; letti < handed.size(); ++letti) {
                if (handedVars[letti] != 228)
                    continue;
                const int posizione = Field(handed[letti], 2);
                chiusa = chiusa || posizione == 0;
                aperta = aperta || (chiusa && posizione > 5000);
            }
            if (!aperta && sim.trendStream().starts() > avvii && !sim.trendStream().running()) {
                avvii = sim.trendStream().starts();
                w->SendChar(QStringLiteral("00E42"));
            }
            return aperta;
        },
        60000))
        << (chiusa ? "the valve did not open" : "the valve did not close");
    w->SendChar(QStringLiteral("00E50")); // the stream stops
    ASSERT_TRUE(aperta);
    ASSERT_TRUE(until(at(2500)));
    EXPECT_EQ(calibration.strokeStarts(), 1);
    EXPECT_FALSE(calibration.running());

    // In service the move is forgotten: the valve follows its input, which
    // it reaches within a fraction of a second wherever it sweeps.
    Write(66, 1);
    ASSERT_TRUE(until([&](const QString& r) { return Field(r, 2) == 1 && std::abs(Field(r, 3) - input(r)) < 600; }));
    std::set<int> positions;
    overThreeSeconds([&](const QString& r) {
        EXPECT_LT(std::abs(Field(r, 3) - input(r)), 600) << "the valve does not follow its input";
        positions.insert(Field(r, 3));
    });
    EXPECT_GT(positions.size(), 1u);
    // A move in service is not followed.
    w->SendChar(QStringLiteral("00E1107D0"));
    overThreeSeconds([&](const QString& r) { EXPECT_LT(std::abs(Field(r, 3) - input(r)), 600); });
}

INSTANTIATE_TEST_SUITE_P(OutOfServiceAndManual, HoldingValve, ::testing::Values(0, 2),
                         [](const ::testing::TestParamInfo<int>& i) {
                             return i.param == 0 ? "OutOfService" : "Manual";
                         });

} // namespace
