// The configuration snapshot loader: the counted block of configuration
// words at the head of a snapshot file, word by word into the windows.
#include "records/SnapShotSD.h"

#include "advanced/FrmAdvanced.h"
#include "advanced/FrmDigOutCfg.h"
#include "advanced/FrmEVCfg.h"
#include "common/Conversions.h"
#include "common/FileMng.h"
#include "common/General.h"
#include "common/Messages.h"
#include "device/DisplayFormat.h"
#include "mainwindow/ErrModes.h"
#include "mainwindow/frmMain.h"

#include <QApplication>
#include <QFile>

namespace {

// The refusal names the file and says what is wrong with it, in the box
// and in the development log.
void Rifiuta(const QString& path, const QString& motivo)
{
    AggiornaLog(TestoFileIlleggibile(path, motivo) + QLatin1Char('.'), true);
}

// The list words and the lists they select in.
struct ParolaLista {
    int parola;
    QComboBox* lista;
};

// The probe-type list holds its four types while a snapshot is applied.
constexpr int kTipiSonda = 4;

// The pairs mirror the indice calls of Applica, word for word. A list set there without its pair
// here would take its index unchecked.
std::vector<ParolaLista> Liste()
{
    frmMain* m = frmMain::instance();
    FrmAdvanced* a = FrmAdvanced::instance();
    return {{0, a->CmbProbeType},          {1, m->Cmb0CtrlSignal},      {2, m->Cmb0Position},
            {3, a->CmbCamMode},            {6, m->CmbInput},            {8, a->CmbOnMode},
            {14, m->CmbOpzLim[0]},         {15, m->CmbOpzLim[1]},       {19, m->CmbOpzAnalogOut[0]},
            {20, m->CmbOpzAnalogOut[1]},   {29, m->CmbTripEndMode[1]},  {30, m->CmbTripEndMode[2]},
            {31, m->CmbTripEndMode[3]},    {32, m->CmbTripEndMode[4]},  {36, m->CmbPressErrEndMode},
            {41, m->CmbSignErrEndMode},    {45, m->CmbPowerErrEndMode}, {53, a->CmbCalibType},
            {58, m->CmbLanguage},          {59, m->CmbSistemaMisura},   {64, m->CmbProbeErrEndMode}};
}

// Low byte first. The bytes pass through uint8_t because a plain char may be signed and would
// spread its sign over the high byte: F4 FF gives 0xFFF4, which is -12. There is no length check;
// the caller makes sure that pos + 1 is inside the data.
int16_t Parola(const QByteArray& dati, qsizetype pos)
{
    return static_cast<int16_t>(static_cast<uint8_t>(dati.at(pos)) | static_cast<uint8_t>(dati.at(pos + 1)) << 8);
}

// The double divisor keeps the fraction: 1250 over 100 is 12.5, not 12.
QString Diviso(int16_t w, double d) { return DisplayFormat::Plain(w / d); }

// Spreads the words over the windows by fixed position. The vector must reach position 101, which
// LeggiImmagine ensures; a shorter one would throw from at() with the windows half filled.
// Positions without a line here, such as 51 and 73, are not applied, though they stay in
// ImmagineCaricata.
void Applica(const std::vector<int16_t>& p)
{
    frmMain* m = frmMain::instance();
    FrmAdvanced* a = FrmAdvanced::instance();
    FrmEVCfg* ev = FrmEVCfg::instance();
    auto w = [&p](int i) { return p.at(static_cast<size_t>(i)); };
    auto indice = [&](int i, QComboBox* c) { c->setCurrentIndex(w(i)); };
    auto intero = [&](int i, QLineEdit* box) { box->setText(QString::number(w(i))); };
    auto diviso = [&](int i, QLineEdit* box, double d) { box->setText(Diviso(w(i), d)); };
    // An error mode lives twice, as the number in General and as its text in the box, so both are
    // set together. The kind differs from one error group to the next, for example 5 for the trips
    // and 3 for the pressure.
    auto modo = [&](int i, int32_t& mode, QLineEdit* box, int kind) {
        mode = w(i);
        box->setText(TestoErrMode(mode, kind, true));
    };

    indice(0, a->CmbProbeType);
    indice(1, m->Cmb0CtrlSignal);
    indice(2, m->Cmb0Position);
    indice(3, a->CmbCamMode);
    intero(4, ev->TxtEvNumber);
    AggiornaErrModes();
    General::OpzSafetySd = w(5);
    indice(6, m->CmbInput);
    a->SetValFullSpeed(w(7));
    indice(8, a->CmbOnMode);
    a->SetValCutOffMode(w(9));
    intero(10, a->TSpoolRangeCali);
    m->TKp2N->setText(DisplayFormat::Fixed(w(11) / 10.0, 1));
    m->TKp2P->setText(DisplayFormat::Fixed(w(12) / 10.0, 1));
    General::EvCfg2 = w(13);
    indice(14, m->CmbOpzLim[0]);
    indice(15, m->CmbOpzLim[1]);
    diviso(16, m->TSoftLimInf, 100);
    diviso(17, m->TSoftLimSup, 100);
    diviso(18, m->TBandaMorta, 100);
    indice(19, m->CmbOpzAnalogOut[0]);
    indice(20, m->CmbOpzAnalogOut[1]);
    // Each trip takes one word from each of three runs of four: trip 3 has its mode in word 23,
    // its position in 27 and its end mode in 31. The arrays are used from index 1.
    for (int n = 1; n <= 4; ++n) {
        const auto k = static_cast<size_t>(n);
        modo(20 + n, General::TripsMode[k], m->TxtTripErrMode[k], 5);
        diviso(24 + n, m->TPosTrip[k], 100);
        indice(28 + n, m->CmbTripEndMode[k]);
    }
    intero(33, a->TTripDelay);
    modo(34, General::PressLimMode, m->TxtPressErrMode, 3);
    m->PressLim = w(35);
    indice(36, m->CmbPressErrEndMode);
    modo(37, General::SignErrMode, m->TxtSignErrMode, 2);
    diviso(38, m->TSerrLimInf, 1000);
    diviso(39, m->TSerrLimSup, 1000);
    diviso(40, m->TSerrPos, 100);
    indice(41, m->CmbSignErrEndMode);
    modo(42, General::PowerErrMode, m->TxtPowerErrMode, 4);
    diviso(43, m->TPowerLimInf, 100);
    diviso(44, m->TPowerLimSup, 100);
    indice(45, m->CmbPowerErrEndMode);
    modo(46, General::PosErrMode, m->TxtPosErrMode, 1);
    diviso(47, m->TPosErrToll, 100);
    diviso(48, m->TPosErrTime, 10);
    diviso(49, m->TPosWarnToll, 100);
    diviso(50, m->TPosWarnTime, 10);
    a->CkFeedBackEV->setCheckState(w(52) == 1 ? Qt::Checked : w(52) == 2 ? Qt::PartiallyChecked : Qt::Unchecked);
    indice(53, a->CmbCalibType);
    intero(54, m->TFattVP);
    intero(55, m->TFattVN);
    // General keeps the tenths and the box shows the divided value: 125 becomes 12.5.
    General::SecCorsaN = Int16ToLong(w(56));
    m->TSecCorsaN->setText(DisplayFormat::Fixed(General::SecCorsaN / 10.0, 1));
    General::SecCorsaP = Int16ToLong(w(57));
    m->TSecCorsaP->setText(DisplayFormat::Fixed(General::SecCorsaP / 10.0, 1));
    indice(58, m->CmbLanguage);
    indice(59, m->CmbSistemaMisura);
    intero(60, m->TLCDContrast);
    intero(61, m->TSDLTime);
    diviso(62, m->TSDPreTrTime, 100);
    modo(63, General::ProbeErrMode, m->TxtProbeErrMode, 6);
    indice(64, m->CmbProbeErrEndMode);
    General::OpzSSDSpool = w(65);
    diviso(66, a->TUsrGain, 100);
    diviso(67, a->TUsrOffset, 100);
    intero(68, m->TFattIntegrale);
    a->LbSensPosVal->setText(QString::number(w(69)));
    a->LbBestDeadB->setText(Diviso(w(70), 100));
    diviso(71, m->TSogliaRall, 100);
    diviso(72, m->TSogliaRallCF, 100);
    diviso(74, a->TSftCutoffFactor, 300);
    diviso(75, ev->txtZBLTime, 100);
    intero(80, a->TStep0);
    intero(81, a->TStep0N);
    intero(82, a->TStep0P);
    intero(83, a->TPosIndex);
    intero(84, a->TMinSpola);
    intero(85, a->TMaxSpola);
    intero(86, a->TStepIniziale);
    intero(87, a->TStepRegime);
    intero(88, a->TRampa);
    modo(89, General::FrictionErrMode, m->TxtFrictionErrMode, 7);
    diviso(97, m->TTargetFECTInf, 100);
    diviso(98, m->TTargetFECTSup, 100);
    intero(100, m->TSerrTime);
    intero(101, m->TPressErrTime);
}

} // namespace

namespace GestGen {

// Byte 0 is the version. In version 1 the count stands at byte 2 and the words start at 4; in
// later versions these are bytes 6 and 8. With the least accepted count of 102, a file needs 208
// or 212 bytes. The output vector is changed only on success.
QString LeggiImmagine(const QByteArray& dati, std::vector<int16_t>& parole)
{
    if (dati.size() < 2)
        return QStringLiteral("it ends inside its head");
    const int versione = static_cast<uint8_t>(dati.at(0));
    if (versione == 0)
        return QStringLiteral("it holds no configuration (version 0)");
    const qsizetype posConteggio = versione > 1 ? 6 : 2;
    if (dati.size() < posConteggio + 2)
        return QStringLiteral("it ends inside its head");
    const int16_t n = Parola(dati, posConteggio);
    // The count is signed, so one stored above 32767 reads as negative and is refused here too,
    // before it can size anything.
    if (n <= kUltimaParola)
        return QStringLiteral("it holds %1 configuration words, %2 are needed").arg(n).arg(kUltimaParola + 1);
    if (dati.size() < posConteggio + 2 + 2 * qsizetype(n))
        return QStringLiteral("it ends inside its %1 configuration words").arg(n);
    // One entry more than the count, left at 0: 102 words make 103 entries.
    parole.assign(static_cast<size_t>(n) + 1, 0);
    for (int i = 0; i < n; ++i)
        parole[static_cast<size_t>(i)] = Parola(dati, posConteggio + 2 + 2 * i);
    return QString();
}

void Reset()
{
    NumParoleImmagine = 0;
    ImmagineCaricata.clear();
}

} // namespace GestGen

bool CaricaCfgDaSnapShotSD(const QString& path)
{
    if (!FileEsiste(path)) {
        MsgBoxMessage(QStringLiteral("File ") + path + QStringLiteral(" Not exists"), kMsgExclamation, QString());
        return false;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        Rifiuta(path, file.errorString());
        return false;
    }
    // The head and at most 32767 words: nothing further is read.
    const QByteArray dati = file.read(8 + 2 * 32767);
    // A read that fails or stops early needs no test of its own: it shows as too few bytes, and
    // LeggiImmagine refuses it.
    file.close();

    std::vector<int16_t> parole;
    const QString motivo = GestGen::LeggiImmagine(dati, parole);
    if (!motivo.isEmpty()) {
        Rifiuta(path, motivo);
        return false;
    }

    // Every list word must name one of its list's entries (or none) and the
    // check-box word one of its three states, before anything is cleared.
    FrmAdvanced* a = FrmAdvanced::instance();
    for (const ParolaLista& l : Liste()) {
        const int16_t w = parole.at(static_cast<size_t>(l.parola));
        // The probe list is refilled with its four types only after this check, so its present
        // count may be too small: while it shows three, a valid word 0 of 3 would be refused.
        const int voci = l.lista == a->CmbProbeType ? kTipiSonda : l.lista->count();
        if (w < -1 || w >= voci) {
            Rifiuta(path, QStringLiteral("configuration word %1 holds %2, which is no entry of its list").arg(l.parola).arg(w));
            return false;
        }
    }
    if (parole.at(52) < 0 || parole.at(52) > 2) {
        Rifiuta(path, QStringLiteral("configuration word 52 holds %1, which is no check-box state").arg(parole.at(52)));
        return false;
    }

    GestGen::NumParoleImmagine = static_cast<int16_t>(parole.size() - 1);
    GestGen::ImmagineCaricata = parole;

    QApplication::setOverrideCursor(Qt::WaitCursor);
    // While the flag is up, a list set by the program, such as the probe type, sends no command to
    // the device.
    General::AggiornamentoInCorso = true;
    General::OrigineDati = 2;
    frmMain* m = frmMain::instance();
    // Cleared first, so that a control without a word in the snapshot keeps nothing of the former
    // configuration.
    m->ClearFormData();
    a->ClearFormData();
    FrmEVCfg::instance()->ClearFormData();
    FrmDigOutCfg::instance()->ClearFormData();
    // Forced to all four types before Applica selects by index, since word 0 may be 3.
    a->FillProbeType(true);
    // Raised again so that Applica runs under it whatever the clearing and filling left.
    General::AggiornamentoInCorso = true;
    Applica(parole);
    m->MenuDaFile();
    m->AggiornaVariabiliConUM();
    General::AggiornamentoInCorso = false;
    QApplication::restoreOverrideCursor();
    return true;
}
