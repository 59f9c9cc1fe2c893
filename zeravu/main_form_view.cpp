/*
 * Builds the main form's desktop window: a top panel of buttons, the record grid, a blue bottom
 * panel with the spin edit, navigator, find box and group selector, and the status bar on the
 * frame. Each control gets a view made with new and handed this view and the form's control, at a
 * fixed pixel rectangle inside its panel. A vertical sizer then stacks the top panel, the grid and
 * the bottom panel, and it alone decides where they sit and how tall the grid is. The start
 * timer's view is the only one kept in a member.
 */
#include "zeravu/main_form_view.h"

#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/settings.h>
#include <wx/sizer.h>

#include "ui/wx/combo_box_view.h"
#include "ui/wx/control_views.h"
#include "ui/wx/convert.h"
#include "ui/wx/dbaware/db_grid_view.h"
#include "ui/wx/dbaware/db_navigator_view.h"
#include "ui/wx/spin_edit_view.h"
#include "zeravu/main_form.h"

namespace zeravu {

using namespace ui::wx;

TFMainView::TFMainView(WxScreen& screen, TFMain& form) : TFormView(screen, form, TKind::Frame) {
  wxWindow* window = Window();
  const wxColour blue(ui::clFormBlue.R, ui::clFormBlue.G, ui::clFormBlue.B);
  const wxColour windowColour = wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW);

  // 49 pixels high: two rows of 22-pixel buttons at y 0 and 24, which is also where the grid's
  // rectangle starts.
  wxPanel* buttons = MakePanel(window, wxRect(0, 0, form.ClientWidth, 49), windowColour);
  new TButtonView(*this, buttons, form.spdNewDB, wxRect(0, 0, 97, 22));
  new TButtonView(*this, buttons, form.spbMemberAdd, wxRect(100, 0, 97, 22));
  new TButtonView(*this, buttons, form.spbExcelSaveAs, wxRect(200, 0, 107, 22));
  new TButtonView(*this, buttons, form.spbDBOpen, wxRect(0, 24, 97, 22));
  new TButtonView(*this, buttons, form.spbMemberEdit, wxRect(101, 24, 96, 22));
  new TButtonView(*this, buttons, form.spbMDBSave, wxRect(200, 24, 107, 22));
  // 45 pixels high, from y 0 to 45, so this one button spans both rows of the buttons left of it.
  new TButtonView(*this, buttons, form.spbDesign, wxRect(309, 0, 105, 45));
  // The list's tools in the room right of them, in two rows like the buttons before them.
  new TButtonView(*this, buttons, form.spbImport, wxRect(418, 0, 84, 22));
  new TButtonView(*this, buttons, form.spbDuplicates, wxRect(503, 0, 84, 22));
  new TButtonView(*this, buttons, form.spbUndelete, wxRect(588, 0, 84, 22));
  new TButtonView(*this, buttons, form.spbRenew, wxRect(673, 0, 86, 22));
  new TButtonView(*this, buttons, form.spbSelectAll, wxRect(418, 24, 84, 22));
  new TButtonView(*this, buttons, form.spbSelectNone, wxRect(503, 24, 84, 22));
  new TButtonView(*this, buttons, form.spbGroups, wxRect(588, 24, 84, 22));

  // The rectangle is only a starting size; once the sizer is set, the grid is stretched to the
  // window's spare height.
  auto* grid = new TwwDBGridView(*this, window, form.wwDBGMember, wxRect(0, 49, 762, 483));

  // Placed at y 0 like the top panel; the sizer moves it below the grid, so only its height of 35
  // counts.
  wxPanel* bottom = MakePanel(window, wxRect(0, 0, form.ClientWidth, 35), blue);
  new TLabelView(*this, bottom, form.Label1, wxRect(10, 10, -1, -1));
  new TSpinEditView(*this, bottom, form.RxSE, wxRect(68, 6, 53, 21));
  new TwwDBNavigatorView(*this, bottom, form.wwDBNav, wxPoint(128, 5));
  // Right of the navigator: the find box and the group selector.
  new TLabelView(*this, bottom, form.lblFind, wxRect(314, 10, -1, -1));
  new TEditView(*this, bottom, form.edtFind, wxRect(346, 6, 200, 23));
  new TLabelView(*this, bottom, form.lblGroup, wxRect(556, 10, -1, -1));
  new TComboBoxView(*this, bottom, form.cbGroup, wxRect(588, 5, 166, 25));

  // Goes on the frame itself, 19 pixels high, outside the sizer that lays out the window's panels
  // and grid.
  new TStatusBarView(*this, Frame(), form.StatusBar1, 19);
  // Kept in FStartTimer rather than created with new like the controls above.
  FStartTimer = std::make_unique<TTimerView>(*this, form.tmAct);

  // The grid takes whatever room the window has between the two bars.
  auto* column = new wxBoxSizer(wxVERTICAL);
  column->Add(buttons, 0, wxEXPAND);
  // Proportion 1 on the grid only: the two panels keep their heights and the grid takes all the
  // rest as the window is resized.
  column->Add(grid, 1, wxEXPAND);
  column->Add(bottom, 0, wxEXPAND);
  window->SetSizer(column);
}

TFMainView::~TFMainView() = default;

}  // namespace zeravu
