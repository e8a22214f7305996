// Placeholder: the bmp codec reads and writes nothing yet.
#include "imaging/codecs/codec.h"

namespace codecs {

extern const Codec kBmpCodec;
const Codec kBmpCodec = {kTypeUnknown, "bmp", nullptr, nullptr, nullptr};

}  // namespace codecs
