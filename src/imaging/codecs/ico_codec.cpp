// Placeholder: the ico codec reads and writes nothing yet.
#include "imaging/codecs/codec.h"

namespace codecs {

extern const Codec kIcoCodec;
const Codec kIcoCodec = {kTypeUnknown, "ico", nullptr, nullptr, nullptr};

}  // namespace codecs
