// The folder tree's nodes: adding roots, expanding and collapsing with the
// index shifts they need, marking and opening a path.
#include "view/folder_tree.h"

#include <algorithm>

#include "platform/path_order.h"

namespace view {

bool IsHiddenFolderName(const std::string& name) {
  return name.empty() || name == "." || name == ".." || name == "RECYCLER" ||
         name == "System Volume Information";
}

void FolderTree::AddRoot(const std::string& path, RootKind kind) {
  FolderTreeNode node;
  node.m_Path = path;
  node.m_RootKind = kind;
  node.m_HasSubfolders = m_Lister.HasSubfolders(path);
  for (FolderTreeNode& n : m_Nodes) n.m_Marked = false;
  m_Nodes.push_back(std::move(node));
  if (kind != RootKind::kDrive) m_RootPaths[static_cast<int>(kind)] = path;
}

bool FolderTree::Expand(int i) {
  if (!IsValid(i) || !m_Nodes[i].m_Children.empty()) return false;
  std::vector<std::string> found;
  const bool listed = m_Lister.ListSubfolders(m_Nodes[i].m_Path, found);
  m_Nodes[i].m_Unreadable = !listed;
  if (!listed || found.empty()) {
    m_Nodes[i].m_HasSubfolders = false;  // shown as empty from now on
    return false;
  }
  std::sort(found.begin(), found.end(), platform::PathLess());
  found.erase(std::unique(found.begin(), found.end()), found.end());
  const int n = static_cast<int>(found.size());

  // Indices after i move down by n; i and those before it stay.
  for (FolderTreeNode& node : m_Nodes) {
    if (node.m_Parent > i) node.m_Parent += n;
    for (int& c : node.m_Children)
      if (c > i) c += n;
  }
  std::vector<FolderTreeNode> added(static_cast<std::size_t>(n));
  for (int k = 0; k < n; ++k) {
    FolderTreeNode& node = added[static_cast<std::size_t>(k)];
    node.m_Path = std::move(found[static_cast<std::size_t>(k)]);
    node.m_RootKind = m_Nodes[i].m_RootKind;
    node.m_Parent = i;
    node.m_HasSubfolders = m_Lister.HasSubfolders(node.m_Path);
    m_Nodes[i].m_Children.push_back(i + 1 + k);
  }
  m_Nodes.insert(m_Nodes.begin() + i + 1, std::make_move_iterator(added.begin()),
                 std::make_move_iterator(added.end()));
  m_Nodes[i].m_HasSubfolders = true;
  return true;
}

// The descendants follow i while their parent lies at or after i; the first
// node whose parent is before i (or a root) ends the run. Nested roots (a
// mount point below "/") are roots, not descendants.
int FolderTree::SubtreeEnd(int i) const {
  int j = i + 1;
  while (j < Count() && m_Nodes[j].m_Parent >= i) ++j;
  return j;
}

bool FolderTree::Collapse(int i) {
  if (!IsValid(i) || m_Nodes[i].m_Children.empty()) return false;
  const int end = SubtreeEnd(i);
  const int run = end - (i + 1);
  if (run <= 0) return false;
  m_Nodes.erase(m_Nodes.begin() + i + 1, m_Nodes.begin() + end);
  m_Nodes[i].m_Children.clear();
  for (FolderTreeNode& node : m_Nodes) {
    if (node.m_Parent > i) node.m_Parent -= run;
    for (int& c : node.m_Children)
      if (c > i) c -= run;
  }
  return true;
}

void FolderTree::CollapseFolderRoots() {
  for (int i = Count() - 1; i >= 0; --i)
    if (m_Nodes[i].m_Parent == -1 && m_Nodes[i].m_RootKind != RootKind::kPlaylists) Collapse(i);
}

bool FolderTree::MarkPathToRoot(int i) {
  if (!IsValid(i)) return false;
  for (FolderTreeNode& n : m_Nodes) n.m_Marked = false;
  for (int k = i; k >= 0; k = m_Nodes[k].m_Parent) m_Nodes[k].m_Marked = true;
  return true;
}

int FolderTree::FindPath(const std::string& path) const {
  for (int i = 0; i < Count(); ++i)
    if (m_Nodes[i].m_Path == path) return i;
  return -1;
}

int FolderTree::OpenPath(const std::string& path) {
  std::string prefix;
  std::size_t start = 0;
  int found = -1;
  // Each prefix up to a '/' in turn: "/", "/home/", "/home/user/", ...
  for (std::size_t slash = path.find('/'); slash != std::string::npos;
       start = slash + 1, slash = path.find('/', start)) {
    prefix.append(path, start, slash - start + 1);
    found = FindPath(prefix);
    if (found < 0) return -1;
    Expand(found);
  }
  // Text after the last '/' (a file's name) leaves its folder open.
  if (found < 0) return -1;
  MarkPathToRoot(found);
  return found;
}

bool FolderTree::GetNode(int i, FolderTreeNode& out) const {
  if (!IsValid(i)) return false;
  out = m_Nodes[i];
  return true;
}

const FolderTreeNode* FolderTree::Node(int i) const { return IsValid(i) ? &m_Nodes[i] : nullptr; }

const std::string& FolderTree::RootPath(RootKind kind) const {
  return m_RootPaths[static_cast<int>(kind)];
}

int FolderTree::RootOf(int i) const {
  if (!IsValid(i)) return -1;
  while (m_Nodes[i].m_Parent >= 0) i = m_Nodes[i].m_Parent;
  return i;
}

}  // namespace view
