/*
 * Starts one wx toolkit for the whole test run and gives helpers that drive real windows. A
 * modal-dialog hook records dialogs as their modal showings begin and end. TModalDriver polls that
 * record on a timer, runs each queued act on the innermost modal dialog through CallAfter, and on
 * its watchdog ends every modal dialog. RunLoopUntil spins a nested event loop until a condition
 * holds, and the lookup helpers walk a window's children depth first.
 */
#include "ui/wx/tests/window_test_support.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/evtloop.h>
#include <wx/init.h>
#include <wx/modalhook.h>
#include <wx/stattext.h>
#include <wx/toplevel.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <iterator>
#include <vector>

#include "ui/wx/convert.h"

namespace ui::wx::testing {

namespace {

// The dialogs in the order their modal showings began: the last one still showing is the one
// the user plays on, whichever of them was made first.
class TModalStack : public wxModalDialogHook {
 public:
  // Returns the newest entry that is still modal and shown; a dialog that was hidden or ended but
  // not yet removed is skipped.
  wxDialog* Innermost() const {
    for (auto it = FShowing.rbegin(); it != FShowing.rend(); ++it) {
      if ((*it)->IsModal() && (*it)->IsShown()) return *it;
    }
    return nullptr;
  }

 protected:
  int Enter(wxDialog* dialog) override {
    FShowing.push_back(dialog);
    // wxID_NONE lets the dialog show as usual.
    return wxID_NONE;
  }
  void Exit(wxDialog* dialog) override {
    auto at = std::find(FShowing.rbegin(), FShowing.rend(), dialog);
    // Removes the newest entry for this dialog; std::next(at).base() turns the reverse iterator
    // into the forward one on the same element.
    if (at != FShowing.rend()) FShowing.erase(std::next(at).base());
  }

 private:
  std::vector<wxDialog*> FShowing;
};

TModalStack gModals;

// One toolkit for the whole run of the test executable, on the display the run was given.
class TToolkitEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    static char name[] = "ui_window_tests";
    static char* argv[] = {name, nullptr};
    int argc = 1;
    wxApp::SetInstance(new wxApp);
    ASSERT_TRUE(wxEntryStart(argc, argv)) << "no display to open windows on";
    ASSERT_TRUE(wxTheApp->CallOnInit());
    gModals.Register();
  }
  void TearDown() override {
    gModals.Unregister();
    wxEntryCleanup();
  }
};

// Registering during static initialisation puts the toolkit in place before any test runs; gtest
// takes ownership of the environment.
const ::testing::Environment* const kToolkit =
    ::testing::AddGlobalTestEnvironment(new TToolkitEnvironment);

wxDialog* InnermostModal() {
  return gModals.Innermost();
}

void Collect(wxWindow& window, const std::function<void(wxWindow&)>& visit) {
  for (wxWindow* child : window.GetChildren()) {
    visit(*child);
    Collect(*child, visit);
  }
}

std::vector<TModalDriver::TCue> AnyDialog(std::vector<TModalDriver::TAct> acts) {
  std::vector<TModalDriver::TCue> cues;
  // An empty Holding matches whatever dialog comes next.
  for (auto& act : acts) cues.push_back({"", std::move(act)});
  return cues;
}

}  // namespace

TModalDriver::TModalDriver(std::vector<TAct> acts, int timeoutMs)
    : TModalDriver(AnyDialog(std::move(acts)), timeoutMs) {}

TModalDriver::TModalDriver(std::vector<TCue> cues, int timeoutMs)
    : FActs(cues.begin(), cues.end()) {
  FPoll.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { Poll(); });
  FWatchdog.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { GiveUp(); });
  FPoll.Start(20);
  FWatchdog.StartOnce(timeoutMs);
}

TModalDriver::~TModalDriver() {
  FPoll.Stop();
  FWatchdog.Stop();
  EXPECT_TRUE(FActs.empty()) << FActs.size() << " expected dialog(s) never shown";
}

void TModalDriver::Poll() {
  if (FGaveUp) {
    EndEveryModal();
    return;
  }
  wxDialog* innermost = InnermostModal();
  // There is nothing to do while no modal dialog shows, while the current act's dialog is still
  // innermost, or once every act has been played.
  if (!innermost || innermost == FCurrent || FActs.empty()) return;
  const std::string& holding = FActs.front().Holding;
  if (!holding.empty() && !wxWindow::FindWindowByName(holding, innermost)) return;
  FCurrent = innermost;
  TCue act = std::move(FActs.front());
  FActs.pop_front();
  // The act is taken off the queue now but runs after this timer handler returns, so it may show a
  // modal dialog of its own while polling goes on. The weak pointer expires with the driver, so a
  // call still pending after the driver is gone does nothing.
  wxTheApp->CallAfter([this, alive = std::weak_ptr<bool>(FAlive), act, innermost] {
    if (alive.expired()) return;
    if (InnermostModal() != innermost) {  // gone before its turn came: wait for the next one
      FActs.push_front(act);
      FCurrent = nullptr;
      return;
    }
    act.Act(*innermost);
    // The next act may be for the same dialog shown again, or for a new one at the same address.
    if (!alive.expired() && FCurrent == innermost) FCurrent = nullptr;
  });
}

void TModalDriver::GiveUp() {
  // The test fails only when something was still pending.
  if (InnermostModal() || !FActs.empty()) {
    ADD_FAILURE() << "dialogs still open or never shown when the time ran out";
  }
  FActs.clear();
  // A test that goes on after a failed act may show further dialogs: they end as they come.
  FGaveUp = true;
  EndEveryModal();
}

void TModalDriver::EndEveryModal() {
  for (wxDialog* dialog = InnermostModal(); dialog; dialog = InnermostModal()) {
    dialog->EndModal(wxID_CANCEL);
    // Hiding the dialog makes Innermost skip it, so the loop moves on to the dialog beneath.
    dialog->Hide();
  }
}

void RunLoopUntil(const std::function<bool()>& done, int timeoutMs) {
  if (done()) return;
  wxGUIEventLoop loop;
  wxEventLoopActivator active(&loop);
  wxTimer poll;
  wxTimer watchdog;
  poll.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
    if (done()) loop.Exit();
  });
  watchdog.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
    ADD_FAILURE() << "the awaited state never came";
    loop.Exit();
  });
  poll.Start(10);
  watchdog.StartOnce(timeoutMs);
  // Returns when the poll, run every 10 ms, finds done true, or when the watchdog fires.
  loop.Run();
}

std::vector<std::string> StaticTexts(wxWindow& window) {
  std::vector<std::string> texts;
  Collect(window, [&](wxWindow& child) {
    if (auto* text = dynamic_cast<wxStaticText*>(&child)) texts.push_back(FromWx(text->GetLabel()));
  });
  return texts;
}

std::vector<std::string> ButtonLabels(wxWindow& window) {
  std::vector<std::string> labels;
  Collect(window, [&](wxWindow& child) {
    if (auto* button = dynamic_cast<wxButton*>(&child)) {
      labels.push_back(FromWx(button->GetLabelText()));
    }
  });
  return labels;
}

wxButton* FindButton(wxWindow& window, const std::string& label) {
  wxButton* found = nullptr;
  Collect(window, [&](wxWindow& child) {
    auto* button = dynamic_cast<wxButton*>(&child);
    // The search goes on after a match, so among buttons with the same label the last one visited
    // is returned.
    if (button && FromWx(button->GetLabelText()) == label) found = button;
  });
  return found;
}

void PressButton(wxWindow& window, const std::string& label) {
  wxButton* found = FindButton(window, label);
  ASSERT_NE(found, nullptr) << "no button \"" << label << "\"";
  // The event goes straight to the button with no mouse involved, so the keyboard focus does not
  // move.
  wxCommandEvent click(wxEVT_BUTTON, found->GetId());
  click.SetEventObject(found);
  found->ProcessWindowEvent(click);
}

void ClickButton(wxWindow& window, const std::string& label) {
  wxButton* found = FindButton(window, label);
  ASSERT_NE(found, nullptr) << "no button \"" << label << "\"";
  // A click where the button no longer shows would land on whatever window is below it.
  ASSERT_TRUE(found->IsShownOnScreen()) << "the button \"" << label << "\" is not shown";
  wxUIActionSimulator mouse;
  // Aims at the centre of the client area, (40, 12) for an 80×24 button; the yield lets the move
  // be handled before the click.
  mouse.MouseMove(
      found->ClientToScreen(wxPoint(found->GetClientSize().x / 2, found->GetClientSize().y / 2)));
  wxYield();
  mouse.MouseClick();
}

}  // namespace ui::wx::testing
