// The program folder: the folder of the running executable, with a trailing '/'.
// Everything Morvu keeps (settings, catalogue, playlists, backups) lives there.
#pragma once

#include <string>

namespace platform {

// The folder of /proc/self/exe with a trailing '/'; no length limit.
std::string ProgramFolder();
// Tests point the program folder elsewhere; an empty text restores the real one.
void SetProgramFolderForTest(const std::string& folder);

}  // namespace platform

// The program's own name for ProgramFolder, for code outside the namespace.
std::string GetProgramFolder();
