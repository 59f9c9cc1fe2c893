#pragma once

#include "ui/wx/form_view.h"

namespace zeravu {

class TFDuplicates;

// The duplicates dialog on the desktop: a line of help, the list of sets, and the two buttons.
class TFDuplicatesView : public ui::wx::TFormView {
 public:
  TFDuplicatesView(ui::wx::WxScreen& screen, TFDuplicates& form);
};

}  // namespace zeravu
