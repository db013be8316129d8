#include "device/DecoderBranches.h"

namespace Decoder {

bool Config51to153(const HSReply&, int32_t&, bool&)
{
    return false;
}

bool Config156to273(const HSReply&, int32_t&, bool&)
{
    return false;
}

bool Device298to634(const HSReply&, int32_t&, bool&)
{
    return false;
}

} // namespace Decoder
