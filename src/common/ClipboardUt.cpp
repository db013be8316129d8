/*
 * Empties the clipboard, then puts on it an image of the top-level window holding the given
 * widget; a null pointer or an empty image leaves it empty.
 */
#include "common/ClipboardUt.h"

#include <QApplication>
#include <QClipboard>
#include <QPixmap>
#include <QWidget>

void CopiaFinestraInClipboard()
{
    CopiaFinestraInClipboard(QApplication::activeWindow());
}

void CopiaFinestraInClipboard(QWidget* window)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    if (window) {
        // The window's own image: never another program's.
        const QPixmap image = window->window()->grab();
        if (!image.isNull())
            clipboard->setPixmap(image);
    }
    QCoreApplication::processEvents();
}
