#pragma once
#include <QString>
#include <QSet>

class QObject;
#include <QStringList>

// The parameter text file ".wxp": one "Key = value" line per value of the
// configuration shown in the windows, in a fixed key order.

// Writes the shown configuration to `path`. The file is first written
// beside the target and put in its place only when every line was written,
// so a failure never leaves a half-written or emptied file; a failure is
// reported with the file's name and gives false.
bool SalvaParametriWX(const QString& path);

// Loads a parameter file, or a configuration snapshot for a name ending in
// ".E" and two characters (CaricaCfgDaSnapShotSD). The whole file is read
// and checked first: a file of another system type, an empty file, a line
// that starts with no known key, a numeric key whose value is not empty and
// no number, or a value that does not fit its variable is refused with a
// message that names the file and the line, and the windows, and the origin
// of their data, stay as they were.
// Only then are the windows cleared, filled and the data marked as coming
// from a file. True when the file was loaded.
bool CaricaParametriWX(const QString& path);

namespace ParametriWX {
// The keys of the file in their order, each with its " = ".
QStringList Chiavi();
// True for a name whose fourth-last and third-last characters are ".E".
bool NomeSnapshot(const QString& path);
// The lines of a file's text: CR LF, CR or LF alone end a line.
QStringList Righe(const QByteArray& dati);
// The keys (without " = ") of the values that the shown set lacks: while
// the windows show a parameter file, the parameters the program writes for
// this device (its system type, link and firmware) that the file did not
// hold, so that the windows show nothing of the file for them; empty for a
// set read from the device or from a snapshot. An upload leaves them out:
// the device keeps its own values.
QSet<QString> ChiaviMancanti();
// The boxes and lists of those keys.
QSet<const QObject*> ControlliMancanti();
} // namespace ParametriWX
