/*
 * Asks a modal yes/no question in a single window, built at first use and then reused. confirm
 * sets the text and runs the dialog; the buttons record the choice in FlagYes and close it, and
 * confirm reads the flag afterwards. In test mode no window is created: the question is recorded
 * and the answer comes from MsgBoxTest.
 */
#include "common/FrmAlertAct.h"
#include "common/Messages.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace {
const QString kDomanda = QStringLiteral("Do You really want to ");
}

FrmAlertAct* FrmAlertAct::instance()
{
    // The window has no parent and is never deleted, so it lasts as long as the process; the first
    // call needs a running QApplication.
    static FrmAlertAct* window = new FrmAlertAct();
    return window;
}

bool FrmAlertAct::confirm(const QString& activity)
{
    if (MsgBoxTest::Enabled()) {
        MsgBoxTest::Record({kDomanda + activity, kMsgQuestion, QStringLiteral("Alert"), QString(), true});
        return MsgBoxTest::TakeAnswer(kAnswerNo) == kAnswerYes;
    }
    FrmAlertAct* w = instance();
    w->LbActivity->setText(activity);
    w->exec();
    // Escape closes the dialog without passing through either button's handler; the flag cleared
    // in showEvent then reads as No.
    return w->FlagYes;
}

// These flags give the window a title bar but request no close button.
FrmAlertAct::FrmAlertAct(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setWindowTitle(QStringLiteral("Alert"));
    setModal(true);

    QFont bold = font();
    bold.setPointSizeF(9.75);
    bold.setBold(true);

    LbQuestion = new QLabel(kDomanda, this);
    LbQuestion->setFont(bold);
    LbQuestion->setAlignment(Qt::AlignCenter);
    LbActivity = new QLabel(this);
    LbActivity->setFont(bold);
    LbActivity->setAlignment(Qt::AlignCenter);
    LbActivity->setWordWrap(true);
    LbActivity->setMinimumWidth(400);
    PicAlert = new QLabel(this);
    PicAlert->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(24, 24));

    CmdYes = new QPushButton(QStringLiteral("Yes"), this);
    CmdNo = new QPushButton(QStringLiteral("No"), this);
    // Yes is kept from becoming the dialog's default button, so Enter falls to No and a
    // confirmation takes a deliberate click or the space bar.
    CmdYes->setAutoDefault(false);
    CmdNo->setAutoDefault(true);

    auto* top = new QHBoxLayout;
    top->addStretch();
    top->addWidget(PicAlert);
    top->addWidget(LbQuestion);
    top->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(CmdYes);
    buttons->addSpacing(80);
    buttons->addWidget(CmdNo);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(LbActivity);
    layout->addSpacing(20);
    layout->addLayout(buttons);

    connect(CmdYes, &QPushButton::clicked, this, &FrmAlertAct::CmdYes_Click);
    connect(CmdNo, &QPushButton::clicked, this, &FrmAlertAct::CmdNo_Click);
}

void FrmAlertAct::showEvent(QShowEvent* event)
{
    // Every showing starts unconfirmed, with the focus on "No".
    FlagYes = false;
    QDialog::showEvent(event);
    CmdNo->setFocus();
}

void FrmAlertAct::CmdYes_Click()
{
    FlagYes = true;
    accept();
}

void FrmAlertAct::CmdNo_Click()
{
    FlagYes = false;
    reject();
}
