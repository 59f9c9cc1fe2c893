#pragma once

#include <wx/progdlg.h>
#include <wx/stopwatch.h>

#include <cstdint>
#include <memory>
#include <string>

class wxWindow;

namespace ui::wx {

// The progress dialog of long work, put up only once the work has lasted a moment (so that a
// quick run shows nothing) over `parent`, with the title, a bar and a "취소" button. Reports come
// from the work; each answers false once the user pressed the button.
class TProgressWindow {
 public:
  TProgressWindow(wxWindow* parent, std::string title);
  ~TProgressWindow();
  TProgressWindow(const TProgressWindow&) = delete;
  TProgressWindow& operator=(const TProgressWindow&) = delete;

  // `done` out of `total` (0: not known, the bar only moves); false once cancelled.
  bool Report(std::uint64_t done, std::uint64_t total);

 private:
  wxWindow* FParent;
  std::string FTitle;
  wxStopWatch FClock;
  long FShownAt = -1;  // when the bar was last moved, in ms of FClock
  bool FCancelled = false;
  std::unique_ptr<wxGenericProgressDialog> FDialog;
};

}  // namespace ui::wx
