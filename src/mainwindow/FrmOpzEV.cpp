/*
 * Lets the user choose the SOV count, writes it to the device and updates the box that shows it.
 * ScegliNumEV prepares the selection and runs the dialog; CmdOK_Click makes the write over HART or
 * the high-speed link and leaves its outcome in flgAbort, valEV and ScritturaAccodata. ScegliNumEV
 * then reads these to change the box at once, on confirmation, or not at all.
 */
#include "mainwindow/FrmOpzEV.h"
#include "common/Conversions.h"
#include "common/General.h"
#include "mainwindow/frmMain.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {
constexpr int kVarNumeroEV = 111;
}

FrmOpzEV* FrmOpzEV::instance()
{
    static FrmOpzEV* window = new FrmOpzEV;
    return window;
}

FrmOpzEV::FrmOpzEV(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("SOV Configuration"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    auto* frame = new QGroupBox(QStringLiteral("Number of SOVs"), this);
    auto* column = new QVBoxLayout(frame);
    // The index equals the count, so element 0 stays null and every loop over the array starts at
    // 1.
    for (int i = 1; i <= 3; ++i) {
        OpzEV[static_cast<size_t>(i)] = new QRadioButton(QStringLiteral("SOV = %1").arg(i), frame);
        OpzEV[static_cast<size_t>(i)]->setObjectName(QStringLiteral("OpzEV(%1)").arg(i));
        column->addWidget(OpzEV[static_cast<size_t>(i)]);
    }
    layout->addWidget(frame);
    auto* buttons = new QDialogButtonBox(this);
    CmdOK = buttons->addButton(QStringLiteral("Send"), QDialogButtonBox::AcceptRole);
    CmdCancel = buttons->addButton(QStringLiteral("Abort"), QDialogButtonBox::RejectRole);
    CmdOK->setDefault(true);
    layout->addWidget(buttons);
    // Its choices are narrower than its title: the title bar still holds
    // the whole title beside its icon and close button.
    setMinimumWidth(fontMetrics().horizontalAdvance(windowTitle()) + 120);
    connect(CmdOK, &QPushButton::clicked, this, &FrmOpzEV::CmdOK_Click);
    connect(CmdCancel, &QPushButton::clicked, this, &FrmOpzEV::CmdCancel_Click);
}

int16_t FrmOpzEV::GetNumEV() const
{
    for (int i = 1; i <= 3; ++i)
        if (OpzEV[static_cast<size_t>(i)]->isChecked())
            return static_cast<int16_t>(i);
    return 0;
}

void FrmOpzEV::DeselezionaTutto()
{
    for (int i = 1; i <= 3; ++i) {
        QRadioButton* o = OpzEV[static_cast<size_t>(i)];
        // Qt does not let the checked button of an exclusive group be unchecked, so exclusivity is
        // lifted for the moment of the change.
        o->setAutoExclusive(false);
        o->setChecked(false);
        o->setAutoExclusive(true);
    }
}

void FrmOpzEV::Esegui()
{
    exec();
}

void FrmOpzEV::CmdOK_Click()
{
    flgAbort = 0;
    valEV = GetNumEV();
    ScritturaAccodata = false;
    if (valEV > 0 && !General::AggiornamentoInCorso) {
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
            // A failed write counts as an abort, which keeps the box unchanged; the read-back
            // follows only a successful one.
            if (m->HARTRunRequest(176, static_cast<int>(valEV)))
                m->HARTRunRequest(161, 0); // reads the configuration back
            else
                flgAbort = -1;
        } else {
            // Asked before the send, so it describes the link as the write finds it.
            ScritturaAccodata = m->ScritturaInviabile();
            m->SendChar(HexWord(kVarNumeroEV) + QLatin1Char('1') + HexWord(valEV));
        }
    }
    hide();
}

void FrmOpzEV::CmdCancel_Click()
{
    flgAbort = -1;
    hide();
}

void ScegliNumEV(QLineEdit* box)
{
    if (frmMain::instance()->RegistrazioneBloccaModifiche())
        return;
    FrmOpzEV* opz = FrmOpzEV::instance();
    // The selection survives from the last use, so it is cleared before the box's count is marked.
    // A box showing 2 selects the second button; one outside 1 to 3 selects none.
    opz->DeselezionaTutto();
    const int n = IntDaTesto(box->text());
    if (n >= 1 && n <= 3)
        opz->OpzEV[static_cast<size_t>(n)]->setChecked(true);

    // Escape hides the dialog without running either handler, so this preset is what makes it
    // count as an abort.
    opz->flgAbort = -1; // a chooser closed any other way changes nothing
    opz->Esegui();
    if (opz->flgAbort)
        return;

    const QString testo = QString::number(opz->valEV);
    // The text is captured by value because the confirmation may come later, when the shared
    // dialog could hold another count. The box is captured as a pointer and must still exist then.
    auto applica = [box, testo] { box->setText(testo); };
    // Over HART the write has already succeeded at this point, since a failure set flgAbort.
    if (opz->valEV == 0 || General::OrigineDati == 2 || General::MCom == 1) {
        applica();
        return;
    }
    // The wait is on the same variable that was written. If the write was not queued, the box
    // keeps its old text.
    if (opz->ScritturaAccodata)
        frmMain::instance()->AttendiConferma(kVarNumeroEV, applica);
}
