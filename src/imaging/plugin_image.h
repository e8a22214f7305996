// Picture loading for every part of the program: whole pictures, reduced
// pictures for thumbnails (with the size in the file), the list of readable
// type names and the listing of a folder's picture files. No plug-ins are
// loaded; every picture is decoded by KitImage.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "imaging/kit_image.h"

class CPluginImage : public KitImage {
 public:
  CPluginImage() = default;

  // Decodes the file as `type` (0: any type, by content); on failure the
  // object is empty.
  bool Load(const std::string& path, int type);
  // A JPEG (type 3) whose frame size can be read decodes reduced by 1, 2, 4 or
  // 8 (larger side up to 255, 511, 1023, or more) and reports the frame size;
  // anything else loads whole and reports the decoded size. The scale stays
  // set on the object afterwards. `width` and `height` are written on success
  // (and for a JPEG whose frame size was read, also when its decode fails).
  bool LoadPreview(const std::string& path, int type, int& width, int& height);
};

// The JPEG decode scale for a picture whose larger side is `larger_side`.
int PreviewJpegScale(int larger_side);

// Appends the readable type names and the words of the other-file extension
// setting (split at blanks, upper-cased), sorted, duplicates dropped, joined
// by ",".
void BuildReadableTypesText(std::string_view other_file_extensions, std::string& text);

// Appends folder + name for every regular file directly in `folder` (which ends
// with '/') that has a picture type by extension, or whose extension occurs in
// the other-file extension setting (upper-case text, substring test). The new
// entries come in path order. False, list unchanged, when the folder cannot
// be listed.
bool ListImageFiles(std::string_view other_file_extensions, const std::string& folder,
                    std::vector<std::string>& list);
