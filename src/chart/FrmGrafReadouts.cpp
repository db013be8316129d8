// The trend window's readouts (the newest sample as numbers), the captions
// of the position axis, and the reference lines of the travel limits and
// cut-offs with their dead-band lines.
#include "chart/FrmGraf.h"
#include "chart/clsGraph.h"
#include "platform/ChartPicture.h"
#include "common/Conversions.h"
#include "common/General.h"
#include "common/ValoriVivi.h"
#include "device/DisplayFormat.h"
#include "mainwindow/frmMain.h"

#include <QLineEdit>
#include <cmath>
#include <limits>
#include <optional>

namespace {

QString Didascalia(const char* sinistra, int blank1, const char* nome, int blank2, const char* destra)
{
    return QString::fromLatin1(sinistra) + QString(blank1, QLatin1Char(' ')) + QString::fromLatin1(nome) +
           QString(blank2, QLatin1Char(' ')) + QString::fromLatin1(destra);
}

QString EtichettaLimite(int opzione)
{
    switch (opzione) {
    case 1: return QStringLiteral("Limit");
    case 2: return QStringLiteral("CutOff");
    case 3: return QStringLiteral("SfCutOff");
    default: return QString();
    }
}

constexpr int kVersioneBandaMorta = 428; // DSP firmware that applies a dead band to cut-offs

} // namespace

void FrmGraf::VisualizzaNumeriGrafico(bool on)
{
    for (QLabel* l : {LbActPosition, LbReqPosition, LbPA, LbPB, LbPI, LbSMotor, LbEncoder, LbDP, LbErr})
        l->setEnabled(on);
}

void FrmGraf::PulisciNumeriGrafico()
{
    for (QLabel* l : {LbActPosition, LbReqPosition, LbPA, LbPB, LbPI, LbSMotor, LbEncoder, LbDP, LbErr, LbGas})
        l->clear();
    VisualizzaNumeriGrafico(false);
}

void FrmGraf::ScriviLettureMotore(int32_t v6, int32_t v7)
{
    const double scala = General::TipoAppli == 1 ? 1.0 : kScalaCorrenteValvola;
    ValoriVivi::Vivo(LbSMotor)->setText(DisplayFormat::Fixed(v6 * scala, 0));
    ValoriVivi::Vivo(LbEncoder)->setText(DisplayFormat::Fixed(v7 * scala, 0));
}

void FrmGraf::VisualizzaStemInStemOut()
{
    const int i = frmMain::instance()->Cmb0Position->currentIndex();
    if (i == 0) {
        Grafico->SetMUNameExt(0, Didascalia("   <-Stem In", 46, "Position (%)", 41, "Stem Out-> "));
        Grafico->SetMUNameExt(1, Didascalia("   <-Stem In", 45, "Pressure (bar)", 40, "Stem Out-> "));
        Grafico->SetMUNameExt(2, Didascalia("   <-Stem In", 46, "Motor Steps", 42, "Stem Out-> "));
    } else if (i == 1) {
        Grafico->SetMUNameExt(0, Didascalia("   <-Stem Out", 45, "Position (%)", 42, "Stem In-> "));
        Grafico->SetMUNameExt(1, Didascalia("   <-Stem Out", 44, "Pressure (bar)", 41, "Stem In-> "));
        Grafico->SetMUNameExt(2, Didascalia("   <-Stem Out", 45, "Motor Steps", 43, "Stem In-> "));
    }
}

void FrmGraf::AggiornaLineeLimiti()
{
    // Only the time view draws the positions counted from the top; there
    // the dead-band lines lie below the low limit and above the high one,
    // so that they stay inside the travel range as in the upright view.
    const bool invertito = CkInverted->isChecked() && m_VistaCorrente == 0;
    const double banda = BandaMortaGrafico[0];
    const float basso = invertito ? 10000 - m_LimInf : m_LimInf;
    const float alto = invertito ? 10000 - m_LimSup : m_LimSup;
    const float bassoBanda = static_cast<float>(invertito ? basso - banda : basso + banda);
    const float altoBanda = static_cast<float>(invertito ? alto + banda : alto - banda);
    const bool versioneBanda = General::VersioneDSP >= kVersioneBandaMorta;
    const bool posizioneInX = m_VistaCorrente == 1 || m_VistaCorrente == 2;

    auto mostra = [&](int linea, bool shown) {
        Grafico->SetCurveVerEn(linea, posizioneInX && shown);
        Grafico->SetCurveHorEn(linea, !posizioneInX && shown);
    };

    const QString lbInf = EtichettaLimite(m_optionInf);
    Grafico->SetCurveHor(0, basso, lbInf);
    Grafico->SetCurveHor(1, bassoBanda, QString());
    Grafico->SetCurveVer(0, basso, lbInf);
    Grafico->SetCurveVer(1, bassoBanda, QString());
    mostra(0, !lbInf.isEmpty());
    mostra(1, (m_optionInf == 2 || m_optionInf == 3) && versioneBanda);

    const QString lbSup = EtichettaLimite(m_optionSup);
    mostra(2, !lbSup.isEmpty());
    mostra(3, (m_optionSup == 2 || m_optionSup == 3) && versioneBanda);
    Grafico->SetCurveHor(2, alto, lbSup);
    Grafico->SetCurveVer(2, alto, lbSup);
    Grafico->SetCurveHor(3, altoBanda, QString());
    Grafico->SetCurveVer(3, altoBanda, QString());
}

void FrmGraf::CopiaParametriGrafico()
{
    if (General::AggiornamentoInCorso)
        return;
    frmMain* m = frmMain::instance();
    // A box that holds no number counts as 0: an emptied box must not leave
    // the lines of the device shown before. A value too large for its member
    // leaves the member as it was.
    const auto valore = [](const QLineEdit* box) -> std::optional<double> {
        const double v = ValDouble(box->text()) * 100.0;
        if (!std::isfinite(v) || std::fabs(v) > std::numeric_limits<float>::max())
            return std::nullopt;
        return v;
    };
    if (const auto v = valore(m->TBandaMorta))
        BandaMortaGrafico[0] = *v;
    if (m->CmbOpzLim[0])
        m_optionInf = static_cast<int16_t>(m->CmbOpzLim[0]->currentIndex());
    if (m->CmbOpzLim[1])
        m_optionSup = static_cast<int16_t>(m->CmbOpzLim[1]->currentIndex());
    if (const auto v = valore(m->TSoftLimInf))
        m_LimInf = static_cast<float>(*v);
    if (const auto v = valore(m->TSoftLimSup))
        m_LimSup = static_cast<float>(*v);
    Grafico->SetCurveDeadBand(2, BandaMortaGrafico[0], 0);
}
