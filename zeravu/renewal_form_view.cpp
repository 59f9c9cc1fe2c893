/*
 * Lays out the renewal dialog as a dialog window with the shared list-dialog layout: help line,
 * list and its two buttons.
 */
#include "zeravu/renewal_form_view.h"

#include "zeravu/list_dialog_view.h"
#include "zeravu/renewal_form.h"

namespace zeravu {

TFRenewalView::TFRenewalView(ui::wx::WxScreen& screen, TFRenewal& form)
    : TFormView(screen, form, TKind::Dialog) {
  LayOutListDialog(*this, form.lblHelp, form.lstRecords, form.bbnOK, form.bbnCancel);
}

}  // namespace zeravu
