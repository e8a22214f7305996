// What the window caption of one record shows, gathered from the catalogue
// and the record's file: rating, title, path, keywords, the JPEG comment,
// the local time, size and position. The text itself is ImageCaptionText's
// (status_text.h).
#pragma once

#include <optional>

#include "catalog/picture_db.h"
#include "view/status_text.h"
#include "view/view_state.h"

namespace view {

// None when the catalogue refuses the record.
std::optional<CaptionInput> CaptionInputOf(catalog::CPictureDb& db, int record,
                                           const ViewState& state);

}  // namespace view
