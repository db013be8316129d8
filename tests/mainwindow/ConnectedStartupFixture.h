#pragma once
#include "StartupFixture.h"
#include "SimActuator.h"
#include "SimHart.h"
#include "advanced/FrmAdvanced.h"
#include "chart/FrmGraf.h"
#include "mainwindow/frmLogin.h"

#include <QString>
#include <memory>

// The main window started against a simulated actuator over either link,
// as a connected program lays out its windows; the windows a test opened
// are closed again and the login is forgotten.
class ConnectedStartupFixture : public StartupFixture {
protected:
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
