// The diagnostic window's report after a download of the counters and of
// the event log from the simulated actuator over the high-speed link, read
// back by a real RTF reader.
#include "RecordsFixture.h"
#include "UnrtfReader.h"
#include "common/frmAbout.h"
#include "mainwindow/frmOK.h"
#include "ModalSupport.h"
#include "records/UtilRtf.h"

#include <QFile>
#include <QTemporaryDir>

namespace {

class FrmDiagnoReport : public ::testing::TestWithParam<int> {
protected:
    static constexpr int kPort = 64;

    void SetUp() override
    {
        AzzeraRecords();
        ASSERT_TRUE(sim.start());
        General::MCom = 0;
        General::PortCom = kPort;
        General::TipoAppli = static_cast<int16_t>(GetParam());
        General::FattorePressione = GetParam() == 1 ? 100 : 10;
        w->CreaCodaAltaVelocita();
        w->InizializzaSeriale();
        ASSERT_EQ(General::StatoPorta, 0);
        if (w->CmbSistemaMisura->count() == 0)
            w->CmbSistemaMisura->addItems({QStringLiteral("Metric"), QStringLiteral("Imperial")});
        w->CmbSistemaMisura->setCurrentIndex(0);
        w->TimerSlowRef->stop();
        UtilRtf::Adesso = [] { return QDateTime(QDate(2026, 11, 2), QTime(17, 4)); };
        path = dir.filePath(QStringLiteral("diagno.rtf"));
        risposta = path;
    }

    void TearDown() override
    {
        UtilRtf::Adesso = nullptr;
        frmOK::instance()->hide();
        w->RilasciaLinkAltaVelocita();
        w->TimerSlowRef->stop();
        AzzeraRecords();
        General::Reset();
    }

    void Scarica(QPushButton* button, bool& flag)
    {
        button->click();
        ASSERT_TRUE(WaitFor([&flag] { return flag; }, 10000));
        ASSERT_TRUE(WaitWhileProgressing([&flag] { return !flag; }, [this] { return sim.requests().size(); }));
    }

    // The report's lines as the reader shows them; its text output folds
    // runs of blanks, so lines are compared with every run as one blank
    // (the exact columns are checked on the document itself).
    QStringList Report()
    {
        diagno->CmdReport->click();
        EXPECT_EQ(frmOK::instance()->LblStato->text(), QStringLiteral("Report ok"));
        const UnrtfLettura r = LeggiConUnrtf(path);
        EXPECT_TRUE(r.ok);
        QStringList righe;
        for (const QString& riga : r.testo.split(QLatin1Char('\n')))
            righe << riga.simplified();
        return righe;
    }

    // The report's lines after its event title, blank lines left out.
    static QStringList RigheEventi(const QStringList& righe)
    {
        QStringList elencate;
        const qsizetype titolo = righe.indexOf(QStringLiteral("Events Log"));
        EXPECT_GE(titolo, 0);
        for (qsizetype i = titolo + 1; titolo >= 0 && i < righe.size(); ++i)
            if (!righe[i].isEmpty())
                elencate << righe[i];
        return elencate;
    }

    QString Documento() const
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
    }

    static QString RigaContatore(const QString& didascalia, const QString& conta, const QString& data)
    {
        return (didascalia.trimmed().leftJustified(15, QLatin1Char(' ')) + QStringLiteral(":    ") +
                conta.rightJustified(6, QLatin1Char(' ')) + QStringLiteral("     ") + data)
            .simplified();
    }

public:
    frmMain* w = frmMain::instance();
    FrmDiagno* diagno = FrmDiagno::instance();
    SimActuator sim{kPort, GetParam()};
    SimEventLog& log = sim.eventLog();
    QTemporaryDir dir;
    QString path;
    QString risposta; // what the user types in the report's save dialog (none: cancel)
    UtenteFile utente{[this] { return risposta; }};
};

TEST_P(FrmDiagnoReport, HoldsEveryCounterStatisticAndEventLineTheWindowShows)
{
    const bool pneumatic = GetParam() == 1;
    Scarica(diagno->CmdDownload, w->DownloadDiagno);
    Scarica(diagno->CmdStartReReadEvents, w->DownloadEventLog);
    ASSERT_GT(diagno->ListEvents->count(), 100);
    frmAbout::instance()->TSwDsp->setText(QStringLiteral("5.30"));
    // A count wider than its column is written whole.
    diagno->txtAllCnt[7]->setText(QStringLiteral("1234567"));

    const QStringList righe = Report();
    const QString testo = righe.join(QLatin1Char('\n'));
    EXPECT_TRUE(righe.contains(QStringLiteral("Report Date : 02/11/2026 17:04"))) << qPrintable(testo);
    EXPECT_TRUE(testo.contains(QStringLiteral("DSP: 5.30 PLD:"))) << qPrintable(testo);

    // Every counter in its order, then the system counters.
    qsizetype da = righe.indexOf(QStringLiteral("Alarm Counter Date"));
    ASSERT_GE(da, 0) << qPrintable(testo);
    for (size_t k = 1; k <= 42; ++k) {
        SCOPED_TRACE(k);
        const QString attesa =
            RigaContatore(diagno->LbAll[k]->text(), diagno->txtAllCnt[k]->text(), diagno->txtAllDt[k]->text());
        if (!pneumatic && k >= 34 && k <= 39) {
            EXPECT_FALSE(righe.contains(attesa));
            continue;
        }
        const qsizetype i = righe.indexOf(attesa, da);
        ASSERT_GT(i, da) << qPrintable(attesa) << "\n" << qPrintable(testo);
        da = i;
    }
    // Columns: caption to 15, count right-aligned in 6 (a wider one whole).
    const QString doc = Documento();
    EXPECT_TRUE(doc.contains(QStringLiteral("\r\nSignal >max    :    1234567     "))) << qPrintable(doc);
    EXPECT_TRUE(doc.contains(QStringLiteral("\r\nCalibr. Aborted:    ") +
                             diagno->txtAllCnt[31]->text().rightJustified(6, QLatin1Char(' ')) + QStringLiteral("     ")))
        << qPrintable(doc);
    EXPECT_LT(righe.indexOf(QStringLiteral("System Counter Date")),
              righe.indexOf(RigaContatore(diagno->LbAll[40]->text(), diagno->txtAllCnt[40]->text(),
                                          diagno->txtAllDt[40]->text())));

    // Statistics.
    const QString statistiche[] = {
        QStringLiteral("TEMPERATURE (C)"),
        QStringLiteral("Min     : ") + diagno->TempMin->text(),
        QStringLiteral("Max     : ") + diagno->TempMax->text(),
        QStringLiteral("Average : ") + diagno->TempMed->text(),
        QStringLiteral("In Service Time  : ") + diagno->TinService->text(),
        QStringLiteral("Total Stroke (m) : ") + diagno->TTotaldm->text(),
        QStringLiteral("Time in [0,1)    : ") + diagno->T0_1->text(),
        QStringLiteral("Time in [99,100) : ") + diagno->T99_100->text(),
        QStringLiteral("K Steps (M)     :") + FrmAdvanced::instance()->TKStepsM->text() + QStringLiteral(" x 1000"),
        QStringLiteral("K Steps   :") + FrmAdvanced::instance()->TKSteps->text() + QStringLiteral(" x 1000"),
        QStringLiteral("Max Delta Pressure (bar)"),
        QStringLiteral("[1,25)   Up : ") + diagno->dPMax1->text().leftJustified(13, QLatin1Char(' ')) +
            QStringLiteral("Down : ") + diagno->dPMin1->text(),
        QStringLiteral("[75,99)  Up : ") + diagno->dPMax4->text().leftJustified(13, QLatin1Char(' ')) +
            QStringLiteral("Down : ") + diagno->dPMin4->text(),
    };
    for (const QString& s : statistiche) {
        ASSERT_FALSE(s.endsWith(QStringLiteral(": "))) << "the download filled every box";
        EXPECT_TRUE(righe.contains(s.simplified())) << qPrintable(s) << "\n" << qPrintable(testo);
    }

    // The event list as listed, after its title, to the end.
    QStringList attesi;
    for (const QString& riga : Lines())
        attesi << riga.simplified();
    EXPECT_EQ(RigheEventi(righe), attesi);

    // A read stopped short leaves a list the report calls partial, in the
    // words of the window's mark, between the title and the events listed.
    const QString parziale = QStringLiteral("Partial list: the download stopped before the oldest event.");
    const qsizetype intero = Lines().size();
    diagno->CmdStartReReadEvents->click();
    // The list is emptied at the first reply, then fills again.
    ASSERT_TRUE(WaitFor(
        [this, intero] { return diagno->ListEvents->count() >= 20 && diagno->ListEvents->count() < intero; },
        20000));
    diagno->CmdStopReadEvents->click();
    ASSERT_TRUE(WaitFor([this] { return !w->DownloadEventLog; }, 30000));
    ASSERT_LT(Lines().size(), intero);
    ASSERT_TRUE(diagno->LbEventiParziali->isVisibleTo(diagno));
    path = risposta = dir.filePath(QStringLiteral("partial.rtf"));
    attesi = QStringList{parziale};
    for (const QString& riga : Lines())
        attesi << riga.simplified();
    EXPECT_EQ(RigheEventi(Report()), attesi);
}

// A counter download the device stops answering leaves counters the window
// marks partial: the report says so above the counters, in the mark's words.
TEST_P(FrmDiagnoReport, ACounterDownloadStoppedShortIsCalledPartial)
{
    sim.setSilent(2010, true);
    diagno->CmdDownload->click();
    ASSERT_TRUE(WaitFor([this] { return !w->DownloadDiagno && diagno->LbContatoriParziali->isVisibleTo(diagno); },
                        30000));
    ASSERT_FALSE(diagno->txtAllCnt[1]->text().isEmpty()) << "the counters before the silence were read";
    const QStringList righe = Report();
    const qsizetype parziale = righe.indexOf(QStringLiteral("Partial counters: the download stopped."));
    const qsizetype titolo = righe.indexOf(QStringLiteral("Alarm Counter Date"));
    ASSERT_GE(parziale, 0);
    EXPECT_LT(parziale, titolo);
}

TEST_P(FrmDiagnoReport, AnEmptyWindowGivesBlankCountsAndOnlyTheEventTitle)
{
    const QStringList righe = Report();
    const QString doc = Documento();
    // A caption of 15 characters goes straight on; an empty count is six
    // blanks, an empty date nothing.
    EXPECT_TRUE(doc.contains(QStringLiteral("\r\nCalibr. Aborted:               \\par\r\n"))) << qPrintable(doc);
    EXPECT_TRUE(doc.contains(QStringLiteral("\r\nMin     : \\par\r\n")));
    EXPECT_TRUE(righe.contains(QStringLiteral("Calibr. Aborted:")));
    EXPECT_EQ(righe.mid(righe.indexOf(QStringLiteral("Events Log")) + 1).join(QString()).trimmed(), QString());
}

INSTANTIATE_TEST_SUITE_P(Types, FrmDiagnoReport, ::testing::Values(1, 2),
                         [](const auto& info) { return info.param == 1 ? "Pneumatic" : "Hydraulic"; });

} // namespace
