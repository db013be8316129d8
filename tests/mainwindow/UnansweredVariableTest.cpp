// A live variable the device's firmware lacks (never answered, while the
// device answers every other on time) costs the others nothing: it is asked
// only now and then, the position keeps its pace and a 1 s data recording
// writes a record about every second. The device that then falls silent is
// still found as silent, in one box. So does a live variable the device
// answered and then no longer answers: put aside, said once in the log.
#include "ConnectedStartupFixture.h"
#include "DevelopmentRun.h"
#include "ModalSupport.h"
#include "chart/FrmCfgRec.h"
#include "link/clsComDSP.h"
#include "common/Conversions.h"
#include "common/Messages.h"

#include <QElapsedTimer>
#include <QFile>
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
    // (700) and of the live variable `var`, records written, and ticks of
    // the slow refresh (each asks the next of its nine live variables).
    struct Conteggio {
        int posizione = 0;
        int var = 0;
        int record = 0;
        int tick = 0;
    };
    Conteggio Conta(int ms, int var)
    {
        FrmCfgRec* rec = FrmCfgRec::instance();
        const int pos = sim->requestCount(Lettura(700));
        const int v0 = sim->requestCount(Lettura(var));
        const int rec0 = rec->LbNumRec->text().toInt();
        int tick = 0;
        const auto contatore = QObject::connect(m->TimerSlowRef, &QTimer::timeout, [&tick] { ++tick; });
        QElapsedTimer t;
        t.start();
        WaitFor([&] { return t.elapsed() >= ms || !MsgBoxTest::Log().empty(); }, ms + 5000);
        QObject::disconnect(contatore);
        return {sim->requestCount(Lettura(700)) - pos, sim->requestCount(Lettura(var)) - v0,
                rec->LbNumRec->text().toInt() - rec0, tick};
    }

    // The position about as often as with every variable answered, once
    // every nine ticks of the slow refresh (each cycle waiting for a
    // variable's three transmissions would read it once in some forty
    // ticks), and about once a second; a 1 s recording writes about a
    // record a second.
    static void PassoTenuto(const Conteggio& c)
    {
        EXPECT_GE(c.posizione * 9 * 10, c.tick * 7) << c.posizione << " reads of the position in " << c.tick << " ticks";
        EXPECT_GE(c.posizione, 4);
        EXPECT_GE(c.record, 5);
    }

    // The lines of the development log that hold `testo`.
    QStringList RigheLog(const QString& testo) const
    {
        QFile f(log);
        QStringList righe;
        if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
            return righe;
        for (const QString& r : QString::fromLocal8Bit(f.readAll()).split(QLatin1Char('\n')))
            if (r.contains(testo))
                righe << r;
        return righe;
    }

    void TearDown() override
    {
        ConnectedStartupFixture::TearDown();
        SetFileLog(QString());
    }

    QTemporaryDir dir;
    QString log;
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
    const Conteggio c = Conta(8000, 850);
    EXPECT_EQ(c.var, 0) << "a variable the device lacks is asked only now and then";
    PassoTenuto(c);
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

// A live variable the device answered (the user position, 216) and then no
// longer answers, while it answers every other on time, costs the others
// nothing once it has been given up a few times in a row: it is asked only
// now and then, the position keeps its pace, and the development log says
// it once.
TEST_F(UnansweredVariable, OneThatStopsAnsweringIsPutAsideWithOneLogLine)
{
    constexpr int kPorta = 197;
    // A developer's run, whose log is written, on a pneumatic device chosen
    // in the selection dialog.
    InstallazioneSviluppatore installazione;
    log = dir.filePath(QStringLiteral("YV.log"));
    SetFileLog(log);
    sim = std::make_unique<SimActuator>(kPorta, 1);
    ASSERT_TRUE(sim->start());
    choice.link = 0;
    choice.port = QStringLiteral("COM%1").arg(kPorta);
    m->Form_Load(installazione.Parola);
    ASSERT_TRUE(MostraFinoAFineAvvio());
    // 216 answered by the device, more than once.
    ASSERT_TRUE(WaitFor([&] { return !m->TPosPerc->text().isEmpty() && sim->requestCount(Lettura(216)) >= 3; },
                        60000));
    ASSERT_FALSE(m->DispositivoMuto());
    MsgBoxTest::Clear();
    ASSERT_NO_FATAL_FAILURE(AvviaRegistrazione());
    MsgBoxTest::SetReadingTime(3000);

    const QString riga = QStringLiteral("WARNING : VAR 216 NO LONGER ANSWERED BY THE DEVICE, ASKED AGAIN ONCE A MINUTE");
    sim->setSilent(216, true);
    ASSERT_TRUE(WaitFor([&] { return !RigheLog(riga).isEmpty(); }, 60000)) << "nothing logged about 216";
    ASSERT_TRUE(WaitFor([&] { return m->m_ComDSP->VariabileInVolo() != 216; }, 10000));
    const Conteggio c = Conta(8000, 216);
    EXPECT_EQ(c.var, 0) << "a variable that no longer answers is asked only now and then";
    PassoTenuto(c);
    EXPECT_EQ(RigheLog(QStringLiteral("VAR 216")).size(), 1) << RigheLog(QStringLiteral("VAR 216")).join('|').toStdString();
    EXPECT_TRUE(Messages().isEmpty()) << Messages().join('|').toStdString();
    EXPECT_FALSE(m->DispositivoMuto());
}

} // namespace
