#pragma once

#include <cstdint>
#include <vector>

#include "addressbook/duplicates.h"
#include "zeravu/list_dialog.h"

namespace zeravu {

// The sets of probable duplicates, one row per record, each set's rows together; in each set one
// record is marked to be kept (the first, until the user clicks another). "삭제" asks first; the
// main window then deletes every record not kept.
class TFDuplicates : public TListDialog {
 public:
  explicit TFDuplicates(ui::Screen& screen);

  void SetSets(std::vector<std::vector<addressbook::DuplicateRecord>> sets);
  // The IDs of every record not kept, in the order of the list.
  std::vector<std::int64_t> ToDelete() const;

 protected:
  std::string Question() const override;
  // A click anywhere on a record's row keeps that record of its set instead.
  void lstRecordsClickCell(int row, int col) override;

 private:
  struct TRow {
    std::size_t Set;
    addressbook::DuplicateRecord Record;
  };
  void ShowRows();

  std::vector<TRow> FRows;
  std::vector<std::int64_t> FKept;  // per set
};

}  // namespace zeravu
