#include "common/ValoriVivi.h"

#include "common/General.h"
#include "platform/ShapeLamp.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QVariant>
#include <QWidget>

namespace ValoriVivi {
namespace {

constexpr char kProprieta[] = "ylvaneValoreVivo";

} // namespace

void Segna(QWidget* w)
{
    if (w && !Segnato(w))
        w->setProperty(kProprieta, true);
}

bool Segnato(const QWidget* w)
{
    return w && w->property(kProprieta).toBool();
}

void Svuota()
{
    const bool era = General::AggiornamentoInCorso;
    General::AggiornamentoInCorso = true;
    for (QWidget* w : QApplication::allWidgets()) {
        if (!Segnato(w))
            continue;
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
    for (QWidget* w : QApplication::allWidgets())
        if (Segnato(w))
            w->setProperty(kProprieta, QVariant());
}

} // namespace ValoriVivi
