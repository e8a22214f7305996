// The catalogue as the list layouts read it (see catalogue_list_source.h).
#include "view/catalogue_list_source.h"

#include <algorithm>

#include "catalog/picture_db.h"
#include "platform/path_parts.h"
#include "settings/view_mode.h"
#include "view/divide_captions.h"

namespace view {

// The mode is stored twice: mode_ chooses the group key, detail_.mode the form of the date line.
// SetDetailContext replaces all of detail_, so the context passed there must carry the mode again.
CatalogueListSource::CatalogueListSource(const catalog::CPictureDb& db, int mode,
                                         int divide_kind, bool english)
    : db_(db), mode_(mode), divide_kind_(divide_kind), english_(english) {
  detail_.mode = mode;
}

// Works on a sorted copy because IsSelected does a binary search, which gives wrong answers on
// unsorted data.
void CatalogueListSource::SetSelection(const std::vector<int>& selection) {
  selection_ = selection;
  std::sort(selection_.begin(), selection_.end());
}

int CatalogueListSource::Count() const { return db_.GetRecordCount(); }

// The index is not checked here; callers keep it within 0 to Count() - 1.
const catalog::DbRecord& CatalogueListSource::Record(int i) const {
  return db_.Records()[static_cast<std::size_t>(i)];
}

std::string CatalogueListSource::GroupKey(int i) const {
  const catalog::DbRecord& r = Record(i);
  // The folder view ignores divide_kind_.
  if (mode_ == settings::kModeDirectory) return GetFolderPart(r.m_Path);
  return DivideKeyText(divide_kind_, r, english_);
}

std::vector<layouts::DetailText> CatalogueListSource::DetailLines(int i) const {
  return view::DetailLines(Record(i), i, detail_);
}

bool CatalogueListSource::IsSelected(int i) const {
  return std::binary_search(selection_.begin(), selection_.end(), i);
}

}  // namespace view
