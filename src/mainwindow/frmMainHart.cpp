#include "mainwindow/frmMain.h"
#include "link/Cancello.h"
#include "advanced/FrmAdvanced.h"
#include "advanced/FrmCaliPress.h"
#include "common/Conversions.h"
#include "common/DispositivoPerso.h"
#include "common/General.h"
#include "common/Messages.h"
#include "common/ValoriVivi.h"
#include "common/frmAbout.h"
#include "link/FrmWaitAutoID.h"
#include "link/TempiLink.h"
#include "link/SerialWrapper.h"
#include "link/SystemType.h"
#include "link/StatoDispositivo.h"
#include "link/clsPacket.h"
#include "mainwindow/FrmWait.h"
#include "mainwindow/frmOK.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPointer>

#include <algorithm>
#include <utility>

namespace {

constexpr int kComandoStatoServizio = 201;
constexpr int kComandoIdentificazione = 202;
constexpr int kNonImplementato = 0x40; // "Command Not Implemented"
constexpr int kOccupato = 0x20;        // "Device is Busy"
// A busy device is asked again after 0.25 s, then 0.5 s, 1 s, and every 2 s
// after that, for up to 10 s in all.
constexpr int kPrimaPausaOccupatoMs = 250;
constexpr int kPausaOccupatoMaxMs = 2000;
constexpr int kOccupatoMaxMs = 10000;

// A request (or the polling) on the HART line for its lifetime: counted,
// and the time of the last use of the line taken at its end.
class RichiestaSullaLinea {
public:
    explicit RichiestaSullaLinea(int& inCorso) : m_inCorso(inCorso)
    {
        ++m_inCorso;
    }
    ~RichiestaSullaLinea()
    {
        --m_inCorso;
        StatoNoto().LineaUsata();
    }
    RichiestaSullaLinea(const RichiestaSullaLinea&) = delete;
    RichiestaSullaLinea& operator=(const RichiestaSullaLinea&) = delete;

private:
    int& m_inCorso;
};

// Arrow with hourglass while a request runs.
struct CursoreAttesa {
    explicit CursoreAttesa(Qt::CursorShape shape) { QApplication::setOverrideCursor(shape); }
    ~CursoreAttesa() { QApplication::restoreOverrideCursor(); }
};

int PosizioneModoHart()
{
    return FrmAdvanced::instance()->CmbHARTMode->currentIndex();
}

} // namespace

void frmMain::CreaHart()
{
    TmrRefHart = new QTimer(this);
    TmrRefHart->setInterval(3000);
    connect(TmrRefHart, &QTimer::timeout, this, &frmMain::TmrRefHart_Timer);

    // The HART tab: the poll button joins the boxes of the link state.
    QWidget* page = SSTabMain->widget(2);
    CmdPoll = new QPushButton(QStringLiteral("Poll Device"), page);
    CmdPoll->setObjectName(QStringLiteral("CmdPoll"));
    RigaPulsantiHart->insertWidget(1, CmdPoll);
    connect(CmdPoll, &QPushButton::clicked, this, &frmMain::CmdPoll_Click);
    // The button passes the one gate; the refresh timer's own calls keep
    // still with no port.
    connect(CmdRefresh2, &QPushButton::clicked, this, SoloConDispositivo([this] { CmdRefresh2_Click(); }));
    // A line that hangs up between requests is found at once, whichever
    // window is in front, and not only by the main window's next refresh.
    SerialWrapper::AvvisaLineaCaduta([this] { LineaHartCaduta(); });

    for (QLineEdit* box : {txtComando, txtErrorCode, txtResponseCode, txtDeviceStatus, txtLongAddress, txtPollingAddress})
        box->setReadOnly(true);
    txtPollingAddress->setMaxLength(2);
    txtPollingAddress->setText(QStringLiteral("0"));
}

bool frmMain::HARTRunRequest(int command, int parameter, int16_t* parametroRestituito)
{
    txtComando->clear();
    lblDebugBuf->clear();
    // A port that could not be opened has been reported once: nothing is
    // asked of the device until another port is picked.
    if (command < 0 || SerialWrapper::PortaHartFallita)
        return false;
    // A port that has gone (and none chosen since) has been reported: the
    // device is asked nothing until a port is open again.
    if (m_Packet && m_Packet->PortHandle() < 0)
        return false;
    // A silent device is asked nothing but whether it is back (quietly,
    // by the refresh's timer).
    if (DispositivoMuto())
        return false;
    // Every command that writes leaves here: the gate decides, from the one
    // table, whether the device's state lets it go at this moment.
    if (const auto vincolo = Cancello::ComandoHart(command, parameter, CalibrazioneInCorso());
        vincolo && !Cancello::instance().LasciaPartire(*vincolo))
        return false;
    CursoreAttesa cursore(Qt::BusyCursor);
    bool result = false;
    if (txtLongAddress->text().trimmed().isEmpty())
        result = RunRequest(0, 0);
    if (!txtLongAddress->text().trimmed().isEmpty())
        result = RunRequest(command, parameter, parametroRestituito);
    return result;
}

bool frmMain::RunRequest(int command, int parameter, int16_t* parametroRestituito)
{
    CommandAborted = false;
    txtComando->setText(QString::number(command));
    if (!m_Packet) {
        EventiTraScambi();
        return false;
    }
    RichiestaSullaLinea inCorso(m_richiesteHart);
    EventiTraScambi();

    clsPacket& pk = *m_Packet;
    pk.DimenticaRisposteTardive();
    const QString c = QString::number(command);
    bool success = false;
    int attempt = 0;
    int linkError = -1;
    int responseCode = 255;
    // Whether anything at all came from the device during this request:
    // only a request whose every attempt (and every command 0 after one)
    // met a quiet line tells that the device is silent.
    bool sentito = false;
    bool portaPersa = false;
    // A device that says it is busy: since its first "busy", and the pause
    // before it is asked again, doubled each time.
    QElapsedTimer occupato;
    int pausa = kPrimaPausaOccupatoMs;
    for (;;) {
        if ((linkError == 1 && responseCode != 136) || linkError == 0 || attempt >= 5 || CommandAborted)
            break;
        // Between attempts the windows repaint and Abort answers: an
        // attempt on a quiet line keeps the program for its whole time-out.
        if (attempt > 0 || occupato.isValid()) {
            EventiTraScambi();
            txtComando->setText(c);
            if (CommandAborted)
                break;
        }
        // The time-out recovery reopens the port; one that no longer opens
        // has been reported and the attempts end. So has a port whose line
        // went while window events ran, and a device found silent by a
        // request that ran meanwhile.
        if (SerialWrapper::PortaHartFallita || pk.PortHandle() < 0 || DispositivoMuto())
            break;
        ++attempt;
        bool sentitoOra = false;
        txtErrorCode->clear();
        // Every attempt starts from the caller's parameter, so a value taken
        // from an edit dialog goes out again on a retry.
        int16_t p = static_cast<int16_t>(parameter);
        if (pk.Prepare(static_cast<int16_t>(command), p)) {
            const bool longFrame = !txtLongAddress->text().trimmed().isEmpty();
            pk.Complete(static_cast<int16_t>(command), txtPollingAddress->text(), longFrame);
            pk.SendRec(static_cast<int16_t>(command), txtPollingAddress->text(), longFrame, PosizioneModoHart());
        }
        if (parametroRestituito)
            *parametroRestituito = p;
        linkError = pk.GetError();
        responseCode = pk.GetResponseCode();
        const int errorCode = pk.GetErrorCode();
        txtErrorCode->setText(HexByte(errorCode));
        if (linkError == 10 && errorCode == kPortGone) {
            // The port refused the exchange: its device has gone, and every
            // further attempt would meet it gone. Said once, as a lost port.
            AggiornaLog(QStringLiteral("%1) Port lost for Command %2").arg(attempt).arg(c), false);
            PortaHartPersa();
            break;
        }
        // Any byte from the device, also a damaged frame or a refusal, is a
        // sign of it.
        if (pk.QualcosaRicevuto()) {
            sentito = sentitoOra = true;
            VitaDalDispositivo();
        }
        const QString n = QString::number(attempt);
        // A refusal is an answer, and request data that could not be built
        // say nothing of the device; every other failure means that no
        // usable reply came. The periodic refresh shows such a loss once
        // until the device answers again; a request the user started shows
        // it every time, so that the user learns why it failed.
        const bool senzaRisposta = linkError != 0 && linkError != 1 && linkError != 9;
        const bool giaSegnalata = senzaRisposta && SerialWrapper::PerditaDispositivoSegnalata &&
                                  SerialWrapper::RefreshPeriodicoInCorso > 0;
        const bool show = attempt == 5 && !giaSegnalata;
        if (linkError == 0 || linkError == 1)
            SerialWrapper::PerditaDispositivoSegnalata = false;
        else if (show && senzaRisposta)
            SerialWrapper::PerditaDispositivoSegnalata = true;
        switch (linkError) {
        case 0:
            ValoriVivi::Vivo(txtResponseCode)->setText(HexByte(responseCode));
            ValoriVivi::Vivo(txtDeviceStatus)->setText(HexByte(pk.GetDeviceStatus()));
            success = true;
            break;
        case 1: {
            ValoriVivi::Vivo(txtResponseCode)->setText(HexByte(responseCode));
            const QString testo = QStringLiteral("Field Device Response on Command %1\nError 0x%2 = %3")
                                      .arg(c, txtResponseCode->text(), pk.GetResponseCodeMessage());
            if (responseCode == kOccupato) {
                if (!occupato.isValid())
                    occupato.start();
                // A device busy with other work (writing its memory after an
                // upload) is asked again quietly, after a pause that grows,
                // for as long as that is worth waiting; the attempts are for
                // a line that brings nothing.
                if (occupato.elapsed() + pausa <= kOccupatoMaxMs) {
                    AggiornaLog(testo, false);
                    --attempt;
                    linkError = -1;
                    PausaOccupato(pausa);
                    pausa = std::min(pausa * 2, kPausaOccupatoMaxMs);
                    break;
                }
                // Busy for that long: said once, with what the program does
                // meanwhile, until the device answers; a request the user
                // started says why it failed.
                const bool mostra = !(StatoNoto().OccupatoDetto() && SerialWrapper::RefreshPeriodicoInCorso > 0);
                StatoNoto().OccupatoAnnunciato();
                AggiornaLog(testo + QStringLiteral("\n\n") + TestoOccupato(command), mostra);
                break;
            }
            if (command == kComandoStatoServizio && responseCode == kNonImplementato)
                StatoNoto().StatoRifiutato();
            if (command == kComandoIdentificazione && StatoNoto().TipoDaLeggere()) {
                // A refused identification is an answer: said once, with
                // what the program does meanwhile; the refresh then asks
                // again quietly and meets the device once it tells its type.
                // A request the user started says why it failed.
                const bool mostra =
                    !(StatoNoto().IdentificazioneRifiutataDetta() && SerialWrapper::RefreshPeriodicoInCorso > 0);
                StatoNoto().IdentificazioneRifiutata();
                AggiornaLog(testo + QStringLiteral("\n\nUntil the device tells its type, the parameters stay "
                                                   "locked. It is asked again at each refresh."),
                            mostra);
                break;
            }
            AggiornaLog(testo, true);
            break;
        }
        case 2: {
            // A port lost here is a lost port, as when the exchange finds it
            // gone: one box with what it stopped, not a port that could not
            // be opened; the attempts end.
            ResetSeriale();
            if (General::StatoPorta != 0) {
                AggiornaLog(QStringLiteral("%1) Port lost for Command %2").arg(n, c), false);
                PortaHartPersa();
                portaPersa = true;
                break;
            }
            // Confirm the long address before the next attempt (none follows
            // an Abort); the outcome is not looked at, but its reply is a
            // sign of the device.
            if (command != 0 && !CommandAborted && pk.PortHandle() >= 0) {
                int16_t zero = 0;
                if (pk.Prepare(0, zero)) {
                    pk.Complete(0, txtPollingAddress->text(), false);
                    pk.SendRec(0, txtPollingAddress->text(), false, PosizioneModoHart());
                }
                if (pk.QualcosaRicevuto()) {
                    sentito = sentitoOra = true;
                    VitaDalDispositivo();
                }
                // A slow device's reply to the attempt that timed out may
                // come meanwhile: it answers the request, which is then not
                // sent again (sent again, its late reply would meet the next
                // request).
                const bool longFrame = !txtLongAddress->text().trimmed().isEmpty();
                if (pk.PrendiRispostaTardiva(static_cast<int16_t>(command), txtPollingAddress->text(), longFrame)) {
                    sentito = sentitoOra = true;
                    VitaDalDispositivo();
                    linkError = pk.GetError();
                    responseCode = pk.GetResponseCode();
                    if (linkError == 0) {
                        ValoriVivi::Vivo(txtResponseCode)->setText(HexByte(responseCode));
                        ValoriVivi::Vivo(txtDeviceStatus)->setText(HexByte(pk.GetDeviceStatus()));
                        success = true;
                    }
                }
            }
            // Every attempt had its time and its command 0, and nothing at
            // all came from the device: the record's rule says whether it is
            // silent. The one event of a lost device, instead of the
            // time-out's own box.
            if (StatoNoto().TentativoHart(success, sentitoOra, sentito, attempt) && SilenzioAmmesso()) {
                AggiornaLog(QStringLiteral("%1) TIMEOUT for Command %2").arg(n, c), false);
                DispositivoSilenzioso();
                return false;
            }
            AggiornaLog(QStringLiteral("%1) TIMEOUT for Command %2").arg(n, c), show && !success);
            QComboBox* mode = FrmAdvanced::instance()->CmbHARTMode;
            if (show && !success && mode->currentIndex() > 0) {
                const int answer = MsgBoxMessage(QStringLiteral("Current HART Mode = %1\nDo you want to reset to default mode ?")
                                                     .arg(mode->currentText()),
                                                 kMsgQuestion, General::TitoloApplicazione);
                if (answer == kAnswerYes)
                    mode->setCurrentIndex(0);
            }
            break;
        }
        case 7:
            AggiornaLog(QStringLiteral("%1) INVALID CRC in %2 Command Rensponse").arg(n, c), show);
            break;
        case 9:
            if (errorCode == 453)
                AggiornaLog(QStringLiteral("%1) INVALID Ylvane library version (diruv400.dll) for Command %2").arg(n, c), show);
            else
                AggiornaLog(QStringLiteral("%1) Error %2 for Command %3").arg(n).arg(errorCode).arg(c), show);
            break;
        case 10:
            if (errorCode == 3)
                AggiornaLog(QStringLiteral("%1) Too many data bytes received for Command %2").arg(n, c), show);
            else
                AggiornaLog(QStringLiteral("%1) DLL Error %2 for Command %3").arg(n).arg(errorCode).arg(c), show);
            break;
        default:
            AggiornaLog(QStringLiteral("%1) INVALID Response for Command %2 (%3)").arg(n, c).arg(linkError), show);
            break;
        }
        if (portaPersa)
            break;
    }
    if (success)
        StatoNoto().RichiestaRiuscita();
    return success;
}

void frmMain::EventiTraScambi()
{
    // A click or menu entry handled here starts the user's own requests,
    // even inside a periodic refresh: they show their failures.
    const int periodico = std::exchange(SerialWrapper::RefreshPeriodicoInCorso, 0);
    QCoreApplication::processEvents();
    // The wait windows in front of the exchange: painted before it blocks.
    QList<QPointer<QWidget>> attese;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<FrmWait*>(w) || qobject_cast<FrmWaitMsg*>(w))
            attese << w;
    for (const QPointer<QWidget>& w : attese)
        if (w)
            FrmWait::DipingiPrimaDiAttendere(w);
    SerialWrapper::RefreshPeriodicoInCorso = periodico;
}

void frmMain::PausaOccupato(int ms)
{
    const int periodico = std::exchange(SerialWrapper::RefreshPeriodicoInCorso, 0);
    QEventLoop attesa;
    QTimer fine;
    fine.setSingleShot(true);
    connect(&fine, &QTimer::timeout, &attesa, &QEventLoop::quit);
    // Abort, a lost port or a silence found meanwhile end the pause.
    QTimer guarda;
    connect(&guarda, &QTimer::timeout, &attesa, [this, &attesa] {
        if (CommandAborted || DispositivoMuto() || !m_Packet || m_Packet->PortHandle() < 0)
            attesa.quit();
    });
    fine.start(ms);
    guarda.start(50);
    attesa.exec();
    SerialWrapper::RefreshPeriodicoInCorso = periodico;
}

QString frmMain::TestoOccupato(int command) const
{
    const QString tempo = QStringLiteral("The device stayed busy for %1 s").arg(kOccupatoMaxMs / 1000);
    if (command == kComandoStatoServizio && !StatoNoto().StatoServizioNoto())
        return tempo + QStringLiteral(": until it tells its service state, the parameters stay locked. It is "
                                      "asked again at each refresh.");
    if (SerialWrapper::RefreshPeriodicoInCorso > 0)
        return tempo + QStringLiteral(": it is asked again at each refresh.");
    return tempo + QStringLiteral(": command %1 was not carried out. Try again once the device has finished "
                                  "its work.")
                       .arg(command);
}

void frmMain::CmdPoll_Click()
{
    if (!m_Packet)
        return;
    if (!PortaAperta() && StatoNoto().PortaDaOffrire() != -1) {
        // The port lost, or the start's that could not be opened, is
        // offered as by Device > Download: polling is how a device is
        // looked for. None chosen: the addresses shown stay.
        if (!PortaPerOperazione(QStringLiteral("Device Polling")))
            return;
    } else if (SenzaDispositivo()) {
        // With no port no device can answer: the addresses shown stay.
        return;
    }
    clsPacket& pk = *m_Packet;
    bool answered = false;
    {
        CursoreAttesa cursore(Qt::WaitCursor);
        RichiestaSullaLinea inCorso(m_richiesteHart);
        CommandAborted = false;
        const int highest = clsPacket::ValoreTesto(frmAbout::instance()->THARTRevision->text()) == 6 ? 63 : 15;

        FrmWait* wait = FrmWait::instance();
        wait->move(x() + width() / 2 - wait->width() / 2, y() + height() / 2 - wait->height() / 2);
        wait->ProgressBarWait->setValue(0);
        wait->lblAttivita->setText(QStringLiteral("Device Polling"));
        wait->show();
        QCoreApplication::processEvents();

        for (int a = 0; a <= highest && !answered && !CommandAborted; ++a) {
            pk.ResetRequestLongAddress();
            txtPollingAddress->setText(QString::number(a));
            txtComando->setText(QStringLiteral("0"));
            QCoreApplication::processEvents();
            for (int t = 0; t < 3 && !answered && !CommandAborted; ++t) {
                txtErrorCode->clear();
                int16_t zero = 0;
                if (pk.Prepare(0, zero)) {
                    pk.Complete(0, txtPollingAddress->text(), false);
                    pk.SendRec(0, txtPollingAddress->text(), false, PosizioneModoHart());
                }
                answered = pk.GetError() == 0;
                if (answered)
                    SerialWrapper::PerditaDispositivoSegnalata = false;
                ValoriVivi::Vivo(txtResponseCode)->setText(QStringLiteral("0x") + HexByte(pk.GetResponseCode()));
                ValoriVivi::Vivo(txtDeviceStatus)->setText(QStringLiteral("0x") + HexByte(pk.GetDeviceStatus()));
                txtErrorCode->setText(HexByte(pk.GetErrorCode()));
            }
            wait->ProgressBarWait->setValue((a + 1) * 100 / (highest + 1));
        }
        wait->hide();
    }
    if (answered) {
        MsgBoxMessage(QStringLiteral("Field Device found at polling address ") + txtPollingAddress->text(),
                      kMsgInformation, General::TitoloApplicazione);
    } else if (CommandAborted) {
        frmOK* ok = frmOK::instance();
        ok->UscitaATempo = false;
        ok->LblStato->setText(QStringLiteral("Device Polling aborted"));
        ok->exec();
    } else {
        AggiornaLog(QStringLiteral("No Field Device found"), true);
    }
}

void frmMain::CmdRefresh2_Click()
{
    if (General::PortCom == -1 || General::OrigineDati == 2 || General::MCom != 1)
        return;
    // A port that has gone keeps still until another is open.
    if (m_Packet && m_Packet->PortHandle() < 0)
        return;
    // What it writes is read again at every refresh: once it stops, shown
    // held.
    ValoriVivi::Rinfresco rinfresco;
    if (!HARTRunRequest(200, 0))
        return;
    // The service state at every refresh, as the high-speed link reads it
    // at every poll: a valve put In Service by the control system or a
    // handheld is shown and locked within one refresh period. A device that
    // has said it has none is not asked again, and its live values go on.
    if (!StatoNoto().StatoNonLeggibile()) {
        HARTRunRequest(kComandoStatoServizio, 0);
        if (DispositivoMuto())
            return;
    }
    if (!HARTRunRequest(172, 0))
        return;
    if (!HARTRunRequest(33, 2))
        return;
    if (!HARTRunRequest(33, 0))
        return;
    FrmCaliPress::instance()->GetValPress();
    HARTRunRequest(33, 1);
    if (HARTRunRequest(48, 0))
        PuntoGrafSlowDisponibile = true;
}

void frmMain::TmrRefHart_Timer()
{
    const bool active = FinestraPrincipaleAttiva ? FinestraPrincipaleAttiva()
                                                 : QApplication::activeWindow() == this;
    ControllaTrattenuti();
    // A request under way lets window events run between its attempts:
    // the timer's own requests wait for its end, the packet object being
    // its own until then.
    if (RichiestaHartInCorso())
        return;
    if (General::MCom == 1 && DispositivoMuto()) {
        // Whichever window is in front: only the poll, quietly.
        TmrRefHart->stop();
        SondaSilenzio();
        TmrRefHart->start();
        return;
    }
    // A read-all or write-all owns the packet object until it ends: a
    // refresh started from inside one of its requests would overwrite the
    // request in progress.
    if (RefreshAllParameters)
        return;
    if (!active) {
        // Another window in front, or a box open: the live refresh goes on
        // while nothing else uses the line (the valve moved from the trend
        // window moves here too, and the slow trend has no hole); else it
        // keeps still, its values shown held, and a device that nothing
        // asks is still polled.
        TmrRefHart->stop();
        if (LineaLiberaPerRefresh()) {
            SerialWrapper::RefreshPeriodico periodico;
            CmdRefresh2_Click();
        } else {
            SondaHart();
        }
        TmrRefHart->start();
        return;
    }
    TmrRefHart->stop();
    if (General::MCom == 1 && PortaAperta() &&
        (StatoNoto().TipoDaLeggere() || (!StatoNoto().StatoServizioNoto() && !StatoNoto().StatoNonLeggibile()))) {
        // The port chosen after a loss, or a device that has not told its
        // service state since the start: it is identified and asked its
        // state before anything else, at each refresh until it answers. A
        // device that has no state to tell has said so once: it stays
        // locked as an unknown state and its live values are refreshed.
        RileggiDopoPerdita();
    } else if (General::MCom == 1 && General::OrigineDati == 2) {
        // A file's set shown: nothing is refreshed, but the device on the
        // port is still polled, so that its silence is found.
        SondaHart();
    } else if (General::MCom == 1) {
        SerialWrapper::RefreshPeriodico periodico;
        CmdRefresh2_Click();
    }
    TmrRefHart->start();
}

void frmMain::SondaHart()
{
    // Only a device heard on the open port, whose data are shown as the
    // device's, can fall silent; and only when nothing else asked it for a
    // while (a Download, the trend's reading, an editor ask it themselves).
    // A file's set shown, or an upload waiting for its confirmation: the
    // device on the port is polled all the same.
    if (General::MCom != 1 || !m_avviato || DispositivoMuto() || !StatoDispositivo::instance().Sentito() || !m_Packet || !PortaAperta() || General::PortCom == -1 ||
        OperazioneInCorso() == 1 || OperazioneInCorso() == 5 || RichiestaHartInCorso())
        return;
    const qint64 uso = StatoNoto().MsDallUsoDellaLinea();
    if (uso >= 0 && uso < TempiLink::SondaHartMs)
        return;
    // The universal identity command, which every HART device answers and
    // whose reply changes nothing the user sees; a loss it meets is said
    // once, as the live refresh says it.
    SerialWrapper::RefreshPeriodico periodico;
    HARTRunRequest(0);
}

bool frmMain::LineaLiberaPerRefresh() const
{
    if (General::MCom != 1 || !m_avviato || DispositivoMuto() || !StatoNoto().Sentito() || !m_Packet ||
        !PortaAperta() || General::PortCom == -1 || General::OrigineDati == 2)
        return false;
    // A device still to be identified or asked its state is the main
    // window's own business, in front.
    if (StatoNoto().TipoDaLeggere() || (!StatoNoto().StatoServizioNoto() && !StatoNoto().StatoNonLeggibile()))
        return false;
    // Whatever runs a sequence of its own owns the line until it ends (the
    // data recording reads through the refresh itself).
    const int op = OperazioneInCorso();
    if (op != 0 && op != 10)
        return false;
    // Another window's exchanges lately (its own refresh): it keeps the
    // line. The refresh's own last exchange is one timer period ago.
    const qint64 uso = StatoNoto().MsDallUsoDellaLinea();
    return uso < 0 || uso >= TempiLink::SondaHartMs - 500;
}

void frmMain::ControllaTrattenuti()
{
    // Two refresh periods and the refresh's own time without a new read:
    // what the main window shows is no longer the device's now.
    constexpr qint64 kTrattieniMs = 2 * 3000 + 4000;
    if (General::MCom == 1)
        ValoriVivi::Trattieni(this, kTrattieniMs);
}

void frmMain::PortaHartPersa()
{
    const bool operazione = SequenzaHartInCorso();
    // The live refresh keeps still while the port is gone.
    const bool refresh = TmrRefHart->isActive();
    TmrRefHart->stop();
    ChiudiSeriale();
    General::ComunicazioneOK = 0;
    // The same word and choice as a lost high-speed port; the chosen port is
    // opened afresh, and an operation in flight ends there with its word.
    VerificaComPortOK();
    // The operation has had its word there: the sequence that ran it says
    // nothing more.
    if (operazione && !SequenzaHartInCorso())
        ++m_perditeHart;
    if (PortaAperta()) {
        // Whatever device is there now, its long address is learned again.
        if (m_Packet)
            m_Packet->ResetRequestLongAddress();
        SerialWrapper::PerditaDispositivoSegnalata = false;
        // An operation cut off has told the user what to read again.
        StatoNoto().RiletturaDopoPerdita(operazione);
    }
    // A refresh that runs now goes on when it ends (its own handler starts
    // the timer again).
    if (refresh)
        TmrRefHart->start();
}

void frmMain::LineaHartCaduta()
{
    // Only the port the program holds: a loss already told has closed it,
    // and a port chosen since is open.
    if (General::MCom != 1 || General::StatoPorta != 0 || EPortIsOpen())
        return;
    AggiornaLog(QStringLiteral("Port lost between requests"), false);
    PortaHartPersa();
}

void frmMain::RileggiDopoPerdita()
{
    bool leggiInsieme = false;
    {
        // Asked again at every refresh until it answers: a device that
        // does not is said once, as the live refresh says it (a refusal is
        // an answer, and always said).
        SerialWrapper::RefreshPeriodico periodico;
        if (StatoNoto().TipoDaLeggere()) {
            // Identified whatever the loss cut; still to be identified until
            // it has been.
            if (!IdentificaSistemaHart())
                return;
            leggiInsieme = StatoNoto().TipoDetto();
        }
    }
    // Read back only when the loss cut nothing (an operation cut off has
    // said what to read again) and no parameter file is shown (the user
    // keeps it); its read-all reads the service state too.
    if (leggiInsieme && General::OrigineDati != 2) {
        AvviaDownloadParametri();
        return;
    }
    SerialWrapper::RefreshPeriodico periodico;
    HARTRunRequest(201); // its service state, which the list shows
}

bool frmMain::IdentificaSistemaHart()
{
    // A device that has refused its identification is asked again quietly:
    // no wait window at every refresh.
    const bool quieta = StatoNoto().IdentificazioneRifiutataDetta() && SerialWrapper::RefreshPeriodicoInCorso > 0;
    if (!quieta)
        MostraAttesaMessaggio(QStringLiteral("System Auto Identification"));
    QCoreApplication::processEvents();
    // A port that no longer opens after a time-out lets the engineer pick
    // another in the middle of the attempts: that port gets a whole request
    // of its own.
    bool ok = false;
    for (;;) {
        const int scelte = ScelteDiPorta();
        ok = HARTRunRequest(202, 0);
        if (ok || ScelteDiPorta() == scelte || General::StatoPorta != 0)
            break;
    }
    const int t = ok ? General::TipoAppliDSP : 0;
    ChiudiAttesaMessaggio();
    if (t != 1 && t != 2)
        return false;
    // Once running, the program stays the type it is: a device of the other
    // type is refused (VerificaVersioneSistema), never taken on.
    if (m_avviato && t != General::TipoAppli)
        return false;
    ImpostaTipoSistema(t);
    return true;
}
