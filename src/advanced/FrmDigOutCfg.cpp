#include "advanced/FrmDigOutCfg.h"

#include <QGridLayout>

namespace {
constexpr int kColumns = 3;
}

FrmDigOutCfg* FrmDigOutCfg::instance()
{
    static FrmDigOutCfg* window = new FrmDigOutCfg;
    return window;
}

FrmDigOutCfg::FrmDigOutCfg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Digital Output Configuration"));
    CreaControlli();
}

void FrmDigOutCfg::CreaControlli()
{
    QWidget* page = this;
    auto* grid = new QGridLayout(this);
    int cell = 0;
    auto place = [&](QWidget* w, const QString& name) {
        w->setObjectName(name);
        const int row = cell / kColumns, col = (cell % kColumns) * 2;
        if (!qobject_cast<QCheckBox*>(w) && !qobject_cast<QPushButton*>(w) && !qobject_cast<QGroupBox*>(w) && !qobject_cast<QRadioButton*>(w))
            grid->addWidget(new QLabel(name, page), row, col);
        grid->addWidget(w, row, col + 1);
        ++cell;
    };
    CmdInvia = new QPushButton(QStringLiteral("Send"), page);
    place(CmdInvia, QStringLiteral("CmdInvia"));
    grid->setRowStretch(grid->rowCount(), 1);
}
