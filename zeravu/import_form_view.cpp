/*
 * Builds the desktop widgets of the import dialog, attaching each label, combo box, list and
 * button view to the matching control of the TFImport form, which keeps the logic. A top panel,
 * the preview list and a bottom panel are made first. A vertical sizer then stacks them and gives
 * the list whatever height the two panels leave.
 */
#include "zeravu/import_form_view.h"

#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/toplevel.h>

#include "ui/wx/combo_box_view.h"
#include "ui/wx/control_views.h"
#include "ui/wx/list_grid_view.h"
#include "zeravu/import_form.h"

namespace zeravu {

using namespace ui::wx;

TFImportView::TFImportView(WxScreen& screen, TFImport& form)
    : TFormView(screen, form, TKind::Dialog) {
  wxWindow* window = Window();
  wxPanel* top = MakePanel(window, wxRect(0, 0, form.ClientWidth, 36));
  new TLabelView(*this, top, form.lblFile, wxRect(8, 10, 400, -1));
  new TLabelView(*this, top, form.lblEncoding, wxRect(480, 10, -1, -1));
  new TComboBoxView(*this, top, form.cbEncoding, wxRect(548, 5, 144, 26));
  auto* list = new TListGridView(*this, window, form.lstPreview,
                                 wxRect(8, 36, form.ClientWidth - 16, form.ClientHeight - 140));
  // Both panels start at 0,0. Their places in the window come only from the sizer below.
  wxPanel* bottom = MakePanel(window, wxRect(0, 0, form.ClientWidth, 104));
  new TLabelView(*this, bottom, form.lblColumn, wxRect(8, 12, -1, -1));
  new TComboBoxView(*this, bottom, form.cbColumn, wxRect(40, 7, 220, 26));
  new TLabelView(*this, bottom, form.lblTarget, wxRect(276, 12, -1, -1));
  new TComboBoxView(*this, bottom, form.cbTarget, wxRect(330, 7, 180, 26));
  new TLabelView(*this, bottom, form.lblProblem, wxRect(8, 42, form.ClientWidth - 16, 24),
                 wxST_ELLIPSIZE_END);
  // Both buttons are set from the right edge: with a ClientWidth of 700, OK spans 514 to 604 and
  // Cancel spans 608 to 692.
  new TButtonView(*this, bottom, form.bbnOK, wxRect(form.ClientWidth - 186, 70, 90, 26));
  new TButtonView(*this, bottom, form.bbnCancel, wxRect(form.ClientWidth - 92, 70, 84, 26));
  auto* column = new wxBoxSizer(wxVERTICAL);
  column->Add(top, 0, wxEXPAND);
  column->Add(list, 1, wxEXPAND | wxLEFT | wxRIGHT, 8);
  column->Add(bottom, 0, wxEXPAND);
  window->SetSizer(column);
}

}  // namespace zeravu
