#include "mainwindow/frmMain.h"
#include "advanced/FrmAdvanced.h"
#include "chart/FrmCfgRec.h"
#include "chart/FrmGraf.h"
#include "common/Conversions.h"
#include "common/General.h"
#include "common/Messages.h"
#include "device/HSReply.h"
#include "device/UploadVars.h"
#include "link/ClsIniPar.h"
#include "link/ClsSlowRef.h"
#include "link/FrmDbgCom.h"
#include "link/SerialWrapper.h"
#include "link/clsPacket.h"
#include "link/clsComDSP.h"
#include "link/clsDNetCom.h"
#include "link/StatoDispositivo.h"
#include "platform/ShapeLamp.h"

#include <QStatusBar>

namespace {

constexpr int kTickMs = 10;
// The sender's pace while the device is silent: it is only asked, once a
// second, whether it is back, and that request's time (a second) is watched
// at this pace.
constexpr int kTickMutoMs = 100;
constexpr int kSlowRefMs = 100;
constexpr int kUploadMs = 300;
constexpr int kLinkAliveMs = 1000;
constexpr int kLampLitMs = 400;
constexpr int kLampDarkMs = 500;
// How long a device met after a loss has to tell its type before it is
// asked again.
constexpr int kRichiestaTipoMs = 2000;

const QColor kLampYellow(255, 255, 0);
const QColor kLampRed(255, 0, 0);
const QColor kLampBlack(0, 0, 0);

QTimer* NuovoTimer(frmMain* owner, int ms, void (frmMain::*tick)())
{
    auto* t = new QTimer(owner);
    t->setInterval(ms);
    // The link's 10 ms ticks set its pace: a coarse timer would let each
    // one slip by up to a twentieth.
    t->setTimerType(Qt::PreciseTimer);
    QObject::connect(t, &QTimer::timeout, owner, tick);
    return t;
}

} // namespace

void frmMain::CreaLink()
{
    MSComDSP = new clsDNetCom(this, this);

    MSComTmr = NuovoTimer(this, kTickMs, &frmMain::MSComTmr_Timer);
    TimerComDSP = NuovoTimer(this, kTickMs, &frmMain::TimerComDSP_Timer);
    TimeTMOutComm = NuovoTimer(this, kLinkAliveMs, &frmMain::TimeTMOutComm_Timer);
    TmrLampeggio = NuovoTimer(this, kLampLitMs, &frmMain::TmrLampeggio_Timer);
    TimerUpload = NuovoTimer(this, kUploadMs, &frmMain::TimerUpload_Timer);
    TimerSlowRef = NuovoTimer(this, kSlowRefMs, &frmMain::TimerSlowRef_Timer);

    CreaSilenzio();

    Shape1 = new ShapeLamp(this);
    Shape1->setObjectName(QStringLiteral("Shape1"));
    Shape1->setFillColor(kLampBlack);
    statusBar()->addPermanentWidget(Shape1);

    // The receiver's timer entry runs while the port is open (see
    // PortaAltaVelocitaAperta): without one its passes would do nothing but
    // wake the program a hundred times a second.
}

void frmMain::PortaAltaVelocitaAperta()
{
    if (MSComDSP->PortOpen() && !MSComTmr->isActive()) {
        MSComTmr->setInterval(kTickMs);
        MSComTmr->start();
    }
}

// ---------------------------------------------------------------------------
// Set-up and release of the high-speed link
// ---------------------------------------------------------------------------

void frmMain::CreaCodaAltaVelocita()
{
    if (!m_ComDSP)
        m_ComDSP = new clsComDSP(this, this);
}

void frmMain::AvviaLetturaIniziale()
{
    if (!m_IniPar)
        m_IniPar = new ClsIniPar(this);
    if (!m_SlowRef)
        m_SlowRef = new ClsSlowRef(this);
    TimerSlowRef->start();
    TimeTMOutComm->setInterval(kLinkAliveMs);
}

void frmMain::RilasciaLinkAltaVelocita()
{
    for (QTimer* t : {TimerComDSP, TimerSlowRef, TimerUpload, TimeTMOutComm, TmrLampeggio})
        t->stop();
    ChiudiSeriale();
    CloseCOM();
    delete m_SlowRef;
    m_SlowRef = nullptr;
    delete m_IniPar;
    m_IniPar = nullptr;
    delete m_ComDSP;
    m_ComDSP = nullptr;
    MSComDSP->GetInput();
    BufferIn.clear();
    General::BufferRx.clear();
    StatoRicezione = 10;
    CrcRx = 0;
    CicloInCorso = SaltaCiclo = false;
    comEnabled = false;
    StatoNoto().CollegamentoNuovo();
    DimenticaSilenzio();
    LetturaRichiesta = m_risposta50Scartata = false;
    ContatoriRichiesti = EventiRichiesti = false;
    DownloadInAttesa = false;
    LampVal = 0;
    TmrLampeggio->setInterval(kLampLitMs);
    Shape1->setFillColor(kLampBlack);
    MSComTmr->stop();
}

// ---------------------------------------------------------------------------
// Port routines
// ---------------------------------------------------------------------------

void frmMain::InitializeCOM()
{
    if (General::PortCom == -1)
        return;
    try {
        General::StatoPorta = 0;
        if (MSComDSP->PortOpen())
            MSComDSP->setPortOpen(false);
        MSComDSP->CommPort = General::PortCom;
        MSComDSP->Settings = QStringLiteral("38400,n,8,1");
        MSComDSP->Handshaking = 0;
        MSComDSP->InputMode = 0;
        MSComDSP->InputLen = 0;
        MSComDSP->RThreshold = 10;
        MSComDSP->SThreshold = 0;
        MSComDSP->OutBufferSize = 0;
        MSComDSP->InBufferSize = 8192;
        // A port the library refuses is no failure here: the first frame
        // due meets VerificaComPortOK.
        MSComDSP->setPortOpen(true);
        if (MSComDSP->PortOpen())
            StatoNoto().PortaAperta();
        PortaAltaVelocitaAperta();
    } catch (const std::exception& e) {
        if (General::PortCom <= 16)
            AggiornaLog(QStringLiteral("Error in Sub 'InitializeCOM'\n") +
                            QString::fromLocal8Bit(e.what()),
                        true);
        else
            AggiornaLog(QStringLiteral("Error Cannot open port with number > 16"), true);
        General::StatoPorta = -1;
    }
}

void frmMain::InizializzaSeriale()
{
    if (General::PortCom == -1)
        return;
    if (General::MCom == 0) {
        InitializeCOM();
        StatoRicezione = 10;
    } else if (General::MCom == 1) {
        General::StatoPorta = -1;
        General::StatoPorta = static_cast<int16_t>(SerialWrapper::ApriPortaHart(General::PortCom));
        SerialWrapper::PortaHartFallita = General::StatoPorta != 0;
        if (m_Packet)
            m_Packet->SetPortHandle(General::StatoPorta);
        if (General::StatoPorta == 0)
            StatoNoto().PortaAperta();
        if (SerialWrapper::PortaHartFallita) {
            const int morta = General::PortCom;
            SerialWrapper::ChiudiPorta();
            // Said once, with the port and its device; then the engineer
            // may pick another port. Without one the program runs on with
            // no device and asks it nothing.
            MsgBoxAPI(QStringLiteral("Error on port characteristics setting (%1)\n\n%2.")
                          .arg(morta)
                          .arg(SerialWrapper::PortaNonAperta(morta)),
                      kMsgCritical, General::TitoloApplicazione);
            const int scelte = m_scelteDiPorta;
            ScegliAltraPorta();
            // NOPORT chosen for it: as on the high-speed link, the port that
            // could not be opened is offered again by whatever needs a port
            // (a device may be plugged in there meanwhile). A port chosen
            // that failed in turn has already been kept as the one to offer.
            if (m_scelteDiPorta != scelte && General::PortCom == -1)
                StatoNoto().PortaNonAperta(morta);
        }
    }
}

void frmMain::ChiudiSeriale()
{
    if (General::StatoPorta < 0)
        return;
    if (General::MCom == 1) {
        SerialWrapper::ChiudiPorta();
        General::StatoPorta = -1;
        if (m_Packet)
            m_Packet->SetPortHandle(-1);
    } else {
        CloseCOM();
    }
}

void frmMain::CloseCOM()
{
    if (MSComDSP->PortOpen())
        MSComDSP->setPortOpen(false);
}

void frmMain::RiapriSeriale()
{
    if (!MSComDSP->PortOpen())
        return;
    MSComDSP->setPortOpen(false);
    MSComDSP->setPortOpen(true);
    PortaAltaVelocitaAperta();
}

void frmMain::ResetSeriale()
{
    ChiudiSeriale();
    if (General::MCom != 1) {
        InizializzaSeriale();
        return;
    }
    // A HART port that no longer opens has gone while in use (a modem pulled
    // out that told no hang-up): it is left closed, for the caller to tell
    // the loss, never met as a start's port that could not be opened.
    General::StatoPorta = static_cast<int16_t>(SerialWrapper::ApriPortaHart(General::PortCom));
    if (General::StatoPorta != 0) {
        SerialWrapper::ChiudiPorta();
        General::StatoPorta = -1;
    }
    if (m_Packet)
        m_Packet->SetPortHandle(General::StatoPorta == 0 ? 0 : -1);
}

bool frmMain::PortaAperta() const
{
    if (General::MCom == 0)
        return MSComDSP->PortOpen();
    if (General::MCom == 1)
        return General::StatoPorta == 0;
    return false;
}

void frmMain::LineaAltaVelocitaCaduta(int apertura)
{
    // Only the line the program holds: a loss already told, or a port
    // opened since, is not this one.
    if (General::MCom != 0 || General::PortCom == -1 || MSComDSP->PortOpen() ||
        MSComDSP->NumeroAperture() != apertura || StatoNoto().PerditaInCorso())
        return;
    AggiornaLog(QStringLiteral("Port lost between requests"), false);
    VerificaComPortOK();
}

bool frmMain::VerificaComPortOK()
{
    if (PortaAperta())
        return true;
    if (StatoNoto().PerditaInCorso())
        return false; // the choice of another port is already open
    return PortaPersa(General::PortCom, !StatoNoto().CollegamentoAvuto());
}

// ---------------------------------------------------------------------------
// Request queue
// ---------------------------------------------------------------------------

void frmMain::SendChar(const QString& text, bool unaVolta)
{
    if (General::OrigineDati == 2)
        return;
    InviaAlDispositivo(text, unaVolta);
}

bool frmMain::DispositivoPresente() const
{
    return General::MCom == 0   ? General::StatoPorta >= 0 && m_ComDSP
           : General::MCom == 1 ? General::StatoPorta == 0 && !SerialWrapper::PortaHartFallita
                                      && !(m_Packet && m_Packet->PortHandle() < 0)
                                : false;
}

bool frmMain::SenzaDispositivo()
{
    if (DispositivoPresente()) {
        if (!DispositivoMuto())
            return false;
        MsgBoxMessage(QStringLiteral("Nothing was sent: %1.\nCheck the device, its power and its cable: once it "
                                     "answers again it is read as a new device.")
                          .arg(TestoSilenzio(false)),
                      kMsgExclamation, General::TitoloApplicazione);
        return true;
    }
    // Asked once by each command the user gives, before its first request:
    // one command is one word, however many requests it would have sent.
    MsgBoxMessage(TestoSenzaDispositivo(), kMsgExclamation, General::TitoloApplicazione);
    return true;
}

bool frmMain::ModificaSenzaDispositivo()
{
    if (General::MCom == 0 && General::OrigineDati == 2)
        return false;
    return SenzaDispositivo();
}

void frmMain::DiciTenutoNelFile()
{
    if (General::MCom != 0 || General::OrigineDati != 2 || !DispositivoPresente())
        return;
    MsgBoxMessage(QStringLiteral("Nothing was sent to the device: a parameter file is shown, and the change is "
                                 "kept in the parameter set shown.\nUpload it (Device > Upload Param) to send "
                                 "it to the device, or read the device back (Device > Download) to change the "
                                 "device's own settings."),
                  kMsgInformation, General::TitoloApplicazione);
}

QString frmMain::TestoSenzaDispositivo() const
{
    return QStringLiteral("Nothing was sent: ") + MotivoSenzaDispositivo();
}

QString frmMain::MotivoSenzaDispositivo() const
{
    const int persa = StatoNoto().PortaDaOffrire();
    const QString come = persa != -1
                             ? QStringLiteral("COM%1 %2. Choose Device > Download to choose a port with a "
                                              "device on it.")
                                   .arg(persa)
                                   .arg(StatoNoto().PortaDaOffrireMaiAperta() ? QStringLiteral("could not be opened")
                                                              : QStringLiteral("was lost"))
                             : PercheSenzaPorta();
    return QStringLiteral("there is no device (no port is open).\n") + come;
}

QString frmMain::PercheSenzaPorta() const
{
    // A port that worked and went since: not the start's fault, and the
    // engineer looks at the cable and the adapter first.
    if (m_ultimaPortaPersa != -1)
        return QStringLiteral("COM%1 was lost. Check the device's cable and its USB adapter, then start the "
                              "program again on the device's port.")
            .arg(m_ultimaPortaPersa);
    const int avvio = General::PortComAvvio != -1 ? General::PortComAvvio : General::PortCom;
    return (avvio == -1 ? QStringLiteral("The program was started without a port (NOPORT).")
                        : QStringLiteral("The program was started on COM%1, which could not be opened.").arg(avvio)) +
           QStringLiteral(" Start it again on the port of the device.");
}

void frmMain::InviaAlDispositivo(const QString& text, bool unaVolta, bool anchePerGrafico)
{
    if (General::StatoPorta < 0)
        return;
    // Nothing is asked of a silent device but whether it is back.
    if (DispositivoMuto() && !m_sondaInCorso)
        return;
    if (GrafInCorso && !anchePerGrafico) {
        bool ok = false;
        const int var = static_cast<int16_t>(text.left(4).toUInt(&ok, 16) & 0xFFFF);
        static const int kDuranteGrafico[] = {220, 225, 228, 229, 299, 151, 152};
        if (!ok || std::find(std::begin(kDuranteGrafico), std::end(kDuranteGrafico), var) ==
                       std::end(kDuranteGrafico))
            return;
    }
    if (General::MCom != 0 || !m_ComDSP)
        return;
    // Another write of a variable whose write was given up: an
    // acknowledgement of the variable that comes now may be its own.
    if (text.size() > 4 && text.at(4) == QLatin1Char('1'))
        m_confermeAbbandonate.erase(static_cast<int32_t>(text.left(4).toUInt(nullptr, 16)));
    m_ComDSP->Nuovo_CmdOUT(text, unaVolta);
    // The read of 50 asks the device for a read-back (its answer starts it).
    if (text == HexWord(50) + QLatin1Char('0')) {
        LetturaRichiesta = true;
        m_risposta50Scartata = false;
    }
    // So do the reads of 2100 and 5000 for the diagnostic window's
    // downloads.
    if (text == HexWord(2100) + QLatin1Char('0'))
        ContatoriRichiesti = true;
    else if (text == HexWord(5000) + QLatin1Char('0'))
        EventiRichiesti = true;
    // Enabling a running timer leaves its period alone.
    if (!StatoNoto().PerditaInCorso() && !TimerComDSP->isActive())
        TimerComDSP->start();
}

namespace {

// Tells the user that the operation `rifiuto` was not done, `perche` (what
// stands in its way) and what to do first (`prima`), all refusals in one
// form: "<why>: <what was not done>\n<what to do> before <the operation>."
void DiciRifiuto(frmMain::Rifiuto rifiuto, const char* perche, const char* prima)
{
    // What was not done, and the operation; in the order of Rifiuto.
    static const char* const kNonFatto[][2] = {
        {"", ""},
        {"nothing was sent to the device.", "changing the device's settings"},
        {"nothing was sent to the device.", "uploading parameters"},
        {"nothing was read from the device.", "reading the device"},
        {"the test was not started.", "starting a test"},
        {"the data recording was not started.", "recording data"},
        {"no file was opened.", "opening a parameter file"},
        {"nothing was read from the device.", "downloading events or counters"},
        {"the graph was not started.", "starting the graph"},
        {"the advanced window was not opened.", "opening the advanced window"},
        {"nothing was sent to the device.", "sending the curve"},
    };
    const auto& voce = kNonFatto[static_cast<int>(rifiuto)];
    MsgBoxMessage(QString::fromLatin1(perche) + QStringLiteral(": ") + QString::fromLatin1(voce[0])
                      + QLatin1Char('\n') + QString::fromLatin1(prima) + QStringLiteral(" before ")
                      + QString::fromLatin1(voce[1]) + QLatin1Char('.'),
                  kMsgExclamation, General::TitoloApplicazione);
}

} // namespace

bool frmMain::RegistrazioneBlocca(Rifiuto rifiuto) const
{
    if (!GrafInCorso || (General::MCom == 0 && !m_ComDSP))
        return false;
    // A change without a port, with a file shown or over HART (where it
    // passes between the recording's reads): its caller has its own
    // handling. A long operation would end the recording's hold on the link
    // whatever the windows show; a parameter file only stops the high-speed
    // stream from being taken in.
    const bool modifica = rifiuto == Rifiuto::Muto || rifiuto == Rifiuto::Modifica;
    if (modifica && (General::MCom != 0 || General::StatoPorta < 0 || General::OrigineDati == 2))
        return false;
    if (rifiuto == Rifiuto::File && General::MCom != 0)
        return false;
    if (rifiuto != Rifiuto::Muto)
        DiciRifiuto(rifiuto, "The trend window is recording", "Stop the graph");
    return true;
}

bool frmMain::FileMostratoBlocca(Rifiuto rifiuto) const
{
    if (General::MCom != 0 || General::OrigineDati != 2)
        return false;
    DiciRifiuto(rifiuto, "A parameter file is shown", "Read the device back (Device > Download)");
    return true;
}

bool frmMain::RegistrazioneDatiBlocca(Rifiuto rifiuto) const
{
    if (FrmCfgRec::instance()->StatoRec != 2)
        return false;
    DiciRifiuto(rifiuto, "Data Recording is in progress", "Stop the data recording (Data Recording > Status)");
    return true;
}

void frmMain::SendNextVar()
{
    if (ProssimaVar > 0)
        SendChar(HexWord(ProssimaVar) + QStringLiteral("0"));
}

void frmMain::TimerComDSP_Timer()
{
    // The timer keeps running through the step (steps cannot overlap: the
    // step lets no events run), so that the 10 ms pace does not stretch by
    // the time each step takes.
    if (General::MCom != 0 || !m_ComDSP) {
        TimerComDSP->stop();
        return;
    }
    // The trend's recording sets its own pace.
    if (!GrafInCorso) {
        const int passo = DispositivoMuto() ? kTickMutoMs : kTickMs;
        if (TimerComDSP->interval() != passo)
            TimerComDSP->setInterval(passo);
    }
    // A reply that came in since the last poll is taken first, so that a
    // request answered within the tick frees the sender for this tick
    // instead of the next one, and so that a late reply that has arrived is
    // known as late before the request its variable held back goes out.
    if (m_ComDSP->VariabileInVolo() != 0 || m_ComDSP->Trattenuta())
        MSComDSP->m_Timer_Timer();
    m_ComDSP->Gestione_CmdOUT();
    // With nothing waiting and nothing in flight there is nothing to send or
    // supervise: the sender sleeps until SendChar queues the next request,
    // instead of waking the program a hundred times a second for nothing.
    if (m_ComDSP->Attese() == 0)
        TimerComDSP->stop();
}

// ---------------------------------------------------------------------------
// Receiver
// ---------------------------------------------------------------------------

void frmMain::SimulateComEvent()
{
    MSComDSP_OnComm();
}

void frmMain::MSComDSP_OnComm()
{
    if (!comEnabled)
        return;
    if (MSComDSP->CommEvent != 2 || CicloInCorso)
        return;
    SaltaCiclo = true;
    CicloInCorso = true;
    Ciclo();
    CicloInCorso = false;
}

void frmMain::MSComTmr_Timer()
{
    // With the port closed nothing can come: the entry sleeps until a port
    // opens again.
    if (!MSComDSP->PortOpen()) {
        MSComTmr->stop();
        return;
    }
    // A tick that runs no pass goes back to the normal pace: no pass comes
    // at once while a pass waits in a modal window.
    if (CicloInCorso && !SaltaCiclo) {
        if (MSComTmr->interval() != kTickMs)
            MSComTmr->setInterval(kTickMs);
        return;
    }
    if (SaltaCiclo) {
        SaltaCiclo = false;
        return;
    }
    CicloInCorso = true;
    MSComTmr->stop();
    Ciclo();
    CicloInCorso = false;
    // A pass hands over one frame. While another complete frame waits, the
    // next pass comes at once instead of a tick later: on a loaded machine
    // the ticks come late, and a receiver paced by them falls ever further
    // behind a sample stream of fifty frames a second, until replies time
    // out (the reopened port loses what it held) and a stopped recording
    // drops the seconds of samples still waiting.
    MSComTmr->start(BufferIn.contains(QLatin1Char('#')) ? 0 : kTickMs);
}

void frmMain::RiceviArrivati()
{
    if (!MSComDSP || !MSComDSP->PortOpen() || CicloInCorso)
        return;
    CicloInCorso = true;
    Ciclo();
    // Bounded by the frames there now: what keeps arriving meanwhile is left
    // to the usual entries.
    for (qsizetype n = BufferIn.count(QLatin1Char('#')); n > 0 && BufferIn.contains(QLatin1Char('#')); --n)
        Ciclo();
    CicloInCorso = false;
}

void frmMain::Ciclo()
{
    BufferIn += MSComDSP->GetInput();
    if (BufferIn.isEmpty())
        return;
    FrmDbgCom::instance()->MostraIngresso(BufferIn);

    QString& rx = General::BufferRx;
    qsizetype i = 0;
    bool completo = false;
    for (; i < BufferIn.size(); ++i) {
        const QChar c = BufferIn.at(i);
        if (c == QLatin1Char('$')) {
            rx = QStringLiteral("$");
            StatoRicezione = 20;
            CrcRx = 0;
        } else if (StatoRicezione == 20 && c != QLatin1Char('#')) {
            rx.append(c);
            CrcRx += c.unicode(); // unsigned: a long frame wraps, it never fails
        } else if (StatoRicezione == 20) {
            completo = true;
            break;
        }
    }
    // The scanned characters leave the input before the frame is handed
    // over, so that nothing the decoder does can make them be scanned again.
    BufferIn.remove(0, completo ? i + 1 : BufferIn.size());
    if (!completo)
        return;

    try {
        StatoRicezione = 30;
        rx.append(QLatin1Char('#'));
        // During an upload each frame is matched to the write it answers;
        // the answer to the awaited write arms the next step.
        const bool inUpload = UploadParameters;
        const QString frame = rx;
        bool integro = false;
        if (rx.size() < 4) {
            AggiornaLog(QStringLiteral("ERROR : CMD ") + rx +
                        QStringLiteral(" FAILED IN INP [ Lenght Not OK ]"));
            if (m_ComDSP)
                m_ComDSP->RispostaDanneggiata();
            SendNextVar();
        } else {
            const qsizetype n = rx.size();
            const uint32_t somma = CrcRx - rx.at(n - 3).unicode() - rx.at(n - 2).unicode();
            if (static_cast<int>(somma & 0xFF) == static_cast<int>(LeggiHex(rx, static_cast<int>(n - 3), 2))) {
                integro = true;
                GestioneCmdIN();
            } else {
                FrmDbgCom::Increment(FrmDbgCom::instance()->TErrCrc);
                if (m_ComDSP)
                    m_ComDSP->RispostaDanneggiata();
                SendNextVar();
            }
        }
        if (inUpload && UploadParameters && RispostaUpload(frame, integro))
            TimerUpload->start();
    } catch (...) {
        // A failure inside the pass drops the frame being assembled.
    }
    StatoRicezione = 10;
}

void frmMain::GestioneCmdIN()
{
    const int32_t numPar = HSReply(General::BufferRx).numPar();
    // A late reply to a request already answered (or given up) was taken
    // once, or not at all: decoded now, it would finish a slot of a chain a
    // second time or stand for the next request of its variable.
    if (!ConsegnaRispostaAllaCoda(numPar))
        return;
    DecodificaRisposta(numPar);
}

bool frmMain::ConsegnaRispostaAllaCoda(int32_t numPar)
{
    const clsComDSP::Esito esito =
        m_ComDSP ? m_ComDSP->Gestione_CmdOUT_su_CmdIN(numPar, General::BufferRx) : clsComDSP::Esito::Estranea;
    const bool tardiva = esito == clsComDSP::Esito::Tardiva;
    // A variable the device has answered a read of: what a quiet poll asks
    // when it must know whether the device is there.
    if (esito == clsComDSP::Esito::Risposta && numPar > 0 && numPar != clsComDSP::kVarFlusso)
        StatoDispositivo::instance().Letta(numPar);
    if (m_SlowRef && numPar >= 0)
        m_SlowRef->Risposta(numPar);
    if (!tardiva) {
        FrmAdvanced::AvvisoDopoConferma(numPar, General::BufferRx);
        ConfermaScrittura(numPar, General::BufferRx);
    } else {
        ConfermaTardiva(numPar, General::BufferRx);
    }
    if (OsservaRisposta)
        OsservaRisposta(numPar, General::BufferRx);
    return !tardiva;
}

// ---------------------------------------------------------------------------
// Link watchdog and lamp
// ---------------------------------------------------------------------------

void frmMain::SetComOK()
{
    TimeTMOutComm->stop();
    TimeTMOutComm->start();
    General::ComunicazioneOK = -1;
    VitaDalDispositivo();
}

void frmMain::TimeTMOutComm_Timer()
{
    General::ComunicazioneOK = 0;
    TimeTMOutComm->stop();
    // The lamp goes red at once; the device is called silent only when the
    // silence lasts (a late reply on a live line is no silence).
    VerificaSilenzio();
}

void frmMain::TmrLampeggio_Timer()
{
    TmrLampeggio->stop();
    LampVal = static_cast<int16_t>(~LampVal);
    TmrLampeggio->setInterval(LampVal == -1 ? kLampLitMs : kLampDarkMs);
    TmrLampeggio->start();
    AggiornaLedComm();
    // The slow refresh stands while a file's set is shown: the device on
    // the port is still asked now and then.
    SondaConFileMostrato();
}

void frmMain::AggiornaLedComm()
{
    QColor colour = kLampBlack;
    if (LampVal != 0)
        colour = General::ComunicazioneOK != 0 ? kLampYellow : kLampRed;
    Shape1->setFillColor(colour);
    if (FrmGraf::instance()->ShLed)
        FrmGraf::instance()->ShLed->setFillColor(colour);
    emit LedCommCambiato(colour);
}

// ---------------------------------------------------------------------------
// Slow refresh and upload pacing
// ---------------------------------------------------------------------------

void frmMain::TimerSlowRef_Timer()
{
    if (!m_IniPar || !m_SlowRef || !m_IniPar->ReadComplete())
        return;
    // A silent device is only asked, quietly, whether it is back.
    if (DispositivoMuto()) {
        SondaSilenzio();
        return;
    }
    // Never while a lost port is told: its box and port choice come first.
    if (StatoNoto().PerditaInCorso())
        return;
    if (DownloadInAttesa) {
        AvviaDownloadParametri();
        return;
    }
    StatoDispositivo& stato = StatoNoto();
    if (stato.TipoDaLeggere() && stato.TipoSenzaRisposta()) {
        // It answers, but not the read of its type: a device that tells no
        // type is taken as the program's, as at the start.
        TipoIdentificato();
        BloccaControlliCorrenti();
    }
    if (stato.TipoDaLeggere() && PortaAperta() && stato.MsDallaRichiestaTipo() >= kRichiestaTipoMs) {
        // The device met after a loss did not tell its type: asked again,
        // as nothing is unlocked before it has.
        stato.TipoChiesto();
        InviaAlDispositivo(HexWord(153) + QLatin1Char('0'));
    }
    // Every operation but the trend's and the recording's reads its own.
    const int op = OperazioneInCorso();
    if ((op != 0 && op != 6 && op != 10) || General::TipoAppli == 0)
        return;
    m_SlowRef->RefreshVar();
}

void frmMain::TimerUpload_Timer()
{
    TimerUpload->stop();
    InviaProssimaVarUpload();
}
