// The picture import over real folders and a real catalogue: what records a
// folder of every kind of file gives, that a second run changes nothing, that a
// touched file renews exactly its own record (also after new records were added
// in the same run), the time-axis stacking, the EXIF time mode, failures that
// must neither stop the run nor cost a record, abort, and the other-file icons.
#include "catalog/image_import.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <functional>
#include <numeric>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "catalog/colour_histogram.h"
#include "catalog/file_icon.h"
#include "catalog/picture_db.h"
#include "imaging/exif_test_blocks.h"
#include "imaging/kit_image.h"
#include "platform/dialogs.h"
#include "platform/file_io.h"
#include "platform/local_time.h"
#include "platform/path_order.h"
#include "platform/scoped_tz.h"
#include "platform/temp_folder.h"
#include "res/ids.h"
#include "res/message_texts.h"

namespace catalog {
namespace {

using Bytes = std::vector<std::uint8_t>;

// 2021-06-15 10:00:00 UTC, and a time on another day.
constexpr std::int64_t kDay1 = 1623751200;
// Three whole days after kDay1, so 2021-06-18 10:00:00 UTC. The clock time is the same and the
// calendar day differs, which makes a day break between the two.
constexpr std::int64_t kDay2 = kDay1 + 3 * 86400;

// A picture with gradients and some texture, so thumbnails are not flat.
KitImage MakePicture(int w, int h, int seed = 0) {
  KitImage img;
  // Google Test's ASSERT macros return without a value and so cannot be used in a function that
  // returns a picture. A failure is recorded here and the caller goes on with whatever img holds.
  EXPECT_TRUE(img.Create(w, h, 24));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      img.SetPixelColor(x, y,
                        KitRgb(static_cast<std::uint8_t>(x * 255 / w), static_cast<std::uint8_t>(y * 255 / h),
                               static_cast<std::uint8_t>((x * 7 + y * 3 + seed * 40) & 0xFF)));
  return img;
}

Bytes Encoded(const KitImage& img, int type) {
  Bytes out;
  // The type is printed because this helper serves every format in these tests, and the failing
  // line alone would not tell which encoder refused.
  EXPECT_TRUE(img.Encode(out, type)) << "type " << type;
  return out;
}

// A JPEG whose first segment is an APP1 EXIF block with the shooting date.
Bytes JpegWithDate(int w, int h, const std::string& date) {
  const Bytes plain = Encoded(MakePicture(w, h), codecs::kTypeJpeg);
  const Bytes exif = exif_test::BuildExifPayload(false, {}, {exif_test::Ascii(36867, date)});
  // The new file is put together from three parts: the two start bytes, the EXIF segment, and the
  // encoded picture from the offset at onwards. With at = 2 only the picture's own start bytes are
  // left out, since they are already here.
  Bytes out = {0xFF, 0xD8};
  exif_test::AppendSegment(out, 0xE1, exif);
  std::size_t at = 2;
  // Drops the encoder's APP0 segment, so the EXIF block directly follows the start.
  if (plain.size() > 6 && plain[2] == 0xFF && plain[3] == 0xE0) at = 4 + (plain[4] << 8 | plain[5]);
  out.insert(out.end(), plain.begin() + static_cast<std::ptrdiff_t>(at), plain.end());
  return out;
}

// Writes first and sets the time second, because the write itself stamps the file with the current
// time. An ASSERT that fails here leaves this helper, not the test that called it.
void WriteFile(const std::string& path, const Bytes& bytes, std::int64_t mtime) {
  ASSERT_TRUE(platform::WriteFileAtomic(path, bytes)) << path;
  // The first entry is the access time, which UTIME_OMIT leaves as it is. The second is the
  // modification time, in whole seconds with no fraction.
  struct timespec times[2] = {{0, UTIME_OMIT}, {static_cast<time_t>(mtime), 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0) << path;
}

// Gives -1 for a path that cannot be read, which as a time would be one second before 1970. The
// times used in these tests are far from it, so a missing file cannot pass for a match.
std::int64_t MTime(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 ? static_cast<std::int64_t>(st.st_mtime) : -1;
}

std::int64_t SizeOf(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 ? static_cast<std::int64_t>(st.st_size) : -1;
}

// Records every call the run makes on its dialog.
class RecordingDialog : public ImportDialog {
 public:
  void SetText(int control, const std::string& text) override {
    // The text is recorded before the abort test, so the text that triggers the abort is still in
    // the list.
    texts.emplace_back(control, text);
    // The whole text has to match, not a part of it. An empty abort_on_text switches this off, so
    // an empty text sent to a control does not abort the run.
    if (!abort_on_text.empty() && text == abort_on_text) m_Abort = true;
  }
  void SetBar(int control, int percent) override { bars.emplace_back(control, percent); }
  void ShowPreview(const KitImage& thumbnail) override {
    // Counted before the hook runs, so the hook sees 1 for the first preview. Tests use that
    // number to act at one chosen point of the pass.
    ++previews;
    if (on_preview) on_preview(previews);
  }
  void ShowDialog() override { ++shows; }
  bool EscapeDown() override { return escape; }
  bool ShouldStop() override {
    // The hook runs before stop is read, so a hook that sets stop takes effect in the same call.
    if (on_pump) on_pump();
    return stop;
  }
  void SetViewBusy(bool busy) override { busy_calls.push_back(busy); }
  void Redraw() override { ++redraws; }
  void Busy(bool on) override { cursor_calls.push_back(on); }

  // The texts given to one control, in order.
  std::vector<std::string> TextsOf(int control) const {
    std::vector<std::string> out;
    for (const auto& [c, t] : texts)
      if (c == control) out.push_back(t);
    return out;
  }
  // Looks for part anywhere in a text, because many texts carry a folder or a file name after the
  // fixed words. TextsOf keeps the order and is the one to use when the last text matters.
  bool AnyTextOf(int control, const std::string& part) const {
    for (const std::string& t : TextsOf(control))
      if (t.find(part) != std::string::npos) return true;
    return false;
  }

  // Control and text of each SetText call in one list, so the order across controls is kept as
  // well.
  std::vector<std::pair<int, std::string>> texts;
  std::vector<std::pair<int, int>> bars;
  std::vector<bool> busy_calls;
  std::vector<bool> cursor_calls;
  int previews = 0;
  int shows = 0;
  int redraws = 0;
  bool escape = false;
  bool stop = false;
  std::string abort_on_text;  // the abort button is pressed once this text shows
  std::function<void(int)> on_preview;
  std::function<void()> on_pump;  // runs where the run lets events through
};

// Gives each test a new empty catalogue and an empty picture folder, both in temporary folders, so
// no record or file passes from one test to the next. Tests put files into pictures_, run
// ImportFolder, and then read db_ and the recorded dialog calls.
class PictureImport : public ::testing::Test {
 protected:
  void SetUp() override {
    // The time zone is set before anything works with times. Day breaks and EXIF dates depend on
    // local time, so the expected values hold on a machine in any zone.
    utc_.emplace("UTC");
    res::LoadMessageStrings();
    db_.SetFolder(catalogue_.path());
    // The files have to exist before Connect can open them, and SetFolder has to come before both,
    // as it tells where they are.
    ASSERT_TRUE(db_.CreateFiles());
    ASSERT_TRUE(db_.Connect());
    // These extensions make clip.avi of the mixed folder an other file. Without the list it would
    // be of no interest, like notes.txt.
    settings_.m_EDIT_OTHER_FILE_EXTENSIONS = "MOV AVI MPG MP4";
  }
  void TearDown() override { utc_.reset(); }

  std::string Pic(const std::string& name) const { return pictures_ / name; }

  // Each call makes a new CImageImport, so what one run leaves for the next is the catalogue and
  // the files. Settings that a test changes between calls are handed to the next run. Without a
  // dialog argument a throw-away recorder takes the calls.
  ImportResult ImportFolder(RecordingDialog* dialog = nullptr, bool remake = false) {
    RecordingDialog local;
    RecordingDialog& d = dialog != nullptr ? *dialog : local;
    d.m_Shown = true;
    d.m_Remake = remake;
    CImageImport import(db_, settings_);
    return import.ImageAddFolders(pictures_.path(), &d);
  }

  // The record of a path, or a record with an empty path when there is none.
  DbRecord RecordOf(const std::string& path) {
    DbRecord r;
    // The index is looked up anew on each call. Records move when the catalogue is sorted or
    // grows, so tests keep paths and not indices across a run.
    const int i = db_.FindPath(path);
    if (i >= 0) db_.GetRecord(i, r);
    return r;
  }

  // Decodes the stored thumbnail of record i.
  KitImage Thumbnail(int i) {
    const int length = db_.GetDataLength(i);
    // The length is clamped to 0, since a negative one turned into a size would ask for an
    // enormous buffer.
    Bytes payload(static_cast<std::size_t>(std::max(length, 0)));
    KitImage img;
    // When there is no data or the read fails, the picture is returned undecoded, and callers find
    // out through IsValid or the size.
    if (length > 0 && db_.GetDataWO(i, payload.data(), payload.size()))
      img.Decode(payload, codecs::kTypeJpeg);
    return img;
  }

  // A snapshot in the catalogue's present order. Two equal snapshots therefore prove that the
  // records kept their places as well as their contents.
  std::vector<DbIndexRecord> Persistent() const {
    std::vector<DbIndexRecord> out;
    for (const DbRecord& r : db_.Records()) out.push_back(r.Persistent());
    return out;
  }

  // The folder of the end-to-end cases: pictures of five types (one JPEG with
  // an EXIF date), a damaged JPEG, an other file, a file of no interest, a
  // sub-folder and a link that leads back up.
  void MakeMixedFolder() {
    // The files are written 60 seconds apart, so each time belongs to one file and a record that
    // got the time of a neighbour shows up.
    WriteFile(Pic("a.jpg"), Encoded(MakePicture(300, 200, 1), codecs::kTypeJpeg), kDay1);
    // Very tall and with a date of its own: 2000 / 100 is a height of 20 widths. The EXIF date is
    // years away from the file time, so it is plain which of the two a record took.
    WriteFile(Pic("b.jpg"), JpegWithDate(100, 2000, "2010:05:04 03:02:01"), kDay1 + 60);
    WriteFile(Pic("c.png"), Encoded(MakePicture(64, 64, 2), codecs::kTypePng), kDay1 + 120);
    WriteFile(Pic("d.tif"), Encoded(MakePicture(200, 150, 3), codecs::kTypeTiff), kDay1 + 180);
    WriteFile(Pic("e.gif"), Encoded(MakePicture(50, 40, 4), codecs::kTypeGif), kDay1 + 240);
    WriteFile(Pic("f.bmp"), Encoded(MakePicture(130, 140, 5), codecs::kTypeBmp), kDay1 + 300);
    Bytes broken = Encoded(MakePicture(200, 200, 6), codecs::kTypeJpeg);
    // A third of the bytes still begins like a JPEG, so the walk collects the file and the failure
    // comes later, when the thumbnail is made.
    broken.resize(broken.size() / 3);
    WriteFile(Pic("broken.jpg"), broken, kDay1 + 360);
    // The contents are no film at all. The extension alone decides that this is an other file.
    WriteFile(Pic("clip.avi"), Bytes(1000, 7), kDay1 + 420);
    WriteFile(Pic("notes.txt"), Bytes(10, 'x'), kDay1 + 480);
    ASSERT_EQ(::mkdir(Pic("sub").c_str(), 0755), 0);
    WriteFile(Pic("sub/g.jpg"), Encoded(MakePicture(640, 480, 8), codecs::kTypeJpeg), kDay1 + 540);
    // The target is relative to the link's own folder, so it points at the picture folder itself.
    // A walk that followed it would meet the same files again and again.
    ASSERT_EQ(::symlink("..", Pic("sub/loop").c_str()), 0);
  }

  // Optional, so that the zone can be set in SetUp and given up in TearDown rather than when the
  // fixture is built and destroyed.
  std::optional<ScopedTz> utc_;
  // Declared before db_ on purpose: members are destroyed in reverse order, so the catalogue
  // object goes while its folder still exists.
  TempFolder catalogue_;
  TempFolder pictures_;
  // Takes the message boxes the code under test would show, so a test can count them and no window
  // waits for an answer.
  platform::ScriptedResponder dialogs_;
  CPictureDb db_;
  ImportSettings settings_;
};

TEST_F(PictureImport, FolderOfEveryKindGivesItsRecords) {
  MakeMixedFolder();
  RecordingDialog dialog;
  const ImportResult result = ImportFolder(&dialog);

  // Six pictures in the top folder, the damaged one, the clip and sub/g.jpg make 9.
  EXPECT_EQ(result.m_Found, 9);  // the text file is not collected; the loop adds nothing
  // The look-up counts the damaged file as new, since it has no record. Only the thumbnail pass
  // finds it unreadable, so 9 new files become 8 stored and 1 failed.
  EXPECT_EQ(result.m_New, 9);
  EXPECT_EQ(result.m_Stored, 8);
  EXPECT_EQ(result.m_Failed, 1);
  ASSERT_EQ(result.m_FailedPaths.size(), 1u);
  EXPECT_EQ(result.m_FailedPaths[0], Pic("broken.jpg"));
  EXPECT_TRUE(dialog.AnyTextOf(kImportFileText, res::Msg(62101) + pictures_.path() +
                                                    res::Msg(62102) + "broken.jpg"));
  // One bad file is reported as text in the dialog. A message box would hold up the whole run.
  EXPECT_TRUE(dialogs_.messages.empty());
  ASSERT_EQ(db_.GetRecordCount(), 8);

  struct Expect {
    const char* name;
    std::uint8_t kind;
    int width, height;
    std::int64_t time;
  };
  const std::vector<Expect> cases = {
      {"a.jpg", kKindPicture, 300, 200, kDay1},
      {"b.jpg", kKindPicture, 100, 2000, kDay1 + 60},  // EXIF dates are not read in this mode
      {"c.png", kKindPicture, 64, 64, kDay1 + 120},
      {"d.tif", kKindPicture, 200, 150, kDay1 + 180},
      {"e.gif", kKindPicture, 50, 40, kDay1 + 240},
      {"f.bmp", kKindPicture, 130, 140, kDay1 + 300},
      {"clip.avi", kKindOtherFile, 128, 128, kDay1 + 420},
      {"sub/g.jpg", kKindPicture, 640, 480, kDay1 + 540},
  };
  for (const Expect& c : cases) {
    SCOPED_TRACE(c.name);
    const int i = db_.FindPath(Pic(c.name));
    ASSERT_GE(i, 0);
    DbRecord r;
    ASSERT_TRUE(db_.GetRecord(i, r));
    EXPECT_EQ(r.m_Kind, c.kind);
    EXPECT_EQ(r.m_Width, c.width);
    EXPECT_EQ(r.m_Height, c.height);
    EXPECT_EQ(r.m_Time, c.time);
    // The size is compared with the file on disk, not with a constant, because the encoders decide
    // how many bytes a picture takes.
    EXPECT_EQ(static_cast<std::int64_t>(r.m_FileSize), SizeOf(Pic(c.name)));
    EXPECT_EQ(r.m_OffsetX, 0.0f);
    // Even the topmost place of a column lies more than 0.1 below the axis, so this holds for all
    // of the records without knowing their exact place. The stacking test below checks exact
    // values.
    EXPECT_LT(r.m_OffsetY, -0.1f);
    EXPECT_EQ(r.m_Scale, 1.0f);
    // Thumbnail blocks start at multiples of 16 bytes in the data file.
    EXPECT_EQ(r.m_DataPos % 16, 0u);
    const KitImage thumb = Thumbnail(i);
    ASSERT_TRUE(thumb.IsValid());
    // Thumbnails are 128 by 128 whatever the shape of the source, for the 50 by 40 GIF as for the
    // 100 by 2000 JPEG.
    EXPECT_EQ(thumb.GetWidth(), 128);
    EXPECT_EQ(thumb.GetHeight(), 128);
    ASSERT_TRUE(r.m_Histogram.IsComputed());
    // Every pixel of the thumbnail counts once in each of the three groups.
    for (int group = 0; group < 3; ++group) {
      // The counts lie in one array as three runs of 16, so group 1 covers indices 16 to 31. Each
      // run has to add up to 128 * 128 = 16384.
      const int sum = std::accumulate(r.m_Histogram.m_Counts.begin() + group * 16,
                                      r.m_Histogram.m_Counts.begin() + group * 16 + 16, 0);
      EXPECT_EQ(sum, 128 * 128) << "group " << group;
    }
  }
  // The catalogue is left in path order.
  for (int i = 1; i < db_.GetRecordCount(); ++i)
    EXPECT_LT(platform::ComparePaths(db_.Records()[i - 1].m_Path, db_.Records()[i].m_Path), 0);
  // The other file's picture is the icon on the grey background.
  const KitImage icon = Thumbnail(db_.FindPath(Pic("clip.avi")));
  const KitColor corner = icon.GetPixelColor(0, 127);
  // The thumbnail went through JPEG, which does not keep colours exactly, hence the margin of 8
  // around 0xC0.
  EXPECT_NEAR(corner.red, 0xC0, 8);
  EXPECT_NEAR(corner.green, 0xC0, 8);
  EXPECT_NEAR(corner.blue, 0xC0, 8);

  EXPECT_TRUE(dialog.AnyTextOf(kImportPhase2Text, res::FormatMsg(62092, 9, 0, 0)));
  // The damaged file gives no picture to show, so there is one preview less than files found.
  EXPECT_EQ(dialog.previews, 8);
  EXPECT_EQ(dialog.redraws, 1);
  // Exactly one true followed by one false: the busy state is entered once and is left again at
  // the end of the run.
  EXPECT_EQ(dialog.busy_calls, (std::vector<bool>{true, false}));
  EXPECT_EQ(dialog.cursor_calls, (std::vector<bool>{true, false}));
  // The place of the last import on the time axis, in days. It is -1 when the run has no place to
  // offer.
  EXPECT_GT(result.m_LastImportX, 0.0);
}

TEST_F(PictureImport, SecondRunChangesNothing) {
  MakeMixedFolder();
  ImportFolder();
  ASSERT_EQ(db_.GetRecordCount(), 8);
  const std::vector<DbIndexRecord> before = Persistent();
  // The index and the data file are checked separately. A run could leave the records equal and
  // still append thumbnails that nothing points to.
  const std::int64_t data_size = SizeOf(db_.DataPath());

  RecordingDialog dialog;
  // A path import may begin with its dialog hidden. ImportFolder sets m_Shown to true, so this
  // test builds its runs by hand.
  dialog.m_Shown = false;
  // The same object does the second and the third run, so counts left over from one run would show
  // in the next.
  CImageImport import(db_, settings_);
  const ImportResult again = import.ImageAddPaths({pictures_.path()}, &dialog);
  // Only the damaged file, which never got a record, is tried again.
  EXPECT_EQ(again.m_New, 1);
  EXPECT_EQ(again.m_Changed, 0);
  EXPECT_EQ(again.m_Unchanged, 8);
  EXPECT_EQ(again.m_Stored, 0);
  EXPECT_EQ(Persistent(), before);
  EXPECT_EQ(SizeOf(db_.DataPath()), data_size);

  // Without the damaged file nothing is left to do: the hidden dialog stays hidden.
  ASSERT_EQ(::unlink(Pic("broken.jpg").c_str()), 0);
  // A new recorder, because the previous one already holds a preview count and texts from the run
  // before.
  RecordingDialog quiet;
  quiet.m_Shown = false;
  const ImportResult third = import.ImageAddPaths({pictures_.path()}, &quiet);
  EXPECT_EQ(third.m_New + third.m_Changed, 0);
  EXPECT_EQ(quiet.shows, 0);
  EXPECT_EQ(quiet.previews, 0);
  // The numbers in this text are new files first and unchanged files last, here 0 and 8.
  EXPECT_TRUE(quiet.AnyTextOf(kImportPhase2Text, res::FormatMsg(62092, 0, 0, 8)));
  EXPECT_EQ(Persistent(), before);
  EXPECT_EQ(SizeOf(db_.DataPath()), data_size);
}

TEST_F(PictureImport, TouchedFileRenewsExactlyItsRecordAndKeepsItsMetadata) {
  MakeMixedFolder();
  ImportFolder();
  const int k = db_.FindPath(Pic("d.tif"));
  ASSERT_GE(k, 0);
  DbRecord r;
  ASSERT_TRUE(db_.GetRecord(k, r));
  // From here on each field gets a value an import would not give by itself, such as a scale of
  // 1.5 where new records have 1.0. A field that the renewal resets is then noticed.
  r.m_Keywords = {"holiday", "sea"};
  r.m_Title = "Harbour";
  r.SetRating(3);
  r.SetLocked(true);
  r.m_OffsetX = 2.5f;
  r.m_OffsetY = 0.75f;
  r.m_Scale = 1.5f;
  r.m_Rotation = 10.0f;
  r.m_Z = 0.25f;
  r.m_Tilt = 5;
  r.m_OpenCount = 7;
  db_.SetRecord(k, r);
  // Saved before the data file is measured, so that the size below is the settled one.
  ASSERT_TRUE(db_.Flush());
  std::vector<DbRecord> others;
  for (const DbRecord& o : db_.Records())
    if (o.m_Path != Pic("d.tif")) others.push_back(o);
  const std::int64_t data_size = SizeOf(db_.DataPath());

  // Size, contents and time all change, so each renewed field can be told from its old value.
  WriteFile(Pic("d.tif"), Encoded(MakePicture(220, 160, 9), codecs::kTypeTiff), kDay2);
  RecordingDialog dialog;
  const ImportResult result = ImportFolder(&dialog);
  EXPECT_EQ(result.m_Changed, 1);
  EXPECT_EQ(result.m_Stored, 1);
  EXPECT_TRUE(dialog.AnyTextOf(kImportFileText, res::Msg(62095) + pictures_.path()));

  const DbRecord renewed = RecordOf(Pic("d.tif"));
  EXPECT_EQ(renewed.m_Time, kDay2);
  EXPECT_EQ(static_cast<std::int64_t>(renewed.m_FileSize), SizeOf(Pic("d.tif")));
  EXPECT_EQ(renewed.m_Width, 220);
  EXPECT_EQ(renewed.m_Height, 160);
  // The new thumbnail lies at or behind the old end of the data file. The old block is not
  // overwritten.
  EXPECT_GE(static_cast<std::int64_t>(renewed.m_DataPos), data_size);
  EXPECT_EQ(renewed.m_Keywords, r.m_Keywords);
  EXPECT_EQ(renewed.m_Title, "Harbour");
  EXPECT_EQ(renewed.Rating(), 3);
  EXPECT_TRUE(renewed.IsLocked());
  EXPECT_EQ(renewed.m_OffsetX, 2.5f);
  EXPECT_EQ(renewed.m_OffsetY, 0.75f);
  EXPECT_EQ(renewed.m_Scale, 1.5f);
  EXPECT_EQ(renewed.m_Rotation, 10.0f);
  EXPECT_EQ(renewed.m_Z, 0.25f);
  EXPECT_EQ(renewed.m_Tilt, 5);
  EXPECT_EQ(renewed.m_OpenCount, 7);
  for (const DbRecord& o : others) {
    SCOPED_TRACE(o.m_Path);
    // Found by path again, since the index from before the run need not hold after it.
    const DbRecord now = RecordOf(o.m_Path);
    EXPECT_EQ(now.Persistent(), o.Persistent());
    EXPECT_EQ(now.m_Histogram, o.m_Histogram);
  }
}

// The look-up's record indices must still name the right records after the
// same run has added records that sort before them.
TEST_F(PictureImport, ChangedFileAfterNewOnesRenewsItsOwnRecord) {
  WriteFile(Pic("m.jpg"), Encoded(MakePicture(200, 200, 1), codecs::kTypeJpeg), kDay1);
  WriteFile(Pic("n.jpg"), Encoded(MakePicture(200, 200, 2), codecs::kTypeJpeg), kDay1);
  WriteFile(Pic("y.jpg"), Encoded(MakePicture(200, 200, 3), codecs::kTypeJpeg), kDay1);
  ImportFolder();
  ASSERT_EQ(db_.GetRecordCount(), 3);
  // Copies and not references: the run may move the records inside the catalogue.
  const DbRecord m_before = RecordOf(Pic("m.jpg"));
  const DbRecord n_before = RecordOf(Pic("n.jpg"));

  for (const char* name : {"a.jpg", "b.jpg", "c.jpg", "o.jpg"})
    WriteFile(Pic(name), Encoded(MakePicture(150, 100, 4), codecs::kTypeJpeg), kDay1);
  // In the first catalogue y.jpg has index 2. In the final order a, b, c, m, n, o, y it has index
  // 6 and c.jpg has index 2, so an index kept from the look-up would renew the wrong record.
  WriteFile(Pic("y.jpg"), Encoded(MakePicture(333, 222, 5), codecs::kTypeJpeg), kDay2);
  const ImportResult result = ImportFolder();
  EXPECT_EQ(result.m_New, 4);
  EXPECT_EQ(result.m_Changed, 1);
  ASSERT_EQ(db_.GetRecordCount(), 7);

  const DbRecord y = RecordOf(Pic("y.jpg"));
  EXPECT_EQ(y.m_Width, 333);
  EXPECT_EQ(y.m_Time, kDay2);
  // The two untouched neighbours are checked as well, because a renewal of the wrong record would
  // damage one record and leave another one stale.
  EXPECT_EQ(RecordOf(Pic("m.jpg")).Persistent(), m_before.Persistent());
  EXPECT_EQ(RecordOf(Pic("n.jpg")).Persistent(), n_before.Persistent());
  std::vector<std::string> paths;
  for (const DbRecord& r : db_.Records()) paths.push_back(r.m_Path);
  // Paths in exact order, so a duplicate, a lost record or a catalogue left unsorted fails here.
  EXPECT_EQ(paths, (std::vector<std::string>{Pic("a.jpg"), Pic("b.jpg"), Pic("c.jpg"), Pic("m.jpg"),
                                             Pic("n.jpg"), Pic("o.jpg"), Pic("y.jpg")}));
}

// The window may repaint while the pass shows its previews, and a repaint may
// re-sort the catalogue: each changed file must still renew its own record.
TEST_F(PictureImport, ChangedFilesRenewTheirOwnRecordsWhenTheCatalogueIsReorderedMidRun) {
  WriteFile(Pic("m.jpg"), Encoded(MakePicture(200, 200, 1), codecs::kTypeJpeg), kDay1);
  WriteFile(Pic("n.jpg"), Encoded(MakePicture(200, 200, 2), codecs::kTypeJpeg), kDay1 + 60);
  WriteFile(Pic("y.jpg"), Encoded(MakePicture(200, 200, 3), codecs::kTypeJpeg), kDay1 + 120);
  ImportFolder();
  ASSERT_EQ(db_.GetRecordCount(), 3);
  for (const auto& [name, title] : {std::pair{"m.jpg", "M"}, std::pair{"n.jpg", "N"}, std::pair{"y.jpg", "Y"}}) {
    const int k = db_.FindPath(Pic(name));
    ASSERT_GE(k, 0);
    DbRecord r;
    ASSERT_TRUE(db_.GetRecord(k, r));
    // The titles are not touched by an import, so they tell afterwards which record is which. The
    // widths 210 and 230 tell which picture each one received.
    r.m_Title = title;
    db_.SetRecord(k, r);
  }
  ASSERT_TRUE(db_.Flush());

  WriteFile(Pic("m.jpg"), Encoded(MakePicture(210, 200, 4), codecs::kTypeJpeg), kDay2);
  WriteFile(Pic("y.jpg"), Encoded(MakePicture(230, 200, 5), codecs::kTypeJpeg), kDay2 + 60);
  RecordingDialog dialog;
  dialog.on_preview = [this](int preview) {
    // Sorted once, at the first preview. In path order m, n, y have the indices 0, 1, 2, and the
    // sort swaps m and y. A renewal of y by its old index 2 would then write its picture into the
    // record titled M.
    if (preview == 1) db_.SortByTimeDescending();  // newest first: y, n, m
  };
  const ImportResult result = ImportFolder(&dialog);
  EXPECT_EQ(result.m_Changed, 2);
  EXPECT_EQ(result.m_Stored, 2);
  ASSERT_EQ(db_.GetRecordCount(), 3);
  const DbRecord m = RecordOf(Pic("m.jpg"));
  const DbRecord n = RecordOf(Pic("n.jpg"));
  const DbRecord y = RecordOf(Pic("y.jpg"));
  EXPECT_EQ(m.m_Title, "M");
  EXPECT_EQ(m.m_Width, 210);
  // n.jpg was not rewritten and keeps its width of 200. It sits in the middle in both orders and
  // must not be hit by either renewal.
  EXPECT_EQ(n.m_Title, "N");
  EXPECT_EQ(n.m_Width, 200);
  EXPECT_EQ(y.m_Title, "Y");
  EXPECT_EQ(y.m_Width, 230);
}

// Events let through during the run may repaint the window, and a repaint
// asks for the view's own order: the look-up must still search in path order.
TEST_F(PictureImport, LookUpStillFindsTheRecordsWhenTheCatalogueIsReorderedBeforeIt) {
  WriteFile(Pic("m.jpg"), Encoded(MakePicture(200, 200, 1), codecs::kTypeJpeg), kDay1);
  WriteFile(Pic("n.jpg"), Encoded(MakePicture(200, 200, 2), codecs::kTypeJpeg), kDay1 + 60);
  WriteFile(Pic("y.jpg"), Encoded(MakePicture(200, 200, 3), codecs::kTypeJpeg), kDay1 + 120);
  ImportFolder();
  ASSERT_EQ(db_.GetRecordCount(), 3);

  RecordingDialog dialog;
  // This runs each time the run asks whether to stop, so the order can be upset at many points and
  // not just once.
  dialog.on_pump = [this] { db_.SortByTimeDescending(); };  // newest first: y, n, m
  const ImportResult result = ImportFolder(&dialog);
  // A record that is missed would make its file count as new, and the catalogue would get a second
  // record for the same path. The record count below would then be more than 3.
  EXPECT_EQ(result.m_New, 0);
  EXPECT_EQ(result.m_Changed, 0);
  EXPECT_EQ(result.m_Unchanged, 3);
  EXPECT_EQ(db_.GetRecordCount(), 3);
}

// A record keeps a 32-bit time. A file time outside that range is stored as
// the nearest time the record can hold; the next run must find the file
// unchanged and must never move the file's own time to a wrapped-around one.
TEST_F(PictureImport, FileTimesBeyondTheRecordRangeAreHeldAtItsEnds) {
  struct Case {
    const char* name;
    std::int64_t file_time;
    std::int32_t stored;
    int timestamp_ok;
  };
  // 1001 more than INT32_MAX. Cut to 32 bits it becomes -2147482648, a time in December 1901.
  constexpr std::int64_t kPast2038 = 2147483648LL + 1000;  // 2038-01-19 03:30:48 UTC
  // 1000 less than INT32_MIN. Cut to 32 bits it would become 2147482648, a time in January 2038.
  constexpr std::int64_t kBefore1901 = -2147483648LL - 1000;
  const std::vector<Case> cases = {
      {"future_keep.jpg", kPast2038, INT32_MAX, 0},
      {"future_align.jpg", kPast2038, INT32_MAX, 1},
      {"past_keep.jpg", kBefore1901, INT32_MIN, 0},
      {"past_align.jpg", kBefore1901, INT32_MIN, 1},
  };
  int seed = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each end of the range is run with the setting at 0, where file times are left alone, and at
    // 1, where a run may write them back.
    settings_.m_TIMESTAMP_OK = c.timestamp_ok;
    WriteFile(Pic(c.name), Encoded(MakePicture(120, 90, ++seed), codecs::kTypeJpeg), c.file_time);
    // Read back because a file system may clamp or refuse such a time. The case then has nothing
    // to test and is left out without a failure.
    if (MTime(Pic(c.name)) != c.file_time) {
      ::unlink(Pic(c.name).c_str());
      continue;  // the file system cannot hold this time
    }
    const ImportResult first = ImportFolder();
    EXPECT_EQ(first.m_New, 1);
    EXPECT_EQ(RecordOf(Pic(c.name)).m_Time, c.stored);
    EXPECT_EQ(MTime(Pic(c.name)), c.file_time);

    const ImportResult second = ImportFolder();
    // This is where holding the time at the end of the range could go wrong: the record has
    // INT32_MAX and the file a later time, and a plain comparison of the two would call the file
    // changed in each run.
    EXPECT_EQ(second.m_New, 0);
    EXPECT_EQ(second.m_Changed, 0);
    EXPECT_EQ(MTime(Pic(c.name)), c.file_time);

    // A renewed file keeps its own time too.
    WriteFile(Pic(c.name), Encoded(MakePicture(130, 90, ++seed), codecs::kTypeJpeg), c.file_time);
    // The file was rewritten with the same time as before, so the run has to notice the change by
    // something other than the time.
    const ImportResult renewed = ImportFolder();
    EXPECT_EQ(renewed.m_Changed, 1);
    EXPECT_EQ(RecordOf(Pic(c.name)).m_Width, 130);
    EXPECT_EQ(RecordOf(Pic(c.name)).m_Time, c.stored);
    EXPECT_EQ(MTime(Pic(c.name)), c.file_time);
    ::unlink(Pic(c.name).c_str());
  }

  // A record that holds such a time wrapped around into 32 bits (as one made
  // by a build that cut the time) must not move the file to that time either.
  settings_.m_TIMESTAMP_OK = 1;
  WriteFile(Pic("wrapped.jpg"), Encoded(MakePicture(120, 90, 9), codecs::kTypeJpeg), kPast2038);
  ImportFolder();
  const int k = db_.FindPath(Pic("wrapped.jpg"));
  ASSERT_GE(k, 0);
  DbRecord r;
  ASSERT_TRUE(db_.GetRecord(k, r));
  // The conversion through 32 unsigned bits gives -2147482648, which is 1901-12-13 21:02:32 UTC.
  // With the setting at 1 a renewed file without a date gets its stored time back, so this value
  // would otherwise be written to the file.
  r.m_Time = static_cast<std::int32_t>(static_cast<std::uint32_t>(kPast2038));
  db_.SetRecord(k, r);
  WriteFile(Pic("wrapped.jpg"), Encoded(MakePicture(140, 90, 9), codecs::kTypeJpeg), kPast2038);
  EXPECT_EQ(ImportFolder().m_Changed, 1);
  EXPECT_EQ(MTime(Pic("wrapped.jpg")), kPast2038);
  // The renewal also replaces the wrapped time in the record with the nearest one it can hold.
  EXPECT_EQ(RecordOf(Pic("wrapped.jpg")).m_Time, INT32_MAX);
}

TEST_F(PictureImport, CloseAndConnectKeepsEverything) {
  MakeMixedFolder();
  ImportFolder();
  const std::vector<DbRecord> before = db_.Records();
  // Closed before a second object opens the same files, so what it reads has come from disk and
  // not from shared memory.
  ASSERT_TRUE(db_.Close());

  CPictureDb again;
  again.SetFolder(catalogue_.path());
  ASSERT_TRUE(again.Connect());
  ASSERT_EQ(again.GetRecordCount(), static_cast<int>(before.size()));
  // Compared index by index, so the order of the records has to survive as well.
  for (std::size_t i = 0; i < before.size(); ++i) {
    SCOPED_TRACE(before[i].m_Path);
    DbRecord r;
    ASSERT_TRUE(again.GetRecord(static_cast<int>(i), r));
    EXPECT_EQ(r.Persistent(), before[i].Persistent());
    EXPECT_EQ(r.m_Path, before[i].m_Path);
    EXPECT_EQ(r.m_Histogram, before[i].m_Histogram);
  }
  // And a run over the reconnected catalogue finds everything unchanged.
  ASSERT_EQ(::unlink(Pic("broken.jpg").c_str()), 0);
  CImageImport import(again, settings_);
  // Without a dialog the run has nobody to report to and must do the same work.
  const ImportResult result = import.ImageAddFolders(pictures_.path(), nullptr);
  EXPECT_EQ(result.m_Unchanged, static_cast<int>(before.size()));
  EXPECT_EQ(result.m_New + result.m_Changed, 0);
}

TEST_F(PictureImport, RecordsWhoseBlocksAreGoneGetTheirThumbnailsAgain) {
  MakeMixedFolder();
  ImportFolder();
  const int count = db_.GetRecordCount();
  // The data file is cut while it is closed. Connect then meets records that point past its end
  // and has to take their blocks away from them.
  ASSERT_TRUE(db_.Close());
  // The data file loses every block.
  ASSERT_EQ(::truncate(db_.DataPath().c_str(), 256), 0);
  ASSERT_TRUE(db_.Connect());
  for (const DbRecord& r : db_.Records()) EXPECT_FALSE(r.HasBlock()) << r.m_Path;
  ASSERT_EQ(::unlink(Pic("broken.jpg").c_str()), 0);
  CImageImport import(db_, settings_);
  const ImportResult result = import.ImageAddFolders(pictures_.path(), nullptr);
  // No picture file was touched, yet all records count as changed, because a record without a
  // block needs its thumbnail made again.
  EXPECT_EQ(result.m_Changed, count);
  EXPECT_EQ(result.m_Stored, count);
  std::vector<std::uint8_t> block(304);
  for (int i = 0; i < db_.GetRecordCount(); ++i) {
    SCOPED_TRACE(db_.Records()[i].m_Path);
    ASSERT_TRUE(db_.Records()[i].HasBlock());
    // GetData reads the block from its start, with the carrier header in front. GetDataWO, used by
    // Thumbnail, gives the JPEG data alone.
    ASSERT_TRUE(db_.GetData(i, block.data(), block.size()));
    DbCarrierHeader header;
    ASSERT_TRUE(DecodeCarrierHeader(block, header));
    // The header names the picture the block was made for, so a block stored with the wrong record
    // is found here.
    EXPECT_EQ(header.Path(), db_.Records()[i].m_Path);
  }
}

TEST_F(PictureImport, RemakeRenewsCatalogedFilesAndAddsTheRest) {
  WriteFile(Pic("a.jpg"), Encoded(MakePicture(200, 200, 1), codecs::kTypeJpeg), kDay1);
  ImportFolder();
  const DbRecord a = RecordOf(Pic("a.jpg"));
  WriteFile(Pic("b.jpg"), Encoded(MakePicture(200, 200, 2), codecs::kTypeJpeg), kDay1);
  const ImportResult result = ImportFolder(nullptr, true);
  // a.jpg has not changed since the first run. With the remake flag it is renewed all the same and
  // counted as changed.
  EXPECT_EQ(result.m_Changed, 1);
  EXPECT_EQ(result.m_New, 1);
  EXPECT_EQ(db_.GetRecordCount(), 2);
  // The new thumbnail lies further on in the data file than the old one, which shows that it
  // really was written again.
  EXPECT_GT(RecordOf(Pic("a.jpg")).m_DataPos, a.m_DataPos);
}

// New pictures of one day stack downwards, each under the previous one; a
// column ends after a drop of more than 0.9 and at every day break.
TEST_F(PictureImport, NewPicturesStackDownwardsByDay) {
  for (int i = 0; i < 10; ++i)
    WriteFile(Pic("p" + std::to_string(i) + ".jpg"), Encoded(MakePicture(160, 120, i), codecs::kTypeJpeg),
              kDay1 + i);
  // The three files of the second day share one time, so their order comes from their paths.
  WriteFile(Pic("q0.jpg"), Encoded(MakePicture(160, 120, 1), codecs::kTypeJpeg), kDay2);
  WriteFile(Pic("q1.jpg"), Encoded(MakePicture(100, 2000, 1), codecs::kTypeJpeg), kDay2);
  WriteFile(Pic("q2.jpg"), Encoded(MakePicture(160, 120, 1), codecs::kTypeJpeg), kDay2);
  // The width of a picture on the axis, which with its shape gives the height. 160 by 120 gives
  // 1/6 * 0.75 = 0.125 for the step from one picture to the next.
  settings_.m_ScaleDays = 1.0 / 6;
  ImportFolder();

  const double w = 1.0 / 6;
  struct Expect {
    const char* name;
    double y;
  };
  // The values are the middles of the pictures, counted from a start at -0.1. p0 lies half a
  // height below it, -0.1 - 0.0625 = -0.1625, and each further one 0.125 lower. After p6 the drop
  // is 7 * 0.125 = 0.875, still below 0.9, so p7 goes into the same column. After p7 it is 1.0,
  // and p8 starts anew.
  const std::vector<Expect> cases = {
      {"p0.jpg", -0.1625}, {"p1.jpg", -0.2875}, {"p2.jpg", -0.4125}, {"p3.jpg", -0.5375},
      {"p4.jpg", -0.6625}, {"p5.jpg", -0.7875}, {"p6.jpg", -0.9125}, {"p7.jpg", -1.0375},
      // The eighth picture took the drop past 0.9: a new column.
      {"p8.jpg", -0.1625}, {"p9.jpg", -0.2875},
      // A day break starts a new column; a tall picture steps by 20 widths,
      // which is past 0.9, so the next one starts a column again.
      {"q0.jpg", -0.1625}, {"q1.jpg", -0.1 - 0.125 - 0.5 * w * 20}, {"q2.jpg", -0.1625},
  };
  for (const Expect& c : cases) {
    SCOPED_TRACE(c.name);
    const DbRecord r = RecordOf(Pic(c.name));
    ASSERT_FALSE(r.m_Path.empty());
    // A small margin, because the expected values and the stored floats are rounded in different
    // ways.
    EXPECT_NEAR(r.m_OffsetY, c.y, 1e-6);
    EXPECT_EQ(r.m_OffsetX, 0.0f);
  }
}

TEST_F(PictureImport, ExifTimeModeTakesTheDateAndAlignsTheFileTime) {
  settings_.m_TIMESTAMP_OK = 1;
  // An EXIF date of this kind carries no zone and is taken as local time, which the fixture sets
  // to UTC.
  const std::int64_t exif_time = platform::FromLocalTime(2010, 5, 4, 3, 2, 1);
  WriteFile(Pic("dated.jpg"), JpegWithDate(300, 200, "2010:05:04 03:02:01"), kDay1);
  WriteFile(Pic("plain.jpg"), Encoded(MakePicture(300, 200, 2), codecs::kTypeJpeg), kDay1 + 5);
  ImportFolder();
  EXPECT_EQ(RecordOf(Pic("dated.jpg")).m_Time, exif_time);
  // The date goes to the file too, so record and file agree afterwards. If the file kept kDay1,
  // the next run would see two different times.
  EXPECT_EQ(MTime(Pic("dated.jpg")), exif_time);
  // Without an EXIF date the file time is used, and it is left as it was.
  EXPECT_EQ(RecordOf(Pic("plain.jpg")).m_Time, kDay1 + 5);
  EXPECT_EQ(MTime(Pic("plain.jpg")), kDay1 + 5);

  // The next run finds both unchanged.
  const ImportResult again = ImportFolder();
  EXPECT_EQ(again.m_Unchanged, 2);

  // A renewed file without a date keeps its stored time and gets it back.
  WriteFile(Pic("plain.jpg"), Encoded(MakePicture(310, 200, 3), codecs::kTypeJpeg), kDay2);
  const ImportResult renewed = ImportFolder();
  EXPECT_EQ(renewed.m_Changed, 1);
  // The setting decides this: with it off, the touched TIFF further up took its new file time
  // kDay2, while here the stored time wins over it.
  EXPECT_EQ(RecordOf(Pic("plain.jpg")).m_Time, kDay1 + 5);
  EXPECT_EQ(RecordOf(Pic("plain.jpg")).m_Width, 310);
  EXPECT_EQ(MTime(Pic("plain.jpg")), kDay1 + 5);
}

TEST_F(PictureImport, ExifTimesGoThroughTheGivenWriter) {
  settings_.m_TIMESTAMP_OK = 1;
  WriteFile(Pic("dated.jpg"), JpegWithDate(300, 200, "2010:05:04 03:02:01"), kDay1);
  // Static, so that a lambda without captures can still reach it. It also outlives the test, which
  // is why it is cleared before use when the test is repeated.
  static std::vector<std::pair<std::string, std::int64_t>> written;
  written.clear();
  CImageImport import(db_, settings_);
  import.SetFileTimeWriter([](const std::string& path, std::int64_t t) {
    // Claims success without touching the file, so the calls can be told apart from their effect.
    written.emplace_back(path, t);
    return true;
  });
  import.ImageAddFolders(pictures_.path(), nullptr);
  ASSERT_EQ(written.size(), 1u);
  EXPECT_EQ(written[0].first, Pic("dated.jpg"));
  EXPECT_EQ(written[0].second, platform::FromLocalTime(2010, 5, 4, 3, 2, 1));
  EXPECT_EQ(MTime(Pic("dated.jpg")), kDay1);  // the writer did not really write
}

TEST_F(PictureImport, FileGoneBeforeItsThumbnailIsReportedAndTheRunGoesOn) {
  for (const char* name : {"a.jpg", "b.jpg", "c.jpg"})
    WriteFile(Pic(name), Encoded(MakePicture(200, 150, 1), codecs::kTypeJpeg), kDay1);
  RecordingDialog dialog;
  // Gone after the walk found it, before the thumbnail pass (whose workers
  // read ahead) begins.
  dialog.on_pump = [&] {
    // The first text of phase 2 marks the end of the walk. The hook may run again afterwards, and
    // a further unlink of the missing file simply fails.
    if (!dialog.TextsOf(kImportPhase2Text).empty()) ::unlink(Pic("b.jpg").c_str());
  };
  const ImportResult result = ImportFolder(&dialog);
  EXPECT_EQ(result.m_Stored, 2);
  // Compared as a whole list, so neither a.jpg nor c.jpg may have been drawn into the failure.
  EXPECT_EQ(result.m_FailedPaths, std::vector<std::string>{Pic("b.jpg")});
  EXPECT_FALSE(RecordOf(Pic("a.jpg")).m_Path.empty());
  EXPECT_FALSE(RecordOf(Pic("c.jpg")).m_Path.empty());
  EXPECT_TRUE(RecordOf(Pic("b.jpg")).m_Path.empty());
}

TEST_F(PictureImport, DamagedRenewalKeepsTheOldRecord) {
  WriteFile(Pic("a.jpg"), Encoded(MakePicture(200, 150, 1), codecs::kTypeJpeg), kDay1);
  ImportFolder();
  const DbRecord before = RecordOf(Pic("a.jpg"));
  // The file still has its name and a beginning that passes for a JPEG, but no picture can be
  // decoded from it.
  WriteFile(Pic("a.jpg"), Bytes{0xFF, 0xD8, 0xFF, 0xDB, 0, 4, 1, 2}, kDay2);
  const ImportResult result = ImportFolder();
  // The file counts in both places: as changed by the look-up, which does not decode it, and as
  // failed by the thumbnail pass.
  EXPECT_EQ(result.m_Changed, 1);
  EXPECT_EQ(result.m_Failed, 1);
  EXPECT_EQ(RecordOf(Pic("a.jpg")).Persistent(), before.Persistent());
}

TEST_F(PictureImport, MissingPathsAreSkippedAndTheOthersImported) {
  WriteFile(Pic("a.jpg"), Encoded(MakePicture(200, 150, 1), codecs::kTypeJpeg), kDay1);
  CImageImport import(db_, settings_);
  // A missing folder, a missing file and an empty path come before the good one, so giving up at
  // the first bad entry would store nothing.
  const ImportResult result =
      import.ImageAddPaths({pictures_ / "gone/", pictures_ / "gone.jpg", "", Pic("a.jpg")}, nullptr);
  EXPECT_EQ(result.m_Stored, 1);
  EXPECT_EQ(db_.GetRecordCount(), 1);
}

// A failed load is named while the run goes on, then counted in the last
// phase's text, which a path import that kept its dialog hidden still shows.
TEST_F(PictureImport, FilesThatCouldNotBeReadAreCountedInTheLastPhase) {
  WriteFile(Pic("a.jpg"), Encoded(MakePicture(200, 150, 1), codecs::kTypeJpeg), kDay1);
  WriteFile(Pic("damaged.jpg"), Bytes{0xFF, 0xD8, 0xFF, 0xDB, 0, 4, 1, 2}, kDay1);
  {
    RecordingDialog dialog;
    CImageImport import(db_, settings_);
    const ImportResult result =
        import.ImageAddPaths({pictures_ / "gone/", Pic("a.jpg"), Pic("damaged.jpg")}, &dialog);
    EXPECT_EQ(result.m_Stored, 1);
    // The missing folder is not part of this count. It is listed in m_MissingPaths, while the
    // damaged file was found and then could not be loaded.
    EXPECT_EQ(result.FilesNotRead(), 1);
    EXPECT_EQ(result.m_MissingPaths, std::vector<std::string>{pictures_ / "gone/"});
    EXPECT_TRUE(dialog.AnyTextOf(kImportFileText, res::Msg(62101)));
    ASSERT_FALSE(dialog.TextsOf(kImportPhase3Text).empty());
    // The last text is taken, because the same control shows the progress during the pass. The
    // numbers are 1 and 0: the missing folder does not enter here either.
    EXPECT_EQ(dialog.TextsOf(kImportPhase3Text).back(), res::FormatStr(res::str::kFilesAndFoldersNotRead, 1, 0));
    EXPECT_EQ(dialog.shows, 1);
  }
  {
    // Nothing left to read: the run says nothing of the kind.
    ::unlink(Pic("damaged.jpg").c_str());
    // A new file gives the run real work, so phase 3 is reached and its last text can be looked
    // at.
    WriteFile(Pic("b.jpg"), Encoded(MakePicture(200, 150, 2), codecs::kTypeJpeg), kDay1);
    RecordingDialog dialog;
    CImageImport import(db_, settings_);
    const ImportResult result = import.ImageAddPaths({Pic("b.jpg")}, &dialog);
    EXPECT_FALSE(result.SomethingNotRead());
    ASSERT_FALSE(dialog.TextsOf(kImportPhase3Text).empty());
    EXPECT_NE(dialog.TextsOf(kImportPhase3Text).back(), res::FormatStr(res::str::kFilesAndFoldersNotRead, 0, 0));
  }
}

TEST_F(PictureImport, PathNamedTwiceGivesOneRecord) {
  WriteFile(Pic("a.jpg"), Encoded(MakePicture(200, 150, 1), codecs::kTypeJpeg), kDay1);
  CImageImport import(db_, settings_);
  // The file is reached three times: by its own path, through its folder, and by its path once
  // more.
  const ImportResult result = import.ImageAddPaths({Pic("a.jpg"), pictures_.path(), Pic("a.jpg")}, nullptr);
  EXPECT_EQ(result.m_Stored, 1);
  EXPECT_EQ(db_.GetRecordCount(), 1);
}

TEST_F(PictureImport, RefusedStoreShowsTheErrorOnceAndEndsThePass) {
  for (const char* name : {"a.jpg", "b.jpg"})
    WriteFile(Pic(name), Encoded(MakePicture(200, 150, 1), codecs::kTypeJpeg), kDay1);
  // It knows the folder but was never connected, so it can look nothing up and has to refuse to
  // store.
  CPictureDb unconnected;
  unconnected.SetFolder(catalogue_.path());
  RecordingDialog dialog;
  dialog.m_Shown = true;
  CImageImport import(unconnected, settings_);
  const ImportResult result = import.ImageAddFolders(pictures_.path(), &dialog);
  EXPECT_TRUE(result.m_StoreFailed);
  EXPECT_EQ(result.m_Stored, 0);
  // There are two files and one preview: after the first refusal the second file is not tried.
  // That is also why the error below appears once and not once per file.
  EXPECT_EQ(dialog.previews, 1);
  const auto errors = std::count_if(dialogs_.messages.begin(), dialogs_.messages.end(),
                                    [](const platform::MessageRequest& m) { return m.text == kImageAddErrorText; });
  EXPECT_EQ(errors, 1);
  EXPECT_EQ(dialog.redraws, 1);  // the closing steps still run
  EXPECT_EQ(dialog.cursor_calls.back(), false);
}

TEST_F(PictureImport, AbortKeepsAndSavesWhatWasStored) {
  for (const char* name : {"a.jpg", "b.jpg", "c.jpg", "d.jpg", "e.jpg"})
    WriteFile(Pic(name), Encoded(MakePicture(200, 150, 1), codecs::kTypeJpeg), kDay1);
  RecordingDialog dialog;
  dialog.on_preview = [&](int n) {
    // The preview of the second file asks for the abort. That file is still stored, so the result
    // is 2 of 5 and not 1.
    if (n == 2) dialog.m_Abort = true;
  };
  const ImportResult result = ImportFolder(&dialog);
  EXPECT_TRUE(result.m_Aborted);
  EXPECT_EQ(result.m_Stored, 2);
  EXPECT_EQ(dialog.TextsOf(kImportPhase3Text).back(), "2/5 (40.0%)");

  CPictureDb again;
  again.SetFolder(catalogue_.path());
  // Connects while db_ is still open and without a Flush by the test, so the two records must have
  // been saved by the aborted run itself.
  ASSERT_TRUE(again.Connect());
  EXPECT_EQ(again.GetRecordCount(), 2);
}

TEST_F(PictureImport, EscapeDuringLookUpStopsBeforeAnyThumbnail) {
  for (const char* name : {"a.jpg", "b.jpg"})
    WriteFile(Pic(name), Encoded(MakePicture(200, 150, 1), codecs::kTypeJpeg), kDay1);
  RecordingDialog dialog;
  // Held down from the start, so the first place that asks for it ends the run.
  dialog.escape = true;
  const ImportResult result = ImportFolder(&dialog);
  EXPECT_TRUE(result.m_Aborted);
  EXPECT_EQ(result.m_Stored, 0);
  EXPECT_EQ(db_.GetRecordCount(), 0);
}

TEST_F(PictureImport, WalkShowsItsFolderAndStopsOnAbort) {
  WriteFile(Pic("a.jpg"), Encoded(MakePicture(200, 150, 1), codecs::kTypeJpeg), kDay1);
  struct Case {
    const char* label;
    bool stop_at_pump;      // the pump reports the user's stop
    bool abort_in_walk;     // the abort button is pressed while the walk runs
    int stored;
  };
  const std::vector<Case> cases = {
      {"runs through", false, false, 1},
      {"stop reported by the pump", true, false, 0},
      {"abort during the walk", false, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // A catalogue for each case. With a shared one, the file stored in the first case would be
    // unchanged in the later ones, and their 0 would prove nothing.
    CPictureDb db;
    TempFolder folder;
    db.SetFolder(folder.path());
    ASSERT_TRUE(db.CreateFiles());
    ASSERT_TRUE(db.Connect());
    RecordingDialog dialog;
    dialog.m_Shown = true;
    dialog.stop = c.stop_at_pump;
    CImageImport import(db, settings_);
    // The walk writes this text just before it pumps.
    const std::string walking = res::FormatMsg(62086, 0, pictures_.path().c_str());
    if (c.abort_in_walk) dialog.abort_on_text = walking;
    const ImportResult r = import.ImageAddFolders(pictures_.path(), &dialog);
    EXPECT_EQ(r.m_Stored, c.stored);
    EXPECT_EQ(db.GetRecordCount(), c.stored);
    EXPECT_EQ(r.m_Aborted, c.stop_at_pump || c.abort_in_walk);
    if (c.stop_at_pump || c.abort_in_walk) {
      // A walk that was broken off hands over no files, not even those it had already seen.
      EXPECT_EQ(r.m_Found, 0);
    }
    if (!c.stop_at_pump) {
      EXPECT_TRUE(dialog.AnyTextOf(kImportPhase1Text, walking));
    }
  }
}

TEST_F(PictureImport, UnchangedFileOfACommandLineImportStillAimsTheCamera) {
  WriteFile(Pic("a.jpg"), Encoded(MakePicture(200, 150, 1), codecs::kTypeJpeg), kDay1);
  ImportFolder();
  const DbRecord a = RecordOf(Pic("a.jpg"));
  CImageImport plain(db_, settings_);
  // The default: an unchanged file is no import, so no place is given and -1 stays.
  EXPECT_EQ(plain.ImageAddPaths({Pic("a.jpg")}, nullptr).m_LastImportX, -1.0);
  CImageImport dropped(db_, settings_);
  dropped.SetCommandLineImport(true);
  const ImportResult result = dropped.ImageAddPaths({Pic("a.jpg")}, nullptr);
  // The horizontal place is the record's time in days since 1970 plus its own shift, here
  // 1623751200 / 86400 plus m_OffsetX.
  EXPECT_DOUBLE_EQ(result.m_LastImportX, a.m_Time / 86400.0 + a.m_OffsetX);
  EXPECT_DOUBLE_EQ(result.m_LastImportY, a.m_OffsetY);
}

TEST_F(PictureImport, EmptyFilesEndTheRunBeforeTheLookUp) {
  WriteFile(Pic("empty.jpg"), Bytes{}, kDay1);
  RecordingDialog dialog;
  const ImportResult result = ImportFolder(&dialog);
  EXPECT_EQ(result.m_Found, 1);
  // The walk collects the empty file by its extension, but it is dropped before anything asks
  // whether it has a record.
  EXPECT_EQ(result.m_New, 0);
  EXPECT_TRUE(dialog.TextsOf(kImportPhase2Text).empty());
  // The early end still has to turn the busy cursor off again.
  EXPECT_EQ(dialog.cursor_calls, (std::vector<bool>{true, false}));
}

// ---- The per-file work -------------------------------------------------------

TEST(ThumbnailWork, NoisyPictureAtTopQualityFitsTheBlockLength) {
  TempFolder folder;
  KitImage noise;
  // Already at thumbnail size, so no reduction averages the noise away. Noise is what JPEG
  // compresses worst, which makes this a hard case for the length limit.
  ASSERT_TRUE(noise.Create(128, 128, 24));
  std::uint32_t seed = 99;
  for (int y = 0; y < 128; ++y)
    for (int x = 0; x < 128; ++x) {
      // A fixed start value gives the same noise in each run, and the overflow of an unsigned
      // number is well defined. The colours come from the upper bits, as the low bits of such a
      // generator repeat after a short while.
      seed = seed * 1664525u + 1013904223u;
      noise.SetPixelColor(x, y, KitRgb(seed >> 24, seed >> 16, seed >> 8));
    }
  ASSERT_TRUE(platform::WriteFileAtomic(folder / "noise.png", Encoded(noise, codecs::kTypePng)));
  PrepareOptions options;
  options.jpeg_quality = 100;
  const PreparedThumbnail t = PrepareThumbnail(folder.path(), "noise.png", options);
  ASSERT_TRUE(t.m_Ok);
  EXPECT_LE(t.m_Jpeg.size(), kMaxThumbnailBytes);
  // A length within the limit is not enough, for a JPEG that was simply cut off would meet it too.
  // It has to decode to the full size.
  KitImage back(t.m_Jpeg.data(), t.m_Jpeg.size(), codecs::kTypeJpeg);
  EXPECT_EQ(back.GetWidth(), 128);
  EXPECT_EQ(back.GetHeight(), 128);
}

TEST(ThumbnailWork, SizesInTheFileAreReportedForReducedDecodes) {
  TempFolder folder;
  ASSERT_TRUE(platform::WriteFileAtomic(folder / "big.jpg", Encoded(MakePicture(1200, 900), codecs::kTypeJpeg)));
  const PreparedThumbnail t = PrepareThumbnail(folder.path(), "big.jpg", PrepareOptions{});
  ASSERT_TRUE(t.m_Ok);
  EXPECT_EQ(t.m_Width, 1200);
  EXPECT_EQ(t.m_Height, 900);
  // A decoder may deliver a smaller picture to save time. The size of the file must then come from
  // its header, or the record would show the reduced one.
  EXPECT_LT(t.m_Picture.GetWidth(), 1200);  // decoded reduced
  EXPECT_EQ(t.m_Thumbnail.GetWidth(), 128);
  EXPECT_EQ(t.m_Thumbnail.GetHeight(), 128);
  EXPECT_FALSE(t.m_OtherFile);
}

TEST(ThumbnailWork, SameFileGivesTheSameBytes) {
  TempFolder folder;
  ASSERT_TRUE(platform::WriteFileAtomic(folder / "a.jpg", Encoded(MakePicture(640, 480), codecs::kTypeJpeg)));
  const PreparedThumbnail one = PrepareThumbnail(folder.path(), "a.jpg", PrepareOptions{});
  const PreparedThumbnail two = PrepareThumbnail(folder.path(), "a.jpg", PrepareOptions{});
  ASSERT_TRUE(one.m_Ok);
  // Compared byte by byte, so anything that varies between calls, such as unset memory or a time
  // stamp in the data, would show.
  EXPECT_EQ(one.m_Jpeg, two.m_Jpeg);
  EXPECT_EQ(one.m_Histogram, two.m_Histogram);
}

TEST(OtherFiles, ExtensionTestTable) {
  struct Case {
    const char* name;
    const char* setting;
    bool other;
  };
  const std::vector<Case> cases = {
      {"clip.mov", "MOV AVI", true},
      {"clip.AVI", "MOV AVI", true},
      {"clip.ov", "MOV AVI", true},  // a substring of the setting counts
      {"clip.mkv", "MOV AVI", false},
      {"clip.mov", "", false},
      {"photo.jpg", "JPG MOV", false},  // a picture type is never an other file
      {"cursor.cur", "CUR", true},      // no picture type by extension
      {".avi", "AVI", false},           // the only dot is the first character
      {"file.", "MOV", false},
      {"noext", "MOV", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The extension is compared without regard to case and searched for within the setting as one
    // string, so "ov" is found inside "MOV". An empty extension or an empty setting gives false,
    // and a picture extension does so even when the setting lists it.
    EXPECT_EQ(IsOtherFile(c.name, c.setting), c.other);
  }
}

class FakeIcons : public FileIconProvider {
 public:
  bool DrawIcon(const std::string& path, KitImage& out) override {
    asked.push_back(path);
    if (!answer) return false;
    // The size can be set to a wrong one, to check that the caller tests what a provider hands
    // over.
    out.Create(size, size, 24);
    out.Clear(0x11);
    return true;
  }
  std::vector<std::string> asked;
  bool answer = true;
  int size = kFileIconSize;
};

TEST(OtherFiles, IconComesFromTheProviderElseTheDrawnPage) {
  TempFolder folder;
  // The contents do not matter, but the file has to exist: for a missing one no icon is made at
  // all.
  ASSERT_TRUE(platform::WriteFileAtomic(folder / "clip.mov", std::string("movie")));
  KitImage fallback;
  ASSERT_TRUE(DrawFallbackFileIcon(fallback));

  struct Case {
    const char* label;
    bool install, answer;
    int size;
    bool expect_provider;
  };
  const std::vector<Case> cases = {
      {"no provider", false, true, 128, false},
      {"provider icon", true, true, 128, true},
      {"provider has none", true, false, 128, false},
      {"provider icon of a wrong size", true, true, 64, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    FakeIcons icons;
    icons.answer = c.answer;
    icons.size = c.size;
    // The provider is held as a plain pointer to a local object, so it is taken out again before
    // the object ends with this turn of the loop.
    SetFileIconProvider(c.install ? &icons : nullptr);
    KitImage picture;
    ASSERT_TRUE(MakeShellIconThumbnail(picture, folder / "clip.mov"));
    ASSERT_EQ(picture.GetWidth(), 128);
    ASSERT_EQ(picture.GetHeight(), 128);
    if (c.expect_provider) {
      EXPECT_EQ(picture.GetPixelColor(5, 5).red, 0x11);
    } else {
      // The raster must equal the drawn page bit for bit. The icon of 64 is thus turned down
      // altogether and not scaled up.
      EXPECT_EQ(picture.GetRaster().bits, fallback.GetRaster().bits);
    }
    SetFileIconProvider(nullptr);
  }
  KitImage none;
  EXPECT_FALSE(MakeShellIconThumbnail(none, folder / "missing.mov"));
}

TEST(OtherFiles, CompositeLaysTheIconOverGrey) {
  // Four pixels: opaque red, transparent, half-covered white, opaque black.
  const std::uint8_t rgba[] = {255, 0, 0, 255, 9, 9, 9, 0, 255, 255, 255, 128, 0, 0, 0, 255};
  KitImage out;
  // The 8 is the length of a row in bytes: two pixels of four bytes.
  ASSERT_TRUE(CompositeRgbaOverBackground(rgba, 2, 2, 8, out));
  // The source starts with its top row, while y counts from the bottom, so the first source pixel
  // is read at y = 1.
  EXPECT_EQ(out.GetPixelColor(0, 1, false), KitRgb(255, 0, 0, 0));        // top left
  EXPECT_EQ(out.GetPixelColor(1, 1, false), KitRgb(0xC0, 0xC0, 0xC0, 0));  // top right
  const KitColor half = out.GetPixelColor(0, 0, false);
  // Alpha weighs the two colours: (255 * 128 + 192 * 127) / 255 = 223, with a margin of 1 for
  // rounding.
  EXPECT_NEAR(half.red, (255 * 128 + 0xC0 * 127) / 255, 1);
  EXPECT_EQ(out.GetPixelColor(1, 0, false), KitRgb(0, 0, 0, 0));
  // A row length of 4 cannot hold two pixels of four bytes, so the call is refused.
  EXPECT_FALSE(CompositeRgbaOverBackground(rgba, 2, 2, 4, out));
}

}  // namespace
}  // namespace catalog
