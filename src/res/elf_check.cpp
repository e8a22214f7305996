// Structural check of a 64-bit ELF shared object held in memory.
#include "res/elf_check.h"

#include <elf.h>

#include <cstring>
#include <optional>
#include <vector>

namespace res {
namespace {

#if defined(__x86_64__)
// Decides from the headers and tables alone whether the bytes of a shared object are consistent
// enough to be mapped. ElfModuleLooksSound first collects the load segments in an Image, because
// the address lookups after that search this list. ReadDynamic then fills a Dynamic with the table
// addresses, SymbolCount derives the number of symbols from the hash tables, and that number
// bounds the symbol, version and relocation checks. The first step that fails ends the check with
// false.
constexpr int kHostMachine = EM_X86_64;
#elif defined(__aarch64__)
constexpr int kHostMachine = EM_AARCH64;
#else
constexpr int kHostMachine = -1;  // any
#endif

// A bounds-checked view of the file. It does not own the bytes, so the caller's buffer must
// outlive it.
class Image {
 public:
  explicit Image(std::span<const std::uint8_t> f) : f_(f) {}

  template <typename T>
  bool ReadAt(std::uint64_t off, T& out) const {
    // The room left is found by subtraction because off + sizeof(T) could wrap for a huge offset.
    // Eight bytes at offset 96 of a 100-byte file fail, since 8 > 4.
    if (off > f_.size() || sizeof(T) > f_.size() - off) return false;
    // Copying works at unaligned offsets, where reading through a cast pointer would not be
    // allowed.
    std::memcpy(&out, f_.data() + off, sizeof(T));
    return true;
  }
  std::uint64_t size() const { return f_.size(); }

  // Filled by ElfModuleLooksSound, which admits only segments whose file bytes lie inside the
  // file. FileOffset relies on that and does not compare with the file size again.
  std::vector<Elf64_Phdr> loads;

  // The file offset of [vaddr, vaddr + len) when it lies in one segment's file bytes.
  std::optional<std::uint64_t> FileOffset(std::uint64_t vaddr, std::uint64_t len) const {
    // With a segment at address 0x2000, file offset 0x1000 and 0x300 file bytes, address 0x2100
    // with length 0x200 gives 0x1100, while length 0x201 fails. A range that runs across two
    // segments is refused too.
    for (const Elf64_Phdr& p : loads)
      if (vaddr >= p.p_vaddr && vaddr - p.p_vaddr <= p.p_filesz && len <= p.p_filesz - (vaddr - p.p_vaddr))
        return p.p_offset + (vaddr - p.p_vaddr);
    return std::nullopt;
  }
  // True when [vaddr, vaddr + len) lies in one segment's memory with these flags.
  bool InMemory(std::uint64_t vaddr, std::uint64_t len, std::uint32_t flags) const {
    // This measures against p_memsz, so the zero-filled tail that has no bytes in the file counts
    // as well. All bits in flags must be set in one and the same segment.
    for (const Elf64_Phdr& p : loads)
      if ((p.p_flags & flags) == flags && vaddr >= p.p_vaddr && vaddr - p.p_vaddr <= p.p_memsz &&
          len <= p.p_memsz - (vaddr - p.p_vaddr))
        return true;
    return false;
  }

 private:
  std::span<const std::uint8_t> f_;
};

bool Mul(std::uint64_t a, std::uint64_t b, std::uint64_t& out) {
  // The division finds an overflow before it happens; the test for 0 keeps it from dividing by
  // zero.
  if (a != 0 && b > UINT64_MAX / a) return false;
  out = a * b;
  return true;
}

// The dynamic section by tag. Tags below DT_NUM index v, and has tells an absent tag from one
// whose value is 0. The GNU tags are far too large to be indexes and get fields of their own. A
// tag that occurs twice keeps its last value, except that string_refs collects each name offset.
struct Dynamic {
  std::uint64_t v[DT_NUM] = {};
  bool has[DT_NUM] = {};
  std::uint64_t gnu_hash = 0, versym = 0, verdef = 0, verdefnum = 0, verneed = 0, verneednum = 0;
  bool has_gnu_hash = false, has_versym = false, has_verdef = false, has_verneed = false;
  std::vector<std::uint64_t> string_refs;  // DT_NEEDED, DT_SONAME, ... offsets
};

bool ReadDynamic(const Image& img, const Elf64_Phdr& dyn, Dynamic& d) {
  if (dyn.p_filesz < sizeof(Elf64_Dyn) || dyn.p_offset > img.size() || dyn.p_filesz > img.size() - dyn.p_offset)
    return false;
  // The checks read by file offset but the loader walks by address, so both must lead to the same
  // bytes.
  const auto off = img.FileOffset(dyn.p_vaddr, dyn.p_filesz);
  if (!off || *off != dyn.p_offset) return false;
  for (std::uint64_t i = 0; i < dyn.p_filesz / sizeof(Elf64_Dyn); ++i) {
    Elf64_Dyn e;
    if (!img.ReadAt(dyn.p_offset + i * sizeof e, e)) return false;
    const std::int64_t tag = e.d_tag;
    const std::uint64_t val = e.d_un.d_val;
    // The terminator is the only way to succeed; entries after it are not looked at.
    if (tag == DT_NULL) return true;
    // These offsets can only be tested after the loop, as DT_STRSZ may come later in the section.
    if (tag == DT_NEEDED || tag == DT_SONAME || tag == DT_RPATH || tag == DT_RUNPATH) d.string_refs.push_back(val);
    if (tag == DT_REL || tag == DT_RELR || tag == DT_TEXTREL) return false;  // never written by our tool chain
    if (tag >= 0 && tag < DT_NUM) {
      d.v[tag] = val;
      d.has[tag] = true;
    } else if (tag == DT_GNU_HASH) { d.gnu_hash = val; d.has_gnu_hash = true; }
    else if (tag == DT_VERSYM) { d.versym = val; d.has_versym = true; }
    else if (tag == DT_VERDEF) { d.verdef = val; d.has_verdef = true; }
    else if (tag == DT_VERDEFNUM) d.verdefnum = val;
    else if (tag == DT_VERNEED) { d.verneed = val; d.has_verneed = true; }
    else if (tag == DT_VERNEEDNUM) d.verneednum = val;
  }
  return false;  // no DT_NULL
}

// The number of symbols the hash tables reach, or nullopt when they are broken.
std::optional<std::uint64_t> SymbolCount(const Image& img, const Dynamic& d) {
  if (d.has[DT_HASH]) {
    std::uint32_t head[2];
    const auto off = img.FileOffset(d.v[DT_HASH], sizeof head);
    if (!off || !img.ReadAt(*off, head)) return std::nullopt;
    // The table is two header words, head[0] buckets and head[1] chain words, one chain word per
    // symbol. With 3 buckets and 10 symbols that makes 15 words or 60 bytes. The 64-bit sum cannot
    // wrap.
    std::uint64_t words = 2ull + head[0] + head[1];
    std::uint64_t bytes;
    if (!Mul(words, 4, bytes) || !img.FileOffset(d.v[DT_HASH], bytes)) return std::nullopt;
    // When both tables exist, this one is only checked for its bounds and the count comes from the
    // GNU table.
    if (!d.has_gnu_hash) return head[1];
  }
  if (!d.has_gnu_hash) return std::nullopt;
  std::uint32_t head[4];  // nbuckets, symoffset, bloom size, bloom shift
  const auto off = img.FileOffset(d.gnu_hash, sizeof head);
  if (!off || !img.ReadAt(*off, head) || head[0] == 0) return std::nullopt;
  std::uint64_t bloom_bytes, bucket_bytes;
  if (!Mul(head[2], 8, bloom_bytes) || !Mul(head[0], 4, bucket_bytes)) return std::nullopt;
  // The header takes 16 bytes, then come 8-byte bloom words, 4-byte buckets and the chains. With 2
  // bloom words and 4 buckets, the buckets start at 32 and the chains at 48 from the start of the
  // table.
  const std::uint64_t buckets = *off + 16 + bloom_bytes;
  if (!img.FileOffset(d.gnu_hash, 16 + bloom_bytes + bucket_bytes)) return std::nullopt;
  std::uint32_t last = 0;
  for (std::uint32_t b = 0; b < head[0]; ++b) {
    std::uint32_t v;
    if (!img.ReadAt(buckets + 4ull * b, v)) return std::nullopt;
    // 0 marks an empty bucket. Symbols below head[1] are not hashed, so a bucket cannot start
    // there; this also keeps i - head[1] below from going negative.
    if (v != 0 && v < head[1]) return std::nullopt;
    if (v > last) last = v;
  }
  // With all buckets empty, only the unhashed symbols exist.
  if (last == 0) return head[1];
  const std::uint64_t chains = buckets + bucket_bytes;
  // The GNU table does not store the symbol count. The chain that starts at the highest bucket
  // value is the last one, and its final word has the low bit set. With head[1] = 5, last = 9 and
  // the bit set in the second word read, i stops at 10 and the count is 11.
  for (std::uint64_t i = last;; ++i) {
    std::uint32_t h;
    // The limit of 2^20 words after the first hashed symbol ends the walk when no end bit turns
    // up.
    if (i - head[1] > (1u << 20) || !img.ReadAt(chains + 4 * (i - head[1]), h)) return std::nullopt;
    // ReadAt only proves that the word is in the file; this proves that it is also in the table's
    // own segment.
    if (!img.FileOffset(d.gnu_hash, chains - *off + 4 * (i - head[1]) + 4)) return std::nullopt;
    if (h & 1) return i + 1;
  }
}

// Walks two linked lists whose links are byte distances from the current record, not addresses.
// Links are unsigned, so a walk only moves forward, and a link of 0 ends it even when the count
// promises more.
bool VersionRecordsSound(const Image& img, const Dynamic& d, std::uint64_t strsz) {
  if (d.has_verneed) {
    std::uint64_t at = d.verneed;
    for (std::uint64_t n = 0; n < d.verneednum; ++n) {
      Elf64_Verneed vn;
      const auto off = img.FileOffset(at, sizeof vn);
      if (!off || !img.ReadAt(*off, vn) || vn.vn_file >= strsz || vn.vn_cnt > 256) return false;
      std::uint64_t aux_at = at + vn.vn_aux;
      for (std::uint32_t k = 0; k < vn.vn_cnt; ++k) {
        Elf64_Vernaux va;
        const auto aoff = img.FileOffset(aux_at, sizeof va);
        if (!aoff || !img.ReadAt(*aoff, va) || va.vna_name >= strsz) return false;
        if (va.vna_next == 0) break;
        aux_at += va.vna_next;
      }
      if (vn.vn_next == 0) break;
      at += vn.vn_next;
    }
  }
  if (d.has_verdef) {
    std::uint64_t at = d.verdef;
    for (std::uint64_t n = 0; n < d.verdefnum; ++n) {
      Elf64_Verdef vd;
      const auto off = img.FileOffset(at, sizeof vd);
      // A definition keeps its names in the auxiliary records, so there is no string offset to
      // test here, unlike vn_file above.
      if (!off || !img.ReadAt(*off, vd) || vd.vd_cnt > 256) return false;
      std::uint64_t aux_at = at + vd.vd_aux;
      for (std::uint32_t k = 0; k < vd.vd_cnt; ++k) {
        Elf64_Verdaux va;
        const auto aoff = img.FileOffset(aux_at, sizeof va);
        if (!aoff || !img.ReadAt(*aoff, va) || va.vda_name >= strsz) return false;
        if (va.vda_next == 0) break;
        aux_at += va.vda_next;
      }
      if (vd.vd_next == 0) break;
      at += vd.vd_next;
    }
  }
  return true;
}

// Every relocation writes eight bytes inside a writable segment and names a
// symbol the tables hold.
bool RelocationsSound(const Image& img, std::uint64_t addr, std::uint64_t size, std::uint64_t nsyms) {
  if (size == 0) return true;
  if (size % sizeof(Elf64_Rela) != 0) return false;
  const auto off = img.FileOffset(addr, size);
  if (!off) return false;
  for (std::uint64_t i = 0; i < size / sizeof(Elf64_Rela); ++i) {
    Elf64_Rela r;
    if (!img.ReadAt(*off + i * sizeof r, r)) return false;
    // Symbol 0 stands for no symbol and passes like the others, as long as the table has at least
    // one entry.
    if (!img.InMemory(r.r_offset, 8, PF_W) || ELF64_R_SYM(r.r_info) >= nsyms) return false;
  }
  return true;
}

}  // namespace

bool ElfModuleLooksSound(std::span<const std::uint8_t> file) {
  Image img(file);
  Elf64_Ehdr eh;
  if (!img.ReadAt(0, eh) || std::memcmp(eh.e_ident, ELFMAG, SELFMAG) != 0 ||
      eh.e_ident[EI_CLASS] != ELFCLASS64 || eh.e_ident[EI_VERSION] != EV_CURRENT || eh.e_type != ET_DYN ||
      (kHostMachine >= 0 && eh.e_machine != kHostMachine) || eh.e_phentsize != sizeof(Elf64_Phdr) ||
      eh.e_phnum == 0 || eh.e_phnum > 64)
    return false;
#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
  // The structures are copied without swapping bytes, so the file must have the byte order of the
  // host.
  if (eh.e_ident[EI_DATA] != ELFDATA2LSB) return false;
#else
  if (eh.e_ident[EI_DATA] != ELFDATA2MSB) return false;
#endif
  // Held back until the loop ends, because ReadDynamic needs the complete list of load segments.
  std::vector<Elf64_Phdr> dynamics;
  for (std::uint32_t i = 0; i < eh.e_phnum; ++i) {
    Elf64_Phdr ph;
    if (!img.ReadAt(eh.e_phoff + std::uint64_t{i} * sizeof ph, ph)) return false;
    if (ph.p_type == PT_LOAD) {
      // These bounds are what the lookups in Image build on: file bytes inside the file, no more
      // of them than memory, and an end address that does not wrap. One segment may take at most 4
      // GiB of memory.
      if (ph.p_offset > img.size() || ph.p_filesz > img.size() - ph.p_offset || ph.p_filesz > ph.p_memsz ||
          ph.p_vaddr > UINT64_MAX - ph.p_memsz || ph.p_memsz > (1ull << 32))
        return false;
      img.loads.push_back(ph);
    } else if (ph.p_type == PT_DYNAMIC) {
      dynamics.push_back(ph);
    }
  }
  if (img.loads.empty() || dynamics.size() != 1) return false;

  Dynamic d;
  if (!ReadDynamic(img, dynamics[0], d)) return false;
  if (!d.has[DT_STRTAB] || !d.has[DT_STRSZ] || !d.has[DT_SYMTAB] || !img.FileOffset(d.v[DT_STRTAB], d.v[DT_STRSZ]))
    return false;
  const std::uint64_t strsz = d.v[DT_STRSZ];
  for (std::uint64_t ref : d.string_refs)
    if (ref >= strsz) return false;
  if (d.has[DT_SYMENT] && d.v[DT_SYMENT] != sizeof(Elf64_Sym)) return false;
  const auto nsyms = SymbolCount(img, d);
  // The dynamic section gives the symbol table's address but not its length, hence the count from
  // the hash tables.
  std::uint64_t sym_bytes;
  if (!nsyms || !Mul(*nsyms, sizeof(Elf64_Sym), sym_bytes)) return false;
  const auto symoff = img.FileOffset(d.v[DT_SYMTAB], sym_bytes);
  if (!symoff) return false;
  for (std::uint64_t i = 0; i < *nsyms; ++i) {
    Elf64_Sym s;
    if (!img.ReadAt(*symoff + i * sizeof s, s) || s.st_name >= strsz) return false;
  }
  if (d.has_versym) {
    std::uint64_t bytes;
    // The version table holds one 16-bit entry per symbol.
    if (!Mul(*nsyms, 2, bytes) || !img.FileOffset(d.versym, bytes)) return false;
  }
  if (!VersionRecordsSound(img, d, strsz)) return false;

  if (d.has[DT_RELAENT] && d.v[DT_RELAENT] != sizeof(Elf64_Rela)) return false;
  if (d.has[DT_RELA] != d.has[DT_RELASZ]) return false;
  if (d.has[DT_RELA] && !RelocationsSound(img, d.v[DT_RELA], d.v[DT_RELASZ], *nsyms)) return false;
  if (d.has[DT_JMPREL]) {
    // DT_PLTREL names the record format of this table, and RelocationsSound can only read
    // Elf64_Rela.
    if (!d.has[DT_PLTRELSZ] || (d.has[DT_PLTREL] && d.v[DT_PLTREL] != DT_RELA)) return false;
    if (!RelocationsSound(img, d.v[DT_JMPREL], d.v[DT_PLTRELSZ], *nsyms)) return false;
  }
  // What runs when the library is mapped.
  if (d.has[DT_INIT] && !img.InMemory(d.v[DT_INIT], 1, PF_X)) return false;
  if (d.has[DT_FINI] && !img.InMemory(d.v[DT_FINI], 1, PF_X)) return false;
  for (auto [arr, sz] : {std::pair{DT_INIT_ARRAY, DT_INIT_ARRAYSZ}, std::pair{DT_FINI_ARRAY, DT_FINI_ARRAYSZ}}) {
    if (!d.has[arr]) continue;
    // The arrays hold 8-byte pointers, so a size such as 12 is refused.
    if (d.v[sz] % 8 != 0 || !img.InMemory(d.v[arr], d.v[sz], PF_W)) return false;
  }
  return true;
}

}  // namespace res
