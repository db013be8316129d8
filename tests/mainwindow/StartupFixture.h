#pragma once
#include "ModalSupport.h"
#include "common/General.h"
#include "common/Messages.h"
#include "link/FrmSelezione.h"
#include "mainwindow/frmMain.h"
#include "platform/Settings.h"

#include "platform/PortRegistry.h"

#include <QFileDialog>
#include <QStringList>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <stdlib.h>
#include <sys/inotify.h>
#include <unistd.h>

// The engineer's choice of `porta` ("COM3", "NOPORT") in the selection
// dialog, then "OK".
inline void ScegliPorta(FrmSelezione& d, const QString& porta)
{
    int i = d.CmbPorta->findText(porta);
    if (i < 0) {
        d.CmbPorta->addItem(porta, porta.mid(3).toInt());
        i = d.CmbPorta->count() - 1;
    }
    d.CmbPorta->setCurrentIndex(i);
    d.CmdConferma->click();
}

// Drives the main window's start-up as the engineer would: the selection
// dialog is answered in its own modal loop as `choice` says, message boxes
// are recorded, the end of the program is counted.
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
        // A file dialog is given the name the test put in `percorso`; other
        // modal windows go to `nellaFinestra`, or are left to the answers of
        // the test itself.
        utente = std::make_unique<UtenteModale>([this](QWidget* w) {
            if (auto* d = qobject_cast<FrmSelezione*>(w)) {
                if (osserva)
                    osserva(*d);
                Scegli(*d);
            } else if (auto* f = qobject_cast<QFileDialog*>(w); f && !percorso.isEmpty()) {
                ScriviNomeFile(*f, percorso);
            } else if (nellaFinestra) {
                nellaFinestra(w);
            }
        }, limiteModaleMs);
    }

    void TearDown() override
    {
        utente.reset();
        m->ResetAvvio();
        SetTerminaProgrammaHandler(nullptr);
        MsgBoxTest::Clear();
        MsgBoxTest::Enable(false);
        if (portaMuta >= 0)
            PortRegistry::Unregister(portaMuta);
        if (master >= 0)
            ::close(master);
        if (aperture >= 0)
            ::close(aperture);
    }

    void Scegli(FrmSelezione& d)
    {
        captions << d.windowTitle();
        if (d.FrameSistema->isVisibleTo(&d)) {
            typeDialogLinkEnabled = d.CmbSelezione->isEnabled() || d.CmbPorta->isEnabled();
            if (!choice.okTipo) {
                d.CmdAnnulla->click();
                return;
            }
            d.CmbSistema->setCurrentIndex(choice.type - 1);
            d.CmdConferma->click();
            return;
        }
        if (!choice.okComunicazione) {
            d.CmdAnnulla->click();
            return;
        }
        d.CmbSelezione->setCurrentIndex(choice.link);
        ScegliPorta(d, choice.port);
    }

    // Gives a port number a line that opens but where no device answers, as
    // a modem with nothing on its loop: the start-up then meets a silent
    // device, not a port that fails to open. Every opening of the line is
    // counted (PortOpenings).
    void PortaMuta(int numero)
    {
        master = posix_openpt(O_RDWR | O_NOCTTY);
        ASSERT_GE(master, 0);
        ASSERT_EQ(grantpt(master), 0);
        ASSERT_EQ(unlockpt(master), 0);
        portaMuta = numero;
        PortRegistry::Register(numero, QString::fromLocal8Bit(ptsname(master)));
        aperture = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        ASSERT_GE(aperture, 0);
        // Closings are watched too, so that two openings in a row are two
        // events and not one merged.
        ASSERT_GE(inotify_add_watch(aperture, ptsname(master), IN_OPEN | IN_CLOSE), 0);
    }

    // How often the program has opened the line of PortaMuta so far.
    int PortOpenings()
    {
        alignas(inotify_event) char buffer[4096];
        ssize_t n = 0;
        while (aperture >= 0 && (n = ::read(aperture, buffer, sizeof buffer)) > 0) {
            for (char* p = buffer; p < buffer + n;) {
                const auto* e = reinterpret_cast<const inotify_event*>(p);
                if (e->mask & IN_OPEN)
                    ++portOpenings;
                p += sizeof(inotify_event) + e->len;
            }
        }
        return portOpenings;
    }

    void Load(const QString& commandLine) { m->Form_Load(commandLine); }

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
    int master = -1;
    int portaMuta = -1;
    // Sees each selection dialog as it opens, before the choice.
    std::function<void(FrmSelezione&)> osserva;
    // The file a file dialog is given (none: the dialog is the test's own).
    QString percorso;
    // What the user does in another modal window the program opens.
    std::function<void(QWidget*)> nellaFinestra;
    // How long a modal window may stay open before the test fails and closes
    // it (set before SetUp).
    int limiteModaleMs = 20000;
    std::unique_ptr<UtenteModale> utente;

private:
    int aperture = -1;     // the inotify watch of PortaMuta's line
    int portOpenings = 0;
};
