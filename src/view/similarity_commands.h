// The similarity view's commands without a window: the orders of mode 7 laid
// over the orders of the other modes, the search by one colour that the
// colour picker hands in, and the similar-image tool's steps around its
// dialog (showing the groups, reading the kept result).
#pragma once

#include <cstdint>
#include <string>

#include "catalog/db_record.h"
#include "platform/dialogs.h"
#include "view/mode_switch.h"

namespace catalog {
class CPictureDb;
}

namespace view {

struct ViewState;

// The colour scoring's progress: the record count done as a status text
// (62184) through `status`, then the message pump.
class ColourScoreProgress : public platform::ProgressSink {
 public:
  explicit ColourScoreProgress(platform::ProgressSink* status) : status_(status) {}
  void Status(const std::string& text) override;
  void Progress(std::int64_t done, std::int64_t total) override;
  void Busy(bool on) override;

 private:
  platform::ProgressSink* status_;
};

// The colour order and the spectrum refinement of mode 7; every other order
// is the one of `inner`. `edge` takes the spectra of edge-filtered thumbnails.
class ColourModeOrders : public ModeOrders {
 public:
  ColourModeOrders(ModeOrders& inner, ViewState& state, catalog::ColourHistogram& reference,
                   platform::ProgressSink* progress, bool edge)
      : inner_(inner), state_(state), reference_(reference), progress_(progress), edge_(edge) {}

  void ResortByPathAndGroup(catalog::CPictureDb& db, platform::ProgressSink* progress) override;
  void RebuildListOrder(int mode, catalog::CPictureDb& db) override;
  void OrderByColourSimilarity(catalog::CPictureDb& db, int reference) override;
  void OrderByFftSimilarity(catalog::CPictureDb& db) override;

 private:
  ModeOrders& inner_;
  ViewState& state_;
  catalog::ColourHistogram& reference_;
  platform::ProgressSink* progress_;
  bool edge_;
};

// The search by a colour from the picker, once the view has switched to
// mode 7: every record scored against the one-colour histogram (measure 1 for
// a nearly black or white colour) and sorted, the view started at its first
// item with a cross-fade. False, nothing done, outside mode 7.
bool OrderBySingleColour(ViewState& state, catalog::CPictureDb& db, ModeOrders& orders,
                         catalog::ColourHistogram& reference, std::uint32_t colour,
                         platform::ProgressSink* progress);

// Mode 7 showing the similar-image groups from their first item, nothing
// selected. The caller applies the mode's layout.
void ShowSimilarGroups(ViewState& state);

// Whether a kept result of the tool lies in `folder`.
bool DupListExists(const std::string& folder);

struct DupListView {
  bool read = false;    // the file could be read
  int listed = 0;       // records of this catalogue that it names
  std::string header;   // its first line
};
// The kept result read into the scores and sorted by them, group 0 first.
// When it names a record of the catalogue, the groups are shown (mode 7,
// ShowSimilarGroups); otherwise the view is left as it was.
DupListView ShowDupList(ViewState& state, catalog::CPictureDb& db, const std::string& folder);

}  // namespace view
