// File times through platform::SetFileModTime, shortcuts through symlink and
// readlink, the trash through platform::MoveToTrash, the JPEG save through the
// codec layer and an atomic replace.
#include "tools/file_utils.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "imaging/codecs/codec.h"
#include "imaging/kit_image.h"
#include "platform/absolute_path.h"
#include "platform/dialogs.h"
#include "platform/file_io.h"
#include "platform/path_parts.h"
#include "platform/safe_files.h"
#include "platform/trash.h"

namespace {

// Builds shortcuts from plain symbolic links and rebuilds a JPEG around edited pixels.
// MakeShortcutInFolder goes through the names given by ShortcutName and hands each to
// CreateShortcut, which uses ReadLink to tell a link to the same target from a name clash;
// ResolveShortcut reads a link back. SaveJpegKeepingExif takes metadata from the source bytes and
// pixels from the edited picture, and opens the target only in its last step. No state is kept
// between calls.
bool ReadLink(const std::string& path, std::string& out) {
  std::vector<char> buf(256);
  for (;;) {
    const ssize_t n = readlink(path.c_str(), buf.data(), buf.size());
    if (n < 0) return false;
    // readlink cuts a long target without saying so, so a result that fills the buffer may be
    // incomplete. 256 bytes returned into 256 means another try with 512.
    if (static_cast<std::size_t>(n) < buf.size()) {
      out.assign(buf.data(), static_cast<std::size_t>(n));
      return true;
    }
    buf.resize(buf.size() * 2);
  }
}

// The n-th candidate name: "a.jpg" gives "a.jpg.lnk", then "a_2.jpg.lnk".
std::string ShortcutName(const std::string& name, int n) {
  if (n == 1) return name + ".lnk";
  const std::size_t dot = name.rfind('.');
  const std::string number = "_" + std::to_string(n);
  // A leading dot belongs to the name and starts no extension: for n = 2, ".notes" gives
  // ".notes_2.lnk" and "photo" gives "photo_2.lnk".
  if (dot == std::string::npos || dot == 0) return name + number + ".lnk";
  return name.substr(0, dot) + number + name.substr(dot) + ".lnk";
}

// The comment segments before the start of scan, in order.
JpegMarkers CommentSegments(const std::vector<std::uint8_t>& b) {
  JpegMarkers out;
  std::size_t pos = 2;
  while (pos + 4 <= b.size() && b[pos] == 0xFF) {
    const std::uint8_t code = b[pos + 1];
    // Restart markers and the start-of-image marker carry no length field, so only their two bytes
    // are stepped over.
    if (code >= 0xD0 && code <= 0xD8) {
      pos += 2;
      continue;
    }
    if (code == 0xDA || code == 0xD9) break;
    // The big-endian length counts its own two bytes: 00 07 means five bytes of content from pos +
    // 4 and the next marker at pos + 9.
    const std::size_t n = std::size_t{b[pos + 2]} << 8 | b[pos + 3];
    // The loop condition guarantees four bytes from pos, so the subtraction cannot wrap. A length
    // that runs past the end stops the walk, and the comments found so far are returned.
    if (n < 2 || n > b.size() - pos - 2) break;
    if (code == 0xFE) out.emplace_back(code, std::vector<std::uint8_t>(b.begin() + pos + 4, b.begin() + pos + 2 + n));
    pos += 2 + n;
  }
  return out;
}

}  // namespace

bool SetFileTimeStamp(const std::string& path, std::int64_t time) { return platform::SetFileModTime(path, time); }

bool CreateShortcut(const std::string& shortcut_path, const std::string& description,
                    const std::string& target) {
  if (shortcut_path.empty() || target.empty()) return false;
  const std::string absolute = platform::AbsolutePath(target);
  if (symlink(absolute.c_str(), shortcut_path.c_str()) == 0) return true;
  std::string existing;
  // errno is tested first because the readlink call in ReadLink may change it. The targets are
  // compared as text, so a relative link to the same file counts as a clash.
  return errno == EEXIST && ReadLink(shortcut_path, existing) && existing == absolute;
}

bool ResolveShortcut(std::string& target, std::string* arguments, const std::string& shortcut_path) {
  if (!ReadLink(shortcut_path, target)) return false;
  // A relative target (a link not made here) counts from the link's own folder.
  if (!target.empty() && target[0] != '/') {
    const std::size_t slash = shortcut_path.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : shortcut_path.substr(0, slash + 1);
    target = platform::AbsolutePath(folder + target);
  }
  if (arguments != nullptr) arguments->clear();
  return true;
}

bool ResolveShortcutTarget(const std::string& shortcut_path, std::string& target) {
  target.clear();
  if (ResolveShortcut(target, nullptr, shortcut_path)) return true;
  target.clear();
  return false;
}

bool MakeShortcutInFolder(const std::string& target, const std::string& folder) {
  const int slash = FindLastBackslash(target);
  if (target.empty() || slash < 0 || static_cast<std::size_t>(slash) + 1 >= target.size()) {
    platform::ShowMessage("Make Link Error3", platform::MsgIcon::kWarning);
    return false;
  }
  const std::string name = target.substr(static_cast<std::size_t>(slash) + 1);
  std::string dir = folder;
  if (!dir.empty() && dir.back() != '/') dir += '/';
  const std::string absolute = platform::AbsolutePath(target);
  // A name taken by another file's shortcut (or by anything else) moves on to
  // the next number; a shortcut to this very file is already there.
  for (int n = 1; n < 10000; ++n) {
    const std::string link = dir + ShortcutName(name, n);
    if (CreateShortcut(link, "Created by Morvu", absolute)) return true;
    struct stat st;
    // lstat sees the link itself, so a dangling link still counts as a taken name. When nothing is
    // there, the next number would fail for the same reason.
    if (lstat(link.c_str(), &st) != 0) break;  // not a name clash: a real failure
  }
  platform::ShowMessage("Make Link Error", platform::MsgIcon::kWarning);
  return false;
}

int DeleteFileToRecycleBin(const std::string& path) {
  const platform::TrashResult r = platform::MoveToTrash(path);
  // The added 1 keeps a failure whose code is 0 apart from success.
  return r.ok ? 0 : r.code + 1;
}

bool SaveJpegKeepingExif(const std::string& target, const std::string& source, const KitImage& edited,
                         int quality) {
  auto bytes = platform::ReadFileBytes(source);
  if (!bytes) return false;
  codecs::Raster decoded;
  codecs::DecodeInfo info;
  const codecs::ByteSource src{bytes->data(), bytes->size()};
  // The decoded pixels are not used; the call supplies the source's markers and turns down a
  // source that does not decode as JPEG.
  if (!codecs::Decode(src, codecs::kTypeJpeg, codecs::DecodeOptions{}, decoded, info)) return false;
  if (!edited.IsValid()) return false;
  struct stat st;
  // A rename needs write permission on the folder, not on the file, so a read-only target has to
  // be refused here. A target that does not exist yet passes.
  if (stat(target.c_str(), &st) == 0 && (!S_ISREG(st.st_mode) || (st.st_mode & S_IWUSR) == 0)) return false;

  codecs::EncodeOptions opt;
  opt.jpeg_quality = quality;
  opt.jpeg_markers = std::move(info.jpeg_markers);
  for (auto& com : CommentSegments(*bytes)) opt.jpeg_markers.push_back(std::move(com));
  std::vector<std::uint8_t> out;
  if (!codecs::Encode(edited.GetRaster(), codecs::kTypeJpeg, opt, out) || out.empty()) return false;
  platform::AtomicFile file;
  return file.Open(target) && file.Write(out.data(), out.size()) &&
         file.Commit(true) == platform::FileOpResult::kOk;
}
