#include "SimFirmware.h"
#include "SimActuator.h"

namespace SimFirmware {

int Versione(const SimActuator& sim)
{
    const int raw = static_cast<int>(sim.data(118).left(4).toUInt(nullptr, 16));
    return raw >= 1000 ? raw / 10 : raw;
}

int Da(int var)
{
    if (var >= 263 && var <= 266)
        return 410; // sensor position, best dead band, slow-down bands
    if (var == 267)
        return 420; // friction-fail mode
    if (var == 268)
        return 429; // soft cut-off factor
    if (var >= 801 && var <= 808)
        return 450; // fugitive-emission settings
    if (var == 269 || var == 270)
        return 500; // fast-exit cut-off targets
    if (var == 271 || var == 272)
        return 510; // zero-bleed configuration and time
    if (var == 273)
        return 518; // input filter
    if (var == 194)
        return kTempoSegnale;
    if (var >= 195 && var <= 197)
        return kTempiPressPosizione;
    return 0;
}

bool Ha(const SimActuator& sim, int var)
{
    const int da = Da(var);
    return da == 0 || Versione(sim) >= da;
}

} // namespace SimFirmware
