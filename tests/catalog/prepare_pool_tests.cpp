// The decoding pool: an import with many workers leaves exactly the catalogue
// files one worker leaves, whatever the memory budget; results come in list
// order, as the per-file work gives them, and a pool stops midway.
#include "catalog/prepare_pool.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "catalog/image_import.h"
#include "catalog/picture_db.h"
#include "imaging/exif_test_blocks.h"
#include "imaging/jpeg_writer.h"
#include "platform/dialogs.h"
#include "platform/file_io.h"
#include "platform/scoped_tz.h"
#include "platform/temp_folder.h"
#include "res/message_texts.h"

namespace catalog {
namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr std::int64_t kDay = 1623751200;  // 2021-06-15 10:00:00 UTC

Bytes Photo(int w, int h, unsigned seed, bool progressive) {
  unsigned state = seed;
  return jpeg_writer::WriteJpeg(
      w, h, 3, JCS_RGB, 85,
      [&](int y, unsigned char* row) {
        for (int x = 0; x < 3 * w; ++x) {
          state = state * 1664525u + 1013904223u;
          row[x] = static_cast<unsigned char>((x / 3 + y + seed * 17) % 200 + (state >> 28));
        }
      },
      [&](jpeg_compress_struct& c) {
        if (progressive) jpeg_simple_progression(&c);
      });
}

// The JPEG with an APP1 EXIF block holding a shooting date right after its start.
Bytes WithDate(const Bytes& jpeg, const std::string& date) {
  Bytes out = {0xFF, 0xD8};
  exif_test::AppendSegment(out, 0xE1, exif_test::BuildExifPayload(false, {}, {exif_test::Ascii(36867, date)}));
  out.insert(out.end(), jpeg.begin() + 2, jpeg.end());
  return out;
}

void WriteFile(const std::string& path, const Bytes& bytes, std::int64_t mtime) {
  ASSERT_TRUE(platform::WriteFileAtomic(path, bytes)) << path;
  struct timespec times[2] = {{0, UTIME_OMIT}, {static_cast<time_t>(mtime), 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0) << path;
}

bool IgnoreFileTime(const std::string&, std::int64_t) { return true; }

class DecodingPool : public ::testing::Test {
 protected:
  void SetUp() override {
    utc_.emplace("UTC");
    res::LoadMessageStrings();
    // Progressive and baseline files of several sizes (some reduced on load,
    // some not), a few with shooting dates, a damaged one and an other file.
    for (int i = 0; i < 36; ++i) {
      const int w = 120 + (i * 37) % 900, h = 90 + (i * 53) % 700;
      Bytes jpeg = Photo(w, h, static_cast<unsigned>(i), i % 2 == 0);
      if (i % 5 == 0) jpeg = WithDate(jpeg, "2019:0" + std::to_string(1 + i % 9) + ":1" + std::to_string(i % 10) + " 08:00:00");
      if (i == 7) jpeg.resize(jpeg.size() / 2);
      WriteFile(pictures_.path() + "p" + std::to_string(100 + i) + ".jpg", jpeg, kDay + 3600 * (i % 4) + i);
    }
    WriteFile(pictures_.path() + "clip.avi", Bytes(500, 3), kDay);
    settings_.m_EDIT_OTHER_FILE_EXTENSIONS = "AVI";
    settings_.m_TIMESTAMP_OK = 1;
  }
  void TearDown() override { utc_.reset(); }

  // Imports the picture folder into a new catalogue; its files' contents by name.
  std::vector<std::pair<std::string, Bytes>> ImportWith(const TempFolder& catalogue, PoolLimits limits,
                                                        ImportResult& result) {
    CPictureDb db;
    db.SetFolder(catalogue.path());
    EXPECT_TRUE(db.CreateFiles());
    EXPECT_TRUE(db.Connect());
    CImageImport import(db, settings_);
    import.SetPoolLimits(limits);
    import.SetFileTimeWriter(IgnoreFileTime);
    result = import.ImageAddFolders(pictures_.path(), nullptr);
    db.Close();
    std::vector<std::pair<std::string, Bytes>> files;
    for (const std::string& name : FolderNames(catalogue.path()))
      files.emplace_back(name, platform::ReadFileBytes(catalogue.path() + name).value_or(Bytes{}));
    return files;
  }

  std::optional<ScopedTz> utc_;
  TempFolder pictures_;
  platform::ScriptedResponder dialogs_;
  ImportSettings settings_;
};

TEST_F(DecodingPool, ManyWorkersLeaveTheCatalogueFilesOfOne) {
  TempFolder one_folder;
  ImportResult one;
  const auto expected = ImportWith(one_folder, {1, 0}, one);
  ASSERT_EQ(one.m_Stored, 36);  // 35 pictures and the other file
  ASSERT_EQ(one.m_Failed, 1);
  ASSERT_GE(expected.size(), 2u);

  struct Case {
    const char* name;
    PoolLimits limits;
  };
  const std::vector<Case> cases = {
      {"eight workers", {8, 0}},
      {"sixteen workers, each file alone in a tiny budget", {16, 1}},
      {"the core count", {0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    ImportResult result;
    const auto got = ImportWith(folder, c.limits, result);
    EXPECT_EQ(result.m_Stored, one.m_Stored);
    EXPECT_EQ(result.m_FailedPaths, one.m_FailedPaths);
    ASSERT_EQ(got.size(), expected.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].first, expected[i].first);
      EXPECT_TRUE(got[i].second == expected[i].second) << got[i].first << " differs";
    }
  }
}

TEST_F(DecodingPool, GivesResultsInListOrderAndStopsMidway) {
  std::vector<PrepareJob> jobs;
  for (int i = 0; i < 36; ++i) jobs.push_back({pictures_.path(), "p" + std::to_string(100 + i) + ".jpg"});
  PrepareOptions options;
  PreparePool pool(jobs, options, {4, 0});
  EXPECT_EQ(pool.Workers(), 4);
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    PreparedThumbnail got;
    while (!pool.TakeNext(std::chrono::milliseconds(50), got)) {
    }
    const PreparedThumbnail direct = PrepareThumbnail(jobs[static_cast<std::size_t>(i)].folder,
                                                      jobs[static_cast<std::size_t>(i)].name, options);
    EXPECT_EQ(got.m_Ok, direct.m_Ok);
    EXPECT_EQ(got.m_Width, direct.m_Width);
    EXPECT_TRUE(got.m_Jpeg == direct.m_Jpeg);
    EXPECT_FALSE(got.m_Picture.IsValid());  // dropped by the pool once the thumbnail is made
  }
  // Thirty-one files are still to come: Stop returns without working them all.
  pool.Stop();
}

}  // namespace
}  // namespace catalog
