// CSV and plain-text exchange of the catalogue's metadata (path, title,
// keywords, rating, open count), the exit backup "morvu_dat.csv", and the text
// helpers the whole program splits its lines with. The CPictureDb members
// ExportCsv, ImportCsv and ExportPlainText live in csv_exchange.cpp; the
// functions here add the file dialogs so a menu handler only calls one of them
// and refreshes. Every file is written through a temporary file and a rename.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {
class ProgressSink;
}

namespace catalog {

class CPictureDb;

// The CSV header; reading also accepts the three-column form.
inline constexpr char kCsvHeader5[] = "FULLPATH,CAPTION,KEYWORDS,STARS,OPENCOUNT";
inline constexpr char kCsvHeader3[] = "FULLPATH,CAPTION,KEYWORDS";
// Default names offered by the dialogs, and the exit backup in the program folder.
inline constexpr char kCsvDefaultName[] = "morvu_database.csv";
inline constexpr char kTextDefaultName[] = "morvu_database.txt";
inline constexpr char kCsvBackupName[] = "morvu_dat.csv";

// The pieces of `text` between the delimiters, in order, with the empty pieces
// between neighbouring delimiters and after the last one; an empty text gives
// an empty list. An empty delimiter gives the whole text as one piece.
void SplitString(std::string_view text, std::string_view delimiter, std::vector<std::string>& out);
void SplitString(std::string_view text, char delimiter, std::vector<std::string>& out);

// One CSV line of the fields, without its line end: a field holding a double
// quote has its quotes doubled and is quoted; one holding a comma, CR or LF is
// quoted; others are written as they are. A single empty field is written as
// "" so that the line reads back as one field. Always true.
bool MakeCsvLine(std::string& out, const std::vector<std::string>& fields);

// The fields of one CSV line (the out list is replaced); returns their number.
// An empty line has no fields. A field that begins with a quote runs to the
// next quote that is not doubled (commas inside belong to it; an
// unterminated one runs to the end of the line); text between its closing
// quote and the next comma is kept. Any other field runs to the next comma.
int SplitCsvLine(std::string_view line, std::vector<std::string>& out);

// The filters and the dialogs of the three commands. Each answers the chosen
// path (the default extension added when the name has none), or nullopt.
std::optional<std::string> AskCsvExportPath();
std::optional<std::string> AskCsvImportPath();
std::optional<std::string> AskTextExportPath();

// The commands: dialog, then the work. True when the file was written (or the
// catalogue changed, for the import); false when cancelled or when it failed.
bool RunExportCsvCommand(CPictureDb& db);
bool RunImportCsvCommand(CPictureDb& db, platform::ProgressSink* progress);
bool RunExportPlainTextCommand(CPictureDb& db);

// The program folder + "morvu_dat.csv".
std::string ExitBackupPath();
// The backup written as the view goes away, before the catalogue closes. It is
// never written while the catalogue is not connected (the previous backup then
// stays exactly as it was); false in that case or when it cannot be written.
bool WriteExitBackup(CPictureDb& db);

}  // namespace catalog
