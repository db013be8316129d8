// The curve editor's window: controls, drawing, mouse and typing.
#include "advanced/FrmTable.h"
#include "link/Cancello.h"
#include "common/Conversions.h"
#include "common/DispositivoPerso.h"
#include "common/General.h"
#include "device/DisplayFormat.h"
#include "mainwindow/frmMain.h"
#include "platform/PictureBox.h"
#include "advanced/ScalaUtente.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

using CurveGeometry::Curva;
using DisplayFormat::Fixed;

namespace {

// The drawing's user scale: X from -6 to 107, Y from 104 at the top to -8.
const ScalaUtente kScala{-6, 104, 113, -112};
const QColor kGriglia(220, 220, 220);
// Blue is for what is laid over the table: the theoretical curve, the limit lines and the clipped
// curve. The table itself uses the drawing's fore colour.
const QColor kBlu(0, 0, 255);

// The spaces push the end words away from the title. Both captions put the title after 37
// characters (9 + 28 here, 10 + 27 in the other) and end with 34, so it keeps its place when the
// stem direction changes.
const QString kAsseYStemIn = QStringLiteral("  Stem In") + QString(28, QLatin1Char(' ')) +
                             QStringLiteral("Requested Position (%)") + QString(25, QLatin1Char(' ')) +
                             QStringLiteral("Stem Out ");
const QString kAsseYStemOut = QStringLiteral("  Stem Out") + QString(27, QLatin1Char(' ')) +
                              QStringLiteral("Requested Position (%)") + QString(26, QLatin1Char(' ')) +
                              QStringLiteral("Stem In ");

} // namespace

FrmTable* FrmTable::instance()
{
    // Built at the first call and kept for the life of the program. Closing just hides the window,
    // so the curve in its boxes is still there at the next opening.
    static FrmTable* window = new FrmTable;
    return window;
}

FrmTable::FrmTable(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setWindowTitle(QStringLiteral("Customer Table"));
    CreaControlli();
    // The axis captions need the picture boxes, so this has to come after CreaControlli.
    m_logoY.SetDrawingObject(picAsseY);
    m_logoY.SetCaption(QStringLiteral("Requested Position (%)"));
    m_logoY.SetDirVer();
    m_logoX.SetDrawingObject(PicAsseX);
    m_logoX.SetCaption(QStringLiteral("     Signal Position (%)"));
    m_logoX.SetDirHor();
    // The curve of a device that went (its port lost, or it stopped
    // answering) is not the curve of the device met next.
    DispositivoPerso::Registra(this, [this](int) {
        // With false, a mark already set stays: a curve loaded from a file is still described as
        // coming from a file after the device goes.
        SegnaNonConfermata(NonConfermata::DispositivoAndato, false);
        return QString();
    });
    // Brings the title and the red line into step with the starting mark before the window is
    // first shown.
    MostraConferma();
}

void FrmTable::CreaControlli()
{
    auto* menuBar = new QMenuBar(this);
    MnuFile = menuBar->addMenu(QStringLiteral("File"));
    MnuLoad = MnuFile->addAction(QStringLiteral("Load Table"));
    MnuSave = MnuFile->addAction(QStringLiteral("Save Table"));
    MnuTCurve = MnuFile->addAction(QStringLiteral("Load Theoric Curve"));
    connect(MnuLoad, &QAction::triggered, this, &FrmTable::MnuLoad_Click);
    connect(MnuSave, &QAction::triggered, this, &FrmTable::MnuSave_Click);
    connect(MnuTCurve, &QAction::triggered, this, &FrmTable::MnuTCurve_Click);

    PicCrv = new PictureBox(this);
    PicCrv->setBackColor(Qt::white);
    PicCrv->setForeColor(Qt::black);
    PicCrv->setMinimumSize(560, 380);
    // Without tracking, move events would arrive just while a button is held, and the pointer
    // readout would stand still otherwise.
    PicCrv->setMouseTracking(true);
    PicCrv->installEventFilter(this);
    PicCrv->setToolTip(QStringLiteral("Drag a point to move it; Shift-click two points for a straight line"));
    QFont bold = font();
    bold.setBold(true);
    picAsseY = new PictureBox(this);
    picAsseY->setFixedWidth(24);
    picAsseY->setForeColor(Qt::white);
    picAsseY->setFont(bold);
    PicAsseX = new PictureBox(this);
    PicAsseX->setFixedHeight(24);
    PicAsseX->setForeColor(Qt::white);
    PicAsseX->setFont(bold);

    LbX = new QLabel(this);
    LbY = new QLabel(this);
    LbX->setMinimumWidth(90);
    LbY->setMinimumWidth(90);
    auto* cursore = new QHBoxLayout;
    cursore->addWidget(new QLabel(QStringLiteral("Pointer:"), this));
    cursore->addWidget(LbX);
    cursore->addWidget(LbY);
    cursore->addStretch();

    auto* disegno = new QGridLayout;
    disegno->setSpacing(0);
    disegno->addWidget(picAsseY, 0, 0);
    disegno->addWidget(PicCrv, 0, 1);
    disegno->addWidget(PicAsseX, 1, 1);

    auto* dati = new QGroupBox(QStringLiteral("Curve Data"), this);
    auto* griglia = new QGridLayout(dati);
    griglia->addWidget(new QLabel(QStringLiteral("Point"), dati), 0, 0);
    griglia->addWidget(new QLabel(QStringLiteral("Signal % . . . . ."), dati), 1, 0);
    griglia->addWidget(new QLabel(QStringLiteral("Req. Position %"), dati), 2, 0);
    // Eleven points, starting as a straight line: point 3 holds 30 for the signal and 30 for the
    // position.
    for (int i = 0; i <= 10; ++i) {
        auto* numero = new QLabel(QString::number(i), dati);
        numero->setAlignment(Qt::AlignCenter);
        griglia->addWidget(numero, 0, i + 1);
        TX[i] = new QLineEdit(QString::number(i * 10), dati);
        TY[i] = new QLineEdit(QString::number(i * 10), dati);
        for (QLineEdit* box : {TX[i], TY[i]}) {
            box->setMaximumWidth(64);
            box->setAlignment(Qt::AlignRight);
        }
        griglia->addWidget(TX[i], 1, i + 1);
        griglia->addWidget(TY[i], 2, i + 1);
        // editingFinished comes with Enter or loss of focus, so a value is limited when it is
        // complete and not at each keystroke. The textEdited signal used below ignores setText, so
        // values written by the program do not mark the curve as changed by typing.
        connect(TX[i], &QLineEdit::editingFinished, this, [this, i] { TX_LostFocus(i); });
        connect(TY[i], &QLineEdit::editingFinished, this, [this, i] { TY_LostFocus(i); });
        // Typed by the user: the device does not hold it until it is sent.
        for (QLineEdit* box : {TX[i], TY[i]})
            connect(box, &QLineEdit::textEdited, this,
                    [this] { SegnaNonConfermata(NonConfermata::Modificata, false); });
    }
    // The ends of the signal range are fixed.
    TX[0]->setReadOnly(true);
    TX[10]->setReadOnly(true);

    LbDialog = new QLabel(this);
    LbDialog->setMinimumWidth(300);
    // Why the curve is locked takes two lines.
    LbDialog->setWordWrap(true);
    LbNonConfermata = new QLabel(this);
    LbNonConfermata->setWordWrap(true);
    QPalette rosso = LbNonConfermata->palette();
    rosso.setColor(QPalette::WindowText, QColor(176, 0, 0));
    LbNonConfermata->setPalette(rosso);
    CmdInvia = new QPushButton(QStringLiteral("Send"), this);
    CmdEsc = new QPushButton(QStringLiteral("Close"), this);
    // Enter in a value box should end the typing there; with auto-default on, it could also press
    // Send or Close.
    CmdInvia->setAutoDefault(false);
    CmdEsc->setAutoDefault(false);
    connect(CmdInvia, &QPushButton::clicked, this, frmMain::SoloConDispositivo([this] { CmdInvia_Click(); }));
    connect(CmdEsc, &QPushButton::clicked, this, &QDialog::hide);
    auto* stato = new QVBoxLayout;
    stato->addWidget(LbDialog);
    stato->addWidget(LbNonConfermata);
    auto* comandi = new QHBoxLayout;
    comandi->addLayout(stato, 1);
    comandi->addWidget(CmdInvia);
    comandi->addWidget(CmdEsc);

    auto* layout = new QVBoxLayout(this);
    layout->setMenuBar(menuBar);
    layout->addLayout(cursore);
    layout->addLayout(disegno, 1);
    layout->addWidget(dati);
    layout->addLayout(comandi);
}

void FrmTable::AbilitaModifica(bool enabled)
{
    CmdInvia->setEnabled(enabled);
    // The menu bar shows the menu through its action.
    MnuFile->menuAction()->setEnabled(enabled);
    MnuFile->setEnabled(enabled);
    for (int i = 0; i <= 10; ++i) {
        TX[i]->setEnabled(enabled);
        TY[i]->setEnabled(enabled);
    }
    // Has to be set before DiciSenzaDispositivo runs below, because that method returns at once
    // while editing is allowed. Until the first call it holds no value, which its readers take as
    // locked.
    MfyPoint = enabled;
    if (enabled) {
        // Clears the line just when it still shows the lock reason, so that another message
        // written there meanwhile survives the unlocking.
        if (!m_motivoMostrato.isEmpty() && LbDialog->text() == m_motivoMostrato)
            LbDialog->clear();
        m_motivoMostrato.clear();
    } else {
        DiciSenzaDispositivo();
    }
}

void FrmTable::DiciSenzaDispositivo()
{
    // The outcome of a send a loss cut stays until the user has read it.
    if (MfyPoint.value_or(false) || m_esitoPerdita)
        return;
    // Why the curve is locked, as the gate says it (no device, a silent
    // one, one whose state is unknown, one In Service); at level 0 nothing
    // is said: the curve is only shown.
    const Cancello::Decisione d = Cancello::instance().Attuale();
    if (d.motivoModifica.isEmpty() || d.motivoModifica.startsWith(QStringLiteral("Locked: log in")))
        return;
    // Remembered so that AbilitaModifica can recognise this text later and remove it.
    m_motivoMostrato = d.motivoModifica;
    LbDialog->setText(m_motivoMostrato);
}

// ---- Whether the curve shown is the device's ----

void FrmTable::SegnaNonConfermata(NonConfermata causa, bool sempre)
{
    // Unless the caller insists, the first cause is kept. A curve from a file that is then edited
    // still says it comes from a file; passing true replaces the cause.
    if (!sempre && m_nonConfermata != NonConfermata::Nessuna)
        return;
    m_nonConfermata = causa;
    // The device confirms it afresh: every value told again.
    m_letti.reset();
    MostraConferma();
}

void FrmTable::Conferma()
{
    // Ends the unconfirmed state whatever its cause was. The values counted so far are dropped
    // too, so a later check starts from nothing.
    m_nonConfermata = NonConfermata::Nessuna;
    m_letti.reset();
    MostraConferma();
}

void FrmTable::MostraConferma()
{
    QString perche;
    // An empty text means the curve is the device's. There is no default case, so a cause added to
    // the enumeration without a case here would be shown as confirmed.
    switch (m_nonConfermata) {
    case NonConfermata::Nessuna: break;
    case NonConfermata::MaiLetta:
        perche = QStringLiteral("Not the device's curve: it was not read from the device. Device > Download reads it.");
        break;
    case NonConfermata::DaFile:
        perche = QStringLiteral("Not the device's curve: it comes from a file. Send writes it to the device.");
        break;
    case NonConfermata::Modificata:
        perche = QStringLiteral("Not the device's curve: it holds changes not sent. Send writes them to the device.");
        break;
    case NonConfermata::InvioInCorso:
        perche = QStringLiteral("Not the device's curve until its send ends.");
        break;
    case NonConfermata::InvioInterrotto:
        perche = QStringLiteral("Not the device's curve: its send did not end, and the device may hold part of it. "
                                "Send it again, or read the device's curve (Device > Download).");
        break;
    case NonConfermata::DispositivoAndato:
        perche = QStringLiteral("Not the device's curve: it was read from a device that went. Read the device on "
                                "the port (Device > Download), or send this curve to it.");
        break;
    }
    LbNonConfermata->setText(perche);
    LbNonConfermata->setVisible(!perche.isEmpty());
    setWindowTitle(perche.isEmpty() ? QStringLiteral("Customer Table")
                                    : QStringLiteral("Customer Table (not the device's curve)"));
}

Curva FrmTable::Punti() const
{
    // The text boxes are where the curve is kept: each call reads them again, so a value counts as
    // it is written there, rounding included.
    Curva c;
    for (int i = 0; i <= 10; ++i) {
        c.x[i] = ValSingle(TX[i]->text());
        c.y[i] = ValSingle(TY[i]->text());
    }
    return c;
}

// ---- Activation and caption bars ----

void FrmTable::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    // The event comes both when the window gains and when it loses activation; just the gain
    // refreshes it.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        Form_Activate();
}

void FrmTable::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Opened with no device: why it is locked, over what an earlier send
    // left there.
    m_esitoPerdita = false;
    // Works here because the flag was cleared first; while it is set, the method leaves the line
    // alone.
    DiciSenzaDispositivo();
}

void FrmTable::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    DipingiAssi();
    DisegnaTabella();
}

void FrmTable::DipingiAssi()
{
    m_logoY.Draw();
    m_logoX.Draw();
}

void FrmTable::Form_Activate()
{
    LbDialog->clear();
    m_motivoMostrato.clear();
    m_esitoPerdita = false;
    DiciSenzaDispositivo();
    // -1 means no point. Activating the window also forgets the first end of a straight line that
    // was never finished.
    PuntoSelezionato = PuntoRetta1 = PuntoRetta2 = -1;
    auto* m = frmMain::instance();
    // If the main window's range boxes hold no number, the axis is labelled with 4 and 20 mA.
    CorrenteMin = IsNumericText(m->TInpRangeL->text()) ? ValSingle(m->TInpRangeL->text()) : 4.0f;
    CorrenteMax = IsNumericText(m->TInpRangeH->text()) ? ValSingle(m->TInpRangeH->text()) : 20.0f;
    if (m->Cmb0Position->currentIndex() == 0)
        LabelAsseY = kAsseYStemIn;
    else if (m->Cmb0Position->currentIndex() == 1)
        LabelAsseY = kAsseYStemOut;
    // With neither direction chosen, the caption last used stays, or the constructor's plain one
    // if there was none yet.
    if (!LabelAsseY.isEmpty()) {
        m_logoY.SetCaption(LabelAsseY);
        m_logoY.SetDirVer();
        m_logoY.Draw();
    }
    DisegnaTabella();
}

// ---- Drawing ----

void FrmTable::DisegnaTabella()
{
    PicCrv->clear();
    const QSize px = PicCrv->size();
    // One copy of the points serves the whole table curve, so the boxes are not parsed again for
    // each segment.
    const Curva c = Punti();
    PicCrv->draw([&](QPainter& p) {
        p.setRenderHint(QPainter::Antialiasing);
        p.setBrush(Qt::NoBrush);
        DisegnaAssi(p, px);
        const QColor fore = PicCrv->foreColor();
        p.setPen(QPen(fore, 1));
        // 0.4 user units turned into pixels. At the minimum width of 560 pixels, 113 units give
        // about 4.96 pixels each and a radius of about 2. The same radius is used both ways, so
        // the marks stay round whatever the window's proportions.
        const double r = 0.4 * kScala.pixelX(px);
        for (int i = 0; i <= 10; ++i) {
            const QPointF a = kScala.aPixel(c.x[i], c.y[i], px);
            if (i < 10)
                p.drawLine(a, kScala.aPixel(c.x[i + 1], c.y[i + 1], px));
            p.drawEllipse(a, r, r);
        }
        p.setPen(QPen(kBlu, 1));
        // With no theoretical points, or a single one, the loop draws nothing.
        for (int i = 0; i + 1 < NumTeorici; ++i)
            p.drawLine(kScala.aPixel(TeoricaX[i], TeoricaY[i], px),
                       kScala.aPixel(TeoricaX[i + 1], TeoricaY[i + 1], px));
        // Comes last so that the limits lie over the curves. It also recomputes Limitata, which
        // therefore matches the boxes as of the latest drawing.
        DisegnaLimiti(p, px);
    });
}

void FrmTable::DisegnaAssi(QPainter& p, const QSize& px)
{
    const QFontMetricsF fm(p.font());
    const double ux = 1.0 / kScala.pixelX(px); // user units per pixel
    const double uy = 1.0 / kScala.pixelY(px);
    // Half the width of a typical label, taken off its x so that it sits roughly centred on its
    // grid line.
    const double mezzo = fm.horizontalAdvance(QStringLiteral("1.00")) * ux / 2;
    const double altezza = fm.height() * uy;

    p.setPen(QPen(kGriglia, 1));
    for (int k = 0; k <= 10; ++k) {
        p.drawLine(kScala.aPixel(k * 10, 0, px), kScala.aPixel(k * 10, 100, px));
        p.drawLine(kScala.aPixel(0, k * 10, px), kScala.aPixel(100, k * 10, px));
    }
    p.setPen(PicCrv->foreColor());
    // Text with its top-left corner at a point in user units.
    auto testo = [&](double x, double top, const QString& t) {
        // drawText places the baseline, so the ascent is added to make the given point the top of
        // the text.
        const QPointF a = kScala.aPixel(x, top, px);
        p.drawText(QPointF(a.x(), a.y() + fm.ascent()), t);
    };
    const double fondo = kScala.top + kScala.height; // -8
    // The labels hang from the axis at 0 if they fit in the 8 units below it. A taller font moves
    // them up to end at the bottom edge: a height of 10 units starts at 2 and ends at -8.
    const double topX = altezza > 0 - fondo ? fondo + altezza : 0;
    for (int k = 0; k <= 10; ++k)
        testo(k * 10 - mezzo, topX, Fixed(k * 10, 1) + QLatin1Char('%'));

    auto* m = frmMain::instance();
    // When both lists of the main window have the same choice, the current rises from left to
    // right, such as 4 mA to 20 mA. Otherwise the two ends are swapped.
    const bool stesso = m->Cmb0CtrlSignal->currentIndex() == m->Cmb0Position->currentIndex();
    const float sinistra = stesso ? CorrenteMin : CorrenteMax;
    const float destra = stesso ? CorrenteMax : CorrenteMin;
    testo(-mezzo, -4, Fixed(sinistra, 1) + QStringLiteral("mA"));
    testo(100 - mezzo, -4, Fixed(destra, 1) + QStringLiteral("mA"));

    const double largo = fm.horizontalAdvance(QStringLiteral("100.00% ")) * ux;
    // The labels have 6 units left of the axis. A text 5 units wide starts at -5 and ends at the
    // axis; one of 8 units would be cut off, so it starts one space inside the left edge and runs
    // into the plot.
    const double xY = largo > 0 - kScala.left ? kScala.left + fm.horizontalAdvance(QLatin1Char(' ')) * ux : -largo;
    for (int k = 0; k <= 10; ++k)
        testo(xY, k * 10 + altezza, Fixed(k * 10, 1) + QLatin1Char('%'));
}

void FrmTable::DisegnaLimiti(QPainter& p, const QSize& px)
{
    auto* m = frmMain::instance();
    // Each limit carries its mode, whether its text is a number, and the value; disegnato()
    // decides from these whether there is a line to draw.
    CurveGeometry::Limite basso{m->CmbOpzLim[0]->currentIndex(), IsNumericText(m->TSoftLimInf->text()),
                                ValDouble(m->TSoftLimInf->text())};
    CurveGeometry::Limite alto{m->CmbOpzLim[1]->currentIndex(), IsNumericText(m->TSoftLimSup->text()),
                               ValDouble(m->TSoftLimSup->text())};
    const QFontMetricsF fm(p.font());
    const double mezzo = fm.horizontalAdvance(QStringLiteral("1.00")) / kScala.pixelX(px) / 2;
    const double altezza = fm.height() / kScala.pixelY(px);
    auto linea = [&](const CurveGeometry::Limite& l) {
        if (!l.disegnato())
            return;
        QPen pen(kBlu, 1, Qt::DotLine);
        p.setPen(pen);
        p.drawLine(kScala.aPixel(0, l.valore, px), kScala.aPixel(100, l.valore, px));
        // Places the word to the right of the plot, past 100, and raised by three quarters of its
        // height so that it stands beside its line.
        const QPointF a = kScala.aPixel(103 - mezzo, l.valore + altezza * 0.75, px);
        p.drawText(QPointF(a.x(), a.y() + fm.ascent()), l.modo == 1 ? QStringLiteral("Limit") : QStringLiteral("CutOff"));
    };
    linea(basso);
    linea(alto);

    Limitata = CurveGeometry::CalcolaLimiti(Punti(), basso, alto);
    // The dotted limit lines are already drawn by now; what is skipped is the thick clipped curve
    // and its circles.
    if (!Limitata.disegnata || Limitata.fallito)
        return;
    p.setPen(QPen(kBlu, 2, Qt::SolidLine));
    for (size_t i = 1; i < Limitata.punti.size(); ++i)
        p.drawLine(kScala.aPixel(Limitata.punti[i - 1].x, Limitata.punti[i - 1].y, px),
                   kScala.aPixel(Limitata.punti[i].x, Limitata.punti[i].y, px));
    // The curve points that the clipped curve passes through, inside the limits.
    const Curva c = Punti();
    const double r = 0.4 * kScala.pixelX(px);
    p.setPen(QPen(kBlu, 1));
    for (const auto& e : Limitata.punti)
        for (int i = 1; i <= 10; ++i)
            if (c.x[i] == e.x && c.y[i] == e.y && c.y[i] >= Limitata.limInf && c.y[i] <= Limitata.limSup) {
                // The exact comparison picks the entries that are table points themselves. An
                // entry that equals none of them, or lies outside the limits, gets no circle.
                p.drawEllipse(kScala.aPixel(c.x[i], c.y[i], px), r, r);
                break;
            }
}

// ---- Mouse and typing ----

bool FrmTable::eventFilter(QObject* watched, QEvent* event)
{
    // The layout sizes the drawing after the window's own resize: the
    // curve is drawn again at the drawing's own new size, or it would stay
    // drawn for the size it had before.
    if (watched == PicCrv && event->type() == QEvent::Resize) {
        // The base class's answer is passed on, so the resize still reaches the drawing; returning
        // true would swallow it.
        const bool esito = QDialog::eventFilter(watched, event);
        DisegnaTabella();
        return esito;
    }
    if (watched == PicCrv && (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseMove)) {
        auto* me = static_cast<QMouseEvent*>(event);
        // Pixels become user units here, so the mouse methods can compare directly with the
        // percentages in the boxes.
        const QPointF u = kScala.daPixel(me->position(), PicCrv->size());
        if (event->type() == QEvent::MouseButtonPress)
            SelezionaPunto(u.x(), u.y(), me->modifiers());
        else
            MuoviMouse(u.x(), u.y(), me->buttons());
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void FrmTable::SelezionaPunto(double x, double y, Qt::KeyboardModifiers modifiers)
{
    // Cleared before any test, so a press on empty space or on a locked curve leaves nothing to
    // drag.
    PuntoSelezionato = -1;
    if (!MfyPoint.value_or(false))
        return;
    const Curva c = Punti();
    // Shift has to be the only one of the three modifiers: Ctrl+Shift counts as a plain click and
    // starts a drag.
    const bool soloShift = (modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) == Qt::ShiftModifier;
    for (int i = 0; i <= 10; ++i) {
        const double dx = x - c.x[i], dy = y - c.y[i];
        // A point is hit within the square root of 5, about 2.24 units. For a point at 50, 50 a
        // click at 51.5, 51 gives 3.25 and hits; one at 52, 51 gives exactly 5 and misses.
        if (dx * dx + dy * dy >= 5)
            continue;
        if (!soloShift) {
            PuntoSelezionato = i;
            // A plain click on a point gives up a straight line begun with Shift.
            PuntoRetta1 = PuntoRetta2 = -1;
        } else if (PuntoRetta1 == -1) {
            PuntoRetta1 = i;
        } else {
            PuntoRetta2 = i;
            GeneraRetta(PuntoRetta1, PuntoRetta2);
            DisegnaTabella();
        }
    }
}

void FrmTable::MuoviMouse(double x, double y, Qt::MouseButtons buttons)
{
    // The pointer can leave the 0 to 100 plot, into the margins or beyond during a drag; the
    // readout and the point stop at the edge.
    x = std::clamp(x, 0.0, 100.0);
    y = std::clamp(y, 0.0, 100.0);
    // Releases are not handled, so the selected index outlives the drag. Asking for the left
    // button is what stops the point from following the pointer afterwards.
    if ((buttons & Qt::LeftButton) && PuntoSelezionato >= 0 && PuntoSelezionato <= 10) {
        const Curva c = Punti();
        x = CurveGeometry::LimitaX(c, PuntoSelezionato, x);
        y = CurveGeometry::LimitaY(c, PuntoSelezionato, y);
        TX[PuntoSelezionato]->setText(Fixed(x, 2));
        TY[PuntoSelezionato]->setText(Fixed(y, 2));
        // Read back from the boxes, so the comparison is between stored values: a movement too
        // small to survive the rounding does not mark the curve as changed.
        const Curva dopo = Punti();
        const size_t p = static_cast<size_t>(PuntoSelezionato);
        if (dopo.x[p] != c.x[p] || dopo.y[p] != c.y[p])
            SegnaNonConfermata(NonConfermata::Modificata, false);
        DisegnaTabella();
    }
    // During a drag these are the limited coordinates, so the readout shows where the point went
    // and not where the pointer is.
    LbX->setText(QLatin1Char('X') + Fixed(x, 2));
    LbY->setText(QLatin1Char('Y') + Fixed(y, 2));
}

void FrmTable::TX_LostFocus(int i)
{
    // The typed value is limited against the curve as the boxes hold it now, then written back
    // rounded. Typing has already marked the curve, so no mark is set here.
    TX[i]->setText(Fixed(CurveGeometry::LimitaX(Punti(), i, ValSingle(TX[i]->text())), 2));
    DisegnaTabella();
}

void FrmTable::TY_LostFocus(int i)
{
    TY[i]->setText(Fixed(CurveGeometry::LimitaY(Punti(), i, ValSingle(TY[i]->text())), 2));
    DisegnaTabella();
}

void FrmTable::GeneraRetta(int& first, int& last)
{
    Curva c = Punti();
    // The geometry routine works on f and l, which it may change, and the results are then handed
    // to the caller through the references.
    const int primo = first, ultimo = last;
    int f = primo, l = ultimo;
    const bool fatto = CurveGeometry::GeneraRetta(c, f, l);
    first = f;
    last = l;
    // Equal points leave the marks for another try.
    if (f == l)
        return;
    // Just the points between the two ends are rewritten: ends 2 and 6 change 3, 4 and 5.
    // Neighbours have nothing between them, so the curve is not marked as changed.
    if (fatto && l > f + 1) {
        for (int i = f + 1; i < l; ++i) {
            TX[i]->setText(DisplayFormat::Plain(c.x[i]));
            TY[i]->setText(DisplayFormat::Plain(c.y[i]));
        }
        SegnaNonConfermata(NonConfermata::Modificata, false);
    }
    // SelezionaPunto passes these two members as the arguments, so this also resets first and
    // last. It has to stay after their last use.
    PuntoRetta1 = PuntoRetta2 = -1;
}
