// A progress sink for long work on the UI thread: between items it runs the
// message pump (so Abort buttons and painting work) and reports the stop flag
// the caller's Abort handler sets; Busy shows the wait cursor. Status and
// progress texts are left to the caller's dialog (derive and override them).
#pragma once

#include "platform/dialogs.h"

namespace platform::ui {

class PumpingProgressSink : public ProgressSink {
 public:
  // stop may be null (the work cannot be stopped); it is read after each pump.
  explicit PumpingProgressSink(const bool* stop = nullptr) : stop_(stop) {}
  ~PumpingProgressSink() override;
  PumpingProgressSink(const PumpingProgressSink&) = delete;
  PumpingProgressSink& operator=(const PumpingProgressSink&) = delete;

  bool ShouldStop() override;
  // Balanced: a second Busy(true) or a Busy(false) without one does nothing; the
  // wait cursor also ends with the sink.
  void Busy(bool on) override;

 private:
  const bool* stop_;
  bool busy_ = false;
};

}  // namespace platform::ui
