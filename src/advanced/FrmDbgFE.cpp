/*
 * Builds one service window and turns actions on it into device writes. The list sends its new
 * index at once; a double-click on a read-only box, caught by an event filter, opens an editor set
 * up for that box's variable. These edits go on only while General::MCom is 0, whereas the force
 * button sets a program flag and calls the main window. General::AggiornamentoInCorso mutes the
 * list's handler while the program itself changes the list.
 */
#include "advanced/FrmDbgFE.h"
#include "common/Conversions.h"
#include "common/General.h"
#include "mainwindow/ErrModes.h"
#include "mainwindow/FrmOpzErrMode.h"
#include "mainwindow/FrmSendPar.h"
#include "mainwindow/frmMain.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QVBoxLayout>

#include <utility>

FrmDbgFE* FrmDbgFE::instance()
{
    static FrmDbgFE* window = new FrmDbgFE;
    return window;
}

FrmDbgFE::FrmDbgFE(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("Debug Eugitive Emission "));
    CreaControlli();
}

void FrmDbgFE::CreaControlli()
{
    auto* layout = new QGridLayout(this);
    auto locked = [this] {
        auto* b = new QLineEdit(this);
        b->setReadOnly(true);
        b->setFixedWidth(80);
        return b;
    };
    // An empty QGridLayout reports rowCount() 1, so the first pair lands in row 1 and each later
    // call goes below the last.
    auto row = [](QGridLayout* g, const QString& caption, QWidget* w) {
        const int r = g->rowCount();
        auto* l = new QLabel(caption);
        g->addWidget(l, r, 0);
        g->addWidget(w, r, 1);
        return l;
    };
    TxtFEMode = locked();
    row(layout, QStringLiteral(" Mode"), TxtFEMode);
    CmbFEEndErrMode = new QComboBox(this);
    CmbFEEndErrMode->setPlaceholderText(QStringLiteral("Not Def."));
    row(layout, QStringLiteral("Ack"), CmbFEEndErrMode);

    auto* cal = new QGroupBox(QStringLiteral("CALIBRATION  DATA"), this);
    auto* g = new QGridLayout(cal);
    TConvFE4mA = locked();
    LbConv4ma = row(g, QStringLiteral(" Conv4mA"), TConvFE4mA);
    TConvFE20mA = locked();
    LbConv20ma = row(g, QStringLiteral(" Conv20mA"), TConvFE20mA);
    layout->addWidget(cal, layout->rowCount(), 0, 1, 2);

    TGasInstPerc = new QLineEdit(this);
    row(layout, QStringLiteral("gasinstperc"), TGasInstPerc);
    TGasVal = new QLineEdit(this);
    row(layout, QStringLiteral("gasval"), TGasVal);
    TGasInstVal = new QLineEdit(this);
    row(layout, QStringLiteral("gasinstval"), TGasInstVal);
    TTemp[0] = new QLineEdit(this);
    row(layout, QStringLiteral("ErrCnt"), TTemp[0]);
    TTemp[1] = new QLineEdit(this);
    row(layout, QStringLiteral("WarCnt"), TTemp[1]);
    CmdForceFE = new QPushButton(QStringLiteral("Force FE"), this);
    layout->addWidget(CmdForceFE, layout->rowCount(), 0, 1, 2);

    connect(CmdForceFE, &QPushButton::clicked, this, frmMain::SoloConDispositivo([this] { CmdForceFE_Click(); }));
    // Qt runs slots in the order of connection, so this handler still finds the former index in
    // m_modoPrima. Going from 1 to 2 it sees 1 there; connected the other way round it would see 2
    // and could not undo the change.
    connect(CmbFEEndErrMode, &QComboBox::currentIndexChanged, this, &FrmDbgFE::CmbFEEndErrMode_Click);
    // After the handler, which may have put the list back.
    connect(CmbFEEndErrMode, &QComboBox::currentIndexChanged, this,
            [this] { m_modoPrima = CmbFEEndErrMode->currentIndex(); });
    TxtFEMode->installEventFilter(this);
    TConvFE4mA->installEventFilter(this);
    TConvFE20mA->installEventFilter(this);
}

void FrmDbgFE::closeEvent(QCloseEvent* e)
{
    // The panel lives for the run: its close box hides it.
    e->ignore();
    hide();
}

bool FrmDbgFE::eventFilter(QObject* watched, QEvent* e)
{
    // QLineEdit has no double-click signal, hence the filter. Returning true ends the event, so
    // the box does not also select the word under the pointer.
    if (e->type() == QEvent::MouseButtonDblClick && watched == TxtFEMode) {
        TxtFEMode_DblClick();
        return true;
    }
    if (e->type() == QEvent::MouseButtonDblClick && (watched == TConvFE4mA || watched == TConvFE20mA)) {
        TConvFE_DblClick(static_cast<QLineEdit*>(watched));
        return true;
    }
    return QWidget::eventFilter(watched, e);
}

void FrmDbgFE::CmdForceFE_Click()
{
    if (General::FugitiveEmission == 1)
        return;
    General::FugitiveEmission = 1;
    frmMain::instance()->SetFugitiveEmission();
}

void FrmDbgFE::CmbFEEndErrMode_Click()
{
    if (General::AggiornamentoInCorso || General::MCom != 0)
        return;
    if (frmMain::instance()->ModificaSenzaDispositivo()) {
        // setCurrentIndex emits currentIndexChanged again inside this call. With the flag up, the
        // nested run returns at the first test and never gets to the device check; the flag then
        // takes back its earlier value.
        const bool aggiornamento = std::exchange(General::AggiornamentoInCorso, true);
        CmbFEEndErrMode->setCurrentIndex(m_modoPrima);
        General::AggiornamentoInCorso = aggiornamento;
        return;
    }
    frmMain::instance()->SendChar(HexWord(806) + QStringLiteral("1") + HexWord(CmbFEEndErrMode->currentIndex()));
}

void FrmDbgFE::TConvFE_DblClick(QLineEdit* box)
{
    if (General::MCom != 0)
        return;
    // Any box other than TConvFE4mA counts as the 20 mA one. With 13000 in the 4 mA box, the
    // editor gets 13000, the unsigned 16-bit range 0..65535 and variable 807.
    const bool low = box == TConvFE4mA;
    FrmSendPar* d = FrmSendPar::instance();
    d->LbErr->setVisible(false);
    d->LbNomePar->setText((low ? LbConv4ma : LbConv20ma)->text());
    d->LimInf = 0;
    d->LimSup = 65535;
    d->FatMolt = 1;
    d->FatSlider = 1;
    d->FormatStr = QStringLiteral("0");
    d->lNumPar = low ? 807 : 808;
    d->TParGen->setText(box->text());
    d->HARTsetcmd = -1;
    d->HARTparcmd = 0;
    // A developer's tool: written in any service state the device told.
    d->Richiede = Cancello::Vincolo::Scrittura;
    d->Mostra();
    FrmSendPar* after = FrmSendPar::instance();
    // The box takes the edited text here only for data from a file (OrigineDati 2) and with Ok at
    // -1; otherwise it is left untouched.
    if (General::OrigineDati == 2 && after->Ok == -1)
        box->setText(after->TParGen->text());
}

void FrmDbgFE::TxtFEMode_DblClick()
{
    // HART has no write for this mode, so the chooser is not offered there.
    if (General::MCom != 0)
        return;
    // The chooser's targets are set before ScegliErrMode runs, since the shared window may still
    // carry those of an earlier use.
    FrmOpzErrMode* opz = FrmOpzErrMode::instance();
    opz->DSPsetcmd = 801;
    opz->HARTsetcmd = 0;
    opz->HARTparcmd = 0;
    ScegliErrMode(General::FEMode, TxtFEMode, 8);
}
