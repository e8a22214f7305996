// Paths as the catalogue keeps them: absolute and lexically normal, so that
// one file has one path however it was named ("../pics/x.jpg" from one folder,
// "./x.jpg" from another). The work is on the text alone: "." pieces and
// doubled separators are dropped and ".." takes the piece before it away, but
// no link is followed, so a path through a symbolic link stays the path the
// user gave.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// The current folder as the system reports it (absolute, no trailing '/'
// except for the root); empty when it cannot be told.
std::string CurrentFolder();

// `path` made absolute against `current_folder` (when it is relative) and
// lexically normal: no ".", no "..", no empty piece. ".." at the root stays at
// the root. The result ends with '/' when `path` ends with '/', "/." or "/.."
// (or is "." or ".."), so a folder named with its separator keeps it. An empty
// path stays empty. A relative path with no absolute current folder to go by
// is made normal but stays relative (leading ".." pieces are then kept).
std::string AbsolutePath(std::string_view path, std::string_view current_folder);
// The same against CurrentFolder().
std::string AbsolutePath(std::string_view path);

}  // namespace platform
