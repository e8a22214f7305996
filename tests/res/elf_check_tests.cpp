/*
 * Runs the soundness check for resource modules over real built modules and over damaged copies of
 * one. The fixture reads that module into memory for each test; the helpers find segments and
 * dynamic entries in its bytes so that a test can alter one exact field. Built modules must be
 * accepted, even when cut after the last load segment, and each listed damage refused. A last
 * sweep overwrites the headers and the dynamic section word by word, where the verdict does not
 * matter, only that the check keeps its reads in bounds.
 */
#include "res/elf_check.h"

#include <elf.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace res {
namespace {

using Bytes = std::vector<std::uint8_t>;

// An empty MORVU_BIN counts as unset; the fallback is a bin folder beside the one the test program
// lies in.
std::string BinFolder() {
  const char* bin = std::getenv("MORVU_BIN");
  if (bin != nullptr && *bin != '\0') return std::string(bin) + "/";
  return std::filesystem::canonical("/proc/self/exe").parent_path().string() + "/../bin/";
}

// A file that cannot be opened gives an empty vector, which the size assertion in SetUp catches.
Bytes ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

template <typename T>
T At(const Bytes& b, std::size_t off) {
  // Copied with memcpy because off need not be aligned for T; neither this nor Put checks off
  // against the size, so callers must stay in range.
  T v;
  std::memcpy(&v, b.data() + off, sizeof v);
  return v;
}

template <typename T>
void Put(Bytes& b, std::size_t off, const T& v) {
  std::memcpy(b.data() + off, &v, sizeof v);
}

// Returns the first listed segment of the type. If there is none, the failure is recorded and a
// zeroed header returned, whose p_filesz of 0 keeps the loops over it from running.
Elf64_Phdr Segment(const Bytes& b, std::uint32_t type) {
  const auto eh = At<Elf64_Ehdr>(b, 0);
  for (int i = 0; i < eh.e_phnum; ++i) {
    const auto ph = At<Elf64_Phdr>(b, eh.e_phoff + i * sizeof(Elf64_Phdr));
    if (ph.p_type == type) return ph;
  }
  ADD_FAILURE() << "no segment of type " << type;
  return {};
}

// The file offset of the dynamic entry with this tag.
std::size_t DynamicEntry(const Bytes& b, std::int64_t tag) {
  const Elf64_Phdr dyn = Segment(b, PT_DYNAMIC);
  for (std::size_t off = dyn.p_offset; off + sizeof(Elf64_Dyn) <= dyn.p_offset + dyn.p_filesz;
       off += sizeof(Elf64_Dyn))
    if (At<Elf64_Dyn>(b, off).d_tag == tag) return off;
  ADD_FAILURE() << "no dynamic entry " << tag;
  return 0;
}

// The file offset just past the last byte that a load segment needs: one at 0x1000 with 0x200
// bytes in the file ends at 0x1200.
std::size_t LoadedEnd(const Bytes& b) {
  const auto eh = At<Elf64_Ehdr>(b, 0);
  std::size_t end = 0;
  for (int i = 0; i < eh.e_phnum; ++i) {
    const auto ph = At<Elf64_Phdr>(b, eh.e_phoff + i * sizeof(Elf64_Phdr));
    if (ph.p_type == PT_LOAD) end = std::max<std::size_t>(end, ph.p_offset + ph.p_filesz);
  }
  return end;
}

class ElfModuleCheck : public ::testing::Test {
 protected:
  void SetUp() override {
    module_ = ReadBytes(BinFolder() + "morvu_en.dll");
    ASSERT_GT(module_.size(), sizeof(Elf64_Ehdr));
  }
  Bytes module_;
};

TEST_F(ElfModuleCheck, AcceptsTheModulesWeBuild) {
  EXPECT_TRUE(ElfModuleLooksSound(module_));
  const std::string tests = std::filesystem::canonical("/proc/self/exe").parent_path().string();
  for (const char* name : {"missing_ids", "unsafe_formats", "no_entry"}) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(ElfModuleLooksSound(ReadBytes(tests + "/resmods/" + name + "/morvu_en.dll")));
  }
  // What lies past the last load segment (section headers, symbols for tools) is not needed.
  Bytes cut = module_;
  cut.resize(LoadedEnd(cut));
  EXPECT_TRUE(ElfModuleLooksSound(cut));
}

struct Damage {
  const char* name;
  void (*apply)(Bytes& m);
};

// Adding 8 to a DynamicEntry offset skips d_tag and lands on the entry's value. Program headers
// placed at size - 8 leave 8 bytes where one Elf64_Phdr needs 56.
TEST_F(ElfModuleCheck, RefusesFilesTheLoaderWouldFaultOn) {
  const std::vector<Damage> cases = {
      {"empty", [](Bytes& m) { m.clear(); }},
      {"header only", [](Bytes& m) { m.resize(sizeof(Elf64_Ehdr)); }},
      {"last load segment one byte short", [](Bytes& m) { m.resize(LoadedEnd(m) - 1); }},
      {"magic", [](Bytes& m) { m[1] = 'X'; }},
      {"32-bit class", [](Bytes& m) { m[EI_CLASS] = ELFCLASS32; }},
      {"executable type", [](Bytes& m) { Put<std::uint16_t>(m, offsetof(Elf64_Ehdr, e_type), ET_EXEC); }},
      {"other machine", [](Bytes& m) { Put<std::uint16_t>(m, offsetof(Elf64_Ehdr, e_machine), EM_RISCV); }},
      {"program headers past the end",
       [](Bytes& m) { Put<std::uint64_t>(m, offsetof(Elf64_Ehdr, e_phoff), m.size() - 8); }},
      {"program headers wiped",
       [](Bytes& m) {
         // All ones make every p_type 0xffffffff, so neither a load nor a dynamic segment can be
         // found.
         const auto eh = At<Elf64_Ehdr>(m, 0);
         std::memset(m.data() + eh.e_phoff, 0xff, eh.e_phnum * sizeof(Elf64_Phdr));
       }},
      {"dynamic section zeroed",
       [](Bytes& m) {
         // Zero is DT_NULL, so the dynamic table now ends at its first entry.
         const Elf64_Phdr d = Segment(m, PT_DYNAMIC);
         std::memset(m.data() + d.p_offset, 0, d.p_filesz);
       }},
      {"dynamic section filled",
       [](Bytes& m) {
         const Elf64_Phdr d = Segment(m, PT_DYNAMIC);
         std::memset(m.data() + d.p_offset, 0x5a, d.p_filesz);
       }},
      {"string table far away",
       [](Bytes& m) { Put<std::uint64_t>(m, DynamicEntry(m, DT_STRTAB) + 8, 0x7fffffff0000ull); }},
      {"string table size huge",
       [](Bytes& m) { Put<std::uint64_t>(m, DynamicEntry(m, DT_STRSZ) + 8, 1ull << 40); }},
      {"hash table far away",
       [](Bytes& m) { Put<std::uint64_t>(m, DynamicEntry(m, DT_GNU_HASH) + 8, 0x7fffffff0000ull); }},
      {"relocations past the image",
       [](Bytes& m) { Put<std::uint64_t>(m, DynamicEntry(m, DT_RELASZ) + 8, 24ull << 24); }},
      {"relocation writing outside",
       [](Bytes& m) {
         // r_offset is the first field of Elf64_Rela, so the write below changes where the first
         // relocation stores: 0x10 lies inside the 64-byte ELF header.
         const std::uint64_t rela = At<Elf64_Dyn>(m, DynamicEntry(m, DT_RELA)).d_un.d_ptr;
         // The module is linked at address 0, so addresses equal file offsets in its first segment.
         Put<std::uint64_t>(m, rela, 0x10);  // into the read-only headers
       }},
      {"start-up code outside",
       [](Bytes& m) { Put<std::uint64_t>(m, DynamicEntry(m, DT_INIT) + 8, 0x7fffffff0000ull); }},
  };
  for (const Damage& c : cases) {
    SCOPED_TRACE(c.name);
    Bytes m = module_;
    c.apply(m);
    EXPECT_FALSE(ElfModuleLooksSound(m));
  }
}

// Overwriting any word of the headers and loader tables must never make the
// check itself read out of bounds (the sanitizer build sees that).
TEST_F(ElfModuleCheck, SurvivesEveryWordOfTheHeadersOverwritten) {
  const Elf64_Phdr first = Segment(module_, PT_LOAD);
  const std::size_t end = std::min<std::size_t>(first.p_filesz, module_.size());
  for (std::uint64_t value : {0ull, ~0ull, 0x7fffffffull}) {
    for (std::size_t off = 0; off + 8 <= end; off += 8) {
      // A fresh copy each time, so only one word is overwritten at once.
      Bytes m = module_;
      Put(m, off, value);
      (void)ElfModuleLooksSound(m);
    }
  }
  const Elf64_Phdr dyn = Segment(module_, PT_DYNAMIC);
  // Steps of 8 reach both the tag and the value of every 16-byte entry.
  for (std::size_t off = dyn.p_offset; off + 8 <= dyn.p_offset + dyn.p_filesz; off += 8) {
    Bytes m = module_;
    Put<std::uint64_t>(m, off, 0xfffffff0ull);
    (void)ElfModuleLooksSound(m);
  }
}

}  // namespace
}  // namespace res
