// The device clock and the HART identification texts edited from the main
// window, against the simulated actuator on both links: the text is checked,
// written, and the box shows what the device answered.
#include "ClosingRead.h"
#include "ConnectedStartupFixture.h"
#include "LoginSupport.h"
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
#include "link/Cancello.h"
#include "link/SerialWrapper.h"
#include "link/clsComDSP.h"
#include "link/clsPacket.h"
#include "mainwindow/FrmSendPar.h"
#include "mainwindow/FrmSendStr.h"
#include "mainwindow/frmMain.h"
#include "platform/diruv400.h"

#include <QDate>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QLocale>
#include <gtest/gtest.h>

namespace {

// Opens the dialog with `apri` and answers it as a user would: types
// `testo` and presses Send (or Abort). A text the dialog refuses leaves it
// open with its error, which is returned, and the user aborts.
QString Rispondi(const std::function<void()>& apri, const QString& testo, bool invia = true)
{
    // Stays empty when the text is accepted, when the user aborts and also when no dialog opens,
    // so an empty return alone proves nothing: callers look at Ok or at the requests as well.
    QString errore;
    // Put in place before apri(), because the answer has to be given while apri() is still
    // running: errore is read as soon as it returns.
    UtenteModale utente(Risponde<FrmSendStr>([&](FrmSendStr& d) {
        d.TStrGen->setText(testo);
        if (!invia) {
            d.CmdAnnulla->click();
            return;
        }
        d.CmdInvia->click();
        // click() runs the Send handler before it returns, so a dialog still visible here has
        // refused the text. It must then be aborted, or apri() would not come back.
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
    // Example: 12/13/2026 is 9843 days after 1 January 2000, which gives 850435200 s; 16:20:05
    // adds 58805 s, for a total of 850494005. The arguments come in the order of the typed text,
    // month first, while QDate wants the year first.
    return QDate(2000, 1, 1).daysTo(QDate(year, month, day)) * 86400LL + h * 3600 + mi * 60 + s;
}

// Calls the checking function directly, with no dialog. Of the refused texts, the ones too short
// for the pattern get the "Valid ... format" message; those of the right length with wrong
// separators or an impossible date or hour get "not valid".
TEST(FrmSendStrCheck, TextsAreCheckedByKind)
{
    struct {
        const char* testo;
        // 3 is a date with time, 1 a date alone, 0 a free text that is not checked.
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
        // The ampersand comes doubled in the function's own text, while the dialog's error label
        // holds a single one, as RefusedTextsAndLostWritesChangeNothing expects.
        if (c.errore) {
            EXPECT_EQ(errore, QString::fromLatin1(c.errore));
        }
    }
    // The table checks only acceptance and message; the converted value is compared here, with the
    // sum that Seriale makes on its own.
    double serial = 0;
    QString errore;
    ASSERT_TRUE(FrmSendStr::LeggiData(QStringLiteral("12/13/2026 16:20:05"), 3, serial, errore));
    EXPECT_EQ(static_cast<qint64>(serial), Seriale(12, 13, 2026, 16, 20, 5));
}

// Drives the one shared main window over the high-speed link. The window outlives each test, so
// whatever SetUp changes in it or in General has to be undone in TearDown.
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
        // The simulated device has to be running before InizializzaSeriale opens the port;
        // StatoPorta 0 then confirms that the port is open.
        ASSERT_TRUE(sim.start());
        General::MCom = 0;
        General::PortCom = kPort;
        General::TipoAppli = 1;
        w->CreaCodaAltaVelocita();
        w->InizializzaSeriale();
        ASSERT_EQ(General::StatoPorta, 0);
        // Known texts that no test writes to the device: if they change, the new ones came from a
        // reply, and if a write is lost they must still be there.
        w->txtDate->setText(QStringLiteral("01/01/2020"));
        w->txtTime->setText(QStringLiteral("00:00:00"));
    }

    void TearDown() override
    {
        // The link is let go while sim still exists, since the fixture's members are destroyed
        // only after TearDown has returned.
        w->RilasciaLinkAltaVelocita();
        w->IniziaOperazione(0);
        Download::Reset();
        SetTerminaProgrammaHandler(nullptr);
        MsgBoxTest::Clear();
        MsgBoxTest::Enable(false);
        General::Reset();
    }

    // True when no request waits in the queue and none is in flight. With no queue object it is
    // false, so a wait on it runs into its timeout instead of passing.
    bool QueueIdle() const
    {
        return w->m_ComDSP && w->m_ComDSP->Attese() == 0 && w->m_ComDSP->VariabileInVolo() == 0;
    }

    frmMain* w = frmMain::instance();
    SimActuator sim{kPort, 1};
    // Holds on to sim, so it must be declared after it: members are built in this order and
    // destroyed in the reverse one.
    SimCalibration calibration{sim};
};

TEST_F(TextHighSpeed, DeviceClockIsWrittenAndReadBack)
{
    Rispondi([&] { w->TxtDate_DblClick(); }, QStringLiteral("12/13/2026 16:20:05"));
    FrmSendStr* d = FrmSendStr::instance();
    // The dialog is a shared instance and keeps its fields after closing, so they can still be
    // read here.
    EXPECT_EQ(d->lNumPar, 105);
    EXPECT_EQ(d->StrType, 3);
    EXPECT_EQ(d->LbNomePar->text(), QStringLiteral("System Date && Time [mm/dd/yyyy hh:mm:ss]"));
    // -1 means that the text was taken, 0 that it was refused or the dialog aborted.
    EXPECT_EQ(d->Ok, -1);
    // 0069 is variable 105 in hexadecimal and the last digit tells a write (1) from a read (0).
    // The value follows in eight digits: 850494005 is 32B18235.
    const QByteArray richiesta = "00691" + SimActuator::Hex(Seriale(12, 13, 2026, 16, 20, 5), 8);
    ASSERT_TRUE(WaitFor([&] { return sim.requestCount(richiesta) == 1; }, 10000));
    // Shown once the device took it and answered the read-back; the
    // device clock runs on from the value written.
    ASSERT_TRUE(WaitFor([&] { return w->txtDate->text() == QStringLiteral("12/13/2026"); }, 10000));
    // Only the start is compared, because the clock moves on before the read-back: from 16:20:05
    // the prefix holds for almost ten minutes.
    EXPECT_TRUE(w->txtTime->text().startsWith(QStringLiteral("16:2"))) << w->txtTime->text().toStdString();
    EXPECT_EQ(sim.requestCount("00690"), 1);
}

// The clock runs in the device and is never part of a parameter file: with
// a file's set shown it is still written to the device and read back.
TEST_F(TextHighSpeed, DeviceClockIsWrittenAlsoWithAFilesSetShown)
{
    // The value that loading a parameter file leaves, as the test with MnuLoad below asserts; here
    // it is set directly, without a file.
    General::OrigineDati = 2;
    Rispondi([&] { w->TxtDate_DblClick(); }, QStringLiteral("12/13/2026 16:20:05"));
    EXPECT_EQ(FrmSendStr::instance()->Ok, -1);
    const QByteArray richiesta = "00691" + SimActuator::Hex(Seriale(12, 13, 2026, 16, 20, 5), 8);
    EXPECT_TRUE(WaitFor([&] { return sim.requestCount(richiesta) == 1; }, 10000)) << "the write reached the device";
    EXPECT_TRUE(WaitFor([&] { return sim.requestCount("00690") == 1; }, 10000)) << "and was read back";
    // The checks above are EXPECT and not ASSERT, so this line is reached even when one of them
    // fails.
    General::OrigineDati = 1;
}

TEST_F(TextHighSpeed, RefusedTextsAndLostWritesChangeNothing)
{
    FrmSendStr* d = FrmSendStr::instance();
    // A refused text keeps the dialog open; nothing is sent.
    EXPECT_EQ(Rispondi([&] { w->TxtDate_DblClick(); }, QStringLiteral("12-13-2026 16:20:05")),
              QStringLiteral("Date & time is not valid (mm/dd/yyyy hh:mm:ss)"));
    EXPECT_EQ(d->Ok, 0);
    // An empty text has its own message and does not reach the wording for a wrong date.
    EXPECT_EQ(Rispondi([&] { w->TxtDate_DblClick(); }, QString()), QStringLiteral("Parameter is not defined"));
    Rispondi([&] { w->TxtDate_DblClick(); }, QStringLiteral("12/13/2026 16:20:05"), false);
    // Covers all three attempts above at once: wrong separators, empty text, and a good text that
    // was aborted.
    EXPECT_TRUE(RequestsWhenSettled(sim).empty());
    sim.clearLog();

    // The device never answers the write: the box keeps its text.
    sim.setSilent(105, true);
    Rispondi([&] { w->TxtDate_DblClick(); }, QStringLiteral("12/13/2026 16:20:05"));
    // The write is sent three times before it is given up. The count alone would be reached while
    // the last one still waits for its reply, hence the idle queue as well.
    ASSERT_TRUE(WaitFor([&] { return sim.requests().size() >= 3 && QueueIdle(); }, 20000));
    ASSERT_TRUE(AfterEarlierLinkTraffic(sim)) << "no reply to the closing read";
    EXPECT_EQ(w->txtDate->text(), QStringLiteral("01/01/2020"));
    // The read-back follows only a write that the device has answered, so none is expected here.
    EXPECT_EQ(sim.requestCount("00690"), 0);

    // HART-only boxes do nothing on this link.
    UtenteModale utente([](QWidget* d) {
        // A dialog that should not open is reported and closed at once; left open, it would hold
        // the test in its modal loop.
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
        // A fatal failure inside the base SetUp returns only from that function; the macro makes
        // this one stop too, before it touches the boxes.
        ASSERT_NO_FATAL_FAILURE(HartLinkFixture::SetUp());
        // Descriptor and date known, tag and message not yet.
        m->txtHARTTag->clear();
        // With tag and message empty, the first edit has to read them from the device before
        // writing: the tests expect 13 before 18 and 12 before 17.
        m->txtHARTMessage->clear();
        m->txtHARTDesc->setText(QStringLiteral("DESC"));
        m->txtHARTDate->setText(QStringLiteral("01/02/2024"));
    }

    void TearDown() override
    {
        // The main window and the about form are shared, and the polling address tests leave an
        // address and a revision in them that would steer the next test.
        m->txtPollingAddress->setText(QStringLiteral("0"));
        frmAbout::instance()->THARTRevision->clear();
        HartLinkFixture::TearDown();
    }

    // The commands the device received, in order. Command 0, which identifies the device, is left
    // out because it can precede any request; tests that care about it look at hart.requests()
    // instead.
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
    // Command 18 carries tag, descriptor and date together, so changing one means sending the
    // other two as well. That is why the values are read first with 13 when the tag is not known.
    Rispondi([&] { m->txtHARTTag_DblClick(); }, QStringLiteral("ab"));
    EXPECT_EQ(Comandi(), (std::vector<int>{13, 18}));
    const QByteArray dati = hart.requests().back().data;
    // Six bits a character: the 8 of the tag take 6 bytes, the 16 of the descriptor 12, and the
    // date 3, which makes 21.
    ASSERT_GE(dati.size(), 21);
    // The text goes in capitals and is filled with spaces on the left, up to 8 characters.
    EXPECT_EQ(dati.left(6), SimHart::Pack(QStringLiteral("      AB")));
    EXPECT_EQ(m->txtHARTTag->text().trimmed(), QStringLiteral("AB"));
    EXPECT_EQ(FrmSendStr::instance()->Ok, -1);

    // A refused write: the box keeps what the device holds.
    hart.clearLog();
    // Only the descriptor's write is refused: the date below goes out with the same command 18 and
    // is accepted.
    hart.refuse(18, 16, 1);
    Rispondi([&] { m->txtHARTDesc_DblClick(); }, QStringLiteral("other"));
    // No 13 this time: the tag edit has already filled the boxes, so the write goes straight out.
    EXPECT_EQ(Comandi(), (std::vector<int>{18}));
    EXPECT_EQ(FrmSendStr::instance()->Ok, 0);
    EXPECT_NE(m->txtHARTDesc->text().trimmed(), QStringLiteral("OTHER"));

    // The date goes as day, month, year - 1900 after tag and descriptor.
    hart.clearLog();
    Rispondi([&] { m->txtHARTDate_DblClick(); }, QStringLiteral("07/04/2026"));
    EXPECT_EQ(Comandi(), (std::vector<int>{18}));
    const QByteArray d2 = hart.requests().back().data;
    ASSERT_EQ(d2.size(), 21);
    // Skips the 6 bytes of the tag and the 12 of the descriptor. Then 04 is the day, 07 the month,
    // and 7E is 126, that is 2026 - 1900.
    EXPECT_EQ(d2.mid(18), QByteArray("\x04\x07\x7E", 3));
    EXPECT_EQ(m->txtHARTDate->text(), QStringLiteral("07/04/2026"));
}

TEST_F(TextHart, MessageAndClock)
{
    Rispondi([&] { m->txtHARTMessage_DblClick(); }, QStringLiteral("valve 7 north"));
    EXPECT_EQ(Comandi(), (std::vector<int>{12, 17}));
    // The message is always 32 characters, packed in 24 bytes: the 13 typed here are preceded by
    // 19 spaces.
    EXPECT_EQ(hart.requests().back().data, SimHart::Pack(QStringLiteral("VALVE 7 NORTH").rightJustified(32, ' ')));
    EXPECT_EQ(m->txtHARTMessage->text().trimmed(), QStringLiteral("VALVE 7 NORTH"));

    hart.clearLog();
    Rispondi([&] { m->TxtDate_DblClick(); }, QStringLiteral("12/13/2026 16:20:05"));
    EXPECT_EQ(Comandi(), (std::vector<int>{169}));
    // Day 13, month 12, year 126 (2026 - 1900), then 16, 20 and 5 for the time. The length is
    // given because these are raw bytes, not text.
    EXPECT_EQ(hart.device().stored(170), QByteArray("\x0D\x0C\x7E\x10\x14\x05", 6));
    EXPECT_TRUE(m->txtDate->text().startsWith(QStringLiteral("12/13/2026")));
    // Compared in full, unlike on the high-speed link: the one command sent is the write, with no
    // later read in which the clock could have moved on.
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
    // The accepted revision comes last in the table on purpose of order: it moves the device to
    // address 20, and the request after the loop relies on that.
    for (const auto& c : casi) {
        SCOPED_TRACE(c.revisione);
        frmAbout::instance()->THARTRevision->setText(QString::fromLatin1(c.revisione));
        hart.clearLog();
        // Set inside the dialog's answer, and read after the inner block has ended and removed the
        // simulated user.
        bool erroreVisto = false;
        {
            UtenteModale utente(Risponde<FrmSendPar>([&](FrmSendPar& d) {
                d.TParGen->setText(QStringLiteral("20"));
                d.CmdInvia->click();
                erroreVisto = d.LbErr->isVisibleTo(&d);
                // An accepted value closes the dialog by itself; only a refused one leaves it open
                // to be aborted.
                if (erroreVisto)
                    d.CmdAnnulla->click();
            }));
            m->txtPollingAddress_DblClick();
        }
        EXPECT_EQ(erroreVisto, !c.accettato);
        if (c.accettato) {
            // Which refusal kept the write back, should one ever do so.
            QStringList scatole;
            for (const MsgBoxTest::Shown& b : MsgBoxTest::Log())
                scatole << b.text;
            // Fatal, because front() below must not be called on an empty list. The message
            // gathers the states that can hold a write back.
            ASSERT_FALSE(hart.requests().empty())
                << "silent " << m->DispositivoMuto() << ", device present " << m->DispositivoPresente()
                << ", gate: " << qPrintable(Cancello::instance().Motivo(Cancello::Vincolo::FuoriServizio))
                << ", boxes: " << qPrintable(scatole.join(QStringLiteral(" | ")));
            EXPECT_EQ(hart.requests().front().command, 6);
            // 0x14 is the address 20 that was typed.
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
    // An empty long address is how the window knows that no device has been found; the dialog then
    // offers "Set" instead of "Send".
    m->txtLongAddress->clear();
    QString caption;
    {
        UtenteModale utente(Risponde<FrmSendPar>([&](FrmSendPar& d) {
            // Read while the dialog is open, because the shared instance has its usual caption
            // back once closed, as checked below.
            caption = d.CmdInvia->text();
            d.TParGen->setText(QStringLiteral("3"));
            d.CmdInvia->click();
        }));
        m->txtPollingAddress_DblClick();
    }
    EXPECT_EQ(caption, QStringLiteral("Set"));
    EXPECT_EQ(FrmSendPar::instance()->CmdInvia->text(), QStringLiteral("Send"));
    EXPECT_EQ(m->txtPollingAddress->text(), QStringLiteral("3"));
    // The address stays in the program: setting it sends nothing on the line, not even a command
    // 0.
    EXPECT_TRUE(hart.requests().empty());

    // The simulated device is moved to the same address, so that the next request can find it
    // there.
    hart.setPollingAddress(3);
    ASSERT_TRUE(m->HARTRunRequest(12, 0));
    EXPECT_EQ(hart.requests().front().command, 0);
}

// ---------------------------------------------------------------------------

// A double click on the device clock or on a HART identification box, logged
// in at level 2: with no device (a parameter file shown, so that the
// parameter boxes are editable) or with a silent one, the one word that
// nothing was sent comes before any editor opens, or the box is greyed with
// the reason; with the device there, the editor opens. The polling address
// before a device is found is where the program looks for one: it is set
// with no device.
enum class Stato { SenzaDispositivo, Muto, Presente };

struct CasoEditori {
    const char* nome;
    int link; // 0 high-speed, 1 HART
    Stato stato;
    // 0 in the cases without a device, which start on NOPORT and make no simulator.
    int porta;
};

// gtest finds this through the type's namespace and prints the case name instead of the raw bytes
// of the struct.
void PrintTo(const CasoEditori& c, std::ostream* os)
{
    *os << c.nome;
}

class EditoriSenzaDispositivo : public ConnectedStartupFixture, public ::testing::WithParamInterface<CasoEditori> {
protected:
    void TearDown() override
    {
        // There is no simulator in the cases without a device.
        if (sim)
            sim->setMute(false);
        m->txtLongAddress->clear();
        m->txtPollingAddress->setText(QStringLiteral("0"));
        SerialWrapper::ChiudiPorta();
        General::StatoPorta = -1;
        ConnectedStartupFixture::TearDown();
        General::Reset();
    }
};

// Brings the program to one of three states, then double clicks the boxes one after the other in
// that same state. Each box ends in one of three ways: a message, an editor, or nothing because it
// is greyed.
TEST_P(EditoriSenzaDispositivo, SayTheOneWordBeforeTheEditorOpensOrOpenIt)
{
    const CasoEditori& c = GetParam();
    General::Reset();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("p.wxp"));
    if (c.stato == Stato::SenzaDispositivo) {
        choice.link = c.link;
        choice.port = QStringLiteral("NOPORT");
        m->Form_Load(QString::number(c.link));
        // PortCom -1 is the state without a port; the wait also makes sure that the selection
        // dialog was shown and answered.
        ASSERT_TRUE(WaitFor([&] { return !utente->Aperte.isEmpty() && General::PortCom == -1; }, 20000));
        ASSERT_TRUE(Accedi(2));
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("TipoAppli = 1\r\nSwYv = 1\r\nKp2P = 4.5\r\n");
        f.close();
        // Must exist before the menu is triggered, since the file dialog opens within that call.
        UtenteFile scelta({file});
        m->MnuLoad->trigger();
        ASSERT_EQ(General::OrigineDati, 2);
    } else {
        sim = std::make_unique<SimActuator>(c.porta, 1);
        if (c.link == 1) {
            hart = std::make_unique<SimHart>(*sim);
            hart->install();
            hart->setVersions(4.3f, 5.27f, 1, 1, QStringLiteral("PLD 7"));
        }
        sim->setWord(66, 0); // Out Of Service: the parameters may be changed
        ASSERT_TRUE(sim->start());
        m->Form_Load(QStringLiteral("%1 %2").arg(c.link).arg(c.porta));
        ASSERT_TRUE(MostraFinoAFineAvvio());
        ASSERT_TRUE(Accedi(2));
        // The parameter box becomes editable only some time after start-up, so the test waits for
        // it before touching the others.
        ASSERT_TRUE(WaitFor([&] { return m->TKp2P->isEnabled(); }, 60000)) << m->LbWarning->text().toStdString();
        if (c.link == 1) {
            // Without a long address the polling address editor would behave as if there were no
            // device, and offer "Set".
            ASSERT_TRUE(WaitFor([&] { return !m->txtLongAddress->text().trimmed().isEmpty(); }, 30000));
        }
        if (c.stato == Stato::Muto) {
            MsgBoxTest::Clear();
            sim->setMute(true);
            // Waits for the box as well as for the state: a silence box arriving later would be
            // counted as the answer to a double click.
            ASSERT_TRUE(WaitFor([&] { return m->DispositivoMuto() && !MsgBoxTest::Log().empty(); }, 90000));
        }
    }
    MsgBoxTest::Clear();

    const QString senzaPorta = QStringLiteral("Nothing was sent: there is no device (no port is open).\nThe program "
                                              "was started without a port (NOPORT). Start it again on the port of "
                                              "the device.");
    // The time the silence began is not known in advance, so any hh:mm:ss is accepted; port and
    // wording of the first line must match.
    const QRegularExpression muto(
        QStringLiteral("^Nothing was sent: the device on COM%1 does not answer since \\d\\d:\\d\\d:\\d\\d\\.\\n")
            .arg(c.porta));
    // Parola: one message and no editor. Dialogo: the editor opens and no message comes. Grigio:
    // the box is disabled, and neither appears.
    enum class Esito { Parola, Dialogo, Grigio };
    struct Casella {
        const char* nome;
        QLineEdit* box;
        bool soloHart;
        QString editore; // the name the editor shows
        Esito senza;     // with no device
        Esito muto;      // with a silent device
    };
    const Casella caselle[] = {
        {"clock date", m->txtDate, false, QStringLiteral("System Date && Time [mm/dd/yyyy hh:mm:ss]"), Esito::Parola,
         Esito::Parola},
        {"clock time", m->txtTime, false, QStringLiteral("System Date && Time [mm/dd/yyyy hh:mm:ss]"), Esito::Parola,
         Esito::Parola},
        {"tag", m->txtHARTTag, true, QStringLiteral("Tag"), Esito::Parola, Esito::Grigio},
        {"descriptor", m->txtHARTDesc, true, QStringLiteral("Descriptor"), Esito::Parola, Esito::Grigio},
        {"date", m->txtHARTDate, true, QStringLiteral("Date [mm/dd/yyyy]"), Esito::Parola, Esito::Grigio},
        {"message", m->txtHARTMessage, true, QStringLiteral("Message"), Esito::Parola, Esito::Grigio},
        // No device found: only where the program looks for one.
        {"polling address", m->txtPollingAddress, true, QStringLiteral("Polling Address"), Esito::Dialogo,
         Esito::Grigio},
    };
    for (const Casella& k : caselle) {
        if (k.soloHart && c.link != 1)
            continue;
        SCOPED_TRACE(k.nome);
        // With the device there each box opens its editor, so the table lists only the outcomes
        // for the other two states.
        const Esito atteso = c.stato == Stato::Presente ? Esito::Dialogo
                             : c.stato == Stato::Muto   ? k.muto
                                                        : k.senza;
        // Cleared for each box, so that the counts below belong to this double click alone.
        MsgBoxTest::Clear();
        QStringList editori;
        QString invia;
        {
            UtenteModale editore([&](QWidget* d) {
                if (auto* s = qobject_cast<FrmSendStr*>(d)) {
                    editori << s->LbNomePar->text();
                    s->CmdAnnulla->click();
                } else if (auto* p = qobject_cast<FrmSendPar*>(d)) {
                    editori << p->LbNomePar->text();
                    invia = p->CmdInvia->text();
                    // Only the polling address can open an editor in this state; 3 is sent so that
                    // the box can be checked for it. Otherwise the editor is aborted, and the
                    // device is left unchanged for the next box.
                    if (c.stato == Stato::SenzaDispositivo) {
                        p->TParGen->setText(QStringLiteral("3"));
                        p->CmdInvia->click();
                    } else {
                        p->CmdAnnulla->click();
                    }
                }
            });
            if (atteso == Esito::Grigio) {
                EXPECT_FALSE(k.box->isEnabled()) << "looks editable";
                EXPECT_TRUE(m->LbWarning->text().endsWith(QStringLiteral(": Parameters Locked")))
                    << m->LbWarning->text().toStdString();
            }
            // A real mouse event instead of a call to the handler, as in the tests above: only
            // this way does a disabled box get the chance to ignore it.
            QTest::mouseDClick(k.box, Qt::LeftButton);
            if (atteso == Esito::Parola) {
                ASSERT_TRUE(WaitFor([] { return !MsgBoxTest::Log().empty(); }, 10000)) << "no word";
            } else if (atteso == Esito::Dialogo) {
                ASSERT_TRUE(WaitFor([&] { return !editori.isEmpty(); }, 30000)) << "no editor";
            }
        }
        switch (atteso) {
        case Esito::Parola:
            // Fatal, because front() is used just below.
            ASSERT_EQ(Messages().size(), 1) << Messages().join('|').toStdString();
            if (c.stato == Stato::Muto) {
                EXPECT_TRUE(muto.match(Messages().front()).hasMatch()) << Messages().front().toStdString();
            } else {
                EXPECT_EQ(Messages().front(), senzaPorta);
            }
            EXPECT_EQ(editori, QStringList{}) << "an editor opened";
            break;
        case Esito::Dialogo:
            EXPECT_EQ(editori, QStringList{k.editore});
            EXPECT_EQ(Messages(), QStringList{});
            if (k.box == m->txtPollingAddress) {
                // Set with no device, sent to the device found.
                EXPECT_EQ(invia, c.stato == Stato::SenzaDispositivo ? QStringLiteral("Set") : QStringLiteral("Send"));
                if (c.stato == Stato::SenzaDispositivo) {
                    EXPECT_EQ(m->txtPollingAddress->text(), QStringLiteral("3"));
                }
            }
            break;
        case Esito::Grigio:
            EXPECT_EQ(editori, QStringList{}) << "an editor opened";
            EXPECT_EQ(Messages(), QStringList{});
            break;
        }
    }
    // The login form is shared as well: the level 2 gained with Accedi must not pass on to the
    // next case.
    frmLogin::instance()->Reset();
}

// Each link with each of the three states. The case name becomes part of the test name, so it must
// be unique and made of letters and digits only.
INSTANTIATE_TEST_SUITE_P(
    BothLinks, EditoriSenzaDispositivo,
    ::testing::Values(CasoEditori{"HartNoDevice", 1, Stato::SenzaDispositivo, 0},
                      CasoEditori{"HartSilent", 1, Stato::Muto, 243},
                      CasoEditori{"HartDevice", 1, Stato::Presente, 244},
                      CasoEditori{"HighSpeedNoDevice", 0, Stato::SenzaDispositivo, 0},
                      CasoEditori{"HighSpeedSilent", 0, Stato::Muto, 245},
                      CasoEditori{"HighSpeedDevice", 0, Stato::Presente, 246}),
    [](const ::testing::TestParamInfo<CasoEditori>& i) { return std::string(i.param.nome); });

} // namespace
