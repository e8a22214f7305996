// Compaction: the data file is rebuilt from the blocks that records still point
// to (CPictureDb::Compaction, compaction.cpp), and the tool of dialog 145 runs
// the whole maintenance sequence around it. The new data file is written as a
// temporary beside the old one and swapped in together with the index and the
// side files in one commit, after the old data file was kept as its ".bak";
// until that commit the records in memory and on disk are untouched, so a
// failure at any step leaves the whole old catalogue.
#pragma once

#include <string>

#include "catalog/picture_db.h"

namespace catalog {

// Backups of the index and of the data file: the file's name followed by this.
inline constexpr char kBackupSuffix[] = ".bak";

// The tool's fixed texts.
inline constexpr char kCompactionReadError[] = "Compaction GETERROR\n";
inline constexpr char kCompactionWriteError[] = "Compaction Write Error";
inline constexpr char kReplaceDeleteError[] = "ReplaceFromTempDataFile del error";
inline constexpr char kReplaceRenameError[] = "ReplaceFromTempDataFile ren error";
inline constexpr char kReplaceRename2Error[] = "ReplaceFromTempDataFile ren2 error";
inline constexpr char kReplaceConnectError[] = "ReplaceFromTempDataFile connect error";
// The records were re-sorted, added or deleted while their blocks were copied.
inline constexpr char kCompactionReordered[] =
    "The catalogue changed while it was being compacted, so nothing was changed.\n"
    "Please run the compaction again.";

// The dialog refreshes its progress text only for the first report, every 50th
// record and the last one.
bool IsCompactionRefresh(const CompactionProgress& progress);
// count x 100 / total; 0 when the total is 0.
double CompactionPercent(const CompactionProgress& progress);
// Message 62191 while copying; at the end 62189 (dropping lost files) or 62190.
// Byte counts are printed in 64 bits, whatever the message's own conversions say.
std::string CompactionProgressText(const CompactionProgress& progress, bool drop_lost_files);
// Message 62193 for the histogram rebuild; "" when count is 0.
std::string ColourProgressText(int index, int count);

// A printf format whose integer conversions (%d, %i without a length) are
// widened to long long, so the caller passes every integer as long long.
std::string WidenIntegerConversions(const std::string& format);

struct CompactionToolOptions {
  bool m_DropLostFiles = false;   // check box 1161
  bool m_RebuildColours = false;  // check box 1173
};

// What the tool shows while it runs; the dialog implements it.
class CompactionToolView {
 public:
  virtual ~CompactionToolView() = default;
  virtual void SetPhase(const std::string& text) {}         // static 1034
  virtual void SetProgressText(const std::string& text) {}  // static 1035
  virtual void SetProgressBar(int percent) {}               // progress bar 1033
  // Lets the window paint between records.
  virtual void Pump() {}
  // The first step: the lost-file tool, run automatically. The default runs
  // its core without a window.
  virtual void RunLostFileTool(CPictureDb& db);
};

// The whole sequence: lost-file tool, flush, compaction, the optional
// histogram rebuild, flush, path order, duplicate removal, flush. When the
// compaction fails the later steps do not run and the answer is false; a
// failed flush is reported (62246) and the sequence goes on.
bool RunCompactionTool(CPictureDb& db, const CompactionToolOptions& options,
                       CompactionToolView& view);

}  // namespace catalog
