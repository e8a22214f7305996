// Placeholder: the png codec reads and writes nothing yet.
#include "imaging/codecs/codec.h"

namespace codecs {

extern const Codec kPngCodec;
const Codec kPngCodec = {kTypeUnknown, "png", nullptr, nullptr, nullptr};

}  // namespace codecs
