/*
 * Builds the wx window for TFAddressLabels: a panel sized to the form's ClientWidth and
 * ClientHeight, with one view per control at fixed pixel places. The timer has no place on the
 * panel, so its view is held in FWaitTimer.
 */
#include "programs/labels/labels_form_view.h"

#include <wx/toplevel.h>

#include "programs/labels/labels_form.h"
#include "ui/wx/combo_box_view.h"
#include "ui/wx/control_views.h"

namespace zarizelabels {

using namespace ui::wx;

TFAddressLabelsView::TFAddressLabelsView(WxScreen& screen, TFAddressLabels& form)
    : TFormView(screen, form, TKind::Frame) {
  wxPanel* panel = MakePanel(Window(), wxRect(0, 0, form.ClientWidth, form.ClientHeight));
  // A height of -1 leaves a label at wx's default height. The labels sit 5 pixels below their
  // row's controls so their text lines up.
  new TLabelView(*this, panel, form.lblList, wxRect(12, 17, 66, -1));
  new TEditView(*this, panel, form.edtList, wxRect(84, 12, 326, 26));
  new TButtonView(*this, panel, form.spbBrowse, wxRect(416, 12, 92, 26));
  new TLabelView(*this, panel, form.lblSheet, wxRect(12, 51, 66, -1));
  new TComboBoxView(*this, panel, form.cbSheet, wxRect(84, 46, 326, 28));
  new TButtonView(*this, panel, form.spbMake, wxRect(84, 84, 126, 30));
  new TButtonView(*this, panel, form.spbNewList, wxRect(216, 84, 110, 30));
  new TButtonView(*this, panel, form.spbClose, wxRect(416, 84, 92, 30));
  new TLabelView(*this, panel, form.lblStatus, wxRect(12, 124, 496, -1));
  FWaitTimer = std::make_unique<TTimerView>(*this, form.tmWait);
}

TFAddressLabelsView::~TFAddressLabelsView() = default;

}  // namespace zarizelabels
