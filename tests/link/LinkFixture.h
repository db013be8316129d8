#pragma once
#include "SimActuator.h"
#include "TestSupport.h"
#include "common/General.h"
#include "common/Messages.h"
#include "device/UploadVars.h"
#include "link/FrmDbgCom.h"
#include "link/clsComDSP.h"
#include "link/clsDNetCom.h"
#include "mainwindow/frmMain.h"

#include <QString>
#include <gtest/gtest.h>
#include <vector>

// The main window's high-speed link talking to a simulated actuator over a
// pseudo-terminal, set up the way the start-up does it.
class LinkTest : public ::testing::Test {
protected:
    static constexpr int kPort = 11;

    explicit LinkTest(int systemType = 1) : sim(kPort, systemType) {}

    void SetUp() override
    {
        General::Reset();
        MsgBoxTest::Enable();
        MsgBoxTest::Clear();
        FrmDbgCom::instance()->Unload();
        ASSERT_TRUE(sim.start());
        General::MCom = 0;
        General::PortCom = kPort;
        General::TipoAppli = static_cast<int16_t>(sim.systemType());
        w->CreaCodaAltaVelocita();
        w->InizializzaSeriale();
        ASSERT_EQ(General::StatoPorta, 0);
        ASSERT_TRUE(w->MSComDSP->PortOpen());
        w->OsservaRisposta = [this](int32_t var, const QString& frame) {
            handed.push_back(frame);
            handedVars.push_back(var);
        };
    }

    void TearDown() override
    {
        w->RilasciaLinkAltaVelocita();
        w->OsservaRisposta = nullptr;
        w->DownloadInAttesa = false;
        UploadVars::Reset();
        w->IniziaOperazione(0);
        w->ProssimaVar = 0;
        SetTerminaProgrammaHandler(nullptr);
        MsgBoxTest::Clear();
        General::Reset();
    }

    // Nothing waiting and nothing in flight.
    bool QueueIdle() const
    {
        return w->m_ComDSP && w->m_ComDSP->Attese() == 0 && w->m_ComDSP->VariabileInVolo() == 0;
    }

    static QString Latin(const QByteArray& b) { return QString::fromLatin1(b); }

    int CrcErrors() const { return FrmDbgCom::Value(FrmDbgCom::instance()->TErrCrc); }

    frmMain* w = frmMain::instance();
    SimActuator sim;
    std::vector<QString> handed;     // checked frames handed to the decoder
    std::vector<int32_t> handedVars; // their variable numbers
};
