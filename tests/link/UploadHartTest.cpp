// The HART write-all against the simulated field device: its sequence
// between 140 and 142, the calibration group, and every way it ends.
#include "HartSupport.h"
#include "ModalSupport.h"
#include "SimHart.h"
#include "SimUpload.h"
#include "TestSupport.h"
#include "UploadCasi.h"
#include "UploadSet.h"
#include "advanced/FrmAdvanced.h"
#include "common/General.h"
#include "common/Messages.h"
#include "device/UploadVars.h"
#include "link/FrmSelezione.h"
#include "link/SerialWrapper.h"
#include "link/clsPacket.h"
#include "mainwindow/FrmWait.h"
#include "mainwindow/frmMain.h"
#include "mainwindow/frmOK.h"
#include "mainwindow/FrmVfyUpload.h"
#include "records/ParametriWX.h"

#include <QFile>
#include <QListWidget>
#include <QLocale>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>
#include <map>

namespace {

constexpr int kPort = 43;

// The write-all of a pneumatic system without calibration data.
std::vector<int> SequenzaBase()
{
    std::vector<int> s = {140, 171, 173, 176, 189, 149, 242, 243, 243, 243, 243, 247, 223, 203, 227, 245, 166, 220};
    for (int k = 0; k <= 20; ++k)
        s.push_back(225);
    for (int c : {240, 241, 248, 239, 181, 182, 246, 233, 231, 250, 251, 252, 199})
        s.push_back(c);
    return s;
}

class UploadHart : public HartLinkFixture<> {
protected:
    UploadHart() : HartLinkFixture(kPort) {}

    void PrimaDellaLinea() override
    {
        up.installHart(hart);
        sim.setWord(66, 0); // Out Of Service: the upload asks it first
    }
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(HartLinkFixture::SetUp());
        UploadSet::Valido();
        RiempiListeAssegnazioneHart();
        m->Stato = 0;
        frmOK::instance()->LblStato->clear();
    }
    void TearDown() override
    {
        m->IniziaOperazione(0);
        FrmWait::instance()->hide();
        frmOK::instance()->hide();
        HartLinkFixture::TearDown();
        UploadVars::Reset();
    }

    // The commands the device received, without the address request 0:
    // those of the write-all, or (`poi`) those of the read-all that follows
    // a good upload, from its first request (12, which the write-all never
    // sends) on.
    std::vector<int> Commands(bool poi = false) const
    {
        std::vector<int> c;
        bool lettura = false;
        for (const auto& r : hart.requests()) {
            lettura = lettura || r.command == 12;
            if (r.command != 0 && lettura == poi)
                c.push_back(r.command);
        }
        return c;
    }
    QStringList Shown() const
    {
        QStringList s;
        for (const auto& b : MsgBoxTest::Log())
            s << b.text;
        return s;
    }
    QString Notice() const { return frmOK::instance()->LblStato->text(); }

    SimUpload up{sim};
};

TEST_F(UploadHart, WriteAllSendsItsSequenceAfterTheSameDialogs)
{
    // The notices of what HART does not carry make the verification dialog
    // appear; "Upload", then "Start Upload".
    MsgBoxTest::QueueAnswer(1);
    MsgBoxTest::QueueAnswer(1);
    m->ValutaUpload(false);
    std::vector<int> expected = SequenzaBase();
    expected.push_back(142);
    // The device tells its service state before the first write.
    expected.insert(expected.begin(), 201);
    EXPECT_EQ(Commands(), expected);
    EXPECT_EQ(Notice(), QStringLiteral("Upload ok"));
    // Then the whole read-all, so that the windows show what the device holds.
    const std::vector<int> letti = Commands(true);
    ASSERT_FALSE(letti.empty());
    EXPECT_EQ(letti.front(), 12);
    EXPECT_EQ(letti.back(), 50);
    EXPECT_TRUE(Shown().filter(QStringLiteral("read-back")).isEmpty()) << Shown().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(up.hartCommits(), 1);
    EXPECT_EQ(up.hartCancels(), 0);
    EXPECT_FALSE(up.hartWriteAllOpen());
    EXPECT_EQ(up.hartHeld(227), QByteArray(1, 2)) << "trip 2 on status";
    EXPECT_FALSE(Shown().contains(QStringLiteral("After 'Upload Param+CalibData' TURN OFF/ON the controller.")));
    EXPECT_FALSE(m->UploadParameters);
}

// Values finer than the device stores: after "Upload ok" the boxes show what
// the device holds, as a Download would, not the text that went up.
TEST_F(UploadHart, AfterTheUploadTheBoxesShowWhatTheDeviceStores)
{
    struct Valore {
        QLineEdit* box;
        QString scritto;
        QString tenuto;
    };
    const Valore valori[] = {
        {m->TKp2P, QStringLiteral("3.14159"), QStringLiteral("3.1")},
        {m->TKp2N, QStringLiteral("7.256"), QStringLiteral("7.3")},
        {m->TBandaMorta, QStringLiteral("0.537"), QStringLiteral("0.54")},
    };
    for (const Valore& v : valori)
        v.box->setText(v.scritto);
    MsgBoxTest::QueueAnswer(1);
    MsgBoxTest::QueueAnswer(1);
    m->ValutaUpload(false);
    EXPECT_EQ(Notice(), QStringLiteral("Upload ok"));
    for (const Valore& v : valori)
        EXPECT_EQ(v.box->text(), v.tenuto) << v.scritto.toStdString();
}

TEST_F(UploadHart, SovFeedbackSwitchGoesOutAsOneOrZero)
{
    // 189 carries the switch as 0 or 1, the only values the device takes;
    // a box greyed by a snapshot (which held 2, off for the device) goes as 0.
    auto* box = FrmAdvanced::instance()->CkFeedBackEV;
    const struct {
        Qt::CheckState state;
        char value;
    } cases[] = {{Qt::Checked, 1}, {Qt::Unchecked, 0}, {Qt::PartiallyChecked, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        box->setCheckState(c.state);
        EXPECT_TRUE(m->UploadParametriHART(false));
        const QByteArray held = up.hartHeld(189);
        ASSERT_EQ(held.size(), 5);
        EXPECT_EQ(held[4], c.value);
    }
    box->setTristate(false);
    box->setChecked(false);
}

TEST_F(UploadHart, CalibrationGroupFollowsTheSystemAndTheCalibratedBit)
{
    struct Case {
        int type;
        int stato;
        std::vector<int> tail; // after 199
    };
    const Case cases[] = {
        {1, 0, {195, 131, 144, 163, 186, 137, 137, 137, 142}},
        {1, 1, {195, 131, 144, 163, 186, 137, 137, 137, 175, 142}},
        {2, 1, {195, 131, 153, 144, 163, 186, 137, 137, 137, 175, 142}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type * 10 + c.stato);
        hart.clearLog();
        MsgBoxTest::Clear();
        General::TipoAppli = static_cast<int16_t>(c.type);
        m->Stato = static_cast<int16_t>(c.stato);
        if (c.type == 2) {
            // The device reports the system the program runs: the read-all
            // after the upload checks it.
            hart.setVersions(4.3f, static_cast<float>(sim.word(118)) / 100.0f, 2, 2, QStringLiteral("PLD 1.2"));
            // The calibration block of 186 then carries the proportional
            // valves' values; the device checks them as it checks its own.
            auto* a = FrmAdvanced::instance();
            for (QLineEdit* box : {a->TPVM1min, a->TPVM1max, a->TPVM2min, a->TPVM2max})
                box->setText(QStringLiteral("1500"));
        }
        EXPECT_TRUE(m->UploadParametriHART(true)) << Shown().join(QLatin1Char('|')).toStdString();
        std::vector<int> expected = SequenzaBase();
        if (c.type == 2)
            for (int skipped : {203, 231, 252})
                expected.erase(std::find(expected.begin(), expected.end(), skipped));
        expected.insert(expected.end(), c.tail.begin(), c.tail.end());
        EXPECT_EQ(Commands(), expected);
        EXPECT_EQ(Shown(), QStringList{QStringLiteral("After 'Upload Param+CalibData' TURN OFF/ON the controller.")});
    }
}

// A read-back after the upload that fails: "Upload ok" is the one notice,
// what the read-back did not do said below its word, and after it only the
// TURN OFF/ON word of a complete upload: no second box over the success.
TEST_F(UploadHart, AReadBackThatFailsAfterTheUploadIsSaidUnderItsWord)
{
    const QString avviso = QStringLiteral("The read-back after the upload did not come to its end: the boxes show "
                                          "the values sent, which the device may hold rounded.\nChoose Device > "
                                          "Download to read what the device holds.");
    const QString spegni = QStringLiteral("After 'Upload Param+CalibData' TURN OFF/ON the controller.");
    // The boxes shown before the notice appeared.
    std::vector<qsizetype> primaDellaNotizia;
    const AllaComparsa osserva(frmOK::instance(), [&] { primaDellaNotizia.push_back(Shown().size()); });
    for (bool completo : {false, true}) {
        SCOPED_TRACE(completo);
        hart.clearLog();
        MsgBoxTest::Clear();
        frmOK::instance()->hide();
        primaDellaNotizia.clear();
        // The device takes the whole set, then refuses the first read of
        // the read-all ("Access Restricted").
        hart.refuse(12, 16, 1);
        EXPECT_TRUE(m->UploadParametriHART(completo));
        EXPECT_EQ(Notice(), QStringLiteral("Upload ok"));
        EXPECT_TRUE(frmOK::instance()->LblDettagli->text().endsWith(avviso))
            << frmOK::instance()->LblDettagli->text().toStdString();
        ASSERT_EQ(primaDellaNotizia.size(), 1u);
        const QStringList dopo = Shown().mid(primaDellaNotizia.front());
        EXPECT_EQ(dopo, completo ? QStringList{spegni} : QStringList{});
    }
}

TEST_F(UploadHart, AFailedRequestCancelsTheWriteAll)
{
    struct Case {
        const char* name;
        int command;
        bool complete;
        std::vector<int> tail; // the last commands sent
        bool cancelled;        // 141 sent
        const char* message;   // a box besides the device's answer, or none
    };
    const Case cases[] = {
        {"140 refused", 140, false, {140}, false, nullptr},
        {"243 refused", 243, false, {242, 243, 141}, true, nullptr},
        {"142 refused", 142, false, {199, 142, 141}, true,
         "DISABLE WRITE PROTECT FAILED! It's necessary to reset the controller!"},
        {"137 refused after the erase", 137, true, {186, 137, 141}, true, "the controller is NOT calibrated now"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hart.clearLog();
        up.clear();
        MsgBoxTest::Clear();
        up.refuseHart(c.command, 7);
        EXPECT_FALSE(m->UploadParametriHART(c.complete));
        const std::vector<int> sent = Commands();
        ASSERT_GE(sent.size(), c.tail.size());
        EXPECT_EQ(std::vector<int>(sent.end() - static_cast<long>(c.tail.size()), sent.end()), c.tail);
        EXPECT_EQ(up.hartCancels(), c.cancelled ? 1 : 0);
        EXPECT_EQ(up.hartCommits(), 0);
        EXPECT_EQ(Notice(), QStringLiteral("Upload aborted"));
        if (c.message) {
            EXPECT_EQ(Shown().filter(QLatin1String(c.message)).size(), 1) << Shown().join(QLatin1Char('|')).toStdString();
        }
        EXPECT_FALSE(m->UploadParameters);
    }
}

TEST_F(UploadHart, NothingIsSentWhenItCannotStartSoundly)
{
    struct Case {
        const char* name;
        std::function<void()> setup;
        const char* message;
    };
    const Case cases[] = {
        {"data being received", [] { General::AggiornamentoInCorso = true; },
         "Upload is NOT possible during data receiving"},
        {"calibration not valid", [] { FrmAdvanced::instance()->TCaliPress[0]->setText(QStringLiteral("9000")); },
         "PI Calibration P1 AD Conv - OUT OF RANGE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UploadSet::Valido();
        General::AggiornamentoInCorso = false;
        MsgBoxTest::Clear();
        c.setup();
        EXPECT_FALSE(m->UploadParametriHART(true));
        EXPECT_TRUE(Commands().empty());
        EXPECT_EQ(Notice(), QStringLiteral("Upload aborted"));
        ASSERT_EQ(Shown().size(), 1);
        EXPECT_TRUE(Shown().front().contains(QLatin1String(c.message))) << Shown().front().toStdString();
    }
    General::AggiornamentoInCorso = false;
}

TEST_F(UploadHart, AbortDuringTheCurveStopsAndCancels)
{
    QTimer abort;
    QObject::connect(&abort, &QTimer::timeout, [&] {
        if (hart.count(225) >= 3 && FrmWait::instance()->isVisible())
            FrmWait::instance()->CmdAbort->click();
    });
    abort.start(1);
    FrmWait::instance()->show();
    EXPECT_FALSE(m->UploadParametriHART(false));
    abort.stop();
    EXPECT_LT(hart.count(225), 21);
    EXPECT_EQ(Commands().back(), 141);
    EXPECT_EQ(up.hartCommits(), 0);
    EXPECT_EQ(Notice(), QStringLiteral("Upload aborted"));
}

// The line goes under the write-all (a modem pulled out): the upload ends
// with its word once, after the lost port's; the device that went is sent
// no cancel, and no box is shown per command. No port is chosen.
TEST_F(UploadHart, APortLostUnderTheWriteAllEndsItWithItsWordOnce)
{
    int scelte = 0;
    QString offerta;
    UtenteModale utente(Risponde<FrmSelezione>([&](FrmSelezione& d) {
        ++scelte;
        offerta = d.CmbPorta->currentText();
        d.CmbPorta->setCurrentIndex(d.CmbPorta->findText(QStringLiteral("NOPORT")));
        d.CmdConferma->click();
    }));
    bool tagliata = false;
    QTimer taglia;
    QObject::connect(&taglia, &QTimer::timeout, [&] {
        if (!tagliata && hart.count(243) >= 2) {
            tagliata = true;
            sim.stop();
        }
    });
    taglia.start(0); // at every pass of events: a request takes well under a millisecond here
    EXPECT_FALSE(m->UploadParametriHART(false));
    taglia.stop();
    ASSERT_TRUE(tagliata);
    Pump(300);
    EXPECT_EQ(scelte, 1);
    EXPECT_EQ(offerta, QStringLiteral("COM43"));
    // One box: the lost port and what it stopped.
    EXPECT_EQ(Shown(),
              (QStringList{QStringLiteral("Com Port Error\n\nCOM43 maps to no device.\n\nUpload aborted: the port was "
                                          "lost.\nCOM43 was lost during the upload: the device did not get the whole "
                                          "parameter set. The set is still shown: choose Device > Upload again once "
                                          "a device is on the port, with the device Out Of Service.\nThe device "
                                          "that went may still be in its upload mode: once it is back on the port, "
                                          "choose Device > Upload again.\n\nChoose another port, or NOPORT to go "
                                          "on without a device.")}));
    EXPECT_EQ(Notice(), QStringLiteral("Upload aborted"));
    EXPECT_EQ(up.hartCommits(), 0);
    EXPECT_FALSE(m->UploadParameters);
    EXPECT_FALSE(m->RefreshAllParameters);
}

// A parameter file that lacks values, loaded through File > Load and sent
// by both upload entries: each write of the write-all carries all its
// values, so one the file does not fill whole stays back and the device
// keeps what it has; the check lists it, and no write carries a value that
// came from an empty box or a list with nothing chosen.
TEST_F(UploadHart, AFileThatLacksValuesSendsOnlyTheWritesItFillsWhole)
{
    // The device's firmware is the set's: the read-back after each upload
    // keeps the version the file's keys are judged by.
    sim.setWord(118, General::VersioneDSP);
    // The whole set as a HART read-all leaves it: the boxes the valid set
    // leaves empty hold a value, so that the file lacks only what each case
    // takes out (an empty value is no value).
    FrmAdvanced* a = FrmAdvanced::instance();
    for (size_t k = 1; k < 4; ++k)
        UploadSet::Testo(a->TDSPSParam[k], "0");
    // A probe constant the device takes for any probe type (10 to 800 or
    // 100 to 3000).
    UploadSet::Testo(a->TProbeConst, "100");
    UploadSet::Testo(m->TLCDContrast, "0");
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString percorso = dir.filePath(QStringLiteral("set.wxp"));
    ASSERT_TRUE(SalvaParametriWX(percorso));
    QFile f(percorso);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray intero = f.readAll();
    f.close();

    // The first 16 lines, the last cut inside its value as a copy cut short
    // leaves it.
    QByteArray tagliato;
    {
        const QList<QByteArray> righe = intero.split('\n');
        for (int i = 0; i < 15; ++i)
            tagliato += righe.at(i) + '\n';
        ASSERT_TRUE(righe.at(15).startsWith("Kp2P = ")) << righe.at(15).constData();
        tagliato += "Kp2P = 2";
    }
    // A file of a firmware before the pressure-error and signal-fail times.
    QByteArray vecchio = intero;
    for (const char* chiave : {"SignErrTime = ", "PressErrTime = "}) {
        const qsizetype da = vecchio.indexOf(QByteArray("\r\n") + chiave);
        ASSERT_GE(da, 0) << chiave;
        vecchio.remove(da, vecchio.indexOf("\r\n", da + 2) - da);
    }

    // Two lists with nothing chosen, as the writer leaves a list the other
    // link did not read: -1, which is no value either.
    QByteArray liste = intero;
    for (const auto& [chiave, valore] : {std::pair<QByteArray, QByteArray>{"TripOnStatus2 = ", "-1  - ??"},
                                         {"PressEndMode = ", "-1  - Not Def."}}) {
        const qsizetype da = liste.indexOf("\r\n" + chiave);
        ASSERT_GE(da, 0) << chiave.constData();
        liste.replace(da, liste.indexOf("\r\n", da + 2) - da, "\r\n" + chiave + valore);
    }

    std::vector<int> senzaTempi;
    std::vector<int> senzaListe;
    for (int c : SequenzaBase()) {
        if (c != 241 && c != 242)
            senzaTempi.push_back(c);
        if (c != 227 && c != 242)
            senzaListe.push_back(c);
    }
    const std::vector<int> calibrazione = {195, 131, 144, 163, 186, 137, 137, 137};
    auto con = [](std::vector<int> a, const std::vector<int>& b) {
        a.insert(a.end(), b.begin(), b.end());
        a.push_back(142);
        return a;
    };
    const std::vector<int> soloTenuti = {140, 171, 173, 176, 223, 227, 142};

    struct Caso {
        const char* nome;
        QByteArray file;
        bool completo;
        std::vector<int> inviati;
        QStringList allaCarica;  // the words of the load, in part
        QStringList nelControllo; // lines of the check
    };
    const QString tronco = QStringLiteral("The file's last line has no line end, so the file may be cut off; that "
                                          "line was not taken: \"Kp2P = 2\"");
    const Caso casi[] = {
        {"cut", tagliato, false, soloTenuti, {QStringLiteral("The file holds no value for "), tronco},
         {QStringLiteral("Kp Stem Out not in the file: the device keeps its own value"),
          QStringLiteral("Digital Output 1 not in the file: the device keeps its own value"),
          QStringLiteral("Signal Fail (mode, ack, limits, position, time), not all in the file: Not Uploaded Using "
                         "Hart")}},
        {"cut, with calibration", tagliato, true, soloTenuti, {tronco},
         {QStringLiteral("Calibration Data, not all in the file (the device keeps its own): Not Uploaded Using Hart")}},
        {"older", vecchio, false, con(senzaTempi, {}),
         {QStringLiteral("The file holds no value for 2 of the ")},
         {QStringLiteral("Pressure Error Time not in the file: the device keeps its own value"),
          QStringLiteral("Pressure Fail (mode, ack, limit, time), not all in the file: Not Uploaded Using Hart")}},
        {"older, with calibration", vecchio, true, con(senzaTempi, calibrazione), {}, {}},
        {"lists at -1", liste, false, con(senzaListe, {}),
         {QStringLiteral("The file holds no value for 2 of the ")},
         {QStringLiteral("Trips On Status not in the file: the device keeps its own value"),
          QStringLiteral("Pressure Error Ack not in the file: the device keeps its own value"),
          QStringLiteral("Trips On Status, not all in the file: Not Uploaded Using Hart"),
          QStringLiteral("Pressure Fail (mode, ack, limit, time), not all in the file: Not Uploaded Using Hart")}},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.nome);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(caso.file);
        f.close();
        MsgBoxTest::Clear();
        {
            UtenteModale utente([&](QWidget* d) {
                if (auto* dialogo = qobject_cast<QFileDialog*>(d))
                    ScriviNomeFile(*dialogo, percorso);
                else
                    ChiudiFinestra(d);
            });
            m->MnuLoad->trigger();
        }
        ASSERT_EQ(General::OrigineDati, 2);
        const QString parole = Shown().join(QLatin1Char('|'));
        for (const QString& a : caso.allaCarica)
            EXPECT_TRUE(parole.contains(a)) << parole.toStdString();

        hart.clearLog();
        MsgBoxTest::Clear();
        MsgBoxTest::QueueAnswer(1); // the check: upload what it may
        MsgBoxTest::QueueAnswer(1); // "Start Upload"
        m->ValutaUpload(caso.completo);
        EXPECT_EQ(Notice(), QStringLiteral("Upload ok"));
        // The device tells its service state before the first write.
        std::vector<int> atteso{201};
        atteso.insert(atteso.end(), caso.inviati.begin(), caso.inviati.end());
        EXPECT_EQ(Commands(), atteso);
        QStringList controllo;
        for (int i = 0; i < FrmVfyUpload::instance()->ListPar->count(); ++i)
            controllo << FrmVfyUpload::instance()->ListPar->item(i)->text();
        for (const QString& r : caso.nelControllo)
            EXPECT_TRUE(controllo.contains(r)) << r.toStdString() << "\n" << controllo.join('\n').toStdString();
        // Nothing the check lists is an error: every missing value is a
        // notice, which lets the upload go on.
        EXPECT_EQ(controllo.size(), UploadVars::NumParNonCaricati) << controllo.join('\n').toStdString();
        FrmVfyUpload::instance()->ListPar->clear();
    }
}

// The table of the high-speed link's upload of a file, over HART: the
// device's set read back, saved, changed, loaded and uploaded with either
// entry. The check lists what the write-all will not write where the device
// holds another value (beside its "Not Uploaded Using Hart" lines), the
// read-back after it compares, and the ending names what the device kept.
TEST_F(UploadHart, TheEndingSaysWhatWasWrittenAndWhatTheDeviceKept)
{
    using UploadCasi::Guasto;
    using UploadCasi::Testo;
    QLocale::setDefault(QLocale::c());
    sim.setWord(118, General::VersioneDSP);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString percorso = dir.filePath(QStringLiteral("set.wxp"));
    UtenteModale utente(
        [&](QWidget* d) {
            if (auto* dialogo = qobject_cast<QFileDialog*>(d))
                ScriviNomeFile(*dialogo, percorso);
            else if (!qobject_cast<FrmWait*>(d) && !qobject_cast<frmOK*>(d))
                ChiudiFinestra(d);
        },
        60000);
    ASSERT_TRUE(m->DownloadParametriHART());

    const QString calibrazione = QStringLiteral(
        "Calibration data not uploaded (only 'Upload Param+CalibData' writes them): the device keeps its own calibration");
    const QString nonScritti =
        QStringLiteral("The upload did not write these values of the file; the device kept its own:\n");
    for (const UploadCasi::Caso& c : UploadCasi::Tabella()) {
        if (c.soloAltaVelocita)
            continue;
        for (bool completo : {false, true}) {
            SCOPED_TRACE(std::string(c.nome) + (completo ? ", with calibration data" : ""));
            // The windows show the device's set, as the last read-back left it.
            ASSERT_TRUE(SalvaParametriWX(percorso));
            QFile f(percorso);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            QByteArray dati = f.readAll();
            f.close();
            std::map<std::string, QString> prima;
            for (const auto& [chiave, valore] : c.modifiche) {
                QByteArray v;
                ASSERT_TRUE(UploadCasi::Sostituisci(dati, chiave, valore, &v)) << chiave;
                prima[chiave] = QString::fromLatin1(v);
            }
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(dati);
            f.close();
            MsgBoxTest::Clear();
            m->MnuLoad->trigger();
            ASSERT_EQ(General::OrigineDati, 2) << Shown().join('|').toStdString();

            hart.clearLog();
            up.clear();
            if (c.guasto == Guasto::ScritturaRifiutata)
                up.refuseHart(233, 7);
            MsgBoxTest::Clear();
            frmOK::instance()->LblStato->clear();
            MsgBoxTest::QueueAnswer(1); // the check: "Upload" or "Upload only valid parameters"
            MsgBoxTest::QueueAnswer(1); // "Start Upload"
            m->ValutaUpload(completo);

            // What the check lists besides what HART never carries.
            QStringList righe;
            for (const QString& r : UploadSet::RigheVerifica())
                if (!r.endsWith(QStringLiteral(" Not Uploaded Using Hart")) &&
                    !r.endsWith(QStringLiteral(" not in the file: the device keeps its own value")))
                    righe << r;
            const QString pulsante = FrmVfyUpload::instance()->CmdUpload1->text();
            const std::vector<int> inviati = Commands();
            auto inviato = [&](int cmd) { return std::find(inviati.begin(), inviati.end(), cmd) != inviati.end(); };
            const QString dettagli = frmOK::instance()->LblDettagli->text();
            const QString tutto = righe.join('\n');
            EXPECT_FALSE(UploadSet::RigheVerifica().join('\n').contains(QStringLiteral("Part Number")));
            EXPECT_FALSE(inviato(229)) << "no upload writes the LCD contrast";
            EXPECT_EQ(inviato(144), completo && c.guasto == Guasto::Nessuno) << "the probe's active limits";

            switch (&c - UploadCasi::Tabella().data()) {
            case 0: // equal
                EXPECT_TRUE(righe.isEmpty()) << tutto.toStdString();
                EXPECT_EQ(Testo(pulsante), Testo(QStringLiteral("Upload")));
                EXPECT_EQ(Testo(Notice()), Testo(QStringLiteral("Upload ok")));
                EXPECT_EQ(Testo(dettagli), Testo(QString()));
                break;
            case 1: // another valve
                if (completo) {
                    EXPECT_TRUE(righe.isEmpty()) << tutto.toStdString();
                    // Read back after the upload: the device holds the file's.
                    EXPECT_EQ(FrmAdvanced::instance()->TActLImInf->text(), QStringLiteral("2100"));
                    EXPECT_EQ(FrmAdvanced::instance()->TStep0->text(), QStringLiteral("3900"));
                    EXPECT_EQ(Testo(dettagli), Testo(QString()));
                } else {
                    EXPECT_EQ(Testo(righe), Testo(QStringList{calibrazione}));
                    EXPECT_FALSE(inviato(186));
                    EXPECT_EQ(Testo(dettagli), Testo(nonScritti + UploadCasi::CalibrazioneTenuta(prima)));
                }
                EXPECT_EQ(Testo(pulsante), Testo(QStringLiteral("Upload")));
                EXPECT_EQ(Testo(Notice()), Testo(QStringLiteral("Upload ok")));
                break;
            case 2: { // probe constant and LCD contrast
                const QString lcd = QStringLiteral("LCD Contrast (no upload writes it): the device keeps %1, the file "
                                                   "holds 12")
                                        .arg(prima["Contrasto"]);
                const QString sonda = QStringLiteral("Probe Const (only 'Upload Param+CalibData' writes it): the "
                                                     "device keeps %1, the file holds 250")
                                          .arg(prima["Probe2mm.TrgP2"]);
                auto riga = [](QString r) { return r.replace(QStringLiteral(" ("), QStringLiteral(" not uploaded (")); };
                // Over HART the calibration data carry the probe constant.
                EXPECT_EQ(Testo(righe), Testo(completo ? QStringList{riga(lcd)} : (QStringList{riga(lcd), riga(sonda)})));
                EXPECT_EQ(Testo(pulsante), Testo(QStringLiteral("Upload")));
                EXPECT_EQ(inviato(131), completo);
                EXPECT_EQ(Testo(Notice()), Testo(QStringLiteral("Upload ok")));
                EXPECT_EQ(Testo(dettagli), Testo(nonScritti + (completo ? lcd : lcd + QLatin1Char('\n') + sonda)));
                break;
            }
            case 3: // a write refused: the write-all stops and cancels
                EXPECT_TRUE(righe.isEmpty()) << tutto.toStdString();
                EXPECT_EQ(Testo(Notice()), Testo(QStringLiteral("Upload aborted")));
                EXPECT_EQ(up.hartCancels(), 1);
                EXPECT_EQ(up.hartCommits(), 0);
                EXPECT_EQ(Testo(dettagli), Testo(QString()));
                break;
            case 4: // step delays incoherent
                EXPECT_EQ(Testo(righe), Testo(QStringList{QStringLiteral("Initial and Final Step Delay not Coherent")}));
                EXPECT_EQ(Testo(pulsante), Testo(QStringLiteral("Upload only valid parameters")));
                EXPECT_FALSE(inviato(203));
                EXPECT_EQ(Testo(Notice()), Testo(QStringLiteral("Upload ok")));
                EXPECT_EQ(Testo(dettagli), Testo(nonScritti + QStringLiteral("Initial Step Delay (not valid, not written): the device "
                                                                "keeps %1, the file holds 30\nFinal Step Delay (not "
                                                                "valid, not written): the device keeps %2, the file "
                                                                "holds 80")
                                                     .arg(prima["SpeedIni"], prima["SpeedMax"])));
                break;
            }
            frmOK::instance()->hide();
            FrmVfyUpload::instance()->ListPar->clear();
            if (c.guasto != Guasto::Nessuno) {
                ASSERT_TRUE(m->DownloadParametriHART()); // the windows show the device's set again
            }
        }
    }
}

} // namespace
