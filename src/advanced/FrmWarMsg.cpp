#include "advanced/FrmWarMsg.h"
#include "platform/ControlPlacer.h"

#include <QGridLayout>

namespace {
constexpr int kColumns = 3;
}

FrmWarMsg* FrmWarMsg::instance()
{
    static FrmWarMsg* window = new FrmWarMsg;
    return window;
}

FrmWarMsg::FrmWarMsg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Warning"));
    CreaControlli();
}

void FrmWarMsg::CreaControlli()
{
    QWidget* page = this;
    ControlPlacer placer(kColumns);
    placer.begin(this);
    LbWarning = new QLabel(QString(), page);
    placer.place(LbWarning, QStringLiteral("LbWarning"));
    placer.end();
}
