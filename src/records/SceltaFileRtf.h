#pragma once
#include <QString>
#include <functional>

class QWidget;

// The save dialog of the RTF reports: filter "RTF Format (*.rtf)", the name
// `proposto` offered. A name typed without a suffix is returned with ".rtf",
// so that whoever asks about replacing a file asks about the one that will
// be written. The reports ask that question themselves after the dialog;
// with `chiediSovrascrittura` the dialog asks it. The empty text means the
// user cancelled.
QString SceltaFileRtf(QWidget* parent, const QString& proposto = QString(), bool chiediSovrascrittura = false);

// The reports' common ending of a failure: the exclamation box "Error ",
// the number, " in Sub '", the routine, "'", a line break and the
// description, the default pointer back.
void ErroreReport(const QString& routine, int numero, const QString& descrizione);

// Error numbers the reports show.
constexpr int kErroreOverflow = 6;
constexpr int kErroreIndice = 9;
constexpr int kErroreScrittura = 75;
