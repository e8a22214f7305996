// File-type icons through GIO content types and the GTK icon theme.
#include "catalog/ui/file_icon_gtk.h"

#include <gio/gio.h>
#include <gtk/gtk.h>

#include "imaging/kit_image.h"

namespace catalog {
namespace {

// Names tried when the type has no icon of its own.
const char* const kGenericIcons[] = {"application-x-generic", "text-x-generic"};

// Gives the caller a reference to release, or null when the type, its icon or the theme's picture
// for it cannot be had. The guess gets null data of length 0, so the name alone decides.
GdkPixbuf* LoadTypeIcon(GtkIconTheme* theme, const std::string& name) {
  gboolean uncertain = FALSE;
  gchar* type = g_content_type_guess(name.c_str(), nullptr, 0, &uncertain);
  if (type == nullptr) return nullptr;
  GIcon* icon = g_content_type_get_icon(type);
  g_free(type);
  if (icon == nullptr) return nullptr;
  GdkPixbuf* pixbuf = nullptr;
  GtkIconInfo* info = gtk_icon_theme_lookup_by_gicon(theme, icon, kFileIconSize, GTK_ICON_LOOKUP_FORCE_SIZE);
  if (info != nullptr) {
    // With no error argument a failed load shows only as null, which sends DrawIcon on to the
    // generic names.
    pixbuf = gtk_icon_info_load_icon(info, nullptr);
    g_object_unref(info);
  }
  g_object_unref(icon);
  return pixbuf;
}

// Makes a pixbuf 128 x 128 with alpha (a theme may hand out other sizes).
GdkPixbuf* Normalise(GdkPixbuf* pixbuf) {
  // Both branches leave one reference owned here: scaling makes a new pixbuf, and the other branch
  // adds a reference. The single unref below therefore fits either case.
  GdkPixbuf* sized = pixbuf;
  if (gdk_pixbuf_get_width(pixbuf) != kFileIconSize || gdk_pixbuf_get_height(pixbuf) != kFileIconSize)
    sized = gdk_pixbuf_scale_simple(pixbuf, kFileIconSize, kFileIconSize, GDK_INTERP_BILINEAR);
  else
    g_object_ref(sized);
  if (sized == nullptr) return nullptr;
  // FALSE means that no colour is turned transparent; the result is a new pixbuf, so the input can
  // be released.
  GdkPixbuf* rgba = gdk_pixbuf_add_alpha(sized, FALSE, 0, 0, 0);
  g_object_unref(sized);
  return rgba;
}

}  // namespace

GtkFileIconProvider::GtkFileIconProvider(GtkIconTheme* theme) : theme_(theme) {
  if (theme_ != nullptr) g_object_ref(theme_);
}

GtkFileIconProvider::~GtkFileIconProvider() {
  if (theme_ != nullptr) g_object_unref(theme_);
}

bool GtkFileIconProvider::DrawIcon(const std::string& path, KitImage& out) {
  GtkIconTheme* theme = theme_;
  if (theme == nullptr) {
    // Without a screen there is no default theme to ask for. A theme given to the constructor
    // skips this test.
    if (gdk_screen_get_default() == nullptr) return false;
    theme = gtk_icon_theme_get_default();
  }
  if (theme == nullptr) return false;
  const std::size_t slash = path.rfind('/');
  // "/a/b/photo.jpg" gives "photo.jpg"; a path without a slash is used whole.
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  GdkPixbuf* pixbuf = LoadTypeIcon(theme, name);
  for (const char* generic : kGenericIcons) {
    if (pixbuf != nullptr) break;
    pixbuf = gtk_icon_theme_load_icon(theme, generic, kFileIconSize, GTK_ICON_LOOKUP_FORCE_SIZE, nullptr);
  }
  if (pixbuf == nullptr) return false;
  GdkPixbuf* rgba = Normalise(pixbuf);
  g_object_unref(pixbuf);
  if (rgba == nullptr) return false;
  // The compositing reads four bytes a pixel, hence the checks. The row stride is passed because
  // rows may be padded.
  const bool ok = gdk_pixbuf_get_n_channels(rgba) == 4 && gdk_pixbuf_get_bits_per_sample(rgba) == 8 &&
                  CompositeRgbaOverBackground(gdk_pixbuf_read_pixels(rgba), gdk_pixbuf_get_width(rgba),
                                              gdk_pixbuf_get_height(rgba), gdk_pixbuf_get_rowstride(rgba), out);
  g_object_unref(rgba);
  return ok;
}

}  // namespace catalog
