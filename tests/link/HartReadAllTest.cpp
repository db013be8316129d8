// The HART read-all against the simulated field device over a
// pseudo-terminal: the order of the requests by system type, what passes and
// what ends it, Abort, and the windows it fills.
#include "HartSupport.h"
#include "SimHart.h"
#include "TestSupport.h"
#include "advanced/FrmAdvanced.h"
#include "chart/FrmGraf.h"
#include "common/General.h"
#include "common/Messages.h"
#include "link/SerialWrapper.h"
#include "link/clsPacket.h"
#include "mainwindow/FrmWait.h"
#include "mainwindow/frmMain.h"
#include "mainwindow/frmOK.h"
#include "link/StatoDispositivo.h"

#include <QLineEdit>
#include <QLocale>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

namespace {

constexpr int kPort = 43;

// The read-all's requests for a system type, as (command, first request
// data byte or -1 for none).
std::vector<std::pair<int, int>> SequenzaAttesa(int type)
{
    std::vector<std::pair<int, int>> s{{0, -1}};
    auto add = [&s](std::initializer_list<int> commands) {
        for (int c : commands)
            s.push_back({c, -1});
    };
    add({12, 13, 202, 236, 177, 249, 132, 188, 204, 192});
    for (int n = 1; n <= 4; ++n)
        s.push_back({152, n});
    add({143, 139, 136, 172, 134, 165, 167, 201, 210, 200, 224, 228, 222});
    s.push_back({135, 1});
    add({174});
    s.push_back({135, 2});
    add({230});
    s.push_back({135, 3});
    for (int point = 1; point <= 21; ++point)
        s.push_back({226, point});
    add({197, 205, 234});
    if (type == 1)
        add({232, 213, 219});
    if (type == 2)
        add({154});
    add({198, 238, 187, 150, 168, 151, 170, 221});
    s.push_back({33, 3}); // pressures PI, PA, PB
    s.push_back({33, 6}); // temperature and supply
    s.push_back({33, 0}); // positions and input current
    add({50});
    return s;
}

class HartReadAll : public ::testing::Test {
protected:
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
        auto* mode = FrmAdvanced::instance()->CmbHARTMode;
        if (mode->count() == 0)
            mode->addItems({QStringLiteral("Time Management"), QStringLiteral("Time Management (Performance)")});
        mode->setCurrentIndex(0);
        frmOK::instance()->hide();
        frmOK::instance()->LblStato->clear();
        RiempiListeAssegnazioneHart();
    }

    void TearDown() override
    {
        ChiudiLinkHart();
        if (sim)
            sim->stop();
        frmOK::instance()->hide();
        FrmWait::instance()->hide();
        m->IniziaOperazione(0);
        General::Reset();
        MsgBoxTest::Clear();
        MsgBoxTest::Enable(false);
    }

    // The device of `simType` on the line, the program in HART mode with
    // the system type `type`.
    void Avvia(int simType, int type)
    {
        sim = std::make_unique<SimActuator>(kPort, simType);
        hart = std::make_unique<SimHart>(*sim);
        hart->install();
        ASSERT_TRUE(sim->start());
        General::MCom = 1;
        General::ModCom = 2;
        General::PortCom = kPort;
        General::TipoAppli = static_cast<int16_t>(type);
        m->m_Packet = new clsPacket;
        General::StatoPorta = static_cast<int16_t>(SerialWrapper::ApriPortaHart(kPort));
        ASSERT_EQ(General::StatoPorta, 0);
        m->m_Packet->SetPortHandle(General::StatoPorta);
        m->txtLongAddress->clear();
        m->txtPollingAddress->setText(QStringLiteral("0"));
    }

    std::vector<std::pair<int, int>> Inviati() const
    {
        std::vector<std::pair<int, int>> s;
        for (const auto& r : hart->requests())
            s.push_back({r.command, r.data.isEmpty() ? -1 : static_cast<uint8_t>(r.data[0])});
        return s;
    }

    std::vector<int> Comandi() const
    {
        std::vector<int> c;
        for (const auto& r : hart->requests())
            c.push_back(r.command);
        return c;
    }

    QStringList Mostrati() const
    {
        QStringList s;
        for (const auto& b : MsgBoxTest::Log())
            s << b.text;
        return s;
    }

    frmMain* m = nullptr;
    std::unique_ptr<SimActuator> sim;
    std::unique_ptr<SimHart> hart;
};

TEST_F(HartReadAll, SendsTheSequenceOfItsSystemTypeAndEndsWithTheOkNotice)
{
    struct Case {
        int simType;
        int type;
    };
    for (const Case c : {Case{1, 1}, Case{2, 2}, Case{1, 0}}) {
        SCOPED_TRACE(c.type);
        Avvia(c.simType, c.type);
        General::OrigineDati = 2;
        const bool passed = m->DownloadParametriHART();

        EXPECT_TRUE(passed);
        EXPECT_EQ(Inviati(), SequenzaAttesa(c.type));
        EXPECT_FALSE(Mostrati().join('|').contains("Command 219"));
        EXPECT_EQ(frmOK::instance()->LblStato->text(), "Download ok");
        EXPECT_TRUE(frmOK::instance()->UscitaATempo);
        EXPECT_EQ(FrmWait::instance()->ProgressBarWait->value(), 100);
        EXPECT_FALSE(FrmWait::instance()->isVisible());
        EXPECT_EQ(General::OrigineDati, 1);
        EXPECT_TRUE(StatoNoto().ParametriNoti());
        EXPECT_FALSE(m->RefreshAllParameters);
        TearDown();
        SetUp();
    }
}

TEST_F(HartReadAll, TheLiveRefreshWaitsWhileItRuns)
{
    // The main window active and its refresh tick falling inside a request
    // of the read-all: the tick does nothing.
    Avvia(1, 1);
    m->FinestraPrincipaleAttiva = [] { return true; };
    bool ticked = false;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] {
        if (!ticked && hart->count(226) >= 3) {
            ticked = true;
            m->TmrRefHart_Timer();
        }
    });
    tick.setTimerType(Qt::PreciseTimer);
    tick.start(1);
    EXPECT_TRUE(m->DownloadParametriHART());
    tick.stop();
    m->FinestraPrincipaleAttiva = nullptr;
    m->TmrRefHart->stop();
    EXPECT_TRUE(ticked);
    EXPECT_EQ(Inviati(), SequenzaAttesa(1));
}

TEST_F(HartReadAll, ANotImplementedReplyIsReadPastAndAnyOtherRefusalEndsIt)
{
    Avvia(1, 1);
    hart->refuse(236, 0x40);
    hart->device().refuseItem(226, 8, 0x40); // curve value 7
    EXPECT_TRUE(m->DownloadParametriHART());
    const std::vector<int> c = Comandi();
    const auto at236 = std::find(c.begin(), c.end(), 236);
    ASSERT_NE(at236, c.end());
    EXPECT_EQ(*(at236 + 1), 177);
    EXPECT_TRUE(Mostrati().join('|').contains("Command 236\nError 0x40 = Command Not Implemented"));
    // The curve ends at the refused value and the sequence goes on at 197.
    EXPECT_EQ(hart->count(226), 8);
    const auto last226 = std::find(c.rbegin(), c.rend(), 226);
    EXPECT_EQ(*(last226 - 1), 197);
    EXPECT_EQ(frmOK::instance()->LblStato->text(), "Download ok");

    // Any other response code ends the read-all where it happened.
    TearDown();
    SetUp();
    Avvia(1, 1);
    General::OrigineDati = 2;
    hart->refuse(192, 7);
    EXPECT_FALSE(m->DownloadParametriHART());
    EXPECT_EQ(Comandi().back(), 192);
    EXPECT_EQ(frmOK::instance()->LblStato->text(), "Download aborted");
    EXPECT_FALSE(frmOK::instance()->UscitaATempo);
    EXPECT_EQ(General::OrigineDati, 2);
    EXPECT_FALSE(StatoNoto().ParametriNoti());
    EXPECT_FALSE(m->RefreshAllParameters);
}

TEST_F(HartReadAll, ATimeOutOnTheFirstRequestEndsItWithNothingElseSent)
{
    Avvia(1, 1);
    hart->device().silence(12);
    EXPECT_FALSE(m->DownloadParametriHART());
    for (int c : Comandi())
        EXPECT_TRUE(c == 0 || c == 12) << c;
    EXPECT_EQ(hart->count(12), 5);
    EXPECT_EQ(frmOK::instance()->LblStato->text(), "Download aborted");
    EXPECT_FALSE(StatoNoto().ParametriNoti());
}

TEST_F(HartReadAll, AbortDuringTheCurveEndsIt)
{
    Avvia(1, 1);
    // The wait window's Abort, clicked while curve value 9 is being read
    // (window events run at the start of every request).
    QTimer clicker;
    QObject::connect(&clicker, &QTimer::timeout, [this] {
        if (hart->count(226) >= 9 && FrmWait::instance()->isVisible())
            FrmWait::instance()->CmdAbort->click();
    });
    clicker.setTimerType(Qt::PreciseTimer);
    clicker.start(1);
    FrmWait::instance()->show();
    EXPECT_FALSE(m->DownloadParametriHART());
    clicker.stop();
    // The click lands at the start of a request once value 9 has been
    // asked for (later on a loaded machine), and the curve ends there.
    EXPECT_GE(hart->count(226), 9);
    EXPECT_LT(hart->count(226), 21);
    EXPECT_EQ(hart->count(197), 0);
    EXPECT_EQ(frmOK::instance()->LblStato->text(), "Download aborted");
}

TEST_F(HartReadAll, RefusedWhileFillingOrOffTheHartLink)
{
    Avvia(1, 1);
    General::AggiornamentoInCorso = true;
    EXPECT_FALSE(m->DownloadParametriHART());
    EXPECT_EQ(Mostrati(), QStringList{"Download is NOT possible during data receiving"});
    EXPECT_EQ(frmOK::instance()->LblStato->text(), "Download aborted");
    General::AggiornamentoInCorso = false;

    MsgBoxTest::Clear();
    frmOK::instance()->LblStato->clear();
    General::MCom = 0;
    EXPECT_FALSE(m->DownloadParametriHART());
    EXPECT_TRUE(Mostrati().isEmpty());
    EXPECT_EQ(frmOK::instance()->LblStato->text(), "Download aborted");
    EXPECT_TRUE(hart->requests().empty());
    EXPECT_FALSE(m->RefreshAllParameters);
}

TEST_F(HartReadAll, LeavesNoBoxThatTheHartLinkFillsEmpty)
{
    // Boxes that only the high-speed link fills (or that no read fills).
    const QStringList soloAltaVelocita{
        "TFattIntegrale", "TSogliaRall", "TSogliaRallCF", "TSDLTime", "TSDPreTrTime", "TxtProbeErrMode",
        "TxtFrictionErrMode", "TAmplitude(", "TFrequency(", "TOffset(", "TNrCicli(", "TNrSteps(",
        "TStepDuration(", "TTripDelay", "TUsrGain", "TUsrOffset", "TSftCutoffFactor", "TNCampFilter",
        "TSDStatus", "TSdErr", "TSDLastRec", "TDbgInteg(", "TConv4mAOut(", "TConv20mAOut(", "TLastStepErr",
        "TErrStep", "TxtSpoolRange", "txtMinSpolaMis", "txtMaxSpolaMis", "TTargetFECTInf", "TTargetFECTSup",
        // The motor steps are a diagnostic counter: the counter download
        // fills them on either link.
        "TKStepsM", "TKSteps"};
    // Boxes of the other line of actuators.
    const QStringList soloIdraulico{"TPVM1min", "TPVM1max", "TPVM2min", "TPVM2max"};
    const QStringList soloPneumatico{"TStep0", "TStep0N", "TStep0P", "TPosIndex", "TStepIniziale", "TStepRegime",
                                     "TRampa", "TPosIndexOri", "T0Geom", "TMinSpola", "TMaxSpola"};
    for (int type : {1, 2}) {
        SCOPED_TRACE(type);
        Avvia(type, type);
        // A firmware with every value HART reads (the pressure-fail time
        // came with 5.28).
        sim->setWord(118, 528);
        std::vector<QLineEdit*> boxes;
        for (int tab = 0; tab < m->SSTab1->count(); ++tab)
            for (QLineEdit* e : m->SSTab1->widget(tab)->findChildren<QLineEdit*>())
                boxes.push_back(e);
        for (int tab : {1, 3})
            for (QLineEdit* e : m->SSTabMain->widget(tab)->findChildren<QLineEdit*>())
                boxes.push_back(e);
        for (QLineEdit* e : FrmAdvanced::instance()->findChildren<QLineEdit*>())
            boxes.push_back(e);
        for (QLineEdit* e : boxes)
            e->clear();
        ASSERT_TRUE(m->DownloadParametriHART());

        const QStringList& altraLinea = type == 1 ? soloIdraulico : soloPneumatico;
        int scanned = 0;
        for (QLineEdit* e : boxes) {
            const QString name = e->objectName();
            auto in = [&name](const QStringList& list) {
                return std::any_of(list.begin(), list.end(), [&name](const QString& n) {
                    return n.endsWith('(') ? name.startsWith(n) : name == n;
                });
            };
            // Boxes without a name are parts of other controls.
            if (name.isEmpty() || in(soloAltaVelocita) || in(altraLinea))
                continue;
            ++scanned;
            EXPECT_FALSE(e->text().isEmpty()) << qPrintable(name);
        }
        EXPECT_GT(scanned, 30);
        // A few values as the device holds them.
        EXPECT_EQ(m->TSecCorsaP->text(), "12.5");
        EXPECT_EQ(General::SecCorsaN, 110);
        // The trips come from the table the device shares with its
        // high-speed link.
        EXPECT_EQ(m->TPosTrip[3]->text(), "50");
        EXPECT_EQ(FrmAdvanced::instance()->TCaliPress[7]->text(), "2000");
        EXPECT_EQ(m->txtDate->text(), "12/14/2026 ");
        // The SOV words and the password come from the table the device
        // shares with its high-speed link.
        EXPECT_EQ(General::PasswordDispositivoTxt, "KORBANE1");
        EXPECT_EQ(General::OpzSafetySd, sim->word(251) & 0x0FFF);
        // One device, one part number: the one of its high-speed link.
        EXPECT_EQ(m->txtDeviceIdentifier->text(), QString::number(sim->word(145)));
        EXPECT_EQ(m->txtDeviceIdentifier->text(), "1234");
        TearDown();
        SetUp();
    }
}

TEST_F(HartReadAll, TheDeviceKeepsWritesAndStreamsTrendSamples)
{
    Avvia(1, 1);
    // A write takes its values from the boxes; the device keeps them.
    m->TSecCorsaP->setText("20.5");
    m->TSecCorsaN->setText("18");
    ASSERT_TRUE(m->HARTRunRequest(250, 0));
    m->TSecCorsaP->clear();
    m->TSecCorsaN->clear();
    ASSERT_TRUE(m->HARTRunRequest(197, 0));
    EXPECT_EQ(m->TSecCorsaP->text(), "20.5");
    EXPECT_EQ(m->TSecCorsaN->text(), "18.0");
    EXPECT_EQ(hart->device().stored(197), SimHartDevice::Float(20.5f) + SimHartDevice::Float(18.0f));

    // A reply cut short is a failed attempt; the next one reads it whole.
    hart->truncateNextReply(197, 6);
    m->TSecCorsaP->clear();
    ASSERT_TRUE(m->HARTRunRequest(197, 0));
    EXPECT_EQ(hart->count(197), 3);
    EXPECT_EQ(m->TSecCorsaP->text(), "20.5");

    // The trend stream, the valve held in Manual at 50 %: started without a
    // move (0) the valve stays where it is and the position is not handed
    // back; with a move (1) the valve heads for the position, which comes
    // back; then numbered samples.
    ASSERT_TRUE(m->HARTRunRequest(145, 0));
    m->TPos->setText("50");
    ASSERT_TRUE(m->HARTRunRequest(146, 0));
    ASSERT_TRUE(WaitFor([&] { return m->HARTRunRequest(3, 0) && m->TPosReq->text() == "50.00"; }))
        << m->TPosReq->text().toStdString();
    FrmGraf::instance()->TPosGraf->setText("30");
    ASSERT_TRUE(m->HARTRunRequest(159, 0));
    EXPECT_EQ(FrmGraf::instance()->TPosGraf->text(), "30");
    ASSERT_TRUE(m->HARTRunRequest(160, 1));
    EXPECT_EQ(General::UltimoPuntoGrafHart, 1);
    EXPECT_EQ(m->TPosReq->text(), "50.00");
    ASSERT_TRUE(m->HARTRunRequest(159, 1));
    EXPECT_EQ(FrmGraf::instance()->TPosGraf->text(), "30.0");
    // The device records a point a period after the one before: asked
    // sooner, it answers that it has none yet.
    for (int n = 2; n <= 4; ++n)
        ASSERT_TRUE(WaitFor([&] { return m->HARTRunRequest(160, n) && General::UltimoPuntoGrafHart == n; }))
            << n;
    // The set-point went to 30 % with the device's next step of its loop,
    // which the points recorded since show.
    EXPECT_TRUE(WaitFor([&] { return m->HARTRunRequest(160, 5) && General::UltimoPuntoGrafHart == 5; }));
    EXPECT_EQ(m->TPosReq->text(), "30.00");
}

} // namespace
