// Picture type ids by extension: the numbers the catalogue stores for a
// picture's format, and the extension each one is written with.
#pragma once

#include <string>
#include <string_view>

// The picture type id of the path's extension (0 unknown, 1 BMP, 2 GIF, 3 JPEG,
// 4 PNG, 5 ICO, 6 TIFF, 7 TGA, 8 PCX, 9 WBMP, 10 WMF, 11 JP2, 12 JPC, 13 PGX,
// 14 PNM, 15 RAS). ".CUR" gives 0. Thread-safe (the background loader calls it).
int Path2CxType(std::string_view path);
// The lower-case extension without a dot for a type id; false and empty otherwise.
bool CxType2Ext(int type, std::string& extension);
