// The picture import run and its per-file thumbnail work (image_import.h).
//
// New records are appended and the catalogue is put back into path order once
// at the end of the thumbnail pass, so the record indices found by the look-up
// stay valid through the whole pass (an insertion would move every record
// after it, and a changed file later in the run would renew the wrong record).
#include "catalog/image_import.h"

#include <chrono>
#include <ctime>
#include <unordered_set>

#include "catalog/colour_histogram.h"
#include "catalog/file_icon.h"
#include "catalog/picture_db.h"
#include "catalog/prepare_pool.h"
#include "imaging/exif_date.h"
#include "imaging/picture_types.h"
#include "imaging/plugin_image.h"
#include "platform/local_time.h"
#include "platform/pump.h"
#include "platform/safe_files.h"
#include "platform/text.h"
#include "res/ids.h"
#include "res/message_texts.h"
#include "settings/view_settings.h"

namespace catalog {
namespace {

namespace msg = res::msg;

// The smallest side that is sharpened and resampled smoothly.
constexpr int kSmoothFromSide = 129;

// The wait cursor for the whole run, off again on every way out.
class BusyCursor {
 public:
  explicit BusyCursor(ImportDialog* dialog) : dialog_(dialog) {
    if (dialog_ != nullptr) dialog_->Busy(true);
  }
  ~BusyCursor() {
    if (dialog_ != nullptr) dialog_->Busy(false);
  }
  BusyCursor(const BusyCursor&) = delete;
  BusyCursor& operator=(const BusyCursor&) = delete;

 private:
  ImportDialog* dialog_;
};

double Percent(long long done, long long total) {
  return total == 0 ? 100.0 : static_cast<double>(done) * 100.0 / static_cast<double>(total);
}

std::string FileText(int head, int name_head, const FileListEntry& e) {
  return res::Msg(head) + e.m_Folder + res::Msg(name_head) + e.m_Name;
}

// How long the pass waits for a result before it lets events through.
constexpr std::chrono::milliseconds kResultWait{40};

// Local day of month of a record time; 0 when it has no local form.
int LocalDayOfMonth(std::int32_t time) {
  std::tm tm{};
  if (!platform::ToLocalTime(time, tm)) return 0;
  return tm.tm_mday;
}

}  // namespace

ImportSettings ImportSettings::FromView(const ViewSettings& view) {
  ImportSettings s;
  s.m_JPEGQUALITY = view.m_JPEGQUALITY;
  s.m_TIMESTAMP_OK = view.m_TIMESTAMP_OK;
  s.m_EDIT_OTHER_FILE_EXTENSIONS = view.m_EDIT_OTHER_FILE_EXTENSIONS;
  s.m_ScaleDays = view.m_ScaleDays;
  return s;
}

// ---- The per-file work -------------------------------------------------------

bool IsOtherFile(std::string_view name, std::string_view other_extensions_upper) {
  if (other_extensions_upper.empty()) return false;
  if (Path2CxType(name) != 0) return false;
  const std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos || dot == 0 || dot + 1 >= name.size()) return false;
  const std::string ext = platform::AsciiUpperCopy(name.substr(dot + 1));
  return other_extensions_upper.find(ext) != std::string_view::npos;
}

bool LoadSourcePicture(const std::string& folder, const std::string& name,
                       const PrepareOptions& options, PreparedThumbnail& out) {
  const std::string path = folder + name;
  out.m_OtherFile = IsOtherFile(name, options.other_file_extensions);
  if (out.m_OtherFile) {
    if (!MakeShellIconThumbnail(out.m_Picture, path)) return false;
    out.m_Width = out.m_Picture.GetWidth();
    out.m_Height = out.m_Picture.GetHeight();
    return out.m_Picture.IsValid();
  }
  CPluginImage picture;
  int width = 0, height = 0;
  if (!picture.LoadPreview(path, Path2CxType(name), width, height) || !picture.IsValid()) return false;
  if (width <= 0 || height <= 0) return false;
  out.m_Width = width;
  out.m_Height = height;
  out.m_Picture = std::move(picture);
  return true;
}

bool MakeThumbnail(const std::string& path, const PrepareOptions& options, PreparedThumbnail& io) {
  KitImage& picture = io.m_Picture;
  if (!picture.IsValid()) return false;
  if (picture.GetBpp() < 9 && !picture.IncreaseBpp(24)) return false;
  // The thumbnail is opaque: the alpha plane would only be scaled along for nothing.
  picture.AlphaDelete();
  const bool small = io.m_Width < kSmoothFromSide || io.m_Height < kSmoothFromSide;
  if (!picture.Resample(kThumbnailSide, kThumbnailSide,
                        small ? KitImage::kResampleNearest : KitImage::kResampleSmooth,
                        &io.m_Thumbnail))
    return false;
  if (!small && !io.m_Thumbnail.UnsharpMask(1.0f, 0.7f, 3)) return false;
  io.m_Thumbnail.SetJpegQuality(options.jpeg_quality);
  // The encoder samples chroma 4:2:0, which keeps every 128 x 128 picture far
  // below the limit at any quality; a longer one is refused, never cut.
  if (!io.m_Thumbnail.Encode(io.m_Jpeg, codecs::kTypeJpeg) || io.m_Jpeg.empty() ||
      io.m_Jpeg.size() > kMaxThumbnailBytes) {
    io.m_Jpeg.clear();
    return false;
  }
  if (!MakeColourHistogram(io.m_Histogram, io.m_Thumbnail)) return false;
  if (options.read_exif_date) {
    CExifDateReader reader;
    if (reader.Read(path)) {
      io.m_HasExifDate = true;
      io.m_ExifDate = reader.m_Time;
    }
  }
  return true;
}

PreparedThumbnail PrepareThumbnail(const std::string& folder, const std::string& name,
                                   const PrepareOptions& options) {
  PreparedThumbnail out;
  out.m_Loaded = LoadSourcePicture(folder, name, options, out);
  out.m_Ok = out.m_Loaded && MakeThumbnail(folder + name, options, out);
  return out;
}

// ---- The run ----------------------------------------------------------------

CImageImport::CImageImport(CPictureDb& db, ImportSettings settings)
    : m_Db(db), m_Settings(std::move(settings)) {
  m_Prepare.jpeg_quality = m_Settings.m_JPEGQUALITY;
  m_Prepare.read_exif_date = m_Settings.m_TIMESTAMP_OK != 0;
  m_Prepare.other_file_extensions = platform::AsciiUpperCopy(m_Settings.m_EDIT_OTHER_FILE_EXTENSIONS);
}

void CImageImport::Pump() {
  if (m_Dialog == nullptr) {
    platform::PumpMessages();
    return;
  }
  if (m_Dialog->ShouldStop()) m_Dialog->m_Abort = true;
}

void CImageImport::Text(int control, const std::string& text) {
  if (m_Dialog != nullptr) m_Dialog->SetText(control, text);
}

void CImageImport::Progress(int text_control, int bar_control, long long done, long long total) {
  const double percent = Percent(done, total);
  Text(text_control, platform::Format("%lld/%lld (%4.1f%%)", done, total, percent));
  if (m_Dialog != nullptr) m_Dialog->SetBar(bar_control, static_cast<int>(percent));
}

bool CImageImport::WalkProgress(int folders_entered, int, const std::string& folder) {
  Text(kImportPhase1Text, res::FormatMsg(msg::kWalkFolder, folders_entered, folder.c_str()));
  Pump();
  return m_Dialog == nullptr || !m_Dialog->m_Abort;
}

ImportResult CImageImport::ImageAdd(bool paths_mode, const std::string& folders,
                                    const std::vector<std::string>& paths, ImportDialog* dialog) {
  m_Dialog = dialog;
  ImportResult result;
  {
    BusyCursor busy(dialog);
    Run(paths_mode, folders, paths, result);
    ReportNotRead(result);
  }
  result.m_Aborted = dialog != nullptr && dialog->m_Abort;
  m_Dialog = nullptr;
  return result;
}

void CImageImport::ReportNotRead(const ImportResult& result) {
  if (!result.SomethingNotRead() || m_Dialog == nullptr) return;
  Text(kImportPhase3Text,
       res::FormatStr(res::str::kFilesAndFoldersNotRead, result.FilesNotRead(), result.m_UnreadableFolders));
  if (!m_Dialog->m_Shown) {
    m_Dialog->ShowDialog();
    m_Dialog->m_Shown = true;
  }
}

void CImageImport::Run(bool paths_mode, const std::string& folders,
                       const std::vector<std::string>& paths, ImportResult& result) {
  ImportDialog* const dialog = m_Dialog;
  auto status = [&](int id) {
    if (dialog != nullptr) dialog->Status(res::Msg(id));
  };

  // Phase 1: save, path order, walk.
  status(msg::kImportFlushing);
  m_Db.Flush();
  status(msg::kImportStarting);
  if (m_Db.IsConnected() && m_Db.GetRecordCount() == 0) m_Db.ResetDataFile();
  status(msg::kImportPhase1);
  Pump();
  Text(kImportPhase1Text, res::FormatMsg(msg::kWalkPercent, 0.0));
  // Records whose path is empty get it back first; records sharing a path
  // are left alone (an import deletes nothing; closing the catalogue drops them).
  m_Db.RestorePaths();
  m_Db.MarkResort();
  m_Db.EnsurePathOrder(nullptr);
  Text(kImportPhase1Text, res::FormatMsg(msg::kWalkPercent, 1.0));
  Pump();
  status(msg::kImportPhase2);

  CFileListCollector collector;
  std::string types;
  BuildReadableTypesText(m_Settings.m_EDIT_OTHER_FILE_EXTENSIONS, types);
  collector.SetExtensions(types);
  const catalog::WalkProgress progress = [this](int entered, int unused, const std::string& folder) {
    return WalkProgress(entered, unused, folder);
  };
  const std::int64_t total =
      paths_mode ? collector.CollectPaths(paths, progress) : collector.CollectFolders(folders, progress);
  std::vector<FileListEntry>& entries = collector.Entries();
  result.m_Found = static_cast<int>(entries.size());
  result.m_MissingPaths = collector.MissingPaths();
  result.m_UnreadableFolders = collector.UnreadableFolders();
  result.m_UnreadableFiles = collector.UnreadableFiles();
  if (total == 0) return;
  long long kilobytes = total >> 10;
  if (kilobytes == 0) kilobytes = 1;
  Text(kImportPhase1Text, res::FormatMsg(msg::kWalkDone, 100.0, static_cast<int>(entries.size()),
                                           static_cast<double>(kilobytes) / 1024.0));

  // Phase 2: look-up.
  ClassifyEntries(entries, result);
  if (result.m_New == 0 && result.m_Changed == 0) return;

  // Phase 3: thumbnails.
  result.m_ReachedThumbnails = true;
  MakeThumbnails(entries, result);
  m_Db.Flush();
  if (dialog != nullptr) dialog->Redraw();
}

void CImageImport::ClassifyEntries(std::vector<FileListEntry>& entries, ImportResult& result) {
  const long long n = static_cast<long long>(entries.size());
  Progress(kImportPhase2Text, kImportPhase2Bar, 0, n);
  if (m_Dialog != nullptr) m_Dialog->Status(res::Msg(msg::kImportPhase3));
  const bool remake = m_Dialog != nullptr && m_Dialog->m_Remake;
  // A path met twice in one run (a file named directly and again inside a
  // named folder) is worked on once; a second record for it would be a duplicate.
  std::unordered_set<std::string> seen;
  long long looked = 0;
  for (FileListEntry& e : entries) {
    if (m_Dialog != nullptr && m_Dialog->m_Abort) break;
    if (looked % 100 == 0) {
      Progress(kImportPhase2Text, kImportPhase2Bar, looked, n);
      if (m_Dialog != nullptr && m_Dialog->EscapeDown()) m_Dialog->m_Abort = true;
      Pump();
    }
    ++looked;
    e.m_ImportState = kImportUnchanged;
    e.m_DbIndex = -1;
    const std::string path = e.FullPath();
    if (!seen.insert(path).second) {
      ++result.m_Unchanged;
      continue;
    }
    // Events let through above may have repainted the window in its own order.
    if (m_Db.IsPathOrderStale()) m_Db.EnsurePathOrder(nullptr);
    const int k = m_Db.FindPathSorted(path);
    DbRecord record;
    if (k < 0 || !m_Db.GetRecord(k, record)) {
      e.m_ImportState = kImportNew;
      ++result.m_New;
    } else if (!remake && record.HasBlock() && record.m_Time == e.StoredTime() &&
               record.m_FileSize == e.StoredSize()) {
      ++result.m_Unchanged;
      if (m_CommandLineImport) {
        result.m_LastImportX = record.m_Time / 86400.0 + static_cast<double>(record.m_OffsetX);
        result.m_LastImportY = record.m_OffsetY;
      }
    } else {
      e.m_ImportState = kImportChanged;
      e.m_DbIndex = k;
      ++result.m_Changed;
    }
  }
  Progress(kImportPhase2Text, kImportPhase2Bar, looked, n);
  Text(kImportPhase2Text, res::FormatMsg(msg::kImportCounts, result.m_New, result.m_Changed, result.m_Unchanged));
  if (m_Dialog == nullptr || !m_Dialog->m_Abort) Progress(kImportPhase3Text, kImportPhase3Bar, 0, n);
}

void CImageImport::MakeThumbnails(std::vector<FileListEntry>& entries, ImportResult& result) {
  if (m_Dialog != nullptr) {
    m_Dialog->SetViewBusy(true);
    if (!m_Dialog->m_Shown) {
      m_Dialog->ShowDialog();
      m_Dialog->m_Shown = true;
    }
  }
  const auto start = std::chrono::steady_clock::now();
  m_StackOffset = 0.0;
  m_PreviousDay = 0;
  const long long work = static_cast<long long>(result.m_New) + result.m_Changed;
  long long worked = 0;
  bool appended = false;
  // Pictures are prepared by the pool; other files take their icon here, on
  // the thread the icon provider belongs to.
  std::vector<PrepareJob> jobs;
  for (const FileListEntry& e : entries)
    if (e.m_ImportState != kImportUnchanged && !IsOtherFile(e.m_Name, m_Prepare.other_file_extensions))
      jobs.push_back({e.m_Folder, e.m_Name});
  PreparePool pool(std::move(jobs), m_Prepare, m_PoolLimits);
  for (FileListEntry& e : entries) {
    if (m_Dialog != nullptr && m_Dialog->m_Abort) break;
    if (e.m_ImportState == kImportUnchanged) continue;
    const bool is_new = e.m_ImportState == kImportNew;
    if (m_Dialog != nullptr && m_Dialog->EscapeDown()) m_Dialog->m_Abort = true;
    Pump();
    ++worked;
    Progress(kImportPhase3Text, kImportPhase3Bar, worked, work);
    Text(kImportFileText, is_new ? FileText(msg::kNewLoading, msg::kNewLoadingName, e)
                                 : FileText(msg::kChangedLoading, msg::kChangedLoadingName, e));
    PreparedThumbnail prepared;
    if (IsOtherFile(e.m_Name, m_Prepare.other_file_extensions))
      prepared = PrepareThumbnail(e.m_Folder, e.m_Name, m_Prepare);
    else if (!AwaitPrepared(pool, prepared))
      break;
    if (prepared.m_Loaded) {
      Text(kImportFileText, is_new ? FileText(msg::kNewMaking, msg::kNewMakingName, e)
                                   : FileText(msg::kChangedMaking, msg::kChangedMakingName, e));
    }
    if (!prepared.m_Ok) {
      Text(kImportFileText, FileText(msg::kLoadFailed, msg::kLoadFailedName, e));
      ++result.m_Failed;
      result.m_FailedPaths.push_back(e.FullPath());
      continue;
    }
    if (m_Dialog != nullptr) m_Dialog->ShowPreview(prepared.m_Thumbnail);
    if (!StoreEntry(e, prepared, result)) {
      result.m_StoreFailed = true;
      platform::ShowMessage(kImageAddErrorText, platform::MsgIcon::kNone, platform::MsgButtons::kOk);
      break;
    }
    ++result.m_Stored;
    appended = appended || is_new;
  }
  // Results not yet taken are dropped; no file starts after this.
  pool.Stop();
  // New records were appended: one sort puts the catalogue back into path order.
  if (appended) {
    m_Db.MarkResort();
    m_Db.SortByPath();
  }
  if (m_Dialog != nullptr) m_Dialog->SetViewBusy(false);
  result.m_LastOpSeconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  if (m_Dialog == nullptr || !m_Dialog->m_Abort) Progress(kImportPhase3Text, kImportPhase3Bar, worked, work);
}

bool CImageImport::AwaitPrepared(PreparePool& pool, PreparedThumbnail& prepared) {
  // The file under way is finished even when the user stops meanwhile, as a
  // file being loaded always was; the stop takes effect before the next file.
  while (pool.HasNext()) {
    if (pool.TakeNext(kResultWait, prepared)) return true;
    if (m_Dialog != nullptr && m_Dialog->EscapeDown()) m_Dialog->m_Abort = true;
    Pump();
  }
  return false;
}

bool CImageImport::StoreEntry(const FileListEntry& e, PreparedThumbnail& prepared,
                              ImportResult& result) {
  const bool is_new = e.m_ImportState == kImportNew;
  DbRecord record;
  int index = -1;
  if (is_new) {
    record.m_OffsetX = 0.0f;
    record.m_Scale = 1.0f;
    record.m_Rotation = 0.0f;
    record.m_Flags = 0;
    record.m_Z = 0.0f;
    record.m_OpenCount = 0;
    record.m_Tilt = 0;
  } else {
    // The look-up's index holds only while nothing reordered the records (a
    // repaint between files may sort them): find the record again if needed.
    index = e.m_DbIndex;
    const std::string path = e.FullPath();
    if (!m_Db.IsValidIndex(index) ||
        m_Db.Records()[static_cast<std::size_t>(index)].m_Path != path) {
      index = m_Db.FindPath(path);
    }
    if (index < 0) return false;
    m_Db.FreePixels(index);
    if (!m_Db.GetRecord(index, record)) return false;
    record.m_Pixels = nullptr;
  }
  record.m_Time = ShootingTime(e, prepared, record);
  record.m_FileSize = e.StoredSize();

  const int day = LocalDayOfMonth(record.m_Time);
  if (day != m_PreviousDay) {
    m_StackOffset = 0.0;
    m_PreviousDay = day;
  }
  if (is_new) {
    // New pictures of one day stack downwards under the time axis, each under
    // the previous one; a new column starts after a drop of more than 0.9.
    const double w = m_Settings.m_ScaleDays;
    const double a = static_cast<double>(prepared.m_Height) / static_cast<double>(prepared.m_Width);
    record.m_OffsetY = static_cast<float>((-0.1 - m_StackOffset) - 0.5 * w * a);
    m_StackOffset += w * a;
    if (m_StackOffset > 0.9) m_StackOffset = 0.0;
  }
  record.m_DataLength = static_cast<std::uint16_t>(prepared.m_Jpeg.size());
  record.m_Kind = prepared.m_OtherFile ? kKindOtherFile : kKindPicture;
  record.m_Width = static_cast<std::uint16_t>(prepared.m_Width);
  record.m_Height = static_cast<std::uint16_t>(prepared.m_Height);
  record.m_Reserved0 = 0;
  record.m_Path = e.FullPath();
  record.m_Reserved1 = 0;
  record.m_Reserved2 = 0;
  record.m_Reserved3 = 0;
  result.m_LastImportX = record.m_Time / 86400.0 + static_cast<double>(record.m_OffsetX);
  result.m_LastImportY = record.m_OffsetY;
  record.m_Histogram = prepared.m_Histogram;

  // New records are appended (the pass sorts once at its end); a changed one
  // replaces its record where it stands.
  return m_Db.AddData(record.m_Path, prepared.m_Jpeg, record,
                      static_cast<std::uint16_t>(prepared.m_Width),
                      static_cast<std::uint16_t>(prepared.m_Height), kThumbnailSide, kThumbnailSide,
                      index, !is_new);
}

std::int32_t CImageImport::ShootingTime(const FileListEntry& e, const PreparedThumbnail& prepared,
                                        const DbRecord& record) {
  if (m_Settings.m_TIMESTAMP_OK == 0) return e.StoredTime();
  const std::string path = e.FullPath();
  if (prepared.m_HasExifDate) {
    if (prepared.m_ExifDate != e.m_Time) WriteFileTime(path, prepared.m_ExifDate);
    return FileListEntry::ClampToRecordTime(prepared.m_ExifDate);
  }
  if (e.m_ImportState == kImportChanged) {
    // Without a date the stored time holds, and the file is brought back to it.
    // A file time beyond the record's range is held at the range's end; a
    // record that holds the wrapped-around form of it is the file's own time
    // too, which must never be written to the file.
    const std::int32_t own = e.StoredTime();
    const auto wrapped = static_cast<std::int32_t>(static_cast<std::uint32_t>(e.m_Time));
    if (own != e.m_Time && record.m_Time == wrapped) {
      return own;
    }
    if (record.m_Time != own) WriteFileTime(path, record.m_Time);
    return record.m_Time;
  }
  return e.StoredTime();
}

void CImageImport::WriteFileTime(const std::string& path, std::int64_t time) {
  if (m_TimeWriter != nullptr) {
    m_TimeWriter(path, time);
    return;
  }
  platform::SetFileModTime(path, time);
}

}  // namespace catalog
