// The keyword palette: the user's chips of the keyword pane (a keyword name, a
// free place in the pane and a colour), kept in "morvu_key.dat" in the program
// folder. It is independent of the catalogue: deleting a chip leaves the
// keyword on the pictures, and the scene adds a chip for every keyword in view
// that has none (MapNames). Checks and marks are not stored.
// A file that is there but cannot be read, or whose count line is no count, is
// left alone: the palette starts empty and Save writes nothing until the user
// changes the chips, so a damaged file is never replaced by an empty one.
#pragma once

#include <string>
#include <vector>

namespace catalog {

inline constexpr char kKeywordPaletteFileName[] = "morvu_key.dat";

struct KeywordPaletteItem {
  double m_X = 0.0;  // left edge in keyword-pane pixels
  double m_Y = 0.0;  // top edge in pane pixels, y downwards
  double m_R = 1.0;  // colour, 0.0 to 1.0
  double m_G = 1.0;
  double m_B = 1.0;
  std::string m_Name;     // the keyword; holds no blank
  unsigned char m_Selected = 0;  // the chip is checked
  unsigned char m_Marked = 0;    // a picture in view carries the keyword
};

class CKeywordPalette {
 public:
  // Rows are this far apart, the first one this far below the top.
  static constexpr double kRowStep = 16.0;
  static constexpr double kFirstRowY = 4.0;

  // Reads `folder` + "morvu_key.dat" at once; `folder` ends with '/'.
  explicit CKeywordPalette(std::string folder);
  // Saves (see the header comment for a file that was left alone).
  ~CKeywordPalette();
  CKeywordPalette(const CKeywordPalette&) = delete;
  CKeywordPalette& operator=(const CKeywordPalette&) = delete;

  // Replaces the chips by the file's, sorted by name without duplicates.
  // False when the file cannot be opened or its count line is no count.
  bool Load();
  // Writes every chip; false when the file cannot be written. True without
  // writing while a file that did not read is left alone.
  bool Save();

  const std::vector<KeywordPaletteItem>& Items() const { return m_Items; }
  int Count() const { return static_cast<int>(m_Items.size()); }
  const std::string& Path() const { return m_Path; }

  bool GetItem(int index, KeywordPaletteItem& out) const;
  bool SetItem(int index, const KeywordPaletteItem& item);
  unsigned char IsSelected(int index) const;
  bool SetSelected(int index, unsigned char value);
  void SetAllSelected(unsigned char value);
  // Exact byte comparison; -1 when absent.
  int FindByName(const std::string& name) const;
  bool SetSelectedByName(const std::string& name, unsigned char value);
  void ClearMarks();
  // Appends a white chip of that name at (x, y); -1 when the name has a chip.
  int AddNameAt(const std::string& name, double x, double y);
  // For each name: its chip (a new white one below the lowest when it has
  // none) is marked, and the vertical centre of its row goes to `out`.
  bool MapNames(const std::vector<std::string>& names, std::vector<int>& out);
  // Removes every checked chip; the others keep their order. True when any went.
  bool DeleteSelected();
  // Chip i at x 0, y 4 + 16 i, unchecked.
  void Arrange();
  // By name with the byte comparison; of equal names the first is kept.
  void SortUnique();
  void SortAndArrange();

 private:
  // The user changed the chips: a file left alone may now be replaced.
  void Touch() { m_KeepFile = false; }

  std::string m_Path;
  std::vector<KeywordPaletteItem> m_Items;
  bool m_KeepFile = false;
};

}  // namespace catalog
