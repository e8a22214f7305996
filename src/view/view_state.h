// The state of the view that the subsystems share: the settings (one member
// per key, under the key's name), the selection, the busy flag, the camera,
// the record the single-picture view shows and the other flags of a run. A
// plain struct: the view window holds one and hands it by reference to the
// core functions that read or change it; nothing reaches it through a global.
#pragma once

#include <string>
#include <vector>

#include "settings/view_settings.h"
#include "view/view_camera.h"

namespace view {

struct ViewState {
  ViewSettings settings;
  std::vector<int> m_Selection;  // selected record indices
  int m_Busy = 0;                // a long operation holds the view
  int m_ReturnMode = 0;          // the list mode the single-picture view returns to
  int m_CurrentRecord = 0;       // the record the single-picture view shows
  int m_MouseMode = 0;
  int m_SlideshowRunning = 0;
  int m_CreditsRunning = 0;
  int m_StopCredits = 0;
  int m_CommandLineImport = 0;  // the command line's paths are being imported
  int m_CreationDone = 0;       // the view's creation has finished
  int m_EnglishUI = 0;          // the English resource module is active
  int m_ShownCount = 0;         // items a search or playlist view shows
  double m_LastImportX = -1.0;
  double m_LastImportY = 0.0;
  double m_LastOpSeconds = -1.0;  // seconds of the last long operation; -1 hides them
  double m_FirstRowOffset = 0.0;  // how far a list view is scrolled within its first row
  double m_SingleZoomBase = 0.1;  // the zoom at which the single picture fits the view
  int m_PreciseColour = 0;        // the colour order re-scores by frequency spectra
  int m_SimilarGroups = 0;        // the similar-picture tool's groups are shown
  int m_SuppressDraw = 0;         // the scenes draw nothing meanwhile
  int m_SearchPass = 0;           // the search view's order runs its search again
  int m_PlaylistPass = 0;         // the playlist view's order expands the list again
  int m_TransitionPending = 0;    // the next paint cross-fades from the last screen
  int m_ShrinkTransition = 0;     // the pending transition shrinks toward m_ShrinkRecord
  int m_ShrinkRecord = -1;
  double m_ShrinkTargetX = 0.0;   // world point of that record in a list view
  double m_ShrinkTargetY = 0.0;
  int m_ItemsOnScreen = 0;        // items a list view shows at once
  int m_FocusValid = 0;           // a focus point is shown
  int m_CopyMoveMode = 0;         // free placement drags pictures out as files
  CViewCamera m_Camera;
  CViewCamera m_SavedCamera;  // the place behind the single-picture view
  std::vector<int> m_VisibleItems;  // record indices in view, ascending
  std::string m_PlaylistFolder;
  // The folder-tree node the pop-up menu was opened on (its commands work on it).
  std::string m_TreeClickPath;
};

// The mode a run starts in: the stored mode, or free placement for the
// single-picture, the favourites and the colour-similarity view, which the
// program never starts in.
int StartMode(int stored_mode);

// The start of a run once the settings are loaded: the start mode, the camera
// at the place the last run left (the saved camera a copy of it).
void BeginRun(ViewState& state);

// The place kept for the next run, in the settings: the camera's centre and
// its zoom (at most 1); behind the single-picture view, the saved camera's.
void KeepPlaceForNextRun(ViewState& state);

// Copies the place of a camera (centre and zoom) and nothing else.
void RestorePlace(CViewCamera& camera, const CViewCamera& place);

}  // namespace view
