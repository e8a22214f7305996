// The texts of the status bar: at rest, the time the last long operation took
// and the idle text; in the second pane the mode's name (with the number of
// items shown when a search or a playlist shows only part of the catalogue);
// in the third "selected/records". Besides, the context hint of the status
// line, the frame title and the caption of one picture. Each text is a pure
// function of what it shows; the texts come from the active resources.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>

class ExifSummary;

namespace view {

// The seconds are left out while they are not above 0.
std::string IdleStatusText(double last_op_seconds);
// Empty for a stored mode out of range.
std::string ModePaneText(int mode, int shown_count, int record_count);
std::string CountPaneText(int selected, int records);
// With the textures: "selected/records TCn", n the decoded thumbnails plus one.
std::string CountPaneTextWithTextures(int selected, int records, int decoded);

// What the status line's hint reads of the view.
struct StatusLineInput {
  int mode = 0;
  int mouse_mode = 0;
  int record_count = 0;
  int selection_count = 0;
  bool slideshow = false;
  int age = 0;                    // m_AGE: the picture viewed last is put first
  double last_op_seconds = -1.0;  // shown while above 0
  std::string exif;               // the camera part (ExifStatusText), or empty
};

// The camera part of the hint: maker, model, F number, exposure, focal
// length, flash, metering and ISO; in the single-picture view with the loupe
// key, and the loupe's own hint while it is on.
std::string ExifStatusText(const ExifSummary& exif, bool single_picture, bool loupe_active);
// The hint for the mode and mouse mode, after the last operation's time.
std::string StatusLineText(const StatusLineInput& in);

// The name of a rating of 1 to 5 stars; any other value is "no rating".
std::string RatingName(int stars);

// The main window's caption for `text`: the mode's name when it is empty, a
// single blank as it is, otherwise the text; each but the blank with the
// program's name.
std::string FrameTitleText(const std::string& text, int mode);

// What the caption of one picture shows.
struct CaptionInput {
  int rating = 0;         // flag bits 1 to 3 of the record
  std::string title;      // may be empty
  std::string path;
  std::string keywords;   // may be empty
  std::string comment;    // the file's JPEG comment; may be empty
  std::tm local{};        // the record's time in local time
  int width = 0;
  int height = 0;
  std::uint32_t file_size = 0;
  int index = 0;          // the record's position; shown counted from 1
  int record_count = 0;
  bool slideshow = false;
  bool paused = false;
};
std::string ImageCaptionText(const CaptionInput& in);

}  // namespace view
