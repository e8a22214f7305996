// File-type icons from the icon theme: a known type and an unknown one both
// give a 128 x 128 icon over grey; when the theme has no icon at all, the
// import's icon falls back on the drawn page.
#include "catalog/ui/file_icon_gtk.h"

#include <gtk/gtk.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "imaging/kit_image.h"
#include "platform/file_io.h"
#include "platform/temp_folder.h"

namespace catalog {
namespace {

TEST(ThemeFileIcons, KnownAndUnknownTypesGiveAnIconOverGrey) {
  GtkIconTheme* theme = gtk_icon_theme_new();
  GtkFileIconProvider provider(theme);
  g_object_unref(theme);
  for (const char* name : {"/tmp/clip.avi", "/tmp/clip.mov", "/tmp/thing.zzqx"}) {
    SCOPED_TRACE(name);
    KitImage icon;
    ASSERT_TRUE(provider.DrawIcon(name, icon));
    EXPECT_EQ(icon.GetWidth(), 128);
    EXPECT_EQ(icon.GetHeight(), 128);
    // Theme icons leave a transparent margin, which comes out grey.
    EXPECT_EQ(icon.GetPixelColor(0, 127, false), KitRgb(0xC0, 0xC0, 0xC0, 0));
  }
}

// Without any theme folder only GTK's own built-in icons remain (with a
// display some load, without one none do); whichever it is, the import's
// picture is the provider's icon when it has one and the drawn page otherwise.
TEST(ThemeFileIcons, ThemeWithoutIconsFallsBackOnTheDrawnPage) {
  GtkIconTheme* theme = gtk_icon_theme_new();
  const gchar* nowhere[] = {"/nonexistent-morvu-icons"};
  gtk_icon_theme_set_search_path(theme, nowhere, 1);
  GtkFileIconProvider provider(theme);
  g_object_unref(theme);
  KitImage direct;
  const bool has_icon = provider.DrawIcon("/tmp/clip.avi", direct);

  TempFolder folder;
  ASSERT_TRUE(platform::WriteFileAtomic(folder / "clip.avi", std::string("movie")));
  SetFileIconProvider(&provider);
  KitImage picture;
  EXPECT_TRUE(MakeShellIconThumbnail(picture, folder / "clip.avi"));
  SetFileIconProvider(nullptr);
  KitImage expected;
  if (has_icon) {
    expected = direct;
  } else {
    ASSERT_TRUE(DrawFallbackFileIcon(expected));
  }
  EXPECT_EQ(picture.GetWidth(), 128);
  EXPECT_EQ(picture.GetRaster().bits, expected.GetRaster().bits);
}

}  // namespace
}  // namespace catalog
