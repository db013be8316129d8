#pragma once
#include "common/General.h"
#include "common/Messages.h"
#include "link/FrmSelezione.h"
#include "mainwindow/frmMain.h"
#include "platform/Settings.h"

#include "platform/PortRegistry.h"

#include <QStringList>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

// Drives the main window's start-up without a person: the selection dialog
// chooses through its test seam, message boxes are recorded, the end of the
// program is counted.
class StartupFixture : public ::testing::Test {
protected:
    struct Choice {
        int link = 0;           // 0 high-speed, 1 HART USB, 2 HART RS232
        QString port = QStringLiteral("NOPORT");
        bool okComunicazione = true;
        int type = 1;           // 1 pneumatic, 2 hydraulic
        bool okTipo = true;
    };

    void SetUp() override
    {
        MsgBoxTest::Enable();
        MsgBoxTest::Clear();
        m = frmMain::instance();
        m->ResetAvvio();
        AppSettings()->clear();
        SetTerminaProgrammaHandler([this](int) { ++ends; });
        FrmSelezione::SceltaPerTest = [this](FrmSelezione& d) { Scegli(d); };
    }

    void TearDown() override
    {
        m->ResetAvvio();
        FrmSelezione::SceltaPerTest = nullptr;
        SetTerminaProgrammaHandler(nullptr);
        MsgBoxTest::Clear();
        MsgBoxTest::Enable(false);
        if (portaMuta >= 0)
            PortRegistry::Unregister(portaMuta);
        if (master >= 0)
            ::close(master);
    }

    void Scegli(FrmSelezione& d)
    {
        captions << d.windowTitle();
        if (d.FrameSistema->isVisibleTo(&d)) {
            typeDialogLinkEnabled = d.CmbSelezione->isEnabled() || d.CmbPorta->isEnabled();
            if (!choice.okTipo)
                return;
            d.CmbSistema->setCurrentIndex(choice.type - 1);
        } else {
            if (!choice.okComunicazione)
                return;
            d.CmbSelezione->setCurrentIndex(choice.link);
            int i = d.CmbPorta->findText(choice.port);
            if (i < 0) {
                d.CmbPorta->addItem(choice.port, choice.port.mid(3).toInt());
                i = d.CmbPorta->count() - 1;
            }
            d.CmbPorta->setCurrentIndex(i);
        }
        d.CmdConferma_Click();
    }

    // Gives a port number a line that opens but where no device answers, as
    // a modem with nothing on its loop: the start-up then meets a silent
    // device, not a port that fails to open.
    void PortaMuta(int numero)
    {
        master = posix_openpt(O_RDWR | O_NOCTTY);
        ASSERT_GE(master, 0);
        ASSERT_EQ(grantpt(master), 0);
        ASSERT_EQ(unlockpt(master), 0);
        portaMuta = numero;
        PortRegistry::Register(numero, QString::fromLocal8Bit(ptsname(master)));
    }

    // Runs the load handler, counting how often the port is opened.
    void Load(const QString& commandLine)
    {
        m->AperturaPortaPerTest = [this] {
            ++portOpenings;
            m->InizializzaSeriale();
        };
        m->Form_Load(commandLine);
    }

    static QStringList Messages()
    {
        QStringList t;
        for (const auto& s : MsgBoxTest::Log())
            t << s.text;
        return t;
    }

    static QString Setting(const QString& section, const QString& key)
    {
        return GetSetting(section, key, QStringLiteral("<none>"));
    }

    frmMain* m = nullptr;
    Choice choice;
    QStringList captions;
    bool typeDialogLinkEnabled = true;
    int ends = 0;
    int portOpenings = 0;
    int master = -1;
    int portaMuta = -1;
};
