// Decoding of the HART replies of the advanced configuration: the curve
// (225, 226), the device password (237, 238), the SOV words (189, 249) and
// count (176, 177), the digital-output masks (166, 167), the pressure
// calibration (135, 137, 147) and the error and warning numbers (200).
#include "link/clsPacket.h"
#include "advanced/DevicePassword.h"
#include "advanced/FrmAdvanced.h"
#include "advanced/FrmCaliPress.h"
#include "advanced/FrmDigOutCfg.h"
#include "advanced/FrmEVCfg.h"
#include "advanced/FrmTable.h"
#include "common/General.h"
#include "device/DisplayFormat.h"
#include "mainwindow/frmMain.h"

using DisplayFormat::Fixed;
using DisplayFormat::Plain;

// Smallest reply length for each command handled here, written as the two leading status bytes
// plus the data. Zero means that the command does not belong to this decoder.
int clsPacket::LunghezzaAvanzate(int cmd)
{
    switch (cmd) {
    // One sensor number and six floats: 2 + 1 + 24 = 27 bytes, the last float filling bytes 23 to
    // 26.
    case 135: case 137: return 2 + 1 + 6 * 4;
    case 147: return 2 + 3 + 4;
    case 166: case 167: return 2 + 12;
    case 176: case 177: return 2 + 1;
    case 189: case 249: return 2 + 5;
    case 200: return 2 + 2;
    case 225: case 226: return 2 + 1 + 4;
    case 237: case 238: return 2 + 8;
    default: return 0;
    }
}

// True means that the command was recognised, not that something was shown: short replies and
// out-of-range numbers return true as well.
bool clsPacket::DecodificaAvanzate(int cmd)
{
    const int needed = LunghezzaAvanzate(cmd);
    if (needed == 0)
        return false;
    // A reply without the data (a write answered with its status alone) is
    // accepted and shows nothing: it is never read with zeros.
    if (m_replyByteCount < needed)
        return true;
    const auto& d = m_replyData;
    // Counts from the first data byte, while LeggiFloat takes the position in the whole reply:
    // byte(1) and LeggiFloat(3) start at the same place.
    auto byte = [&d](int k) { return static_cast<int>(d[static_cast<size_t>(2 + k)]); };
    switch (cmd) {
    case 135:
    case 137: {
        const int c = byte(0);
        if (c < 1 || c > 3)
            return true;
        auto* adv = FrmAdvanced::instance();
        for (int k = 0; k < 6; ++k) {
            const float v = LeggiFloat(3 + 4 * k);
            // Six boxes for each sensor, in one row: c = 2 and k = 3 give 6 * 1 + 3 = 9.
            const int index = 6 * (c - 1) + k;
            adv->TCaliPress[static_cast<size_t>(index)]->setText(Fixed(v, 0));
            FrmCaliPress::instance()->RefreshVal(index, v);
        }
        return true;
    }
    case 147: {
        const int n = byte(0), c = byte(1), u = byte(2);
        const float v = LeggiFloat(5);
        auto* cal = FrmCaliPress::instance();
        // A reply for a sensor other than the one ticked in the window is dropped, so that its
        // value does not land among another sensor's points.
        if (n < 1 || n > 3 || c < 1 || c > 3 || !cal->OpzSens[static_cast<size_t>(c - 1)]->isChecked())
            return true;
        // Pneumatic systems get one decimal more in either unit: 2 against 1 in bar, 1 against 0
        // in PSI.
        const bool pneumatic = General::TipoAppli == 1;
        QLineEdit* box = cal->TPressCalib[static_cast<size_t>(n - 1)];
        if (u == 7) {
            cal->LPressCalib->setText(QStringLiteral("(bar)"));
            box->setText(Fixed(v, pneumatic ? 2 : 1));
        } else if (u == 6) {
            cal->LPressCalib->setText(QStringLiteral("(PSI)"));
            box->setText(Fixed(v, pneumatic ? 1 : 0));
        } else {
            cal->LPressCalib->setText(QStringLiteral("(?)"));
            box->setText(QStringLiteral("0"));
        }
        return true;
    }
    case 166:
    case 167:
        for (int w = 0; w < 3; ++w) {
            uint32_t v = 0;
            // The most significant byte comes first: 00 00 01 02 gives 258. The sum is built
            // unsigned so that bit 31 can be set without a signed shift.
            for (int k = 0; k < 4; ++k)
                v = (v << 8) | static_cast<uint32_t>(byte(4 * w + k));
            General::OpzDigitalOut[static_cast<size_t>(w)] = static_cast<int32_t>(v);
        }
        FrmDigOutCfg::instance()->Data2Form();
        return true;
    case 176:
    case 177:
        FrmEVCfg::instance()->TxtEvNumber->setText(Plain(byte(0)));
        return true;
    case 189:
    case 249: {
        // Each byte has a weight eight times that of the one before, three bits apiece: 1, 2, 0, 3
        // give 1 + 16 + 0 + 1536 = 1553.
        General::OpzSafetySd = byte(0) + byte(1) * 8 + byte(2) * 64 + byte(3) * 512;
        FrmAdvanced::instance()->CkFeedBackEV->setChecked(byte(4) == 1);
        FrmEVCfg::instance()->Data2Form();
        return true;
    }
    case 200: {
        auto* m = frmMain::instance();
        m->ActualErr = static_cast<int16_t>(byte(0));
        m->TActErr->setText(m->StringaErrore(m->ActualErr, false));
        m->LastErr = static_cast<int16_t>(byte(1));
        m->TLastErr->setText(m->StringaErrore(m->LastErr, false));
        // The warning number is taken only from a reply of exactly five bytes; with any other
        // length the earlier number stays.
        if (m_replyByteCount == 2 + 3)
            General::NumWarningDispositivo = byte(2);
        return true;
    }
    case 225:
    case 226: {
        const int index = byte(0);
        // Points are numbered from 1 in the reply and from 0 in the table, so 21 becomes 20.
        if (index >= 1 && index <= 21)
            FrmTable::instance()->SetValPunto(index - 1, LeggiFloat(3));
        return true;
    }
    case 237:
    case 238:
        for (int i = 0; i < 4; ++i) {
            // Each half is stored back to front: byte 0 goes to index 3 and byte 3 to index 0,
            // byte 4 to index 7 and byte 7 to index 4.
            General::PasswordDispositivo[static_cast<size_t>(3 - i)] = byte(i);
            General::PasswordDispositivo[static_cast<size_t>(7 - i)] = byte(4 + i);
        }
        General::PasswordDispositivoTxt = QStringLiteral("        ");
        PasswordDaBytes();
        // One reply carries the whole password.
        General::PasswordPrimaMetaLetta = true;
        General::PasswordDispositivoLetta = true;
        return true;
    default:
        return false;
    }
}
