// The catalogue's start in the program folder: its files made, then connected.
// One cause gives one message: a folder that cannot be written is named by the
// catalogue itself, and the start adds no "cannot create" or "cannot connect"
// after it; any other failure gets the start's own message.
#pragma once

#include <string>

namespace catalog {
class CPictureDb;
}

namespace view {

// Sets the folder, makes the missing files and connects; false when either
// step failed (after its message). Connect is tried even when making failed.
bool StartCatalogue(catalog::CPictureDb& db, const std::string& folder);

}  // namespace view
