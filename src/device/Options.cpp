/*
 * Version 5.18 is held as 518, so 517 still fails.
 */
#include "device/Options.h"
#include "common/General.h"

namespace Options {

bool FiltroIngressoDisponibile()
{
    return General::VersioneDSP > 517;
}

} // namespace Options
