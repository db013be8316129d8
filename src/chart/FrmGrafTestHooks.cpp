// What the diagnostic tests use of the trend window: its chart, the
// recording of the device's sample stream, the time and valve-signature
// views, the metadata and the graph text files with a test block. This is
// the least the tests need; the window's own acquisition and views take it
// over.
#include "chart/FrmGraf.h"
#include "chart/clsGraph.h"
#include "common/Conversions.h"
#include "common/General.h"
#include "common/Messages.h"
#include "diagnostics/FrmTestBase.h"
#include "diagnostics/FrmTestFreq.h"
#include "diagnostics/Test.h"
#include "link/clsComDSP.h"
#include "mainwindow/frmMain.h"
#include "platform/ChartPicture.h"

#include <QFile>
#include <QFileDialog>
#include <QTextStream>
#include <array>

namespace {
// State of the tests' recording, kept beside the window.
int g_Vista = 0;                       // 0 time, 1 valve signature
std::array<float, 2> g_BandaMorta{};   // dead band of each set, hundredths of %
// Interval of the main window's TimerComDSP before the recording, saved by StartGrafico and put
// back by StopGrafico; 0 means that no start has saved one yet.
int g_IntervalloComDSP = 0;
// Timer ticks since the last accepted sample.
int g_TickSenzaCampioni = 0;
// Keeps AggiungiPuntoTest from repeating its request for each sample past 9800.
bool g_ContinuazioneChiesta = false;
QTimer* g_TimerGraf = nullptr;         // 200 ms: draw, show the newest frame, supervise

// Positions count from 1. Four digits are read as a signed 16-bit number, so FFFF gives -1, while
// two digits stay unsigned, so FF gives 255. A field that is not hexadecimal, or lies beyond the
// frame's end, gives 0.
int32_t Campo(const QString& frame, int pos, int digits)
{
    bool ok = false;
    const uint v = frame.mid(pos - 1, digits).toUInt(&ok, 16);
    if (!ok)
        return 0;
    return digits == 4 ? static_cast<int16_t>(v) : static_cast<int32_t>(v);
}
} // namespace

void FrmGraf::InizializzaCurve()
{
    // Callers ask for the chart freely: the first call builds it, later ones leave its points and
    // settings alone.
    if (Grafico)
        return;
    auto* pic = new ChartPicture(this);
    pic->hide();
    pic->resize(600, 350);
    pic->SetBackColor(Qt::white);
    Grafico = new clsGraph(this);
    Grafico->SetPicture(pic);
    // Curves 1 to 7 follow sample values 1 to 7; 8 is PA - PB, 9 the trips,
    // 10 the events, 11 the position error.
    static const uint32_t kColori[] = {0, 0xFF0000, 0x0000FF, 0x80FFFF, 0x80C0FF, 0xFFC0C0,
                                       0x00C0C0, 0x8080FF, 0x808080, 0, 0, 0x008000};
    for (int s = 0; s <= 1; ++s) {
        Grafico->SetNumCurve(11, s);
        for (int n = 1; n <= 11; ++n) {
            Grafico->SetCurveScale(n, 1.0, s);
            Grafico->CurveSet(s).SetCurveAdvancedColor(n, kColori[n], 0x0080FF);
            Grafico->SetCurveEnabled(n, n <= 2 || n == 8, s);
        }
        // Curves 8 and 11 are computed from two others, 3 and 4 for the one, 1 and 2 for the
        // other, so no sample value has to carry them.
        Grafico->SetCurveType(8, 1, 3, 4, s);
        Grafico->SetCurveType(9, 3, 0, 0, s);
        Grafico->SetCurveType(10, 4, 0, 0, s);
        Grafico->SetCurveType(11, 1, 1, 2, s);
        Grafico->SetCurveOffset(11, 10000, s);
    }
    CmbYDxUmGraph = new QComboBox(this);
    CmbYDxUmGraph->addItems({QStringLiteral("Press"), QStringLiteral("Delta Press"),
                             QStringLiteral("Error"), QStringLiteral("Step Motor")});
    CmbYDxUmGraph->setCurrentIndex(0);
    CmbYDxUmGraph->hide();
    Grafico->EnableInterface(true);
    g_TimerGraf = new QTimer(this);
    g_TimerGraf->setInterval(200);
    connect(g_TimerGraf, &QTimer::timeout, this, [this] {
        if (!m_bGrafRunning)
            return;
        // About 2.2 s without a sample: ask the device again.
        if (++g_TickSenzaCampioni > 10 && General::MCom == 0) {
            // Counting afresh gives the device another 2.2 s to answer before the next request.
            g_TickSenzaCampioni = 0;
            GraficoTerminato = true;
            ContinuaGrafico();
        }
        Grafico->DisegnaCurve();
        if (General::MsgGraficoPronto) {
            // Cleared at the hand-over so that one message is shown once, not again at each tick.
            General::MsgGraficoPronto = false;
            frmMain::instance()->AggiornaDaMsgGrafico(General::MsgGrafico);
        }
    });
}

void FrmGraf::StartGrafico()
{
    if (General::PortCom == -1)
        return;
    InizializzaCurve();
    frmMain* m = frmMain::instance();
    // The box holds percent: 0.5 becomes 50 hundredths. Only set 0's entry is filled; set 1's
    // stays 0.
    g_BandaMorta[0] = static_cast<float>(ValDouble(m->TBandaMorta->text()) * 100);
    Grafico->SetCurveDeadBand(2, g_BandaMorta[0], 0);
    m_StartDateTime = QDateTime::currentDateTime();
    m_EndDateTime = QDateTime();
    m_bGrafRunning = true;
    // Must be read before the interval becomes 100 below, because StopGrafico restores this value.
    g_IntervalloComDSP = m->TimerComDSP->interval();
    Grafico->Clear();
    Grafico->SetStartTime(General::DataOraDispositivo);
    Grafico->SetMaxPunti(20000);
    // Chart times are milliseconds, scaled to seconds by the 0.001 below: 30000 stands for 30 s.
    Grafico->ZoomStartTime(30000);
    m->IniziaOperazione(6);
    m->TimerComDSP->setInterval(100);
    Grafico->CurveSet(0).SetBreakTime(200);
    Grafico->SetScaleTime(0.001f);
    GraficoTerminato = false;
    // Reset before the timer starts, or silence counted in an earlier recording would bring the
    // repeated request too early.
    g_TickSenzaCampioni = 0;
    g_ContinuazioneChiesta = false;
    g_TimerGraf->start();
    if (General::MCom == 0) {
        if (m->m_ComDSP)
            m->m_ComDSP->Reset();
        m->SendChar(HexWord(228) + QStringLiteral("2"));
    }
}

void FrmGraf::ContinuaGrafico()
{
    // Cleared whatever MCom is; FrmTest reads this flag to choose between starting a recording
    // with its move and moving alone.
    GraficoTerminato = false;
    if (General::MCom == 0)
        frmMain::instance()->SendChar(HexWord(228) + QStringLiteral("2"));
}

void FrmGraf::StopGrafico()
{
    if (General::PortCom == -1)
        return;
    frmMain* m = frmMain::instance();
    // The end time is stamped only on the change from running to stopped, so a second stop keeps
    // the first one's time.
    if (m_bGrafRunning) {
        m_bGrafRunning = false;
        m_EndDateTime = QDateTime::currentDateTime();
    }
    if (General::MCom == 0)
        m->SendChar(HexWord(229) + QStringLiteral("0"));
    m->FineOperazione(6);
    if (g_IntervalloComDSP != 0)
        m->TimerComDSP->setInterval(g_IntervalloComDSP);
    if (g_TimerGraf)
        g_TimerGraf->stop();
    // The timer no longer draws, so samples that came after its last tick need this final redraw.
    if (Grafico)
        Grafico->DisegnaCurve();
}

void FrmGraf::AggiungiPuntoTest(const QString& frame)
{
    if (!m_bGrafRunning || !Grafico)
        return;
    const int n = static_cast<int>(frame.size());
    // Only these two lengths are samples. Other frames leave the silence count running, so a
    // stream without usable samples still leads to a new request.
    if (n != 48 && n != 40)
        return;
    g_TickSenzaCampioni = 0;
    std::array<int32_t, 11> v{};
    // Eight signed values of four digits: value 0, the time, is at characters 6 to 9 and value 7
    // at 34 to 37.
    for (int k = 0; k <= 7; ++k)
        v[static_cast<size_t>(k)] = Campo(frame, 6 + 4 * k, 4);
    // The short frame ends before these fields are complete, so its values 8 to 10 stay 0. In the
    // long one value 9 comes before value 8.
    if (n == 48) {
        v[8] = Campo(frame, 40, 2);
        v[9] = Campo(frame, 38, 2);
        v[10] = Campo(frame, 42, 4);
    }
    Grafico->AddPoint(v, 0);
    // One request streams about ten seconds: ask once more near its end.
    if (v[0] > 9800 && !g_ContinuazioneChiesta) {
        ContinuaGrafico();
        // One request per stretch: a sample at 9810 asks and sets the flag, 9820 finds it set, and
        // the first time below 9800 in the next stretch clears it.
        g_ContinuazioneChiesta = true;
    } else if (v[0] < 9800) {
        g_ContinuazioneChiesta = false;
    }
}

void FrmGraf::SetNormalView()
{
    InizializzaCurve();
    // With no test active the last type is kept, so the view still suits the graph on display.
    if (Test::TipoTestAttivo != 0)
        m_GrafTestType = Test::TipoTestAttivo;
    g_Vista = 0;
    Grafico->SetBaseCurve(0);
    for (int s = 0; s <= 1; ++s)
        Grafico->SetCurveEnabled(8, m_GrafTestType == Test::kValveSignature, s);
    Grafico->ZoomAll(30000);
}

void FrmGraf::SetVSView()
{
    InizializzaCurve();
    g_Vista = 1;
    CmbYDxUmGraph->setCurrentIndex(1);
    // X is now curve 1's value instead of the time, and the pressure difference is the one curve
    // left on.
    Grafico->SetBaseCurve(1);
    for (int s = 0; s <= 1; ++s) {
        for (int n = 1; n <= 7; ++n)
            Grafico->SetCurveEnabled(n, false, s);
        Grafico->SetCurveEnabled(8, true, s);
    }
    // Positions are hundredths of a percent, so X runs from -30 % to 130 % of the stroke; Y is
    // given from the top down.
    double x0 = -3000, y0 = 10500, x1 = 13000, y1 = -500;
    Grafico->ZoomFinestra(x0, y0, x1, y1, true);
    Grafico->RefreshView();
}

int FrmGraf::VistaCorrente() const
{
    return g_Vista;
}

void FrmGraf::EnableInterface(bool bEnable)
{
    InizializzaCurve();
    Grafico->EnableInterface(bEnable);
}

float FrmGraf::GetGrafDeadBand(int nSet) const
{
    // An index other than 0 or 1 throws std::out_of_range.
    return g_BandaMorta.at(static_cast<size_t>(nSet));
}

void FrmGraf::CmbUmDeltaReload()
{
    InizializzaCurve();
    // Only the frequency test has a reference wave; it is taken from that test's window as it
    // stands at the call.
    if (m_GrafTestType == Test::kFrequenza) {
        FrmTestFreq* f = FrmTestFreq::instance();
        Grafico->SetRefWave(f->GetWaveFrequency(), f->GetWaveAmplitude());
    }
}

// ---- Graph text files ----------------------------------------------------
// Header lines begin with "#"; the test block follows the description; then
// one line per point: the X value and the ten sample values.

int32_t FrmGraf::ScegliFile(QString& nome, int32_t tipoTest)
{
    // SceltaFileGrafico, when set, answers in place of the dialog; its first argument is false for
    // opening and true for saving.
    nome = SceltaFileGrafico ? SceltaFileGrafico(false, tipoTest)
                             : QFileDialog::getOpenFileName(this, QString(), QString(),
                                                            QStringLiteral("Txt (*.txt)"));
    // A cancelled dialog gives an empty name and ends here, as does a name too short for a
    // character plus a four-character extension.
    if (nome.size() < 5)
        return 0;
    const QString ext = nome.right(4).toLower();
    if (ext == QLatin1String(".bin"))
        return 1;
    // Matches .e and any two characters: a name ending in .E01 gives 2.
    if (ext.startsWith(QLatin1String(".e")))
        return 2;
    return ext == QLatin1String(".txt") ? 3 : 0;
}

bool FrmGraf::SalvaGrafico(int32_t tipoTest)
{
    InizializzaCurve();
    const QString nome = SceltaFileGrafico ? SceltaFileGrafico(true, tipoTest)
                                           : QFileDialog::getSaveFileName(this, QString(), QString(),
                                                                          QStringLiteral("Txt (*.txt)"));
    if (nome.trimmed().isEmpty())
        return false;
    QString testo;
    QTextStream out(&testo);
    // A line break in the description would start a line without "#", which the loader would read
    // as a point.
    out << "#DESCRIPTION= " << QString(m_Description).replace(QLatin1Char('\n'), QLatin1Char(' ')) << "\n";
    FrmTestBase* w = Test::Finestra(tipoTest);
    if (tipoTest >= 1 && tipoTest <= 3 && w)
        w->ScriviDatiTest(out);
    else
        out << "#TESTTYPE= 0\n";
    std::array<int32_t, 11> v{};
    uint8_t colore = 0;
    // GetNextPoint moves the chart's own reading position, so it is saved here and put back after
    // the loop.
    Grafico->SaveIndexPoint();
    for (bool primo = true; Grafico->GetNextPoint(primo, v, colore, 0); primo = false) {
        QStringList campi;
        for (int32_t x : v)
            campi << QString::number(x);
        out << campi.join(QLatin1Char(' ')) << "\n";
    }
    Grafico->ResetIndexPoint();
    out.flush();
    // The text is complete before the file is opened, since opening truncates what was there.
    QFile f(nome);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(testo.toUtf8()) < 0) {
        MsgBoxMessage(QStringLiteral("Error Saving Graph"), kMsgCritical);
        return false;
    }
    return true;
}

bool FrmGraf::CaricaGraficoTesto(const QString& nome, int nSet, int32_t tipoTest)
{
    InizializzaCurve();
    QFile f(nome);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) {
        MsgBoxMessage(QStringLiteral("File ") + nome + QStringLiteral(" Not exists"), kMsgExclamation);
        return false;
    }
    int32_t trovato = 0;
    FrmTestBase* w = Test::Finestra(tipoTest);
    if (tipoTest >= 1 && tipoTest <= 3 && w) {
        QTextStream in(&f);
        w->CaricaDatiTest(in, trovato);
        // A file of another test is refused before the set is cleared, so the curves on display
        // survive. Types outside 1 to 3 skip this check.
        if (trovato != tipoTest)
            return false;
    }
    m_GrafTestType = tipoTest;
    // The test block's stream has already read from the file, so the points are read by a second
    // stream from the start, which passes over the header lines.
    f.seek(0);
    Grafico->CurveSet(nSet).Clear();
    QTextStream in(&f);
    while (!in.atEnd()) {
        const QString riga = in.readLine();
        if (riga.startsWith(QLatin1Char('#')) || riga.trimmed().isEmpty())
            continue;
        const QStringList campi = riga.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        std::array<int32_t, 11> v{};
        // Missing fields stay 0, fields past the eleventh are ignored and one that is not a whole
        // number counts as 0: "100 5000" sets the time to 100, value 1 to 5000 and the rest to 0.
        for (int k = 0; k < campi.size() && k < 11; ++k)
            v[static_cast<size_t>(k)] = campi[k].toInt();
        Grafico->AddPoint(v, nSet);
    }
    Grafico->ZoomAll(30000);
    return true;
}
