/*
 * Keeps the item list and the chosen position. Every index passes through InRange, so FItemIndex
 * is always -1 or a valid position.
 */
#include "ui/combo_box.h"

namespace ui {

int TComboBox::InRange(int index) const {
  return index >= 0 && index < static_cast<int>(FItems.size()) ? index : -1;
}

void TComboBox::SetItems(std::vector<std::string> items, int itemIndex) {
  FItems = std::move(items);
  FItemIndex = InRange(itemIndex);
  Changed.Emit();
}

void TComboBox::SetItemIndex(int index) {
  Set(FItemIndex, InRange(index));
}

std::string TComboBox::Text() const {
  return FItemIndex >= 0 ? FItems[static_cast<std::size_t>(FItemIndex)] : std::string();
}

// A pick that leaves the choice unchanged, including an out-of-range one while nothing is chosen,
// runs no OnChange.
void TComboBox::Select(int index) {
  const int chosen = InRange(index);
  if (chosen == FItemIndex) return;
  Set(FItemIndex, chosen);
  if (OnChange) OnChange();
}

}  // namespace ui
