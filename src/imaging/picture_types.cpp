// The picture type table: extensions compared without ASCII case.
#include "imaging/picture_types.h"

#include "platform/text.h"

int Path2CxType(std::string_view path) {
  struct Entry {
    const char* ext;
    int type;
  };
  // Checked in this order; ".CUR" is listed so that it is known to be no type.
  static constexpr Entry kTable[] = {
      {".JPG", 3},  {".JPEG", 3}, {".TIF", 6},  {".TIFF", 6}, {".BMP", 1},  {".GIF", 2},
      {".ICO", 5},  {".CUR", 0},  {".PCX", 8},  {".PNG", 4},  {".TGA", 7},  {".WBMP", 9},
      {".WMF", 10}, {".JP2", 11}, {".J2K", 12}, {".JPC", 12}, {".PGX", 13}, {".PNM", 14},
      {".PGM", 14}, {".PPM", 14}, {".PBM", 14}, {".RAS", 15},
  };
  const std::size_t dot = path.rfind('.');
  if (dot == std::string_view::npos) return 0;
  const std::string_view ext = path.substr(dot);
  for (const Entry& e : kTable) {
    if (platform::AsciiEqualNoCase(ext, e.ext)) return e.type;
  }
  return 0;
}

bool CxType2Ext(int type, std::string& extension) {
  static constexpr const char* kExt[] = {"",    "bmp", "gif", "jpg", "png", "ico",
                                         "tif", "tga", "pcx", "wbmp", "wmf", "jp2",
                                         "jpc", "pgx", "pnm", "ras"};
  if (type < 1 || type > 15) {
    extension.clear();
    return false;
  }
  extension = kExt[type];
  return true;
}
