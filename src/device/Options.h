#pragma once

// Feature gates that hang on the DSP firmware version.
namespace Options {

// The input-filter setting exists from firmware 5.18 on.
bool FiltroIngressoDisponibile();

} // namespace Options
