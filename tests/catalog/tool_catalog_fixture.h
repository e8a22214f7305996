// A small connected catalogue in a temporary folder for the tests of the
// catalogue tools: picture files under "pics/" (made or left absent on
// purpose), records added through AddData with a distinct payload each, and a
// snapshot of everything a record must keep (path, metadata, payload bytes),
// read back through the catalogue itself.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <span>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "catalog/picture_db.h"
#include "platform/dialogs.h"
#include "platform/temp_folder.h"
#include "res/message_texts.h"

namespace tooltest {

struct Item {
  std::string m_Path;
  std::string m_Title;
  std::vector<std::string> m_Keywords;
  std::uint16_t m_OpenCount = 0;
  std::uint8_t m_Flags = 0;
  std::uint8_t m_Kind = 0;
  std::vector<std::uint8_t> m_Payload;  // as read through the record's position
  bool m_PayloadOk = false;
  bool m_HeaderPathOk = false;  // the block header names the record's own path

  auto Key() const {
    return std::tie(m_Path, m_Title, m_Keywords, m_OpenCount, m_Flags, m_Kind, m_Payload, m_PayloadOk,
                    m_HeaderPathOk);
  }
  bool operator==(const Item& o) const { return Key() == o.Key(); }
  bool operator<(const Item& o) const { return Key() < o.Key(); }
};

inline std::vector<std::uint8_t> MakePayload(std::size_t length, int seed) {
  std::vector<std::uint8_t> p(length);
  for (std::size_t i = 0; i < length; ++i) p[i] = static_cast<std::uint8_t>(seed * 31 + i * 7 + 1);
  return p;
}

// Every record of a catalogue as it reads back, sorted (order is not content).
inline std::vector<Item> Snapshot(catalog::CPictureDb& db) {
  platform::ScriptedResponder quiet;  // block errors are part of the result, not a prompt
  std::vector<Item> items;
  for (int i = 0; i < db.GetRecordCount(); ++i) {
    catalog::DbRecord r;
    db.GetRecord(i, r);
    Item it;
    it.m_Path = r.m_Path;
    it.m_Title = r.m_Title;
    it.m_Keywords = r.m_Keywords;
    it.m_OpenCount = r.m_OpenCount;
    it.m_Flags = r.m_Flags;
    it.m_Kind = r.m_Kind;
    std::vector<std::uint8_t> block(catalog::kCarrierHeaderSize + r.m_DataLength);
    it.m_PayloadOk = db.GetData(i, block.data(), block.size());
    if (it.m_PayloadOk) {
      catalog::DbCarrierHeader header;
      catalog::DecodeCarrierHeader(block, header);
      it.m_HeaderPathOk = header.HasMark() && header.Path() == r.m_Path;
      it.m_Payload.assign(block.begin() + catalog::kCarrierHeaderSize, block.end());
    }
    items.push_back(std::move(it));
  }
  std::sort(items.begin(), items.end());
  return items;
}

inline std::int64_t SizeOf(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 ? static_cast<std::int64_t>(st.st_size) : -1;
}

class ToolCatalog : public ::testing::Test {
 protected:
  void SetUp() override {
    res::LoadMessageStrings();
    ASSERT_FALSE(dir_.path().empty());
    pics_ = dir_.path() + "pics/";
    cat_ = dir_.path() + "cat/";
    ASSERT_EQ(mkdir(pics_.c_str(), 0755), 0);
    ASSERT_EQ(mkdir(cat_.c_str(), 0755), 0);
    db_.SetFolder(cat_);
    ASSERT_TRUE(db_.CreateFiles());
    ASSERT_TRUE(db_.Connect());
  }

  // A picture record at `path` (relative paths are taken under pics/). With
  // `on_disk` a file of `file_size` bytes is made there.
  int Add(const std::string& path, int seed, bool on_disk = true, std::size_t payload = 700,
          std::uint32_t file_size = 5000, std::uint8_t kind = catalog::kKindPicture) {
    const std::string full = path.starts_with("/") || path.starts_with("__") ? path : pics_ + path;
    if (on_disk) WriteFile(full, file_size);
    catalog::DbRecord r;
    r.m_Kind = kind;
    r.m_DataLength = static_cast<std::uint16_t>(payload);
    r.m_FileSize = kind == catalog::kKindNote ? 0 : file_size;
    r.m_Time = 1000000 + seed;
    r.m_Title = "title " + std::to_string(seed);
    r.m_Keywords = {"kw" + std::to_string(seed)};
    r.m_OpenCount = static_cast<std::uint16_t>(seed);
    const std::vector<std::uint8_t> bytes = MakePayload(payload, seed);
    EXPECT_TRUE(db_.AddData(full, bytes, r, 640, 480, 128, 96, -1, false));
    return db_.GetRecordCount() - 1;
  }

  static void WriteFile(const std::string& path, std::size_t size) {
    const std::size_t slash = path.rfind('/');
    if (slash != std::string::npos) mkdir(path.substr(0, slash).c_str(), 0755);
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr) << path;
    const std::string bytes(size, 'x');
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }

  // The catalogue as a fresh connect sees it.
  std::vector<Item> Reopened() {
    catalog::CPictureDb again;
    again.SetFolder(cat_);
    platform::ScriptedResponder quiet;
    if (!again.Connect()) return {};
    std::vector<Item> items = Snapshot(again);
    again.Close();
    return items;
  }

  std::string DataPath() const { return cat_ + catalog::kDataFileName; }

  TempFolder dir_;
  std::string pics_;
  std::string cat_;
  catalog::CPictureDb db_;
};

}  // namespace tooltest
