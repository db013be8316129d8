#pragma once
#include <QString>
#include <functional>

class QWidget;

// The save dialog of the RTF reports: filter "RTF Format (*.rtf)", no name
// given, no extension added, no overwrite question of its own (the reports
// ask theirs). The empty text means the user cancelled.
QString SceltaFileRtf(QWidget* parent);

// The reports' common ending of a failure: the exclamation box "Error ",
// the number, " in Sub '", the routine, "'", a line break and the
// description, the default pointer back.
void ErroreReport(const QString& routine, int numero, const QString& descrizione);

// Error numbers the reports show.
constexpr int kErroreOverflow = 6;
constexpr int kErroreIndice = 9;
constexpr int kErroreScrittura = 75;
