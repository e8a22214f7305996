// The file system's folders and the folder tree's roots.
#include "view/folder_lister.h"

#include <glib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <system_error>

namespace view {

namespace {

namespace fs = std::filesystem;

// An empty path becomes "/". The tree compares paths as plain strings, so each one needs the same
// ending.
std::string WithSlash(std::string path) {
  if (path.empty() || path.back() != '/') path += '/';
  return path;
}

// Calls f(name) for each listed subfolder until it returns false; false when
// the folder cannot be listed.
template <typename F>
bool EachSubfolder(const std::string& path, F f) {
  std::error_code ec;
  fs::directory_iterator it(path, fs::directory_options::skip_permission_denied, ec);
  if (ec) return false;
  for (const fs::directory_iterator end; it != end; it.increment(ec)) {
    if (ec) break;
    // A separate error code keeps an entry whose type cannot be read from ending the walk; that
    // entry is just skipped. The test follows symbolic links, so a link to a folder counts as a
    // folder.
    std::error_code type_ec;
    if (!it->is_directory(type_ec)) continue;
    const std::string name = it->path().filename().string();
    if (IsHiddenFolderName(name)) continue;
    if (!f(name)) break;
  }
  return true;
}

// Undoes the octal escapes of /proc/self/mounts ("\040" for a blank).
std::string Unescape(const std::string& s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    // A backslash without three octal digits after it is copied as it stands. For "a\040b" the
    // digits "040" give 32, a blank, and i moves past them, so the result is "a b".
    if (s[i] == '\\' && i + 3 < s.size()) {
      const std::string digits = s.substr(i + 1, 3);
      if (digits.size() == 3 && digits.find_first_not_of("01234567") == std::string::npos) {
        out += static_cast<char>(std::stoi(digits, nullptr, 8));
        i += 3;
        continue;
      }
    }
    out += s[i];
  }
  return out;
}

// These types are needed because a network mount's device is a name such as "host:/share", which
// fails the "/dev/" test in RealMountPoints.
bool IsNetworkType(const std::string& type) {
  static const std::set<std::string> kTypes = {"nfs", "nfs4", "cifs", "smb3", "smbfs",
                                                "sshfs", "fuse.sshfs", "9p", "afs"};
  return kTypes.count(type) > 0;
}

// The error code overload makes a missing or unreachable path count as no folder instead of
// throwing.
bool IsFolder(const std::string& path) {
  std::error_code ec;
  return !path.empty() && fs::is_directory(path, ec);
}

}  // namespace

// Returning false from the callback stops the walk at the first subfolder, so the rest of a large
// folder is not read. A folder that cannot be opened gives false as well.
bool FileSystemLister::HasSubfolders(const std::string& path) {
  bool any = false;
  EachSubfolder(path, [&](const std::string&) {
    any = true;
    return false;
  });
  return any;
}

// The order is whatever the file system delivers; FolderTree::Expand sorts the result.
bool FileSystemLister::ListSubfolders(const std::string& path, std::vector<std::string>& out) {
  out.clear();
  const std::string base = WithSlash(path);
  return EachSubfolder(path, [&](const std::string& name) {
    out.push_back(base + name + "/");
    return true;
  });
}

std::vector<std::string> RealMountPoints(const std::string& mounts_text) {
  std::vector<std::string> out;
  std::istringstream in(mounts_text);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string device, point, type;
    // A line with fewer than three fields is skipped. Splitting at blanks works because blanks
    // inside a path are still escaped here, so Unescape must come after it.
    if (!(fields >> device >> point >> type)) continue;
    const bool disk = device.rfind("/dev/", 0) == 0 && device.rfind("/dev/loop", 0) != 0;
    if (!disk && !IsNetworkType(type)) continue;
    point = WithSlash(Unescape(point));
    // The slash added above lets one prefix test cover a folder and all below it: "/boot/" and
    // "/boot/efi/" are dropped, while "/bootleg/" stays.
    if (point == "/" || point.rfind("/boot/", 0) == 0 || point.rfind("/snap/", 0) == 0) continue;
    // Several file systems can be mounted on one point, which would otherwise become a root twice.
    if (std::find(out.begin(), out.end(), point) == out.end()) out.push_back(point);
  }
  return out;
}

void AddFolderRoots(FolderTree& tree, const std::string& playlists_folder) {
  if (!playlists_folder.empty()) tree.AddRoot(WithSlash(playlists_folder), RootKind::kPlaylists);
  if (const char* desktop = g_get_user_special_dir(G_USER_DIRECTORY_DESKTOP); desktop && IsFolder(desktop))
    tree.AddRoot(WithSlash(desktop), RootKind::kDesktop);
  if (const char* pictures = g_get_user_special_dir(G_USER_DIRECTORY_PICTURES); pictures && IsFolder(pictures))
    tree.AddRoot(WithSlash(pictures), RootKind::kPictures);
  tree.AddRoot("/", RootKind::kDrive);
  // If the file cannot be opened the text stays empty, and "/" is the only drive root.
  std::ifstream mounts("/proc/self/mounts");
  std::stringstream text;
  text << mounts.rdbuf();
  for (const std::string& point : RealMountPoints(text.str()))
    if (IsFolder(point)) tree.AddRoot(point, RootKind::kDrive);
}

}  // namespace view
