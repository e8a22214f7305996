// qemtrax: rotates a JPEG file in place by 90 or 270 degrees clockwise, without
// decoding it (a lossless transform of the DCT coefficients; every marker, EXIF
// and comments included, is copied). Sides that are not whole multiples of the
// MCU are refused, since their edge blocks could not move. The file is replaced
// atomically: a temporary file beside it, synced, then renamed over it with its
// permissions; on any failure the file is untouched.
//
//   qemtrax 90|270 path
//
// Exit codes: 0 rotated, 2 usage, 3 unreadable or not a JPEG, 4 the sides are not
// multiples of the MCU, 5 the result could not be written.
#include <fcntl.h>
#include <sys/stat.h>
#include <turbojpeg.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

enum Exit { kDone = 0, kUsage = 2, kRead = 3, kImperfect = 4, kWrite = 5 };

constexpr off_t kMaxFileBytes = off_t{1} << 30;

int Fail(int code, const std::string& path, const char* what) {
  std::fprintf(stderr, "qemtrax: %s: %s\n", path.c_str(), what);
  return code;
}

bool ReadAll(int fd, std::vector<unsigned char>& out) {
  std::size_t got = 0;
  while (got < out.size()) {
    ssize_t n = read(fd, out.data() + got, out.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    got += static_cast<std::size_t>(n);
  }
  return true;
}

bool WriteAll(int fd, const unsigned char* p, std::size_t size) {
  while (size > 0) {
    ssize_t n = write(fd, p, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

// The transformed bytes written beside target and renamed over it.
bool ReplaceFile(const std::string& target, const struct stat& old, const unsigned char* data, std::size_t size) {
  const std::size_t slash = target.rfind('/');
  const std::string folder = target.substr(0, slash + 1);
  // A short name, so that a file whose own name is near the length limit still works.
  std::string temp = folder + ".qemtrax-XXXXXX";
  int fd = mkstemp(temp.data());
  if (fd < 0) return false;
  if (fchown(fd, old.st_uid, old.st_gid) != 0) {
    // Not allowed (a user may not give files away): the caller stays the owner.
  }
  bool ok = WriteAll(fd, data, size) && fchmod(fd, old.st_mode & 07777) == 0 && fsync(fd) == 0;
  ok = (close(fd) == 0) && ok;
  if (!ok || rename(temp.c_str(), target.c_str()) != 0) {
    unlink(temp.c_str());
    return false;
  }
  int dir = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
  if (dir >= 0) {
    fsync(dir);
    close(dir);
  }
  return true;
}

struct Handle {
  tjhandle h = tjInitTransform();
  ~Handle() {
    if (h) tjDestroy(h);
  }
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 || (std::strcmp(argv[1], "90") != 0 && std::strcmp(argv[1], "270") != 0)) {
    std::fprintf(stderr, "usage: qemtrax 90|270 path\n");
    return kUsage;
  }
  const int op = std::strcmp(argv[1], "90") == 0 ? TJXOP_ROT90 : TJXOP_ROT270;
  const std::string given = argv[2];
  // A link is followed, so the real file is replaced and the link stays.
  char* real = realpath(given.c_str(), nullptr);
  if (real == nullptr) return Fail(kRead, given, std::strerror(errno));
  const std::string path = real;
  std::free(real);

  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return Fail(kRead, given, std::strerror(errno));
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size <= 0 || st.st_size > kMaxFileBytes) {
    close(fd);
    return Fail(kRead, given, "not a readable file of a usable size");
  }
  std::vector<unsigned char> in(static_cast<std::size_t>(st.st_size));
  const bool read_ok = ReadAll(fd, in);
  close(fd);
  if (!read_ok) return Fail(kRead, given, "short read");
  // A file without its owner's write permission is read-only: left alone.
  if ((st.st_mode & S_IWUSR) == 0) return Fail(kWrite, given, "the file is read-only");

  Handle tj;
  if (!tj.h) return Fail(kRead, given, "cannot start the JPEG library");
  int width = 0, height = 0, subsamp = 0, colorspace = 0;
  if (tjDecompressHeader3(tj.h, in.data(), in.size(), &width, &height, &subsamp, &colorspace) != 0) {
    return Fail(kRead, given, tjGetErrorStr2(tj.h));
  }
  if (subsamp < 0 || subsamp >= TJ_NUMSAMP || width <= 0 || height <= 0) {
    return Fail(kRead, given, "unknown sampling");
  }
  if (width % tjMCUWidth[subsamp] != 0 || height % tjMCUHeight[subsamp] != 0) {
    return Fail(kImperfect, given, "the sides are not multiples of the MCU");
  }

  tjtransform xf;
  std::memset(&xf, 0, sizeof xf);
  xf.op = op;
  xf.options = TJXOPT_PERFECT;
  unsigned char* out = nullptr;
  unsigned long out_size = 0;
  // Warnings (corrupt or missing data) stop the transform: a damaged file is left alone.
  if (tjTransform(tj.h, in.data(), in.size(), 1, &out, &out_size, &xf, TJFLAG_STOPONWARNING) != 0 || out == nullptr ||
      out_size == 0) {
    if (out) tjFree(out);
    return Fail(kRead, given, tjGetErrorStr2(tj.h));
  }
  const bool written = ReplaceFile(path, st, out, out_size);
  tjFree(out);
  if (!written) return Fail(kWrite, given, "cannot write the rotated file");
  return kDone;
}
