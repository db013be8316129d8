// The locking of the main window's controls by service state, password
// level, firmware version, link and data origin; the look of live and of
// loaded data; the login and password-change entries.
#include "chart/FrmGraf.h"
#include "advanced/FrmAdvanced.h"
#include "advanced/FrmDigOutCfg.h"
#include "advanced/FrmEVCfg.h"
#include "advanced/FrmTable.h"
#include "common/Didascalie.h"
#include "common/DispositivoPerso.h"
#include "common/General.h"
#include "common/MainWindowDisplay.h"
#include "common/ValoriVivi.h"
#include "diagnostics/Test.h"
#include "link/Cancello.h"
#include "link/StatoDispositivo.h"
#include "mainwindow/frmChPwd.h"
#include "mainwindow/frmLogin.h"
#include "platform/ShapeLamp.h"
#include "mainwindow/frmMain.h"
#include "platform/DoppioClic.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QStatusBar>
#include <QProgressBar>
#include <utility>
#include <QLayout>
#include <QMenuBar>
#include <QToolBar>

namespace {

const QString kNonDisponibile = QStringLiteral("n.d.");

void Abilita(QWidget* w, bool on)
{
    if (w)
        w->setEnabled(on);
}

// A box shows and hides with its captions.
void Mostra(QWidget* w, bool on)
{
    MostraCasella(w, on);
}

// A field the firmware lacks: disabled and showing "n.d.".
void NonDisponibile(QWidget* w)
{
    if (!w)
        return;
    w->setEnabled(false);
    if (auto* box = qobject_cast<QLineEdit*>(w))
        box->setText(kNonDisponibile);
    else if (auto* label = qobject_cast<QLabel*>(w))
        label->setText(kNonDisponibile);
}

// The ADV. SETUP boxes travel over the high-speed link only: over HART no
// double click edits them and no reply fills them. There they are greyed
// and say so, instead of a white box that does nothing; a value left from
// a device met over the other link is not this one's (a parameter file's
// value stays shown).
void SoloAltaVelocita(std::initializer_list<QLineEdit*> caselle)
{
    const bool hart = General::MCom == 1;
    for (QLineEdit* c : caselle) {
        if (hart) {
            c->setEnabled(false);
            if (General::OrigineDati != 2 && !c->text().isEmpty())
                c->clear();
        }
        c->setPlaceholderText(hart ? QStringLiteral("n.a. over HART") : QString());
        c->setToolTip(hart ? QStringLiteral("Not carried over HART: read and changed over the high-speed link only")
                           : QString());
    }
}

void Sfondo(QWidget* w, const QColor& colour)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Window, colour);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

QPushButton* Pulsante(const QString& caption, const QString& tip, const QString& name, QWidget* parent)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    if (!tip.isEmpty())
        b->setToolTip(tip);
    return b;
}

} // namespace

void frmMain::CreaBloccoControlli()
{
    // Every send asks the gate from the inputs as they are when it sends,
    // and the gate decides again whenever one of them changes.
    Cancello::instance().ImpostaDecisore([this] { return DecisioneCorrente(); });

    // The toolbar and frame buttons stand in the window's layout.
    connect(CmdDownload, &QPushButton::clicked, this, &frmMain::CmdDownload_Click);
    connect(CmdGraph, &QPushButton::clicked, this, &frmMain::CmdGraph_Click);
    connect(CmdLogin, &QPushButton::clicked, this, &frmMain::MnuLogin_Click);
    connect(CmdAdvanced, &QPushButton::clicked, this, &frmMain::CmdAdvanced_Click);
    connect(CmdEVConfig, &QPushButton::clicked, this, &frmMain::CmdEVConfig_Click);
    connect(CmdDOSetting, &QPushButton::clicked, this, &frmMain::CmdDOSetting_Click);
    connect(CmdDiagnostic, &QPushButton::clicked, this, &frmMain::CmdDiagnostic_Click);
    connect(CmdTable, &QPushButton::clicked, this, &frmMain::CmdTable_Click);
    if (CmdShowDbg)
        connect(CmdShowDbg, &QPushButton::clicked, this, &frmMain::CmdShowDbg_Click);

    // Live panel: acknowledge, manual move and calibration buttons.
    auto* grid = qobject_cast<QGridLayout*>(LivePanel->layout());
    CmdAck = Pulsante(QStringLiteral("Ack"), QString(), QStringLiteral("CmdAck"), LivePanel);
    CmdPos = Pulsante(QStringLiteral("Set"), QString(), QStringLiteral("CmdPos"), LivePanel);
    CmdCalib4mA = Pulsante(QStringLiteral("Calibrate 4mA"), QString(), QStringLiteral("CmdCalib4mA"), LivePanel);
    CmdCalib20mA = Pulsante(QStringLiteral("Calibrate 20mA"), QString(), QStringLiteral("CmdCalib20mA"), LivePanel);
    CmdCalibration = Pulsante(QStringLiteral("Start Calibration"), QString(), QStringLiteral("CmdCalibration"), LivePanel);
    if (grid) {
        // Two to a row, so that the live panel keeps its width.
        const int row = grid->rowCount();
        int i = 0;
        for (QPushButton* b : {CmdAck, CmdPos, CmdCalib4mA, CmdCalib20mA, CmdCalibration}) {
            grid->addWidget(b, row + i / 2, (i % 2) * 2, 1, 2);
            ++i;
        }
    }

    // The warning line at the bottom of the window, in the status line
    // beside the link lamp.
    LbWarning = new QLabel(this);
    LbWarning->setObjectName(QStringLiteral("LbWarning"));
    statusBar()->insertWidget(0, LbWarning, 1);

    // Menus: the password entries.
    MnuPassword = menuBar()->addMenu(QStringLiteral("&Password"));
    MnuPassword->setObjectName(QStringLiteral("MnuPassword"));
    MnuLogin = MnuPassword->addAction(QStringLiteral("&Login"));
    MnuCambio = MnuPassword->addAction(QStringLiteral("&Change"));
    connect(MnuLogin, &QAction::triggered, this, &frmMain::MnuLogin_Click);
    connect(MnuCambio, &QAction::triggered, this, &frmMain::MnuCambio_Click);

    // The mode boxes are locked: a double click opens the chooser.
    for (QLineEdit* box : {TxtPosErrMode, TxtSignErrMode, TxtPressErrMode, TxtPowerErrMode, TxtProbeErrMode,
                           TxtFrictionErrMode})
        box->setReadOnly(true);
    SuDoppioClic(TxtPosErrMode, [this] { TxtPosErrMode_DblClick(); });
    SuDoppioClic(TxtSignErrMode, [this] { TxtSignErrMode_DblClick(); });
    SuDoppioClic(TxtPressErrMode, [this] { TxtPressErrMode_DblClick(); });
    SuDoppioClic(TxtPowerErrMode, [this] { TxtPowerErrMode_DblClick(); });
    SuDoppioClic(TxtProbeErrMode, [this] { TxtProbeErrMode_DblClick(); });
    SuDoppioClic(TxtFrictionErrMode, [this] { TxtFrictionErrMode_DblClick(); });
    for (int i = 1; i <= 4; ++i) {
        TxtTripErrMode[i]->setReadOnly(true);
        SuDoppioClic(TxtTripErrMode[i], [this, i] { TxtTripErrMode_DblClick(i); });
    }
    FrmEVCfg* ev = FrmEVCfg::instance();
    SuDoppioClic(ev->TxtEvNumber, [ev] { ev->TxtEvNumber_DblClick(); });

    // Like every list that writes, the service state goes to the device on
    // the user's choice only, not when a reply or the program sets it.
    // What the list showed before the user's choice is kept as for the
    // parameter lists: the state to show until the device reports its own.
    connect(CmbStatoServ, &QComboBox::currentIndexChanged, this, [this](int index) {
        SceltaLista& s = m_scelte[CmbStatoServ];
        s.precedente = s.attuale;
        s.attuale = index;
        s.cambiata = !General::AggiornamentoInCorso;
        // The state shown is an input of what may be written.
        Cancello::instance().Ridecidi();
    });
    connect(CmbStatoServ, &QComboBox::activated, this, [this] { CmbStatoServ_Click(); });
    connect(TActErr, &QLineEdit::textChanged, this, [this] { SistemaColori(); });
}

Cancello::Decisione frmMain::Decisione(const StatoDispositivo::Blocco& blocco, int livello) const
{
    const bool file = General::OrigineDati == 2;
    Cancello::Decisione d;
    d.noto = !StatoNoto().TipoOStatoDaLeggere(file, PortaAperta());
    // What the device told, not the list: a choice the user made is not
    // the valve's state until the device has confirmed it.
    d.inServizio = StatoNoto().StatoServizio() == 1;
    d.scrittura = blocco.scrittura;
    d.modifica = blocco.modifica;
    d.manuale = blocco.manuale;
    d.motivoServizio = QStringLiteral("To Change Parameters The System has to be OUT OF SERVICE");
    // With no device at all the way to one says more than a state unknown,
    // and at level 0 the login does.
    const QString senza =
        !DispositivoPresente() && !file ? QStringLiteral("Locked: ") + MotivoSenzaDispositivo() : QString();
    d.motivoIgnoto = !senza.isEmpty() ? senza
                     : StatoNoto().Muto() ? TestoSilenzio() + QStringLiteral(": Parameters Locked")
                                          : QStringLiteral("Service State Unknown: Parameters Locked");
    QString perche = senza;
    if (perche.isEmpty() && livello < 1)
        perche = QStringLiteral("Locked: log in (Password > Login) to change these settings.");
    d.motivoScrittura = d.scrittura ? QString() : !perche.isEmpty() ? perche : blocco.motivoScrittura;
    d.motivoModifica = d.modifica ? QString() : !perche.isEmpty() ? perche : blocco.motivoModifica;
    for (QString* motivo : {&d.motivoIgnoto, &d.motivoScrittura, &d.motivoModifica})
        *motivo = ConLetturaTrattenuta(*motivo);
    return d;
}

QString frmMain::ConLetturaTrattenuta(const QString& motivo) const
{
    // A device met again is read (its type, its state, its set) by the
    // main window's slow refresh, which the advanced window's own refresh
    // holds while it is open: the line says what it waits for.
    if (motivo != QLatin1String("Service State Unknown: Parameters Locked") || General::MCom != 0
        || !AdvancedRefresh)
        return motivo;
    return QStringLiteral("Service State Unknown: the device answers again, and is read once the advanced "
                          "window is closed: Parameters Locked");
}

Cancello::Decisione frmMain::DecisioneCorrente() const
{
    // The state the device told last, and the level the locking applies (a
    // login applies it at once).
    const int stato = StatoNoto().StatoServizio();
    const int livello = LivelloControlli;
    const bool file = General::OrigineDati == 2;
    return Decisione(StatoNoto().Decidi(stato, livello, file, PortaAperta(),
                                        StatoNoto().Muto() ? TestoSilenzio() : QString()),
                     livello);
}

void frmMain::BloccaControlliCorrenti()
{
    BloccaAttivaControlli(static_cast<int16_t>(CmbStatoServ->currentIndex()), PasswordLevel());
}

void frmMain::BloccaAttivaControlli(int16_t stato, int16_t livello)
{
    StatoControlli = stato;
    LivelloControlli = livello;
    const bool file = General::OrigineDati == 2;
    const StatoDispositivo::Blocco blocco =
        StatoNoto().Decidi(stato, livello, file, PortaAperta(), StatoNoto().Muto() ? TestoSilenzio() : QString());
    const bool edit = blocco.modifica;
    const bool manuale = blocco.manuale;
    const int32_t dsp = General::VersioneDSP;
    FrmAdvanced* adv = FrmAdvanced::instance();
    FrmEVCfg* ev = FrmEVCfg::instance();
    FrmTable* table = FrmTable::instance();

    // 1. Warning line.
    if (!blocco.avviso.isEmpty())
        LbWarning->setText(ConLetturaTrattenuta(blocco.avviso));

    // The decision is every window's and every send's: published at once,
    // so that a window open across the change follows it with its line. It
    // rests on the state the device told, whatever the list shows.
    Cancello::instance().Pubblica(DecisioneCorrente());

    // 2. The developer's "CPU" frame of the advanced window.
    Mostra(adv->FrameWD, General::ModoDebug);

    // 3. Trend window button (a toolbar button: through its action).
    AzioneGraph->setEnabled(livello > 0);

    // 4. Upload entries: only a parameter set loaded from a file goes back.
    if (mnuUpload) {
        mnuUpload->setEnabled(edit && file);
        mnuUpload->setVisible(true);
    }
    if (mnuUploadCompleto) {
        mnuUploadCompleto->setEnabled(edit && file);
        mnuUploadCompleto->setVisible(livello > 1);
    }

    // 5. Parameter controls: enabled exactly when edit holds.
    const bool mono = CckTuningMONO->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{
             Cmb0CtrlSignal, Cmb0Position, CmbOpzLim[0], CmbOpzLim[1], TSoftLimInf, TSoftLimSup,
             TKp2P, CckTuningMONO, TFattVP, TSecCorsaP, TBandaMorta,
             TInpRangeL, TInpRangeH, CmdCalib4mA, CmdCalib20mA, CmbInput,
             TxtPosErrMode, TPosErrToll, TPosErrTime, TPosWarnToll, TPosWarnTime,
             TxtPowerErrMode, CmbPowerErrEndMode, TPowerLimInf, TPowerLimSup,
             TxtProbeErrMode, CmbProbeErrEndMode, TxtFrictionErrMode,
             TSogliaRall, TSogliaRallCF, TFattIntegrale,
             TxtSignErrMode, CmbSignErrEndMode, TSerrLimInf, TSerrLimSup, TSerrPos, TSerrTime,
             TxtPressErrMode, CmbPressErrEndMode, TPressLimInf, TPressErrTime,
             FrameFECutOff, adv->CkCutoffMode[2], adv->LbCutoffAdv, CmdCalibration,
             txtHARTTag, txtHARTDate, txtHARTDesc, txtHARTMessage, txtPollingAddress})
        Abilita(w, edit);
    for (QWidget* w : std::initializer_list<QWidget*>{TKp2N, TFattVN, TSecCorsaN})
        Abilita(w, edit && !mono);
    // The curve window: its Send, File menu and point boxes, and dragging
    // the points with the mouse.
    table->AbilitaModifica(edit);

    for (int i = 1; i <= 4; ++i) {
        for (QWidget* w : std::initializer_list<QWidget*>{TxtTripErrMode[i], TPosTrip[i], CmbTripEndMode[i],
                                                          CmbTripOnStatus[i]})
            Abilita(w, edit);
        // 6. A trip's position box shows only for the modes that use it.
        const int32_t modo = General::TripsMode[static_cast<size_t>(i)];
        Mostra(TPosTrip[i], modo == 1 || modo == 10 || modo == 11);
    }

    // 7. Controls that follow their frame (enabled by edit above; the
    //    frame's own state, not its window's, which the start-up locks).
    const bool cornice = FrameFECutOff->isEnabledTo(FrameFECutOff->parentWidget());
    for (QWidget* w : std::initializer_list<QWidget*>{TTargetFECTInf, TTargetFECTSup})
        Abilita(w, cornice);
    SoloAltaVelocita({TSogliaRall, TSogliaRallCF, TFattIntegrale, TTargetFECTInf, TTargetFECTSup});
    // The fast-exit boxes write the cut-off word, which HART does not carry:
    // a tick there would send nothing.
    const bool hart = General::MCom == 1;
    for (QCheckBox* ck : {CkCutoffMode[4], CkCutoffMode[5]}) {
        Abilita(ck, cornice && !hart);
        ck->setToolTip(hart ? QStringLiteral("Fast Exit CutOff: not carried over HART, changed over the high-speed "
                                             "link only")
                            : QStringLiteral("Fast Exit CutOff"));
    }
    // The SOV window's zero-bleed frame with its boxes and time (its
    // visibility by firmware comes with it).
    ev->AbilitaZeroBleed(edit);

    // 8. Controls that need only a login. Level 0 only watches: the
    //    settings the device takes whatever its service state (the LCD
    //    contrast, the HART dynamic variables, the unit system, the language
    //    and the device clock, and the SD card's times) need a login as well.
    for (QWidget* w : ControlliSoloLogin())
        Abilita(w, livello > 0);
    // The service state is the device's, never a file's: the list shows
    // what the device last reported, and a choice goes to the device also
    // while a file is shown, so that the file can then be uploaded.
    Abilita(CmbStatoServ, livello > 0);

    // 9. Manual moves.
    Abilita(CmdPos, manuale);
    Abilita(TPos, manuale);
    FrmGraf::instance()->EnableManualMove(manuale, manuale);

    // 10. Calibration button caption. A file's status word says nothing of
    //     a calibration running in the device.
    CmdCalibration->setText(!file && CalibrazioneInCorso() ? QStringLiteral("Stop Calibration")
                                                           : QStringLiteral("Start Calibration"));

    // 11. Advanced window button from level 2 (a toolbar button: hidden
    //     and disabled through its action, so that no shortcut reaches it).
    AzioneAdvanced->setVisible(livello > 1);
    AzioneAdvanced->setEnabled(livello > 1);

    // 12. Alarm acknowledge not on HART.
    Mostra(CmdAck, General::MCom != 1);

    // 13. Firmware gates; a parameter set from a file shows every field.
    if (dsp > 409 || file) {
        Abilita(adv->LbSensPosVal, true);
        Abilita(adv->LbBestDeadB, true);
    } else {
        for (QWidget* w : std::initializer_list<QWidget*>{TSogliaRall, TSogliaRallCF, TFattIntegrale,
                                                          adv->LbSensPosVal, adv->LbBestDeadB})
            NonDisponibile(w);
        Abilita(adv->CkCutoffMode[2], false);
        Abilita(adv->LbCutoffAdv, false);
    }
    if (dsp < 420 && !file)
        NonDisponibile(TxtFrictionErrMode);
    Mostra(adv->CkFeedBackEV, dsp < 420);
    const bool zb = dsp > 509 || file;
    Mostra(FrameFECutOff, zb);
    for (QCheckBox* box : ev->CkZB)
        Mostra(box, zb);
    Mostra(ev->txtZBLTime, zb);
    // The time boxes take their captions with them.
    MostraCasella(TSerrTime, dsp > 524 || file);
    MostraCasella(TPressErrTime, dsp > 527 || file);

    // 14. The advanced window's own rule comes last.
    adv->AbilitazioneControlli();

    // 15. The Start buttons of the diagnostic tests.
    Test::AbilitaAvvioTest();
}

std::vector<QWidget*> frmMain::ControlliSoloLogin() const
{
    return {CmbOpzAnalogOut[0], CmbOpzAnalogOut[1], CmdAck, TLCDContrast, CmbDynVar[0], CmbDynVar[1],
            CmbDynVar[2], CmbDynVar[3], CmbSistemaMisura, CmbLanguage, txtDate, txtTime, TSDLTime, TSDPreTrTime};
}

bool frmMain::SoloConLogin(const QWidget* w) const
{
    for (const QWidget* c : ControlliSoloLogin())
        if (c == w)
            return true;
    return false;
}

void frmMain::ShowStatus()
{
    FrmAdvanced* adv = FrmAdvanced::instance();
    if (General::OrigineDati == 2) {
        SvuotaValoriVivi();
        Sfondo(this, QColor(255, 128, 128));
        Sfondo(adv, QColor(255, 128, 128));
    } else {
        const QColor faccia = QApplication::palette().color(QPalette::Button);
        Sfondo(this, faccia);
        Sfondo(adv, faccia);
    }
    // Whether a file's set is shown is an input of what may be written.
    Cancello::instance().Ridecidi();
}

void frmMain::DispositivoIgnoto()
{
    General::AggiornamentoInCorso = true;
    // Nor are its values, which a parameter file shown may have replaced.
    General::ValoriDispositivo.clear();
    // Every live value of every window, its lamps and bars, was the
    // device's that went: none of it is known now.
    SvuotaValoriVivi();
    // The status word was the device's as well, unless a parameter file is
    // shown: then it is the file's, which goes up with the file ("Upload
    // Param+CalibData" writes its calibrated bit), and only the user or a
    // load changes it.
    if (General::OrigineDati != 2) {
        Stato = 0;
        VisualizzaStato();
    }
    // The error box's colour tells an error from none: neither is known.
    QPalette errore = TActErr->palette();
    errore.setColor(QPalette::Base, QApplication::palette().color(QPalette::Base));
    TActErr->setPalette(errore);
    CmbStatoServ->setCurrentIndex(-1);
    // No reply of the device that went will come to end an update it
    // started: the lists take the user's choices again.
    General::AggiornamentoInCorso = false;
    // Nothing may be changed, uploaded or tested on a device whose state
    // was not read: the next one on the port tells its own.
    StatoNoto().Andato();
    BloccaControlliCorrenti();
}

bool frmMain::StatoServizioDaLeggere() const
{
    return StatoNoto().StatoServizioDaLeggere(General::OrigineDati == 2, PortaAperta());
}

void frmMain::SvuotaValoriVivi()
{
    ValoriVivi::Svuota();
    // What the boxes are filled from again when the units change.
    PressI = PressA = PressB = General::kNonRicevuto;
    General::Temperatura = General::kNonRicevuto;
    ActUsrPosition = General::kNonRicevuto;
}

void frmMain::SistemaColori()
{
    QPalette p = TActErr->palette();
    p.setColor(QPalette::Base, ActualErr != 0 ? QColor(255, 20, 20) : QColor(64, 64, 192));
    TActErr->setPalette(p);
}

void frmMain::InitPassword()
{
    frmChPwd::instance()->InitPassword();
}

int16_t frmMain::PasswordLevel()
{
    return frmLogin::instance()->PasswordLevel;
}

void frmMain::SetPasswordLevel(int16_t level)
{
    frmLogin::instance()->PasswordLevel = level;
}

void frmMain::MnuLogin_Click()
{
    frmLogin* login = frmLogin::instance();
    login->exec();
    TitoloForm();
    BloccaControlliCorrenti();
}

void frmMain::MnuCambio_Click()
{
    frmChPwd* cambio = frmChPwd::instance();
    cambio->exec();
}
