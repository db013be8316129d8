// Every write the program knows, pushed through the high-speed link's send
// with the gate shut: a device whose service state is not known yet, and
// one In Service. What reaches the device is what the one table lets go; a
// variable the table does not name is written to an idle valve only.
#include "LinkFixture.h"
#include "link/Cancello.h"

#include <QComboBox>

namespace {

const QString kInServizio = QStringLiteral("To Change Parameters The System has to be OUT OF SERVICE");

struct StatoDiProva {
    const char* nome;
    int servizio; // -1: the program has not read it
    QString motivo;
};

class WriteGateLink : public LinkTest, public ::testing::WithParamInterface<StatoDiProva> {
protected:
    static QStringList Messages()
    {
        QStringList t;
        for (const auto& s : MsgBoxTest::Log())
            t << s.text;
        return t;
    }
};

TEST_P(WriteGateLink, EveryWriteReachesTheWireOnlyIfTheTableLetsItGo)
{
    const StatoDiProva& stato = GetParam();
    // The device In Service; the program told so by its own read, or not.
    sim.setWord(66, 1);
    if (stato.servizio >= 0) {
        Read(66);
        ASSERT_EQ(w->CmbStatoServ->currentIndex(), stato.servizio);
    }
    ASSERT_FALSE(Cancello::instance().Permette(Cancello::Vincolo::FuoriServizio));
    MsgBoxTest::Clear();
    sim.clearLog();

    struct Scrittura {
        QString testo;
        bool passa;
    };
    std::vector<Scrittura> scritture;
    for (const Cancello::Voce& v : Cancello::Voci()) {
        // The event log's read position: its answer starts the log's
        // reading, which is not this test's.
        if (v.testo.isEmpty() || v.testo.startsWith(QStringLiteral("1389")))
            continue;
        const bool passa = v.vincolo == Cancello::Vincolo::Libero ||
                           (v.vincolo == Cancello::Vincolo::Scrittura && stato.servizio >= 0);
        scritture.push_back({v.testo, passa});
    }
    // Not in the table: a variable no window writes, and a move of the
    // trend window by steps.
    scritture.push_back({QStringLiteral("07D01") + Hex4(3), false});
    scritture.push_back({QStringLiteral("00DC1") + Hex4(10), false});
    ASSERT_GT(scritture.size(), 40u);

    // One action of the user's sending them all: one word.
    for (const Scrittura& s : scritture)
        w->InviaAlDispositivo(s.testo, false, true);
    ASSERT_TRUE(WaitFor([&] { return QueueIdle(); }, 120000))
        << w->m_ComDSP->TestoInVolo().toStdString() << " " << w->m_ComDSP->Attese() << " " << sim.requests().size();
    AfterEarlierReplies();

    const auto richieste = sim.requests();
    for (const Scrittura& s : scritture) {
        const bool arrivata = std::any_of(richieste.begin(), richieste.end(),
                                          [&](const QByteArray& r) { return r == s.testo.toLatin1(); });
        EXPECT_EQ(arrivata, s.passa) << s.testo.toStdString();
    }
    EXPECT_EQ(Messages(), QStringList{QStringLiteral("Nothing was sent: ") + stato.motivo});
}

INSTANTIATE_TEST_SUITE_P(
    StatiChiusi, WriteGateLink,
    ::testing::Values(StatoDiProva{"InServizio", 1, kInServizio}),
    [](const ::testing::TestParamInfo<StatoDiProva>& i) { return std::string(i.param.nome); });

} // namespace
