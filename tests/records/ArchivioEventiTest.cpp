#include "RecordsFixture.h"
#include "device/StringaParametro.h"
#include "ReplyFrames.h"
#include "records/ArchivioEventi.h"
#include "records/FrmDiagno.h"

#include <gtest/gtest.h>

namespace {

using namespace ArchivioEventi;

class EventStore : public ::testing::Test {
protected:
    void SetUp() override { AzzeraRecords(); }
    void TearDown() override { AzzeraRecords(); }

    static QString Data(double serial) { return Atteso::Data(static_cast<uint32_t>(serial)); }
    // The slots behind the lines of the list, top first.
    static std::vector<int> SlotsListed()
    {
        std::vector<int> s;
        QListWidget* list = FrmDiagno::instance()->ListEvents;
        for (int i = 0; i < list->count(); ++i)
            s.push_back(list->item(i)->data(Qt::UserRole).toInt());
        return s;
    }
    FrmDiagno* diagno = FrmDiagno::instance();
};

TEST_F(EventStore, AzzeraEventiEmptiesEverySlotAndTheDownloadState)
{
    EventLog[0] = {12, 45000.5, 1, 2};
    EventLog[500] = {0x1005, -1, 7, 8};
    IndiceEventoDispositivo = 17;
    IndiceEventoCorrente = 16;
    NumEventiLetti = 3;
    NumEventiVuoti = 2;
    EventoConParametri = true;
    FineEventLog = true;
    AzzeraEventi();
    for (const EventoLog& e : EventLog) {
        EXPECT_EQ(e.Codice, 65535);
        EXPECT_EQ(e.DataOra, 4294967295.0);
        EXPECT_EQ(e.Par1, 65535);
        EXPECT_EQ(e.Par2, 65535);
    }
    EXPECT_EQ(IndiceEventoDispositivo, -1);
    EXPECT_EQ(IndiceEventoCorrente, 0);
    EXPECT_EQ(NumEventiLetti, 0);
    EXPECT_EQ(NumEventiVuoti, 0);
    EXPECT_FALSE(EventoConParametri);
    EXPECT_FALSE(FineEventLog);
}

TEST_F(EventStore, FiltersAreLockedOnAllDuringADownload)
{
    auto& options = diagno->OptListEvents;
    options[2]->setChecked(true);
    AbilitaFiltriEventi(false);
    for (QRadioButton* o : options)
        EXPECT_FALSE(o->isEnabled());
    EXPECT_TRUE(options[0]->isChecked());
    EXPECT_FALSE(options[2]->isChecked());

    AbilitaFiltriEventi(true);
    for (QRadioButton* o : options)
        EXPECT_TRUE(o->isEnabled());
    EXPECT_TRUE(options[0]->isChecked()) << "enabling keeps the choice";
}

TEST_F(EventStore, EachFilterListsItsClassNewestFirstAcrossTheWrap)
{
    // Newest slot 1: the list runs 1, 0, 500, 499 ...
    const double t = 400000000;
    EventLog[1] = {99, t + 5, 65535, 65535};      // error
    EventLog[0] = {100, t + 4, 65535, 65535};     // information
    EventLog[500] = {0x1001, t + 3, 3, -4};       // parameter change
    EventLog[499] = {65535, -1, 65535, 65535};    // undated: not empty, all class bits set
    EventLog[498] = {7, t + 1, 65535, 65535};     // error
    IndiceEventoDispositivo = 1;
    const QString e99 = Data(t + 5) + QStringLiteral(" E99 ");
    const QString i100 = Data(t + 4) + QStringLiteral(" E100 Calibration completed successfully");
    // Parameter changes show their parameter-change texts.
    const QString p1 = Data(t + 3) + QLatin1Char(' ') + StringaParametro(0x1001, 3, -4, true);
    // A date that did not arrive shows as the first moment of the serial.
    const QString pAll = Data(0) + QLatin1Char(' ') + StringaParametro(65535, 65535, 65535, true);
    const QString e7 = Data(t + 1) + QStringLiteral(" E07 High Signal Limit Error");
    struct Case {
        int filter;
        QStringList lines;
        std::vector<int> order;
    };
    const Case cases[] = {
        {1, {e99, e7}, {1, 498}},
        {2, {i100}, {0}},
        {3, {p1, pAll}, {500, 499}},
        {0, {e99, i100, p1, pAll, e7}, {1, 0, 500, 499, 498}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.filter);
        diagno->OptListEvents[static_cast<size_t>(c.filter)]->setChecked(true);
        EXPECT_EQ(Lines(), c.lines);
        EXPECT_EQ(SlotsListed(), c.order);
        EXPECT_EQ(diagno->ListEvents->currentRow(), 0);
    }
}

// A logged value that the parameter's list has no entry for: the line reads
// "<ERROR>" and the failure is said once, in a box.
TEST_F(EventStore, AParameterValueNoListNamesListsErrorAndShowsOneBox)
{
    const double t = 400000000;
    EventLog[0] = {0x1006, t, 0, 40}; // "Service State" has no 41st entry
    IndiceEventoDispositivo = 0;
    diagno->OptListEvents[3]->setChecked(true);
    EXPECT_EQ(Lines(), QStringList{Data(t) + QStringLiteral(" <ERROR>")});
    ASSERT_EQ(MsgBoxTest::Log().size(), 1u);
    EXPECT_EQ(MsgBoxTest::Log().front().text, QStringLiteral("Error in Sub 'StringaParametro'\n4"));
}

TEST_F(EventStore, ARebuildNeedsAKnownNewestSlotAndSkipsEmptySlots)
{
    EventLog[3] = {5, 1000, 65535, 65535};
    EventLog[2] = {5, 1000, 65535, 65535}; // the same event twice is listed twice
    IndiceEventoDispositivo = 3;
    FiltraEventi(FiltroTutti);
    EXPECT_EQ(Lines().size(), 2);

    // Emptied store: the filters leave the list as it is.
    AzzeraEventi();
    diagno->OptListEvents[1]->setChecked(true);
    EXPECT_EQ(Lines().size(), 2);
    // A known newest slot with only empty slots: an empty list.
    IndiceEventoDispositivo = 0;
    diagno->OptListEvents[0]->setChecked(true);
    EXPECT_TRUE(Lines().isEmpty());
    EXPECT_EQ(diagno->ListEvents->currentRow(), -1);
    // A disabled option changes nothing.
    EventLog[0] = {5, 1000, 65535, 65535};
    AbilitaFiltriEventi(false);
    diagno->OptListEvents_Click(0);
    EXPECT_TRUE(Lines().isEmpty());
}

TEST_F(EventStore, FormatDiagUMSetsTheBlockTitleAndTheNumberFormat)
{
    struct Case {
        int type, kind, unit;
        double value;
        bool convert;
        const char* text;
        const char* title; // of the block the kind names
    };
    const Case cases[] = {
        {1, 0, 0, 25.04, true, "25.0", "TEMPERATURE (C)"},
        {1, 0, 1, 25, true, "77.0", "TEMPERATURE (F)"},
        {1, 0, 1, 25, false, "25.0", "TEMPERATURE (F)"},
        {1, 0, 7, 25, true, "", "TEMPERATURE (?)"},
        {1, 1, 0, 1.5, true, "1.50", "Max Delta Pressure (bar)"},
        {2, 1, 0, 12.34, false, "12.3", "Max Delta Pressure (bar)"},
        {1, 1, 1, 1, true, "14.5", "Max Delta Pressure (PSI)"},
        {2, 1, 1, 12.34, false, "12", "Max Delta Pressure (PSI)"},
        {2, 1, -1, 3, true, "", "Max Delta Pressure (?)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        General::TipoAppli = static_cast<int16_t>(c.type);
        EXPECT_EQ(diagno->FormatDiagUM(c.kind, c.unit, c.value, c.convert), QString::fromLatin1(c.text));
        QLabel* title = c.kind == 0 ? diagno->LblTemperature : diagno->lblDeltaPressure;
        EXPECT_EQ(title->text(), QString::fromLatin1(c.title));
    }
    const QString before = diagno->LblTemperature->text();
    EXPECT_EQ(diagno->FormatDiagUM(2, 0, 1, true), QString());
    EXPECT_EQ(diagno->LblTemperature->text(), before);
}

// The decoder fed with single replies.
class RecordsDecoder : public EventStore {
protected:
    void Feed(const QString& frame)
    {
        General::BufferRx = frame;
        frmMain::instance()->GestioneCmdIN();
    }
};

TEST_F(RecordsDecoder, ACountIsUnsignedAndShownOnlyWithItsOwnCountersDate)
{
    using ReplyFrames::Frame;
    using ReplyFrames::Fields;
    const double serial = 4083.0 * 86400 + 15 * 3600 + 4 * 60 + 9; // 03/07/2011 15:04:09
    const QString date = QStringLiteral("%1").arg(static_cast<qulonglong>(serial), 8, 16, QLatin1Char('0')).toUpper();
    Feed(Frame(2004, date));             // date of counter 5
    Feed(Fields(2054, {0xFFFF}));        // count of counter 5
    EXPECT_EQ(diagno->txtAllCnt[5]->text(), QStringLiteral("65535"));
    EXPECT_EQ(diagno->txtAllDt[5]->text(), QStringLiteral("03/07/2011 15:04:09"));
    // Counter 6's count without its own date read: no date shown.
    Feed(Fields(2055, {3}));
    EXPECT_EQ(diagno->txtAllCnt[6]->text(), QStringLiteral("3"));
    EXPECT_EQ(diagno->txtAllDt[6]->text(), QString());
    // A zero count with a zero date: no date; with a date: the date.
    Feed(Frame(2006, QStringLiteral("00000000")));
    Feed(Fields(2056, {0}));
    EXPECT_EQ(diagno->txtAllCnt[7]->text(), QStringLiteral("0"));
    EXPECT_EQ(diagno->txtAllDt[7]->text(), QString());
    Feed(Frame(2007, date));
    Feed(Fields(2057, {0}));
    EXPECT_EQ(diagno->txtAllDt[8]->text(), QStringLiteral("03/07/2011 15:04:09"));
}

TEST_F(RecordsDecoder, AShortDateReplyMakesTheSlotCountAsEmpty)
{
    using ReplyFrames::Frame;
    using ReplyFrames::Fields;
    frmMain* m = frmMain::instance();
    General::MCom = 0; // nothing is sent: no port
    m->IniziaOperazione(8);
    IndiceEventoCorrente = 7;
    Feed(Fields(5001, {7}));
    Feed(Frame(5002, QStringLiteral("1234"))); // 12 characters: no date
    Feed(Fields(5003, {0x0011}));
    EXPECT_EQ(EventLog[7].DataOra, -1);
    EXPECT_EQ(EventLog[7].Codice, 0x11);
    EXPECT_EQ(NumEventiVuoti, 1);
    EXPECT_EQ(NumEventiLetti, 1);
    EXPECT_TRUE(Lines().isEmpty());
    EXPECT_EQ(IndiceEventoCorrente, 6) << "the slot before is selected next";

    // An empty slot's code FFFF is 65535, never a parameter change.
    Feed(Fields(5001, {6}));
    Feed(Frame(5002, QStringLiteral("FFFFFFFF")));
    Feed(Fields(5003, {0xFFFF}));
    // All class bits are set: the two values are read before the slot ends.
    EXPECT_EQ(NumEventiVuoti, 1);
    Feed(Fields(5004, {0xFFFF}));
    Feed(Fields(5005, {0xFFFF}));
    EXPECT_EQ(EventLog[6].Codice, 65535);
    EXPECT_EQ(EventLog[6].Par1, 65535);
    EXPECT_TRUE(SlotVuoto(6));
    EXPECT_EQ(NumEventiVuoti, 2);
    m->IniziaOperazione(0);
}

TEST_F(RecordsDecoder, ANewestSlotOutsideTheRingStartsNoDownload)
{
    frmMain* m = frmMain::instance();
    diagno->ListEvents->addItem(QStringLiteral("kept"));
    Feed(ReplyFrames::Fields(5000, {0xFFFF}));
    EXPECT_EQ(IndiceEventoDispositivo, 65535);
    EXPECT_FALSE(m->DownloadEventLog);
    EXPECT_EQ(Lines(), QStringList{QStringLiteral("kept")});
}

} // namespace
