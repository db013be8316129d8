// The HART read-all of the read-back start: one fixed sequence of requests,
// each decoded straight into the windows by the packet object, with the
// wait window's progress and Abort and a closing notice.
#include "mainwindow/frmMain.h"
#include "advanced/FrmCaliPress.h"
#include "common/General.h"
#include "common/Messages.h"
#include "link/StatoDispositivo.h"
#include "link/clsPacket.h"
#include "mainwindow/FrmWait.h"
#include "mainwindow/frmOK.h"

#include <initializer_list>
#include <utility>

namespace {

constexpr int kNonImplementato = 0x40; // "Command Not Implemented"

// Progress shown before a group, and the wait window brought forward so that
// the main window's live refresh keeps still.
void Avanzamento(int value)
{
    FrmWait* wait = FrmWait::instance();
    wait->ProgressBarWait->setValue(value);
    if (wait->isVisible())
        wait->activateWindow();
}

} // namespace

bool frmMain::DownloadParametriHART()
{
    bool passed = false;
    const int perdite = PerditeHart();
    if (General::AggiornamentoInCorso) {
        MsgBoxMessage(QStringLiteral("Download is NOT possible during data receiving"), kMsgExclamation,
                      General::TitoloApplicazione);
    } else if (General::MCom == 1) {
        passed = LeggiTuttoHART();
    }

    // A port lost under the read-back has ended it with its own word.
    if (PerditeHart() != perdite)
        return false;
    frmOK* ok = frmOK::instance();
    ok->AlPostoDellAttesa(passed ? QStringLiteral("Download ok") : QStringLiteral("Download aborted"), passed);
    ok->Apri();
    return passed;
}

bool frmMain::LeggiTuttoHART()
{
    bool passed = false;
    const int perdite = PerditeHart();
    {
        IniziaOperazione(1);
        // Until the whole set has come back, what the windows hold is not
        // the device's state; this is the read-back a loss may have left
        // waiting: the refresh does not start another.
        StatoNoto().LetturaIniziata();

        // A request passes when it succeeded or when the device does not
        // implement it; the read-all goes on only while it is the running
        // operation.
        auto passa = [this](int command, bool ok) {
            const bool nonImplementato = !ok && m_Packet && m_Packet->GetError() == 1 &&
                                         m_Packet->GetCommand() == command &&
                                         m_Packet->GetResponseCode() == kNonImplementato;
            return (ok || nonImplementato) && RefreshAllParameters;
        };
        auto richiesta = [&](int command, int parameter) { return passa(command, HARTRunRequest(command, parameter)); };
        auto gruppo = [&](int progress, std::initializer_list<std::pair<int, int>> requests) {
            Avanzamento(progress);
            for (const auto& [command, parameter] : requests)
                if (!richiesta(command, parameter))
                    return false;
            return true;
        };
        // The characterization curve: a value that fails ends the loop, and
        // only that last read is judged.
        auto curva = [&]() {
            Avanzamento(54);
            bool ok = true;
            for (int k = 0; k <= 20 && ok && RefreshAllParameters; ++k) {
                ok = HARTRunRequest(226, k);
                Avanzamento(57 + k);
            }
            return passa(226, ok);
        };
        auto variabili = [&]() {
            Avanzamento(97);
            if (!richiesta(33, 0))
                return false;
            FrmCaliPress::instance()->GetValPress();
            return richiesta(33, 1) && richiesta(33, 2);
        };

        // Its identification is the one a device met after a loss waits
        // for (one of the other type is refused by the decoder).
        auto identificato = [this]() {
            if (m_Packet && m_Packet->GetCommand() == 202 && m_Packet->GetError() == 0 &&
                General::TipoAppliDSP == General::TipoAppli)
                StatoNoto().TipoDetto();
            return true;
        };
        const int tipo = General::TipoAppli;
        passed = gruppo(0, {{12, 0}, {13, 0}}) && gruppo(2, {{202, 0}}) && identificato() && gruppo(2, {{236, 0}}) &&
                 gruppo(3, {{177, 0}, {249, 0}}) && gruppo(5, {{132, 0}}) &&
                 gruppo(6, {{188, 0}, {204, 0}}) && gruppo(8, {{192, 0}}) && gruppo(10, {{152, 1}}) &&
                 gruppo(12, {{152, 2}}) && gruppo(14, {{152, 3}}) && gruppo(17, {{152, 4}}) &&
                 gruppo(20, {{143, 0}, {139, 0}}) && gruppo(24, {{136, 0}}) &&
                 gruppo(26, {{172, 0}, {134, 0}}) && gruppo(30, {{165, 0}, {167, 0}, {201, 0}}) &&
                 gruppo(36, {{210, 0}}) && gruppo(38, {{200, 0}}) && gruppo(40, {{224, 0}}) &&
                 gruppo(43, {{228, 0}}) && gruppo(45, {{222, 0}, {135, 1}}) &&
                 gruppo(47, {{174, 0}, {135, 2}}) && gruppo(50, {{230, 0}, {135, 3}}) && curva() &&
                 gruppo(78, {{197, 0}, {205, 0}}) &&
                 (tipo == 1 ? gruppo(82, {{234, 0}, {232, 0}, {213, 0}}) : gruppo(82, {{234, 0}})) &&
                 (tipo == 1 ? gruppo(86, {{219, 0}}) : tipo == 2 ? gruppo(86, {{154, 0}}) : gruppo(86, {})) &&
                 gruppo(88, {{198, 0}, {238, 0}}) && gruppo(90, {{187, 0}, {150, 0}}) &&
                 gruppo(93, {{168, 0}, {151, 0}}) && gruppo(95, {{170, 0}, {221, 0}}) && variabili() &&
                 gruppo(98, {{50, 0}});
    }

    // A request the device left unanswered ends the read-all at once; the
    // live values, not polled meanwhile, would pass for live.
    if (!passed && RefreshAllParameters && PerditeHart() == perdite && m_Packet) {
        const int errore = m_Packet->GetError();
        if (errore != 0 && errore != 1 && errore != 9)
            SvuotaValoriVivi();
    }
    if (passed) {
        Avanzamento(100);
        General::OrigineDati = 1;
        StatoNoto().LetturaFinita(true);
        ShowStatus();
    }
    FineOperazione(1);
    return passed;
}
