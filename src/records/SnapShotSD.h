#pragma once
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <vector>

// Applying a configuration snapshot (the device's SD-card snapshot files and
// the trend window's ".E00" files) to the windows.
namespace GestGen {

// The words of the last snapshot loaded: their count and positions 0 to
// count (the last one 0).
inline int16_t NumParoleImmagine = 0;
inline std::vector<int16_t> ImmagineCaricata;

// The highest word position the loader applies; a snapshot must hold every
// word up to it.
constexpr int kUltimaParola = 101;

// Reads the head and the words of a snapshot's bytes into `parole`. Empty
// text when the snapshot is whole and holds every word the loader applies,
// else why it is refused (version 0, too few words, a file that ends early).
QString LeggiImmagine(const QByteArray& dati, std::vector<int16_t>& parole);

void Reset();

} // namespace GestGen

// Loads the snapshot at `path` into the windows: the whole file is read and
// checked first (a missing file, a version 0, fewer words than the loader
// applies, a file that ends early, a list or check-box word outside its
// choices are refused with a message and the windows stay as they were);
// then the windows are emptied and filled, the data marked as coming from a
// file and the menus and locks brought into line. True when it was applied.
bool CaricaCfgDaSnapShotSD(const QString& path);
