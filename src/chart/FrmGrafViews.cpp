// The trend window's views: time, valve signature and error; the scales
// that each view and each actuator type give to the position and pressure
// curves, the right-axis units of the unit system, the measure-mode list,
// the enabling of the controls and the redraw after a resize.
#include "chart/FrmGraf.h"
#include "chart/clsGraph.h"
#include "platform/ChartPicture.h"
#include "common/General.h"
#include "mainwindow/frmMain.h"

namespace {

// Selects entry i of a unit list so that its selection handlers run even
// when the entry was already selected.
void Seleziona(QComboBox* box, int i)
{
    {
        const QSignalBlocker block(box);
        box->setCurrentIndex(-1);
    }
    box->setCurrentIndex(i);
}

// What one raw pressure unit is drawn as on the pressure axis and on the
// delta-pressure axis (around 5000), in bar and in PSI: a pneumatic
// actuator's raw unit is bar x 100, a hydraulic one's bar x 10.
constexpr double kPsiPerBar = 14.503774389728312;
constexpr FrmGraf::ScalePressione kScalePneumatiche{10, 5, kPsiPerBar * 10 / 15, kPsiPerBar * 5 / 15};
constexpr FrmGraf::ScalePressione kScaleIdrauliche{2.5, 1.25, kPsiPerBar / 6, kPsiPerBar / 12};

constexpr double kVistaXMin = -3000;
constexpr double kVistaXMax = 13000;
constexpr double kVistaYTop = 10500;
constexpr double kVistaYBottom = -500;

} // namespace

void FrmGraf::SetNormalView()
{
    if (TestInCorso && TestInCorso() && TipoTestAttivoCorrente)
        m_GrafTestType = TipoTestAttivoCorrente();
    CkInverted->setVisible(true);
    CkDraw[1]->setChecked(true);
    CkDraw[2]->setChecked(true);
    for (int i = 3; i <= 7; ++i)
        CkDraw[static_cast<size_t>(i)]->setChecked(false);
    CkDraw[8]->setChecked(m_GrafTestType == 2);
    update();
    m_VistaCorrente = 0;
    ImpostaScalaPosizione();
    Grafico->SetXMUNameExt(0, QStringLiteral("Time (s)"));
    Grafico->SetBaseCurve(0);
    Grafico->SetXScale(0);
    Grafico->ZoomAll(LarghezzaTempo(30));
    AggiornavisualizzazioneLimiti();
    AggiornaCurve();
}

void FrmGraf::SetVSView()
{
    if (m_VistaCorrente == 0)
        m_VistaCorrente = 1;
    ImpostaScalaPosizione();
    CkInverted->setVisible(false);
    Seleziona(CmbYDxUmGraph, 1);
    update();
    Grafico->SetBaseCurve(1);
    Grafico->SetXScale(1);
    // The X axis is the actual position here, not the time.
    Grafico->SetXMUNameExt(1, QStringLiteral("Actual Position"));
    for (int i = 1; i <= 7; ++i)
        CkDraw[static_cast<size_t>(i)]->setChecked(false);
    CkDraw[8]->setChecked(true);
    AggiornaCurve();
    double x0 = kVistaXMin, y0 = kVistaYTop, x1 = kVistaXMax, y1 = kVistaYBottom;
    Grafico->ZoomFinestra(x0, y0, x1, y1, true);
    AggiornavisualizzazioneLimiti();
    Grafico->RefreshView();
}

void FrmGraf::SetErrView()
{
    update();
    m_VistaCorrente = 2;
    Grafico->SetBaseCurve(2);
    Grafico->SetXScale(1);
    for (int i = 1; i <= 8; ++i)
        CkDraw[static_cast<size_t>(i)]->setChecked(false);
    CkDraw[9]->setChecked(true);
    AggiornaCurve();
    Grafico->SetXMUNameExt(0, QStringLiteral("Request Position"));
    Seleziona(CmbYDxUmGraph, 2);
    ImpostaScalaPosizione();
    double x0 = kVistaXMin, y0 = kVistaYTop, x1 = kVistaXMax, y1 = kVistaYBottom;
    Grafico->ZoomFinestra(x0, y0, x1, y1, false);
    AggiornavisualizzazioneLimiti();
    Grafico->RefreshView();
}

void FrmGraf::ImpostaScalaPosizione()
{
    double scala = 1;
    int offset = 0;
    int unita = -1;
    if (m_VistaCorrente == 0) {
        if (CkInverted->isChecked()) {
            scala = -1;
            offset = 10000;
            unita = 5;
        } else {
            unita = 0;
        }
    } else if (m_VistaCorrente == 2) {
        scala = 0.5;
        offset = 2500;
        unita = 8;
    }
    for (int set = 0; set <= 1; ++set) {
        for (int n = 1; n <= 2; ++n) {
            Grafico->SetCurveScale(n, scala, set);
            Grafico->SetCurveOffset(n, static_cast<int16_t>(offset), set);
        }
        // The error curve takes the positions at their view scale; in the
        // error view (half scale) it is drawn at full scale around 50 % so
        // that the error axis reads the real error, not half of it.
        if (m_VistaCorrente == 2) {
            Grafico->SetCurveScale(11, 1, set);
            Grafico->SetCurveOffset(11, 5000, set);
        } else {
            Grafico->SetCurveScale(11, 0.5, set);
            Grafico->SetCurveOffset(11, 10000, set);
        }
    }
    if (unita >= 0)
        Grafico->SetSxUm(unita);
}

void FrmGraf::ImpostaScalaPressione(int ms)
{
    if (General::TipoAppli == 1)
        ImpostaScalaPressione1(ms);
    else if (General::TipoAppli == 2)
        ImpostaScalaPressione2(ms);
}

void FrmGraf::ImpostaScalaPressione1(int ms)
{
    ImpostaScalaPressioneTipo(ms, kScalePneumatiche);
}

void FrmGraf::ImpostaScalaPressione2(int ms)
{
    ImpostaScalaPressioneTipo(ms, kScaleIdrauliche);
}

void FrmGraf::ImpostaScalaPressioneTipo(int ms, const ScalePressione& scale)
{
    const int voce = CmbYDxUmGraph->currentIndex();
    if (voce == 0 || voce == 1)
        m_ModoPressione = voce;
    double scala = 0;
    int offset = 0;
    if (ms == 0 || ms == 1) {
        const bool psi = ms == 1;
        if (m_ModoPressione == 0) {
            scala = psi ? scale.pressionePsi : scale.pressioneBar;
        } else {
            scala = psi ? scale.deltaPsi : scale.deltaBar;
            offset = 5000;
        }
    }
    // A compared graph's pressures read against the same axis as the
    // chart's own.
    for (int set = 0; set <= 1; ++set) {
        for (int n = 3; n <= 5; ++n) {
            Grafico->SetCurveScale(n, scala, set);
            Grafico->SetCurveOffset(n, static_cast<int16_t>(offset), set);
        }
        Grafico->SetCurveOffset(8, static_cast<int16_t>(offset), set);
        Grafico->SetCurveScale(8, 1, set);
    }
    Grafico->RefreshView();
}

void FrmGraf::ImpostaAsseDestro(int ms)
{
    if (General::TipoAppli != 1 && General::TipoAppli != 2)
        return;
    const bool pneumatico = General::TipoAppli == 1;
    clsGraph& g = *Grafico;
    auto unita = [&g](int n, const QString& nome, double scala, int offset, const QString& forma, const QString& um) {
        g.SetDxMUNameExt(n, nome);
        g.SetDxMUScale(n, scala);
        g.SetDxMUOffset(n, static_cast<int16_t>(offset));
        g.SetDxMUForm(n, forma, um);
    };
    // The pressure axes read back what ImpostaScalaPressione draws: a
    // pneumatic actuator's 10 bar (150 PSI) or a hydraulic one's 400 bar
    // (6000 PSI) over the plot's height, the differences from minus to plus
    // that much around its middle. The hydraulic numbers carry one decimal
    // less, as the window's pressure boxes do.
    const QString bar = QStringLiteral("bar"), psi = QStringLiteral("PSI");
    if (ms == 0 && pneumatico) {
        unita(0, QStringLiteral("  Pressure (bar)"), 0.001, 0, QStringLiteral("0.00"), bar);
        unita(1, QStringLiteral("  Delta Pressure (bar)"), 0.002, -10, QStringLiteral("0.00"), bar);
    } else if (ms == 1 && pneumatico) {
        unita(0, QStringLiteral("  Pressure (PSI)"), 0.015, 0, QStringLiteral("0.0"), psi);
        unita(1, QStringLiteral("  Delta Pressure (PSI)"), 0.03, -150, QStringLiteral("0.0"), psi);
    } else if (ms == 0) {
        unita(0, QStringLiteral("  Pressure (bar)"), 0.04, 0, QStringLiteral("0.0"), bar);
        unita(1, QStringLiteral("  Delta Pressure (bar)"), 0.08, -400, QStringLiteral("0.0"), bar);
    } else if (ms == 1) {
        unita(0, QStringLiteral("  Pressure (PSI)"), 0.6, 0, QStringLiteral("0"), psi);
        unita(1, QStringLiteral("  Delta Pressure (PSI)"), 1.2, -6000, QStringLiteral("0"), psi);
    }
    unita(2, QStringLiteral(" error % "), 0.02, -100, QStringLiteral("0.00"), QStringLiteral("%"));
    if (pneumatico)
        unita(3, QStringLiteral(" Step Motor "), 1, -5000, QStringLiteral("0"), QStringLiteral("st"));
    else // the two proportional-valve currents, their whole range over the plot
        unita(3, QStringLiteral(" Prop Valve (mA) "), kCorrenteValvolaMassima / 10000, 0, QStringLiteral("0"),
              QStringLiteral("mA"));
}

void FrmGraf::CmbYDxUmGraph_Click()
{
    ImpostaScalaPressione(m_SistemaMisuraCorrente);
    CmbUmDeltaReload();
}

void FrmGraf::SetMeasSystem(int system)
{
    if (system == m_SistemaMisuraCorrente)
        return;
    ImpostaAsseDestro(system);
    ImpostaScalaPressione(system);
    m_SistemaMisuraCorrente = system;
    // The pressure readouts show the main window's numbers, in the unit
    // system's unit; the unit under them says which.
    if (system == 0 || system == 1)
        for (int i : {3, 4, 5, 8})
            if (auto* um = FrGrCfg->findChild<QLabel*>(QStringLiteral("LbUm(%1)").arg(i)))
                um->setText(system == 1 ? QStringLiteral("PSI") : QStringLiteral("bar"));
}

void FrmGraf::SetFugitiveEmission()
{
    const int16_t a = General::FugitiveEmission;
    if (a == m_FugitiveEmissionCorrente)
        return;
    m_FugitiveEmissionCorrente = a;
    const int16_t n = a == 1 ? 12 : 11;
    Grafico->SetNumCurve(n, 0);
    Grafico->SetNumCurve(n, 1);
    // The gas-emission box and readout exist only with the function.
    const bool gas = a == 1;
    CkDraw[10]->setVisible(gas);
    PicColor[10]->setVisible(gas);
    LbGas->setVisible(gas);
    if (auto* um = FrGrCfg->findChild<QLabel*>(QStringLiteral("LbUm(10)")))
        um->setVisible(gas);
}

void FrmGraf::CmbUmDeltaReload()
{
    const int prima = CmbUmDelta->currentIndex();
    const QSignalBlocker block(CmbUmDelta);
    CmbUmDelta->clear();
    CmbUmDelta->addItem(QStringLiteral("Off"));
    CmbUmDelta->addItem(QStringLiteral("Position"));
    CmbUmDelta->addItem(CmbYDxUmGraph->currentText());
    if (m_GrafTestType == 3) {
        CmbUmDelta->addItem(QStringLiteral("Wave"));
        if (OndaRiferimento) {
            const auto [frequenza, ampiezza] = OndaRiferimento();
            Grafico->SetRefWave(frequenza, ampiezza);
        }
    }
    const int scelta = prima >= 0 && prima < CmbUmDelta->count() ? prima : 0;
    CmbUmDelta->setCurrentIndex(scelta);
    Grafico->SetDeltaMode(static_cast<int16_t>(scelta));
}

void FrmGraf::EnableInterface(bool bEnable)
{
    m_InterfacciaAbilitata = bEnable;
    AggiornaStatoInterfaccia();
}

void FrmGraf::EnableManualMove(bool bCmdMove, bool bTextPos)
{
    m_SpostamentoAbilitato = bCmdMove;
    m_PosizioneAbilitata = bTextPos;
    AggiornaStatoInterfaccia();
}

void FrmGraf::AggiornaStatoInterfaccia()
{
    if (!Visibile())
        return;
    CmdMoveGraf->setEnabled(m_SpostamentoAbilitato && m_InterfacciaAbilitata);
    TPosGraf->setEnabled(m_PosizioneAbilitata);
    // The other moves follow the same permission (a logout while the
    // window is open takes them all).
    CmdTest[0]->setEnabled(m_SpostamentoAbilitato);
    FrmDoStep->setEnabled(frmMain::PasswordLevel() > 0);
    AbilitaStart();
    CmdClear->setEnabled(m_InterfacciaAbilitata);
    MnuLoadSnapShot->setEnabled(m_InterfacciaAbilitata);
    MnuLoadHistory->setEnabled(m_InterfacciaAbilitata);
    const bool e = !m_bGrafRunning || m_InterfacciaAbilitata;
    for (QWidget* w : std::initializer_list<QWidget*>{CmdNormalView, CmdErrView, CmdVsView, CmdZall, CmdZallVert,
                                                      CmdZallHor, cmdZoomOut, cmdZoomIn, CmdRefresh, CmdSu, CmdGiu,
                                                      CmdDx, CmdSx, CkInverted, CkAllinea})
        w->setEnabled(e);
    for (int i = 1; i <= 9; ++i) {
        CkDraw[static_cast<size_t>(i)]->setEnabled(e);
        PicColor[static_cast<size_t>(i)]->setEnabled(e);
    }
    for (int i = 1; i <= 4; ++i)
        CkT[static_cast<size_t>(i)]->setEnabled(e);
    Grafico->EnableInterface(e);
}

void FrmGraf::AggiornavisualizzazioneLimiti()
{
    if (Grafico->NumPunti() <= 0 || m_bGrafRunning)
        CopiaParametriGrafico();
    AggiornaLineeLimiti();
}

float FrmGraf::GetGrafDeadBand(int nSet) const
{
    return static_cast<float>(BandaMortaGrafico.at(static_cast<size_t>(nSet)));
}

void FrmGraf::RidimensionaGrafico()
{
    // The layouts place the chart, its axes and the frames; what is left is
    // the axis captions now and the curves once the resizing has settled.
    TmrEndResize->stop();
    if (!Visibile())
        return;
    Grafico->RedrawCoordPicture();
    TmrEndResize->start();
}

double FrmGraf::LarghezzaTempo(double secondi) const
{
    const double scala = Grafico->ScaleTime();
    return scala > 0 ? secondi / scala : secondi * 1000.0;
}

void FrmGraf::CmdZall_Click()
{
    if (m_VistaCorrente == 0) {
        Grafico->ZoomAll(LarghezzaTempo(10));
        return;
    }
    double x0 = kVistaXMin, y0 = kVistaYTop, x1 = kVistaXMax, y1 = kVistaYBottom;
    Grafico->ZoomFinestra(x0, y0, x1, y1, false);
    Grafico->RefreshView();
}

void FrmGraf::CmdZallHor_Click()
{
    // In the time view the minimum is a time; in the other two X is a
    // position, and the minimum stays 40 % of the stroke.
    Grafico->ZoomAllHor(m_VistaCorrente == 0 ? LarghezzaTempo(4) : 4000);
}
