// A device of the other system type met once the program runs, through its
// own start: the device on the port answers as the other type at Device >
// Download (the cable moved to another actuator on the same adapter), or
// the port chosen after a loss has one. On either link it is refused with
// its word: nothing is written to it, the program does not end, and it goes
// on, the type it was started as, with no port.
#include "ConnectedStartupFixture.h"
#include "mainwindow/frmOK.h"

namespace {

constexpr int kPorta = 72;

class TipoDiverso : public ConnectedStartupFixture, public ::testing::WithParamInterface<int> {
protected:
    void TearDown() override
    {
        frmOK::instance()->hide();
        ConnectedStartupFixture::TearDown();
        altro.reset();
        altroHart.reset();
    }

    // The refusal among the boxes shown (empty when there is none).
    static QString Rifiuto()
    {
        for (const QString& t : Messages())
            if (t.startsWith(QStringLiteral("The device on COM")))
                return t;
        return {};
    }

    // The refusal's word, whatever stopped with it.
    static void VerificaRifiuto(const QString& testo)
    {
        EXPECT_TRUE(testo.startsWith(QStringLiteral("The device on COM%1 is a hydraulic system, and this program "
                                                    "works with a pneumatic system: nothing was read from it or "
                                                    "sent to it, and the program goes on with no port.")
                                         .arg(kPorta)))
            << testo.toStdString();
        EXPECT_TRUE(testo.endsWith(QStringLiteral("Connect the pneumatic system and choose Device > Download (the "
                                                  "port is offered again), or start the program again for the "
                                                  "hydraulic system.")))
            << testo.toStdString();
        EXPECT_FALSE(Messages().join('|').contains(QStringLiteral("Invalid System Version")))
            << Messages().join('|').toStdString();
    }

    // What the program is afterwards: still itself, with no port.
    void VerificaDopo()
    {
        EXPECT_EQ(ends, 0) << "the program ended";
        EXPECT_EQ(General::TipoAppli, 1);
        EXPECT_EQ(General::PortCom, -1);
        EXPECT_FALSE(m->PortaAperta());
    }

    std::unique_ptr<SimActuator> altro;
    std::unique_ptr<SimHart> altroHart;
};

TEST_P(TipoDiverso, TheDeviceOnThePortAnsweringAsTheOtherTypeAtADownloadIsRefused)
{
    const int link = GetParam();
    ASSERT_TRUE(AvviaCollegato(link, 1, kPorta));
    ASSERT_TRUE(MostraFinoAFineAvvio());
    ASSERT_EQ(General::TipoAppli, 1);
    ASSERT_TRUE(m->PortaAperta());
    MsgBoxTest::Clear();
    // The device now on the line tells the other type.
    if (link == 0)
        sim->setWord(153, 2);
    else
        hart->setVersions(4.3f, 5.27f, 2, 2, QStringLiteral("PLD 7"));
    // Requests the device has received, on the link in use.
    const auto richieste = [&] { return link == 0 ? sim->requests().size() : hart->requests().size(); };
    const size_t prima = sim->requests().size();
    m->MnuDownload->trigger();
    ASSERT_TRUE(WaitFor([] { return !Rifiuto().isEmpty(); }, 120000)) << Messages().join('|').toStdString();
    VerificaRifiuto(Rifiuto());
    // Let what followed the refusal run: nothing more reaches the device.
    ASSERT_TRUE(WaitFor([&] { return !m->PortaAperta(); }, 10000));
    const size_t allaFine = richieste();
    Pump(1000);
    EXPECT_EQ(richieste(), allaFine) << "sent to the device refused";
    if (link == 0)
        for (size_t i = prima; i < sim->requests().size(); ++i) {
            const QByteArray r = sim->requests()[i];
            EXPECT_FALSE(r.size() > 4 && r.at(4) == '1') << "written to it: " << r.constData();
        }
    VerificaDopo();
}

TEST_P(TipoDiverso, ADeviceOfTheOtherTypeOnThePortChosenAfterALossIsRefused)
{
    const int link = GetParam();
    ASSERT_TRUE(AvviaCollegato(link, 1, kPorta));
    ASSERT_TRUE(MostraFinoAFineAvvio());
    MsgBoxTest::Clear();
    // A hydraulic actuator where the engineer chooses the port again.
    altro = std::make_unique<SimActuator>(kPorta, 2);
    if (link == 1) {
        altroHart = std::make_unique<SimHart>(*altro);
        altroHart->install();
        altroHart->setVersions(4.3f, 5.27f, 2, 2, QStringLiteral("PLD 7"));
    }
    bool offerta = false;
    osserva = [&](FrmSelezione&) {
        if (!offerta)
            offerta = altro->start();
    };
    choice.link = link;
    choice.port = QStringLiteral("COM%1").arg(kPorta);
    sim->stop();
    ASSERT_TRUE(WaitFor([&] { return offerta; }, 90000)) << Messages().join('|').toStdString();
    // Over HART the next refresh of the main window identifies it.
    m->activateWindow();
    QApplication::setActiveWindow(m);
    ASSERT_TRUE(WaitFor([] { return !Rifiuto().isEmpty(); }, 120000)) << Messages().join('|').toStdString();
    VerificaRifiuto(Rifiuto());
    EXPECT_TRUE(Messages().front().startsWith(QStringLiteral("Com Port Error"))) << Messages().join('|').toStdString();
    if (link == 0)
        for (const QByteArray& r : altro->requests())
            EXPECT_FALSE(r.size() > 4 && r.at(4) == '1') << "written to it: " << r.constData();
    else
        for (int command : {12, 13, 201, 188})
            EXPECT_EQ(altroHart->count(command), 0) << command;
    VerificaDopo();
}

INSTANTIATE_TEST_SUITE_P(Links, TipoDiverso, ::testing::Values(0, 1),
                         [](const ::testing::TestParamInfo<int>& i) {
                             return i.param == 0 ? std::string("HighSpeed") : std::string("Hart");
                         });

} // namespace
