// The curve editor's device values: the device index of each value, the
// check before a send and the send on both links.
#include "common/DispositivoPerso.h"
#include "advanced/FrmTable.h"
#include "common/Conversions.h"
#include "common/General.h"
#include "link/Cancello.h"
#include "device/DisplayFormat.h"
#include "mainwindow/frmMain.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>

#include <cmath>

namespace {
constexpr int kUltimoIndice = 20; // the end marker, always 0
}

float FrmTable::GetValPunto(int index) const
{
    if (index >= 0 && index <= 8)
        return ValSingle(TX[index + 1]->text());
    if (index >= 9 && index <= 19)
        return ValSingle(TY[index - 9]->text());
    return 0.0f;
}

void FrmTable::SetValPunto(int index, float value)
{
    MostraValore(index, value);
    if (index >= 0 && index <= 19)
        SegnaNonConfermata(NonConfermata::DaFile);
}

void FrmTable::ValoreLetto(int index, float value)
{
    MostraValore(index, value);
    // What a send's own values bring back is judged by the send's end.
    if (index < 0 || index > 19 || frmMain::instance()->SendingTable)
        return;
    m_letti.set(static_cast<size_t>(index));
    if (m_letti.all() && m_nonConfermata != NonConfermata::Nessuna)
        Conferma();
}

void FrmTable::MostraValore(int index, float value)
{
    const QString text = DisplayFormat::Fixed(value, 2);
    if (index >= 0 && index <= 8)
        TX[index + 1]->setText(text);
    else if (index >= 9 && index <= 19)
        TY[index - 9]->setText(text);
    DisegnaTabella();
}

QString FrmTable::VerificaCurva() const
{
    for (int i = 0; i <= 10; ++i) {
        const float x = ValSingle(TX[i]->text());
        const float y = ValSingle(TY[i]->text());
        if (x < 0 || x > 100 || y < 0 || y > 100)
            return QStringLiteral("Point %1 outside 0 to 100 %").arg(i);
        if (i > 0 && !(x > ValSingle(TX[i - 1]->text())))
            return QStringLiteral("Signal of point %1 not above point %2").arg(i).arg(i - 1);
    }
    return {};
}

void FrmTable::CmdInvia_Click()
{
    auto* m = frmMain::instance();
    // A curve the device would take as it stands but that is not a rising
    // mapping within 0..100 % is never sent.
    const QString errore = VerificaCurva();
    if (!errore.isEmpty()) {
        LbDialog->setText(QStringLiteral("Not sent: ") + errore);
        return;
    }
    // The curve maps the signal the valve follows: it goes only to a device
    // that told its type and state, and not to one In Service (the device
    // may have changed since the window's locking was last applied).
    if (!Cancello::instance().Permette(Cancello::Vincolo::FuoriServizio)) {
        QString motivo = Cancello::instance().Motivo(Cancello::Vincolo::FuoriServizio);
        if (motivo.startsWith(QStringLiteral("Locked: ")))
            motivo = motivo.mid(8);
        LbDialog->setText(QStringLiteral("Not sent: ") + motivo);
        return;
    }
    // Sending is an operation of its own, which would end the trend
    // window's hold on the link, also over HART.
    if (m->RegistrazioneBlocca(frmMain::Rifiuto::Curva))
        return;
    m_invioPerso = false;
    m->IniziaOperazione(2, this, [this](int) { return InvioPerso(); });
    LbDialog->setText(QStringLiteral("Sending..."));
    SegnaNonConfermata(NonConfermata::InvioInCorso);
    if (General::MCom != 1) {
        InviaValore(0);
        return;
    }
    int scritti = 0;
    for (int i = 0; i <= kUltimoIndice; ++i) {
        LbDialog->setText(QStringLiteral("Sending %1...").arg(i + 1));
        if (!InviaValore(i))
            break;
        ++scritti;
        QCoreApplication::processEvents();
    }
    if (m_invioPerso)
        return; // the window says so already, and the operation has ended
    if (scritti == kUltimoIndice + 1) {
        LbDialog->setText(QStringLiteral("OK"));
        Conferma();
    } else {
        if (scritti == 0)
            LbDialog->setText(QStringLiteral("KO - no value written"));
        else
            LbDialog->setText(
                QStringLiteral("KO - values 1 to %1 of %2 written").arg(scritti).arg(kUltimoIndice + 1));
        SegnaNonConfermata(NonConfermata::InvioInterrotto);
    }
    m->FineOperazione(2);
}

QString FrmTable::InvioPerso()
{
    // No reply will come to send the next value; the device that went may
    // hold the first ones.
    m_inviato = -1;
    m_invioPerso = true;
    m_esitoPerdita = true;
    LbDialog->setText(QStringLiteral("KO - ") + DispositivoPerso::Motivo());
    SegnaNonConfermata(NonConfermata::InvioInterrotto);
    return QStringLiteral("The curve send stopped: %1.\nThe device may hold part of the curve: send it again "
                          "(Customer Table > Send) %2.")
        .arg(DispositivoPerso::Motivo(), DispositivoPerso::QuandoDiNuovo());
}

bool FrmTable::InviaValore(int index)
{
    auto* m = frmMain::instance();
    if (index < 0)
        return false;
    if (index > kUltimoIndice) {
        if (General::MCom != 1 && m_inviato != kUltimoIndice)
            return false;
        m_inviato = -1;
        // The reply of the end marker: the device holds the whole curve.
        LbDialog->setText(QStringLiteral("OK"));
        m->FineOperazione(2);
        Conferma();
        return false;
    }
    if (General::MCom == 1)
        return m->HARTRunRequest(225, index);
    // The chain goes on only from the reply of the value sent last: a late
    // reply of an earlier send must not skip values or end this one.
    if (index > 0 && index - 1 != m_inviato)
        return false;
    m_inviato = index;
    // Hundredths of a percent, as the device holds the curve.
    const double scaled = std::nearbyint(static_cast<double>(GetValPunto(index)) * 100.0);
    m->SendChar(HexWord(121 + index) + QLatin1Char('1') + HexWord(static_cast<int32_t>(scaled)));
    return true;
}
