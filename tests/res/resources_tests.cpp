// Loading the English resource module from a folder: the built module, damaged
// copies of it, foreign libraries and hand-made modules with one fault each.
#include "res/resources.h"

#include <gtest/gtest.h>
#include <elf.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "res/message_texts.h"

namespace res {
namespace {

namespace fs = std::filesystem;

// On Linux /proc/self/exe links to the running program, so the folder does not depend on the
// working directory.
std::string TestsFolder() { return fs::canonical("/proc/self/exe").parent_path().string() + "/"; }

// A set but empty MORVU_BIN counts as unset; otherwise the folder would become "/". The fallback
// is a bin folder beside the tests folder.
std::string BinFolder() {
  const char* bin = std::getenv("MORVU_BIN");
  if (bin != nullptr && *bin != '\0') return std::string(bin) + "/";
  return TestsFolder() + "../bin/";
}

// The fault is told by the folder, because the file inside has the same name, morvu_en.dll, in
// each.
std::string TestModuleFolder(const std::string& name) { return TestsFolder() + "resmods/" + name + "/"; }

// A file that cannot be opened gives an empty vector and no error, so callers have to check the
// size.
std::vector<char> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<char>(std::istreambuf_iterator<char>(in), {});
}

// Returns void so that ASSERT_TRUE compiles. A failure leaves only this function, and the caller
// goes on. No bytes give an empty file, which one damage case relies on.
void WriteBytes(const std::string& path, const std::vector<char>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  ASSERT_TRUE(out.good());
}

// The active module is state of the whole process, reached through Res(). It is reset before and
// after each test, so tests do not depend on their order.
class ResourceModuleLoad : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetResourcesForTest();
    // mkdtemp writes the chosen name over the X letters, so this has to be a writable array and
    // not a pointer to a literal.
    char tmpl[] = "/tmp/morvu_res_XXXXXX";
    ASSERT_NE(::mkdtemp(tmpl), nullptr);
    temp_ = std::string(tmpl) + "/";
  }
  void TearDown() override {
    ResetResourcesForTest();
    // The overload with an error code keeps a failed removal from throwing out of TearDown.
    std::error_code ec;
    fs::remove_all(temp_, ec);
  }
  // A folder holding a morvu_en.dll made of these bytes.
  std::string FolderWith(const std::string& name, const std::vector<char>& bytes) {
    // A folder per name means that no case overwrites a library file that an earlier load had
    // opened.
    const std::string dir = temp_ + name + "/";
    fs::create_directories(dir);
    WriteBytes(dir + "morvu_en.dll", bytes);
    return dir;
  }
  // 62010 differs between the languages and shows which table answers. 57344 reads the same in
  // both.
  void ExpectJapanese() {
    EXPECT_FALSE(Res().IsEnglish());
    EXPECT_EQ(Res().String(62010), "自由配置ビュー");
    EXPECT_EQ(Res().String(57344), "Morvu");
  }

  // Ends with a slash, since file names are appended to it directly.
  std::string temp_;
};

TEST_F(ResourceModuleLoad, WithoutAModuleTheProgramsOwnTextsStay) {
  EXPECT_FALSE(LoadResourceModule(temp_));
  ExpectJapanese();
  EXPECT_EQ(Res().String(128), "Welcome - Morvu");
  EXPECT_EQ(Res().String(57345), "待機");
  // An id without a text and a negative id both read as an empty string; HasString is the call to
  // ask for presence.
  EXPECT_EQ(Res().String(62037), "");
  EXPECT_FALSE(Res().HasString(62037));
  EXPECT_EQ(Res().String(-1), "");
}

TEST_F(ResourceModuleLoad, TheBuiltEnglishModuleMakesTextsEnglish) {
  ASSERT_TRUE(LoadResourceModule(BinFolder()));
  EXPECT_TRUE(Res().IsEnglish());
  EXPECT_EQ(Res().String(57344), "Morvu");
  EXPECT_EQ(Res().String(62010), "Free placement view");
  EXPECT_EQ(Res().String(62037), "");
  // A second module replaces the first; unloading returns to the program's own.
  ASSERT_TRUE(LoadResourceModule(TestModuleFolder("missing_ids")));
  EXPECT_EQ(Res().String(62000), "Su");
  ResetResourcesForTest();
  ExpectJapanese();
}

TEST_F(ResourceModuleLoad, TheFolderMayLackItsTrailingSlash) {
  std::string folder = BinFolder();
  // BinFolder ends with a slash in both of its branches, so this takes off just that.
  folder.pop_back();
  EXPECT_TRUE(LoadResourceModule(folder));
}

TEST_F(ResourceModuleLoad, AFailedLoadKeepsTheModuleAlreadyActive) {
  ASSERT_TRUE(LoadResourceModule(BinFolder()));
  // True although this call found nothing: the result tells whether a module is active afterwards.
  // The same empty folder gives false when none was loaded before.
  EXPECT_TRUE(LoadResourceModule(temp_));  // nothing there
  EXPECT_EQ(Res().String(62010), "Free placement view");
}

struct Damage {
  const char* name;
  // Takes the bytes by value, so a case damages its own copy. A plain function pointer accepts
  // only lambdas without captures.
  std::vector<char> (*make)(std::vector<char> module);
};

// Overwrites in place, so both strings must have the same length to keep the file's offsets. The
// search resumes at the spot just written, and equal strings would loop for ever. Finding nothing
// is a failure, because the case would then test an undamaged module.
std::vector<char> ReplaceAll(std::vector<char> bytes, const std::string& from, const std::string& to) {
  std::size_t found = 0;
  for (auto it = bytes.begin(); (it = std::search(it, bytes.end(), from.begin(), from.end())) != bytes.end();
       ++found)
    std::copy(to.begin(), to.end(), it);
  EXPECT_GT(found, 0u) << from;
  return bytes;
}

// The end of the file's last load segment: what the loader maps from the file.
std::size_t LoadedEnd(const std::vector<char>& m) {
  // Copied out with memcpy because the byte buffer promises no alignment for the ELF structures.
  Elf64_Ehdr eh;
  std::memcpy(&eh, m.data(), sizeof eh);
  std::size_t end = 0;
  for (int i = 0; i < eh.e_phnum; ++i) {
    Elf64_Phdr ph;
    std::memcpy(&ph, m.data() + eh.e_phoff + i * sizeof ph, sizeof ph);
    // Uses the size in the file, not in memory, since zero-filled data takes no file space. An
    // offset of 0x2000 with 0x300 bytes ends at 0x2300. Bytes past the last such end are not
    // mapped, so cutting them off might do no harm.
    if (ph.p_type == PT_LOAD) end = std::max<std::size_t>(end, ph.p_offset + ph.p_filesz);
  }
  return end;
}

TEST_F(ResourceModuleLoad, DamagedModulesAreRefusedSilently) {
  const std::vector<char> module = ReadBytes(BinFolder() + "morvu_en.dll");
  // The cases below cut at byte 64 and write up to byte 176, so a missing or tiny module has to
  // stop the test here.
  ASSERT_GT(module.size(), 4096u);
  // In a 64-bit ELF file the header takes 64 bytes and a program header 56. The wipes therefore
  // hit the 16 identification bytes and the first two program headers.
  const std::vector<Damage> cases = {
      {"empty file", [](std::vector<char>) { return std::vector<char>(); }},
      {"truncated to its header", [](std::vector<char> m) { m.resize(64); return m; }},
      {"truncated to half", [](std::vector<char> m) { m.resize(m.size() / 2); return m; }},
      {"last load segment one byte short", [](std::vector<char> m) { m.resize(LoadedEnd(m) - 1); return m; }},
      {"magic overwritten", [](std::vector<char> m) { return ReplaceAll(std::move(m), "MORVURES", "MORVUREZ"); }},
      {"ELF header wiped",
       [](std::vector<char> m) { std::fill(m.begin(), m.begin() + 16, '\0'); return m; }},
      {"program headers wiped",
       [](std::vector<char> m) { std::fill(m.begin() + 64, m.begin() + 64 + 56 * 2, '\xff'); return m; }},
      {"entry renamed",
       [](std::vector<char> m) {
         // One letter changes and the length stays, so the library itself is intact and just the
         // lookup by name fails.
         return ReplaceAll(std::move(m), "morvu_resource_module", "morvu_resource_modulx");
       }},
      {"random bytes",
       [](std::vector<char> m) {
         // A fixed seed gives the same bytes on each run. Unsigned overflow wraps by definition,
         // and the cast keeps bits 16 to 23 of the state.
         unsigned state = 12345;
         for (char& c : m) c = static_cast<char>((state = state * 214013u + 2531011u) >> 16);
         return m;
       }},
      {"a text file", [](std::vector<char>) { const std::string t = "not a library\n"; return std::vector<char>(t.begin(), t.end()); }},
  };
  for (const Damage& c : cases) {
    SCOPED_TRACE(c.name);
    // A load that fails keeps the active module and returns true, so a module wrongly accepted in
    // one case would spoil the following ones without this reset.
    ResetResourcesForTest();
    const std::string dir = FolderWith(c.name, c.make(module));
    EXPECT_FALSE(LoadResourceModule(dir));
    ExpectJapanese();
  }
}

TEST_F(ResourceModuleLoad, AFolderNamedLikeTheModuleIsRefused) {
  // The path exists, so a check for existence alone would not be enough to refuse it.
  fs::create_directories(temp_ + "morvu_en.dll");
  EXPECT_FALSE(LoadResourceModule(temp_));
  ExpectJapanese();
}

TEST_F(ResourceModuleLoad, ModulesWithAStructuralFaultAreRefused) {
  const std::vector<const char*> faults = {
      "no_entry",         // a library without the entry
      "bad_magic",        "bad_version",  "bad_size",
      "null_table",       // a count with no table
      "huge_count",       // a count far past the module's end
      "unsorted",         "duplicate_id",
      "foreign_pointer",  // a text pointing into another library
      "bad_length",       // a length that does not end at the text's 0
      "null_text",        "bad_menu_depth", "bad_menu_kind",
  };
  for (const char* fault : faults) {
    SCOPED_TRACE(fault);
    ResetResourcesForTest();
    const std::string folder = TestModuleFolder(fault);
    // Without this a missing file would also make the load return false, and the case would pass
    // without testing its fault.
    ASSERT_TRUE(fs::exists(folder + "morvu_en.dll"));
    EXPECT_FALSE(LoadResourceModule(folder));
    ExpectJapanese();
  }
}

TEST_F(ResourceModuleLoad, UnsafeFormatsReadAsMissing) {
  ASSERT_TRUE(LoadResourceModule(TestModuleFolder("unsafe_formats")));
  EXPECT_TRUE(Res().IsEnglish());
  EXPECT_EQ(Res().String(62010), "Free placement view");
  EXPECT_EQ(Res().String(62092), "New:%d %d %d end");
  // A bad text costs just its own id: the module stays active, and the dropped ids read like ids
  // without a text.
  for (int id : {62021 /* %n */, 62056 /* positional */, 62063 /* unfinished */}) {
    SCOPED_TRACE(id);
    EXPECT_FALSE(Res().HasString(id));
    EXPECT_EQ(Res().String(id), "");
  }
}

TEST_F(ResourceModuleLoad, ConversionsDifferingFromTheProgramsOwnReadAsMissing) {
  ASSERT_TRUE(LoadResourceModule(TestModuleFolder("bad_conversion")));
  struct Want {
    int id;
    const char* text;
  };
  // The program's own text sets which conversions may appear, and a text that differs from it is
  // dropped alone. 62038 may have a text since it holds no conversion, and the last row passes
  // with eleven that match.
  const std::vector<Want> cases = {
      {62011, "Single picture view"},
      {62056, ""},  // arguments swapped
      {62010, ""},  // a conversion the program passes nothing for
      {62037, ""},  // the program's own text is empty, so no conversion is allowed
      {62038, "Spare"},
      {62092, ""},  // one conversion fewer
      {62074, "%02d.%02d.%02d(%s) %d:%d:%d %d x %d %.1fKB group %d"},
  };
  for (const Want& c : cases) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(Res().String(c.id), c.text);
  }
}

TEST_F(ResourceModuleLoad, ModuleTablesOfEveryKindAreRead) {
  ASSERT_TRUE(LoadResourceModule(TestModuleFolder("unsafe_formats")));
  const std::vector<MenuNode>& menu = Res().Menu(128);
  // The module's flat rows with depths come back as a tree: the eight rows of menu 128 give two
  // top nodes, the first with four children.
  ASSERT_EQ(menu.size(), 2u);
  EXPECT_EQ(menu[0].kind, MenuNode::kPopup);
  EXPECT_EQ(menu[0].text, "&File");
  ASSERT_EQ(menu[0].children.size(), 4u);
  EXPECT_EQ(menu[0].children[0].command, 32772);
  EXPECT_EQ(menu[0].children[0].text, "&Import...\tCtrl+O");
  EXPECT_EQ(menu[0].children[1].kind, MenuNode::kSeparator);
  // Stops before the next line would index an empty list.
  ASSERT_EQ(menu[0].children[2].children.size(), 1u);
  EXPECT_TRUE(menu[0].children[2].children[0].check);
  EXPECT_FALSE(menu[0].children[0].check);
  EXPECT_EQ(menu[0].children[3].command, 57665);
  ASSERT_EQ(menu[1].children.size(), 1u);
  EXPECT_EQ(Res().Menu(158).size(), 1u);
  EXPECT_TRUE(Res().Menu(999).empty());

  const std::vector<Accelerator>& keys = Res().Accelerators(128);
  ASSERT_EQ(keys.size(), 3u);
  // The module's modifier bits are translated to the flags of Accelerator.
  EXPECT_EQ(keys[1].modifiers, Accelerator::kCtrl | Accelerator::kShift);
  EXPECT_EQ(keys[1].key, "C");
  EXPECT_EQ(keys[1].command, 32980);

  EXPECT_EQ(Res().DialogText(137, 0), "Options");
  EXPECT_EQ(Res().DialogText(137, 1036), "Wheel moves to the next picture");
  EXPECT_EQ(Res().DialogText(137, 1037), "");
  // The rows with items 0, 1 and 2 come back as one list in that order. Unknown controls and tool
  // bars give empty lists, as unknown menus do.
  EXPECT_EQ(Res().DialogListItems(137, 1116), (std::vector<std::string>{"None", "Random", "Dissolve"}));
  EXPECT_TRUE(Res().DialogListItems(137, 1122).empty());
  EXPECT_EQ(Res().Toolbar(128), (std::vector<int>{32814, 0, 32902}));
  EXPECT_TRUE(Res().Toolbar(129).empty());
}

}  // namespace
}  // namespace res
