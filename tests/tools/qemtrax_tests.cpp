// Runs the built rotation tool (found through MORVU_BIN) on JPEG files made here
// with libjpeg, and compares decoded pixels and the kept markers.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csetjmp>
#include <csignal>
#include <cstring>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <jpeglib.h>

#include "imaging/exif_test_blocks.h"

namespace {

using exif_test::Bytes;

// Checks the rotation tool from outside, as a separate process working on real files. MakeJpeg
// builds a source picture, Put stores it in a temporary folder, RunTool starts the program, and
// the file is then read back and compared with the source bytes. The comparison works on three
// levels: DCT coefficients, decoded pixels and marker segments. Failure tests look at the exit
// code and expect the file and its folder to be as before. The tool is looked up in the folder
// named by MORVU_BIN, or in the current one when that is unset.
std::string ToolPath() {
  const char* bin = std::getenv("MORVU_BIN");
  return std::string(bin ? bin : ".") + "/qemtrax";
}

// Exit code of the tool run with these arguments; -1 when it did not run or end
// normally. A file size limit above 0 makes every write past it fail (EFBIG).
int RunTool(const std::vector<std::string>& args, rlim_t file_size_limit = 0) {
  std::vector<std::string> all = {ToolPath()};
  all.insert(all.end(), args.begin(), args.end());
  // Filled only after `all` is complete: the pointers lead into its strings, and a later insertion
  // could move them. execv needs the closing null pointer.
  std::vector<char*> argv;
  for (auto& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  const pid_t pid = fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    const int null = open("/dev/null", O_WRONLY);
    if (null >= 0) dup2(null, 2);
    if (file_size_limit > 0) {
      // The default action of SIGXFSZ would kill the tool at the limit. An ignored signal stays
      // ignored across execv, and so does the limit, so the tool sees a failing write instead.
      signal(SIGXFSZ, SIG_IGN);
      const struct rlimit lim = {file_size_limit, file_size_limit};
      setrlimit(RLIMIT_FSIZE, &lim);
    }
    execv(argv[0], argv.data());
    // Reached only when execv fails. _exit skips the exit handlers and stdio buffers copied from
    // the test process; 127 differs from every code the tests expect.
    _exit(127);
  }
  int status = 0;
  // A signal may interrupt the wait, which is then simply repeated; any other error gives up.
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

struct Picture {
  int width = 0, height = 0, comps = 0;
  std::vector<std::uint8_t> px;  // rows top first, comps bytes a pixel
  // No range check. Widening y first keeps the product out of int arithmetic.
  const std::uint8_t* At(int x, int y) const { return px.data() + (std::size_t(y) * width + x) * comps; }
};

// mgr has to stay the first member: libjpeg hands back a pointer to it, and OnError casts that to
// the whole struct.
struct ErrorJump {
  jpeg_error_mgr mgr;
  std::jmp_buf jump;
};
// libjpeg's own error_exit ends the process, and a replacement must not return. The jump lands in
// the setjmp of the function that made the call, which must still be active.
void OnError(j_common_ptr c) { std::longjmp(reinterpret_cast<ErrorJump*>(c->err)->jump, 1); }

enum Sampling { k444, k420, kGrey };

// A picture with detail in every block, so a misplaced block shows.
Bytes MakeJpeg(int w, int h, Sampling s, const std::vector<std::pair<int, Bytes>>& markers) {
  // Zeroed so that the destroy call in the error branch is harmless even if creating the object
  // fails. An error yields an empty vector.
  jpeg_compress_struct c{};
  ErrorJump err{};
  c.err = jpeg_std_error(&err.mgr);
  err.mgr.error_exit = OnError;
  unsigned char* mem = nullptr;
  unsigned long size = 0;
  if (setjmp(err.jump)) {
    jpeg_destroy_compress(&c);
    std::free(mem);
    return {};
  }
  jpeg_create_compress(&c);
  // libjpeg allocates and enlarges this buffer itself. mem and size are final only after
  // jpeg_finish_compress, and the caller frees the memory.
  jpeg_mem_dest(&c, &mem, &size);
  c.image_width = w;
  c.image_height = h;
  c.input_components = s == kGrey ? 1 : 3;
  c.in_color_space = s == kGrey ? JCS_GRAYSCALE : JCS_RGB;
  jpeg_set_defaults(&c);
  jpeg_set_quality(&c, 85, TRUE);
  if (s != kGrey) {
    // Luma factors of 2 against the chroma's 1 give 4:2:0 with coding units of 16 x 16 pixels;
    // factors of 1 give 4:4:4 with units of 8 x 8. The sizes in the tests are chosen around these
    // units.
    c.comp_info[0].h_samp_factor = c.comp_info[0].v_samp_factor = s == k420 ? 2 : 1;
  }
  jpeg_start_compress(&c, TRUE);
  // Markers are allowed only between the start of compression and the first scanline.
  for (const auto& [code, payload] : markers) jpeg_write_marker(&c, code, payload.data(), payload.size());
  std::vector<std::uint8_t> row(std::size_t(w) * c.input_components);
  while (c.next_scanline < c.image_height) {
    const int y = static_cast<int>(c.next_scanline);
    for (int x = 0; x < w; ++x) {
      for (int k = 0; k < c.input_components; ++k) {
        // Different weights for x and y make swapped axes visible. For x 2, y 3, k 1 the sum is 14
        // + 9 + 80 + 54 = 157; larger sums wrap at 256.
        row[std::size_t(x) * c.input_components + k] =
            static_cast<std::uint8_t>((x * 7 + y * 3 + k * 80 + ((x * y) % 13) * 9) & 0xFF);
      }
    }
    JSAMPROW r = row.data();
    jpeg_write_scanlines(&c, &r, 1);
  }
  jpeg_finish_compress(&c);
  jpeg_destroy_compress(&c);
  Bytes out(mem, mem + size);
  std::free(mem);
  return out;
}

// Decodes to the stored colour space (YCbCr or grey) without smoothing the
// chroma, so that rounding of the colour conversion does not hide the comparison.
bool DecodeJpeg(const Bytes& bytes, Picture& pic) {
  jpeg_decompress_struct d{};
  ErrorJump err{};
  d.err = jpeg_std_error(&err.mgr);
  err.mgr.error_exit = OnError;
  if (setjmp(err.jump)) {
    jpeg_destroy_decompress(&d);
    return false;
  }
  jpeg_create_decompress(&d);
  // The source is read in place, not copied, so bytes must outlive the decompressor. Decoding
  // options take effect between jpeg_read_header and jpeg_start_decompress.
  jpeg_mem_src(&d, bytes.data(), bytes.size());
  jpeg_read_header(&d, TRUE);
  d.dct_method = JDCT_ISLOW;
  if (d.num_components == 3) d.out_color_space = JCS_YCbCr;
  d.do_fancy_upsampling = FALSE;
  jpeg_start_decompress(&d);
  pic.width = static_cast<int>(d.output_width);
  pic.height = static_cast<int>(d.output_height);
  pic.comps = d.output_components;
  pic.px.assign(std::size_t(pic.width) * pic.height * pic.comps, 0);
  while (d.output_scanline < d.output_height) {
    JSAMPROW r = pic.px.data() + std::size_t(d.output_scanline) * pic.width * pic.comps;
    jpeg_read_scanlines(&d, &r, 1);
  }
  jpeg_finish_decompress(&d);
  jpeg_destroy_decompress(&d);
  return true;
}

// Every component's DCT coefficient blocks, row of blocks by row of blocks.
struct Coefficients {
  struct Plane {
    int bw = 0, bh = 0;                 // size in blocks
    std::vector<std::int16_t> coef;     // 64 a block, blocks in rows
    const std::int16_t* Block(int bx, int by) const { return coef.data() + (std::size_t(by) * bw + bx) * 64; }
  };
  std::vector<Plane> planes;
};

// Reads the quantised coefficients without decoding them to pixels. Planes are appended, so `out`
// should come in empty.
bool ReadCoefficients(const Bytes& bytes, Coefficients& out) {
  jpeg_decompress_struct d{};
  ErrorJump err{};
  d.err = jpeg_std_error(&err.mgr);
  err.mgr.error_exit = OnError;
  if (setjmp(err.jump)) {
    jpeg_destroy_decompress(&d);
    return false;
  }
  jpeg_create_decompress(&d);
  jpeg_mem_src(&d, bytes.data(), bytes.size());
  jpeg_read_header(&d, TRUE);
  jvirt_barray_ptr* arrays = jpeg_read_coefficients(&d);
  for (int c = 0; c < d.num_components; ++c) {
    const jpeg_component_info& ci = d.comp_info[c];
    Coefficients::Plane p;
    // Blocks that cover the picture, by component: 80 x 48 in 4:2:0 gives 10 x 6 for luma and 5 x
    // 3 for each chroma plane.
    p.bw = static_cast<int>(ci.width_in_blocks);
    p.bh = static_cast<int>(ci.height_in_blocks);
    for (int by = 0; by < p.bh; ++by) {
      // Gives access to one row of blocks for reading. The pointer holds only until the next
      // access, hence the copy.
      JBLOCKARRAY row = (*d.mem->access_virt_barray)(reinterpret_cast<j_common_ptr>(&d), arrays[c], by, 1, FALSE);
      for (int bx = 0; bx < p.bw; ++bx) p.coef.insert(p.coef.end(), row[0][bx], row[0][bx] + 64);
    }
    out.planes.push_back(std::move(p));
  }
  jpeg_finish_decompress(&d);
  jpeg_destroy_decompress(&d);
  return true;
}

// Blocks of the rotated file against the source's, moved and transposed; a turn
// clockwise negates the odd vertical frequencies, an anticlockwise one the odd
// horizontal ones. Counts the coefficients that differ.
int CoefficientMismatches(const Coefficients& src, const Coefficients& dst, bool clockwise) {
  if (src.planes.size() != dst.planes.size()) return -1;
  int bad = 0;
  for (std::size_t c = 0; c < src.planes.size(); ++c) {
    const auto& s = src.planes[c];
    const auto& d = dst.planes[c];
    if (d.bw != s.bh || d.bh != s.bw) return -1;
    for (int by = 0; by < d.bh; ++by) {
      for (int bx = 0; bx < d.bw; ++bx) {
        // With a source of 8 x 6 blocks turned clockwise, block (0, 0) comes from (0, 5), the
        // bottom left, and block (5, 0) from (0, 0). Anticlockwise, block (0, 0) comes from (7,
        // 0), the top right.
        const std::int16_t* from = clockwise ? s.Block(by, s.bh - 1 - bx) : s.Block(s.bw - 1 - by, bx);
        const std::int16_t* to = d.Block(bx, by);
        for (int v = 0; v < 8; ++v) {
          for (int u = 0; u < 8; ++u) {
            // v is the source's vertical frequency and u its horizontal one; the target swaps
            // them. Clockwise, the source coefficient at index 8 (v 1, u 0) must appear negated at
            // index 1, because mirroring an axis flips the sign of its odd cosine terms.
            const int odd = clockwise ? v & 1 : u & 1;
            const int want = odd ? -from[v * 8 + u] : from[v * 8 + u];
            if (to[u * 8 + v] != want) ++bad;
          }
        }
      }
    }
  }
  return bad;
}

// The APPn and COM segments before the start of scan, in order.
std::vector<Bytes> MarkerSegments(const Bytes& b) {
  // Starts behind the two-byte start-of-image marker. A segment's length counts its own two bytes
  // but not the marker's: the eight bytes of kComment give n = 10 and a segment of 12. The walk
  // ends at 0xDA, since compressed data follows, and a length past the end is cut to the buffer.
  std::vector<Bytes> out;
  std::size_t pos = 2;
  while (pos + 4 <= b.size() && b[pos] == 0xFF && b[pos + 1] != 0xDA) {
    const std::size_t n = std::size_t{b[pos + 2]} << 8 | b[pos + 3];
    if ((b[pos + 1] >= 0xE0 && b[pos + 1] <= 0xEF) || b[pos + 1] == 0xFE) {
      out.emplace_back(b.begin() + pos, b.begin() + std::min(b.size(), pos + 2 + n));
    }
    pos += 2 + n;
  }
  return out;
}

// Tag 274 is the EXIF orientation, and 1 means upright. It stays right after a turn because the
// stored picture itself is turned.
Bytes ExifPayload() {
  return exif_test::BuildExifPayload(true, {exif_test::Ascii(271, "Maker"), exif_test::Short(274, 1)}, {});
}
const Bytes kComment = {'t', 'i', 't', 'l', 'e', ' ', 'k', 'w'};

class QemtraxTool : public ::testing::Test {
 protected:
  void SetUp() override {
    if (access(ToolPath().c_str(), X_OK) != 0) GTEST_SKIP() << "qemtrax not built at " << ToolPath();
  }
  // The mode is set after writing, as 0444 would prevent it. The fixed old file time comes last,
  // so that a later rewrite shows in st_mtime.
  std::string Put(const std::string& name, const Bytes& b, mode_t mode = 0644) {
    std::string p = dir_.File(name);
    EXPECT_TRUE(exif_test::WriteBytes(p, b));
    EXPECT_EQ(chmod(p.c_str(), mode), 0);
    struct timespec t[2] = {{1000000000, 0}, {1000000000, 0}};
    utimensat(AT_FDCWD, p.c_str(), t, 0);
    return p;
  }
  // Lists the whole folder so that a leftover working file is noticed. Directory order is
  // unspecified, hence the sort.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir_.path)) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }
  exif_test::TempDir dir_;
};

TEST_F(QemtraxTool, RotatesLosslesslyAndKeepsTheMarkers) {
  struct Case {
    const char* name;
    int w, h;
    Sampling s;
    const char* angle;
  };
  // All sides are multiples of the coding unit, 16 for 4:2:0 and 8 otherwise, which a turn without
  // re-encoding needs.
  const std::vector<Case> cases = {
      {"4:4:4 clockwise", 64, 48, k444, "90"},
      {"4:4:4 anticlockwise", 64, 48, k444, "270"},
      {"4:2:0 clockwise", 80, 48, k420, "90"},
      {"4:2:0 anticlockwise", 48, 96, k420, "270"},
      {"grey clockwise", 40, 24, kGrey, "90"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Bytes before = MakeJpeg(c.w, c.h, c.s, {{JPEG_APP0 + 1, ExifPayload()}, {JPEG_COM, kComment}});
    ASSERT_FALSE(before.empty());
    auto path = Put("my picture.jpg", before, 0640);
    ASSERT_EQ(RunTool({c.angle, path}), 0);
    const Bytes after = exif_test::ReadBytes(path);
    Picture a, b;
    ASSERT_TRUE(DecodeJpeg(before, a));
    ASSERT_TRUE(DecodeJpeg(after, b));
    ASSERT_EQ(b.width, a.height);
    ASSERT_EQ(b.height, a.width);
    const bool cw = std::string(c.angle) == "90";
    // Lossless: every DCT coefficient lands where the turn puts it, exactly.
    Coefficients ca, cb;
    ASSERT_TRUE(ReadCoefficients(before, ca));
    ASSERT_TRUE(ReadCoefficients(after, cb));
    EXPECT_EQ(CoefficientMismatches(ca, cb, cw), 0);
    // Decoded, the pixels are the turned picture; the integer inverse DCT rounds
    // rows and columns apart, so a level of 1 may differ, never more.
    int worst = 0;
    for (int y = 0; y < b.height; ++y) {
      for (int x = 0; x < b.width; ++x) {
        // The block mapping again, by pixel: clockwise with height 48, pixel (0, 0) comes from (0,
        // 47). This also covers the quantisation tables, which the coefficient comparison does not
        // see.
        const std::uint8_t* want = cw ? a.At(y, a.height - 1 - x) : a.At(a.width - 1 - y, x);
        for (int k = 0; k < a.comps; ++k) worst = std::max(worst, std::abs(want[k] - b.At(x, y)[k]));
      }
    }
    EXPECT_LE(worst, 1);
    // The EXIF block and the comment with the catalogue's words travel unchanged.
    EXPECT_EQ(MarkerSegments(after), MarkerSegments(before));
    struct stat st{};
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    // 0640 differs from Put's default, so a rewritten file that did not take over the mode would
    // show.
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(Names(), std::vector<std::string>{"my picture.jpg"});
  }
}

TEST_F(QemtraxTool, FourTurnsGiveBackTheSameFile) {
  const Bytes before = MakeJpeg(32, 16, k444, {{JPEG_COM, kComment}});
  auto path = Put("a.jpg", before);
  for (int i = 0; i < 4; ++i) ASSERT_EQ(RunTool({"90", path}), 0);
  Picture a, b;
  ASSERT_TRUE(DecodeJpeg(before, a));
  ASSERT_TRUE(DecodeJpeg(exif_test::ReadBytes(path), b));
  // Compares pixels rather than file bytes, because the same coefficients can be coded in
  // different ways.
  EXPECT_EQ(a.px, b.px);  // pixel for pixel: nothing is lost turn after turn
}

TEST_F(QemtraxTool, ALinkedPathRotatesTheRealFile) {
  auto real = Put("real.jpg", MakeJpeg(16, 8, k444, {}));
  const std::string link = dir_.File("link.jpg");
  ASSERT_EQ(symlink(real.c_str(), link.c_str()), 0);
  ASSERT_EQ(RunTool({"270", link}), 0);
  struct stat st{};
  // lstat looks at the link itself. Had the tool put its result at the link's path, a regular file
  // would stand there.
  ASSERT_EQ(lstat(link.c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  Picture p;
  ASSERT_TRUE(DecodeJpeg(exif_test::ReadBytes(real), p));
  EXPECT_EQ(p.width, 8);
  EXPECT_EQ(p.height, 16);
}

TEST_F(QemtraxTool, FailuresLeaveTheFileUntouched) {
  const Bytes good = MakeJpeg(32, 32, k444, {});
  Bytes truncated = good;
  truncated.resize(good.size() * 2 / 3);
  struct Case {
    const char* name;
    Bytes bytes;
    mode_t mode;
    std::vector<std::string> args;  // "@" stands for the file's path
    int exit_code;
  };
  // Exit codes by cause: 2 for wrong arguments, 3 for input that is no complete JPEG or is
  // missing, 4 for sides that do not fill whole coding units (72 is 4 x 16 + 8), 5 when the result
  // cannot be written.
  const std::vector<Case> cases = {
      {"4:2:0 width not a multiple of 16", MakeJpeg(72, 48, k420, {}), 0644, {"90", "@"}, 4},
      {"4:2:0 height not a multiple of 16", MakeJpeg(48, 40, k420, {}), 0644, {"270", "@"}, 4},
      {"4:4:4 width not a multiple of 8", MakeJpeg(66, 48, k444, {}), 0644, {"90", "@"}, 4},
      {"not a JPEG", Bytes{'G', 'I', 'F', '8', '9', 'a', 0, 0}, 0644, {"90", "@"}, 3},
      {"empty file", Bytes{}, 0644, {"90", "@"}, 3},
      {"truncated data", truncated, 0644, {"90", "@"}, 3},
      {"read-only file", good, 0444, {"90", "@"}, 5},
      {"angle 180", good, 0644, {"180", "@"}, 2},
      {"no angle", good, 0644, {"@"}, 2},
      {"extra argument", good, 0644, {"90", "@", "@"}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto path = Put("f.jpg", c.bytes, c.mode);
    std::vector<std::string> args = c.args;
    for (auto& a : args) {
      if (a == "@") a = path;
    }
    EXPECT_EQ(RunTool(args), c.exit_code);
    EXPECT_EQ(exif_test::ReadBytes(path), c.bytes);
    struct stat st{};
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mtime, 1000000000);
    EXPECT_EQ(Names(), std::vector<std::string>{"f.jpg"});
    chmod(path.c_str(), 0644);
    // Lets the next case create the file anew under the same name.
    std::filesystem::remove(path);
  }
  EXPECT_EQ(RunTool({"90", dir_.File("missing.jpg")}), 3);
  EXPECT_TRUE(Names().empty());
}

TEST_F(QemtraxTool, AFailedWriteLeavesTheFileWhole) {
  const Bytes good = MakeJpeg(64, 64, k444, {{JPEG_COM, kComment}});
  auto path = Put("a.jpg", good);
  // Half the source's size is too little for the turned picture, so writing breaks off midway. The
  // original can survive this only if it is not overwritten in place.
  EXPECT_EQ(RunTool({"90", path}, /*file_size_limit=*/good.size() / 2), 5);
  EXPECT_EQ(exif_test::ReadBytes(path), good);
  EXPECT_EQ(Names(), std::vector<std::string>{"a.jpg"});
}

TEST_F(QemtraxTool, ANameNearTheLengthLimitStillRotates) {
  // 254 characters, one below the usual limit of 255 for a file name, so a working name made by
  // adding a longer suffix to it would be refused.
  const std::string name = std::string(250, 'n') + ".jpg";
  auto path = Put(name, MakeJpeg(16, 8, k444, {}));
  ASSERT_EQ(RunTool({"90", path}), 0);
  Picture p;
  ASSERT_TRUE(DecodeJpeg(exif_test::ReadBytes(path), p));
  EXPECT_EQ(p.width, 8);
  EXPECT_EQ(Names(), std::vector<std::string>{name});
}

}  // namespace
