/*
 * Builds the Advanced window, a single top-level widget whose tab control receives nine pages of
 * locked boxes, value labels, lists and buttons. The constructor makes the tab control and the
 * bottom line, then CreaControlli fills the pages and sets the member pointers, which are
 * therefore valid when the later setup calls run. On the pages before the last, Frame opens a
 * group box and points a shared grid pointer at it, and Box, Value and Row fill that grid. Widgets
 * created without a parent get one from the layout or tab control they join.
 */
#include "advanced/FrmAdvanced.h"
#include "link/Cancello.h"
#include "platform/SchedeQuiete.h"
#include "common/DispositivoPerso.h"
#include "common/Didascalie.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {

// A parameter box: locked, changed only through its double-click editor.
QLineEdit* Box(QWidget* parent, int width = 70)
{
    // The parent given here owns the box even when no layout ever takes it, as with the spare
    // entries of TDSPSParam. Read-only stops typing but still lets mouse events arrive, which a
    // disabled box would not.
    auto* b = new QLineEdit(parent);
    b->setReadOnly(true);
    b->setFixedWidth(width);
    return b;
}

// A value shown by the device: a sunken label.
QLabel* Value(QWidget* parent, int width = 70)
{
    auto* l = new QLabel(parent);
    l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    // A minimum instead of a fixed width lets the label grow with a long value, while a Box keeps
    // its size.
    l->setMinimumWidth(width);
    return l;
}

// One row of a frame: caption, control, unit.
QLabel* Row(QGridLayout* g, const QString& caption, QWidget* w, const QString& unit = QString())
{
    // An empty grid still counts one row: the first row is row 0, so that
    // controls placed by number beside it stand on its line.
    const int r = g->count() == 0 ? 0 : g->rowCount();
    // The caption is made without a parent, and addWidget hands it to the widget that owns the
    // grid. With a loose grid, such as types or filter, this happens only when that grid joins the
    // layout of a page or frame.
    auto* label = new QLabel(caption);
    g->addWidget(label, r, 0);
    g->addWidget(w, r, 1);
    // Without a unit, column 2 of the row stays empty, and the 4-20 mA output frames place a
    // button there by number. The pointer is then null and goes on to Affianca as null.
    QLabel* unitLabel = unit.isEmpty() ? nullptr : new QLabel(unit);
    if (unitLabel)
        g->addWidget(unitLabel, r, 2);
    Affianca(w, label, unitLabel);
    // Only the caption is handed back, so a caller that also needs the unit label must lay its row
    // by hand, as the trip delay row does.
    return label;
}

// Returns the group box without a parent and overwrites grid with the box's new layout. The former
// grid lives on in its own group box, but later Row calls no longer reach it, so a frame has to be
// filled before the next Frame call on the same pointer.
QGroupBox* Frame(const QString& title, QGridLayout*& grid)
{
    auto* f = new QGroupBox(title);
    grid = new QGridLayout(f);
    return f;
}

// The staircase of the wave tab's caption and legend.
QPixmap Staircase()
{
    QPixmap pm(40, 20);
    // A new pixmap starts with undefined pixels, so it is cleared before drawing; transparent lets
    // the tab or page behind show through.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setPen(QPen(Qt::darkBlue, 2));
    QPainterPath path;
    path.moveTo(2, 18);
    // Each turn draws 12 pixels to the right and then 5 up. From (2, 18) the line passes (14, 18),
    // (14, 13), (26, 13), (26, 8) and (38, 8) and ends at (38, 3), inside the 40 by 20 picture. A
    // fourth step would run past the right edge.
    for (int k = 0; k < 3; ++k) {
        path.lineTo(2 + 12 * (k + 1), 18 - 5 * k);
        path.lineTo(2 + 12 * (k + 1), 18 - 5 * (k + 1));
    }
    p.drawPath(path);
    return pm;
}

} // namespace

FrmAdvanced* FrmAdvanced::instance()
{
    // The window is built at the first call, which must come after the QApplication exists and on
    // its thread, as for any widget. Later calls return the same pointer, and nothing in this
    // function deletes it.
    static FrmAdvanced* window = new FrmAdvanced;
    return window;
}

FrmAdvanced::FrmAdvanced(QWidget* parent) : QWidget(parent, Qt::Window)
{
    // Naming the title and close hints one by one replaces the default set, so the window asks for
    // no minimise or maximise button.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("Korbane"));
    auto* layout = new QVBoxLayout(this);
    SSTab1 = new QTabWidget(this);
    // Its tabs show values refreshed four times a second: a new value
    // repaints its box, not the whole tab.
    SchedeQuiete::Installa(SSTab1);
    layout->addWidget(SSTab1);
    auto* bottom = new QHBoxLayout;
    LbBloccato = new QLabel(this);
    LbBloccato->setObjectName(QStringLiteral("LbBloccato"));
    LbBloccato->setWordWrap(true);
    // Stretch 1 gives the label the spare width, so a long message wraps there while both buttons
    // keep their size at the right.
    bottom->addWidget(LbBloccato, 1);
    CmdRefresh2 = new QPushButton(QStringLiteral("Refresh"), this);
    CmdChiudi = new QPushButton(QStringLiteral("Close"), this);
    bottom->addWidget(CmdRefresh2);
    bottom->addWidget(CmdChiudi);
    layout->addLayout(bottom);
    TmrAdvancedRefresh = new QTimer(this);
    // Only the interval is set here, and these two lines do not start the timer. 250 ms makes four
    // refreshes a second.
    TmrAdvancedRefresh->setInterval(250);
    CreaControlli();
    CreaStartup();
    CreaHart();
    CreaDisplay();
    CreaConfig();
    CollegaComandi();
    ApplicaVisibilita();
    DispositivoPerso::Registra(this, [](int) { return AvvisoPerso(); });
    // Its line follows the gate while it is open: a device met again that
    // this window's refresh keeps from being read is said at once.
    connect(&Cancello::instance(), &Cancello::Cambiata, this, [this] {
        // While the window is hidden this handler leaves the label alone, so its text can be out
        // of date until the next signal or another write.
        if (isVisible())
            LbBloccato->setText(Cancello::instance().Motivo(Cancello::Vincolo::FuoriServizio));
    });
    // Lists filled later by the device still show their longest item whole.
    for (QComboBox* c : findChildren<QComboBox*>())
        c->setSizeAdjustPolicy(QComboBox::AdjustToContents);
}

// Pages are numbered by the order of the addTab calls, so moving a block changes the index of the
// tabs around it. The inner braces limit names such as f, in and out to one page, while page, grid
// and g are reused from one page to the next.
void FrmAdvanced::CreaControlli()
{
    // Names the grid of the frame opened last. A Frame call on it moves it on, and the Row calls
    // that follow go to the new frame.
    QGridLayout* g = nullptr;

    // ---- 0 "Probe" ----
    auto* page = new QWidget;
    // The page has no parent yet; addTab takes it over at the end of its block. This grid is the
    // page's own layout, so frames added to it become children of the page.
    auto* grid = new QGridLayout(page);
    {
        auto* f = Frame(QStringLiteral("PROBE PARAMETERS"), g);
        CmbProbeType = new QComboBox;
        Row(g, QStringLiteral("Probe Type"), CmbProbeType);
        TProbeConst = Box(f);
        Row(g, QStringLiteral("Probe Const"), TProbeConst);
        for (int i = 0; i < 4; ++i) {
            // All four entries get a valid pointer, but only entry 0 is given a row. Entries 1 to
            // 3 belong to the frame without a place in its grid; if shown as they are, they would
            // lie over its top left corner.
            TDSPSParam[i] = Box(f);
            TDSPSParam[i]->setVisible(false);
        }
        LDSPSParam0 = Row(g, QStringLiteral("Probe FB Lev."), TDSPSParam[0]);
        // The page is not on screen yet, so this only lifts the hide set in the loop, and the box
        // appears together with the page.
        TDSPSParam[0]->setVisible(true);
        grid->addWidget(f, 0, 0);

        f = Frame(QStringLiteral("PROBE  CALIBRATION"), g);
        TActLImInf = Box(f);
        Row(g, QStringLiteral("Act. Lim. Inf."), TActLImInf);
        TActLimSup = Box(f);
        Row(g, QStringLiteral("Act. Lim. Sup."), TActLimSup);
        grid->addWidget(f, 1, 0);

        FrameProbeValues = Frame(QStringLiteral("PROBE  VALUES"), g);
        TBalluff = Value(FrameProbeValues);
        Row(g, QStringLiteral("MicroPulse"), TBalluff);
        TFBLvdt = Value(FrameProbeValues);
        // The caption is kept for this row, which gives the class a handle to change or hide it
        // along with its value. The MicroPulse caption above is dropped and has no such handle.
        LbProbeFB = Row(g, QStringLiteral("Probe FB"), TFBLvdt);
        grid->addWidget(FrameProbeValues, 0, 1);

        f = Frame(QStringLiteral("ACTUAL  VALUES"), g);
        TPosPerc = Value(f);
        Row(g, QStringLiteral("Position"), TPosPerc, QStringLiteral("[%]"));
        grid->addWidget(f, 1, 1);

        FrameUsrPos = Frame(QStringLiteral("User Position"), g);
        TPosPerc2 = Box(FrameUsrPos);
        Row(g, QStringLiteral("Actual Pos."), TPosPerc2, QStringLiteral("[%]"));
        TUsrGain = Box(FrameUsrPos);
        Row(g, QStringLiteral("Gain"), TUsrGain);
        TUsrOffset = Box(FrameUsrPos);
        Row(g, QStringLiteral("Offset"), TUsrOffset);
        LbUsrPos = Value(FrameUsrPos);
        Row(g, QStringLiteral("User Pos."), LbUsrPos, QStringLiteral("[%]"));
        grid->addWidget(FrameUsrPos, 2, 0, 1, 2);
    }
    // Row 3 holds nothing and takes the spare height, which keeps the frames packed at the top.
    // Every page built here ends this way with its first unused row, so a page that gains a row
    // needs a higher number.
    grid->setRowStretch(3, 1);
    SSTab1->addTab(page, QStringLiteral("Probe"));

    // ---- 1 "Motor" ----
    page = new QWidget;
    grid = new QGridLayout(page);
    {
        auto* f = Frame(QStringLiteral("CALIBRATION DATA"), g);
        TStep0 = Box(f);
        Row(g, QStringLiteral(" Step0"), TStep0);
        TStep0N = Box(f);
        Row(g, QStringLiteral(" Step0N"), TStep0N);
        TStep0P = Box(f);
        Row(g, QStringLiteral(" Step0P"), TStep0P);
        TPosIndex = Box(f);
        Row(g, QStringLiteral(" PosIndex0"), TPosIndex);
        TPosIndexOri = Box(f);
        Row(g, QStringLiteral(" PosIndex Orig."), TPosIndexOri);
        TSpoolRangeCali = Box(f);
        Row(g, QStringLiteral("Spool Range"), TSpoolRangeCali);
        grid->addWidget(f, 0, 0);

        f = Frame(QStringLiteral("DIAGNOSTIC"), g);
        TKStepsM = Box(f, 90);
        LbKStepsM = Row(g, QStringLiteral("K Steps (M)"), TKStepsM);
        TKSteps = Box(f, 90);
        LbKSteps = Row(g, QStringLiteral("K Steps"), TKSteps);
        TErrStep = Box(f);
        LbErrStep = Row(g, QStringLiteral("Max Step Error"), TErrStep);
        TLastStepErr = Box(f);
        LbLastStepErr = Row(g, QStringLiteral("Last Step Error"), TLastStepErr);
        TxtSpoolRange = Box(f);
        LbSpoolRange = Row(g, QStringLiteral("Spool Range"), TxtSpoolRange);
        txtMinSpolaMis = Box(f);
        LbMinSpolaMis = Row(g, QStringLiteral("Spool Min"), txtMinSpolaMis);
        txtMaxSpolaMis = Box(f);
        LbMaxSpolaMis = Row(g, QStringLiteral("Spool Max"), txtMaxSpolaMis);
        // Spanning rows 0 and 1 sets this tall frame beside both CALIBRATION DATA and MECH.
        // PARAMETERS, which are stacked in column 0.
        grid->addWidget(f, 0, 1, 2, 1);

        FrameMechPar = Frame(QStringLiteral("MECH.  PARAMETERS"), g);
        T0Geom = Box(FrameMechPar);
        Row(g, QStringLiteral("Geometric Zero"), T0Geom);
        TMinSpola = Box(FrameMechPar);
        Row(g, QStringLiteral("Spool Min Limit"), TMinSpola);
        TMaxSpola = Box(FrameMechPar);
        Row(g, QStringLiteral("Spool Max Limit"), TMaxSpola);
        grid->addWidget(FrameMechPar, 1, 0);

        f = Frame(QStringLiteral("POSITION"), g);
        TEncoder = Value(f);
        LbEncoder = Row(g, QStringLiteral("Encoder"), TEncoder);
        TStepMotor = Value(f);
        LbStepMotor = Row(g, QStringLiteral("Step Motor"), TStepMotor);
        grid->addWidget(f, 2, 0);

        FrmCtrlMan = Frame(QStringLiteral("MANUAL CONTROL"), g);
        // A plain line edit rather than a Box, so that the number of steps can be typed straight
        // into it.
        TPassi = new QLineEdit(FrmCtrlMan);
        TPassi->setFixedWidth(70);
        LbDoSteps = Row(g, QStringLiteral("Do Steps"), TPassi);
        CmdPassi[0] = new QPushButton(QStringLiteral("+"), FrmCtrlMan);
        CmdPassi[1] = new QPushButton(QStringLiteral("-"), FrmCtrlMan);
        // Do Steps took row 0, so the buttons start at row 1. The numbers are fixed: one more Row
        // call before them would land in row 1 as well and overlap the plus and minus buttons.
        g->addWidget(CmdPassi[0], 1, 0);
        g->addWidget(CmdPassi[1], 1, 1);
        CmdResetEncoder = new QPushButton(QStringLiteral("Enc. Reset"), FrmCtrlMan);
        CmdAllinea = new QPushButton(QStringLiteral("Enc. Align"), FrmCtrlMan);
        g->addWidget(CmdResetEncoder, 2, 0);
        g->addWidget(CmdAllinea, 2, 1);
        grid->addWidget(FrmCtrlMan, 2, 1);

        f = Frame(QStringLiteral("SPEED  PARAMETERS"), g);
        TStepIniziale = Box(f);
        Row(g, QStringLiteral("Initial Step Delay"), TStepIniziale);
        TStepRegime = Box(f);
        Row(g, QStringLiteral("Final Step Delay"), TStepRegime);
        TRampa = Box(f);
        Row(g, QStringLiteral("Acceleration Time"), TRampa, QStringLiteral("[msec]"));
        grid->addWidget(f, 3, 0);
    }
    grid->setRowStretch(4, 1);
    SSTab1->addTab(page, QStringLiteral("Motor"));

    // ---- 2 "P. VALVE" ----
    page = new QWidget;
    grid = new QGridLayout(page);
    {
        FrmCtrlManPV = Frame(QStringLiteral("MANUAL CONTROL"), g);
        CmdMovePValve = new QPushButton(QStringLiteral("Move Valve"), FrmCtrlManPV);
        TMoveValve = new QLineEdit(FrmCtrlManPV);
        TMoveValve->setFixedWidth(70);
        g->addWidget(CmdMovePValve, 0, 0);
        g->addWidget(TMoveValve, 0, 1);
        grid->addWidget(FrmCtrlManPV, 0, 0);

        auto* f = Frame(QStringLiteral("CONTROL VALUES"), g);
        TPwmPVa = Value(f);
        Row(g, QStringLiteral("PWM"), TPwmPVa);
        TPercPVa = Value(f);
        Row(g, QStringLiteral("Perc."), TPercPVa, QStringLiteral("[%]"));
        grid->addWidget(f, 1, 0);

        f = Frame(QStringLiteral("FB CURRENT VALUE"), g);
        TCurrEVP1 = Value(f);
        Row(g, QStringLiteral("Valve 1"), TCurrEVP1, QStringLiteral("[A]"));
        TCurrEVP2 = Value(f);
        Row(g, QStringLiteral("Valve 2"), TCurrEVP2, QStringLiteral("[A]"));
        grid->addWidget(f, 2, 0);

        // One column per valve, headed by its number as in the current frame.
        f = Frame(QStringLiteral("CALIBRATION  DATA"), g);
        TPVM1min = Box(f);
        TPVM1max = Box(f);
        TPV1_1A = Value(f);
        TPVM2min = Box(f);
        TPVM2max = Box(f);
        TPV2_1A = Value(f);
        // Row places one control per line, so this table with two value columns is laid out by
        // number. Row 0 holds the headings and column 0 is left for the PWM captions.
        g->addWidget(new QLabel(QStringLiteral("Valve 1"), f), 0, 1, Qt::AlignCenter);
        g->addWidget(new QLabel(QStringLiteral("Valve 2"), f), 0, 2, Qt::AlignCenter);
        // The three arrays are read with one index, so entry k must mean the same quantity in
        // each. For k = 1, the caption PWM_Max, TPVM1max and TPVM2max all land in grid row 2.
        const QString pwm[3] = {QStringLiteral(" PWM_min"), QStringLiteral(" PWM_Max"),
                                QStringLiteral(" PWM 1A")};
        QWidget* const valve1[3] = {TPVM1min, TPVM1max, TPV1_1A};
        QWidget* const valve2[3] = {TPVM2min, TPVM2max, TPV2_1A};
        for (int k = 0; k < 3; ++k) {
            g->addWidget(new QLabel(pwm[k], f), k + 1, 0);
            g->addWidget(valve1[k], k + 1, 1);
            g->addWidget(valve2[k], k + 1, 2);
        }
        // The frame spans three rows of the page and is taller than its table; the empty row 4
        // takes the extra height and keeps the values close together.
        g->setRowStretch(4, 1);
        grid->addWidget(f, 0, 1, 3, 1);

        // This grid starts without an owner. The combo boxes have the page as parent from the
        // start, but the captions made by Row get theirs only at the addLayout call below, so that
        // call must stay.
        auto* types = new QGridLayout;
        CmbCalibType = new QComboBox(page);
        Row(types, QStringLiteral("Calibration Type"), CmbCalibType);
        CmbPropValveType = new QComboBox(page);
        Row(types, QStringLiteral(" Prop. Valve Type"), CmbPropValveType);
        grid->addLayout(types, 3, 0, 1, 2);
    }
    grid->setRowStretch(4, 1);
    SSTab1->addTab(page, QStringLiteral("P. VALVE"));

    // ---- 3 "SOV" ----
    page = new QWidget;
    grid = new QGridLayout(page);
    {
        FrmCtrlManEV = Frame(QStringLiteral("MANUAL CONTROL"), g);
        for (int i = 0; i < 3; ++i) {
            ForceEVSt[i] = new QCheckBox(QStringLiteral("Force EV%1").arg(i + 1), FrmCtrlManEV);
            g->addWidget(ForceEVSt[i], i, 0);
        }
        g->addWidget(new QLabel(QStringLiteral("(Only if system is not calibrated)")), 3, 0);
        grid->addWidget(FrmCtrlManEV, 0, 0);

        CkFeedBackEV = new QCheckBox(QStringLiteral("SOV Feedback Control"), page);
        grid->addWidget(CkFeedBackEV, 1, 0);

        FrameFeedback = Frame(QStringLiteral("FEEDBACK"), g);
        g->addWidget(new QLabel(QStringLiteral("Set")), 0, 1);
        g->addWidget(new QLabel(QStringLiteral("Feedback")), 0, 2);
        for (int i = 0; i < 3; ++i) {
            g->addWidget(new QLabel(QStringLiteral("SOV %1").arg(i + 1)), i + 1, 0);
            ShEvState[i] = new ShapeLamp(FrameFeedback);
            ShEvFb[i] = new ShapeLamp(FrameFeedback);
            g->addWidget(ShEvState[i], i + 1, 1);
            g->addWidget(ShEvFb[i], i + 1, 2);
            // These labels have the frame as parent but no cell in its grid, and they start
            // hidden. Showing one also needs a position for it.
            TCurrEv[i] = new QLabel(FrameFeedback);
            TCurrEv[i]->setVisible(false);
        }
        // Two rows high, so that the frame stands beside both the manual control and the feedback
        // check box under it.
        grid->addWidget(FrameFeedback, 0, 1, 2, 1);
    }
    grid->setRowStretch(2, 1);
    SSTab1->addTab(page, QStringLiteral("SOV"));

    // ---- 4 "4-20mA" ----
    page = new QWidget;
    grid = new QGridLayout(page);
    {
        // The outer frame needs a grid pointer of its own, because the inner Frame calls overwrite
        // g. The inner frames are then added through in, and the output half below does the same
        // with out.
        QGridLayout* in = nullptr;
        Frame420In = Frame(QStringLiteral("4-20 mA INPUT"), in);
        auto* f = Frame(QStringLiteral("CALIBRATION  DATA"), g);
        TConv4mA = Box(f);
        Row(g, QStringLiteral(" Conv4mA"), TConv4mA);
        TConv20mA = Box(f);
        Row(g, QStringLiteral(" Conv20mA"), TConv20mA);
        in->addWidget(f, 0, 0);
        f = Frame(QStringLiteral("ACTUAL  VALUES"), g);
        TConvmA = Value(f);
        LbADConverter = Row(g, QStringLiteral("A/D Converter"), TConvmA);
        TmA = Value(f);
        Row(g, QStringLiteral("Input"), TmA, QStringLiteral("[mA]"));
        in->addWidget(f, 0, 1);
        auto* filter = new QGridLayout;
        TNCampFilter = Box(Frame420In);
        LbInputFilter = Row(filter, QStringLiteral("Input Filter nr."), TNCampFilter);
        in->addLayout(filter, 1, 0, 1, 2);
        grid->addWidget(Frame420In, 0, 0);

        QGridLayout* out = nullptr;
        Frame420Out = Frame(QStringLiteral("4-20 mA OUTPUT"), out);
        for (int i = 0; i < 2; ++i) {
            auto* b = Frame(QStringLiteral("CALIBRATION  DATA %1").arg(i + 1), g);
            TConv4mAOut[i] = Box(b);
            Row(g, QStringLiteral(" Conv4mA"), TConv4mAOut[i]);
            CmdCalStart4[i] = new QPushButton(QStringLiteral("Start Calibration"), b);
            // Row put Conv4mA in row 0 and left column 2 free because no unit was given. A unit
            // added to that row would share the cell with this button; the same goes for the
            // second button in row 1.
            g->addWidget(CmdCalStart4[i], 0, 2);
            TConv20mAOut[i] = Box(b);
            Row(g, QStringLiteral(" Conv20mA"), TConv20mAOut[i]);
            CmdCalStart20[i] = new QPushButton(QStringLiteral("Start Calibration"), b);
            g->addWidget(CmdCalStart20[i], 1, 2);
            auto* steps = new QHBoxLayout;
            CmdCalMeno[i] = new QPushButton(QStringLiteral("-"), b);
            CmdCalPiu[i] = new QPushButton(QStringLiteral("+"), b);
            CmdCalConferma[i] = new QPushButton(QStringLiteral("Confirm"), b);
            CmdCalAnnulla[i] = new QPushButton(QStringLiteral("Cancel"), b);
            // The four buttons start hidden, and a layout reserves no room for hidden widgets, so
            // row 2 stays collapsed until they are shown.
            for (QPushButton* p : {CmdCalMeno[i], CmdCalPiu[i], CmdCalConferma[i], CmdCalAnnulla[i]}) {
                p->setVisible(false);
                steps->addWidget(p);
            }
            g->addLayout(steps, 2, 0, 1, 3);
            LbOut[i] = Value(b);
            // Rows 0 to 2 are in use by now, so Row picks row 3 and the actual value lands under
            // the calibration buttons. Called earlier, it would take the row meant for them.
            Row(g, QStringLiteral("Actual Value"), LbOut[i]);
            out->addWidget(b, 0, i);
        }
        grid->addWidget(Frame420Out, 1, 0);
    }
    grid->setRowStretch(2, 1);
    SSTab1->addTab(page, QStringLiteral("4-20mA"));

    // ---- 5 "Pressure" ----
    page = new QWidget;
    grid = new QGridLayout(page);
    {
        static const char* kSensori[] = {"PI", "PA", "PB"};
        // The labels are separate members, so the loop stores into them through their addresses.
        // Entry s of both arrays must match kSensori[s]: s = 1 is PA, with LbPA and LCaliPress10.
        // What units receives is the caption of the pressure row, not its value.
        std::array<QLabel**, 3> units{&LbPI, &LbPA, &LbPB};
        std::array<QLabel**, 3> scales{&LCaliPress5, &LCaliPress10, &LCaliPress15};
        for (int s = 0; s < 3; ++s) {
            const QString name = QString::fromLatin1(kSensori[s]);
            auto* f = Frame(name + QStringLiteral(" - Actual Value"), g);
            TConv[s] = Value(f);
            LTConv[s] = Row(g, QStringLiteral("AD - Conv"), TConv[s]);
            TPress[s] = Value(f);
            *units[s] = Row(g, QStringLiteral("Press. [bar]"), TPress[s]);
            grid->addWidget(f, 0, s);

            f = Frame(name + QStringLiteral(" - Calibration"), g);
            g->addWidget(new QLabel(QStringLiteral("Src")), 0, 1);
            g->addWidget(new QLabel(QStringLiteral("Trg")), 0, 2);
            for (int p = 0; p < 3; ++p) {
                g->addWidget(new QLabel(QStringLiteral("P%1").arg(p + 1)), p + 1, 0);
                for (int k = 0; k < 2; ++k) {
                    // Six boxes per sensor, the three Src values before the three Trg values, fill
                    // indices 0 to 17. PA, Trg, P3 is s = 1, k = 1, p = 2 and gives 6 + 3 + 2 =
                    // 11. Code that reads or writes TCaliPress by index depends on this order.
                    const int i = 6 * s + 3 * k + p;
                    TCaliPress[i] = Box(f, 60);
                    // The first arg call fills %1 and %2 together and the second fills %3, so box
                    // 11 reads "PA - Trg P3".
                    TCaliPress[i]->setToolTip(QStringLiteral("%1 - %2 P%3")
                                                  .arg(name, k == 0 ? QStringLiteral("Src")
                                                                    : QStringLiteral("Trg"))
                                                  .arg(p + 1));
                    g->addWidget(TCaliPress[i], p + 1, 1 + k);
                }
            }
            *scales[s] = new QLabel(QStringLiteral("bar x 100"), f);
            // Row 4 lies just below P3, and column 2 puts the scale under the Trg values only.
            g->addWidget(*scales[s], 4, 2);
            grid->addWidget(f, 1, s);
        }
        CmdDataCalib = new QPushButton(QStringLiteral("Press. Calib."), page);
        grid->addWidget(CmdDataCalib, 2, 0);
        auto* pos = new QGridLayout;
        LbSensPosVal = Value(page);
        Row(pos, QStringLiteral("Sensor Position"), LbSensPosVal);
        // The box keeps its own width inside the column, so that its frame
        // reads whole beside the calibration frames' edge.
        pos->setColumnStretch(2, 1);
        grid->addLayout(pos, 2, 1);
    }
    grid->setRowStretch(3, 1);
    SSTab1->addTab(page, QStringLiteral("Pressure"));

    // ---- 6 "General" ----
    page = new QWidget;
    grid = new QGridLayout(page);
    {
        auto* left = new QGridLayout;
        TPartNumber = Box(page);
        Row(left, QStringLiteral(" Part Number (Dev. ID)"), TPartNumber);
        TPassword = Box(page, 110); // eight bullets whole
        // This echo mode paints one bullet per character whatever the text is, so the eight
        // characters set next show as eight bullets in the wider box.
        TPassword->setEchoMode(QLineEdit::Password);
        TPassword->setText(QStringLiteral("********"));
        Row(left, QStringLiteral(" Password"), TPassword);
        CmbCamMode = new QComboBox(page);
        // Disabled, the list still shows its current entry but takes no input from the user.
        CmbCamMode->setEnabled(false);
        Row(left, QStringLiteral(" Cham. Mode"), CmbCamMode);
        CmbHARTMode = new QComboBox(page);
        Row(left, QStringLiteral("HART Mode"), CmbHARTMode);
        CmbOnMode = new QComboBox(page);
        LbOnMode = Row(left, QStringLiteral("On Status"), CmbOnMode);
        TTripDelay = Box(page);
        // The row number is read once, before the first addWidget, because filling row r raises
        // rowCount and a second reading would put the next control one line lower. The row is laid
        // by hand so that the unit label is kept in a member too.
        const int r = left->rowCount();
        LbTripDelay = new QLabel(QStringLiteral(" Trips Detection Time"), page);
        LbUmTripDelay = new QLabel(QStringLiteral("[mSec]"), page);
        left->addWidget(LbTripDelay, r, 0);
        left->addWidget(TTripDelay, r, 1);
        left->addWidget(LbUmTripDelay, r, 2);
        TSPIFailCnt = Value(page);
        LbSPIFailCnt = Row(left, QStringLiteral("SPI Fail Cnt"), TSPIFailCnt);
        TCalibStatus = Value(page);
        LbCalStatus = Row(left, QStringLiteral("Cal. Status"), TCalibStatus);
        LbBestDeadB = Value(page);
        Row(left, QStringLiteral("Best Dead B."), LbBestDeadB, QStringLiteral("[%]"));
        grid->addLayout(left, 0, 0);

        auto* buttons = new QVBoxLayout;
        CmdSetDefault = new QPushButton(QStringLiteral("SET AS DEFAULT"), page);
        CmdResetDefault = new QPushButton(QStringLiteral("RESET TO DEFAULT"), page);
        CmdEraseCalib = new QPushButton(QStringLiteral("ERASE CALIBRATION"), page);
        TestHartCmd38 = new QPushButton(QStringLiteral("Test Hart Cmd38"), page);
        for (QPushButton* b : {CmdSetDefault, CmdResetDefault, CmdEraseCalib, TestHartCmd38})
            buttons->addWidget(b);
        // Created hidden: nothing makes them visible.
        CmdGenCmd = new QPushButton(QStringLiteral("General Cmd"), page);
        CkNoise = new QCheckBox(QStringLiteral("Noise"), page);
        CmdDebugFE = new QPushButton(QStringLiteral("Fugitive Emission"), page);
        // The three pointers have different types, so a bare braced list would not compile in this
        // loop; naming QWidget* as the element type converts each of them.
        for (QWidget* w : std::initializer_list<QWidget*>{CmdGenCmd, CkNoise, CmdDebugFE}) {
            buttons->addWidget(w);
            w->setVisible(false);
        }
        // The stretch at the end takes the spare height, so the buttons stay together at the top
        // of the column.
        buttons->addStretch();
        grid->addLayout(buttons, 0, 1);

        FrameSD = Frame(QStringLiteral("SD Status"), g);
        TSDStatus = Box(FrameSD);
        Row(g, QStringLiteral("Status"), TSDStatus);
        TSDLastRec = Box(FrameSD);
        Row(g, QStringLiteral("Last Record"), TSDLastRec);
        TSdErr = Box(FrameSD);
        Row(g, QStringLiteral("Error"), TSdErr);
        CmdWriteSD = new QPushButton(QStringLiteral("Write Record"), FrameSD);
        CmdWriteSnapShot = new QPushButton(QStringLiteral("Write SnapShot"), FrameSD);
        CmdDebugSD = new QPushButton(QStringLiteral("SD"), FrameSD);
        // The three Row calls above used rows 0 to 2, so the buttons are numbered from 3. A
        // further row in this frame means raising these numbers.
        g->addWidget(CmdWriteSD, 3, 0);
        g->addWidget(CmdWriteSnapShot, 3, 1);
        g->addWidget(CmdDebugSD, 4, 0);
        grid->addWidget(FrameSD, 1, 0);

        FrameWD = Frame(QStringLiteral("CPU"), g);
        LbMainTime = Value(FrameWD);
        Row(g, QStringLiteral("Main Time"), LbMainTime);
        LbWDogErrCnt = Value(FrameWD);
        Row(g, QStringLiteral("WDog Err. Cnt"), LbWDogErrCnt);
        LbMaxIRQTime = Value(FrameWD);
        Row(g, QStringLiteral("Max IRQ Time"), LbMaxIRQTime);
        LbMinIRQTime = Value(FrameWD);
        Row(g, QStringLiteral("Min IRQ Time"), LbMinIRQTime);
        LbCountPulse = Value(FrameWD);
        Row(g, QStringLiteral("Count Pulse"), LbCountPulse);
        CndResetWD = new QPushButton(QStringLiteral("Reset"), FrameWD);
        // With rows 0 to 4 filled, rowCount is 5, the first free row, so this button moves down by
        // itself when a row is added above it.
        g->addWidget(CndResetWD, g->rowCount(), 0);
        grid->addWidget(FrameWD, 1, 1);

        FrameIntegrale = Frame(QStringLiteral("Integrale"), g);
        // Seven boxes fit on a line, and each line takes two grid rows, the number above its box.
        // Box 9 has 9 / 7 = 1 and 9 % 7 = 2, so its number goes to row 2 and the box to row 3,
        // both in column 2.
        for (int i = 0; i < 13; ++i) {
            TDbgInteg[i] = Box(FrameIntegrale, 50);
            g->addWidget(new QLabel(QString::number(i)), 2 * (i / 7), i % 7);
            g->addWidget(TDbgInteg[i], 2 * (i / 7) + 1, i % 7);
        }
        grid->addWidget(FrameIntegrale, 2, 0, 1, 2);
    }
    grid->setRowStretch(3, 1);
    SSTab1->addTab(page, QStringLiteral("General"));

    // ---- 7 " M.Control" ----
    page = new QWidget;
    grid = new QGridLayout(page);
    {
        FrameFullSpeed = Frame(QStringLiteral("Full Speed"), g);
        CkFullSpeed[0] = new QCheckBox(QStringLiteral("Stem In"), FrameFullSpeed);
        CkFullSpeed[1] = new QCheckBox(QStringLiteral("Stem Out"), FrameFullSpeed);
        CkFullSpeed[0]->setToolTip(QStringLiteral("Use Full Speed moving in Stem In"));
        CkFullSpeed[1]->setToolTip(QStringLiteral("Use Full Speed moving in Stem Out"));
        g->addWidget(CkFullSpeed[0], 0, 0);
        g->addWidget(CkFullSpeed[1], 1, 0);
        grid->addWidget(FrameFullSpeed, 0, 0);

        FrameCutOff = Frame(QStringLiteral("CutOff"), g);
        LbCutoffSpeed = new QLabel(QStringLiteral("Speed Ctrl:"), FrameCutOff);
        CkCutoffMode[0] = new QCheckBox(QStringLiteral(" Low"), FrameCutOff);
        CkCutoffMode[1] = new QCheckBox(QStringLiteral(" High"), FrameCutOff);
        LbCutoffAdv = new QLabel(QStringLiteral("Advanced:"), FrameCutOff);
        // Entry 2 has no text because the "Advanced:" label on its left names it. Entry 3 is
        // created so that the array holds four valid pointers, but it gets no cell in the grid and
        // starts hidden.
        CkCutoffMode[2] = new QCheckBox(FrameCutOff);
        CkCutoffMode[3] = new QCheckBox(FrameCutOff);
        CkCutoffMode[3]->setVisible(false);
        CkCutoffMode[0]->setToolTip(QStringLiteral("Move to Low Cutoff using stroke time"));
        CkCutoffMode[1]->setToolTip(QStringLiteral("Move to High Cutoff using stroke time"));
        CkCutoffMode[2]->setToolTip(QStringLiteral("Optimize spool position during Cutoff"));
        g->addWidget(LbCutoffSpeed, 0, 0);
        g->addWidget(CkCutoffMode[0], 0, 1);
        g->addWidget(CkCutoffMode[1], 0, 2);
        g->addWidget(LbCutoffAdv, 1, 0);
        g->addWidget(CkCutoffMode[2], 1, 1);
        TSftCutoffFactor = Box(FrameCutOff);
        g->addWidget(new QLabel(QStringLiteral("SfCutOff Factor")), 2, 0);
        g->addWidget(TSftCutoffFactor, 2, 1);
        grid->addWidget(FrameCutOff, 0, 1);
    }
    grid->setRowStretch(1, 1);
    SSTab1->addTab(page, QStringLiteral(" M.Control"));

    // ---- 8 the wave generator (a picture for caption) ----
    page = new QWidget;
    grid = new QGridLayout(page);
    {
        // The order of these captions is tied to the row numbers written out in the channel loop
        // below. "Offset" is entry 4 and goes to row 5, the row where TOffset is placed, so a
        // caption inserted in the middle means renumbering the controls too.
        const QStringList rows{QStringLiteral("Enable"),        QStringLiteral("Wave Type"),
                               QStringLiteral("Amplitude (1)"), QStringLiteral("Frequency (2)"),
                               QStringLiteral("Offset"),        QStringLiteral("Cycle Nr"),
                               QStringLiteral("Time (s)")};
        for (int r = 0; r < rows.size(); ++r)
            grid->addWidget(new QLabel(rows[r]), r + 1, 0);
        for (int c = 0; c < 4; ++c) {
            grid->addWidget(new QLabel(QStringLiteral("Channel %1").arg(c + 1)), 0, c + 1);
            WCkEn[c] = new QCheckBox(page);
            WImage[c] = new QLabel(page);
            WImage[c]->setFixedSize(56, 23);
            WImage[c]->setFrameStyle(QFrame::Box);
            // The hand cursor marks the picture as clickable, but QLabel has no clicked signal, so
            // a click on it has to be caught as a mouse event.
            WImage[c]->setCursor(Qt::PointingHandCursor);
            TAmplitude[c] = Box(page);
            TNrSteps[c] = Box(page);
            TFrequency[c] = Box(page);
            TStepDuration[c] = Box(page);
            TOffset[c] = Box(page);
            TNrCicli[c] = Box(page);
            LbCalcTime[c] = Value(page);
            grid->addWidget(WCkEn[c], 1, c + 1);
            grid->addWidget(WImage[c], 2, c + 1);
            // The step boxes share the places of amplitude and frequency.
            grid->addWidget(TAmplitude[c], 3, c + 1);
            // A grid cell may hold several widgets, and they are drawn on top of each other when
            // more than one is visible. Code that shows TNrSteps or TStepDuration of a channel
            // must therefore hide TAmplitude or TFrequency of the same channel, and the other way
            // round.
            grid->addWidget(TNrSteps[c], 3, c + 1);
            grid->addWidget(TFrequency[c], 4, c + 1);
            grid->addWidget(TStepDuration[c], 4, c + 1);
            grid->addWidget(TOffset[c], 5, c + 1);
            grid->addWidget(TNrCicli[c], 6, c + 1);
            grid->addWidget(LbCalcTime[c], 7, c + 1);
            // Each channel starts with amplitude and frequency showing.
            TNrSteps[c]->setVisible(false);
            TStepDuration[c]->setVisible(false);
        }
        auto* run = new QHBoxLayout;
        CmdStartStop = new QPushButton(QStringLiteral("Start"), page);
        run->addWidget(CmdStartStop);
        run->addWidget(new QLabel(QStringLiteral("Elapsed Time:")));
        LbElapsedTime = Value(page, 110);
        run->addWidget(LbElapsedTime);
        run->addStretch();
        CmdLoadCfg = new QPushButton(QStringLiteral("Load Test Cfg"), page);
        CmdSaveCfg = new QPushButton(QStringLiteral("Save Test Cfg"), page);
        run->addWidget(CmdLoadCfg);
        run->addWidget(CmdSaveCfg);
        // Five columns are the caption column and the four channels, so the button line runs under
        // the whole table without widening any one column.
        grid->addLayout(run, 8, 0, 1, 5);
        // Under the button, on a line of its own.
        LbPercheStart = new QLabel(page);
        LbPercheStart->setObjectName(QStringLiteral("LbPercheStart"));
        grid->addWidget(LbPercheStart, 9, 0, 1, 5);
        auto* legend = new QHBoxLayout;
        auto* stair = new QLabel(page);
        stair->setPixmap(Staircase());
        legend->addWidget(stair);
        // The numbers refer to the captions "Amplitude (1)" and "Frequency (2)", whose cells hold
        // the step boxes as well. A change to one text needs the same change in the other.
        legend->addWidget(new QLabel(QStringLiteral("(1) Steps Number if")));
        legend->addWidget(new QLabel(QStringLiteral("(2) Step Duration if")));
        legend->addStretch();
        grid->addLayout(legend, 10, 0, 1, 5);
    }
    grid->setRowStretch(11, 1);
    // This tab has an icon and an empty caption, so code that looks for it must go by index or by
    // page and not by its text.
    SSTab1->addTab(page, QIcon(Staircase()), QString());
}
