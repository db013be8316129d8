#pragma once
#include "StartupFixture.h"
#include "LoginSupport.h"
#include "SimActuator.h"
#include "SimHart.h"
#include "TestSupport.h"
#include "advanced/FrmAdvanced.h"
#include "chart/FrmCfgRec.h"
#include "chart/FrmGraf.h"
#include "link/TempiLink.h"
#include "mainwindow/FrmWait.h"
#include "mainwindow/frmLogin.h"

#include <QString>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <string>

// A link a test starts on: its name in the test's name, 0 high-speed or 1
// HART, and the port.
struct LinkDiProva {
    const char* nome;
    int link;
    int porta;
};

inline void PrintTo(const LinkDiProva& c, std::ostream* os)
{
    *os << c.nome;
}

// Both links, each on a port of its own, the cases named by the link.
inline auto EntrambiILink(int portaAltaVelocita, int portaHart)
{
    return ::testing::Values(LinkDiProva{"AltaVelocita", 0, portaAltaVelocita}, LinkDiProva{"Hart", 1, portaHart});
}

inline std::string NomeLink(const ::testing::TestParamInfo<LinkDiProva>& i)
{
    return i.param.nome;
}

// The main window started against a simulated actuator over either link,
// as a connected program lays out its windows; the windows a test opened
// are closed again and the login is forgotten.
class ConnectedStartupFixture : public StartupFixture {
protected:
    void SetUp() override
    {
        // The wait window of the start-up's read-back closes itself when the
        // last parameter has come; on a loaded machine that takes tens of
        // seconds.
        limiteModaleMs = 90000;
        StartupFixture::SetUp();
    }

    // link 0 high-speed, 1 HART; type 1 pneumatic, 2 hydraulic; the
    // device's service state (0 Out Of Service, 1 In Service, 2 Manual), or
    // -1 for the simulator's own.
    bool AvviaCollegato(int link, int type, int port, int servizio = -1)
    {
        sim = std::make_unique<SimActuator>(port, type);
        if (servizio >= 0)
            sim->setWord(66, servizio);
        if (link == 1) {
            hart = std::make_unique<SimHart>(*sim);
            hart->install();
            hart->setVersions(4.3f, 5.27f, type, type, QStringLiteral("PLD 7"));
        }
        if (!sim->start())
            return false;
        m->Form_Load(QStringLiteral("%1 %2").arg(link).arg(port));
        return true;
    }

    // Shows the main window and lets the start-up run to its end: the first
    // activation, and over the high-speed link the read-back of the
    // parameters with its modal wait window. That read-back waits for the
    // start-up read of the key variables and then begins at a tick of the
    // slow refresh, seconds later on a loaded machine; its wait window,
    // modal, closes any list that is open when it shows.
    bool MostraFinoAFineAvvio()
    {
        m->show();
        return WaitFor(
            [this] { return !m->PrimaAttivazione && !m->DownloadInAttesa && !FrmWait::instance()->isVisible(); },
            90000);
    }

    // The program started on a pneumatic device to the end of its start-up,
    // its live values shown. Over HART the main window counts as the one in
    // front: an offscreen window is never activated by the system.
    void AvviaFinoAiValori(int link, int porta, int servizio = -1)
    {
        ASSERT_TRUE(AvviaCollegato(link, 1, porta, servizio));
        if (link == 1)
            m->FinestraPrincipaleAttiva = [] { return true; };
        ASSERT_TRUE(MostraFinoAFineAvvio());
        ASSERT_TRUE(WaitFor([&] { return !m->TPosPerc->text().isEmpty() && !m->DispositivoMuto(); }, 60000));
    }

    // The program started on a pneumatic device Out Of Service, its
    // engineer logged in at level 2 and everything unlocked. The times of
    // the link are not what such a test tests: a silence is found in a few
    // seconds.
    void AvviaSbloccato(int link, int porta)
    {
        ASSERT_NO_FATAL_FAILURE(AvviaFinoAiValori(link, porta, 0));
        ASSERT_TRUE(Accedi(2));
        ASSERT_TRUE(WaitFor(
            [&] {
                return m->CmbStatoServ->currentIndex() == 0 &&
                       m->LbWarning->text() == QStringLiteral("Changing Parameters The System Can MOVE!");
            },
            30000));
        TempiLink::TimeoutMs = 600;
        TempiLink::SondaMs = 300;
        TempiLink::TimeoutHartMs = 500;
        TempiLink::SondaHartMs = 1000;
    }

    // A data recording of one record a second, started from its window.
    static void AvviaRegistrazione()
    {
        FrmCfgRec* rec = FrmCfgRec::instance();
        rec->TFreqRec->setText(QStringLiteral("1"));
        rec->show();
        rec->CmdSS->click();
        ASSERT_EQ(rec->StatoRec, 2);
    }

    void TearDown() override
    {
        // A box's reading time, a silenced device and a running recording
        // are left to no other test.
        MsgBoxTest::SetReadingTime(0);
        if (sim)
            sim->setMute(false);
        FrmCfgRec* rec = FrmCfgRec::instance();
        if (rec->StatoRec == 2)
            rec->CmdSS->click();
        rec->hide();
        m->FinestraPrincipaleAttiva = nullptr;
        if (hart)
            m->TmrRefHart->stop();
        FrmAdvanced::instance()->hide();
        FrmGraf::instance()->hide();
        m->hide();
        m->Form_Unload();
        frmLogin::instance()->Reset();
        StartupFixture::TearDown();
        hart.reset();
        sim.reset();
    }

    std::unique_ptr<SimActuator> sim;
    std::unique_ptr<SimHart> hart;
};
