/*
 * Shows a modal alert whose text is looked up from a number. NumWarning must be set before the
 * shared window is shown, because showEvent reads it through Form_Activate and TestoWarning turns
 * it into the label's text.
 */
#include "advanced/FrmWarMsg.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <array>

FrmWarMsg* FrmWarMsg::instance()
{
    static FrmWarMsg* window = new FrmWarMsg;
    return window;
}

FrmWarMsg::FrmWarMsg(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setWindowTitle(QStringLiteral("Alert"));
    setModal(true);
    LbWarMsg = new QLabel(this);
    QFont bold = LbWarMsg->font();
    bold.setBold(true);
    LbWarMsg->setFont(bold);
    LbWarMsg->setAlignment(Qt::AlignCenter);
    // Room for two lines of text, since warning 4 has a line break. The metrics are read after
    // setFont, so they are those of the bold font.
    LbWarMsg->setMinimumSize(360, 2 * LbWarMsg->fontMetrics().height() + 8);
    CmdOk = new QPushButton(QStringLiteral("Ok"), this);
    CmdOk->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(CmdOk);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(LbWarMsg);
    layout->addLayout(buttons);
    connect(CmdOk, &QPushButton::clicked, this, &QDialog::accept);
}

QString FrmWarMsg::TestoWarning(int number)
{
    // Five texts for ten places: the rest are default-built empty strings, so 7 gives an empty
    // text, while 12 fails the range test below and gives "12".
    static const std::array<QString, 10> kTesti{
        QString(),
        QStringLiteral("Calibration 4mA out of Range"),
        QStringLiteral("Calibration 20mA out of Range"),
        QStringLiteral("Calibration 4-20mA aborted"),
        QStringLiteral("System already Calibrated!\r\n You Cannot change Prop. Valve Type"),
    };
    if (number <= 0 || number > 9)
        return QString::number(number);
    return kTesti[static_cast<size_t>(number)];
}

void FrmWarMsg::Form_Activate()
{
    LbWarMsg->setText(TestoWarning(NumWarning));
}

void FrmWarMsg::showEvent(QShowEvent* event)
{
    Form_Activate();
    QDialog::showEvent(event);
}
