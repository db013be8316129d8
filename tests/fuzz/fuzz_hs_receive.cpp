// The high-speed receive path from the port library's read to the decoder:
// raw bytes as a line might carry them, or frames with right checksums
// around random bodies so that every decoder branch and chain runs.
#include "FuzzSupport.h"

#include "device/Download.h"
#include "link/clsDNetCom.h"
#include "mainwindow/frmMain.h"
#include "platform/PortRegistry.h"
#include "platform/yvlibNet.h"
#include "records/ArchivioEventi.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

namespace {

constexpr int kPort = 77;
int g_master = -1;

// Variables whose branches keep state across replies (read-back start,
// sample stream, diagnostic counters, event log) are drawn more often than
// a uniform draw would.
constexpr int kNotevoli[] = {0,    50,   118,  153,  156,  157,  228,  2000, 2041, 2050,
                             2090, 2091, 2100, 2120, 5000, 5001, 5002, 5003, 5004, 5005};

QByteArray Trama(FuzzSupport::Lettore& r)
{
    const uint16_t w = r.Word();
    const int var = (w & 0x8000) ? kNotevoli[w % std::size(kNotevoli)] : (w % 6000);
    QByteArray body = QByteArray::number(var, 16).toUpper().rightJustified(4, '0');
    const int len = r.Byte() % 64;
    static const char kHex[] = "0123456789ABCDEF";
    for (int i = 0; i < len; ++i) {
        const uint8_t b = r.Byte();
        // Now and then a character that is not a hexadecimal digit.
        body.append((b & 0xF0) == 0xF0 ? static_cast<char>(b & 0x7F) : kHex[b & 15]);
    }
    unsigned sum = 0;
    for (char c : body)
        sum += static_cast<unsigned char>(c);
    return "$" + body + QByteArray::number(sum & 0xFF, 16).toUpper().rightJustified(2, '0') + "#";
}

void Avvia()
{
    FuzzSupport::Avvia();
    // A real line, so that the port object polls it as it polls a device.
    g_master = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (g_master < 0 || grantpt(g_master) != 0 || unlockpt(g_master) != 0)
        abort();
    PortRegistry::Register(kPort, QString::fromLocal8Bit(ptsname(g_master)));
    General::MCom = 0;
    General::PortCom = kPort;
    General::TipoAppli = 1;
    frmMain* w = frmMain::instance();
    w->CreaCodaAltaVelocita();
    w->InizializzaSeriale();
    if (!w->MSComDSP->PortOpen())
        abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool avviato = (Avvia(), true);
    (void)avviato;
    frmMain* w = frmMain::instance();
    FuzzSupport::Lettore r(data, size);

    const uint8_t modo = r.Byte();
    General::TipoAppli = (modo & 0x10) ? 2 : 1;
    General::VersioneDSP = 400 + r.Byte() % 160;
    static constexpr int kAttivita[] = {0, 1, 2, 3, 4, 7, 8, 9};
    w->IniziaOperazione(kAttivita[(modo >> 1) & 7]);
    QByteArray bytes;
    if (modo & 1) {
        bytes = r.Resto(4096);
    } else {
        for (int i = 0; i < 32 && !r.Finito(); ++i)
            bytes += Trama(r);
    }

    InjectReceivedForTest(bytes);
    w->MSComDSP->m_Timer_Timer();
    // One frame at most each pass: as many passes as frames, and one more.
    const int passi = static_cast<int>(bytes.count('#')) + 2;
    for (int i = 0; i < passi; ++i)
        w->MSComTmr_Timer();

    // Back to an idle link for the next input; what the program wrote to the
    // line is thrown away.
    char scarto[4096];
    while (read(g_master, scarto, sizeof scarto) > 0) {
    }
    w->IniziaOperazione(0);
    w->ProssimaVar = 0;
    Download::Reset();
    ArchivioEventi::Reset();
    General::AggiornamentoInCorso = false;
    General::OrigineDati = 1;
    return 0;
}
