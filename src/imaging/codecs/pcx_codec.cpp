// Placeholder: the pcx codec reads and writes nothing yet.
#include "imaging/codecs/codec.h"

namespace codecs {

extern const Codec kPcxCodec;
const Codec kPcxCodec = {kTypeUnknown, "pcx", nullptr, nullptr, nullptr};

}  // namespace codecs
