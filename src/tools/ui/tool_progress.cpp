// The keyword tools' progress (tool_progress.h).
#include "tools/ui/tool_progress.h"

#include <algorithm>

#include <wx/gauge.h>
#include <wx/stattext.h>
#include <wx/utils.h>

namespace tools::ui {
namespace {

// Carries a running loop's reports to a label and a gauge, and answers whether it should stop by
// asking the probe in g_escape, which all ToolProgress objects share.
bool EscapeDown() { return wxGetKeyState(WXK_ESCAPE); }

bool (*g_escape)() = EscapeDown;

}  // namespace

ToolProgress::ToolProgress(std::function<void(const std::string&)> status, wxGauge* gauge)
    : status_(std::move(status)), gauge_(gauge) {}

ToolProgress::ToolProgress(wxStaticText* text, wxGauge* gauge)
    : ToolProgress(
          [text](const std::string& s) {
            text->SetLabel(wxString::FromUTF8(s));
            // Repaints at once, since the loop holds the UI thread until the next pump.
            text->Update();
          },
          gauge) {}

void ToolProgress::Status(const std::string& text) {
  if (status_) status_(text);
}

void ToolProgress::Progress(std::int64_t done, std::int64_t total) {
  if (gauge_ == nullptr || total <= 0) return;
  // Multiplying first keeps the fraction: 1 of 3 gives 33, where dividing first would give 0.
  gauge_->SetValue(static_cast<int>(std::clamp<std::int64_t>(done * 100 / total, 0, 100)));
}

bool ToolProgress::ShouldStop() {
  // Called for its message pumping; its answer is dropped.
  PumpingProgressSink::ShouldStop();
  return g_escape();
}

void ToolProgress::SetEscapeProbeForTest(bool (*probe)()) {
  g_escape = probe != nullptr ? probe : EscapeDown;
}

}  // namespace tools::ui
