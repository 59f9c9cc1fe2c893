#pragma once

#include "ui/wx/form_view.h"

namespace zeravu {

class TFGroups;

// The group dialog on the desktop: the list of groups, the name box and the buttons beside them.
class TFGroupsView : public ui::wx::TFormView {
 public:
  TFGroupsView(ui::wx::WxScreen& screen, TFGroups& form);
};

}  // namespace zeravu
