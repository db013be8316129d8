#include "common/DispositivoPerso.h"
#include "advanced/FrmAdvanced.h"
#include "advanced/ValoreSpunta.h"
#include "advanced/FrmAlertSetEv.h"
#include "advanced/FrmCaliPress.h"
#include "advanced/FrmDbgFE.h"
#include "advanced/FrmDbgSD.h"
#include "common/Conversions.h"
#include "common/FrmAlertAct.h"
#include "common/General.h"
#include "common/Messages.h"
#include "link/Cancello.h"
#include "mainwindow/FrmSendPar.h"
#include "mainwindow/frmMain.h"
#include "platform/Settings.h"

#include <cmath>
#include <utility>

namespace {

bool AltaVelocita()
{
    return General::MCom == 0;
}

void Scrivi(int var, int value)
{
    frmMain::instance()->SendChar(HexWord(var) + QStringLiteral("1") + HexWord(value));
}

// A command without value.
void Comando(int var)
{
    frmMain::instance()->SendChar(HexWord(var) + QStringLiteral("1"));
}

// A read that the device takes as a command: sent once, never repeated.
void LetturaComando(int var)
{
    frmMain::instance()->SendChar(HexWord(var) + QStringLiteral("0"), true);
}

// The number in a text typed by the user, when it is one.
std::optional<double> Numero(const QLineEdit* box)
{
    if (!IsNumericText(box->text()))
        return std::nullopt;
    return ValDouble(box->text());
}

} // namespace

void FrmAdvanced::CollegaComandi()
{
    connect(TmrAdvancedRefresh, &QTimer::timeout, this, &FrmAdvanced::TmrAdvancedRefresh_Timer);
    // The window follows the gate while it is open, with its reason line.
    connect(&Cancello::instance(), &Cancello::Cambiata, this, &FrmAdvanced::AbilitazioneControlli);
    // The tab bar reports the new tab only; the previous one is kept here.
    auto previous = std::make_shared<int>(SSTab1->currentIndex());
    connect(SSTab1, &QTabWidget::currentChanged, this, [this, previous](int tab) {
        const int before = *previous;
        *previous = tab;
        SSTab1_Click(before);
    });
    // Every command of the window that goes to the device passes the one
    // gate: with no device it says so and does nothing.
    const auto dispositivo = [this](QPushButton* b, auto comando) {
        connect(b, &QPushButton::clicked, this, frmMain::SoloConDispositivo(std::move(comando)));
    };
    dispositivo(CmdRefresh2, [this] { CmdRefresh2_Click(); });
    connect(CmdChiudi, &QPushButton::clicked, this, &FrmAdvanced::CmdChiudi_Click);

    for (int i = 0; i < 2; ++i) {
        dispositivo(CmdPassi[i], [this, i] { CmdPassi_Click(i); });
        dispositivo(CmdCalStart4[i], [this, i] { CalibraUscita(i, 1); });
        dispositivo(CmdCalStart20[i], [this, i] { CalibraUscita(i, 2); });
        dispositivo(CmdCalPiu[i], [this, i] { CalibraUscita(i, 3); });
        dispositivo(CmdCalMeno[i], [this, i] { CalibraUscita(i, 4); });
        dispositivo(CmdCalConferma[i], [this, i] { CalibraUscita(i, 5); });
        dispositivo(CmdCalAnnulla[i], [this, i] { CalibraUscita(i, 0); });
    }
    dispositivo(CmdResetEncoder, [this] { CmdResetEncoder_Click(); });
    dispositivo(CmdAllinea, [this] { CmdAllinea_Click(); });
    dispositivo(CmdMovePValve, [this] { CmdMovePValve_Click(); });
    connect(CmbProbeType, &QComboBox::currentIndexChanged, this, &FrmAdvanced::CmbProbeType_Click);
    connect(CmbPropValveType, &QComboBox::currentIndexChanged, this, &FrmAdvanced::CmbPropValveType_Click);
    connect(CmbCalibType, &QComboBox::currentIndexChanged, this, &FrmAdvanced::CmbCalibType_Click);
    connect(CkFeedBackEV, &QCheckBox::toggled, this, &FrmAdvanced::CkFeedBackEV_Click);
    // A box the user changes with no device goes back, with the word (its
    // write found no port to go to). Only the user's own click: the
    // program sets these boxes from a file or a snapshot with no device.
    connect(CkFeedBackEV, &QCheckBox::clicked, this, [this] { CambioSenzaDispositivo(CkFeedBackEV); });
    for (int i = 0; i < 3; ++i)
        connect(ForceEVSt[i], &QCheckBox::toggled, this, [this, i] { ForceEVSt_Click(i); });
    connect(CmbOnMode, &QComboBox::currentIndexChanged, this, &FrmAdvanced::CmbOnMode_Click);
    // Connected after the handlers: while a handler runs, the list's entry
    // still holds the choice before the change. The box's own index, not
    // the signal's, is kept: a handler may have put the box back.
    for (QComboBox* box : {CmbProbeType, CmbPropValveType, CmbCalibType, CmbOnMode}) {
        m_sceltaPrima[box] = box->currentIndex();
        connect(box, &QComboBox::currentIndexChanged, this, [this, box] { m_sceltaPrima[box] = box->currentIndex(); });
    }
    connect(CmbHARTMode, &QComboBox::currentIndexChanged, this, &FrmAdvanced::CmbHARTMode_Click);
    dispositivo(CmdSetDefault, [this] { CmdSetDefault_Click(); });
    dispositivo(CmdResetDefault, [this] { CmdResetDefault_Click(); });
    dispositivo(CmdEraseCalib, [this] { CmdEraseCalib_Click(); });
    dispositivo(CmdWriteSD, [this] { CmdWriteSD_Click(); });
    dispositivo(CmdWriteSnapShot, [this] { CmdWriteSnapShot_Click(); });
    dispositivo(CndResetWD, [this] { CndResetWD_Click(); });
    connect(CmdDebugSD, &QPushButton::clicked, this, &FrmAdvanced::CmdDebugSD_Click);
    connect(CmdDebugFE, &QPushButton::clicked, this, &FrmAdvanced::CmdDebugFE_Click);
    // The user's click only, like the wave's enable boxes.
    connect(CkNoise, &QCheckBox::clicked, this, &FrmAdvanced::CkNoise_Click);
    connect(CmdGenCmd, &QPushButton::clicked, this, &FrmAdvanced::CmdGenCmd_Click);
    // The pressure calibration window reads the device from the moment it
    // opens: with no device it says so instead of opening.
    dispositivo(CmdDataCalib, [this] { CmdDataCalib_Click(); });
    dispositivo(TestHartCmd38, [this] { TestHartCmd38_Click(); });
    for (int i = 0; i < 4; ++i)
        connect(CkCutoffMode[i], &QCheckBox::toggled, this, &FrmAdvanced::CkCutoffMode_Click);
    for (int i = 0; i < 2; ++i)
        connect(CkFullSpeed[i], &QCheckBox::toggled, this, &FrmAdvanced::CkFullSpeed_Click);

    for (int c = 0; c < 4; ++c) {
        // Only the user's tick is sent: the device's reply ticks the box
        // too (opening the tab reads it), and that must not go back.
        connect(WCkEn[c], &QCheckBox::clicked, this, [this, c] {
            if (!CambioSenzaDispositivo(WCkEn[c]))
                WCkEn_Click(c);
        });
        for (QLineEdit* b : {TFrequency[c], TNrCicli[c], TNrSteps[c], TStepDuration[c]})
            connect(b, &QLineEdit::textChanged, this, [this, c] { CalcolaDurata(c); });
        WImage[c]->installEventFilter(this);
    }
    dispositivo(CmdStartStop, [this] { CmdStartStop_Click(); });
    // Loading a wave file is sending it to the generator.
    dispositivo(CmdLoadCfg, [this] { CmdLoadCfg_Click(); });
    connect(CmdSaveCfg, &QPushButton::clicked, this, &FrmAdvanced::CmdSaveCfg_Click);

    // Every parameter box opens its editor with a double click.
    for (QLineEdit* b : findChildren<QLineEdit*>())
        if (b->isReadOnly())
            b->installEventFilter(this);
    TSPIFailCnt->installEventFilter(this);
}

bool FrmAdvanced::CambioSenzaDispositivo(QCheckBox* box)
{
    if (!frmMain::instance()->ModificaSenzaDispositivo())
        return false;
    const bool aggiornamento = std::exchange(General::AggiornamentoInCorso, true);
    const bool evento = std::exchange(DisabilitaEvento, true);
    box->setChecked(!box->isChecked());
    DisabilitaEvento = evento;
    General::AggiornamentoInCorso = aggiornamento;
    return true;
}

bool FrmAdvanced::CambioSenzaDispositivo(QComboBox* box)
{
    if (!frmMain::instance()->ModificaSenzaDispositivo())
        return false;
    const bool aggiornamento = std::exchange(General::AggiornamentoInCorso, true);
    box->setCurrentIndex(m_sceltaPrima[box]);
    General::AggiornamentoInCorso = aggiornamento;
    return true;
}

void FrmAdvanced::CmdPassi_Click(int index)
{
    if (!AltaVelocita())
        return;
    const auto v = Numero(TPassi);
    if (!v)
        return;
    double n = std::fabs(std::nearbyint(*v));
    n = std::min(n, 32700.0);
    Scrivi(220, index == 0 ? static_cast<int>(n) : -static_cast<int>(n));
}

void FrmAdvanced::CmdResetEncoder_Click()
{
    if (AltaVelocita())
        LetturaComando(221);
}

void FrmAdvanced::CmdAllinea_Click()
{
    if (AltaVelocita())
        LetturaComando(222);
}

void FrmAdvanced::CmdMovePValve_Click()
{
    if (!AltaVelocita())
        return;
    const auto v = Numero(TMoveValve);
    if (!v)
        return;
    const double n = std::clamp(std::nearbyint(*v), -10000.0, 10000.0);
    Scrivi(220, static_cast<int>(n));
}

// The HART probe write carries probe type, constant and calibration type
// together: when any of them is unknown the device's block is read first,
// and the user's choice put back over it.
static void ScriviSondaHart(QComboBox* changed, QComboBox* other, QLineEdit* constant)
{
    frmMain* m = frmMain::instance();
    if (!IsNumericText(constant->text()) || other->currentIndex() < 0) {
        const int choice = changed->currentIndex();
        m->HARTRunRequest(132, 0);
        const bool filling = General::AggiornamentoInCorso;
        General::AggiornamentoInCorso = true;
        changed->setCurrentIndex(choice);
        General::AggiornamentoInCorso = filling;
    }
    m->HARTRunRequest(131, 0);
}

bool FrmAdvanced::CambioFuoriServizio(QComboBox* box)
{
    if (Cancello::instance().Consente(Cancello::Vincolo::FuoriServizio))
        return false;
    const bool aggiornamento = std::exchange(General::AggiornamentoInCorso, true);
    box->setCurrentIndex(m_sceltaPrima[box]);
    General::AggiornamentoInCorso = aggiornamento;
    AbilitazioneControlli();
    return true;
}

void FrmAdvanced::CmbProbeType_Click()
{
    // A new probe type rescales the position feedback: not on a valve In
    // Service, nor on a device whose state is unknown.
    if (General::AggiornamentoInCorso || CambioSenzaDispositivo(CmbProbeType) || CambioFuoriServizio(CmbProbeType))
        return;
    if (AltaVelocita())
        Scrivi(70, CmbProbeType->currentIndex());
    else if (General::MCom == 1)
        ScriviSondaHart(CmbProbeType, CmbCalibType, TProbeConst);
}

void FrmAdvanced::CmbCalibType_Click()
{
    if (General::AggiornamentoInCorso || General::TipoAppli != 2 || CambioSenzaDispositivo(CmbCalibType))
        return;
    if (AltaVelocita())
        Scrivi(261, CmbCalibType->currentIndex());
    else if (General::MCom == 1)
        ScriviSondaHart(CmbCalibType, CmbProbeType, TProbeConst);
}

void FrmAdvanced::CmbPropValveType_Click()
{
    if (General::AggiornamentoInCorso || CambioSenzaDispositivo(CmbPropValveType))
        return;
    if (AltaVelocita()) {
        Scrivi(101, CmbPropValveType->currentIndex());
        bAdvancedRefreshCompleto = true;
    } else if (General::MCom == 1) {
        frmMain::instance()->HARTRunRequest(153, CmbPropValveType->currentIndex());
    }
}

void FrmAdvanced::CkFeedBackEV_Click()
{
    if (General::AggiornamentoInCorso)
        return;
    const int on = ValoreSpunta(CkFeedBackEV);
    if (AltaVelocita()) {
        Scrivi(260, on);
    } else if (General::MCom == 1) {
        frmMain* m = frmMain::instance();
        m->HARTRunRequest(249, 0);
        m->HARTRunRequest(189, on);
    }
}

void FrmAdvanced::ForceEVSt_Click(int index)
{
    if (DisabilitaEvento || !AltaVelocita())
        return;
    QCheckBox* box = ForceEVSt[static_cast<size_t>(index)];
    // Before the question: with no device nothing would be forced.
    if (CambioSenzaDispositivo(box))
        return;
    if (box->isChecked()) {
        if (!FrmAlertSetEv::Conferma()) {
            DisabilitaEvento = true;
            box->setChecked(false);
            DisabilitaEvento = false;
            Scrivi(604 + index, 0);
            return;
        }
        Scrivi(604 + index, 1);
    } else {
        Scrivi(604 + index, 0);
    }
}

void FrmAdvanced::CalibraUscita(int block, int code)
{
    if (!AltaVelocita() || block < 0 || block > 1)
        return;
    Scrivi(258 + block, code);
    const auto b = static_cast<size_t>(block);
    const std::array<QPushButton*, 4> steps{CmdCalMeno[b], CmdCalPiu[b], CmdCalConferma[b], CmdCalAnnulla[b]};
    switch (code) {
    case 1:
    case 2:
        for (QPushButton* p : steps)
            p->setVisible(true);
        (code == 1 ? CmdCalStart20[b] : CmdCalStart4[b])->setVisible(false);
        break;
    case 0:
    case 5:
        for (QPushButton* p : steps)
            p->setVisible(false);
        CmdCalStart4[b]->setVisible(true);
        CmdCalStart20[b]->setVisible(true);
        bAdvancedRefreshCompleto = true;
        break;
    default:
        break;
    }
}

void FrmAdvanced::CmbOnMode_Click()
{
    if (General::AggiornamentoInCorso || !AltaVelocita() || CambioSenzaDispositivo(CmbOnMode) ||
        CambioFuoriServizio(CmbOnMode))
        return;
    Scrivi(51, CmbOnMode->currentIndex());
}

void FrmAdvanced::CmbHARTMode_Click()
{
    // Filling the list moves its selection by itself: that is not a choice,
    // and must not overwrite the stored mode before the start-up reads it.
    if (General::AggiornamentoInCorso || CmbHARTMode->currentIndex() < 0)
        return;
    SaveSetting(QStringLiteral("HART"), QStringLiteral("SendReceiveMode"),
                QString::number(CmbHARTMode->currentIndex()));
}

void FrmAdvanced::CmdSetDefault_Click()
{
    if (!FrmAlertAct::confirm(QStringLiteral("save these parameters as default values ?")))
        return;
    if (AltaVelocita())
        LetturaComando(235);
    else
        frmMain::instance()->HARTRunRequest(155, 0);
}

// The closing notice of a reset or an erase follows the device's
// acknowledgement on the high-speed link: it is shown by the reply
// observer below, not when the request is queued.
namespace {
struct AvvisoInAttesa {
    int var = 0;        // variable whose acknowledgement shows the notice
    QString text;
    int type = 0;
};
AvvisoInAttesa g_avviso;

void AttendiConferma(int var, const QString& text, int type)
{
    g_avviso = {var, text, type};
}
} // namespace

void FrmAdvanced::AvvisoDopoConferma(int32_t numPar, const QString& frame)
{
    if (g_avviso.var == 0)
        return;
    bool ok = false;
    const int acked = numPar == 0 ? static_cast<int>(frame.mid(5, 4).toUInt(&ok, 16)) : numPar;
    if (acked != g_avviso.var)
        return;
    const AvvisoInAttesa a = g_avviso;
    g_avviso = {};
    MsgBoxMessage(a.text, a.type, General::TitoloApplicazione);
}

QString FrmAdvanced::AvvisoPerso()
{
    if (g_avviso.var == 0)
        return {};
    // An acknowledgement of the same variable by the next device is not
    // this command's.
    const int var = std::exchange(g_avviso, {}).var;
    return QStringLiteral("'%1' was not confirmed: %2.\nThe device may not have done it: %3, read it "
                          "(Device > Download) and ask again if needed.")
        .arg(var == 80 ? QStringLiteral("Erase Calibration") : QStringLiteral("Reset to Default"),
             DispositivoPerso::Motivo(), DispositivoPerso::QuandoDiNuovo());
}

static const QString kAvvisoReset = QStringLiteral(
    "After reset wait 20 seconds and then turn OFF and ON the controller and Finally execute 'Download' to "
    "re-read the configuration parameters.");
static const QString kAvvisoErase = QStringLiteral("After 'Erase Calibration' TURN OFF/ON the controller.");

void FrmAdvanced::CmdResetDefault_Click()
{
    if (!FrmAlertAct::confirm(QStringLiteral("reset all the parameters to default values ?\r"
                                             "('Reset to default' will requires a WX3 Restart,\r"
                                             " turning OFF and ON the controller)")))
        return;
    AggiornaLog(QStringLiteral("WARNING : 'Reset to Default' required"));
    if (AltaVelocita()) {
        AttendiConferma(236, kAvvisoReset, 64);
        LetturaComando(236);
        return;
    }
    if (!frmMain::instance()->HARTRunRequest(253, 0))
        return;
    MsgBoxMessage(kAvvisoReset, 64, General::TitoloApplicazione);
}

void FrmAdvanced::CmdEraseCalib_Click()
{
    if (!FrmAlertAct::confirm(QStringLiteral("erase calibration data ?")))
        return;
    AggiornaLog(QStringLiteral("WARNING : 'Erase calibration' required"));
    if (AltaVelocita()) {
        AttendiConferma(80, kAvvisoErase, 48);
        Scrivi(80, 0);
        return;
    }
    if (!frmMain::instance()->HARTRunRequest(195, 0))
        return;
    MsgBoxMessage(kAvvisoErase, 48, General::TitoloApplicazione);
}

void FrmAdvanced::CmdWriteSD_Click()
{
    if (AltaVelocita())
        Comando(612);
}

void FrmAdvanced::CmdWriteSnapShot_Click()
{
    if (AltaVelocita())
        Comando(613);
}

void FrmAdvanced::CndResetWD_Click()
{
    if (!AltaVelocita())
        return;
    Comando(610);
    Comando(611);
    Comando(614);
}

void FrmAdvanced::CmdDebugSD_Click()
{
    FrmDbgSD::instance()->Apri();
}

void FrmAdvanced::CmdDebugFE_Click()
{
    FrmDbgFE* fe = FrmDbgFE::instance();
    fe->setWindowModality(Qt::ApplicationModal);
    fe->show();
}

void FrmAdvanced::CkNoise_Click()
{
    Scrivi(374, CkNoise->isChecked() ? 1 : 0);
}

void FrmAdvanced::CmdGenCmd_Click()
{
    FrmSendPar* d = FrmSendPar::instance();
    d->LbErr->setVisible(false);
    d->LbNomePar->setText(QStringLiteral("General Command"));
    d->LimInf = -30000;
    d->LimSup = 30000;
    d->FatMolt = 1;
    d->lNumPar = 0;
    d->TParGen->clear();
    // A developer's write to any variable, in any service state.
    d->Richiede = Cancello::Vincolo::Scrittura;
    d->Mostra();
}

void FrmAdvanced::CmdDataCalib_Click()
{
    FrmCaliPress* w = FrmCaliPress::instance();
    w->setWindowModality(Qt::ApplicationModal);
    w->show();
}

void FrmAdvanced::TestHartCmd38_Click()
{
    if (General::MCom == 1)
        frmMain::instance()->HARTRunRequest(38, 0);
}
