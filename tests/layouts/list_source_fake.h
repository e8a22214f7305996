// A catalogue for the list layouts held in memory: records with a group key
// each, counting every record it is asked for, so a test can tell how much of
// the catalogue a pass read.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "catalog/db_record.h"
#include "layouts/list_source.h"

namespace layouts {

class FakeListSource : public ListSource {
 public:
  // `keys[i]` is record i's group key; the records are pictures 4:3.
  explicit FakeListSource(const std::vector<std::string>& keys) : keys_(keys) {
    records_.resize(keys.size());
    for (std::size_t i = 0; i < keys.size(); ++i) {
      records_[i].m_Kind = catalog::kKindPicture;
      records_[i].m_Width = 400;
      records_[i].m_Height = 300;
      records_[i].m_FileExists = 1;
      records_[i].m_Matched = 1;
      records_[i].m_Path = "/p/" + keys[i] + "/" + std::to_string(i) + ".jpg";
    }
  }
  // n records in groups of `group` records.
  static FakeListSource Groups(int n, int group) {
    std::vector<std::string> keys;
    for (int i = 0; i < n; ++i) keys.push_back("g" + std::to_string(i / group));
    return FakeListSource(keys);
  }

  int Count() const override { return static_cast<int>(records_.size()); }
  const catalog::DbRecord& Record(int i) const override {
    ++reads;
    lowest = std::min(lowest, i);
    highest = std::max(highest, i);
    return records_[static_cast<std::size_t>(i)];
  }
  std::string GroupKey(int i) const override {
    ++reads;
    return keys_[static_cast<std::size_t>(i)];
  }
  std::vector<DetailText> DetailLines(int i) const override {
    ++reads;
    return {{"path " + std::to_string(i)}, {"date"}, {"title", true}, {"keywords", true}};
  }
  bool IsSelected(int i) const override {
    return std::find(selection.begin(), selection.end(), i) != selection.end();
  }

  catalog::DbRecord& At(int i) { return records_[static_cast<std::size_t>(i)]; }
  void ResetCounts() const {
    reads = 0;
    lowest = 1 << 30;
    highest = -1;
  }

  std::vector<int> selection;
  mutable int reads = 0;
  mutable int lowest = 1 << 30;
  mutable int highest = -1;

 private:
  std::vector<std::string> keys_;
  std::vector<catalog::DbRecord> records_;
};

}  // namespace layouts
