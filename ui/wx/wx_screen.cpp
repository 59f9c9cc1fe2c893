/*
 * Puts the Screen's boxes, file choosers, modal showings, progress windows and busy cursor on the
 * desktop through wxWidgets. It keeps two lists of the form views it is told about: every
 * registered view, the first being the main window, and the stack of modal showings in the order
 * they started. A box without a named owner stands over the innermost modal, else over the main
 * window while it is shown. Terminate sets a flag that makes later boxes answer mrCancel at once,
 * then ends the modal levels one at a time. Each ended modal's ModalEnded call ends the next
 * level, until the main loop is left.
 */
#include "ui/wx/wx_screen.h"

#include <wx/app.h>
#include <wx/filedlg.h>
#include <wx/frame.h>
#include <wx/toplevel.h>
#include <wx/utils.h>

#include <algorithm>
#include <stdexcept>

#include "platform/folders.h"
#include "platform/paths.h"
#include "ui/event_guard.h"
#include "ui/file_dialog.h"
#include "ui/form.h"
#include "ui/wx/convert.h"
#include "ui/wx/form_view.h"
#include "ui/wx/message_dialog.h"
#include "ui/wx/progress_window.h"

namespace ui::wx {

// The title comes from the executable's path; ShowMessage and ShowError use it as the title of
// their boxes.
WxScreen::WxScreen() : FApplicationTitle(platform::ApplicationName(platform::ExecutablePath())) {}

// Every SetBusy(true) not yet matched is undone here, so the nested busy cursor of wxWidgets is
// balanced when the screen goes.
WxScreen::~WxScreen() {
  while (FBusyDepth > 0) SetBusy(false);
}

int WxScreen::MessageBox(const TForm* owner, const std::string& text, const std::string& title,
                         TMsgButtons buttons, TMsgIcon icon) {
  // After Terminate no box is shown, and callers get mrCancel as if the user had cancelled.
  if (FTerminated) return mrCancel;
  TFormView* ownerView = owner ? ViewOf(*owner) : nullptr;
  // An owner whose window is hidden gives no visible parent, so the default parent stands in for
  // it.
  wxWindow* parent =
      ownerView && ownerView->Window()->IsShown() ? ownerView->Window() : DefaultParent();
  // Every form floats above other windows, so a box that did not would hide behind its owner.
  TMessageDialog dialog(parent, text, title, buttons, icon, TopLevelStyle(wxSTAY_ON_TOP));
  return dialog.Run();
}

void WxScreen::ShowMessage(const std::string& text) {
  MessageBox(nullptr, text, FApplicationTitle, TMsgButtons::Ok, TMsgIcon::None);
}

void WxScreen::ShowError(const std::string& text) {
  MessageBox(nullptr, text, FApplicationTitle, TMsgButtons::Ok, TMsgIcon::Error);
}

std::optional<std::string> WxScreen::ChooseFile(const TFileDialog& dialog) {
  if (FTerminated) return std::nullopt;
  bool open = dialog.Kind == TFileDialog::TKind::Open;
  std::string title = dialog.Title;
  // An empty title is replaced by a default caption chosen by the dialog's kind.
  if (title.empty()) title = open ? "열기" : "다른 이름으로 저장";
  // wxWidgets takes the filter as "name|mask", with the mask passed through AnyCaseMask first.
  wxFileDialog chooser(DefaultParent(), ToWx(title), ToWx(dialog.InitialDir), wxEmptyString,
                       ToWx(dialog.FilterName + "|" + AnyCaseMask(dialog.FilterMask)),
                       open ? wxFD_OPEN : wxFD_SAVE);
  // Any result other than wxID_OK, such as a cancel, gives nullopt.
  if (chooser.ShowModal() != wxID_OK) return std::nullopt;
  return FromWx(chooser.GetPath());
}

int WxScreen::ShowModal(TForm& form) {
  if (FTerminated) return mrCancel;
  TFormView* view = ViewOf(form);
  // A form can be shown only once AddView has registered a view for it; a form without one throws
  // std::logic_error.
  if (!view) throw std::logic_error("no view was made for form " + form.ClassName());
  return view->ShowModal();
}

void WxScreen::RunWithProgress(const TForm* owner, const std::string& title,
                               const std::function<void(const platform::ProgressCallback&)>& work) {
  // After Terminate the work still runs, but with an empty callback and no progress window.
  if (FTerminated) {
    work({});
    return;
  }
  TFormView* ownerView = owner ? ViewOf(*owner) : nullptr;
  wxWindow* parent =
      ownerView && ownerView->Window()->IsShown() ? ownerView->Window() : DefaultParent();
  // The window lives only while the work runs; each report goes to Report, and its answer is
  // passed back to the work.
  TProgressWindow window(parent, title);
  work([&window](std::uint64_t done, std::uint64_t total) { return window.Report(done, total); });
}

// Calls nest: two SetBusy(true) and one SetBusy(false) leave the depth at 1 with the cursor still
// busy, and a false at depth 0 is ignored.
void WxScreen::SetBusy(bool busy) {
  if (busy) {
    ++FBusyDepth;
    wxBeginBusyCursor();
  } else if (FBusyDepth > 0) {
    --FBusyDepth;
    wxEndBusyCursor();
  }
}

void WxScreen::RestoreApplication() {
  wxTopLevelWindow* main = MainWindow();
  // Only a minimised application comes back. Raising a window that is up would put it over the
  // boxes standing above it, and without a window manager nothing lifts them again.
  if (!main || !main->IsIconized()) return;
  main->Iconize(false);
  main->Raise();
}

void WxScreen::SetOnMinimize(std::function<void()> handler) {
  FOnMinimize = std::move(handler);
}

void WxScreen::ApplicationMinimized() {
  if (FOnMinimize) RunGuarded(*this, FOnMinimize);
}

// The flag makes windows made later get the style through TopLevelStyle, while the loop adds
// wxFRAME_NO_TASKBAR to each top-level window that exists now.
void WxScreen::RemoveTaskbarButton() {
  FNoTaskbar = true;
  for (wxWindow* window : wxTopLevelWindows) {
    window->SetWindowStyleFlag(window->GetWindowStyleFlag() | wxFRAME_NO_TASKBAR);
  }
}

long WxScreen::TopLevelStyle(long style) const {
  return FNoTaskbar ? style | wxFRAME_NO_TASKBAR : style;
}

// Only the first call counts, so a repeated Terminate keeps the first exit code.
void WxScreen::Terminate(int exitCode) {
  if (FTerminated) return;
  FTerminated = true;
  FExitCode = exitCode;
  EndOneLevel();
}

// EndModal reaches ModalEnded, which calls here again while FTerminated holds. Three stacked
// modals are therefore ended innermost first, and then the main loop.
void WxScreen::EndOneLevel() {
  if (!FModal.empty()) {
    FModal.back()->EndModal(mrCancel);
  } else if (wxTheApp && wxTheApp->IsMainLoopRunning()) {
    wxTheApp->ExitMainLoop();
  }
}

void WxScreen::AddView(TFormView& view) {
  FViews.push_back(&view);
}

// The view leaves both lists, so neither of them keeps a pointer to it.
void WxScreen::RemoveView(TFormView& view) {
  std::erase(FViews, &view);
  std::erase(FModal, &view);
}

// The main view is whichever registered view is first; once it is removed, the next registered
// view becomes the main one.
bool WxScreen::IsMainView(const TFormView& view) const {
  return !FViews.empty() && FViews.front() == &view;
}

wxTopLevelWindow* WxScreen::MainWindow() const {
  return FViews.empty() ? nullptr : FViews.front()->Window();
}

void WxScreen::ModalStarted(TFormView& view) {
  FModal.push_back(&view);
}

void WxScreen::ModalEnded(TFormView& view) {
  std::erase(FModal, &view);
  // A modal showing that Terminate ended hands the end on to the level below it.
  if (FTerminated) EndOneLevel();
}

// Leaves the main loop without touching the modal stack, FTerminated or the exit code.
void WxScreen::MainViewClosed() {
  if (wxTheApp && wxTheApp->IsMainLoopRunning()) wxTheApp->ExitMainLoop();
}

// A linear search matching the address of the form each view shows.
TFormView* WxScreen::ViewOf(const TForm& form) const {
  auto found = std::find_if(FViews.begin(), FViews.end(),
                            [&](const TFormView* view) { return &view->Form() == &form; });
  return found == FViews.end() ? nullptr : *found;
}

wxWindow* WxScreen::DefaultParent() const {
  if (!FModal.empty()) return FModal.back()->Window();
  wxTopLevelWindow* main = MainWindow();
  // With the main window hidden or not yet made the result is null, and the box gets no parent.
  return main && main->IsShown() ? main : nullptr;
}

}  // namespace ui::wx
