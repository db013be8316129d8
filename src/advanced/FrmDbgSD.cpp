#include "advanced/FrmDbgSD.h"

#include <QGridLayout>

namespace {
constexpr int kColumns = 3;
}

FrmDbgSD* FrmDbgSD::instance()
{
    static FrmDbgSD* window = new FrmDbgSD;
    return window;
}

FrmDbgSD::FrmDbgSD(QWidget* parent) : QWidget(parent)
{
    setWindowTitle(QStringLiteral("SD Card"));
    CreaControlli();
}

void FrmDbgSD::CreaControlli()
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
    for (int i = 0; i <= 9; ++i) {
        LbStati[i] = new QLabel(QString(), page);
        place(LbStati[i], QStringLiteral("LbStati(%1)").arg(i));
    }
    for (int i = 0; i <= 9; ++i) {
        LbStatoRes[i] = new QLabel(QString(), page);
        place(LbStatoRes[i], QStringLiteral("LbStatoRes(%1)").arg(i));
    }
    CmdRefres = new QPushButton(QStringLiteral("Refresh"), page);
    place(CmdRefres, QStringLiteral("CmdRefres"));
    grid->setRowStretch(grid->rowCount(), 1);
}
