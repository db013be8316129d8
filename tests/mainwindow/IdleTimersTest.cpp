// A program started without a port, on either link, has nothing to send or
// receive: none of its timers wakes it at the link's 10 ms pace. Counted
// through the program's own timers, whatever the machine's load.
#include "ClosingRead.h"
#include "StartupFixture.h"
#include "TestSupport.h"
#include "common/General.h"
#include "link/SerialWrapper.h"
#include "mainwindow/frmMain.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace {

struct Collegamento {
    const char* nome;
    const char* riga; // the command line
    int link;         // the link chosen with NOPORT
};

class ProgrammaInattivo : public StartupFixture, public ::testing::WithParamInterface<Collegamento> {
protected:
    void TearDown() override
    {
        SerialWrapper::ChiudiPorta();
        if (m->m_ComDSP)
            m->RilasciaLinkAltaVelocita();
        m->hide();
        General::StatoPorta = -1;
        StartupFixture::TearDown();
        General::Reset();
    }
};

TEST_P(ProgrammaInattivo, WakesNoTimerAtTheLinksPace)
{
    General::Reset();
    choice.link = GetParam().link;
    choice.port = QStringLiteral("NOPORT");
    m->Form_Load(QString::fromLatin1(GetParam().riga));
    m->show();
    ASSERT_TRUE(WaitFor([&] { return !utente->Aperte.isEmpty() && General::PortCom == -1; }, 20000));
    ASSERT_TRUE(WaitFor(LinkQueueIdle));
    ASSERT_FALSE(m->PortaAperta());
    // Whatever the start-up left running has settled.
    WaitFor([] { return false; }, 1000);

    // Every timer of every window, counted while the program idles.
    std::map<QTimer*, int> scatti;
    std::vector<QMetaObject::Connection> contatori;
    for (QWidget* w : QApplication::topLevelWidgets())
        for (QTimer* t : w->findChildren<QTimer*>())
            contatori.push_back(QObject::connect(t, &QTimer::timeout, [&scatti, t] { ++scatti[t]; }));
    ASSERT_FALSE(contatori.empty());
    QElapsedTimer durata;
    durata.start();
    WaitFor([] { return false; }, 3000);
    const qint64 ms = durata.elapsed();
    for (const auto& c : contatori)
        QObject::disconnect(c);

    int tutti = 0;
    QStringList visti;
    for (const auto& [t, n] : scatti) {
        tutti += n;
        visti << QStringLiteral("%1 %2 ms: %3").arg(t->parent() ? t->parent()->metaObject()->className() : "").arg(t->interval()).arg(n);
        // A timer at 40 ms or slower (the link's own pace is 10 ms), with a
        // margin for a late start of the count.
        EXPECT_LE(n, ms / 40 + 2) << (t->parent() ? t->parent()->metaObject()->className() : "")
                                  << " timer of " << t->interval() << " ms fired " << n << " times in " << ms
                                  << " ms";
    }
    // The whole program: some tens of wakes a second (the lamp, the slow
    // trend's ticks, the slow refresh's tick), not the link's hundred and
    // more.
    EXPECT_LE(tutti, ms * 50 / 1000) << tutti << " timer wakes in " << ms << " ms: " << visti.join(", ").toStdString();
}

INSTANTIATE_TEST_SUITE_P(BothLinks, ProgrammaInattivo,
                         ::testing::Values(Collegamento{"HighSpeed", "0", 0}, Collegamento{"Hart", "1", 1}),
                         [](const ::testing::TestParamInfo<Collegamento>& i) { return std::string(i.param.nome); });

} // namespace
