#include "zeravu/renewal_form_view.h"

#include "zeravu/list_dialog_view.h"
#include "zeravu/renewal_form.h"

namespace zeravu {

TFRenewalView::TFRenewalView(ui::wx::WxScreen& screen, TFRenewal& form)
    : TFormView(screen, form, TKind::Dialog) {
  LayOutListDialog(*this, form.lblHelp, form.lstRenewal, form.bbnRenew, form.bbnCancel);
}

}  // namespace zeravu
