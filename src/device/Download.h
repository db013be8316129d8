#pragma once
#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

// The full read-back of the high-speed link: the list of the variables the
// device's DSP firmware offers, what has been read of it and which variable
// to ask for next.
namespace Download {

struct ElementoDownload {
    int32_t NumPar = 0; // 0: empty entry
    bool Letto = false; // an empty entry counts as read
};

inline std::array<ElementoDownload, 256> ListaDownload{};
inline int16_t NumDownload = 0; // entries 0 to NumDownload - 1 take part

// Variables of the running read-back that the request queue gave up on;
// they are marked as read so the read-back goes on, and named at its end.
inline std::vector<int32_t> VariabiliSaltate;
// Entries of the running read-back the device has answered.
inline int Risposte = 0;
// Requests of the running read-back given up unanswered one after another,
// since the device last answered one (a damaged answer is an answer: the
// device is there).
inline int SenzaRispostaDiFila = 0;

// Where the read requests go: frmMain.SendChar unless a test sets it.
inline std::function<void(const QString&)> InviaRichiesta;

// Marks every entry unread, puts the firmware version (118) first and asks
// for it.
void StartDownload();
// Marks `numPar` as read, sets `percent` when it is in the list, asks for the
// first unread entry and returns true; false when every entry is read.
bool DownloadNextVar(int32_t& numPar, int16_t& percent);
// Rebuilds the list for VersioneDSP (nothing below 4.01).
void CostruisciListaDownload();
// Marks `var` as skipped when it is an unread entry of the list, with the
// same percent DownloadNextVar would give; returns whether it was one.
// `danneggiata`: the device answered it, but no answer could be taken.
bool SaltaVariabile(int32_t var, int16_t& percent, bool danneggiata = false);
// The entries of the list not read (given up or not asked yet), in order.
std::vector<int32_t> NonLette();
// Asks for the first unread entry; false when none is left.
bool RichiediProssima();
// Hands a sample frame of variable 228 (General::BufferRx) to the trend
// window when it has the length of a sample.
void AggiungiPuntoDSP();

// The variable numbers of the list for a firmware version (0 for an empty
// entry), or an empty list below 4.01.
std::vector<int32_t> ListaPerVersione(int32_t versioneDSP);

void Reset();

} // namespace Download
