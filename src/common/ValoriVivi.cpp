/*
 * Keeps the state of each live value in dynamic properties on the widget itself, so the passes
 * over the application's widgets find marked ones without a registry. Segna runs before the
 * caller's write: it undoes a held look, sets the mark and, during a refresh, stamps the read
 * time. Trattieni later compares that stamp with the clock and greys what is too old, saving the
 * former look for Rilascia to put back. Svuota clears the contents but leaves the marks, which
 * Reset removes.
 */
#include "common/ValoriVivi.h"

#include "common/General.h"
#include "platform/ShapeLamp.h"

#include <QApplication>
#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QProgressBar>
#include <QVariant>
#include <QWidget>

namespace ValoriVivi {
namespace {

constexpr char kProprieta[] = "ylvaneValoreVivo";
// Held: the palette and tool tip the widget had before it was greyed.
constexpr char kTrattenuto[] = "ylvaneTrattenuto";
constexpr char kTavolozza[] = "ylvaneTavolozza";
constexpr char kSuggerimento[] = "ylvaneSuggerimento";
// When a refresh last wrote it (milliseconds since the epoch).
constexpr char kLetto[] = "ylvaneLetto";

// Bars and lamps give an empty text here, so Trattieni passes over them.
QString Testo(const QWidget* w)
{
    if (auto* box = qobject_cast<const QLineEdit*>(w))
        return box->text();
    if (auto* label = qobject_cast<const QLabel*>(w))
        return label->text();
    return {};
}

// Puts back the saved look and drops the copies; a palette or tool tip set while the widget was
// held is overwritten.
void Rilascia(QWidget* w)
{
    if (!w->property(kTrattenuto).toBool())
        return;
    w->setPalette(w->property(kTavolozza).value<QPalette>());
    w->setToolTip(w->property(kSuggerimento).toString());
    w->setProperty(kTrattenuto, QVariant());
    w->setProperty(kTavolozza, QVariant());
    w->setProperty(kSuggerimento, QVariant());
}

// A count, not a flag: when Rinfresco objects nest, the inner one's end leaves the outer refresh
// in force.
int rinfreschi = 0;

} // namespace

Rinfresco::Rinfresco()
{
    ++rinfreschi;
}

Rinfresco::~Rinfresco()
{
    --rinfreschi;
}

void Segna(QWidget* w)
{
    if (!w)
        return;
    // Written anew: read now, no longer held.
    Rilascia(w);
    if (!Segnato(w))
        w->setProperty(kProprieta, true);
    if (rinfreschi > 0)
        w->setProperty(kLetto, QDateTime::currentMSecsSinceEpoch());
}

void SegnaFisso(QWidget* w)
{
    if (!w)
        return;
    Rilascia(w);
    w->setProperty(kProprieta, true);
    // No read time: nothing to be held by.
    w->setProperty(kLetto, QVariant());
}

void Trattieni(QWidget* finestra, qint64 etaMs)
{
    const qint64 adesso = QDateTime::currentMSecsSinceEpoch();
    for (QWidget* w : QApplication::allWidgets()) {
        // Skipping a widget already held matters: a second pass would save the grey palette as the
        // original, and Rilascia would then restore grey.
        if (!Segnato(w) || w->window() != finestra || Trattenuto(w) || Testo(w).isEmpty())
            continue;
        const QVariant letto = w->property(kLetto);
        // With etaMs at 3000, a value read 2999 ms ago stays as it is and one read 3000 ms ago is
        // held.
        if (!letto.isValid() || adesso - letto.toLongLong() < etaMs)
            continue;
        const QString quando = QStringLiteral("Not refreshed: read at %1")
                                   .arg(QDateTime::fromMSecsSinceEpoch(letto.toLongLong()).toString(QStringLiteral("HH:mm:ss")));
        w->setProperty(kTavolozza, w->palette());
        w->setProperty(kSuggerimento, w->toolTip());
        w->setProperty(kTrattenuto, true);
        QPalette grigio = w->palette();
        // Line edits draw with Text and labels normally with WindowText, so both roles turn grey.
        for (auto ruolo : {QPalette::Text, QPalette::WindowText})
            grigio.setColor(ruolo, grigio.color(QPalette::Disabled, QPalette::Text));
        w->setPalette(grigio);
        w->setToolTip(quando);
    }
}

bool Trattenuto(const QWidget* w)
{
    return w && w->property(kTrattenuto).toBool();
}

bool Segnato(const QWidget* w)
{
    return w && w->property(kProprieta).toBool();
}

void Svuota()
{
    // The earlier value is put back at the end, so a caller already filling keeps its flag set.
    const bool era = General::AggiornamentoInCorso;
    General::AggiornamentoInCorso = true;
    for (QWidget* w : QApplication::allWidgets()) {
        if (!Segnato(w))
            continue;
        // Nothing shown: nothing held.
        Rilascia(w);
        if (auto* box = qobject_cast<QLineEdit*>(w))
            box->clear();
        else if (auto* label = qobject_cast<QLabel*>(w))
            label->clear();
        else if (auto* bar = qobject_cast<QProgressBar*>(w))
            bar->reset();
        else if (auto* lamp = qobject_cast<ShapeLamp*>(w))
            lamp->setFillColor(ShapeLamp::ColoreIgnoto());
    }
    General::AggiornamentoInCorso = era;
}

void Reset()
{
    // As at the start of the run: nothing shows a live value, and nothing
    // is marked as showing one.
    Svuota();
    // Unmarking comes after Svuota, which finds its widgets by the mark.
    for (QWidget* w : QApplication::allWidgets())
        if (Segnato(w)) {
            w->setProperty(kProprieta, QVariant());
            w->setProperty(kLetto, QVariant());
        }
}

} // namespace ValoriVivi
