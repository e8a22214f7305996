// Dialog 145, the compaction tool. Run (button 3) disables the controls and
// runs the whole sequence of catalog/compaction.h, starting with the lost-file
// tool (dialog 177, automatic); it cannot be interrupted, so closing is refused
// while it runs. At the end only Close (button 2) is enabled.
#pragma once

#include <wx/dialog.h>

#include "catalog/compaction.h"

class wxButton;
class wxCheckBox;
class wxGauge;
class wxStaticText;

class CCompactionDlg : public wxDialog, private catalog::CompactionToolView {
 public:
  // Control ids (also their wx window ids).
  static constexpr int kIdRun = 3;
  static constexpr int kIdClose = 2;
  static constexpr int kIdPhase = 1034;
  static constexpr int kIdProgressText = 1035;
  static constexpr int kIdProgress = 1033;
  static constexpr int kIdDropLostFiles = 1161;
  static constexpr int kIdRebuildColours = 1173;
  // Resource id under which the statics without an id keep their texts.
  static constexpr int kUnnamedStatics = 65535;

  CCompactionDlg(wxWindow* parent, catalog::CPictureDb* db);

  void OnRun(wxCommandEvent& event);
  bool IsRunning() const { return m_Running; }
  // True when the last run went through every step.
  bool LastRunSucceeded() const { return m_Succeeded; }

  catalog::CPictureDb* m_Db;
  bool m_DropLostFiles = false;
  bool m_RebuildColours = false;

 private:
  // catalog::CompactionToolView
  void SetPhase(const std::string& text) override;
  void SetProgressText(const std::string& text) override;
  void SetProgressBar(int percent) override;
  void Pump() override;
  void RunLostFileTool(catalog::CPictureDb& db) override;

  void OnClose(wxCloseEvent& event);
  void EndWith(int code);

  wxButton* m_RunButton = nullptr;
  wxButton* m_CloseButton = nullptr;
  wxCheckBox* m_DropBox = nullptr;
  wxCheckBox* m_ColourBox = nullptr;
  wxStaticText* m_Phase = nullptr;
  wxStaticText* m_ProgressText = nullptr;
  wxGauge* m_Progress = nullptr;
  bool m_Running = false;
  bool m_Succeeded = false;
};
