// Loading and checking resource modules. An external module is an ELF shared
// library; before dlopen its headers and loader tables are checked against the
// file (a truncated or damaged library would otherwise fault while it is
// mapped), and after it every count and pointer of its descriptor must lie
// inside the module's own readable segments before anything is read through it.
#include "res/resources.h"

#include <dlfcn.h>
#include <elf.h>
#include <fcntl.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <tuple>
#include <utility>

#include "platform/file_io.h"
#include "platform/text.h"
#include "res/elf_check.h"
#include "res/format_signature.h"
#include "res/res_module.h"
#include "res/res_source.h"

namespace res {

class ResourceTables {
 public:
  std::string language;
  std::map<int, std::string> strings;
  std::map<int, std::vector<MenuNode>> menus;
  std::map<int, std::vector<Accelerator>> accels;
  std::map<std::pair<int, int>, std::string> dialog_texts;
  std::map<std::pair<int, int>, std::vector<std::string>> dialog_items;
  std::map<int, std::vector<int>> toolbars;
};

namespace {

constexpr std::uint32_t kMaxEntries = 1u << 16;
constexpr std::size_t kMaxText = 1u << 16;
const std::string kEmpty;
const std::vector<MenuNode> kNoMenu;
const std::vector<Accelerator> kNoAccels;
const std::vector<std::string> kNoItems;
const std::vector<int> kNoButtons;

// The memory a module's descriptor may point into: its readable load segments.
// The program's own tables are trusted and skip the range checks.
class ModuleMemory {
 public:
  static ModuleMemory Trusted() {
    ModuleMemory m;
    m.trusted_ = true;
    return m;
  }
  void Add(std::uintptr_t begin, std::uintptr_t end) { ranges_.emplace_back(begin, end); }

  bool Contains(const void* p, std::size_t n) const {
    if (trusted_) return p != nullptr;
    const auto a = reinterpret_cast<std::uintptr_t>(p);
    for (const auto& [b, e] : ranges_)
      if (a >= b && a < e && n <= e - a) return true;
    return false;
  }
  // The length of a 0-terminated text inside the module, at most kMaxText.
  std::optional<std::size_t> TextLength(const char* p) const {
    if (p == nullptr) return std::nullopt;
    if (trusted_) return std::strlen(p);
    const auto a = reinterpret_cast<std::uintptr_t>(p);
    for (const auto& [b, e] : ranges_) {
      if (a < b || a >= e) continue;
      const std::size_t room = std::min<std::size_t>(e - a, kMaxText + 1);
      const void* nul = std::memchr(p, 0, room);
      if (nul == nullptr) return std::nullopt;
      return static_cast<const char*>(nul) - p;
    }
    return std::nullopt;
  }

 private:
  bool trusted_ = false;
  std::vector<std::pair<std::uintptr_t, std::uintptr_t>> ranges_;
};

template <typename T>
bool ArrayInside(const ModuleMemory& mem, const T* p, std::uint32_t count) {
  if (count == 0) return true;
  if (count > kMaxEntries || p == nullptr) return false;
  if (reinterpret_cast<std::uintptr_t>(p) % alignof(T) != 0) return false;
  return mem.Contains(p, sizeof(T) * count);
}

std::optional<std::string> CopyText(const ModuleMemory& mem, const char* p) {
  const auto len = mem.TextLength(p);
  if (!len) return std::nullopt;
  return std::string(p, *len);
}

// Fills one menu's tree from its contiguous entries [begin, end).
bool BuildMenu(const ModuleMemory& mem, const resmod::MenuItem* items, std::uint32_t begin,
               std::uint32_t end, std::vector<MenuNode>& top) {
  std::vector<std::vector<MenuNode>*> stack{&top};
  for (std::uint32_t i = begin; i < end; ++i) {
    const resmod::MenuItem& it = items[i];
    if (it.kind > resmod::kMenuSeparator || (it.flags & ~resmod::kMenuCheck) != 0) return false;
    const std::size_t depth = it.depth;
    if (depth + 1 > stack.size()) return false;  // deeper than the last pop-up
    stack.resize(depth + 1);
    auto text = CopyText(mem, it.text);
    if (!text) return false;
    MenuNode node;
    node.kind = static_cast<MenuNode::Kind>(it.kind);
    node.command = it.command;
    node.check = (it.flags & resmod::kMenuCheck) != 0;
    node.text = std::move(*text);
    stack.back()->push_back(std::move(node));
    if (it.kind == resmod::kMenuPopup) stack.push_back(&stack.back()->back().children);
  }
  return true;
}

// Every message must ask for the same arguments as the program's own text of
// its id (none when the program has no text) and be well-formed UTF-8; one that
// does not is dropped, so it reads as missing.
bool MessageUsable(const ResourceTables* own, int id, const std::string& text) {
  if (!platform::IsValidUtf8(text)) return false;
  const FormatSignature sig = ParseFormatSignature(text);
  if (!sig.valid) return false;
  if (own == nullptr) return true;
  auto it = own->strings.find(id);
  const FormatSignature ref = ParseFormatSignature(it == own->strings.end() ? kEmpty : it->second);
  return ref.valid && ref.args == sig.args;
}

// Reads a descriptor into tables; nullopt when its structure is not sound.
// own is null for the program's own module, else the tables to compare with.
std::optional<ResourceTables> ReadTables(const resmod::Module* m, const ModuleMemory& mem,
                                         const ResourceTables* own) {
  constexpr std::size_t kHead = offsetof(resmod::Module, struct_size) + sizeof(std::uint32_t);
  if (!mem.Contains(m, kHead)) return std::nullopt;
  if (std::memcmp(m->magic, resmod::kMagic, sizeof m->magic) != 0 || m->version != resmod::kVersion ||
      m->struct_size != sizeof(resmod::Module) || !mem.Contains(m, sizeof(resmod::Module)))
    return std::nullopt;
  if (!ArrayInside(mem, m->strings, m->string_count) ||
      !ArrayInside(mem, m->menu_items, m->menu_item_count) ||
      !ArrayInside(mem, m->accels, m->accel_count) ||
      !ArrayInside(mem, m->dialog_texts, m->dialog_text_count) ||
      !ArrayInside(mem, m->toolbar_buttons, m->toolbar_button_count))
    return std::nullopt;

  ResourceTables t;
  auto language = CopyText(mem, m->language);
  if (!language) return std::nullopt;
  t.language = std::move(*language);

  for (std::uint32_t i = 0; i < m->string_count; ++i) {
    const resmod::String& s = m->strings[i];
    if (i > 0 && s.id <= m->strings[i - 1].id) return std::nullopt;
    if (s.length > kMaxText || !mem.Contains(s.text, std::size_t{s.length} + 1) || s.text[s.length] != 0 ||
        std::memchr(s.text, 0, s.length) != nullptr)
      return std::nullopt;
    std::string text(s.text, s.length);
    if (MessageUsable(own, s.id, text)) t.strings.emplace(s.id, std::move(text));
  }

  for (std::uint32_t i = 0; i < m->menu_item_count;) {
    const int id = m->menu_items[i].menu;
    std::uint32_t end = i;
    while (end < m->menu_item_count && m->menu_items[end].menu == id) ++end;
    if (t.menus.count(id) != 0) return std::nullopt;  // one menu's entries split apart
    if (!BuildMenu(mem, m->menu_items, i, end, t.menus[id])) return std::nullopt;
    i = end;
  }

  for (std::uint32_t i = 0; i < m->accel_count; ++i) {
    const resmod::Accel& a = m->accels[i];
    auto key = CopyText(mem, a.key);
    if (!key || !ressrc::IsKnownKeyName(*key) || (a.modifiers & ~7u) != 0) return std::nullopt;
    t.accels[a.table].push_back(Accelerator{a.modifiers, std::move(*key), a.command});
  }

  for (std::uint32_t i = 0; i < m->dialog_text_count; ++i) {
    const resmod::DialogText& d = m->dialog_texts[i];
    if (i > 0) {
      const resmod::DialogText& p = m->dialog_texts[i - 1];
      if (std::tie(p.dialog, p.control, p.item) >= std::tie(d.dialog, d.control, d.item)) return std::nullopt;
    }
    auto text = CopyText(mem, d.text);
    if (!text || d.item < -1) return std::nullopt;
    if (d.item == -1) t.dialog_texts[{d.dialog, d.control}] = std::move(*text);
    else t.dialog_items[{d.dialog, d.control}].push_back(std::move(*text));
  }

  for (std::uint32_t i = 0; i < m->toolbar_button_count; ++i)
    t.toolbars[m->toolbar_buttons[i].toolbar].push_back(m->toolbar_buttons[i].command);
  return t;
}

// Reads the file behind fd whole, when it is a regular file of a sane size.
std::optional<std::vector<std::uint8_t>> ReadModuleFile(int fd) {
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size <= 0 || st.st_size > (64 << 20))
    return std::nullopt;
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(st.st_size));
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::pread(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
    if (n <= 0) return std::nullopt;
    done += static_cast<std::size_t>(n);
  }
  return bytes;
}

// Opens the library when its bytes pass ElfModuleLooksSound. (Mapping it through
// /proc/self/fd would pin the checked file, but the system loader reuses a
// loaded library by that name, and descriptor numbers repeat.)
void* OpenCheckedLibrary(const std::string& path) {
  const int fd = platform::OpenRegularFile(path, O_RDONLY);
  if (fd < 0) return nullptr;
  const auto bytes = ReadModuleFile(fd);
  ::close(fd);
  if (!bytes || !ElfModuleLooksSound(*bytes)) return nullptr;
  return ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
}

struct FindSegments {
  ElfW(Addr) bias;
  ModuleMemory* mem;
  bool found;
};

int CollectSegments(struct dl_phdr_info* info, std::size_t, void* data) {
  auto* f = static_cast<FindSegments*>(data);
  if (info->dlpi_addr != f->bias) return 0;
  for (int i = 0; i < info->dlpi_phnum; ++i) {
    const ElfW(Phdr)& ph = info->dlpi_phdr[i];
    if (ph.p_type == PT_LOAD && (ph.p_flags & PF_R) != 0 && ph.p_memsz > 0)
      f->mem->Add(info->dlpi_addr + ph.p_vaddr, info->dlpi_addr + ph.p_vaddr + ph.p_memsz);
  }
  f->found = true;
  return 1;
}

struct LoadedModule {
  void* handle = nullptr;
  std::unique_ptr<ResourceTables> tables;
};

// Opens and checks one module file; an empty result when it is not usable.
LoadedModule OpenModule(const std::string& path, const ResourceTables& own) {
  LoadedModule out;
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return out;
  void* handle = OpenCheckedLibrary(path);
  if (handle == nullptr) return out;
  auto refuse = [&] {
    ::dlclose(handle);
    return LoadedModule{};
  };
  link_map* lm = nullptr;
  if (::dlinfo(handle, RTLD_DI_LINKMAP, &lm) != 0 || lm == nullptr) return refuse();
  ModuleMemory mem;
  FindSegments find{lm->l_addr, &mem, false};
  ::dl_iterate_phdr(CollectSegments, &find);
  void* sym = ::dlsym(handle, resmod::kEntryName);
  // dlsym also searches the module's dependencies: the entry must be its own.
  if (!find.found || sym == nullptr || !mem.Contains(sym, 1)) return refuse();
  const auto entry = reinterpret_cast<MorvuResourceEntry>(sym);
  auto tables = ReadTables(entry(), mem, &own);
  if (!tables) return refuse();
  out.handle = handle;
  out.tables = std::make_unique<ResourceTables>(std::move(*tables));
  return out;
}

struct State {
  ResourceTables own;
  LoadedModule module;
  Resources active{&own, nullptr};

  State() {
    auto t = ReadTables(resmod::ProgramModule(), ModuleMemory::Trusted(), nullptr);
    if (t) own = std::move(*t);
    own.language = "ja";
  }
};

State& St() {
  static State state;
  return state;
}

template <typename Map, typename Key, typename Value>
const Value& Lookup(const ResourceTables* t, const ResourceTables* fallback, Map ResourceTables::*field,
                    const Key& key, const Value& none) {
  auto it = (t->*field).find(key);
  if (it != (t->*field).end()) return it->second;
  if (fallback != nullptr) {
    it = (fallback->*field).find(key);
    if (it != (fallback->*field).end()) return it->second;
  }
  return none;
}

}  // namespace

bool Resources::IsEnglish() const { return fallback_ != nullptr; }

const std::string& Resources::String(int id) const {
  auto it = tables_->strings.find(id);
  return it == tables_->strings.end() ? kEmpty : it->second;
}

bool Resources::HasString(int id) const { return tables_->strings.count(id) != 0; }

const std::vector<MenuNode>& Resources::Menu(int id) const {
  return Lookup(tables_, fallback_, &ResourceTables::menus, id, kNoMenu);
}

const std::vector<Accelerator>& Resources::Accelerators(int table) const {
  return Lookup(tables_, fallback_, &ResourceTables::accels, table, kNoAccels);
}

const std::string& Resources::DialogText(int dialog, int control) const {
  return Lookup(tables_, fallback_, &ResourceTables::dialog_texts, std::pair{dialog, control}, kEmpty);
}

const std::vector<std::string>& Resources::DialogListItems(int dialog, int control) const {
  return Lookup(tables_, fallback_, &ResourceTables::dialog_items, std::pair{dialog, control}, kNoItems);
}

const std::vector<int>& Resources::Toolbar(int id) const {
  return Lookup(tables_, fallback_, &ResourceTables::toolbars, id, kNoButtons);
}

const Resources& Res() { return St().active; }

bool LoadResourceModule(const std::string& program_folder) {
  State& s = St();
  std::string path = program_folder;
  if (!path.empty() && path.back() != '/') path += '/';
  path += "morvu_en.dll";
  LoadedModule m = OpenModule(path, s.own);
  if (m.handle == nullptr) return s.active.IsEnglish();
  LoadedModule old = std::move(s.module);
  s.module = std::move(m);
  s.active = Resources(s.module.tables.get(), &s.own);
  if (old.handle != nullptr) ::dlclose(old.handle);
  return true;
}

void ResetResourcesForTest() {
  State& s = St();
  s.active = Resources(&s.own, nullptr);
  if (s.module.handle != nullptr) ::dlclose(s.module.handle);
  s.module = LoadedModule{};
}

}  // namespace res
