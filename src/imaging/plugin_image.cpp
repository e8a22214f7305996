// Picture loading: whole pictures, reduced JPEG decodes for thumbnails, the
// readable type names and a folder's picture files. The file is read once,
// only as far as its format can use; a JPEG's frame size comes from its header
// before the scaled decode.
#include "imaging/plugin_image.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <memory>
#include <optional>

#include "imaging/codecs/picture_file.h"
#include "imaging/jpeg_size.h"
#include "imaging/picture_types.h"
#include "platform/path_order.h"
#include "platform/text.h"

// Loads pictures and works out which files count as pictures. Load passes straight to the base
// class, while LoadPreview reads the bytes itself, so that one buffer serves both the JPEG header
// and the decode, with the scale set in between. BuildReadableTypesText and ListImageFiles share
// no state and take the other-file extension setting on each call: the first splits it into words,
// the second searches it as one text. Both append to the caller's output without clearing it.
bool CPluginImage::Load(const std::string& path, int type) { return KitImage::Load(path, type); }

// Up to 1023 the reduced side stays at about 256 or less: 1000 is divided by 4 to give 250. Beyond
// that 8 is the last step, so 4000 still gives about 500.
int PreviewJpegScale(int larger_side) {
  if (larger_side <= 255) return 1;
  if (larger_side <= 511) return 2;
  if (larger_side <= 1023) return 4;
  return 8;
}

bool CPluginImage::LoadPreview(const std::string& path, int type, int& width, int& height) {
  try {
    ResetPicture();
    std::optional<std::vector<std::uint8_t>> bytes = codecs::ReadPictureFile(path, type);
    if (!bytes) return false;
    int frame_w = 0, frame_h = 0;
    if (type == codecs::kTypeJpeg &&
        ReadJpegSizeFromBytes(bytes->data(), bytes->size(), frame_w, frame_h) && frame_w > 0 &&
        frame_h > 0) {
      // Taken from the header because GetWidth() after a reduced decode would not give the size in
      // the file.
      width = frame_w;
      height = frame_h;
      // Must come before Decode, which works with the scale set here.
      SetJpegScale(PreviewJpegScale(std::max(frame_w, frame_h)));
      return Decode(*bytes, codecs::kTypeJpeg);
    }
    if (!Decode(*bytes, type)) return false;
    width = GetWidth();
    height = GetHeight();
    return true;
  } catch (...) {
    // Whatever was thrown, running out of memory included, ends as false with a reset object.
    ResetPicture();
    return false;
  }
}

namespace {

// The words of the other-file extension setting, upper-cased.
std::vector<std::string> SettingWords(std::string_view setting) {
  std::vector<std::string> words;
  std::size_t i = 0;
  while (i < setting.size()) {
    while (i < setting.size() && (setting[i] == ' ' || setting[i] == '\t')) ++i;
    std::size_t j = i;
    while (j < setting.size() && setting[j] != ' ' && setting[j] != '\t') ++j;
    if (j > i) words.push_back(platform::AsciiUpperCopy(setting.substr(i, j - i)));
    i = j;
  }
  return words;
}

// unique_ptr does not call its deleter for a null pointer, so a failed opendir never reaches
// closedir.
struct DirCloser {
  void operator()(DIR* d) const { closedir(d); }
};

}  // namespace

void BuildReadableTypesText(std::string_view other_file_extensions, std::string& text) {
  static constexpr const char* kFixed[] = {"JPG", "BMP", "GIF", "ICO", "CUR", "PNG",
                                           "TGA", "TIF", "PCX", "JBG", "JPC", "JP2",
                                           "PGX", "PNM", "RAS", "WBMP", "WMP"};
  std::vector<std::string> names(std::begin(kFixed), std::end(kFixed));
  for (std::string& w : SettingWords(other_file_extensions)) names.push_back(std::move(w));
  std::sort(names.begin(), names.end());
  // unique drops only equal neighbours, so the sort has to come first. A setting word "jpg"
  // arrives upper-cased and merges with the fixed "JPG".
  names.erase(std::unique(names.begin(), names.end()), names.end());
  for (std::size_t i = 0; i < names.size(); ++i) {
    // Commas go only between the new names; none is put after text the caller already had.
    if (i > 0) text += ',';
    text += names[i];
  }
}

bool ListImageFiles(std::string_view other_file_extensions, const std::string& folder,
                    std::vector<std::string>& list) {
  std::unique_ptr<DIR, DirCloser> dir(opendir(folder.empty() ? "." : folder.c_str()));
  if (!dir) return false;
  const std::string setting = platform::AsciiUpperCopy(other_file_extensions);
  const bool has_setting = !platform::TrimBlanks(setting).empty();
  std::vector<std::string> found;
  while (const dirent* e = readdir(dir.get())) {
    const std::string name = e->d_name;
    if (name == "." || name == "..") continue;
    const std::string path = folder + name;
    struct stat st {};
    // stat follows symbolic links, so a link to a regular file is listed and a broken one is
    // skipped.
    if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    bool wanted = Path2CxType(name) != 0;
    if (!wanted && has_setting) {
      const std::size_t dot = name.rfind('.');
      // An empty extension ("name.") would occur in any setting: not a match.
      if (dot != std::string::npos && dot != 0 && dot + 1 < name.size()) {
        const std::string ext = platform::AsciiUpperCopy(std::string_view(name).substr(dot + 1));
        // The setting "PSDX" also accepts "a.psd", because "PSD" occurs in it.
        wanted = setting.find(ext) != std::string::npos;
      }
    }
    if (wanted) found.push_back(path);
  }
  std::sort(found.begin(), found.end(),
            [](const std::string& a, const std::string& b) { return platform::ComparePaths(a, b) < 0; });
  // Found paths are gathered and sorted apart, so entries already in the list keep their places.
  list.insert(list.end(), found.begin(), found.end());
  return true;
}
