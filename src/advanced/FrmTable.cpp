#include "advanced/FrmTable.h"
#include "platform/ControlPlacer.h"
#include "common/Conversions.h"
#include "common/General.h"
#include "device/DisplayFormat.h"
#include "mainwindow/frmMain.h"

#include <cmath>

#include <QGridLayout>

namespace {
constexpr int kColumns = 3;
}

FrmTable* FrmTable::instance()
{
    static FrmTable* window = new FrmTable;
    return window;
}

FrmTable::FrmTable(QWidget* parent) : QWidget(parent)
{
    setWindowTitle(QStringLiteral("Characterization Curve"));
    CreaControlli();
}

void FrmTable::CreaControlli()
{
    QWidget* page = this;
    ControlPlacer placer(kColumns);
    placer.begin(this);
    for (int i = 1; i <= 9; ++i) {
        TX[i] = new QLineEdit(page);
        placer.place(TX[i], QStringLiteral("TX(%1)").arg(i));
    }
    for (int i = 0; i <= 10; ++i) {
        TY[i] = new QLineEdit(page);
        placer.place(TY[i], QStringLiteral("TY(%1)").arg(i));
    }
    LbDialog = new QLabel(QString(), page);
    placer.place(LbDialog, QStringLiteral("LbDialog"));
    CmdSend = new QPushButton(QStringLiteral("Send"), page);
    placer.place(CmdSend, QStringLiteral("CmdSend"));
    placer.end();
}

namespace {
float NumeroDaTesto(const QString& text)
{
    bool ok = false;
    const float v = QString(text).trimmed().replace(QLatin1Char(','), QLatin1Char('.')).toFloat(&ok);
    return ok ? v : 0.0f;
}
} // namespace

float FrmTable::GetValPunto(int index) const
{
    if (index >= 0 && index <= 8)
        return NumeroDaTesto(TX[index + 1]->text());
    if (index >= 9 && index <= 19)
        return NumeroDaTesto(TY[index - 9]->text());
    return 0.0f;
}

void FrmTable::SetValPunto(int index, float value)
{
    const QString text = DisplayFormat::Fixed(value, 2);
    if (index >= 0 && index <= 8)
        TX[index + 1]->setText(text);
    else if (index >= 9 && index <= 19)
        TY[index - 9]->setText(text);
    DisegnaTabella();
}

bool FrmTable::InviaValore(int index)
{
    auto* m = frmMain::instance();
    if (index < 0)
        return false;
    if (index > 20) {
        m->FineOperazione(2);
        return true;
    }
    bool ok = true;
    if (General::MCom == 0) {
        // Hundredths of a percent, as the device holds the curve.
        const double scaled = std::nearbyint(static_cast<double>(GetValPunto(index)) * 100.0);
        m->SendChar(HexWord(121 + index) + QLatin1Char('1') + HexWord(static_cast<int32_t>(scaled)));
    } else {
        ok = false; // the curve goes over HART with its own command
    }
    if (index == 20) {
        LbDialog->setText(QStringLiteral("OK"));
        m->FineOperazione(2);
    }
    return ok;
}

void FrmTable::DisegnaTabella()
{
    update();
}
