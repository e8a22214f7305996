// The background load's hand-off: the texts and the result reach the polling
// thread only, the worker is always joined (also when the view goes away
// mid-load), one load at a time, and real decodes on the worker alongside
// decodes on the polling thread. Also run under ThreadSanitizer.
#include "view/background_loader.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <optional>
#include <thread>
#include <vector>

#include "imaging/jpeg_writer.h"
#include "imaging/plugin_image.h"
#include "loader_fixture.h"
#include "platform/temp_folder.h"
#include "res/ids.h"

using loadertest::FakeDecoder;

namespace {

view::LoadRequest Request(const std::string& path, int edge = 64) {
  view::LoadRequest r;
  r.m_Index = 7;
  r.m_Path = path;
  r.m_Edge = edge;
  return r;
}

// Polls as the view's wait loop does until the result comes.
view::LoadResult PollUntilDone(view::BackgroundLoader& loader, std::vector<int>& texts) {
  for (;;) {
    if (std::optional<view::LoadResult> r = loader.Poll([&](int id) { texts.push_back(id); })) return *r;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

}  // namespace

TEST(BackgroundLoader, TextsAndResultArriveThroughThePollOnly) {
  FakeDecoder decoder;
  decoder.Add("/p/a.jpg", 100, 50);
  decoder.Close();
  view::BackgroundLoader loader(decoder);
  EXPECT_TRUE(loader.Done());
  ASSERT_TRUE(loader.Start(Request("/p/a.jpg")));
  EXPECT_TRUE(loader.Busy());
  decoder.WaitForDecode();
  EXPECT_FALSE(loader.Done());
  std::vector<int> texts;
  EXPECT_FALSE(loader.Poll([&](int id) { texts.push_back(id); }).has_value());
  EXPECT_EQ(texts, std::vector<int>{res::msg::kPictureReading});
  EXPECT_FALSE(loader.Start(Request("/p/other.jpg")));  // one load at a time

  decoder.Open();
  const view::LoadResult r = PollUntilDone(loader, texts);
  EXPECT_FALSE(loader.Busy());
  EXPECT_TRUE(loader.Done());
  ASSERT_TRUE(r.m_Loaded);
  EXPECT_EQ(r.m_Index, 7);
  EXPECT_EQ(r.m_Path, "/p/a.jpg");
  EXPECT_EQ(r.m_Slot.m_UsedWidth, 64);
  EXPECT_EQ(texts, (std::vector<int>{res::msg::kPictureReading, res::msg::kResamplingWidth,
                                     res::msg::kPictureConverted}));
  EXPECT_FALSE(loader.Poll({}).has_value());  // given once
}

TEST(BackgroundLoader, LoadsOneAfterAnotherWithTheirOwnResults) {
  FakeDecoder decoder;
  for (int i = 0; i < 20; ++i) decoder.Add("/p/" + std::to_string(i) + ".jpg", 10 + i, 5);
  view::BackgroundLoader loader(decoder);
  for (int i = 0; i < 25; ++i) {
    SCOPED_TRACE(i);
    const std::string path = "/p/" + std::to_string(i) + ".jpg";
    ASSERT_TRUE(loader.Start(Request(path)));
    std::vector<int> texts;
    const view::LoadResult r = PollUntilDone(loader, texts);
    EXPECT_EQ(r.m_Path, path);
    EXPECT_EQ(r.m_Loaded, i < 20);
    EXPECT_EQ(r.m_Failure, i < 20 ? view::LoadFailure::kNone : view::LoadFailure::kMissingFile);
    if (i < 20) {
      EXPECT_EQ(r.m_Slot.m_UsedWidth, 10 + i);
    }
    EXPECT_EQ(texts.front(), res::msg::kPictureReading);
  }
}

TEST(BackgroundLoader, ViewGoingAwayMidLoadWaitsForTheWorkerAndDropsItsResult) {
  FakeDecoder decoder;
  decoder.Add("/p/a.jpg", 100, 50);
  decoder.Close();
  std::thread opener;
  {
    view::BackgroundLoader loader(decoder);
    ASSERT_TRUE(loader.Start(Request("/p/a.jpg")));
    decoder.WaitForDecode();
    opener = std::thread([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(30));
      decoder.Open();
    });
  }  // joins the worker, which never touches the loader again
  opener.join();
  EXPECT_EQ(decoder.Decodes(), 1);

  // Abandon by hand, then the loader takes the next load.
  view::BackgroundLoader loader(decoder);
  ASSERT_TRUE(loader.Start(Request("/p/a.jpg")));
  loader.Abandon();
  EXPECT_FALSE(loader.Busy());
  EXPECT_FALSE(loader.Poll({}).has_value());
  ASSERT_TRUE(loader.Start(Request("/p/a.jpg")));
  std::vector<int> texts;
  EXPECT_TRUE(PollUntilDone(loader, texts).m_Loaded);
}

TEST(BackgroundLoader, RealDecodeOnTheWorkerBesideDecodesOnThePollingThread) {
  TempFolder dir;
  for (const char* name : {"a.jpg", "b.jpg"}) {
    const int w = name[0] == 'a' ? 1600 : 800;
    const std::vector<std::uint8_t> jpeg = jpeg_writer::WriteRgbJpeg(
        w, 600, 85, [w](int y, unsigned char* row) { std::fill(row, row + w * 3, y % 200); });
    std::ofstream(dir / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(jpeg.data()), static_cast<std::streamsize>(jpeg.size()));
  }
  view::FilePictureDecoder decoder;
  view::BackgroundLoader loader(decoder);
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    view::LoadRequest request = Request(dir / "a.jpg", 1024);
    request.m_Shown = {800, 600};
    ASSERT_TRUE(loader.Start(request));
    // Thumbnails keep being decoded meanwhile, as the list views do.
    CPluginImage thumb;
    int w = 0, h = 0;
    EXPECT_TRUE(thumb.LoadPreview(dir / "b.jpg", 3, w, h));
    std::vector<int> texts;
    const view::LoadResult r = PollUntilDone(loader, texts);
    ASSERT_TRUE(r.m_Loaded);
    EXPECT_EQ(r.m_Slot.m_PictureWidth, 1600);
    // Decoded at half size for the 800 x 600 view, within the edge.
    EXPECT_EQ(r.m_Slot.m_UsedWidth, 800);
    EXPECT_EQ(r.m_Slot.m_UsedHeight, 300);
  }
}
