// Builds EXIF payloads and small JPEG files in code for the EXIF and comment tests
// and the fuzz seeds. A block is laid out as: "Exif\0\0", the TIFF header, IFD0 at
// offset 8, the EXIF directory after it, then the values that do not fit inline.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace exif_test {

using Bytes = std::vector<std::uint8_t>;

struct Tag {
  std::uint16_t tag = 0;
  std::uint16_t type = 0;
  std::uint32_t count = 0;
  std::vector<std::uint32_t> units;  // SHORT/LONG values, or numerator/denominator pairs
  std::string bytes;                 // ASCII, BYTE and UNDEFINED values
};

inline Tag Ascii(std::uint16_t tag, const std::string& text) {
  Tag t{tag, 2, static_cast<std::uint32_t>(text.size() + 1), {}, text};
  t.bytes.push_back('\0');
  return t;
}
inline Tag Short(std::uint16_t tag, std::uint32_t v) { return Tag{tag, 3, 1, {v}, {}}; }
inline Tag Long(std::uint16_t tag, std::uint32_t v) { return Tag{tag, 4, 1, {v}, {}}; }
inline Tag Rational(std::uint16_t tag, std::uint32_t num, std::uint32_t den) {
  return Tag{tag, 5, 1, {num, den}, {}};
}
inline Tag SRational(std::uint16_t tag, std::int32_t num, std::int32_t den) {
  return Tag{tag, 10, 1, {static_cast<std::uint32_t>(num), static_cast<std::uint32_t>(den)}, {}};
}

class BlockWriter {
 public:
  explicit BlockWriter(bool big_endian) : be_(big_endian) {}
  void U16(Bytes& b, std::uint32_t v) const {
    if (be_) { b.push_back(v >> 8 & 0xFF); b.push_back(v & 0xFF); }
    else { b.push_back(v & 0xFF); b.push_back(v >> 8 & 0xFF); }
  }
  void U32(Bytes& b, std::uint32_t v) const {
    if (be_) { U16(b, v >> 16); U16(b, v & 0xFFFF); }
    else { U16(b, v & 0xFFFF); U16(b, v >> 16); }
  }
  Bytes Value(const Tag& t) const {
    Bytes v;
    if (!t.bytes.empty() || t.type == 1 || t.type == 2 || t.type == 7) {
      v.assign(t.bytes.begin(), t.bytes.end());
    } else if (t.type == 3) {
      for (auto u : t.units) U16(v, u);
    } else {
      for (auto u : t.units) U32(v, u);
    }
    return v;
  }

 private:
  bool be_;
};

inline std::size_t DirSize(std::size_t n) { return 2 + 12 * n + 4; }

// The payload of an APP1 segment. When exif is not empty, IFD0 gets a pointer
// (34665) to it as its last entry.
inline Bytes BuildExifPayload(bool big_endian, std::vector<Tag> ifd0, const std::vector<Tag>& exif) {
  BlockWriter w(big_endian);
  const std::size_t ifd0_at = 8;
  const std::size_t n0 = ifd0.size() + (exif.empty() ? 0 : 1);
  const std::size_t exif_at = ifd0_at + DirSize(n0);
  if (!exif.empty()) ifd0.push_back(Long(34665, static_cast<std::uint32_t>(exif_at)));
  std::size_t data_at = exif_at + (exif.empty() ? 0 : DirSize(exif.size()));
  Bytes tiff, data;
  tiff.push_back(big_endian ? 'M' : 'I');
  tiff.push_back(big_endian ? 'M' : 'I');
  w.U16(tiff, 42);
  w.U32(tiff, static_cast<std::uint32_t>(ifd0_at));
  auto dir = [&](const std::vector<Tag>& tags) {
    w.U16(tiff, static_cast<std::uint32_t>(tags.size()));
    for (const Tag& t : tags) {
      w.U16(tiff, t.tag);
      w.U16(tiff, t.type);
      w.U32(tiff, t.count);
      Bytes v = w.Value(t);
      if (v.size() <= 4) {
        v.resize(4, 0);
        tiff.insert(tiff.end(), v.begin(), v.end());
      } else {
        w.U32(tiff, static_cast<std::uint32_t>(data_at + data.size()));
        data.insert(data.end(), v.begin(), v.end());
      }
    }
    w.U32(tiff, 0);
  };
  dir(ifd0);
  if (!exif.empty()) dir(exif);
  Bytes out = {'E', 'x', 'i', 'f', 0, 0};
  out.insert(out.end(), tiff.begin(), tiff.end());
  out.insert(out.end(), data.begin(), data.end());
  return out;
}

inline void AppendSegment(Bytes& out, std::uint8_t code, const Bytes& content) {
  out.push_back(0xFF);
  out.push_back(code);
  out.push_back(static_cast<std::uint8_t>((content.size() + 2) >> 8));
  out.push_back(static_cast<std::uint8_t>((content.size() + 2) & 0xFF));
  out.insert(out.end(), content.begin(), content.end());
}

inline Bytes JfifContent() { return {'J', 'F', 'I', 'F', 0, 1, 1, 0, 0, 1, 0, 1, 0, 0}; }

// A marker skeleton: SOI, optional APP0, the APP1 payload, a DQT, SOS with a few
// entropy bytes, EOI. Enough for every reader that stops at the start of scan.
inline Bytes JpegWithExif(const Bytes& payload, bool app0_first = false) {
  Bytes out = {0xFF, 0xD8};
  if (app0_first) AppendSegment(out, 0xE0, JfifContent());
  AppendSegment(out, 0xE1, payload);
  AppendSegment(out, 0xDB, Bytes(65, 1));
  AppendSegment(out, 0xDA, {1, 1, 0, 0, 63, 0});
  out.insert(out.end(), {0x12, 0x34, 0xFF, 0x00, 0x56});
  out.insert(out.end(), {0xFF, 0xD9});
  return out;
}

// The file offset of IFD0 entry i in a JpegWithExif file without APP0
// (TIFF header at 12, IFD0 at 8 from there, its entries after the count).
inline std::size_t Ifd0EntryAt(std::size_t i) { return 12 + 8 + 2 + 12 * i; }

// A fresh folder under $TMPDIR, removed with everything in it.
struct TempDir {
  std::string path;
  TempDir() {
    const char* base = std::getenv("TMPDIR");
    std::string templ = std::string(base && *base ? base : "/tmp") + "/morvu-test-XXXXXX";
    if (mkdtemp(templ.data()) != nullptr) path = templ;
  }
  ~TempDir() {
    std::error_code ec;
    if (!path.empty()) {
      std::filesystem::permissions(path, std::filesystem::perms::owner_all,
                                   std::filesystem::perm_options::add, ec);
      std::filesystem::remove_all(path, ec);
    }
  }
  std::string File(const std::string& name) const { return path + "/" + name; }
};

inline bool WriteBytes(const std::string& path, const Bytes& b) {
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
  return static_cast<bool>(f);
}

inline Bytes ReadBytes(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

}  // namespace exif_test
