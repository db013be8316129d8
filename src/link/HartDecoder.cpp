// Decoding of accepted HART replies into the program state and the windows:
// the universal and common-practice commands and the versions reply (202).
#include "link/clsPacket.h"
#include "advanced/FrmAdvanced.h"
#include "common/Conversions.h"
#include "common/General.h"
#include "common/MainWindowDisplay.h"
#include "common/ValoriVivi.h"
#include "common/frmAbout.h"
#include "device/DisplayFormat.h"
#include "link/SystemType.h"
#include "mainwindow/frmMain.h"
#include "platform/diruv400.h"

#include <cmath>

namespace {

using DisplayFormat::Fixed;
using DisplayFormat::Plain;
using ValoriVivi::Vivo;

// Clears the filling mark on every way out of a decoding.
struct Riempimento {
    Riempimento() { General::AggiornamentoInCorso = true; }
    ~Riempimento() { General::AggiornamentoInCorso = false; }
};

// The pressure display rule: the unit chooses caption and format.
void Pressione(QLabel* caption, QLineEdit* box, QLabel* adv, int unit, float value)
{
    if (unit == 7)
        caption->setText(QStringLiteral("[bar]"));
    else if (unit == 6)
        caption->setText(QStringLiteral("[psi]"));
    Vivo(box)->setText(Fixed(value, DecimaliPressione(unit == 6)));
    Vivo(adv)->setText(box->text());
}

} // namespace

float clsPacket::LeggiFloat(int k) const
{
    float v = 0;
    getSingleIeeeINV(&m_replyData[static_cast<size_t>(k)], v);
    return v;
}

// Whether the reply holds every byte its command's decoding reads. A reply
// with fewer is refused as a whole (link error 3), never read with zeros in
// place of the missing bytes.
bool clsPacket::RispostaCompleta() const
{
    int needed = 2;
    switch (m_replyCommand) {
    case 0: case 11: case 21: needed = 14; break; // identity, long address in bytes 11-13
    case 3: needed = 16; break;
    case 6: needed = 3; break;
    case 33: needed = 2 + 6 * m_requestCount; break;
    case 48: needed = 4; break;
    case 50: case 51: needed = 6; break;
    case 202: needed = 12; break;
    default: needed = MinimoDispositivo(m_replyCommand); break; // 12/17 and 13/18 check their own length
    }
    needed = std::max(needed, LunghezzaDiagno(m_replyCommand));
    return m_replyByteCount >= needed;
}

void clsPacket::DecodeReply()
{
    // Every decoded reply is a sign of life of the link.
    frmMain::instance()->SetComOK();
    Riempimento guard;
    const int cmd = m_replyCommand;
    switch (cmd) {
    case 202:
        Decodifica202();
        break;
    default:
        // The event block (148) and the diagnostic counters (214 to 219)
        // have their own decoder.
        if (DecodificaDiagno(cmd))
            break;
        if (cmd < 128)
            DecodificaUniversali(cmd);
        else if (!DecodificaConfigurazione(cmd))
            DecodificaStato(cmd);
        break;
    }
}

void clsPacket::DecodificaUniversali(int cmd)
{
    auto* m = frmMain::instance();
    auto* adv = FrmAdvanced::instance();
    const auto& d = m_replyData;
    switch (cmd) {
    case 0:
    case 11:
    case 21:
        // A device cannot make the frames grow past what the link carries.
        m_preamboli = std::clamp<int>(d[5], kMinPreamboli, kMaxPreamboli);
        frmAbout::instance()->THARTRevision->setText(Fixed(d[6], 1));
        frmAbout::instance()->TDeviceRevision->setText(Plain(d[7]));
        break;
    case 3: {
        const float current = LeggiFloat(2);
        const float req = LeggiFloat(7);
        const float act = LeggiFloat(12);
        Vivo(m->TmA)->setText(Fixed(current, 2));
        Vivo(adv->TmA)->setText(m->TmA->text());
        Vivo(m->TPosReq)->setText(Fixed(req, 2));
        m->PosReq = static_cast<double>(req) * 100;
        Vivo(m->TPosPerc)->setText(Fixed(act, 2));
        m->PosPerc = static_cast<double>(act) * 100;
        Vivo(adv->TPosPerc)->setText(m->TPosPerc->text());
        SetBarPosAttuale(m->PosPerc / 100);
        SetBarPosRichiesta(m->PosReq / 100);
        break;
    }
    case 6:
        m->txtPollingAddress->setText(Plain(d[2]));
        ResetRequestLongAddress();
        break;
    case 12:
    case 17:
        if (m_replyByteCount >= 26) {
            QString text;
            PackedAscii(1, 24, text, 2, m_replyData.data(), kMaxDatiRisposta);
            // What the device says of itself goes with it, as its tag.
            Vivo(m->txtHARTMessage)->setText(text);
        }
        break;
    case 13:
    case 18:
        if (m_replyByteCount >= 23) {
            QString tag, desc;
            PackedAscii(1, 6, tag, 2, m_replyData.data(), kMaxDatiRisposta);
            PackedAscii(1, 12, desc, 8, m_replyData.data(), kMaxDatiRisposta);
            // Who the device on the port is: none of it outlives the
            // device (its editor reads them again when one is empty).
            Vivo(m->txtHARTTag)->setText(tag);
            Vivo(m->txtHARTDesc)->setText(desc);
            Vivo(m->txtHARTDate)->setText(QStringLiteral("%1/%2/%3")
                                        .arg(d[21], 2, 10, QLatin1Char('0'))
                                        .arg(d[20], 2, 10, QLatin1Char('0'))
                                        .arg(d[22] + 1900, 4, 10, QLatin1Char('0')));
        }
        break;
    case 33:
        for (int n = 0; n < m_requestCount; ++n) {
            const int base = 2 + 6 * n;
            const int code = d[static_cast<size_t>(base)];
            const int unit = d[static_cast<size_t>(base + 1)];
            const float v = LeggiFloat(base + 2);
            switch (code) {
            case 0:
                Vivo(m->TPosReq)->setText(Fixed(v, 2));
                m->PosReq = static_cast<double>(v) * 100;
                SetBarPosRichiesta(m->PosReq / 100);
                break;
            case 1:
                Vivo(m->TPosPerc)->setText(Fixed(v, 2));
                m->PosPerc = static_cast<double>(v) * 100;
                Vivo(adv->TPosPerc)->setText(m->TPosPerc->text());
                SetBarPosAttuale(m->PosPerc / 100);
                break;
            case 2:
                Vivo(m->TmA)->setText(Fixed(v, 2));
                Vivo(adv->TmA)->setText(m->TmA->text());
                break;
            case 3: Pressione(m->LbUIPI, m->TPI, adv->TPress[0], unit, v); break;
            case 4: Pressione(m->LbUIPA, m->TPA, adv->TPress[1], unit, v); break;
            case 5: Pressione(m->LbUIPB, m->TPB, adv->TPress[2], unit, v); break;
            case 6:
                Vivo(m->TTE)->setText(Fixed(v, 1));
                if (unit == 32)
                    m->LbUITemp->setText(QStringLiteral("[°C]"));
                else if (unit == 33)
                    m->LbUITemp->setText(QStringLiteral("[°F]"));
                break;
            case 7:
                Vivo(m->TVI)->setText(Fixed(v, 2));
                m->LbUIPower->setText(QStringLiteral("[V]"));
                break;
            default:
                break;
            }
        }
        break;
    case 48:
        for (int k = 0; k <= 3; ++k)
            Vivo(m->txtData[static_cast<size_t>(k)])->setText(QStringLiteral("0x") + HexByte(d[static_cast<size_t>(k)]));
        break;
    case 50:
    case 51:
        for (int k = 0; k <= 3; ++k) {
            QComboBox* box = m->CmbDynVar[static_cast<size_t>(k)];
            const int v = d[static_cast<size_t>(2 + k)];
            if (v >= box->count())
                Fallisci(380); // a position outside the list
            box->setCurrentIndex(v);
        }
        break;
    default:
        break; // accepted, nothing to show
    }
}

void clsPacket::Decodifica202()
{
    const float hc12 = LeggiFloat(2);
    const float dsp = LeggiFloat(6);
    General::VersioneHC12 = static_cast<int32_t>(std::lround(static_cast<double>(hc12) * 100));
    frmMain::instance()->VersioneHC12Mng();
    General::VersioneDSP = static_cast<int32_t>(std::lround(static_cast<double>(dsp) * 100));
    frmMain::instance()->VersioneDspMng();
    General::TipoAppliHC12 = m_replyData[10];
    General::TipoAppliDSP = m_replyData[11];
    // The PLD version is read only when all of its nine bytes came.
    if (m_replyByteCount >= 21) {
        QString pld;
        PackedAscii(1, 9, pld, 12, m_replyData.data(), kMaxDatiRisposta);
        frmAbout::instance()->TSwPld->setText(pld.trimmed());
    }
    VerificaVersioneSistema();
    frmMain::instance()->ControlloVersione();
}
