// Placeholder: the tga codec reads and writes nothing yet.
#include "imaging/codecs/codec.h"

namespace codecs {

extern const Codec kTgaCodec;
const Codec kTgaCodec = {kTypeUnknown, "tga", nullptr, nullptr, nullptr};

}  // namespace codecs
