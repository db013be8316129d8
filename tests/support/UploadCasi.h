#pragma once
// The cases of an upload of a parameter file, shared by the tests of both
// links: the device's own set is read back, saved, changed as a case says,
// loaded and uploaded with either entry. Each link's test says what the
// verification window lists and offers, what reaches the device and what
// the ending says.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <string>
#include <ostream>
#include <utility>
#include <map>
#include <vector>

namespace UploadCasi {

enum class Guasto {
    Nessuno,
    ScritturaRifiutata, // the device refuses the dead band's write
    RilettoSenzaUno,    // the read-back after the upload gets no answer for the initial step delay
};

struct Caso {
    const char* nome;
    // Lines of the saved file replaced: key (without " = ") and new value.
    std::vector<std::pair<const char*, const char*>> modifiche;
    Guasto guasto = Guasto::Nessuno;
    // Over HART the write-all writes what the windows hold, and its
    // read-all has no list to miss one value of: the case is the
    // high-speed link's.
    bool soloAltaVelocita = false;
};

inline const std::vector<Caso>& Tabella()
{
    static const std::vector<Caso> casi = {
        {"file equal to the device", {}},
        // Another valve's calibration: its probe limits, motor zero and a
        // pressure-sensor point differ from this actuator's.
        {"file from another valve", {{"ActLimInf", "2100"}, {"Step0", "3900"}, {"Conv2BarPI.TrgP2", "510"}}},
        {"probe constant and LCD contrast changed", {{"Probe2mm.TrgP2", "250"}, {"Contrasto", "12"}}},
        // The file's dead band differs from the device's, which refuses it.
        {"a write refused", {{"BandaMorta", "0.75"}}, Guasto::ScritturaRifiutata},
        {"step delays incoherent", {{"SpeedIni", "30"}, {"SpeedMax", "80"}}},
        // Errors the check lists, uploaded with "Upload only valid
        // parameters": a dead band out of range, a pressure fail limit a
        // pneumatic system cannot have, an input range too narrow.
        {"a set with errors, valid values only",
         {{"BandaMorta", "25"}, {"PressLimInf", "12"}, {"mA2Perc.SrcP1", "9"}, {"mA2Perc.SrcP2", "10"}},
         Guasto::Nessuno,
         true},
        {"a read-back that misses one value", {}, Guasto::RilettoSenzaUno, true},
    };
    return casi;
}

// The value of `chiave` in a saved file's text, and the text with it
// replaced; false when the file has no such line.
inline bool Sostituisci(QByteArray& dati, const char* chiave, const char* valore, QByteArray* prima = nullptr)
{
    const QByteArray k = "\r\n" + QByteArray(chiave) + " = ";
    const qsizetype da = dati.indexOf(k);
    if (da < 0)
        return false;
    const qsizetype a = dati.indexOf("\r\n", da + 2);
    if (prima)
        *prima = dati.mid(da + k.size(), a - da - k.size()).trimmed();
    dati.replace(da, a - da, k + valore);
    return true;
}

// Texts compared as such, so that a failure shows them.
inline std::string Testo(const QString& s)
{
    return s.toStdString();
}
inline std::string Testo(const QStringList& l)
{
    return l.join(QLatin1Char('\n')).toStdString();
}

// The value of `chiave` in a saved file's text ("" when none).
inline QString Valore(const QByteArray& dati, const char* chiave)
{
    QByteArray copia = dati;
    QByteArray v;
    Sostituisci(copia, chiave, "", &v);
    return QString::fromLatin1(v);
}

// What the ending says of the calibration a file from another valve holds
// and an upload without calibration data did not write: the device's values
// (`prima`, by file key) beside the file's.
inline QString CalibrazioneTenuta(const std::map<std::string, QString>& prima)
{
    return QStringLiteral("The device keeps its own calibration (only 'Upload Param+CalibData' writes it):\n"
                          "  Act. Lim. Inf.: the device keeps %1, the file holds 2100\n"
                          "  PI Calibration P2 bar: the device keeps %2, the file holds 510\n"
                          "  Motor Step0: the device keeps %3, the file holds 3900")
        .arg(prima.at("ActLimInf"), prima.at("Conv2BarPI.TrgP2"), prima.at("Step0"));
}

} // namespace UploadCasi
