// The folder tree of the left pane as a flat list of nodes in display order:
// each node directly after its parent and its parent's earlier descendants,
// so a node's descendants are the run of nodes after it. Folders are listed
// one level at a time through a folder lister (the file system in the
// program, a fake in tests); a folder that is gone or cannot be read does not
// expand and shows as empty. Paths end in '/'.
#pragma once

#include <string>
#include <vector>

namespace view {

class IFolderLister {
 public:
  virtual ~IFolderLister() = default;
  // True at the first listed subfolder.
  virtual bool HasSubfolders(const std::string& path) = 0;
  // The subfolders' full paths, each ending in '/', in any order; false when
  // the folder cannot be listed.
  virtual bool ListSubfolders(const std::string& path, std::vector<std::string>& out) = 0;
};

// Names never shown as subfolders (the system folders of other systems' disks).
bool IsHiddenFolderName(const std::string& name);

enum class RootKind { kDrive = 0, kDesktop = 1, kDocuments = 2, kPictures = 3, kPlaylists = 4 };

struct FolderTreeNode {
  std::string m_Path;  // ends in '/'
  RootKind m_RootKind = RootKind::kDrive;
  int m_Parent = -1;  // -1 for a root
  bool m_HasSubfolders = false;
  bool m_Unreadable = false;  // the last listing failed: gone or not readable
  bool m_Marked = false;      // on the path from the root to the marked node
  std::vector<int> m_Children;  // display order; empty means collapsed
};

class FolderTree {
 public:
  explicit FolderTree(IFolderLister& lister) : m_Lister(lister) {}

  void AddRoot(const std::string& path, RootKind kind);
  // Expands node i by one level, siblings in path order; false for a bad
  // index, a node already expanded, or a folder that lists nothing.
  bool Expand(int i);
  bool Collapse(int i);
  void CollapseFolderRoots();  // every root but the playlists
  bool MarkPathToRoot(int i);
  // Expands every folder down the path and marks it; its index or -1.
  int OpenPath(const std::string& path);

  int Count() const { return static_cast<int>(m_Nodes.size()); }
  bool GetNode(int i, FolderTreeNode& out) const;
  const FolderTreeNode* Node(int i) const;
  const std::string& RootPath(RootKind kind) const;
  // The root node above i (i itself for a root); -1 for a bad index.
  int RootOf(int i) const;
  int FindPath(const std::string& path) const;

 private:
  bool IsValid(int i) const { return i >= 0 && i < Count(); }
  // The end of node i's run of descendants (one past the last).
  int SubtreeEnd(int i) const;

  IFolderLister& m_Lister;
  std::vector<FolderTreeNode> m_Nodes;
  std::string m_RootPaths[5];
};

}  // namespace view
