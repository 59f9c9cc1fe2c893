// The drop-down list and the list grid: what a handler sets runs no event, what the user does
// runs the form's handlers once.
#include <gtest/gtest.h>

#include "ui/combo_box.h"
#include "ui/list_grid.h"

namespace ui {
namespace {

TEST(ComboBox, OnlyTheUsersPickRunsOnChangeAndOnlyWhenTheChoiceChanged) {
  TComboBox box("cbGroup");
  int changes = 0;
  box.OnChange = [&] { ++changes; };
  box.SetItems({"전체", "친구", "그룹 없음"});
  EXPECT_EQ(box.ItemIndex(), 0);
  EXPECT_EQ(box.Text(), "전체");
  box.SetItemIndex(2);
  EXPECT_EQ(box.Text(), "그룹 없음");
  box.SetItems({"전체", "그룹 없음"}, 5);
  EXPECT_EQ(box.ItemIndex(), -1);
  EXPECT_EQ(box.Text(), "");
  EXPECT_EQ(changes, 0);
  box.Select(1);
  box.Select(1);
  box.Select(7);
  EXPECT_EQ(changes, 2);
  EXPECT_EQ(box.ItemIndex(), -1);
}

TEST(ListGrid, RowsCellsAndTheCurrentRow) {
  TListGrid grid("lstGroups");
  grid.SetColumns({{"남김", 4, true}, {"이름", 10, false}});
  std::vector<std::pair<int, int>> clicks;
  std::vector<int> titles;
  grid.OnClickCell = [&](int row, int col) { clicks.emplace_back(row, col); };
  grid.OnTitleClick = [&](int col) { titles.push_back(col); };
  EXPECT_EQ(grid.Row(), -1);
  grid.SetRows({{"True", "가"}, {"", "나"}, {"False"}});
  EXPECT_EQ(grid.Row(), 0);
  EXPECT_TRUE(grid.Checked(0, 0));
  EXPECT_FALSE(grid.Checked(2, 0));
  EXPECT_EQ(grid.Cell(2, 1), "");  // a missing cell reads empty
  EXPECT_EQ(grid.Cell(9, 0), "");
  grid.SetCell(2, 1, "다");
  EXPECT_EQ(grid.Cell(2, 1), "다");
  EXPECT_THROW(grid.SetCell(3, 0, "x"), std::out_of_range);

  grid.ClickCell(2, 0);
  grid.ClickCell(5, 0);  // below the last row: nothing
  grid.ClickTitle(1);
  grid.ClickTitle(2);
  EXPECT_EQ(grid.Row(), 2);
  EXPECT_EQ(clicks, (std::vector<std::pair<int, int>>{{2, 0}}));
  EXPECT_EQ(titles, std::vector<int>{1});

  grid.SetRows({{"", "가"}, {"", "나"}, {"", "다"}, {"", "라"}});
  EXPECT_EQ(grid.Row(), 2);  // still a row: stays
  grid.SetRows({{"", "가"}});
  EXPECT_EQ(grid.Row(), 0);
  grid.SetRows({});
  EXPECT_EQ(grid.Row(), -1);
}

}  // namespace
}  // namespace ui
