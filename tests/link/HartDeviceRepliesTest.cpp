// The device-specific HART replies decoded into the windows and the program
// state: fixed reply bytes handed to the packet object in place of a line.
#include "advanced/FrmAdvanced.h"
#include "advanced/FrmCaliPress.h"
#include "advanced/FrmTable.h"
#include "chart/FrmGraf.h"
#include "common/General.h"
#include "common/Messages.h"
#include "link/clsPacket.h"
#include "mainwindow/frmMain.h"

#include <QLocale>
#include <cstring>
#include <gtest/gtest.h>

namespace {

// Builds HART reply frames byte by byte and has a packet object decode them, then checks what
// reached the windows and the General state. The helpers encode the payload and Reply frames it;
// the fixture's Decode stores the frame, which the exchange callback returns in place of a serial
// line. The windows and General are shared by the tests, so the fixture resets part of that state,
// and a test first puts known marker values in the boxes it watches. An unchanged marker then
// proves that a reply wrote nothing there.
QByteArray Bytes(std::initializer_list<int> list)
{
    QByteArray b;
    for (int v : list)
        b += static_cast<char>(v & 0xFF);
    return b;
}

// Sends the float's bit pattern with the highest byte first; Bytes masks each shifted value to its
// low byte. 14.5 becomes 41 68 00 00 in hex.
QByteArray Float(float v)
{
    uint32_t u;
    std::memcpy(&u, &v, 4);
    return Bytes({int(u >> 24), int(u >> 16), int(u >> 8), int(u)});
}

// Two bytes, high one first: 5012 gives 13 94 in hex, and -1 gives FF FF.
QByteArray Short(int v)
{
    return Bytes({v >> 8, v});
}

// A slave short-frame reply with response code 0 and status 0 before the
// payload.
QByteArray Reply(int command, const QByteArray& payload)
{
    // The two status bytes belong to the data, so the byte count includes them: a payload of 3
    // bytes is announced as 5.
    const QByteArray data = Bytes({0, 0}) + payload;
    QByteArray f = Bytes({0x06, 0x80, command, int(data.size())}) + data;
    // The checksum is the XOR from the 0x06 delimiter to the last data byte. The preambles are put
    // in front afterwards because they must stay out of it. Command 201 with payload 1, 1, 1 gives
    // 4B in hex.
    uint8_t x = 0;
    for (char c : f)
        x ^= static_cast<uint8_t>(c);
    return Bytes({0xFF, 0xFF}) + f + static_cast<char>(x);
}

// Gives a list an exact length, so that a test can choose an index inside or outside it: with 3
// items, 0 to 2 fit and 9 does not.
void Riempi(QComboBox* list, int items)
{
    list->clear();
    for (int i = 0; i < items; ++i)
        list->addItem(QString::number(i));
}

class HartDeviceReplies : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The expected texts use a decimal point, so the machine's own locale must not decide the
        // separator.
        QLocale::setDefault(QLocale::c());
        General::Reset();
        General::TipoAppli = 1;
        MsgBoxTest::Enable();
        MsgBoxTest::Clear();
        m = frmMain::instance();
        m->txtLongAddress->clear();
        pk.SetPortHandle(0);
        // The callback ignores the request and copies whatever the reply member holds when the
        // exchange runs. Installing it once is therefore enough; Decode only has to replace the
        // bytes.
        pk.SetScambio([this](const unsigned char*, uint8_t, unsigned char* rep, int32_t& repLen, int32_t, int32_t) {
            repLen = static_cast<int32_t>(reply.size());
            std::memcpy(rep, reply.constData(), static_cast<size_t>(repLen));
            return 0;
        });
    }
    // The main window and General outlive the test, so what was set here must not reach the next
    // one.
    void TearDown() override
    {
        General::Reset();
        m->txtLongAddress->clear();
        MsgBoxTest::Clear();
        MsgBoxTest::Enable(false);
    }

    // One accepted or refused reply; returns the link error.
    int Decode(int command, const QByteArray& payload, int param = 0)
    {
        // The frame must be in place before SendRec, which asks the callback for it.
        reply = Reply(command, payload);
        int16_t p = static_cast<int16_t>(param);
        // If Prepare fails there is no exchange, and the error returned is the one the packet
        // object then holds.
        if (pk.Prepare(static_cast<int16_t>(command), p)) {
            pk.Complete(static_cast<int16_t>(command), QStringLiteral("0"), false);
            pk.SendRec(static_cast<int16_t>(command), QStringLiteral("0"), false, 0);
        }
        return pk.GetError();
    }

    clsPacket pk;
    frmMain* m = nullptr;
    QByteArray reply;
};

TEST_F(HartDeviceReplies, PressureLimitFollowsTheUnitCodeAndTheSystemType)
{
    struct Case {
        int type, unit;
        const char* caption;
        const char* box;
        // Held in bar whatever unit the device reports: 14.5 PSI times 0.06894757 is about
        // 0.99974. The box keeps the reported unit, and its decimals depend on both unit and
        // system type. An unknown unit code gives 0.
        float pressLim;
    } cases[] = {
        {1, 7, " (bar)", "14.50", 14.5f},
        {1, 6, " (PSI)", "14.5", static_cast<float>(14.5 * 0.06894757)},
        {2, 6, " (PSI)", "15", static_cast<float>(14.5 * 0.06894757)},
        {2, 7, " (bar)", "14.5", 14.5f},
        {1, 0, " (\?\?\?)", "0", 0.0f},
    };
    // The write takes its request data from the windows.
    Riempi(m->CmbPressErrEndMode, 3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.unit);
        General::TipoAppli = static_cast<int16_t>(c.type);
        m->TPressErrTime->setText("kept");
        ASSERT_EQ(Decode(134, Bytes({2, 0, c.unit}) + Float(14.5f)), 0);
        EXPECT_EQ(m->LbTPressLimInf->text(), c.caption);
        EXPECT_EQ(m->TPressLimInf->text(), c.box);
        EXPECT_FLOAT_EQ(m->PressLim, c.pressLim);
        EXPECT_EQ(General::PressLimMode, 2);
        // Without the error time the box keeps its text; with it, it shows.
        EXPECT_EQ(m->TPressErrTime->text(), "kept");
        ASSERT_EQ(Decode(242, Bytes({2, 0, c.unit}) + Float(14.5f) + Float(3.0f)), 0);
        EXPECT_EQ(m->TPressErrTime->text(), "3");
    }
}

TEST_F(HartDeviceReplies, IndexedRowsWriteOnlyTheirOwnItemAndIgnoreOthers)
{
    auto* adv = FrmAdvanced::instance();
    for (QLineEdit* e : adv->TCaliPress)
        e->setText("x");
    const QByteArray six = Float(1) + Float(2) + Float(3) + Float(4) + Float(5) + Float(6);
    // Row numbers just outside 1 to 3 are accepted without a link error but must write nothing.
    for (int n : {0, 4})
        ASSERT_EQ(Decode(135, Bytes({n}) + six, n), 0);
    for (QLineEdit* e : adv->TCaliPress)
        EXPECT_EQ(e->text(), "x");
    // Each row owns six boxes, so row 2 fills indexes 6 to 11 with 1 to 6: box 6 shows 1 and box
    // 11 shows 6.
    ASSERT_EQ(Decode(137, Bytes({2}) + six, 2), 0);
    for (int k = 0; k < 18; ++k)
        EXPECT_EQ(adv->TCaliPress[static_cast<size_t>(k)]->text(),
                  k >= 6 && k <= 11 ? QString::number(k - 5) : "x") << k;

    // Trips: only 1 to 4; an end mode beyond its list leaves the list.
    for (size_t n = 1; n <= 4; ++n) {
        m->TPosTrip[n]->setText("x");
        Riempi(m->CmbTripEndMode[n], 3);
        m->CmbTripEndMode[n]->setCurrentIndex(1);
    }
    for (int n : {0, 5})
        ASSERT_EQ(Decode(152, Bytes({n, 4, 9}) + Float(42.5f), n), 0);
    for (size_t n = 1; n <= 4; ++n)
        EXPECT_EQ(m->TPosTrip[n]->text(), "x");
    General::TripsMode[3] = 0; // the write's request data
    // End mode 9 does not fit the three items, so index 1 stays, yet the position and the trip
    // mode from the same reply are taken.
    ASSERT_EQ(Decode(243, Bytes({3, 4, 9}) + Float(42.5f), 3), 0);
    EXPECT_EQ(m->TPosTrip[3]->text(), "42.5");
    EXPECT_EQ(General::TripsMode[3], 4);
    EXPECT_FALSE(m->TxtTripErrMode[3]->text().isEmpty());
    EXPECT_EQ(m->CmbTripEndMode[3]->currentIndex(), 1);
    ASSERT_EQ(Decode(152, Bytes({3, 4, 2}) + Float(42.5f), 3), 0);
    EXPECT_EQ(m->CmbTripEndMode[3]->currentIndex(), 2);

    // Curve points 1 to 21 go to indexes 0 to 20.
    FrmTable* table = FrmTable::instance();
    table->SetValPunto(0, 1.0f);
    table->SetValPunto(19, 1.0f);
    // The numbers just below and just above the range; the markers at indexes 0 and 19 must
    // survive both.
    for (int p : {0, 22})
        ASSERT_EQ(Decode(226, Bytes({p}) + Float(77.0f), p), 0);
    EXPECT_FLOAT_EQ(table->GetValPunto(0), 1.0f);
    EXPECT_FLOAT_EQ(table->GetValPunto(19), 1.0f);
    // The reply counts points from 1 and the table from 0, so point 20 lands at index 19.
    ASSERT_EQ(Decode(226, Bytes({20}) + Float(77.0f), 19), 0);
    EXPECT_FLOAT_EQ(table->GetValPunto(19), 77.0f);

    // A pressure-calibration point only for the sensor chosen in its window.
    auto* cal = FrmCaliPress::instance();
    cal->OpzSens[1]->setChecked(true);
    cal->TPressCalib[2]->setText("x");
    // The bytes are point, sensor and unit, with point and sensor counted from 1. The chosen
    // button, index 1, stands for sensor 2: two of these replies name another sensor, and the
    // middle one names point 4 instead of 3.
    for (const QByteArray& other : {Bytes({3, 1, 7}), Bytes({4, 2, 7}), Bytes({3, 0, 7})})
        ASSERT_EQ(Decode(147, other + Float(2.5f), 2), 0);
    EXPECT_EQ(cal->TPressCalib[2]->text(), "x");
    ASSERT_EQ(Decode(147, Bytes({3, 2, 6}) + Float(36.26f), 2), 0);
    EXPECT_EQ(cal->LPressCalib->text(), "(PSI)");
    EXPECT_EQ(cal->TPressCalib[2]->text(), "36.3");
}

TEST_F(HartDeviceReplies, PackedFieldsAndWideWords)
{
    // The second byte is shown before the first, and the year counts from 1900: 113 gives 2013.
    ASSERT_EQ(Decode(169, Bytes({9, 1, 113, 8, 5, 0})), 0);
    EXPECT_EQ(m->txtDate->text(), "01/09/2013 ");
    EXPECT_EQ(m->txtTime->text(), "08:05:00");

    auto* adv = FrmAdvanced::instance();
    adv->CkFeedBackEV->setChecked(true);
    ASSERT_EQ(Decode(189, Bytes({1, 2, 4, 0, 7})), 0);
    // Each byte is a group shifted three bits further than the one before: 1, then 2 shifted by 3
    // is 16, then 4 shifted by 6 is 256.
    EXPECT_EQ(General::OpzSafetySd, 1 + 16 + 256);
    EXPECT_FALSE(adv->CkFeedBackEV->isChecked());
    // Bits beyond the three of each group decode without failure.
    ASSERT_EQ(Decode(249, Bytes({0, 0, 0, 64, 1})), 0);
    // The fourth group is shifted by 9, so 64 becomes 32768, one more than a signed 16-bit number
    // holds.
    EXPECT_EQ(General::OpzSafetySd, 64 * 512);
    EXPECT_TRUE(adv->CkFeedBackEV->isChecked());

    // A digital-output word at or above 2^31 keeps its 32 bits.
    ASSERT_EQ(Decode(167, Bytes({0x80, 0, 0, 1, 0, 0, 0, 2, 0xFF, 0xFF, 0xFF, 0xFF})), 0);
    EXPECT_EQ(General::OpzDigitalOut[0], static_cast<int32_t>(0x80000001u));
    EXPECT_EQ(General::OpzDigitalOut[1], 2);
    EXPECT_EQ(General::OpzDigitalOut[2], -1);

    for (size_t j = 1; j <= 4; ++j)
        Riempi(m->CmbTripOnStatus[j], 2);
    // One bit for each list, lowest first: 5 is binary 0101, which turns on lists 1 and 3.
    ASSERT_EQ(Decode(228, Bytes({5})), 0);
    EXPECT_EQ(m->CmbTripOnStatus[1]->currentIndex(), 1);
    EXPECT_EQ(m->CmbTripOnStatus[2]->currentIndex(), 0);
    EXPECT_EQ(m->CmbTripOnStatus[3]->currentIndex(), 1);
    EXPECT_EQ(m->CmbTripOnStatus[4]->currentIndex(), 0);

    // Each group of four characters arrives in reverse order, so DCBA and 4321 must read ABCD1234.
    ASSERT_EQ(Decode(238, Bytes({'D', 'C', 'B', 'A', '4', '3', '2', '1'})), 0);
    EXPECT_EQ(General::PasswordDispositivo[0], 'A');
    EXPECT_EQ(General::PasswordDispositivo[3], 'D');
    EXPECT_EQ(General::PasswordDispositivo[4], '1');
    EXPECT_EQ(General::PasswordDispositivoTxt, "ABCD1234");
    EXPECT_TRUE(General::PasswordDispositivoLetta);

    // A unit system outside its list changes nothing.
    Riempi(m->CmbSistemaMisura, 2);
    m->CmbSistemaMisura->setCurrentIndex(0);
    ASSERT_EQ(Decode(172, Bytes({5})), 0);
    EXPECT_EQ(m->CmbSistemaMisura->currentIndex(), 0);
}

TEST_F(HartDeviceReplies, OnlyTheWrittenPartNumberForgetsTheLongAddress)
{
    m->txtLongAddress->setText("26E6123456");
    // The part number is unsigned: 0x80000000 must show as 2147483648 and not as a negative
    // number. This command only reads it, so the long address stays.
    ASSERT_EQ(Decode(236, Bytes({0x80, 0, 0, 0})), 0);
    EXPECT_EQ(FrmAdvanced::instance()->TPartNumber->text(), "2147483648");
    EXPECT_EQ(m->txtDeviceIdentifier->text(), "2147483648");
    EXPECT_EQ(m->txtLongAddress->text(), "26E6123456");
    // 0x0001E240 is 123456. After this write the identifier has changed, and the long address held
    // before must be dropped.
    ASSERT_EQ(Decode(149, Bytes({0, 1, 0xE2, 0x40})), 0);
    EXPECT_EQ(m->txtDeviceIdentifier->text(), "123456");
    EXPECT_TRUE(m->txtLongAddress->text().isEmpty());
}

TEST_F(HartDeviceReplies, ServiceStateErrorsAndWarnings)
{
    Riempi(m->CmbStatoServ, 3);
    m->CmbStatoServ->setCurrentIndex(0);
    ASSERT_EQ(Decode(201, Bytes({1, 1, 1})), 0);
    EXPECT_EQ(m->CmbStatoServ->currentIndex(), 2);
    EXPECT_EQ(m->Stato, 1);
    ASSERT_EQ(Decode(201, Bytes({7, 0, 0})), 0);
    EXPECT_EQ(m->CmbStatoServ->currentIndex(), 2) << "outside the list";
    EXPECT_EQ(m->Stato, 0) << "the status is set all the same";

    General::NumWarningDispositivo = 0;
    // The third byte is optional: without it the number of warnings keeps its value, and with it,
    // as in the 0, 0, 2 reply below, it is taken.
    ASSERT_EQ(Decode(200, Bytes({3, 4})), 0);
    EXPECT_EQ(m->ActualErr, 3);
    EXPECT_EQ(m->TActErr->text(), m->StringaErrore(3, false));
    EXPECT_EQ(m->TLastErr->text(), m->StringaErrore(4, false));
    EXPECT_EQ(General::NumWarningDispositivo, 0);
    ASSERT_EQ(Decode(200, Bytes({0, 0, 2})), 0);
    EXPECT_EQ(General::NumWarningDispositivo, 2);
}

TEST_F(HartDeviceReplies, TrendSampleReachesTheLiveBoxesUnlessEmptyOrLost)
{
    FrmGraf* graf = FrmGraf::instance();
    // A full sample is 17 bytes: the point number and eight 16-bit values, the time first.
    // Positions are in hundredths, so 5012 shows as 50.12.
    auto sample = [](int c, int t, int encoder) {
        return Bytes({c}) + Short(t) + Short(5012) + Short(5000) + Short(425) + Short(175) + Short(600) +
               Short(1234) + Short(encoder);
    };
    m->TPosPerc->setText("kept");
    // A lone 0 is an empty sample and not a short reply, so it gives no error.
    ASSERT_EQ(Decode(160, Bytes({0})), 0);
    // A time of -1 marks a lost sample: neither the boxes nor the last point number may change,
    // although the reply names point 7.
    ASSERT_EQ(Decode(160, sample(7, -1, 9)), 0);
    EXPECT_EQ(m->TPosPerc->text(), "kept");
    EXPECT_EQ(General::UltimoPuntoGrafHart, 0);

    ASSERT_EQ(Decode(160, sample(8, 120, 2000)), 0);
    EXPECT_EQ(General::UltimoPuntoGrafHart, 8);
    EXPECT_EQ(m->TPosPerc->text(), "50.12");
    EXPECT_EQ(m->TPosReq->text(), "50.00");
    EXPECT_EQ(graf->LbActPosition->text(), "50.12");
    // Actual less requested position: 50.12 - 50.00.
    EXPECT_EQ(graf->LbErr->text(), "0.12");
    EXPECT_FLOAT_EQ(m->PressA, 425);
    EXPECT_FLOAT_EQ(m->PressI, 600);
    EXPECT_EQ(graf->LbPA->text(), m->TPA->text());
    EXPECT_EQ(graf->LbSMotor->text(), "1234");
    EXPECT_EQ(graf->LbEncoder->text(), "2000");

    // On a hydraulic system the encoder value is not read.
    General::TipoAppli = 2;
    ASSERT_EQ(Decode(160, sample(9, 130, 2000)), 0);
    EXPECT_EQ(graf->LbEncoder->text(), "0");
}

TEST_F(HartDeviceReplies, RepliesTooShortForTheirFieldsAreRefusedNotReadAsZeros)
{
    struct Case {
        int command;
        QByteArray payload; // one byte short of the layout
    } cases[] = {
        {132, Bytes({1}) + Float(2.5f)},
        {139, Bytes({1}) + Float(1) + Float(2) + Float(3) + Bytes({0, 0, 0})},
        {167, QByteArray(11, '\0')},
        {197, Float(12.5f) + Bytes({0, 0, 0})},
        {201, Bytes({1, 0})},
        {226, Bytes({3, 0, 0, 0})},
        {238, Bytes({1, 2, 3, 4, 5, 6, 7})},
        {160, Bytes({5}) + QByteArray(15, '\0')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        m->TSecCorsaP->setText("kept");
        // Set to false so that a password reply decoded by mistake would show: command 238 needs 8
        // bytes and gets 7 here.
        General::PasswordDispositivoLetta = false;
        // Each short payload must end in link error 3, with the frame itself well formed: its byte
        // count and checksum match what was sent.
        EXPECT_EQ(Decode(c.command, c.payload), 3);
        EXPECT_EQ(m->TSecCorsaP->text(), "kept");
        EXPECT_FALSE(General::PasswordDispositivoLetta);
    }
}

} // namespace
