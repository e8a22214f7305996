// Placeholder: the pnm codec reads and writes nothing yet.
#include "imaging/codecs/codec.h"

namespace codecs {

extern const Codec kPnmCodec;
const Codec kPnmCodec = {kTypeUnknown, "pnm", nullptr, nullptr, nullptr};

}  // namespace codecs
