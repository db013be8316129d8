/*
 * Asks for confirmation of a calibration or an upload and leaves the answer in public fields that
 * the caller reads afterwards. The caller sets the captions and input flags first, then calls
 * Mostra; showing the dialog runs Attivazione, which picks the visible options and clears the
 * flags, and one of the two click handlers records the outcome. Because the single instance is
 * reused, the flags have to be set again before each use.
 */
#include "mainwindow/FrmAlertCal.h"
#include "common/General.h"
#include "common/Messages.h"

#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QStyle>
#include <QVBoxLayout>

FrmAlertCal* FrmAlertCal::instance()
{
    static FrmAlertCal* window = new FrmAlertCal;
    return window;
}

FrmAlertCal::FrmAlertCal(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Alert"));
    // No close box: one of the two buttons answers.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(true);

    Immagine = new QLabel(this);
    Immagine->setPixmap(QApplication::style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(48, 48));
    Immagine->setAlignment(Qt::AlignTop);
    Label1 = new QLabel(QStringLiteral("Are you sure you want to perform"), this);
    LbCalibration = new QLabel(QStringLiteral("a calibration ?"), this);
    LbCalibration->setObjectName(QStringLiteral("LbCalibration"));
    QFont grassetto = LbCalibration->font();
    grassetto.setBold(true);
    LbCalibration->setFont(grassetto);
    LbWarning = new QLabel(QStringLiteral("System will move up and down !"), this);
    LbWarning->setObjectName(QStringLiteral("LbWarning"));
    LbWarning->setStyleSheet(QStringLiteral("color: red;"));

    const char* const tipi[3] = {"Normal", "Hardware limit only", "Previous Version"};
    for (int i = 0; i < 3; ++i) {
        OpCalType[static_cast<size_t>(i)] = new QRadioButton(QLatin1String(tipi[i]), this);
        OpCalType[static_cast<size_t>(i)]->setObjectName(QStringLiteral("OpCalType%1").arg(i));
    }
    // The three buttons share one parent, so Qt keeps them mutually exclusive, and one is checked
    // from the start.
    OpCalType[0]->setChecked(true);

    CmdCalibration = new QPushButton(QStringLiteral("Start Calibration"), this);
    CmdCalibration->setObjectName(QStringLiteral("CmdCalibration"));
    CmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    CmdCancel->setObjectName(QStringLiteral("CmdCancel"));

    auto* testi = new QVBoxLayout;
    testi->addWidget(Label1);
    testi->addWidget(LbCalibration);
    testi->addWidget(LbWarning);
    for (QRadioButton* op : OpCalType)
        testi->addWidget(op);
    auto* corpo = new QHBoxLayout;
    corpo->addWidget(Immagine);
    corpo->addLayout(testi, 1);
    auto* bottoni = new QHBoxLayout;
    bottoni->addStretch();
    bottoni->addWidget(CmdCalibration);
    bottoni->addWidget(CmdCancel);
    auto* top = new QVBoxLayout(this);
    top->addLayout(corpo);
    top->addLayout(bottoni);

    connect(CmdCalibration, &QPushButton::clicked, this, &FrmAlertCal::CmdCalibration_Click);
    connect(CmdCancel, &QPushButton::clicked, this, &FrmAlertCal::CmdCancel_Click);
}

void FrmAlertCal::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    Attivazione();
}

void FrmAlertCal::Attivazione()
{
    // Below 410 the options stay hidden, so a type left checked earlier must not reach CalType.
    if (General::VersioneDSP < 410)
        OpCalType[0]->setChecked(true);
    // The flags must be read here, before they are cleared below. Firmware 410 with both at 0
    // shows the types; 409, or either flag set, hides them.
    const bool tipi = General::VersioneDSP >= 410 && bUpload == 0 && bSignalCalibration == 0;
    for (QRadioButton* op : OpCalType)
        op->setVisible(tipi);
    // Cleared at opening, so that leaving with Escape, which runs neither click handler, also
    // reads as cancelled.
    Calibrazione = 0;
    bUpload = 0;
    bSignalCalibration = 0;
}

void FrmAlertCal::Mostra()
{
    if (!MsgBoxTest::Enabled()) {
        exec();
        return;
    }
    // The dialog is not shown on this path, so no show event does this.
    Attivazione();
    MsgBoxTest::Record({Label1->text() + QLatin1Char(' ') + LbCalibration->text(), kMsgQuestion, windowTitle(),
                        QString(), true});
    const int answer = MsgBoxTest::TakeAnswer(0);
    if (answer == 1 || answer == 6)
        CmdCalibration->click();
    else
        CmdCancel->click();
}

void FrmAlertCal::CmdCalibration_Click()
{
    // Both outputs are set whatever was being confirmed, so bUpload is -1 after a calibration too.
    // CalType changes only here; a cancel keeps its earlier value.
    Calibrazione = -1;
    bUpload = -1;
    CalType = OpCalType[1]->isChecked() ? 1 : OpCalType[2]->isChecked() ? 2 : 0;
    // Hiding ends the event loop of exec(), but sets no dialog result: the fields carry the
    // answer.
    hide();
}

void FrmAlertCal::CmdCancel_Click()
{
    Calibrazione = 0;
    bUpload = 0;
    hide();
}
