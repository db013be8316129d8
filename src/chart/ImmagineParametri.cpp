/*
 * Copies the trend window's travel limits, dead band and trip states out of a parameter image by
 * fixed position.
 */
#include "chart/ImmagineParametri.h"

namespace ImmagineParametri {

std::optional<ParametriGrafico> DaImmagine(const std::vector<int16_t>& parole)
{
    if (parole.size() <= 24)
        return std::nullopt;
    ParametriGrafico p;
    p.optionInf = parole[kOpzLimInf];
    p.optionSup = parole[kOpzLimSup];
    p.limInf = parole[kSoftLimInf];
    p.limSup = parole[kSoftLimSup];
    p.bandaMorta = parole[kBandaMorta];
    // Trip i sits at position 20 + i; slot 0 stays false.
    for (size_t i = 1; i <= 4; ++i)
        p.tripSpento[i] = parole[kTripsMode1 - 1 + i] == kTripModeOff;
    return p;
}

} // namespace ImmagineParametri
