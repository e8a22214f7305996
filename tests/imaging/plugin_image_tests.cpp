// Picture loading: the JPEG preview scale and reported sizes, whole loads by
// type and by content, the readable type names and folder listings.
#include "imaging/plugin_image.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "imaging/jpeg_writer.h"
#include "platform/fifo_guard.h"
#include "platform/temp_folder.h"

namespace {

// A w x h baseline JPEG of a simple gradient, written with libjpeg.
std::string MakeJpeg(int w, int h) {
  // Red grows with x and green with y, so the picture has content to decode in both directions.
  // Dividing by the full width or height keeps each value below 255, within a byte.
  const std::vector<std::uint8_t> jpeg = jpeg_writer::WriteRgbJpeg(w, h, 80, [&](int y, unsigned char* row) {
    for (int x = 0; x < w; ++x) {
      row[x * 3] = static_cast<unsigned char>(x * 255 / w);
      row[x * 3 + 1] = static_cast<unsigned char>(y * 255 / h);
      row[x * 3 + 2] = 90;
    }
  });
  return std::string(jpeg.begin(), jpeg.end());
}

}  // namespace

TEST(PicturePreview, ScaleFollowsTheLargerSide) {
  struct Case { int side, scale; };
  // The scale doubles at 256, 512 and 1024 and then stays at 8, even for 65535, the longest side a
  // JPEG frame can state.
  const std::vector<Case> cases = {{1, 1},   {255, 1},  {256, 2},  {511, 2},   {512, 4},
                                   {1023, 4}, {1024, 8}, {4000, 8}, {65535, 8}};
  for (const Case& c : cases) EXPECT_EQ(PreviewJpegScale(c.side), c.scale) << c.side;
}

TEST(PicturePreview, JpegDecodesReducedAndReportsTheFileSize) {
  struct Case { int w, h, decoded_w, decoded_h; };
  // The larger side picks one scale for both: 100x600 uses 4 because of its 600 rows and becomes
  // 25x150. Uneven divisions round up, so 1023 / 4 = 255.75 gives 256 columns.
  const std::vector<Case> cases = {
      {4000, 3000, 500, 375}, {1023, 700, 256, 175}, {255, 255, 255, 255}, {256, 100, 128, 50},
      {100, 600, 25, 150},
  };
  TempFolder tmp;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
    tmp.Write("p.jpg", MakeJpeg(c.w, c.h));
    CPluginImage img;
    int w = 0, h = 0;
    ASSERT_TRUE(img.LoadPreview(tmp / "p.jpg", codecs::kTypeJpeg, w, h));
    EXPECT_EQ(w, c.w);
    EXPECT_EQ(h, c.h);
    EXPECT_EQ(img.GetWidth(), c.decoded_w);
    EXPECT_EQ(img.GetHeight(), c.decoded_h);
    EXPECT_EQ(img.GetSourceWidth(), c.w);
    // The scale stays on the object, and a full load needs it set back to 1.
    CPluginImage copy = img;
    ASSERT_TRUE(copy.Load(tmp / "p.jpg", codecs::kTypeJpeg));
    // The copied object took over the preview's scale, so this ordinary load is still reduced.
    // Callers that reuse a preview object must reset the scale first.
    EXPECT_EQ(copy.GetWidth(), c.decoded_w);
    copy.SetJpegScale(1);
    // Type 0 leaves the format to be recognised from the content, which is why the type is checked
    // afterwards.
    ASSERT_TRUE(copy.Load(tmp / "p.jpg", 0));
    EXPECT_EQ(copy.GetWidth(), c.w);
    EXPECT_EQ(copy.GetType(), codecs::kTypeJpeg);
  }
}

TEST(PicturePreview, OtherTypesAndUnreadableFiles) {
  TempFolder tmp;
  KitImage bmp;
  ASSERT_TRUE(bmp.Create(300, 20));
  ASSERT_TRUE(bmp.Save(tmp / "b.bmp", codecs::kTypeBmp));
  CPluginImage img;
  int w = -1, h = -1;
  // A side of 300 would mean a scale of 2 for a JPEG, so the full width of 300 shows that other
  // formats ignore the preview scale.
  ASSERT_TRUE(img.LoadPreview(tmp / "b.bmp", codecs::kTypeBmp, w, h));  // no reduction
  EXPECT_EQ(w, 300);
  EXPECT_EQ(h, 20);
  EXPECT_EQ(img.GetWidth(), 300);

  // A JPEG whose frame size cannot be read falls back on a plain load.
  tmp.Write("not.jpg", "definitely not a picture");
  // The -1 values would reveal a size written by a load that failed.
  w = h = -1;
  EXPECT_FALSE(img.LoadPreview(tmp / "not.jpg", codecs::kTypeJpeg, w, h));
  EXPECT_FALSE(img.IsValid());
  EXPECT_EQ(w, -1);
  EXPECT_FALSE(img.LoadPreview(tmp / "missing.jpg", codecs::kTypeJpeg, w, h));
  EXPECT_FALSE(img.Load(tmp / "not.jpg", 0));

  // A JPEG cut short after its header: the frame size is reported whatever the
  // decoder makes of the rest.
  const std::string jpeg = MakeJpeg(640, 480);
  // The 700 bytes have to reach past the frame header, where the size is stored. The result of the
  // load is deliberately not checked, since decoders may accept or refuse the missing rest.
  tmp.Write("cut.jpg", jpeg.substr(0, 700));
  img.LoadPreview(tmp / "cut.jpg", codecs::kTypeJpeg, w, h);
  EXPECT_EQ(w, 640);
  EXPECT_EQ(h, 480);
}

TEST(ReadableTypes, SortedNamesWithOtherExtensions) {
  struct Case { const char* setting; const char* expected; };
  // Extra names are split at spaces, put in upper case and merged into the sorted list without
  // repeats: JPG is already there, and mov with MOV adds a single entry.
  const std::vector<Case> cases = {
      {"", "BMP,CUR,GIF,ICO,JBG,JP2,JPC,JPG,PCX,PGX,PNG,PNM,RAS,TGA,TIF,WBMP,WMP"},
      {"MPG AVI JPG", "AVI,BMP,CUR,GIF,ICO,JBG,JP2,JPC,JPG,MPG,PCX,PGX,PNG,PNM,RAS,TGA,TIF,WBMP,WMP"},
      {"  mov  MOV ", "BMP,CUR,GIF,ICO,JBG,JP2,JPC,JPG,MOV,PCX,PGX,PNG,PNM,RAS,TGA,TIF,WBMP,WMP"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.setting);
    // The starting text shows that the names are appended, not written over what the caller
    // already has.
    std::string text = "Types: ";
    BuildReadableTypesText(c.setting, text);
    EXPECT_EQ(text, std::string("Types: ") + c.expected);
  }
}

TEST(FolderListing, PicturesAndConfiguredFilesOnly) {
  TempFolder tmp;
  // Every file holds just an x, so the listing can go only by names and file kind, never by
  // picture content.
  for (const char* name : {"a.avi", "b.jpg", "c.txt", "x.jp", "B.PNG", ".hidden.gif", "noext", "dot.", ".avi"})
    tmp.Write(name, "x");
  // A folder with a picture's name must not be listed. Links are judged by their target: link.bmp
  // leads to a file and appears, dirlink.bmp leads to this folder and does not.
  ASSERT_EQ(mkdir((tmp / "d.jpg").c_str(), 0755), 0);
  ASSERT_EQ(symlink((tmp / "b.jpg").c_str(), (tmp / "link.bmp").c_str()), 0);
  ASSERT_EQ(symlink((tmp / "d.jpg").c_str(), (tmp / "dirlink.bmp").c_str()), 0);
  struct Case { const char* setting; std::vector<std::string> names; };
  // The order ignores letter case, or B.PNG would come before b.jpg. The setting JPG admits x.jp
  // because JP occurs inside it. Names without an extension stay out, although an empty text
  // occurs inside any setting.
  const std::vector<Case> cases = {
      {"", {".hidden.gif", "b.jpg", "B.PNG", "link.bmp"}},
      {"AVI MPG", {".hidden.gif", "a.avi", "b.jpg", "B.PNG", "link.bmp"}},
      {"JPG", {".hidden.gif", "b.jpg", "B.PNG", "link.bmp", "x.jp"}},  // a substring test
      {"avi", {".hidden.gif", "a.avi", "b.jpg", "B.PNG", "link.bmp"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.setting);
    std::vector<std::string> list = {"kept"};
    ASSERT_TRUE(ListImageFiles(c.setting, tmp.path(), list));
    std::vector<std::string> expected = {"kept"};
    for (const std::string& n : c.names) expected.push_back(tmp.path() + n);
    EXPECT_EQ(list, expected);
  }
  std::vector<std::string> list = {"kept"};
  EXPECT_FALSE(ListImageFiles("", tmp / "missing/", list));
  EXPECT_EQ(list, std::vector<std::string>{"kept"});
}

TEST(PictureLoading, LoadsOnSeveralThreadsAtOnce) {
  TempFolder tmp;
  KitImage src;
  ASSERT_TRUE(src.Create(64, 48));
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 64; ++x) src.SetPixelColor(x, y, KitRgb(x * 4, y * 5, (x ^ y) * 3));
  struct File { const char* name; int type; };
  const std::vector<File> files = {{"t.jpg", codecs::kTypeJpeg}, {"t.png", codecs::kTypePng},
                                   {"t.tif", codecs::kTypeTiff}, {"t.gif", codecs::kTypeGif},
                                   {"t.jp2", codecs::kTypeJp2},  {"t.bmp", codecs::kTypeBmp}};
  // The references are loaded from the saved files on one thread, not taken from the source,
  // because formats such as JPEG do not give back the exact pixels.
  std::vector<KitImage> reference(files.size());
  for (std::size_t i = 0; i < files.size(); ++i) {
    ASSERT_TRUE(src.Save(tmp / files[i].name, files[i].type)) << files[i].name;
    ASSERT_TRUE(reference[i].Load(tmp / files[i].name, 0)) << files[i].name;
  }
  std::atomic<int> failures{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 6; ++t)
    threads.emplace_back([&, t] {
      // In any round the six threads work on six different files, so different decoders overlap.
      // Ten rounds take each thread through all files and through four of them twice.
      for (int round = 0; round < 10; ++round) {
        const std::size_t i = static_cast<std::size_t>(t + round) % files.size();
        CPluginImage img;
        if (!img.Load(tmp / files[i].name, files[i].type) ||
            img.GetRaster().bits != reference[i].GetRaster().bits)
          ++failures;
      }
    });
  for (std::thread& th : threads) th.join();
  EXPECT_EQ(failures.load(), 0);
}

// The defect: a valid picture followed by gigabytes of zeros was read whole,
// taking the file's size in memory and the window's time. Both loads run in a
// child process whose address space is far smaller than the file.
TEST(PictureLoading, APictureFollowedByGigabytesOfZerosLoadsWithinLittleMemory) {
  TempFolder tmp;
  const std::string jpeg = MakeJpeg(300, 200);
  for (const char* name : {"big.jpg", "big.png"}) {
    SCOPED_TRACE(name);
    const std::string path = tmp / name;
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    ASSERT_GE(fd, 0);
    std::string bytes = jpeg;
    if (std::string(name) == "big.png") {
      KitImage from;
      ASSERT_TRUE(from.Decode(std::vector<std::uint8_t>(jpeg.begin(), jpeg.end()), 0));
      std::vector<std::uint8_t> png;
      ASSERT_TRUE(from.Encode(png, codecs::kTypePng));
      bytes.assign(png.begin(), png.end());
    }
    ASSERT_EQ(write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    // Extending the file this way adds zeros without writing them, so on file systems with sparse
    // files the 5 GiB take hardly any disk space.
    ASSERT_EQ(ftruncate(fd, 5ll * 1024 * 1024 * 1024), 0);
    close(fd);
    // The memory limit cannot easily be undone and covers a whole process, so only the child gets
    // it. Its 1 GiB is a fifth of the file's size, and reading the whole file into memory would
    // fail.
    const pid_t child = fork();
    if (child == 0) {
#if !defined(__SANITIZE_ADDRESS__)
      // The sanitizer reserves far more address space than this for itself.
      const rlimit limit{1ull << 30, 1ull << 30};
      setrlimit(RLIMIT_AS, &limit);
#endif
      CPluginImage preview, whole;
      int w = 0, h = 0;
      const bool ok = preview.LoadPreview(path, 0, w, h) && w == 300 && h == 200 &&
                      whole.Load(path, 0) && whole.GetWidth() == 300;
      // Leaves at once with the result as exit code, without running the test program's exit
      // handlers a second time in the child.
      _exit(ok ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // A child ended by a signal has no exit code, so a crash counts as a failure too.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
}

TEST(PictureLoading, AFifoInAPicturesPlaceFailsWithoutBlocking) {
  TempFolder tmp;
  ASSERT_TRUE(MakeFifo(tmp / "p.jpg"));
  // Starts as true so that the final check also fails if the callback never gets to its end.
  // Opening a FIFO for reading normally waits for a writer, which is the wait the loads have to
  // avoid.
  bool loaded = true;
  EXPECT_TRUE(ReturnsWithoutBlocking(tmp / "p.jpg", [&] {
    CPluginImage preview, whole;
    int w = 0, h = 0;
    // The full load runs only after the preview has failed, so a false result means that both were
    // refused.
    loaded = preview.LoadPreview(tmp / "p.jpg", codecs::kTypeJpeg, w, h) || whole.Load(tmp / "p.jpg", 0);
  }));
  EXPECT_FALSE(loaded);
}
