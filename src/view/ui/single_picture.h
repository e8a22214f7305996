// The single-picture view (mode 1) on the window: opening a record into it
// (the thumbnail flies in from the item's place on the scratch texture while a
// worker decodes the picture; without the zoom effect the picture loads at
// once), leaving it with the shrink toward the item, stepping from picture to
// picture with the prefetch of the next one, the loupe, and the scene pass
// that draws the picture fitted into the main area.
//
// Threads: the worker sees only a copy of its request. The view's timer
// kTimerLoader polls it every 16 ms while a load runs; the fly-in frames,
// the status texts, the message box and the switch into the mode all happen
// in that poll, on the user-interface thread. A load that is still running
// when the view leaves the mode or goes away is abandoned and joined.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include <wx/event.h>
#include <wx/timer.h>

#include "imaging/picture_slot.h"
#include "view/background_loader.h"
#include "view/mouse_ports.h"
#include "view/picture_decoder.h"
#include "view/picture_prefetch.h"
#include "view/single_picture.h"

class CPictureView;

namespace view::ui {

class CScenePainter;
struct DrawContext;
struct SceneHooks;

class CSinglePicture {
 public:
  // The view's timer that polls the background loader (the view's other
  // timers are 124 and 126).
  static constexpr int kTimerLoader = 127;
  static constexpr int kPollMs = 16;

  explicit CSinglePicture(CPictureView& view);
  ~CSinglePicture();
  CSinglePicture(const CSinglePicture&) = delete;
  CSinglePicture& operator=(const CSinglePicture&) = delete;

  // Opens record `record` into the single-picture view: a missing file is
  // reported and nothing changes; otherwise the load starts (in the
  // background with the zoom effect, with the fly-in from a list or free
  // placement) and the view switches to mode 1 once the picture is there.
  // Nothing while a load runs or before GL is ready.
  void Open(int record);
  // Back to the mode the picture was opened from, shrinking toward its item.
  void Leave();
  // No background load runs.
  bool LoaderDone() const;
  // The loupe follows the cursor (device pixels), the view repainting when
  // it moved: true when it is on in mode 1 and the point lies on the picture.
  bool MoveLoupe(view::ClientPoint p);
  // The loupe on or off at a point (the loupe command, the middle button).
  void ToggleLoupe(view::ClientPoint p);
  // The next (1) or previous (-1) picture, as the navigation steps.
  void Step(int direction);
  // A navigation step's picture shown plainly, then `prefetch` (-1: none)
  // decoded ahead. On failure the current record goes back to the one shown.
  bool ShowStep(int record, int prefetch);

  // One poll of the loader (the timer's tick; tests call it directly).
  void PollLoader();
  // Plugs the mode-1 scene into the painter's scene pass.
  void PlugInto(CScenePainter& painter);
  // Serves the mouse machine's hooks: whether the loader is done, opening a
  // picture, leaving the view, the loupe following the mouse. Other kinds of
  // record still open through `hooks`' previous opener.
  void ConnectHooks(SceneHooks& hooks);
  // Joins a running load and stops the timer; the view is going away.
  void TearDown();

  const PictureSlots& Slots() const { return m_Slots; }
  bool FlyInRunning() const { return m_FlyIn.has_value(); }
  // Tests: the decoder the loads use (only while no load runs).
  void SetDecoderForTest(std::unique_ptr<view::PictureDecoder> decoder);

 private:
  void OnMiddleDown(wxMouseEvent& event);
  void Draw(DrawContext& context);
  void DrawPictureSlot(DrawContext& context, int number);
  void DrawLoupe(DrawContext& context, const view::PictureQuad& quad);
  // The picture shown differs in size from its record's stored size: the
  // record takes the slot's, and the camera fits again. True when corrected.
  bool CorrectStoredSize(DrawContext& context);
  bool BeginFlyIn(int record);
  void DrawFlyInFrame();
  // What a finished load does: the slot taken and the mode entered, or the
  // message. True when the picture is shown.
  bool FinishLoad(view::LoadResult result, bool count_open);
  void StopWaiting();
  void Status(int message_id);
  void ShowCaption(int record);
  view::ShownSize Shown() const;
  int TextureSize() const;

  CPictureView& m_View;
  PictureSlots m_Slots;
  std::unique_ptr<view::PictureDecoder> m_Decoder;
  std::unique_ptr<view::BackgroundLoader> m_Loader;
  view::PicturePrefetch m_Prefetch;
  wxTimer m_Timer;
  std::optional<view::FlyIn> m_FlyIn;
  int m_FlyInFrames = 0;
  bool m_Waiting = false;  // the wait cursor is on for a background load
  int m_ShownRecord = -1;  // the record whose picture slot 0 holds
  std::string m_ShownPath;  // and its path
  view::ClientPoint m_LoupePoint;
};

}  // namespace view::ui
