// The HART read-all and a write against the simulated field device, under
// every fault the line can bring. Whatever the fault, the program must not
// crash, must show exactly what a clean read-all shows (never a wrong
// value), and the read-all must end with its notice.
#include "HartSupport.h"
#include "ModalSupport.h"
#include "link/FrmSelezione.h"
#include "SimHart.h"
#include "TestSupport.h"
#include "advanced/FrmAdvanced.h"
#include "common/General.h"
#include "common/Messages.h"
#include "link/SerialWrapper.h"
#include "mainwindow/FrmWait.h"
#include "mainwindow/frmMain.h"
#include "mainwindow/frmOK.h"

#include <QLineEdit>
#include <QLocale>
#include <atomic>
#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <thread>

namespace {

constexpr int kPort = 47;

using Boxes = std::map<QString, QString>;

// Requests the device had seen when the delay began.
int g_richiesteAlRitardo = 0;

struct Fault {
    const char* name;
    // Applied once the device has seen `after` requests of the operation.
    std::function<void(SimActuator&, SimHart&)> apply;
    // Asked on every poll after that until it says the fault is over.
    std::function<bool(SimActuator&, SimHart&)> over = [](SimActuator&, SimHart&) { return true; };
};

// A well-formed reply of the device to a command other than the one asked.
QByteArray ReplyToAnotherCommand(SimHart& hart)
{
    QByteArray body;
    body += static_cast<char>(0x86);
    body += hart.longAddress();
    body += static_cast<char>(48);
    body += static_cast<char>(4);
    body += QByteArray("\x00\x00\x12\x34", 4);
    return QByteArray(5, static_cast<char>(0xFF)) + body + static_cast<char>(SimHart::Checksum(body));
}

const Fault kFaults[] = {
    {"drop", [](SimActuator& s, SimHart&) { s.dropReplies(2); }},
    // Long enough for one request to time out and be sent again.
    {"delay_past_timeout", [](SimActuator& s, SimHart& h) { s.setReplyDelay(2500); g_richiesteAlRitardo = static_cast<int>(h.requests().size()); },
     [](SimActuator& s, SimHart& h) {
         // Over once a request timed out and was sent again (after the
         // address check with command 0 that follows a time-out).
         const auto r = h.requests();
         for (size_t i = static_cast<size_t>(g_richiesteAlRitardo); i + 2 < r.size(); ++i)
             if (r[i].command != 0 && r[i + 1].command == 0 && r[i + 2].command == r[i].command) {
                 s.setReplyDelay(0);
                 return true;
             }
         return false;
     }},
    {"corrupt_checksum", [](SimActuator&, SimHart& h) { h.corruptChecksums(2); }},
    {"garbage_between_frames",
     [](SimActuator& s, SimHart&) {
         s.prependToNextReply(QByteArray("zz\x01\x02\x86\x00", 6));
         s.sendRaw("garbage without frame ###");
     }},
    {"split_frames", [](SimActuator& s, SimHart&) { s.splitReplies(20); }},
    {"reply_for_another_command",
     [](SimActuator& s, SimHart& h) { s.replaceNextReply(ReplyToAnotherCommand(h)); }},
};

class HartFaultMatrix : public ::testing::TestWithParam<int> {
protected:
    // After a port error the engineer closes the choice of another port.
    UtenteModale lasciaScelta{Risponde<FrmSelezione>([](FrmSelezione& d) { d.CmdAnnulla->click(); })};
    void SetUp() override
    {
        QLocale::setDefault(QLocale::c());
        General::Reset();
        MsgBoxTest::Enable();
        MsgBoxTest::Clear();
        m = frmMain::instance();
        // A program that has met no device: no service state shown (a test
        // before may have read one), so the writes the device takes go.
        General::AggiornamentoInCorso = true;
        m->CmbStatoServ->setCurrentIndex(-1);
        General::AggiornamentoInCorso = false;
        frmOK::instance()->hide();
        frmOK::instance()->LblStato->clear();
        m->CmbDynVar[0]->clear();
        m->CmbDynVar[0]->addItem(QStringLiteral("REQPOS"));
        for (int i = 1; i <= 3; ++i) {
            m->CmbDynVar[i]->clear();
            m->CmbDynVar[i]->addItems({"REQPOS", "ACTPOS", "INPUT", "SUPPLY", "OUT1", "OUT2", "TE", "VI"});
        }
        sim = std::make_unique<SimActuator>(kPort, 1);
        // The valve and its live values stand still, so that two read-alls
        // show the same values box by box.
        sim->setLiveMotion(false);
        hart = std::make_unique<SimHart>(*sim);
        hart->install();
        ASSERT_TRUE(sim->start());
        General::MCom = 1;
        General::ModCom = 2;
        General::PortCom = kPort;
        General::TipoAppli = 1;
        ASSERT_TRUE(ApriLinkHart(kPort));
    }

    void TearDown() override
    {
        ChiudiLinkHart();
        sim->stop();
        frmOK::instance()->hide();
        FrmWait::instance()->hide();
        m->IniziaOperazione(0);
        General::Reset();
        MsgBoxTest::Clear();
        MsgBoxTest::Enable(false);
    }

    // Every box the read-all can fill, by name; the link's own trace boxes
    // change with every exchange and are left out.
    std::vector<QLineEdit*> Caselle() const
    {
        static const QStringList traccia{"txtComando", "txtErrorCode", "txtResponseCode", "txtDeviceStatus",
                                         "txtLongAddress", "txtPollingAddress"};
        std::vector<QLineEdit*> out;
        for (QWidget* root : {static_cast<QWidget*>(m), static_cast<QWidget*>(FrmAdvanced::instance())})
            for (QLineEdit* e : root->findChildren<QLineEdit*>())
                if (!e->objectName().isEmpty() && !traccia.contains(e->objectName()))
                    out.push_back(e);
        return out;
    }

    Boxes Mostrate() const
    {
        Boxes b;
        for (QLineEdit* e : Caselle())
            b[e->objectName()] = e->text();
        return b;
    }

    void Svuota()
    {
        for (QLineEdit* e : Caselle())
            e->clear();
        frmOK::instance()->LblStato->clear();
    }

    // Runs `op` with `fault` applied once the device has seen `after`
    // requests of it. A watcher beside the simulated device applies and ends
    // the fault: the HART exchange blocks the window thread while it waits
    // for a reply, so nothing on that thread could.
    bool ConGuasto(const Fault* fault, size_t after, const std::function<bool()>& op)
    {
        if (!fault)
            return op();
        const size_t start = hart->requests().size();
        std::atomic<bool> applied{false}, over{false}, stop{false};
        std::thread watcher([&] {
            while (!stop && !over) {
                if (!applied && hart->requests().size() >= start + after) {
                    fault->apply(*sim, *hart);
                    applied = true;
                }
                if (applied)
                    over = fault->over(*sim, *hart);
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
        });
        if (after == 0)
            WaitFor([&] { return applied.load(); }, 5000);
        const bool ok = op();
        stop = true;
        watcher.join();
        sim->setReplyDelay(0);
        EXPECT_TRUE(applied) << fault->name << ": the operation ended before the fault came";
        EXPECT_TRUE(over) << fault->name << ": the operation ended before the fault was over";
        return ok;
    }

    bool LeggiTutto(const Fault* fault) { return ConGuasto(fault, 12, [this] { return m->DownloadParametriHART(); }); }

    frmMain* m = nullptr;
    std::unique_ptr<SimActuator> sim;
    std::unique_ptr<SimHart> hart;
};

TEST_P(HartFaultMatrix, ReadAllShowsTheCleanValuesAndEndsWithItsNotice)
{
    const Fault& fault = kFaults[GetParam()];
    Svuota();
    ASSERT_TRUE(LeggiTutto(nullptr));
    const Boxes pulite = Mostrate();

    Svuota();
    MsgBoxTest::Clear();
    const bool ok = LeggiTutto(&fault);
    EXPECT_TRUE(ok) << fault.name;
    EXPECT_EQ(frmOK::instance()->LblStato->text(), ok ? "Download ok" : "Download aborted") << fault.name;
    EXPECT_FALSE(m->RefreshAllParameters) << fault.name;
    // Never a wrong value: every box shows what the clean read-all showed.
    for (const auto& [name, text] : Mostrate())
        EXPECT_EQ(text, pulite.at(name)) << fault.name << ": " << name.toStdString();
}

TEST_P(HartFaultMatrix, AWriteReachesTheDeviceAndReadsBack)
{
    const Fault& fault = kFaults[GetParam()];
    ASSERT_TRUE(m->HARTRunRequest(0, 0));
    m->TSecCorsaP->setText("20.5");
    m->TSecCorsaN->setText("18");
    EXPECT_TRUE(ConGuasto(&fault, 0, [this] { return m->HARTRunRequest(250, 0); })) << fault.name;
    EXPECT_EQ(hart->device().stored(197), SimHartDevice::Float(20.5f) + SimHartDevice::Float(18.0f)) << fault.name;
    m->TSecCorsaP->clear();
    ASSERT_TRUE(m->HARTRunRequest(197, 0)) << fault.name;
    EXPECT_EQ(m->TSecCorsaP->text(), "20.5") << fault.name;
}

INSTANTIATE_TEST_SUITE_P(Faults, HartFaultMatrix, ::testing::Range(0, static_cast<int>(std::size(kFaults))),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::string(kFaults[info.param].name);
                         });

class HartLineClose : public HartFaultMatrix {};

// The device vanishes in the middle of the read-all: it ends, says so, and
// leaves no operation running.
TEST_F(HartLineClose, TheReadAllEndsWithItsNotice)
{
    const Fault close{"line_close", [](SimActuator& s, SimHart&) { s.closeLine(); }};
    sim->setReplyDelay(0);
    // A lost port: closing its choice is the engineer's way out.
    SetTerminaProgrammaHandler([](int) {});
    EXPECT_FALSE(LeggiTutto(&close));
    SetTerminaProgrammaHandler(nullptr);
    // The program would have ended there: the next test starts with no
    // port error pending.
    m->RilasciaLinkAltaVelocita();
    // Its word is in the one box of the loss.
    QString box;
    for (const auto& b : MsgBoxTest::Log())
        if (b.text.startsWith(QStringLiteral("Com Port Error")))
            box = b.text;
    EXPECT_TRUE(box.contains(QStringLiteral("\n\nDownload aborted: the port was lost.\n"))) << box.toStdString();
    EXPECT_FALSE(m->RefreshAllParameters);
}

} // namespace
