// The folder tree: roots, expansion with its index shifts and sibling order,
// collapsing a subtree (and not its namesake sibling or a nested root),
// opening a path, a folder gone or unreadable while shown, the rows shared by
// drawing and picking, a tree of 10,000 folders, and the file-system lister.
#include "view/folder_tree.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>

#include "platform/temp_folder.h"
#include "res/message_texts.h"
#include "res/resources.h"
#include "view/folder_lister.h"
#include "view/folder_tree_rows.h"

namespace view {
namespace {

// Folders as a map from a path to its subfolders' names; paths in
// `unreadable` cannot be listed.
class FakeLister : public IFolderLister {
 public:
  // Keys end in "/", while the names in the lists do not; ListSubfolders joins the two and adds
  // the closing separator.
  std::map<std::string, std::vector<std::string>> folders;
  std::set<std::string> unreadable;
  int listings = 0;

  bool HasSubfolders(const std::string& path) override {
    auto it = folders.find(path);
    return it != folders.end() && !it->second.empty() && !unreadable.count(path);
  }
  bool ListSubfolders(const std::string& path, std::vector<std::string>& out) override {
    ++listings;
    // Cleared before the failing return, so a caller reusing its vector gets no paths left from an
    // earlier listing.
    out.clear();
    auto it = folders.find(path);
    if (it == folders.end() || unreadable.count(path)) return false;
    for (const std::string& name : it->second) out.push_back(path + name + "/");
    return true;
  }
  void Remove(const std::string& path) { folders.erase(path); }
};

class FolderTreeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    res::LoadMessageStrings();
    // The names are deliberately out of order, so a tree that merely kept the lister's order would
    // fail. "Photos2" begins with "Photos", which exposes a subtree test by plain text prefix.
    lister_.folders = {
        {"/", {"usr", "home", "media"}},
        {"/home/", {"u"}},
        {"/home/u/", {"Photos2", "Photos"}},
        {"/home/u/Photos/", {"2004", "2005"}},
        {"/home/u/Photos/2004/", {"May"}},
        {"/home/u/Photos2/", {"x"}},
        {"/media/", {"usb"}},
        {"/media/usb/", {"DCIM"}},
        {"/usr/", {}},
        {"/pl/", {"trip"}},
        {"/home/u/Desktop/", {}},
    };
  }
  // The paths in display order.
  std::vector<std::string> Paths() const {
    std::vector<std::string> out;
    for (int i = 0; i < tree_.Count(); ++i) out.push_back(tree_.Node(i)->m_Path);
    return out;
  }
  // Every parent and child index agrees with the display order.
  void ExpectConsistent() const {
    // Checks the links in both directions, because inserting or removing rows renumbers parents
    // and children separately. A parent must also stand above its children in the display order.
    for (int i = 0; i < tree_.Count(); ++i) {
      const FolderTreeNode& n = *tree_.Node(i);
      if (n.m_Parent >= 0) {
        ASSERT_LT(n.m_Parent, i);
        const auto& siblings = tree_.Node(n.m_Parent)->m_Children;
        EXPECT_NE(std::find(siblings.begin(), siblings.end(), i), siblings.end()) << i;
      }
      for (int c : n.m_Children) EXPECT_EQ(tree_.Node(c)->m_Parent, i);
    }
  }

  FakeLister lister_;
  // Built from lister_, so it has to be declared after it: members are constructed in declaration
  // order.
  FolderTree tree_{lister_};
};

TEST_F(FolderTreeTest, ExpandInsertsSortedAndShiftsLaterIndices) {
  tree_.AddRoot("/pl/", RootKind::kPlaylists);
  tree_.AddRoot("/", RootKind::kDrive);
  tree_.AddRoot("/media/usb/", RootKind::kDrive);
  ASSERT_TRUE(tree_.Expand(2));  // the last node: appended
  ASSERT_TRUE(tree_.Expand(1));  // in the middle: the usb root moves down by 3
  EXPECT_EQ(Paths(), (std::vector<std::string>{"/pl/", "/", "/home/", "/media/", "/usr/",
                                               "/media/usb/", "/media/usb/DCIM/"}));
  // The usb root was row 2 and its child row 3. Three rows inserted after row 1 make them 5 and 6,
  // and both the parent and the child link must follow.
  EXPECT_EQ(tree_.Node(6)->m_Parent, 5);
  EXPECT_EQ(tree_.Node(5)->m_Children, (std::vector<int>{6}));
  EXPECT_EQ(tree_.Node(1)->m_Children, (std::vector<int>{2, 3, 4}));
  EXPECT_FALSE(tree_.Node(4)->m_HasSubfolders);  // /usr/ is empty
  EXPECT_FALSE(tree_.Expand(1));                 // already expanded
  EXPECT_FALSE(tree_.Expand(99));
  ExpectConsistent();
}

TEST_F(FolderTreeTest, CollapseRemovesTheSubtreeOnly) {
  tree_.AddRoot("/", RootKind::kDrive);
  // Its path starts with "/", yet it is no child of that root, so collapsing the first root must
  // leave it in place.
  tree_.AddRoot("/media/usb/", RootKind::kDrive);  // a root nested below "/"
  ASSERT_GE(tree_.OpenPath("/home/u/Photos/2004/"), 0);
  // Row numbers hold only until the next expand or collapse, so each one is looked up again just
  // before use.
  const int photos2 = tree_.FindPath("/home/u/Photos2/");
  ASSERT_TRUE(tree_.Expand(photos2));
  const int photos = tree_.FindPath("/home/u/Photos/");
  ASSERT_TRUE(tree_.Collapse(photos));
  EXPECT_EQ(tree_.FindPath("/home/u/Photos/2004/"), -1);
  EXPECT_EQ(tree_.FindPath("/home/u/Photos/2004/May/"), -1);
  EXPECT_GE(tree_.FindPath("/home/u/Photos2/x/"), 0);
  ExpectConsistent();
  ASSERT_TRUE(tree_.Collapse(0));
  EXPECT_EQ(Paths(), (std::vector<std::string>{"/", "/media/usb/"}));
  EXPECT_FALSE(tree_.Collapse(0));  // nothing left to collapse
  ExpectConsistent();
}

TEST_F(FolderTreeTest, OpenPathExpandsDownAndMarks) {
  tree_.AddRoot("/", RootKind::kDrive);
  const int may = tree_.OpenPath("/home/u/Photos/2004/");
  ASSERT_GE(may, 0);
  EXPECT_EQ(tree_.Node(may)->m_Path, "/home/u/Photos/2004/");
  EXPECT_FALSE(tree_.Node(may)->m_Children.empty());  // the last folder opens too
  // Walks from the opened folder up through its parents; the root has a negative parent, which
  // ends the loop.
  for (int k = may; k >= 0; k = tree_.Node(k)->m_Parent) EXPECT_TRUE(tree_.Node(k)->m_Marked);
  EXPECT_FALSE(tree_.Node(tree_.FindPath("/usr/"))->m_Marked);
  // A folder no longer there: -1, and the folders above stay open.
  tree_.CollapseFolderRoots();
  EXPECT_EQ(tree_.OpenPath("/home/u/Gone/"), -1);
  EXPECT_FALSE(tree_.Node(tree_.FindPath("/home/u/"))->m_Children.empty());
  EXPECT_EQ(tree_.OpenPath(""), -1);
  EXPECT_EQ(tree_.OpenPath("relative/"), -1);
}

TEST_F(FolderTreeTest, AFolderGoneOrUnreadableShowsEmpty) {
  tree_.AddRoot("/", RootKind::kDrive);
  ASSERT_TRUE(tree_.Expand(0));
  const int home = tree_.FindPath("/home/");
  // The node keeps what it learned when its parent was expanded, so the row still claims
  // subfolders after the folder is deleted. The failed expansion is what corrects it.
  ASSERT_TRUE(tree_.Node(home)->m_HasSubfolders);
  lister_.Remove("/home/");  // deleted while shown
  EXPECT_FALSE(tree_.Expand(home));
  EXPECT_TRUE(tree_.Node(home)->m_Unreadable);
  const int media = tree_.FindPath("/media/");
  lister_.unreadable.insert("/media/");
  EXPECT_FALSE(tree_.Expand(media));
  // The view is given as scroll offset, pane height, pane width and selected node, with -1 for no
  // selection.
  const TreeRows rows = LayoutTreeRows(tree_, {0, 480, 200, -1});
  for (const TreeRow& row : rows.rows)
    if (row.node == home || row.node == media) {
      EXPECT_EQ(row.marker, ' ');
      EXPECT_TRUE(row.unreadable);
    }
  // Collapsing what is shown needs no listing.
  lister_.folders.clear();
  EXPECT_TRUE(tree_.Collapse(0));
}

TEST_F(FolderTreeTest, RowsTextsIndentsColoursAndPicks) {
  tree_.AddRoot("/pl/", RootKind::kPlaylists);
  tree_.AddRoot("/home/u/Desktop/", RootKind::kDesktop);
  tree_.AddRoot("/", RootKind::kDrive);
  const int p2004 = tree_.OpenPath("/home/u/Photos/2004/");
  const int photos = tree_.FindPath("/home/u/Photos/");
  TreePaneView v{0, 1000, 200, photos};
  const TreeRows t = LayoutTreeRows(tree_, v);
  ASSERT_EQ(static_cast<int>(t.rows.size()), tree_.Count());
  // The marker is "+" for a closed folder with subfolders, "-" for an open one and a blank for one
  // without any. Indent grows by 16 a level: "May" lies five levels below its root, so 80.
  const struct {
    int node;
    std::string text;
    double indent;
  } kCases[] = {{0, "+ プレイリスト", 0},
                {1, "  デスクトップ", 0},
                {2, "- /", 0},
                {tree_.FindPath("/home/"), "- home", 16},
                {photos, "- Photos", 48},
                {p2004, "- 2004", 64},
                {tree_.FindPath("/home/u/Photos/2004/May/"), "  May", 80}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.text);
    const TreeRow& row = t.rows[static_cast<std::size_t>(c.node)];
    EXPECT_EQ(row.text, c.text);
    EXPECT_EQ(row.indent, c.indent);
    // Rows are 16 high, and with no scrolling and a pane tall enough for the whole tree, the row
    // number equals the node number.
    EXPECT_EQ(row.y, 16.0 * c.node);
  }
  const TreeRow& sel = t.rows[static_cast<std::size_t>(photos)];
  EXPECT_TRUE(sel.selected);
  EXPECT_EQ(sel.fill, (layouts::Rgba{0, 0, 0.6, 1}));
  // This row lies on the opened path and is marked, so it is white, while the unmarked /usr/ row
  // is grey. The selected row is marked too, but the selection colour wins.
  EXPECT_EQ(t.rows[static_cast<std::size_t>(p2004)].fill, (layouts::Rgba{1, 1, 1, 1}));
  EXPECT_EQ(t.rows[0].fill, (layouts::Rgba{0.75, 0.85, 0.75, 1}));
  EXPECT_EQ(t.rows[static_cast<std::size_t>(tree_.FindPath("/usr/"))].fill,
            (layouts::Rgba{0.85, 0.85, 0.85, 1}));
  // The connector reaches up to the parent's row.
  EXPECT_DOUBLE_EQ(sel.connector_top_y, 16.0 * (tree_.FindPath("/home/u/") + 1));

  // Picks: the marker, the text, the edge, nothing.
  EXPECT_EQ(PickTreeRows(t, sel.indent + 2, sel.y + 5), 2 * photos);
  EXPECT_EQ(PickTreeRows(t, sel.indent + 20, sel.y + 5), 2 * photos + 1);
  // Two pixels from the right side of a 200 wide pane the edge wins, although a row lies at that
  // height.
  EXPECT_EQ(PickTreeRows(t, 198, 30), kTreePickEdge);
  EXPECT_EQ(PickTreeRows(t, 150, sel.y + 5), -1);
  EXPECT_EQ(PickTreeRows(t, 5, 16.0 * tree_.Count() + 5), -1);
}

TEST_F(FolderTreeTest, RootNamesInEnglish) {
  tree_.AddRoot("/pl/", RootKind::kPlaylists);
  const char* bin = std::getenv("MORVU_BIN");
  res::ResetResourcesForTest();
  ASSERT_TRUE(res::LoadResourceModule(bin ? std::string(bin) + "/" : ""));
  res::LoadMessageStrings();
  const std::string text = LayoutTreeRows(tree_, {0, 100, 200, -1}).rows.at(0).text;
  // The text was copied out above, so the default language can be restored here for the tests that
  // follow.
  res::ResetResourcesForTest();
  res::LoadMessageStrings();
  EXPECT_EQ(text, "+ Playlists");
}

TEST_F(FolderTreeTest, TenThousandFolders) {
  std::vector<std::string>& many = lister_.folders["/big/"];
  // Starting at 10000 gives every name five digits, so text order and number order agree.
  for (int i = 0; i < 10000; ++i) many.push_back("f" + std::to_string(10000 + i));
  tree_.AddRoot("/", RootKind::kDrive);
  tree_.AddRoot("/big/", RootKind::kDrive);
  ASSERT_TRUE(tree_.Expand(1));
  ASSERT_TRUE(tree_.Expand(0));  // in front of the 10,000
  ASSERT_EQ(tree_.Count(), 2 + 3 + 10000);
  ExpectConsistent();
  const TreeRows t = LayoutTreeRows(tree_, {16.0 * 5000, 480, 200, -1});
  // A pane of 480 shows 30 rows; the limit of 32 proves that the layout covers the visible rows
  // and not the whole tree.
  EXPECT_LE(t.rows.size(), 32u);
  EXPECT_EQ(t.rows.front().node, 5000);
  // The y passed in counts from the top of the whole tree, not of the pane: 16 * 5010 + 4 falls in
  // row 5010.
  EXPECT_EQ(PickTreeRows(t, 40, 16.0 * 5010 + 4), 2 * 5010 + 1);
  // Expanding "/" put three rows in front, so the big root is now node 4; removing its 10,000
  // children leaves five rows.
  ASSERT_TRUE(tree_.Collapse(4));
  EXPECT_EQ(tree_.Count(), 5);
}

TEST(FileSystemLister, ListsSubfoldersWithoutSystemFolders) {
  TempFolder dir;
  namespace fs = std::filesystem;
  fs::create_directories(dir / "only_system/RECYCLER");
  fs::create_directories(dir / "only_system/System Volume Information");
  fs::create_directories(dir / "two/a");
  fs::create_directories(dir / "two/b");
  dir.Write("two/file.jpg", "x");
  FileSystemLister lister;
  EXPECT_FALSE(lister.HasSubfolders(dir / "only_system/"));
  EXPECT_TRUE(lister.HasSubfolders(dir / "two/"));
  std::vector<std::string> out;
  ASSERT_TRUE(lister.ListSubfolders(dir / "two/", out));
  // Directory iteration has no defined order, so the result is sorted before comparing.
  std::sort(out.begin(), out.end());
  EXPECT_EQ(out, (std::vector<std::string>{dir / "two/a/", dir / "two/b/"}));
  // The vector still holds the two paths from the call above, which shows that a failed listing
  // empties it.
  EXPECT_FALSE(lister.ListSubfolders(dir / "missing/", out));
  EXPECT_TRUE(out.empty());
  EXPECT_FALSE(lister.HasSubfolders(dir / "missing/"));
}

TEST(FileSystemLister, RealMountPoints) {
  const std::string text =
      "/dev/sda2 / ext4 rw 0 0\n"
      "proc /proc proc rw 0 0\n"
      "tmpfs /run tmpfs rw 0 0\n"
      "/dev/sda1 /boot/efi vfat rw 0 0\n"
      "/dev/sdb1 /media/u/My\\040Disk vfat rw 0 0\n"
      "/dev/loop3 /snap/core/1 squashfs ro 0 0\n"
      "server:/photos /mnt/photos nfs4 rw 0 0\n"
      "/dev/sdb1 /media/u/My\\040Disk vfat rw 0 0\n"
      "broken line\n";
  // The root, the boot partition, the proc and tmpfs mounts and the snap image are left out, and
  // the network share stays. The octal escape \040 becomes a blank, the repeated mount appears
  // once, a closing separator is added and the broken line is passed over.
  EXPECT_EQ(RealMountPoints(text),
            (std::vector<std::string>{"/media/u/My Disk/", "/mnt/photos/"}));
}

}  // namespace
}  // namespace view
