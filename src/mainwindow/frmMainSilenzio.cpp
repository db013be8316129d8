#include "mainwindow/frmMain.h"
#include "link/ClsSlowRef.h"
#include "common/Conversions.h"
#include "common/DispositivoPerso.h"
#include "common/General.h"
#include "common/Messages.h"
#include "link/clsComDSP.h"
#include "link/SystemType.h"
#include "link/StatoDispositivo.h"
#include "link/TempiLink.h"
#include "link/clsPacket.h"
#include "link/clsDNetCom.h"
#include "mainwindow/FrmWait.h"
#include "advanced/FrmAdvanced.h"
#include "link/SerialWrapper.h"
#include "platform/yvlibNet.h"

#include <QTimer>

#include <algorithm>

#include <utility>

namespace {

// How often the trend's stream is looked at while no character comes.
constexpr int kControlloFlussoMs = 500;
// The poll with a file's set shown asks the live record this time.
bool sondaFileAlterna = false;

} // namespace

void frmMain::CreaSilenzio()
{
    m_timerSilenzio = new QTimer(this);
    m_timerSilenzio->setSingleShot(true);
    connect(m_timerSilenzio, &QTimer::timeout, this, &frmMain::VerificaSilenzio);
}

bool frmMain::DispositivoMuto() const
{
    return StatoNoto().Muto();
}

void frmMain::DimenticaSilenzio()
{
    // A loss while the silence is being told takes its box's place: one box
    // for one event, the latest true.
    if (StatoNoto().BoxSilenzio())
        ChiudiMsgBoxAPI(InizioTestoSilenzio());
    // A new link or start: no device heard, none silent.
    StatoNoto().Reset(General::MCom == 1 ? StatoDispositivo::Collegamento::Hart
                                     : StatoDispositivo::Collegamento::AltaVelocita);
    if (m_timerSilenzio)
        m_timerSilenzio->stop();
}

void frmMain::RichiestaAbbandonata(int32_t var)
{
    if (General::MCom != 0)
        return;
    // A quiet poll of a silent device given up: the next asks another
    // variable.
    if (StatoNoto().Muto()) {
        StatoNoto().Abbandonata(var);
        return;
    }
    if (!SilenzioAmmesso())
        return;
    StatoNoto().Abbandonata(var);
    if (StatoNoto().SilenzioAccertato()) {
        // Told from the event loop, not from inside the sender's step.
        QTimer::singleShot(0, this, &frmMain::VerificaSilenzio);
        return;
    }
    // One variable given up says nothing of the device (its firmware may
    // lack it): another that the device answered before is asked, unless
    // the queue already holds another, so that a silence is found also
    // where only that variable was being asked (a table's writes).
    if (!m_ComDSP || m_ComDSP->AltraVariabileInCoda(var))
        return;
    const int32_t sonda = StatoNoto().VariabileSonda(var);
    if (sonda > 0)
        InviaAlDispositivo(HexWord(sonda) + QLatin1Char('0'), false, true);
}

void frmMain::VitaDalDispositivo()
{
    const bool eraMuto = StatoNoto().Vita();
    if (!eraMuto)
        return;
    if (StatoNoto().BoxSilenzio()) {
        // Its box is still open: the device that answers is met now, the
        // status line and the values follow, and the box, whose event has
        // ended, closes (the log keeps both).
        StatoNoto().BoxSilenzioChiuso();
        RitornoDalSilenzio();
        ChiudiMsgBoxAPI(InizioTestoSilenzio());
        return;
    }
    RitornoDalSilenzio();
}

bool frmMain::SilenzioScaduto() const
{
    // Over HART no time decides: a request whose every attempt met a quiet
    // line does (RunRequest).
    if (General::MCom != 0 || !SilenzioAmmesso())
        return false;
    return StatoNoto().SilenzioAccertato();
}

bool frmMain::SilenzioAmmesso() const
{
    // A device is silent only once it was heard on this port, the program
    // runs, and no loss is being told; whatever is shown, a file's set too.
    return m_avviato && StatoNoto().Sentito() && !StatoNoto().Muto() && !StatoNoto().PerditaInCorso() &&
           !DispositivoPerso::InAnnuncio() && General::PortCom != -1 && PortaAperta();
}

void frmMain::FlussoGrafico(bool inCorso)
{
    if (General::MCom != 0)
        return;
    StatoNoto().Flusso(inCorso);
    if (inCorso && m_timerSilenzio)
        m_timerSilenzio->start(kControlloFlussoMs);
}

void frmMain::VerificaSilenzio()
{
    if (General::MCom != 0 || StatoNoto().Muto())
        return;
    // The stream runs only while the trend acquires, however it ended.
    if (!GrafInCorso)
        StatoNoto().Flusso(false);
    if (StatoNoto().FlussoInCorso() && StatoNoto().RestoFlussoMs() <= 0 && MSComDSP->PortOpen() && !CicloInCorso) {
        // Whatever the port holds is taken in first: a program that was
        // itself late (a busy machine, a long redraw) finds the frames that
        // came meanwhile, and they are no silence.
        MSComDSP->m_Timer_Timer();
    }
    if (SilenzioScaduto()) {
        DispositivoSilenzioso();
        return;
    }
    if (StatoNoto().FlussoInCorso() && m_timerSilenzio)
        m_timerSilenzio->start(static_cast<int>(
            std::clamp<qint64>(StatoNoto().RestoFlussoMs(), kControlloFlussoMs / 5, kControlloFlussoMs)));
}

QString frmMain::InizioTestoSilenzio() const
{
    // What the box says before the time, which a sign of life moves on.
    return QStringLiteral("The device on COM%1 does not answer since ").arg(General::PortCom);
}

QString frmMain::TestoSilenzio(bool maiuscola) const
{
    return QStringLiteral("%1he device on COM%2 does not answer since %3")
        .arg(maiuscola ? QLatin1Char('T') : QLatin1Char('t'))
        .arg(General::PortCom)
        .arg(StatoNoto().UltimaVita().time().toString(QStringLiteral("HH:mm:ss")));
}

void frmMain::DispositivoSilenzioso()
{
    if (StatoNoto().Muto())
        return;
    // Told in its box: a device that answers meanwhile is met again once
    // the box has closed.
    StatoNoto().Silenzio();
    if (m_SlowRef)
        m_SlowRef->Dimentica();
    if (m_timerSilenzio)
        m_timerSilenzio->stop();
    const int porta = General::PortCom;
    General::ComunicazioneOK = 0;
    AggiornaLog(TestoSilenzio(), false);
    const bool hartInCorso = General::MCom == 1 && SequenzaHartInCorso();
    // Before any word, as for a lost port: nothing asked of the device goes
    // on, every operation that ran on it ends with its word, the windows
    // show nothing of it as live and lock as for an unknown state.
    TimerComDSP->stop();
    SvuotaCoda();
    const QStringList fermati = DispositivoPerso::Annuncia(porta, DispositivoPerso::Causa::Silenzio);
    SvuotaCoda();
    FrmWait::instance()->hide();
    ChiudiAttesaMessaggio();
    DispositivoIgnoto();
    if (hartInCorso && !SequenzaHartInCorso())
        ++m_perditeHart;
    QString testo = TestoSilenzio() + QLatin1Char('.');
    for (const QString& f : fermati)
        testo += QStringLiteral("\n\n") + f;
    testo += General::MCom == 0 && General::OrigineDati != 2
                 ? QStringLiteral("\n\nThe port stays open and the device is asked again now and then: when it "
                                  "answers, it is read as at the start (its type, its service state, its "
                                  "parameters). Check the device, its power and its cable.")
                 : QStringLiteral("\n\nThe port stays open and the device is asked again now and then: when it "
                                  "answers, it is read as a new device (its type, its service state). Check the "
                                  "device, its power and its cable.");
    const int generazione = StatoNoto().Generazione();
    const int silenzio = ++m_silenziDetti;
    // The box says the device is asked again now and then: so it is while
    // the box is open, quietly (the slow refresh's tick on the high-speed
    // link, the refresh's over HART). The HART request that found the
    // silence has ended, whatever waits behind the box: the line is free
    // for the poll.
    const int richiesteHart = std::exchange(m_richiesteHart, 0);
    if (General::MCom == 1 && TmrRefHart && !TmrRefHart->isActive())
        TmrRefHart->start();
    MsgBoxAPI(testo, kMsgExclamation, General::TitoloApplicazione);
    m_richiesteHart += richiesteHart;
    // The port went while the box was open: its box took this one's place,
    // and the port chosen then is not this device's. Or the device answered
    // meanwhile and was met then (a silence found since has its own box).
    if (StatoNoto().Generazione() != generazione || m_silenziDetti != silenzio || !StatoNoto().BoxSilenzio())
        return;
    const bool vita = StatoNoto().BoxSilenzioChiuso();
    // A quiet poll still waiting was for no device that answered.
    SvuotaCoda();
    if (vita)
        RitornoDalSilenzio();
}

void frmMain::RitornoDalSilenzio()
{
    StatoNoto().Tornato();
    AggiornaLog(QStringLiteral("The device on COM%1 answers again").arg(General::PortCom), false);
    if (General::MCom == 1) {
        // Whatever device answers now, its long address is learned again.
        if (m_Packet)
            m_Packet->ResetRequestLongAddress();
        SerialWrapper::PerditaDispositivoSegnalata = false;
    }
    // Met on the port like a device after a loss: its type first (another
    // type is refused), then its service state, before anything unlocks.
    NuovoDispositivoSullaPorta();
    BloccaControlliCorrenti();
    if (General::MCom == 0 && m_ComDSP && m_ComDSP->Attese() > 0 && !TimerComDSP->isActive())
        TimerComDSP->start();
}

void frmMain::SondaSilenzio()
{
    // Also while its box is open, as the box says.
    if (!StatoNoto().Muto() || !PortaAperta())
        return;
    if (General::MCom == 0) {
        // One read at a time: its answer is the first sign of the device.
        // Its type, which it told, or, once that went unanswered, the
        // variable the device last answered besides, which it surely has:
        // the device that answers now may tell no type.
        if (!m_ComDSP || m_ComDSP->Attese() > 0 || (m_sonda.isValid() && m_sonda.elapsed() < TempiLink::SondaMs))
            return;
        m_sonda.start();
        m_sondaInCorso = true;
        const int32_t sonda = StatoNoto().VariabileSonda();
        InviaAlDispositivo(HexWord(sonda > 0 ? sonda : 153) + QLatin1Char('0'), false, true);
        m_sondaInCorso = false;
        return;
    }
    const int op = OperazioneInCorso();
    if (!m_Packet || op == 1 || op == 5 || RichiestaHartInCorso())
        return;
    // One exchange of command 0 on the polling address: no retries, no
    // recovery, no box. Any byte from the device is its sign.
    clsPacket& pk = *m_Packet;
    pk.ResetRequestLongAddress();
    int16_t zero = 0;
    if (pk.Prepare(0, zero)) {
        pk.Complete(0, txtPollingAddress->text(), false);
        pk.SendRec(0, txtPollingAddress->text(), false, FrmAdvanced::instance()->CmbHARTMode->currentIndex());
    }
    StatoNoto().LineaUsata();
    if (pk.QualcosaRicevuto())
        VitaDalDispositivo();
    if (!StatoNoto().Muto() && StatoNoto().TipoDaLeggere() && PortaAperta())
        RileggiDopoPerdita();
}

void frmMain::SondaConFileMostrato()
{
    // A file's set is shown: nothing of the refresh goes to the device, yet
    // the device on the port is asked now and then, quietly, so that its
    // silence is found whatever is shown; and, once silent, whether it is
    // back (the slow refresh that asks it otherwise stands).
    if (General::MCom == 0 && General::OrigineDati == 2 && StatoNoto().Muto()) {
        SondaSilenzio();
        return;
    }
    if (General::MCom != 0 || General::OrigineDati != 2 || !SilenzioAmmesso() || !m_ComDSP ||
        m_ComDSP->Attese() > 0 || (m_sonda.isValid() && m_sonda.elapsed() < TempiLink::SondaMs))
        return;
    // Two variables it answered, in turn: one read given up says nothing of
    // the device, two different ones do.
    constexpr int32_t kRecordVivo = 700;
    const int32_t tipo = StatoNoto().VariabileSonda();
    const bool altra = sondaFileAlterna && StatoNoto().HaRisposto(kRecordVivo) && tipo != kRecordVivo;
    const int32_t sonda = altra ? kRecordVivo : tipo;
    if (sonda <= 0)
        return;
    sondaFileAlterna = !sondaFileAlterna;
    m_sonda.start();
    InviaAlDispositivo(HexWord(sonda) + QLatin1Char('0'), false, true);
}

bool frmMain::SilenzioBlocca(const QString& operazione)
{
    if (!StatoNoto().Muto())
        return false;
    MsgBoxMessage(QStringLiteral("%1 not started: %2, and nothing was sent to it.\nCheck the device, its power "
                                 "and its cable: once it answers again it is read as a new device; then choose "
                                 "Device > %1 again.")
                      .arg(operazione, TestoSilenzio(false)),
                  kMsgExclamation, General::TitoloApplicazione);
    return true;
}
