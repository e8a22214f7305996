// Placeholder: the jpeg codec reads and writes nothing yet.
#include "imaging/codecs/codec.h"

namespace codecs {

extern const Codec kJpegCodec;
const Codec kJpegCodec = {kTypeUnknown, "jpeg", nullptr, nullptr, nullptr};

}  // namespace codecs
