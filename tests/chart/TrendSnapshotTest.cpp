// The running time of a live recording against the simulated actuator, in
// the chart and in a snapshot saved and converted through the trend
// window's File menu.
#include "ModalSupport.h"
#include "TrendFixture.h"

#include <QAction>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>

namespace {

// A recording longer than one stream of the device (ten seconds, after
// which its clock starts again at 0 ms) saved with "Save SnapShot File" and
// converted with "Convert SnapShot File": the CSV beside it has a line per
// point, and its Time column is the chart's running time counted from the
// first point, so it never steps back and spans the recording.
TEST_F(TrendTest, ASnapshotsCsvCarriesTheRunningTimeOfALongRecording)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    g->show();
    ASSERT_TRUE(RegistraPer(12000));
    g->CmdStartGraf->click();
    ASSERT_FALSE(g->m_bGrafRunning);
    const auto punti = Punti();

    const QString snapshot = dir.filePath(QStringLiteral("long.E00"));
    {
        UtenteFile utente({snapshot});
        g->MnuSaveValues->trigger();
        ASSERT_TRUE(utente.Restanti().isEmpty()) << "no save dialog";
    }
    {
        UtenteFile utente({snapshot});
        g->MnuConvertSnFile->trigger();
        ASSERT_TRUE(utente.Restanti().isEmpty()) << "no open dialog";
    }
    EXPECT_TRUE(MsgBoxTest::Log().empty());
    QFile csv(dir.filePath(QStringLiteral("long.csv")));
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    QList<QByteArray> righe = csv.readAll().split('\n');
    if (!righe.isEmpty() && righe.back().isEmpty())
        righe.removeLast();
    ASSERT_FALSE(righe.isEmpty());
    ASSERT_TRUE(righe.front().startsWith("Time;"));
    righe.removeFirst();
    ASSERT_EQ(static_cast<size_t>(righe.size()), punti.size());

    // The first line whose time steps back, and the first that is not the
    // chart's time from its first point.
    qsizetype indietro = -1, diversa = -1;
    long long precedente = 0;
    for (qsizetype i = 0; i < righe.size(); ++i) {
        bool ok = false;
        const long long t = righe[i].left(righe[i].indexOf(';')).toLongLong(&ok);
        ASSERT_TRUE(ok) << "line " << i << ": " << righe[i].toStdString();
        if (i > 0 && t < precedente && indietro < 0)
            indietro = i;
        if (t != punti[static_cast<size_t>(i)][0] - punti.front()[0] && diversa < 0)
            diversa = i;
        precedente = t;
    }
    EXPECT_EQ(indietro, -1) << "the Time column steps back at point " << indietro;
    EXPECT_EQ(diversa, -1) << "point " << diversa << " has not the chart's time from the first point";
}

} // namespace
