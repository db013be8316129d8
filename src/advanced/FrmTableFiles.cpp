// The curve files: the curve ".tbl" (11 lines, X and Y of each point) and the
// theoretical curve (up to 101 lines of X and Y), drawn beside the curve.
#include "advanced/FrmTable.h"
#include "common/Conversions.h"
#include "common/FileMng.h"
#include "common/General.h"
#include "common/LeggiChiave.h"
#include "common/Messages.h"
#include "device/DisplayFormat.h"

#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QSaveFile>
#include <QTextStream>

#include <stdexcept>
#include <utility>
#include <vector>

namespace {

constexpr int kCampi = 11; // fields a line of either file may hold

const QString kFiltroTbl = QStringLiteral("TBL Format (*.tbl) |*.tbl");
const QString kFiltroTxt = QStringLiteral("TXT Format (*.txt) |*.txt");

struct ErroreFile {};

// The first two blank-separated fields of a line (a line that starts with a
// blank has an empty first field).
std::pair<QString, QString> DueCampi(const QString& line)
{
    QStringList fields;
    for (int i = 0; i < kCampi; ++i)
        fields << QString();
    int16_t count = 0;
    try {
        DividiCampi(line, fields, count);
    } catch (const std::out_of_range&) {
        throw ErroreFile{};
    }
    return {fields[0], count > 1 ? fields[1] : QString()};
}

// A single-precision value in general form: its 7 significant digits, not
// the binary tail a double would show.
QString TestoSingle(float v)
{
    return DisplayFormat::Plain(QString::number(v, 'g', 7).toDouble());
}

void Errore(const QString& routine)
{
    AggiornaLog(QStringLiteral("Error in Sub '") + routine + QStringLiteral("'\r\n4"), true);
}

// The file dialog's filter as Qt writes it: "TBL Format (*.tbl)".
QString FiltroQt(const QString& filter)
{
    return filter.section(QLatin1Char('|'), 0, 0).trimmed();
}

} // namespace

void FrmTable::SalvaCurvaWX(const QString& path)
{
    QByteArray out;
    for (int i = 0; i <= 10; ++i) {
        const QString x = FormatPunto(TX[i]->text(), QStringLiteral("0.0"));
        const QString y = FormatPunto(TY[i]->text(), QString());
        // Y starts at the next print zone of 14 columns.
        const int zona = (static_cast<int>(x.size()) / 14 + 1) * 14;
        out += x.leftJustified(zona, QLatin1Char(' ')).toLatin1() + y.toLatin1() + "\r\n";
    }
    // Written beside the target and renamed over it only when whole: a
    // failed save leaves the earlier file as it was.
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(out) != out.size() || !f.commit()) {
        f.cancelWriting();
        MsgBoxMessage(QStringLiteral("File ") + path + QStringLiteral(" not saved: ") + f.errorString(),
                      kMsgExclamation);
    }
}

void FrmTable::CaricaCurvaWX(const QString& path)
{
    // The file is read and checked whole before a box changes: a damaged
    // file is named with what is wrong in it, and the curve stays as shown.
    const auto rifiuta = [&path](const QString& motivo) {
        AggiornaLog(TestoFileIlleggibile(path, motivo), true);
    };
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        rifiuta(f.errorString() + QLatin1Char('.'));
        return;
    }
    std::vector<std::pair<QString, QString>> punti;
    QString riga;
    while (punti.size() <= 10 && LeggiRiga(f, riga)) {
        const int numero = static_cast<int>(punti.size()) + 1;
        std::pair<QString, QString> campi;
        try {
            campi = DueCampi(riga);
        } catch (const ErroreFile&) {
            rifiuta(QStringLiteral("line %1 holds more than %2 fields.").arg(numero).arg(kCampi));
            return;
        }
        // An empty field is what the writer leaves for a box without a
        // number; it reads as 0.
        const auto numeroOVuoto = [](const QString& t) { return t.isEmpty() || IsNumericText(t); };
        if (!numeroOVuoto(campi.first) || !numeroOVuoto(campi.second)) {
            rifiuta(QStringLiteral("line %1 is not a curve point.").arg(numero));
            return;
        }
        punti.push_back(std::move(campi));
    }
    if (punti.empty()) {
        rifiuta(QStringLiteral("it holds no curve point."));
        return;
    }
    // Every line the program writes ends with its line end: a short file
    // whose last line has none was cut off.
    if (punti.size() < 11 && f.size() > 0 && f.seek(f.size() - 1)) {
        char ultimo = 0;
        if (f.getChar(&ultimo) && ultimo != '\n' && ultimo != '\r') {
            rifiuta(QStringLiteral("it ends inside line %1.").arg(punti.size()));
            return;
        }
    }
    General::AggiornamentoInCorso = true;
    for (size_t i = 0; i < punti.size(); ++i) {
        TX[i]->setText(TestoSingle(ValSingle(punti[i].first)));
        TY[i]->setText(TestoSingle(ValSingle(punti[i].second)));
    }
    General::AggiornamentoInCorso = false;
    SegnaNonConfermata(NonConfermata::DaFile);
}

void FrmTable::CaricaCurvaTeorica(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        Errore(QStringLiteral("CaricaCurvaTeorica"));
        return;
    }
    NumTeorici = 0;
    try {
        QString riga;
        while (NumTeorici <= 100 && LeggiRiga(f, riga)) {
            const auto [x, y] = DueCampi(riga);
            TeoricaX[NumTeorici] = ValSingle(x);
            TeoricaY[NumTeorici] = ValSingle(y);
            ++NumTeorici;
        }
    } catch (const ErroreFile&) {
        Errore(QStringLiteral("CaricaCurvaTeorica"));
    }
}

QString FrmTable::ScegliFile(bool save, const QString& filter)
{
    // A table saved under a bare name gets ".tbl", so that "Load Table"
    // lists it.
    return save ? ScegliFileSalvataggio(this, FiltroQt(filter), QStringLiteral("tbl"))
                : QFileDialog::getOpenFileName(this, QString(), QString(), FiltroQt(filter));
}

void FrmTable::MnuLoad_Click()
{
    PuntoSelezionato = -1;
    const QString path = ScegliFile(false, kFiltroTbl);
    if (path.isEmpty())
        return;
    CaricaCurvaWX(path);
    DisegnaTabella();
}

void FrmTable::MnuSave_Click()
{
    PuntoSelezionato = -1;
    const QString path = ScegliFile(true, kFiltroTbl);
    if (path.isEmpty())
        return;
    SalvaCurvaWX(path);
}

void FrmTable::MnuTCurve_Click()
{
    PuntoSelezionato = -1;
    const QString path = ScegliFile(false, kFiltroTxt);
    if (path.isEmpty())
        return;
    CaricaCurvaTeorica(path);
    DisegnaTabella();
}
