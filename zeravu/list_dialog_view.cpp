/*
 * Builds the shared list-dialog layout in a form view's window. The help label and the list go
 * straight on the window and the two buttons on a bottom panel, and a vertical sizer stacks the
 * three.
 */
#include "zeravu/list_dialog_view.h"

#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/toplevel.h>

#include "ui/form.h"
#include "ui/wx/control_views.h"
#include "ui/wx/list_grid_view.h"

namespace zeravu {

using namespace ui::wx;

void LayOutListDialog(TFormView& view, ui::TLabel& help, ui::TListGrid& list, ui::TButton& ok,
                      ui::TButton& cancel) {
  wxWindow* window = view.Window();
  const int width = view.Form().ClientWidth;
  const int height = view.Form().ClientHeight;
  auto* helpView = new TLabelView(view, window, help, wxRect(8, 8, -1, -1));
  // The starting height leaves 30 above the list and 46 below it. The sizer then gives the list
  // all the room that the help line and the 40-high panel leave.
  auto* listView = new TListGridView(view, window, list, wxRect(8, 30, width - 16, height - 76));
  wxPanel* bottom = MakePanel(window, wxRect(0, 0, width, 40));
  new TButtonView(view, bottom, ok, wxRect(width - 170, 8, 78, 26));
  new TButtonView(view, bottom, cancel, wxRect(width - 86, 8, 78, 26));
  auto* column = new wxBoxSizer(wxVERTICAL);
  column->Add(helpView, 0, wxALL, 8);
  column->Add(listView, 1, wxEXPAND | wxLEFT | wxRIGHT, 8);
  column->Add(bottom, 0, wxEXPAND);
  window->SetSizer(column);
}

}  // namespace zeravu
