// A live variable the device's firmware lacks (never answered, while the
// device answers every other on time) costs the others nothing: it is asked
// only now and then, the position keeps its pace and a 1 s data recording
// writes a record about every second. The device that then falls silent is
// still found as silent, in one box.
#include "ConnectedStartupFixture.h"
#include "ModalSupport.h"
#include "chart/FrmCfgRec.h"
#include "link/clsComDSP.h"
#include "common/Conversions.h"
#include "common/Messages.h"

#include <QElapsedTimer>
#include <QFileDialog>
#include <QTemporaryDir>

namespace {

class UnansweredVariable : public ConnectedStartupFixture {
protected:
    void SetUp() override
    {
        ConnectedStartupFixture::SetUp();
        // The engineer also names the recording's file.
        percorso = dir.filePath(QStringLiteral("Rec.bin"));
    }

    static QByteArray Lettura(int var) { return (HexWord(var) + QLatin1Char('0')).toLatin1(); }

    // What `ms` of the program's own refresh brings: reads of the position
    // (700) and of 850, records written, and ticks of the slow refresh (each
    // asks the next of its nine live variables).
    struct Conteggio {
        int posizione = 0;
        int var850 = 0;
        int record = 0;
        int tick = 0;
    };
    Conteggio Conta(int ms)
    {
        FrmCfgRec* rec = FrmCfgRec::instance();
        const int pos = sim->requestCount(Lettura(700));
        const int v850 = sim->requestCount(Lettura(850));
        const int rec0 = rec->LbNumRec->text().toInt();
        int tick = 0;
        const auto contatore = QObject::connect(m->TimerSlowRef, &QTimer::timeout, [&tick] { ++tick; });
        QElapsedTimer t;
        t.start();
        WaitFor([&] { return t.elapsed() >= ms || !MsgBoxTest::Log().empty(); }, ms + 5000);
        QObject::disconnect(contatore);
        return {sim->requestCount(Lettura(700)) - pos, sim->requestCount(Lettura(850)) - v850,
                rec->LbNumRec->text().toInt() - rec0, tick};
    }

    QTemporaryDir dir;
};

TEST_F(UnansweredVariable, CostsTheOthersNothingAndASilenceIsStillFound)
{
    ASSERT_TRUE(AvviaCollegato(0, 1, 81));
    // A firmware without 850: never answered, the others on time.
    sim->setSilent(850, true);
    ASSERT_TRUE(MostraFinoAFineAvvio());
    ASSERT_TRUE(WaitFor([&] { return !m->TPosPerc->text().isEmpty() && !m->DispositivoMuto(); }, 60000));
    MsgBoxTest::Clear();
    ASSERT_NO_FATAL_FAILURE(AvviaRegistrazione());
    MsgBoxTest::SetReadingTime(3000);

    // Once 850 has had its full time (three transmissions, 3 s) while the
    // others are answered, it is left for its minute.
    ASSERT_TRUE(WaitFor([&] { return sim->requestCount(Lettura(850)) >= 3; }, 30000));
    ASSERT_TRUE(WaitFor([&] { return m->m_ComDSP->VariabileInVolo() != 850; }, 10000));
    const Conteggio c = Conta(8000);
    EXPECT_EQ(c.var850, 0) << "a variable the device lacks is asked only now and then";
    // The position about as often as with 850 answered, once every nine
    // ticks of the slow refresh (each cycle waiting for 850's three
    // transmissions would read it once in some forty ticks), and about once
    // a second.
    EXPECT_GE(c.posizione * 9 * 10, c.tick * 7) << c.posizione << " reads of the position in " << c.tick << " ticks";
    EXPECT_GE(c.posizione, 4);
    // A 1 s recording writes about a record a second.
    EXPECT_GE(c.record, 5);
    EXPECT_TRUE(Messages().isEmpty()) << Messages().join('|').toStdString();
    EXPECT_FALSE(m->DispositivoMuto());

    // The device then stops answering: the others given up say so, as ever,
    // in one box within the silence time (two requests, 3 s each) and a few
    // seconds more.
    QElapsedTimer muto;
    muto.start();
    sim->setMute(true);
    ASSERT_TRUE(WaitFor([&] { return !MsgBoxTest::Log().empty(); }, 30000));
    EXPECT_LT(muto.elapsed(), 15000);
    EXPECT_TRUE(m->DispositivoMuto());
    EXPECT_EQ(MsgBoxTest::Log().size(), 1u) << Messages().join('|').toStdString();
}

} // namespace
