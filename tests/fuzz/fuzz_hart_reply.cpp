// The HART exchange from the port library's reply to the decoder: any
// command, short and long frames, any byte count; most inputs are shaped
// into frames with a right checksum so that the decoders of every command
// run, the rest go to the parser as they are.
#include "FuzzSupport.h"

#include "link/clsPacket.h"
#include "mainwindow/frmMain.h"
#include "records/ArchivioEventi.h"

#include <cstring>

namespace {

QByteArray Risposta(FuzzSupport::Lettore& r, uint8_t command, bool longFrame)
{
    QByteArray f(2 + r.Byte() % 4, static_cast<char>(0xFF));
    const int start = static_cast<int>(f.size());
    f.append(static_cast<char>(longFrame ? 0x86 : 0x06));
    if (longFrame) {
        for (int i = 0; i < 5; ++i)
            f.append(static_cast<char>(r.Byte()));
    } else {
        f.append(static_cast<char>(0x80 | (r.Byte() & 0x40)));
    }
    f.append(static_cast<char>(command));
    const uint8_t wanted = r.Byte();
    // Mostly a count the data fill; now and then any count at all.
    const int count = (wanted & 0x80) ? wanted : wanted % 51;
    f.append(static_cast<char>(count));
    const uint8_t risposta = r.Byte();
    f.append(static_cast<char>(risposta < 200 ? 0 : risposta)); // response code
    f.append(static_cast<char>(r.Byte()));                      // device status
    const QByteArray dati = r.Resto(static_cast<size_t>(std::max(0, std::min(count, 50) - 2)));
    f.append(dati);
    uint8_t x = 0;
    for (qsizetype i = start; i < f.size(); ++i)
        x ^= static_cast<uint8_t>(f[i]);
    f.append(static_cast<char>(x));
    return f;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool avviato = (FuzzSupport::Avvia(), General::MCom = 1, true);
    (void)avviato;
    FuzzSupport::Lettore r(data, size);
    const uint8_t modo = r.Byte();
    const auto command = static_cast<int16_t>(r.Byte());
    const bool longFrame = modo & 1;
    General::TipoAppli = (modo & 2) ? 2 : 1;
    General::VersioneDSP = 400 + r.Byte() % 160;

    QByteArray reply = (modo & 4) ? r.Resto(300) : Risposta(r, static_cast<uint8_t>(command), longFrame);

    clsPacket packet;
    packet.SetPortHandle(0);
    packet.SetScambio([&reply](const unsigned char*, uint8_t, unsigned char* buffer, int32_t& length,
                               int32_t, int32_t) {
        // As the port library does: never more than its own reply buffer.
        length = static_cast<int32_t>(std::min<qsizetype>(reply.size(), 256));
        std::memcpy(buffer, reply.constData(), static_cast<size_t>(length));
        return 0;
    });
    int16_t parameter = static_cast<int16_t>(r.Byte());
    if (packet.Prepare(command, parameter)) {
        packet.Complete(command, QStringLiteral("0"), longFrame);
        packet.SendRec(command, QStringLiteral("0"), longFrame, 0);
    }
    ArchivioEventi::Reset();
    General::AggiornamentoInCorso = false;
    return 0;
}
