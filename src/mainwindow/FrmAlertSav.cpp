/*
 * Offers the choice between downloading the parameters and saving them as they are, and only
 * records it: the download or the save itself is left to the caller. Mostra opens the dialog,
 * Attivazione clears the previous choice, and a button handler sets one flag and clears the other,
 * so the two are never both -1. The caller reads the flags once Mostra returns.
 */
#include "mainwindow/FrmAlertSav.h"

#include "common/Messages.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

FrmAlertSav* FrmAlertSav::instance()
{
    static FrmAlertSav* dialog = new FrmAlertSav;
    return dialog;
}

FrmAlertSav::FrmAlertSav(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    setWindowTitle(QStringLiteral("Alert"));
    setModal(true);
    setObjectName(QStringLiteral("FrmAlertSav"));

    QFont grassetto = font();
    grassetto.setBold(true);
    Label2 = new QLabel(QStringLiteral("Be sure to have downloaded"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    LbActivity = new QLabel(QStringLiteral("current parameters !"), this);
    LbActivity->setObjectName(QStringLiteral("LbActivity"));
    for (QLabel* l : {Label2, LbActivity}) {
        l->setFont(grassetto);
        l->setAlignment(Qt::AlignCenter);
    }
    CmdDownload = new QPushButton(QStringLiteral("Download"), this);
    CmdDownload->setObjectName(QStringLiteral("CmdDownload"));
    CmdSave = new QPushButton(QStringLiteral("Save"), this);
    CmdSave->setObjectName(QStringLiteral("CmdSave"));

    auto* bottoni = new QHBoxLayout;
    bottoni->addStretch();
    bottoni->addWidget(CmdDownload);
    bottoni->addWidget(CmdSave);
    bottoni->addStretch();
    auto* top = new QVBoxLayout(this);
    top->addWidget(Label2);
    top->addWidget(LbActivity);
    top->addSpacing(8);
    top->addLayout(bottoni);

    connect(CmdDownload, &QPushButton::clicked, this, &FrmAlertSav::CmdDownload_Click);
    connect(CmdSave, &QPushButton::clicked, this, &FrmAlertSav::CmdSave_Click);
}

void FrmAlertSav::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    Attivazione();
}

void FrmAlertSav::Attivazione()
{
    // The instance keeps its fields between uses. Without this reset, closing the window without a
    // button would leave the former choice standing.
    FlagDownload = 0;
    FlagSave = 0;
    // Focus may still be on "Save" from the last use; moving it back makes Enter choose the
    // download.
    CmdDownload->setDefault(true);
    CmdDownload->setFocus();
}

void FrmAlertSav::Mostra()
{
    if (!MsgBoxTest::Enabled()) {
        exec();
        return;
    }
    // Stands in for the show event, which does not occur here. An answer that matches neither
    // constant then leaves both flags at 0.
    Attivazione();
    MsgBoxTest::Record({Label2->text() + QLatin1Char(' ') + LbActivity->text(), kMsgQuestion, windowTitle(),
                        QString(), true});
    const int answer = MsgBoxTest::TakeAnswer(0);
    if (answer == kRispostaDownload)
        CmdDownload->click();
    else if (answer == kRispostaSave)
        CmdSave->click();
}

void FrmAlertSav::CmdDownload_Click()
{
    FlagDownload = -1;
    FlagSave = 0;
    // Lets exec() return in Mostra; the flags are already set by then.
    hide();
}

void FrmAlertSav::CmdSave_Click()
{
    FlagSave = -1;
    FlagDownload = 0;
    hide();
}
