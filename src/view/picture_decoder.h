// The decode behind the single-picture view: a picture file read once and
// decoded at the size the view needs (picture_size_rule.h), or the reason it
// could not be. Behind an interface so that the loader's tests decode fakes.
// The file decoder holds no state: any thread may call it.
#pragma once

#include <memory>
#include <string>

#include "imaging/plugin_image.h"
#include "view/picture_size_rule.h"

namespace view {

enum class LoadFailure {
  kNone,
  kMissingFile,   // the file is not there (any more)
  kNotDecodable,  // unreadable, damaged or of no readable type
  kTooLarge,      // larger than the loader may decode
};

struct DecodedPicture {
  std::shared_ptr<const CPluginImage> image;  // set when failure is kNone
  LoadFailure failure = LoadFailure::kNone;
  int width = 0;  // the size in the file, when it was read (for kTooLarge)
  int height = 0;
};

class PictureDecoder {
 public:
  virtual ~PictureDecoder() = default;
  virtual DecodedPicture Decode(const std::string& path, ShownSize shown, int edge) = 0;
};

// Files as they are: the type by extension, a JPEG decoded reduced as the
// size rule allows, anything else whole.
class FilePictureDecoder : public PictureDecoder {
 public:
  DecodedPicture Decode(const std::string& path, ShownSize shown, int edge) override;
};

}  // namespace view
