/*
 * Calibrates three pressure sensors at three points each and plots the points with the live
 * reading. While the window is active, a timer asks the device for the selected sensor's data;
 * replies arrive through RefreshVal, RefreshConv and GetValPress, which fill the labels, and
 * GetValPress redraws the chart from those texts. ContaLetture holds the drawing back until enough
 * requests have gone out, and m_attiva records that the window has a reading operation open. A
 * change of sensor or a calibration clears the readings, so old and new values are not mixed.
 */
#include "common/DispositivoPerso.h"
#include "advanced/FrmCaliPress.h"
#include "advanced/FrmAdvanced.h"
#include "advanced/ScalaUtente.h"
#include "common/Conversions.h"
#include "common/FrmAlertAct.h"
#include "common/General.h"
#include "common/Messages.h"
#include "common/ValoriVivi.h"
#include "device/DisplayFormat.h"
#include "link/SerialWrapper.h"
#include "mainwindow/frmMain.h"
#include "platform/PictureBox.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

using DisplayFormat::Fixed;

namespace {

// Used for pressures typed in PSI on their way to the device; kPsiPerBar turns the live PSI text
// back into bar for the chart.
constexpr double kBarPerPsi = 0.06894757;
constexpr double kPsiPerBar = 14.503774389728312;
constexpr double kFondoScalaAD = 4095;

bool Pneumatico()
{
    return General::TipoAppli == 1;
}

// The chart: AD count across, bar upwards.
ScalaUtente Scala()
{
    // The height is negative so that pressure grows upwards: here the picture runs from 10.5 at
    // the top to -0.3 at the bottom, and from -245 to 4341 across. The margins around 0 to 4095
    // leave room for the axis labels.
    if (Pneumatico())
        return {-245, 10.5, 4586, -10.8};
    return {-245, 420, 4586, -432};
}

// The highest pressure on the chart, in bar. CmdCalib_Click accepts values up to the same 10 or
// 400 bar, so a change here has to be made there too.
double Cima()
{
    return Pneumatico() ? 10 : 400;
}

bool Imperiale()
{
    return frmMain::instance()->CmbSistemaMisura->currentIndex() == 1;
}

// Empty text counts as 0, so a label that has been cleared is plotted at the origin.
double Numero(const QString& text)
{
    return text.trimmed().isEmpty() ? 0.0 : ValDouble(text);
}

} // namespace

FrmCaliPress* FrmCaliPress::instance()
{
    static FrmCaliPress* window = new FrmCaliPress;
    return window;
}

FrmCaliPress::FrmCaliPress(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setWindowTitle(QStringLiteral("Pressures Calibration"));
    setModal(true);
    CreaControlli();
    // Only prepared here; Form_Activate starts it, so nothing is polled before the window comes to
    // the front.
    TimerCaliPress = new QTimer(this);
    TimerCaliPress->setInterval(50);
    connect(TimerCaliPress, &QTimer::timeout, this, &FrmCaliPress::TimerCaliPress_Timer);
}

void FrmCaliPress::CreaControlli()
{
    auto* sensori = new QGroupBox(QStringLiteral("Sensor"), this);
    auto* s = new QHBoxLayout(sensori);
    const char* const nomi[3] = {" PI", " PA", " PB"};
    for (int i = 0; i < 3; ++i) {
        OpzSens[i] = new QRadioButton(QString::fromLatin1(nomi[i]), sensori);
        s->addWidget(OpzSens[i]);
        // Connected to clicked, not toggled: setting the first button below would otherwise run
        // OpzSens_Click, which clears labels and a chart that are not built yet.
        connect(OpzSens[i], &QRadioButton::clicked, this, &FrmCaliPress::OpzSens_Click);
    }
    OpzSens[0]->setChecked(true);
    s->addStretch();

    auto* punti = new QGroupBox(QStringLiteral("Calibration Points"), this);
    auto* g = new QGridLayout(punti);
    for (int p = 0; p < 3; ++p) {
        auto* head = new QLabel(QStringLiteral("Point %1").arg(p + 1), punti);
        head->setAlignment(Qt::AlignCenter);
        g->addWidget(head, 0, p + 1);
    }
    g->addWidget(new QLabel(QStringLiteral("AD Conv"), punti), 1, 0);
    g->addWidget(new QLabel(QStringLiteral("Press"), punti), 2, 0);
    g->addWidget(new QLabel(QStringLiteral("New pressure"), punti), 3, 0);
    for (int p = 0; p < 3; ++p) {
        TX[p] = new QLabel(punti);
        TY[p] = new QLabel(punti);
        for (QLabel* l : {TX[p], TY[p]}) {
            l->setFrameShape(QFrame::Panel);
            l->setFrameShadow(QFrame::Sunken);
            l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            l->setMinimumWidth(70);
        }
        TPressCalib[p] = new QLineEdit(punti);
        TPressCalib[p]->setMaximumWidth(90);
        CmdCalib[p] = new QPushButton(QStringLiteral("Calib"), punti);
        // Without this, Enter in a pressure box could press a calibration button.
        CmdCalib[p]->setAutoDefault(false);
        connect(CmdCalib[p], &QPushButton::clicked, this,
                frmMain::SoloConDispositivo([this, p] { CmdCalib_Click(p); }));
        g->addWidget(TX[p], 1, p + 1);
        g->addWidget(TY[p], 2, p + 1);
        g->addWidget(TPressCalib[p], 3, p + 1);
        g->addWidget(CmdCalib[p], 4, p + 1);
    }
    g->addWidget(new QLabel(QStringLiteral("(bar)"), punti), 2, 4);
    LPressCalib = new QLabel(QStringLiteral("(bar)"), punti);
    g->addWidget(LPressCalib, 3, 4);

    auto* live = new QGroupBox(QStringLiteral("Live Reading"), this);
    auto* l = new QGridLayout(live);
    LbAdConv = new QLabel(QStringLiteral("AD Conv"), live);
    TConv = new QLineEdit(live);
    TPress = new QLineEdit(live);
    LbUmPress = new QLabel(QStringLiteral("(bar)"), live);
    for (QLineEdit* e : {TConv, TPress}) {
        e->setReadOnly(true);
        e->setMaximumWidth(90);
    }
    l->addWidget(LbAdConv, 0, 0);
    l->addWidget(TConv, 0, 1);
    l->addWidget(new QLabel(QStringLiteral("Press"), live), 1, 0);
    l->addWidget(TPress, 1, 1);
    l->addWidget(LbUmPress, 1, 2);

    CmdCalibAuto = new QPushButton(QStringLiteral("Auto"), this);
    CmdReset = new QPushButton(QStringLiteral("Reset"), this);
    CmdChiudi = new QPushButton(QStringLiteral("Close"), this);
    for (QPushButton* b : {CmdCalibAuto, CmdReset, CmdChiudi})
        b->setAutoDefault(false);
    connect(CmdCalibAuto, &QPushButton::clicked, this, frmMain::SoloConDispositivo([this] { CmdCalibAuto_Click(); }));
    connect(CmdReset, &QPushButton::clicked, this, frmMain::SoloConDispositivo([this] { CmdReset_Click(); }));
    // Hiding goes through hideEvent, which stops the polling.
    connect(CmdChiudi, &QPushButton::clicked, this, &QDialog::hide);

    PicCrv = new PictureBox(this);
    PicCrv->setBackColor(Qt::white);
    PicCrv->setForeColor(Qt::black);
    PicCrv->setMinimumSize(440, 300);
    // Tracking delivers mouse moves with no button held, which the pointer readout in eventFilter
    // needs.
    PicCrv->setMouseTracking(true);
    PicCrv->installEventFilter(this);
    LbX = new QLabel(this);
    LbY = new QLabel(this);
    auto* cursore = new QHBoxLayout;
    cursore->addWidget(new QLabel(QStringLiteral("Pointer (AD count, bar):"), this));
    cursore->addWidget(LbX);
    cursore->addWidget(LbY);
    cursore->addStretch();

    auto* sinistra = new QVBoxLayout;
    sinistra->addWidget(sensori);
    sinistra->addWidget(punti);
    sinistra->addWidget(live);
    auto* comandi = new QHBoxLayout;
    comandi->addWidget(CmdCalibAuto);
    comandi->addWidget(CmdReset);
    comandi->addStretch();
    comandi->addWidget(CmdChiudi);
    sinistra->addLayout(comandi);
    sinistra->addStretch();
    auto* destra = new QVBoxLayout;
    destra->addLayout(cursore);
    destra->addWidget(PicCrv, 1);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(sinistra);
    layout->addLayout(destra, 1);
}

// The index, 0 for PI, 1 for PA and 2 for PB, is also the offset used to build the device's word
// numbers.
int FrmCaliPress::Sensore() const
{
    for (int s = 0; s < 3; ++s)
        if (OpzSens[s]->isChecked())
            return s;
    return 0;
}

// ---- Values written by the decoders ----

void FrmCaliPress::RefreshVal(int k, float value)
{
    if (k < 0 || k > 17)
        return;
    // Each sensor has six values: three AD counts, then three pressures. For k = 10, s is 1 and j
    // is 4, which is the pressure of PA's point 2 and goes to TY[1].
    const int s = k / 6, j = k % 6;
    // Values of a sensor that is not selected are dropped, since the labels are shared by all
    // three.
    if (!OpzSens[s]->isChecked())
        return;
    if (j < 3)
        TX[j]->setText(DisplayFormat::Plain(value));
    else
        TY[j - 3]->setText(DisplayFormat::Plain(static_cast<double>(value) / General::FattorePressione));
}

void FrmCaliPress::RefreshConv(int n, int32_t value)
{
    if (n < 0 || n > 2 || !OpzSens[n]->isChecked())
        return;
    ValoriVivi::Vivo(TConv)->setText(QString::number(value));
}

// Copies the text the advanced window already shows, so that window's pressure has to be updated
// before this is called.
void FrmCaliPress::GetValPress()
{
    ValoriVivi::Vivo(TPress)->setText(FrmAdvanced::instance()->TPress[static_cast<size_t>(Sensore())]->text());
    if (isVisible() && ContaLetture >= 9)
        DisegnaCurva();
}

// ---- Opening, live reading, closing ----

void FrmCaliPress::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    // Both directions of an activation change arrive as the same event, so the window's present
    // state decides which one it was.
    if (event->type() != QEvent::ActivationChange)
        return;
    if (isActiveWindow())
        Form_Activate();
    else
        Form_Deactivate();
}

// Form_Deactivate may run for the same closing from changeEvent as well; m_attiva makes the second
// call harmless.
void FrmCaliPress::hideEvent(QHideEvent* event)
{
    Form_Deactivate();
    QDialog::hideEvent(event);
}

void FrmCaliPress::Form_Activate()
{
    const QString unita = Imperiale() ? QStringLiteral("(PSI)") : QStringLiteral("(bar)");
    LPressCalib->setText(unita);
    LbUmPress->setText(unita);
    // Brought to the front with no device (it was open when the device
    // went, whose box said it reads again once a device is on the port):
    // nothing to read.
    if (!frmMain::instance()->DispositivoPresente())
        return;
    frmMain::instance()->IniziaOperazione(4, this, [this](int) {
        // As when the window goes to the back; it reads again when it
        // comes to the front.
        TimerCaliPress->stop();
        // Cleared here so that a later Form_Deactivate does not end an operation that has already
        // been stopped.
        m_attiva = false;
        return QStringLiteral("The pressure reading of the calibration stopped: ") + DispositivoPerso::Motivo()
               + QStringLiteral(".\nIt starts "
                              "again when the Pressures Calibration window is brought to the front with a device "
                              "on the port.");
    });
    m_attiva = true;
    // Resets the 3000 ms that TimerCaliPress_Timer may have left, so the first reading comes at
    // once.
    TimerCaliPress->setInterval(50);
    TimerCaliPress->start();
}

// The timer stops in every case, but operation 4 is ended only if Form_Activate had opened it.
void FrmCaliPress::Form_Deactivate()
{
    TimerCaliPress->stop();
    if (!m_attiva)
        return;
    m_attiva = false;
    frmMain::instance()->FineOperazione(4);
}

void FrmCaliPress::TimerCaliPress_Timer()
{
    auto* m = frmMain::instance();
    const int s = Sensore();
    if (General::MCom != 1) {
        // Asks for the sensor's word, 702 to 704, and returns without waiting; the reply comes in
        // later through the decoders. Nine ticks of 50 ms, about 450 ms, pass before GetValPress
        // may draw, which gives the point values time to arrive.
        m->SendChar(HexWord(702 + s) + QLatin1Char('0'));
        if (ContaLetture < 9)
            ++ContaLetture;
        return;
    }
    // The exchanges let window events run: no second tick meanwhile.
    TimerCaliPress->stop();
    {
        // The guard lives for this block, so it covers just the two exchanges and is gone before
        // the timer is started again.
        SerialWrapper::RefreshPeriodico periodico;
        m->HARTRunRequest(135, s + 1);
        if (m->HARTRunRequest(33, 0)) {
            // The exchange has finished, so the count is filled at once and the next call can draw
            // without waiting for further ticks.
            ContaLetture = 9;
            GetValPress();
        }
    }
    TimerCaliPress->setInterval(3000);
    // The window may have been left or hidden during the exchanges; restarting without this test
    // would keep polling in the background.
    if (m_attiva)
        TimerCaliPress->start();
}

// The typed pressures belonged to the previous sensor, so they go together with its readings.
void FrmCaliPress::OpzSens_Click()
{
    AzzeraValori();
    for (QLineEdit* e : TPressCalib)
        e->clear();
}

void FrmCaliPress::AzzeraValori()
{
    PicCrv->clear();
    // Back to zero, so the chart stays blank until the polling has filled the labels again.
    ContaLetture = 0;
    for (int p = 0; p < 3; ++p) {
        TX[p]->clear();
        TY[p]->clear();
    }
    TPress->clear();
    TConv->clear();
}

// ---- Commands ----

void FrmCaliPress::CmdCalib_Click(int point)
{
    if (point < 0 || point > 2)
        return;
    // Stopped so that no poll falls between the command and the clearing of the old readings.
    TimerCaliPress->stop();
    QString text = TPressCalib[point]->text().trimmed();
    // The added zero serves the number test, so ".5" is tested as "0.5"; the value itself is taken
    // from the text as typed.
    const QString prova = text.startsWith(QLatin1Char('.')) ? QLatin1Char('0') + text : text;
    if (IsNumericText(prova)) {
        const int s = Sensore();
        const double v = ValSingle(text);
        const double fattore = General::FattorePressione;
        // The device takes bar times the pressure factor. With a factor of 100, 7.25 bar becomes
        // 725, and 100 PSI becomes about 689.
        const double grezzo = Imperiale() ? v * kBarPerPsi * fattore : v * fattore;
        const double r = std::nearbyint(grezzo);
        const int limite = static_cast<int>(std::nearbyint(fattore * (Pneumatico() ? 10 : 400)));
        // The check is made on the rounded, scaled number, the one that would be sent. Testing for
        // a finite value first keeps the later cast to an integer defined.
        if (!std::isfinite(r) || r > limite || r < 0) {
            // The system's own box, with the information icon and only OK.
            MsgBoxAPI(QStringLiteral("Value out of range 0 %1").arg(limite), kMsgInformation,
                      General::TitoloApplicazione);
        } else if (General::MCom == 1) {
            frmMain::instance()->HARTRunRequest(147, point);
        } else {
            // Three words per sensor, starting at 237: PA's point 2 has s = 1 and point = 1, which
            // gives 241. The 1 after the word announces a value.
            frmMain::instance()->SendChar(HexWord(237 + 3 * s + point) + QLatin1Char('1') +
                                          HexWord(static_cast<int32_t>(r)));
        }
    }
    // Reached after a rejected or empty entry too, so the polling resumes whatever the outcome.
    AzzeraValori();
    TimerCaliPress->start();
}

void FrmCaliPress::CmdCalibAuto_Click()
{
    // The word is shared with the sensor's point 2, but ends in 0 and carries no value. For PB it
    // is 238 + 6 = 244.
    if (General::MCom == 0)
        frmMain::instance()->SendChar(HexWord(238 + 3 * Sensore()) + QLatin1Char('0'));
}

void FrmCaliPress::CmdReset_Click()
{
    if (!FrmAlertAct::confirm(QStringLiteral("reset the pressure calibration values ?")))
        return;
    // Uses the word of the sensor's point 3 in the same way, so PB gives 245.
    if (General::MCom == 0)
        frmMain::instance()->SendChar(HexWord(239 + 3 * Sensore()) + QLatin1Char('0'));
}

// ---- Chart ----

std::pair<double, double> FrmCaliPress::PuntoLive() const
{
    // With PSI selected, a text of 145.04 is divided down to about 10 bar.
    double press = Numero(TPress->text());
    // The live text follows the main window's units; the chart is in bar.
    if (Imperiale())
        press /= kPsiPerBar;
    return {Numero(TConv->text()), press};
}

void FrmCaliPress::DisegnaAssi(QPainter& p, const QSize& px)
{
    const ScalaUtente sc = Scala();
    const double cima = Cima();
    const double passo = Pneumatico() ? 1 : 50;
    const QFontMetricsF fm(p.font());
    // Chart units per pixel; they turn text sizes, measured in pixels, into distances on the
    // chart.
    const double ux = 1.0 / sc.pixelX(px);
    const double uy = 1.0 / sc.pixelY(px);
    const double riga = fm.height() * uy;
    p.setPen(QPen(QColor(220, 220, 220), 1));
    for (int k = 0; k <= 10; ++k)
        p.drawLine(sc.aPixel(k * 409.5, 0, px), sc.aPixel(k * 409.5, cima, px));
    // The small margin keeps rounding in the running sum from dropping the line at the top.
    for (double y = 0; y <= cima + 1e-9; y += passo)
        p.drawLine(sc.aPixel(0, y, px), sc.aPixel(kFondoScalaAD, y, px));
    p.setPen(PicCrv->foreColor());
    auto testo = [&](double x, double top, const QString& t) {
        // drawText places the baseline, so the ascent is added to make the given position the top
        // of the text.
        const QPointF a = sc.aPixel(x, top, px);
        p.drawText(QPointF(a.x(), a.y() + fm.ascent()), t);
    };
    const double fondo = sc.top + sc.height;
    const double mezzo = fm.horizontalAdvance(QStringLiteral("1.00")) * ux / 2;
    // The labels sit on the bottom edge of the picture, but their top is not let below the axis,
    // so in a tall picture they hang directly under it.
    for (int k = 0; k <= 10; ++k)
        testo(k * 409.5 - mezzo, std::max(0.0, fondo + riga), Fixed(k * 409.5, 0));
    const double largo = fm.horizontalAdvance(QStringLiteral("1000 ")) * ux;
    // 245 is the left margin in counts. In a narrow picture the labels do not fit there and start
    // just inside the left edge; otherwise they end beside the axis.
    const double x = largo > 245 ? sc.left + fm.horizontalAdvance(QLatin1Char(' ')) * ux
                                 : -fm.horizontalAdvance(QStringLiteral("10.0 ")) * ux;
    for (double y = 0; y <= cima + 1e-9; y += passo)
        testo(x, y + riga, Fixed(y, Pneumatico() ? 2 : 0));
}

void FrmCaliPress::DisegnaCurva()
{
    PicCrv->clear();
    const QSize px = PicCrv->size();
    const ScalaUtente sc = Scala();
    double x[3], y[3];
    for (int p = 0; p < 3; ++p) {
        x[p] = Numero(TX[p]->text());
        y[p] = Numero(TY[p]->text());
    }
    // Plain copies: a lambda cannot capture structured bindings everywhere.
    const std::pair<double, double> live = PuntoLive();
    const double liveX = live.first;
    const double liveY = live.second;
    PicCrv->draw([&](QPainter& p) {
        p.setRenderHint(QPainter::Antialiasing);
        p.setBrush(Qt::NoBrush);
        DisegnaAssi(p, px);
        // A radius of 30 counts, converted to pixels once and used both ways so the markers stay
        // round.
        const double r = 30 * sc.pixelX(px);
        p.setPen(QPen(PicCrv->foreColor(), 1));
        p.drawLine(sc.aPixel(x[0], y[0], px), sc.aPixel(x[1], y[1], px));
        p.drawLine(sc.aPixel(x[1], y[1], px), sc.aPixel(x[2], y[2], px));
        for (int k = 0; k < 3; ++k)
            p.drawEllipse(sc.aPixel(x[k], y[k], px), r, r);
        // The line through points 2 and 3 carried on to the end of the scale.
        const double d = x[2] - x[1];
        // Guards the division: cleared points all lie at 0, which makes d zero.
        if (d > 0) {
            // Slope times full scale plus the intercept. Points (1000, 3) and (3000, 7) give 0.002
            // * 4095 + 1 = 9.19 bar at the end of the scale.
            const double yFine = ((y[2] - y[1]) / d) * kFondoScalaAD + (x[2] * y[1] - x[1] * y[2]) / d;
            p.setPen(QPen(PicCrv->foreColor(), 1, Qt::DotLine));
            p.drawLine(sc.aPixel(x[2], y[2], px), sc.aPixel(kFondoScalaAD, yFine, px));
        }
        p.setPen(QPen(PicCrv->foreColor(), 1));
        // The live reading is the filled red marker, drawn last so that it lies over the curve.
        p.setBrush(QColor(255, 0, 0));
        p.drawEllipse(sc.aPixel(liveX, liveY, px), r, r);
    });
}

bool FrmCaliPress::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == PicCrv && event->type() == QEvent::MouseMove) {
        // Uses the same scale and size as the drawing, so the readout agrees with the grid.
        const QPointF u = Scala().daPixel(static_cast<QMouseEvent*>(event)->position(), PicCrv->size());
        MuoviMouse(u.x(), u.y());
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void FrmCaliPress::MuoviMouse(double x, double y)
{
    // The margins outside the axes read as the nearest end of the scale: a pointer at -100 counts
    // shows X0.
    x = std::clamp(x, 0.0, kFondoScalaAD);
    y = std::clamp(y, 0.0, Cima());
    LbX->setText(QLatin1Char('X') + Fixed(x, 0));
    LbY->setText(QLatin1Char('Y') + Fixed(y, 2));
}
