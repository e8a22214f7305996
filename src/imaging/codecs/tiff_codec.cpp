// Placeholder: the tiff codec reads and writes nothing yet.
#include "imaging/codecs/codec.h"

namespace codecs {

extern const Codec kTiffCodec;
const Codec kTiffCodec = {kTypeUnknown, "tiff", nullptr, nullptr, nullptr};

}  // namespace codecs
