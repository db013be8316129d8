// The program started on a port where no device can be reached, then moved
// by the engineer to the port of a working actuator: whatever type the
// command line or the last run left, the device's own type wins, the window
// is laid out for it and the type is stored for the next start.
#include "HartSupport.h"
#include "ClosingRead.h"
#include "ConnectedStartupFixture.h"
#include "common/Conversions.h"
#include "link/FrmWaitAutoID.h"
#include "link/SerialWrapper.h"

#include <QApplication>

namespace {

constexpr int kMorta = 218;     // a port number that maps to no device
constexpr int kDispositivo = 91; // the simulated actuator's port

struct Caso {
    const char* nome;
    int link;          // 0 high-speed, 1 HART
    const char* tipoRiga; // what follows the port on the command line
    int tipo;          // the device's type: 1 pneumatic, 2 hydraulic
    bool tardi;        // the engineer takes longer than the identification's wait
};

void PrintTo(const Caso& c, std::ostream* os) { *os << c.nome; }

bool AttesaIdentificazioneAperta()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<FrmWaitAutoID*>(w) && w->isVisible())
            return true;
    return false;
}

// The engineer's part in the selection dialog; the wait windows of the
// start-up close themselves.
std::function<void(QWidget*)> SoloSelezione(std::function<void(FrmSelezione&)> act)
{
    return [act = std::move(act)](QWidget* w) {
        if (auto* d = qobject_cast<FrmSelezione*>(w))
            act(*d);
    };
}

class AvvioDaPortaMorta : public ConnectedStartupFixture, public ::testing::WithParamInterface<Caso> {
protected:
    void SetUp() override
    {
        ConnectedStartupFixture::SetUp();
        // The engineer: in the choice of another port picks the device's
        // port (after the wait has run out, when slow); in the type dialog,
        // were it shown, confirms what it preselects, as a hurried user does.
        utente = std::make_unique<UtenteModale>(
            SoloSelezione([this](FrmSelezione& d) {
                titoli << d.windowTitle();
                if (d.FrameSistema->isVisibleTo(&d)) {
                    d.CmdConferma->click();
                    return;
                }
                attesaAllaScelta = AttesaIdentificazioneAperta();
                if (GetParam().tardi) {
                    EXPECT_TRUE(WaitFor([] { return !AttesaIdentificazioneAperta(); }, 20000))
                        << "the identification's wait runs out while the engineer chooses";
                }
                ScegliPorta(d, QStringLiteral("COM%1").arg(kDispositivo));
            }),
            limiteModaleMs);
    }
    void TearDown() override
    {
        utente.reset();
        ConnectedStartupFixture::TearDown();
        SerialWrapper::ChiudiPorta();
    }

    QStringList titoli;
    bool attesaAllaScelta = false;
};

TEST_P(AvvioDaPortaMorta, TheDeviceTypeIsShownAndStored)
{
    const Caso& c = GetParam();
    const int altro = 3 - c.tipo;
    // The last run stored the other type: the type dialog would preselect it.
    SaveSetting(QStringLiteral("Config"), QStringLiteral("SysMod"), QString::number(altro - 1));
    sim = std::make_unique<SimActuator>(kDispositivo, c.tipo);
    if (c.link == 1) {
        hart = std::make_unique<SimHart>(*sim);
        hart->install();
        hart->setVersions(4.3f, 5.27f, c.tipo, c.tipo, QStringLiteral("PLD 7"));
    }
    ASSERT_TRUE(sim->start());

    Load(QStringLiteral("%1 %2%3").arg(c.link).arg(kMorta).arg(QString::fromLatin1(c.tipoRiga)));

    // One box for the port that cannot be opened, one choice of another port.
    ASSERT_FALSE(MsgBoxTest::Log().empty());
    EXPECT_TRUE(MsgBoxTest::Log().front().text.startsWith(
        c.link == 0 ? QStringLiteral("Com Port Error") : QStringLiteral("Error on port characteristics setting")))
        << MsgBoxTest::Log().front().text.toStdString();
    EXPECT_EQ(titoli.join(QStringLiteral(" | ")).toStdString(), "Select Communication")
        << "the device told its type: no type dialog";
    if (c.link == 0) {
        EXPECT_TRUE(attesaAllaScelta) << "the port failed during the identification";
        EXPECT_GE(sim->requestCount((HexWord(153) + QStringLiteral("0")).toLatin1()), 1);
    } else {
        EXPECT_GE(hart->count(202), 1);
    }

    // The start-up runs to its end, the read-back of the parameters (which
    // reads the device's type again) included.
    ASSERT_TRUE(m->PrimaAttivazione);
    ASSERT_TRUE(MostraFinoAFineAvvio());
    if (c.link == 0) {
        ASSERT_TRUE(AfterEarlierLinkTraffic(*sim)) << "no reply to the closing read";
    } else {
        ASSERT_TRUE(AfterEarlierHartTraffic(*hart)) << "no answer to the closing read";
    }
    for (const QString& t : Messages())
        EXPECT_FALSE(t.contains(QStringLiteral("Invalid System Version"))) << t.toStdString();
    EXPECT_EQ(ends, 0) << "the program runs on";

    const bool idraulico = c.tipo == 2;
    EXPECT_TRUE(m->windowTitle().startsWith(idraulico ? QStringLiteral("Korbane - Hydraulic System HARVIK - Ylvane")
                                                      : QStringLiteral("Korbane - Pneumatic System WEXEL III - Ylvane")))
        << m->windowTitle().toStdString();
    EXPECT_EQ(m->ChkStato[4]->text().toStdString(), idraulico ? "Test P.EV OK" : "0-Sp. OK");
    EXPECT_EQ(FrmAdvanced::instance()->LbEncoder->text().toStdString(), idraulico ? "SOV Pwm" : "Encoder");
    EXPECT_EQ(Setting("Config", "SysMod").toStdString(), std::to_string(c.tipo - 1));
    EXPECT_EQ(Setting("Config", "PortCom").toStdString(), std::to_string(kDispositivo));
}

INSTANTIATE_TEST_SUITE_P(
    Casi, AvvioDaPortaMorta,
    ::testing::Values(Caso{"HighSpeedNoTypePneumaticSlow", 0, "", 1, true},
                      Caso{"HighSpeedNoTypeHydraulicSlow", 0, "", 2, true},
                      Caso{"HighSpeedType3PneumaticSlow", 0, " 3", 1, true},
                      Caso{"HighSpeedType3HydraulicSlow", 0, " 3", 2, true},
                      Caso{"HighSpeedNoTypeHydraulicQuick", 0, "", 2, false},
                      Caso{"HighSpeedType3PneumaticQuick", 0, " 3", 1, false},
                      Caso{"HartNoTypePneumatic", 1, "", 1, false},
                      Caso{"HartNoTypeHydraulic", 1, "", 2, false},
                      Caso{"HartType3Pneumatic", 1, " 3", 1, false},
                      Caso{"HartType3Hydraulic", 1, " 3", 2, false}),
    [](const ::testing::TestParamInfo<Caso>& info) { return std::string(info.param.nome); });

// A device that answers the read of its type only after the wait has run out:
// the reply comes while the engineer reads "Select System Type", with the
// last run's other type preselected. The reply settles the question: the
// dialog closes on the device's type, which no guess then overrides.
class IdentificazioneTardiva : public ConnectedStartupFixture {};

TEST_F(IdentificazioneTardiva, AReplyWhileTheTypeIsAskedSettlesIt)
{
    SaveSetting(QStringLiteral("Config"), QStringLiteral("SysMod"), QStringLiteral("0"));
    sim = std::make_unique<SimActuator>(kDispositivo, 2);
    sim->setReplyDelay(5000);
    ASSERT_TRUE(sim->start());
    QStringList titoli;
    QString preselezionato;
    // The engineer reads the question and does not answer it.
    utente = std::make_unique<UtenteModale>(SoloSelezione([&](FrmSelezione& d) {
                                                titoli << d.windowTitle();
                                                preselezionato = d.CmbSistema->currentText();
                                                sim->setReplyDelay(0);
                                            }),
                                            limiteModaleMs);

    Load(QStringLiteral("0 %1").arg(kDispositivo));

    EXPECT_EQ(titoli.join(QStringLiteral(" | ")).toStdString(), "Select System Type");
    EXPECT_EQ(preselezionato.toStdString(), "PNEUMATIC");
    ASSERT_TRUE(m->PrimaAttivazione) << "the start-up went on";
    ASSERT_TRUE(MostraFinoAFineAvvio());
    ASSERT_TRUE(AfterEarlierLinkTraffic(*sim)) << "no reply to the closing read";
    for (const QString& t : Messages())
        EXPECT_FALSE(t.contains(QStringLiteral("Invalid System Version"))) << t.toStdString();
    EXPECT_EQ(ends, 0);
    EXPECT_TRUE(m->windowTitle().startsWith(QStringLiteral("Korbane - Hydraulic System HARVIK - Ylvane")))
        << m->windowTitle().toStdString();
    EXPECT_EQ(m->ChkStato[4]->text().toStdString(), "Test P.EV OK");
    EXPECT_EQ(Setting("Config", "SysMod").toStdString(), "1");
}

} // namespace
