#pragma once
#include "SimActuator.h"
#include "StartupFixture.h"
#include "link/FrmSelezione.h"
#include "link/SerialWrapper.h"
#include "mainwindow/FrmWait.h"
#include "mainwindow/frmOK.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QStringList>
#include <QTest>
#include <QTimer>

// The main window started over HART from its own start-up, the engineer at
// it so that its live refresh runs; what a test leaves of the HART link, its
// windows and a port lost and not replaced is undone afterwards.
class HartStartupFixture : public StartupFixture {
protected:
    void TearDown() override
    {
        MsgBoxTest::SetReadingTime(0);
        m->TmrRefHart->stop();
        m->hide();
        frmOK::instance()->hide();
        FrmWait::instance()->hide();
        SerialWrapper::ChiudiPorta();
        General::StatoPorta = -1;
        m->txtLongAddress->clear();
        // A port lost and not replaced is offered again by the next
        // Download: the next test starts with none pending.
        m->RilasciaLinkAltaVelocita();
        StartupFixture::TearDown();
    }

    // The engineer comes back to the main window, so that its live refresh
    // runs.
    void TornaAllaFinestra()
    {
        m->activateWindow();
        QApplication::setActiveWindow(m);
        ASSERT_TRUE(QTest::qWaitForWindowActive(m));
    }

    // At the port choice `tornato` comes on `port` (a new line, as a modem
    // plugged in again) and that port is chosen; the port offered first goes
    // into `offerte`.
    void TornaAllaScelta(SimActuator& tornato, int port)
    {
        osserva = [this, &tornato](FrmSelezione& d) {
            offerte << d.CmbPorta->currentText();
            EXPECT_TRUE(tornato.start());
        };
        choice.port = QStringLiteral("COM%1").arg(port);
    }

    QStringList offerte;
};
