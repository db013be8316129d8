// A hydraulic actuator's parameter set taken the whole way a user takes it:
// read back from the simulated actuator, saved, loaded and uploaded through
// the menus, every dialog answered as a person would. The device's
// calibrated spool range comes back from the file unchanged, and a file
// that does not carry it leaves the device's own value alone.
#include "../link/LinkFixture.h"
#include "ParametriFixture.h"
#include "ModalSupport.h"
#include "SimConfig.h"
#include "advanced/FrmAdvanced.h"
#include "mainwindow/FrmAlertCal.h"
#include "mainwindow/FrmAlertSav.h"
#include "mainwindow/FrmVfyUpload.h"
#include "mainwindow/FrmWait.h"
#include "mainwindow/frmLogin.h"
#include "mainwindow/frmOK.h"
#include "link/ClsIniPar.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QListWidget>
#include <QLocale>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <map>
#include <set>

namespace {

constexpr int kSpoolRange = 1000; // the device's calibrated spool range

// What the verification window showed each time it came up.
struct Verifica {
    QStringList righe;
    QString primoPulsante;
    bool difettiCorreggibili = false; // "Set invalid parameters to default values and retry" enabled
    QString spoolRange;               // the advanced window's box at that moment
};

class FileIdraulico : public LinkTest {
protected:
    FileIdraulico() : LinkTest(2) {}

    void SetUp() override
    {
        QLocale::setDefault(QLocale::c());
        LinkTest::SetUp();
        // Every box and notice is a real window here.
        MsgBoxTest::Enable(false);
        ASSERT_TRUE(dir.isValid());
        LoadConfigVariables(sim);
        sim.setWord(66, 0);   // out of service: the upload may be chosen
        sim.setWord(118, 528);
        sim.setWord(52, kSpoolRange);
        General::FattorePressione = 10; // a hydraulic system's, as the start-up sets it
        General::AggiornamentoInCorso = true;
        w->CmbStatoServ->clear();
        w->CmbStatoServ->addItems({"Out Of Service", "In Service", "Manual"});
        General::AggiornamentoInCorso = false;
        RiempiListeVuote(12); // the start-up's lists: the longest has twelve
        // The uploads' pace is not what these tests check.
        AcceleraUpload();
        frmLogin::instance()->Reset();
        w->AvviaLetturaIniziale();
        ASSERT_TRUE(WaitFor([&] { return w->m_IniPar->ReadComplete(); }, 20000));
        ASSERT_TRUE(WaitFor([&] { return QueueIdle(); }, 10000));
    }

    void TearDown() override
    {
        FrmVfyUpload::instance()->hide();
        FrmWait::instance()->hide();
        frmOK::instance()->hide();
        frmLogin::instance()->Reset();
        MsgBoxTest::Enable();
        LinkTest::TearDown();
    }

    // The user at the dialogs of the menus: Save rather than Download, the
    // file's name typed, the login with the device's password, the upload
    // chosen as the verification window allows (after `correggi`, its
    // "set to defaults" once), the upload confirmed, each notice read and
    // closed. The wait dialog is left to the operation that runs it.
    std::unique_ptr<UtenteModale> Utente(bool correggi = false)
    {
        return std::make_unique<UtenteModale>(
            [this, correggi](QWidget* d) {
                if (auto* scelta = qobject_cast<FrmAlertSav*>(d)) {
                    scelta->CmdSave->click();
                } else if (auto* file = qobject_cast<QFileDialog*>(d)) {
                    ScriviNomeFile(*file, percorso);
                } else if (auto* login = qobject_cast<frmLogin*>(d)) {
                    QTest::keyClicks(login->txtPassword, QStringLiteral("KORBANE1"));
                    login->CmdOK->click();
                } else if (auto* v = qobject_cast<FrmVfyUpload*>(d)) {
                    Verifica visto;
                    for (int i = 0; i < v->ListPar->count(); ++i)
                        visto.righe << v->ListPar->item(i)->text();
                    visto.primoPulsante = v->CmdUpload1->text();
                    visto.difettiCorreggibili = v->CmdUpload2->isEnabled();
                    visto.spoolRange = FrmAdvanced::instance()->TSpoolRangeCali->text();
                    verifiche.push_back(visto);
                    (correggi && visto.difettiCorreggibili ? v->CmdUpload2 : v->CmdUpload1)->click();
                } else if (auto* conferma = qobject_cast<FrmAlertCal*>(d)) {
                    conferma->CmdCalibration->click(); // "Start Upload"
                } else if (auto* ok = qobject_cast<frmOK*>(d)) {
                    avvisi << ok->LblStato->text();
                    dettagli << ok->LblDettagli->text();
                    ok->CmdOK->click();
                } else if (auto* avviso = qobject_cast<QMessageBox*>(d);
                           avviso && (avviso->text().contains(QStringLiteral("TURN OFF/ON")) ||
                                      avviso->text().startsWith(QStringLiteral("The upload went through")))) {
                    // the word after a complete upload, and what an upload
                    // did not write
                    avvisi << avviso->text();
                    avviso->accept();
                } else if (!qobject_cast<FrmWait*>(d)) {
                    auto* box = qobject_cast<QMessageBox*>(d);
                    ADD_FAILURE() << "unexpected window: " << qPrintable(d->windowTitle()) << " "
                                  << qPrintable(box ? box->text() : QString());
                    d->close();
                }
            },
            180000);
    }

    // Download, login, Save and Load through the menus.
    void ScaricaSalvaCarica(const std::function<void(QByteArray&)>& modifica)
    {
        auto utente = Utente();
        w->MnuDownload->trigger();
        ASSERT_EQ(avvisi, QStringList{"Download ok"});
        ASSERT_EQ(FrmAdvanced::instance()->TSpoolRangeCali->text(), QString::number(kSpoolRange));
        ASSERT_TRUE(WaitFor([&] { return General::PasswordDispositivoLetta; }, 10000));
        w->MnuLogin->trigger();
        ASSERT_GT(frmLogin::instance()->PasswordLevel, 0);
        w->MnuSave->trigger();
        QFile f(percorso);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        QByteArray dati = f.readAll();
        f.close();
        ASSERT_TRUE(dati.contains("\r\nSpoolRange = " + QByteArray::number(kSpoolRange) + "\r\nPropValveType = "));
        if (modifica) {
            modifica(dati);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(dati);
            f.close();
        }
        w->MnuLoad->trigger();
        ASSERT_EQ(General::OrigineDati, 2);
        ASSERT_TRUE(w->mnuUpload->isEnabled());
    }

    // Device > Upload (or the entry with the calibration data), to its end:
    // the upload's notice and the read-back after it.
    void Carica(bool correggi, bool completo = false)
    {
        auto utente = Utente(correggi);
        sim.clearLog();
        avvisi.clear();
        dettagli.clear();
        if (completo)
            w->ValutaUpload(true);
        else
            w->mnuUpload->trigger();
        ASSERT_TRUE(WaitFor([&] { return !w->UploadParameters && !avvisi.isEmpty(); }, 120000));
    }

    // The load's word: the informative texts of the message boxes it left
    // open, each box then closed as its OK does.
    static QStringList ParoleDelCaricamento()
    {
        QStringList parole;
        for (QWidget* t : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<QMessageBox*>(t); box && box->isVisible()) {
                parole << box->informativeText();
                box->accept();
            }
        return parole;
    }

    // The variables the last upload wrote.
    std::set<int> Scritti() const
    {
        std::set<int> scritti;
        for (const QByteArray& r : sim.requests())
            if (r.size() > 5 && r.at(4) == '1')
                scritti.insert(r.left(4).toInt(nullptr, 16));
        return scritti;
    }

    // The value of `chiave` in the saved file becomes `valore`; a null
    // `valore` takes the line out.
    static void Sostituisci(QByteArray& dati, const char* chiave, const char* valore)
    {
        const QByteArray k = "\r\n" + QByteArray(chiave) + " = ";
        const qsizetype da = dati.indexOf(k);
        ASSERT_GE(da, 0) << chiave;
        const qsizetype a = dati.indexOf("\r\n", da + 2);
        dati.replace(da, a - da, valore ? k + valore : QByteArray());
    }

    bool SpoolRangeScritto() const
    {
        for (const QByteArray& r : sim.requests())
            if (r.startsWith("00341"))
                return true;
        return false;
    }

    QTemporaryDir dir;
    QString percorso = dir.filePath(QStringLiteral("hydraulic.wxp"));
    QStringList avvisi;
    QStringList dettagli; // what each notice said below its word
    std::vector<Verifica> verifiche;
};

TEST_F(FileIdraulico, ASavedSetIsUploadedWithTheDevicesSpoolRange)
{
    ScaricaSalvaCarica(nullptr);
    if (HasFatalFailure())
        return;
    EXPECT_EQ(FrmAdvanced::instance()->TSpoolRangeCali->text(), QString::number(kSpoolRange));
    Carica(false);
    EXPECT_EQ(avvisi, QStringList{"Upload ok"});
    // Nothing to correct, so no verification window at all.
    for (const Verifica& v : verifiche)
        ADD_FAILURE() << v.righe.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(SpoolRangeScritto());
    EXPECT_EQ(sim.word(52), kSpoolRange);
}

// Values finer than the device stores: after "Upload ok" the boxes show what
// the device holds, as a Download would, not the file's text.
TEST_F(FileIdraulico, AfterTheUploadTheBoxesShowWhatTheDeviceStores)
{
    struct Valore {
        const char* chiave;
        QLineEdit* box;
        QByteArray scritto;
        QString tenuto;
    };
    const Valore valori[] = {
        {"Kp2P", w->TKp2P, "3.14159", QStringLiteral("3.1")},
        {"Kp2N", w->TKp2N, "7.256", QStringLiteral("7.3")},
        {"BandaMorta", w->TBandaMorta, "0.537", QStringLiteral("0.54")},
    };
    ScaricaSalvaCarica([&](QByteArray& dati) {
        for (const Valore& v : valori) {
            const QByteArray chiave = "\r\n" + QByteArray(v.chiave) + " = ";
            const qsizetype da = dati.indexOf(chiave);
            ASSERT_GE(da, 0) << v.chiave;
            dati.replace(da, dati.indexOf("\r\n", da + 2) - da, chiave + v.scritto);
        }
    });
    if (HasFatalFailure())
        return;
    for (const Valore& v : valori)
        ASSERT_EQ(v.box->text(), QString::fromLatin1(v.scritto)) << v.chiave;
    Carica(false);
    EXPECT_EQ(avvisi, QStringList{"Upload ok"});
    EXPECT_EQ(General::OrigineDati, 1);
    for (const Valore& v : valori)
        EXPECT_EQ(v.box->text(), v.tenuto) << v.chiave;
}

TEST_F(FileIdraulico, AFileWithoutTheSpoolRangeLeavesTheDevicesOwn)
{
    // An older file: no spool range, and one value out of range that the
    // user has set to its default.
    ScaricaSalvaCarica([](QByteArray& dati) {
        dati.replace("\r\nSpoolRange = " + QByteArray::number(kSpoolRange) + "\r\n", "\r\n");
        const qsizetype kp = dati.indexOf("\r\nKp2P = ");
        ASSERT_GE(kp, 0);
        dati.replace(kp, dati.indexOf("\r\n", kp + 2) - kp, "\r\nKp2P = 500");
    });
    if (HasFatalFailure())
        return;
    EXPECT_TRUE(FrmAdvanced::instance()->TSpoolRangeCali->text().isEmpty());
    Carica(true);
    EXPECT_EQ(avvisi, QStringList{"Upload ok"});
    const QString nota = QStringLiteral("Calib. Spool Range not in the file: the device keeps its own value");
    ASSERT_EQ(verifiche.size(), 2u);
    EXPECT_EQ(verifiche[0].righe, (QStringList{"Kp Stem Out - OUT OF RANGE", nota}));
    EXPECT_TRUE(verifiche[0].difettiCorreggibili);
    // The defaults went in, but none took the place of the spool range:
    // what is left is the notice, which lets the upload go on.
    EXPECT_EQ(verifiche[1].righe, QStringList{nota});
    EXPECT_EQ(verifiche[1].primoPulsante, QStringLiteral("Upload"));
    EXPECT_FALSE(verifiche[1].difettiCorreggibili);
    EXPECT_TRUE(verifiche[1].spoolRange.isEmpty());
    EXPECT_FALSE(SpoolRangeScritto());
    EXPECT_EQ(sim.word(52), kSpoolRange);
    EXPECT_EQ(sim.word(53), 20); // the default Kp of 2, times 10
}

// A saved file cut after its first 16 lines, the last cut inside its value:
// the load says so, and both upload entries write only what the file held.
// Before, the empty boxes and lists went up as 0 (digital outputs, SOV and
// spool configuration, full speed, cut-off mode, zero bleed).
TEST_F(FileIdraulico, ACutFileUploadsOnlyWhatItHeld)
{
    ScaricaSalvaCarica([](QByteArray& dati) {
        const QList<QByteArray> righe = dati.split('\n');
        QByteArray tagliato;
        for (int i = 0; i < 15; ++i)
            tagliato += righe.at(i) + '\n';
        ASSERT_TRUE(righe.at(15).startsWith("Kp2P = ")) << righe.at(15).constData();
        tagliato += "Kp2P = 2";
        dati = tagliato;
    });
    if (HasFatalFailure())
        return;
    // The load's word, once.
    QStringList parole;
    for (QWidget* t : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(t); box && box->isVisible())
            parole << box->informativeText();
    ASSERT_EQ(parole.size(), 1);
    EXPECT_TRUE(parole[0].contains(QStringLiteral("The file holds no value for "))) << parole[0].toStdString();
    EXPECT_TRUE(parole[0].contains(QStringLiteral("may be cut off; that line was not taken: \"Kp2P = 2\"")))
        << parole[0].toStdString();
    EXPECT_TRUE(w->TKp2P->text().isEmpty());

    // What the file held: the unit system, language, input characteristic,
    // trip on-status word and SOV count, between the two markers.
    const std::set<int> tenuti = {6000, 6001, 97, 96, 104, 142, 111};
    for (bool completo : {false, true}) {
        SCOPED_TRACE(completo ? "Upload Param+CalibData" : "Upload Param");
        verifiche.clear();
        auto utente = Utente();
        sim.clearLog();
        avvisi.clear();
        dettagli.clear();
        if (completo)
            w->ValutaUpload(true);
        else
            w->mnuUpload->trigger();
        ASSERT_TRUE(WaitFor([&] { return !w->UploadParameters && !avvisi.isEmpty(); }, 120000));
        EXPECT_EQ(avvisi.value(0), QStringLiteral("Upload ok"));
        std::set<int> scritti;
        for (const QByteArray& r : sim.requests())
            if (r.size() > 5 && r.at(4) == '1')
                scritti.insert(r.left(4).toInt(nullptr, 16));
        EXPECT_EQ(scritti, tenuti);
        // The check lists every value left out as a notice: nothing to
        // correct, so its first button is "Upload".
        ASSERT_EQ(verifiche.size(), 1u);
        EXPECT_EQ(verifiche[0].primoPulsante, QStringLiteral("Upload"));
        EXPECT_TRUE(verifiche[0].righe.contains(
            QStringLiteral("Digital Output 1 not in the file: the device keeps its own value")));
        EXPECT_TRUE(verifiche[0].righe.contains(
            QStringLiteral("Kp Stem Out not in the file: the device keeps its own value")));
        // The read-back after it brought the device's set in.
        ASSERT_TRUE(WaitFor([&] { return General::OrigineDati == 1; }, 60000));
        // Load the cut file again for the other entry.
        if (!completo) {
            auto carica = Utente();
            w->MnuLoad->trigger();
            ASSERT_EQ(General::OrigineDati, 2);
        }
    }
}

// A file saved over HART leaves the values HART does not read empty
// (a box that holds no number). Loaded on the high-speed link, an empty value
// is no value: counted with what the file lacks, its box empty, listed as
// not in the file, and left out of the upload: the device keeps its own
// (before, User Position Gain 1.00 went up as 0.00).
TEST_F(FileIdraulico, EmptyValuesOfAFileSavedOverHartAreLeftOut)
{
    struct Vuoto {
        const char* chiave;
        int var;
        QLineEdit* box;
        const char* nome; // as the verification window names it
    };
    FrmAdvanced* a = FrmAdvanced::instance();
    const Vuoto vuoti[] = {
        {"UsrPosGain", 192, a->TUsrGain, "User Position Gain"},
        {"UsrPosOfs", 193, a->TUsrOffset, "User Position Offset"},
        {"SDPreTrTime", 187, w->TSDPreTrTime, "SD-Card Pre Trigger Time"},
        {"SDLTime", 186, w->TSDLTime, "SD-Card Log Time"},
        {"TripDelay", 188, a->TTripDelay, "Trips Detection Time"},
    };
    std::map<int, int> prima;
    for (const Vuoto& v : vuoti)
        prima[v.var] = sim.word(v.var);
    ScaricaSalvaCarica([&](QByteArray& dati) {
        for (const Vuoto& v : vuoti) {
            const QByteArray chiave = "\r\n" + QByteArray(v.chiave) + " = ";
            const qsizetype da = dati.indexOf(chiave);
            ASSERT_GE(da, 0) << v.chiave;
            dati.replace(da, dati.indexOf("\r\n", da + 2) - da, chiave);
        }
    });
    if (HasFatalFailure())
        return;
    // The load's word counts them with what the file lacks.
    const QStringList parole = ParoleDelCaricamento();
    ASSERT_EQ(parole.size(), 1);
    EXPECT_TRUE(parole[0].contains(QStringLiteral("The file holds no value for 5 of the "))) << parole[0].toStdString();
    for (const Vuoto& v : vuoti)
        EXPECT_TRUE(v.box->text().isEmpty()) << v.chiave << " " << v.box->text().toStdString();

    Carica(false);
    EXPECT_EQ(avvisi, QStringList{"Upload ok"});
    ASSERT_EQ(verifiche.size(), 1u);
    EXPECT_EQ(verifiche[0].primoPulsante, QStringLiteral("Upload")) << "nothing to correct";
    for (const Vuoto& v : vuoti)
        EXPECT_TRUE(verifiche[0].righe.contains(QString::fromLatin1(v.nome) +
                                                QStringLiteral(" not in the file: the device keeps its own value")))
            << v.nome << ": " << verifiche[0].righe.join(QLatin1Char('|')).toStdString();
    const std::set<int> scritti = Scritti();
    EXPECT_TRUE(scritti.count(53)) << "the rest of the set went up";
    for (const Vuoto& v : vuoti) {
        EXPECT_FALSE(scritti.count(v.var)) << v.chiave << " was sent";
        EXPECT_EQ(sim.word(v.var), prima[v.var]) << v.chiave;
    }
}

// A file saved over HART: the lists HART never reads are written -1 (no
// selection, no mode received), the values it does not read empty, the
// link's own rows left out. Loaded on the high-speed link, a -1 is no value,
// as an empty one is: counted with what the file lacks, listed as not in
// the file, never offered a default, left out of the upload, and the device
// keeps its own. Before, they were listed as NOT VALID, and "Set invalid
// parameters to default values" wrote the defaults over the device's
// probe-fail reaction and "On" status.
TEST_F(FileIdraulico, ListsAFileSavedOverHartDidNotReadAreLeftOut)
{
    // The device's own, none of them what "Set invalid parameters to default
    // values" would put (2, 3 and 1).
    sim.setWord(51, 1);  // "On" status
    sim.setWord(189, 2); // probe-fail mode
    sim.setWord(190, 2); // probe error acknowledgement
    struct Lista {
        const char* chiave;
        const char* scritto; // as the writer writes a list with nothing selected
        int var;
        const char* nome;    // as the verification window names it
    };
    const Lista liste[] = {
        {"OnMode", "-1 ", 51, "'On' Status"},
        {"ProbeErrMode", "-1  - Unknown", 189, "Probe Fail Mode"},
        {"ProbeErrEndMode", "-1  - Not Def.", 190, "Probe Error Ack"},
    };
    const char* const vuoti[] = {"UsrPosGain", "UsrPosOfs", "SDPreTrTime", "SDLTime", "TripDelay"};
    const char* const soloAltaVelocita[] = {"ConvOut1.TrgP1", "ConvOut1.TrgP2", "ConvOut2.TrgP1", "ConvOut2.TrgP2",
                                           "IntegralF", "SDBand", "SDBandCF", "PSensPos", "FrictionErrMode",
                                           "FECTInf", "FECTSup", "EvCfg2", "ZBLTime", "SoftCutOffFactor",
                                           "TNCampFilter"};
    std::map<int, int> prima;
    for (const Lista& l : liste)
        prima[l.var] = sim.word(l.var);
    ScaricaSalvaCarica([&](QByteArray& dati) {
        Sostituisci(dati, "MCom", "1  - Hart");
        for (const Lista& l : liste)
            Sostituisci(dati, l.chiave, l.scritto);
        for (const char* k : vuoti)
            Sostituisci(dati, k, "");
        for (const char* k : soloAltaVelocita)
            Sostituisci(dati, k, nullptr);
        Sostituisci(dati, "Kp2P", "500"); // one value to correct
    });
    if (HasFatalFailure())
        return;
    const QStringList parole = ParoleDelCaricamento();
    ASSERT_EQ(parole.size(), 1);
    const auto senzaValore = std::size(liste) + std::size(vuoti) + std::size(soloAltaVelocita);
    EXPECT_TRUE(parole[0].contains(QStringLiteral("The file holds no value for %1 of the ").arg(senzaValore)))
        << parole[0].toStdString();
    FrmAdvanced* a = FrmAdvanced::instance();
    EXPECT_EQ(a->CmbOnMode->currentIndex(), -1);
    EXPECT_EQ(w->CmbProbeErrEndMode->currentIndex(), -1);

    // The user sets the invalid value to its default, then uploads.
    Carica(true);
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(WaitFor([&] { return !w->RefreshAllParameters && General::OrigineDati == 1; }, 60000));
    EXPECT_EQ(avvisi, QStringList{"Upload ok"});
    ASSERT_EQ(verifiche.size(), 2u);
    for (const Lista& l : liste) {
        const QString nota = QString::fromLatin1(l.nome) + QStringLiteral(" not in the file: the device keeps its own value");
        for (const Verifica& v : verifiche) {
            EXPECT_TRUE(v.righe.contains(nota)) << l.nome << ": " << v.righe.join(QLatin1Char('|')).toStdString();
            for (const QString& r : v.righe)
                EXPECT_FALSE(r.startsWith(QLatin1String(l.nome)) && r != nota) << r.toStdString();
        }
    }
    EXPECT_TRUE(verifiche[0].righe.contains(QStringLiteral("Kp Stem Out - OUT OF RANGE")));
    EXPECT_TRUE(verifiche[0].difettiCorreggibili);
    // After the defaults only notices are left: no default for the lists.
    EXPECT_EQ(verifiche[1].primoPulsante, QStringLiteral("Upload"));
    EXPECT_FALSE(verifiche[1].difettiCorreggibili);

    const std::set<int> scritti = Scritti();
    EXPECT_TRUE(scritti.count(53)) << "the rest of the set went up";
    EXPECT_EQ(sim.word(53), 20); // the default Kp of 2, times 10
    for (const Lista& l : liste) {
        EXPECT_FALSE(scritti.count(l.var)) << l.chiave << " was sent";
        EXPECT_EQ(sim.word(l.var), prima[l.var]) << l.chiave;
    }
    // The read-back after the upload shows the device's own.
    EXPECT_EQ(a->CmbOnMode->currentIndex(), 1);
    EXPECT_EQ(General::ProbeErrMode, 2);
    EXPECT_EQ(w->CmbProbeErrEndMode->currentIndex(), 2);
}

// The probe constant is in none of the upload's writes: a file that changes
// only it is uploaded with either entry, and the device keeps its own value.
// The check says so before, and the end of the upload names it, with both
// values, under "Upload ok": the upload did all it does.
class CostanteSonda : public FileIdraulico {
protected:
    void Carica(bool completo)
    {
        sim.setWord(58, 1500); // the device's probe constant
        sim.setWord(263, 1);   // a known pressure-sensor position: no notice of its own
        ScaricaSalvaCarica([](QByteArray& dati) { Sostituisci(dati, "Probe2mm.TrgP2", "250"); });
        if (HasFatalFailure())
            return;
        FrmAdvanced* a = FrmAdvanced::instance();
        ASSERT_EQ(a->TProbeConst->text(), QStringLiteral("250"));
        FileIdraulico::Carica(false, completo);
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(WaitFor([&] { return !w->RefreshAllParameters && General::OrigineDati == 1; }, 60000));

        ASSERT_EQ(verifiche.size(), 1u);
        EXPECT_EQ(verifiche[0].righe, QStringList{QStringLiteral(
                                          "Probe Const not uploaded (no upload writes it): the device keeps 1500, "
                                          "the file holds 250")});
        EXPECT_EQ(verifiche[0].primoPulsante, QStringLiteral("Upload"));
        EXPECT_FALSE(verifiche[0].difettiCorreggibili);
        // The upload wrote all it writes: "Upload ok", and below it, in the
        // same notice, what the device kept.
        QStringList attese = {QStringLiteral("Upload ok")};
        if (completo)
            attese << QStringLiteral("After 'Upload Param+CalibData' TURN OFF/ON the controller. ");
        EXPECT_EQ(avvisi, attese);
        EXPECT_EQ(dettagli, QStringList{QStringLiteral("The upload did not write these values of the file; the "
                                                       "device kept its own:\nProbe Const (no upload writes it): the "
                                                       "device keeps 1500, the file holds 250")});
        EXPECT_FALSE(Scritti().count(58));
        EXPECT_TRUE(Scritti().count(53)) << "the rest of the set went up";
        EXPECT_EQ(sim.word(58), 1500);
        EXPECT_EQ(a->TProbeConst->text(), QStringLiteral("1500"));
    }
};

TEST_F(CostanteSonda, UploadParamSaysTheProbeConstantItDidNotWrite)
{
    Carica(false);
}

TEST_F(CostanteSonda, UploadParamWithCalibrationDataSaysItToo)
{
    Carica(true);
}

} // namespace
