// Decoding of the HART replies that carry the service state, the error and
// trip modes and the number and configuration of the SOVs.
#include "advanced/FrmAdvanced.h"
#include "advanced/FrmEVCfg.h"
#include "common/General.h"
#include "common/MainWindowDisplay.h"
#include "device/DisplayFormat.h"
#include "link/clsPacket.h"
#include "mainwindow/ErrModes.h"
#include "mainwindow/frmMain.h"

using DisplayFormat::Fixed;
using DisplayFormat::Plain;
using DisplayFormat::SetIndex;

// Returns true when cmd belongs to the groups handled here and false for any other.
// m_replyByteCount includes the two status bytes, so the payload starts at d[2]. A read and its
// matching write share one case because both replies have the same layout. The modes go both to
// the window and to General, from which PreparaDati builds the next write.
bool clsPacket::DecodificaServizio(int cmd)
{
    auto* m = frmMain::instance();
    const auto& d = m_replyData;
    // The argument is the highest index read plus one, counted from d[0]: 239 reads its last float
    // at 15 to 18 and so asks for 19.
    auto serve = [this](int bytes) {
        if (m_replyByteCount < bytes)
            Fallisci(3); // a short reply is refused, never read with zeros
    };
    // Keeps the raw mode in General, where PreparaDati finds it when another field of the same
    // record is edited, and shows its text. kind selects the set of texts: 1 position, 2 signal, 3
    // pressure, 4 power, 5 trips.
    auto modo = [](int32_t& stored, QLineEdit* box, int kind, int value) {
        stored = value;
        box->setText(TestoErrMode(value, kind, true));
    };
    // A write answered with its status alone has nothing to show.
    const bool scrittura = cmd == 239 || cmd == 240 || cmd == 241 || cmd == 242 || cmd == 243 || cmd == 176 || cmd == 189;
    // This has to come before the switch: a 239 acknowledged with 2 bytes would otherwise fail
    // serve(19).
    if (scrittura && m_replyByteCount <= 2)
        return true;
    switch (cmd) {
    case 129:
    case 130:
    case 145:
        // The new state itself comes with the reply to 201, asked for next.
        m->BloccaControlliCorrenti();
        return true;
    case 201: {
        serve(5);
        // A 1 in d[4] overrides the state in d[2] and selects entry 2 of the combo.
        const int stato = d[4] == 1 ? 2 : d[2];
        if (SetIndex(m->CmbStatoServ, stato))
            m->BloccaAttivaControlli(static_cast<int16_t>(stato), frmMain::PasswordLevel());
        m->Stato = d[3] == 1 ? 1 : 0;
        m->VisualizzaStato();
        return true;
    }
    case 139:
    case 239:
        serve(19);
        modo(General::PosErrMode, m->TxtPosErrMode, 1, d[2]);
        m->TPosErrToll->setText(Fixed(LeggiFloat(3), 1));
        m->TPosErrTime->setText(Fixed(LeggiFloat(7), 1));
        m->TPosWarnToll->setText(Fixed(LeggiFloat(11), 1));
        m->TPosWarnTime->setText(Fixed(LeggiFloat(15), 1));
        return true;
    case 143:
    case 241:
        serve(16);
        modo(General::SignErrMode, m->TxtSignErrMode, 2, d[2]);
        SetIndex(m->CmbSignErrEndMode, d[3]);
        m->TSerrLimInf->setText(Plain(LeggiFloat(4)));
        m->TSerrLimSup->setText(Plain(LeggiFloat(8)));
        m->TSerrPos->setText(Plain(LeggiFloat(12)));
        // The time is an optional seventeenth byte: a 16-byte reply is accepted and leaves
        // TSerrTime as it was.
        if (m_replyByteCount >= 17)
            m->TSerrTime->setText(Plain(d[16]));
        return true;
    case 134:
    case 242: {
        serve(9);
        modo(General::PressLimMode, m->TxtPressErrMode, 3, d[2]);
        SetIndex(m->CmbPressErrEndMode, d[3]);
        // The box shows the limit in the device's unit, while PressLim is kept in bar: 100 PSI is
        // stored as about 6.89.
        const float limite = LeggiFloat(5);
        if (d[4] == 7) {
            m->LbTPressLimInf->setText(QStringLiteral(" (bar)"));
            m->TPressLimInf->setText(Fixed(limite, DecimaliPressione(false)));
            m->PressLim = limite;
        } else if (d[4] == 6) {
            m->LbTPressLimInf->setText(QStringLiteral(" (PSI)"));
            m->TPressLimInf->setText(Fixed(limite, DecimaliPressione(true)));
            m->PressLim = static_cast<float>(limite * 0.06894757);
        } else {
            m->LbTPressLimInf->setText(QStringLiteral(" (\?\?\?)"));
            m->TPressLimInf->setText(QStringLiteral("0"));
            m->PressLim = 0;
        }
        if (m_replyByteCount >= 13)
            m->TPressErrTime->setText(Fixed(LeggiFloat(9), 0));
        return true;
    }
    case 136:
    case 240:
        serve(12);
        modo(General::PowerErrMode, m->TxtPowerErrMode, 4, d[2]);
        SetIndex(m->CmbPowerErrEndMode, d[3]);
        m->TPowerLimInf->setText(Plain(LeggiFloat(4)));
        m->TPowerLimSup->setText(Plain(LeggiFloat(8)));
        return true;
    case 152:
    case 243: {
        serve(9);
        const int n = d[2];
        // The trip number indexes arrays used from 1 to 4, so a number outside that range is
        // dropped first; the reply still counts as handled.
        if (n < 1 || n > 4)
            return true;
        const auto i = static_cast<size_t>(n);
        m->TPosTrip[i]->setText(Plain(LeggiFloat(5)));
        modo(General::TripsMode[i], m->TxtTripErrMode[i], 5, d[3]);
        SetIndex(m->CmbTripEndMode[i], d[4]);
        return true;
    }
    case 161:
        serve(10);
        // The bytes come in the order position, power, signal, pressure, which is not the order of
        // the kind numbers; trips 1 to 4 follow in d[6] to d[9].
        modo(General::PosErrMode, m->TxtPosErrMode, 1, d[2]);
        modo(General::PowerErrMode, m->TxtPowerErrMode, 4, d[3]);
        modo(General::SignErrMode, m->TxtSignErrMode, 2, d[4]);
        modo(General::PressLimMode, m->TxtPressErrMode, 3, d[5]);
        for (int n = 1; n <= 4; ++n)
            modo(General::TripsMode[static_cast<size_t>(n)], m->TxtTripErrMode[static_cast<size_t>(n)], 5, d[5 + n]);
        return true;
    case 176:
    case 177:
        serve(3);
        FrmEVCfg::instance()->TxtEvNumber->setText(Plain(d[2]));
        return true;
    case 189:
    case 249: {
        serve(7);
        // Packs four values of three bits each, d[2] lowest: 1, 2, 3, 4 give 1 + 16 + 192 + 2048 =
        // 2257. This relies on values of 0 to 7. PreparaDati takes the word apart with the same
        // weights for 189, so the two must change together.
        General::OpzSafetySd = d[2] | (d[3] * 8) | (d[4] * 64) | (d[5] * 512);
        QCheckBox* feedback = FrmAdvanced::instance()->CkFeedBackEV;
        feedback->setChecked(d[6] == 1);
        FrmEVCfg::instance()->Data2Form();
        return true;
    }
    default:
        return false;
    }
}
