/*
 * Shows TFDuplicates as a dialog, its help line, record list and two buttons placed by the shared
 * list-dialog layout.
 */
#include "zeravu/duplicates_form_view.h"

#include "zeravu/duplicates_form.h"
#include "zeravu/list_dialog_view.h"

namespace zeravu {

TFDuplicatesView::TFDuplicatesView(ui::wx::WxScreen& screen, TFDuplicates& form)
    : TFormView(screen, form, TKind::Dialog) {
  LayOutListDialog(*this, form.lblHelp, form.lstRecords, form.bbnOK, form.bbnCancel);
}

}  // namespace zeravu
