// Placeholder: the wmf codec reads and writes nothing yet.
#include "imaging/codecs/codec.h"

namespace codecs {

extern const Codec kWmfCodec;
const Codec kWmfCodec = {kTypeUnknown, "wmf", nullptr, nullptr, nullptr};

}  // namespace codecs
