// A picture as the wx image the windows draw: KitImage keeps BGR rows from the
// bottom, wxImage wants RGB rows from the top.
#pragma once

#include <wx/image.h>

#include "imaging/kit_image.h"

namespace imaging::ui {

wxImage ToWxImage(const KitImage& picture);

}  // namespace imaging::ui
