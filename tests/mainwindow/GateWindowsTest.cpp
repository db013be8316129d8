// Every window that writes to the device, open while the device falls
// silent, comes back without its service state, comes back In Service,
// comes back without telling its type, tells its state before its type
// (HART), and while its port is lost: each follows the one decision at
// once, greyed with its own reason line, and nothing reaches the device
// meanwhile. One start-up per link serves the whole table: the windows are
// opened once, as the engineer opens them, and stay open across the events.
#include "ConnectedStartupFixture.h"
#include "LoginSupport.h"
#include "ModalSupport.h"
#include "SimHart.h"
#include "advanced/FrmAdvanced.h"
#include "advanced/FrmDigOutCfg.h"
#include "advanced/FrmEVCfg.h"
#include "advanced/FrmSendPwd.h"
#include "advanced/FrmTable.h"
#include "diagnostics/FrmValveSignature.h"
#include "link/TempiLink.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <functional>
#include <ostream>

namespace {

const QString kInServizio = QStringLiteral("To Change Parameters The System has to be OUT OF SERVICE");
const QString kIgnoto = QStringLiteral("Service State Unknown: Parameters Locked");
const QString kPuoMuovere = QStringLiteral("Changing Parameters The System Can MOVE!");
constexpr int kBusy = 32; // HART "Device is Busy"

// Runs `f` once, from the event loop of the modal window `w` once it is on
// top: what the user does in it while it stays open.
void QuandoAperta(QWidget* w, std::function<void()> f)
{
    auto* t = new QTimer;
    t->setInterval(20);
    QObject::connect(t, &QTimer::timeout, [t, w, f] {
        if (!w->isVisible() || QApplication::activeModalWidget() != w)
            return;
        t->stop();
        t->deleteLater();
        f();
    });
    t->start();
}

// What the decision is, as each window should show it.
enum class Gate { Aperto, InServizio, Chiuso };

class GateWindows : public ConnectedStartupFixture, public ::testing::WithParamInterface<LinkDiProva> {
protected:
    void SetUp() override
    {
        ConnectedStartupFixture::SetUp();
        // The windows stay open, one over the other, across the whole table.
        utente = std::make_unique<UtenteModale>(
            [this](QWidget* w) {
                if (auto* d = qobject_cast<FrmSelezione*>(w))
                    Scegli(*d);
            },
            600000);
    }

    void TearDown() override
    {
        FrmValveSignature::instance()->hide();
        ConnectedStartupFixture::TearDown();
    }

    bool Hart() const { return GetParam().link == 1; }

    // Writes that reached the device: any high-speed write, move or stream
    // start; over HART the windows' own writes (SOV, digital output, curve,
    // password, service state) and the moves and the trend's stream.
    int Scritture() const
    {
        int n = 0;
        if (Hart()) {
            for (int c : {189, 166, 225, 237, 129, 130, 145, 146, 159})
                n += hart->count(c);
            return n;
        }
        for (const QByteArray& r : sim->requests())
            if (r.size() > 4 && r[4] != '0')
                ++n;
        return n;
    }

    // Every window as the user sees it, against what the decision says.
    void Confronta(const char* evento, Gate gate, const QString& motivo)
    {
        SCOPED_TRACE(evento);
        auto* ev = FrmEVCfg::instance();
        auto* dig = FrmDigOutCfg::instance();
        auto* tab = FrmTable::instance();
        auto* vs = FrmValveSignature::instance();
        auto* pwd = FrmSendPwd::instance();
        struct Finestra {
            const char* nome;
            bool consente;     // its send (and its boxes) offered
            QString riga;      // its reason line
            bool fuoriServizio; // locked In Service too
            bool presente;     // the feature exists on this link
        };
        const Finestra finestre[] = {
            {"SOV", ev->CmdInvia->isVisibleTo(ev) && ev->CkSd1[1]->isEnabled(), ev->LbBloccato->text(), true,
             true},
            {"Digital Output", dig->CmdInvia->isVisibleTo(dig) && dig->CkOut1[2]->isEnabled(),
             dig->LbBloccato->text(), false, true},
            {"Customer Table", tab->CmdInvia->isEnabled() && tab->TY[5]->isEnabled(), tab->LbDialog->text(), true,
             true},
            {"Valve Signature", vs->CmdStart->isEnabled(),
             vs->LbBloccato->isVisibleTo(vs) ? vs->LbBloccato->text() : QString(), false, !Hart()},
            {"Password Change", pwd->CmdInvia->isEnabled(),
             pwd->LbBloccato->isVisibleTo(pwd) ? pwd->LbBloccato->text() : QString(), false, true},
        };
        for (const Finestra& f : finestre) {
            SCOPED_TRACE(f.nome);
            bool consente = gate == Gate::Aperto || (gate == Gate::InServizio && !f.fuoriServizio);
            QString riga = consente ? QString() : gate == Gate::InServizio ? kInServizio : motivo;
            if (!f.presente) {
                // Over HART no test starts: the button says so, the line
                // waits for nothing.
                consente = false;
                riga.clear();
            }
            EXPECT_EQ(f.consente, consente);
            EXPECT_EQ(f.riga.toStdString(), riga.toStdString());
        }
        // The password boxes take typing only while Send is offered.
        for (QLineEdit* e : {pwd->TPwdAttuale, pwd->TPwd, pwd->TPwdConferma})
            EXPECT_EQ(e->isEnabled(), pwd->CmdInvia->isEnabled());
        EXPECT_EQ(Scritture(), m_scritture) << "nothing reached the device";
    }

    // The device falls silent; the main window says so.
    bool Silenzio()
    {
        if (Hart())
            hart->setSilent(true);
        else
            sim->setMute(true);
        return WaitFor([&] { return m->DispositivoMuto() && m->LbWarning->text().endsWith(": Parameters Locked"); },
                       60000);
    }

    void Ritorno()
    {
        if (Hart())
            hart->setSilent(false);
        else
            sim->setMute(false);
    }

    // The read-back of a device met again has ended, and the main window
    // says `avviso`.
    bool Calmo(const QString& avviso, int timeoutMs = 90000)
    {
        return WaitFor(
            [&] {
                return !m->DispositivoMuto() && !m->RefreshAllParameters && !m->DownloadInAttesa &&
                       !FrmWait::instance()->isVisible() &&
                       m->LbWarning->text() == avviso;
            },
            timeoutMs);
    }

    // The table, from inside the last window opened.
    void Tavola();
    // The table's last rows: over HART the state read as SOV Settings open
    // again, before the type; then the port's loss.
    void FineTavola();

    int m_scritture = 0;
    bool m_riapriSov = false;
};

void GateWindows::Tavola()
{
    Confronta("all known, Out Of Service", Gate::Aperto, QString());

    ASSERT_TRUE(Silenzio());
    Confronta("silence", Gate::Chiuso, m->LbWarning->text());

    if (!Hart()) {
        // It answers everything but its service state.
        sim->setSilent(66, true);
        Ritorno();
        ASSERT_TRUE(Calmo(kIgnoto)) << m->LbWarning->text().toStdString();
        Confronta("back without its service state", Gate::Chiuso, kIgnoto);
        sim->setWord(66, 1);
        sim->setSilent(66, false);
    } else {
        // It is identified again, and refuses to tell its service state.
        hart->refuse(201, kBusy);
        Ritorno();
        ASSERT_TRUE(Calmo(kIgnoto)) << m->LbWarning->text().toStdString();
        Confronta("back without its service state", Gate::Chiuso, kIgnoto);
        // Silent again, and back telling it.
        ASSERT_TRUE(Silenzio());
        hart->refuse(201, 0, 0);
        sim->setWord(66, 1);
        Ritorno();
    }
    ASSERT_TRUE(Calmo(kInServizio)) << m->LbWarning->text().toStdString();
    ASSERT_EQ(m->CmbStatoServ->currentIndex(), 1);
    Confronta("back In Service", Gate::InServizio, QString());

    // Silent again; the device that answers next tells no type.
    ASSERT_TRUE(Silenzio());
    sim->setWord(66, 0);
    if (Hart())
        hart->refuse(202, kBusy);
    else
        sim->setSilent(153, true);
    const int identificazioni = Hart() ? hart->count(202) : 0;
    Ritorno();
    ASSERT_TRUE(WaitFor(
        [&] {
            return !m->DispositivoMuto() && m->LbWarning->text() == kIgnoto &&
                   (!Hart() || hart->count(202) > identificazioni);
        },
        60000))
        << m->LbWarning->text().toStdString();
    Confronta("back with no type", Gate::Chiuso, kIgnoto);
    if (Hart()) {
        // SOV Settings opened again read the service state outside the
        // refresh: the table goes on from there.
        m_riapriSov = true;
        FrmEVCfg::instance()->CmdAnnulla->click();
        return;
    }
    // A device that tells no type is taken as the program's own, as at the
    // start: once its type was given up and its state read, it unlocks.
    ASSERT_TRUE(Calmo(kPuoMuovere)) << m->LbWarning->text().toStdString();
    Confronta("no type told, taken as the program's own", Gate::Aperto, QString());

    FineTavola();
}

void GateWindows::FineTavola()
{
    if (Hart()) {
        EXPECT_EQ(m->CmbStatoServ->currentIndex(), 0) << "the state read is shown";
        Confronta("HART 201 read before the type", Gate::Chiuso, kIgnoto);
    }
    // The port is lost; at the port choice the engineer takes none.
    choice.link = GetParam().link;
    choice.port = QStringLiteral("NOPORT");
    sim->closeLine();
    ASSERT_TRUE(WaitFor([&] { return General::PortCom == -1 && !m->PortaAperta(); }, 60000));
    ASSERT_TRUE(WaitFor([&] { return FrmEVCfg::instance()->LbBloccato->text().startsWith("Locked: "); }, 30000))
        << FrmEVCfg::instance()->LbBloccato->text().toStdString();
    Confronta("port lost", Gate::Chiuso, FrmEVCfg::instance()->LbBloccato->text());
    FrmEVCfg::instance()->CmdAnnulla->click();
}

TEST_P(GateWindows, EveryWindowFollowsTheDecisionWhileOpen)
{
    ASSERT_NO_FATAL_FAILURE(AvviaSbloccato(GetParam().link, GetParam().porta));
    MsgBoxTest::SetReadingTime(500);
    MsgBoxTest::Clear();

    // The windows, as the engineer opens them: the advanced window, its
    // password dialog, a diagnostic test, the curve editor, Digital Output,
    // SOV Settings; each modal one over the last.
    FrmAdvanced* adv = FrmAdvanced::instance();
    m->CmdAdvanced->click();
    ASSERT_TRUE(WaitFor([&] { return adv->isVisible(); }, 30000));
    for (int i = 0; i < adv->SSTab1->count(); ++i)
        if (adv->SSTab1->tabText(i) == QStringLiteral("General"))
            adv->SSTab1->setCurrentIndex(i);
    m_scritture = Scritture();
    bool tavola = false;
    auto* ev = FrmEVCfg::instance();
    QuandoAperta(FrmSendPwd::instance(), [&] {
        m->CmdVS->click();
        QuandoAperta(FrmTable::instance(), [&] {
            QuandoAperta(FrmDigOutCfg::instance(), [&] {
                QuandoAperta(ev, [&] {
                    tavola = true;
                    Tavola();
                    if (!m_riapriSov && ev->isVisible())
                        ev->CmdAnnulla->click();
                });
                m->CmdEVConfig->click();
                if (m_riapriSov) {
                    m_riapriSov = false;
                    const int stati = hart->count(201);
                    QuandoAperta(ev, [&] {
                        EXPECT_GT(hart->count(201), stati) << "the state was read as the window opened";
                        FineTavola();
                    });
                    m->CmdEVConfig->click();
                }
                FrmDigOutCfg::instance()->CmdAnnulla->click();
            });
            m->CmdDOSetting->click();
            FrmTable::instance()->CmdEsc->click();
        });
        m->CmdTable->click();
        FrmSendPwd::instance()->CmdAnnulla->click();
    });
    QTest::mouseDClick(adv->TPassword, Qt::LeftButton);
    EXPECT_TRUE(tavola) << "every window opened";
    EXPECT_EQ(Scritture(), m_scritture);
    adv->hide();
}

INSTANTIATE_TEST_SUITE_P(AltaVelocitaEHart, GateWindows,
                         EntrambiILink(231, 232), NomeLink);

} // namespace
