// A fake catalogue for the placement edits: records in a vector, every write
// counted, and pictures built by one call.
#pragma once

#include <vector>

#include "catalog/db_record.h"
#include "layouts/placement_records.h"

namespace layouts {

class FakeRecords : public IPlacementRecords {
 public:
  std::vector<catalog::DbRecord> records;
  std::vector<int> written;  // indices in write order

  int Count() const override { return static_cast<int>(records.size()); }
  bool Get(int index, catalog::DbRecord& out) const override {
    if (index < 0 || index >= Count()) return false;
    out = records[index];
    return true;
  }
  void Set(int index, const catalog::DbRecord& record) override {
    records.at(index) = record;
    written.push_back(index);
  }

  // A 4:3 picture at day `day` plus `seconds`, placed at (offset_x, offset_y).
  int Add(double day, float offset_x = 0, float offset_y = 0, bool locked = false,
          std::uint8_t kind = catalog::kKindPicture, int seconds = 0) {
    catalog::DbRecord r;
    r.m_Kind = kind;
    r.m_Time = static_cast<std::int32_t>(day * 86400) + seconds;
    r.m_OffsetX = offset_x;
    r.m_OffsetY = offset_y;
    r.m_Scale = 1.0f;
    r.m_Width = 400;
    r.m_Height = 300;
    if (locked) r.m_Flags |= catalog::kFlagLocked;
    records.push_back(r);
    return Count() - 1;
  }
};

inline constexpr double kT = 1.0 / 6.0;  // the thumbnail size in days

}  // namespace layouts
