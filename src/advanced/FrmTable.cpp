#include "advanced/FrmTable.h"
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
    for (int i = 1; i <= 9; ++i) {
        TX[i] = new QLineEdit(page);
        place(TX[i], QStringLiteral("TX(%1)").arg(i));
    }
    for (int i = 0; i <= 10; ++i) {
        TY[i] = new QLineEdit(page);
        place(TY[i], QStringLiteral("TY(%1)").arg(i));
    }
    LbDialog = new QLabel(QString(), page);
    place(LbDialog, QStringLiteral("LbDialog"));
    CmdSend = new QPushButton(QStringLiteral("Send"), page);
    place(CmdSend, QStringLiteral("CmdSend"));
    grid->setRowStretch(grid->rowCount(), 1);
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
