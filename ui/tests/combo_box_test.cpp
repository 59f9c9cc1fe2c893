#include "ui/combo_box.h"

#include <gtest/gtest.h>

namespace ui {
namespace {

TEST(ComboBox, OnlyAChoiceAmongTheItemsIsKeptAndOnlyARealChangeIsAnnounced) {
  TComboBox cbSheet("cbSheet");
  int changes = 0, picks = 0;
  cbSheet.Changed.Connect([&] { ++changes; });
  cbSheet.OnChange = [&] { ++picks; };
  cbSheet.SetItems({"2 × 4", "3 × 7"});
  EXPECT_EQ(cbSheet.ItemIndex(), -1);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(picks, 0);  // new items are not a pick

  cbSheet.SetItemIndex(1);
  cbSheet.SetItemIndex(1);
  EXPECT_EQ(cbSheet.ItemIndex(), 1);
  EXPECT_EQ(picks, 1);
  for (int outside : {2, -5}) {
    cbSheet.SetItemIndex(outside);
    EXPECT_EQ(cbSheet.ItemIndex(), -1) << outside;
  }
  EXPECT_EQ(picks, 2);  // from 1 to none, then none stays none

  cbSheet.SetItemIndex(0);
  cbSheet.SetItems({"2 × 8"});
  EXPECT_EQ(cbSheet.ItemIndex(), -1);
}

}  // namespace
}  // namespace ui
