// The parameter text file: its key table (what each key writes, when, and
// how it is read back), the writer and the reader.
#include "records/ParametriWX.h"
#include "common/FileMng.h"

#include "advanced/FrmAdvanced.h"
#include "advanced/FrmDigOutCfg.h"
#include "advanced/FrmEVCfg.h"
#include "advanced/FrmTable.h"
#include "common/Conversions.h"
#include "common/General.h"
#include "common/LeggiChiave.h"
#include "common/Messages.h"
#include "common/frmAbout.h"
#include "mainwindow/ErrModes.h"
#include "mainwindow/frmMain.h"
#include "records/SnapShotSD.h"
#include "link/StatoDispositivo.h"

#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>
#include <algorithm>
#include <functional>
#include <optional>
#include <vector>

namespace {

// How a value read back is checked before anything is applied: the integer
// targets must hold the number the reader would store in them.
enum class Intero { Nessuno, Single16, Single32, Long32, Int16 };

// Which values of a key are numbers. The readers turn a value that is no
// number into 0 or leave their target as cleared, so a damaged file would
// reach the device unseen: a non-empty value that is no number is refused.
// An empty value is the program's own way of writing a box that holds no
// number (a value the link in use does not read): it is no value, like a key
// the file lacks.
enum class Numero {
    Testo,  // any text (the versions, the link)
    Intero, // the whole value is one number
    Inizio, // a number, then what the list or mode box showed ("3  - text")
    Punti,  // numbers separated by blanks (the curve lines)
};

struct Chiave {
    QString key;                                        // with its " = "
    std::function<bool()> scritta;                      // the row's condition
    std::function<QString()> valore;                    // what follows the key
    std::function<void(const QString&, const QString&)> leggi; // line, key; none: not read back
    Intero intero = Intero::Nessuno;
    Numero numero = Numero::Testo;
    int punti = 0; // a curve line: how many values its reader needs
    const QObject* controllo = nullptr; // the box or list the value is read into
    // A list or mode: its index -1 is the writer's mark of no selection, a
    // list the link in use did not read.
    bool lista = false;
};

const QString kSep = QStringLiteral("  - ");

// ---- Value forms ------------------------------------------------------------

QString FormaT(const QLineEdit* box) { return box->text(); }
QString FormaT(const QLabel* label) { return label->text(); }
QString FormaF(const QLineEdit* box, const char* pattern) { return FormatPunto(box->text(), QString::fromLatin1(pattern)); }
QString FormaG(const QString& text) { return FormatPunto(text, QString()); }
QString FormaN(int32_t v) { return QString::number(v); }
// A 16-bit configuration word: its top bit set is written negative.
QString FormaN16(int32_t v) { return QString::number(LongToInt16(v)); }
QString FormaP(int32_t v) { return (v < 0 ? QString() : QStringLiteral(" ")) + QString::number(v) + QLatin1Char(' '); }

// What a list shows: its placeholder while nothing is selected.
QString TestoLista(const QComboBox* c)
{
    if (c->currentIndex() < 0 && !c->isEditable())
        return c->placeholderText();
    return c->currentText();
}
QString FormaL(const QComboBox* c) { return FormaN(c->currentIndex()) + kSep + TestoLista(c); }
QString FormaM(int32_t mode, const QLineEdit* box) { return FormaN(mode) + kSep + box->text(); }
// A single-precision value in general form, "." as separator.
QString FormaSingleG(float v) { return FormaG(QString::number(double(v), 'g', 7)); }

// ---- Readers ------------------------------------------------------------------

using Lettore = std::function<void(const QString&, const QString&)>;

Lettore Testo(QLineEdit* box)
{
    return [box](const QString& l, const QString& k) { LeggiChiaveTesto(l, k, box); };
}
Lettore Indice(QComboBox* c)
{
    return [c](const QString& l, const QString& k) { LeggiChiaveIndice(l, k, c); };
}
Lettore Modo(int32_t& mode, QLineEdit* box, int kind)
{
    return [&mode, box, kind](const QString& l, const QString& k) {
        if (LeggiChiaveSingle(l, k, mode))
            box->setText(TestoErrMode(mode, kind, true));
    };
}
Lettore Etichetta(QLabel* label)
{
    return [label](const QString& l, const QString& k) {
        int32_t v = 0;
        if (LeggiChiaveLong(l, k, v))
            label->setText(QString::number(v));
    };
}
Lettore Curva(int primo, int n)
{
    return [primo, n](const QString& l, const QString& k) {
        QStringList pezzi;
        if (!LeggiChiaveValori(l, k, pezzi, n))
            return;
        for (int i = 0; i < n; ++i)
            FrmTable::instance()->SetValPunto(primo + i, ValSingle(pezzi.at(i)));
    };
}

// ---- The key table ---------------------------------------------------------------

std::vector<Chiave> Tabella()
{
    frmMain* m = frmMain::instance();
    FrmAdvanced* a = FrmAdvanced::instance();
    FrmEVCfg* ev = FrmEVCfg::instance();
    frmAbout* about = frmAbout::instance();

    const auto sempre = [] { return true; };
    const auto tipo1 = [] { return General::TipoAppli == 1; };
    const auto tipo2 = [] { return General::TipoAppli == 2; };
    const auto altroTipo = [] { return General::TipoAppli != 1; };
    const auto dsp = [](int32_t v) { return [v] { return General::VersioneDSP >= v; }; };
    const auto link0 = [](int32_t v) { return [v] { return General::MCom == 0 && General::VersioneDSP >= v; }; };

    std::vector<Chiave> t;
    // An integer target takes a number; other rows say what they take.
    auto riga = [&t](const char* key, std::function<bool()> cond, std::function<QString()> val, Lettore leggi,
                     Intero intero = Intero::Nessuno, std::optional<Numero> numero = std::nullopt) {
        const Numero n = numero.value_or(intero != Intero::Nessuno ? Numero::Intero : Numero::Testo);
        t.push_back({QString::fromLatin1(key) + QStringLiteral(" = "), std::move(cond), std::move(val),
                     std::move(leggi), intero, n});
    };
    const auto numerico = std::optional<Numero>(Numero::Intero);
    auto rigaT = [&](const char* key, std::function<bool()> cond, QLineEdit* box) {
        riga(key, std::move(cond), [box] { return FormaT(box); }, Testo(box), Intero::Nessuno, numerico);
        t.back().controllo = box;
    };
    auto rigaF = [&](const char* key, std::function<bool()> cond, QLineEdit* box, const char* pattern) {
        riga(key, std::move(cond), [box, pattern] { return FormaF(box, pattern); }, Testo(box), Intero::Nessuno,
             numerico);
        t.back().controllo = box;
    };
    auto rigaG = [&](const char* key, std::function<bool()> cond, QLineEdit* box) {
        riga(key, std::move(cond), [box] { return FormaG(box->text()); }, Testo(box), Intero::Nessuno, numerico);
        t.back().controllo = box;
    };
    auto rigaL = [&](const char* key, std::function<bool()> cond, QComboBox* c) {
        riga(key, std::move(cond), [c] { return FormaL(c); }, Indice(c), Intero::Nessuno, Numero::Inizio);
        t.back().controllo = c;
        t.back().lista = true;
    };
    auto rigaM = [&](const char* key, int32_t& mode, QLineEdit* box, int kind) {
        riga(key, sempre, [&mode, box] { return FormaM(mode, box); }, Modo(mode, box, kind), Intero::Single32,
             Numero::Inizio);
        t.back().controllo = box;
        t.back().lista = true;
    };
    // A firmware version: "file:" and the version the file was written
    // with; without a port it also becomes the version the windows follow.
    auto versioneFile = [m](QLineEdit* box, int32_t& versione, void (frmMain::*aggiorna)()) {
        return [m, box, &versione, aggiorna](const QString& l, const QString& k) {
            QString v;
            if (!LeggiChiaveStringa(l, k, v))
                return;
            box->setText(QStringLiteral("file:") + v);
            box->setVisible(true);
            if (General::PortCom == -1) {
                versione = RoundTo<int32_t>(ValDouble(v) * 100);
                (m->*aggiorna)();
            }
        };
    };

    riga("TipoAppli", sempre, [] { return FormaN(General::TipoAppli); }, nullptr, Intero::Single16);
    riga("SwDSP", sempre, [about] { return FormaT(about->TSwDsp); },
         versioneFile(about->TSwDspFile, General::VersioneDSP, &frmMain::VersioneDspMng));
    riga("SwYv", sempre, [about] { return FormaT(about->txtYVVersion); }, nullptr);
    riga("SwHC", sempre, [about] { return FormaT(about->TSwHc12); },
         versioneFile(about->TSwHc12File, General::VersioneHC12, &frmMain::VersioneHC12Mng));
    riga("SwPLD", sempre, [about] { return FormaT(about->TSwPld); },
         [about](const QString& l, const QString& k) { LeggiChiaveTestoStr(l, k, about->TSwPld); });
    riga("MCom", sempre,
         [] { return FormaN(General::MCom) + kSep + (General::MCom == 0 ? QStringLiteral("RS232") : QStringLiteral("Hart")); },
         nullptr);
    riga("NumEV", sempre, [ev] { return FormaN(IntDaTesto(ev->TxtEvNumber->text())); },
         [ev](const QString& l, const QString& k) {
             if (LeggiChiaveTesto(l, k, ev->TxtEvNumber))
                 AggiornaErrModes();
         },
         Intero::Nessuno, numerico);
    rigaL("SistemaMisura", sempre, m->CmbSistemaMisura);
    rigaL("Linguaggio", sempre, m->CmbLanguage);
    rigaT("Contrasto", sempre, m->TLCDContrast);
    rigaL("InputMode", sempre, m->CmbInput);
    for (int i = 1; i <= 4; ++i) {
        static const char* k[] = {"", "TripOnStatus1", "TripOnStatus2", "TripOnStatus3", "TripOnStatus4"};
        rigaL(k[i], sempre, m->CmbTripOnStatus[static_cast<size_t>(i)]);
    }
    rigaF("Kp2P", sempre, m->TKp2P, "0.0");
    rigaF("Kp2N", sempre, m->TKp2N, "0.0");
    riga("OnMode", sempre, [a] { return FormaP(static_cast<int16_t>(a->CmbOnMode->currentIndex())); },
         Indice(a->CmbOnMode), Intero::Nessuno, numerico);
    t.back().controllo = a->CmbOnMode;
    t.back().lista = true;
    riga("FullSpeed", sempre, [a] { return FormaP(a->GetValFullSpeed()); },
         [a](const QString& l, const QString& k) {
             int32_t v = 0;
             if (LeggiChiaveSingle(l, k, v))
                 a->SetValFullSpeed(v);
         },
         Intero::Single32);
    riga("CutOffSPCtrl", sempre, [a] { return FormaP(a->GetValCutOffMode()); },
         [a](const QString& l, const QString& k) {
             int32_t v = 0;
             if (LeggiChiaveSingle(l, k, v))
                 a->SetValCutOffMode(v);
         },
         Intero::Single32);
    rigaF("BandaMorta", sempre, m->TBandaMorta, "0.0");
    rigaT("PartNumber", sempre, a->TPartNumber);
    rigaL("ChamMode", sempre, a->CmbCamMode);
    rigaF("SecCorsaP", sempre, m->TSecCorsaP, "0.0");
    rigaF("SecCorsaN", sempre, m->TSecCorsaN, "0.0");
    rigaT("FattVP", sempre, m->TFattVP);
    rigaT("FattVN", sempre, m->TFattVN);
    rigaG("SoftLimInf", sempre, m->TSoftLimInf);
    rigaL("OpzLimInf", sempre, m->CmbOpzLim[0]);
    rigaG("SoftLimSup", sempre, m->TSoftLimSup);
    rigaL("OpzLimSup", sempre, m->CmbOpzLim[1]);
    riga("Stato", sempre, [m] { return FormaP(m->Stato); },
         [m](const QString& l, const QString& k) {
             if (LeggiChiaveSingle(l, k, m->Stato))
                 m->VisualizzaStato();
         },
         Intero::Single16);
    for (int i = 1; i <= 4; ++i) {
        static const char* modo[] = {"", "TripsMode1", "TripsMode2", "TripsMode3", "TripsMode4"};
        static const char* pos[] = {"", "TripsPos1", "TripsPos2", "TripsPos3", "TripsPos4"};
        const auto n = static_cast<size_t>(i);
        rigaM(modo[i], General::TripsMode[n], m->TxtTripErrMode[n], 5);
        rigaG(pos[i], sempre, m->TPosTrip[n]);
    }
    rigaM("SignErrMode", General::SignErrMode, m->TxtSignErrMode, 2);
    rigaG("SignLimInf", sempre, m->TSerrLimInf);
    rigaG("SignLimSup", sempre, m->TSerrLimSup);
    rigaT("SignErrTime", dsp(525), m->TSerrTime);
    rigaG("SignErrPos", sempre, m->TSerrPos);
    rigaM("PosErrMode", General::PosErrMode, m->TxtPosErrMode, 1);
    rigaG("PosPercErrToll", sempre, m->TPosErrToll);
    rigaG("PosTimeErrMax", sempre, m->TPosErrTime);
    rigaG("PosPercWarnToll", sempre, m->TPosWarnToll);
    rigaG("PosTimeWarnMax", sempre, m->TPosWarnTime);
    rigaM("PowerErrMode", General::PowerErrMode, m->TxtPowerErrMode, 4);
    rigaG("PowerLimInf", sempre, m->TPowerLimInf);
    rigaG("PowerLimSup", sempre, m->TPowerLimSup);
    rigaM("ProbeErrMode", General::ProbeErrMode, m->TxtProbeErrMode, 6);
    rigaM("PressLimMode", General::PressLimMode, m->TxtPressErrMode, 3);
    riga("PressLimInf", sempre, [m] { return FormaSingleG(m->PressLim); },
         [m](const QString& l, const QString& k) { LeggiChiaveSingle(l, k, m->PressLim); }, Intero::Nessuno,
         numerico);
    rigaT("PressErrTime", dsp(528), m->TPressErrTime);
    rigaL("PowerEndMode", sempre, m->CmbPowerErrEndMode);
    rigaL("SignEndMode", sempre, m->CmbSignErrEndMode);
    rigaL("PressEndMode", sempre, m->CmbPressErrEndMode);
    for (int i = 1; i <= 4; ++i) {
        static const char* k[] = {"", "Trip1EndMode", "Trip2EndMode", "Trip3EndMode", "Trip4EndMode"};
        rigaL(k[i], sempre, m->CmbTripEndMode[static_cast<size_t>(i)]);
    }
    rigaL("ProbeErrEndMode", sempre, m->CmbProbeErrEndMode);
    rigaL("OpzAnalogOut1", sempre, m->CmbOpzAnalogOut[0]);
    rigaL("OpzAnalogOut2", sempre, m->CmbOpzAnalogOut[1]);
    for (int i = 0; i < 3; ++i) {
        static const char* k[] = {"OpzDigitalOut1", "OpzDigitalOut2", "OpzDigitalOut3"};
        const auto n = static_cast<size_t>(i);
        riga(k[i], sempre, [n] { return FormaN(General::OpzDigitalOut[n]); },
             [n](const QString& l, const QString& key) { LeggiChiaveLong(l, key, General::OpzDigitalOut[n]); },
             Intero::Long32);
    }
    rigaL("Mode4mA", sempre, m->Cmb0CtrlSignal);
    rigaL("ModePos", sempre, m->Cmb0Position);
    rigaG("mA2Perc.SrcP1", sempre, m->TInpRangeL);
    rigaG("mA2Perc.SrcP2", sempre, m->TInpRangeH);
    rigaL("ProbeType", sempre, a->CmbProbeType);
    rigaG("Probe2mm.TrgP2", sempre, a->TProbeConst);
    rigaT("ActLimInf", sempre, a->TActLImInf);
    rigaT("ActLimSup", sempre, a->TActLimSup);
    rigaT("Conv2mA.SrcP1", sempre, a->TConv4mA);
    rigaT("Conv2mA.SrcP2", sempre, a->TConv20mA);
    const auto linkHs = [] { return General::MCom == 0; };
    rigaT("ConvOut1.TrgP1", linkHs, a->TConv4mAOut[0]);
    rigaT("ConvOut1.TrgP2", linkHs, a->TConv20mAOut[0]);
    rigaT("ConvOut2.TrgP1", linkHs, a->TConv4mAOut[1]);
    rigaT("ConvOut2.TrgP2", linkHs, a->TConv20mAOut[1]);
    riga("CrvPoints1", sempre,
         [] {
             QString s;
             for (int k = 0; k <= 10; ++k)
                 s += FormaSingleG(FrmTable::instance()->GetValPunto(k)) + QLatin1Char(' ');
             return s;
         },
         Curva(0, 11), Intero::Nessuno, Numero::Punti);
    t.back().punti = 11;
    riga("CrvPoints2", sempre,
         [] {
             QString s;
             for (int k = 11; k <= 20; ++k)
                 s += FormaSingleG(FrmTable::instance()->GetValPunto(k)) + QLatin1Char(' ');
             return s;
         },
         Curva(11, 10), Intero::Nessuno, Numero::Punti);
    t.back().punti = 10;
    riga("OpzSafetySd", sempre, [] { return FormaN16(General::OpzSafetySd); },
         [](const QString& l, const QString& k) { LeggiChiaveSingle(l, k, General::OpzSafetySd); }, Intero::Single32);
    rigaT("ProbeFBLev", sempre, a->TDSPSParam[0]);
    rigaT("Param1", sempre, a->TDSPSParam[1]);
    rigaT("Param2", sempre, a->TDSPSParam[2]);
    rigaT("Param3", sempre, a->TDSPSParam[3]);
    riga("FeedBackEV", [] { return General::VersioneDSP <= 420; },
         [a] {
             switch (a->CkFeedBackEV->checkState()) {
             case Qt::Checked: return FormaN(1);
             case Qt::PartiallyChecked: return FormaN(2);
             default: return FormaN(0);
             }
         },
         [a](const QString& l, const QString& k) { LeggiChiaveSpunta(l, k, a->CkFeedBackEV); }, Intero::Nessuno,
         numerico);
    static const char* sensori[] = {"Conv2BarPI.", "Conv2BarPA.", "Conv2BarPB."};
    static const char* punti[] = {"SrcP1", "SrcP2", "SrcP3", "TrgP1", "TrgP2", "TrgP3"};
    static std::vector<QByteArray> nomiCali;
    if (nomiCali.empty())
        for (const char* s : sensori)
            for (const char* p : punti)
                nomiCali.push_back(QByteArray(s) + p);
    for (size_t i = 0; i < 18; ++i)
        rigaT(nomiCali[i].constData(), sempre, a->TCaliPress[i]);
    rigaG("0Geom", tipo1, a->T0Geom);
    rigaT("MaxSpool", tipo1, a->TMaxSpola);
    rigaT("MinSpool", tipo1, a->TMinSpola);
    // The calibrated spool range is checked for upload on both system types,
    // so every file carries it; an older hydraulic file without it leaves the
    // device's own value alone (see the upload check).
    rigaF("SpoolRange", sempre, a->TSpoolRangeCali, "0");
    rigaL("PropValveType", tipo2, a->CmbPropValveType);
    rigaL("CalibType", sempre, a->CmbCalibType);
    rigaT("SpeedIni", tipo1, a->TStepIniziale);
    rigaT("SpeedMax", tipo1, a->TStepRegime);
    rigaT("AccTime", tipo1, a->TRampa);
    riga("TPV1_1A", altroTipo, [a] { return FormaT(a->TPV1_1A); }, Etichetta(a->TPV1_1A), Intero::Long32);
    riga("TPV2_1A", altroTipo, [a] { return FormaT(a->TPV2_1A); }, Etichetta(a->TPV2_1A), Intero::Long32);
    rigaT("Step0", tipo1, a->TStep0);
    rigaT("Step0N", tipo1, a->TStep0N);
    rigaT("Step0P", tipo1, a->TStep0P);
    rigaT("PosIndex0", tipo1, a->TPosIndex);
    rigaT("TPVM1min", altroTipo, a->TPVM1min);
    rigaT("TPVM1max", altroTipo, a->TPVM1max);
    rigaT("TPVM2min", altroTipo, a->TPVM2min);
    rigaT("TPVM2max", altroTipo, a->TPVM2max);
    riga("OpzSSDSpool", sempre, [] { return FormaN16(General::OpzSSDSpool); },
         [](const QString& l, const QString& k) {
             int16_t v = 0;
             if (LeggiChiaveInt(l, k, v))
                 General::OpzSSDSpool = v;
         },
         Intero::Int16);
    rigaF("UsrPosGain", sempre, a->TUsrGain, "0.00");
    rigaF("UsrPosOfs", sempre, a->TUsrOffset, "0.00");
    rigaF("SDPreTrTime", sempre, m->TSDPreTrTime, "0.0");
    rigaT("SDLTime", sempre, m->TSDLTime);
    rigaT("TripDelay", sempre, a->TTripDelay);
    rigaT("IntegralF", link0(410), m->TFattIntegrale);
    rigaF("SDBand", link0(410), m->TSogliaRall, "0.0");
    rigaF("SDBandCF", link0(410), m->TSogliaRallCF, "0.0");
    riga("PSensPos", link0(410), [a] { return FormaT(a->LbSensPosVal); }, Etichetta(a->LbSensPosVal),
         Intero::Long32);
    riga("FrictionErrMode", link0(420), [m] { return FormaM(General::FrictionErrMode, m->TxtFrictionErrMode); },
         Modo(General::FrictionErrMode, m->TxtFrictionErrMode, 7), Intero::Single32, Numero::Inizio);
    t.back().controllo = m->TxtFrictionErrMode;
    t.back().lista = true;
    rigaF("FECTInf", link0(510), m->TTargetFECTInf, "0.0");
    rigaF("FECTSup", link0(510), m->TTargetFECTSup, "0.0");
    riga("EvCfg2", link0(510), [] { return FormaN16(General::EvCfg2); },
         [](const QString& l, const QString& k) { LeggiChiaveSingle(l, k, General::EvCfg2); }, Intero::Single32);
    rigaF("ZBLTime", link0(510), ev->txtZBLTime, "0.0");
    rigaT("SoftCutOffFactor", link0(510), a->TSftCutoffFactor);
    rigaF("TNCampFilter", link0(518), a->TNCampFilter, "0");
    return t;
}

const Chiave* Trova(const std::vector<Chiave>& t, const QString& riga)
{
    for (const Chiave& c : t)
        if (KeyMatches(riga, c.key))
            return &c;
    return nullptr;
}

// Whether the integer that the key's reader would store fits its variable.
bool ValoreValido(const Chiave& c, const QString& riga)
{
    try {
        switch (c.intero) {
        case Intero::Nessuno: break;
        case Intero::Single16: {
            int16_t v = 0;
            LeggiChiaveSingle(riga, c.key, v);
            break;
        }
        case Intero::Single32: {
            int32_t v = 0;
            LeggiChiaveSingle(riga, c.key, v);
            break;
        }
        case Intero::Long32: {
            int32_t v = 0;
            LeggiChiaveLong(riga, c.key, v);
            break;
        }
        case Intero::Int16: {
            int16_t v = 0;
            LeggiChiaveInt(riga, c.key, v);
            break;
        }
        }
    } catch (const ConversionOverflow&) {
        return false;
    }
    return true;
}

// Whether the value of a numeric key is a number (or empty, as the writer
// leaves a box that holds none).
bool NumeroValido(const Chiave& c, const QString& riga)
{
    QString valore;
    KeyMatches(riga, c.key, &valore);
    const QString v = valore.trimmed();
    if (v.isEmpty())
        return true;
    switch (c.numero) {
    case Numero::Testo: return true;
    case Numero::Intero: return IsNumericText(v);
    case Numero::Inizio: return IsNumericText(v.section(QLatin1Char(' '), 0, 0));
    case Numero::Punti: {
        const QStringList pezzi = v.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        return std::all_of(pezzi.cbegin(), pezzi.cend(), [](const QString& p) { return IsNumericText(p); });
    }
    }
    return true;
}

// Whether a value, as the writer writes it, holds no value of the device:
// nothing after a number key (a box that held no number), or the index -1
// of a list or mode (nothing selected, nothing received). Both are what the
// writer leaves for a value the link in use does not read: the list of a
// file saved over HART that HART never read is such a -1.
bool SenzaValore(const Chiave& c, const QString& valore)
{
    const QString v = valore.trimmed();
    if (c.numero == Numero::Testo)
        return false;
    if (v.isEmpty())
        return true;
    if (!c.lista)
        return false;
    const QString indice = v.section(QLatin1Char(' '), 0, 0);
    return IsNumericText(indice) && ValSingle(indice) == -1.0f;
}

bool RigaSenzaValore(const Chiave& c, const QString& riga)
{
    QString valore;
    KeyMatches(riga, c.key, &valore);
    return SenzaValore(c, valore);
}

// The reader's error box, which names the file and what is wrong with it;
// a development run also logs it.
void ErroreLettura(const QString& path, const QString& motivo)
{
    AggiornaLog(TestoFileIlleggibile(path, motivo), true);
}

// A line quoted in a message: long enough to be recognised.
QString Citata(const QString& riga)
{
    QString t = riga.size() > 60 ? riga.left(57) + QStringLiteral("...") : riga;
    for (QChar& c : t)
        if (!c.isPrint())
            c = QLatin1Char('?');
    return QLatin1Char('"') + t + QLatin1Char('"');
}

// Whether a key carries a parameter of the device: the versions and the link
// only say what wrote the file.
bool Parametro(const Chiave& c)
{
    static const QStringList versioni = {QStringLiteral("SwDSP = "), QStringLiteral("SwHC = "),
                                         QStringLiteral("SwPLD = ")};
    return c.leggi && !versioni.contains(c.key);
}

// Whether the line gives its key's reader what it takes: a curve line needs
// all its values, as the reader would otherwise keep the points shown.
bool RigaPresa(const Chiave& c, const QString& riga)
{
    if (c.punti == 0)
        return true;
    QStringList pezzi;
    return LeggiChiaveValori(riga, c.key, pezzi, c.punti);
}

// Whether a parameter counts for the link in use: the ones HART neither
// reads nor uploads are written empty, or at -1, over HART, and lack nothing
// there.
bool Contato(const Chiave& c)
{
    static const QStringList soloAltaVelocita = {
        QStringLiteral("UsrPosGain = "),   QStringLiteral("UsrPosOfs = "),    QStringLiteral("SDPreTrTime = "),
        QStringLiteral("SDLTime = "),      QStringLiteral("TripDelay = "),    QStringLiteral("OnMode = "),
        QStringLiteral("ProbeErrMode = "), QStringLiteral("ProbeErrEndMode = ")};
    // The calibration type is the hydraulic line's: a pneumatic device's
    // list stays unread (-1) and no upload writes it.
    if (General::TipoAppli == 1 && c.key == QLatin1String("CalibType = "))
        return false;
    return Parametro(c) && c.scritta() && !(General::MCom == 1 && soloAltaVelocita.contains(c.key));
}

// The parameters the program writes for this device that the file did not
// give, in file order (each with its " = ").
QStringList Mancanti(const std::vector<Chiave>& tabella, const QSet<QString>& presenti)
{
    QStringList mancanti;
    for (const Chiave& c : tabella)
        if (Contato(c) && !presenti.contains(c.key))
            mancanti << c.key;
    return mancanti;
}

// The device's values the windows show, by key: those read from it.
QMap<QString, QString> ValoriMostrati(const std::vector<Chiave>& tabella)
{
    QMap<QString, QString> valori;
    for (const Chiave& c : tabella) {
        if (!Parametro(c) || !c.scritta())
            continue;
        try {
            const QString v = c.valore();
            if (!SenzaValore(c, v))
                valori.insert(c.key.chopped(3), v);
        } catch (const ConversionOverflow&) {
            // a value the file could not hold is not one to compare with
        }
    }
    return valori;
}

// A load is about to replace what the windows show: while they show the
// device's set, read whole, its values are kept, so that an upload of the
// file can tell what of the file it leaves on the device's own values. A
// file that replaces a file keeps what was kept.
void TieniValoriDispositivo(const std::vector<Chiave>& tabella)
{
    if (General::OrigineDati == 2)
        return;
    General::ValoriDispositivo.clear();
    if (StatoNoto().ParametriNoti() && General::PortCom != -1)
        General::ValoriDispositivo = ValoriMostrati(tabella);
}

const Chiave* TrovaChiave(const std::vector<Chiave>& t, const QString& chiave)
{
    for (const Chiave& c : t)
        if (c.key.chopped(3) == chiave)
            return &c;
    return nullptr;
}

void SvuotaFinestre()
{
    frmMain::instance()->ClearFormData();
    FrmAdvanced::instance()->ClearFormData();
    FrmEVCfg::instance()->ClearFormData();
    FrmDigOutCfg::instance()->ClearFormData();
}

} // namespace

namespace ParametriWX {

QStringList Chiavi()
{
    QStringList k;
    for (const Chiave& c : Tabella())
        k << c.key;
    return k;
}

bool NomeSnapshot(const QString& path)
{
    return path.size() >= 4 && path.mid(path.size() - 4, 2) == QStringLiteral(".E");
}

QStringList Righe(const QByteArray& dati)
{
    static const QRegularExpression fine(QStringLiteral("\r\n|\r|\n"));
    QStringList righe = QString::fromLatin1(dati).split(fine);
    if (!righe.isEmpty() && righe.constLast().isEmpty())
        righe.removeLast(); // the line end of the last line
    return righe;
}

QSet<QString> ChiaviMancanti()
{
    QSet<QString> chiavi;
    if (General::OrigineDati != 2 || !General::ChiaviFileParametri)
        return chiavi;
    for (const QString& k : Mancanti(Tabella(), *General::ChiaviFileParametri))
        chiavi.insert(k.chopped(3));
    return chiavi;
}

QSet<const QObject*> ControlliMancanti()
{
    QSet<const QObject*> controlli;
    if (General::OrigineDati != 2 || !General::ChiaviFileParametri)
        return controlli;
    const std::vector<Chiave> tabella = Tabella();
    const QStringList mancanti = Mancanti(tabella, *General::ChiaviFileParametri);
    for (const Chiave& c : tabella)
        if (c.controllo && mancanti.contains(c.key))
            controlli.insert(c.controllo);
    return controlli;
}

QStringList ChiaviNelFile()
{
    QStringList chiavi;
    if (General::OrigineDati != 2 || !General::ChiaviFileParametri)
        return chiavi;
    for (const Chiave& c : Tabella())
        if (Contato(c) && General::ChiaviFileParametri->contains(c.key))
            chiavi << c.key.chopped(3);
    return chiavi;
}

QHash<const QObject*, QString> ChiaviDeiControlli()
{
    QHash<const QObject*, QString> chiavi;
    for (const Chiave& c : Tabella())
        if (c.controllo && !chiavi.contains(c.controllo))
            chiavi.insert(c.controllo, c.key.chopped(3));
    return chiavi;
}

QString ValoreMostrato(const QString& chiave)
{
    const std::vector<Chiave> tabella = Tabella();
    const Chiave* c = TrovaChiave(tabella, chiave);
    if (!c)
        return QString();
    try {
        return c->valore();
    } catch (const ConversionOverflow&) {
        return QString();
    }
}

bool SenzaValore(const QString& chiave, const QString& valore)
{
    const std::vector<Chiave> tabella = Tabella();
    const Chiave* c = TrovaChiave(tabella, chiave);
    return c ? ::SenzaValore(*c, valore) : valore.trimmed().isEmpty();
}

bool StessoValore(const QString& chiave, const QString& a, const QString& b)
{
    const std::vector<Chiave> tabella = Tabella();
    const Chiave* c = TrovaChiave(tabella, chiave);
    QString x = a.trimmed();
    QString y = b.trimmed();
    if (c && c->lista) {
        x = x.section(QLatin1Char(' '), 0, 0);
        y = y.section(QLatin1Char(' '), 0, 0);
    }
    if (c && c->numero != Numero::Testo && c->numero != Numero::Punti && IsNumericText(x) && IsNumericText(y))
        return ValDouble(x) == ValDouble(y);
    return x == y;
}

QString TestoValore(const QString& chiave, const QString& valore)
{
    const std::vector<Chiave> tabella = Tabella();
    const Chiave* c = TrovaChiave(tabella, chiave);
    const QString v = valore.trimmed();
    const qsizetype testo = v.indexOf(kSep);
    if (c && c->lista && testo >= 0)
        return v.mid(testo + kSep.size()).trimmed();
    return v;
}

} // namespace ParametriWX

bool SalvaParametriWX(const QString& path)
{
    QByteArray testo;
    try {
        for (const Chiave& c : Tabella())
            if (c.scritta())
                testo += (c.key + c.valore()).toLatin1() + "\r\n";
    } catch (const ConversionOverflow&) {
        MsgBoxMessage(QStringLiteral("File ") + path + QStringLiteral(" not saved: a value does not fit its field"),
                      kMsgExclamation);
        return false;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(testo) != testo.size() || !file.commit()) {
        file.cancelWriting();
        MsgBoxMessage(QStringLiteral("File ") + path + QStringLiteral(" not saved: ") + file.errorString(),
                      kMsgExclamation);
        return false;
    }
    return true;
}

bool CaricaParametriWX(const QString& path)
{
    if (ParametriWX::NomeSnapshot(path)) {
        TieniValoriDispositivo(Tabella());
        const bool caricato = CaricaCfgDaSnapShotSD(path);
        if (caricato)
            General::ChiaviFileParametri.reset(); // a snapshot holds the device's whole set
        return caricato;
    }

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ErroreLettura(path, file.errorString() + QLatin1Char('.'));
        return false;
    }
    const QByteArray dati = file.readAll();
    file.close();
    QStringList righe = ParametriWX::Righe(dati);
    // The writer ends every line: a last line without its end is what a
    // copy cut short leaves, its value perhaps cut too ("2" of "2.5"). It is
    // checked like any other line, but its value is not taken, and the user
    // is told.
    QString tagliata;
    if (!dati.isEmpty() && !dati.endsWith('\r') && !dati.endsWith('\n') && !righe.isEmpty())
        tagliata = righe.constLast();

    // First the whole file is checked; nothing is shown or cleared before.
    const std::vector<Chiave> tabella = Tabella();
    const QString chiaveTipo = QStringLiteral("TipoAppli = ");
    const QString chiaveVersione = QStringLiteral("SwYv = ");
    int16_t tipo = 0;
    bool tipoTrovato = false;
    QString versione;
    bool versioneTrovata = false;
    std::vector<std::pair<const Chiave*, QString>> daLeggere;
    QSet<QString> presenti;
    bool righePiene = false;
    for (qsizetype i = 0; i < righe.size(); ++i) {
        const QString& riga = righe.at(i);
        if (riga.isEmpty())
            continue;
        righePiene = true;
        const QString linea = QStringLiteral("line %1 ").arg(i + 1) + Citata(riga);
        const Chiave* c = Trova(tabella, riga);
        if (!c) {
            ErroreLettura(path, linea + QStringLiteral(" is no parameter of this program."));
            return false;
        }
        const QString nome = c->key.chopped(3);
        if (!NumeroValido(*c, riga)) {
            ErroreLettura(path, linea + QStringLiteral(": the value of ") + nome + QStringLiteral(" is not a number."));
            return false;
        }
        if (!ValoreValido(*c, riga)) {
            ErroreLettura(path, linea + QStringLiteral(": the value of ") + nome
                                    + QStringLiteral(" is out of its range."));
            return false;
        }
        if (c->key == chiaveTipo) {
            if (!tipoTrovato)
                LeggiChiaveSingle(riga, chiaveTipo, tipo);
            tipoTrovato = true;
        } else if (c->key == chiaveVersione) {
            if (!versioneTrovata)
                LeggiChiaveStringa(riga, chiaveVersione, versione);
            versioneTrovata = true;
        } else if (c->leggi && !(i == righe.size() - 1 && !tagliata.isEmpty())) {
            // A number key with nothing after it held no number when it was
            // written, a list or mode at -1 had nothing selected: its box
            // stays empty and an upload leaves it out, so that the device
            // keeps its own value rather than taking a 0 or a default.
            if (RigaSenzaValore(*c, riga)) {
                // A key that stands twice: the later line wins, also over a
                // value before it.
                std::erase_if(daLeggere, [c](const auto& letta) { return letta.first == c; });
                presenti.remove(c->key);
                continue;
            }
            daLeggere.emplace_back(c, riga);
            if (RigaPresa(*c, riga))
                presenti.insert(c->key);
        }
    }
    if (!righePiene) {
        ErroreLettura(path, QStringLiteral("it holds no parameter."));
        return false;
    }
    if (tipo != General::TipoAppli) {
        MsgBoxAPI(QStringLiteral("File Not Compatible"), 0);
        return false;
    }
    if (!versioneTrovata)
        MsgBoxAPI(QStringLiteral("YV File Version Unknown"), 0);

    // Then the windows are emptied and filled in the order of the lines.
    TieniValoriDispositivo(tabella);
    General::OrigineDati = 2;
    General::AggiornamentoInCorso = true;
    try {
        SvuotaFinestre();
        FrmAdvanced::instance()->FillProbeType(true);
        General::AggiornamentoInCorso = true;
        if (versioneTrovata) {
            QLineEdit* box = frmAbout::instance()->txtYVVersionFile;
            box->setText(QStringLiteral("file:") + versione);
            box->setVisible(true);
        }
        for (const auto& [c, riga] : daLeggere)
            c->leggi(riga, c->key);
        frmMain::instance()->AggiornaVariabiliConUM();
        General::ChiaviFileParametri = presenti;
    } catch (const std::exception& e) {
        General::AggiornamentoInCorso = false;
        General::OrigineDati = 1;
        ErroreLettura(path, QString::fromLatin1(e.what()) + QLatin1Char('.'));
        return false;
    }
    General::AggiornamentoInCorso = false;

    // A file that lacks values loads all the same (files of older versions
    // hold fewer keys); the user learns once what an upload will leave alone.
    QStringList avvisi;
    int parametri = 0;
    for (const Chiave& c : tabella)
        if (Contato(c))
            ++parametri;
    const qsizetype mancanti = Mancanti(tabella, presenti).size();
    if (mancanti > 0)
        avvisi << QStringLiteral("The file holds no value for %1 of the %2 parameters of this device (left empty "
                                 "or at -1, as a file saved over the other link leaves what that link does not "
                                 "read, or missing, as in a file of an older version or one cut off): an upload "
                                 "leaves them out, and the device keeps its own values for them.")
                      .arg(mancanti)
                      .arg(parametri);
    if (!tagliata.isEmpty())
        avvisi << QStringLiteral("The file's last line has no line end, so the file may be cut off; that line was "
                                 "not taken: %1")
                      .arg(Citata(tagliata));
    if (!avvisi.isEmpty())
        MsgBoxMessage(avvisi.join(QLatin1Char('\n')), kMsgExclamation, General::TitoloApplicazione);
    return true;
}
