// The device clock and the HART identification texts edited from the main
// window, against the simulated actuator on both links: the text is checked,
// written, and the box shows what the device answered.
#include "ClosingRead.h"
#include "HartSupport.h"
#include "SimActuator.h"
#include "SimCalibration.h"
#include "SimConfig.h"
#include "SimHart.h"
#include "ModalSupport.h"
#include "TestSupport.h"
#include "common/General.h"
#include "common/Messages.h"
#include "common/frmAbout.h"
#include "device/Download.h"
#include "link/SerialWrapper.h"
#include "link/clsComDSP.h"
#include "link/clsPacket.h"
#include "mainwindow/FrmSendPar.h"
#include "mainwindow/FrmSendStr.h"
#include "mainwindow/frmMain.h"
#include "platform/diruv400.h"

#include <QDate>
#include <QLocale>
#include <gtest/gtest.h>

namespace {

// Opens the dialog with `apri` and answers it as a user would: types
// `testo` and presses Send (or Abort). A text the dialog refuses leaves it
// open with its error, which is returned, and the user aborts.
QString Rispondi(const std::function<void()>& apri, const QString& testo, bool invia = true)
{
    QString errore;
    UtenteModale utente(Risponde<FrmSendStr>([&](FrmSendStr& d) {
        d.TStrGen->setText(testo);
        if (!invia) {
            d.CmdAnnulla->click();
            return;
        }
        d.CmdInvia->click();
        if (d.isVisible()) {
            errore = d.LbErr->isVisibleTo(&d) ? d.LbErr->text() : QStringLiteral("(left open without an error)");
            d.CmdAnnulla->click();
        }
    }));
    apri();
    return errore;
}

// Seconds since 1 January 2000 (the device clock), computed here apart from
// the program's conversion.
qint64 Seriale(int month, int day, int year, int h, int mi, int s)
{
    return QDate(2000, 1, 1).daysTo(QDate(year, month, day)) * 86400LL + h * 3600 + mi * 60 + s;
}

TEST(FrmSendStrCheck, TextsAreCheckedByKind)
{
    struct {
        const char* testo;
        int tipo;
        const char* errore; // nullptr: accepted
    } casi[] = {
        {"12/13/2026 16:20:05", 3, nullptr},
        {"12-13-2026 16:20:05", 3, "Date && time is not valid (mm/dd/yyyy hh:mm:ss)"},
        {"12/13/2026 16.20.05", 3, "Date && time is not valid (mm/dd/yyyy hh:mm:ss)"},
        {"02/30/2026 10:00:00", 3, "Date && time is not valid (mm/dd/yyyy hh:mm:ss)"},
        {"12/13/2026 24:00:00", 3, "Date && time is not valid (mm/dd/yyyy hh:mm:ss)"},
        {"1/3/2026 4:05:00", 3, "Valid date && time format is mm/dd/yyyy hh:mm:ss"},
        {"12/13/2026", 1, nullptr},
        {"2/3/2026", 1, "Valid date format is mm/dd/yyyy"},
        {"02/29/2025", 1, "Date is not valid (mm/dd/yyyy)"},
        {"13/01/2025", 1, "Date is not valid (mm/dd/yyyy)"},
        {"anything at all", 0, nullptr},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.testo);
        double serial = -1;
        QString errore;
        const bool ok = FrmSendStr::LeggiData(QString::fromLatin1(c.testo), static_cast<int16_t>(c.tipo), serial, errore);
        EXPECT_EQ(ok, c.errore == nullptr);
        if (c.errore) {
            EXPECT_EQ(errore, QString::fromLatin1(c.errore));
        }
    }
    double serial = 0;
    QString errore;
    ASSERT_TRUE(FrmSendStr::LeggiData(QStringLiteral("12/13/2026 16:20:05"), 3, serial, errore));
    EXPECT_EQ(static_cast<qint64>(serial), Seriale(12, 13, 2026, 16, 20, 5));
}

class TextHighSpeed : public ::testing::Test {
protected:
    static constexpr int kPort = 63;

    void SetUp() override
    {
        QLocale::setDefault(QLocale::c());
        General::Reset();
        Download::Reset();
        MsgBoxTest::Enable();
        MsgBoxTest::Clear();
        SetTerminaProgrammaHandler([](int) {});
        LoadConfigVariables(sim);
        calibration.install();
        ASSERT_TRUE(sim.start());
        General::MCom = 0;
        General::PortCom = kPort;
        General::TipoAppli = 1;
        w->CreaCodaAltaVelocita();
        w->InizializzaSeriale();
        ASSERT_EQ(General::StatoPorta, 0);
        w->txtDate->setText(QStringLiteral("01/01/2020"));
        w->txtTime->setText(QStringLiteral("00:00:00"));
    }

    void TearDown() override
    {
        w->RilasciaLinkAltaVelocita();
        w->IniziaOperazione(0);
        Download::Reset();
        SetTerminaProgrammaHandler(nullptr);
        MsgBoxTest::Clear();
        MsgBoxTest::Enable(false);
        General::Reset();
    }

    bool QueueIdle() const
    {
        return w->m_ComDSP && w->m_ComDSP->Attese() == 0 && w->m_ComDSP->VariabileInVolo() == 0;
    }

    frmMain* w = frmMain::instance();
    SimActuator sim{kPort, 1};
    SimCalibration calibration{sim};
};

TEST_F(TextHighSpeed, DeviceClockIsWrittenAndReadBack)
{
    Rispondi([&] { w->TxtDate_DblClick(); }, QStringLiteral("12/13/2026 16:20:05"));
    FrmSendStr* d = FrmSendStr::instance();
    EXPECT_EQ(d->lNumPar, 105);
    EXPECT_EQ(d->StrType, 3);
    EXPECT_EQ(d->LbNomePar->text(), QStringLiteral("System Date && Time [mm/dd/yyyy hh:mm:ss]"));
    EXPECT_EQ(d->Ok, -1);
    const QByteArray richiesta = "00691" + SimActuator::Hex(Seriale(12, 13, 2026, 16, 20, 5), 8);
    ASSERT_TRUE(WaitFor([&] { return sim.requestCount(richiesta) == 1; }, 10000));
    // Shown once the device took it and answered the read-back; the
    // device clock runs on from the value written.
    ASSERT_TRUE(WaitFor([&] { return w->txtDate->text() == QStringLiteral("12/13/2026"); }, 10000));
    EXPECT_TRUE(w->txtTime->text().startsWith(QStringLiteral("16:2"))) << w->txtTime->text().toStdString();
    EXPECT_EQ(sim.requestCount("00690"), 1);
}

TEST_F(TextHighSpeed, RefusedTextsAndLostWritesChangeNothing)
{
    FrmSendStr* d = FrmSendStr::instance();
    // A refused text keeps the dialog open; nothing is sent.
    EXPECT_EQ(Rispondi([&] { w->TxtDate_DblClick(); }, QStringLiteral("12-13-2026 16:20:05")),
              QStringLiteral("Date & time is not valid (mm/dd/yyyy hh:mm:ss)"));
    EXPECT_EQ(d->Ok, 0);
    EXPECT_EQ(Rispondi([&] { w->TxtDate_DblClick(); }, QString()), QStringLiteral("Parameter is not defined"));
    Rispondi([&] { w->TxtDate_DblClick(); }, QStringLiteral("12/13/2026 16:20:05"), false);
    EXPECT_TRUE(RequestsWhenSettled(sim).empty());
    sim.clearLog();

    // The device never answers the write: the box keeps its text.
    sim.setSilent(105, true);
    Rispondi([&] { w->TxtDate_DblClick(); }, QStringLiteral("12/13/2026 16:20:05"));
    ASSERT_TRUE(WaitFor([&] { return sim.requests().size() >= 3 && QueueIdle(); }, 20000));
    ASSERT_TRUE(AfterEarlierLinkTraffic(sim)) << "no reply to the closing read";
    EXPECT_EQ(w->txtDate->text(), QStringLiteral("01/01/2020"));
    EXPECT_EQ(sim.requestCount("00690"), 0);

    // HART-only boxes do nothing on this link.
    UtenteModale utente([](QWidget* d) {
        ADD_FAILURE() << "dialog shown: " << qPrintable(d->windowTitle());
        d->close();
    });
    w->txtHARTTag_DblClick();
    w->txtHARTMessage_DblClick();
    w->txtPollingAddress_DblClick();
    EXPECT_TRUE(utente.Aperte.isEmpty());
}

// ---------------------------------------------------------------------------

class TextHart : public HartLinkFixture<> {
protected:
    static constexpr int kPort = 64;

    TextHart() : HartLinkFixture(kPort) {}

    void PrimaDellaLinea() override
    {
        LoadConfigVariables(sim);
        General::TipoAppli = 1;
    }

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(HartLinkFixture::SetUp());
        // Descriptor and date known, tag and message not yet.
        m->txtHARTTag->clear();
        m->txtHARTMessage->clear();
        m->txtHARTDesc->setText(QStringLiteral("DESC"));
        m->txtHARTDate->setText(QStringLiteral("01/02/2024"));
    }

    void TearDown() override
    {
        m->txtPollingAddress->setText(QStringLiteral("0"));
        frmAbout::instance()->THARTRevision->clear();
        HartLinkFixture::TearDown();
    }

    std::vector<int> Comandi() const
    {
        std::vector<int> c;
        for (const auto& r : hart.requests())
            if (r.command != 0)
                c.push_back(r.command);
        return c;
    }

};

TEST_F(TextHart, TagIsReadFirstThenWrittenPaddedAndShownFromTheReply)
{
    Rispondi([&] { m->txtHARTTag_DblClick(); }, QStringLiteral("ab"));
    EXPECT_EQ(Comandi(), (std::vector<int>{13, 18}));
    const QByteArray dati = hart.requests().back().data;
    ASSERT_GE(dati.size(), 21);
    EXPECT_EQ(dati.left(6), SimHart::Pack(QStringLiteral("      AB")));
    EXPECT_EQ(m->txtHARTTag->text().trimmed(), QStringLiteral("AB"));
    EXPECT_EQ(FrmSendStr::instance()->Ok, -1);

    // A refused write: the box keeps what the device holds.
    hart.clearLog();
    hart.refuse(18, 16, 1);
    Rispondi([&] { m->txtHARTDesc_DblClick(); }, QStringLiteral("other"));
    EXPECT_EQ(Comandi(), (std::vector<int>{18}));
    EXPECT_EQ(FrmSendStr::instance()->Ok, 0);
    EXPECT_NE(m->txtHARTDesc->text().trimmed(), QStringLiteral("OTHER"));

    // The date goes as day, month, year - 1900 after tag and descriptor.
    hart.clearLog();
    Rispondi([&] { m->txtHARTDate_DblClick(); }, QStringLiteral("07/04/2026"));
    EXPECT_EQ(Comandi(), (std::vector<int>{18}));
    const QByteArray d2 = hart.requests().back().data;
    ASSERT_EQ(d2.size(), 21);
    EXPECT_EQ(d2.mid(18), QByteArray("\x04\x07\x7E", 3));
    EXPECT_EQ(m->txtHARTDate->text(), QStringLiteral("07/04/2026"));
}

TEST_F(TextHart, MessageAndClock)
{
    Rispondi([&] { m->txtHARTMessage_DblClick(); }, QStringLiteral("valve 7 north"));
    EXPECT_EQ(Comandi(), (std::vector<int>{12, 17}));
    EXPECT_EQ(hart.requests().back().data, SimHart::Pack(QStringLiteral("VALVE 7 NORTH").rightJustified(32, ' ')));
    EXPECT_EQ(m->txtHARTMessage->text().trimmed(), QStringLiteral("VALVE 7 NORTH"));

    hart.clearLog();
    Rispondi([&] { m->TxtDate_DblClick(); }, QStringLiteral("12/13/2026 16:20:05"));
    EXPECT_EQ(Comandi(), (std::vector<int>{169}));
    EXPECT_EQ(hart.device().stored(170), QByteArray("\x0D\x0C\x7E\x10\x14\x05", 6));
    EXPECT_TRUE(m->txtDate->text().startsWith(QStringLiteral("12/13/2026")));
    EXPECT_EQ(m->txtTime->text(), QStringLiteral("16:20:05"));
}

TEST_F(TextHart, PollingAddressRangeFollowsTheHartRevision)
{
    ASSERT_TRUE(m->HARTRunRequest(13, 0)); // a device is known: a long address
    ASSERT_FALSE(m->txtLongAddress->text().trimmed().isEmpty());
    struct {
        const char* revisione;
        bool accettato;
    } casi[] = {{"5.0", false}, {"7.0", false}, {"6.0", true}};
    for (const auto& c : casi) {
        SCOPED_TRACE(c.revisione);
        frmAbout::instance()->THARTRevision->setText(QString::fromLatin1(c.revisione));
        hart.clearLog();
        bool erroreVisto = false;
        {
            UtenteModale utente(Risponde<FrmSendPar>([&](FrmSendPar& d) {
                d.TParGen->setText(QStringLiteral("20"));
                d.CmdInvia->click();
                erroreVisto = d.LbErr->isVisibleTo(&d);
                if (erroreVisto)
                    d.CmdAnnulla->click();
            }));
            m->txtPollingAddress_DblClick();
        }
        EXPECT_EQ(erroreVisto, !c.accettato);
        if (c.accettato) {
            ASSERT_FALSE(hart.requests().empty());
            EXPECT_EQ(hart.requests().front().command, 6);
            EXPECT_EQ(hart.requests().front().data, QByteArray("\x14\x00", 2));
            EXPECT_EQ(m->txtPollingAddress->text(), QStringLiteral("20"));
        } else {
            EXPECT_EQ(hart.count(6), 0);
        }
    }
    // The device now answers at address 20 only: the next request finds it
    // there with command 0 first.
    hart.clearLog();
    ASSERT_TRUE(m->HARTRunRequest(12, 0));
    ASSERT_GE(hart.requests().size(), 2u);
    EXPECT_EQ(hart.requests().front().command, 0);
}

TEST_F(TextHart, PollingAddressWithoutADeviceOnlySetsWhereToLook)
{
    m->txtLongAddress->clear();
    QString caption;
    {
        UtenteModale utente(Risponde<FrmSendPar>([&](FrmSendPar& d) {
            caption = d.CmdInvia->text();
            d.TParGen->setText(QStringLiteral("3"));
            d.CmdInvia->click();
        }));
        m->txtPollingAddress_DblClick();
    }
    EXPECT_EQ(caption, QStringLiteral("Set"));
    EXPECT_EQ(FrmSendPar::instance()->CmdInvia->text(), QStringLiteral("Send"));
    EXPECT_EQ(m->txtPollingAddress->text(), QStringLiteral("3"));
    EXPECT_TRUE(hart.requests().empty());

    hart.setPollingAddress(3);
    ASSERT_TRUE(m->HARTRunRequest(12, 0));
    EXPECT_EQ(hart.requests().front().command, 0);
}

} // namespace
