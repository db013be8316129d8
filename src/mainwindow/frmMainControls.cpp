/*
 * Builds the main window's toolbar, status panel, setup pages and lower pages, and stores the
 * widgets in frmMain's members for other methods to use. The helpers at the top each make one kind
 * of widget or lay out one frame or page. CreaControlli() calls them frame by frame, under a
 * temporary parent, then hands the finished frames to the tab pages and the status grid. Only
 * after that is the page put in its scroll area and its spacing tightened, because the last step
 * walks the layouts that exist by then. Lists are created empty and no signal is connected here.
 */
#include "mainwindow/frmMain.h"
#include "common/Didascalie.h"
#include "platform/PictureBox.h"
#include "platform/ChartPicture.h"

#include <QGridLayout>
#include <QFontMetrics>
#include <algorithm>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>

// The window reads top to bottom as the engineer works: the buttons that
// open the other windows, the setup pages beside the live status of the
// actuator, and the lower pages (slow trend, configuration, HART, fails).
// Every box sits in its frame with its caption on the left and its unit on
// the right.

namespace {

// A box is for display unless the caller passes false, so a new field cannot be typed in by
// accident. The object name repeats the member that will hold the box, with an array index in
// parentheses, as in "TPosTrip(2)" for TPosTrip[2].
QLineEdit* Casella(QWidget* parent, const QString& name, bool readOnly = true)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setReadOnly(readOnly);
    return e;
}

// Whether `l` lays out part of `page` itself, not of a window that stands
// among its children (a list's popup).
bool DellaPagina(const QLayout* l, const QWidget* page)
{
    // The walk starts at the widget that owns the layout and climbs to `page`. For a nested
    // layout, parentWidget() gives the widget of the outermost layout, so rows inside rows are
    // judged like the grid around them. `page` itself is not tested, so it does not matter whether
    // it is a window.
    for (const QWidget* w = l->parentWidget(); w && w != page; w = w->parentWidget())
        if (w->isWindow())
            return false;
    // Reached when the climb arrives at `page` or runs out of parents, so a layout with no widget
    // above it also counts as part of the page.
    return true;
}

// The list comes back empty. Because it adjusts to its contents, its width follows when the items
// are added later, and the page layout moves with it.
QComboBox* Lista(QWidget* parent, const QString& name)
{
    auto* c = new QComboBox(parent);
    c->setObjectName(name);
    // Sized to its longest item, and never squeezed below it: a list's own
    // smallest size is a few characters, which cuts "Wait No Err" when the
    // window is narrow.
    c->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // Minimum makes the size hint the lower bound of the width while still letting the list grow,
    // and Fixed keeps it one line tall. Together with the adjust policy, this means the longest
    // item decides how narrow the column can get.
    c->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    return c;
}

// A label needs a name only when the program refers to it later. Plain captions leave `name` empty
// and keep no object name.
QLabel* Etichetta(QWidget* parent, const QString& text, const QString& name = QString())
{
    auto* l = new QLabel(text, parent);
    if (!name.isEmpty())
        l->setObjectName(name);
    return l;
}

// An empty tip leaves the button without one, as for the Table button, whose caption says enough.
QPushButton* Pulsante(QWidget* parent, const QString& name, const QString& caption,
                      const QString& tip = QString())
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    if (!tip.isEmpty())
        b->setToolTip(tip);
    return b;
}

// The frame starts without a layout. The caller installs exactly one on it, either through Righe
// or as a grid of its own, since a widget accepts only one layout.
QGroupBox* Cornice(QWidget* parent, const QString& name, const QString& title)
{
    auto* g = new QGroupBox(title, parent);
    g->setObjectName(name);
    return g;
}

// A frame's grid of caption, box and unit rows.
class Righe {
public:
    // Passing the frame to QGridLayout installs the grid as the frame's layout and makes the frame
    // its owner. A Righe is therefore just a cursor: it can live on the stack of a short block,
    // and the rows stay when it goes. Make only one for a frame, because a second would try to
    // install a second layout.
    explicit Righe(QGroupBox* frame) : m_frame(frame), m_grid(new QGridLayout(frame))
    {
        // Spare width goes to the boxes in column 1, so the captions on the left and the units on
        // the right keep their natural width.
        m_grid->setColumnStretch(1, 1);
    }
    // One row; `unit` may be a label the program rewrites (pressure units).
    void add(const QString& caption, QWidget* box, const QString& unit = QString(),
             QLabel* unitLabel = nullptr)
    {
        // A label given by the caller wins over the text in `unit`. With neither, the pointer
        // stays null and column 2 of this row is left empty.
        if (!unitLabel && !unit.isEmpty())
            unitLabel = new QLabel(unit, m_frame);
        // The caption is now a QLabel, so this call selects the other overload and does not
        // recurse.
        add(new QLabel(caption, m_frame), box, unitLabel);
    }
    // A row whose caption is a label of the program's own; the captions are
    // tied to the box so that they hide with it.
    void add(QLabel* caption, QWidget* box, QLabel* unitLabel)
    {
        // The row is counted only at the end, so caption, box and unit share the same m_row. The
        // order of the calls to add() and span() is thus the order from top to bottom in the
        // frame.
        m_grid->addWidget(caption, m_row, 0);
        m_grid->addWidget(box, m_row, 1);
        if (unitLabel)
            m_grid->addWidget(unitLabel, m_row, 2);
        // The unit label may be null here, for rows that have no unit.
        Affianca(box, caption, unitLabel);
        ++m_row;
    }
    // A control that spans the row (check box, button).
    void span(QWidget* w)
    {
        // Covers columns 0 to 2, the caption, box and unit columns, and then moves to the next
        // row.
        m_grid->addWidget(w, m_row++, 0, 1, 3);
    }
    QGridLayout* grid() const { return m_grid; }
    int row() const { return m_row; }
    void next() { ++m_row; }

private:
    // Both pointers are borrowed: Qt's parent chain owns the frame and the grid, so this class
    // deletes nothing.
    QGroupBox* m_frame;
    QGridLayout* m_grid;
    int m_row = 0;
};

// A lower page that scrolls inside itself when the window leaves it less
// height than it needs, so that the window never needs a scroll bar of its
// own for its tallest page; it keeps the page's width whole.
class PaginaScorrevole : public QScrollArea {
public:
    // Takes ownership of the page. Callers build the page with its layout already in place, which
    // QScrollArea expects before it is given the widget.
    explicit PaginaScorrevole(QWidget* page)
    {
        setWidget(page);
        // The page follows the width and height of the viewport instead of staying at its first
        // size. Its stretches then work, and the vertical bar appears only when the viewport is
        // lower than the page's minimum height.
        setWidgetResizable(true);
        setFrameShape(QFrame::NoFrame);
        // With no horizontal bar, anything past the right edge could not be reached. The two size
        // hints below make up for this by asking for the full page width.
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }
    // Room for the vertical bar is always included, so its appearance does not cut into the page.
    // A page hint of 900 x 300 with a bar 16 wide gives 916 x 300.
    QSize sizeHint() const override { return widget()->sizeHint() + QSize(Barra(), 0); }
    QSize minimumSizeHint() const override
    {
        // Width and height follow different rules: the width may not fall below what the page
        // needs plus the bar, while the height may shrink to the scroll area's own small minimum.
        // That is what lets a tall page scroll rather than push the window taller.
        return {widget()->minimumSizeHint().width() + Barra(), QScrollArea::minimumSizeHint().height()};
    }

private:
    // Asks for the bar's size hint and not its width(), because the bar may still be hidden or not
    // laid out when the hints are needed.
    int Barra() const { return verticalScrollBar()->sizeHint().width(); }
};

// A page of a tab set whose frames stand in columns, tops aligned; a lower
// page scrolls inside itself.
QWidget* Pagina(QTabWidget* tabs, const QString& caption, const QList<QList<QGroupBox*>>& columns,
                bool scorre = false)
{
    // The page has no parent until it is added to the tab set below. The frames arrive as children
    // of another widget, and the layouts move them under this page, so a frame can belong to one
    // page only.
    auto* page = new QWidget;
    auto* row = new QHBoxLayout(page);
    for (const auto& col : columns) {
        auto* v = new QVBoxLayout;
        for (QGroupBox* g : col)
            v->addWidget(g);
        // The stretch under the last frame takes the spare height. Without it, a column with fewer
        // frames would spread them out to match its neighbour.
        v->addStretch(1);
        // Equal stretch factors share the spare width evenly between the columns, whatever the
        // number of frames in each.
        row->addLayout(v, 1);
    }
    // A scrolling page is wrapped, so the tab then holds the wrapper while the function still
    // returns the inner page. Looking up the returned pointer with indexOf() finds the tab only
    // when `scorre` is false.
    tabs->addTab(scorre ? static_cast<QWidget*>(new PaginaScorrevole(page)) : page, caption);
    return page;
}

// The lamp is returned with the state its own constructor gives it. Callers place it in the grid
// and keep the pointer in an array indexed by channel.
ShapeLamp* Lampada(QWidget* parent, const QString& name)
{
    auto* l = new ShapeLamp(parent);
    l->setObjectName(name);
    return l;
}

} // namespace

// Runs once, before anything reads the control members, since they are assigned here. Qt's parent
// chain owns what is created, so the members are plain pointers with nothing to delete. Order
// matters in several places: a frame must exist before its boxes, boxes before the tables that
// copy their pointers, and frames before the page that takes them.
void frmMain::CreaControlli()
{
    // The pages stand in a scroll area, so that the window fits a small
    // screen; the warning line below it stays in sight.
    auto* outer = new QWidget(this);
    auto* outerLayout = new QVBoxLayout(outer);
    // The outer layout adds no border around the scroll area. The tightening loop at the end
    // searches below `central` only, so these zero values survive it.
    outerLayout->setContentsMargins(0, 0, 0, 0);
    outerLayout->setSpacing(0);
    // The outer widget is the central one, not the scroll area, so a row added under the scroll
    // area does not move when the pages scroll.
    setCentralWidget(outer);
    auto* scroll = new QScrollArea(outer);
    scroll->setObjectName(QStringLiteral("ScrollMain"));
    // Lets the page widen and grow with the window. Otherwise it would stay at its size hint and
    // leave empty space around it.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    outerLayout->addWidget(scroll, 1);
    // Stays without a parent until scroll->setWidget() near the end. By then its layout is
    // complete, so the scroll area sees the true size of the page at once.
    auto* central = new QWidget;
    auto* layout = new QVBoxLayout(central);
    // Everything below is created with a parent at once, so no control ever
    // shows as a window of its own; the pages take their frames afterwards.
    QWidget* holder = central;

    // ---- Toolbar -----------------------------------------------------------
    ToolbarMain = new QToolBar(QStringLiteral("Tools"), this);
    ToolbarMain->setObjectName(QStringLiteral("ToolbarMain"));
    ToolbarMain->setMovable(false);
    addToolBar(Qt::TopToolBarArea, ToolbarMain);
    // The buttons are created first and added to the toolbar further down, so the order of the
    // addWidget() calls, not of these lines, decides how they stand from left to right.
    CmdDownload = Pulsante(ToolbarMain, QStringLiteral("CmdDownload"), QStringLiteral("Download"),
                           QStringLiteral("Download"));
    CmdGraph = Pulsante(ToolbarMain, QStringLiteral("CmdGraph"), QStringLiteral("Graph"),
                        QStringLiteral("Graph"));
    CmdLogin = Pulsante(ToolbarMain, QStringLiteral("CmdLogin"), QStringLiteral("Login"),
                        QStringLiteral("Login"));
    CmdAdvanced = Pulsante(ToolbarMain, QStringLiteral("CmdAdvanced"), QStringLiteral("Korbane"),
                           QStringLiteral("Reserved Parameters"));
    CmdVS = Pulsante(ToolbarMain, QStringLiteral("CmdVS"), QStringLiteral("Valve Signature"),
                     QStringLiteral("Valve Signature Test"));
    CmdStepTest = Pulsante(ToolbarMain, QStringLiteral("CmdStepTest"),
                           QStringLiteral("Step Response"), QStringLiteral("Step Response Test"));
    CmdTestFreq = Pulsante(ToolbarMain, QStringLiteral("CmdTestFreq"),
                           QStringLiteral("Frequency Response"),
                           QStringLiteral("Frequency Response Test"));
    // A button in a toolbar is shown, hidden and enabled through the action
    // the toolbar gives it: the button's own visibility does nothing there.
    AzioneDownload = ToolbarMain->addWidget(CmdDownload);
    AzioneGraph = ToolbarMain->addWidget(CmdGraph);
    AzioneLogin = ToolbarMain->addWidget(CmdLogin);
    AzioneAdvanced = ToolbarMain->addWidget(CmdAdvanced);
    // Divides the four general buttons from the three that open the valve tests.
    ToolbarMain->addSeparator();
    AzioneVS = ToolbarMain->addWidget(CmdVS);
    AzioneStepTest = ToolbarMain->addWidget(CmdStepTest);
    AzioneTestFreq = ToolbarMain->addWidget(CmdTestFreq);

    // ---- Live status -------------------------------------------------------
    LivePanel = Cornice(holder, QStringLiteral("LivePanel"), QStringLiteral("ACTUATOR STATUS"));
    {
        auto* g = new QGridLayout(LivePanel);
        // One row counter for the whole panel: lettura advances it through its reference capture,
        // and the two lists below carry on from where it stops.
        int r = 0;
        // Adds one reading as a row of caption, box, unit and optional bar. `box` is a reference
        // to the member pointer, so the call also assigns the member, while `unit` and `bar` are
        // copied and must already point to a widget or be null.
        auto lettura = [&](const QString& caption, QLineEdit*& box, const QString& name,
                           QLabel* unit, QProgressBar* bar = nullptr) {
            box = Casella(LivePanel, name);
            box->setAlignment(Qt::AlignRight);
            // The cap keeps the numbers in a narrow column and leaves the remaining width to the
            // bars in column 3.
            box->setMaximumWidth(110);
            auto* label = new QLabel(caption, LivePanel);
            g->addWidget(label, r, 0);
            g->addWidget(box, r, 1);
            if (unit)
                g->addWidget(unit, r, 2);
            Affianca(box, label, unit);
            // A row without a bar leaves column 3 empty but still counts as one row.
            if (bar)
                g->addWidget(bar, r, 3);
            ++r;
        };
        auto barra = [&](const QString& name) {
            auto* b = new QProgressBar(LivePanel);
            b->setObjectName(name);
            // The scale is whole percent. QProgressBar ignores a value outside its range: given
            // 103, the bar would stay at its last length and not show as full, so a writer has to
            // limit the position first.
            b->setRange(0, 100);
            b->setValue(0);
            b->setTextVisible(false);
            // A bar without text needs no room of its own: it takes what
            // the column leaves, so the window fits 1280 pixels.
            b->setMinimumWidth(40);
            return b;
        };
        // The bars and the named unit labels are made before the readings, because lettura
        // receives their pointers by value. Moving these lines below the calls would pass pointers
        // that have not been set.
        ProgBarActPos = barra(QStringLiteral("ProgBarActPos"));
        ProgBarReqPos = barra(QStringLiteral("ProgBarReqPos"));
        // These units are members because the text depends on the measuring system. The fixed
        // ones, such as percent and mA, are made inside the calls and not kept.
        LbUIPI = Etichetta(LivePanel, QStringLiteral("[bar]"), QStringLiteral("LbUIPI"));
        LbUIPA = Etichetta(LivePanel, QStringLiteral("[bar]"), QStringLiteral("LbUIPA"));
        LbUIPB = Etichetta(LivePanel, QStringLiteral("[bar]"), QStringLiteral("LbUIPB"));
        LbUITemp = Etichetta(LivePanel, QStringLiteral("[°C]"), QStringLiteral("LbUITemp"));
        LbUIPower = Etichetta(LivePanel, QStringLiteral("[V]"), QStringLiteral("LbUIPower"));
        lettura(QStringLiteral("Actual Position"), TPosPerc, QStringLiteral("TPosPerc"),
                Etichetta(LivePanel, QStringLiteral("[%]")), ProgBarActPos);
        lettura(QStringLiteral("Set-point"), TPosReq, QStringLiteral("TPosReq"),
                Etichetta(LivePanel, QStringLiteral("[%]")), ProgBarReqPos);
        lettura(QStringLiteral("Input Signal"), TmA, QStringLiteral("TmA"),
                Etichetta(LivePanel, QStringLiteral("[mA]")));
        lettura(QStringLiteral("Supply (PI)"), TPI, QStringLiteral("TPI"), LbUIPI);
        lettura(QStringLiteral("Out1 (PA)"), TPA, QStringLiteral("TPA"), LbUIPA);
        lettura(QStringLiteral("Out2 (PB)"), TPB, QStringLiteral("TPB"), LbUIPB);
        lettura(QStringLiteral("Temperature"), TTE, QStringLiteral("TTE"), LbUITemp);
        lettura(QStringLiteral("Power"), TVI, QStringLiteral("TVI"), LbUIPower);
        // The target of a manual move is typed by the engineer.
        lettura(QStringLiteral("Move To"), TPos, QStringLiteral("TPos"),
                Etichetta(LivePanel, QStringLiteral("[%]")));
        // lettura makes display boxes only, so this one is opened for typing afterwards.
        TPos->setReadOnly(false);

        // The two lists reach under the bars, where their rows have room:
        // "Out Of Service" whole would otherwise widen the reading column
        // and, with it, the window past a 1280-pixel screen.
        CmbStatoServ = Lista(LivePanel, QStringLiteral("CmbStatoServ"));
        g->addWidget(new QLabel(QStringLiteral("Service State"), LivePanel), r, 0);
        // The caption line above uses `r` without changing it, and this line advances it, so both
        // land in the same row. The list spans columns 1 to 3, and the left alignment keeps it at
        // its own width instead of stretching across all three.
        g->addWidget(CmbStatoServ, r++, 1, 1, 3, Qt::AlignLeft);
        CmbSistemaMisura = Lista(LivePanel, QStringLiteral("CmbSistemaMisura"));
        g->addWidget(new QLabel(QStringLiteral("Units"), LivePanel), r, 0);
        g->addWidget(CmbSistemaMisura, r++, 1, 1, 3, Qt::AlignLeft);
        g->setColumnStretch(3, 1);
        // Nine readings fill rows 0 to 8 and the two lists rows 9 and 10, so `r` is 11 here. That
        // empty row takes the spare height and keeps the readings packed at the top.
        g->setRowStretch(r, 1);

        // Pictures of the SD card state, shown by the decoder.
        ImageSdOK = Etichetta(LivePanel, QString(), QStringLiteral("ImageSdOK"));
        ImageSdErr = Etichetta(LivePanel, QString(), QStringLiteral("ImageSdErr"));
        // Debug labels: written by the link, never shown.
        LbDebug = Etichetta(LivePanel, QString(), QStringLiteral("LbDebug"));
        LbDebug2 = Etichetta(LivePanel, QString(), QStringLiteral("LbDebug2"));
        lblDebugBuf = Etichetta(LivePanel, QString(), QStringLiteral("lblDebugBuf"));
        // None of these five labels is placed in the grid. If they were not hidden, they would
        // appear with the panel, lying over its top left corner.
        for (QLabel* l : {ImageSdOK, ImageSdErr, LbDebug, LbDebug2, lblDebugBuf})
            l->hide();
    }

    FrStatus = Cornice(holder, QStringLiteral("FrStatus"), QStringLiteral("STATUS"));
    {
        auto* g = new QGridLayout(FrStatus);
        // The position in this list is the bit number in the status word. The two empty texts hold
        // the places of bits 3 and 7, so the captions after them stay on the right bit.
        const char* captions[9] = {"Cal. OK",     "Start Cal.", "Cal. in prog.",
                                   "",            "0-Sp. OK",   "0-Sp. in prog.",
                                   "Start 0-Sp.", "",           "Param. ok"};
        // Counts only the boxes that are shown, while `i` counts bits. Four boxes fill a column:
        // bits 0, 1, 2 and 4 take rows 0 to 3 of column 0, then bits 5, 6 and 8 take rows 0 to 2
        // of column 1.
        int k = 0;
        for (int i = 0; i <= 8; ++i) {
            ChkStato[i] = new QCheckBox(QString::fromLatin1(captions[i]), FrStatus);
            ChkStato[i]->setObjectName(QStringLiteral("ChkStato(%1)").arg(i));
            // Bits 3 and 7 of the status word have no box.
            if (i == 3 || i == 7) {
                // The box is created all the same, so code that goes through ChkStato by index
                // finds a valid pointer at 3 and 7.
                ChkStato[i]->hide();
                continue;
            }
            g->addWidget(ChkStato[i], k % 4, k / 4);
            ++k;
        }
    }

    FrErrors = Cornice(holder, QStringLiteral("FrErrors"), QStringLiteral("ERRORS"));
    {
        Righe rr(FrErrors);
        TActErr = Casella(FrErrors, QStringLiteral("TActErr"));
        TLastErr = Casella(FrErrors, QStringLiteral("TLastErr"));
        rr.add(QStringLiteral("Actual"), TActErr);
        rr.add(QStringLiteral("Last"), TLastErr);
        CmdDiagnostic = Pulsante(FrErrors, QStringLiteral("CmdDiagnostic"),
                                 QStringLiteral("History And Diagnostic"));
        // Placed after the two error rows, so the button sits below them across the full width of
        // the frame.
        rr.span(CmdDiagnostic);
    }

    FrTripsStatus = Cornice(holder, QStringLiteral("FrTripsStatus"), QStringLiteral("TRIPS"));
    {
        auto* g = new QGridLayout(FrTripsStatus);
        LbTripErr = Etichetta(FrTripsStatus, QStringLiteral("Err"), QStringLiteral("LbTripErr"));
        LbTripHw = Etichetta(FrTripsStatus, QStringLiteral("Hw"), QStringLiteral("LbTripHw"));
        g->addWidget(LbTripErr, 1, 0);
        g->addWidget(LbTripHw, 2, 0);
        // Trips are numbered from 1, and the index doubles as the grid column because column 0
        // holds the row captions. Element 0 of the two lamp arrays is not assigned here.
        for (int i = 1; i <= 4; ++i) {
            auto* n = Etichetta(FrTripsStatus, QString::number(i));
            n->setAlignment(Qt::AlignCenter);
            g->addWidget(n, 0, i);
            ShTripSt[i] = Lampada(FrTripsStatus, QStringLiteral("ShTripSt(%1)").arg(i));
            ShTripHwSt[i] = Lampada(FrTripsStatus, QStringLiteral("ShTripHwSt(%1)").arg(i));
            g->addWidget(ShTripSt[i], 1, i, Qt::AlignCenter);
            g->addWidget(ShTripHwSt[i], 2, i, Qt::AlignCenter);
        }
        // Rows 0 to 2 are the numbers and the two lamp rows. The empty row 3 absorbs extra height,
        // so the lamps stay close to their numbers.
        g->setRowStretch(3, 1);
    }

    FrDigOut = Cornice(holder, QStringLiteral("FrDigOut"), QStringLiteral("DIG.  OUT"));
    {
        auto* g = new QGridLayout(FrDigOut);
        // Unlike the trips, these lamps are indexed from 0 but labelled from 1: ShDigOut[0] stands
        // under "1" and ShDigOut[2] under "3".
        for (int i = 0; i <= 2; ++i) {
            auto* n = Etichetta(FrDigOut, QString::number(i + 1));
            n->setAlignment(Qt::AlignCenter);
            g->addWidget(n, 0, i);
            ShDigOut[i] = Lampada(FrDigOut, QStringLiteral("ShDigOut(%1)").arg(i));
            g->addWidget(ShDigOut[i], 1, i, Qt::AlignCenter);
        }
        CmdDOSetting = Pulsante(FrDigOut, QStringLiteral("CmdDOSetting"), QStringLiteral("Settings"),
                                QStringLiteral("Digital Outputs Settings"));
        g->addWidget(CmdDOSetting, 2, 0, 1, 3);
    }

    FrSOV = Cornice(holder, QStringLiteral("FrSOV"), QStringLiteral("SOV"));
    {
        auto* g = new QGridLayout(FrSOV);
        // Same offset as the digital outputs: the lamp under "1" is ShEvState[0].
        for (int i = 0; i <= 2; ++i) {
            auto* n = Etichetta(FrSOV, QString::number(i + 1));
            n->setAlignment(Qt::AlignCenter);
            g->addWidget(n, 0, i);
            ShEvState[i] = Lampada(FrSOV, QStringLiteral("ShEvState(%1)").arg(i));
            g->addWidget(ShEvState[i], 1, i, Qt::AlignCenter);
        }
        CmdEVConfig = Pulsante(FrSOV, QStringLiteral("CmdEVConfig"), QStringLiteral("Settings"),
                               QStringLiteral("SOV Settings"));
        g->addWidget(CmdEVConfig, 2, 0, 1, 3);
    }

    // ---- Upper tab set: setup pages ---------------------------------------
    SSTab1 = new QTabWidget(holder);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));

    FrTravelControl = Cornice(holder, QStringLiteral("FrTravelControl"),
                              QStringLiteral("TRAVEL CONTROL"));
    {
        Righe rr(FrTravelControl);
        // Index 0 is the low limit and index 1 the high one. The rows further down pair each
        // option with its own limit.
        for (int i = 0; i <= 1; ++i) {
            CmbOpzLim[i] = Lista(FrTravelControl, QStringLiteral("CmbOpzLim(%1)").arg(i));
            CmbOpzLim[i]->setToolTip(QStringLiteral("Travel Control Mode"));
        }
        TSoftLimInf = Casella(FrTravelControl, QStringLiteral("TSoftLimInf"));
        TSoftLimSup = Casella(FrTravelControl, QStringLiteral("TSoftLimSup"));
        rr.add(QStringLiteral("Low Option"), CmbOpzLim[0]);
        rr.add(QStringLiteral("Low Limit"), TSoftLimInf, QStringLiteral("[%]"));
        rr.add(QStringLiteral("High Option"), CmbOpzLim[1]);
        rr.add(QStringLiteral("High Limit"), TSoftLimSup, QStringLiteral("[%]"));
        Cmb0CtrlSignal = Lista(FrTravelControl, QStringLiteral("Cmb0CtrlSignal"));
        Cmb0Position = Lista(FrTravelControl, QStringLiteral("Cmb0Position"));
        Cmb0CtrlSignal->setToolTip(QStringLiteral("0 Ctrl Signal mode"));
        Cmb0Position->setToolTip(QStringLiteral("0 Position mode"));
        rr.add(QStringLiteral("0% Signal"), Cmb0CtrlSignal);
        rr.add(QStringLiteral("0% Position"), Cmb0Position);
    }

    FrTuning = Cornice(holder, QStringLiteral("FrTuning"), QStringLiteral("TUNING"));
    {
        // Stem In and Stem Out side by side: the MONO option ties them.
        auto* g = new QGridLayout(FrTuning);
        // Sits in the corner of the grid, left of the two column headings, where it takes no row
        // of its own.
        CckTuningMONO = new QCheckBox(QStringLiteral("MONO"), FrTuning);
        CckTuningMONO->setObjectName(QStringLiteral("CckTuningMONO"));
        g->addWidget(CckTuningMONO, 0, 0);
        g->addWidget(Etichetta(FrTuning, QStringLiteral("Stem In")), 0, 1, Qt::AlignCenter);
        g->addWidget(Etichetta(FrTuning, QStringLiteral("Stem Out")), 0, 2, Qt::AlignCenter);
        // Each heading's column is a little wider than the heading, so that
        // the two read as two and not as "Stem In Stem Out".
        for (int c : {1, 2})
            g->setColumnMinimumWidth(c, QFontMetrics(FrTuning->font()).horizontalAdvance(QStringLiteral("Stem Out")) + 8);
        TKp2N = Casella(FrTuning, QStringLiteral("TKp2N"));
        TKp2P = Casella(FrTuning, QStringLiteral("TKp2P"));
        TSecCorsaN = Casella(FrTuning, QStringLiteral("TSecCorsaN"));
        TSecCorsaP = Casella(FrTuning, QStringLiteral("TSecCorsaP"));
        TFattVN = Casella(FrTuning, QStringLiteral("TFattVN"));
        TFattVP = Casella(FrTuning, QStringLiteral("TFattVP"));
        // One line of the tuning grid: a caption, the box for each stem direction and the unit
        // that applies to both.
        struct Coppia {
            const char* caption;
            QLineEdit* in;
            QLineEdit* out;
            const char* unit;
        };
        // Copies the box pointers, so it has to come after the six boxes are created. An empty
        // unit means that the row gets no unit label.
        const Coppia coppie[] = {{"Kp", TKp2N, TKp2P, ""},
                                 {"Stroke Time", TSecCorsaN, TSecCorsaP, "[sec]"},
                                 {"Approach Factor", TFattVN, TFattVP, "(0-100)"}};
        // Row 0 holds the headings. After the three pairs `r` is 4, which becomes the row of the
        // dead band.
        int r = 1;
        for (const Coppia& c : coppie) {
            g->addWidget(Etichetta(FrTuning, QString::fromLatin1(c.caption)), r, 0);
            g->addWidget(c.in, r, 1);
            g->addWidget(c.out, r, 2);
            if (*c.unit)
                g->addWidget(Etichetta(FrTuning, QString::fromLatin1(c.unit)), r, 3);
            ++r;
        }
        TBandaMorta = Casella(FrTuning, QStringLiteral("TBandaMorta"));
        // The dead band is one value for both directions, so only column 1 is filled. Its unit
        // goes in column 3, in line with the units above, and column 2 stays empty.
        g->addWidget(Etichetta(FrTuning, QStringLiteral("Dead Band")), r, 0);
        g->addWidget(TBandaMorta, r, 1);
        g->addWidget(Etichetta(FrTuning, QStringLiteral("[%]")), r, 3);
    }

    FrTrips = Cornice(holder, QStringLiteral("FrTrips"), QStringLiteral("FAIL / TRIP SETTINGS"));
    {
        auto* g = new QGridLayout(FrTrips);
        const QStringList heads = {QStringLiteral("Fail Mode"), QStringLiteral("End Mode"),
                                   QStringLiteral("On Status"), QStringLiteral("Position [%]")};
        // Headings start at column 1, because column 0 holds the trip names: "Fail Mode" is in
        // column 1 and "Position [%]" in column 4.
        for (int c = 0; c < heads.size(); ++c)
            g->addWidget(Etichetta(FrTrips, heads[c]), 0, c + 1, Qt::AlignCenter);
        // The trip number is both array index and grid row, since row 0 is taken by the headings.
        // Trip 3, for example, is element 3 of the four arrays and row 3 of the grid.
        for (int i = 1; i <= 4; ++i) {
            g->addWidget(Etichetta(FrTrips, QStringLiteral("Trip %1").arg(i)), i, 0);
            TxtTripErrMode[i] = Casella(FrTrips, QStringLiteral("TxtTripErrMode(%1)").arg(i));
            CmbTripEndMode[i] = Lista(FrTrips, QStringLiteral("CmbTripEndMode(%1)").arg(i));
            CmbTripOnStatus[i] = Lista(FrTrips, QStringLiteral("CmbTripOnStatus(%1)").arg(i));
            CmbTripOnStatus[i]->setToolTip(QStringLiteral("Energized / Not Energized"));
            TPosTrip[i] = Casella(FrTrips, QStringLiteral("TPosTrip(%1)").arg(i));
            TPosTrip[i]->setMaximumWidth(80);
            g->addWidget(TxtTripErrMode[i], i, 1);
            g->addWidget(CmbTripEndMode[i], i, 2);
            g->addWidget(CmbTripOnStatus[i], i, 3);
            g->addWidget(TPosTrip[i], i, 4);
        }
        // The fail mode text takes the spare width. Its minimum width is set later, by
        // larghezzaModo, together with the other fail mode boxes.
        g->setColumnStretch(1, 1);
    }

    FrAdvancedTuning = Cornice(holder, QStringLiteral("FrAdvancedTuning"),
                               QStringLiteral("ADVANCED   TUNING"));
    {
        Righe rr(FrAdvancedTuning);
        TSogliaRall = Casella(FrAdvancedTuning, QStringLiteral("TSogliaRall"));
        TSogliaRallCF = Casella(FrAdvancedTuning, QStringLiteral("TSogliaRallCF"));
        TFattIntegrale = Casella(FrAdvancedTuning, QStringLiteral("TFattIntegrale"));
        rr.add(QStringLiteral("Slow Down Band"), TSogliaRall, QStringLiteral("[%]"));
        rr.add(QStringLiteral("Slow Down Band (Cut Off)"), TSogliaRallCF, QStringLiteral("[%]"));
        rr.add(QStringLiteral("Integral Factor"), TFattIntegrale);
    }

    FrameFECutOff = Cornice(holder, QStringLiteral("FrameFECutOff"),
                            QStringLiteral("FAST  EXIT  CUTOFF"));
    {
        Righe rr(FrameFECutOff);
        // The frame names the function; each box names its limit.
        CkCutoffMode[4] = new QCheckBox(QStringLiteral(" Low"), FrameFECutOff);
        CkCutoffMode[4]->setObjectName(QStringLiteral("CkCutoffMode(4)"));
        CkCutoffMode[5] = new QCheckBox(QStringLiteral(" High"), FrameFECutOff);
        CkCutoffMode[5]->setObjectName(QStringLiteral("CkCutoffMode(5)"));
        for (QCheckBox* ck : {CkCutoffMode[4], CkCutoffMode[5]})
            ck->setToolTip(QStringLiteral("Fast Exit CutOff"));
        TTargetFECTInf = Casella(FrameFECutOff, QStringLiteral("TTargetFECTInf"));
        TTargetFECTSup = Casella(FrameFECutOff, QStringLiteral("TTargetFECTSup"));
        // Each check box spans the row directly above the target it belongs to, so the two pairs
        // read as low, then high.
        rr.span(CkCutoffMode[4]);
        rr.add(QStringLiteral("Temporary Target (Low)"), TTargetFECTInf, QStringLiteral("[%]"));
        rr.span(CkCutoffMode[5]);
        rr.add(QStringLiteral("Temporary Target (High)"), TTargetFECTSup, QStringLiteral("[%]"));
    }

    // The frames were created under `holder`, and this moves them into the tabs. The outer braces
    // list the columns from left to right, the inner ones the frames of a column from top to
    // bottom: TRAVEL CONTROL above TUNING, with the trips beside them.
    Pagina(SSTab1, QStringLiteral("STD. SETUP"), {{FrTravelControl, FrTuning}, {FrTrips}});
    Pagina(SSTab1, QStringLiteral("ADV. SETUP"), {{FrAdvancedTuning}, {FrameFECutOff}});

    // ---- Lower tab set -----------------------------------------------------
    SSTabMain = new QTabWidget(holder);
    SSTabMain->setObjectName(QStringLiteral("SSTabMain"));

    // GRAPH: the slow trend, its curve switches under it and its buttons
    // beside it.
    {
        // Built by hand, because Pagina() accepts only group boxes in columns, while this page has
        // a picture that must take all the room that is left.
        auto* page = new QWidget;
        auto* h = new QHBoxLayout(page);
        auto* v = new QVBoxLayout;
        PicCrv = new ChartPicture(page);
        PicCrv->setObjectName(QStringLiteral("PicCrv"));
        // The low minimum lets the window fit a small screen. Together with the expanding policy
        // and the stretch of 1, the picture shrinks first and grows first.
        PicCrv->setMinimumHeight(100);
        PicCrv->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        v->addWidget(PicCrv, 1);
        auto* switches = new QHBoxLayout;
        // Curves are numbered from 1, so both tables start with an unused entry and the loop can
        // use the same index for caption, colour, check box and swatch.
        const char* curves[9] = {"", "ActPos", "ReqPos", "PA", "PB", "PI", "S.Motor", "Enc", "PA-PB"};
        const QColor colours[9] = {QColor(),
                                   QColor(0, 0, 255),
                                   QColor(255, 0, 0),
                                   QColor(255, 255, 128),
                                   QColor(255, 192, 128),
                                   QColor(192, 192, 255),
                                   QColor(192, 192, 0),
                                   QColor(255, 128, 128),
                                   QColor(128, 128, 128)};
        for (int i = 1; i <= 8; ++i) {
            CkDraw[i] = new QCheckBox(QString::fromLatin1(curves[i]), page);
            CkDraw[i]->setObjectName(QStringLiteral("CkDraw(%1)").arg(i));
            CkDraw[i]->setToolTip(QStringLiteral("Curve Enable/Disable"));
            // Only curves 1 and 2, the actual and the requested position, are on at the start.
            CkDraw[i]->setChecked(i <= 2);
            PicColor[i] = Etichetta(page, QString(), QStringLiteral("PicColor(%1)").arg(i));
            PicColor[i]->setToolTip(QStringLiteral("Set Curve Color"));
            PicColor[i]->setFixedSize(14, 14);
            // A label normally lets its parent show through. Without this, the Window colour set
            // in the palette below would not be painted and the swatch would look empty.
            PicColor[i]->setAutoFillBackground(true);
            // palette() returns a copy, so the changed palette has to be set back on the label.
            // The swatch then carries the curve's colour in its own Window role.
            QPalette pal = PicColor[i]->palette();
            pal.setColor(QPalette::Window, colours[i]);
            PicColor[i]->setPalette(pal);
            PicColor[i]->setFrameShape(QFrame::Box);
            switches->addWidget(PicColor[i]);
            switches->addWidget(CkDraw[i]);
        }
        switches->addSpacing(12);
        switches->addWidget(Etichetta(page, QStringLiteral("Trip")));
        // The trip switches are also indexed from 1 and start unchecked.
        for (int i = 1; i <= 4; ++i) {
            CkT[i] = new QCheckBox(QString::number(i), page);
            CkT[i]->setObjectName(QStringLiteral("CkT(%1)").arg(i));
            CkT[i]->setToolTip(QStringLiteral("Curve Enable/Disable"));
            switches->addWidget(CkT[i]);
        }
        switches->addStretch(1);
        v->addLayout(switches);
        h->addLayout(v, 1);

        auto* side = new QVBoxLayout;
        CkAllinea = new QCheckBox(QStringLiteral("Roll"), page);
        CkAllinea->setObjectName(QStringLiteral("CkAllinea"));
        CkAllinea->setChecked(true);
        side->addWidget(CkAllinea);
        CmbUmGraph = Lista(page, QStringLiteral("CmbUmGraph"));
        CmbUmGraph->setToolTip(QStringLiteral("Set Graph Measure Unit"));
        side->addWidget(CmbUmGraph);
        CmdZall = Pulsante(page, QStringLiteral("CmdZall"), QStringLiteral("Zoom All"),
                           QStringLiteral("Zoom All"));
        CmdZallVert = Pulsante(page, QStringLiteral("CmdZallVert"), QStringLiteral("Zoom All Vert."),
                               QStringLiteral("Zoom All Vertical"));
        cmdZoomIn = Pulsante(page, QStringLiteral("cmdZoomIn"), QStringLiteral("Zoom In"),
                             QStringLiteral("Zoom In"));
        cmdZoomOut = Pulsante(page, QStringLiteral("cmdZoomOut"), QStringLiteral("Zoom Out"),
                              QStringLiteral("Zoom Out"));
        CmdRefresh = Pulsante(page, QStringLiteral("CmdRefresh"), QStringLiteral("Refresh"),
                              QStringLiteral("Refresh"));
        for (QPushButton* b : {CmdZall, CmdZallVert, cmdZoomIn, cmdZoomOut, CmdRefresh})
            side->addWidget(b);
        side->addStretch(1);
        // Added without a stretch, unlike the picture column before it, so the buttons keep their
        // natural width and widening the window widens only the trend.
        h->addLayout(side);
        SSTabMain->addTab(page, QStringLiteral("GRAPH"));
    }

    // CFG
    FrInputs = Cornice(holder, QStringLiteral("FrInputs"), QStringLiteral("INPUT SIGNAL"));
    {
        Righe rr(FrInputs);
        TInpRangeL = Casella(FrInputs, QStringLiteral("TInpRangeL"));
        TInpRangeH = Casella(FrInputs, QStringLiteral("TInpRangeH"));
        rr.add(QStringLiteral("Input Range Low"), TInpRangeL, QStringLiteral("[mA]"));
        rr.add(QStringLiteral("Input Range Hi"), TInpRangeH, QStringLiteral("[mA]"));
    }
    FrInputChar = Cornice(holder, QStringLiteral("FrInputChar"), QStringLiteral("INPUT CHAR"));
    {
        Righe rr(FrInputChar);
        CmbInput = Lista(FrInputChar, QStringLiteral("CmbInput"));
        rr.add(QStringLiteral("Characterization"), CmbInput);
        CmdTable = Pulsante(FrInputChar, QStringLiteral("CmdTable"), QStringLiteral("Table"));
        rr.span(CmdTable);
    }
    FrGeneralSettings = Cornice(holder, QStringLiteral("FrGeneralSettings"),
                                QStringLiteral("GENERAL SETTINGS"));
    {
        Righe rr(FrGeneralSettings);
        TLCDContrast = Casella(FrGeneralSettings, QStringLiteral("TLCDContrast"));
        CmbLanguage = Lista(FrGeneralSettings, QStringLiteral("CmbLanguage"));
        txtDate = Casella(FrGeneralSettings, QStringLiteral("txtDate"));
        txtTime = Casella(FrGeneralSettings, QStringLiteral("txtTime"));
        rr.add(QStringLiteral("LCD Contrast"), TLCDContrast, QStringLiteral("(1-100)"));
        rr.add(QStringLiteral("Language"), CmbLanguage);
        rr.add(QStringLiteral("Date"), txtDate);
        rr.add(QStringLiteral("Time"), txtTime);
    }
    FrAnalogOut = Cornice(holder, QStringLiteral("FrAnalogOut"), QStringLiteral("ANALOG OUT"));
    {
        Righe rr(FrAnalogOut);
        // The rows are numbered for the reader while the tips use letters: index 0 is "Output 1"
        // with tip A, index 1 is "Output 2" with tip B.
        for (int i = 0; i <= 1; ++i) {
            CmbOpzAnalogOut[i] = Lista(FrAnalogOut, QStringLiteral("CmbOpzAnalogOut(%1)").arg(i));
            CmbOpzAnalogOut[i]->setToolTip(QStringLiteral("Analog Output %1 Settings").arg(QLatin1Char(i == 0 ? 'A' : 'B')));
            rr.add(QStringLiteral("Output %1").arg(i + 1), CmbOpzAnalogOut[i]);
        }
    }
    FrameSD = Cornice(holder, QStringLiteral("FrameSD"), QStringLiteral("SD CARD"));
    {
        Righe rr(FrameSD);
        TSDPreTrTime = Casella(FrameSD, QStringLiteral("TSDPreTrTime"));
        TSDLTime = Casella(FrameSD, QStringLiteral("TSDLTime"));
        rr.add(QStringLiteral("Pre Trigger Time"), TSDPreTrTime, QStringLiteral("[sec]"));
        rr.add(QStringLiteral("Log Time"), TSDLTime, QStringLiteral("[min]"));
    }
    Pagina(SSTabMain, QStringLiteral("CFG"),
           {{FrInputs, FrInputChar}, {FrGeneralSettings}, {FrAnalogOut, FrameSD}}, true);

    // HART
    {
        auto* page = new QWidget;
        auto* v = new QVBoxLayout(page);
        FrmHART = Cornice(page, QStringLiteral("FrmHART"), QStringLiteral("HART"));
        // Four grids side by side in one frame: identity, variables, link state and status bytes.
        // Stretch factors of 3, 2, 2 and 2 give the first third of the spare width to the
        // identity, whose texts are the longest to type.
        auto* cols = new QHBoxLayout(FrmHART);
        auto* ident = new QGridLayout;
        auto* vars = new QGridLayout;
        auto* link = new QGridLayout;
        auto* bytes = new QGridLayout;
        cols->addLayout(ident, 3);
        cols->addLayout(vars, 2);
        cols->addLayout(link, 2);
        cols->addLayout(bytes, 2);
        // Appends a caption and its control below whatever the given grid already holds, so the
        // four grids need no row counters.
        auto riga = [&](QGridLayout* g, const QString& caption, QWidget* w) {
            // Read once, before anything is added, because adding the caption raises the count. An
            // empty QGridLayout already counts one row, so the first pair lands in row 1, and the
            // unused row 0 takes no height.
            const int row = g->rowCount();
            auto* label = new QLabel(caption, FrmHART);
            g->addWidget(label, row, 0);
            g->addWidget(w, row, 1);
            Affianca(w, label);
        };
        // Passing false opens a box for typing. Polling address, tag, descriptor, date and message
        // are open, while the long address and the device identifier are only shown.
        txtPollingAddress = Casella(FrmHART, QStringLiteral("txtPollingAddress"), false);
        txtLongAddress = Casella(FrmHART, QStringLiteral("txtLongAddress"));
        txtDeviceIdentifier = Casella(FrmHART, QStringLiteral("txtDeviceIdentifier"));
        txtHARTTag = Casella(FrmHART, QStringLiteral("txtHARTTag"), false);
        txtHARTDesc = Casella(FrmHART, QStringLiteral("txtHARTDesc"), false);
        txtHARTDate = Casella(FrmHART, QStringLiteral("txtHARTDate"), false);
        txtHARTMessage = Casella(FrmHART, QStringLiteral("txtHARTMessage"), false);
        riga(ident, QStringLiteral("Polling Address"), txtPollingAddress);
        riga(ident, QStringLiteral("Long Address"), txtLongAddress);
        riga(ident, QStringLiteral("Device Identifier"), txtDeviceIdentifier);
        riga(ident, QStringLiteral("Tag"), txtHARTTag);
        riga(ident, QStringLiteral("Descriptor"), txtHARTDesc);
        riga(ident, QStringLiteral("Date"), txtHARTDate);
        riga(ident, QStringLiteral("Message"), txtHARTMessage);
        const char* dyn[4] = {"PV", "SV", "TV", "QV"};
        const char* dynTip[4] = {"Primary Variable", "Secondary Variable", "Tertiary Variable",
                                 "Quaternary Variable"};
        for (int i = 0; i <= 3; ++i) {
            CmbDynVar[i] = Lista(FrmHART, QStringLiteral("CmbDynVar(%1)").arg(i));
            CmbDynVar[i]->setToolTip(QString::fromLatin1(dynTip[i]));
            riga(vars, QString::fromLatin1(dyn[i]), CmbDynVar[i]);
        }
        // The refresh and poll buttons stand under the variables.
        RigaPulsantiHart = new QHBoxLayout;
        CmdRefresh2 = Pulsante(FrmHART, QStringLiteral("CmdRefresh2"), QStringLiteral("Refresh"));
        RigaPulsantiHart->addWidget(CmdRefresh2);
        // The row is taken from the grid as it is now, just under the last variable, and the
        // buttons span the caption and control columns.
        vars->addLayout(RigaPulsantiHart, vars->rowCount(), 0, 1, 2);
        // rowCount() is asked again here and has grown by the button row, so the stretch falls on
        // the empty row below it and pushes the variables to the top.
        vars->setRowStretch(vars->rowCount(), 1);
        txtComando = Casella(FrmHART, QStringLiteral("txtComando"));
        txtErrorCode = Casella(FrmHART, QStringLiteral("txtErrorCode"));
        txtResponseCode = Casella(FrmHART, QStringLiteral("txtResponseCode"));
        txtDeviceStatus = Casella(FrmHART, QStringLiteral("txtDeviceStatus"));
        riga(link, QStringLiteral("Command"), txtComando);
        riga(link, QStringLiteral("Error Code"), txtErrorCode);
        riga(link, QStringLiteral("Response Code"), txtResponseCode);
        riga(link, QStringLiteral("Device Status"), txtDeviceStatus);
        link->setRowStretch(link->rowCount(), 1);
        for (int i = 0; i <= 3; ++i) {
            txtData[i] = Casella(FrmHART, QStringLiteral("txtData(%1)").arg(i));
            riga(bytes, QStringLiteral("Status Byte %1").arg(i), txtData[i]);
        }
        // Same filler row as in the other grids. Without it, the four status bytes would spread
        // over the height of the tallest column.
        bytes->setRowStretch(bytes->rowCount(), 1);
        v->addWidget(FrmHART);
        v->addStretch(1);
        // Wrapped directly, since this page does not go through Pagina(), so that it too scrolls
        // when the window is low.
        SSTabMain->addTab(new PaginaScorrevole(page), QStringLiteral("HART"));
    }

    // FAILS CFG
    auto modoFine = [](QGroupBox* frame, QLineEdit*& mode, const QString& modeName,
                       QComboBox** end, const QString& endName, Righe& rr) {
        // Starts a fail frame with its mode box and, when there is one, its end mode list. Both
        // members are assigned through the parameters. `end` is null for the position excess and
        // friction frames, which have no end mode, and `rr` must be the row builder of the same
        // frame.
        mode = Casella(frame, modeName);
        rr.add(QStringLiteral("Fail Mode"), mode);
        if (end) {
            *end = Lista(frame, endName);
            rr.add(QStringLiteral("End Mode"), *end);
        }
    };
    // Every box that shows a fail mode holds its longest text whole.
    auto larghezzaModo = [](QLineEdit* box) {
        // Measures with the font the box has at this moment, so a later change of font does not
        // update the width.
        const QFontMetrics fm(box->font());
        int w = 0;
        for (const char* t : {"Modulat. Valve", "100% CutOff Dis.", "Unknown"})
            w = std::max(w, fm.horizontalAdvance(QString::fromLatin1(t)));
        // The 16 pixels leave room for the box's border and inner margins beside the text. If the
        // widest of the three texts measures 95, the box is at least 111 wide.
        box->setMinimumWidth(w + 16);
    };
    FrPositionExcessFail = Cornice(holder, QStringLiteral("FrPositionExcessFail"),
                                   QStringLiteral("POSITION  EXCESS  FAIL"));
    {
        Righe rr(FrPositionExcessFail);
        modoFine(FrPositionExcessFail, TxtPosErrMode, QStringLiteral("TxtPosErrMode"), nullptr,
                 QString(), rr);
        TPosWarnToll = Casella(FrPositionExcessFail, QStringLiteral("TPosWarnToll"));
        TPosWarnTime = Casella(FrPositionExcessFail, QStringLiteral("TPosWarnTime"));
        TPosErrToll = Casella(FrPositionExcessFail, QStringLiteral("TPosErrToll"));
        TPosErrTime = Casella(FrPositionExcessFail, QStringLiteral("TPosErrTime"));
        rr.add(QStringLiteral("Warning Tolerance"), TPosWarnToll, QStringLiteral("[%]"));
        rr.add(QStringLiteral("Warning Time"), TPosWarnTime, QStringLiteral("[sec]"));
        rr.add(QStringLiteral("Error Tolerance"), TPosErrToll, QStringLiteral("[%]"));
        rr.add(QStringLiteral("Error Time"), TPosErrTime, QStringLiteral("[sec]"));
    }
    FrPressureFail = Cornice(holder, QStringLiteral("FrPressureFail"),
                             QStringLiteral("PRESSURE   FAIL"));
    {
        Righe rr(FrPressureFail);
        modoFine(FrPressureFail, TxtPressErrMode, QStringLiteral("TxtPressErrMode"),
                 &CmbPressErrEndMode, QStringLiteral("CmbPressErrEndMode"), rr);
        TPressLimInf = Casella(FrPressureFail, QStringLiteral("TPressLimInf"));
        // Kept as a member because the pressure unit can change. It is passed to add() as a
        // finished label, so the empty unit text in that call is not used.
        LbTPressLimInf = Etichetta(FrPressureFail, QStringLiteral(" [bar]"),
                                   QStringLiteral("LbTPressLimInf"));
        TPressErrTime = Casella(FrPressureFail, QStringLiteral("TPressErrTime"));
        rr.add(QStringLiteral("Lower Limit"), TPressLimInf, QString(), LbTPressLimInf);
        // Its caption and unit are the labels the firmware gate hides with it.
        VettLabel[82] = Etichetta(FrPressureFail, QStringLiteral("Time"), QStringLiteral("VettLabel(82)"));
        VettLabel[83] = Etichetta(FrPressureFail, QStringLiteral("[ms]"), QStringLiteral("VettLabel(83)"));
        // Uses the overload that takes a ready caption, because a caption made from text inside
        // add() would leave no pointer to reach it by.
        rr.add(VettLabel[82], TPressErrTime, VettLabel[83]);
    }
    FrPowerFail = Cornice(holder, QStringLiteral("FrPowerFail"), QStringLiteral("POWER FAIL"));
    {
        Righe rr(FrPowerFail);
        modoFine(FrPowerFail, TxtPowerErrMode, QStringLiteral("TxtPowerErrMode"),
                 &CmbPowerErrEndMode, QStringLiteral("CmbPowerErrEndMode"), rr);
        TPowerLimInf = Casella(FrPowerFail, QStringLiteral("TPowerLimInf"));
        TPowerLimSup = Casella(FrPowerFail, QStringLiteral("TPowerLimSup"));
        rr.add(QStringLiteral("Limit (min)"), TPowerLimInf, QStringLiteral("[V]"));
        rr.add(QStringLiteral("Limit (max)"), TPowerLimSup, QStringLiteral("[V]"));
    }
    FrSignalFail = Cornice(holder, QStringLiteral("FrSignalFail"), QStringLiteral("SIGNAL FAIL"));
    {
        Righe rr(FrSignalFail);
        modoFine(FrSignalFail, TxtSignErrMode, QStringLiteral("TxtSignErrMode"),
                 &CmbSignErrEndMode, QStringLiteral("CmbSignErrEndMode"), rr);
        TSerrLimInf = Casella(FrSignalFail, QStringLiteral("TSerrLimInf"));
        TSerrLimSup = Casella(FrSignalFail, QStringLiteral("TSerrLimSup"));
        TSerrPos = Casella(FrSignalFail, QStringLiteral("TSerrPos"));
        TSerrTime = Casella(FrSignalFail, QStringLiteral("TSerrTime"));
        rr.add(QStringLiteral("Error Limit (min)"), TSerrLimInf, QStringLiteral("[mA]"));
        rr.add(QStringLiteral("Error Limit (max)"), TSerrLimSup, QStringLiteral("[mA]"));
        rr.add(QStringLiteral("Actuator Position"), TSerrPos, QStringLiteral("[%]"));
        // Same arrangement as the time row of the pressure frame, here with entries 80 and 81 as
        // caption and unit.
        VettLabel[80] = Etichetta(FrSignalFail, QStringLiteral("Time"), QStringLiteral("VettLabel(80)"));
        VettLabel[81] = Etichetta(FrSignalFail, QStringLiteral("[ms]"), QStringLiteral("VettLabel(81)"));
        rr.add(VettLabel[80], TSerrTime, VettLabel[81]);
    }
    FrameProbeFail = Cornice(holder, QStringLiteral("FrameProbeFail"), QStringLiteral("PROBE FAIL"));
    {
        Righe rr(FrameProbeFail);
        modoFine(FrameProbeFail, TxtProbeErrMode, QStringLiteral("TxtProbeErrMode"),
                 &CmbProbeErrEndMode, QStringLiteral("CmbProbeErrEndMode"), rr);
    }
    FrFrictionFail = Cornice(holder, QStringLiteral("FrFrictionFail"),
                             QStringLiteral("FRICTION FAIL"));
    {
        Righe rr(FrFrictionFail);
        modoFine(FrFrictionFail, TxtFrictionErrMode, QStringLiteral("TxtFrictionErrMode"),
                 nullptr, QString(), rr);
    }
    for (QLineEdit* box : {TxtPosErrMode, TxtPressErrMode, TxtPowerErrMode, TxtSignErrMode,
                           TxtProbeErrMode, TxtFrictionErrMode})
        larghezzaModo(box);
    for (int i = 1; i <= 4; ++i)
        larghezzaModo(TxtTripErrMode[i]);
    // Four columns, so the page fits a 1280-pixel screen, none more than six
    // rows tall.
    Pagina(SSTabMain, QStringLiteral("FAILS CFG"),
           {{FrPositionExcessFail},
            {FrPressureFail, FrFrictionFail},
            {FrSignalFail},
            {FrPowerFail, FrameProbeFail}},
           true);

    // Fug. Emission: hidden for good by the start-up; its boxes are still
    // written by the decoders.
    {
        // The frame is local, but its five boxes are members, so they exist and can be written
        // whether or not the page is in sight.
        auto* fe = Cornice(holder, QStringLiteral("FrFugitiveEmission"),
                           QStringLiteral("FUGITIVE EMISSION"));
        Righe rr(fe);
        TGasPerc = Casella(fe, QStringLiteral("TGasPerc"));
        TFEWarnLim = Casella(fe, QStringLiteral("TFEWarnLim"));
        TFEWarnTime = Casella(fe, QStringLiteral("TFEWarnTime"));
        TFEErrLim = Casella(fe, QStringLiteral("TFEErrLim"));
        TFEErrTime = Casella(fe, QStringLiteral("TFEErrTime"));
        rr.add(QStringLiteral("Gas"), TGasPerc);
        rr.add(QStringLiteral("Warning Limit"), TFEWarnLim);
        rr.add(QStringLiteral("Warning Time"), TFEWarnTime);
        rr.add(QStringLiteral("Error Limit"), TFEErrLim);
        rr.add(QStringLiteral("Error Time"), TFEErrTime);
        // Comes last in the tab set, at index 4 after GRAPH, CFG, HART and FAILS CFG at 0 to 3.
        // Taking this tab away therefore leaves the other indexes as they are, which a page
        // inserted before it would not.
        Pagina(SSTabMain, QStringLiteral("Fug. Emission"), {{fe}}, true);
    }

    // ---- Assembly ----------------------------------------------------------
    // Upper half: setup pages on the left, the live status on the right.
    auto* upper = new QHBoxLayout;
    // The factors 5 here and 6 for the status grid divide the width beyond the minimum sizes: of
    // 1100 pixels, about 500 go to the setup pages and 600 to the status.
    upper->addWidget(SSTab1, 5);
    auto* status = new QGridLayout;
    // The live panel stands beside three rows: status flags, errors, and the row shared by the
    // trips and the two lamp frames. The flags and errors span two columns so that they are as
    // wide as the pair below them.
    status->addWidget(LivePanel, 0, 0, 3, 1);
    status->addWidget(FrStatus, 0, 1, 1, 2);
    status->addWidget(FrErrors, 1, 1, 1, 2);
    status->addWidget(FrTripsStatus, 2, 1);
    // A column of its own for the two small frames, so that together they stand beside the single
    // trips frame.
    auto* lamps = new QVBoxLayout;
    lamps->addWidget(FrDigOut);
    lamps->addWidget(FrSOV);
    status->addLayout(lamps, 2, 2);
    upper->addLayout(status, 6);
    layout->addLayout(upper);
    // The lower tabs take the extra height when the window grows, while the upper half stays near
    // its natural height. This is what gives the trend its room.
    layout->addWidget(SSTabMain, 1);
    // Hands `central` and everything in it to the scroll area, which owns it from here on.
    scroll->setWidget(central);

    // Tight rows: both tab sets' first pages whole on a 1280 x 800 screen.
    // Only the pages' own layouts: a list keeps its popup, a window of its
    // own, among its children, and that popup sizes itself for the layout it
    // was made with; tightened, it opens a row short behind a scroll arrow.
    for (QLayout* l : central->findChildren<QLayout*>()) {
        // findChildren() searches the whole tree below `central`, including nested layouts and the
        // insides of the lists, so each result is checked for a window on the way up.
        if (!DellaPagina(l, central))
            continue;
        // Replaces whatever spacing and margins were set earlier on these layouts, so a special
        // value for one of them has to be set after this loop. A layout created later is not
        // tightened and keeps the style's wider defaults.
        l->setSpacing(3);
        l->setContentsMargins(4, 2, 4, 2);
    }

    // The communication lamp stands at the right of the status bar.
    statusBar()->addPermanentWidget(new QLabel(QStringLiteral("Link"), this));
}
