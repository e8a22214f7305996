// The record the view benchmarks fill their catalogues with: a 4:3 picture
// of scale 1 whose file exists, named by its index.
#pragma once

#include <string>

#include "catalog/db_record.h"

namespace benchrecords {

inline catalog::DbRecord Picture(int i) {
  catalog::DbRecord r;
  r.m_Kind = catalog::kKindPicture;
  r.m_Width = 400;
  r.m_Height = 300;
  r.m_Scale = 1.0f;
  r.m_FileExists = 1;
  r.m_Path = "/pics/" + std::to_string(i) + ".jpg";
  return r;
}

}  // namespace benchrecords
