/*
 * Offers the twelve reaction modes for a fault and sends the chosen one to the device. The
 * instance is shared by the fault kinds, so the caller sets the target commands and the selection
 * before Esegui, then reads flgAbort, valErrMode and ScritturaAccodata. CmdOk_Click picks the link
 * and fills these fields; updating the stored mode and its box is left to the caller.
 */
#include "mainwindow/FrmOpzErrMode.h"
#include "common/Conversions.h"
#include "common/General.h"
#include "mainwindow/frmMain.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QVBoxLayout>

FrmOpzErrMode* FrmOpzErrMode::instance()
{
    static FrmOpzErrMode* window = new FrmOpzErrMode;
    return window;
}

FrmOpzErrMode::FrmOpzErrMode(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Error Mode"));
    // No close box: the dialog ends with Send or Abort.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(true);
    CreaControlli();
}

void FrmOpzErrMode::CreaControlli()
{
    auto* layout = new QVBoxLayout(this);
    auto* frame = new QGroupBox(QStringLiteral("Mode"), this);
    auto* grid = new QGridLayout(frame);
    // The order is the mode code itself: the button's index is what gets sent, so a caption may
    // not be moved alone.
    const std::array<QString, 12> captions{
        QStringLiteral("Freeze"), QStringLiteral("Spool"), QStringLiteral("Off"),
        QStringLiteral("Safety Shut Down 1"), QStringLiteral("Safety Shut Down 2"),
        QStringLiteral("Safety Shut Down 3"), QStringLiteral("Ack"), QStringLiteral("External SOV"),
        QStringLiteral("Warning"), QStringLiteral("Test Mode"), QStringLiteral("Disble CutOff Low (0%)"),
        QStringLiteral("Disble CutOff High (100%)")};
    for (int i = 0; i <= 11; ++i) {
        OpzErrMode[i] = new QRadioButton(captions[static_cast<size_t>(i)], frame);
        OpzErrMode[i]->setObjectName(QStringLiteral("OpzErrMode(%1)").arg(i));
        // Fills two columns of six, top to bottom: code 7 goes to row 1, column 1.
        grid->addWidget(OpzErrMode[i], i % 6, i / 6);
    }
    OpzErrMode[2]->setToolTip(QStringLiteral("This Option ignores the error"));
    OpzErrMode[5]->setToolTip(QStringLiteral("Do safety shut down using Ev1 And Ev2"));
    // The second and third shut-down start disabled, and this class does not enable them itself.
    OpzErrMode[4]->setEnabled(false);
    OpzErrMode[5]->setEnabled(false);
    layout->addWidget(frame);

    LbWarnEv = new QLabel(QStringLiteral("Verify SOV Number !"), this);
    QFont bold = LbWarnEv->font();
    bold.setBold(true);
    LbWarnEv->setFont(bold);
    LbWarnEv->hide();
    layout->addWidget(LbWarnEv);

    auto* buttons = new QDialogButtonBox(this);
    CmdOk = buttons->addButton(QStringLiteral("Send"), QDialogButtonBox::AcceptRole);
    CmdCancel = buttons->addButton(QStringLiteral("Abort"), QDialogButtonBox::RejectRole);
    CmdOk->setDefault(true);
    layout->addWidget(buttons);
    connect(CmdOk, &QPushButton::clicked, this, &FrmOpzErrMode::CmdOk_Click);
    connect(CmdCancel, &QPushButton::clicked, this, &FrmOpzErrMode::CmdCancel_Click);
}

void FrmOpzErrMode::DeselezionaTutto()
{
    for (QRadioButton* o : OpzErrMode) {
        // An exclusive radio button ignores being unchecked, hence the switch off and on around
        // it.
        o->setAutoExclusive(false);
        o->setChecked(false);
        o->setAutoExclusive(true);
    }
}

int16_t FrmOpzErrMode::OpzioneScelta() const
{
    for (int i = 0; i <= 11; ++i)
        if (OpzErrMode[static_cast<size_t>(i)]->isChecked())
            return static_cast<int16_t>(i);
    // None selected is -1 and not 0, because 0 is a real mode, Freeze.
    return -1;
}

// Does not touch flgAbort, so after Escape it holds whatever it held before opening. A caller that
// must treat Escape as an abort presets it to -1.
void FrmOpzErrMode::Esegui()
{
    exec();
}

void FrmOpzErrMode::CmdOk_Click()
{
    // Stored before any request goes out. With nothing selected it is -1, no write is made and
    // flgAbort still ends at 0, so flgAbort alone does not prove that a mode was sent.
    valErrMode = OpzioneScelta();
    flgAbort = 0;
    ScritturaAccodata = false;
    if (valErrMode != -1 && !General::AggiornamentoInCorso) {
        frmMain* m = frmMain::instance();
        // A choice for the device, with none: said once, and the dialog
        // closes as on Abort, leaving the box as it was. (A file's value is
        // taken without one.)
        if (m->ModificaSenzaDispositivo()) {
            flgAbort = -1;
            hide();
            return;
        }
        if (General::MCom == 1) {
            // Command and parameter are those the caller left in the fields; the mode is not among
            // the arguments.
            if (!m->HARTRunRequest(HARTsetcmd, HARTparcmd))
                flgAbort = -1;
        } else {
            // Read ahead of the send and kept for the caller, which can tell from it whether a
            // confirmation is to be awaited.
            ScritturaAccodata = m->ScritturaInviabile();
            m->SendChar(HexWord(DSPsetcmd) + QLatin1Char('1') + HexWord(valErrMode));
        }
    }
    hide();
}

void FrmOpzErrMode::CmdCancel_Click()
{
    // Only the flag changes here; valErrMode keeps the value of an earlier Send, so flgAbort has
    // to be checked first.
    flgAbort = -1;
    hide();
}
