/*
 * Shows a modal progress dialog only after the work has lasted a while, and limits how often the
 * bar is redrawn.
 */
#include "ui/wx/progress_window.h"

#include <wx/button.h>

#include <algorithm>

#include "ui/wx/convert.h"

namespace ui::wx {

namespace {

// Work shorter than this shows no window at all.
constexpr long kDelayMs = 400;
// The bar moves at most this often, however often the work reports.
constexpr long kIntervalMs = 50;
constexpr int kRange = 1000;

}  // namespace

TProgressWindow::TProgressWindow(wxWindow* parent, std::string title)
    : FParent(parent), FTitle(std::move(title)) {}

TProgressWindow::~TProgressWindow() = default;

bool TProgressWindow::Report(std::uint64_t done, std::uint64_t total) {
  if (FCancelled) return false;
  const long now = FClock.Time();
  // Within the first 400 ms, or within 50 ms of the last move, a report answers true without
  // drawing; FShownAt starts at -1 so the first move is not held back.
  if (now < kDelayMs || (FShownAt >= 0 && now - FShownAt < kIntervalMs)) return true;
  FShownAt = now;
  if (!FDialog) {
    FDialog = std::make_unique<wxGenericProgressDialog>(ToWx(FTitle), wxEmptyString, kRange,
                                                        FParent, wxPD_APP_MODAL | wxPD_CAN_ABORT);
    if (auto* cancel = dynamic_cast<wxButton*>(FDialog->FindWindow(wxID_CANCEL)))
      cancel->SetLabel(ToWx("취소"));
  }
  bool goOn = true;
  if (total == 0) {
    goOn = FDialog->Pulse();
  } else {
    // The bar runs from 0 to 1000 and the label shows tenths of that as a percentage: 250 done of
    // 1000 gives 250 and "25%". A done count above total is capped at a full bar.
    const auto value = static_cast<int>(kRange * std::min(done, total) / total);
    goOn = FDialog->Update(value, wxString::Format("%d%%", value / 10));
  }
  // Once the dialog reports the abort, every later report answers false without touching it.
  FCancelled = !goOn;
  return goOn;
}

}  // namespace ui::wx
