// What the list layouts read of the catalogue: the records in the current
// order, each record's group key, and the text lines of its detail report.
// The view implements it over the catalogue; tests over a counting fake, which
// shows that a layout pass reads only the records it lays out.
#pragma once

#include <string>
#include <vector>

namespace catalog {
class DbRecord;
}

namespace layouts {

// One line of a record's detail report.
struct DetailText {
  std::string text;
  bool grey = false;  // said of what is missing (no title, no keywords)
};

class ListSource {
 public:
  virtual ~ListSource() = default;
  virtual int Count() const = 0;
  // Only for 0 <= i < Count().
  virtual const catalog::DbRecord& Record(int i) const = 0;
  // The key that groups the record in a grouped view: its folder in the folder
  // view, its caption for the separator kind in the others.
  virtual std::string GroupKey(int i) const = 0;
  // The lines of the record's detail report, top first.
  virtual std::vector<DetailText> DetailLines(int i) const = 0;
  virtual bool IsSelected(int i) const = 0;
};

}  // namespace layouts
