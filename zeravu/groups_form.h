#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "addressbook/groups.h"
#include "ui/button.h"
#include "ui/edit.h"
#include "ui/form.h"
#include "ui/label.h"
#include "ui/list_grid.h"

namespace ui {
class Screen;
}
namespace dbengine {
class TADOConnection;
}

namespace zeravu {

// The group dialog: the groups of the open address database with their sizes, a name box, and
// buttons that add, rename and delete groups at once. It can also close asking the main window
// to put the current record, or every ticked one, into the chosen group; the first row, "그룹
// 없음", stands for no group there and cannot be renamed or deleted.
class TFGroups : public ui::TForm {
 public:
  TFGroups(ui::Screen& screen, dbengine::TADOConnection& connection);

  ui::TListGrid lstGroups{"lstGroups"};
  ui::TLabel lblName{"lblName"};
  ui::TEdit edtName{"edtName"};
  ui::TButton bbnAdd{"bbnAdd"};
  ui::TButton bbnRename{"bbnRename"};
  ui::TButton bbnDelete{"bbnDelete"};
  ui::TButton bbnPutCurrent{"bbnPutCurrent"};
  ui::TButton bbnPutTicked{"bbnPutTicked"};
  ui::TButton bbnClose{"bbnClose"};

  // What the dialog asked of the records when it closed with mrOk: put the current record, or
  // the ticked ones, into PutGroup() (nothing: into no group).
  enum class TPut { Nothing, Current, Ticked };
  TPut Put() const { return FPut; }
  std::optional<std::int64_t> PutGroup() const { return FPutGroup; }

  // The groups as they are now; the row of the group chosen before stays chosen.
  void FormShow();
  void lstGroupsClickCell(int row, int col);
  void bbnAddClick();
  void bbnRenameClick();
  void bbnDeleteClick();
  void bbnPutCurrentClick();
  void bbnPutTickedClick();
  void bbnCloseClick();

 private:
  void ReadGroupList(std::optional<std::int64_t> choose);
  // The group of the current row; nothing for "그룹 없음". Tells the user and answers false when
  // a group is needed and none is chosen.
  bool ChosenGroup(std::optional<std::int64_t>& group, bool needGroup);
  // Says what is wrong with the name; true when it was a name problem.
  bool Refused(const addressbook::EGroupError& error);
  void Close(TPut put);

  ui::Screen& FScreen;
  dbengine::TADOConnection& FConnection;
  std::vector<addressbook::Group> FGroups;  // in the order of the list, after its first row
  TPut FPut = TPut::Nothing;
  std::optional<std::int64_t> FPutGroup;
};

}  // namespace zeravu
