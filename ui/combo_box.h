#pragma once

#include <functional>
#include <string>
#include <vector>

#include "ui/control.h"

namespace ui {

// A drop-down list to pick one of its items from; nothing can be typed into it. Setting the
// items or the chosen one from a handler runs no event; the user's pick (Select) runs OnChange.
class TComboBox : public TControl {
 public:
  using TControl::TControl;

  const std::vector<std::string>& Items() const { return FItems; }
  // New items and the one chosen among them (-1 or out of range: none).
  void SetItems(std::vector<std::string> items, int itemIndex = 0);

  // The chosen item's position, -1 for none.
  int ItemIndex() const { return FItemIndex; }
  void SetItemIndex(int index);
  // The chosen item, empty for none.
  std::string Text() const;

  // The user picks an item: it is chosen, and OnChange runs when that changed the choice.
  void Select(int index);
  std::function<void()> OnChange;

 private:
  int InRange(int index) const;

  std::vector<std::string> FItems;
  int FItemIndex = -1;
};

}  // namespace ui
