// The names of resource ids (resources/names.txt): each line gives one id of
// the program's tables a name, under a section per kind ([cmd], [msg], [str],
// [dialog], [menu], [accel], [toolbar]). The resource generator checks every
// name against the program's own tables and writes them out as res/ids.h, one
// constant k<Name> per line in namespace res::<section>. The numbers stay the
// resources' own; only the code's way of naming them comes from here.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "res/res_source.h"

namespace res::ressrc {

struct IdName {
  std::string section;  // "cmd", "msg", ...
  std::string name;     // an identifier starting with an upper-case letter
  int id = 0;
  bool without_texts = false;  // a dialog that has no texts of its own
  int line = 0;
};

// Adds the names of one file. Errors are appended as "name:line: message";
// false when there was any (an unknown section, a bad line, a name or an id
// given twice in one section).
bool ParseIdNames(std::string_view text, const std::string& file, std::vector<IdName>& out,
                  std::vector<std::string>& errors);

// Checks each name against the tables: a command must occur in a menu, an
// accelerator table, a tool bar or the strings (its prompt); a message or a
// string among the strings; a dialog among the dialog texts unless marked
// without texts; a menu, accelerator table or tool bar under its own id.
bool CheckIdNames(const std::vector<IdName>& names, const Source& src,
                  std::vector<std::string>& errors);

// The text of res/ids.h.
std::string IdNamesHeader(const std::vector<IdName>& names);

}  // namespace res::ressrc
