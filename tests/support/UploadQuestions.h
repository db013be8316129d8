#pragma once
#include "common/Messages.h"
#include "mainwindow/FrmAlertCal.h"
#include "mainwindow/FrmVfyUpload.h"

#include <QStringList>

// The texts of the boxes shown so far, in order, the upload's own questions
// (its verification window and its confirmation) aside: the boxes that tell
// the user something.
inline QStringList BoxCheDicono()
{
    const QStringList domande{FrmVfyUpload::instance()->windowTitle(), FrmAlertCal::instance()->windowTitle()};
    QStringList t;
    for (const auto& box : MsgBoxTest::Log())
        if (!domande.contains(box.title))
            t << box.text;
    return t;
}
