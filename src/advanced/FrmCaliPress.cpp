#include "advanced/FrmCaliPress.h"
#include "platform/ControlPlacer.h"
#include "advanced/FrmAdvanced.h"
#include "common/General.h"
#include "device/DisplayFormat.h"

#include <QGridLayout>

namespace {
constexpr int kColumns = 3;
}

FrmCaliPress* FrmCaliPress::instance()
{
    static FrmCaliPress* window = new FrmCaliPress;
    return window;
}

FrmCaliPress::FrmCaliPress(QWidget* parent) : QWidget(parent)
{
    setWindowTitle(QStringLiteral("Pressures Calibration"));
    CreaControlli();
}

void FrmCaliPress::CreaControlli()
{
    QWidget* page = this;
    ControlPlacer placer(kColumns);
    placer.begin(this);
    for (int i = 0; i <= 2; ++i) {
        OpzSens[i] = new QRadioButton(QString(), page);
        placer.place(OpzSens[i], QStringLiteral("OpzSens(%1)").arg(i));
    }
    LPressCalib = new QLabel(QString(), page);
    placer.place(LPressCalib, QStringLiteral("LPressCalib"));
    for (int i = 0; i <= 2; ++i) {
        TX[i] = new QLabel(QString(), page);
        placer.place(TX[i], QStringLiteral("TX(%1)").arg(i));
    }
    for (int i = 0; i <= 2; ++i) {
        TY[i] = new QLabel(QString(), page);
        placer.place(TY[i], QStringLiteral("TY(%1)").arg(i));
    }
    LbAdConv = new QLabel(QStringLiteral("AD Conv"), page);
    placer.place(LbAdConv, QStringLiteral("LbAdConv"));
    for (int i = 0; i <= 2; ++i) {
        TPressCalib[i] = new QLineEdit(page);
        placer.place(TPressCalib[i], QStringLiteral("TPressCalib(%1)").arg(i));
    }
    TConv = new QLineEdit(page);
    placer.place(TConv, QStringLiteral("TConv"));
    CmdCalibAuto = new QPushButton(QStringLiteral("Auto"), page);
    placer.place(CmdCalibAuto, QStringLiteral("CmdCalibAuto"));
    CmdReset = new QPushButton(QStringLiteral("Reset"), page);
    placer.place(CmdReset, QStringLiteral("CmdReset"));
    TPress = new QLineEdit(page);
    placer.place(TPress, QStringLiteral("TPress"));
    placer.end();
}

void FrmCaliPress::RefreshVal(int k, float value)
{
    if (k < 0 || k > 17)
        return;
    const int s = k / 6, j = k % 6;
    if (!OpzSens[s]->isChecked())
        return;
    if (j < 3)
        TX[j]->setText(DisplayFormat::Plain(value));
    else
        TY[j - 3]->setText(DisplayFormat::Plain(static_cast<double>(value) / General::FattorePressione));
}

void FrmCaliPress::RefreshConv(int n, int32_t value)
{
    if (n < 0 || n > 2 || !OpzSens[n]->isChecked())
        return;
    TConv->setText(QString::number(value));
}

void FrmCaliPress::GetValPress()
{
    const FrmAdvanced* adv = FrmAdvanced::instance();
    for (size_t s = 0; s < OpzSens.size(); ++s) {
        if (OpzSens[s]->isChecked()) {
            TPress->setText(adv->TPress[s]->text());
            return;
        }
    }
}
