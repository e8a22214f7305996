/*
 * Tests the list that gives resource ids their names: reading it, checking it against the resource
 * tables and writing it out as a C++ header. ParseIdNames turns text into IdName entries,
 * CheckIdNames looks them up in the tables their sections belong to, and IdNamesHeader prints the
 * constants. Problems go into an errors vector that the caller passes in. The last test checks the
 * real header at compile time.
 */
#include "res/res_names.h"

#include <gtest/gtest.h>

#include "res/ids.h"

namespace res::ressrc {
namespace {

// A small set of tables every name below is checked against.
Source Tables() {
  // 128 is a string, a menu, an accelerator table and a tool bar at once, while 32773 exists only
  // as a string, 32804 only as a key's command and 32820 only on the tool bar. That lets the cases
  // below tell which table a section is looked up in.
  Source src;
  std::vector<std::string> errors;
  EXPECT_TRUE(
      ParseSource("[strings]\n62010 \"a\"\n32773 \"prompt\"\n128 \"title\"\n"
                  "[menu 128]\n- pop-up \"F\"\n  - 32772 \"Import\"\n"
                  "[accelerators 128]\nCtrl+O 32804\n"
                  "[toolbar 128]\n32814 0 32820\n"
                  "[dialog 130]\ncaption \"Import\"\n",
                  "tables.txt", src, errors));
  return src;
}

TEST(ResourceIdNames, ReadsEverySectionAndTheDialogMark) {
  std::vector<IdName> names;
  std::vector<std::string> errors;
  // Extra blanks around a name and a \r before the line end must not end up in the name or spoil
  // the id.
  ASSERT_TRUE(
      ParseIdNames("# comment\n[cmd]\nImport 32772\n  Prompted   32773 \n[msg]\nModeA 62010\r\n"
                   "[dialog]\nImport 130\nHost 196 without-texts\n[menu]\nMain 128\n",
                   "names.txt", names, errors));
  ASSERT_EQ(names.size(), 6u);
  EXPECT_EQ(names[1].name, "Prompted");
  EXPECT_EQ(names[1].id, 32773);
  EXPECT_EQ(names[2].section, "msg");
  EXPECT_EQ(names[3].section, "dialog");
  EXPECT_FALSE(names[3].without_texts);
  // Host 196 is in none of the tables; the mark is what lets CheckIdNames accept it below.
  EXPECT_TRUE(names[4].without_texts);
  EXPECT_TRUE(CheckIdNames(names, Tables(), errors));
  for (const std::string& e : errors) ADD_FAILURE() << e;
}

TEST(ResourceIdNames, RefusesBadLines) {
  struct Case {
    const char* name;
    const char* text;
  };
  const Case cases[] = {
      {"line before a section", "Import 32772\n"},
      {"unknown section", "[commands]\nImport 32772\n"},
      {"lower-case name", "[cmd]\nimport 32772\n"},
      {"name with a blank in it", "[cmd]\nImport it 32772\n"},
      {"id not a number", "[cmd]\nImport 327x2\n"},
      {"id zero", "[cmd]\nImport 0\n"},
      {"mark outside the dialogs", "[cmd]\nImport 32772 without-texts\n"},
      {"name given twice", "[cmd]\nImport 32772\nImport 32773\n"},
      {"id named twice", "[cmd]\nImport 32772\nOpen 32772\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<IdName> names;
    std::vector<std::string> errors;
    EXPECT_FALSE(ParseIdNames(c.text, "names.txt", names, errors));
    // Fatal, because the next line reads errors[0].
    ASSERT_FALSE(errors.empty());
    // rfind with position 0 matches only at the start, so this tests that the message begins with
    // the file name.
    EXPECT_EQ(errors[0].rfind("names.txt:", 0), 0u) << errors[0];
  }
}

// Names need to be unique only within a section, as each section gets its own namespace in the
// header.
TEST(ResourceIdNames, SameNameInTwoSectionsIsFine) {
  std::vector<IdName> names;
  std::vector<std::string> errors;
  EXPECT_TRUE(ParseIdNames("[cmd]\nImport 32772\n[dialog]\nImport 130\n", "n", names, errors));
}

TEST(ResourceIdNames, EveryNameMustBeInTheTables) {
  struct Case {
    const char* name;
    const char* text;
    bool ok;
  };
  const Case cases[] = {
      {"command of a menu", "[cmd]\nA 32772\n", true},
      {"command with a prompt only", "[cmd]\nA 32773\n", true},
      {"command of a key", "[cmd]\nA 32804\n", true},
      {"command of the tool bar", "[cmd]\nA 32820\n", true},
      {"command nowhere", "[cmd]\nA 32999\n", false},
      {"message", "[msg]\nA 62010\n", true},
      {"message missing", "[msg]\nA 62011\n", false},
      {"string", "[str]\nA 128\n", true},
      {"dialog with texts", "[dialog]\nA 130\n", true},
      {"dialog without texts, unmarked", "[dialog]\nA 131\n", false},
      {"dialog without texts, marked", "[dialog]\nA 131 without-texts\n", true},
      {"menu", "[menu]\nA 128\n", true},
      {"menu missing", "[menu]\nA 158\n", false},
      {"accelerators", "[accel]\nA 128\n", true},
      {"tool bar", "[toolbar]\nA 128\n", true},
      {"tool bar missing", "[toolbar]\nA 129\n", false},
  };
  const Source src = Tables();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<IdName> names;
    std::vector<std::string> errors;
    // Parsing must succeed, so that a refusal can only come from CheckIdNames; errors is new for
    // each case and must be empty exactly when the check passes.
    ASSERT_TRUE(ParseIdNames(c.text, "n", names, errors));
    EXPECT_EQ(CheckIdNames(names, src, errors), c.ok);
    EXPECT_EQ(errors.empty(), c.ok);
  }
}

TEST(ResourceIdNames, HeaderHoldsOneConstantPerNameBySection) {
  std::vector<IdName> names;
  std::vector<std::string> errors;
  ASSERT_TRUE(ParseIdNames("[msg]\nModeA 62010\n[cmd]\nImport 32772\n", "n", names, errors));
  const std::string header = IdNamesHeader(names);
  EXPECT_NE(header.find("namespace cmd {\ninline constexpr int kImport = 32772;\n}"),
            std::string::npos)
      << header;
  EXPECT_NE(header.find("namespace msg {\ninline constexpr int kModeA = 62010;\n}"),
            std::string::npos);
  // The input has msg first, so the order comes from the header writer and not from the list.
  EXPECT_LT(header.find("namespace cmd"), header.find("namespace msg"));
  // A section without names gets no namespace.
  EXPECT_EQ(header.find("namespace dialog"), std::string::npos);
}

// The generated header is the program's: its numbers are the resources' own.
TEST(ResourceIdNames, GeneratedHeaderKeepsTheResourceNumbers) {
  // A wrong number stops the build here rather than failing the test at run time.
  static_assert(res::cmd::kImport == 32772);
  static_assert(res::cmd::kCompactionTool == 32773);
  static_assert(res::msg::kModeSearch == 62017);
  static_assert(res::dialog::kImport == 130);
  static_assert(res::menu::kMain == 128);
  SUCCEED();
}

}  // namespace
}  // namespace res::ressrc
