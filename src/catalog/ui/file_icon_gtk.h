// File-type icons from the desktop: the content type GIO guesses from the
// file's name (the file is not read) and its icon in the GTK icon theme, at
// 128 x 128 over the grey background. Install one with SetFileIconProvider once
// the display is open; user-interface thread only (GTK is not thread-safe).
#pragma once

#include <string>

#include "catalog/file_icon.h"

typedef struct _GtkIconTheme GtkIconTheme;

namespace catalog {

class GtkFileIconProvider : public FileIconProvider {
 public:
  // Null: the display's default theme. A given theme is referenced while the
  // provider lives (tests use a theme of their own, which needs no display).
  explicit GtkFileIconProvider(GtkIconTheme* theme = nullptr);
  ~GtkFileIconProvider() override;
  GtkFileIconProvider(const GtkFileIconProvider&) = delete;
  GtkFileIconProvider& operator=(const GtkFileIconProvider&) = delete;

  // The type's icon, else the theme's generic file icons; false when the
  // theme has none of them.
  bool DrawIcon(const std::string& path, KitImage& out) override;

 private:
  GtkIconTheme* theme_ = nullptr;
};

}  // namespace catalog
