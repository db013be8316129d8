#include "device/DecoderBranches.h"

namespace Decoder {

bool Live700to850(const HSReply&, int32_t&, bool&)
{
    return false;
}

} // namespace Decoder
