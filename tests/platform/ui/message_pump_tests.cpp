/*
 * Queues clicks, menu commands and timer ticks at a hidden wx frame, pumps, and checks which of
 * them reached a handler. Clicks must get through while menu commands and timer events are thrown
 * away, so the fixture counts each kind and the tests compare the counters. The same rule is then
 * checked for a pump started inside a handler, for the core pump once the wx one is installed, and
 * for the progress sink, which pumps when asked whether to stop.
 */
#include "platform/ui/message_pump.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/frame.h>
#include <wx/timer.h>
#include <wx/utils.h>

#include "platform/pump.h"
#include "platform/ui/controls.h"
#include "platform/ui/progress.h"
#include "platform/ui/wx_test_app.h"

namespace {

// Counts the ticks that fired, whether or not their event got through.
class CountingTimer : public wxTimer {
 public:
  using wxTimer::wxTimer;
  void Notify() override {
    ++fired;
    // The base call is what sends the wxTimerEvent to the owner; without it timers_ would stay 0
    // even if the pump let ticks through.
    wxTimer::Notify();
  }
  int fired = 0;
};

// A hidden frame with an Abort button, counting what its handlers ran.
class PumpFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    // A skip or a failed assertion returns from SetUp here, but gtest still runs TearDown; frame_
    // is then null, which TearDown checks for.
    REQUIRE_WX_APP();
    frame_ = new wxFrame(nullptr, wxID_ANY, "pump");
    button_ = new wxButton(frame_, 1172, "Abort");
    frame_->Bind(wxEVT_MENU, [this](wxCommandEvent&) { ++menus_; });
    frame_->Bind(wxEVT_TIMER, [this](wxTimerEvent&) { ++timers_; });
    button_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
      ++buttons_;
      pumping_in_handler_ = platform::ui::IsPumping();
      if (nested_) platform::ui::PumpMessages();
    });
  }
  void TearDown() override {
    if (frame_ != nullptr) delete frame_;
  }

  // wxQueueEvent takes ownership of the event and only queues it, so no handler runs until
  // something pumps.
  void QueueMenu(int id) { wxQueueEvent(frame_, new wxCommandEvent(wxEVT_MENU, id)); }
  void QueueClick() {
    auto* click = new wxCommandEvent(wxEVT_BUTTON, button_->GetId());
    click->SetEventObject(button_);
    wxQueueEvent(button_, click);
  }

  wxFrame* frame_ = nullptr;
  wxButton* button_ = nullptr;
  int menus_ = 0, timers_ = 0, buttons_ = 0;
  bool pumping_in_handler_ = false;
  bool nested_ = false;
};

TEST_F(PumpFixture, RunsButtonsDropsMenusAndTimerTicks) {
  CountingTimer timer(frame_);
  timer.StartOnce(1);
  wxMilliSleep(30);  // the tick is due before the pump runs
  QueueMenu(10005);
  QueueClick();
  EXPECT_EQ(platform::ui::PumpMessages(), 0);
  EXPECT_EQ(buttons_, 1);
  EXPECT_TRUE(pumping_in_handler_);
  EXPECT_EQ(menus_, 0);
  // A tick counted here with none in timers_ shows that the event was dropped, not that the timer
  // never ran.
  EXPECT_GE(timer.fired, 1);
  EXPECT_EQ(timers_, 0);
  EXPECT_FALSE(platform::ui::IsPumping());

  // Dropped, not deferred; and once the pump is done commands run again.
  wxTheApp->ProcessPendingEvents();
  EXPECT_EQ(menus_, 0);
  QueueMenu(10006);
  wxTheApp->ProcessPendingEvents();
  EXPECT_EQ(menus_, 1);
}

TEST_F(PumpFixture, NestedPumpKeepsDroppingUntilTheOuterEnds) {
  // The click is queued first, so its handler starts an inner pump while the menu command may
  // still be waiting; the inner one's end must not lift the dropping.
  nested_ = true;
  QueueClick();
  QueueMenu(10007);
  platform::ui::PumpMessages();
  EXPECT_EQ(buttons_, 1);
  EXPECT_EQ(menus_, 0);
  EXPECT_FALSE(platform::ui::IsPumping());
}

TEST_F(PumpFixture, CorePumpGoesThroughTheInstalledPump) {
  platform::ui::InstallMessagePump();
  QueueClick();
  QueueMenu(10008);
  EXPECT_EQ(platform::PumpMessages(), 0);
  platform::SetMessagePump(nullptr);
  EXPECT_EQ(buttons_, 1);
  EXPECT_EQ(menus_, 0);
}

TEST_F(PumpFixture, ProgressSinkPumpsAndReportsTheStopFlag) {
  bool stop = false;
  button_->Bind(wxEVT_BUTTON, [&stop](wxCommandEvent& e) {
    stop = true;
    e.Skip();
  });
  platform::ui::PumpingProgressSink sink(&stop);
  sink.Busy(true);
  sink.Busy(true);  // balanced: one wait cursor
  EXPECT_TRUE(wxIsBusy());
  EXPECT_FALSE(sink.ShouldStop());
  QueueClick();
  // ShouldStop pumps before it reads the flag, so the click queued above sets stop within this
  // very call.
  EXPECT_TRUE(sink.ShouldStop());
  sink.Busy(false);
  sink.Busy(false);
  EXPECT_FALSE(wxIsBusy());
}

TEST_F(PumpFixture, EnableControlToleratesNull) {
  platform::ui::EnableControl(nullptr, false);
  platform::ui::EnableControl(button_, false);
  EXPECT_FALSE(button_->IsEnabled());
  platform::ui::EnableControl(button_, true);
  EXPECT_TRUE(button_->IsEnabled());
}

}  // namespace
