#include "advanced/FrmDigOutCfg.h"
#include "platform/ControlPlacer.h"
#include "common/General.h"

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
    ControlPlacer placer(kColumns);
    placer.begin(this);
    CmdInvia = new QPushButton(QStringLiteral("Send"), page);
    placer.place(CmdInvia, QStringLiteral("CmdInvia"));
    static const char* const kRighe[21] = {
        " Waiting Ack", " Out Of Service", " Trip 1", " Trip 2", " Trip 3", " Trip 4",
        " Pressure Fail", " Signal Fail (<min)", " Signal Fail (>max)", " Position Excess Error",
        " Position Excess Warning", " Probe Error", " Power Fail", "General Error",
        " Encoder Warning", " Excess Friction Error", " Encoder Index Error",
        " Excess Friction Warning", " Fugitive Emission Warn.", " Fugitive Emission Error",
        " FE Signal Low"};
    // One row per condition, one column per output.
    const int top = placer.grid()->rowCount();
    placer.grid()->addWidget(new QLabel(QStringLiteral("OUT 1"), page), top, 1);
    placer.grid()->addWidget(new QLabel(QStringLiteral("OUT 2"), page), top, 2);
    placer.grid()->addWidget(new QLabel(QStringLiteral("OUT 3"), page), top, 3);
    static const int kOrdine[21] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 14, 17, 15, 16, 13, 18, 19, 20};
    for (int r = 0; r < 21; ++r) {
        const int i = kOrdine[r];
        LbDigOutCfg[i] = new QLabel(QString::fromLatin1(kRighe[i]), page);
        LbDigOutCfg[i]->setObjectName(QStringLiteral("LbDigOutCfg(%1)").arg(i));
        CkOut1[i] = new QCheckBox(page);
        CkOut1[i]->setObjectName(QStringLiteral("CkOut1(%1)").arg(i));
        CkOut2[i] = new QCheckBox(page);
        CkOut2[i]->setObjectName(QStringLiteral("CkOut2(%1)").arg(i));
        CkOut3[i] = new QCheckBox(page);
        CkOut3[i]->setObjectName(QStringLiteral("CkOut3(%1)").arg(i));
        placer.grid()->addWidget(LbDigOutCfg[i], top + 1 + r, 0);
        placer.grid()->addWidget(CkOut1[i], top + 1 + r, 1);
        placer.grid()->addWidget(CkOut2[i], top + 1 + r, 2);
        placer.grid()->addWidget(CkOut3[i], top + 1 + r, 3);
    }
    placer.end();
}

void FrmDigOutCfg::Data2Form()
{
    LbDigOutCfg[13]->setText(General::VersioneDSP < 420 ? QStringLiteral("Hardware Error")
                                                        : QStringLiteral("General Error"));
    const std::array<std::array<QCheckBox*, 21>*, 3> columns{&CkOut1, &CkOut2, &CkOut3};
    for (int out = 0; out < 3; ++out) {
        const uint32_t word = static_cast<uint32_t>(General::OpzDigitalOut[out]);
        for (int i = 0; i <= 20; ++i)
            (*columns[out])[i]->setChecked((word >> i) & 1u);
    }
    const bool pneumatic = General::TipoAppli == 1;
    for (int i = 14; i <= 16; ++i) {
        // setHidden keeps the rows out of sight while the window is closed
        // and brings them back when it opens.
        LbDigOutCfg[i]->setHidden(!pneumatic);
        LbDigOutCfg[i]->setEnabled(pneumatic);
        for (auto* col : columns) {
            (*col)[i]->setHidden(!pneumatic);
            (*col)[i]->setEnabled(pneumatic);
        }
    }
    SistemaFrictionWarning();
}

void FrmDigOutCfg::SistemaFrictionWarning()
{
    const std::array<std::array<QCheckBox*, 21>*, 3> columns{&CkOut1, &CkOut2, &CkOut3};
    const bool follows = General::VersioneDSP < 430;
    for (auto* col : columns) {
        if (follows)
            (*col)[17]->setChecked((*col)[15]->isChecked());
        (*col)[17]->setEnabled(!follows);
    }
}
