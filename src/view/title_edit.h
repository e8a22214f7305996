// The title bar's logic without its window: what the title edit shows for a
// record, what an applied text means, and the titling of the selection. The
// placeholder (message 62247) stands in the edit for a picture without a
// title; it is never written as a title.
#pragma once

#include <optional>
#include <string>

#include "catalog/picture_db.h"

namespace view {

struct ViewState;

// What the edit and its button show.
struct TitleEditContent {
  std::string text;
  bool enabled = false;  // the edit and the button take input
  friend bool operator==(const TitleEditContent&, const TitleEditContent&) = default;
};

// The edit for record `record`: -1 empties and disables it; a record that
// does not read leaves it as it is (nullopt); otherwise the record's title,
// or the placeholder for an empty one, enabled.
std::optional<TitleEditContent> TitleEditFor(const catalog::CPictureDb& db, int record);

// The edit's text without the placeholder: what an applied title and an
// edit the user starts working in hold.
std::string WithoutPlaceholder(const std::string& edit_text);

// Gives every selected picture the title trimmed at both ends (in the
// single-picture view only the picture shown); the selection stays as it
// was. With nothing selected, message 62173 and false. The one titled record
// when exactly one was, else -1, through `single`.
bool SetTitleOfSelection(ViewState& state, catalog::CPictureDb& db, const std::string& text,
                         int* single = nullptr);

}  // namespace view
