// Placeholder: the ras codec reads and writes nothing yet.
#include "imaging/codecs/codec.h"

namespace codecs {

extern const Codec kRasCodec;
const Codec kRasCodec = {kTypeUnknown, "ras", nullptr, nullptr, nullptr};

}  // namespace codecs
