/*
 * Exercises the recorder from the Start button to the bytes in the file. Live records arrive
 * through the decoder, or in the last test from a simulated device over the link, and mark a point
 * as available; Start and the timer ticks write a record when one is available and the period has
 * passed. The tests then parse the file and compare it with the live values and the count on
 * screen. The window and the recorder are shared single instances, so the fixture has to clear
 * their state around each test.
 */
#include "ModalSupport.h"
#include "ReplyFrames.h"
#include "SimActuator.h"
#include "TestSupport.h"
#include "TrendFilesFixture.h"
#include "advanced/FrmAdvanced.h"
#include "chart/FrmCfgRec.h"
#include "chart/HistoryFile.h"
#include "common/General.h"
#include "common/Messages.h"
#include "link/ClsIniPar.h"
#include "link/clsComDSP.h"
#include "link/clsDNetCom.h"
#include "mainwindow/frmMain.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

struct Letti {
    int header = 0;
    std::vector<HistoryFile::Record> record;
    qint64 errori = 0;
};

// Reads the whole file first, because the parser works on the bytes of d and d has to outlive it.
// A file that does not open gives header 0 and no records. The resynchronisation count is taken
// after the loop, when it covers the whole pass.
Letti Leggi(const QString& path)
{
    QFile f(path);
    Letti out;
    if (!f.open(QIODevice::ReadOnly))
        return out;
    const QByteArray d = f.readAll();
    HistoryFile::Lettore l(reinterpret_cast<const uchar*>(d.constData()), d.size());
    out.header = l.Header();
    HistoryFile::Record r;
    while (l.Prossimo(r) != HistoryFile::kFine)
        out.record.push_back(r);
    out.errori = l.Risincronizzazioni();
    return out;
}

class Recorder : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The reset comes before the settings below, which it would otherwise undo, and the port
        // number has to be set before the serial link is opened.
        General::Reset();
        MsgBoxTest::Enable();
        MsgBoxTest::Clear();
        General::MCom = 0;
        General::TipoAppli = 1;
        // A device on the port, as a recording needs one; the live records
        // it would send come from each test itself.
        ASSERT_TRUE(dispositivo.start());
        General::PortCom = kPortaDispositivo;
        m->CreaCodaAltaVelocita();
        m->InizializzaSeriale();
        ASSERT_TRUE(m->MSComDSP->PortOpen());
        path = dir.filePath(QStringLiteral("Diag.bin"));
        // The user takes the recording file's dialog, reads the name it
        // proposes and types `risposta` (nothing: Cancel).
        risposta = path;
        // The answer is read when the dialog opens, not here, so a test can change risposta at any
        // time before it presses Start.
        utente = std::make_unique<UtenteFile>([this] { return risposta; });
        rec->TFreqRec->setText(QStringLiteral("0"));
        rec->PuntoRecDisponibile = false;
    }
    // Also runs when an assertion in SetUp failed, when utente may still be null. A running
    // recording (state 2) is stopped first, while the simulated user and the link still exist.
    void TearDown() override
    {
        if (rec->StatoRec == 2)
            rec->CmdSS_Click();
        utente.reset();
        m->IniziaOperazione(0);
        m->RilasciaLinkAltaVelocita();
        MsgBoxTest::Clear();
        General::Reset();
    }

    static constexpr int kPortaDispositivo = 26;
    SimActuator dispositivo{kPortaDispositivo, 1};

    // One live status record from the device, through the decoder.
    void RecordVivo()
    {
        // Puts a reply for variable 700 into the receive buffer and lets the decoder take it, so
        // the available flag is set the way a real reply sets it. Among the fields, 4321 is the
        // actual and 5000 the requested position.
        General::BufferRx = ReplyFrames::Fields(700, {0x0105, 0, 4321, 5000, 12340, 0, 102, 5, 8, 3});
        m->GestioneCmdIN();
    }

    FrmCfgRec* rec = FrmCfgRec::instance();
    frmMain* m = frmMain::instance();
    QTemporaryDir dir;
    QString path;
    QString risposta;
    std::unique_ptr<UtenteFile> utente;
};

TEST_F(Recorder, RecordsOnlyFreshLiveRecordsWithTheLiveValues)
{
    m->PosPerc = 1250;
    m->PosReq = 5000.5; // halves to even
    m->PressA = 300.4f;
    m->PressB = -999999; // not received: held at the word's end
    m->PressI = 600;
    m->StatoTripErr = 0x5;
    m->StatoTripHw = 0x2;
    m->TmA->setText(QStringLiteral("12.34"));
    m->ActualErr = 5;
    m->LastErr = 102;
    m->Stato = 0x0105;
    FrmAdvanced::instance()->TStepMotor->setText(QStringLiteral("1234 st"));
    FrmAdvanced::instance()->TEncoder->setText(QString());

    // Set before Start so that the first record is written at once. Writing uses the flag up,
    // which is why the tick after it adds nothing although the period is 0.
    rec->PuntoRecDisponibile = true;
    rec->CmdSS_Click();
    ASSERT_EQ(rec->StatoRec, 2);
    EXPECT_TRUE(m->RecordingData);
    EXPECT_EQ(rec->CmdSS->text(), QStringLiteral("Stop"));
    ASSERT_EQ(utente->Proposti.size(), 1);
    EXPECT_EQ(utente->Proposti[0], QStringLiteral("Diag") + QDate::currentDate().toString(QStringLiteral("yyMM"))
                               + QStringLiteral(".bin"));
    EXPECT_EQ(rec->LbNumRec->text(), QStringLiteral("1")) << "the first record at once";
    rec->TimerRec_Timer();
    EXPECT_EQ(rec->LbNumRec->text(), QStringLiteral("1")) << "no fresh live record, no record";
    rec->PuntoRecDisponibile = true;
    rec->TimerRec_Timer();
    EXPECT_EQ(rec->LbNumRec->text(), QStringLiteral("2"));
    EXPECT_FALSE(rec->PuntoRecDisponibile);
    rec->CmdSS_Click();
    EXPECT_EQ(rec->StatoRec, 3);
    EXPECT_FALSE(m->RecordingData);
    EXPECT_EQ(rec->LbDescStatusRec->text(), QStringLiteral("Recording stopped"));

    const Letti l = Leggi(path);
    EXPECT_EQ(l.header, 0x0101);
    ASSERT_EQ(l.record.size(), 2u);
    EXPECT_EQ(l.errori, 0);
    const auto& d = l.record[0].dati;
    // PosReq 5000.5 goes to the even 5000, a value below the range of a 16-bit word is held at
    // -32768, the text "1234 st" gives 1234 and an empty box 0. The two trip values share word 7:
    // 0x5 × 16 + 0x2 = 0x52. The 12.34 is stored in hundredths as 1234.
    const std::array<int16_t, 18> atteso{1250, 5000, 300, -32768, 600, 1234, 0, 0x52, 1234, 5, 102,
                                         0, 0x0105, 0, 0, 0, 0, 0};
    EXPECT_EQ(d, atteso);
    const QDateTime now = QDateTime::currentDateTime();
    const auto data = HistoryFile::DaSeriale(l.record[0].seriale);
    EXPECT_EQ(data.anno, now.date().year());
    EXPECT_EQ(data.giorno, now.date().day());
}

// The period is counted in the timer's ticks: at 1 s every tick that comes
// after a fresh live record writes one, also a tick that comes early (here
// at once); a longer period writes at the tick that reaches it, or at the
// first one after it that has a fresh live record. The live records come
// through the decoder as the device sends them.
TEST_F(Recorder, EachPeriodIsCountedInTimerTicks)
{
    // With period 2.5 ticks 1 and 2 fall short and tick 3 reaches it, as with 3; the count then
    // starts again, so tick 5 adds nothing. With "3" and "00011" the record is due at tick 3 but
    // waits for the live record before tick 4.
    const struct {
        const char* periodo;
        const char* freschi; // per tick: 1 when a live record came before it
        std::vector<int> attesi; // records shown at the start, then after each tick
    } casi[] = {
        {"1", "11111", {1, 2, 3, 4, 5, 6}},
        {"0.2", "11111", {1, 2, 3, 4, 5, 6}},
        {"1", "10011", {1, 2, 2, 2, 3, 4}},
        {"3", "11111", {1, 1, 1, 2, 2, 2}},
        {"2.5", "11111", {1, 1, 1, 2, 2, 2}},
        {"3", "00011", {1, 1, 1, 1, 2, 2}},
    };
    int n = 0;
    for (const auto& c : casi) {
        SCOPED_TRACE(std::string(c.periodo) + " " + c.freschi);
        // A new name for each case, so that no question about overwriting comes up.
        risposta = dir.filePath(QStringLiteral("Diag%1.bin").arg(++n));
        rec->TFreqRec->setText(QString::fromLatin1(c.periodo));
        RecordVivo();
        rec->CmdSS_Click();
        ASSERT_EQ(rec->StatoRec, 2);
        std::vector<int> letti{rec->LbNumRec->text().toInt()};
        for (const char* f = c.freschi; *f; ++f) {
            if (*f == '1')
                RecordVivo();
            rec->TimerRec_Timer();
            letti.push_back(rec->LbNumRec->text().toInt());
        }
        rec->CmdSS_Click();
        EXPECT_EQ(letti, c.attesi);
        EXPECT_EQ(Leggi(risposta).record.size(), static_cast<size_t>(letti.back()));
    }
}

TEST_F(Recorder, PeriodBoxIsCorrected)
{
    // The box is corrected at a timer tick, also with no recording running: text that is no number
    // becomes 10, a negative period 0.
    rec->TFreqRec->setText(QStringLiteral("abc"));
    rec->TimerRec_Timer();
    EXPECT_EQ(rec->TFreqRec->text(), QStringLiteral("10"));
    rec->TFreqRec->setText(QStringLiteral("-3"));
    rec->TimerRec_Timer();
    EXPECT_EQ(rec->TFreqRec->text(), QStringLiteral("0"));
}

TEST_F(Recorder, RefusesHartAndKeepsAnExistingFileUntilTheUserAgrees)
{
    General::MCom = 1;
    rec->CmdSS_Click();
    EXPECT_NE(rec->StatoRec, 2);
    ASSERT_EQ(MsgBoxTest::Log().size(), 1u);
    EXPECT_TRUE(MsgBoxTest::Log()[0].text.contains(QStringLiteral("HART")));
    EXPECT_TRUE(utente->Proposti.empty()) << "no dialog";

    General::MCom = 0;
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old recording");
    old.close();
    MsgBoxTest::Clear();
    MsgBoxTest::QueueAnswer(kAnswerNo);
    // Compared with the state before, not with a fixed number, because an earlier test may have
    // left the shared recorder in another state.
    const int16_t before = rec->StatoRec;
    rec->CmdSS_Click();
    EXPECT_EQ(rec->StatoRec, before);
    ASSERT_EQ(MsgBoxTest::Log().size(), 1u);
    EXPECT_EQ(MsgBoxTest::Log()[0].text, QStringLiteral("File Already Exist, OverWrite?"));
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), QByteArray("old recording"));
    old.close();

    MsgBoxTest::QueueAnswer(kAnswerYes);
    rec->CmdSS_Click();
    EXPECT_EQ(rec->StatoRec, 2);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    // The old content is gone and just the two header bytes stand there: no live record was
    // available at Start, so none was written.
    EXPECT_EQ(old.readAll(), QByteArray("\x01\x01", 2));
}

TEST_F(Recorder, CancelAndAFileThatGoesAwayAreReported)
{
    // An empty answer stands for Cancel in the dialog.
    risposta.clear();
    rec->CmdSS_Click();
    EXPECT_NE(rec->StatoRec, 2);
    ASSERT_FALSE(MsgBoxTest::Log().empty());
    EXPECT_TRUE(MsgBoxTest::Log().back().text.startsWith(QStringLiteral("Error 32755 in Sub 'StartRec'")));

    risposta = path;
    rec->CmdSS_Click();
    ASSERT_EQ(rec->StatoRec, 2);
    // The folder is replaced by a file of its name: the next record fails.
    dir.remove();
    // The tick needs a fresh live record, or it would have nothing to write and the missing folder
    // would go unnoticed.
    RecordVivo();
    rec->TimerRec_Timer();
    EXPECT_EQ(rec->StatoRec, 3) << "the recording stops";
    EXPECT_TRUE(MsgBoxTest::Log().back().text.startsWith(QStringLiteral("Error writing ")));
}

TEST(HistoryRecord, DateSerialHighWordFirstEachWordLowByteFirst)
{
    std::array<int16_t, 18> d{};
    d[0] = 1250;
    d[17] = -1;
    const QByteArray r = HistoryFile::RecordDati(0x1A2B3C4D, d);
    // 4 bytes of mark, 4 of date serial and 18 words of 2 bytes: 4 + 4 + 36 = 44.
    ASSERT_EQ(r.size(), 44);
    // The serial splits into 0x1A2B and 0x3C4D, each stored low byte first: 2B 1A, then 4D 3C. The
    // length is given because the text holds a zero byte, which would end it early. In the same
    // way 1250 = 0x04E2 becomes E2 04.
    EXPECT_EQ(r.left(8), QByteArray("\xFF\xFF\x01\x00\x2B\x1A\x4D\x3C", 8));
    EXPECT_EQ(r.mid(8, 2), QByteArray("\xE2\x04", 2));
    EXPECT_EQ(r.right(2), QByteArray("\xFF\xFF", 2));
}

// A few seconds of recording against the simulated actuator over the
// high-speed link: the slow refresh brings the live records, and each
// record written carries the device's live values.
TEST_F(Recorder, RecordsTheSimulatedActuatorOncePerPeriod)
{
    constexpr int kPort = 27;
    SimActuator sim(kPort, 1);
    // Without motion the device keeps reporting the values set below, so every record can be
    // compared with fixed numbers.
    sim.setLiveMotion(false);
    sim.setData(700, SimActuator::Hex(0x0105, 4) + SimActuator::Hex(0, 4) + SimActuator::Hex(4321, 4)
                         + SimActuator::Hex(5000, 4) + SimActuator::Hex(12340, 4) + SimActuator::Hex(0, 4)
                         + SimActuator::Hex(102, 4) + SimActuator::Hex(0x5, 4) + SimActuator::Hex(0x8, 4)
                         + SimActuator::Hex(0x3, 4));
    ASSERT_TRUE(sim.start());
    // The device on the port is this one.
    m->RilasciaLinkAltaVelocita();
    General::PortCom = kPort;
    m->CreaCodaAltaVelocita();
    m->InizializzaSeriale();
    ASSERT_TRUE(m->MSComDSP->PortOpen());
    m->AvviaLetturaIniziale();
    for (int v : {156, 157, 111, 80, 66, 118, 160, 143, 70, 800})
        m->m_IniPar->SetReadOk(v);
    // Waiting for the first live record here makes Start write one at once, so four records need
    // about three more periods.
    ASSERT_TRUE(WaitFor([&] { return rec->PuntoRecDisponibile; }, 10000));

    rec->TFreqRec->setText(QStringLiteral("1"));
    rec->CmdSS_Click();
    ASSERT_EQ(rec->StatoRec, 2);
    ASSERT_TRUE(WaitFor([&] { return rec->LbNumRec->text().toInt() >= 4; }, 30000));
    rec->CmdSS_Click();
    // TearDown releases the link once more, so a second release has to be accepted.
    m->RilasciaLinkAltaVelocita();

    const Letti l = Leggi(path);
    ASSERT_GE(l.record.size(), 4u);
    EXPECT_EQ(static_cast<int>(l.record.size()), rec->LbNumRec->text().toInt());
    for (size_t i = 0; i < l.record.size(); ++i) {
        const auto& d = l.record[i].dati;
        EXPECT_EQ(d[0], 4321) << i;
        EXPECT_EQ(d[1], 5000) << i;
        EXPECT_EQ(d[7], 0x5 * 16 | 0x8) << i;
        // The device sends 12340 and the file holds 1234, a tenth of it.
        EXPECT_EQ(d[8], 1234) << i;
        EXPECT_EQ(d[10], 102) << i;
        EXPECT_EQ(d[12], 0x0105) << i;
        if (i > 0) {
            // The serial counts seconds, so with a period of 1 two neighbouring records have to
            // lie at least 1 apart.
            EXPECT_GE(static_cast<uint32_t>(l.record[i].seriale),
                      static_cast<uint32_t>(l.record[i - 1].seriale) + 1)
                << "at most one record a period";
        }
    }
}

} // namespace
