#pragma once
#include <QMap>
#include <QSet>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>

// The program state that every window and class reads and writes.
namespace General {

// Marks a live value not yet received.
constexpr int32_t kNonRicevuto = -999999;

inline int16_t MCom = -1;        // 0 high-speed link, 1 HART, -1 not chosen
inline int16_t ModCom = 0;       // 1 HART USB, 2 HART RS232, 0 from the command line
inline int16_t PortCom = -1;     // serial port number, -1 "NOPORT"
inline int16_t PortComAvvio = -1; // the port the program was started on, -1 none
inline int16_t StatoPorta = -1;  // -1 not opened or set-up failed
inline int16_t TipoAppli = 0;    // 0 not identified, 1 pneumatic, 2 hydraulic
inline int16_t TipoAppliDSP = 0;
inline int16_t TipoAppliHC12 = 0;
inline QString NomeTipoAppli;
inline int32_t VersioneDSP = 0;  // times 100
inline int32_t VersioneHC12 = 0; // times 100
inline int16_t OrigineDati = 1;  // 1 device, 2 loaded file
// The keys (each with its " = ") of the parameter file the windows were last
// filled from; none for a snapshot or before any load. An upload of the
// shown file's set leaves out what it lacks.
inline std::optional<QSet<QString>> ChiaviFileParametri;
// The device's values that the windows showed when a parameter file took
// their place, by key (without " = ") as the file writes them; only the
// values read from the device, none when its set was not known. An upload
// of the file names the values it does not write that differ from these.
inline QMap<QString, QString> ValoriDispositivo;
inline bool AggiornamentoInCorso = false;
inline int16_t ComunicazioneOK = 0; // -1 link alive, 0 lost
inline QString TitoloApplicazione;
inline int32_t FattorePressione = 100;

// Configuration mirror: -1 marks a mode not received.
inline int32_t PosErrMode = -1;
inline int32_t PowerErrMode = -1;
inline int32_t SignErrMode = -1;
inline int32_t PressLimMode = -1;
inline int32_t ProbeErrMode = -1;
inline int32_t FrictionErrMode = -1;
inline std::array<int32_t, 5> TripsMode{-1, -1, -1, -1, -1}; // 1 to 4 used
inline std::array<int32_t, 3> OpzDigitalOut{0, 0, 0};
inline int32_t OpzSafetySd = 0;
inline int32_t OpzSSDSpool = 0;
inline int32_t EvCfg2 = 0;
inline int32_t SecCorsaP = 0;
inline int32_t SecCorsaN = 0;

// Live state written by the decoders.
inline int32_t StatoEV = 0;
inline std::array<int32_t, 3> CorrenteEV{0, 0, 0};
inline int32_t Temperatura = kNonRicevuto;

// Device state.
inline std::array<int32_t, 8> PasswordDispositivo{};
inline QString PasswordDispositivoTxt = QStringLiteral("        ");
inline bool PasswordDispositivoLetta = false;
// Device password: the first half (bytes 0..3) has arrived since the last
// reset, so the second half completes the password.
inline bool PasswordPrimaMetaLetta = false;
inline double DataOraDispositivo = 0;
// When DataOraDispositivo came (ms of a steady clock); -1 never.
inline int64_t ArrivoDataOraDispositivo = -1;
// Notes the device clock just received.
void SegnaDataOraDispositivo(double serial);
// The device clock now: the last one received, moved on by the time that
// passed since it came (it is read only while the slow polling runs, and a
// recording stops that). 0 while none came.
double DataOraDispositivoAdesso();
inline int32_t NumWarningDispositivo = 0;
inline int16_t FugitiveEmission = 0;
inline int32_t FEMode = 0;

// The reply frame being assembled by the receiver; a complete checked frame
// when the decoder reads it.
inline QString BufferRx;

// Restores every start value (tests call it).
void Reset();

// ---- Start-up of the main window and firmware versions ----
inline bool GestioneErrori = false;  // the error reporter traps its own failures
inline QString CrLf;
inline bool ModoDebug = false;       // developer mode, from the command line only
// Lamp colours as 0xRRGGBB, set by the start-up.
inline uint32_t ColoreTripOn = 0;
inline uint32_t ColoreLampOn = 0;
inline uint32_t ColoreLampOff = 0;
inline uint32_t ColoreAllarme = 0;
inline int32_t TempoUltimaRicezione = 0; // seconds since midnight
inline QString LetteraVersioneDSP;       // revision letters, empty when none
inline QString LetteraVersioneHC12;
// The last fast sample message and whether it is still to be shown.
inline QString MsgGrafico;
inline bool MsgGraficoPronto = false;
// Restores the start values of this block.
void ResetAvvio();
// Gives the lamp colours the values the start-up sets and empties the last
// sample frame (for code and tests that run without the start-up).
void ResetDecoder();

// ---- HART trend stream ----
// Number of the last trend sample the device sent (0 until one came).
inline int16_t UltimoPuntoGrafHart = 0;
// ---- Login ----
// The user password and the privileged password in their protected form
// (salted digests); empty until the start-up loads them.
inline QString UserPassword;
inline QString PasswordServizio;
// The first half of the device password (variable 156) has been read in
// this run; the device password counts only with both halves.
inline bool PasswordDispositivoPrimaMetaLetta = false;
// Restores the start values of this block.
void ResetLogin();

} // namespace General
