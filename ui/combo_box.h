#pragma once

#include <functional>
#include <string>
#include <vector>

#include "ui/control.h"

namespace ui {

// A drop-down list the user picks one item of; typing text of one's own is not offered.
class TComboBox : public TControl {
 public:
  using TControl::TControl;

  const std::vector<std::string>& Items() const { return FItems; }
  // New items; the choice goes back to none.
  void SetItems(std::vector<std::string> items);
  // The chosen item's place in Items, -1 for none.
  int ItemIndex() const { return FItemIndex; }
  // Picked by the user or set by a handler; either way OnChange runs when the choice changed.
  // A place outside the items chooses none.
  void SetItemIndex(int index);

  std::function<void()> OnChange;

 private:
  std::vector<std::string> FItems;
  int FItemIndex = -1;
};

}  // namespace ui
