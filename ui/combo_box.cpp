#include "ui/combo_box.h"

namespace ui {

void TComboBox::SetItems(std::vector<std::string> items) {
  FItems = std::move(items);
  FItemIndex = -1;
  Changed.Emit();
}

void TComboBox::SetItemIndex(int index) {
  if (index < 0 || index >= static_cast<int>(FItems.size())) index = -1;
  if (index == FItemIndex) return;
  FItemIndex = index;
  Changed.Emit();
  if (OnChange) OnChange();
}

}  // namespace ui
