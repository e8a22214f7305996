// Marker walks over the whole file in memory. Damaged files (a length below 2, a
// segment running past the end) count as having no comment and are never
// rewritten. Read-only pictures are refused, as the desktop would refuse to
// overwrite them.
#include "imaging/jpeg_comment.h"

#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

#include "platform/file_io.h"
#include "platform/safe_files.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// The match may stand anywhere in the path: A.JPG and a.jpg.bak pass, a.jpeg does not. Only ASCII
// letters are lowered.
bool IsJpgPath(const std::string& path) {
  std::string lower = path;
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lower.find(".jpg") != std::string::npos;
}

// The restart markers D0 to D7 and the start of image D8 carry no length, so the walks step over
// just their two bytes.
bool IsStandalone(std::uint8_t code) { return code >= 0xD0 && code <= 0xD8; }

// Text of nothing but white space gives an empty string, because b reaches e before the second
// loop starts.
std::string Trimmed(const char* s, std::size_t n) {
  auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; };
  std::size_t b = 0, e = n;
  while (b < e && space(s[b])) ++b;
  while (e > b && space(s[e - 1])) --e;
  return std::string(s + b, e - b);
}

void AppendComment(Bytes& out, const std::string& text) {
  // The stored length counts its own two bytes but not the marker, high byte first: a text of 3
  // bytes gives 5, written 00 05. The limit of 65533 text bytes keeps n within the 65535 that two
  // bytes can hold.
  const std::size_t n = text.size() + 2;
  out.push_back(0xFF);
  out.push_back(0xFE);
  out.push_back(static_cast<std::uint8_t>(n >> 8));
  out.push_back(static_cast<std::uint8_t>(n & 0xFF));
  out.insert(out.end(), text.begin(), text.end());
}

// The picture's bytes, when it is a ".jpg" that may be rewritten.
bool LoadForRewrite(const std::string& path, const std::string& text, Bytes& bytes) {
  if (!IsJpgPath(path) || text.size() > kMaxJpegCommentBytes) return false;
  struct stat st;
  // Replacing a file by rename does not need write permission on the file itself, so the owner's
  // write bit is checked here.
  if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || (st.st_mode & S_IWUSR) == 0) return false;
  auto data = platform::ReadFileBytes(path);
  if (!data) return false;
  bytes = std::move(*data);
  return true;
}

bool Store(const std::string& path, const Bytes& bytes) {
  platform::AtomicFile out;
  return out.Open(path) && out.Write(bytes.data(), bytes.size()) &&
         out.Commit(true) == platform::FileOpResult::kOk;
}

}  // namespace

bool ReadJpegComment(const std::string& path, std::string& text) {
  if (!IsJpgPath(path)) return false;
  std::unique_ptr<FILE, int (*)(FILE*)> f(platform::OpenRegularFileStream(path), &std::fclose);
  if (!f) return false;
  std::vector<char> buf;
  for (;;) {
    std::uint8_t m[2];
    if (std::fread(m, 1, 2, f.get()) != 2 || m[0] != 0xFF) return false;
    if (IsStandalone(m[1])) continue;
    if (m[1] == 0xD9) return false;
    std::uint8_t len[2];
    if (std::fread(len, 1, 2, f.get()) != 2) return false;
    // High byte first and counting itself: 00 10 is 16, so 14 content bytes follow.
    const std::size_t n = std::size_t{len[0]} << 8 | len[1];
    if (n < 2) return false;
    if (m[1] == 0xFE) {
      buf.resize(n - 2);
      if (std::fread(buf.data(), 1, buf.size(), f.get()) != buf.size()) return false;
      std::size_t end = 0;
      while (end < buf.size() && buf[end] != '\0') ++end;
      text = Trimmed(buf.data(), end);
      return true;
    }
    // Coded picture data follows the start of scan and has no segment lengths to walk by, so the
    // search ends there.
    if (m[1] == 0xDA || std::fseek(f.get(), static_cast<long>(n - 2), SEEK_CUR) != 0) return false;
  }
}

bool ReplaceJpegComment(const std::string& path, const std::string& text) {
  Bytes in;
  if (!LoadForRewrite(path, text, in)) return false;
  Bytes out;
  out.reserve(in.size() + text.size() + 4);
  std::size_t pos = 0;
  for (;;) {
    // The length check below keeps pos within in.size(), so these unsigned subtractions cannot
    // wrap.
    if (in.size() - pos < 2 || in[pos] != 0xFF) return false;
    const std::uint8_t code = in[pos + 1];
    if (IsStandalone(code)) {
      out.insert(out.end(), in.begin() + pos, in.begin() + pos + 2);
      pos += 2;
      continue;
    }
    if (code == 0xD9 || code == 0xDA || in.size() - pos < 4) return false;
    const std::size_t n = std::size_t{in[pos + 2]} << 8 | in[pos + 3];
    if (n < 2 || n > in.size() - pos - 2) return false;
    if (code == 0xFE) {
      AppendComment(out, text);
      // The old segment is its 2 marker bytes plus n; everything behind it, picture data included,
      // is copied unread.
      out.insert(out.end(), in.begin() + pos + 2 + n, in.end());
      return Store(path, out);
    }
    out.insert(out.end(), in.begin() + pos, in.begin() + pos + 2 + n);
    pos += 2 + n;
  }
}

bool InsertJpegComment(const std::string& path, const std::string& text) {
  Bytes in;
  if (!LoadForRewrite(path, text, in)) return false;
  if (in.size() < 6 || in[0] != 0xFF || in[1] != 0xD8 || in[2] != 0xFF || in[3] < 0xE0) return false;
  const std::size_t n = std::size_t{in[4]} << 8 | in[5];
  if (n < 2 || n > in.size() - 4) return false;
  // The first segment's length field starts at offset 4, so the segment ends at 4 + n: with n 16
  // the new comment goes in at offset 20.
  Bytes out(in.begin(), in.begin() + 4 + n);
  AppendComment(out, text);
  out.insert(out.end(), in.begin() + 4 + n, in.end());
  return Store(path, out);
}

bool WriteJpegComment(const std::string& path, const std::string& text) {
  std::string current;
  // A failed read is taken as no comment. It can have other causes, such as a wrong path or a
  // damaged file, so InsertJpegComment makes its own checks.
  if (!ReadJpegComment(path, current)) return InsertJpegComment(path, text);
  if (current == text) return true;
  return ReplaceJpegComment(path, text);
}
