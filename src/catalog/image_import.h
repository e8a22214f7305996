// The picture import: folders or paths are walked, every found file is looked
// up by path and classified as new, changed or unchanged, and every new or
// changed file becomes a 128 x 128 JPEG thumbnail with its record (kind, sizes,
// time, colour histogram and, when new, a place on the time axis). The import
// never deletes a record and never touches a record of a file it could not load.
//
// The run is a core object without a window: its dialog texts, bars, preview,
// status line, wait cursor and message pump go through ImportDialog, and its
// message box through the dialogs layer. The per-file work (PrepareThumbnail)
// is a pure function of the file and the settings and runs on the decoding
// pool's worker threads (prepare_pool.h); everything that changes state
// (records, file times, texts, the preview) happens on the UI thread in entry
// order in CImageImport. Other files take their icon from the
// process-wide icon provider (file_icon.h), which belongs to the UI thread.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "catalog/db_record.h"
#include "catalog/file_list.h"
#include "imaging/kit_image.h"
#include "platform/dialogs.h"

struct ViewSettings;

namespace catalog {

class CPictureDb;
class PreparePool;

// Controls of the import dialog that the run writes (the dialog's own ids).
inline constexpr int kImportPhase1Text = 1010;
inline constexpr int kImportPhase2Text = 1016;
inline constexpr int kImportPhase3Text = 1017;
inline constexpr int kImportPhase2Bar = 1009;
inline constexpr int kImportPhase3Bar = 1008;
inline constexpr int kImportFileText = 1030;
inline constexpr int kImportPreview = 1031;

// Import states of a walk entry (FileListEntry::m_ImportState).
inline constexpr int kImportUnchanged = 0;
inline constexpr int kImportNew = 1;
inline constexpr int kImportChanged = 2;

// Thumbnails are this many pixels each way.
inline constexpr int kThumbnailSide = 128;
// The block length field is 16 bits: no thumbnail may be longer.
inline constexpr std::size_t kMaxThumbnailBytes = 65535;

// The shown text of a failed store; the run ends its thumbnail pass after it.
inline constexpr char kImageAddErrorText[] =
    "ImageAdd Error\nPlease use compaction tool or decrease images\n";

// The settings the import reads.
struct ImportSettings {
  int m_JPEGQUALITY = 90;  // thumbnail quality, 30..100
  // When not 0, EXIF dates are taken and file times are brought in line with them.
  int m_TIMESTAMP_OK = 0;
  // The other-file extensions, separated by blanks (upper-cased when used).
  std::string m_EDIT_OTHER_FILE_EXTENSIONS;
  double m_ScaleDays = 14400.0 / 86400;  // width of one thumbnail on the time axis, in days

  static ImportSettings FromView(const ViewSettings& view);
};

// The import dialog as the run sees it. The inherited ProgressSink members
// carry the status line (Status), the wait cursor (Busy: on for the whole run,
// kept across pumps) and the message pump (ShouldStop: lets events through,
// true when the user asked to stop). The flags are the dialog's and are read
// and written by the run.
class ImportDialog : public platform::ProgressSink {
 public:
  // Text of a dialog control (kImport*Text).
  virtual void SetText(int control, const std::string& text) {}
  // A progress bar (kImportPhase2Bar, kImportPhase3Bar) at a whole percentage.
  virtual void SetBar(int control, int percent) {}
  // The thumbnail just made, for the preview control.
  virtual void ShowPreview(const KitImage& thumbnail) {}
  // Makes a dialog that has been kept hidden visible (m_Shown is set after).
  virtual void ShowDialog() {}
  // True while the Escape key is held down.
  virtual bool EscapeDown() { return false; }
  // The view's busy flag: on during the thumbnail pass.
  virtual void SetViewBusy(bool busy) {}
  // A run that stored anything ends with this: the view refreshes what it shows.
  virtual void Redraw() {}

  bool m_Abort = false;   // stop before the next entry
  bool m_Remake = false;  // renew every catalogued file, changed or not
  bool m_Shown = false;   // the dialog is visible
};

// ---- The per-file work -------------------------------------------------------

struct PrepareOptions {
  int jpeg_quality = 90;
  bool read_exif_date = false;
  // Upper-case other-file extensions separated by blanks.
  std::string other_file_extensions;
};

// What one file gives the import, independent of the catalogue.
struct PreparedThumbnail {
  bool m_Ok = false;         // a thumbnail was made
  bool m_OtherFile = false;  // kind 3: the picture is the file type's icon
  int m_Width = 0;           // the size of the picture in the file
  int m_Height = 0;
  KitImage m_Picture;             // the loaded (possibly reduced) picture
  KitImage m_Thumbnail;           // 128 x 128, sharpened as stored
  std::vector<std::uint8_t> m_Jpeg;  // the thumbnail as JPEG, at most 65535 bytes
  ColourHistogram m_Histogram;       // of m_Thumbnail
  bool m_HasExifDate = false;
  std::int64_t m_ExifDate = 0;
  bool m_Loaded = false;  // the picture could be loaded (m_Ok may still be false)
};

// Whether the file is an other file: the setting is not empty, the name has no
// picture type by extension, its last '.' is not its first character, and the
// text after it, upper-cased and not empty, occurs anywhere in the setting (a
// substring test, as the setting has always been read).
bool IsOtherFile(std::string_view name, std::string_view other_extensions_upper);

// Loads the picture of the file: an other file's icon, or the picture reduced
// where the format allows (the size in the file goes to m_Width/m_Height).
// False when nothing could be loaded.
bool LoadSourcePicture(const std::string& folder, const std::string& name,
                       const PrepareOptions& options, PreparedThumbnail& out);
// Makes the thumbnail, its JPEG and its histogram from m_Picture, and reads the
// EXIF date when asked. False when the thumbnail cannot be made or its JPEG
// would not fit the block's 16-bit length.
bool MakeThumbnail(const std::string& path, const PrepareOptions& options, PreparedThumbnail& io);
// Both steps; m_Ok tells whether they worked.
PreparedThumbnail PrepareThumbnail(const std::string& folder, const std::string& name,
                                   const PrepareOptions& options);

// ---- The run ----------------------------------------------------------------

// How the thumbnail pass shares its per-file work among threads (prepare_pool.h).
struct PoolLimits {
  int workers = 0;                  // 0: one a core, at most kMaxPoolWorkers
  std::uint64_t memory_budget = 0;  // bytes; 0: a quarter of the physical memory
};
inline constexpr int kMaxPoolWorkers = 16;

struct ImportResult {
  int m_Found = 0;      // entries the walk collected
  int m_New = 0;        // classified new
  int m_Changed = 0;    // classified changed
  int m_Unchanged = 0;  // passed over (also repeats of a path within the run)
  int m_Stored = 0;     // records added or renewed
  int m_Failed = 0;     // files that could not be loaded
  std::vector<std::string> m_FailedPaths;
  // What the walk could not take: named paths and top folders that are not
  // there, folders it could not list and files whose status it could not read.
  std::vector<std::string> m_MissingPaths;
  int m_UnreadableFolders = 0;
  int m_UnreadableFiles = 0;
  // Files that could not be read, in the walk or when loaded.
  int FilesNotRead() const { return m_UnreadableFiles + m_Failed; }
  bool SomethingNotRead() const { return FilesNotRead() > 0 || m_UnreadableFolders > 0; }
  bool m_Aborted = false;
  bool m_StoreFailed = false;  // AddData refused a record; the pass ended there
  bool m_ReachedThumbnails = false;
  // Place of the last picture the run placed or met (days, plane y); x is
  // -1.0 when there is none. The caller moves the camera there.
  double m_LastImportX = -1.0;
  double m_LastImportY = 0.0;
  double m_LastOpSeconds = 0.0;  // time the thumbnail pass took
};

class CImageImport {
 public:
  CImageImport(CPictureDb& db, ImportSettings settings);

  // Dropped, handed-over and command-line paths: unchanged files also count
  // for the camera target.
  void SetCommandLineImport(bool on) { m_CommandLineImport = on; }
  // Sets a file's modification time (the program passes SetFileTimeStamp);
  // without one the time is written here directly.
  void SetFileTimeWriter(FileTimeWriter writer) { m_TimeWriter = writer; }
  // The workers and memory budget of the thumbnail pass.
  void SetPoolLimits(PoolLimits limits) { m_PoolLimits = limits; }

  // One run. paths_mode false walks the comma-separated folder text, true the
  // path list. The dialog may be null (nothing shown, nothing aborts). When
  // files or folders could not be read, the phase-3 text ends the run saying
  // how many, and a dialog kept hidden is shown for it.
  ImportResult ImageAdd(bool paths_mode, const std::string& folders,
                        const std::vector<std::string>& paths, ImportDialog* dialog);
  ImportResult ImageAddFolders(const std::string& folders, ImportDialog* dialog) {
    return ImageAdd(false, folders, {}, dialog);
  }
  ImportResult ImageAddPaths(const std::vector<std::string>& paths, ImportDialog* dialog) {
    return ImageAdd(true, std::string(), paths, dialog);
  }

  // The walk's progress: shows the folder about to be listed, pumps, and
  // answers false once the dialog's abort flag is set.
  bool WalkProgress(int folders_entered, int unused, const std::string& folder);

 private:
  // The three phases; ImageAdd adds what is said at the end of every run.
  void Run(bool paths_mode, const std::string& folders, const std::vector<std::string>& paths,
           ImportResult& result);
  void ReportNotRead(const ImportResult& result);
  void Pump();
  void Text(int control, const std::string& text);
  void Progress(int text_control, int bar_control, long long done, long long total);
  void ClassifyEntries(std::vector<FileListEntry>& entries, ImportResult& result);
  void MakeThumbnails(std::vector<FileListEntry>& entries, ImportResult& result);
  // Waits for the pool's next result, letting events through; false when the
  // pool has none left.
  bool AwaitPrepared(PreparePool& pool, PreparedThumbnail& prepared);
  // Stores one prepared file; false when the catalogue refused the record.
  bool StoreEntry(const FileListEntry& entry, PreparedThumbnail& prepared, ImportResult& result);
  std::int32_t ShootingTime(const FileListEntry& entry, const PreparedThumbnail& prepared,
                            const DbRecord& record);
  void WriteFileTime(const std::string& path, std::int64_t time);

  CPictureDb& m_Db;
  ImportSettings m_Settings;
  PrepareOptions m_Prepare;
  ImportDialog* m_Dialog = nullptr;
  bool m_CommandLineImport = false;
  FileTimeWriter m_TimeWriter = nullptr;
  PoolLimits m_PoolLimits;

  // Running values of the thumbnail pass.
  double m_StackOffset = 0.0;
  int m_PreviousDay = 0;
};

}  // namespace catalog
