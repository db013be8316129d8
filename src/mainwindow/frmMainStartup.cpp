#include "mainwindow/frmMain.h"
#include "link/StatoDispositivo.h"
#include "mainwindow/ErrModes.h"
#include "advanced/FrmAdvanced.h"
#include "advanced/FrmCaliPress.h"
#include "advanced/FrmDbgFE.h"
#include "advanced/FrmWarMsg.h"
#include "chart/FrmGraf.h"
#include "common/ChangePriority.h"
#include "common/Conversions.h"
#include "common/General.h"
#include "common/DispositivoPerso.h"
#include "common/MainWindowDisplay.h"
#include "common/Messages.h"
#include "common/frmAbout.h"
#include "device/EventTexts.h"
#include "link/ClsIniPar.h"
#include "link/clsComDSP.h"
#include "link/clsDNetCom.h"
#include "link/clsPacket.h"
#include "link/FrmSelezione.h"
#include "link/SystemType.h"
#include "mainwindow/FrmOpzErrMode.h"
#include "mainwindow/FrmWait.h"
#include "mainwindow/Passwords.h"
#include "platform/Settings.h"
#include "platform/diruv400.h"
#include "records/ArchivioEventi.h"
#include "records/FrmDiagno.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QBoxLayout>
#include <QGridLayout>
#include <QLockFile>
#include <QMenuBar>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTime>
#include <cmath>
#include <optional>
#include <utility>
#include <vector>

namespace {

// The program's own version: major, minor and revision ("5.00").
constexpr int kVersioneMaggiore = 5;
constexpr int kVersioneMinore = 0;
constexpr int kVersioneRevisione = 0;

const QString kTitoloStandard = QStringLiteral("Korbane Ylvane");

// What the start-up hid or disabled, so that a reset can undo it.
std::vector<QPointer<QWidget>> g_nascosti;
std::vector<QPointer<QWidget>> g_disabilitati;

void Nascondi(QWidget* w)
{
    if (!w)
        return;
    w->hide();
    g_nascosti.emplace_back(w);
}

void Disabilita(QWidget* w)
{
    if (!w)
        return;
    w->setEnabled(false);
    g_disabilitati.emplace_back(w);
}

// A number rounded to an integer (halves to the even neighbour) when it
// fits the range; nothing when it does not.
std::optional<int32_t> Intero(double v, int32_t min, int32_t max)
{
    const double r = std::nearbyint(v);
    if (!std::isfinite(r) || r < min || r > max)
        return std::nullopt;
    return static_cast<int32_t>(r);
}

void Riempi(QComboBox* box, const QStringList& items, const QString& designText = QString())
{
    if (!box)
        return;
    box->clear();
    box->addItems(items);
    if (!designText.isEmpty())
        box->setPlaceholderText(designText);
    box->setCurrentIndex(-1);
}

void ImpostaColoreLampade()
{
    General::ColoreTripOn = 0x00FF00;
    General::ColoreLampOn = 0xFFFF00;
    General::ColoreLampOff = 0x000000;
    General::ColoreAllarme = 0xFF3232;
}

} // namespace

void frmMain::CreaStartup()
{
    MnuFile = menuBar()->addMenu(QStringLiteral("&File"));
    MnuFile->setObjectName(QStringLiteral("MnuFile"));
    MnuSShotReport = MnuFile->addAction(QStringLiteral("&ScreenShot Report"));
    MnuSShotReport->setObjectName(QStringLiteral("MnuSShotReport"));
    MnuFile->addSeparator();
    MnuExit = MnuFile->addAction(QStringLiteral("&Exit"));
    MnuExit->setObjectName(QStringLiteral("MnuExit"));
    connect(MnuExit, &QAction::triggered, this, &frmMain::Form_Unload);

    MnuDevice = menuBar()->addMenu(QStringLiteral("&Device"));
    MnuDevice->setObjectName(QStringLiteral("MnuDevice"));
    MnuDownload = MnuDevice->addAction(QStringLiteral("D&ownload"));
    MnuDownload->setObjectName(QStringLiteral("MnuDownload"));
    connect(MnuDownload, &QAction::triggered, this, &frmMain::MnuDownload_Click);

    MnuDataRec = menuBar()->addMenu(QStringLiteral("D&ata Recording"));
    MnuDataRec->setObjectName(QStringLiteral("MnuDataRec"));
    MnuStatusRec = MnuDataRec->addAction(QStringLiteral("Stat&us"));
    MnuStatusRec->setObjectName(QStringLiteral("MnuStatusRec"));

    // "Debug" stands on the "Fug. Emission" page, beside the boxes whose
    // service panel it opens; the start-up hides that page for good.
    QWidget* paginaFE = SSTabMain->widget(4);
    CmdShowDbg = new QPushButton(QStringLiteral("Debug"), paginaFE);
    CmdShowDbg->setObjectName(QStringLiteral("CmdShowDbg"));
    CmdShowDbg->hide();
    if (auto* righe = qobject_cast<QBoxLayout*>(paginaFE->layout()))
        righe->addWidget(CmdShowDbg, 0, Qt::AlignTop);

    TimerGraf = new QTimer(this);
    TimerGraf->setInterval(200);
    connect(TimerGraf, &QTimer::timeout, this, &frmMain::TimerGraf_Timer);
    TimerGraf1 = new QTimer(this);
    TimerGraf1->setInterval(50);
    connect(TimerGraf1, &QTimer::timeout, this, &frmMain::TimerGraf1_Timer);
}

void frmMain::RilasciaBloccoCopia()
{
    delete m_bloccoCopia; // unlocks
    m_bloccoCopia = nullptr;
}

QString frmMain::PercorsoBloccoCopia()
{
    QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dir.isEmpty())
        dir = QDir::tempPath();
    return QDir(dir).filePath(QStringLiteral("ylvane.lock"));
}

void frmMain::Form_Load(const QString& commandLine)
{
    BloccaDuranteAvvio(true);
    MnuSShotReport->setVisible(false);

    frmAbout::instance()->txtYVVersion->setText(QStringLiteral("%1.%2%3")
                                                     .arg(kVersioneMaggiore)
                                                     .arg(kVersioneMinore)
                                                     .arg(kVersioneRevisione));

    General::GestioneErrori = true;
    General::FugitiveEmission = 0;
    SSTabMain->setTabVisible(4, false);

    // The log's file ("YV.log" beside the program, or in the per-user data
    // folder when that is not writable) is the log's own choice (FileLog()).
    // "Debug" shows in a development run only, which the developer word
    // below starts: its visibility is set once the word is known.

    InitNomiImmagine();
    DataDef::InitNomiEventi();

    // A copy already running holds the lock for its whole run; a lock left
    // by a copy that is gone is taken over.
    RilasciaBloccoCopia();
    m_bloccoCopia = new QLockFile(PercorsoBloccoCopia());
    m_bloccoCopia->setStaleLockTime(0);
    if (!m_bloccoCopia->tryLock(0)) {
        RilasciaBloccoCopia();
        const int risposta = MsgBoxAPI(QStringLiteral("Ylvane is already running.\n\r"
                                                      "Do you want to continue?"),
                                       kMsgQuestion, kTitoloStandard);
        if (risposta == kAnswerNo) {
            UscitaRichiesta = true;
            return;
        }
    }

    PrimaAttivazione = false;
    General::CrLf = QStringLiteral("\r\n");

    // The developer word grants level 2 without a login, so it is a
    // credential of the installation (a digest beside the passwords), never
    // a per-user setting: a word left there by an earlier version is dropped
    // unread. The whole command line must match, case and all; without a
    // word in the installation nothing does.
    {
        auto impostazioni = AppSettings();
        if (impostazioni->contains(QStringLiteral("Config/DevWord")))
            impostazioni->remove(QStringLiteral("Config/DevWord"));
    }
    AvviaModoSviluppo(commandLine);
    CmdShowDbg->setVisible(InAmbienteSviluppo());

    // Live values not received: nothing shows one, and the lamps look
    // unknown, as after a lost device.
    SvuotaValoriVivi();
    PressLim = General::kNonRicevuto;
    General::TipoAppli = 0;
    General::MCom = -1;
    General::PortCom = -1;
    General::StatoPorta = -1;

    LeggiRigaComando(commandLine);

    // The mode is always read from the command line; without a port the
    // dialog asks for both. A mode given as -1 with a port is refused below.
    if (General::PortCom == -1) {
        SelezioneAbortita = FrmSelezione::ScegliComunicazione();
        if (SelezioneAbortita)
            return;
    }
    General::PortComAvvio = General::PortCom;

    if (General::MCom == -1) {
        MsgBoxAPI(QStringLiteral("WRONG Ylvane communication mode."), kMsgInformation,
                      General::TitoloApplicazione);
        UscitaRichiesta = true;
        return;
    }

    ImpostaColoreLampade();

    const std::optional<float> versioneLib = getYvDLLVersion();
    if (!versioneLib) {
        MsgBoxAPI(QStringLiteral("WRONG Ylvane library version (diruv400.dll)."),
                      kMsgInformation, General::TitoloApplicazione);
        UscitaRichiesta = true;
        return;
    }
    frmAbout::instance()->txtYVlibVersion->setText(QString::number(*versioneLib, 'f', 2));

    RiempiListe();

    FrmAdvanced* adv = FrmAdvanced::instance();
    const double modoHart = ValDouble(
        GetSetting(QStringLiteral("HART"), QStringLiteral("SendReceiveMode"), QStringLiteral("0")));
    const auto indiceHart = Intero(modoHart, 0, adv->CmbHARTMode->count() - 1);
    adv->CmbHARTMode->setCurrentIndex(indiceHart ? *indiceHart : 0);

    if (General::MCom != 0) {
        delete m_Packet;
        m_Packet = new clsPacket;
        // A new packet object knows no device: the long address shown is
        // forgotten with the old one, so that the first request learns the
        // address of the device on this port (command 0) instead of going,
        // unanswered, to a device met before.
        m_Packet->ResetRequestLongAddress();
    } else {
        CreaCodaAltaVelocita();
    }

    // A link set up afresh has opened no port yet and lost none.
    StatoNoto().CollegamentoNuovo();
    InizializzaSeriale();
    // A high-speed port whose set-up failed is left at -1.
    if (General::MCom == 0 && General::PortCom != -1 && General::StatoPorta < 0)
        UscitaRichiesta = true;
    if (UscitaRichiesta)
        return;

    MostraPrimaDeiPassiLunghi();
    IniziaOperazione(0);

    // Whether the device was asked its type and did not tell it: its
    // service state is then asked by the live refresh, not here again.
    bool tipoNonDetto = false;
    if (General::TipoAppli == 1 || General::TipoAppli == 2) {
        ImpostaTipoSistema(General::TipoAppli);
    } else {
        AutoIdentificaSistema();
        tipoNonDetto = General::TipoAppliDSP == 0;
    }

    if (General::TipoAppli != 1 && General::TipoAppli != 2) {
        MsgBoxAPI(QStringLiteral("WRONG Ylvane application type."), kMsgInformation,
                      General::TitoloApplicazione);
        UscitaRichiesta = true;
        return;
    }

    General::OrigineDati = 1;
    ShowStatus();
    InitPassword();
    General::PasswordDispositivoTxt = QStringLiteral("        ");
    TitoloForm();
    // The device on the port may be in service: whatever the level, nothing
    // is changed, calibrated or uploaded until it has told its state. With
    // no port there is no state either: nothing can move, and the line says
    // the state is unknown, as after a lost port.
    StatoNoto().Avvio();
    BloccaAttivaControlli(0, 0);
    General::AggiornamentoInCorso = false;
    General::TempoUltimaRicezione = QTime::currentTime().msecsSinceStartOfDay() / 1000;
    ArchivioEventi::AzzeraEventi();
    ResetErrModes();
    AggiornaErrModes();
    frmAbout::instance()->THARTRevision->show();

    ImpostaModoComunicazione();

    // Over HART its service state comes with its identification (the
    // high-speed link's start-up read asks it); a device that does not tell
    // it now is asked again at each live refresh until it does.
    if (General::MCom == 1 && PortaAperta() && !tipoNonDetto)
        HARTRunRequest(201);

    if (TmrLampeggio)
        TmrLampeggio->start();
    SetPriorityRealTime(); // best effort: the program runs on at the priority it has

    ImpostaTipoApplicazione();

    TitoloForm();
    PrimaAttivazione = true;
    m_avviato = true;
    // Start-up done: from here the locking of the controls decides.
    BloccaDuranteAvvio(false);
}

bool frmMain::AvviaModoSviluppo(const QString& commandLine)
{
    if (!Passwords::EParolaSviluppo(commandLine))
        return false;
    General::ModoDebug = true;
    SetPasswordLevel(2);
    return true;
}

void frmMain::LeggiRigaComando(const QString& commandLine)
{
    // Fields at runs of blanks: an empty line is one empty field, a leading
    // blank an empty first field. A number too large for its field counts
    // as missing; a mode other than -1, 0 and 1 is refused like -1.
    const QStringList campi = commandLine.split(QRegularExpression(QStringLiteral(" +")));
    if (campi.size() >= 1) {
        const auto modo = Intero(ValDouble(campi.at(0)), INT16_MIN, INT16_MAX);
        if (modo && *modo >= -1 && *modo <= 1)
            General::MCom = static_cast<int16_t>(*modo);
    }
    if (campi.size() >= 2) {
        const auto porta = Intero(ValDouble(campi.at(1)), INT16_MIN, INT16_MAX);
        if (porta)
            General::PortCom = static_cast<int16_t>(*porta);
    }
    if (campi.size() >= 3) {
        const auto tipo = Intero(ValDouble(campi.at(2)), INT16_MIN, INT16_MAX);
        if (tipo)
            General::TipoAppli = static_cast<int16_t>(*tipo);
    }
}

void frmMain::RiempiListe()
{
    // Filling must not reach the change handlers as a user's choice.
    const bool filling = General::AggiornamentoInCorso;
    General::AggiornamentoInCorso = true;

    const QString notDef = QStringLiteral("Not Def.");
    FrmAdvanced* adv = FrmAdvanced::instance();
    Riempi(adv->CmbCamMode, {QStringLiteral("Normal"), QStringLiteral("Inverted")});
    for (int n = 1; n <= 4; ++n)
        Riempi(CmbTripOnStatus[n], {QStringLiteral("nE"), QStringLiteral("E")}, QStringLiteral("??"));
    Riempi(CmbStatoServ,
           {QStringLiteral("Out Of Service"), QStringLiteral("In Service"), QStringLiteral("Manual")},
           QStringLiteral("- Unknown -"));
    Riempi(CmbSistemaMisura, {QStringLiteral("Metric"), QStringLiteral("Imperial")}, notDef);
    Riempi(CmbLanguage,
           {QStringLiteral("ITA"), QStringLiteral("ENG"), QStringLiteral("FRA"), QStringLiteral("DEU"),
            QStringLiteral("ESP")},
           notDef);
    for (QComboBox* box : CmbOpzLim)
        Riempi(box,
               {QStringLiteral("Off"), QStringLiteral("Limit"), QStringLiteral("Cut Off"),
                QStringLiteral("Soft Cut Off")},
               notDef);
    Riempi(CmbInput, {QStringLiteral("Linear"), QStringLiteral("Customer")}, notDef);
    const QStringList fine = {QStringLiteral("Auto"), QStringLiteral("Wait Ack"),
                              QStringLiteral("Wait No Err")};
    for (int n = 1; n <= 4; ++n)
        Riempi(CmbTripEndMode[n], fine, notDef);
    for (QComboBox* box : {CmbSignErrEndMode, CmbPowerErrEndMode, CmbPressErrEndMode, CmbProbeErrEndMode})
        Riempi(box, fine, notDef);
    Riempi(FrmDbgFE::instance()->CmbFEEndErrMode, fine);
    adv->FillProbeType(false);
    Riempi(adv->CmbPropValveType,
           {QStringLiteral("12V 2.2A"), QStringLiteral("12V 2.6A"), QStringLiteral("18V 1.3A")});
    Riempi(adv->CmbCalibType, {QStringLiteral("Autosearch")});
    Riempi(adv->CmbOnMode,
           {QStringLiteral("Out Of Service"), QStringLiteral("In Service"), QStringLiteral("No Change")});
    for (QComboBox* box : CmbOpzAnalogOut)
        Riempi(box,
               {QStringLiteral("Off"), QStringLiteral("ReqPos"), QStringLiteral("ActPos"),
                QStringLiteral("Input"), QStringLiteral("Out1 (PA)"), QStringLiteral("Out2 (PB)"),
                QStringLiteral("Pressure Delta"), QStringLiteral("Temp TE"),
                QStringLiteral("Supply (PI)"), QStringLiteral("Power VI"),
                QStringLiteral("User ActPos"), QStringLiteral("Wave")},
               notDef);
    for (QComboBox* box : {Cmb0CtrlSignal, Cmb0Position})
        Riempi(box, {QStringLiteral("Stem In "), QStringLiteral("Stem Out")}, notDef);
    Riempi(adv->CmbHARTMode,
           {QStringLiteral("Time Management"), QStringLiteral("Time Management (Performance)")});

    General::AggiornamentoInCorso = filling;
}

void frmMain::ImpostaModoComunicazione()
{
    FrmAdvanced* adv = FrmAdvanced::instance();
    if (General::MCom == 1) {
        FrmHART->show();
        CmdRefresh2->show();
        if (TmrRefHart)
            TmrRefHart->start();
        for (QWidget* w : std::initializer_list<QWidget*>{LbTripErr, LbTripHw, FrameSD, CckTuningMONO,
                                                          FrameProbeFail})
            Nascondi(w);
        for (int n = 1; n <= 4; ++n) {
            Nascondi(ShTripSt[n]);
            Nascondi(ShTripHwSt[n]);
        }
        for (int i = 0; i <= 2; ++i) {
            Nascondi(ShEvState[i]);
            Nascondi(ShDigOut[i]);
        }
        for (int i : {1, 2, 4, 5, 6, 8})
            Disabilita(ChkStato[i]);
        MnuDataRec->menuAction()->setVisible(false);
        MnuDataRec->menuAction()->setEnabled(false);
        if (TimeTMOutComm)
            TimeTMOutComm->setInterval(4000);
        const bool filling = General::AggiornamentoInCorso;
        General::AggiornamentoInCorso = true;
        Riempi(CmbDynVar[0], {QStringLiteral("REQPOS")});
        Disabilita(CmbDynVar[0]);
        for (int i = 1; i <= 3; ++i)
            Riempi(CmbDynVar[i],
                   {QStringLiteral("REQPOS"), QStringLiteral("ACTPOS"), QStringLiteral("INPUT"),
                    QStringLiteral("SUPPLY"), QStringLiteral("OUT1"), QStringLiteral("OUT2"),
                    QStringLiteral("TE"), QStringLiteral("VI")});
        General::AggiornamentoInCorso = filling;

        for (QWidget* w : std::initializer_list<QWidget*>{
                 adv->FrameSD, adv->TTripDelay, adv->LbTripDelay, adv->LbUmTripDelay,
                 adv->FrameUsrPos, adv->CmdGenCmd, adv->FrmCtrlMan, adv->FrmCtrlManEV,
                 adv->FrameProbeValues, adv->Frame420Out, adv->FrameFeedback, adv->TCalibStatus,
                 adv->TSPIFailCnt, adv->TConvmA, adv->LbSPIFailCnt, adv->LbCalStatus,
                 adv->LbADConverter, adv->FrameFullSpeed, adv->FrameCutOff, adv->LbOnMode,
                 adv->CmbOnMode})
            Nascondi(w);
        for (int i = 0; i <= 2; ++i) {
            Nascondi(adv->LTConv[i]);
            Nascondi(adv->TConv[i]);
        }
        adv->SSTab1->setTabVisible(7, false);
        Disabilita(adv->TPosIndexOri);
        if (adv->TmrAdvancedRefresh)
            adv->TmrAdvancedRefresh->stop();

        FrmCaliPress* cali = FrmCaliPress::instance();
        for (QWidget* w : std::initializer_list<QWidget*>{cali->CmdCalibAuto, cali->LbAdConv,
                                                          cali->TConv, cali->CmdReset})
            Nascondi(w);
    } else {
        SSTabMain->setTabVisible(2, false);
        AvviaLetturaIniziale();
        if (TimerSlowRef)
            TimerSlowRef->start();
        if (TimeTMOutComm)
            TimeTMOutComm->setInterval(1000);
        Nascondi(frmAbout::instance()->TDeviceRevision);
        Nascondi(frmAbout::instance()->LbDeviceRevision);
    }
}

void frmMain::ImpostaTipoApplicazione()
{
    FrmAdvanced* adv = FrmAdvanced::instance();
    const bool idraulico = General::TipoAppli == 2;
    const bool hart = General::MCom == 1;

    General::FattorePressione = idraulico ? 10 : 100;
    if (idraulico && adv->CmbCalibType->findText(QStringLiteral("Manual")) < 0)
        adv->CmbCalibType->addItem(QStringLiteral("Manual"));
    const QString scala = idraulico ? QStringLiteral("bar x 10") : QStringLiteral("bar x 100");
    adv->LCaliPress5->setText(scala);
    adv->LCaliPress10->setText(scala);
    adv->LCaliPress15->setText(scala);
    adv->LbEncoder->setText(idraulico ? QStringLiteral("SOV Pwm") : QStringLiteral("Encoder"));
    adv->LbStepMotor->setText(idraulico ? QStringLiteral("SOV Perc.") : QStringLiteral("Step Motor"));

    const bool passi = !idraulico && !hart;
    for (QWidget* w : std::initializer_list<QWidget*>{adv->TErrStep, adv->TLastStepErr,
                                                      adv->LbErrStep, adv->LbLastStepErr}) {
        if (passi) {
            w->setEnabled(true);
            w->show();
        } else {
            Disabilita(w);
            Nascondi(w);
        }
    }

    ChkStato[4]->setText(idraulico ? QStringLiteral("Test P.EV OK") : QStringLiteral("0-Sp. OK"));
    ChkStato[5]->setText(idraulico ? QStringLiteral("Testing P.EV") : QStringLiteral("0-Sp. in prog."));
    ChkStato[6]->setText(idraulico ? QStringLiteral("Start Test P.EV") : QStringLiteral("Start 0-Sp."));
    FrmOpzErrMode::instance()->OpzErrMode[1]->setText(idraulico ? QStringLiteral("Modulation Valve")
                                                                : QStringLiteral("Spool"));

    FrmDiagno* diagno = FrmDiagno::instance();
    diagno->LbAll[32]->setText(idraulico ? QStringLiteral(" Wrong P.EV") : QStringLiteral(" 0-Spool Error"));
    diagno->LbAll[33]->setText(idraulico ? QStringLiteral(" P.EV Not Conn.")
                                         : QStringLiteral(" 0-Spool Search"));
    if (idraulico) {
        for (int r = 34; r <= 39; ++r) {
            Nascondi(diagno->LbAll[r]);
            Nascondi(diagno->txtAllCnt[r]);
            Nascondi(diagno->txtAllDt[r]);
        }
        Nascondi(adv->FrameMechPar);
    }
    adv->SSTab1->setTabVisible(idraulico ? 1 : 2, false);

    if (hart) {
        if (idraulico) {
            Nascondi(adv->FrmCtrlMan);
        } else {
            FrmGraf* graf = FrmGraf::instance();
            Nascondi(graf->CmdPassi[0]);
            Nascondi(graf->CmdPassi[1]);
            Nascondi(graf->TPassi);
            for (QWidget* w : std::initializer_list<QWidget*>{adv->LbSpoolRange, adv->TxtSpoolRange,
                                                              adv->LbMinSpolaMis, adv->txtMinSpolaMis,
                                                              adv->LbMaxSpolaMis, adv->txtMaxSpolaMis})
                Nascondi(w);
        }
    }
}

void frmMain::Form_Activate()
{
    if (UscitaRichiesta) {
        Form_Unload();
        return;
    }
    if (SelezioneAbortita) {
        ChiudiSeriale();
        TerminaProgramma(0);
        return;
    }
    if (PrimaAttivazione) {
        PrimaAttivazione = false;
        AvviaSlowGraph();
        if (General::MCom == 0 && General::StatoPorta != -1)
            AvviaDownloadParametri();
        GraficoSlowRefreshView();
    }
}

void frmMain::Form_Unload()
{
    ChiudiSeriale();
    if (General::MCom == 1) {
        delete m_Packet;
        m_Packet = nullptr;
        SetPriorityNormal(); // best effort: a failure changes nothing here
    } else {
        RilasciaLinkAltaVelocita();
    }
    RilasciaBloccoCopia();
    TerminaProgramma(0);
}

void frmMain::TitoloForm()
{
    setWindowTitle(General::TitoloApplicazione + QStringLiteral("  (Pwd Level: ") +
                   QString::number(PasswordLevel()) + QLatin1Char(')'));
}

void frmMain::MnuDownload_Click()
{
    if (PortaPerOperazione(QStringLiteral("Download")) && !RegistrazioneBlocca(Rifiuto::Lettura))
        AvviaDownloadParametri();
}

bool frmMain::PortaPerOperazione(const QString& operazione)
{
    // On the high-speed link a port that is set but not open is met by the
    // first frame ("Com Port Error", with the choice of another port).
    const bool porta = General::MCom == 1 ? General::StatoPorta == 0 : General::PortCom != -1;
    if (porta)
        return !SilenzioBlocca(operazione);
    if (StatoNoto().PortaDaOffrire() != -1) {
        // The port was lost and not replaced ("not now"): it is offered
        // again, first in the list; Cancel leaves things as they are.
        const auto [persa, maiAperta] = StatoNoto().OffriPorta();
        General::PortCom = static_cast<int16_t>(persa);
        const bool scelta = ScegliAltraPorta();
        const bool aperta = scelta && (General::MCom == 0 ? MSComDSP->PortOpen() : General::StatoPorta == 0);
        if (!aperta) {
            if (General::MCom == 1)
                ChiudiSeriale();
            CloseCOM();
            General::PortCom = -1;
            General::StatoPorta = -1;
            StatoNoto().PortaNonScelta(persa, maiAperta);
        } else {
            if (m_ComDSP)
                m_ComDSP->Reset(); // what waited was for no device
            NuovoDispositivoSullaPorta();
        }
        return aperta;
    }
    MsgBoxMessage(operazione + QStringLiteral(" aborted: no port is open.\n") + PercheSenzaPorta(),
                  kMsgExclamation, General::TitoloApplicazione);
    return false;
}

void frmMain::AvviaDownloadParametri()
{
    if (General::PortCom == -1)
        return;
    if (General::MCom == 0 && (!m_IniPar || !m_IniPar->ReadComplete())) {
        DownloadInAttesa = true;
        return;
    }
    General::OrigineDati = 1;
    frmAbout* about = frmAbout::instance();
    about->txtYVVersionFile->hide();
    about->TSwDspFile->hide();
    about->TSwHc12File->hide();

    FrmWait* wait = FrmWait::instance();
    const QRect g = geometry();
    wait->move(g.left() + g.width() / 2 - wait->width() / 2,
               g.top() + g.height() / 2 - wait->height() / 2);
    wait->ProgressBarWait->setValue(0);
    DownloadInAttesa = false;
    // Whatever device is on the port, its set is being read now.
    StatoNoto().LetturaChiesta();

    if (General::MCom == 1) {
        if (TmrRefHart)
            TmrRefHart->start();
        wait->lblAttivita->setText(QStringLiteral("Downloading"));
        wait->show();
        QCoreApplication::processEvents();
        DownloadParametriHART();
    } else {
        SendChar(HexWord(50) + QStringLiteral("0"));
        wait->lblAttivita->setText(QStringLiteral("Downloading"));
        wait->exec();
        ControlloVersione();
    }
}

void frmMain::MostraWarning()
{
    if (General::NumWarningDispositivo == 0)
        return;
    FrmWarMsg* w = FrmWarMsg::instance();
    w->NumWarning = General::NumWarningDispositivo;
    // Shown once: a later reply that carries no new number must not bring
    // the same warning back.
    General::NumWarningDispositivo = 0;
    w->exec();
}

void frmMain::TimerGraf_Timer()
{
    if (General::MsgGraficoPronto) {
        AggiornaDaMsgGrafico(General::MsgGrafico);
        General::MsgGraficoPronto = false;
    }
    if (SSTabMain->currentIndex() == 0)
        GraficoSlowDisegnaCurve();
}

void frmMain::TimerGraf1_Timer()
{
    if (PuntoGrafSlowDisponibile) {
        AggiungiPuntoSlow();
        PuntoGrafSlowDisponibile = false;
    }
}

bool frmMain::event(QEvent* e)
{
    const bool r = QMainWindow::event(e);
    if (e->type() == QEvent::WindowActivate)
        Form_Activate();
    return r;
}

void frmMain::closeEvent(QCloseEvent* e)
{
    e->accept();
    Form_Unload();
}

void frmMain::ResetAvvio()
{
    for (const auto& w : g_nascosti)
        if (w)
            w->setVisible(true);
    for (const auto& w : g_disabilitati)
        if (w)
            w->setEnabled(true);
    g_nascosti.clear();
    g_disabilitati.clear();
    for (int i = 0; i < SSTabMain->count(); ++i)
        SSTabMain->setTabVisible(i, true);
    QTabWidget* tabs = FrmAdvanced::instance()->SSTab1;
    for (int i = 0; i < tabs->count(); ++i)
        tabs->setTabVisible(i, true);
    MnuSShotReport->setVisible(true);
    MnuDataRec->menuAction()->setVisible(true);
    MnuDataRec->menuAction()->setEnabled(true);
    for (QTimer* t : {TimerGraf, TimerGraf1, TmrRefHart, TimerSlowRef, TimerComDSP, TimerUpload,
                      TmrLampeggio})
        if (t)
            t->stop();
    FrmWait::instance()->hide();
    BloccaDuranteAvvio(false);

    UscitaRichiesta = PrimaAttivazione = SelezioneAbortita = false;
    RilasciaBloccoCopia();
    DownloadInAttesa = false;
    RefreshAllParameters = SendingTable = DownloadDiagno = DownloadCaliPress = false;
    UploadParameters = GrafInCorso = SendingParameters = DownloadEventLog = false;
    AdvancedRefresh = RecordingData = CommandAborted = false;
    PuntoGrafSlowDisponibile = false;
    m_avviato = false;
    m_ultimaPortaPersa = -1;
    DimenticaSilenzio();
    DispositivoPerso::Reset();
    // The trips the former device reported are not the next one's.
    StatoTripHw = StatoTripErr = 0;
    ActUsrPosition = PressI = PressA = PressB = PressLim = General::kNonRicevuto;
    ArchivioEventi::Reset();
    StatoControlli = LivelloControlli = -1;
    SetPasswordLevel(0);
    setWindowTitle(QStringLiteral("Ylvane"));
    General::Reset();
    General::ResetAvvio();
    diruv400::SetAvailableForTest(true);
}
