#pragma once

#include <QtGlobal>

class QWidget;

// What shows a live value of the device: a reading it reports as it runs
// (a position, a pressure, a current, its clock, an error, a lamp), not a
// parameter it holds. Whatever writes such a value writes it through Vivo(),
// which marks the widget; when the device goes (its port lost, or silent) or
// a file's set is shown, Svuota() empties every marked widget of every
// window. A box added later is emptied as soon as it is written this way,
// with no list to keep.
namespace ValoriVivi {

// Marks `w` as showing a live value.
void Segna(QWidget* w);

// Marks `w` and returns it, so that the write reads
// `Vivo(box)->setText(...)`.
template <class W> W* Vivo(W* w)
{
    Segna(w);
    return w;
}

// Marks `w` as showing a value of the device read once that holds as long
// as the device is there (its address): emptied when it goes, never shown
// held however long ago it was read, even when a refresh read it.
void SegnaFisso(QWidget* w);
template <class W> W* VivoFisso(W* w)
{
    SegnaFisso(w);
    return w;
}

// Whether `w` has shown a live value.
bool Segnato(const QWidget* w);

// Empties every marked widget of every window: a text box or a label loses
// its text, a bar shows nothing, a lamp takes the unknown look. Change
// handlers see the program filling (AggiornamentoInCorso).
void Svuota();

// While one lives, what is written through Vivo() is a value the program
// refreshes (a live refresh reads it again and again), not one read once.
class Rinfresco {
public:
    Rinfresco();
    ~Rinfresco();
    Rinfresco(const Rinfresco&) = delete;
    Rinfresco& operator=(const Rinfresco&) = delete;
};

// The refreshed values `finestra` shows that were not read anew for
// `etaMs` (the refresh waits for another exchange, or a box holds it) are
// shown held: greyed, with the time they were read in their tool tip, until
// they are written again.
void Trattieni(QWidget* finestra, qint64 etaMs);
// Whether `w` is shown held.
bool Trattenuto(const QWidget* w);

// Test support: as at the start of the run, every widget that showed a
// live value is empty and none is marked, so that what a test finds marked
// or shown is what its own run wrote.
void Reset();

} // namespace ValoriVivi
