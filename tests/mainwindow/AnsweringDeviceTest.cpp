// A device that answers, slowly, lossily or not to every variable, is not
// silent: no box, nothing emptied, and what runs goes on.
#include "SilentDeviceFixture.h"

namespace {

TEST_P(SilentDeviceOnBothLinks, ASlowDeviceThatAnswersIsNotSilent)
{
    ASSERT_NO_FATAL_FAILURE(Avvia(GetParam().link, GetParam().porta));
    // Slower than the high-speed link's time-out, within HART's.
    sim->setReplyDelay(GetParam().link == 0 ? 1500 : 700);
    const auto answered = [&] { return GetParam().link == 0 ? static_cast<int>(sim->requests().size()) : hart->count(48); };
    const int prima = answered();
    // Several times the silence time.
    ASSERT_TRUE(WaitFor([&] { return answered() >= prima + (GetParam().link == 0 ? 12 : 3); }, 120000));
    EXPECT_FALSE(m->DispositivoMuto());
    EXPECT_TRUE(Messages().isEmpty()) << Messages().join('|').toStdString();
    EXPECT_FALSE(m->TPosPerc->text().isEmpty());
}

// A device that answers each request within its own time (a transmission
// and its repeats) is never called silent: whatever variable it never
// answers, however late it answers within that time, whatever replies a
// noisy line loses or damages, and however late the program itself runs.
// Over half a minute, many times the silence time, a data recording goes
// on: no box, nothing emptied.
struct Risponde {
    const char* nome;
    int ritardoMs;   // every reply leaves this late
    int maiRisposta; // a variable of the live polling it never answers, 0 none
    int ogniPersa;   // one reply in this many is lost, 0 none
    int danneggiata; // every reply to this variable is damaged, 0 none
    int fermoMs;     // the program's own loop held this long every two seconds, 0 never
};

void PrintTo(const Risponde& r, std::ostream* os)
{
    *os << r.nome;
}

class AnsweringDevice : public SilentDevice, public ::testing::WithParamInterface<Risponde> {};

TEST_P(AnsweringDevice, IsNeverCalledSilentAndARecordingGoesOn)
{
    const Risponde& r = GetParam();
    ASSERT_NO_FATAL_FAILURE(Avvia(0, 76));
    ASSERT_NO_FATAL_FAILURE(AvviaRegistrazione());
    FrmCfgRec* rec = FrmCfgRec::instance();
    MsgBoxTest::SetReadingTime(3000);
    sim->setReplyDelay(r.ritardoMs);
    if (r.maiRisposta)
        sim->setSilent(r.maiRisposta, true);
    if (r.danneggiata)
        sim->setDamaged(r.danneggiata, true);
    std::atomic<int> letture{0};
    if (r.ogniPersa)
        sim->setReadHandler([&letture, n = r.ogniPersa](SimActuator& d, int) {
            if (++letture % n == 0)
                d.dropReplies(1);
        });
    QTimer fermo;
    QObject::connect(&fermo, &QTimer::timeout, [&] {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < r.fermoMs) {
        }
    });
    if (r.fermoMs)
        fermo.start(2000);
    const int primi = rec->LbNumRec->text().toInt();
    const int richieste = static_cast<int>(sim->requests().size());
    const bool detto = WaitFor([&] { return m->DispositivoMuto() || !MsgBoxTest::Log().empty(); }, 30000);
    fermo.stop();
    sim->setReadHandler(nullptr);
    EXPECT_FALSE(detto) << Messages().join('|').toStdString();
    EXPECT_TRUE(Messages().isEmpty()) << Messages().join('|').toStdString();
    EXPECT_EQ(rec->StatoRec, 2) << rec->LbDescStatusRec->text().toStdString();
    EXPECT_GE(rec->LbNumRec->text().toInt(), primi + 3);
    EXPECT_GE(static_cast<int>(sim->requests().size()), richieste + 10) << "the device was asked all along";
    EXPECT_FALSE(m->TPosPerc->text().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    AltaVelocita, AnsweringDevice,
    ::testing::Values(Risponde{"OnTimeOneVariableNeverAnswered", 0, 850, 0, 0, 0},
                      Risponde{"Late150msOneVariableNeverAnswered", 150, 850, 0, 0, 0},
                      Risponde{"Late400msOneVariableNeverAnswered", 400, 609, 0, 0, 0},
                      Risponde{"Late900ms", 900, 0, 0, 0, 0},
                      Risponde{"OneReplyInFiveLost", 0, 0, 5, 0, 0},
                      Risponde{"OneReplyInTwoLost", 0, 0, 2, 0, 0},
                      Risponde{"RepliesToOneVariableDamaged", 0, 0, 0, 701, 0},
                      Risponde{"ProgramHeldUp500msOneVariableNeverAnswered", 150, 850, 0, 0, 500}),
    [](const ::testing::TestParamInfo<Risponde>& i) { return std::string(i.param.nome); });

INSTANTIATE_TEST_SUITE_P(AltaVelocitaEHart, SilentDeviceOnBothLinks,
                         EntrambiILink(71, 72), NomeLink);

} // namespace
