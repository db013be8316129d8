// Decoding of the HART replies of the device's records: the event-log block
// (148, three events newest first), the alarm counters (214), the time in
// each position band (215), the temperature and delta-pressure statistics
// (216, 217), the totals (218) and the motor steps (219).
#include "link/clsPacket.h"
#include "advanced/FrmAdvanced.h"
#include "common/Conversions.h"
#include "common/ValoriVivi.h"
#include "device/DisplayFormat.h"
#include "records/ArchivioEventi.h"
#include "records/FrmDiagno.h"

using DisplayFormat::Plain;
using ValoriVivi::Vivo;

// RispostaCompleta takes the larger of this and the command's other minimum, so 0 leaves that one
// as it is. For 148 the sum is 7 leading bytes and three events of 10, hence 37.
int clsPacket::LunghezzaDiagno(int cmd)
{
    switch (cmd) {
    case 148: return 37;
    case 214: return 11;
    case 215: return 7;
    case 216: return 15;
    case 217: return 20;
    case 218:
    case 219: return 10;
    default: return 0;
    }
}

// High byte first: 01 02 gives 258. The caller answers for both bytes being inside the reply.
uint32_t clsPacket::LeggiU16(int k) const
{
    return (uint32_t(m_replyData[static_cast<size_t>(k)]) << 8) | m_replyData[static_cast<size_t>(k + 1)];
}

uint32_t clsPacket::LeggiU32(int k) const
{
    return (LeggiU16(k) << 16) | LeggiU16(k + 2);
}

// True stops DecodeReply from trying the other decoders, so it is returned for these commands even
// when an index or selector matches nothing.
bool clsPacket::DecodificaDiagno(int cmd)
{
    using namespace ArchivioEventi;
    FrmDiagno* diagno = FrmDiagno::instance();
    const auto& d = m_replyData;
    switch (cmd) {
    case 148: {
        const int32_t base = static_cast<int32_t>(LeggiU16(2));
        IndiceEventoDispositivo = static_cast<int32_t>(LeggiU16(5));
        for (int i = 0; i < 3; ++i) {
            // Events start at bytes 7, 17 and 27. In each, the code takes two bytes, the time four
            // and the two parameters two each.
            const int e = 7 + 10 * i;
            // Walks backwards from the slot before base and wraps round below zero: a base of 1
            // gives slots 0, kNumSlot - 1 and kNumSlot - 2.
            int32_t slot = base - 1 - i;
            if (slot < 0)
                slot += kNumSlot;
            IndiceEventoCorrente = slot;
            if (!SlotValido(slot))
                continue;
            EventoLog& ev = EventLog[static_cast<size_t>(slot)];
            // The old code and time have to be saved before the slot is overwritten, because the
            // comparison below uses them to recognise an event already held.
            CodiceEventoPrec = ev.Codice;
            DataEventoPrec = ev.DataOra;
            const int32_t code = static_cast<int32_t>(LeggiU16(e));
            ev.Codice = code;
            EventoConParametri = ConParametri(code);
            ev.DataOra = LeggiU32(e + 2);
            if (EventoConParametri) {
                // Bits 13 and 14 mark values the device keeps unsigned.
                const bool senzaSegno = (code & 0x6000) != 0;
                const uint32_t p1 = LeggiU16(e + 6);
                const uint32_t p2 = LeggiU16(e + 8);
                // The cast to int16_t brings back the sign: FFFE is 65534 when unsigned and -2
                // otherwise.
                ev.Par1 = senzaSegno ? static_cast<int32_t>(p1) : static_cast<int16_t>(p1);
                ev.Par2 = senzaSegno ? static_cast<int32_t>(p2) : static_cast<int16_t>(p2);
            }
            SlotLetto[static_cast<size_t>(slot)] = true;
            if (SlotVuoto(slot)) {
                // Counts empty slots in a row; any filled slot sets the count back to zero.
                ++NumEventiVuoti;
            } else {
                // Slots 0, 499 and 500 are read twice by every download.
                if (slot >= 1 && slot <= 498 && ev.Codice == CodiceEventoPrec && ev.DataOra == DataEventoPrec) {
                    // The same code and time as before mean that the log has reached events read
                    // earlier. The flags only report it: this event is still added and the loop
                    // goes on.
                    FineEventLog = true;
                    EventoNoto = true;
                }
                AggiungiEvento(slot, EventoConParametri, true);
                NumEventiVuoti = 0;
            }
        }
        return true;
    }
    case 214: {
        const int k = d[2];
        if (k >= 1 && k <= 42) {
            // The counters are the device's: they go with it.
            Vivo(diagno->txtAllCnt[static_cast<size_t>(k)]);
            Vivo(diagno->txtAllDt[static_cast<size_t>(k)]);
            // MostraContatore receives the two boxes' values as the 32-bit words at bytes 3 and 7.
            diagno->MostraContatore(k, LeggiU32(3), LeggiU32(7));
        }
        return true;
    }
    case 215:
        // A band without a box gives a null pointer, and the reply is then accepted without
        // showing anything.
        if (QLineEdit* box = diagno->BoxBanda(d[2]))
            Vivo(box)->setText(FormatDurata(LeggiU32(3)));
        return true;
    case 216: {
        // Turns the device's unit code into the index FormatDiagUM takes: 32 gives 0, 33 gives 1,
        // anything else -1.
        const int unit = d[2] == 32 ? 0 : d[2] == 33 ? 1 : -1;
        const float min = LeggiFloat(3);
        const float max = LeggiFloat(7);
        const float avg = LeggiFloat(11);
        // The device's markers of a value it does not have yet.
        Vivo(diagno->TempMin)->setText(min == 999999.0f ? QString() : diagno->FormatDiagUM(0, unit, min, false));
        // Comparing floats for equality works here because whole numbers of this size are held
        // exactly in single precision.
        Vivo(diagno->TempMax)->setText(max == -999999.0f ? QString() : diagno->FormatDiagUM(0, unit, max, false));
        Vivo(diagno->TempMed)->setText(avg == 29999.0f ? QString() : diagno->FormatDiagUM(0, unit, avg, false));
        return true;
    }
    case 217: {
        // The unit is in byte 3 here, not byte 2, which chooses between the maxima (1) and the
        // minima (2).
        const int unit = d[3] == 7 ? 0 : d[3] == 6 ? 1 : -1;
        QLineEdit* const up[4] = {diagno->dPMax1, diagno->dPMax2, diagno->dPMax3, diagno->dPMax4};
        QLineEdit* const down[4] = {diagno->dPMin1, diagno->dPMin2, diagno->dPMin3, diagno->dPMin4};
        if (d[2] != 1 && d[2] != 2)
            return true;
        for (int n = 0; n < 4; ++n)
            Vivo((d[2] == 1 ? up : down)[n])->setText(diagno->FormatDiagUM(1, unit, LeggiFloat(4 + 4 * n), false));
        return true;
    }
    case 218:
        // The total comes in tenths: 1234 shows as 123.4. Dividing by 10.0 and not by 10 keeps the
        // decimal.
        Vivo(diagno->TTotaldm)->setText(Plain(LeggiU32(2) / 10.0));
        Vivo(diagno->TinService)->setText(FormatDurata(LeggiU32(6)));
        return true;
    case 219:
        // The motor's step counts are the device's readings: they go with it.
        Vivo(FrmAdvanced::instance()->TKStepsM)->setText(Plain(LeggiU32(2)));
        Vivo(FrmAdvanced::instance()->TKSteps)->setText(Plain(LeggiU32(6)));
        return true;
    default:
        return false;
    }
}
