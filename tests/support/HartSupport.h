#pragma once
#include "SimActuator.h"
#include "SimHart.h"
#include "TestSupport.h"
#include "advanced/FrmAdvanced.h"
#include "common/General.h"
#include "common/Messages.h"
#include "link/Cancello.h"
#include "link/SerialWrapper.h"
#include "link/StatoDispositivo.h"
#include "link/clsPacket.h"
#include "mainwindow/frmMain.h"

#include <QComboBox>
#include <QLineEdit>
#include <QLocale>
#include <gtest/gtest.h>

// Opens the main window's HART link on `port` as the start-up does: a new
// packet object on the opened port, the default timing mode, no long
// address yet and polling address 0. True when the port opened.
inline bool ApriLinkHart(int port)
{
    frmMain* m = frmMain::instance();
    m->m_Packet = new clsPacket;
    General::StatoPorta = static_cast<int16_t>(SerialWrapper::ApriPortaHart(port));
    if (General::StatoPorta != 0)
        return false;
    m->m_Packet->SetPortHandle(General::StatoPorta);
    QComboBox* mode = FrmAdvanced::instance()->CmbHARTMode;
    if (mode->count() == 0)
        mode->addItems({QStringLiteral("Time Management"), QStringLiteral("Time Management (Performance)")});
    mode->setCurrentIndex(0);
    m->txtLongAddress->clear();
    m->txtPollingAddress->setText(QStringLiteral("0"));
    return true;
}

// Closes what ApriLinkHart opened: the port, the packet object on it and
// the long address it learnt, so that the next test asks for it anew.
inline void ChiudiLinkHart()
{
    frmMain* m = frmMain::instance();
    SerialWrapper::ChiudiPorta();
    delete m->m_Packet;
    m->m_Packet = nullptr;
    m->txtLongAddress->clear();
}

// A simulated HART field device of `type` on its own line `port`, Out Of
// Service unless the test says otherwise (`servizio`), and the main
// window's HART link opened on it (ApriLinkHart), message boxes recorded;
// afterwards the link closed, the device gone and the shared state back at
// its start values. `Base` is ::testing::Test or a
// parameterised test. What a test's device holds before it comes on its
// line (another service state among it), and the program state the test
// starts from, go in PrimaDellaLinea.
//
// Whatever an earlier test in the same process left, each test starts from
// the program as before its start (the shared state, the record of the
// device, the gate's decision, the main window's lists with nothing chosen)
// and, as the start-up does, the device's service state read before the
// test acts: what the gate lets through is then the device's own decision,
// not whether a refresh has read the state yet. The test itself starts with
// no long address known and an empty log.
template <class Base = ::testing::Test>
class HartLinkFixture : public Base {
protected:
    explicit HartLinkFixture(int port, int type = 1) : portaHart(port), sim(port, type), hart(sim) {}

    virtual void PrimaDellaLinea() {}

    void SetUp() override
    {
        QLocale::setDefault(QLocale::c());
        General::Reset();
        m->RiempiListe();
        MsgBoxTest::Enable();
        MsgBoxTest::Clear();
        hart.install();
        PrimaDellaLinea();
        sim.setWord(kWordServizio, servizio);
        ASSERT_TRUE(sim.start());
        General::MCom = 1;
        General::ModCom = 2;
        General::PortCom = portaHart;
        ASSERT_TRUE(ApriLinkHart(portaHart));
        ASSERT_NO_FATAL_FAILURE(StatoServizioLetto());
    }

    // The device's service state in the simulator's table: 0 Out Of
    // Service (the tests write), 1 In Service, 2 Manual. PrimaDellaLinea
    // may choose another; it holds whatever variables loaded there say.
    static constexpr int kWordServizio = 66;
    int servizio = 0;

    void TearDown() override
    {
        ChiudiLinkHart();
        sim.stop();
        General::Reset();
        MsgBoxTest::Clear();
        MsgBoxTest::Enable(false);
    }

    // The user chooses `stato` in the main window's service-state list, as
    // a test that writes as the program does puts the device where its
    // writes may go: true once the device holds it and the program, which
    // reads the state back after it set it, has published what the device
    // told.
    [[nodiscard]] bool StatoServizioScelto(int stato)
    {
        m->CmbStatoServ->setCurrentIndex(stato);
        emit m->CmbStatoServ->activated(stato);
        return WaitFor([&] { return sim.word(kWordServizio) == stato && StatoNoto().StatoServizio() == stato; },
                       15000) &&
               AttendiStatoPubblicato(stato == 1);
    }

    const int portaHart;
    frmMain* m = frmMain::instance();
    SimActuator sim;
    SimHart hart;

private:
    // As the start-up: the device's state is unknown until it tells it, and
    // it is asked at once (command 201); the test acts once the gate has
    // published the state it told.
    void StatoServizioLetto()
    {
        StatoNoto().Avvio();
        ASSERT_TRUE(m->HARTRunRequest(201)) << "the device did not tell its service state";
        ASSERT_TRUE(AttendiStatoPubblicato(servizio == 1))
            << "gate: " << qPrintable(Cancello::instance().Motivo(Cancello::Vincolo::Scrittura));
        m->m_Packet->ResetRequestLongAddress();
        m->txtLongAddress->clear();
        hart.clearLog();
        MsgBoxTest::Clear();
    }
};

// The variable-assignment lists as the start-up fills them in HART mode.
inline void RiempiListeAssegnazioneHart()
{
    frmMain* m = frmMain::instance();
    m->CmbDynVar[0]->clear();
    m->CmbDynVar[0]->addItem(QStringLiteral("REQPOS"));
    for (int i = 1; i <= 3; ++i) {
        m->CmbDynVar[i]->clear();
        m->CmbDynVar[i]->addItems({"REQPOS", "ACTPOS", "INPUT", "SUPPLY", "OUT1", "OUT2", "TE", "VI"});
    }
}

// The frames of one request made while no long address is known, as the
// device received them: command 0 as a short frame, whose reply gives the
// long address, then `command` as a long frame to `address`.
inline void AttesiIndirizzoPoi(const SimHart& hart, int command, const QByteArray& address)
{
    const auto r = hart.requests();
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0].command, 0);
    EXPECT_FALSE(r[0].longFrame);
    EXPECT_EQ(r[1].command, command);
    EXPECT_TRUE(r[1].longFrame);
    EXPECT_EQ(r[1].address.toHex(), address.toHex());
}

// The closing exchange over HART: command 12, the device's message, read
// through the program's own path (command 0 goes first while no long
// address is known).
constexpr int kClosingHartCommand = 12;

// Reads the device's message once more through the program's own HART path
// and returns whether the device answered it. The program exchanges one
// request at a time and lets pending window events run before it sends,
// and the device answers in order: whatever was due, asked or answered
// before has reached its end by then, so a check that nothing more was
// asked or shown holds after this on any machine, however slow. A read
// that had to go more than once (earlier replies still on their way made
// it time out) may have been answered by its first reply while the later
// one is still coming: it is read again until one request was enough.
[[nodiscard]] inline bool AfterEarlierHartTraffic(const SimHart& hart)
{
    for (int volta = 0; volta < 5; ++volta) {
        const int prima = hart.count(kClosingHartCommand);
        if (!frmMain::instance()->HARTRunRequest(kClosingHartCommand))
            return false;
        if (hart.count(kClosingHartCommand) == prima + 1)
            return true;
    }
    return false;
}
