/*
 * Places the group dialog's controls at fixed pixel rectangles on the view's window. The list is
 * on the left, with the name label and box below it. The buttons stand in a column on the right:
 * the two put buttons are set apart from the editing ones, and the close button is at the bottom.
 */
#include "zeravu/groups_form_view.h"

#include <wx/toplevel.h>

#include "ui/wx/control_views.h"
#include "ui/wx/list_grid_view.h"
#include "zeravu/groups_form.h"

namespace zeravu {

using namespace ui::wx;

TFGroupsView::TFGroupsView(WxScreen& screen, TFGroups& form)
    : TFormView(screen, form, TKind::Dialog) {
  wxWindow* window = Window();
  new TListGridView(*this, window, form.lstGroups, wxRect(8, 8, 232, 248));
  new TLabelView(*this, window, form.lblName, wxRect(8, 268, -1, -1));
  new TEditView(*this, window, form.edtName, wxRect(44, 264, 196, 23));
  new TButtonView(*this, window, form.bbnAdd, wxRect(250, 8, 114, 24));
  new TButtonView(*this, window, form.bbnRename, wxRect(250, 36, 114, 24));
  new TButtonView(*this, window, form.bbnDelete, wxRect(250, 64, 114, 24));
  new TButtonView(*this, window, form.bbnPutCurrent, wxRect(250, 120, 114, 24));
  new TButtonView(*this, window, form.bbnPutTicked, wxRect(250, 148, 114, 24));
  new TButtonView(*this, window, form.bbnClose, wxRect(250, 264, 114, 24));
}

}  // namespace zeravu
