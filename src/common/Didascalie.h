#pragma once
#include <QList>

class QLabel;
class QWidget;

// A box and the labels that caption it (its name on the left, its unit on
// the right) show and hide together: a caption beside an empty place reads
// as a fault, and a box without its caption says nothing.

// Ties the caption and the unit to the box (as the labels' buddy).
void Affianca(QWidget* box, QLabel* caption, QLabel* unit = nullptr);

// The labels tied to the box, looked for among the labels of its parent.
QList<QLabel*> DidascalieDi(const QWidget* box);

// Shows or hides the box and every label tied to it.
void MostraCasella(QWidget* box, bool visible);
