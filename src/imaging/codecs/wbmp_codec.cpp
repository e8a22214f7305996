// Placeholder: the wbmp codec reads and writes nothing yet.
#include "imaging/codecs/codec.h"

namespace codecs {

extern const Codec kWbmpCodec;
const Codec kWbmpCodec = {kTypeUnknown, "wbmp", nullptr, nullptr, nullptr};

}  // namespace codecs
