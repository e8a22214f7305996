// Placeholder: the JPEG 2000 codecs (JP2 boxes and bare code streams) read and write nothing yet.
#include "imaging/codecs/codec.h"

namespace codecs {

extern const Codec kJp2Codec;
const Codec kJp2Codec = {kTypeUnknown, "jp2", nullptr, nullptr, nullptr};
extern const Codec kJpcCodec;
const Codec kJpcCodec = {kTypeUnknown, "jpc", nullptr, nullptr, nullptr};

}  // namespace codecs
