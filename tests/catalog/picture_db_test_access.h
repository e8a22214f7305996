// Test access to a CPictureDb's private state, and a fixture that gives each
// test a catalogue in a fresh folder with scripted dialogs. Every catalogue test
// file includes this one header rather than defining its own access struct.
#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "catalog/data_block.h"
#include "catalog/picture_db.h"
#include "platform/dialogs.h"
#include "platform/temp_folder.h"
#include "res/message_texts.h"

namespace catalog {

struct PictureDbTestAccess {
  static std::vector<DbRecord>& Records(CPictureDb& db) { return db.m_Records; }
  // Puts records in place as a connect would, with the side files' count.
  static void SetRecords(CPictureDb& db, std::vector<DbRecord> records) {
    db.m_SideFileCount = records.size();
    db.m_Records = std::move(records);
  }
  static void SetSideFileCount(CPictureDb& db, std::size_t count) { db.m_SideFileCount = count; }
  static std::array<int, kMaxAtlasCells>& Cells(CPictureDb& db) { return db.m_AtlasCells; }
  static void SetOrder(CPictureDb& db, int order, bool resort) {
    db.m_SortOrder = order;
    db.m_ResortFlag = resort;
  }
  // Drops the connection without saving, as a crash would.
  static void Disconnect(CPictureDb& db) {
    db.CloseDataFile();
    db.m_Connected = false;
  }
  static const std::vector<std::string>& Rejected(const CPictureDb& db) {
    return db.m_RejectedFiles;
  }
};

}  // namespace catalog

namespace catalogtest {

using catalog::CPictureDb;
using catalog::DbRecord;

// A picture record with a distinct payload of `length` bytes.
inline DbRecord PictureRecord(const std::string& path, std::int32_t time, std::uint16_t length) {
  DbRecord r;
  r.m_Path = path;
  r.m_Time = time;
  r.m_Kind = catalog::kKindPicture;
  r.m_Scale = 1.0f;
  r.m_DataLength = length;
  r.m_Width = 640;
  r.m_Height = 480;
  return r;
}

inline std::vector<std::uint8_t> Payload(std::size_t length, std::uint8_t seed) {
  std::vector<std::uint8_t> p(length);
  for (std::size_t i = 0; i < length; ++i) p[i] = static_cast<std::uint8_t>(seed + i * 7);
  return p;
}

inline std::int64_t SizeOf(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 ? static_cast<std::int64_t>(st.st_size) : -1;
}

// Each test: a fresh folder, scripted dialogs, the message texts loaded.
class CatalogFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    res::LoadMessageStrings();
    db_.SetFolder(folder_.path());
  }

  // Creates and connects an empty catalogue.
  void OpenEmpty() {
    ASSERT_TRUE(db_.CreateFiles());
    ASSERT_TRUE(db_.Connect());
  }

  // Appends a picture record with a payload of `length` bytes.
  void Add(const std::string& path, std::int32_t time = 1000, std::uint16_t length = 40) {
    const DbRecord r = PictureRecord(path, time, length);
    const std::vector<std::uint8_t> payload = Payload(length, static_cast<std::uint8_t>(path.size()));
    ASSERT_TRUE(db_.AddData(path, payload, r, 640, 480, 128, 128, -1, false)) << path;
  }

  // Every file of the folder with its bytes, for "nothing changed" checks.
  std::vector<std::pair<std::string, std::string>> Snapshot() const {
    std::vector<std::pair<std::string, std::string>> out;
    for (const std::string& name : folder_.Names()) {
      struct stat st;
      if (stat((folder_ / name).c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
        out.emplace_back(name, folder_.Read(name));
      }
    }
    return out;
  }

  // The texts of the messages shown so far.
  std::vector<std::string> Shown() const {
    std::vector<std::string> out;
    for (const auto& m : dialogs_.messages) out.push_back(m.text);
    return out;
  }

  TempFolder folder_;
  platform::ScriptedResponder dialogs_;
  CPictureDb db_;
};

}  // namespace catalogtest
