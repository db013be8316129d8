#include "common/DispositivoPerso.h"
#include "advanced/FrmAdvanced.h"
#include "common/Didascalie.h"
#include "link/SystemType.h"
#include "advanced/FrmCaliPress.h"
#include "common/Conversions.h"
#include "common/General.h"
#include "common/ValoriVivi.h"
#include "device/Options.h"
#include "link/Cancello.h"
#include "mainwindow/frmMain.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEvent>

namespace {

constexpr int kAttivitaAdvanced = 9;

QList<int> Sequenza(int from, int to)
{
    QList<int> l;
    for (int v = from; v <= to; ++v)
        l << v;
    return l;
}

// The device is idle: parameters OK and nothing else (not calibrated, no
// calibration or search running).
bool Inattivo()
{
    return frmMain::instance()->Stato == 256;
}

// Says in the window why its settings and calibrations are greyed (no
// device, a silent one, its service state), as the main window's locking
// says it; nothing while they may be changed.
void DiciPercheBloccato(FrmAdvanced* a)
{
    // With no device the way to one; otherwise the main window's warning,
    // as the gate took it.
    a->LbBloccato->setText(Cancello::instance().Motivo(Cancello::Vincolo::FuoriServizio));
}

// A box that no double click edits on this link and in this mode looks like
// a value shown, not like a box to type in: the window's grey instead of an
// entry box's white, its text as dark as that of the boxes beside it.
void MostraCaselleSenzaEditore(FrmAdvanced* a)
{
    const QPalette app = QApplication::palette();
    for (QLineEdit* b : a->findChildren<QLineEdit*>()) {
        if (!b->isReadOnly() || b == a->TPassword)
            continue;
        const bool editore = a->EditorePer(b).has_value();
        QPalette p = b->palette();
        for (const auto g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
            p.setColor(g, QPalette::Base, app.color(editore ? g : QPalette::Disabled, editore ? QPalette::Base
                                                                                             : QPalette::Window));
        b->setPalette(p);
    }
}

} // namespace

void FrmAdvanced::Apri()
{
    setWindowTitle(DidascaliaAvanzata());
    MostraCaselleSenzaEditore(this);
    DiciPercheBloccato(this);
    bAdvancedRefreshCompleto = true;
    // Over HART nothing is read by a timer: the enabling of the shown tab is
    // applied at once, so that it matches the boxes from the first look.
    if (General::MCom != 0)
        AggiornaTab(SSTab1->currentIndex());
}

bool FrmAdvanced::event(QEvent* e)
{
    if (e->type() == QEvent::WindowActivate)
        Form_Activate();
    else if (e->type() == QEvent::WindowDeactivate)
        Form_Deactivate();
    return QWidget::event(e);
}

void FrmAdvanced::closeEvent(QCloseEvent* e)
{
    // The window lives for the run: closing only hides it.
    e->ignore();
    CmdChiudi_Click();
}

void FrmAdvanced::ApplicaVisibilita()
{
    CmdDebugSD->setVisible(General::ModoDebug);
    FrameIntegrale->setVisible(General::ModoDebug);
    FrameWD->setVisible(General::ModoDebug);
}

void FrmAdvanced::Form_Activate()
{
    if (General::MCom == 0) {
        frmMain::instance()->IniziaOperazione(kAttivitaAdvanced, this, [this](int) { return RefreshPerso(); });
        TmrAdvancedRefresh->start(250);
    } else {
        // The P. VALVE tab's manual moves speak the high-speed link only.
        FrmCtrlManPV->setVisible(false);
    }
    const bool filtro = Options::FiltroIngressoDisponibile();
    MostraCasella(TNCampFilter, filtro);
}

void FrmAdvanced::Form_Deactivate()
{
    if (General::MCom != 0)
        return;
    TmrAdvancedRefresh->stop();
    frmMain::instance()->FineOperazione(kAttivitaAdvanced);
}

QString FrmAdvanced::RefreshPerso()
{
    // As when the window goes to the back; it refreshes again when it
    // comes to the front.
    TmrAdvancedRefresh->stop();
    return QStringLiteral("The refresh of the Advanced window stopped: ") + DispositivoPerso::Motivo()
           + QStringLiteral(".\nIt starts again when "
                          "the window is brought to the front with a device on the port.");
}

void FrmAdvanced::SSTab1_Click(int previousTab)
{
    const int tab = SSTab1->currentIndex();
    if (tab == previousTab)
        return;
    if (General::MCom == 0)
        bAdvancedRefreshCompleto = true;
    else
        AggiornaTab(tab);
}

void FrmAdvanced::TmrAdvancedRefresh_Timer()
{
    if (General::MCom != 0)
        return;
    // A silent device is only asked, quietly, whether it is back: the main
    // window's slow refresh, which asks it otherwise, waits while this
    // window refreshes.
    frmMain* m = frmMain::instance();
    if (m->DispositivoMuto()) {
        m->SondaSilenzio();
        return;
    }
    AggiornaTab(SSTab1->currentIndex());
}

void FrmAdvanced::CmdRefresh2_Click()
{
    if (General::MCom == 0)
        bAdvancedRefreshCompleto = true;
    else
        RefreshHart();
}

void FrmAdvanced::CmdChiudi_Click()
{
    hide();
    Form_Deactivate();
}

QList<int> FrmAdvanced::ListaLetture(int tab, bool full) const
{
    QList<int> statica, viva;
    switch (tab) {
    case 0:
        statica = {70, 58, 253, 62, 63, 192, 193};
        viva = {216, 217, 503};
        break;
    case 1:
        statica = {52, 59, 60, 61, 67, 158, 144, 148, 146, 161, 162, 163, 226, 227, 505, 511, 512, 2102, 2103};
        viva = {207, 208};
        break;
    case 2:
        statica = {101, 59, 60, 61, 67, 509, 510, 261};
        viva = {207, 208, 507, 508};
        break;
    case 3:
        statica = {260};
        viva = {218, 219, 224, 604, 605, 606};
        break;
    case 4:
        statica = {64, 65, 182, 183, 184, 185};
        viva = {506, 203, 520, 521};
        break;
    case 5:
        statica = Sequenza(164, 181) << 263;
        viva = {500, 501, 502};
        break;
    case 6:
        statica = {145, 147, 55, 52, 51, 90, 262, 264, 265, 266};
        viva = {159, 504, 609, 610, 611, 614, 615, 616};
        // The frame is shown exactly in developer mode.
        if (!FrameIntegrale->isHidden())
            viva << Sequenza(620, 632);
        break;
    case 7:
        statica = {262, 264, 265, 266};
        break;
    case 8:
        for (int c = 0; c < 4; ++c)
            for (int base = 300; base <= 370; base += 10)
                statica << base + c;
        viva = {298, 299};
        break;
    default:
        break;
    }
    QList<int> l = full ? statica : QList<int>{};
    l << viva << QList<int>{700, 701, 705};
    return l;
}

void FrmAdvanced::AggiornaTab(int tab)
{
    if (General::MCom != 0) {
        ApplicaAbilitazioneTab(0);
        bAdvancedRefreshCompleto = false;
        return;
    }
    frmMain* m = frmMain::instance();
    // Static and live lists, then the enabling rules, then the three
    // status records (the last three of the list).
    const QList<int> letture = ListaLetture(tab, bAdvancedRefreshCompleto);
    const qsizetype records = letture.size() - 3;
    for (qsizetype k = 0; k < records; ++k)
        m->SendChar(HexWord(letture[k]) + QStringLiteral("0"));
    if (tab == 0)
        ValoriVivi::Vivo(TPosPerc2)->setText(TPosPerc->text());
    ApplicaAbilitazioneTab(tab);
    for (qsizetype k = records; k < letture.size(); ++k)
        m->SendChar(HexWord(letture[k]) + QStringLiteral("0"));
    bAdvancedRefreshCompleto = false;
}

void FrmAdvanced::ApplicaAbilitazioneTab(int tab)
{
    const bool idle = Inattivo();
    const bool hs = General::MCom == 0;
    switch (tab) {
    case 0: {
        // The probe rescales the position the valve is driven by: its type,
        // constant and first parameter change on an idle valve only.
        const bool sonda = Cancello::instance().Permette(Cancello::Vincolo::FuoriServizio);
        const bool lvdt = CmbProbeType->currentIndex() == 0;
        CmbProbeType->setEnabled(idle && sonda);
        TProbeConst->setEnabled(sonda);
        TDSPSParam[0]->setEnabled(lvdt && sonda);
        LDSPSParam0->setEnabled(lvdt);
        if (hs) {
            TFBLvdt->setEnabled(lvdt);
            LbProbeFB->setEnabled(lvdt);
        }
        break;
    }
    case 1:
        if (!hs)
            break;
        for (QWidget* w : std::initializer_list<QWidget*>{CmdPassi[0], CmdPassi[1], TPassi, LbDoSteps,
                                                          CmdResetEncoder})
            w->setEnabled(idle);
        CmdAllinea->setEnabled(idle || General::ModoDebug);
        break;
    case 2:
        if (!hs)
            break;
        CmdMovePValve->setEnabled(idle);
        TMoveValve->setEnabled(idle);
        CmbPropValveType->setEnabled(idle);
        break;
    case 3:
        if (!hs)
            break;
        for (QCheckBox* b : ForceEVSt)
            b->setEnabled(idle);
        break;
    default:
        break;
    }
}

std::vector<QWidget*> FrmAdvanced::ControlliFuoriServizio() const
{
    // Step0N and Step0P are values the calibration finds, never edited:
    // greyed with their block while it is locked, shown as values (not as
    // boxes to type in) while it is not.
    std::vector<QWidget*> l{TActLImInf, TActLimSup, TStep0, TStep0N, TStep0P, TPosIndex, TSpoolRangeCali, T0Geom, TMinSpola,
                            TMaxSpola, TStepIniziale, TStepRegime, TRampa, TConv4mA, TConv20mA, TSftCutoffFactor,
                            CmdDataCalib, CkFullSpeed[0], CkFullSpeed[1], CkCutoffMode[0], CkCutoffMode[1],
                            CkCutoffMode[2], CmbProbeType, TProbeConst, TDSPSParam[0],
                            // The General tab: erasing the calibration and the
                            // defaults, and the settings that change how the
                            // valve starts and trips.
                            CmdEraseCalib, CmdResetDefault, CmbOnMode, TPartNumber, TTripDelay};
    for (QLineEdit* b : TCaliPress)
        l.push_back(b);
    return l;
}

std::vector<QWidget*> FrmAdvanced::ControlliStatoNoto() const
{
    return {CmdSetDefault, CmdWriteSD};
}

void FrmAdvanced::AbilitazioneControlli()
{
    // A device that has not told its type and state yet may be in service:
    // nothing is calibrated meanwhile, and the probe is not changed.
    const bool on = Cancello::instance().Permette(Cancello::Vincolo::FuoriServizio);
    for (QWidget* w : ControlliFuoriServizio())
        w->setEnabled(on);
    const bool noto = Cancello::instance().Permette(Cancello::Vincolo::Scrittura);
    for (QWidget* w : ControlliStatoNoto())
        w->setEnabled(noto);
    // The probe's own rules (an idle device, an LVDT probe) come on top.
    CmbProbeType->setEnabled(on && Inattivo());
    TDSPSParam[0]->setEnabled(on && CmbProbeType->currentIndex() == 0);
    DiciPercheStart(on);
    DiciPercheBloccato(this);
}

void FrmAdvanced::DiciPercheStart(bool sbloccato)
{
    // The generator moves the valve from its zero-spool origin: it starts
    // only once the device reports it found ("0-Sp. OK", on hydraulic
    // systems its own caption).
    frmMain* m = frmMain::instance();
    const bool origine = m->OrigineOK();
    CmdStartStop->setEnabled(sbloccato && origine);
    QString perche;
    if (!sbloccato)
        perche = QStringLiteral("Start greyed: see the line below.");
    else if (!origine)
        perche = QStringLiteral("Start greyed until the device reports \"%1\".")
                     .arg(m->ChkStato[4] ? m->ChkStato[4]->text() : QStringLiteral("0-Sp. OK"));
    LbPercheStart->setText(perche);
}

void FrmAdvanced::ClearFormData()
{
    const bool filling = General::AggiornamentoInCorso;
    General::AggiornamentoInCorso = true;
    CmbProbeType->setCurrentIndex(-1);
    CmbProbeType->setPlaceholderText(QStringLiteral("Not Def."));
    CmbCamMode->setCurrentIndex(-1);
    CmbOnMode->setCurrentIndex(-1);
    CmbCalibType->setCurrentIndex(-1);
    for (QLineEdit* b : std::initializer_list<QLineEdit*>{
             TProbeConst, TDSPSParam[0], TActLImInf, TActLimSup, TUsrGain, TUsrOffset, TStep0, TStep0N,
             TStep0P, TPosIndex, TSpoolRangeCali, T0Geom, TMinSpola, TMaxSpola, TStepIniziale, TStepRegime,
             TRampa, TPVM1min, TPVM1max, TPVM2min, TPVM2max, TConv4mA, TConv20mA, TConv4mAOut[0],
             TConv4mAOut[1], TConv20mAOut[0], TConv20mAOut[1], TPartNumber, TPassword, TTripDelay,
             TSftCutoffFactor})
        b->clear();
    for (QLineEdit* b : TCaliPress)
        b->clear();
    LbSensPosVal->clear();
    General::AggiornamentoInCorso = filling;
}

bool FrmAdvanced::HartLegge(const QList<int>& commands)
{
    frmMain* m = frmMain::instance();
    for (int c : commands)
        if (!m->HARTRunRequest(c, 0))
            return false;
    return true;
}

void FrmAdvanced::RefreshHart()
{
    frmMain* m = frmMain::instance();
    m->IniziaOperazione(kAttivitaAdvanced, this, [this](int) { return RefreshPerso(); });
    [&] {
        if (!HartLegge({132, 188, 198, 236, 238, 187, 150, 168, 249, 221}))
            return;
        for (int p = 1; p <= 3; ++p)
            if (!m->HARTRunRequest(135, p))
                return;
        if (!HartLegge({204, 33}))
            return;
        FrmCaliPress::instance()->GetValPress();
        if (!m->HARTRunRequest(33, 2))
            return;
        if (General::TipoAppli == 2)
            HartLegge({154, 151});
        else
            HartLegge({232, 213, 219, 151});
    }();
    m->FineOperazione(kAttivitaAdvanced);
}
