/*
 * Builds the modal diagnostic window and runs its opening, closing and warning marks. The
 * constructor creates the widgets once through CreaControlli and leaves the value boxes empty. The
 * routines of ArchivioEventi then reach the window through instance() to write the event list,
 * switch its filters and set its partial mark. Closing only hides the window, so its contents are
 * still there at the next opening, and FlagExit records that it was closed until it is shown
 * again. The two partial marks follow ContatoriDaLeggere for the counters and the store's record
 * of slots read for the events.
 */
#include "records/FrmDiagno.h"
#include "common/Collocazione.h"
#include "records/ArchivioEventi.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QStyle>
#include <QVBoxLayout>

namespace {

// The position in this table is the row number k used for LbAll, txtAllCnt and txtAllDt, so
// inserting or moving a caption shifts the meaning of every later row. Entry 0 is a filler,
// because the rows run from 1 to 42.
const char* const kCaptions[43] = {
    "",
    " Trip 1", " Trip 2", " Trip 3", " Trip 4", " Pressure", " Signal <min", " Signal >max",
    " Pos.Exc.Error", " Pos.Exc.Warn.", " Probe", " Power <min", " Hard Limits", " DSP Timeout",
    " Watch Dog", " Power >max", " Error On SOV 1", " Error On SOV 2", " Error On SOV 3",
    " DSP Restart", " Calib. Erased", " EEPROM 0", " EEPROM 1", " HC12 Restart", " EEPROMEXT 0",
    " EEPROMEXT 1", " Free 1", " Free 2", " Free 3", " Free 4", " Free 5", " Calibr. Aborted",
    " 0-Spool Error", " 0-Spool Search", " Spool Limit ", " Friction Warn.", " Encoder",
    " Friction Error", " Index 1", " Index 2", " Calibration", " Out Service", " In Service"};

// Month first, the same order that ArchivioEventi::TestoDataOra writes.
const QString kDateTip = QStringLiteral("mm/dd/yyyy hh:mm:ss");

// The width is a minimum only, so the layout may stretch the box. Read-only rather than disabled
// keeps the text selectable for copying.
QLineEdit* Box(QWidget* parent, int width = 80)
{
    auto* box = new QLineEdit(parent);
    box->setReadOnly(true);
    box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    box->setMinimumWidth(width);
    return box;
}

} // namespace

FrmDiagno* FrmDiagno::instance()
{
    // Created at the first call, so the QApplication must exist by then, and not deleted here.
    // Nothing run from the constructor may call instance(): re-entering the initialisation of a
    // local static is undefined behaviour.
    static FrmDiagno* window = new FrmDiagno;
    return window;
}

// The window flags ask for a title bar without a close button, which leaves the Close button and
// Escape as the ways out; both end in CmdChiudi_Click.
FrmDiagno::FrmDiagno(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setWindowTitle(QStringLiteral("Diagnostic"));
    setModal(true);
    CreaControlli();
}

void FrmDiagno::CreaControlli()
{
    // A frame of counter rows k = from to to, with the column titles.
    auto counters = [this](const QString& title, int from, int to) {
        auto* frame = new QGroupBox(title, this);
        auto* grid = new QGridLayout(frame);
        grid->setVerticalSpacing(2);
        grid->addWidget(new QLabel(QStringLiteral(" Counter"), frame), 0, 1);
        grid->addWidget(new QLabel(QStringLiteral("Last Date"), frame), 0, 2);
        // The three calls below cover 1 to 29, 30 to 39 and 40 to 42. The ranges must not overlap,
        // or the later call would replace the pointers of rows already on screen.
        for (int k = from; k <= to; ++k) {
            const int row = k - from + 1;
            LbAll[k] = new QLabel(QString::fromLatin1(kCaptions[k]), frame);
            txtAllCnt[k] = Box(frame, 60);
            txtAllDt[k] = Box(frame, 145);
            txtAllDt[k]->setToolTip(kDateTip);
            grid->addWidget(LbAll[k], row, 0);
            grid->addWidget(txtAllCnt[k], row, 1);
            grid->addWidget(txtAllDt[k], row, 2);
        }
        // Row 0 holds the column titles, so the data rows end at to - from + 1 and the next, empty
        // row takes the spare height. For 30 to 39 the data fills rows 1 to 10 and row 11
        // stretches.
        grid->setRowStretch(to - from + 2, 1);
        return frame;
    };
    // One labelled box in a grid row.
    auto row = [](QGridLayout* grid, int r, const QString& caption, QLineEdit* box) {
        // The caption gets the box's own parent, so both belong to the same frame.
        grid->addWidget(new QLabel(caption, box->parentWidget()), r, 0);
        grid->addWidget(box, r, 1);
    };

    // Left column: alarm counters 1 to 29.
    FrameAlarm1 = counters(QStringLiteral(" ALARM   COUNTERS"), 1, 29);

    // Middle column: alarm counters 30 to 39, system counters, position
    // statistics and time in service.
    FrameAlarm2 = counters(QStringLiteral(" ALARM   COUNTERS"), 30, 39);
    FrameSystem = counters(QStringLiteral(" SYSTEM   COUNTERS"), 40, 42);

    FramePosition = new QGroupBox(this);
    {
        auto* grid = new QGridLayout(FramePosition);
        auto* title = new QLabel(QStringLiteral("POSITION DATA\nFROM FIRST STARTUP"), FramePosition);
        title->setAlignment(Qt::AlignCenter);
        // The heading spans both columns in row 0, which is why the data rows start at 1.
        grid->addWidget(title, 0, 0, 1, 2);
        TTotaldm = Box(FramePosition, 110);
        T0_1 = Box(FramePosition, 110);
        T1_25 = Box(FramePosition, 110);
        T25_50 = Box(FramePosition, 110);
        T50_75 = Box(FramePosition, 110);
        T75_99 = Box(FramePosition, 110);
        T99_100 = Box(FramePosition, 110);
        row(grid, 1, QStringLiteral(" Total Stroke (m)"), TTotaldm);
        row(grid, 2, QStringLiteral(" Time in [0,1)"), T0_1);
        row(grid, 3, QStringLiteral(" Time in [1,25)"), T1_25);
        row(grid, 4, QStringLiteral(" Time in [25,50)"), T25_50);
        row(grid, 5, QStringLiteral(" Time in [50,75)"), T50_75);
        row(grid, 6, QStringLiteral(" Time in [75,99)"), T75_99);
        row(grid, 7, QStringLiteral(" Time in [99,100)"), T99_100);
    }
    FrameInService = new QGroupBox(QStringLiteral("IN SERVICE"), this);
    {
        auto* grid = new QGridLayout(FrameInService);
        TinService = Box(FrameInService, 110);
        row(grid, 0, QStringLiteral(" In Service Time"), TinService);
    }

    // Right column: the event log with its buttons and filters, then the
    // delta-pressure and temperature blocks and the window's buttons.
    LbListEvents = new QLabel(QStringLiteral("EVENT LOG"), this);
    LbListEvents->setAlignment(Qt::AlignCenter);
    ListEvents = new QListWidget(this);
    ListEvents->setMinimumWidth(380);
    CmdStartReadEvents = new QPushButton(QStringLiteral("Start Read"), this);
    CmdStopReadEvents = new QPushButton(QStringLiteral("Stop Read"), this);
    CmdStartReReadEvents = new QPushButton(QStringLiteral("Re-Read All"), this);
    FrameListEvents = new QGroupBox(QStringLiteral("Search Options"), this);
    {
        auto* grid = new QGridLayout(FrameListEvents);
        const QString texts[4] = {QStringLiteral("All"), QStringLiteral("Only Errors"),
                                  QStringLiteral("Only Info"), QStringLiteral("Only Params")};
        for (int i = 0; i <= 3; ++i) {
            OptListEvents[i] = new QRadioButton(texts[i], FrameListEvents);
            grid->addWidget(OptListEvents[i], i / 2, i % 2);
            // Choosing another option toggles two buttons, the old one off and the new one on;
            // reacting only to "on" gives one call per change. The index i is also the filter
            // number of FiltroEventi.
            connect(OptListEvents[i], &QRadioButton::toggled, this, [this, i](bool on) {
                if (on)
                    OptListEvents_Click(i);
            });
        }
        // The connection is already in place, so this runs OptListEvents_Click(0) during
        // construction. ListEvents exists by now, but the partial marks and the pressure and
        // temperature boxes do not, and the handler must not need them.
        OptListEvents[0]->setChecked(true);
    }

    // The marks of what a download left partial, in the colour of a
    // warning, and what reads the rest.
    auto segno = [this](const QString& testo) {
        auto* l = new QLabel(testo, this);
        l->setWordWrap(true);
        QPalette p = l->palette();
        p.setColor(QPalette::WindowText, QColor(176, 0, 0));
        l->setPalette(p);
        // An explicitly hidden child stays hidden when its window is shown, so the mark appears
        // only after a setVisible(true).
        l->hide();
        return l;
    };
    LbEventiParziali = segno(EventiParziali() + QStringLiteral(" Start Read reads the rest."));
    LbEventiParziali->setObjectName(QStringLiteral("LbEventiParziali"));
    LbContatoriParziali = segno(ContatoriParziali() + QStringLiteral(" Download reads them all."));
    LbContatoriParziali->setObjectName(QStringLiteral("LbContatoriParziali"));

    FrameDeltaPressure = new QGroupBox(this);
    {
        auto* grid = new QGridLayout(FrameDeltaPressure);
        lblDeltaPressure = new QLabel(QStringLiteral("Max Delta Pressure (bar)"), FrameDeltaPressure);
        lblDeltaPressure->setAlignment(Qt::AlignCenter);
        grid->addWidget(lblDeltaPressure, 0, 0, 1, 3);
        grid->addWidget(new QLabel(QStringLiteral("Up"), FrameDeltaPressure), 1, 1, Qt::AlignHCenter);
        grid->addWidget(new QLabel(QStringLiteral("Down"), FrameDeltaPressure), 1, 2, Qt::AlignHCenter);
        const QString bands[4] = {QStringLiteral(" [1,25)"), QStringLiteral(" [25,50)"),
                                  QStringLiteral(" [50,75)"), QStringLiteral(" [75,99)")};
        // Pointers to the members let one loop create all eight boxes: "Up" fills the dPMax
        // members and "Down" the dPMin ones.
        QLineEdit** up[4] = {&dPMax1, &dPMax2, &dPMax3, &dPMax4};
        QLineEdit** down[4] = {&dPMin1, &dPMin2, &dPMin3, &dPMin4};
        // Rows 0 and 1 hold the heading and the column titles, hence n + 2: the last band, n = 3,
        // stands in row 5.
        for (int n = 0; n < 4; ++n) {
            *up[n] = Box(FrameDeltaPressure, 70);
            *down[n] = Box(FrameDeltaPressure, 70);
            grid->addWidget(new QLabel(bands[n], FrameDeltaPressure), n + 2, 0);
            grid->addWidget(*up[n], n + 2, 1);
            grid->addWidget(*down[n], n + 2, 2);
        }
    }
    FrameTemperature = new QGroupBox(this);
    {
        auto* grid = new QGridLayout(FrameTemperature);
        LblTemperature = new QLabel(QStringLiteral("TEMPERATURE (C)"), FrameTemperature);
        LblTemperature->setAlignment(Qt::AlignCenter);
        grid->addWidget(LblTemperature, 0, 0, 1, 2);
        TempMin = Box(FrameTemperature, 70);
        TempMax = Box(FrameTemperature, 70);
        TempMed = Box(FrameTemperature, 70);
        row(grid, 1, QStringLiteral(" Min"), TempMin);
        row(grid, 2, QStringLiteral(" Max"), TempMax);
        row(grid, 3, QStringLiteral(" Average"), TempMed);
    }
    CmdReport = new QPushButton(QStringLiteral("Report"), this);
    CmdDownload = new QPushButton(QStringLiteral("Download"), this);
    CmdChiudi = new QPushButton(QStringLiteral("Close"), this);

    // Columns.
    auto* middle = new QVBoxLayout;
    middle->addWidget(FrameAlarm2);
    middle->addWidget(FrameSystem);
    middle->addWidget(FramePosition);
    middle->addWidget(FrameInService);
    middle->addStretch(1);

    auto* eventRow = new QHBoxLayout;
    auto* buttonRow = new QHBoxLayout;
    buttonRow->addWidget(CmdStartReadEvents);
    buttonRow->addWidget(CmdStopReadEvents);
    buttonRow->addWidget(CmdStartReReadEvents);
    eventRow->addLayout(buttonRow);
    eventRow->addWidget(FrameListEvents);

    auto* blocks = new QHBoxLayout;
    blocks->addWidget(FrameDeltaPressure);
    blocks->addWidget(FrameTemperature);

    auto* windowButtons = new QHBoxLayout;
    windowButtons->addWidget(LbContatoriParziali, 1);
    // While the mark beside it is hidden it takes no room, and this stretch alone keeps the
    // buttons at the right edge.
    windowButtons->addStretch(1);
    windowButtons->addWidget(CmdReport);
    windowButtons->addWidget(CmdDownload);
    windowButtons->addWidget(CmdChiudi);

    auto* right = new QVBoxLayout;
    right->addWidget(LbListEvents);
    right->addWidget(ListEvents, 1);
    right->addWidget(LbEventiParziali);
    right->addLayout(eventRow);
    right->addLayout(blocks);

    // The 29 alarm rows make the window taller than a laptop's screen: its
    // content stands in a scroll area, the window's buttons below it, and the
    // window opens showing it whole where the screen's work area allows (a
    // title bar counted).
    auto* content = new QWidget;
    auto* main = new QHBoxLayout(content);
    main->addWidget(FrameAlarm1);
    main->addLayout(middle);
    main->addLayout(right, 1);
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("ScrollDiagno"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // The content must have its layout by now, as QScrollArea requires; the scroll area takes
    // ownership of it.
    scroll->setWidget(content);
    // The window's buttons stay in sight below it.
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroll, 1);
    // The outer layout has no margins, so that the scroll area reaches the window's edges; the
    // button row therefore brings its own.
    windowButtons->setContentsMargins(9, 0, 9, 9);
    outer->addLayout(windowButtons);
    // A scroll area's own size hint is capped well below a large content, so it is swapped for the
    // content's. With hints of 600x500 for the dialog, 580x450 for the scroll area and 1200x900
    // for the content, this gives 1220x950, plus a scroll bar's width so that a vertical bar does
    // not force a horizontal one.
    QSize want = sizeHint() + content->sizeHint() - scroll->sizeHint() +
                 QSize(style()->pixelMetric(QStyle::PM_ScrollBarExtent), 0);
    resize(MisuraInArea(this, want));

    connect(CmdStartReadEvents, &QPushButton::clicked, this, &FrmDiagno::CmdStartReadEvents_Click);
    connect(CmdStopReadEvents, &QPushButton::clicked, this, &FrmDiagno::CmdStopReadEvents_Click);
    connect(CmdStartReReadEvents, &QPushButton::clicked, this, &FrmDiagno::CmdStartReReadEvents_Click);
    connect(CmdDownload, &QPushButton::clicked, this, &FrmDiagno::CmdDownload_Click);
    connect(CmdReport, &QPushButton::clicked, this, &FrmDiagno::CmdReport_Click);
    connect(CmdChiudi, &QPushButton::clicked, this, &FrmDiagno::CmdChiudi_Click);
    // Enter starts nothing: every action is a deliberate click.
    for (QPushButton* b : {CmdStartReadEvents, CmdStopReadEvents, CmdStartReReadEvents, CmdReport,
                           CmdDownload, CmdChiudi})
        b->setAutoDefault(false);
}

void FrmDiagno::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    Form_Activate();
}

// Runs at every showing, so a window opened again does not start with the FlagExit left by its
// last closing.
void FrmDiagno::Form_Activate()
{
    FlagExit = false;
}

void FrmDiagno::CmdChiudi_Click()
{
    // Set before hiding, so that code resuming once the window has gone already finds it true.
    FlagExit = true;
    hide();
}

QString FrmDiagno::EventiParziali()
{
    return QStringLiteral("Partial list: the download stopped before the oldest event.");
}

QString FrmDiagno::ContatoriParziali()
{
    return QStringLiteral("Partial counters: the download stopped.");
}

// Only switches the mark, leaving the list alone. AzzeraEventi clears it and ChiudiLetturaEventi
// sets it from ListaCompleta().
void FrmDiagno::SegnaEventiParziali(bool parziali)
{
    LbEventiParziali->setVisible(parziali);
}

void FrmDiagno::SegnaContatoriParziali(bool parziali)
{
    LbContatoriParziali->setVisible(parziali);
}

// The mark shows if ContatoriDaLeggere is still set when the download ends.
void FrmDiagno::FineDownloadContatori()
{
    SegnaContatoriParziali(ContatoriDaLeggere);
}

void FrmDiagno::DownloadEventiMancato()
{
    using namespace ArchivioEventi;
    // ListaCompleta() answers true when no newest slot is known, having nothing to list, so that
    // case is tested first: with IndiceEventoDispositivo at -1 the mark shows. With newest slot
    // 10, it stays hidden if slots 10, 9 and 8 were read and are empty, and shows if slot 9 was
    // not read.
    SegnaEventiParziali(!SlotValido(IndiceEventoDispositivo) || !ListaCompleta());
}

QString FrmDiagno::EventiNonComeAtteso()
{
    return QStringLiteral("The event log download stopped: the device did not answer as expected.");
}

// Escape arrives here. Without this override QDialog would hide the window and leave FlagExit
// false, so code watching the flag would not learn of the closing.
void FrmDiagno::reject()
{
    CmdChiudi_Click();
}
