// Graph and test text files of the trend window: the file dialogs and their
// filters, saving curve set 0 with the recording's metadata and a test's
// block, and loading a file back into either curve set.
#include "chart/FrmGraf.h"
#include "chart/GraphFile.h"
#include "chart/clsDataGraph.h"
#include "chart/clsGraph.h"
#include "common/Conversions.h"
#include "common/FileMng.h"
#include "common/Messages.h"
#include "common/frmAbout.h"
#include "platform/diruv400.h"
#include "platform/ChartPicture.h"

#include <QDateTime>
#include <QFile>
#include <QFileDialog>
#include <QSaveFile>
#include <QStringConverter>
#include <QTextStream>
#include <array>
#include <climits>
#include <cmath>
#include <stdexcept>
#include <vector>

namespace {

QString NomeTest(int32_t tipo)
{
    switch (tipo) {
    case 0: return QStringLiteral("None");
    case 1: return QStringLiteral("Step Response");
    case 2: return QStringLiteral("Valve Signature");
    case 3: return QStringLiteral("Wave");
    default: return QStringLiteral("Not Defined");
    }
}

// "description|pattern|description|pattern" as Qt's dialogs take it.
QString FiltroQt(const QString& filtro)
{
    const QStringList p = filtro.split(QLatin1Char('|'));
    QStringList out;
    for (qsizetype k = 0; k + 1 < p.size(); k += 2) {
        const QString d = p[k].trimmed();
        out << (d.contains(QLatin1Char('(')) ? d : d + QStringLiteral(" (") + p[k + 1] + QLatin1Char(')'));
    }
    return out.join(QStringLiteral(";;"));
}

// The points were loaded; the lines that were not points are named, so that
// a damaged file never passes for a whole one.
void SegnalaRigheScartate(const QString& nome, int32_t scartate, int32_t prima)
{
    if (scartate > 0)
        MsgBoxMessage(QStringLiteral("File ") + nome + QStringLiteral(": ") + GraphFile::RigheScartate(scartate, prima)
                          + (scartate == 1 ? QStringLiteral(" and was skipped.") : QStringLiteral("; they were skipped.")),
                      kMsgExclamation, QString());
}

// A graph file counts its points' times in milliseconds from the first.
// A live graph's X already is that; a history's X counts seconds (the
// chart's time scale says how many per X unit). Gives, for each point of
// curve set 0 oldest first, its time in milliseconds from the first point,
// and the date-times of the first and last points; or the reason why the
// file cannot hold them.
struct TempiStorico {
    std::vector<int32_t> ms;
    QDateTime primo, ultimo;
    QString motivo;
};

QDateTime DataDaSeriale(double serial)
{
    uint8_t d = 0, m = 0, hh = 0, mm = 0, ss = 0;
    int16_t y = 0;
    DTSerial2DT(d, m, y, hh, mm, ss, serial);
    return QDateTime(QDate(y, m, d), QTime(hh, mm, ss));
}

constexpr int32_t kMaxPuntiGrafico = 20000;

TempiStorico TempiDelloStorico(clsGraph& g)
{
    TempiStorico t;
    clsDataGraph& s0 = g.CurveSet(0);
    if (s0.NumPunti() > kMaxPuntiGrafico) {
        t.motivo = QStringLiteral("it holds %1 points, and a graph loads back at most %2.")
                       .arg(s0.NumPunti())
                       .arg(kMaxPuntiGrafico);
        return t;
    }
    if (s0.NumPunti() <= 0)
        return t;
    const double secondiPerUnita = g.ScaleTime();
    std::array<int32_t, clsDataGraph::kCurve + 1> v{};
    uint8_t colore = 0;
    s0.SaveIndexPoint();
    double x0 = 0, x = 0;
    for (bool primo = true; s0.GetNextPoint(primo, v, colore); primo = false) {
        x = s0.XPuntoCorrente();
        if (primo)
            x0 = x;
        const double ms = std::round((x - x0) * secondiPerUnita * 1000);
        if (ms < INT32_MIN || ms > INT32_MAX) {
            t.motivo = QStringLiteral("its points span more than the 24 days a graph's times can hold.");
            break;
        }
        t.ms.push_back(static_cast<int32_t>(ms));
    }
    s0.ResetIndexPoint();
    t.primo = DataDaSeriale(g.GetStartTime() + x0 * secondiPerUnita);
    t.ultimo = DataDaSeriale(g.GetStartTime() + x * secondiPerUnita);
    return t;
}

bool MostraStorico(const clsGraph& g)
{
    return std::fabs(g.ScaleTime() - 0.001f) > 1e-9;
}

} // namespace

QString FrmGraf::FiltroFileTest(int32_t tipoTest)
{
    switch (tipoTest) {
    case 1: return QStringLiteral("WX Step Resp Test (WX St*.txt) |WX St*.txt|Txt Format (*.txt)|*.txt");
    case 2: return QStringLiteral("WX Valve Signature Test (WX Va*.txt) |WX Va*.txt|Txt Format (*.txt)|*.txt");
    case 3: return QStringLiteral("WX Wave Test (WX Wa*.txt) |WX Wa*.txt|Txt Format (*.txt)|*.txt");
    default:
        return QStringLiteral("*.*|*.*|Snapshot (*.e*) |*.e*|WX Graph (WX Gr*.txt) |WX Gr*.txt|Txt (*.txt)|*.txt");
    }
}

int32_t FrmGraf::ScegliFile(QString& nome, int32_t tipoTest)
{
    const QString scelto =
        QFileDialog::getOpenFileName(this, QString(), QString(), FiltroQt(FiltroFileTest(tipoTest)));
    if (scelto.isEmpty())
        return 0; // cancelled: the caller's name stays as it was
    nome = scelto;
    if (nome.size() < 5)
        return 0;
    const QString ext = nome.right(4).toLower();
    if (ext == QLatin1String(".bin"))
        return 1;
    if (ext.startsWith(QLatin1String(".e")))
        return 2;
    return ext == QLatin1String(".txt") ? 3 : 0;
}

bool FrmGraf::SalvaGrafico(int32_t tipoTest)
{
    QString proposto = QStringLiteral("WX ") + (tipoTest != 0 ? NomeTest(tipoTest) + QLatin1Char(' ') : QStringLiteral("Graph "));
    if (m_EndDateTime.isValid())
        proposto += m_EndDateTime.toString(QStringLiteral("yyyy_MM_dd HH_mm_ss"));
    proposto += QStringLiteral(".txt");
    // A history is written with its times turned into milliseconds; what a
    // graph file cannot hold so is refused before a name is asked for.
    if (MostraStorico(*Grafico)) {
        const QString motivo = TempiDelloStorico(*Grafico).motivo;
        if (!motivo.isEmpty()) {
            MsgBoxMessage(QStringLiteral("This history cannot be saved as a graph: ") + motivo, kMsgExclamation,
                          QString());
            return false;
        }
    }
    // Default extension ".txt": the graph is listed by the filters of Load
    // and Graph Compare whatever name the user typed.
    const QString nome = ScegliFileSalvataggio(this, FiltroQt(FiltroFileTest(tipoTest)), QStringLiteral("txt"), proposto);
    if (nome.isEmpty()) {
        MsgBoxMessage(QStringLiteral("Cancel was selected."), kMsgCritical, QString());
        return false;
    }
    if (!VerificaFileSalvataggio(nome))
        return false;
    return ScriviFileGrafico(nome, tipoTest);
}

bool FrmGraf::ScriviFileGrafico(const QString& nome, int32_t tipoTest)
{
    GraphFile::Intestazione h;
    h.versione = frmAbout::instance()->txtYVVersion->text();
    h.tipoAttuatore = m_ActuatorType;
    h.dataInizio = GraphFile::DaData(m_StartDateTime);
    h.dataFine = GraphFile::DaData(m_EndDateTime);
    h.tag = m_Tag;
    h.serial = m_Serial;
    h.desc = m_Desc;
    h.msg = m_Msg;
    h.descrizione = m_Description;
    clsDataGraph& s0 = Grafico->CurveSet(0);
    for (int n = 1; n <= 5; ++n) {
        if (n <= s0.NumCurve())
            h.colori.at(static_cast<size_t>(n)) = {s0.CurveColor(n), s0.CurveColor2(n)};
    }
    h.bandaMorta = BandaMortaGrafico[0];
    h.limInf = m_LimInf;
    h.limSup = m_LimSup;
    h.optInf = m_optionInf;
    h.optSup = m_optionSup;

    // The points, oldest first; the walk is shared with drawing, so its
    // place is kept.
    std::vector<GraphFile::Punto> punti;
    if (s0.NumPunti() > 0) {
        s0.SaveIndexPoint();
        GraphFile::Punto p;
        for (bool primo = true; Grafico->GetNextPoint(primo, p.v, p.colore, 0); primo = false)
            punti.push_back(p);
        s0.ResetIndexPoint();
    }
    if (MostraStorico(*Grafico)) {
        // The history's dates go into the file's start and end lines, its
        // times into milliseconds from its first record.
        const TempiStorico t = TempiDelloStorico(*Grafico);
        if (!t.motivo.isEmpty() || t.ms.size() != punti.size()) {
            MsgBoxMessage(QStringLiteral("This history cannot be saved as a graph: ") + t.motivo, kMsgExclamation,
                          QString());
            return false;
        }
        for (size_t k = 0; k < punti.size(); ++k)
            punti[k].v[0] = t.ms[k];
        if (!punti.empty()) {
            h.dataInizio = GraphFile::DaData(t.primo);
            h.dataFine = GraphFile::DaData(t.ultimo);
        }
    }
    std::vector<double> xs;
    xs.reserve(punti.size());
    for (const GraphFile::Punto& p : punti)
        xs.push_back(p.v[0]);
    const double periodo = GraphFile::PeriodoReale(xs);
    h.periodo = periodo > 0 ? periodo : TempoCampionamento;

    // Written beside the target and renamed over it only when complete.
    QSaveFile f(nome);
    if (!f.open(QIODevice::WriteOnly)) {
        MsgBoxMessage(f.errorString(), kMsgCritical, QString());
        return false;
    }
    QTextStream out(&f);
    out.setEncoding(QStringConverter::Latin1);
    GraphFile::ScriviTesta(out, h);
    if (tipoTest == 0) {
        out << "#TESTTYPE= 0\r\n";
    } else if (tipoTest >= 1 && tipoTest <= 3) {
        if (ScriviDatiTest)
            ScriviDatiTest(tipoTest, out);
        else
            out << "#TESTTYPE= " << tipoTest << "\r\n";
    }
    size_t k = 0;
    GraphFile::ScriviCoda(out, h, [&](GraphFile::Punto& p) {
        if (k >= punti.size())
            return false;
        p = punti[k++];
        return true;
    });
    out.flush();
    if (out.status() != QTextStream::Ok || !f.commit()) {
        MsgBoxMessage(QStringLiteral("Error saving ") + nome + QStringLiteral(": ") + f.errorString(), kMsgCritical,
                      QString());
        return false;
    }
    return true;
}

bool FrmGraf::CaricaGraficoTesto(const QString& nome, int nSet, int32_t tipoTest)
{
    if (!FileEsiste(nome)) {
        MsgBoxMessage(QStringLiteral("File ") + nome + QStringLiteral(" Not exists"), kMsgExclamation, QString());
        return false;
    }
    // A file that gives no point is refused before the set is cleared: the
    // user learns what is wrong with it and the chart keeps what it showed.
    // A test window may open a test file that carries its settings alone.
    if (const QString difetto = GraphFile::Difetto(nome, tipoTest != 0); !difetto.isEmpty()) {
        MsgBoxMessage(difetto, kMsgCritical, QString());
        return false;
    }
    if (nSet == 0 && std::fabs(Grafico->ScaleTime() - 0.001f) > 1e-9) {
        // The file's times are milliseconds from the recording's start; a
        // history shown before left the chart counting seconds from its
        // first record's date, which means nothing to them.
        Grafico->SetScaleTime(0.001f);
        Grafico->SetTimeType(2);
        Grafico->SetStartTime(0);
    }
    try {
        Grafico->CurveSet(nSet).Clear();
        QFile f(nome);
        if (!f.open(QIODevice::ReadOnly))
            throw std::runtime_error("open");
        int32_t formato = 0, dispositivo = 0;
        GraphFile::LeggiFormato(f, formato, dispositivo);
        f.close();
        if (formato == 1 && dispositivo == 2)
            return CaricaDatiGrafico(nome, nSet, tipoTest);
    } catch (const std::exception&) {
        MsgBoxMessage(QStringLiteral("Error Loading Graph"), kMsgCritical, QString());
        return false;
    }
    CaricaDatiWx2(nome, nSet);
    return false;
}

bool FrmGraf::CaricaDatiGrafico(const QString& nome, int nSet, int32_t tipoTest)
{
    clsDataGraph& set = Grafico->CurveSet(nSet);
    QFile f(nome);
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error("open");
    int32_t trovato = 0;
    if (tipoTest >= 1 && tipoTest <= 3) {
        if (CaricaDatiTest) {
            // The test block is read from the file's lines as the points
            // are, whichever line ends the file was given.
            QString testo;
            QString riga;
            while (LeggiRiga(f, riga, GraphFile::kMaxRiga))
                testo += riga + QLatin1Char('\n');
            QTextStream in(&testo, QIODevice::ReadOnly);
            trovato = CaricaDatiTest(tipoTest, in);
        } else {
            trovato = GraphFile::TipoTestNelFile(f);
        }
    }
    if (trovato != tipoTest) {
        // Not a file of this test: nothing loaded, and the user is told so.
        MsgBoxMessage(QStringLiteral("The file holds no ") + NomeTest(tipoTest) + QStringLiteral(" test (test type ") +
                          QString::number(trovato) + QStringLiteral(" found)"),
                      kMsgExclamation, QString());
        return false;
    }
    if (!f.seek(0))
        throw std::runtime_error("seek");

    // A comparison goes into set 1 and leaves everything of set 0 alone:
    // its metadata, limits and colours stay as they are.
    const bool principale = nSet == 0;
    if (principale) {
        m_GrafTestType = tipoTest;
        m_StartDateTime = QDateTime();
        m_EndDateTime = QDateTime();
    }
    set.SetTimeType(0);
    std::array<int32_t, 11> v{};
    const GraphFile::Letti r = GraphFile::LeggiCorrente(f, [&](const GraphFile::Punto& p) {
        v = p.v;
        set.SetActualColor(p.colore);
        Grafico->AddPoint(v, nSet);
    });
    if (r.periodo) {
        const double t = RoundHalfEven(*r.periodo);
        TempoCampionamento = t < 0 ? 0 : (t > 1e6 ? 1000000 : static_cast<int32_t>(t));
    }
    for (int n = 1; n <= 6; ++n) {
        const auto& c = r.colori.at(static_cast<size_t>(n));
        if (c && n <= set.NumCurve())
            set.SetCurveAdvancedColor(n, c->first, c->second);
    }
    if (r.bandaMorta) {
        BandaMortaGrafico.at(static_cast<size_t>(nSet)) = *r.bandaMorta;
        Grafico->SetCurveDeadBand(2, *r.bandaMorta, nSet);
    }
    if (principale) {
        if (r.dataInizio)
            m_StartDateTime = GraphFile::AData(*r.dataInizio);
        if (r.dataFine)
            m_EndDateTime = GraphFile::AData(*r.dataFine);
        if (r.tag)
            m_Tag = *r.tag;
        if (r.serial)
            m_Serial = *r.serial;
        if (r.desc)
            m_Desc = *r.desc;
        if (r.msg)
            m_Msg = *r.msg;
        if (r.descrizione)
            m_Description = *r.descrizione;
        if (r.limInf)
            m_LimInf = *r.limInf;
        if (r.limSup)
            m_LimSup = *r.limSup;
        if (r.optInf)
            m_optionInf = *r.optInf;
        if (r.optSup)
            m_optionSup = *r.optSup;
    }
    set.SetBreakTime(TempoCampionamento > 0 ? TempoCampionamento * 2 : 250);
    Grafico->ZoomAll(LarghezzaTempo(30));
    set.SetTimeType(2);
    SegnalaRigheScartate(nome, r.righeScartate, r.primaScartata);
    return true;
}

void FrmGraf::CaricaDatiWx2(const QString& nome, int nSet)
{
    clsDataGraph& set = Grafico->CurveSet(nSet);
    try {
        QFile f(nome);
        if (!f.open(QIODevice::ReadOnly))
            throw std::runtime_error(f.errorString().toStdString());
        set.SetTimeType(0);
        if (nSet == 0) {
            m_StartDateTime = QDateTime();
            m_EndDateTime = QDateTime();
        }
        set.SetActualColor(0);
        std::array<int32_t, 11> v{};
        int32_t prima = 0;
        const int32_t scartate = GraphFile::LeggiVecchio(
            f,
            [&](const GraphFile::Punto& p) {
                v = p.v;
                Grafico->AddPoint(v, nSet);
            },
            &prima);
        SegnalaRigheScartate(nome, scartate, prima);
    } catch (const std::exception& e) {
        MsgBoxErrore(QStringLiteral("CaricaDatiWx2"), 0, QString::fromStdString(e.what()));
    }
}
