/*
 * Puts the shared program state back to its start values, in blocks, and keeps the device clock
 * running between readings. Reset covers the link and device values and runs ResetLogin itself,
 * while ResetAvvio and ResetDecoder are called on their own. The clock is a pair, the value
 * received and the steady-clock moment it came, from which the present value is worked out.
 */
#include "common/General.h"
#include "common/DispositivoPerso.h"
#include "common/ValoriVivi.h"
#include "link/Cancello.h"
#include "link/SerialWrapper.h"
#include "link/StatoDispositivo.h"

#include <chrono>

namespace General {

void Reset()
{
    // What is known of the port and its device is the run's, like the rest
    // here, and so are the marks of the widgets that showed a live value.
    DispositivoPerso::Reset();
    StatoNoto().Azzera();
    Cancello::instance().Azzera();
    ValoriVivi::Reset();
    ChiaviFileParametri.reset();
    ValoriDispositivo.clear();
    MCom = -1;
    ModCom = 0;
    PortCom = -1;
    PortComAvvio = -1;
    StatoPorta = -1;
    SerialWrapper::PortaHartFallita = false;
    SerialWrapper::PerditaDispositivoSegnalata = false;
    TipoAppli = 0;
    TipoAppliDSP = 0;
    TipoAppliHC12 = 0;
    NomeTipoAppli.clear();
    VersioneDSP = 0;
    VersioneHC12 = 0;
    OrigineDati = 1;
    AggiornamentoInCorso = false;
    ComunicazioneOK = 0;
    TitoloApplicazione.clear();
    FattorePressione = 100;
    PosErrMode = PowerErrMode = SignErrMode = PressLimMode = ProbeErrMode = FrictionErrMode = -1;
    TripsMode = {-1, -1, -1, -1, -1};
    OpzDigitalOut = {0, 0, 0};
    OpzSafetySd = OpzSSDSpool = EvCfg2 = 0;
    SecCorsaP = SecCorsaN = 0;
    StatoEV = 0;
    CorrenteEV = {0, 0, 0};
    Temperatura = kNonRicevuto;
    PasswordDispositivo = {};
    // Eight blanks, one for each of the eight entries of PasswordDispositivo.
    PasswordDispositivoTxt = QStringLiteral("        ");
    PasswordDispositivoLetta = false;
    PasswordPrimaMetaLetta = false;
    DataOraDispositivo = 0;
    ArrivoDataOraDispositivo = -1;
    NumWarningDispositivo = 0;
    FugitiveEmission = 0;
    FEMode = 0;
    BufferRx.clear();
    UltimoPuntoGrafHart = 0;
    ResetLogin();
}

// ---- Start-up of the main window and firmware versions ----
void ResetLogin()
{
    UserPassword.clear();
    PasswordServizio.clear();
    PasswordDispositivoPrimaMetaLetta = false;
}

// Sets the lamp colours to 0, so ResetDecoder has to come after it where the working colours are
// wanted.
void ResetAvvio()
{
    GestioneErrori = false;
    CrLf.clear();
    ModoDebug = false;
    ColoreTripOn = ColoreLampOn = ColoreLampOff = ColoreAllarme = 0;
    TempoUltimaRicezione = 0;
    LetteraVersioneDSP.clear();
    LetteraVersioneHC12.clear();
    MsgGrafico.clear();
    MsgGraficoPronto = false;
}

void ResetDecoder()
{
    ColoreLampOn = 0xFFFF00;
    ColoreTripOn = 0x00FF00;
    ColoreLampOff = 0x000000;
    MsgGrafico.clear();
    MsgGraficoPronto = false;
}

} // namespace General

namespace {

// A steady clock does not jump when the computer's time is changed. Its value has meaning only as
// a difference from another reading.
int64_t OraStabileMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

} // namespace

void General::SegnaDataOraDispositivo(double serial)
{
    DataOraDispositivo = serial;
    ArrivoDataOraDispositivo = OraStabileMs();
}

double General::DataOraDispositivoAdesso()
{
    // With no reading to count from, the stored value is returned as it is.
    if (DataOraDispositivo == 0 || ArrivoDataOraDispositivo < 0)
        return DataOraDispositivo;
    // The division as double keeps the fraction: 1000 received at 5000 ms and asked for at 7500 ms
    // gives 1002.5.
    return DataOraDispositivo + static_cast<double>(OraStabileMs() - ArrivoDataOraDispositivo) / 1000.0;
}
