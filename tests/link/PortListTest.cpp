// Select Communication follows the machine's ports while it is open: a
// device that comes or goes shows in its port list within moments, the
// entry chosen stays chosen, and while no port changes the open dialog
// costs the program next to nothing.
#include "SimActuator.h"
#include "TestSupport.h"
#include "common/General.h"
#include "common/Messages.h"
#include "link/FrmSelezione.h"

#include <QApplication>
#include <QEventLoop>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <functional>

namespace {

// Processor seconds this process has used so far.
double TempoProcessore()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec)
           + static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// Runs the event loop as the program does, asleep while nothing is due,
// for `ms` of wall time; returns the share of a core the program used.
double QuotaProcessore(int ms)
{
    QEventLoop ciclo;
    QElapsedTimer orologio;
    const double prima = TempoProcessore();
    orologio.start();
    QTimer::singleShot(ms, &ciclo, &QEventLoop::quit);
    ciclo.exec();
    return (TempoProcessore() - prima) / (static_cast<double>(orologio.elapsed()) / 1000.0);
}

QStringList Voci(const QComboBox* box)
{
    QStringList v;
    for (int i = 0; i < box->count(); ++i)
        v << box->itemText(i);
    return v;
}

TEST(PortList, FollowsThePortsAsTheyComeAndGoAndCostsNextToNothingMeanwhile)
{
    General::Reset();
    MsgBoxTest::Enable();
    MsgBoxTest::Clear();
    constexpr int kPrima = 23;
    constexpr int kSeconda = 24;
    SimActuator prima(kPrima);
    SimActuator seconda(kSeconda);
    bool visto = false;
    // What the program spends meanwhile with no dialog open.
    const double senzaDialogo = QuotaProcessore(3000);
    // The engineer at the dialog, from its own event loop.
    const auto alDialogo = [&](FrmSelezione* d) {
        visto = true;
        const QString com1 = QStringLiteral("COM%1").arg(kPrima);
        const QString com2 = QStringLiteral("COM%1").arg(kSeconda);
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Select Communication"));
        EXPECT_FALSE(Voci(d->CmbPorta).contains(com1));
        // The dialog as it opens draws itself and reads the port list once
        // (a slow machine under the sanitizers spends a good part of a
        // second on that): what is measured is what follows.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(d));
        EXPECT_TRUE(WaitFor([&] { return !d->Timer1->isActive(); }, 10000)) << "the first reading of the ports";
        // Open and left alone: a program that scanned the ports over and
        // over would spend a large share of a core more than without the
        // dialog (a scan costs milliseconds, tens of them on a slow
        // machine); one that waits for the ports to change spends almost
        // nothing more, however slow the machine and whatever else of the
        // program runs beside it.
        const double conDialogo = QuotaProcessore(3000);
        EXPECT_LT(conDialogo - senzaDialogo, 0.05)
            << "share of a core with the dialog open " << conDialogo << ", without it " << senzaDialogo;

        // A device plugged in shows; the engineer chooses it.
        ASSERT_TRUE(prima.start());
        ASSERT_TRUE(WaitFor([&] { return Voci(d->CmbPorta).contains(com1); }, 10000))
            << Voci(d->CmbPorta).join(' ').toStdString();
        d->CmbPorta->setCurrentIndex(d->CmbPorta->findText(com1));
        // Another shows beside it, and the choice stays.
        ASSERT_TRUE(seconda.start());
        ASSERT_TRUE(WaitFor([&] { return Voci(d->CmbPorta).contains(com2); }, 10000))
            << Voci(d->CmbPorta).join(' ').toStdString();
        EXPECT_EQ(d->CmbPorta->currentText(), com1);
        EXPECT_EQ(d->CmbPorta->itemText(d->CmbPorta->count() - 1), QStringLiteral("NOPORT"));
        // Unplugged, it goes from the list.
        seconda.stop();
        EXPECT_TRUE(WaitFor([&] { return !Voci(d->CmbPorta).contains(com2); }, 10000))
            << Voci(d->CmbPorta).join(' ').toStdString();
        EXPECT_EQ(d->CmbPorta->currentText(), com1);
        prima.stop();
        EXPECT_TRUE(WaitFor([&] { return !Voci(d->CmbPorta).contains(com1); }, 10000))
            << Voci(d->CmbPorta).join(' ').toStdString();
    };
    QTimer::singleShot(0, [&] {
        FrmSelezione* d = nullptr;
        if (!WaitFor([&] { return (d = qobject_cast<FrmSelezione*>(QApplication::activeModalWidget())) != nullptr; },
                     10000)) {
            ADD_FAILURE() << "no Select Communication";
            return;
        }
        alDialogo(d);
        d->CmdAnnulla->click();
    });
    EXPECT_TRUE(FrmSelezione::ScegliComunicazione()) << "Cancel leaves the choice";
    EXPECT_TRUE(visto);
}

} // namespace
