// The record list's own tools: the find box, the group selector and the group dialog, sorting
// by a column, ticking every record shown, and the record counts.
#include "addressbook/data_module.h"
#include "addressbook/find_condition.h"
#include "addressbook/find_index.h"
#include "dbengine/errors.h"
#include "ui/screen.h"
#include "zeravu/main_form.h"

namespace zeravu {

namespace {

const char* const kAllGroups = "전체";
const char* const kNoGroup = "그룹 없음";

// Whether the find text has a word the index can narrow, so that making the index helps.
bool IndexHelps(const std::string& text) {
  for (const std::string& word : addressbook::FindWords(text))
    if (dbengine::ContainsMatch(word)) return true;
  return false;
}

}  // namespace

void TFMain::TListWatch::Changed() {
  FForm.ShowRecordCounts();
  FForm.ShowUndeleteState();
}

void TFMain::RequireOpenList() const {
  if (!dm.adoTblMember.Active()) throw dbengine::EDatabaseError(dbengine::kClosedDataSetMessage);
}

// ---- opening ----

void TFMain::ResetListView() {
  FQuietFind = true;
  edtFind.SetText("");
  FQuietFind = false;
  FGroupChoice = {};
  FFindIndexAsked = false;
  FTotalStamp.reset();
  dm.adoTblMember.SetFilter("");
  wwDBGMember.SetSortMark(-1, false);
}

void TFMain::ListOpened() {
  // The order of IndexFieldNames, as every open gives it, whatever the last list was sorted by.
  if (!dm.adoTblMember.Sort().empty()) dm.adoTblMember.SetSort("");
  FTotalStamp.reset();  // the stamps of another connection say nothing of this one
  ReadGroupChoices();
  ShowRecordCounts();
}

void TFMain::ReadGroupChoices() {
  const bool groups = dm.adoTblMember.Active() && addressbook::HasGroupTable(dm.conn);
  FGroupList = groups ? addressbook::ReadGroups(dm.conn) : std::vector<addressbook::Group>{};
  std::vector<std::string> items = {kAllGroups};
  int chosen = 0;
  for (const addressbook::Group& group : FGroupList) {
    if (FGroupChoice.Kind == addressbook::GroupChoice::TKind::Group &&
        FGroupChoice.Group == group.Id)
      chosen = static_cast<int>(items.size());
    items.push_back(group.Name);
  }
  // A list made elsewhere, without the table of groups, has nothing to choose.
  if (groups) items.push_back(kNoGroup);
  if (groups && FGroupChoice.Kind == addressbook::GroupChoice::TKind::NoGroup)
    chosen = static_cast<int>(items.size()) - 1;
  // A chosen group that is gone leaves the choice of all records.
  if (chosen == 0) FGroupChoice = {};
  cbGroup.SetItems(std::move(items), chosen);
}

// ---- find and group ----

void TFMain::edtFindChange() {
  if (!FQuietFind) ApplyListFilter();
}

void TFMain::edtFindKeyPress(char32_t& key) {
  if (key != ui::VK_ESCAPE) return;
  key = 0;
  edtFind.SetText("");
}

void TFMain::cbGroupChange() {
  const int index = cbGroup.ItemIndex();
  const int groups = static_cast<int>(FGroupList.size());
  if (index >= 1 && index <= groups)
    FGroupChoice = {addressbook::GroupChoice::TKind::Group,
                    FGroupList[static_cast<std::size_t>(index - 1)].Id};
  else if (index == groups + 1)
    FGroupChoice = {addressbook::GroupChoice::TKind::NoGroup, 0};
  else
    FGroupChoice = {};
  ApplyListFilter();
}

bool TFMain::FindIndexReady() {
  const dbengine::TTextIndex& index = addressbook::FindIndex();
  if (index.Exists(dm.conn)) return true;
  if (FFindIndexAsked || dm.conn.ReadOnly() || !dm.conn.IsFile() || !IndexHelps(edtFind.Text()) ||
      addressbook::TotalRecords(dm.conn) < addressbook::kFindIndexRecords)
    return false;
  FFindIndexAsked = true;
  bool made = false;
  try {
    Screen.RunWithProgress(this, "찾기 준비", [&](const platform::ProgressCallback& progress) {
      made = index.Make(dm.conn, progress);
    });
  } catch (const platform::ECancelled&) {
    // The list is searched record by record instead, as on a smaller list.
  }
  return made;
}

void TFMain::ApplyListFilter() {
  dbengine::TADOTable& table = dm.adoTblMember;
  if (!table.Active()) return;
  const addressbook::ListFilter filter = addressbook::ListFilterFor(
      edtFind.Text(), FGroupChoice, FindIndexReady() ? &dm.conn : nullptr);
  table.SetFilter(filter.Condition, filter.Parameters);
  ShowRecordCounts();
}

void TFMain::ShowRecordCounts() {
  const dbengine::TADOTable& table = dm.adoTblMember;
  if (!table.Active()) {
    StatusBar1.SetPanelText(2, "");
    return;
  }
  const int shown = table.RecordCount();
  const dbengine::TADOConnection::TChangeStamp stamp = dm.conn.ChangeStamp();
  if (!table.Filter().empty() && FTotalStamp != stamp) {
    FTotalRecords = addressbook::TotalRecords(dm.conn);
    FTotalStamp = stamp;
  }
  // A new record not yet stored is one of all the records too.
  const int all =
      table.Filter().empty() ? shown : FTotalRecords + (table.State() == dbengine::dsInsert);
  StatusBar1.SetPanelText(2, addressbook::CountText(shown) + " / " + addressbook::CountText(all));
}

// ---- sort ----

void TFMain::wwDBGMemberTitleClick(int col) {
  const std::string field = wwDBGMember.Columns()[static_cast<std::size_t>(col)].FieldName;
  dbengine::TADOTable& table = dm.adoTblMember;
  // A second click on the same title turns the order round.
  const bool descending = table.Sort() == field + " ASC";
  table.SetSort(field + (descending ? " DESC" : " ASC"));
  wwDBGMember.SetSortMark(col, descending);
}

// ---- ticks ----

void TFMain::TickShownRecords(bool tick) {
  RequireOpenList();
  try {
    Screen.RunWithProgress(this, tick ? "모두 선택" : "모두 해제",
                           [&](const platform::ProgressCallback& progress) {
                             dbengine::TProgressScope scope(dm.conn, progress);
                             dm.adoTblMember.SetFieldForShownRows("선택", tick);
                           });
  } catch (const platform::ECancelled&) {
    // The statement changed nothing; the list shows what it showed.
  }
}

void TFMain::spbSelectAllClick() {
  TickShownRecords(true);
}

void TFMain::spbSelectNoneClick() {
  TickShownRecords(false);
}

// ---- the group dialog ----

void TFMain::spbGroupsClick() {
  RequireOpenList();
  if (!addressbook::HasGroupTable(dm.conn)) {
    Screen.MessageBox(this, "이 데이터베이스에는 그룹 표(GROUP_ID)가 없습니다.", "알림",
                      ui::TMsgButtons::Ok, ui::TMsgIcon::None);
    return;
  }
  StorePendingRecord();
  const int result = Screen.ShowModal(FGroups);
  if (result == ui::mrOk) PutIntoGroup(FGroups.Put(), FGroups.PutGroup());
  ReadGroupChoices();
  ApplyListFilter();
}

void TFMain::PutIntoGroup(TFGroups::TPut put, std::optional<std::int64_t> group) {
  dbengine::TDataSet& table = dm.adoTblMember;
  const auto tell = [this](const char* text) {
    Screen.MessageBox(this, text, "알림", ui::TMsgButtons::Ok, ui::TMsgIcon::None);
  };
  if (put == TFGroups::TPut::Current) {
    if (table.IsEmpty()) return tell("자료가 없습니다.");
    table.Edit();
    dbengine::TField& gid = table.FieldByName("GID");
    if (group)
      gid.SetAsString(std::to_string(*group));
    else
      gid.Clear();
    table.Post();
  } else if (put == TFGroups::TPut::Ticked) {
    if (addressbook::PutTickedIntoGroup(dm.conn, group) == 0)
      return tell("선택한 자료가 없습니다.");
    table.Refresh();
  }
}

}  // namespace zeravu
