/*
 * Lays the form's two labels out on a panel of the form's client size and runs its poll timer
 * through a timer view. When the form reports a change and is serving, the frame is hidden rather
 * than closed, so the program stays alive to serve the clipboard.
 */
#include "programs/zipcopy/zip_copy_form_view.h"

#include <wx/toplevel.h>

#include "programs/zipcopy/zip_copy_form.h"
#include "ui/wx/control_views.h"

namespace zarizezipcopy {

using namespace ui::wx;

TFZipCopyView::TFZipCopyView(WxScreen& screen, TFZipCopy& form)
    : TFormView(screen, form, TKind::Frame), FForm(form) {
  wxPanel* panel = MakePanel(Window(), wxRect(0, 0, form.ClientWidth, form.ClientHeight));
  new TLabelView(*this, panel, form.lblHint, wxRect(10, 8, 326, 36));
  new TLabelView(*this, panel, form.lblCopied, wxRect(10, 52, 326, 22),
                 wxST_NO_AUTORESIZE | wxST_ELLIPSIZE_END);
  FPollTimer = std::make_unique<TTimerView>(*this, form.tmPoll);
  FChangedId = form.Changed.Connect([this] {
    if (FForm.Serving()) Window()->Hide();
  });
}

TFZipCopyView::~TFZipCopyView() {
  // The form is destroyed after the view, so the handler that uses `this` is disconnected here.
  FForm.Changed.Disconnect(FChangedId);
}

}  // namespace zarizezipcopy
