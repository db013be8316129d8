#include "chart/FrmGraf.h"
#include "platform/ControlPlacer.h"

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
    CreaVociFile();
}

void FrmGraf::CreaControlli()
{
    QWidget* page = this;
    ControlPlacer placer(kColumns);
    placer.begin(this);
    TPosGraf = new QLineEdit(page);
    placer.place(TPosGraf, QStringLiteral("TPosGraf"));
    TPassi = new QLineEdit(page);
    placer.place(TPassi, QStringLiteral("TPassi"));
    LbActPosition = new QLabel(QString(), page);
    placer.place(LbActPosition, QStringLiteral("LbActPosition"));
    LbReqPosition = new QLabel(QString(), page);
    placer.place(LbReqPosition, QStringLiteral("LbReqPosition"));
    LbPI = new QLabel(QString(), page);
    placer.place(LbPI, QStringLiteral("LbPI"));
    LbPA = new QLabel(QString(), page);
    placer.place(LbPA, QStringLiteral("LbPA"));
    LbPB = new QLabel(QString(), page);
    placer.place(LbPB, QStringLiteral("LbPB"));
    LbSMotor = new QLabel(QString(), page);
    placer.place(LbSMotor, QStringLiteral("LbSMotor"));
    LbEncoder = new QLabel(QString(), page);
    placer.place(LbEncoder, QStringLiteral("LbEncoder"));
    LbDP = new QLabel(QString(), page);
    placer.place(LbDP, QStringLiteral("LbDP"));
    LbErr = new QLabel(QString(), page);
    placer.place(LbErr, QStringLiteral("LbErr"));
    ShLed = new ShapeLamp(page);
    placer.place(ShLed, QStringLiteral("ShLed"));
    for (int i = 0; i <= 1; ++i) {
        CmdPassi[i] = new QPushButton(QString(), page);
        placer.place(CmdPassi[i], QStringLiteral("CmdPassi(%1)").arg(i));
    }
    DbgCom = new QPushButton(QStringLiteral("DbgCom"), page);
    placer.place(DbgCom, QStringLiteral("DbgCom"));
    ResDbgCom = new QPushButton(QStringLiteral("ResDbgCom"), page);
    placer.place(ResDbgCom, QStringLiteral("ResDbgCom"));
    for (int i = 1; i <= 4; ++i) {
        CkT[i] = new QCheckBox(QString(), page);
        placer.place(CkT[i], QStringLiteral("CkT(%1)").arg(i));
    }
    LbGas = new QLabel(QString(), page);
    placer.place(LbGas, QStringLiteral("LbGas"));
    placer.end();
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
