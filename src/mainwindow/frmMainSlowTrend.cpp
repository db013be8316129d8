// The "GRAPH" tab's slow trend: the pictures and readouts around PicCrv, the
// handlers of its controls and the travel-limit reference lines.
#include "chart/FrmGraf.h"
#include "chart/SlowTrend.h"
#include "chart/clsGraph.h"
#include "common/Conversions.h"
#include "common/General.h"
#include "mainwindow/frmMain.h"
#include "platform/ChartPicture.h"
#include "platform/PictureBox.h"

#include <QGridLayout>
#include <QLayout>
#include <QTimer>

namespace {

// The chart has a picture only once it is set up; before that the view
// operations have nothing to act on.
bool GraficoPronto()
{
    return SlowGraph::GraficoSlow().Picture() != nullptr;
}

} // namespace

void frmMain::CreaSlowTrend()
{
    // The chart's axis captions frame PicCrv: the left axis beside it, the
    // time axis under it, the date under the pointer below.
    QWidget* page = PicCrv->parentWidget();
    auto* area = new QWidget(page);
    area->setObjectName(QStringLiteral("SlowTrendArea"));
    page->layout()->replaceWidget(PicCrv, area);
    area->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    auto* grid = new QGridLayout(area);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);

    QFont bold(QStringLiteral("Arial"));
    bold.setPointSizeF(9.75);
    bold.setBold(true);
    picAsseY = new PictureBox(area);
    picAsseY->setObjectName(QStringLiteral("picAsseY"));
    picAsseY->setFixedWidth(22);
    picAsseY->setFont(bold);
    picAsseY->setForeColor(Qt::white);
    PicAsseX = new PictureBox(area);
    PicAsseX->setObjectName(QStringLiteral("PicAsseX"));
    PicAsseX->setFixedHeight(22);
    PicAsseX->setFont(bold);
    PicAsseX->setForeColor(Qt::white);
    PicCrv->SetBackColor(Qt::white);
    PicCrv->SetForeColor(Qt::black);
    PicCrv->setMouseTracking(true);
    PicCrv->setFocusPolicy(Qt::ClickFocus);
    LbDateTime = new QLabel(area);
    LbDateTime->setObjectName(QStringLiteral("LbDateTime"));
    LbDateTime->setToolTip(QStringLiteral("Date and time under the pointer"));
    LbDateTime->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The left caption runs the whole height of the area, beside the time
    // axis and the date too: on a laptop's short chart its text needs that
    // room to be read whole.
    grid->addWidget(picAsseY, 0, 0, 3, 1);
    grid->addWidget(PicCrv, 0, 1);
    grid->addWidget(PicAsseX, 1, 1);
    grid->addWidget(LbDateTime, 2, 1);
    grid->setRowStretch(0, 1);
    grid->setColumnStretch(1, 1);

    // Boxes the chart places over the picture itself; hidden until it does.
    LbDebugGraf = new QLabel(QStringLiteral("Graph Debug"), area);
    LbDebugGraf->setObjectName(QStringLiteral("LbDebugGraf"));
    LbDebugGraf->hide();
    txtToolTip = new QLineEdit(QStringLiteral("Tooltip"), area);
    txtToolTip->setObjectName(QStringLiteral("txtToolTip"));
    txtToolTip->setReadOnly(true);
    txtToolTip->setFrame(false);
    txtToolTip->setStyleSheet(QStringLiteral("background: rgb(255, 255, 192); color: black;"));
    txtToolTip->hide();
    for (int i = 0; i < 4; ++i) {
        QLineEdit*& t = txtTrip[static_cast<size_t>(i)];
        t = new QLineEdit(QStringLiteral("T%1").arg(i + 1), area);
        t->setObjectName(QStringLiteral("txtTrip(%1)").arg(i));
        t->setReadOnly(true);
        t->setFrame(false);
        t->setAlignment(Qt::AlignCenter);
        t->setFixedSize(QFontMetrics(t->font()).horizontalAdvance(QStringLiteral("T4")) + 8,
                        QFontMetrics(t->font()).height() + 2);
        if (i < 3)
            t->setToolTip(QStringLiteral("Trip %1").arg(i + 1));
        t->hide();
    }
    // The trip labels sit at the left edge of the picture; the chart moves
    // them up and down beside their lanes.
    connect(PicCrv, &ChartPicture::Resized, this, [this] {
        for (QLineEdit* t : txtTrip)
            t->move(PicCrv->x() + 2, t->y());
    });

    // The reference lines follow every change of the travel-control texts,
    // also those the decoders and file loaders write.
    for (QLineEdit* box : {TBandaMorta, TSoftLimInf, TSoftLimSup})
        connect(box, &QLineEdit::textChanged, this, &frmMain::AggiornaCutOffSuGrafici);
    for (QComboBox* box : CmbOpzLim)
        connect(box, &QComboBox::currentIndexChanged, this, &frmMain::AggiornaCutOffSuGrafici);
    // The axis captions follow the zero-position direction before the box's
    // own handling, and also while the program fills it.
    connect(Cmb0Position, &QComboBox::currentIndexChanged, this, [] { SetTitoliAssiSlow(); });

    connect(CkAllinea, &QCheckBox::toggled, this, &frmMain::CkAllinea_Click);
    for (int i = 1; i <= 8; ++i)
        connect(CkDraw[static_cast<size_t>(i)], &QCheckBox::toggled, this, &frmMain::CkDraw_Click);
    for (int i = 1; i <= 4; ++i)
        connect(CkT[static_cast<size_t>(i)], &QCheckBox::toggled, this, &frmMain::CkT_Click);
    connect(CmbUmGraph, &QComboBox::currentIndexChanged, this, &frmMain::CmbUmGraph_Click);
    connect(CmdRefresh, &QPushButton::clicked, this, &frmMain::CmdRefresh_Click);
    connect(CmdZall, &QPushButton::clicked, this, &frmMain::CmdZall_Click);
    connect(CmdZallVert, &QPushButton::clicked, this, &frmMain::CmdZallVert_Click);
    connect(cmdZoomIn, &QPushButton::clicked, this, &frmMain::cmdZoomIn_Click);
    connect(cmdZoomOut, &QPushButton::clicked, this, &frmMain::cmdZoomOut_Click);
}

// ---- What the start-up and the timers call -----------------------------------------

void frmMain::AvviaSlowGraph()
{
    ::AvviaSlowGraph();
}

void frmMain::AggiungiPuntoSlow()
{
    ::AggiungiPuntoSlow();
}

void frmMain::GraficoSlowRefreshView()
{
    SlowGraph::GraficoSlow().RefreshView();
}

void frmMain::GraficoSlowDisegnaCurve()
{
    SlowGraph::GraficoSlow().DisegnaCurve();
}

// ---- Reference lines -------------------------------------------------------------------

void frmMain::AggiornaCutOffSuGrafici()
{
    clsGraph& g = SlowGraph::GraficoSlow();
    const double banda = ValDouble(TBandaMorta->text());
    // One side: the limit line at the travel value, the dead-band line a
    // dead band inside the travel range (above the low value, below the
    // high one).
    auto lato = [&](int opzione, const QString& testo, int lineaLimite, double verso) {
        QString etichetta;
        bool limite = false;
        bool bandaMorta = false;
        switch (opzione) {
        case 1:
            etichetta = QStringLiteral("Limit");
            limite = true;
            break;
        case 2:
            etichetta = QStringLiteral("CutOff");
            limite = bandaMorta = true;
            break;
        case 3:
            etichetta = QStringLiteral("SfCutOff");
            limite = bandaMorta = true;
            break;
        default:
            break;
        }
        // Older firmware has no dead band at the travel limits.
        if (General::VersioneDSP < 428)
            bandaMorta = false;
        const double valore = ValDouble(testo);
        g.SetCurveHor(lineaLimite, static_cast<float>(valore * 100), etichetta);
        g.SetCurveHor(lineaLimite + 1, static_cast<float>((valore + verso * banda) * 100), QString());
        g.SetCurveHorEn(lineaLimite, limite);
        g.SetCurveHorEn(lineaLimite + 1, bandaMorta);
    };
    lato(CmbOpzLim[0]->currentIndex(), TSoftLimInf->text(), 0, 1);
    lato(CmbOpzLim[1]->currentIndex(), TSoftLimSup->text(), 2, -1);

    // The trend window's lines follow as well, from the event loop: the
    // window takes nothing while a reply or a file is being written into
    // the boxes, so a value the device sends back reaches it once that
    // writing has ended.
    QTimer::singleShot(0, this, [] { FrmGraf::instance()->AggiornavisualizzazioneLimiti(); });
}

// ---- Handlers of the tab's controls (none sends anything) -------------------------------

void frmMain::CkAllinea_Click()
{
    SetScorrimentoSlow();
}

void frmMain::CkDraw_Click()
{
    AggiornaCurveSlow();
}

void frmMain::CkT_Click()
{
    AggiornaCurveSlow();
}

void frmMain::CmbUmGraph_Click()
{
    SetTitoliAssiSlow();
}

void frmMain::CmdRefresh_Click()
{
    SlowGraph::GraficoSlow().RefreshView();
}

void frmMain::CmdZall_Click()
{
    if (GraficoPronto())
        SlowGraph::GraficoSlow().ZoomAll(30000);
}

void frmMain::CmdZallVert_Click()
{
    if (GraficoPronto())
        SlowGraph::GraficoSlow().ZoomAllVert();
}

void frmMain::cmdZoomIn_Click()
{
    if (GraficoPronto())
        SlowGraph::GraficoSlow().ZoomPiu();
}

void frmMain::cmdZoomOut_Click()
{
    if (GraficoPronto())
        SlowGraph::GraficoSlow().ZoomMeno();
}
