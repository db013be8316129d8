#include "mainwindow/frmMain.h"
#include "common/Conversions.h"
#include "common/DispositivoPerso.h"
#include "common/General.h"
#include "common/Messages.h"
#include "link/clsComDSP.h"
#include "link/SystemType.h"
#include "link/clsPacket.h"
#include "mainwindow/FrmWait.h"
#include "advanced/FrmAdvanced.h"
#include "link/SerialWrapper.h"
#include "platform/yvlibNet.h"

#include <QTimer>

#include <algorithm>

#include <utility>

namespace {

// A live high-speed line answers each request within its 1.0 s: nothing at
// all for three such times (a request and its two repeats) while something
// was asked is a device that stopped answering, not a late reply.
constexpr int kSilenzioAltaVelocitaMs = 3000;
// A silent high-speed device is asked for its type at most once in this time.
constexpr int kSondaMs = 1000;
// A silence that could not be told yet (the program still starting, a loss
// being told) is looked at again after this time, at the next request.
constexpr int kRiprovaMs = 100;

} // namespace

void frmMain::CreaSilenzio()
{
    m_timerSilenzio = new QTimer(this);
    m_timerSilenzio->setSingleShot(true);
    connect(m_timerSilenzio, &QTimer::timeout, this, &frmMain::VerificaSilenzio);
}

int frmMain::SogliaSilenzioMs() const
{
    // Over HART no time decides: a request whose attempts all met a quiet
    // line does (RunRequest).
    return kSilenzioAltaVelocitaMs;
}

void frmMain::RichiestaAlDispositivo(int32_t var)
{
    if (!m_senzaRisposta.isValid())
        m_senzaRisposta.start();
    if (m_variabiliSenzaRisposta.size() < 2)
        m_variabiliSenzaRisposta.insert(var);
    // Over HART the exchange blocks: its own attempts look at the time.
    if (General::MCom == 0 && m_timerSilenzio && !m_muto && !m_timerSilenzio->isActive())
        m_timerSilenzio->start(static_cast<int>(
            std::max<qint64>(SogliaSilenzioMs() - m_senzaRisposta.elapsed(), kRiprovaMs)));
}

void frmMain::VitaDalDispositivo()
{
    m_senzaRisposta.invalidate();
    m_variabiliSenzaRisposta.clear();
    if (m_timerSilenzio)
        m_timerSilenzio->stop();
    m_ultimaVita = QDateTime::currentDateTime();
    m_vitaVista = true;
    if (!m_muto)
        return;
    // The box of the silence is still open: the device is taken as new once
    // the user has read why it was lost.
    if (m_boxSilenzio) {
        m_vitaDuranteBox = true;
        return;
    }
    RitornoDalSilenzio();
}

bool frmMain::SilenzioScaduto() const
{
    // On the high-speed link a device that leaves one variable unanswered
    // (a setting its firmware lacks) still answers the others: it is silent
    // only when two different requests, or the trend's sample stream, went
    // unanswered.
    const bool diverse = General::MCom == 1 || m_variabiliSenzaRisposta.size() >= 2 || GrafInCorso;
    return m_senzaRisposta.isValid() && m_senzaRisposta.elapsed() >= SogliaSilenzioMs() && diverse &&
           SilenzioAmmesso();
}

bool frmMain::SilenzioAmmesso() const
{
    // A device is silent only once it was heard on this port, the program
    // runs, and no loss is being told.
    return m_avviato && m_vitaVista && !m_muto && !m_comPortError && !DispositivoPerso::InAnnuncio() &&
           General::PortCom != -1 && PortaAperta() && General::OrigineDati != 2;
}

void frmMain::VerificaSilenzio()
{
    if (General::MCom != 0 || m_muto)
        return;
    // The trend window's sample stream is awaited without a request.
    if (!m_senzaRisposta.isValid() && GrafInCorso && m_vitaVista)
        m_senzaRisposta.start();
    if (!m_senzaRisposta.isValid())
        return;
    const qint64 resto = SogliaSilenzioMs() - m_senzaRisposta.elapsed();
    if (resto > 0) {
        m_timerSilenzio->start(static_cast<int>(resto));
        return;
    }
    // Otherwise the next request looks again.
    if (SilenzioScaduto())
        DispositivoSilenzioso();
}

QString frmMain::TestoSilenzio(bool maiuscola) const
{
    return QStringLiteral("%1he device on COM%2 does not answer since %3")
        .arg(maiuscola ? QLatin1Char('T') : QLatin1Char('t'))
        .arg(General::PortCom)
        .arg(m_ultimaVita.time().toString(QStringLiteral("HH:mm:ss")));
}

void frmMain::DispositivoSilenzioso()
{
    if (m_muto)
        return;
    m_muto = true;
    m_boxSilenzio = true;
    m_vitaDuranteBox = false;
    const int porta = General::PortCom;
    General::ComunicazioneOK = 0;
    AggiornaLog(TestoSilenzio(), false);
    const bool hartInCorso = General::MCom == 1 && (RefreshAllParameters || UploadParameters || DownloadDiagno ||
                                                    DownloadEventLog);
    const bool refresh = TmrRefHart && TmrRefHart->isActive();
    if (TmrRefHart)
        TmrRefHart->stop();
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
    if (hartInCorso && !(RefreshAllParameters || UploadParameters || DownloadDiagno || DownloadEventLog))
        ++m_perditeHart;
    QString testo = TestoSilenzio() + QLatin1Char('.');
    for (const QString& f : fermati)
        testo += QStringLiteral("\n\n") + f;
    testo += QStringLiteral("\n\nThe port stays open and the device is asked again now and then: when it answers, "
                            "it is read as a new device (its type, its service state). Check the device, its "
                            "power and its cable.");
    MsgBoxAPI(testo, kMsgExclamation, General::TitoloApplicazione);
    m_boxSilenzio = false;
    // Whatever queued while the box was open was for no device.
    SvuotaCoda();
    if (refresh && TmrRefHart)
        TmrRefHart->start();
    if (std::exchange(m_vitaDuranteBox, false))
        RitornoDalSilenzio();
}

void frmMain::RitornoDalSilenzio()
{
    m_muto = false;
    AggiornaLog(QStringLiteral("The device on COM%1 answers again").arg(General::PortCom), false);
    if (General::MCom == 1) {
        // Whatever device answers now, its long address is learned again.
        if (m_Packet)
            m_Packet->ResetRequestLongAddress();
        SerialWrapper::PerditaDispositivoSegnalata = false;
        m_scaricaDopoPerdita = false;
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
    if (!m_muto || m_boxSilenzio || !PortaAperta())
        return;
    if (General::MCom == 0) {
        // One read of the type at a time: its answer is the first sign of
        // the device, and a read given up says nothing.
        if (!m_ComDSP || m_ComDSP->Attese() > 0 || (m_sonda.isValid() && m_sonda.elapsed() < kSondaMs))
            return;
        m_sonda.start();
        m_sondaInCorso = true;
        InviaAlDispositivo(HexWord(153) + QLatin1Char('0'));
        m_sondaInCorso = false;
        return;
    }
    if (!m_Packet || RefreshAllParameters || UploadParameters || RichiestaHartInCorso())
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
    m_ultimoScambioHart.start();
    if (pk.QualcosaRicevuto())
        VitaDalDispositivo();
    if (!m_muto && m_rileggiDopoPerdita && PortaAperta())
        RileggiDopoPerdita();
}

bool frmMain::SilenzioBlocca(const QString& operazione)
{
    if (!m_muto)
        return false;
    MsgBoxMessage(QStringLiteral("%1 not started: %2, and nothing was sent to it.\nCheck the device, its power "
                                 "and its cable: once it answers again it is read as a new device; then choose "
                                 "Device > %1 again.")
                      .arg(operazione, TestoSilenzio(false)),
                  kMsgExclamation, General::TitoloApplicazione);
    return true;
}
