/*
 * Plays every Screen call against a queue of expectations. Each dialog method builds a TShown and
 * passes it to Take, which records it, pops the front expectation and compares it. The popped
 * expectation supplies the answer; an unexpected or differing dialog fails the test and gets a
 * cancel. Progress runs are recorded with each report and cancelled by a separate queue matched on
 * title. The destructor fails the test for whatever is still queued in either queue.
 */
#include "ui/testing/scripted_screen.h"

#include <gtest/gtest.h>

#include "ui/form.h"

namespace ui::testing {

namespace {

// Used only by Describe to word failure messages.
const char* KindName(ScriptedScreen::TKind kind) {
  switch (kind) {
    case ScriptedScreen::TKind::MessageBox:
      return "message box";
    case ScriptedScreen::TKind::PlainMessage:
      return "plain message";
    case ScriptedScreen::TKind::Error:
      return "error box";
    case ScriptedScreen::TKind::FileDialog:
      return "file dialog";
    case ScriptedScreen::TKind::Modal:
      return "modal form";
  }
  // Reached only for a value outside the enumerators.
  return "?";
}

const char* IconName(TMsgIcon icon) {
  switch (icon) {
    case TMsgIcon::None:
      return "no icon";
    case TMsgIcon::Information:
      return "information";
    case TMsgIcon::Warning:
      return "warning";
    case TMsgIcon::Error:
      return "error";
  }
  return "?";
}

ScriptedScreen::TShown MakeShown(ScriptedScreen::TKind kind, const std::string& text) {
  ScriptedScreen::TShown s;
  s.Kind = kind;
  s.Text = text;
  return s;
}

}  // namespace

// Leftover expectations and cancels fail the test when the screen goes out of scope, even if the
// test never calls VerifyAllMet.
ScriptedScreen::~ScriptedScreen() {
  VerifyAllMet();
}

std::string ScriptedScreen::Describe(const TShown& s) {
  // Gives text such as error box "x". A message box adds title, buttons and icon, e.g. message box
  // "Save?" titled "Notes", OK/Cancel, warning.
  std::string d = std::string(KindName(s.Kind)) + " \"" + s.Text + "\"";
  if (s.Kind == TKind::MessageBox) {
    d += " titled \"" + s.Title + "\", " + (s.Buttons == TMsgButtons::Ok ? "OK" : "OK/Cancel") +
         ", " + IconName(s.Icon);
  }
  return d;
}

ScriptedScreen& ScriptedScreen::ExpectMessageBox(const std::string& text, const std::string& title,
                                                 TMsgButtons buttons, TMsgIcon icon, int answer) {
  TExpected e;
  e.Want = MakeShown(TKind::MessageBox, text);
  e.Want.Title = title;
  e.Want.Buttons = buttons;
  e.Want.Icon = icon;
  e.Answer = answer;
  FExpected.push_back(std::move(e));
  return *this;
}

ScriptedScreen& ScriptedScreen::ExpectPlainMessage(const std::string& text) {
  TExpected e;
  e.Want = MakeShown(TKind::PlainMessage, text);
  FExpected.push_back(std::move(e));
  return *this;
}

ScriptedScreen& ScriptedScreen::ExpectError(const std::string& text) {
  TExpected e;
  e.Want = MakeShown(TKind::Error, text);
  FExpected.push_back(std::move(e));
  return *this;
}

ScriptedScreen& ScriptedScreen::ExpectErrorContaining(const std::string& part) {
  // Every text contains the empty one: such an expectation would take any error at all.
  if (part.empty()) ADD_FAILURE() << "ExpectErrorContaining needs a part of the error's text";
  TExpected e;
  e.Want = MakeShown(TKind::Error, part);
  e.TextIsPart = true;
  FExpected.push_back(std::move(e));
  return *this;
}

ScriptedScreen& ScriptedScreen::ExpectFileDialog(const std::string& title,
                                                 std::optional<std::string> answer) {
  // The fixed answer is captured by copy and given back for whatever dialog is shown.
  return ExpectFileDialog(title, [answer](const TFileDialog&) { return answer; });
}

ScriptedScreen& ScriptedScreen::ExpectFileDialog(const std::string& title, TFileAnswer answer) {
  TExpected e;
  e.Want = MakeShown(TKind::FileDialog, title);
  e.FileAnswer = std::move(answer);
  FExpected.push_back(std::move(e));
  return *this;
}

ScriptedScreen& ScriptedScreen::ExpectModal(const std::string& caption, TModalScript script) {
  TExpected e;
  e.Want = MakeShown(TKind::Modal, caption);
  e.ModalScript = std::move(script);
  FExpected.push_back(std::move(e));
  return *this;
}

void ScriptedScreen::VerifyAllMet() {
  // Each leftover is reported once and then cleared, so the destructor does not report it again.
  for (const auto& e : FExpected) ADD_FAILURE() << "expected but never shown: " << Describe(e.Want);
  FExpected.clear();
  for (const auto& [title, report] : FCancels)
    ADD_FAILURE() << "a cancel of \"" << title << "\" at report " << report << " never came";
  FCancels.clear();
}

// The shown dialog is recorded before any check, so Shown() also lists unexpected and mismatched
// ones.
std::optional<ScriptedScreen::TExpected> ScriptedScreen::Take(const TShown& shown) {
  FShown.push_back(shown);
  if (FExpected.empty()) {
    ADD_FAILURE() << "unexpected " << Describe(shown);
    return std::nullopt;
  }
  // A mismatched expectation is consumed anyway, so later dialogs are compared with the ones
  // queued after it.
  TExpected e = std::move(FExpected.front());
  FExpected.pop_front();
  const TShown& w = e.Want;
  // With TextIsPart a substring is enough, e.g. "closed dataset" matches "Cannot perform this
  // operation on a closed dataset".
  bool textOk = e.TextIsPart ? shown.Text.find(w.Text) != std::string::npos : shown.Text == w.Text;
  bool same = w.Kind == shown.Kind && textOk;
  // Title, buttons and icon are compared only for message boxes; Owner and the file dialog itself
  // never are.
  if (same && w.Kind == TKind::MessageBox) {
    same = w.Title == shown.Title && w.Buttons == shown.Buttons && w.Icon == shown.Icon;
  }
  if (!same) {
    ADD_FAILURE() << "expected " << Describe(w) << "\n     but got " << Describe(shown);
    return std::nullopt;
  }
  return e;
}

int ScriptedScreen::MessageBox(const TForm* owner, const std::string& text,
                               const std::string& title, TMsgButtons buttons, TMsgIcon icon) {
  TShown shown = MakeShown(TKind::MessageBox, text);
  shown.Title = title;
  shown.Buttons = buttons;
  shown.Icon = icon;
  shown.Owner = owner;
  auto e = Take(shown);
  // Without a matching expectation the box answers mrCancel.
  return e ? e->Answer : mrCancel;
}

void ScriptedScreen::ShowMessage(const std::string& text) {
  Take(MakeShown(TKind::PlainMessage, text));
}

void ScriptedScreen::ShowError(const std::string& text) {
  Take(MakeShown(TKind::Error, text));
}

std::optional<std::string> ScriptedScreen::ChooseFile(const TFileDialog& dialog) {
  TShown shown = MakeShown(TKind::FileDialog, dialog.Title);
  shown.Dialog = dialog;
  auto e = Take(shown);
  // No match gives nullopt, which callers see as a cancelled dialog.
  return e ? e->FileAnswer(dialog) : std::nullopt;
}

// An unexpected form returns mrCancel without DoShow or DoClose. Otherwise the result is cleared,
// DoShow runs, the script plays the user, and its result is set before DoClose.
int ScriptedScreen::ShowModal(TForm& form) {
  auto e = Take(MakeShown(TKind::Modal, form.Caption()));
  if (!e) return mrCancel;
  form.SetModalResult(mrNone);
  form.DoShow();
  int result = e->ModalScript(form);
  form.SetModalResult(result);
  form.DoClose();
  return result;
}

ScriptedScreen& ScriptedScreen::CancelProgress(const std::string& title, int atReport) {
  FCancels.emplace_back(title, atReport);
  return *this;
}

void ScriptedScreen::RunWithProgress(
    const TForm* owner, const std::string& title,
    const std::function<void(const platform::ProgressCallback&)>& work) {
  // The run's index is kept rather than a reference, because nested runs push onto the vector and
  // may reallocate it.
  const std::size_t run = FProgressRuns.size();
  FProgressRuns.push_back({title, owner, {}, false});
  int cancelAt = 0;
  // Only the front cancel is considered, and only by a run with its title; any other run leaves it
  // queued. A cancelAt of 0 never cancels.
  if (!FCancels.empty() && FCancels.front().first == title) {
    cancelAt = FCancels.front().second;
    FCancels.pop_front();
  }
  // Runs of work inside this one add themselves to the list, so this run is found by number.
  work([this, run, cancelAt](std::uint64_t done, std::uint64_t total) {
    TProgressRun& mine = FProgressRuns[run];
    mine.Reports.emplace_back(done, total);
    // With atReport 2, the reports answer true, false, false; Cancelled stays set once reached.
    if (cancelAt > 0 && static_cast<int>(mine.Reports.size()) >= cancelAt) mine.Cancelled = true;
    return !mine.Cancelled;
  });
}

void ScriptedScreen::SetBusy(bool busy) {
  // Depth tracks nesting, so paired calls return it to 0; the count only ever rises, once per call
  // with true.
  FBusyDepth += busy ? 1 : -1;
  if (busy) ++FBusyCount;
}

}  // namespace ui::testing
