// The folder lister over the file system (std::filesystem, no exceptions
// let out) and the roots of the folder tree: the playlists folder, the
// Desktop and Pictures folders of the desktop, "/" and the mount points of
// real disk and network file systems.
#pragma once

#include <string>
#include <vector>

#include "view/folder_tree.h"

namespace view {

class FileSystemLister : public IFolderLister {
 public:
  bool HasSubfolders(const std::string& path) override;
  bool ListSubfolders(const std::string& path, std::vector<std::string>& out) override;
};

// The mount points of /proc/self/mounts' text that are real file systems
// (a block device, or a network file system), "/" left out; each ends in '/'.
std::vector<std::string> RealMountPoints(const std::string& mounts_text);

// Adds the roots in their order; a root folder that does not exist is left out.
void AddFolderRoots(FolderTree& tree, const std::string& playlists_folder);

}  // namespace view
