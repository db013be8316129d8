#include "advanced/FrmEVCfg.h"
#include "platform/ControlPlacer.h"
#include "common/General.h"
#include "device/DisplayFormat.h"

#include <QGridLayout>

namespace {
constexpr int kColumns = 3;
}

FrmEVCfg* FrmEVCfg::instance()
{
    static FrmEVCfg* window = new FrmEVCfg;
    return window;
}

FrmEVCfg::FrmEVCfg(QWidget* parent) : QWidget(parent)
{
    setWindowTitle(QStringLiteral("SOV Configuration"));
    CreaControlli();
}

void FrmEVCfg::CreaControlli()
{
    QWidget* page = this;
    ControlPlacer placer(kColumns);
    placer.begin(this);
    TxtEvNumber = new QLineEdit(page);
    placer.place(TxtEvNumber, QStringLiteral("TxtEvNumber"));
    txtZBLTime = new QLineEdit(page);
    placer.place(txtZBLTime, QStringLiteral("txtZBLTime"));
    TxtEvNumber->setText(QStringLiteral("???"));
    auto row = [&](std::array<QCheckBox*, 4>& boxes, const QString& name) {
        for (int i = 1; i <= 3; ++i) {
            boxes[i] = new QCheckBox(page);
            placer.place(boxes[i], QStringLiteral("%1(%2)").arg(name).arg(i));
        }
    };
    row(CkRun, QStringLiteral("CkRun"));
    row(CkSd1, QStringLiteral("CkSd1"));
    row(CkSd2, QStringLiteral("CkSd2"));
    row(CkSd3, QStringLiteral("CkSd3"));
    row(CkTM, QStringLiteral("CkTM"));
    for (int i = 0; i < 8; ++i) {
        CkZB[i] = new QCheckBox(page);
        placer.place(CkZB[i], QStringLiteral("CkZB(%1)").arg(i));
    }
    for (int k = 0; k < 3; ++k) {
        CmbSsdSpool[k] = new QComboBox(page);
        CmbSsdSpool[k]->addItems({QStringLiteral("0"), QStringLiteral("Stem In"), QStringLiteral("Stem Out")});
        CmbSsdSpool[k]->setCurrentIndex(-1);
        placer.place(CmbSsdSpool[k], QStringLiteral("CmbSsdSpool(%1)").arg(k));
    }
    placer.end();
}

void FrmEVCfg::Data2Form()
{
    InCaricamento = true;
    const uint32_t sd = static_cast<uint32_t>(General::OpzSafetySd);
    const std::array<std::array<QCheckBox*, 4>*, 5> rows{&CkRun, &CkSd1, &CkSd2, &CkSd3, &CkTM};
    for (int r = 0; r < 5; ++r)
        for (int i = 1; i <= 3; ++i)
            (*rows[r])[i]->setChecked((sd >> (3 * r + i - 1)) & 1u);
    for (int i = 0; i < 8; ++i)
        CkZB[i]->setChecked((static_cast<uint32_t>(General::EvCfg2) >> i) & 1u);

    bool ok = false;
    int n = TxtEvNumber->text().trimmed().toInt(&ok);
    if (!ok)
        n = 0;
    for (int i = 1; i <= 3; ++i) {
        const bool open1 = n == 0 || (n >= i && n >= 1);
        CkRun[i]->setEnabled(open1);
        CkSd1[i]->setEnabled(open1);
        CkSd2[i]->setEnabled(n == 0 || (n >= i && n >= 2));
        CkSd3[i]->setEnabled(n == 0 || (n >= i && n >= 3));
    }
    for (int k = 0; k < 3; ++k)
        DisplayFormat::SetIndex(CmbSsdSpool[k], (General::OpzSSDSpool >> (2 * k)) & 3);
    InCaricamento = false;
}
