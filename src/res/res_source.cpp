// Reads resource source files and compares a translation with the program's own.
#include "res/res_source.h"

#include <charconv>
#include <cstring>

#include "res/format_signature.h"
#include "res/res_module.h"

namespace res::ressrc {
namespace {

// Reads resource source text line by line into a Source and compares a translated Source with the
// program's own. ParseSource hands each line to one Parser, whose section and id, set by the last
// header, choose the handler for the lines that follow. The Take helpers cut what they read off
// the front of the line, so a handler can insist that nothing is left over. Errors are collected
// and reading goes on with the next line, so one run can report several. CheckTranslation works on
// two filled Sources and adds to the same kind of error list.
enum class Section { kNone, kStrings, kMenu, kAccels, kDialog, kToolbar };

bool Utf8Ok(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size()) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    std::size_t len;
    char32_t cp;
    if (c < 0x80) { ++i; continue; }
    // The lead byte gives the length and the first bits. C0 and C1 could only begin overlong forms
    // and bytes above F4 only values beyond U+10FFFF, so they fall through to the refusal.
    if (c >= 0xC2 && c <= 0xDF) { len = 2; cp = c & 0x1F; }
    else if (c >= 0xE0 && c <= 0xEF) { len = 3; cp = c & 0x0F; }
    else if (c >= 0xF0 && c <= 0xF4) { len = 4; cp = c & 0x07; }
    else return false;
    if (i + len > s.size()) return false;
    for (std::size_t k = 1; k < len; ++k) {
      const unsigned char t = static_cast<unsigned char>(s[i + k]);
      if ((t & 0xC0) != 0x80) return false;
      // Each following byte adds six bits: E3 81 82 goes from 0x3 to 0xC1 to 0x3042.
      cp = (cp << 6) | (t & 0x3F);
    }
    // Refuses values written longer than needed, such as E0 80 80 for 0, values above U+10FFFF,
    // and the surrogates, such as ED A0 80 for U+D800.
    if ((len == 3 && cp < 0x800) || (len == 4 && (cp < 0x10000 || cp > 0x10FFFF)) ||
        (cp >= 0xD800 && cp <= 0xDFFF))
      return false;
    i += len;
  }
  return true;
}

std::string_view TrimLeft(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  return s;
}

std::string_view TrimRight(std::string_view s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// Reads a positive decimal number at the front of s (up to a blank or the end).
bool TakeNumber(std::string_view& s, int& out, bool allow_zero = false) {
  std::size_t end = 0;
  while (end < s.size() && s[end] != ' ') ++end;
  const std::string_view word = s.substr(0, end);
  if (word.empty()) return false;
  // Testing the digits first keeps out a minus sign, which from_chars would accept.
  for (char c : word)
    if (c < '0' || c > '9') return false;
  int v = 0;
  auto [p, ec] = std::from_chars(word.data(), word.data() + word.size(), v);
  // from_chars reports a number too large for int as an error, so it is refused and not cut short.
  if (ec != std::errc() || p != word.data() + word.size()) return false;
  if (v == 0 && !allow_zero) return false;
  out = v;
  // s and out change only on success. The blanks after the number go too, so for a line of 12 and
  // a quoted text s now starts at the quote.
  s = TrimLeft(s.substr(end));
  return true;
}

// Reads a quoted text with C escapes at the front of s; s keeps what follows.
bool TakeQuoted(std::string_view& s, std::string& out, std::string& why) {
  if (s.empty() || s.front() != '"') {
    why = "expected a quoted text";
    return false;
  }
  // From here on a failure can leave part of the text in out, while s moves only when the whole
  // text was good.
  out.clear();
  std::size_t i = 1;
  for (;;) {
    if (i >= s.size()) {
      why = "unterminated text";
      return false;
    }
    const char c = s[i++];
    // An escaped quote is consumed by the switch below, so a quote seen here ends the text.
    if (c == '"') break;
    if (c != '\\') {
      out += c;
      continue;
    }
    if (i >= s.size()) {
      why = "unterminated escape";
      return false;
    }
    switch (s[i++]) {
      case 'n': out += '\n'; break;
      case 'r': out += '\r'; break;
      case 't': out += '\t'; break;
      case '"': out += '"'; break;
      case '\\': out += '\\'; break;
      default:
        why = std::string("unknown escape \\") + s[i - 1];
        return false;
    }
  }
  if (!Utf8Ok(out)) {
    why = "text is not UTF-8";
    return false;
  }
  s = TrimLeft(s.substr(i));
  return true;
}

// Needs a line that starts with '[' and ends with ']', which Line has checked. "[menu 128]" sets
// the section to kMenu and id to 128. On failure section may already be changed, so the caller
// must reset it.
bool SectionHeader(std::string_view line, Section& section, int& id, std::string& why) {
  line = line.substr(1, line.size() - 2);
  std::size_t sp = line.find(' ');
  // Without a blank sp is npos, and substr then takes the whole inside of the brackets.
  const std::string_view word = line.substr(0, sp);
  std::string_view rest = sp == std::string_view::npos ? std::string_view() : TrimLeft(line.substr(sp));
  if (word == "strings") {
    if (!rest.empty()) { why = "[strings] takes no number"; return false; }
    section = Section::kStrings;
    id = 0;
    return true;
  }
  if (word == "menu") section = Section::kMenu;
  else if (word == "accelerators") section = Section::kAccels;
  else if (word == "dialog") section = Section::kDialog;
  else if (word == "toolbar") section = Section::kToolbar;
  else { why = "unknown section [" + std::string(word) + "]"; return false; }
  if (!TakeNumber(rest, id) || !rest.empty()) {
    why = "section needs one resource number";
    return false;
  }
  return true;
}

bool ParseAccelKey(std::string_view key_text, Accel& a) {
  a.modifiers = 0;
  for (;;) {
    const std::size_t plus = key_text.find('+');
    // A '+' with nothing after it also ends the loop, and the rest, such as "Ctrl+", then fails as
    // an unknown key name.
    if (plus == std::string_view::npos || plus + 1 >= key_text.size()) break;
    const std::string_view mod = key_text.substr(0, plus);
    std::uint32_t bit;
    if (mod == "Ctrl") bit = resmod::kAccelCtrl;
    else if (mod == "Shift") bit = resmod::kAccelShift;
    else if (mod == "Alt") bit = resmod::kAccelAlt;
    else return false;
    // A modifier given twice is refused. As the rest are bits, "Ctrl+Shift+A" and "Shift+Ctrl+A"
    // both give 1 | 2 = 3 and are found to be the same key by Accels.
    if (a.modifiers & bit) return false;
    a.modifiers |= bit;
    key_text.remove_prefix(plus + 1);
  }
  if (!IsKnownKeyName(key_text)) return false;
  a.key.assign(key_text);
  return true;
}

// The state of one ParseSource call. It holds references to the caller's objects and must not
// outlive them. Handlers leave early with "return Error(...)", which records the message and skips
// the rest of the line.
struct Parser {
  Source& src;
  const std::string& name;
  std::vector<std::string>& errors;
  Section section = Section::kNone;
  int id = 0;
  int line_no = 0;

  void Error(const std::string& what) {
    errors.push_back(name + ":" + std::to_string(line_no) + ": " + what);
  }

  void Strings(std::string_view s) {
    int sid;
    std::string text, why;
    if (!TakeNumber(s, sid)) return Error("expected a string id");
    if (!TakeQuoted(s, text, why)) return Error(why);
    if (!s.empty()) return Error("unexpected text after the string");
    // The format rules hold for each text in this section, also one that is never formatted, so a
    // plain percent sign is written "%%": "100%" would be an unfinished conversion.
    const FormatSignature sig = ParseFormatSignature(text);
    if (!sig.valid) return Error("string " + std::to_string(sid) + ": " + sig.error);
    // emplace keeps the first text when the id is already there.
    if (!src.strings.emplace(sid, std::move(text)).second)
      Error("string " + std::to_string(sid) + " given twice");
  }

  void Menu(std::string_view raw) {
    // raw still has its leading blanks, because two of them make one menu level.
    std::size_t indent = 0;
    while (indent < raw.size() && raw[indent] == ' ') ++indent;
    if (indent % 2 != 0) return Error("indent must be two blanks per level");
    std::string_view s = raw.substr(indent);
    if (s.size() < 2 || s[0] != '-' || s[1] != ' ') return Error("menu items start with \"- \"");
    s = TrimLeft(s.substr(2));
    MenuItem item;
    item.depth = static_cast<int>(indent / 2);
    item.line = line_no;
    std::vector<MenuItem>& items = src.menus[id];
    // The -1 makes depth 0 the only one allowed for the first item.
    const int prev_depth = items.empty() ? -1 : items.back().depth;
    const bool prev_popup = !items.empty() && items.back().kind == resmod::kMenuPopup;
    // An item may go one level deeper only right after a pop-up. After a pop-up at depth 1 the
    // next item may have depth 0 to 2, after a command at depth 1 only 0 or 1.
    if (item.depth > prev_depth + 1 || (!items.empty() && item.depth == prev_depth + 1 && !prev_popup))
      return Error("item is indented deeper than a pop-up allows");
    std::string why;
    if (s == "separator") {
      item.kind = resmod::kMenuSeparator;
    } else if (s.starts_with("pop-up ")) {
      item.kind = resmod::kMenuPopup;
      s = TrimLeft(s.substr(7));
      if (!TakeQuoted(s, item.text, why)) return Error(why);
      if (!s.empty()) return Error("unexpected text after the pop-up");
    } else {
      item.kind = resmod::kMenuCommand;
      // Command 0 is refused here, since it is the value that pop-ups and separators carry.
      if (!TakeNumber(s, item.command)) return Error("expected a command id, pop-up or separator");
      if (!TakeQuoted(s, item.text, why)) return Error(why);
      if (s == "check") item.check = true;
      else if (!s.empty()) return Error("unexpected text after the item");
    }
    // Only a complete line adds its item. A pop-up line with an error is therefore missing, and
    // the deeper lines after it can fail as well.
    items.push_back(std::move(item));
  }

  void Accels(std::string_view s) {
    const std::size_t sp = s.find(' ');
    if (sp == std::string_view::npos) return Error("expected a key and a command id");
    Accel a;
    if (!ParseAccelKey(s.substr(0, sp), a)) return Error("unknown key " + std::string(s.substr(0, sp)));
    s = TrimLeft(s.substr(sp));
    if (!TakeNumber(s, a.command) || !s.empty()) return Error("expected one command id after the key");
    std::vector<Accel>& table = src.accels[id];
    // Only the key must be unique in its table; one command may have several keys.
    for (const Accel& other : table)
      if (other.modifiers == a.modifiers && other.key == a.key) return Error("key given twice");
    table.push_back(std::move(a));
  }

  void Dialog(std::string_view s) {
    // Control 0 with item -1 is the key of the caption. TakeNumber refuses 0, so a control line
    // cannot take that place.
    int control = 0;
    int item = -1;
    if (s.starts_with("caption ")) {
      s = TrimLeft(s.substr(8));
    } else {
      if (!TakeNumber(s, control)) return Error("expected caption or a control id");
      if (s.starts_with("item ")) {
        s = TrimLeft(s.substr(5));
        // The file does not write item numbers; each line gets the next free one. Two "item" lines
        // for control 12 become items 0 and 1, so their order in the file is the order in the
        // list.
        item = 0;
        while (src.dialog_texts.count({id, control, item}) != 0) ++item;
      }
    }
    std::string text, why;
    if (!TakeQuoted(s, text, why)) return Error(why);
    if (!s.empty()) return Error("unexpected text after the dialog text");
    // An item line has just found a free key, so this error can only come from a caption or a
    // control's own text.
    if (!src.dialog_texts.emplace(DialogKey{id, control, item}, std::move(text)).second)
      Error("dialog text given twice");
  }

  void Toolbar(std::string_view s) {
    std::vector<int>& buttons = src.toolbars[id];
    while (!s.empty()) {
      int command;
      // 0 is allowed here as the separator: "101 0 102" is two buttons with a gap. Further lines
      // of the section add to the same bar.
      if (!TakeNumber(s, command, true)) return Error("expected command ids");
      buttons.push_back(command);
    }
  }

  void Line(std::string_view raw) {
    // The carriage return goes first, because TrimRight removes only blanks and tabs and would
    // stop at it.
    if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
    raw = TrimRight(raw);
    const std::string_view s = TrimLeft(raw);
    if (s.empty() || s.front() == '#') return;
    // Without a quote the second find gives npos, the largest value, so a tab anywhere in the line
    // is an error. A '#' line has already been left above and may contain tabs.
    if (raw.find('\t') != std::string_view::npos && raw.find('\t') < raw.find('"'))
      return Error("tabs are not allowed outside texts");
    if (s.front() == '[') {
      if (s.back() != ']') return Error("unfinished section header");
      std::string why;
      if (!SectionHeader(s, section, id, why)) {
        // After a bad header the following lines must not land in the previous section.
        section = Section::kNone;
        return Error(why);
      }
      // Menus, accelerator tables and tool bars are ordered lists and must stand in one piece.
      // [strings] and [dialog] may be opened again, since their entries are checked for duplicates
      // one by one.
      if (section == Section::kMenu && src.menus.count(id)) return Error("menu given twice");
      if (section == Section::kAccels && src.accels.count(id)) return Error("accelerator table given twice");
      if (section == Section::kToolbar && src.toolbars.count(id)) return Error("tool bar given twice");
      // Indexing creates the empty entry, so a header without lines still counts: a second header
      // is noticed, and ParseSource can report an empty menu.
      if (section == Section::kMenu) src.menus[id];
      if (section == Section::kAccels) src.accels[id];
      if (section == Section::kToolbar) src.toolbars[id];
      return;
    }
    switch (section) {
      case Section::kNone: return Error("text before the first section");
      case Section::kStrings: return Strings(s);
      // Menu needs the untrimmed line for its indent; the other handlers get the line without
      // leading blanks.
      case Section::kMenu: return Menu(raw);
      case Section::kAccels: return Accels(s);
      case Section::kDialog: return Dialog(s);
      case Section::kToolbar: return Toolbar(s);
    }
  }
};

std::string Where(const char* what, int id) { return std::string(what) + " " + std::to_string(id); }

}  // namespace

// Names are matched exactly and with their case: "A" and "PageUp" are known, "a" and "pageup" are
// not.
bool IsKnownKeyName(std::string_view key) {
  if (key.size() == 1) return (key[0] >= 'A' && key[0] <= 'Z') || (key[0] >= '0' && key[0] <= '9');
  if (key.size() >= 2 && key.size() <= 3 && key[0] == 'F') {
    int n = 0;
    auto [p, ec] = std::from_chars(key.data() + 1, key.data() + key.size(), n);
    // Accepts F1 to F24. The test of key[1] refuses a leading zero, so that "F05" does not become
    // a second spelling of "F5".
    return ec == std::errc() && p == key.data() + key.size() && n >= 1 && n <= 24 && key[1] != '0';
  }
  static const char* const kNamed[] = {"Left",   "Right",    "Up",     "Down",  "Home",
                                       "End",    "PageUp",   "PageDown", "Enter", "Esc",
                                       "Space",  "Backspace", "Delete", "Insert", "Tab"};
  for (const char* n : kNamed)
    if (key == n) return true;
  return false;
}

bool ParseSource(std::string_view text, const std::string& name, Source& src,
                 std::vector<std::string>& errors) {
  // The list may already hold errors of earlier calls, so the result compares the count and not
  // whether the list is empty.
  const std::size_t before = errors.size();
  Parser p{src, name, errors};
  // A byte order mark would otherwise stick to the first line and hide its '[' or '#'.
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  while (!text.empty()) {
    ++p.line_no;
    const std::size_t nl = text.find('\n');
    // For a last line without "\n" nl is npos, and substr takes all that is left.
    p.Line(text.substr(0, nl));
    if (nl == std::string_view::npos) break;
    text.remove_prefix(nl + 1);
  }
  // A menu's items follow its header, so this can only be judged after the last line.
  for (const auto& [menu, items] : src.menus)
    if (items.empty()) errors.push_back(name + ": menu " + std::to_string(menu) + " is empty");
  return errors.size() == before;
}

// Entries the program does not have are reported in either mode; entries the translation lacks
// only when complete is true. Neither Source is changed.
bool CheckTranslation(const Source& own, const Source& tr, bool complete,
                      std::vector<std::string>& errors) {
  const std::size_t before = errors.size();
  auto err = [&](const std::string& s) { errors.push_back(s); };

  for (const auto& [id, text] : tr.strings) {
    auto it = own.strings.find(id);
    if (it == own.strings.end()) {
      err(Where("string", id) + " is not in the program's own table");
      continue;
    }
    const FormatSignature a = ParseFormatSignature(it->second);
    const FormatSignature b = ParseFormatSignature(text);
    if (!b.valid) err(Where("string", id) + ": " + b.error);
    else if (a.args != b.args)
      err(Where("string", id) + ": conversions " + SignatureText(b) + " differ from " + SignatureText(a));
  }
  if (complete)
    for (const auto& [id, text] : own.strings)
      if (!tr.strings.count(id)) err(Where("string", id) + " is not translated");

  for (const auto& [id, items] : tr.menus) {
    auto it = own.menus.find(id);
    if (it == own.menus.end()) {
      err(Where("menu", id) + " is not in the program's own resources");
      continue;
    }
    const std::vector<MenuItem>& mine = it->second;
    // Comparing the sizes first keeps mine[i] in range, and the loop stops at the first
    // difference. The item texts are left out, as they are what a translation changes.
    bool same = mine.size() == items.size();
    for (std::size_t i = 0; same && i < items.size(); ++i)
      same = mine[i].depth == items[i].depth && mine[i].kind == items[i].kind &&
             mine[i].command == items[i].command && mine[i].check == items[i].check;
    if (!same) err(Where("menu", id) + " differs in structure from the program's own");
  }
  for (const auto& [id, table] : tr.accels) {
    auto it = own.accels.find(id);
    // A table unknown to the program gives false before it is dereferenced, and the loop is then
    // skipped. Keys must match in order as well, not just as a set.
    bool same = it != own.accels.end() && it->second.size() == table.size();
    for (std::size_t i = 0; same && i < table.size(); ++i)
      same = it->second[i].modifiers == table[i].modifiers && it->second[i].key == table[i].key &&
             it->second[i].command == table[i].command;
    if (!same) err(Where("accelerator table", id) + " differs from the program's own");
  }
  for (const auto& [id, buttons] : tr.toolbars) {
    auto it = own.toolbars.find(id);
    if (it == own.toolbars.end() || it->second != buttons)
      err(Where("tool bar", id) + " differs from the program's own");
  }
  // Only the keys are compared, since the texts are meant to differ. The message names an item
  // only from 0 up, because -1 means the control's own text.
  for (const auto& [key, text] : tr.dialog_texts)
    if (!own.dialog_texts.count(key))
      err("dialog " + std::to_string(std::get<0>(key)) + " control " + std::to_string(std::get<1>(key)) +
          (std::get<2>(key) >= 0 ? " item " + std::to_string(std::get<2>(key)) : std::string()) +
          " is not in the program's own resources");
  if (complete) {
    for (const auto& [id, items] : own.menus)
      if (!tr.menus.count(id)) err(Where("menu", id) + " is not translated");
    for (const auto& [id, table] : own.accels)
      if (!tr.accels.count(id)) err(Where("accelerator table", id) + " is missing");
    for (const auto& [id, buttons] : own.toolbars)
      if (!tr.toolbars.count(id)) err(Where("tool bar", id) + " is missing");
    for (const auto& [key, text] : own.dialog_texts)
      if (!tr.dialog_texts.count(key))
        err("dialog " + std::to_string(std::get<0>(key)) + " control " +
            std::to_string(std::get<1>(key)) + " is not translated");
  }
  return errors.size() == before;
}

}  // namespace res::ressrc
