// The trend window's chart image ("Save Image"), the comparison graph
// ("Graph Compare") and the wiring of the graph-file entries and of the
// cyclic move test.
#include "chart/FrmGraf.h"
#include "chart/FrmTest.h"
#include "chart/GraphFile.h"
#include "chart/SnapShotFile.h"
#include "platform/ChartPicture.h"
#include "chart/clsDataGraph.h"
#include "chart/clsGraph.h"
#include "common/FileMng.h"
#include "common/Messages.h"
#include "platform/ChartPicture.h"

#include <QImageWriter>
#include <QMenu>
#include <QSaveFile>
#include <vector>

void FrmGraf::CreaVociGrafico()
{
    if (auto* menu = qobject_cast<QMenu*>(MnuSaveGraph->parent())) {
        MnuSaveGraf = menu->addAction(QStringLiteral("Save Image"));
        connect(MnuSaveGraf, &QAction::triggered, this, [this] { SalvaImmagine(); });
    }
    connect(MnuGraphCompare, &QAction::triggered, this, [this] { MnuGraphCompare_Click(); });
    connect(MnuSaveGraph, &QAction::triggered, this, [this] { SalvaGrafico(0); });

    MostraTestCiclico = [] {
        FrmTest* t = FrmTest::instance();
        if (!t->isVisible())
            t->exec();
    };
    FermaTestCiclico = [] {
        if (FrmTest::Esiste())
            FrmTest::instance()->StopTest();
    };
    TestCiclicoInCorso = [] { return FrmTest::Esiste() && FrmTest::instance()->TimerCicle->isActive(); };
}

void FrmGraf::SalvaImmagine()
{
    // Nothing else asks before an existing picture is replaced: the dialog does.
    const QString nome =
        ScegliFileSalvataggio(this, QStringLiteral("BMP Format (*.bmp)"), QStringLiteral("bmp"), QString(), true);
    if (nome.isEmpty())
        return;
    // Written beside the target and renamed over it once complete, so that
    // a failed save leaves an existing file as it was.
    QSaveFile f(nome);
    QImageWriter w(&f, QByteArrayLiteral("bmp"));
    if (!f.open(QIODevice::WriteOnly) || !w.write(PicCrv->image()) || !f.commit()) {
        const QString motivo = w.error() != QImageWriter::UnknownError ? w.errorString() : f.errorString();
        MsgBoxMessage(QStringLiteral("Error saving the image ") + nome + QStringLiteral(": ") + motivo, kMsgCritical,
                      QString());
    }
}

void FrmGraf::MnuGraphCompare_Click()
{
    const auto preparaConfronto = [this] {
        Grafico->CurveSet(1).Clear();
        Grafico->CopyCurveSet(1, 0);
        Grafico->SetTimeOffset(100, 1);
    };
    QString nome;
    const int32_t tipo = ScegliFile(nome, 0);
    if (tipo != 2 && tipo != 3) {
        preparaConfronto();
        return;
    }
    // A file that cannot be read leaves the comparison on the chart as it
    // was; the loaders say what is wrong with it.
    if (tipo == 2) {
        SnapShotFile::SnapShot s;
        QString errore;
        if (!SnapShotFile::LeggiFile(nome, s, errore)) {
            MsgBoxMessage(errore, kMsgExclamation, QString());
            return;
        }
    } else if (!FileEsiste(nome)) {
        MsgBoxMessage(QStringLiteral("File ") + nome + QStringLiteral(" Not exists"), kMsgExclamation, QString());
        return;
    } else if (const QString difetto = GraphFile::Difetto(nome); !difetto.isEmpty()) {
        MsgBoxMessage(difetto, kMsgCritical, QString());
        return;
    }
    preparaConfronto();

    // What belongs to the graph in set 0 is put back after the load, so
    // that no loader can carry the comparison file's values into it.
    const QDateTime inizio = m_StartDateTime, fine = m_EndDateTime;
    const QString tag = m_Tag, serial = m_Serial, desc = m_Desc, msg = m_Msg, note = m_Description;
    const float limInf = m_LimInf, limSup = m_LimSup;
    const int16_t optInf = m_optionInf, optSup = m_optionSup;
    const int32_t tipoGrafico = m_GrafTestType;
    const double banda = BandaMortaGrafico[0];
    clsDataGraph& s0 = Grafico->CurveSet(0);
    const double bandaCurva = s0.NumCurve() >= 2 ? s0.Curva(2).DeadBand : 0;
    std::vector<std::pair<uint32_t, uint32_t>> colori;
    for (int n = 0; n <= s0.NumCurve(); ++n)
        colori.emplace_back(s0.CurveColor(n), s0.CurveColor2(n));

    // The file's times are milliseconds from its own start. Into a chart
    // with no data of its own it brings its time base, as a graph loaded
    // into set 0 does. Over data of the chart's own it is read so and then
    // taken into the chart's time unit (a history counts seconds), and the
    // chart keeps its start: its labels go on reading set 0's times.
    // A recording that runs has its time base even before its first sample.
    const bool datiPropri = s0.NumPunti() > 0 || m_bGrafRunning;
    const float scala = Grafico->ScaleTime();
    const double inizioGrafico = Grafico->GetStartTime();
    Grafico->SetScaleTime(0.001f);
    if (!datiPropri) {
        Grafico->SetTimeType(2);
        Grafico->SetStartTime(0);
        // The date of what the chart showed before is no date of this.
        LbDateTime->hide();
    }
    if (tipo == 2) {
        if (CaricaSnapShotConfronto)
            CaricaSnapShotConfronto(nome, 1);
    } else {
        CaricaGraficoTesto(nome, 1, 0);
    }
    if (datiPropri) {
        Grafico->SetScaleTime(scala);
        Grafico->SetStartTime(inizioGrafico);
        Grafico->ZoomAll(LarghezzaTempo(30));
    }

    m_StartDateTime = inizio;
    m_EndDateTime = fine;
    m_Tag = tag;
    m_Serial = serial;
    m_Desc = desc;
    m_Msg = msg;
    m_Description = note;
    m_LimInf = limInf;
    m_LimSup = limSup;
    m_optionInf = optInf;
    m_optionSup = optSup;
    m_GrafTestType = tipoGrafico;
    BandaMortaGrafico[0] = banda;
    if (s0.NumCurve() >= 2)
        s0.SetCurveDeadBand(2, bandaCurva);
    for (int n = 0; n <= s0.NumCurve() && static_cast<size_t>(n) < colori.size(); ++n)
        s0.SetCurveAdvancedColor(n, colori[static_cast<size_t>(n)].first, colori[static_cast<size_t>(n)].second);
    Grafico->RefreshView();
}
