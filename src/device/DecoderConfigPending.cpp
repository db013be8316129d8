// Placeholder bodies of what the configuration branches call and other
// concerns complete. Each group goes away when the real routine lands.
#include "device/DecoderConfigPending.h"

#if !__has_include("link/clsComDSP.h")
void frmMain::SendChar(const QString& text)
{
    RichiesteInviate << text;
}

void frmMain::SendNextVar()
{
}
#endif

#if YLVANE_PENDING_CONFIG
#include "common/Conversions.h"

void frmMain::VersioneDspMng() {}
void frmMain::VersioneHC12Mng() {}
void frmMain::VisualizzaStato() {}
void frmMain::VisualizzaStatoTripErr() {}
void frmMain::VisualizzaStatoTripHw() {}
void frmMain::VisualizzaStatoDigOut() {}
void frmMain::VisualizzaStatoEV() {}
void frmMain::AggiornaVariabiliConUM() {}
void frmMain::BloccaAttivaControlli(int16_t, int16_t) {}

QString frmMain::StringaErrore(int32_t code, bool)
{
    return QStringLiteral("E%1").arg(code, 2, 10, QLatin1Char('0'));
}

QString VersioneDaCodice(int32_t code)
{
    const QString h = HexWord(code);
    auto digit = [&](int i) { return h.mid(i, 1).toInt(nullptr, 16); };
    return QStringLiteral("%1.%2.%3.%4")
        .arg(digit(0))
        .arg(digit(1), 2, 10, QLatin1Char('0'))
        .arg(digit(2), 2, 10, QLatin1Char('0'))
        .arg(digit(3), 2, 10, QLatin1Char('0'));
}

void VerificaVersioneSistema() {}
void SetMaskTripSlow() {}
int16_t LivelloPasswordCorrente()
{
    return 0;
}
#endif
