#pragma once
#include "../link/LinkFixture.h"
#include "DiagnosticsFixture.h"
#include "LoginSupport.h"
#include "link/ClsIniPar.h"

#include <QLocale>
#include <QStringList>

// The diagnostic tests end to end: the simulated actuator follows moves,
// the read-back has run, the device is in service and a user is logged in.
class SimulatedTestRun : public LinkTest {
protected:
    void SetUp() override
    {
        QLocale::setDefault(QLocale::c());
        LinkTest::SetUp();
        ::Test::Reset();
        sim.setDamping(Smorzamento());
        General::AggiornamentoInCorso = true;
        w->CmbStatoServ->clear();
        w->CmbStatoServ->addItems({"Out Of Service", "In Service", "Manual"});
        w->CmbStatoServ->setCurrentIndex(-1);
        General::AggiornamentoInCorso = false;
        ASSERT_TRUE(Accedi(1));
        w->AvviaLetturaIniziale();
        ASSERT_TRUE(WaitFor([&] { return w->m_IniPar->ReadComplete(); }, 20000));
        ASSERT_TRUE(WaitFor([&] { return w->CmbStatoServ->currentIndex() == 1; }, 10000));
        FrmGraf::instance()->AssicuraGrafico();
    }

    void TearDown() override
    {
        FrmGraf::instance()->m_bGrafRunning = false;
        frmLogin::instance()->Reset();
        ::Test::Reset();
        LinkTest::TearDown();
    }

    // The simulated valve's damping ratio (0: a first-order response).
    virtual double Smorzamento() const { return 0; }

    static QStringList Messages()
    {
        QStringList t;
        for (const auto& m : MsgBoxTest::Log())
            t << m.text;
        return t;
    }

    QStringList Requests() const
    {
        QStringList l;
        for (const auto& r : sim.requests())
            l << QString::fromLatin1(r);
        return l;
    }
};
