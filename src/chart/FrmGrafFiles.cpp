// The trend window's snapshot and history files: saving and loading
// snapshots, loading history files whole or a day at a time, and the CSV
// conversions of both. A file that cannot be read is reported and leaves the
// chart as it was: it is read whole before the chart is cleared.
#include "chart/FrmGraf.h"
#include "chart/GraphFile.h"
#include "chart/ImmagineParametri.h"
#include "chart/SnapShotFile.h"
#include "chart/clsGraph.h"
#include "common/Conversions.h"
#include "common/FileMng.h"
#include "common/FileSicuro.h"
#include "common/General.h"
#include "common/Messages.h"
#include "mainwindow/frmMain.h"
#include "platform/ChartPicture.h"
#include "platform/diruv400.h"

#include <QApplication>
#include <QDateTime>
#include <QFileDialog>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>

#include <cmath>

namespace {

constexpr int32_t kMaxPuntiGraph = 20000;

// The CSV file beside a converted file: its name without the last four
// characters, then ".csv". Empty when that would be the file itself.
QString PercorsoCsv(const QString& path)
{
    const QString csv = path.left(path.size() - 4) + QStringLiteral(".csv");
    return csv.compare(path, Qt::CaseInsensitive) == 0 ? QString() : csv;
}

struct Clessidra {
    Clessidra()
    {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        QCoreApplication::processEvents();
    }
    ~Clessidra() { QApplication::restoreOverrideCursor(); }
};

} // namespace

void FrmGraf::CreaVociFile()
{
    // The window's File menu holds the load entries; the save and convert
    // entries join them.
    auto* file = qobject_cast<QMenu*>(MnuLoadSnapShot->parent());
    auto voce = [&](const QString& caption, const QString& name, void (FrmGraf::*slot)()) {
        QAction* a = new QAction(caption, file);
        a->setObjectName(name);
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    MnuLoadSnapShot->setObjectName(QStringLiteral("MnuLoadSnapShot"));
    MnuLoadHistory->setObjectName(QStringLiteral("MnuLoadHistory"));
    connect(MnuLoadSnapShot, &QAction::triggered, this, &FrmGraf::MnuLoadSnapShot_Click);
    connect(MnuLoadHistory, &QAction::triggered, this, &FrmGraf::MnuLoadHistory_Click);
    MnuSaveValues = voce(QStringLiteral("Save SnapShot File"), QStringLiteral("MnuSaveValues"), &FrmGraf::SalvaSnapShot);
    MnuConvertSnFile = voce(QStringLiteral("Convert SnapShot File"), QStringLiteral("MnuConvertSnFile"),
                            &FrmGraf::ConvertiFileSnapShot);
    MnuConvertHFile = voce(QStringLiteral("Convert History File"), QStringLiteral("MnuConvertHFile"),
                           &FrmGraf::ConvertiFileStorico);
    if (file) {
        file->insertAction(MnuLoadSnapShot, MnuSaveValues);
        file->insertAction(MnuLoadHistory, MnuConvertSnFile);
        file->insertAction(MnuGraphCompare, MnuConvertHFile);
    }
    connect(CmdLoadHis, &QPushButton::clicked, this, &FrmGraf::CmdLoadHis_Click);
    CaricaSnapShotConfronto = [this](const QString& nome, int16_t nSet) { return CaricaSnapShot(nome, nSet); };
}

clsGraph& FrmGraf::AssicuraGrafico()
{
    // A file can be loaded before the system type set the curves up (and
    // without a type they never are): the chart then gets its curves here,
    // so a load never meets a curve set without curves.
    if (Grafico->CurveSet(0).NumCurve() <= 0) {
        SistemaParametriTipoApplicazione();
        if (Grafico->CurveSet(0).NumCurve() <= 0) {
            m_CurveImpostate = true;
            InizializzaCurve();
        }
    }
    return *Grafico;
}

QString FrmGraf::DialogoFile(const QString& filter)
{
    QFileDialog d(this, QString(), QString(), filter);
    d.setAcceptMode(QFileDialog::AcceptOpen);
    if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty())
        return {};
    return d.selectedFiles().constFirst();
}

void FrmGraf::ImpostaParametriImmagine(const std::vector<int16_t>& immagine)
{
    const auto p = ImmagineParametri::DaImmagine(immagine);
    if (!p)
        return;
    m_optionInf = p->optionInf;
    m_optionSup = p->optionSup;
    m_LimInf = p->limInf;
    m_LimSup = p->limSup;
    BandaMortaGrafico[0] = p->bandaMorta;
    AssicuraGrafico().SetCurveDeadBand(2, p->bandaMorta, 0);
    for (size_t i = 1; i <= 4; ++i)
        if (CkT[i])
            CkT[i]->setChecked(!p->tripSpento[i]);
}

// ---- Snapshots ----------------------------------------------------------------

void FrmGraf::SalvaSnapShot()
{
    clsGraph& g = AssicuraGrafico();
    // A snapshot's times are milliseconds after its start date. An
    // acquisition's X already is; a history's X is each record's date in
    // seconds, so its snapshot starts at the first record's date and counts
    // milliseconds from there. What the format cannot hold so is refused
    // before a name is asked for.
    int32_t inizio = static_cast<int32_t>(g.GetStartTime());
    double msPerUnita = 1.0;
    if (std::fabs(g.ScaleTime() - 0.001f) > 1e-9) {
        const SnapShotFile::SnapShotDatato d =
            SnapShotFile::PreparaDatato(g.CurveSet(0), g.GetStartTime(), g.ScaleTime());
        if (!d.motivo.isEmpty()) {
            MsgBoxMessage(QStringLiteral("This history cannot be saved as a snapshot: ") + d.motivo,
                          kMsgExclamation, General::TitoloApplicazione);
            return;
        }
        inizio = d.inizio;
        msPerUnita = d.msPerUnita;
    } else {
        // A recording that lost its device for longer than a time word
        // spans would load back with the gap cut out.
        bool esatti = true;
        SnapShotFile::Record(g.CurveSet(0), 1.0, &esatti);
        if (!esatti) {
            MsgBoxMessage(QStringLiteral("This recording cannot be saved as a snapshot: ") +
                              SnapShotFile::kMotivoDistanza + QStringLiteral(" Save it with Save Graph."),
                          kMsgExclamation, General::TitoloApplicazione);
            return;
        }
    }
    const QString proposto = QDateTime::currentDateTime().toString(QStringLiteral("ddhhmmss")) + QStringLiteral(".E00");
    const QString path = ScegliFileSalvataggio(this, QStringLiteral("Bin Format (*.E00)"), QStringLiteral("E00"), proposto);
    if (path.isEmpty() || !VerificaFileSalvataggio(path))
        return;
    Clessidra c;
    QString errore;
    if (!SnapShotFile::Scrivi(path, General::TipoAppli, inizio, g.CurveSet(0), errore, msPerUnita))
        MsgBoxMessage(QStringLiteral("Error writing ") + path + QStringLiteral(": ") + errore, kMsgCritical,
                      General::TitoloApplicazione);
}

bool FrmGraf::CaricaSnapShot(const QString& path, int16_t nSet)
{
    SnapShotFile::SnapShot s;
    QString errore;
    {
        Clessidra c;
        if (!SnapShotFile::LeggiFile(path, s, errore)) {
            MsgBoxMessage(errore, kMsgExclamation, QString());
            return false;
        }
    }
    Clessidra c;
    clsGraph& g = AssicuraGrafico();
    clsDataGraph& set = g.CurveSet(nSet);
    if (s.versione >= 2)
        g.SetStartTime(s.inizio);
    if (s.versione >= 1) {
        set.SetBreakTime(100);
        ImpostaParametriImmagine(s.immagine);
    }
    // The records' times restart from 0 where the writer moved their base:
    // the set joins them onto its greatest X only under time type 2, which
    // a graph text file loaded before may have changed.
    set.SetTimeType(2);
    SnapShotFile::AggiungiASet(s, set);
    set.SetBreakTime(100);
    g.ZoomAll(LarghezzaTempo(30));
    if (nSet == 0) {
        // A snapshot with a start time has dates, named by the date line;
        // one without has none, and the line shows none.
        LbDateTime->setVisible(s.versione >= 2);
        LbDateTime->setText(s.versione >= 2 ? TestoDateRecord() : QString());
    }
    return true;
}

void FrmGraf::MnuLoadSnapShot_Click()
{
    // The trend window's own filters, every file first: the graph text
    // files it saves are listed at once.
    QString path;
    ScegliFile(path, 0);
    // Both kinds count milliseconds from their start: a file that can be
    // read takes the chart back from a history shown before (seconds, its
    // day list) before it is loaded.
    auto preparaGrafico = [this] {
        clsGraph& g = AssicuraGrafico();
        g.Clear();
        g.CurveSet(1).Clear();
        CmbDate->hide();
        CmdLoadHis->hide();
        g.SetScaleTime(0.001f);
        g.SetTimeType(2);
        g.SetStartTime(0);
        g.SetMaxPunti(kMaxPuntiGraph);
    };
    // A graph text file opens through its own reader, which reports a file
    // it cannot load and then leaves the chart as it was.
    if (path.endsWith(QStringLiteral(".txt"), Qt::CaseInsensitive)) {
        if (FileEsiste(path) && GraphFile::Difetto(path).isEmpty()) {
            preparaGrafico();
            // A graph's times count from its start, with no date to name.
            LbDateTime->hide();
        }
        CaricaGraficoTesto(path, 0, 0);
        return;
    }
    if (path.size() < 5 || !path.right(4).toLower().startsWith(QStringLiteral(".e")))
        return;
    SnapShotFile::SnapShot s;
    QString errore;
    if (!SnapShotFile::LeggiFile(path, s, errore)) {
        MsgBoxMessage(errore, kMsgExclamation, QString());
        return;
    }
    preparaGrafico();
    CaricaSnapShot(path, 0);
}

void FrmGraf::ConvertiFileSnapShot()
{
    const QString path = DialogoFile(QStringLiteral("BIN Format (*.e?\?)"));
    if (path.isEmpty())
        return;
    const QString csv = PercorsoCsv(path);
    if (csv.isEmpty()) {
        MsgBoxMessage(QStringLiteral("The CSV file would take the place of ") + path
                          + QStringLiteral(": choose a snapshot file."),
                      kMsgExclamation, General::TitoloApplicazione);
        return;
    }
    SnapShotFile::SnapShot s;
    QString errore;
    if (!SnapShotFile::LeggiFile(path, s, errore)) {
        MsgBoxMessage(QStringLiteral("Error ") + errore, kMsgCritical, General::TitoloApplicazione);
        return;
    }
    if (FileEsiste(csv) && !VerificaFileSalvataggio(csv))
        return;
    Clessidra c;
    if (s.immagine.size() > 24)
        BandaMortaGrafico[0] = s.immagine[ImmagineParametri::kBandaMorta];
    FileSicuro f(csv);
    if (!f.Apri() || !f.Scrivi(SnapShotFile::Csv(s)) || !f.Conferma())
        MsgBoxMessage(QStringLiteral("Error ") + f.Errore(), kMsgCritical, General::TitoloApplicazione);
}

// ---- History files ---------------------------------------------------------------

void FrmGraf::MnuLoadHistory_Click()
{
    const QString path = DialogoFile(QStringLiteral("History format (*.bin)"));
    if (path.isEmpty())
        return;
    m_FileStorico = path;
    CaricaFileStorico(path);
}

bool FrmGraf::CaricaFileStorico(const QString& path)
{
    if (path.isEmpty())
        return false;
    QByteArray dati;
    HistoryFile::Indice ix;
    QString errore;
    {
        Clessidra c;
        if (!HistoryFile::LeggiFile(path, dati, errore)) {
            MsgBoxMessage(errore, kMsgExclamation, QString());
            return false;
        }
        if (!HistoryFile::Scansiona(dati, ix, errore)) {
            MsgBoxMessage(TestoFileIlleggibile(path, errore),
                          kMsgExclamation, QString());
            return false;
        }
    }
    if (ix.numDati == 0) {
        MsgBoxMessage(QStringLiteral("The file ") + path + QStringLiteral(" holds no history records."),
                      kMsgExclamation, QString());
        return false;
    }
    m_GiorniStorico = ix.giorni;
    clsGraph& g = AssicuraGrafico();
    CmbDate->clear();
    g.SetScaleTime(1);
    g.SetTimeType(0);
    // The history's points carry dates: the date line under the chart,
    // which a recording hides, shows them again.
    LbDateTime->show();
    if (ix.numDati <= HistoryFile::kMaxRecordInteri) {
        CmbDate->hide();
        CmdLoadHis->hide();
        g.Clear();
        g.SetMaxPunti(static_cast<int32_t>(ix.numDati) + 5);
        return CaricaStoricoGiorno(path, 0, 0, 0, 0);
    }
    // The chart waits empty for the day chosen: what it showed counted
    // another time unit.
    g.Clear();
    g.RefreshView();
    LbDateTime->clear();
    for (const auto& giorno : m_GiorniStorico)
        CmbDate->addItem(HistoryFile::RigaGiorno(giorno));
    CmbDate->setCurrentIndex(0);
    CmbDate->show();
    CmdLoadHis->show();
    return true;
}

bool FrmGraf::CaricaStoricoGiorno(const QString& path, int giorno, int mese, int anno, int16_t nSet)
{
    Clessidra c;
    QByteArray dati;
    QString errore;
    if (!HistoryFile::LeggiFile(path, dati, errore)) {
        MsgBoxMessage(errore, kMsgExclamation, QString());
        return false;
    }
    const int64_t n = HistoryFile::ContaGiorno(dati, giorno, mese, anno);
    if (n > HistoryFile::kMaxPuntiCaricati) {
        MsgBoxMessage(QStringLiteral("The day holds %1 records, more than the chart takes (%2).")
                          .arg(n)
                          .arg(HistoryFile::kMaxPuntiCaricati),
                      kMsgExclamation, QString());
        return false;
    }
    clsGraph& g = AssicuraGrafico();
    if (g.CurveSet(0).MaxPunti() < n + 5)
        g.SetMaxPunti(static_cast<int32_t>(n) + 5);
    // The chart starts at the first record's date and its X counts the
    // seconds from there: the labels and readouts add the two, and the
    // grid's steps, kept in float, place seconds on so small an X.
    int32_t inizio = 0;
    g.CurveSet(0).SetTimeType(2);
    HistoryFile::CaricaGiorno(dati, giorno, mese, anno, g.CurveSet(0), &inizio);
    g.SetStartTime(inizio);
    // A hole of more than a few record periods is drawn as one, not as a
    // straight line across it.
    g.CurveSet(nSet).SetBreakTime(HistoryFile::TempoInterruzione(dati, giorno, mese, anno));
    g.SetMaxQuality(1);
    g.ZoomAll(LarghezzaTempo(30));
    // Until the pointer names a moment, the date line names the records'.
    LbDateTime->setText(TestoDateRecord());
    return true;
}

QString FrmGraf::TestoDateRecord()
{
    clsDataGraph& s0 = Grafico->CurveSet(0);
    if (s0.NumPunti() == 0)
        return {};
    s0.RicalcolaMinMax();
    auto data = [&](double x) {
        uint8_t d = 0, m = 0, hh = 0, mm = 0, ss = 0;
        int16_t y = 0;
        DTSerial2DT(d, m, y, hh, mm, ss, std::round(Grafico->GetStartTime() + x * Grafico->ScaleTime()));
        return FormatoNumero(m, QStringLiteral("00")) + QLatin1Char('/') + FormatoNumero(d, QStringLiteral("00")) +
               QLatin1Char('/') + FormatoNumero(y, QStringLiteral("0000"));
    };
    const QString primo = data(s0.GetXMin()), ultimo = data(s0.GetXMax());
    return primo == ultimo ? primo : primo + QStringLiteral(" - ") + ultimo;
}

void FrmGraf::CmdLoadHis_Click()
{
    if (m_FileStorico.isEmpty())
        return;
    const int i = CmbDate->currentIndex();
    if (i < 0 || i >= static_cast<int>(m_GiorniStorico.size()))
        return;
    const HistoryFile::GiornoStorico g = m_GiorniStorico[static_cast<size_t>(i)];
    AssicuraGrafico().Clear();
    AssicuraGrafico().SetMaxPunti(g.NumRecord + 5);
    CaricaStoricoGiorno(m_FileStorico, g.Giorno, g.Mese, g.Anno, 0);
}

void FrmGraf::ConvertiFileStorico()
{
    const QString path = DialogoFile(QStringLiteral("BIN Format (D*.bin)"));
    if (path.isEmpty())
        return;
    const QString csv = PercorsoCsv(path);
    if (csv.isEmpty()) {
        MsgBoxMessage(QStringLiteral("The CSV file would take the place of ") + path
                          + QStringLiteral(": choose a history file."),
                      kMsgExclamation, General::TitoloApplicazione);
        return;
    }
    if (FileEsiste(csv) && !VerificaFileSalvataggio(csv))
        return;
    Clessidra c;
    QString errore;
    if (!HistoryFile::ConvertiFile(path, csv, errore))
        MsgBoxMessage(QStringLiteral("Error ") + errore, kMsgCritical, General::TitoloApplicazione);
}
