// Placeholder: the pgx codec reads and writes nothing yet.
#include "imaging/codecs/codec.h"

namespace codecs {

extern const Codec kPgxCodec;
const Codec kPgxCodec = {kTypeUnknown, "pgx", nullptr, nullptr, nullptr};

}  // namespace codecs
