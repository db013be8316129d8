#pragma once
#include "SimHart.h"
#include "advanced/FrmAdvanced.h"
#include "common/General.h"
#include "link/SerialWrapper.h"
#include "link/clsPacket.h"
#include "mainwindow/frmMain.h"

#include <QComboBox>
#include <QLineEdit>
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
