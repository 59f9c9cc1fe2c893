#include "zeravu/duplicates_form_view.h"

#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/toplevel.h>

#include "ui/wx/control_views.h"
#include "ui/wx/list_grid_view.h"
#include "zeravu/duplicates_form.h"

namespace zeravu {

using namespace ui::wx;

TFDuplicatesView::TFDuplicatesView(WxScreen& screen, TFDuplicates& form)
    : TFormView(screen, form, TKind::Dialog) {
  wxWindow* window = Window();
  auto* help = new TLabelView(*this, window, form.lblHelp, wxRect(8, 8, -1, -1));
  auto* list = new TListGridView(*this, window, form.lstDuplicates,
                                 wxRect(8, 30, form.ClientWidth - 16, form.ClientHeight - 76));
  wxPanel* bottom = MakePanel(window, wxRect(0, 0, form.ClientWidth, 40));
  new TButtonView(*this, bottom, form.bbnDelete, wxRect(form.ClientWidth - 170, 8, 78, 26));
  new TButtonView(*this, bottom, form.bbnCancel, wxRect(form.ClientWidth - 86, 8, 78, 26));
  auto* column = new wxBoxSizer(wxVERTICAL);
  column->Add(help, 0, wxALL, 8);
  column->Add(list, 1, wxEXPAND | wxLEFT | wxRIGHT, 8);
  column->Add(bottom, 0, wxEXPAND);
  window->SetSizer(column);
}

}  // namespace zeravu
