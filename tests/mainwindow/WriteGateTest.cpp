// Every write leaves through one gate on each link. A table of the user's
// own write paths (a button with its question, an editor, a list, the
// advanced window's General tab) against the device's service state, also
// changed while the question is open: what reaches the simulated device,
// and the one word the user reads when nothing does. The program runs from
// its own start-up on the simulated actuator, logged in at the privileged
// level.
#include "ClosingRead.h"
#include "ConnectedStartupFixture.h"
#include "LoginSupport.h"
#include "ModalSupport.h"
#include "SimHart.h"
#include "advanced/FrmAdvanced.h"
#include "link/Cancello.h"
#include "mainwindow/FrmOpzErrMode.h"
#include "mainwindow/FrmSendPar.h"
#include "mainwindow/FrmSendStr.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <string>

namespace {

const QString kInServizio = QStringLiteral("To Change Parameters The System has to be OUT OF SERVICE");
const QString kParola = QStringLiteral("Nothing was sent: ") + kInServizio;
constexpr int kGenerale = 6; // the advanced window's General tab

class WriteGate;

// One write path: what the user does, and the write it sends.
struct Percorso {
    const char* nome;
    int link;          // 0 high-speed, 1 HART
    int porta;
    int servizio;      // the device's state from the start
    int durante;       // the state the device goes to while the user's question is open; -1 none
    std::function<void(WriteGate&)> azione;
    QByteArray scrittura; // high-speed: the start of its request text
    int comando;          // HART: its command
    bool arriva;          // it reaches the device
};

class WriteGate : public ConnectedStartupFixture, public ::testing::WithParamInterface<Percorso> {
public:
    frmMain* Finestra() const { return m; }

    void Avvia(const Percorso& p)
    {
        ASSERT_NO_FATAL_FAILURE(AvviaFinoAiValori(p.link, p.porta, p.servizio));
        ASSERT_TRUE(Accedi(2));
        ASSERT_TRUE(WaitFor([&] { return m->CmbStatoServ->currentIndex() == p.servizio; }, 30000));
        m_durante = p.durante;
        MsgBoxTest::Clear();
        if (sim)
            sim->clearLog();
    }

    // The device changes its state at its own panel while the user reads
    // the question; the program shows it (its poll reads the state) before
    // the answer is given.
    bool CambiaStato()
    {
        if (m_durante < 0 || m_cambiato)
            return m_cambiato;
        m_cambiato = true;
        sim->setWord(66, m_durante);
        m_visto = WaitFor([&] { return m->CmbStatoServ->currentIndex() == m_durante; }, 60000);
        return m_visto;
    }

    // Answers the next question Yes, after the device changed its state
    // while the question was open (when the row says it does).
    void SiDopoIlCambio()
    {
        MsgBoxTest::SetReadingTime(200);
        MsgBoxTest::QueueAnswer(kAnswerYes);
        const size_t prima = MsgBoxTest::Log().size();
        m_guardia = std::make_unique<QTimer>();
        m_guardia->setInterval(10);
        QObject::connect(m_guardia.get(), &QTimer::timeout, [this, prima] {
            const auto& log = MsgBoxTest::Log();
            if (log.size() > prima && log.back().type == kMsgQuestion) {
                m_guardia->stop();
                CambiaStato();
            }
        });
        m_guardia->start();
    }

    void ApriGenerale()
    {
        FrmAdvanced* adv = FrmAdvanced::instance();
        m->CmdAdvanced->click();
        ASSERT_TRUE(WaitFor([&] { return adv->isVisible(); }, 30000));
        adv->SSTab1->setCurrentIndex(kGenerale);
    }

    // Requests of the high-speed link that reached the device and start so.
    int Arrivate(const QByteArray& inizio) const
    {
        int n = 0;
        for (const QByteArray& r : sim->requests())
            n += r.startsWith(inizio);
        return n;
    }

    int m_durante = -1;
    bool m_cambiato = false;
    bool m_visto = false;
    std::unique_ptr<QTimer> m_guardia;
    std::unique_ptr<UtenteModale> m_utente;

    void TearDown() override
    {
        m_guardia.reset();
        m_utente.reset();
        FrmAdvanced::instance()->CmdChiudi_Click();
        ConnectedStartupFixture::TearDown();
    }
};

TEST_P(WriteGate, WhatReachesTheDeviceIsWhatTheGateLetsGo)
{
    const Percorso& p = GetParam();
    ASSERT_NO_FATAL_FAILURE(Avvia(p));
    const int hartPrima = hart ? hart->count(p.comando) : 0;

    p.azione(*this);

    if (p.durante >= 0) {
        ASSERT_TRUE(m_visto) << "the device changed its state while the question was open";
    }
    if (p.link == 0) {
        if (p.arriva) {
            EXPECT_TRUE(WaitFor([&] { return Arrivate(p.scrittura) == 1; }, 30000)) << p.scrittura.constData();
        }
        ASSERT_TRUE(AfterEarlierLinkTraffic(*sim));
        EXPECT_EQ(Arrivate(p.scrittura), p.arriva ? 1 : 0) << p.scrittura.constData();
    } else {
        EXPECT_EQ(hart->count(p.comando) - hartPrima, p.arriva ? 1 : 0) << p.comando;
    }
    QStringList parole;
    for (const QString& t : Messages())
        if (t.startsWith(QStringLiteral("Nothing was sent")))
            parole << t;
    EXPECT_EQ(parole, p.arriva ? QStringList() : QStringList{kParola}) << Messages().join('|').toStdString();
}

// The user's actions.
void StartCalibration(WriteGate& t)
{
    t.SiDopoIlCambio();
    t.Finestra()->CmdCalibration->click();
}

void Calibra4mA(WriteGate& t)
{
    t.SiDopoIlCambio();
    t.Finestra()->CmdCalib4mA->click();
}

void EraseCalibration(WriteGate& t)
{
    ASSERT_NO_FATAL_FAILURE(t.ApriGenerale());
    FrmAdvanced* adv = FrmAdvanced::instance();
    ASSERT_TRUE(WaitFor([&] { return adv->CmdEraseCalib->isEnabled(); }, 30000));
    t.SiDopoIlCambio();
    adv->CmdEraseCalib->click();
}

void SetAsDefault(WriteGate& t)
{
    ASSERT_NO_FATAL_FAILURE(t.ApriGenerale());
    FrmAdvanced* adv = FrmAdvanced::instance();
    ASSERT_TRUE(WaitFor([&] { return adv->CmdSetDefault->isEnabled(); }, 30000));
    t.SiDopoIlCambio();
    adv->CmdSetDefault->click();
}

// The user in a dialog of type D, opened by a double click on `box`.
template <class D>
void InviaDal(WriteGate& t, QWidget* box, std::function<void(D*)> utente)
{
    t.m_utente = std::make_unique<UtenteModale>(
        [utente](QWidget* w) {
            if (auto* d = qobject_cast<D*>(w))
                utente(d);
        },
        120000);
    QTest::mouseDClick(box, Qt::LeftButton);
}

// The error-mode chooser of the position excess: the device changes its
// state while the chooser is open; Send.
void ModoErrore(WriteGate& t)
{
    InviaDal<FrmOpzErrMode>(t, t.Finestra()->TxtPosErrMode, [&t](FrmOpzErrMode* d) {
        t.CambiaStato();
        d->CmdOk->click();
    });
}

// The device clock, set from its editor.
void Orologio(WriteGate& t)
{
    InviaDal<FrmSendStr>(t, t.Finestra()->txtDate, [](FrmSendStr* d) { d->CmdInvia->click(); });
}

// The display contrast, typed in its editor.
void Contrasto(WriteGate& t)
{
    InviaDal<FrmSendPar>(t, t.Finestra()->TLCDContrast,
                         [](FrmSendPar* d) {
                             d->TParGen->setText(QStringLiteral("50"));
                             d->CmdInvia->click();
                         });
}

// The position set in Manual.
void SetInManuale(WriteGate& t)
{
    ASSERT_TRUE(WaitFor([&] { return t.Finestra()->CmdPos->isEnabled(); }, 30000));
    t.Finestra()->TPos->setText(QStringLiteral("40"));
    t.Finestra()->CmdPos->click();
}

INSTANTIATE_TEST_SUITE_P(
    Percorsi, WriteGate,
    ::testing::Values(
        // Asked on an idle valve, answered once it had gone In Service.
        Percorso{"StartCalibrationAnsweredInService", 0, 131, 0, 1, StartCalibration, "00DF1", -1, false},
        Percorso{"Calibrate4mAAnsweredInService", 0, 132, 0, 1, Calibra4mA, "00E70", -1, false},
        Percorso{"EraseCalibrationAnsweredInService", 0, 133, 0, 1, EraseCalibration, "00501", -1, false},
        Percorso{"ErrorModeSentInService", 0, 134, 0, 1, ModoErrore, "00551", -1, false},
        // What a valve In Service takes, on both links.
        Percorso{"SetAsDefaultInService", 0, 135, 1, -1, SetAsDefault, "00EB0", -1, true},
        Percorso{"SetAsDefaultInServiceHart", 1, 136, 1, -1, SetAsDefault, "", 155, true},
        Percorso{"DeviceClockInService", 0, 137, 1, -1, Orologio, "00691", -1, true},
        Percorso{"DeviceClockInServiceHart", 1, 138, 1, -1, Orologio, "", 169, true},
        Percorso{"DisplayContrastInService", 0, 139, 1, -1, Contrasto, "00621", -1, true},
        // Manual moves the valve on the user's Set.
        Percorso{"SetInManual", 0, 140, 2, -1, SetInManuale, "00E11", -1, true}),
    [](const ::testing::TestParamInfo<Percorso>& i) { return std::string(i.param.nome); });

// The advanced window's General tab on a valve In Service: what erases or
// resets the device and the settings that change how the valve starts and
// trips are greyed with the window's reason line; SET AS DEFAULT and Write
// Record, which a running valve takes, are not. Out Of Service (the device
// changes its state at its own panel, the window open) all are enabled.
class GeneralTab : public ConnectedStartupFixture, public ::testing::WithParamInterface<LinkDiProva> {};

TEST_P(GeneralTab, FollowsTheGateWithItsReasonLine)
{
    ASSERT_NO_FATAL_FAILURE(AvviaFinoAiValori(GetParam().link, GetParam().porta, 1));
    ASSERT_TRUE(Accedi(2));
    FrmAdvanced* adv = FrmAdvanced::instance();
    m->CmdAdvanced->click();
    ASSERT_TRUE(WaitFor([&] { return adv->isVisible(); }, 30000));
    adv->SSTab1->setCurrentIndex(kGenerale);
    const std::vector<QWidget*> fuori{adv->CmdEraseCalib, adv->CmdResetDefault, adv->CmbOnMode, adv->TPartNumber,
                                      adv->TTripDelay};
    const std::vector<QWidget*> noti{adv->CmdSetDefault, adv->CmdWriteSD};
    const auto abilitati = [](const std::vector<QWidget*>& ws, bool atteso) {
        return std::all_of(ws.begin(), ws.end(), [atteso](QWidget* w) { return w->isEnabled() == atteso; });
    };
    EXPECT_TRUE(WaitFor([&] { return abilitati(fuori, false) && adv->LbBloccato->text() == kInServizio; }, 30000))
        << adv->LbBloccato->text().toStdString();
    EXPECT_TRUE(abilitati(noti, true));
    if (GetParam().link == 0) {
        sim->setWord(66, 0);
        EXPECT_TRUE(WaitFor([&] { return abilitati(fuori, true) && adv->LbBloccato->text().isEmpty(); }, 60000))
            << adv->LbBloccato->text().toStdString();
        EXPECT_TRUE(abilitati(noti, true));
    }
    adv->CmdChiudi_Click();
}

INSTANTIATE_TEST_SUITE_P(AltaVelocitaEHart, GeneralTab, EntrambiILink(141, 142), NomeLink);

// HART, a valve In Service: every command of the table, and one it does not
// name, sent through the link's one request path. What needs an idle valve
// never reaches the device; the rest does; the user reads one word.
class HartWrites : public ConnectedStartupFixture {};

TEST_F(HartWrites, EveryCommandReachesTheDeviceOnlyIfTheTableLetsItGo)
{
    ASSERT_NO_FATAL_FAILURE(AvviaFinoAiValori(1, 143, 1));
    ASSERT_TRUE(Accedi(2));
    ASSERT_TRUE(WaitFor([&] { return m->CmbStatoServ->currentIndex() == 1; }, 30000));
    struct Comando {
        int comando;
        int parametro;
        bool passa; // it reaches the device
    };
    std::vector<Comando> comandi;
    for (const Cancello::Voce& v : Cancello::Voci())
        if (v.comando >= 0)
            comandi.push_back({v.comando, v.parametro, v.vincolo != Cancello::Vincolo::FuoriServizio});
    comandi.push_back({190, 0, false}); // a command the table does not name
    // The service state last, In Service at the end.
    const auto stato = [](int c) { return c == 129 ? 1 : c == 145 ? 2 : c == 130 ? 3 : 0; };
    std::stable_sort(comandi.begin(), comandi.end(),
                     [&](const Comando& a, const Comando& b) { return stato(a.comando) < stato(b.comando); });
    ASSERT_GT(comandi.size(), 50u);
    // The device's dynamic variables, analog output options and display
    // contrast, read by the program: the writes that carry them take them
    // from the boxes.
    for (const int lettura : {50, 165, 230})
        ASSERT_TRUE(m->HARTRunRequest(lettura, 0)) << lettura;
    MsgBoxTest::Clear();
    for (const Comando& c : comandi) {
        const int prima = hart->count(c.comando);
        m->HARTRunRequest(c.comando, c.parametro);
        EXPECT_EQ(hart->count(c.comando) - prima, c.passa ? 1 : 0) << c.comando << " " << c.parametro;
    }
    QStringList parole;
    for (const QString& t : Messages())
        if (t.startsWith(QStringLiteral("Nothing was sent")))
            parole << t;
    EXPECT_EQ(parole, QStringList{kParola});
}

} // namespace
