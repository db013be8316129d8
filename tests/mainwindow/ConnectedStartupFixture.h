#pragma once
#include "StartupFixture.h"
#include "SimActuator.h"
#include "SimHart.h"
#include "TestSupport.h"
#include "advanced/FrmAdvanced.h"
#include "chart/FrmGraf.h"
#include "mainwindow/FrmWait.h"
#include "mainwindow/frmLogin.h"

#include <QString>
#include <memory>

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

    // link 0 high-speed, 1 HART; type 1 pneumatic, 2 hydraulic.
    bool AvviaCollegato(int link, int type, int port)
    {
        sim = std::make_unique<SimActuator>(port, type);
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

    void TearDown() override
    {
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
