/*
 * Builds the duplicates dialog's rows from sets of probable duplicates and keeps, for each set,
 * the ID of the record to keep. FRows holds each record with the index of its set, and FKept holds
 * one ID per set index. Clicks, the first column's mark and ToDelete therefore all look up the
 * kept ID through the row's set. The list is redrawn from these two vectors after each change.
 */
#include "zeravu/duplicates_form.h"

#include "addressbook/record_list.h"
#include "ui/screen.h"

namespace zeravu {

TFDuplicates::TFDuplicates(ui::Screen& screen)
    : TListDialog(screen, "TFDuplicates", "중복 찾기", "삭제") {
  ClientWidth = 700;
  lblHelp.SetCaption("같은 사람으로 보이는 자료입니다. 묶음마다 남길 자료를 누르십시오.");
  lstRecords.SetColumns({{"남김", 4, true},
                         {"묶음", 4, false},
                         {"이름", 10, false},
                         {"우편번호", 7, false},
                         {"주소", 30, false},
                         {"상세주소", 14, false},
                         {"회사", 12, false},
                         {"전화", 13, false}});
}

// Each set's first record is read, so every set must hold at least one. With sets {A,B} and
// {C,D,E}, FKept becomes {A,C} and five rows carry sets 0,0,1,1,1.
void TFDuplicates::SetSets(std::vector<std::vector<addressbook::DuplicateRecord>> sets) {
  FRows.clear();
  FKept.clear();
  for (std::size_t set = 0; set < sets.size(); ++set) {
    FKept.push_back(sets[set].front().Id);
    for (addressbook::DuplicateRecord& record : sets[set])
      FRows.push_back({set, std::move(record)});
  }
  ShowRows();
  lstRecords.SetRow(FRows.empty() ? -1 : 0);
}

void TFDuplicates::ShowRows() {
  std::vector<std::vector<std::string>> rows;
  for (const TRow& row : FRows) {
    const addressbook::DuplicateRecord& r = row.Record;
    // The kept record gets the "True" mark, the set is numbered from 1, and the mobile number
    // stands in for the phone when there is one.
    rows.push_back({FKept[row.Set] == r.Id ? "True" : "", std::to_string(row.Set + 1), r.Name,
                    r.Postcode, r.Address, r.Detail, r.Company,
                    r.Mobile.empty() ? r.Phone : r.Mobile});
  }
  lstRecords.SetRows(std::move(rows));
}

std::vector<std::int64_t> TFDuplicates::ToDelete() const {
  std::vector<std::int64_t> ids;
  for (const TRow& row : FRows)
    if (FKept[row.Set] != row.Record.Id) ids.push_back(row.Record.Id);
  return ids;
}

void TFDuplicates::lstRecordsClickCell(int row, int) {
  // Rows outside the list, such as -1 when no row is current, are ignored.
  if (row < 0 || row >= static_cast<int>(FRows.size())) return;
  const TRow& clicked = FRows[static_cast<std::size_t>(row)];
  FKept[clicked.Set] = clicked.Record.Id;
  ShowRows();
}

std::string TFDuplicates::Question() const {
  const std::size_t count = ToDelete().size();
  // The count is 0 only when every set holds a single record or there are no sets; the question is
  // then empty.
  if (count == 0) return "";
  return "남기지 않은 자료 " + addressbook::CountText(static_cast<long long>(count)) +
         "건을 삭제하시겠습니까?\n삭제한 자료는 '되살리기'로 되살릴 수 있습니다.";
}

}  // namespace zeravu
