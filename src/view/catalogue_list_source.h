// The catalogue as the list layouts read it, for one view mode: the records
// in their current order, the group key of each (the folder in the folder
// view, the separator kind's caption in the others), the detail lines and
// the selection. Built for one paint or one rebuild; holds references only.
#pragma once

#include <vector>

#include "layouts/list_source.h"
#include "view/detail_lines.h"

namespace catalog {
class CPictureDb;
}

namespace view {

class CatalogueListSource : public layouts::ListSource {
 public:
  CatalogueListSource(const catalog::CPictureDb& db, int mode, int divide_kind, bool english);

  // The selected records (any order); detail lines with their context.
  void SetSelection(const std::vector<int>& selection);
  void SetDetailContext(const DetailContext& context) { detail_ = context; }

  int Count() const override;
  const catalog::DbRecord& Record(int i) const override;
  std::string GroupKey(int i) const override;
  std::vector<layouts::DetailText> DetailLines(int i) const override;
  bool IsSelected(int i) const override;

 private:
  const catalog::CPictureDb& db_;
  int mode_;
  int divide_kind_;
  bool english_;
  std::vector<int> selection_;  // sorted
  DetailContext detail_;
};

}  // namespace view
