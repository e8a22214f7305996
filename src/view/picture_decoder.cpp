// Picture files decoded for the single-picture view.
#include "view/picture_decoder.h"

#include <cerrno>
#include <new>
#include <optional>
#include <vector>

#include "imaging/codecs/picture_file.h"
#include "imaging/jpeg_size.h"
#include "imaging/picture_types.h"

namespace view {

DecodedPicture FilePictureDecoder::Decode(const std::string& path, ShownSize shown, int edge) {
  DecodedPicture out;
  try {
    const int type = Path2CxType(path);
    // Cleared first because errno keeps its value across calls that succeed, and an old ENOENT
    // would pass for this read's reason. After an empty result, ENOENT or ENOTDIR means the path
    // is gone and any other value counts as not decodable.
    errno = 0;
    std::optional<std::vector<std::uint8_t>> bytes = codecs::ReadPictureFile(path, type);
    if (!bytes) {
      out.failure = errno == ENOENT || errno == ENOTDIR ? LoadFailure::kMissingFile
                                                        : LoadFailure::kNotDecodable;
      return out;
    }
    auto image = std::make_shared<CPluginImage>();
    int w = 0, h = 0;
    // A JPEG whose size cannot be read here skips the size rule, as other types do, and goes to
    // Decode with no scale set.
    if (type == codecs::kTypeJpeg && ReadJpegSizeFromBytes(bytes->data(), bytes->size(), w, h)) {
      if (w <= 0 || h <= 0) {
        out.failure = LoadFailure::kNotDecodable;
        return out;
      }
      const DecodeSize size = ChooseJpegDecode(w, h, shown, edge);
      if (!size.allowed) {
        out.failure = LoadFailure::kTooLarge;
        out.width = w;
        out.height = h;
        return out;
      }
      image->SetJpegScale(size.jpeg_scale);
    }
    if (!image->Decode(*bytes, type)) {
      out.failure = LoadFailure::kNotDecodable;
      return out;
    }
    out.image = std::move(image);
  } catch (const std::bad_alloc&) {
    // Drops whatever the attempt had already filled in, so running out of memory reaches the
    // caller as a plain kNotDecodable and not as an exception.
    out = DecodedPicture{};
    out.failure = LoadFailure::kNotDecodable;
  }
  return out;
}

}  // namespace view
