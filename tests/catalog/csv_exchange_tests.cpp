/*
 * Checks the reading and writing of CSV in three layers: single lines, whole catalogue exports and
 * imports, and the backup written at exit. The line cases compare text and fields in both
 * directions. The catalogue cases fill a real database in a temporary folder, run an export, an
 * import or a dialog command, then inspect the files, the records, the progress texts and the
 * messages shown. Time zone, file faults, resources and program folder are state shared by the
 * whole process, so the tests that change them put them back.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "catalog/csv_exchange.h"
#include "catalog/db_record.h"
#include "catalog/picture_db.h"
#include "platform/dialogs.h"
#include "platform/local_time.h"
#include "platform/program_folder.h"
#include "platform/safe_files.h"
#include "platform/temp_folder.h"
#include "res/english_module.h"
#include "res/resources.h"

namespace catalog {
namespace {

using Fields = std::vector<std::string>;

// ---- line helpers ---------------------------------------------------------

TEST(CsvLine, WritesAndReadsBackEveryKindOfField) {
  // Each row is checked in both directions, so the fields must survive writing and reading
  // unchanged. A field holding a comma, a quote or a line break is wrapped in quotes and its own
  // quotes are doubled: three quotes become 3 * 2 + 2 = 8. A single empty field is written as a
  // pair of quotes, because an empty line reads back as no fields at all.
  struct Case {
    const char* name;
    Fields fields;
    const char* line;
  };
  const std::vector<Case> cases = {
      {"plain, comma and quote", {"a", "b,c", "say \"hi\""}, "a,\"b,c\",\"say \"\"hi\"\"\""},
      {"empty fields", {"", "", ""}, ",,"},
      {"empty last field", {"a", ""}, "a,"},
      {"one empty field", {""}, "\"\""},
      {"a field of one quote", {"\""}, "\"\"\"\""},
      {"a field of only quotes", {"x", "\"\"\""}, "x,\"\"\"\"\"\"\"\""},
      {"a leading quote", {"\"start", "end\""}, "\"\"\"start\",\"end\"\"\""},
      {"quote and comma together", {"\",\""}, "\"\"\",\"\"\""},
      {"blanks are kept", {" lead", "trail ", "sea sky rock"}, " lead,trail ,sea sky rock"},
      {"UTF-8", {"/写真/富士山.jpg", "café", "海 空"}, "/写真/富士山.jpg,café,海 空"},
      {"line breaks are quoted", {"one\ntwo", "cr\r\nlf"}, "\"one\ntwo\",\"cr\r\nlf\""},
      {"a record line", {"/p/a.jpg", "Sea, sky", "sea sky", "3", "12"},
       "/p/a.jpg,\"Sea, sky\",sea sky,3,12"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Both outputs start with old content, so a function that appended instead of replacing would
    // fail here.
    std::string line = "left over";
    EXPECT_TRUE(MakeCsvLine(line, c.fields));
    EXPECT_EQ(line, c.line);
    Fields back = {"left over"};
    EXPECT_EQ(SplitCsvLine(line, back), static_cast<int>(c.fields.size()));
    EXPECT_EQ(back, c.fields);
  }
}

// These lines are accepted on reading although the writer would format the same fields
// differently, so they can't be part of the round trip above. A quote opens a quoted part when it
// is the first character of a field; after a blank or a letter it is ordinary text.
TEST(CsvLine, ReadsLinesOtherProgramsWrite) {
  struct Case {
    const char* name;
    const char* line;
    Fields fields;
  };
  const std::vector<Case> cases = {
      {"empty line", "", {}},
      {"lone comma", ",", {"", ""}},
      {"unterminated quote runs to the end", "a,\"b,c", {"a", "b,c"}},
      {"text after the closing quote stays", "\"ab\"cd,e", {"abcd", "e"}},
      {"a quote inside a plain field is a quote", "a\"b,c", {"a\"b", "c"}},
      {"quoted empty field", "\"\",x", {"", "x"}},
      {"blank before a quote makes a plain field", " \"a\",b", {" \"a\"", "b"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fields out = {"left over"};
    EXPECT_EQ(SplitCsvLine(c.line, out), static_cast<int>(c.fields.size()));
    EXPECT_EQ(out, c.fields);
  }
}

// Two adjacent delimiters give an empty piece, and one at either end gives an empty first or last
// piece, so n delimiters make n + 1 pieces. Empty text is the exception and gives none. The
// importer relies on this for keywords: two blanks in a row produce an empty keyword.
TEST(SplitText, KeepsEmptyPiecesBetweenAndAfterDelimiters) {
  struct Case {
    const char* name;
    const char* text;
    const char* delimiter;
    Fields pieces;
  };
  const std::vector<Case> cases = {
      {"trailing delimiter", "a,b,", ",", {"a", "b", ""}},
      {"empty text", "", ",", {}},
      {"no delimiter", "abc", ",", {"abc"}},
      {"only delimiters", ",,", ",", {"", "", ""}},
      {"two blanks", "sea  sky", " ", {"sea", "", "sky"}},
      {"leading delimiter", "/home/u", "/", {"", "home", "u"}},
      {"longer delimiter", "a\r\nb", "\r\n", {"a", "b"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fields out = {"left over"};
    SplitString(c.text, c.delimiter, out);
    EXPECT_EQ(out, c.pieces);
  }
  // The delimiter may also be a single character instead of a string.
  Fields out;
  SplitString("x y", ' ', out);
  EXPECT_EQ(out, (Fields{"x", "y"}));
}

// ---- the catalogue exchange -----------------------------------------------

class RecordingSink : public platform::ProgressSink {
 public:
  // Keeps each text in order, empty ones included, so tests can check the closing sequence of an
  // import, which ends by clearing the status with an empty text.
  void Status(const std::string& text) override { statuses.push_back(text); }
  // Counts nested calls, so zero after an operation means that each switch to busy was matched by
  // a switch back.
  void Busy(bool on) override { busy_depth += on ? 1 : -1; }
  std::vector<std::string> statuses;
  int busy_depth = 0;
};

// The values a test cares about in one record. In flags, bit 0 is the lock and the rating starts
// at bit 1: 0x06 is rating 3 unlocked, 0x01 is locked with rating 0. The time is in seconds since
// 1970, UTC.
struct Item {
  const char* path;
  std::uint8_t kind;
  const char* title;
  Fields keywords;
  std::uint8_t flags;
  std::uint16_t open_count;
  std::int32_t time;
};

// A connected catalogue in a temporary folder, holding the items in order.
class CsvExchange : public ::testing::Test {
 protected:
  // The zone is fixed to UTC before any date is formatted, so the expected dates do not depend on
  // the machine. InitTimeZone has to follow each change of TZ for the program to take it up. The
  // folder must be set before the files are created, and the files must exist before connecting.
  void SetUp() override {
    if (const char* tz = std::getenv("TZ")) old_tz_ = tz;
    setenv("TZ", "UTC", 1);
    platform::InitTimeZone();
    db_.SetFolder(folder_.path());
    db_.SetProgressSink(&sink_);
    ASSERT_TRUE(db_.CreateFiles());
    ASSERT_TRUE(db_.Connect());
  }
  // Clears the fault hook even when a test stopped early, so that it can't reach later tests. TZ
  // is then restored, or removed if it was not set before, since an unset variable differs from an
  // empty one.
  void TearDown() override {
    platform::SetFsFaultHook(nullptr);
    if (old_tz_) {
      setenv("TZ", old_tz_->c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    platform::InitTimeZone();
  }

  // Appends the items in order, so an item's position in the list is its record index in a fresh
  // catalogue. The picture data is a small dummy whose size has to agree with m_DataLength. A
  // failed ASSERT here leaves this function but not the test that called it.
  void Add(const std::vector<Item>& items) {
    const std::vector<std::uint8_t> payload = {0xFF, 0xD8, 0xFF, 0xD9};
    for (const Item& item : items) {
      DbRecord r;
      r.m_Kind = item.kind;
      r.m_Time = item.time;
      r.m_Scale = 1.0f;
      r.m_Flags = item.flags;
      r.m_OpenCount = item.open_count;
      r.m_DataLength = static_cast<std::uint16_t>(payload.size());
      r.m_Path = item.path;
      r.m_Title = item.title;
      r.m_Keywords = item.keywords;
      ASSERT_TRUE(db_.AddData(item.path, payload, r, 640, 480, 128, 128, -1, false));
    }
  }
  // Looks the record up by path and returns a copy, so changes to the result do not reach the
  // catalogue. The check is an EXPECT because the fatal ASSERT macros need a function returning
  // void.
  DbRecord At(const std::string& path) {
    DbRecord r;
    const int index = db_.FindPath(path);
    EXPECT_GE(index, 0) << path;
    db_.GetRecord(index, r);
    return r;
  }
  // Writes the bytes as given, without adding a line end or a mark, and returns the path to
  // import. A second call in the same test replaces the first file.
  std::string ImportText(const std::string& text) {
    folder_.Write("in.csv", text);
    return folder_ / "in.csv";
  }

  // Stays empty when TZ was not set, which tells TearDown to remove the variable again.
  std::optional<std::string> old_tz_;
  TempFolder folder_;
  platform::ScriptedResponder responder_;
  RecordingSink sink_;
  // Declared last and therefore destroyed first, while the sink it points to and the folder
  // holding its files still exist.
  CPictureDb db_;
};

// The paths are not in alphabetical order, which shows that exports follow the catalogue's order.
// The note in the middle has to be left out, and flags 0x06 come out as 3 stars.
const std::vector<Item> kThree = {
    {"/p/b.jpg", kKindPicture, "Sea, sky", {"sea", "sky"}, 0x06, 12, 1700000000},
    {"/p/note", kKindNote, "", {}, 0, 0, 1700000000},
    {"/p/a.mp4", kKindOtherFile, "say \"hi\"", {}, 0x01, 0, 0},
};

TEST_F(CsvExchange, ExportWritesHeaderAndPicturesAndOtherFilesInOrder) {
  Add(kThree);
  ASSERT_TRUE(db_.ExportCsv(folder_ / "out.csv"));
  EXPECT_EQ(folder_.Read("out.csv"),
            "FULLPATH,CAPTION,KEYWORDS,STARS,OPENCOUNT\n"
            "/p/b.jpg,\"Sea, sky\",sea sky,3,12\n"
            "/p/a.mp4,\"say \"\"hi\"\"\",,0,0\n");
  EXPECT_EQ(sink_.busy_depth, 0);
}

// One import that mixes lines to apply with lines to skip. A bad line is passed over without a
// message and does not stop the lines after it, and the import as a whole still succeeds.
TEST_F(CsvExchange, ImportAppliesFiveColumnsByExactPath) {
  Add({{"/p/a.jpg", kKindPicture, "old", {"k"}, 0x01, 5, 0},
       {"/p/b.jpg", kKindPicture, "keep", {"keep"}, 0x04, 7, 0},
       {"/p/B.JPG", kKindPicture, "other file", {"x"}, 0, 1, 0},
       {"/p/c.jpg", kKindPicture, "", {"gone"}, 0, 0, 0},
       {"/p/d.jpg", kKindPicture, "", {}, 0, 0, 0}});
  // The header fixes the number of fields each line must have: the line for b.jpg has three, which
  // would fit the three-column header but not this one. The path b.JPG matches neither b.jpg nor
  // B.JPG.
  const std::string csv =
      "FULLPATH,CAPTION,KEYWORDS,STARS,OPENCOUNT\n"
      "/p/a.jpg,New title,one  two,9,70000\n"   // stars mod 8, count low 16 bits
      "/p/b.JPG,case differs,x,1,1\n"            // another file on this system
      "/p/missing.jpg,nobody,x,1,1\n"            // not in the catalogue
      "/p/b.jpg,too few,1\n"                     // wrong number of fields
      ",empty path,x,1,1\n"
      "/p//x/../d.jpg,untidy path,x,1,1\n"      // made normal before it is looked up
      "/p/c.jpg,,,2,3";                          // last line without its end
  ASSERT_TRUE(db_.ImportCsv(ImportText(csv), nullptr));

  // 9 stars become 9 - 8 = 1 and a count of 70000 becomes 70000 - 65536 = 4464. The file has no
  // column for the lock, so the lock set beforehand must survive the new rating.
  const DbRecord a = At("/p/a.jpg");
  EXPECT_EQ(a.m_Title, "New title");
  EXPECT_EQ(a.m_Keywords, (Fields{"one", "", "two"}));
  EXPECT_EQ(a.Rating(), 1);
  EXPECT_TRUE(a.IsLocked());
  EXPECT_EQ(a.m_OpenCount, 4464);
  const DbRecord b = At("/p/b.jpg");
  EXPECT_EQ(b.m_Title, "keep");
  EXPECT_EQ(b.m_Keywords, Fields{"keep"});
  EXPECT_EQ(b.m_Flags, 0x04);
  EXPECT_EQ(b.m_OpenCount, 7);
  EXPECT_EQ(At("/p/B.JPG").m_Title, "other file");
  // Empty columns are values too: they clear the caption and the keywords instead of leaving the
  // old ones.
  const DbRecord c = At("/p/c.jpg");
  EXPECT_EQ(c.m_Title, "");
  EXPECT_TRUE(c.m_Keywords.empty());
  EXPECT_EQ(c.Rating(), 2);
  EXPECT_EQ(c.m_OpenCount, 3);

  // The number in brackets is the count of columns found in the header. The texts arrive in sink_
  // although the import was given a null sink, because the catalogue has its own from SetUp.
  EXPECT_EQ(sink_.statuses.front(), "Importing CSV file(5)...");
  // The line number counts applied records and not lines of the file: a.jpg was the first, so
  // d.jpg is 2 and c.jpg is 3 despite the skipped lines between them.
  const Fields tail(sink_.statuses.end() - 4, sink_.statuses.end());
  EXPECT_EQ(At("/p/d.jpg").m_Title, "untidy path");
  EXPECT_EQ(tail, (Fields{"Line 2: /p/d.jpg", "Line 3: /p/c.jpg", "Finishing...", ""}));
  EXPECT_EQ(sink_.busy_depth, 0);
  EXPECT_TRUE(responder_.messages.empty());
}

// Without the last two columns, the rating (0x0A is rating 5) and the count must stay as they were
// and not fall to zero.
TEST_F(CsvExchange, ImportWithThreeColumnsKeepsRatingAndCount) {
  Add({{"/p/a.jpg", kKindPicture, "old", {"k"}, 0x0A, 40, 0}});
  ASSERT_TRUE(db_.ImportCsv(ImportText("FULLPATH,CAPTION,KEYWORDS\n/p/a.jpg,T,x y\n"), &sink_));
  const DbRecord a = At("/p/a.jpg");
  EXPECT_EQ(a.m_Title, "T");
  EXPECT_EQ(a.m_Keywords, (Fields{"x", "y"}));
  EXPECT_EQ(a.m_Flags, 0x0A);
  EXPECT_EQ(a.m_OpenCount, 40);
  EXPECT_EQ(sink_.statuses.front(), "Importing CSV file(3)...");
}

// The header is checked before any record is touched. The message repeats the rejected line, and
// the title stays "old" although the line below the header names an existing path.
TEST_F(CsvExchange, ImportRefusesAnUnknownHeader) {
  Add({{"/p/a.jpg", kKindPicture, "old", {"k"}, 0, 0, 0}});
  ASSERT_FALSE(db_.ImportCsv(ImportText("PATH,TITLE\n/p/a.jpg,new\n"), nullptr));
  ASSERT_EQ(responder_.messages.size(), 1u);
  EXPECT_EQ(responder_.messages[0].text, "Read Header error\nPATH,TITLE");
  EXPECT_EQ(responder_.messages[0].icon, platform::MsgIcon::kNone);
  EXPECT_EQ(At("/p/a.jpg").m_Title, "old");
  EXPECT_FALSE(db_.ImportCsv(folder_ / "no such.csv", nullptr));
}

// Spreadsheets save with CR LF and a byte-order mark.
TEST_F(CsvExchange, ImportReadsCrLfFilesWithAByteOrderMark) {
  Add({{"/p/a.jpg", kKindPicture, "", {}, 0, 0, 0}, {"/p/b.jpg", kKindPicture, "", {}, 0, 0, 0}});
  // The byte-order mark is a separate literal because a hex escape takes in every hex digit that
  // follows, and the F of FULLPATH is one. The CR must be removed from the line ends too, or the
  // header would not match and the last column would carry it.
  const std::string csv =
      "\xEF\xBB\xBF" "FULLPATH,CAPTION,KEYWORDS,STARS,OPENCOUNT\r\n"
      "/p/a.jpg,\"one, two\",k\tl,1,2\r\n"
      "/p/b.jpg,B,\xE9t\xE9,3,4\r\n";
  ASSERT_TRUE(db_.ImportCsv(ImportText(csv), nullptr));
  const DbRecord a = At("/p/a.jpg");
  EXPECT_EQ(a.m_Title, "one, two");
  EXPECT_EQ(a.m_Keywords, (Fields{"k", "l"}));  // a tab would split the side files' words
  EXPECT_EQ(a.Rating(), 1);
  const DbRecord b = At("/p/b.jpg");
  EXPECT_EQ(b.m_Title, "B");
  EXPECT_EQ(b.m_Keywords, Fields{"été"});  // Latin-1 bytes read as such
  EXPECT_EQ(b.m_OpenCount, 4);
}

// Each line is one record: a quote opened and never closed ends with its own
// line, which then has too few fields and is skipped; it must not swallow the
// lines after it, not even up to a later quote.
TEST_F(CsvExchange, ImportReadsOneRecordALineWhateverItsQuotes) {
  Add({{"/p/a.jpg", kKindPicture, "a", {}, 0, 0, 0},
       {"/p/b.jpg", kKindPicture, "b", {}, 0, 0, 0},
       {"/p/c.jpg", kKindPicture, "c", {}, 0, 0, 0},
       {"/p/d.jpg", kKindPicture, "d", {}, 0, 0, 0}});
  // The first record ends with its line and reads as two fields, the path and "broken,kw,1,2". If
  // quotes could span lines, it would run on to the quote in the line for c.jpg and b.jpg would be
  // lost. The record for d.jpg breaks into pieces of two and four fields, and both are skipped.
  const std::string csv =
      "FULLPATH,CAPTION,KEYWORDS,STARS,OPENCOUNT\n"
      "/p/a.jpg,\"broken,kw,1,2\n"
      "/p/b.jpg,fine,k,1,1\n"
      "/p/c.jpg,\"with, comma\",k,2,2\n"
      "/p/d.jpg,\"two\n"  // a line break inside quotes, as other programs write it
      "lines\",k,3,3\n";
  ASSERT_TRUE(db_.ImportCsv(ImportText(csv), &sink_));
  EXPECT_EQ(At("/p/a.jpg").m_Title, "a");
  EXPECT_EQ(At("/p/b.jpg").m_Title, "fine");
  EXPECT_EQ(At("/p/c.jpg").m_Title, "with, comma");
  EXPECT_EQ(At("/p/d.jpg").m_Title, "d");
  const Fields tail(sink_.statuses.end() - 4, sink_.statuses.end());
  EXPECT_EQ(tail, (Fields{"Line 1: /p/b.jpg", "Line 2: /p/c.jpg", "Finishing...", ""}));
  EXPECT_TRUE(responder_.messages.empty());
}

TEST_F(CsvExchange, ExportThenImportRestoresTheMetadata) {
  // The items put commas, quotes and non-ASCII text in the path, caption and keywords, and use the
  // largest 16-bit count, 65535. No item has the lock bit set, because the CSV carries the stars
  // but not the lock, and the flags are compared whole.
  const std::vector<Item> items = {
      {"/p/日本/海.jpg", kKindPicture, "\"quoted\", with comma", {"海", "sky"}, 0x0A, 65535, 0},
      {"/p/x,y.jpg", kKindPicture, "\"", {}, 0x02, 0, 0},
      {"/p/plain.jpg", kKindOtherFile, "", {"a", "b", "c"}, 0x00, 1, 0},
      // Line breaks are written as the side files write them.
      {"/p/lines.jpg", kKindPicture, "two\r\nlines\n", {"x\ny", "z"}, 0x04, 2, 0},
  };
  Add(items);
  ASSERT_TRUE(db_.ExportCsv(folder_ / "round.csv"));
  // Every exported value is overwritten first, so the checks below can pass only if the import
  // really wrote it back. This includes the empty captions and keyword lists, which must replace
  // "changed".
  for (int i = 0; i < db_.GetRecordCount(); ++i) {
    DbRecord r;
    db_.GetRecord(i, r);
    r.m_Title = "changed";
    r.m_Keywords = {"changed"};
    r.m_Flags = 0;
    r.m_OpenCount = 9;
    db_.SetRecord(i, r);
  }
  ASSERT_TRUE(db_.ImportCsv(folder_ / "round.csv", nullptr));
  // Each item is copied so that its expected values can be adjusted. In a caption CR and LF each
  // become a blank, so "two\r\nlines\n" has two blanks inside and one at the end. In a keyword a
  // line break becomes an underscore, since a blank would split x and y into two keywords.
  for (Item item : items) {
    SCOPED_TRACE(item.path);
    if (std::string(item.path) == "/p/lines.jpg") {
      item.title = "two  lines ";
      item.keywords = {"x_y", "z"};
    }
    const DbRecord r = At(item.path);
    EXPECT_EQ(r.m_Title, item.title);
    EXPECT_EQ(r.m_Keywords, item.keywords);
    EXPECT_EQ(r.m_Flags, item.flags);
    EXPECT_EQ(r.m_OpenCount, item.open_count);
  }
}

// The number is the record's place in the whole catalogue, notes included, so the list goes from
// 1/3 to 3/3. Each keyword is followed by a blank, the last one too. The first date holds because
// SetUp fixed the zone to UTC.
TEST_F(CsvExchange, PlainTextListsEveryRecordButNotes) {
  Add({{"/p/b.jpg", kKindPicture, "Sea, sky", {"sea", "sky"}, 0x06, 12, 1766000616},
       {"/p/note", kKindNote, "", {}, 0, 0, 1766000616},
       {"/p/a.mp4", kKindOtherFile, "", {}, 0, 0, -5}});
  ASSERT_TRUE(db_.ExportPlainText(folder_ / "list.txt"));
  EXPECT_EQ(folder_.Read("list.txt"),
            "Number: 1/3\n"
            "Fullpath:/p/b.jpg\n"
            "Date: 2025.12.17 19:43:36\n"
            "Title: Sea, sky\n"
            "Keywords: sea sky \n"
            "\n"
            "Number: 3/3\n"
            "Fullpath:/p/a.mp4\n"
            "Date:    0.00.00 -1:-1:-1\n"  // a time with no local form
            "Title: \n"
            "Keywords: \n"
            "\n");
}

// A file that cannot be written leaves the previous one whole.
TEST_F(CsvExchange, FailedExportsLeaveThePreviousFile) {
  Add(kThree);
  folder_.Write("out.csv", "previous");
  folder_.Write("list.txt", "previous");
  // The hook fails each write step and lets the other steps through. It is removed before the
  // files are read back.
  platform::SetFsFaultHook([](platform::FsStep step, const std::string&) {
    return step == platform::FsStep::kWrite;
  });
  EXPECT_FALSE(db_.ExportCsv(folder_ / "out.csv"));
  EXPECT_FALSE(db_.ExportPlainText(folder_ / "list.txt"));
  platform::SetFsFaultHook(nullptr);
  EXPECT_EQ(folder_.Read("out.csv"), "previous");
  EXPECT_EQ(folder_.Read("list.txt"), "previous");
  // Here the target folder does not exist, so the export fails without the hook. Neither kind of
  // failure shows a message; the caller learns of it from the result.
  EXPECT_FALSE(db_.ExportCsv(folder_ / "no folder/out.csv"));
  EXPECT_TRUE(responder_.messages.empty());
}

TEST_F(CsvExchange, CommandsUseTheirDialogsAndAddTheExtension) {
  Add(kThree);
  // The answers are used up in order, one for each dialog. The empty one stands for a cancelled
  // dialog, which makes the command return false, and its request is still recorded, so the text
  // export is request 2.
  responder_.file_answers = {folder_ / "chosen", std::nullopt, folder_ / "listing"};
  EXPECT_TRUE(RunExportCsvCommand(db_));
  EXPECT_FALSE(RunExportCsvCommand(db_));  // cancelled
  EXPECT_TRUE(RunExportPlainTextCommand(db_));
  EXPECT_TRUE(folder_.Exists("chosen.csv"));
  EXPECT_TRUE(folder_.Exists("listing.txt"));
  ASSERT_EQ(responder_.file_requests.size(), 3u);
  const platform::FileDialogRequest& csv = responder_.file_requests[0];
  EXPECT_EQ(csv.kind, platform::FileDialogKind::kSave);
  EXPECT_EQ(csv.initial_name, "morvu_database.csv");
  EXPECT_TRUE(csv.confirm_overwrite);
  ASSERT_EQ(csv.filters.size(), 2u);
  EXPECT_EQ(csv.filters[0].first, "CSV File(*.csv)");
  EXPECT_EQ(csv.filters[0].second, "*.csv;*.CSV");
  EXPECT_EQ(csv.filters[1].second, "*");
  EXPECT_EQ(responder_.file_requests[2].initial_name, "morvu_database.txt");
  EXPECT_EQ(responder_.file_requests[2].filters[0].first, "Text File(*.txt)");

  // The name already ends in the extension and is opened as it is. The import reads the file that
  // the first command wrote.
  responder_.file_answers = {folder_ / "chosen.csv"};
  EXPECT_TRUE(RunImportCsvCommand(db_, &sink_));
  EXPECT_EQ(responder_.file_requests.back().kind, platform::FileDialogKind::kOpen);
}

// The dialog confirmed replacing the name as typed; the name with the
// extension added is another file, and replacing it is asked again.
TEST_F(CsvExchange, ExportAsksBeforeReplacingTheNameWithItsExtension) {
  Add(kThree);
  folder_.Write("chosen.csv", "keep me");
  // Both runs choose the same name, so the question comes up twice. No must leave the file
  // untouched and make the command return false; Yes lets the export replace it.
  responder_.file_answers = {folder_ / "chosen", folder_ / "chosen"};
  responder_.answers = {platform::MsgAnswer::kNo, platform::MsgAnswer::kYes};
  EXPECT_FALSE(RunExportCsvCommand(db_));
  EXPECT_EQ(folder_.Read("chosen.csv"), "keep me");
  EXPECT_TRUE(RunExportCsvCommand(db_));
  EXPECT_NE(folder_.Read("chosen.csv"), "keep me");
  EXPECT_EQ(responder_.messages.size(), 2u);
}

// The replace question and the filter labels are the active module's, in
// either language.
TEST_F(CsvExchange, ItsTextsComeFromTheResources) {
  struct Case {
    bool english;
    std::string question, all_files;
  };
  const std::string chosen = folder_ / "chosen.csv";
  const std::vector<Case> cases = {
      {false, chosen + " は既にあります。\n置き換えますか?", "All(*.*)"},
      {true, "\u201C" + chosen + "\u201D already exists. Do you want to replace it?", "All files"},
  };
  Add(kThree);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.english);
    // Resetting brings back the built-in Japanese texts, so each case starts from the same state,
    // and the English module is loaded on top where needed.
    res::ResetResourcesForTest();
    if (c.english) {
      ASSERT_TRUE(res::LoadResourceModule(res::test::EnglishModuleFolder()));
    }
    // The file has to exist for the question to be asked. Requests and messages of the previous
    // case are cleared so that index 0 belongs to this one.
    folder_.Write("chosen.csv", "keep me");
    responder_.messages.clear();
    responder_.file_requests.clear();
    responder_.file_answers = {folder_ / "chosen"};
    responder_.answers = {platform::MsgAnswer::kNo};
    EXPECT_FALSE(RunExportCsvCommand(db_));
    ASSERT_EQ(responder_.messages.size(), 1u);
    EXPECT_EQ(responder_.messages[0].text, c.question);
    ASSERT_EQ(responder_.file_requests.size(), 1u);
    ASSERT_EQ(responder_.file_requests[0].filters.size(), 2u);
    EXPECT_EQ(responder_.file_requests[0].filters[1].first, c.all_files);
  }
  // The loaded module outlives the fixture, so the default texts are put back for the tests that
  // follow.
  res::ResetResourcesForTest();
}

// ---- the exit backup ------------------------------------------------------

class ExitBackup : public ::testing::Test {
 protected:
  // The backup path is built from the program folder, so this points it at the temporary folder.
  // These tests also keep the catalogue there, next to the backup.
  void SetUp() override { platform::SetProgramFolderForTest(folder_.path()); }
  void TearDown() override { platform::SetProgramFolderForTest(""); }
  TempFolder folder_;
  platform::ScriptedResponder responder_;
};

// A catalogue that failed to open has no records to offer, and writing it out would replace a good
// backup with a bare header. Export, import and backup must therefore all refuse, and the old
// backup and the index must keep their exact bytes.
TEST_F(ExitBackup, IsNeverWrittenWhileNotConnected) {
  folder_.Write("morvu_dat.csv", "FULLPATH,CAPTION,KEYWORDS,STARS,OPENCOUNT\n/p/a.jpg,,,5,1\n");
  CPictureDb db;
  db.SetFolder(folder_.path());
  ASSERT_TRUE(db.CreateFiles());
  // The files are created properly first and then only the first seven bytes of the index are
  // replaced, so the version is the one thing that keeps Connect from succeeding.
  std::string index = folder_.Read("morvu_idx.dat");
  index.replace(0, 7, "MORI999");  // a version this program cannot read
  folder_.Write("morvu_idx.dat", index);
  ASSERT_FALSE(db.Connect());

  EXPECT_FALSE(WriteExitBackup(db));
  EXPECT_FALSE(db.ExportCsv(folder_ / "other.csv"));
  EXPECT_FALSE(db.ImportCsv(folder_ / "morvu_dat.csv", nullptr));
  EXPECT_FALSE(db.ExportPlainText(folder_ / "other.txt"));
  EXPECT_EQ(folder_.Read("morvu_dat.csv"),
            "FULLPATH,CAPTION,KEYWORDS,STARS,OPENCOUNT\n/p/a.jpg,,,5,1\n");
  EXPECT_FALSE(folder_.Exists("other.csv"));
  EXPECT_FALSE(folder_.Exists("other.txt"));
  EXPECT_EQ(folder_.Read("morvu_idx.dat"), index);
}

// A connected but empty catalogue is a valid state and does write its backup, which is then the
// header line alone. Comparing the whole file shows that nothing of the old text remains.
TEST_F(ExitBackup, ReplacesThePreviousBackupWhole) {
  folder_.Write("morvu_dat.csv", "old backup");
  CPictureDb db;
  db.SetFolder(folder_.path());
  ASSERT_TRUE(db.CreateFiles());
  ASSERT_TRUE(db.Connect());
  EXPECT_EQ(ExitBackupPath(), folder_ / "morvu_dat.csv");
  ASSERT_TRUE(WriteExitBackup(db));
  EXPECT_EQ(folder_.Read("morvu_dat.csv"), "FULLPATH,CAPTION,KEYWORDS,STARS,OPENCOUNT\n");
  // Temporary files begin with a dot; none is left behind.
  for (const std::string& name : folder_.Names()) EXPECT_NE(name[0], '.') << name;
  EXPECT_TRUE(db.Close());
}

}  // namespace
}  // namespace catalog
