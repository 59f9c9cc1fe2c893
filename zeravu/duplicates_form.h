#pragma once

#include <cstdint>
#include <vector>

#include "addressbook/duplicates.h"
#include "ui/button.h"
#include "ui/form.h"
#include "ui/label.h"
#include "ui/list_grid.h"

namespace ui {
class Screen;
}

namespace zeravu {

// The sets of probable duplicates, one row per record, each set's rows together; in each set one
// record is marked to be kept (the first, until the user clicks another). "삭제" asks first and
// closes with mrOk: the main window then deletes every record not kept.
class TFDuplicates : public ui::TForm {
 public:
  explicit TFDuplicates(ui::Screen& screen);

  ui::TLabel lblHelp{"lblHelp"};
  ui::TListGrid lstDuplicates{"lstDuplicates"};
  ui::TButton bbnDelete{"bbnDelete"};
  ui::TButton bbnCancel{"bbnCancel"};

  void SetSets(std::vector<std::vector<addressbook::DuplicateRecord>> sets);
  // The IDs of every record not kept, in the order of the list.
  std::vector<std::int64_t> ToDelete() const;

  // A click anywhere on a record's row keeps that record of its set instead.
  void lstDuplicatesClickCell(int row, int col);
  void bbnDeleteClick();
  void bbnCancelClick();

 private:
  struct TRow {
    std::size_t Set;
    addressbook::DuplicateRecord Record;
  };
  void ShowRows();

  ui::Screen& FScreen;
  std::vector<TRow> FRows;
  std::vector<std::int64_t> FKept;  // per set
};

}  // namespace zeravu
