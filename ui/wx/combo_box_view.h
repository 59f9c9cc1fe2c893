#pragma once

#include <wx/choice.h>

#include "ui/combo_box.h"
#include "ui/wx/control_binding.h"

namespace ui::wx {

class TFormView;

// The toolkit's drop-down choice; the user's pick goes to the model as Select, which runs its
// OnChange.
class TComboBoxView : public wxChoice {
 public:
  TComboBoxView(TFormView& form, wxWindow* parent, TComboBox& model, const wxRect& rect);

 private:
  void Refresh();

  TComboBox& FModel;
  TControlBinding FBinding;
};

}  // namespace ui::wx
