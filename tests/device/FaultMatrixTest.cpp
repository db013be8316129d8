// The read-back and a configuration write on the high-speed link against
// the simulated actuator, under every fault the line can bring. Whatever
// the fault, the program must not crash, must show exactly what a clean
// read-back shows (never a wrong value), and every long operation must end
// with its notice.
#include "DecoderFixture.h"
#include "ModalSupport.h"
#include "SimActuator.h"
#include "link/FrmSelezione.h"
#include "link/clsComDSP.h"
#include "link/clsDNetCom.h"

#include <QLineEdit>
#include <functional>
#include <map>
#include <string_view>

namespace {

using Boxes = std::map<QString, QString>;

struct Fault {
    const char* name;
    // Applied once the read-back has read `after` variables.
    std::function<void(SimActuator&)> apply;
    int after = 20;
};

// What the main window's text boxes show, by name; the device's clock moves
// on between two read-backs and is left out.
Boxes Shown()
{
    Boxes boxes;
    for (QLineEdit* box : frmMain::instance()->findChildren<QLineEdit*>())
        if (!box->objectName().isEmpty() && box->objectName() != QStringLiteral("txtTime"))
            boxes[box->objectName()] = box->text();
    return boxes;
}

class FaultMatrix : public ::testing::TestWithParam<int> {
protected:
    // After a port error the engineer closes the choice of another port.
    UtenteModale lasciaScelta{Risponde<FrmSelezione>([](FrmSelezione& d) { d.CmdAnnulla->click(); })};
    static constexpr int kPort = 24;

    void SetUp() override
    {
        General::Reset();
        General::ResetDecoder();
        Download::Reset();
        MsgBoxTest::Enable();
        MsgBoxTest::Clear();
        SetTerminaProgrammaHandler([this](int) { ++ended; });
        DataDef::InitNomiEventi();
        frmOK::instance()->hide();
        frmOK::instance()->LblStato->clear();
        for (QLineEdit* box : w->findChildren<QLineEdit*>())
            box->clear();
        ASSERT_TRUE(sim.start());
        General::MCom = 0;
        General::PortCom = kPort;
        General::TipoAppli = 1;
        General::VersioneDSP = 527;
        w->CreaCodaAltaVelocita();
        w->InizializzaSeriale();
        ASSERT_EQ(General::StatoPorta, 0);
    }

    void TearDown() override
    {
        w->RilasciaLinkAltaVelocita();
        w->IniziaOperazione(0);
        w->ProssimaVar = 0;
        frmOK::instance()->hide();
        Download::Reset();
        SetTerminaProgrammaHandler(nullptr);
        MsgBoxTest::Clear();
        General::Reset();
        General::ResetDecoder();
    }

    static bool DownloadOk() { return frmOK::instance()->LblStato->text() == QStringLiteral("Download ok"); }

    // Reads back, applying `fault` part-way; true when "Download ok" came.
    bool ReadBack(const Fault* fault)
    {
        w->SendChar(QStringLiteral("00320"));
        if (fault) {
            const size_t start = sim.requests().size();
            if (!WaitFor([&] { return sim.requests().size() >= start + static_cast<size_t>(fault->after); },
                         30000))
                return false;
            fault->apply(sim);
        }
        return WaitFor(DownloadOk, 120000);
    }

    int ended = 0;
    frmMain* w = frmMain::instance();
    SimActuator sim{kPort, 1};
};

// A reply for a variable the read-back reads later, with the device's own
// value: it marks that variable read, and the one in flight is asked again.
QByteArray ReplyOf(SimActuator& sim, int var)
{
    const QByteArray body = SimActuator::Hex(var, 4) + sim.data(var);
    unsigned sum = 0;
    for (char c : body)
        sum += static_cast<unsigned char>(c);
    return "$" + body + SimActuator::Hex(static_cast<int>(sum & 0xFF), 2) + "#";
}

// Replies lost or damaged in a row: one fewer than the queue's transmissions
// of a request, so that whichever request meets them, its last transmission
// is answered and the read-back reads every variable. (A variable the queue
// gives up on is skipped and named; the read-back tests against a silent
// device cover that.)
constexpr int kInARow = clsComDSP::kTransmissions - 1;

const Fault kFaults[] = {
    {"drop", [](SimActuator& s) { s.dropReplies(kInARow); }},
    {"delay_past_timeout",
     [](SimActuator& s) {
         s.setReplyDelay(1300);
         const size_t n = s.requests().size();
         // Long enough for one request to time out and be sent again.
         WaitFor([&] { return s.requests().size() >= n + 2; }, 10000);
         s.setReplyDelay(0);
     }},
    // Later than two time-outs for a while: each request goes three times
    // and the device answers every send, the last ones after the request
    // was answered. The first answer comes well before the third time-out
    // ends (a loaded machine runs late only that way): 2.2 s of 3.
    {"delay_between_timeouts",
     [](SimActuator& s) {
         s.setReplyDelay(2200);
         const size_t n = s.requests().size();
         WaitFor([&] { return s.requests().size() >= n + 9; }, 30000);
         s.setReplyDelay(0);
     }},
    {"corrupt_checksum", [](SimActuator& s) { s.corruptReplies(kInARow); }},
    {"garbage_between_frames",
     [](SimActuator& s) {
         s.prependToNextReply("zz$12#\x01\x02#$$");
         s.sendRaw("garbage without frame ###");
     }},
    {"split_frames", [](SimActuator& s) { s.splitReplies(40); }},
    {"reply_for_another_variable", [](SimActuator& s) { s.prependToNextReply(ReplyOf(s, 140)); }},
};

TEST_P(FaultMatrix, ReadBackShowsTheCleanValuesAndEndsWithItsNotice)
{
    const Fault& fault = kFaults[GetParam()];
    // The clean read-back of the same device first.
    ASSERT_TRUE(ReadBack(nullptr));
    const Boxes clean = Shown();
    for (QLineEdit* box : w->findChildren<QLineEdit*>())
        box->clear();
    frmOK::instance()->LblStato->clear();
    MsgBoxTest::Clear();

    ASSERT_TRUE(ReadBack(&fault)) << fault.name;
    EXPECT_FALSE(w->RefreshAllParameters) << fault.name;
    EXPECT_EQ(ended, 0) << fault.name;
    for (const auto& box : MsgBoxTest::Log())
        EXPECT_FALSE(box.text.startsWith(QStringLiteral("No answer from the device")))
            << fault.name << ": " << box.text.toStdString();
    const Boxes faulty = Shown();
    for (const auto& [name, text] : clean)
        EXPECT_EQ(faulty.at(name), text) << fault.name << ": " << name.toStdString();
}

TEST_P(FaultMatrix, AWriteReachesTheDeviceOnceAcknowledged)
{
    const Fault& fault = kFaults[GetParam()];
    // The late reply must meet the write itself: the delay is set before it
    // is sent and lifted once its first transmission timed out and went
    // again (the fault's own form waits for requests a read-back makes).
    const std::string_view nome = fault.name;
    const bool ritardo = nome.starts_with("delay_");
    if (ritardo)
        sim.setReplyDelay(nome == "delay_past_timeout" ? 1300 : 2500);
    else
        fault.apply(sim);
    const size_t prima = sim.requests().size();
    // A new error tolerance for the fugitive-emission function (1.23 %).
    w->SendChar(QStringLiteral("0322100" "7B"));
    if (ritardo) {
        ASSERT_TRUE(WaitFor([&] { return sim.requests().size() >= prima + 2; }, 20000)) << "sent again";
        sim.setReplyDelay(0);
    }
    ASSERT_TRUE(WaitFor([this] { return sim.word(802) == 123; }, 20000)) << fault.name;
    ASSERT_TRUE(WaitFor([this] { return w->m_ComDSP->Attese() == 0; }, 20000)) << fault.name;
    EXPECT_EQ(ended, 0) << fault.name;
    EXPECT_FALSE(General::AggiornamentoInCorso) << fault.name;
}

INSTANTIATE_TEST_SUITE_P(Faults, FaultMatrix, ::testing::Range(0, static_cast<int>(std::size(kFaults))),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::string(kFaults[info.param].name);
                         });


} // namespace

namespace {

class LineClose : public FaultMatrix {};

// The device vanishes in the middle of a read-back: the program says so and
// does not leave the read-back hanging.
TEST_F(LineClose, TheReadBackEndsWithAMessage)
{
    w->SendChar(QStringLiteral("00320"));
    const size_t start = sim.requests().size();
    ASSERT_TRUE(WaitFor([&] { return sim.requests().size() >= start + 20; }, 30000));
    sim.closeLine();
    ASSERT_TRUE(WaitFor([&] { return ended > 0 || !w->RefreshAllParameters; }, 120000));
    EXPECT_FALSE(MsgBoxTest::Log().empty());
}

} // namespace
