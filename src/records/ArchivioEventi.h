#pragma once
#include <array>
#include <cstdint>

// One device event as the event store keeps it.
struct EventoLog {
    int32_t Codice = 65535;         // 65535: empty slot; bits 12 to 15 set: carries parameters
    double DataOra = 4294967295.0;  // device date serial; 4294967295 empty, -1 not received
    int32_t Par1 = 65535;           // values of a parameter change, 65535 none
    int32_t Par2 = 65535;
};

// The program's copy of the device's event ring and the state of its
// download. The download itself, the event list and its filters come with
// the event log's own work; this holds what the decoders and the long
// operations already use.
namespace ArchivioEventi {

constexpr int kNumSlot = 501; // slots 0 to 500, slot for slot the device's

inline std::array<EventoLog, kNumSlot> EventLog{};
inline int32_t IndiceEventoDispositivo = -1; // the device's newest slot, -1 when emptied
inline int32_t IndiceEventoCorrente = 0;     // the slot being read
inline int32_t NumEventiLetti = 0;
inline int16_t NumEventiVuoti = 0;           // consecutive empty or undated slots
inline bool EventoConParametri = false;      // the slot being read carries parameters
inline bool FineEventLog = false;            // end the download at its next step
inline int32_t CodiceEventoPrec = 0;         // what the slot being read held before
inline double DataEventoPrec = 0;

// Empties every slot and the download state (not the event list).
void AzzeraEventi();
// Enables or disables the four filter options of the diagnostic window's
// event list; disabling also selects "All".
void AbilitaFiltriEventi(bool enabled);
// Start values of everything above.
void Reset();

} // namespace ArchivioEventi
