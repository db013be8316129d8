/*
 * Lets the user edit one number, by text or slider, and on Send checks it against LimInf and
 * LimSup before it goes out as a HART request or a hex write. Mostra activates the dialog from the
 * fields the caller has filled, then blocks in exec. The text box holds the value; the slider only
 * follows it or rewrites its text, and m_impostaSlider tells the two directions apart. The HART
 * path passes no value along, because the request builder fetches the text through the hook set in
 * the constructor.
 */
#include "mainwindow/FrmSendPar.h"
#include "common/Conversions.h"
#include "common/General.h"
#include "device/DisplayFormat.h"
#include "link/HartServizi.h"
#include "mainwindow/frmMain.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QVBoxLayout>
#include <cmath>

namespace {
// Null whenever no dialog is loaded: at the start and again after Scarica.
FrmSendPar* g_dialog = nullptr;
}

FrmSendPar* FrmSendPar::instance()
{
    if (!g_dialog)
        g_dialog = new FrmSendPar;
    return g_dialog;
}

FrmSendPar::FrmSendPar(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setWindowTitle(QStringLiteral("Parameter Send"));
    auto* layout = new QVBoxLayout(this);
    LbErr = new QLabel(QStringLiteral("Err"), this);
    QFont bold = LbErr->font();
    bold.setBold(true);
    LbErr->setFont(bold);
    LbErr->setStyleSheet(QStringLiteral("color: red"));
    layout->addWidget(LbErr);

    auto* row = new QHBoxLayout;
    LbNomePar = new QLabel(QStringLiteral("Nome"), this);
    TParGen = new QLineEdit(this);
    TNumPar = new QLineEdit(QStringLiteral("0"), this);
    TNumPar->setFixedWidth(60);
    TNumPar->setToolTip(QStringLiteral("Variable number"));
    TNumPar->setVisible(false);
    row->addWidget(LbNomePar);
    row->addWidget(TNumPar);
    row->addWidget(TParGen);
    layout->addLayout(row);

    auto* slider = new QHBoxLayout;
    LbMin = new QLabel(this);
    LbMax = new QLabel(this);
    SliderSendPar = new QSlider(Qt::Horizontal, this);
    SliderSendPar->setTickPosition(QSlider::TicksBelow);
    SliderSendPar->setVisible(false);
    slider->addWidget(LbMin);
    slider->addWidget(SliderSendPar, 1);
    slider->addWidget(LbMax);
    layout->addLayout(slider);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    CmdInvia = new QPushButton(QStringLiteral("Send"), this);
    CmdAnnulla = new QPushButton(QStringLiteral("Cancel"), this);
    for (QPushButton* b : {CmdInvia, CmdAnnulla}) {
        // With auto-default off, Enter does not click whichever button QDialog would pick;
        // keyPressEvent sends instead.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    layout->addLayout(buttons);

    connect(CmdInvia, &QPushButton::clicked, this, &FrmSendPar::CmdInvia_Click);
    connect(CmdAnnulla, &QPushButton::clicked, this, &FrmSendPar::CmdAnnulla_Click);
    // A handle moved by the user rewrites the text: position 125 with FatSlider 10 and format
    // "0.0" gives 12.5. Moves made by the code are skipped, or they would replace a typed value
    // with one rounded to the slider's step.
    connect(SliderSendPar, &QSlider::valueChanged, this, [this](int pos) {
        if (m_impostaSlider || !SliderSendPar->isEnabled() || FatSlider <= 0)
            return;
        TParGen->setText(Formatta(pos / FatSlider));
        SliderSendPar->setToolTip(TParGen->text());
    });
    // A typed value outside the limits leaves the handle where it was; the refusal comes only at
    // Send.
    connect(TParGen, &QLineEdit::editingFinished, this, [this] {
        const double v = ValDouble(TParGen->text());
        if (v >= LimInf && v <= LimSup)
            SetSliderSendVar(v);
    });

    // The HART request builder reads the value being sent from this box.
    HartServizi::TestoFrmSendPar = [] { return FrmSendPar::instance()->TParGen->text(); };
}

// The decimals are the characters after the point: "0.00" has size 4 and its point at 1, so 4 - 1
// - 1 = 2. Without a point the value is shown whole.
QString FrmSendPar::Formatta(double value) const
{
    const qsizetype dot = FormatStr.indexOf(QLatin1Char('.'));
    const int decimals = dot < 0 ? 0 : static_cast<int>(FormatStr.size() - dot - 1);
    return DisplayFormat::Fixed(value, decimals);
}

void FrmSendPar::Mostra()
{
    Attiva();
    exec();
    // The next caller says what its own value needs.
    Richiede = Cancello::Vincolo::FuoriServizio;
}

void FrmSendPar::Attiva()
{
    const double v = ValDouble(TParGen->text());
    // The range comes before the position, since SetSliderSendVar clamps to the range in force.
    InitSliderSendVar();
    SetSliderSendVar(v);
    // Writing to a variable typed by hand is a developer's tool: outside the
    // developer mode a dialog left without a variable sends nothing.
    m_modoGenerale = lNumPar == 0 && General::MCom == 0 && General::ModoDebug;
    TNumPar->setVisible(m_modoGenerale);
    TParGen->selectAll();
    TParGen->setFocus();
}

void FrmSendPar::InitSliderSendVar()
{
    LbMin->clear();
    LbMax->clear();
    // Written as a negation so that a NaN factor ends here too.
    if (!(FatSlider > 0)) {
        SliderSendPar->setVisible(false);
        return;
    }
    // Equal limits leave no travel; disabling the slider also makes SetSliderSendVar return at
    // once.
    if (LimInf == LimSup) {
        SliderSendPar->setVisible(false);
        SliderSendPar->setEnabled(false);
        return;
    }
    // Limits become slider steps: 0 to 10 with FatSlider 10 gives 0 to 100 and a tick every 100 /
    // 20 = 5. Very short ranges still get a tick of 1.
    const double lo = RoundHalfEven(FatSlider * LimInf);
    const double hi = RoundHalfEven(FatSlider * LimSup);
    const double tick = std::max(1.0, std::nearbyint((LimSup - LimInf) * FatSlider / 20));
    // QSlider works in int, and converting a double beyond that range is undefined. Such limits
    // get no slider, and the text box works alone.
    if (!std::isfinite(lo) || !std::isfinite(hi) || std::fabs(lo) > 2147483647.0 ||
        std::fabs(hi) > 2147483647.0 || lo > hi || tick > 2147483647.0) {
        SliderSendPar->setVisible(false);
        SliderSendPar->setEnabled(false);
        return;
    }
    // setRange can move the handle and emit valueChanged; the flag keeps that from overwriting the
    // text.
    m_impostaSlider = true;
    SliderSendPar->setRange(static_cast<int>(lo), static_cast<int>(hi));
    SliderSendPar->setTickInterval(static_cast<int>(tick));
    SliderSendPar->setPageStep(static_cast<int>(tick));
    m_impostaSlider = false;
    LbMin->setText(Formatta(LimInf));
    LbMax->setText(Formatta(LimSup));
    SliderSendPar->setVisible(true);
    SliderSendPar->setEnabled(true);
}

// Moves the handle without touching the text. With a range of 0 to 100 and FatSlider 10, 3 goes to
// 30, 12 stops at 100 and -1 at 0. The clamping precedes the conversion to int, so the result
// always fits.
void FrmSendPar::SetSliderSendVar(double value)
{
    if (!SliderSendPar->isEnabled())
        return;
    const double p = value * FatSlider;
    int pos = SliderSendPar->minimum();
    if (p > SliderSendPar->maximum())
        pos = SliderSendPar->maximum();
    else if (p >= SliderSendPar->minimum())
        pos = static_cast<int>(RoundHalfEven(p));
    m_impostaSlider = true;
    SliderSendPar->setValue(pos);
    m_impostaSlider = false;
}

void FrmSendPar::CmdInvia_Click()
{
    // Cleared first, so each early return below leaves 0 and the dialog open.
    Ok = 0;
    if (!IsNumericText(TParGen->text())) {
        LbErr->setText(QStringLiteral("Value is not a Number"));
        LbErr->setVisible(true);
        return;
    }
    const double v = ValDouble(TParGen->text());
    // Done before the range check, so a refused value still shows the slider at the nearer end.
    SetSliderSendVar(v);
    // Both limits are allowed values, in display units, before FatMolt is applied.
    if (v < LimInf || v > LimSup) {
        LbErr->setText(QStringLiteral("Value out of range ") + DisplayFormat::Plain(LimInf) + QStringLiteral(" ") +
                       DisplayFormat::Plain(LimSup));
        LbErr->setVisible(true);
        return;
    }
    frmMain* m = frmMain::instance();
    // Ok tells the caller that the value went out (or, with data from a
    // file, that it was accepted): a HART request the device did not take
    // and a write the port cannot carry leave it at 0.
    bool inviato = true;
    // A value for the device, with none: the user is told once, and the
    // box keeps what it showed. (A file's value is taken without a port.)
    if (!SoloProgramma && (General::MCom != 0 || General::OrigineDati != 2) && m->SenzaDispositivo()) {
        inviato = false;
    } else if (!SoloProgramma && !Cancello::instance().Consente(Richiede)) {
        // The gate shut while the dialog was open: the user reads why.
        inviato = false;
    } else if (General::MCom == 1) {
        // A negative HARTsetcmd sends nothing and still counts as success, so Ok becomes -1.
        if (HARTsetcmd >= 0)
            inviato = m->HARTRunRequest(HARTsetcmd, HARTparcmd);
    } else if (General::MCom == 0) {
        // The device value is the shown one times FatMolt: 12.5 with FatMolt 10 gives 125.
        double scaled = v * FatMolt;
        // Variable 89 takes one more factor when the second entry of CmbSistemaMisura is chosen:
        // 100 with FatMolt 1 becomes 6.894757, sent as 7.
        if (lNumPar == 89 && m->CmbSistemaMisura && m->CmbSistemaMisura->currentIndex() == 1)
            scaled = v * 0.06894757 * FatMolt;
        const int32_t raw = static_cast<int32_t>(RoundHalfEven(scaled));
        // With data from a file nothing is written here; Ok becomes -1 and the caller finds the
        // accepted value in TParGen.
        if (General::OrigineDati != 2) {
            if (m_modoGenerale && lNumPar == 0) {
                bool ok = false;
                const int n = TNumPar->text().trimmed().toInt(&ok);
                // Accepts 1 to 32767; text that is no whole number is refused as well, with the
                // dialog left open.
                if (!ok || n <= 0 || n > 0x7FFF) {
                    LbErr->setText(QStringLiteral("Variable number is not valid"));
                    LbErr->setVisible(true);
                    return;
                }
                lNumPar = n;
            }
            if (lNumPar == 0 || !m->ScritturaInviabile()) {
                inviato = false;
            } else {
                // The command is the variable number, "1" for a write, then the value, both
                // numbers through HexWord.
                m->SendChar(HexWord(lNumPar) + QStringLiteral("1") + HexWord(raw));
                if (lNumPar2 != 0)
                    m->SendChar(HexWord(lNumPar2) + QStringLiteral("1") + HexWord(raw));
            }
        }
    }
    Ok = inviato ? -1 : 0;
    // Cleared after every completed Send, since the dialog keeps its fields: the next caller's
    // value would otherwise also go to this second variable.
    lNumPar2 = 0;
    // In the general command the dialog stays open after a Send.
    if (!m_modoGenerale) {
        if (isVisible())
            accept();
        else
            hide();
    }
}

void FrmSendPar::CmdAnnulla_Click()
{
    // The base version is named on purpose: this class's reject calls back here and would recurse
    // without end.
    if (isVisible())
        QDialog::reject();
    Scarica();
}

void FrmSendPar::reject()
{
    CmdAnnulla_Click();
}

void FrmSendPar::Scarica()
{
    // Forgotten at once, so instance() builds a new dialog even while this one still awaits
    // deletion.
    if (g_dialog == this)
        g_dialog = nullptr;
    // Deferred because this runs inside the button's click or a key event, which still uses the
    // object.
    deleteLater();
}

void FrmSendPar::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        CmdInvia_Click();
        return;
    }
    if (e->key() == Qt::Key_Escape) {
        CmdAnnulla_Click();
        return;
    }
    QDialog::keyPressEvent(e);
}
