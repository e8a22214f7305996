// Fakes for the mouse machine: a picker whose items are client rectangles, a
// scene over a small record vector and an effects sink, both writing one log
// of what happened, in order, as short texts.
#pragma once

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "camera_fixture.h"
#include "view/mouse_machine.h"

namespace view {

using Log = std::vector<std::string>;

// Matches a whole entry, not a part: "band" does not find "band 90x110". A check that something is
// absent therefore needs the exact text, or it passes for the wrong reason.
inline bool Has(const Log& log, const std::string& entry) {
  return std::find(log.begin(), log.end(), entry) != log.end();
}
inline int Count(const Log& log, const std::string& entry) {
  return static_cast<int>(std::count(log.begin(), log.end(), entry));
}

// y is half-open in the same way, so squares that share an edge never both hold a point. PickItem
// reports name, which need not be the index in items.
struct PickRect {
  int x0, y0, x1, y1;  // client pixels, x0 <= x < x1
  int name;
};

// PickTree, PickKeywordPane, PickCalendar and HitTestScrollBars ignore the point and return
// whatever the test has set, so the answer must be set before the press that should find it.
class FakePicker : public IPicker {
 public:
  explicit FakePicker(Log& log) : m_Log(log) {}
  std::vector<PickRect> items;  // drawn in order; the last under a point wins
  int tree = -1;                // what the tree pick answers
  std::vector<int> playlists;   // tree nodes that are playlists
  int keyword = -1;
  bool calendar = false;
  int bar_part = 0;

  int PickItem(ClientPoint p, int, int) override {
    int found = -1;
    for (const PickRect& r : items) {
      if (p.x >= r.x0 && p.x < r.x1 && p.y >= r.y0 && p.y < r.y1) found = r.name;
    }
    return found;
  }
  // c is the middle of the band, w and h its full size. The halves are integer divisions, so a
  // width of 125 reaches 62 pixels to either side. Rectangles that merely touch the band's edge
  // are not hits.
  std::vector<int> PickItemsInRect(ClientPoint c, int w, int h) override {
    m_Log.push_back("band " + std::to_string(w) + "x" + std::to_string(h));
    const int x0 = c.x - w / 2, x1 = c.x + w / 2, y0 = c.y - h / 2, y1 = c.y + h / 2;
    std::vector<int> out;
    for (const PickRect& r : items) {
      if (r.x0 < x1 && r.x1 > x0 && r.y0 < y1 && r.y1 > y0) out.push_back(r.name);
    }
    return out;
  }
  int PickTree(ClientPoint) override { return tree; }
  bool IsPlaylistNode(int node) override {
    return std::find(playlists.begin(), playlists.end(), node) != playlists.end();
  }
  int PickKeywordPane(ClientPoint) override { return keyword; }
  bool PickCalendar(ClientPoint) override {
    if (calendar) m_Log.push_back("calendar");
    return calendar;
  }
  int HitTestScrollBars(ClientPoint) override { return bar_part; }

 private:
  Log& m_Log;
};

// Answers questions from public fields and turns actions into log entries. LoaderDone, GetRecord,
// DragThumb and MoveLoupe write nothing, so the log does not show that they were asked. The log is
// held by reference and must outlive the scene.
class FakeScene : public ISceneOps {
 public:
  explicit FakeScene(Log& log) : m_Log(log) {}
  std::vector<catalog::DbRecord> records;
  bool loader_done = true;
  bool on_picture = true;
  std::optional<double> thumb_value;

  void Say(const std::string& s) { m_Log.push_back(s); }
  bool LoaderDone() override { return loader_done; }
  bool GetRecord(int i, catalog::DbRecord& out) override {
    // A refused index leaves out untouched. Tests use this for items that are drawn but have no
    // record behind them.
    if (i < 0 || i >= static_cast<int>(records.size())) return false;
    out = records[i];
    return true;
  }
  void SetRecord(int i, const catalog::DbRecord& r) override {
    // at() throws on a bad index before anything is logged, so a stray write ends the test instead
    // of passing for a move.
    records.at(i) = r;
    Say("set " + std::to_string(i));
  }
  void SetFocusPoint(bool valid, ClientPoint) override { Say(valid ? "focus" : "focus off"); }
  void UpdateVisibleItems() override { Say("visible"); }
  void UpdateScrollRange() override { Say("ranges"); }
  void ScrollListByPixels(double dx, double dy) override {
    // The casts cut toward zero: 19.9 is logged as 19 and -0.5 as 0, so fractions of a pixel do
    // not show.
    Say("scroll " + std::to_string(static_cast<int>(dx)) + " " +
        std::to_string(static_cast<int>(dy)));
  }
  void StepPage(int d) override { Say("page " + std::to_string(d)); }
  void StepDay(int s, int step) override {
    Say("day " + std::to_string(s) + " " + std::to_string(step));
  }
  void Zoom(int delta) override { Say("zoom " + std::to_string(delta)); }
  void ShowTitleFor(int r) override { Say("title " + std::to_string(r)); }
  void MarkKeywordsOfSelection() override { Say("mark"); }
  void RebuildColourSimilarOrder() override { Say("colour order"); }
  void LeaveSinglePicture() override { Say("leave single"); }
  void EndSlideshow() override { Say("end slideshow"); }
  void OpenRecord(int r, OpenHow how) override {
    // Indexed by the value of OpenHow, so the texts must stay in the order of its enumerators.
    static const char* const kHow[] = {"picture", "association", "note", "shell"};
    Say("open " + std::to_string(r) + " " + kHow[static_cast<int>(how)]);
  }
  void ScaleSelection(int, int, const MouseKeys&) override { Say("scale"); }
  void RotateSelection(int, int, const MouseKeys&) override { Say("rotate"); }
  void ChangeSelectionZ(int, int, const MouseKeys&) override { Say("depth"); }
  void SmartMove(double, double, int item) override { Say("smart " + std::to_string(item)); }
  void BeginThumbDrag(bool vertical, ClientPoint) override {
    Say(vertical ? "thumb v" : "thumb h");
  }
  std::optional<double> DragThumb(bool, ClientPoint) override { return thumb_value; }
  void SnapFirstRowToGroup() override { Say("snap"); }
  void TreeNodeButtonDown(int e, MouseButton) override { Say("tree node " + std::to_string(e)); }
  void TreeDoubleClick(ClientPoint) override { Say("tree double"); }
  void TreeDragHover(ClientPoint) override { Say("tree hover"); }
  void SelectTreeNode(int n) override { Say("tree select " + std::to_string(n)); }
  void KeywordPaneButtonDown(int e, MouseButton, const MouseKeys&) override {
    Say("chip " + std::to_string(e));
  }
  void MoveCheckedChips(int dy) override { Say("chips " + std::to_string(dy)); }
  void SelectKeywordsInBand(double, double, double, double, bool toggle) override {
    Say(toggle ? "chip band toggle" : "chip band");
  }
  bool MoveLoupe(ClientPoint) override { return on_picture; }

 private:
  Log& m_Log;
};

class FakeEffects : public IViewEffects {
 public:
  explicit FakeEffects(Log& log) : m_Log(log) {}
  int choose = 0;  // what the next pop-up answers
  bool on_frame = false;
  std::vector<PopupMenuStates> popups;
  bool captured = false;

  void Say(const std::string& s) { m_Log.push_back(s); }
  void Invalidate() override { Say("invalidate"); }
  void SetCapture(bool on) override {
    // A window may not capture twice, nor release what it does not hold.
    if (on == captured) Say(on ? "CAPTURE TWICE" : "RELEASE UNHELD");
    // The state and the plain entry follow even after a fault entry, so a count of "capture"
    // includes a doubled one.
    captured = on;
    Say(on ? "capture" : "release");
  }
  void SetCursor(CursorId c) override { Say("cursor " + std::to_string(static_cast<int>(c))); }
  int ShowPopupMenu(const PopupMenuStates& s, ClientPoint) override {
    // Keeps a copy for the test to look into and returns at once, so the popup entry stands in the
    // log before that of the command chosen from it.
    popups.push_back(s);
    Say("popup " + std::to_string(s.menu) + "/" + std::to_string(s.submenu));
    return choose;
  }
  void RunCommand(int id) override { Say("run " + std::to_string(id)); }
  void MessageBox(int id) override { Say("message " + std::to_string(id)); }
  void RefreshStatus() override { Say("status"); }
  void DragOutSelection() override { Say("drag out"); }
  void DropOnFolder(int node, FolderDrop how) override {
    static const char* const kHow[] = {"playlist", "copy", "move"};
    Say("drop " + std::to_string(node) + " " + kHow[static_cast<int>(how)]);
  }
  bool PointerOnMainWindow() override { return on_frame; }

 private:
  Log& m_Log;
};

// A machine over an 800 x 600 client: tree pane x < 200, keyword pane x >= 700.
struct MouseRig {
  // The order of the members matters: the log has to exist before the three fakes that bind to it,
  // and the state and the fakes before the machine that takes them all.
  Log log;
  ViewState state;
  FakePicker picker{log};
  FakeScene scene{log};
  FakeEffects effects{log};
  MouseMachine machine{state, picker, scene, effects};

  // The records are pictures one minute apart. Asking for fewer records than LayItems lays squares
  // gives items whose record cannot be read.
  explicit MouseRig(int view_mode = 0, int records = 20) {
    state.settings.PictureDrawMode = view_mode;
    state.settings.windowPoint1_x = 200;
    state.settings.windowPoint2_x = 100;
    state.m_Camera = PanedCamera(12000.0, 0.0, 1.0);
    for (int i = 0; i < records; ++i) {
      catalog::DbRecord r;
      r.m_Kind = catalog::kKindPicture;
      r.m_Time = 1000000000 + i * 60;
      scene.records.push_back(r);
    }
  }
  // Item i drawn as a 20 x 20 square at (220 + 30 i, 100) for i < 10.
  void LayItems(int n) {
    // Adds to what is there, so a second call would lay the same squares again. Square 2 covers x
    // from 280 to 300.
    for (int i = 0; i < n; ++i) picker.items.push_back({220 + 30 * i, 100, 240 + 30 * i, 120, i});
  }
  static ClientPoint ItemCentre(int i) { return {230 + 30 * i, 110}; }

  void LeftDown(ClientPoint p, MouseKeys k = {}) {
    // k is a copy; the held button is added to the modifiers the test gave, as a press reports its
    // own button as down.
    k.left = true;
    machine.ButtonDown(MouseButton::kLeft, p, k);
  }
  void LeftUp(ClientPoint p, MouseKeys k = {}) {
    // On the release the button is already up, so it is cleared even if the caller left it set.
    k.left = false;
    machine.ButtonUp(MouseButton::kLeft, p, k);
  }
  void RightDown(ClientPoint p, MouseKeys k = {}) {
    k.right = true;
    machine.ButtonDown(MouseButton::kRight, p, k);
  }
  void RightUp(ClientPoint p, MouseKeys k = {}) {
    k.right = false;
    machine.ButtonUp(MouseButton::kRight, p, k);
  }
  void LeftDrag(ClientPoint p, MouseKeys k = {}) {
    k.left = true;
    machine.Move(p, k);
  }
  void RightDrag(ClientPoint p, MouseKeys k = {}) {
    k.right = true;
    machine.Move(p, k);
  }
  int Mode() const { return state.m_MouseMode; }
};

}  // namespace view
