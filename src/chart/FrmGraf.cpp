#include "chart/FrmGraf.h"

#include <QGridLayout>

namespace {
constexpr int kColumns = 3;
}

FrmGraf* FrmGraf::instance()
{
    static FrmGraf* window = new FrmGraf;
    return window;
}

FrmGraf::FrmGraf(QWidget* parent) : QWidget(parent)
{
    setWindowTitle(QStringLiteral("Position Graph"));
    CreaControlli();
}

void FrmGraf::CreaControlli()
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
    TPosGraf = new QLineEdit(page);
    place(TPosGraf, QStringLiteral("TPosGraf"));
    TPassi = new QLineEdit(page);
    place(TPassi, QStringLiteral("TPassi"));
    LbActPosition = new QLabel(QString(), page);
    place(LbActPosition, QStringLiteral("LbActPosition"));
    LbReqPosition = new QLabel(QString(), page);
    place(LbReqPosition, QStringLiteral("LbReqPosition"));
    LbPI = new QLabel(QString(), page);
    place(LbPI, QStringLiteral("LbPI"));
    LbPA = new QLabel(QString(), page);
    place(LbPA, QStringLiteral("LbPA"));
    LbPB = new QLabel(QString(), page);
    place(LbPB, QStringLiteral("LbPB"));
    LbSMotor = new QLabel(QString(), page);
    place(LbSMotor, QStringLiteral("LbSMotor"));
    LbEncoder = new QLabel(QString(), page);
    place(LbEncoder, QStringLiteral("LbEncoder"));
    LbDP = new QLabel(QString(), page);
    place(LbDP, QStringLiteral("LbDP"));
    LbErr = new QLabel(QString(), page);
    place(LbErr, QStringLiteral("LbErr"));
    ShLed = new ShapeLamp(page);
    place(ShLed, QStringLiteral("ShLed"));
    for (int i = 0; i <= 1; ++i) {
        CmdPassi[i] = new QPushButton(QString(), page);
        place(CmdPassi[i], QStringLiteral("CmdPassi(%1)").arg(i));
    }
    DbgCom = new QPushButton(QStringLiteral("DbgCom"), page);
    place(DbgCom, QStringLiteral("DbgCom"));
    ResDbgCom = new QPushButton(QStringLiteral("ResDbgCom"), page);
    place(ResDbgCom, QStringLiteral("ResDbgCom"));
    for (int i = 1; i <= 4; ++i) {
        CkT[i] = new QCheckBox(QString(), page);
        place(CkT[i], QStringLiteral("CkT(%1)").arg(i));
    }
    LbGas = new QLabel(QString(), page);
    place(LbGas, QStringLiteral("LbGas"));
    grid->setRowStretch(grid->rowCount(), 1);
}

void FrmGraf::SistemaParametriTipoApplicazione()
{
}

void FrmGraf::AggiungiPunto(const QString&)
{
}

void FrmGraf::AggiungiPuntoHart(const std::array<int32_t, 11>&)
{
}

void FrmGraf::SetMeasSystem(int)
{
}

void FrmGraf::SetFugitiveEmission()
{
}

void FrmGraf::SegnalaConfigurazioneTrips()
{
}

void FrmGraf::SistemaStatoControlli()
{
}
