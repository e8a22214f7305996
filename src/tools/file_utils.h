// Small file utilities the tools share: setting a file's time, playlist
// shortcuts (symbolic links named "<file name>.lnk" with an absolute target),
// sending a file to the desktop trash, and saving an edited picture as JPEG with
// the source file's EXIF block. All run on the calling thread.
#pragma once

#include <cstdint>
#include <string>

class KitImage;

// Sets the modification time (the access time stays; Linux keeps no settable
// creation time). A file without its owner's write permission gets it, as the
// read-only attribute is cleared. Up to 3 tries; false when the time stayed.
bool SetFileTimeStamp(const std::string& path, std::int64_t time);

// Makes shortcut_path a symbolic link to target (made absolute). An existing
// link to the same target is fine; anything else already there is kept and the
// result is false. The description has no place in a link and is not stored.
bool CreateShortcut(const std::string& shortcut_path, const std::string& description,
                    const std::string& target);
// The target a shortcut names; the link is not followed further. A link holds
// no arguments: `arguments`, when given, is emptied.
bool ResolveShortcut(std::string& target, std::string* arguments, const std::string& shortcut_path);
// The same into a text that is empty on failure.
bool ResolveShortcutTarget(const std::string& shortcut_path, std::string& target);
// Makes folder + file name + ".lnk" point at target. A name already used for
// another file gets a number before its extension ("a_2.jpg.lnk"). Failures are
// shown ("Make Link Error3": no folder in the path; "Make Link Error").
bool MakeShortcutInFolder(const std::string& target, const std::string& folder);

// Sends the file to the desktop trash: 0 on success, else the failure's code
// (the GIO error code + 1). The file is never deleted for good here.
int DeleteFileToRecycleBin(const std::string& path);

// Writes the edited picture as JPEG at the quality to target, keeping the
// source file's EXIF (and ICC and comment) segments. Written through a
// temporary file and a rename: on failure the target is as it was. A target
// without its owner's write permission is refused.
bool SaveJpegKeepingExif(const std::string& target, const std::string& source, const KitImage& edited,
                         int quality);
