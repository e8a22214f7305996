// Hand-made resource modules for the loader tests, one fault each, chosen by a
// CRAFT_* definition. CRAFT_UNSAFE_FORMATS is sound in structure and carries
// one table of every kind plus texts that printf must never see.
#include <cstring>

#include "res/res_module.h"

namespace {

#if defined(CRAFT_UNSORTED)
constexpr resmod::String kStrings[] = {{62011, 6, "Single"}, {62010, 4, "Free"}};
#elif defined(CRAFT_DUPLICATE_ID)
constexpr resmod::String kStrings[] = {{62010, 4, "Free"}, {62010, 4, "Free"}};
#elif defined(CRAFT_FOREIGN_POINTER)
// A text that points into another library.
const resmod::String kStrings[] = {{62010, 4, reinterpret_cast<const char*>(&std::strlen)}};
#elif defined(CRAFT_BAD_LENGTH)
// Index 2 of the text is the letter e; the terminating 0 is at index 4.
constexpr resmod::String kStrings[] = {{62010, 2, "Free"}};
#elif defined(CRAFT_NULL_TEXT)
constexpr resmod::String kStrings[] = {{62010, 0, nullptr}};
#else
// sizeof a literal counts its terminating 0, so "Morvu" is 6 bytes and gets length 5. Pass
// literals only: a pointer would give the size of the pointer.
#define TEXT(id, text) {id, sizeof(text) - 1, text}
// Keep the rows in ascending id order, or the module is refused for its structure before a format
// is looked at.
constexpr resmod::String kStrings[] = {
    TEXT(57344, "Morvu"),
    TEXT(62010, "Free placement view"),
    TEXT(62021, "%s%s%n %s "),     // writes through an argument
    TEXT(62056, "Removing %1$d"),  // positional arguments
    TEXT(62063, "Removing %"),     // unfinished conversion
    TEXT(62092, "New:%d %d %d end"),
};
#endif

#if defined(CRAFT_BAD_MENU_DEPTH)
// The first row is already at depth 1, with no pop-up above it to belong to.
constexpr resmod::MenuItem kMenu[] = {{128, 1, resmod::kMenuCommand, 0, 32772, "Import"}};
#elif defined(CRAFT_BAD_MENU_KIND)
constexpr resmod::MenuItem kMenu[] = {{128, 0, 7, 0, 32772, "Import"}};
#else
// Rows are grouped by menu id, and children follow their pop-up one level deeper: CSV at depth 2
// belongs to Other, and E&xit at depth 1 is back under &File.
constexpr resmod::MenuItem kMenu[] = {
    {128, 0, resmod::kMenuPopup, 0, 0, "&File"},
    {128, 1, resmod::kMenuCommand, 0, 32772, "&Import...\tCtrl+O"},
    {128, 1, resmod::kMenuSeparator, 0, 0, ""},
    {128, 1, resmod::kMenuPopup, 0, 0, "Other"},
    {128, 2, resmod::kMenuCommand, resmod::kMenuCheck, 33016, "CSV"},
    {128, 1, resmod::kMenuCommand, 0, 57665, "E&xit"},
    {128, 0, resmod::kMenuPopup, 0, 0, "&Edit"},
    {128, 1, resmod::kMenuCommand, 0, 32808, "&Undo"},
    {158, 0, resmod::kMenuPopup, 0, 0, "folder"},
    {158, 1, resmod::kMenuCommand, 0, 32900, "Open"},
};
#endif

constexpr resmod::Accel kAccels[] = {
    {128, resmod::kAccelCtrl, 32772, "O"},
    {128, resmod::kAccelCtrl | resmod::kAccelShift, 32980, "C"},
    {128, 0, 32983, "F10"},
};

// Control 0 holds the caption and item -1 a control's own text; items 0 to 2 are the list of
// control 1116.
constexpr resmod::DialogText kDialog[] = {
    {137, 0, -1, "Options"},
    {137, 1036, -1, "Wheel moves to the next picture"},
    {137, 1116, 0, "None"},
    {137, 1116, 1, "Random"},
    {137, 1116, 2, "Dissolve"},
};

constexpr resmod::ToolbarButton kToolbar[] = {{128, 32814}, {128, 0}, {128, 32902}};

constexpr std::uint32_t Count(std::size_t n) { return static_cast<std::uint32_t>(n); }

// Filled by position: each count must stand directly before its table, and each #if branch must
// supply the same fields as its #else.
const resmod::Module kModule = {
#if defined(CRAFT_BAD_MAGIC)
    {'M', 'O', 'R', 'V', 'U', 'R', 'E', 'Z'},
#else
    {'M', 'O', 'R', 'V', 'U', 'R', 'E', 'S'},
#endif
#if defined(CRAFT_BAD_VERSION)
    resmod::kVersion + 1,
#else
    resmod::kVersion,
#endif
#if defined(CRAFT_BAD_SIZE)
    sizeof(resmod::Module) - 8,
#else
    sizeof(resmod::Module),
#endif
    "en",
#if defined(CRAFT_NULL_TABLE)
    3, nullptr,
#elif defined(CRAFT_HUGE_COUNT)
    0x7FFFFFFF, kStrings,
#else
    Count(sizeof kStrings / sizeof kStrings[0]), kStrings,
#endif
    Count(sizeof kMenu / sizeof kMenu[0]), kMenu,
    Count(sizeof kAccels / sizeof kAccels[0]), kAccels,
    Count(sizeof kDialog / sizeof kDialog[0]), kDialog,
    Count(sizeof kToolbar / sizeof kToolbar[0]), kToolbar,
};

}  // namespace

#if defined(CRAFT_NO_ENTRY)
// The data behind it is sound, so the absent entry name is the one fault.
extern "C" __attribute__((visibility("default"))) const void* some_other_library_function(void) {
  return &kModule;
}
#else
// C linkage keeps the symbol name unmangled and default visibility keeps it exported when a build
// hides symbols. The pointer refers to static data of the library and is valid only while that
// stays loaded.
extern "C" __attribute__((visibility("default"))) const resmod::Module* morvu_resource_module(void) {
  return &kModule;
}
#endif
