// Decoding of the HART replies that carry the device's service state,
// errors, position-loop values, pressure-calibration points and the trend
// stream.
#include "link/clsPacket.h"
#include "advanced/FrmAdvanced.h"
#include "advanced/FrmCaliPress.h"
#include "chart/FrmGraf.h"
#include "common/General.h"
#include "common/DispositivoPerso.h"
#include "common/MainWindowDisplay.h"
#include "common/ValoriVivi.h"
#include "common/Messages.h"
#include "device/DisplayFormat.h"
#include "mainwindow/frmMain.h"
#include "link/StatoDispositivo.h"

#include <array>

namespace {

using DisplayFormat::Fixed;
using DisplayFormat::SetIndex;
using DisplayFormat::Valore;
using ValoriVivi::Vivo;

} // namespace

bool clsPacket::DecodificaStato(int cmd)
{
    auto* m = frmMain::instance();
    auto* adv = FrmAdvanced::instance();
    const auto& d = m_replyData;
    const bool pneumatic = General::TipoAppli == 1;

    switch (cmd) {
    case 129:
    case 130:
    case 145:
        // The new state itself comes with the reply to 201, asked for next.
        m->BloccaAttivaControlli(static_cast<int16_t>(m->CmbStatoServ->currentIndex()), frmMain::PasswordLevel());
        break;
    case 147: {
        const int p = d[2];
        const int s = d[3];
        if (p < 1 || p > 3 || s < 1 || s > 3)
            break;
        auto* cal = FrmCaliPress::instance();
        if (!cal->OpzSens[static_cast<size_t>(s - 1)]->isChecked())
            break;
        const int unit = d[4];
        QLineEdit* box = cal->TPressCalib[static_cast<size_t>(p - 1)];
        if (unit == 7 || unit == 6) {
            cal->LPressCalib->setText(unit == 7 ? QStringLiteral("(bar)") : QStringLiteral("(PSI)"));
            box->setText(Fixed(LeggiFloat(5), DecimaliPressione(unit == 6)));
        } else {
            cal->LPressCalib->setText(QStringLiteral("(?)"));
            box->setText(QStringLiteral("0"));
        }
        break;
    }
    case 151:
        if (pneumatic) {
            Vivo(adv->TEncoder)->setText(Fixed(LeggiFloat(2), 0));
            Vivo(adv->TStepMotor)->setText(Fixed(LeggiFloat(6), 0));
            Vivo(adv->TPosIndexOri)->setText(Fixed(LeggiFloat(10), 0));
        } else {
            Vivo(adv->TPwmPVa)->setText(Fixed(LeggiFloat(2), 0));
            Vivo(adv->TPercPVa)->setText(Fixed(LeggiFloat(6), 0));
            Vivo(adv->TCurrEVP1)->setText(Fixed(LeggiFloat(10), 2));
            Vivo(adv->TCurrEVP2)->setText(Fixed(LeggiFloat(14), 2));
        }
        break;
    case 159:
        if (d[2] == 1)
            FrmGraf::instance()->TPosGraf->setText(Fixed(LeggiFloat(3), 1));
        break;
    case 160:
        CampioneGrafico();
        break;
    case 200:
        m->ActualErr = d[2];
        Vivo(m->TActErr)->setText(m->StringaErrore(d[2], false));
        Vivo(m->TLastErr)->setText(m->StringaErrore(d[3], false));
        if (m_replyByteCount == 5)
            General::NumWarningDispositivo = d[4];
        break;
    case 201: {
        const int state = d[4] == 1 ? 2 : d[2];
        // A device met again that has not been identified yet may be of the
        // other type: its state unlocks nothing until it has told its type.
        // Shown before it is told, so that the gate decides on this state.
        const bool mostrato = SetIndex(m->CmbStatoServ, state);
        if (state >= 0 && state < m->CmbStatoServ->count() && !m->TipoDaIdentificare())
            StatoNoto().StatoServizioDetto(state);
        if (mostrato)
            m->BloccaAttivaControlli(static_cast<int16_t>(m->CmbStatoServ->currentIndex()), frmMain::PasswordLevel());
        // The service state is the device's, but a parameter file on screen
        // brings its own status word (it goes up with the file): that one
        // stays.
        if (General::OrigineDati != 2) {
            m->Stato = d[3] == 1 ? 1 : 0;
            m->VisualizzaStato();
        }
        break;
    }
    default:
        return false;
    }
    return true;
}

// One trend sample (command 160) into the trend window and the live boxes.
void clsPacket::CampioneGrafico()
{
    const int c = m_replyData[2];
    if (c == 0) {
        // No point: the device has not recorded it yet.
        FrmGraf::instance()->PuntoHartNonRegistrato();
        return;
    }
    const int t = LeggiShort(3);
    if (t < 0) {
        AggiornaLog(QStringLiteral("LOST HART GRAPH POINT n.") + QString::number(c), false);
        return;
    }
    General::UltimoPuntoGrafHart = static_cast<int16_t>(c);
    std::array<int32_t, 11> sample{};
    sample[0] = t;
    for (int k = 1; k <= 6; ++k)
        sample[static_cast<size_t>(k)] = LeggiShort(5 + 2 * (k - 1));
    if (General::TipoAppli == 1)
        sample[7] = LeggiShort(17);
    FrmGraf* graf = FrmGraf::instance();
    graf->AggiungiPuntoHart(sample);

    auto* m = frmMain::instance();
    m->PosPerc = sample[1];
    Vivo(m->TPosPerc)->setText(Fixed(m->PosPerc / 100, 2));
    SetBarPosAttuale(m->PosPerc / 100);
    Vivo(graf->LbActPosition)->setText(m->TPosPerc->text());
    m->PosReq = sample[2];
    Vivo(m->TPosReq)->setText(Fixed(m->PosReq / 100, 2));
    SetBarPosRichiesta(m->PosReq / 100);
    Vivo(graf->LbReqPosition)->setText(m->TPosReq->text());
    m->PressI = static_cast<float>(sample[5]);
    m->PressA = static_cast<float>(sample[3]);
    m->PressB = static_cast<float>(sample[4]);
    m->AggiornaVariabiliConUM();
    Vivo(graf->LbPI)->setText(m->TPI->text());
    Vivo(graf->LbPA)->setText(m->TPA->text());
    Vivo(graf->LbPB)->setText(m->TPB->text());
    graf->ScriviLettureMotore(sample[6], sample[7]);
    // A caption that does not read as a number counts as 0.
    Vivo(graf->LbDP)->setText(Fixed(Valore(graf->LbPA->text()) - Valore(graf->LbPB->text()), 2));
    Vivo(graf->LbErr)->setText(Fixed(Valore(graf->LbActPosition->text()) - Valore(graf->LbReqPosition->text()), 2));
}
