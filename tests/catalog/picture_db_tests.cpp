// The catalogue's life cycle: creating, connecting, converting the old index,
// saving, closing; golden file sets; and the cases where a damaged or missing
// file must neither crash nor cost the user the catalogue.
#include "catalog/picture_db.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>

#include <gtest/gtest.h>

#include "catalog/byte_helpers.h"
#include "catalog/index_file.h"
#include "catalog/picture_db_test_access.h"
#include "catalog/save_set.h"
#include "catalog/side_files.h"
#include "platform/child_as_nobody.h"
#include "platform/fifo_guard.h"
#include "platform/safe_files.h"

namespace catalog {
namespace {

using catalogtest::CatalogFixture;
using catalogtest::Payload;
using catalogtest::PictureRecord;
using catalogtest::SizeOf;
using testbytes::Bytes;
using testbytes::Hex;

// Builds the string from the iterator pair, not from a C string, so the zero bytes that fill most
// of a header survive. The result can then be compared directly with what folder_.Read returns.
std::string Text(const Bytes& b) { return std::string(b.begin(), b.end()); }

// The 256 bytes of a file header with a magic and a count.
Bytes HeaderBytes(const char* magic, std::uint32_t count) {
  // Zero fill supplies everything the lines below leave out: the terminator after the seven-letter
  // magic, the two upper bytes of the size field at 8, and the whole tail from byte 16 on.
  Bytes b(256, 0);
  testbytes::PlaceText(b, 0, magic);
  b[8] = 0x00;
  b[9] = 0x01;  // 256
  // The count is stored low byte first. A count of 3 gives 03 00 00 00 at offsets 12 to 15, and
  // 1000 would give E8 03 00 00.
  b[12] = static_cast<std::uint8_t>(count);
  b[13] = static_cast<std::uint8_t>(count >> 8);
  b[14] = static_cast<std::uint8_t>(count >> 16);
  b[15] = static_cast<std::uint8_t>(count >> 24);
  return b;
}

class PictureDbLife : public CatalogFixture {};

// Pins the files twice: as CreateFiles leaves them, and again after a connect and close with no
// records. The index and data headers are spelled out in hex the first time, which also checks
// HeaderBytes independently before other tests lean on it.
TEST_F(PictureDbLife, EmptyCatalogueIsCreatedConnectedAndClosedAsTheGoldenSet) {
  ASSERT_TRUE(db_.CreateFiles());
  EXPECT_EQ(folder_.Read(kIndexFileName),
            Text(Hex("4D 4F 52 49 30 30 32 00  00 01 00 00  00 00 00 00")) + std::string(240, '\0'));
  EXPECT_EQ(folder_.Read(kDataFileName),
            Text(Hex("4D 4F 52 44 30 30 31 00  00 01 00 00  00 00 00 00")) + std::string(240, '\0'));
  ASSERT_TRUE(db_.Connect());
  EXPECT_EQ(db_.GetRecordCount(), 0);
  EXPECT_TRUE(db_.Close());

  EXPECT_EQ(folder_.Read(kIndexFileName).size(), 256u);
  EXPECT_EQ(folder_.Read(kIndexFileName), Text(HeaderBytes("MORI002", 0)));
  EXPECT_EQ(folder_.Read(kDataFileName), Text(HeaderBytes("MORD001", 0)));
  // The text side files first appear in these checks after Close. With no records each is just its
  // magic line and a count line of 0.
  EXPECT_EQ(folder_.Read(kKeywordFileName), "MORVU_KWD_001\n0\n");
  EXPECT_EQ(folder_.Read(kFileNameFileName), "MORVU_FNM_001\n0\n");
  EXPECT_EQ(folder_.Read(kTitleFileName), "MORVU_TTL_001\n0\n");
  EXPECT_EQ(folder_.Read(kColourFileName),
            Text(Hex("43 4C 32 00  00 00 00 00")) + std::string(264, '\0'));
  // Nothing else is left behind: no temporaries, no marker.
  EXPECT_EQ(folder_.Names(),
            (std::vector<std::string>{kColourFileName, kDataFileName, kFileNameFileName,
                                      kIndexFileName, kKeywordFileName, kTitleFileName}));
  EXPECT_TRUE(dialogs_.messages.empty());
}

// Three records with a value in every field, added out of path order.
class GoldenSet : public CatalogFixture {
 protected:
  // Adds the records in the order c, a, b, so until the close index 0 is c.mov, 1 is a.jpg and 2
  // is "b b.jpg". The keyword, title and histogram calls below use those indexes, while the
  // expected files use path order: a is 0, b is 1, c is 2.
  void Build() {
    OpenEmpty();
    DbRecord c = PictureRecord("/pics/c.mov", 0, 40);
    c.m_Kind = kKindOtherFile;
    // Extreme values are spread over the three records to catch a wrong width or sign in the
    // index: the largest 32-bit file size here, a time before 1970 and a negative tilt on a.jpg,
    // and an open count of 65535 on "b b.jpg".
    c.m_FileSize = 0xFFFFFFFFu;
    c.m_OffsetX = -0.5f;
    c.m_Rotation = -45.0f;
    c.m_Flags = 0x01;
    c.m_Width = 128;
    c.m_Height = 128;
    c.m_Z = 90.0f;
    DbRecord a = PictureRecord("/pics/a.jpg", -86400, 20);
    a.m_FileSize = 123456;
    a.m_OffsetX = 1.5f;
    a.m_OffsetY = -2.0f;
    a.m_Rotation = 90.0f;
    a.m_Flags = 0x0B;
    a.m_Z = -5.0f;
    a.m_OpenCount = 7;
    a.m_Tilt = -85;
    DbRecord b = PictureRecord("/pics/b b.jpg", 1700000000, 33);
    b.m_FileSize = 999;
    b.m_OffsetY = 0.25f;
    b.m_Scale = 2.0f;
    b.m_Flags = 0x04;
    b.m_Width = 4000;
    b.m_Height = 3000;
    b.m_OpenCount = 65535;
    b.m_Tilt = 12;
    for (const DbRecord* r : {&c, &a, &b}) {
      // A block is a 304-byte header plus the payload, padded to a multiple of 16. For c that is
      // 256 + 304 + 40 = 600, so a starts at 608; then 608 + 304 + 20 = 932, so b starts at 944.
      const auto payload = Payload(r->m_DataLength, 3);
      ASSERT_TRUE(db_.AddData(r->m_Path, payload, *r, r->m_Width, r->m_Height, 128, 128, -1, false));
    }
    // c at 256, a at 608, b at 944.
    ASSERT_TRUE(db_.AddKeyword(1, "sea"));
    ASSERT_TRUE(db_.AddKeyword(1, "sky"));
    ASSERT_TRUE(db_.AddKeyword(0, "clip"));
    DbRecord copy;
    ASSERT_TRUE(db_.GetRecord(2, copy));
    // GetRecord fills a separate copy, so the title reaches the catalogue through SetRecord and
    // not through this assignment.
    copy.m_Title = "Holiday, beach";
    db_.SetRecord(2, copy);
    for (int k = 0; k < ColourHistogram::kBins; ++k) {
      // Record 2 gets no histogram on purpose, so that the colour file also has to show how an
      // uncomputed one is stored. The rising counts in record 1 reveal swapped bins, and 0x0102 in
      // record 0 reveals swapped bytes.
      db_.GetHistogram(1).m_Counts[k] = static_cast<std::uint16_t>(k);
      db_.GetHistogram(0).m_Counts[k] = 0x0102;
    }
  }

  // The index as it must look after the close, with 64 bytes for each record in path order. The
  // block positions keep the order of adding: a.jpg has 60 02 (608), "b b.jpg" has B0 03 (944) and
  // c.mov has 00 01 (256). Sorting therefore moves index entries but not the blocks in the data
  // file.
  static std::string ExpectedIndex() {
    Bytes b = HeaderBytes("MORI002", 3);
    // /pics/a.jpg
    const Bytes a = Hex(
        "60 02 00 00 00 00 00 00  80 AE FE FF  00 00 00 00  40 E2 01 00"
        "00 00 C0 3F  00 00 00 C0  00 00 80 3F  00 00 B4 42  14 00 01 0B"
        "80 02 E0 01  00 00 A0 C0  07 00 AB FF  00 00 00 00 00 00 00 00 00 00 00 00");
    // /pics/b b.jpg
    const Bytes bb = Hex(
        "B0 03 00 00 00 00 00 00  00 F1 53 65  00 00 00 00  E7 03 00 00"
        "00 00 00 00  00 00 80 3E  00 00 00 40  00 00 00 00  21 00 01 04"
        "A0 0F B8 0B  00 00 00 00  FF FF 0C 00  00 00 00 00 00 00 00 00 00 00 00 00");
    // /pics/c.mov
    const Bytes c = Hex(
        "00 01 00 00 00 00 00 00  00 00 00 00  00 00 00 00  FF FF FF FF"
        "00 00 00 BF  00 00 00 00  00 00 80 3F  00 00 34 C2  28 00 03 01"
        "80 00 80 00  00 00 B4 42  00 00 00 00  00 00 00 00 00 00 00 00 00 00 00 00");
    // The total is 256 + 3 * 64 = 448 bytes. The last 12 bytes of each record are zero and are
    // pinned too, so nothing may leak into them.
    return Text(testbytes::Concat({b, a, bb, c}));
  }

  static std::string ExpectedColours() {
    // The colour file has a 272-byte header with its count at offset 4, followed by 96 bytes for
    // each record: 48 counters of two bytes, low byte first.
    Bytes b(272, 0);
    testbytes::PlaceText(b, 0, "CL2");
    b[4] = 3;
    for (int k = 0; k < 48; ++k) {  // a.jpg: 0, 1, 2, ...
      b.push_back(static_cast<std::uint8_t>(k));
      b.push_back(0);
    }
    // A histogram that was not computed is written as all FF, not left out, so that the rows after
    // it stay at the offset their index gives.
    b.insert(b.end(), 96, 0xFF);  // b b.jpg: not computed
    for (int k = 0; k < 48; ++k) {  // c.mov: 0x0102 each
      b.push_back(0x02);
      b.push_back(0x01);
    }
    return Text(b);
  }
};

// Checks both directions on one set. The written bytes are compared with literals, so a matching
// mistake in the writer and the reader cannot cancel out.
TEST_F(GoldenSet, CloseWritesThePinnedFilesAndConnectReadsThemBackUnchanged) {
  Build();
  ASSERT_TRUE(db_.Close());
  EXPECT_EQ(folder_.Read(kIndexFileName), ExpectedIndex());
  // Records without keywords or a title have no line in those two files, yet the second line still
  // gives the full record count of 3. The file name list, in contrast, has a line for every
  // record.
  EXPECT_EQ(folder_.Read(kKeywordFileName), "MORVU_KWD_001\n3\n0 2 sea sky\n2 1 clip\n");
  EXPECT_EQ(folder_.Read(kFileNameFileName),
            "MORVU_FNM_001\n3\n0 /pics/a.jpg\n1 /pics/b b.jpg\n2 /pics/c.mov\n");
  EXPECT_EQ(folder_.Read(kTitleFileName), "MORVU_TTL_001\n3\n1 Holiday, beach\n");
  EXPECT_EQ(folder_.Read(kColourFileName), ExpectedColours());
  // The last block ends at 944 + 304 + 33 = 1281, and 15 bytes of padding bring the file to 1296,
  // a multiple of 16.
  EXPECT_EQ(SizeOf(folder_ / kDataFileName), 944 + 304 + 33 + 15);

  const auto first = Snapshot();
  // A second object on the same folder has to get everything from disk, since it shares no memory
  // with db_.
  CPictureDb again;
  again.SetFolder(folder_.path());
  ASSERT_TRUE(again.Connect());
  ASSERT_EQ(again.GetRecordCount(), 3);
  DbRecord r;
  ASSERT_TRUE(again.GetRecord(0, r));
  EXPECT_EQ(r.m_Path, "/pics/a.jpg");
  EXPECT_EQ(r.m_Keywords, (std::vector<std::string>{"sea", "sky"}));
  EXPECT_EQ(r.m_Tilt, -85);
  // Bin 47 is the last one, so a reader that stops short or is shifted by a bin fails here.
  EXPECT_EQ(r.m_Histogram.m_Counts[47], 47);
  ASSERT_TRUE(again.GetRecord(1, r));
  EXPECT_EQ(r.m_Title, "Holiday, beach");
  // The row of FF bytes must come back as "not computed", and not as 48 real counts of 65535.
  EXPECT_FALSE(r.m_Histogram.IsComputed());
  ASSERT_TRUE(again.GetRecord(2, r));
  EXPECT_EQ(r.m_Kind, kKindOtherFile);
  EXPECT_EQ(r.m_Keywords, (std::vector<std::string>{"clip"}));
  // The block is where the record says.
  std::vector<std::uint8_t> block(304 + 40);
  ASSERT_TRUE(again.GetData(2, block.data(), block.size()));
  // Skips the 304-byte block header and compares the payload with the seed that Build used. Index
  // 2 is c.mov now, although it was record 0 when its block was written, so this also shows that
  // the position moved along with its record.
  EXPECT_EQ(std::vector<std::uint8_t>(block.begin() + 304, block.end()), Payload(40, 3));
  ASSERT_TRUE(again.Close());
  // A connect and close without edits must reproduce the set byte for byte. Snapshot holds names
  // as well as contents, so an extra or missing file fails here too.
  EXPECT_EQ(Snapshot(), first);
}

// A catalogue large enough that every file of its set is written, and read
// back, in many pieces: paths of every length, keywords, titles (one longer
// than any piece, one with a line break), histograms and every persistent field
// varied. Its files are pinned by hash, and Connect must bring back each record.
class LargeSet : public CatalogFixture {
 protected:
  static constexpr int kRecords = 30000;

  // The pinned sizes and hashes depend on the exact sequence of next() calls. Adding, dropping or
  // reordering a call changes all values drawn after it, and the hashes with them.
  static std::vector<DbRecord> Make() {
    std::vector<DbRecord> out(kRecords);
    std::uint64_t seed = 12345;
    const auto next = [&seed] {
      // A fixed integer generator that wraps modulo 2^64, so every platform gets the same values.
      // The shift by 33 keeps the upper 31 bits, which means the times and file sizes drawn from
      // it are not negative.
      seed = seed * 6364136223846793005ull + 1442695040888963407ull;
      return static_cast<std::uint32_t>(seed >> 33);
    };
    for (int i = 0; i < kRecords; ++i) {
      DbRecord& r = out[static_cast<std::size_t>(i)];
      // No payload is ever added for these records, so each must say it has no block. The test
      // expects a connect without messages, and a position pointing into the empty data file would
      // contradict that.
      r.m_DataPos = kNoBlock;
      r.m_Kind = static_cast<std::uint8_t>(1 + next() % 3);
      r.m_Time = static_cast<std::int32_t>(next());
      r.m_FileSize = next();
      // Eighths from 0 to 124.875 are exact in a float, so neither the stored bytes nor the later
      // comparison depend on rounding.
      r.m_OffsetX = static_cast<float>(next() % 1000) / 8.0f;
      r.m_Scale = 1.0f;
      r.m_Flags = static_cast<std::uint8_t>(next() & 0x0F);
      r.m_Width = static_cast<std::uint16_t>(next());
      r.m_Height = static_cast<std::uint16_t>(next());
      r.m_OpenCount = static_cast<std::uint16_t>(next());
      r.m_Tilt = static_cast<std::int16_t>(next());
      // The run of letters is 0 to 89 long, which makes the record lengths uneven and moves the
      // piece boundaries around. The non-ASCII folder part puts multi-byte characters near some of
      // them, and the number at the end keeps each path unique.
      r.m_Path = "/home/u/Pictures/" + std::string(next() % 90, static_cast<char>('a' + i % 26)) + "/写真 " +
                 std::to_string(i) + ".jpg";
      // "blue sky" has a space, which is also the separator in the keyword file. It comes back as
      // "blue_sky", and the test allows for that.
      if (i % 2 == 0) r.m_Keywords = {"sea", "blue sky", std::to_string(i), "gull"};
      // Record 7 gets "Title 7". Record 14, being even as well, gets a line break, which would
      // split its line in the title file if it were written as it is.
      if (i % 7 == 0) r.m_Title = "Title " + std::to_string(i) + (i % 2 == 0 ? "\r\nnext line" : "");
      // Every fifth record keeps its uncomputed histogram and draws no numbers for it, so both
      // kinds of colour row are mixed throughout the file.
      if (i % 5 != 0)
        for (auto& c : r.m_Histogram.m_Counts) c = static_cast<std::uint16_t>(next());
    }
    // Record 100 is not a multiple of 7, so this is the only title it receives. Alone it makes up
    // most of the 1597568 bytes pinned for the title file.
    out[100].m_Title = std::string(1500000, 'T');
    return out;
  }

  // FNV-1a, 64 bits.
  static std::uint64_t Hash(const std::string& bytes) {
    std::uint64_t h = 14695981039346656037ull;
    // The cast to unsigned char matters where char is signed: a byte above 0x7F would otherwise be
    // sign-extended and flip the upper bits of the hash. The paths contain such bytes.
    for (const char c : bytes) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    return h;
  }
};

TEST_F(LargeSet, FlushWritesThePinnedBytesAndConnectReadsEveryRecordBack) {
  OpenEmpty();
  const std::vector<DbRecord> records = Make();
  // Puts the records in place directly instead of through 30000 AddData calls, which would each
  // write a block. The helper also sets the side files' count to match.
  PictureDbTestAccess::SetRecords(db_, records);
  ASSERT_TRUE(db_.Flush());
  // Two of the sizes can be checked by hand: the index is 256 + 30000 * 64 = 1920256, and the
  // colour file is 272 + 30000 * 96 = 2880272. The text files vary with the generated data.
  const struct {
    const char* name;
    std::size_t size;
    std::uint64_t hash;
  } kPinned[] = {
      {kIndexFileName, 1920256u, 0x10bcd6c4dd13e687ull},
      {kKeywordFileName, 468910u, 0xcd0683b58ed441d0ull},
      {kFileNameFileName, 2544955u, 0x1d4e5fe34ab9e316ull},
      {kTitleFileName, 1597568u, 0x522938a9d34695b6ull},
      {kColourFileName, 2880272u, 0x611101d2e7963fb0ull},
  };
  for (const auto& file : kPinned) {
    SCOPED_TRACE(file.name);
    const std::string bytes = folder_.Read(file.name);
    EXPECT_EQ(bytes.size(), file.size);
    EXPECT_EQ(Hash(bytes), file.hash);
  }

  CPictureDb again;
  again.SetFolder(folder_.path());
  ASSERT_TRUE(again.Connect());
  const std::vector<DbRecord>& read = again.Records();
  ASSERT_EQ(read.size(), records.size());
  // Comparing by position relies on Flush leaving the records in the order given. The paths are
  // not sorted, so a reordering would show up at once.
  for (std::size_t i = 0; i < records.size(); ++i) {
    SCOPED_TRACE(i);
    std::string title = records[i].m_Title;
    // Saving a title replaces each carriage return and line feed with its own space, so "\r\n"
    // becomes two spaces and "Title 14\r\nnext line" reads back as "Title 14  next line". The
    // expected value gets the same treatment before the comparison.
    std::replace(title.begin(), title.end(), '\r', ' ');
    std::replace(title.begin(), title.end(), '\n', ' ');
    std::vector<std::string> keywords = records[i].m_Keywords;
    for (std::string& k : keywords) std::replace(k.begin(), k.end(), ' ', '_');
    ASSERT_EQ(read[i].Persistent(), records[i].Persistent());
    ASSERT_EQ(read[i].m_Path, records[i].m_Path);
    ASSERT_EQ(read[i].m_Keywords, keywords);
    ASSERT_EQ(read[i].m_Title, title);
    ASSERT_EQ(read[i].m_Histogram, records[i].m_Histogram);
  }
  EXPECT_TRUE(dialogs_.messages.empty());
}

// After a failed connect, any write could replace good files with an empty catalogue. Each case
// damages the folder in one way, tries every call that could save, and then demands that the
// folder is unchanged.
TEST_F(PictureDbLife, NothingIsSavedWhileNotConnected) {
  // A catalogue with records, then each way a connect can fail.
  OpenEmpty();
  Add("/p/a.jpg");
  Add("/p/b.jpg");
  ASSERT_TRUE(db_.Flush());
  ASSERT_TRUE(db_.Close());
  const std::string good_index = folder_.Read(kIndexFileName);

  struct Case {
    const char* name;
    std::function<void(TempFolder&)> damage;
    std::vector<platform::MsgAnswer> answers;
  };
  const std::vector<Case> cases = {
      {"unknown version", [&](TempFolder& f) {
         std::string s = good_index;
         // Byte 6 is the last digit of "MORI002", so this turns the index into version "MORI003".
         // The next case writes '1' there to make it look like the old version.
         s[6] = '3';
         f.Write(kIndexFileName, s);
       }, {}},
      {"old version declined", [&](TempFolder& f) {
         std::string s = good_index;
         s[6] = '1';
         f.Write(kIndexFileName, s);
       }, {platform::MsgAnswer::kNo}},
      {"short header", [&](TempFolder& f) { f.Write(kIndexFileName, good_index.substr(0, 100)); }, {}},
      {"data file unreadable", [&](TempFolder& f) {
         f.Write(kIndexFileName, good_index);
         ::rename((f / kDataFileName).c_str(), (f / "kept.dat").c_str());
         ::mkdir((f / kDataFileName).c_str(), 0755);
       }, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.damage(folder_);
    // Taken after the damage and before the connect. Snapshot skips anything but regular files, so
    // in the last case the directory standing in for the data file is left out, while kept.dat is
    // included.
    const auto before = Snapshot();
    CPictureDb db;
    db.SetFolder(folder_.path());
    // The answers must be queued before Connect, because the scripted dialog needs one as soon as
    // the question is asked. Only the declined conversion has an answer to give.
    for (auto a : c.answers) dialogs_.answers.push_back(a);
    EXPECT_FALSE(db.Connect());
    EXPECT_FALSE(db.IsConnected());
    EXPECT_EQ(db.GetRecordCount(), 0);
    EXPECT_FALSE(db.Flush());
    EXPECT_FALSE(db.SaveIndex());
    EXPECT_FALSE(db.RestorePaths());
    EXPECT_FALSE(db.ResetDataFile());
    const DbRecord r = PictureRecord("/p/c.jpg", 1, 4);
    EXPECT_FALSE(db.AddData("/p/c.jpg", Payload(4, 1), r, 1, 1, 128, 128, -1, false));
    EXPECT_FALSE(db.Close());
    EXPECT_EQ(Snapshot(), before);
    // Only the unreadable data file case leaves a kept.dat. The directory has to go before the
    // real data file can take its name back.
    if (folder_.Exists("kept.dat")) {
      ::rmdir((folder_ / kDataFileName).c_str());
      ::rename((folder_ / "kept.dat").c_str(), (folder_ / kDataFileName).c_str());
    }
    folder_.Write(kIndexFileName, good_index);
  }
}

// Connect has to say why it failed, and say it once: the whole list of messages is compared, so a
// second dialog would fail as well. The short header is 255 bytes, one less than a full one.
TEST_F(PictureDbLife, FailedConnectsShowTheirMessages) {
  OpenEmpty();
  ASSERT_TRUE(db_.Close());
  const std::string empty_index = folder_.Read(kIndexFileName);
  struct Case {
    const char* name;
    std::string index;  // empty: no index file
    std::string message;
  };
  std::string later = empty_index;
  later[6] = '3';
  const std::vector<Case> cases = {
      {"missing index", "", "Connect Error1"},
      {"short header", empty_index.substr(0, 255), "Connect Error2"},
      {"unknown version", later,
       folder_.path() + "morvu_idx.dat\nINDEX VERSION ERROR OCCURED:\nCurrent:MORI003\nRequired:MORI002"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ::unlink((folder_ / kIndexFileName).c_str());
    if (!c.index.empty()) folder_.Write(kIndexFileName, c.index);
    dialogs_.messages.clear();
    CPictureDb db;
    db.SetFolder(folder_.path());
    EXPECT_FALSE(db.Connect());
    EXPECT_EQ(Shown(), std::vector<std::string>{c.message});
  }
}

TEST_F(PictureDbLife, OldIndexIsConvertedAfterATimeStampedBackup) {
  // Three 56-byte records after the header.
  Bytes old = HeaderBytes("MORI001", 3);
  for (int i = 0; i < 3; ++i) {
    // Old records are 56 bytes, 8 fewer than the current 64, and the fields set here sit at the
    // same offsets in both layouts. The bytes at 4 and 50 are filled with junk because the new
    // layout reads them, as the upper half of the position and as the tilt, so a plain copy would
    // give wrong values.
    Bytes r(56, 0);
    r[1] = static_cast<std::uint8_t>(0x01 + 0x02 * i);  // position 0x100 + 0x200 * i
    r[4] = 0xEE;  // ignored
    r[8] = static_cast<std::uint8_t>(i + 1);          // time
    r[16] = 0x64;                                      // file size 100
    testbytes::Place(r, 28, Hex("00 00 80 3F"));       // scale 1.0
    r[36] = 10;                                        // payload length
    r[38] = kKindPicture;
    r[39] = 0x06;  // 3 stars
    r[40] = 0x80;  // width 128
    testbytes::Place(r, 44, Hex("00 00 A0 C0"));  // z -5
    r[48] = static_cast<std::uint8_t>(i);           // open count
    r[50] = 0x55;                                   // ignored (no tilt in the old layout)
    old.insert(old.end(), r.begin(), r.end());
  }
  folder_.Write(kIndexFileName, Text(old));
  Bytes data = HeaderBytes("MORD001", 0);
  data.resize(0x100 + 0x200 * 3, 0);
  // A connect treats a record as having lost its block when the mark at its position is wrong.
  // Without these marks the positions checked below would not survive, and there would be more
  // than the two expected messages.
  for (int i = 0; i < 3; ++i) testbytes::PlaceText(data, 0x100 + 0x200 * i, "DA");
  folder_.Write(kDataFileName, Text(data));
  // The backup's name contains local time, so the zone is fixed to make the name predictable.
  // tzset makes the C library pick up the change.
  setenv("TZ", "UTC", 1);
  tzset();
  db_.SetClock([] { return std::int64_t{1797505416}; });  // 2026-12-17 11:03:36 UTC
  dialogs_.answers.push_back(platform::MsgAnswer::kYes);
  ASSERT_TRUE(db_.Connect());
  EXPECT_TRUE(folder_.Exists("morvu_idx.dat.20261217_110336.1to2.bak"));
  EXPECT_EQ(folder_.Read("morvu_idx.dat.20261217_110336.1to2.bak"), Text(old));
  // The three records grow from 56 to 64 bytes, so the file is now 256 + 3 * 64 = 448 bytes. The
  // conversion is therefore already on disk after Connect, without waiting for a close.
  EXPECT_EQ(SizeOf(folder_ / kIndexFileName), 448);
  ASSERT_EQ(dialogs_.messages.size(), 2u);
  EXPECT_EQ(dialogs_.messages[0].text, res::Msg(62283) + "\nMORI001->MORI002");
  EXPECT_EQ(dialogs_.messages[0].buttons, platform::MsgButtons::kYesNo);
  EXPECT_EQ(dialogs_.messages[1].text, res::Msg(62284));
  ASSERT_EQ(db_.GetRecordCount(), 3);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    DbRecord r;
    ASSERT_TRUE(db_.GetRecord(i, r));
    EXPECT_EQ(r.m_DataPos, 0x100u + 0x200u * i);
    EXPECT_EQ(r.m_Time, i + 1);
    EXPECT_EQ(r.m_FileSize, 100u);
    EXPECT_EQ(r.m_Scale, 1.0f);
    EXPECT_EQ(r.m_DataLength, 10);
    EXPECT_EQ(r.Rating(), 3);
    EXPECT_EQ(r.m_Width, 128);
    EXPECT_EQ(r.m_Z, -5.0f);
    EXPECT_EQ(r.m_OpenCount, i);
    // The old layout has no tilt, so it starts at 0 and the 0x55 written at byte 50 must not show.
    EXPECT_EQ(r.m_Tilt, 0);
  }
  unsetenv("TZ");
  tzset();
}

TEST_F(PictureDbLife, IndexShorterThanItsCountLoadsWhatItHoldsAndKeepsACopy) {
  OpenEmpty();
  Add("/p/a.jpg");
  Add("/p/b.jpg");
  Add("/p/c.jpg");
  ASSERT_TRUE(db_.AddKeyword(2, "kept"));
  ASSERT_TRUE(db_.Close());
  // The header promises 1000 records; the side files were written with that count.
  std::string index = folder_.Read(kIndexFileName);
  // 1000 is 0x03E8, stored low byte first in bytes 12 and 13. The two bytes above are already zero
  // from the real count of 3.
  index[12] = static_cast<char>(0xE8);
  index[13] = 0x03;
  folder_.Write(kIndexFileName, index);
  // The keyword file's count matches the 1000 in the damaged header, not the 3 records that load,
  // so it must still be accepted. Its line for record 900 points past the loaded records and has
  // to be dropped without harm.
  folder_.Write(kKeywordFileName, "MORVU_KWD_001\n1000\n2 1 kept\n900 1 gone\n");

  ASSERT_TRUE(db_.Connect());
  EXPECT_EQ(db_.GetRecordCount(), 3);
  EXPECT_EQ(folder_.Read("morvu_idx.dat.damaged"), index);
  ASSERT_EQ(dialogs_.messages.size(), 1u);
  EXPECT_NE(dialogs_.messages[0].text.find("1000"), std::string::npos);
  std::string kw;
  EXPECT_TRUE(db_.GetKeywordsText(2, kw));
  EXPECT_EQ(kw, "kept");
  ASSERT_TRUE(db_.Close());
  // The close writes the true count and length again, while the damaged copy checked below stays
  // exactly as it was found.
  EXPECT_EQ(SizeOf(folder_ / kIndexFileName), 256 + 3 * 64);
  EXPECT_EQ(folder_.Read("morvu_idx.dat.damaged"), index);
}

TEST_F(PictureDbLife, IndexWhoseCountDisagreesWithItsLengthKeepsACopyAndLosesNothing) {
  OpenEmpty();
  // Added in path order, so the sort at the close moves nothing and "/p/e.jpg" stays record 4, the
  // one that gets the keyword.
  for (const char* p : {"/p/a.jpg", "/p/b.jpg", "/p/c.jpg", "/p/d.jpg", "/p/e.jpg"}) Add(p);
  ASSERT_TRUE(db_.AddKeyword(4, "last"));
  ASSERT_TRUE(db_.Close());
  const std::string good = folder_.Read(kIndexFileName);
  const std::string keywords = folder_.Read(kKeywordFileName);
  const auto first = Snapshot();
  struct Case {
    const char* name;
    std::function<void(std::string&)> damage;
  };
  const std::vector<Case> cases = {
      {"count lowered", [](std::string& s) { s[12] = 2; }},
      {"count zero", [](std::string& s) { s[12] = 0; }},
      {"bytes after the last record", [](std::string& s) { s += std::string(10, 'x'); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from the undamaged set. The copy left by the previous case is removed as
    // well, so the check further down proves that this connect made its own.
    for (const auto& [name, bytes] : first) folder_.Write(name, bytes);
    ::unlink((folder_ / "morvu_idx.dat.damaged").c_str());
    std::string index = good;
    c.damage(index);
    folder_.Write(kIndexFileName, index);
    dialogs_.messages.clear();
    CPictureDb db;
    db.SetFolder(folder_.path());
    ASSERT_TRUE(db.Connect());
    // The file's length decides and not its count: (576 - 256) / 64 = 5. With ten extra bytes the
    // division still gives 5, and the remainder is ignored.
    EXPECT_EQ(db.GetRecordCount(), 5);
    ASSERT_EQ(dialogs_.messages.size(), 1u);
    EXPECT_NE(dialogs_.messages[0].text.find(folder_ / kIndexFileName), std::string::npos);
    EXPECT_NE(dialogs_.messages[0].text.find(folder_ / "morvu_idx.dat.damaged"), std::string::npos);
    EXPECT_EQ(folder_.Read("morvu_idx.dat.damaged"), index);
    std::string kw;
    EXPECT_TRUE(db.GetKeywordsText(4, kw));
    EXPECT_EQ(kw, "last");
    ASSERT_TRUE(db.Close());
    // Nothing is lost at the close: the whole set as it was before the damage.
    EXPECT_EQ(folder_.Read(kIndexFileName), good);
    EXPECT_EQ(folder_.Read(kKeywordFileName), keywords);
  }
}

// Four blocks of 352 bytes at 256, 608, 960 and 1312; each damage names the
// records whose block it takes.
TEST_F(PictureDbLife, DamagedDataFileIsKeptAsideAndNoNewBlockLandsOnAnOldOne) {
  OpenEmpty();
  const std::vector<std::string> paths = {"/p/a.jpg", "/p/b.jpg", "/p/c.jpg", "/p/d.jpg"};
  for (const std::string& p : paths) Add(p);
  ASSERT_TRUE(db_.Close());
  const auto first = Snapshot();
  const std::string data = folder_.Read(kDataFileName);
  ASSERT_EQ(data.size(), 1664u);
  struct Case {
    const char* name;
    std::string damaged;
    std::vector<bool> lost;
  };
  std::string no_magic = data;
  no_magic[0] = 'X';
  std::string no_mark = data;
  // 608 is the first byte of the second block, so this spoils the mark of record 1 alone.
  no_mark[608] = 'X';
  const std::vector<Case> cases = {
      {"cut to 0", "", {true, true, true, true}},
      {"cut to 100", data.substr(0, 100), {true, true, true, true}},
      {"cut to the header", data.substr(0, 256), {true, true, true, true}},
      {"cut at a block start", data.substr(0, 960), {false, false, true, true}},
      {"cut inside a block", data.substr(0, 700), {false, true, true, true}},
      {"magic flipped", no_magic, {false, false, false, false}},
      {"a block mark flipped", no_mark, {false, true, false, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The damaged copy from the previous case is not removed here, so the later comparison with
    // c.damaged also requires the new copy to replace it.
    for (const auto& [name, bytes] : first) folder_.Write(name, bytes);
    folder_.Write(kDataFileName, c.damaged);
    dialogs_.messages.clear();
    CPictureDb db;
    db.SetFolder(folder_.path());
    ASSERT_TRUE(db.Connect());
    ASSERT_EQ(dialogs_.messages.size(), 1u);
    EXPECT_NE(dialogs_.messages[0].text.find(folder_ / "morvu_dat.dat.damaged"), std::string::npos);
    EXPECT_EQ(folder_.Read("morvu_dat.dat.damaged"), c.damaged);
    // The length of 8 includes the terminating zero. In every case the data file must again start
    // with a proper magic, even where it was cut to nothing.
    EXPECT_EQ(folder_.Read(kDataFileName).substr(0, 8), std::string("MORD001", 8));
    ASSERT_EQ(db.GetRecordCount(), 4);
    for (int i = 0; i < 4; ++i) {
      SCOPED_TRACE(paths[i]);
      EXPECT_EQ(db.Records()[i].HasBlock(), !c.lost[i]);
      // A record whose block is gone is imported again.
      EXPECT_EQ(db.IsFileUnchanged(i, 1000, 0), !c.lost[i]);
    }
    const DbRecord e = PictureRecord("/p/e.jpg", 1000, 40);
    ASSERT_TRUE(db.AddData("/p/e.jpg", Payload(40, 1), e, 640, 480, 128, 128, -1, false));
    // Every block still holds its own record's path; the new one shares none.
    std::vector<std::uint8_t> block(304 + 40);
    for (int i = 0; i < 5; ++i) {
      SCOPED_TRACE(i);
      // A record that lost its block has no position to read from. The new record at index 4
      // always has one, and its path is checked along with the survivors.
      if (!db.Records()[i].HasBlock()) continue;
      EXPECT_GE(db.Records()[i].m_DataPos, 256u);
      ASSERT_TRUE(db.GetData(i, block.data(), block.size()));
      DbCarrierHeader header;
      ASSERT_TRUE(DecodeCarrierHeader(block, header));
      EXPECT_EQ(header.Path(), i < 4 ? paths[i] : "/p/e.jpg");
    }
    dialogs_.messages.clear();
    ASSERT_TRUE(db.Close());
    // Said once: the next start finds nothing new, and no block is read in vain.
    ASSERT_TRUE(db.Connect());
    EXPECT_EQ(db.GetRecordCount(), 5);
    ASSERT_TRUE(db.Close());
    EXPECT_TRUE(dialogs_.messages.empty());
  }
}

// A leftover is recognised by a leading dot, one of the program's own file names, a further dot
// and exactly six letters or digits. The second list misses that pattern in one respect each: no
// dot in front, five or seven characters, a hyphen, an extra ending or a foreign name.
TEST_F(PictureDbLife, StartRemovesOnlyTheProgramsOwnLeftoverTemporaries) {
  OpenEmpty();
  Add("/p/a.jpg");
  ASSERT_TRUE(db_.Close());
  // What a kill during a write leaves: the exit backup's, a kept copy's, a set's.
  const std::vector<std::string> leftovers = {
      ".morvu_dat.csv.Ab12Cd",          ".morvu_idx.dat.damaged.xY9zzz",
      ".morvu_fnm.dat.rejected.000000", ".morvu_idx.dat.bak.QQQQQQ",
      ".morvu_kwd.dat.abcdef",          ".morvu_save.commit.zzzzzz"};
  const std::vector<std::string> others = {
      "morvu_dat.csv.Ab12Cd",  ".morvu_dat.csv.Ab12C",          ".morvu_dat.csv.Ab12Cde",
      ".MorVu.txt.Ab12Cd",     ".morvu_dat.csv.Ab12Cd.rejected", ".morvu_dat.csv.Ab-2Cd",
      ".photo.jpg.Ab12Cd",     "morvu_dat.csv"};
  for (const std::string& n : leftovers) folder_.Write(n, "left");
  for (const std::string& n : others) folder_.Write(n, "kept");
  // A directory and a symbolic link whose names do fit the pattern must stay, so the kind of entry
  // counts as well as its name.
  ASSERT_EQ(::mkdir((folder_ / ".morvu_dat.csv.Dir123").c_str(), 0755), 0);
  ASSERT_EQ(::symlink("morvu_dat.csv", (folder_ / ".morvu_dat.csv.Lnk123").c_str()), 0);

  CPictureDb db;
  db.SetFolder(folder_.path());
  // The clean-up already happens in CreateFiles, before any connect, and must leave the existing
  // catalogue usable.
  ASSERT_TRUE(db.CreateFiles());
  for (const std::string& n : leftovers) EXPECT_FALSE(folder_.Exists(n)) << n;
  for (const std::string& n : others) EXPECT_EQ(folder_.Read(n), "kept") << n;
  EXPECT_TRUE(folder_.Exists(".morvu_dat.csv.Dir123"));
  EXPECT_TRUE(folder_.Exists(".morvu_dat.csv.Lnk123"));
  ASSERT_TRUE(db.Connect());
  EXPECT_EQ(db.GetRecordCount(), 1);
  EXPECT_TRUE(dialogs_.messages.empty());
}

// The folder is made read-only for a process that honours it: this one when it
// is not root, else a child that has become "nobody".
TEST_F(PictureDbLife, AReadOnlyFolderIsNamedAndEveryFileThereLeftAsItIs) {
  OpenEmpty();
  Add("/p/a.jpg");
  ASSERT_TRUE(db_.Close());
  folder_.Write(".morvu_dat.csv.Ab12Cd", "left by a kill");
  folder_.Write(".morvu_idx.dat.Ab12Cd", "half a set");
  folder_.Write(kCommitMarkerName, "not a marker");
  const auto before = Snapshot();
  ASSERT_EQ(::chmod(folder_.path().c_str(), 0555), 0);
  // The lambda may run in a child process, where a failed expectation would not reach this test.
  // It therefore reports through its text and its exit code, and the parent does the judging.
  const test_child::ChildResult child = test_child::RunAsNobody([this](std::string& out) {
    dialogs_.messages.clear();
    CPictureDb db;
    db.SetFolder(folder_.path());
    const bool created = db.CreateFiles();
    const bool connected = db.Connect();
    // Each text is closed with a zero byte, so counting the zeros afterwards counts the messages
    // even if one contains line breaks.
    for (const auto& m : dialogs_.messages) out += m.text + '\0';
    return created || connected ? 1 : 0;
  });
  ::chmod(folder_.path().c_str(), 0755);
  // The skip comes after the folder's permissions are restored, so the fixture can still delete
  // it.
  if (child.skipped) GTEST_SKIP() << "cannot become another user";
  ASSERT_TRUE(child.exited);
  EXPECT_EQ(child.code, 0) << "the catalogue was created or opened";
  const std::string& shown = child.text;
  // One message, naming the folder.
  EXPECT_EQ(std::count(shown.begin(), shown.end(), '\0'), 1);
  EXPECT_NE(shown.find(folder_.path()), std::string::npos);
  EXPECT_EQ(Snapshot(), before);
}

TEST_F(PictureDbLife, SideFileOfAnotherCountIsIgnoredButKeptForTheUser) {
  OpenEmpty();
  Add("/p/a.jpg");
  Add("/p/b.jpg");
  ASSERT_TRUE(db_.Close());
  const std::string foreign_titles = "MORVU_TTL_001\n5\n0 from another index\n";
  // The title file claims 5 records where the index has 2, so its line for record 0 may belong to
  // another picture and must not be used. The colour file is cut to 3 bytes, less than its header.
  folder_.Write(kTitleFileName, foreign_titles);
  folder_.Write(kColourFileName, "CL2");

  ASSERT_TRUE(db_.Connect());
  std::string title;
  EXPECT_FALSE(db_.GetTitle(0, title));
  EXPECT_EQ(folder_.Read("morvu_ttl.dat.rejected"), foreign_titles);
  EXPECT_EQ(folder_.Read("morvu_col.dat.rejected"), "CL2");
  // One message names both.
  ASSERT_EQ(dialogs_.messages.size(), 1u);
  EXPECT_NE(dialogs_.messages[0].text.find(kTitleFileName), std::string::npos);
  EXPECT_NE(dialogs_.messages[0].text.find(kColourFileName), std::string::npos);
  // Flush replaces both rejected files with new ones for the 2 records. The copies are then the
  // only place the user's old contents remain.
  ASSERT_TRUE(db_.Flush());
  EXPECT_EQ(folder_.Read("morvu_ttl.dat.rejected"), foreign_titles);
  EXPECT_EQ(folder_.Read(kTitleFileName), "MORVU_TTL_001\n2\n");
}

TEST_F(PictureDbLife, CloseDropsExactDuplicatesButKeepsPathsThatDifferInCase) {
  OpenEmpty();
  Add("/p/a.jpg", 10);
  Add("/p/A.jpg", 20);
  Add("/p/a.jpg", 30);
  Add("/p/b.jpg", 40);
  ASSERT_TRUE(db_.Close());
  ASSERT_TRUE(db_.Connect());
  ASSERT_EQ(db_.GetRecordCount(), 3);
  std::vector<std::string> paths;
  std::vector<std::int32_t> times;
  for (const DbRecord& r : db_.Records()) {
    paths.push_back(r.m_Path);
    times.push_back(r.m_Time);
  }
  // Paths are ordered by byte value, which puts "A" (0x41) before "a" (0x61).
  EXPECT_EQ(paths, (std::vector<std::string>{"/p/A.jpg", "/p/a.jpg", "/p/b.jpg"}));
  EXPECT_EQ(times[0], 20);
  // Either of the two "/p/a.jpg" records may be the one that stays; the test deliberately leaves
  // that open.
  EXPECT_TRUE(times[1] == 10 || times[1] == 30);
}

TEST_F(PictureDbLife, FlushSetsTheResortFlagAndFreesTheAtlas) {
  OpenEmpty();
  Add("/p/a.jpg");
  db_.SetAtlasSize(2048);
  PictureDbTestAccess::SetOrder(db_, kOrderPath, false);
  // A cell's entry is the index of the record that owns it, and -1 marks it free. The record names
  // column 5 of row 0 in return, so both sides of the link have to be cleared by Flush.
  PictureDbTestAccess::Cells(db_)[5] = 0;
  PictureDbTestAccess::Records(db_)[0].m_AtlasColumn = 5;
  PictureDbTestAccess::Records(db_)[0].m_AtlasRow = 0;
  ASSERT_TRUE(db_.Flush());
  EXPECT_TRUE(db_.IsResortPending());
  EXPECT_EQ(PictureDbTestAccess::Cells(db_)[5], -1);
  EXPECT_EQ(db_.Records()[0].m_AtlasColumn, kNoAtlasCell);
}

TEST_F(PictureDbLife, ARecordHoldsOnlyTheCellWhoseEntryNamesIt) {
  OpenEmpty();
  Add("/p/a.jpg");
  Add("/p/b.jpg");
  EXPECT_EQ(db_.TakeAtlasCell(0), -1);  // no atlas size yet
  db_.SetAtlasSize(100);                // below one cell
  EXPECT_EQ(db_.TakeAtlasCell(0), -1);
  db_.SetAtlasSize(2048);
  ASSERT_EQ(db_.TakeAtlasCell(0), 0);
  ASSERT_EQ(db_.TakeAtlasCell(1), 1);
  EXPECT_EQ(db_.HeldAtlasCell(1), 1);
  // Record 1 names cell 0, which record 0 owns: it holds nothing.
  PictureDbTestAccess::Records(db_)[1].m_AtlasColumn = 0;
  EXPECT_EQ(db_.HeldAtlasCell(1), -1);
  // A 2048 atlas has columns 0 to 15. Taken as a plain offset, column 16 of row 0 would land on
  // the first cell of the next row, so the column has to be checked by itself.
  PictureDbTestAccess::Records(db_)[1].m_AtlasColumn = 16;  // beyond the row
  EXPECT_EQ(db_.HeldAtlasCell(1), -1);
  // There is no record 2. Both calls must answer -1 for an index past the end instead of touching
  // the list.
  EXPECT_EQ(db_.HeldAtlasCell(2), -1);
  EXPECT_EQ(db_.TakeAtlasCell(2), -1);
}

TEST_F(PictureDbLife, FlushThatCannotSaveWarnsAndLeavesTheOldFiles) {
  OpenEmpty();
  Add("/p/a.jpg");
  ASSERT_TRUE(db_.Flush());
  const auto before = Snapshot();
  Add("/p/b.jpg");
  // AddData writes the block at once, so the data file has already grown since the snapshot. It is
  // compared with this state, and the other files with the earlier one.
  const std::string data_after_add = folder_.Read(kDataFileName);
  // The side file of titles cannot be created.
  platform::SetFsFaultHook([](platform::FsStep step, const std::string& path) {
    // Fails just the creation of a file whose path contains the title file's name, which also
    // matches a temporary named after it. One failing member must be enough to keep the whole set
    // from being replaced.
    return step == platform::FsStep::kCreate && path.find(kTitleFileName) != std::string::npos;
  });
  dialogs_.messages.clear();
  EXPECT_FALSE(db_.Flush());
  // Removed before the assertion below, which returns from the test when it fails and would leave
  // the fault active for later tests.
  platform::SetFsFaultHook(nullptr);
  ASSERT_EQ(dialogs_.messages.size(), 1u);
  EXPECT_EQ(dialogs_.messages[0].text, res::Msg(62246));
  EXPECT_EQ(dialogs_.messages[0].icon, platform::MsgIcon::kWarning);
  EXPECT_EQ(folder_.Read(kDataFileName), data_after_add);
  for (const auto& [name, bytes] : before) {
    if (name == kDataFileName) continue;
    EXPECT_EQ(folder_.Read(name), bytes) << name;
  }
  EXPECT_TRUE(db_.IsConnected());
}

TEST_F(PictureDbLife, CreateFilesNeverPairsAnIndexWithTheWrongDataFile) {
  // An index with records whose data file is gone: no new data file.
  OpenEmpty();
  Add("/p/a.jpg");
  ASSERT_TRUE(db_.Close());
  ::unlink((folder_ / kDataFileName).c_str());
  CPictureDb db;
  db.SetFolder(folder_.path());
  // Refusing matters because a new, empty data file beside this index would leave its record
  // pointing at a block that does not exist.
  EXPECT_FALSE(db.CreateFiles());
  EXPECT_FALSE(folder_.Exists(kDataFileName));
  EXPECT_FALSE(db.Connect());
}

TEST_F(PictureDbLife, CreateFilesMovesOrphanedBlocksAside) {
  OpenEmpty();
  Add("/p/a.jpg");
  ASSERT_TRUE(db_.Close());
  const std::string data = folder_.Read(kDataFileName);
  ::unlink((folder_ / kIndexFileName).c_str());
  CPictureDb db;
  db.SetFolder(folder_.path());
  db.SetClock([] { return std::int64_t{0}; });
  ASSERT_TRUE(db.CreateFiles());
  std::string aside;
  for (const std::string& n : folder_.Names()) {
    // rfind with position 0 tests for a prefix. The rest of the name is left open, since only the
    // contents of the moved file matter here.
    if (n.rfind("morvu_dat.dat.orphan-", 0) == 0) aside = n;
  }
  ASSERT_FALSE(aside.empty());
  EXPECT_EQ(folder_.Read(aside), data);
  EXPECT_EQ(SizeOf(folder_ / kDataFileName), 256);
  ASSERT_TRUE(db.Connect());
  EXPECT_EQ(db.GetRecordCount(), 0);
}

TEST_F(PictureDbLife, ResetDataFileOnlyEmptiesAnEmptyConnectedCatalogue) {
  OpenEmpty();
  Add("/p/a.jpg");
  EXPECT_FALSE(db_.ResetDataFile());
  EXPECT_GT(SizeOf(folder_ / kDataFileName), 256);
  // Deleting the record empties the list, which is the condition for the reset. The file is then
  // cut back to its 256-byte header, and the next block starts right behind it.
  ASSERT_TRUE(db_.DeleteRecord(0));
  EXPECT_TRUE(db_.ResetDataFile());
  EXPECT_TRUE(db_.IsConnected());
  EXPECT_EQ(SizeOf(folder_ / kDataFileName), 256);
  Add("/p/b.jpg");
  EXPECT_EQ(db_.Records()[0].m_DataPos, 256u);
}

TEST_F(PictureDbLife, DestructorClosesAConnectedCatalogue) {
  {
    CPictureDb db;
    db.SetFolder(folder_.path());
    ASSERT_TRUE(db.CreateFiles());
    ASSERT_TRUE(db.Connect());
    const DbRecord r = PictureRecord("/p/z.jpg", 5, 8);
    ASSERT_TRUE(db.AddData("/p/z.jpg", Payload(8, 2), r, 1, 1, 128, 128, -1, false));
  }
  // The closing brace above destroyed the catalogue without an explicit Close. The record's path
  // can be in this file only if the destructor saved it.
  EXPECT_EQ(folder_.Read(kFileNameFileName), "MORVU_FNM_001\n1\n0 /p/z.jpg\n");
}

// Opening a FIFO for reading normally waits until something opens it for writing, which would hang
// the program at start. Each of the four files is replaced by one in turn.
TEST_F(PictureDbLife, AFifoInTheFolderNeverFreezesTheConnect) {
  OpenEmpty();
  Add("/p/a.jpg");
  ASSERT_TRUE(db_.Close());
  const auto saved = Snapshot();
  for (const char* name : {kIndexFileName, kDataFileName, kFileNameFileName, kTitleFileName}) {
    SCOPED_TRACE(name);
    for (const auto& [file, bytes] : saved) folder_.Write(file, bytes);
    ::unlink((folder_ / name).c_str());
    ASSERT_TRUE(MakeFifo(folder_ / name));
    CPictureDb db;
    db.SetFolder(folder_.path());
    // The result of Connect is ignored on purpose, since it may differ from file to file. What
    // counts is that the call returns at all.
    EXPECT_TRUE(ReturnsWithoutBlocking(folder_ / name, [&] { db.Connect(); }));
    db.Close();
    ::unlink((folder_ / name).c_str());
  }
}

}  // namespace
}  // namespace catalog
