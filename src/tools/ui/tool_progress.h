// The progress of a keyword tool's loop on the UI thread: each status text to
// a function (a dialog's progress text or the status line), the done share to
// an optional gauge, and between records the message pump, with Escape held
// down asking the loop to stop after the current record.
#pragma once

#include <functional>
#include <string>

#include "platform/ui/progress.h"

class wxGauge;
class wxStaticText;

namespace tools::ui {

class ToolProgress : public platform::ui::PumpingProgressSink {
 public:
  ToolProgress(std::function<void(const std::string&)> status, wxGauge* gauge = nullptr);
  // The texts into a dialog's progress text.
  ToolProgress(wxStaticText* text, wxGauge* gauge);

  void Status(const std::string& text) override;
  void Progress(std::int64_t done, std::int64_t total) override;
  bool ShouldStop() override;

  // Whether Escape is down now; tests put their own probe in.
  static void SetEscapeProbeForTest(bool (*probe)());

 private:
  std::function<void(const std::string&)> status_;
  wxGauge* gauge_;
};

}  // namespace tools::ui
