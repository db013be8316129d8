#pragma once
#include <QString>
#include <cstdint>
#include <functional>
#include "platform/yvlibNet.h"

class QComboBox;

// Port routines of the HART link and the list of serial ports, over the
// port library.
namespace SerialWrapper {

// Opens port `port` for HART when the HART link is in use (MCom 1): the
// library's result, 0 = open; otherwise -1 without touching the library.
int32_t ApriPortaHart(int32_t port);
// Closes the open port; returns 0.
int32_t ChiudiPorta();
// `avviso` runs from the event loop when the open HART port's line goes
// while no exchange uses it; the port is closed by then.
void AvvisaLineaCaduta(std::function<void()> avviso);
// One HART exchange (the USB modem for ModCom 1, the RS232 modem otherwise);
// the library's result. Fewer than 3 reply bytes mark the link as lost.
// `risponde` tells a frame that answers this request from a late reply of an
// earlier one, which is passed over.
int32_t SendReceiveHart(const unsigned char* request, uint8_t requestLength, unsigned char* reply,
                        int32_t& replyLength, int32_t wait, int16_t timingMode,
                        const RispostaDellaRichiesta& risponde = {});
// Fills the combo box with "COMn" entries (item data n) and "NOPORT" (-1),
// unless it already holds as many entries; selects the preferred port.
// `tenuta`, when positive, is listed whether the machine lists it or not
// (a port whose device has gone and may come back).
void CaricaListaPorte(QComboBox* box, int16_t preferred, int16_t tenuta = 0);

// Which port could not be opened: its number, its device path and, when the
// device refuses this user, the group the user must belong to.
QString PortaNonAperta(int porta);

// Set while the HART port chosen could not be opened and no other has been
// picked: the failure has been reported once and the device is asked
// nothing. General::Reset clears it.
inline bool PortaHartFallita = false;

// Set once a HART request that got no usable reply has been shown; cleared
// by the next reply of the device. Until then the failures of a refresh that
// repeats on its own timer are only logged: it would otherwise bring the
// same box back every few seconds, and the link lamp already shows the
// loss. A request the user started still shows its own failure. General::
// Reset clears it.
inline bool PerditaDispositivoSegnalata = false;

// Above 0 while a refresh that repeats on its own timer runs its requests
// (the main window's live refresh, the pressure-calibration window's
// reading); a RefreshPeriodico object marks one for its lifetime.
inline int RefreshPeriodicoInCorso = 0;

class RefreshPeriodico {
public:
    RefreshPeriodico() { ++RefreshPeriodicoInCorso; }
    ~RefreshPeriodico() { --RefreshPeriodicoInCorso; }
    RefreshPeriodico(const RefreshPeriodico&) = delete;
    RefreshPeriodico& operator=(const RefreshPeriodico&) = delete;
};

} // namespace SerialWrapper
