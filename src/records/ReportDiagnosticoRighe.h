#pragma once
// Small helpers shared by the source files of the configuration report.
#include "common/Conversions.h"
#include "records/RtfWriter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QStringList>

namespace ReportRighe {

// A label with n visible leading blanks: the delimiter blank, n blanks and
// the label (already escaped).
inline QString Et(int rientro, const QString& etichetta)
{
    return QString(rientro + 1, QLatin1Char(' ')) + etichetta;
}
inline QString Et(int rientro, const char* etichetta)
{
    return Et(rientro, QString::fromLatin1(etichetta));
}

// The texts the windows show, escaped for the document.
inline QString T(const QLineEdit* box) { return box ? RtfEscape(box->text()) : QString(); }
inline QString T(const QComboBox* box) { return box ? RtfEscape(box->currentText()) : QString(); }
inline QString T(const QLabel* label) { return label ? RtfEscape(label->text()) : QString(); }
// "+" in the report's tables: one leading blank that shows.
inline QString Piu(const QString& valore) { return QLatin1Char(' ') + valore; }
// FormatPunto of a box's text (general form unless a pattern is given).
inline QString P(const QLineEdit* box, const QString& formato = QString())
{
    return box ? RtfEscape(FormatPunto(box->text(), formato)) : QString();
}
inline bool Spuntato(const QCheckBox* box) { return box && box->isChecked(); }
// "On " or "Off": the states of the table rows with columns.
inline QString Stato(const QCheckBox* box) { return Spuntato(box) ? QStringLiteral("On ") : QStringLiteral("Off"); }

// The labels and values of one row, indexed as the report's tables index
// them; an index never set stays empty and gives an empty line.
struct Voci {
    explicit Voci(int ultimo) : etichette(ultimo + 1), valori(ultimo + 1) {}
    void Metti(int i, const QString& etichetta, const QString& valore = QString())
    {
        etichette[i] = etichetta;
        valori[i] = valore;
    }
    QStringList etichette;
    QStringList valori;
};

} // namespace ReportRighe
