// Placeholder: the gif codec reads and writes nothing yet.
#include "imaging/codecs/codec.h"

namespace codecs {

extern const Codec kGifCodec;
const Codec kGifCodec = {kTypeUnknown, "gif", nullptr, nullptr, nullptr};

}  // namespace codecs
