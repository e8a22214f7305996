// The piece reader: lines and fixed-size runs across the edges of its
// buffer, a line longer than the buffer, and files that are not there.
#include "catalog/piece_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/temp_folder.h"

namespace catalog {
namespace {

// Checks PieceReader against files written to a temporary folder, with sizes derived from
// kBufferBytes so the cases follow the buffer if it is resized. Line tests go through one helper
// that reads a whole file with a new reader; the byte test instead joins successive Take results
// and compares them with the source.
constexpr std::size_t kBuffer = PieceReader::kBufferBytes;

// Uses EXPECT because gtest's ASSERT macros need a function returning void.
std::vector<std::string> Lines(const std::string& path) {
  PieceReader reader;
  EXPECT_TRUE(reader.Open(path));
  std::vector<std::string> out;
  std::string_view line;
  while (reader.NextLine(line)) out.emplace_back(line);
  // NextLine's false also ends the loop, so this tells a clean end from a read error.
  EXPECT_FALSE(reader.Failed());
  return out;
}

TEST(PieceReader, LinesAreTheFilesLinesWhereverTheBufferEnds) {
  const std::string filler(kBuffer - 3, 'f');
  // Longer than two buffers, so no single or double fill can hold the line.
  const std::string longer(kBuffer * 2 + 17, 'L');
  const struct {
    const char* name;
    std::string text;
    std::vector<std::string> lines;
  } kCases[] = {
      {"empty", "", {}},
      {"one line end", "\n", {""}},
      {"no last line end", "a\nb", {"a", "b"}},
      {"last line end", "a\nb\n", {"a", "b"}},
      {"CR LF", "a\r\nb\r\n", {"a", "b"}},
      {"blank lines", "\n\na\n\n", {"", "", "a", ""}},
      {"CR LF across the edge", filler + "\r\nnext\n", {filler, "next"}},
      {"LF at the edge", std::string(kBuffer - 1, 'e') + "\nx", {std::string(kBuffer - 1, 'e'), "x"}},
      {"longer than the buffer", "a\n" + longer + "\nz", {"a", longer, "z"}},
      {"the last line longer than the buffer", longer, {longer}},
  };
  TempFolder folder;
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    folder.Write("f.txt", c.text);
    EXPECT_EQ(Lines(folder / "f.txt"), c.lines);
  }
}

TEST(PieceReader, ManyShortLinesCrossManyBuffers) {
  std::string text;
  std::vector<std::string> expected;
  for (int i = 0; text.size() < 3 * kBuffer; ++i) {
    // Lengths vary with i, so line ends fall at shifting offsets: 96 adds 96 x's, 97 adds none.
    expected.push_back(std::to_string(i) + std::string(static_cast<std::size_t>(i % 97), 'x'));
    text += expected.back() + (i % 5 == 0 ? "\r\n" : "\n");
  }
  TempFolder folder;
  folder.Write("f.txt", text);
  EXPECT_EQ(Lines(folder / "f.txt"), expected);
}

TEST(PieceReader, TakeGivesRunsOfBytesAndFewerAtTheEnd) {
  std::string bytes;
  // Multiplying by 7 runs through all 256 byte values before repeating, line ends and zero
  // included, so a small shift shows.
  for (std::size_t i = 0; i < kBuffer + 100; ++i) bytes.push_back(static_cast<char>(i * 7));
  TempFolder folder;
  folder.Write("f.bin", bytes);
  PieceReader reader;
  ASSERT_TRUE(reader.Open(folder / "f.bin"));
  EXPECT_EQ(reader.Size(), bytes.size());
  std::string got;
  // The third run starts at kBuffer - 47 and ends at kBuffer + 17, crossing the edge; the last
  // asks for 64 and gets 19.
  for (const std::size_t want : {std::size_t{3}, kBuffer - 50, std::size_t{64}, std::size_t{64}, std::size_t{64}}) {
    const auto piece = reader.Take(want);
    EXPECT_EQ(piece.size(), std::min(want, bytes.size() - got.size()));
    got.append(reinterpret_cast<const char*>(piece.data()), piece.size());
  }
  EXPECT_EQ(got, bytes);
  EXPECT_TRUE(reader.Take(10).empty());
}

TEST(PieceReader, AMissingFileOrAFolderDoesNotOpen) {
  TempFolder folder;
  PieceReader reader;
  EXPECT_FALSE(reader.Open(folder / "missing"));
  EXPECT_FALSE(reader.Open(folder.path()));
  std::string_view line;
  // After failed opens the reader must still answer calls, giving no line and no bytes.
  EXPECT_FALSE(reader.NextLine(line));
  EXPECT_TRUE(reader.Take(4).empty());
}

}  // namespace
}  // namespace catalog
