// The trend window's curves: the one-time set-up of the chart once the
// system type is known, colours and check boxes, the trip mask, the state of
// the move and test buttons, and the wiring of the window's controls.
#include "chart/FrmGraf.h"
#include "chart/clsGraph.h"
#include "common/General.h"
#include "mainwindow/frmMain.h"
#include "platform/ChartPicture.h"
#include "platform/PictureBox.h"

#include <QColorDialog>
#include <algorithm>

namespace {

uint32_t Rgb(const QColor& c)
{
    return static_cast<uint32_t>(c.red()) + 256u * static_cast<uint32_t>(c.green()) +
           65536u * static_cast<uint32_t>(c.blue());
}

} // namespace

void FrmGraf::CollegaEventi()
{
    for (int i = 1; i <= 10; ++i) {
        connect(CkDraw[static_cast<size_t>(i)], &QCheckBox::toggled, this, [this] { AggiornaCurve(); });
        connect(PicColor[static_cast<size_t>(i)], &QToolButton::clicked, this, [this, i] { PicColor_Click(i); });
    }
    for (int i = 1; i <= 4; ++i)
        connect(CkT[static_cast<size_t>(i)], &QCheckBox::toggled, this, [this] { AggiornaCurve(); });
    connect(CkAllinea, &QCheckBox::toggled, this, [this](bool on) { Grafico->SetScorrimento(on); });
    connect(CkInverted, &QCheckBox::toggled, this, [this] { SetNormalView(); });
    connect(CmbUmDelta, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (i >= 0)
            Grafico->SetDeltaMode(static_cast<int16_t>(i));
    });
    connect(CmbYDxUmGraph, &QComboBox::currentIndexChanged, this, [this] { CmbYDxUmGraph_Click(); });
    connect(CmdClear, &QPushButton::clicked, this, [this] { CmdClear_Click(); });
    connect(CmdRefresh, &QPushButton::clicked, this, [this] { Grafico->RefreshView(); });
    connect(CmdZall, &QPushButton::clicked, this, [this] { CmdZall_Click(); });
    connect(CmdZallVert, &QPushButton::clicked, this, [this] { Grafico->ZoomAllVert(); });
    connect(CmdZallHor, &QPushButton::clicked, this, [this] { CmdZallHor_Click(); });
    connect(cmdZoomIn, &QPushButton::clicked, this, [this] { Grafico->ZoomPiu(); });
    connect(cmdZoomOut, &QPushButton::clicked, this, [this] { Grafico->ZoomMeno(); });
    connect(CmdSx, &QPushButton::clicked, this, [this] { Grafico->Sposta(-1, 0); });
    connect(CmdDx, &QPushButton::clicked, this, [this] { Grafico->Sposta(1, 0); });
    connect(CmdSu, &QPushButton::clicked, this, [this] { Grafico->Sposta(0, 1); });
    connect(CmdGiu, &QPushButton::clicked, this, [this] { Grafico->Sposta(0, -1); });
    connect(CmdNormalView, &QPushButton::clicked, this, [this] { SetNormalView(); });
    connect(CmdVsView, &QPushButton::clicked, this, [this] { SetVSView(); });
    connect(CmdErrView, &QPushButton::clicked, this, [this] { SetErrView(); });
    connect(CmdStartGraf, &QPushButton::clicked, this, [this] { StartStopGrafico(); });
    connect(CmdEsc, &QPushButton::clicked, this, [this] { EsciGrafico(); });
    // The moves go to the device: with none they say so and move nothing.
    connect(CmdMoveGraf, &QPushButton::clicked, this, frmMain::SoloConDispositivo([this] { CmdMoveGraf_Click(); }));
    for (int i = 0; i < 3; ++i)
        connect(CmdPassi[static_cast<size_t>(i)], &QPushButton::clicked, this,
                frmMain::SoloConDispositivo([this, i] { CmdPassi_Click(i); }));
    for (QPushButton* b : CmdTest)
        connect(b, &QPushButton::clicked, this, [this] {
            if (MostraTestCiclico)
                MostraTestCiclico();
        });
    connect(TimerGraf, &QTimer::timeout, this, [this] { TimerGraf_Timer(); });
    connect(TimerHARTGraf, &QTimer::timeout, this, [this] { TimerHARTGraf_Timer(); });
    connect(TmrEndResize, &QTimer::timeout, this, [this] {
        TmrEndResize->stop();
        Grafico->RefreshView();
    });
    // The picture changes its size not only with the window: hiding or
    // showing a control beside it (the history controls at Start) moves the
    // layout too. Every change is handled as a resize of the window.
    connect(PicCrv, &ChartPicture::Resized, this, [this] { RidimensionaGrafico(); });
    connect(PicCrv, &ChartPicture::KeyDown, this, [this](int code, int) { Grafico->KeyMng(code); });
    for (QWidget* w : findChildren<QWidget*>())
        if (w != PicCrv)
            w->installEventFilter(this);
}

void FrmGraf::SistemaParametriTipoApplicazione()
{
    // The curves, their units and the right-axis names are the system
    // type's: another type in use (another actuator) sets them up again.
    if ((m_CurveImpostate && m_TipoCurve == General::TipoAppli) || General::TipoAppli == 0)
        return;
    m_CurveImpostate = true;
    m_TipoCurve = General::TipoAppli;
    InizializzaCurve();
    QComboBox* sistema = frmMain::instance()->CmbSistemaMisura;
    if (sistema && sistema->count() > 0 && sistema->currentIndex() < 0) {
        const bool prima = General::AggiornamentoInCorso;
        General::AggiornamentoInCorso = true;
        sistema->setCurrentIndex(0);
        General::AggiornamentoInCorso = prima;
        SetMeasSystem(0);
    }
    Grafico->ZoomAll(LarghezzaTempo(30));
}

void FrmGraf::InizializzaCurve()
{
    clsGraph& g = *Grafico;
    const bool pneumatico = General::TipoAppli == 1;
    g.SetEventStrings({});
    g.SetPicture(PicCrv);

    g.SetNumCurve(11, 0);
    g.SetNumCurve(11, 1);
    g.SetScorrimento(true);
    g.SetDateTimeLabel(LbDateTime);
    g.SetCoordPicture(PicAsseX, picAsseY1, 3);
    for (int i = 0; i < 4; ++i)
        g.SetLabelStatus(txtTrip[static_cast<size_t>(i)], i);
    g.SetToolTipX(txtToolTipX);
    g.SetToolTipY(txtToolTipY);
    g.SetToolTipS(txtToolTipSpeed);
    g.SetDxCoordPicture(picAsseY2, 3);

    {
        const QSignalBlocker block(CmbYDxUmGraph);
        CmbYDxUmGraph->clear();
    }
    g.SetDxMUCombo(CmbYDxUmGraph);
    g.SetDxMUName(0, QStringLiteral("Press"));
    g.SetDxMUName(1, QStringLiteral("Delta Press"));
    g.SetDxMUName(2, QStringLiteral("Error"));
    // On a hydraulic actuator the fourth entry keeps its name, but its axis
    // reads the proportional valve's currents, which curves 6 and 7 draw there.
    g.SetDxMUName(3, QStringLiteral("Step Motor"));

    m_SistemaMisuraCorrente = -1;
    ImpostaAsseDestro(frmMain::instance()->CmbSistemaMisura->currentIndex());
    {
        const QSignalBlocker block(CmbYDxUmGraph);
        CmbYDxUmGraph->setCurrentIndex(-1);
    }
    CmbYDxUmGraph->setCurrentIndex(0);

    for (int n = 1; n <= 2; ++n) {
        g.SetXMUScale(n, 10);
        g.SetXMUForm(n, QStringLiteral("0.00"), QStringLiteral("%"));
    }

    struct Curva {
        const char* nome;
        int tipo, i1, i2, offset;
        double scala;
    };
    const Curva tabella[13] = {
        {"", 0, 0, 0, 0, 0},
        {"ActPosition", 0, 0, 0, 0, 1},
        {"ReqPosition", 0, 0, 0, 0, 1},
        {"PA", 0, 0, 0, 0, 1},
        {"PB", 0, 0, 0, 0, 1},
        {"PI", 0, 0, 0, 0, 1},
        {pneumatico ? "Step Motor" : "EV current", 0, 0, 0, pneumatico ? 5000 : 0, pneumatico ? 1 : kScalaCorrenteValvolaGrafico},
        {pneumatico ? "Encoder" : "EV current", 0, 0, 0, pneumatico ? 5000 : 0, pneumatico ? 1 : kScalaCorrenteValvolaGrafico},
        {"Delta P", 1, 3, 4, 0, 1},
        {"", 3, 0, 0, 0, 1},
        {"", 4, 0, 0, 0, 1},
        {"Error %", 1, 1, 2, 10000, 0.5},
        {"GE", 0, 0, 0, 0, 1},
    };
    for (int n = 1; n <= 12; ++n) {
        const Curva& c = tabella[n];
        const int box = n <= 8 ? n : (n == 11 ? 9 : 10);
        g.SetCurveName(n, QString::fromLatin1(c.nome), 0);
        g.SetCurveType(n, c.tipo, static_cast<int16_t>(c.i1), static_cast<int16_t>(c.i2), 0);
        if (n != 3 && n != 4 && n != 5 && n != 8) {
            g.SetCurveOffset(n, static_cast<int16_t>(c.offset), 0);
            g.SetCurveScale(n, c.scala, 0);
        }
        if (n == 8)
            g.SetCurveScale(n, 1, 0);
        if (n == 9 || n == 10) {
            g.SetCurveEnabled(n, true, 0);
            g.SetCurveEnabled(n, true, 1);
        } else {
            g.SetCurveColor(n, Rgb(Colore(box)), 0);
            g.SetCurveEnabled(n, CkDraw[static_cast<size_t>(box)]->isChecked(), 0);
        }
    }
    for (int n = 8; n <= 11; ++n) {
        const Curva& c = tabella[n];
        g.SetCurveType(n, c.tipo, static_cast<int16_t>(c.i1), static_cast<int16_t>(c.i2), 1);
    }
    g.SetToolTip(txtToolTip);

    g.SetMUName(0, QStringLiteral("Position (%)"));
    g.SetMUScale(0, 0.01);
    g.SetMUOffset(0, 0);
    g.SetMUForm(0, QStringLiteral("0.00"), QStringLiteral("%"));
    g.SetMUName(1, QStringLiteral("Pressure (bar)"));
    g.SetMUOffset(1, 0);
    g.SetMUScale(1, pneumatico ? 0.001 : 0.04);
    g.SetMUForm(1, QStringLiteral("0.00"), QString());
    if (pneumatico) {
        g.SetMUName(2, QStringLiteral("Motor Steps"));
        g.SetMUOffset(2, -5000);
        LbDoSteps->setText(QStringLiteral("Do Steps"));
        CmdPassi[2]->hide();
    } else {
        g.SetMUName(2, QStringLiteral("Prop Valve (mA)"));
        g.SetMUOffset(2, 0);
        LbDoSteps->setText(QStringLiteral("Move Valve"));
        CmdPassi[2]->show();
    }
    g.SetMUScale(2, 1);
    g.SetMUForm(2, QStringLiteral("0"), QString());
    g.SetMUName(5, QStringLiteral("Position (%)"));
    g.SetMUScale(5, -0.01);
    g.SetMUOffset(5, 100);
    g.SetMUForm(5, QStringLiteral("0.00"), QStringLiteral("%"));
    // The error view draws the positions at half scale above 25 %; this unit
    // reads them back as the position in %, so that its axis is labelled.
    g.SetMUName(8, QStringLiteral("Position (%)"));
    g.SetMUScale(8, 0.02);
    g.SetMUOffset(8, -50);
    g.SetMUForm(8, QStringLiteral("0.00"), QStringLiteral("%"));

    g.EnableInterface(true);
    ImpostaAsseDestro(m_SistemaMisuraCorrente);
}

void FrmGraf::AggiornaCurve()
{
    clsGraph& g = *Grafico;
    for (int set = 0; set <= 1; ++set) {
        for (int n = 1; n <= 8; ++n) {
            g.SetCurveColor(n, Rgb(Colore(n)), set);
            g.SetCurveEnabled(n, CkDraw[static_cast<size_t>(n)]->isChecked(), set);
        }
        g.SetCurveColor(11, Rgb(Colore(9)), set);
        g.SetCurveEnabled(11, CkDraw[9]->isChecked(), set);
        g.SetCurveColor(12, Rgb(Colore(10)), set);
        g.SetCurveEnabled(12, CkDraw[10]->isChecked(), set);
        const QColor c = Colore(8);
        const QColor chiaro(std::min(255, c.red() + 100), std::min(255, c.green() + 100),
                            std::min(255, c.blue() + 100));
        g.CurveSet(set).SetCurveAdvancedColor(8, Rgb(c), Rgb(chiaro));
    }
    SegnalaConfigurazioneTrips();
    g.RefreshView();
}

void FrmGraf::SegnalaConfigurazioneTrips()
{
    uint16_t mask = 0;
    for (int i = 1; i <= 4; ++i)
        if (CkT[static_cast<size_t>(i)]->isChecked())
            mask = static_cast<uint16_t>(mask | (1u << (i - 1)) | (1u << (i + 3)));
    Grafico->SetCurveVisibleMask(mask, 0);
}

void FrmGraf::AbilitaStart()
{
    // A diagnostic test that holds the window keeps its Start off: the
    // recording belongs to the test until it ends.
    CmdStartGraf->setEnabled(m_InterfacciaAbilitata && !(TestInCorso && TestInCorso()));
}

void FrmGraf::SistemaStatoControlli()
{
    frmMain* m = frmMain::instance();
    // Moving the valve is a change like any other: level 0 only watches,
    // whatever the service state.
    const bool login = frmMain::PasswordLevel() > 0;
    const bool manuale = m->InManuale() && login;
    if (!manuale && FermaTestCiclico)
        FermaTestCiclico();
    const bool ciclico = TestCiclicoInCorso && TestCiclicoInCorso();
    // A diagnostic test that holds the window keeps its Start off.
    CmdStartGraf->setEnabled(!(TestInCorso && TestInCorso()));
    CmdMoveGraf->setEnabled(manuale && !ciclico);
    CmdTest[0]->setVisible(!ciclico);
    CmdTest[1]->setVisible(ciclico);
    CmdTest[0]->setEnabled(manuale);
    TimerGraf->start();
    FrmDoStep->setVisible(m->Stato == 256);
    FrmDoStep->setEnabled(login);
    const bool pneumatico = General::TipoAppli == 1;
    CkDraw[6]->setText(pneumatico ? QStringLiteral("St. Motor") : QStringLiteral("mA PV1"));
    CkDraw[7]->setText(pneumatico ? QStringLiteral("Encoder") : QStringLiteral("mA PV2"));
    // The units under the two readouts follow: motor steps and encoder
    // counts, or the proportional valve's two currents.
    if (auto* um = FrGrCfg->findChild<QLabel*>(QStringLiteral("LbUm(6)")))
        um->setText(pneumatico ? QStringLiteral("st") : QStringLiteral("mA"));
    if (auto* um = FrGrCfg->findChild<QLabel*>(QStringLiteral("LbUm(7)")))
        um->setText(pneumatico ? QString() : QStringLiteral("mA"));
}

void FrmGraf::PicColor_Click(int i)
{
    const QColor c = QColorDialog::getColor(Colore(i), this, QStringLiteral("Curve Color"));
    if (!c.isValid())
        return; // a cancelled dialog leaves the colour as it was
    SetColore(i, c);
    AggiornaCurve();
    Grafico->RefreshView();
}

void FrmGraf::CmdClear_Click()
{
    General::UltimoPuntoGrafHart = 0;
    Grafico->Clear();
    Grafico->RefreshView();
    Grafico->SetStartTime(0);
}
