// The list choices, check boxes and command buttons of the main window that
// act on the device at once.
//
// A choice is written the moment the user makes it. The box shows the new
// choice only once the device has taken it: on the high-speed link when the
// write is acknowledged, over HART when the request succeeded. A write that
// cannot go out, is given up or is refused leaves the box on the choice the
// device last confirmed. With data loaded from a file nothing is sent and the
// choice stays in the window (it goes with the next upload).
#include "advanced/FrmAdvanced.h"
#include "advanced/FrmCaliPress.h"
#include "common/Conversions.h"
#include "common/General.h"
#include "mainwindow/frmLogin.h"
#include "mainwindow/frmMain.h"

#include <QCoreApplication>
#include <utility>

namespace {

// Sets the flag that keeps a change handler from taking a change made by
// the program for a user's choice; restores what was there before.
class Riempimento {
public:
    Riempimento() : m_prima(General::AggiornamentoInCorso) { General::AggiornamentoInCorso = true; }
    ~Riempimento() { General::AggiornamentoInCorso = m_prima; }
    Riempimento(const Riempimento&) = delete;
    Riempimento& operator=(const Riempimento&) = delete;

private:
    bool m_prima;
};

void Imposta(QComboBox* box, int index)
{
    Riempimento r;
    box->setCurrentIndex(index);
}

bool NonNumerico(const QLineEdit* box)
{
    return !IsNumericText(box->text());
}

bool SenzaScelta(const QComboBox* box)
{
    return box->currentIndex() == -1;
}

// How one list choice is written.
struct Scrittura {
    int var = 0;                           // high-speed variable; 0: none
    std::function<int(int)> valore;        // high-speed value for a choice (the choice itself when empty)
    int hartLettura = -1;                  // read of the group before the write; -1 none
    int hartParLettura = 0;
    std::function<bool()> leggiPrima;      // whether the group must be read first
    int hartScrittura = -1;                // -1: nothing goes to the device over HART
    std::function<int(int)> hartParametro; // parameter for a choice (0 when empty)
    std::function<void()> dopoConferma;    // runs once the box shows the confirmed choice
};

} // namespace

int frmMain::SceltaConfermata(QComboBox* box) const
{
    const auto it = m_scelte.find(box);
    return it == m_scelte.end() ? -1 : it->second.attuale;
}

int frmMain::SceltaPrecedente(QComboBox* box)
{
    SceltaLista& s = m_scelte[box];
    const int prima = s.cambiata ? s.precedente : s.attuale;
    s.cambiata = false;
    return prima;
}

void frmMain::MostraScelta(QComboBox* box, int index)
{
    Imposta(box, index);
}

namespace {

// Writes the choice just made in `box` as `w` says; `prima` is what the box
// showed before.
void ScriviScelta(frmMain* m, QComboBox* box, const Scrittura& w, int prima)
{
    const int scelta = box->currentIndex();
    if (scelta < 0)
        return;
    auto conferma = [m, box, after = w.dopoConferma](int index) {
        m->MostraScelta(box, index);
        if (after)
            after();
    };
    if (General::OrigineDati == 2)
        return; // the choice stays in the window and goes with the upload
    if (m->SenzaDispositivo()) {
        Imposta(box, prima);
        return;
    }

    if (General::MCom == 1) {
        if (w.hartScrittura < 0) {
            Imposta(box, prima);
            return;
        }
        if (w.hartLettura >= 0 && w.leggiPrima && w.leggiPrima()) {
            // The read refills the group; what the device holds is now the
            // choice to go back to, and the user's choice goes back in for
            // the write, whose data are taken from the boxes.
            m->HARTRunRequest(w.hartLettura, w.hartParLettura);
            if (box->currentIndex() != scelta)
                prima = box->currentIndex();
            Imposta(box, scelta);
        }
        const int parametro = w.hartParametro ? w.hartParametro(scelta) : 0;
        if (m->HARTRunRequest(w.hartScrittura, parametro))
            conferma(box->currentIndex());
        else
            Imposta(box, prima);
        return;
    }

    // High-speed link: back to the choice shown before until the device
    // acknowledges the write.
    Imposta(box, prima);
    if (w.var > 0 && m->RegistrazioneBloccaModifiche())
        return;
    if (w.var <= 0 || !m->ScritturaInviabile())
        return;
    const int valore = w.valore ? w.valore(scelta) : scelta;
    m->SendChar(HexWord(w.var) + QLatin1Char('1') + HexWord(valore));
    m->AttendiConferma(w.var, [conferma, scelta] { conferma(scelta); });
}

// The trip-on-status mask: bit i-1 set when trip i is on "E"; `trip` counts
// as `scelta`.
int MascheraTrip(const frmMain* m, int trip, int scelta)
{
    int mask = 0;
    for (int i = 1; i <= 4; ++i) {
        const int v = i == trip ? scelta : m->CmbTripOnStatus[static_cast<size_t>(i)]->currentIndex();
        if (v == 1)
            mask |= 1 << (i - 1);
    }
    return mask;
}

} // namespace

void frmMain::CreaComandiParametri()
{
    // Only a choice the user makes is written (the list's `activated`); a
    // change the program makes (a reply, a file, a fill) is only recorded,
    // as the choice to go back to when a write is not taken.
    auto collega = [this](QComboBox* box, std::function<void()> handler) {
        connect(box, &QComboBox::currentIndexChanged, this, [this, box](int index) {
            SceltaLista& s = m_scelte[box];
            s.precedente = s.attuale;
            s.attuale = index;
            s.cambiata = !General::AggiornamentoInCorso; // a change the user made
        });
        connect(box, &QComboBox::activated, this, [handler] {
            if (General::AggiornamentoInCorso)
                return;
            handler();
        });
    };
    collega(Cmb0CtrlSignal, [this] { Cmb0CtrlSignal_Click(); });
    collega(Cmb0Position, [this] { Cmb0Position_Click(); });
    for (int i = 1; i <= 3; ++i)
        collega(CmbDynVar[static_cast<size_t>(i)], [this, i] { CmbDynVar_Click(i); });
    collega(CmbInput, [this] { CmbInput_Click(); });
    collega(CmbLanguage, [this] { CmbLanguage_Click(); });
    for (int i = 0; i <= 1; ++i) {
        collega(CmbOpzAnalogOut[static_cast<size_t>(i)], [this, i] { CmbOpzAnalogOut_Click(i); });
        collega(CmbOpzLim[static_cast<size_t>(i)], [this, i] { CmbOpzLim_Click(i); });
    }
    collega(CmbSignErrEndMode, [this] { CmbSignErrEndMode_Click(); });
    collega(CmbPowerErrEndMode, [this] { CmbPowerErrEndMode_Click(); });
    collega(CmbPressErrEndMode, [this] { CmbPressErrEndMode_Click(); });
    collega(CmbProbeErrEndMode, [this] { CmbProbeErrEndMode_Click(); });
    for (int i = 1; i <= 4; ++i) {
        collega(CmbTripEndMode[static_cast<size_t>(i)], [this, i] { CmbTripEndMode_Click(i); });
        collega(CmbTripOnStatus[static_cast<size_t>(i)], [this, i] { CmbTripOnStatus_Click(i); });
    }
    collega(CmbSistemaMisura, [this] { CmbSistemaMisura_Click(); });

    for (int i : {4, 5})
        connect(CkCutoffMode[static_cast<size_t>(i)], &QCheckBox::toggled, this, [this, i] { CkCutoffMode_Click(i); });
    // A click of the user (a fill or a test setting the box sends nothing).
    connect(CckTuningMONO, &QCheckBox::clicked, this, [this] { CckTuningMONO_Click(); });
    for (QCheckBox* box : ChkStato)
        if (box)
            connect(box, &QCheckBox::clicked, this, [this] { ChkStato_Click(); });
    connect(CmdAck, &QPushButton::clicked, this, &frmMain::CmdAck_Click);
    connect(CmdPos, &QPushButton::clicked, this, &frmMain::CmdPos_Click);
    connect(CmdCalibration, &QPushButton::clicked, this, &frmMain::CmdCalibration_Click);
    connect(CmdCalib4mA, &QPushButton::clicked, this, &frmMain::CmdCalib4mA_Click);
    connect(CmdCalib20mA, &QPushButton::clicked, this, &frmMain::CmdCalib20mA_Click);
}

void frmMain::Cmb0CtrlSignal_Click()
{
    Scrittura w;
    w.var = 102;
    w.hartLettura = 222;
    w.leggiPrima = [this] { return SenzaScelta(Cmb0Position); };
    w.hartScrittura = 247;
    ScriviScelta(this, Cmb0CtrlSignal, w, SceltaPrecedente(Cmb0CtrlSignal));
}

void frmMain::Cmb0Position_Click()
{
    Scrittura w;
    w.var = 103;
    w.hartLettura = 222;
    w.leggiPrima = [this] { return SenzaScelta(Cmb0CtrlSignal); };
    w.hartScrittura = 247;
    ScriviScelta(this, Cmb0Position, w, SceltaPrecedente(Cmb0Position));
}

void frmMain::CmbDynVar_Click(int index)
{
    if (index < 1 || index > 3)
        return;
    Scrittura w; // no high-speed variable
    w.hartLettura = 134;
    w.leggiPrima = [this] {
        return SenzaScelta(CmbDynVar[1]) || SenzaScelta(CmbDynVar[2]) || SenzaScelta(CmbDynVar[3]);
    };
    w.hartScrittura = 51;
    ScriviScelta(this, CmbDynVar[static_cast<size_t>(index)], w, SceltaPrecedente(CmbDynVar[static_cast<size_t>(index)]));
}

void frmMain::CmbInput_Click()
{
    Scrittura w;
    w.var = 104;
    w.hartScrittura = 223;
    w.hartParametro = [](int scelta) { return scelta; };
    ScriviScelta(this, CmbInput, w, SceltaPrecedente(CmbInput));
}

void frmMain::CmbLanguage_Click()
{
    Scrittura w;
    w.var = 96;
    w.hartScrittura = 173;
    w.hartParametro = [](int scelta) { return scelta; };
    ScriviScelta(this, CmbLanguage, w, SceltaPrecedente(CmbLanguage));
}

void frmMain::CmbOpzAnalogOut_Click(int index)
{
    if (index < 0 || index > 1)
        return;
    Scrittura w;
    w.var = index == 0 ? 92 : 93;
    w.hartLettura = 165;
    w.leggiPrima = [this, index] { return SenzaScelta(CmbOpzAnalogOut[static_cast<size_t>(1 - index)]); };
    w.hartScrittura = 245;
    ScriviScelta(this, CmbOpzAnalogOut[static_cast<size_t>(index)], w, SceltaPrecedente(CmbOpzAnalogOut[static_cast<size_t>(index)]));
}

void frmMain::CmbOpzLim_Click(int index)
{
    if (index < 0 || index > 1)
        return;
    Scrittura w;
    w.var = index == 0 ? 91 : 68;
    w.hartLettura = 210;
    w.leggiPrima = [this, index] {
        return SenzaScelta(CmbOpzLim[static_cast<size_t>(1 - index)]) || NonNumerico(TSoftLimInf) ||
               NonNumerico(TSoftLimSup);
    };
    w.hartScrittura = 246;
    ScriviScelta(this, CmbOpzLim[static_cast<size_t>(index)], w, SceltaPrecedente(CmbOpzLim[static_cast<size_t>(index)]));
}

void frmMain::CmbSignErrEndMode_Click()
{
    Scrittura w;
    w.var = 117;
    w.hartLettura = 143;
    w.leggiPrima = [this] {
        return NonNumerico(TSerrLimInf) || NonNumerico(TSerrLimSup) || NonNumerico(TSerrPos) ||
               General::SignErrMode == -1;
    };
    w.hartScrittura = 241;
    ScriviScelta(this, CmbSignErrEndMode, w, SceltaPrecedente(CmbSignErrEndMode));
}

void frmMain::CmbPowerErrEndMode_Click()
{
    Scrittura w;
    w.var = 119;
    w.hartLettura = 136;
    w.leggiPrima = [this] {
        return NonNumerico(TPowerLimInf) || NonNumerico(TPowerLimSup) || General::PowerErrMode == -1;
    };
    w.hartScrittura = 240;
    ScriviScelta(this, CmbPowerErrEndMode, w, SceltaPrecedente(CmbPowerErrEndMode));
}

void frmMain::CmbPressErrEndMode_Click()
{
    Scrittura w;
    w.var = 120;
    w.hartLettura = 134;
    w.leggiPrima = [this] { return NonNumerico(TPressLimInf) || General::PressLimMode == -1; };
    w.hartScrittura = 242;
    ScriviScelta(this, CmbPressErrEndMode, w, SceltaPrecedente(CmbPressErrEndMode));
}

void frmMain::CmbProbeErrEndMode_Click()
{
    Scrittura w; // no HART command carries it
    w.var = 190;
    ScriviScelta(this, CmbProbeErrEndMode, w, SceltaPrecedente(CmbProbeErrEndMode));
}

void frmMain::CmbTripEndMode_Click(int trip)
{
    if (trip < 1 || trip > 4)
        return;
    const auto i = static_cast<size_t>(trip);
    Scrittura w;
    w.var = 112 + trip;
    w.hartLettura = 152;
    w.hartParLettura = trip;
    w.leggiPrima = [this, i] { return NonNumerico(TPosTrip[i]) || General::TripsMode[i] == -1; };
    w.hartScrittura = 243;
    w.hartParametro = [trip](int) { return trip; };
    ScriviScelta(this, CmbTripEndMode[i], w, SceltaPrecedente(CmbTripEndMode[i]));
}

void frmMain::CmbTripOnStatus_Click(int trip)
{
    if (trip < 1 || trip > 4)
        return;
    Scrittura w;
    w.var = 142;
    w.valore = [this, trip](int scelta) { return MascheraTrip(this, trip, scelta); };
    w.hartLettura = 228;
    w.leggiPrima = [this] {
        for (int i = 1; i <= 4; ++i)
            if (SenzaScelta(CmbTripOnStatus[static_cast<size_t>(i)]))
                return true;
        return false;
    };
    w.hartScrittura = 227;
    w.hartParametro = [this, trip](int scelta) { return MascheraTrip(this, trip, scelta); };
    ScriviScelta(this, CmbTripOnStatus[static_cast<size_t>(trip)], w, SceltaPrecedente(CmbTripOnStatus[static_cast<size_t>(trip)]));
}

void frmMain::CmbSistemaMisura_Click()
{
    Scrittura w;
    w.var = 97;
    w.hartScrittura = 171;
    w.hartParametro = [](int scelta) { return scelta; };
    if (General::MCom == 1) {
        // The live values are read again in the new units; each read only
        // after the one before it passed.
        w.dopoConferma = [this] {
            if (!HARTRunRequest(33, 0))
                return;
            FrmCaliPress::instance()->GetValPress();
            if (HARTRunRequest(33, 1))
                HARTRunRequest(134, 0);
        };
    } else {
        w.dopoConferma = [this] { AggiornaVariabiliConUM(); };
    }
    ScriviScelta(this, CmbSistemaMisura, w, SceltaPrecedente(CmbSistemaMisura));
}

void frmMain::CkCutoffMode_Click(int index)
{
    if (General::AggiornamentoInCorso || (index != 4 && index != 5))
        return;
    if (General::MCom != 0)
        return;
    if (RegistrazioneBloccaModifiche()) {
        // The box goes back to what the device holds.
        QCheckBox* box = CkCutoffMode[static_cast<size_t>(index)];
        Riempimento r;
        box->setChecked(!box->isChecked());
        return;
    }
    if (General::OrigineDati != 2 && SenzaDispositivo()) {
        QCheckBox* box = CkCutoffMode[static_cast<size_t>(index)];
        Riempimento r;
        box->setChecked(!box->isChecked());
        return;
    }
    SendChar(HexWord(90) + QLatin1Char('1') + HexWord(FrmAdvanced::instance()->GetValCutOffMode()));
}

void frmMain::CckTuningMONO_Click()
{
    // Ticking MONO writes the Stem Out tuning for both directions; while the
    // trend window records only part of it would reach the device, so none
    // goes and the box stays unticked. Unticking sends nothing.
    if (CckTuningMONO->isChecked() && !General::AggiornamentoInCorso && RegistrazioneBloccaModifiche()) {
        CckTuningMONO->setChecked(false);
        return;
    }
    BloccaAttivaControlli(static_cast<int16_t>(CmbStatoServ->currentIndex()), PasswordLevel());
    if (!CckTuningMONO->isChecked() || General::AggiornamentoInCorso)
        return;
    if (General::OrigineDati != 2 && SenzaDispositivo()) {
        CckTuningMONO->setChecked(false);
        return;
    }
    // One tuning for both directions: the positive direction's values go to
    // the device for both. A box without a number sends nothing (a missing
    // value must not be written as 0). The greyed Stem In boxes then show
    // what the device holds: each variable is read back once the device
    // has acknowledged its write, as the parameter editors do. (HART has no
    // MONO: the start-up hides the box, and the Stem In boxes there change
    // only with their own group writes, whose replies fill them.)
    const std::pair<int, QLineEdit*> scritture[3] = {{54, TKp2P}, {152, TSecCorsaP}, {150, TFattVP}};
    const double fattori[3] = {10, 10, 1};
    for (int k = 0; k < 3; ++k) {
        if (k > 0)
            QCoreApplication::processEvents();
        const QLineEdit* box = scritture[k].second;
        if (!IsNumericText(box->text()))
            continue;
        const int var = scritture[k].first;
        try {
            const int16_t raw = ValScalatoInt(box->text(), fattori[k]);
            const bool inviabile = ScritturaInviabile();
            SendChar(HexWord(var) + QLatin1Char('1') + HexWord(raw));
            if (inviabile)
                AttendiConferma(var, [this, var] { SendChar(HexWord(var) + QLatin1Char('0')); });
        } catch (const ConversionOverflow&) {
            // A value beyond the device's word is not sent.
        }
    }
}

void frmMain::ChkStato_Click()
{
    // The boxes show the device's status word; a click does not change them.
    VisualizzaStato();
}

// Ack and Set are commands to the device, not values of a parameter file:
// they go to the device also while a file is shown, as over HART.
void frmMain::CmdAck_Click()
{
    if (SenzaDispositivo())
        return;
    if (General::MCom == 1)
        HARTRunRequest(200, 0);
    else // acknowledging an alarm seen on the trend is not held back by the recording
        InviaAlDispositivo(HexWord(212) + QLatin1Char('0'), false, true);
}

void frmMain::CmdPos_Click()
{
    if (!IsNumericText(TPos->text()))
        return;
    int32_t raw = 0;
    try {
        raw = RoundTo<int32_t>(static_cast<double>(ValSingle(TPos->text())) * 100);
    } catch (const ConversionOverflow&) {
        TPos->setText(QStringLiteral("100"));
        return;
    }
    if (raw < 0) {
        TPos->setText(QStringLiteral("0"));
        return;
    }
    if (raw > 10000) {
        TPos->setText(QStringLiteral("100"));
        return;
    }
    if (SenzaDispositivo())
        return;
    if (General::MCom == 1)
        HARTRunRequest(146, 0);
    else
        InviaAlDispositivo(HexWord(225) + QLatin1Char('1') + HexWord(raw));
}
