#include "mainwindow/FrmOpzErrMode.h"
#include "platform/ControlPlacer.h"

#include <QGridLayout>

namespace {
constexpr int kColumns = 3;
}

FrmOpzErrMode* FrmOpzErrMode::instance()
{
    static FrmOpzErrMode* window = new FrmOpzErrMode;
    return window;
}

FrmOpzErrMode::FrmOpzErrMode(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Error Mode"));
    CreaControlli();
}

void FrmOpzErrMode::CreaControlli()
{
    QWidget* page = this;
    ControlPlacer placer(kColumns);
    placer.begin(this);
    for (int i = 0; i <= 11; ++i) {
        OpzErrMode[i] = new QRadioButton(QString(), page);
        placer.place(OpzErrMode[i], QStringLiteral("OpzErrMode(%1)").arg(i));
    }
    placer.end();
}
