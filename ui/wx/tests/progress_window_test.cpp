// Long work on a real display: no window for a quick run; a slow one gets the progress dialog,
// whose "취소" button makes the work's next report answer false.
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/toplevel.h>
#include <wx/utils.h>

#include <chrono>
#include <thread>

#include "ui/wx/convert.h"
#include "ui/wx/tests/window_test_support.h"
#include "ui/wx/wx_screen.h"

namespace ui::wx {
namespace {

// The shown top-level window with this title, if any.
wxTopLevelWindow* ShownWindowTitled(const std::string& title) {
  for (wxWindow* window : wxTopLevelWindows) {
    auto* top = dynamic_cast<wxTopLevelWindow*>(window);
    if (top && top->IsShown() && FromWx(top->GetTitle()) == title) return top;
  }
  return nullptr;
}

TEST(ProgressWindow, AQuickRunShowsNothingAndTheCancelButtonStopsASlowOne) {
  WxScreen screen;
  bool shown = false;
  int reports = 0;
  screen.RunWithProgress(nullptr, "빠른 일", [&](const platform::ProgressCallback& progress) {
    for (int i = 0; i < 100; ++i) EXPECT_TRUE(progress(i, 100));
    shown = ShownWindowTitled("빠른 일") != nullptr;
  });
  EXPECT_FALSE(shown);

  bool stopped = false;
  screen.RunWithProgress(nullptr, "모두 선택", [&](const platform::ProgressCallback& progress) {
    const auto started = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() - started < std::chrono::seconds(10)) {
      ++reports;
      if (!progress(0, 0)) {
        stopped = true;
        return;
      }
      if (wxTopLevelWindow* dialog = ShownWindowTitled("모두 선택")) {
        auto* cancel = dynamic_cast<wxButton*>(dialog->FindWindow(wxID_CANCEL));
        ASSERT_NE(cancel, nullptr);
        EXPECT_EQ(FromWx(cancel->GetLabel()), "취소");
        wxCommandEvent click(wxEVT_BUTTON, wxID_CANCEL);
        click.SetEventObject(cancel);
        cancel->ProcessWindowEvent(click);
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  });
  EXPECT_TRUE(stopped);
  EXPECT_GT(reports, 10);  // it ran past the moment before the window came
  wxYield();
  EXPECT_EQ(ShownWindowTitled("모두 선택"), nullptr);
}

}  // namespace
}  // namespace ui::wx
