/*
 * The tie between a box and its labels is kept in Qt's buddy pointer alone: Affianca writes it,
 * DidascalieDi searches for it, and MostraCasella relies on that search.
 */
#include "common/Didascalie.h"

#include <QLabel>
#include <QWidget>

void Affianca(QWidget* box, QLabel* caption, QLabel* unit)
{
    for (QLabel* l : {caption, unit})
        if (l && box)
            l->setBuddy(box);
}

QList<QLabel*> DidascalieDi(const QWidget* box)
{
    QList<QLabel*> found;
    if (!box || !box->parentWidget())
        return found;
    for (QLabel* l : box->parentWidget()->findChildren<QLabel*>())
        if (l->buddy() == box)
            found << l;
    return found;
}

void MostraCasella(QWidget* box, bool visible)
{
    if (!box)
        return;
    box->setVisible(visible);
    for (QLabel* l : DidascalieDi(box))
        l->setVisible(visible);
}
