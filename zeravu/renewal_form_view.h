#pragma once

#include "ui/wx/form_view.h"

namespace zeravu {

class TFRenewal;

// The renewal dialog on the desktop: a line of counts, the list of records, and the two buttons.
class TFRenewalView : public ui::wx::TFormView {
 public:
  TFRenewalView(ui::wx::WxScreen& screen, TFRenewal& form);
};

}  // namespace zeravu
