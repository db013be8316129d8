/*
 * Builds the position-graph window and gives its controls their starting state. The constructor
 * makes the chart object, then CreaControlli puts the window together from one method per area,
 * and finally the plot is bound to the chart and the events and menu entries are set up. The area
 * methods create their widgets, keep most of them in members and return a container for the caller
 * to place. That order matters: the members point to real widgets only after CreaControlli has
 * run. Curves are numbered from 1 throughout, and the number is also the index into the arrays of
 * colours, swatches and check boxes.
 */
#include "chart/FrmGraf.h"
#include "common/DispositivoPerso.h"
#include "chart/clsGraph.h"
#include "platform/ChartPicture.h"
#include "platform/PictureBox.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>
#include <QVBoxLayout>

namespace {

// Makes a button under the given parent, which owns it. The object name lets it be found with
// findChild; an empty tip leaves the button without a tooltip.
QPushButton* Pulsante(const QString& caption, const QString& tip, const QString& name, QWidget* parent)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    if (!tip.isEmpty())
        b->setToolTip(tip);
    // A click leaves the keyboard focus where it was, for instance in a text field being edited,
    // and Tab passes the button by.
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

QLabel* Etichetta(const QString& text, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    return l;
}

// A readout: the newest value of one curve, in a sunken box.
QLabel* Lettura(const QString& name, QWidget* parent)
{
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Sunken);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // An empty label would shrink to almost nothing; the minimum keeps the box readable as a box
    // before its first value and steadies the column while short values change.
    l->setMinimumWidth(56);
    l->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // A disabled label is drawn in the greyed colours of the palette until it is enabled.
    l->setEnabled(false);
    return l;
}

// The colours of the curve boxes at load, by box index.
const std::array<QColor, 11> kColoriIniziali = {
    QColor(),           QColor(0, 0, 255),     QColor(255, 0, 0),   QColor(255, 255, 128),
    QColor(255, 192, 128), QColor(192, 192, 255), QColor(192, 192, 0), QColor(255, 128, 128),
    QColor(0, 64, 0),   QColor(192, 192, 0),   QColor(128, 128, 255)};

} // namespace

// The window is created at the first call, so the QApplication must exist by then. It has no
// parent, which makes it a top-level window, and later calls return the same pointer.
FrmGraf* FrmGraf::instance()
{
    static FrmGraf* window = new FrmGraf;
    return window;
}

FrmGraf::FrmGraf(QWidget* parent) : QWidget(parent)
{
    setWindowTitle(QStringLiteral("Position Graph"));
    Grafico = new clsGraph(this);
    // Creates PicCrv and the other controls, so it has to come before SetPicture and SetFillColor,
    // which would otherwise be handed or called on a picture that does not exist yet.
    CreaControlli();
    // Bound at once, so that a view or a zoom asked for before the window
    // is first shown has a surface; every activation binds it again.
    Grafico->SetPicture(PicCrv);
    CollegaEventi();
    CreaVociGrafico();
    CreaVociFile();
    // The recording hears a lost port from the window's birth: nothing can
    // start it before.
    DispositivoPerso::Registra(this, [this](int) { return FinePerPortaPersa(); });
    // Load: the plot's fill colour, the interface enabled, the gas-emission
    // curve count not applied yet.
    PicCrv->SetFillColor(QColor(255, 0, 0));
    TempoCampionamento = 10;
    MaxPuntiGraph = 20000;
    m_InterfacciaAbilitata = true;
    m_FugitiveEmissionCorrente = -1;
    // Built at the size it opens at: the frames side by side need more
    // than 1000 pixels across, and a chart drawn for a narrower picture
    // would be drawn again at once.
    resize(minimumSizeHint().expandedTo(QSize(1000, 650)));
}

// The widgets and timers built here are children of the window, directly or through a frame, so Qt
// deletes them along with it.
FrmGraf::~FrmGraf() = default;

// Stores the colour of curve i and repaints its swatch, so the two stay in step as long as changes
// go through here. i must be 1 to 10 and PicColor[i] must already exist: index 0 has no button.
// CreaFrameCurve therefore calls this right after making each button.
void FrmGraf::SetColore(int i, const QColor& c)
{
    m_Colori.at(static_cast<size_t>(i)) = c;
    // Same size as the icon size CreaFrameCurve gives the button, so the swatch is not scaled
    // down.
    QPixmap px(22, 14);
    px.fill(c);
    QPainter p(&px);
    p.setPen(Qt::black);
    // A one-pixel pen draws the right and bottom edges at x + width and y + height. With 21 and 13
    // they fall on the last column and row of the 22 x 14 picture; with the full size they would
    // be cut off.
    p.drawRect(0, 0, px.width() - 1, px.height() - 1);
    PicColor[static_cast<size_t>(i)]->setIcon(QIcon(px));
}

// Stacks the window from top to bottom: menu, plot with the zoom column at its right, then the
// group of frames. The timers are only configured here and do not tick until something starts
// them.
void FrmGraf::CreaControlli()
{
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(4, 4, 4, 4);
    root->setSpacing(4);
    // Creates MenuGraf, so it must run before setMenuBar takes that pointer. The window is a plain
    // QWidget with no menu area of its own; the layout reserves the height for the bar.
    CreaMenu();
    root->setMenuBar(MenuGraf);

    auto* alto = new QHBoxLayout;
    alto->setSpacing(2);
    // The stretch of 1 hands the spare width to the plot, while the zoom column stays at its
    // natural width.
    alto->addWidget(CreaAreaGrafico(), 1);
    alto->addWidget(CreaColonnaZoom());
    root->addLayout(alto, 1);

    FrMain = new QGroupBox(QStringLiteral("Graph"), this);
    FrMain->setObjectName(QStringLiteral("FrMain"));
    // The frames stand side by side, each only as tall as its rows, so that
    // the plot above takes the window's spare height, and the window fits a
    // 1280-wide screen: the curves, the view over the manual move, and the
    // acquisition's buttons one above the other.
    auto* basso = new QHBoxLayout(FrMain);
    basso->addWidget(CreaFrameCurve(), 0, Qt::AlignTop);
    auto* colonna = new QVBoxLayout;
    colonna->setSpacing(2);
    colonna->addWidget(CreaFrameViste());
    colonna->addWidget(CreaFrameMove());
    colonna->addWidget(CreaFrameDebug());
    // Absorbs the height left under the frames, so they stay together at the top of the column,
    // also while the hidden "Events" frame takes no room.
    colonna->addStretch(1);
    basso->addLayout(colonna);
    basso->addWidget(CreaFrameAcquisizione(), 0, Qt::AlignTop);
    basso->addStretch(1);
    root->addWidget(FrMain);

    TimerGraf = new QTimer(this);
    TimerGraf->setInterval(200);
    TimerHARTGraf = new QTimer(this);
    TimerHARTGraf->setInterval(400);
    TmrEndResize = new QTimer(this);
    TmrEndResize->setInterval(250);
    // Calling start() while it runs begins the 250 ms again, so a burst of starts closer together
    // than that ends in a single timeout, 250 ms after the last one.
    TmrEndResize->setSingleShot(true);
}

void FrmGraf::CreaMenu()
{
    MenuGraf = new QMenuBar(this);
    QMenu* file = MenuGraf->addMenu(QStringLiteral("&File"));
    MnuLoadSnapShot = file->addAction(QStringLiteral("Load SnapShot File"));
    MnuLoadHistory = file->addAction(QStringLiteral("Load History File"));
    MnuGraphCompare = file->addAction(QStringLiteral("Graph Compare"));
    file->addSeparator();
    MnuSaveGraph = file->addAction(QStringLiteral("Save Graph"));
    // The file entries are connected by the graph-file and history-file code.
}

// Lays out the plot with an axis strip at its left, right and bottom and the date line below. Only
// the plot's row and column stretch, so resizing the window changes the plot and the length of the
// strips, not their thickness. The floating labels are children of the same host but stay out of
// the grid, which leaves their position free to be set by code.
QWidget* FrmGraf::CreaAreaGrafico()
{
    auto* host = new QWidget(this);
    host->setObjectName(QStringLiteral("AreaGrafico"));
    auto* g = new QGridLayout(host);
    // With no margins or gaps the strips touch the plot and share its extent: the Y strips are as
    // tall as PicCrv and PicAsseX is as wide, so a pixel row or column means the same place in
    // both.
    g->setContentsMargins(0, 0, 0, 0);
    g->setSpacing(0);
    PicCrv = new ChartPicture(host);
    PicCrv->setObjectName(QStringLiteral("PicCrv"));
    PicCrv->setMinimumSize(480, 280);
    PicCrv->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    PicCrv->SetBackColor(Qt::white);
    PicCrv->SetForeColor(Qt::black);
    // The plot takes the keyboard focus when clicked, but is not a stop for the Tab key.
    PicCrv->setFocusPolicy(Qt::ClickFocus);
    picAsseY1 = new PictureBox(host);
    picAsseY2 = new PictureBox(host);
    PicAsseX = new PictureBox(host);
    picAsseY1->setObjectName(QStringLiteral("picAsseY1"));
    picAsseY2->setObjectName(QStringLiteral("picAsseY2"));
    PicAsseX->setObjectName(QStringLiteral("PicAsseX"));
    picAsseY1->setFixedWidth(24);
    picAsseY2->setFixedWidth(24);
    PicAsseX->setFixedHeight(22);
    for (PictureBox* b : {PicAsseX, picAsseY1, picAsseY2}) {
        b->setForeColor(Qt::white);
        QFont f = b->font();
        f.setBold(true);
        b->setFont(f);
    }
    g->addWidget(picAsseY1, 0, 0);
    g->addWidget(PicCrv, 0, 1);
    g->addWidget(picAsseY2, 0, 2);
    g->addWidget(PicAsseX, 1, 1);

    LbDateTime = new QLabel(host);
    LbDateTime->setObjectName(QStringLiteral("LbDateTime"));
    // The date line is one text row: the height the area is given beyond
    // its rows goes to the plot, never to the empty space of this label.
    LbDateTime->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    g->addWidget(LbDateTime, 2, 1);
    g->setRowStretch(0, 1);
    g->setColumnStretch(1, 1);

    // Floating boxes the chart places over its picture.
    auto flottante = [host](const QString& name) {
        // Created after the plot under the same parent, so it is stacked above it without a call
        // to raise().
        auto* l = new QLabel(host);
        l->setObjectName(name);
        // A label normally lets what is behind it show through. Filling it with the palette's
        // Window colour, set below, keeps the curves from running through the text.
        l->setAutoFillBackground(true);
        l->setFrameShape(QFrame::Box);
        QPalette p = l->palette();
        p.setColor(QPalette::Window, QColor(255, 255, 225));
        l->setPalette(p);
        // Mouse events pass through the box to what lies beneath, so a box appearing under the
        // pointer does not cut the plot off from the mouse.
        l->setAttribute(Qt::WA_TransparentForMouseEvents);
        l->hide();
        return l;
    };
    txtToolTip = flottante(QStringLiteral("txtToolTip"));
    txtToolTipX = flottante(QStringLiteral("txtToolTipX"));
    txtToolTipY = flottante(QStringLiteral("txtToolTipY"));
    txtToolTipSpeed = flottante(QStringLiteral("txtToolTipSpeed"));
    for (int i = 0; i < 4; ++i) {
        // Indexed from 0 while the caption counts from 1: txtTrip[0] reads "T1". The trip check
        // boxes in CreaFrameCurve are indexed by their caption instead, so CkT[1] reads "1".
        txtTrip[static_cast<size_t>(i)] = new QLabel(QStringLiteral("T%1").arg(i + 1), host);
        txtTrip[static_cast<size_t>(i)]->setObjectName(QStringLiteral("txtTrip(%1)").arg(i));
        txtTrip[static_cast<size_t>(i)]->setAttribute(Qt::WA_TransparentForMouseEvents);
        txtTrip[static_cast<size_t>(i)]->hide();
    }
    return host;
}

QWidget* FrmGraf::CreaColonnaZoom()
{
    auto* col = new QWidget(this);
    auto* v = new QVBoxLayout(col);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(2);
    CmdZall = Pulsante(QStringLiteral("Zoom All"), QStringLiteral("Zoom All"), QStringLiteral("CmdZall"), col);
    CmdZallVert = Pulsante(QStringLiteral("Zoom Vert."), QStringLiteral("Zoom All Vertical"),
                           QStringLiteral("CmdZallVert"), col);
    // The horizontal fit carries the vertical one's tooltip text, as it always has.
    CmdZallHor = Pulsante(QStringLiteral("Zoom Hor."), QStringLiteral("Zoom All Vertical"),
                          QStringLiteral("CmdZallHor"), col);
    cmdZoomIn = Pulsante(QStringLiteral("Zoom +"), QStringLiteral("Zoom In"), QStringLiteral("cmdZoomIn"), col);
    cmdZoomOut = Pulsante(QStringLiteral("Zoom -"), QStringLiteral("Zoom Out"), QStringLiteral("cmdZoomOut"), col);
    CmdRefresh = Pulsante(QStringLiteral("Refresh"), QStringLiteral("Refresh"), QStringLiteral("CmdRefresh"), col);
    for (QPushButton* b : {CmdZall, CmdZallVert, CmdZallHor, cmdZoomIn, cmdZoomOut, CmdRefresh})
        v->addWidget(b);
    v->addSpacing(8);
    CmdSu = Pulsante(QStringLiteral("\u25B2"), QStringLiteral("Scroll Up"), QStringLiteral("CmdSu"), col);
    CmdGiu = Pulsante(QStringLiteral("\u25BC"), QStringLiteral("Scroll Down"), QStringLiteral("CmdGiu"), col);
    CmdSx = Pulsante(QStringLiteral("\u25C0"), QStringLiteral("Scroll Left"), QStringLiteral("CmdSx"), col);
    CmdDx = Pulsante(QStringLiteral("\u25B6"), QStringLiteral("Scroll Right"), QStringLiteral("CmdDx"), col);
    // The four arrows form a cross in a 3 x 3 grid whose centre and corners stay empty.
    auto* croce = new QGridLayout;
    croce->setSpacing(1);
    for (QPushButton* b : {CmdSu, CmdGiu, CmdSx, CmdDx})
        b->setFixedWidth(28);
    croce->addWidget(CmdSu, 0, 1);
    croce->addWidget(CmdSx, 1, 0);
    croce->addWidget(CmdDx, 1, 2);
    croce->addWidget(CmdGiu, 2, 1);
    v->addLayout(croce);
    // Keeps the buttons packed at the top when the plot beside them grows taller.
    v->addStretch(1);
    return col;
}

// Gives each curve one grid column with four rows: colour swatch, check box, newest value and
// unit. Curve i stands in column i - 1, so curve 3 fills column 2 with "PA", LbPA and "bar".
QGroupBox* FrmGraf::CreaFrameCurve()
{
    FrGrCfg = new QGroupBox(QStringLiteral("Curves"), this);
    FrGrCfg->setObjectName(QStringLiteral("FrGrCfg"));
    auto* g = new QGridLayout(FrGrCfg);
    g->setHorizontalSpacing(6);
    g->setVerticalSpacing(2);
    // Entry 0 is a filler that makes the curve number the index. This table, kUnita, letture and
    // kColoriIniziali must keep the same order: a curve moved in one alone would get another
    // curve's name, unit, value box or colour.
    static const char* const kCaption[] = {"",          "Act. Pos", "Req. Pos.", "PA",  "PB",     "PI",
                                           "St. Motor", "Encoder",  " PA-PB",    "Err", "Gas Em."};
    static const char* const kUnita[] = {"", "%", "%", "bar", "bar", "bar", "st", "", "bar", "%", ""};
    LbActPosition = Lettura(QStringLiteral("LbActPosition"), FrGrCfg);
    LbReqPosition = Lettura(QStringLiteral("LbReqPosition"), FrGrCfg);
    LbPA = Lettura(QStringLiteral("LbPA"), FrGrCfg);
    LbPB = Lettura(QStringLiteral("LbPB"), FrGrCfg);
    LbPI = Lettura(QStringLiteral("LbPI"), FrGrCfg);
    LbSMotor = Lettura(QStringLiteral("LbSMotor"), FrGrCfg);
    LbEncoder = Lettura(QStringLiteral("LbEncoder"), FrGrCfg);
    LbDP = Lettura(QStringLiteral("LbDP"), FrGrCfg);
    LbErr = Lettura(QStringLiteral("LbErr"), FrGrCfg);
    LbGas = Lettura(QStringLiteral("LbGas"), FrGrCfg);
    // Entry 0 is null and is not reached, as the loop below starts at 1.
    const std::array<QLabel*, 11> letture = {nullptr, LbActPosition, LbReqPosition, LbPA,  LbPB, LbPI,
                                             LbSMotor, LbEncoder,   LbDP,          LbErr, LbGas};
    for (int i = 1; i <= 10; ++i) {
        const auto k = static_cast<size_t>(i);
        PicColor[k] = new QToolButton(FrGrCfg);
        PicColor[k]->setObjectName(QStringLiteral("PicColor(%1)").arg(i));
        PicColor[k]->setToolTip(QStringLiteral("Set Curve Color"));
        PicColor[k]->setAutoRaise(true);
        PicColor[k]->setIconSize(QSize(22, 14));
        // Needs the button made just above, since SetColore sets its icon.
        SetColore(i, kColoriIniziali[k]);
        CkDraw[k] = new QCheckBox(QString::fromLatin1(kCaption[i]), FrGrCfg);
        CkDraw[k]->setObjectName(QStringLiteral("CkDraw(%1)").arg(i));
        if (i <= 8)
            CkDraw[k]->setToolTip(QStringLiteral("Curve Enable/Disable"));
        // The actual and requested positions, curves 1 and 2, start ticked; the others start
        // unticked.
        CkDraw[k]->setChecked(i <= 2);
        auto* um = Etichetta(QString::fromLatin1(kUnita[i]), FrGrCfg);
        // No member keeps the unit label, so this name, such as "LbUm(3)", is the way to reach it
        // later through findChild.
        um->setObjectName(QStringLiteral("LbUm(%1)").arg(i));
        g->addWidget(PicColor[k], 0, i - 1, Qt::AlignHCenter);
        g->addWidget(CkDraw[k], 1, i - 1);
        g->addWidget(letture[k], 2, i - 1);
        g->addWidget(um, 3, i - 1, Qt::AlignHCenter);
        // Built like the others, so the arrays hold valid pointers for 1 to 10, then hidden. With
        // its four widgets hidden the column takes up no width. They have to be shown one by one,
        // as no container groups them.
        if (i == 10) {
            // The gas-emission curve appears only with that device function.
            PicColor[k]->hide();
            CkDraw[k]->hide();
            LbGas->hide();
            um->hide();
        }
    }
    auto* trip = new QHBoxLayout;
    trip->addWidget(Etichetta(QStringLiteral("Trip"), FrGrCfg));
    // The caption stands apart from the first box, which reads "1".
    trip->addSpacing(8);
    for (int i = 1; i <= 4; ++i) {
        CkT[static_cast<size_t>(i)] = new QCheckBox(QString::number(i), FrGrCfg);
        CkT[static_cast<size_t>(i)]->setObjectName(QStringLiteral("CkT(%1)").arg(i));
        CkT[static_cast<size_t>(i)]->setToolTip(QStringLiteral("Curve Enable/Disable"));
        trip->addWidget(CkT[static_cast<size_t>(i)]);
    }
    trip->addStretch(1);
    // Spans the ten curve columns, so the width of the trip boxes does not widen the first curve's
    // column.
    g->addLayout(trip, 4, 0, 1, 10);
    return FrGrCfg;
}

QGroupBox* FrmGraf::CreaFrameViste()
{
    FrViste = new QGroupBox(QStringLiteral("View"), this);
    FrViste->setObjectName(QStringLiteral("FrViste"));
    auto* g = new QGridLayout(FrViste);
    CmdNormalView = Pulsante(QStringLiteral("Time View"), QString(), QStringLiteral("CmdNormalView"), FrViste);
    CmdVsView = Pulsante(QStringLiteral("VS View"), QString(), QStringLiteral("CmdVsView"), FrViste);
    CmdErrView = Pulsante(QStringLiteral("Err View"), QString(), QStringLiteral("CmdErrView"), FrViste);
    CkInverted = new QCheckBox(QStringLiteral(" 0 - Top"), FrViste);
    CkInverted->setObjectName(QStringLiteral("CkInverted"));
    CkAllinea = new QCheckBox(QStringLiteral("Roll"), FrViste);
    CkAllinea->setObjectName(QStringLiteral("CkAllinea"));
    // Rolling is on from the start, whereas " 0 - Top" above keeps the unticked default.
    CkAllinea->setChecked(true);
    g->addWidget(CmdNormalView, 0, 0);
    g->addWidget(CmdVsView, 0, 1);
    g->addWidget(CmdErrView, 0, 2);
    g->addWidget(CkInverted, 1, 0);
    g->addWidget(CkAllinea, 1, 1);
    // Both unit lists are created empty: until they are filled their current index is -1 and their
    // text is empty.
    CmbYDxUmGraph = new QComboBox(FrViste);
    CmbYDxUmGraph->setObjectName(QStringLiteral("CmbYDxUmGraph"));
    CmbYDxUmGraph->setToolTip(QStringLiteral("Set Graph Measure Unit"));
    CmbUmDelta = new QComboBox(FrViste);
    CmbUmDelta->setObjectName(QStringLiteral("CmbUmDelta"));
    g->addWidget(Etichetta(QStringLiteral("Right axis"), FrViste), 2, 0);
    g->addWidget(CmbYDxUmGraph, 2, 1, 1, 2);
    g->addWidget(Etichetta(QStringLiteral("Measure"), FrViste), 3, 0);
    g->addWidget(CmbUmDelta, 3, 1, 1, 2);
    return FrViste;
}

QGroupBox* FrmGraf::CreaFrameAcquisizione()
{
    FrAcquisizione = new QGroupBox(QStringLiteral("Acquisition"), this);
    FrAcquisizione->setObjectName(QStringLiteral("FrAcquisizione"));
    auto* g = new QGridLayout(FrAcquisizione);
    CmdStartGraf = Pulsante(QStringLiteral("Start"), QStringLiteral("Start Graph"), QStringLiteral("CmdStartGraf"),
                            FrAcquisizione);
    CmdClear = Pulsante(QStringLiteral("Clear"), QStringLiteral("Clear Graph"), QStringLiteral("CmdClear"),
                        FrAcquisizione);
    CmdEsc = Pulsante(QStringLiteral("Exit"), QStringLiteral("Exit Graph"), QStringLiteral("CmdEsc"), FrAcquisizione);
    ShLed = new ShapeLamp(FrAcquisizione);
    ShLed->setObjectName(QStringLiteral("ShLed"));
    // A fixed size keeps the layout from stretching the lamp along its row.
    ShLed->setFixedSize(14, 14);
    ShLed->setToolTip(QStringLiteral("Communication"));
    g->addWidget(CmdStartGraf, 0, 0);
    g->addWidget(CmdClear, 1, 0);
    g->addWidget(CmdEsc, 2, 0);
    auto* led = new QHBoxLayout;
    led->addWidget(Etichetta(QStringLiteral("Link"), FrAcquisizione));
    led->addWidget(ShLed);
    led->addStretch(1);
    g->addLayout(led, 3, 0);
    CmbDate = new QComboBox(FrAcquisizione);
    CmbDate->setObjectName(QStringLiteral("CmbDate"));
    CmbDate->setToolTip(QStringLiteral("Day of the history file"));
    CmdLoadHis = Pulsante(QStringLiteral("Load"), QString(), QStringLiteral("CmdLoadHis"), FrAcquisizione);
    g->addWidget(CmbDate, 4, 0);
    g->addWidget(CmdLoadHis, 5, 0);
    // The day list and its Load button keep rows 4 and 5 of the grid but take no room while
    // hidden, so the frame is shorter until they are shown.
    CmbDate->hide();
    CmdLoadHis->hide();
    return FrAcquisizione;
}

// Holds the move to a position, the cyclic test and, in a nested frame, the moves by steps. The
// position field and its button start disabled and the step frame starts hidden, so of these three
// the test button alone can be used as built.
QGroupBox* FrmGraf::CreaFrameMove()
{
    FrMove = new QGroupBox(QStringLiteral("Manual Move"), this);
    FrMove->setObjectName(QStringLiteral("FrMove"));
    auto* v = new QVBoxLayout(FrMove);
    auto* riga = new QHBoxLayout;
    TPosGraf = new QLineEdit(FrMove);
    TPosGraf->setObjectName(QStringLiteral("TPosGraf"));
    TPosGraf->setMaximumWidth(70);
    CmdMoveGraf = Pulsante(QStringLiteral("Mov"), QStringLiteral("Move Actuator"), QStringLiteral("CmdMoveGraf"),
                           FrMove);
    riga->addWidget(Etichetta(QStringLiteral("Position"), FrMove));
    riga->addWidget(TPosGraf);
    riga->addWidget(Etichetta(QStringLiteral("%"), FrMove));
    riga->addWidget(CmdMoveGraf);
    // The cyclic test's button has two faces, idle and running, one shown
    // at a time in one place as wide as the wider face: the row, and with
    // it the window, keeps its width when the test starts and stops.
    auto* postoTest = new QWidget(FrMove);
    postoTest->setObjectName(QStringLiteral("PostoTest"));
    auto* facce = new QGridLayout(postoTest);
    facce->setContentsMargins(0, 0, 0, 0);
    CmdTest[0] = Pulsante(QStringLiteral("Cyclic Test"), QStringLiteral("Cyclic Move Test"),
                          QStringLiteral("CmdTest(0)"), postoTest);
    CmdTest[1] = Pulsante(QStringLiteral("Cyclic Test Running"), QStringLiteral("Cyclic Move Test"),
                          QStringLiteral("CmdTest(1)"), postoTest);
    // A hidden widget normally gives up its place in the layout. Retaining its size keeps both
    // faces counted in the one cell they share, which is then as wide as "Cyclic Test Running"
    // whichever is shown.
    for (QPushButton* b : CmdTest) {
        QSizePolicy sp = b->sizePolicy();
        sp.setRetainSizeWhenHidden(true);
        b->setSizePolicy(sp);
        facce->addWidget(b, 0, 0);
    }
    // The idle face, index 0, is the one to start with. Swapping faces means hiding one and
    // showing the other: with both shown they would lie on top of each other.
    CmdTest[1]->hide();
    riga->addWidget(postoTest);
    v->addLayout(riga);
    // Disabled along with the field below; the two need enabling together for a position to be
    // typed and sent.
    CmdMoveGraf->setEnabled(false);
    TPosGraf->setEnabled(false);

    FrmDoStep = new QGroupBox(QStringLiteral("Steps"), FrMove);
    FrmDoStep->setObjectName(QStringLiteral("FrmDoStep"));
    auto* s = new QHBoxLayout(FrmDoStep);
    LbDoSteps = Etichetta(QStringLiteral("Do Steps"), FrmDoStep);
    LbDoSteps->setObjectName(QStringLiteral("LbDoSteps"));
    TPassi = new QLineEdit(FrmDoStep);
    TPassi->setObjectName(QStringLiteral("TPassi"));
    TPassi->setMaximumWidth(70);
    s->addWidget(LbDoSteps);
    s->addWidget(TPassi);
    s->addWidget(Etichetta(QStringLiteral("steps"), FrmDoStep));
    static const char* const kPassi[] = {"+", "-", "0"};
    // The index decides the meaning: 0 is "+", 1 is "-" and 2 is "0".
    for (int i = 0; i < 3; ++i) {
        CmdPassi[static_cast<size_t>(i)] = Pulsante(QString::fromLatin1(kPassi[i]), QString(),
                                                    QStringLiteral("CmdPassi(%1)").arg(i), FrmDoStep);
        CmdPassi[static_cast<size_t>(i)]->setFixedWidth(28);
        s->addWidget(CmdPassi[static_cast<size_t>(i)]);
    }
    // Hidden in its own right, so showing the step frame later brings up "+" and "-" but not "0",
    // which needs its own show().
    CmdPassi[2]->hide();
    FrmDoStep->hide();
    v->addWidget(FrmDoStep);
    return FrMove;
}

// Two radio buttons and two debug buttons in a frame that starts hidden. It is still added to the
// column by CreaControlli, so showing it is enough to make it appear in place.
QGroupBox* FrmGraf::CreaFrameDebug()
{
    FrameDebug = new QGroupBox(QStringLiteral("Events"), this);
    FrameDebug->setObjectName(QStringLiteral("FrameDebug"));
    auto* h = new QHBoxLayout(FrameDebug);
    OptZ = new QRadioButton(QStringLiteral("0"), FrameDebug);
    OptZ->setObjectName(QStringLiteral("OptZ"));
    OptPD = new QRadioButton(QStringLiteral("P"), FrameDebug);
    OptPD->setObjectName(QStringLiteral("OptPD"));
    // Radio buttons with the same parent exclude each other, so ticking "P" unticks this one.
    // Starting with one ticked means that a choice is present from the beginning.
    OptZ->setChecked(true);
    DbgCom = Pulsante(QStringLiteral("Com Debug"), QString(), QStringLiteral("DbgCom"), FrameDebug);
    ResDbgCom = Pulsante(QStringLiteral("Reset Debug"), QString(), QStringLiteral("ResDbgCom"), FrameDebug);
    h->addWidget(OptZ);
    h->addWidget(OptPD);
    h->addWidget(DbgCom);
    h->addWidget(ResDbgCom);
    FrameDebug->hide();
    return FrameDebug;
}

// Follows Qt's meaning of visible: a window that is minimised or covered by others still counts,
// and a hidden one does not.
bool FrmGraf::Visibile() const
{
    return isVisible();
}
