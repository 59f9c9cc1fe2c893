/*
 * Runs the group dialog against the open connection: every change goes to the database at once,
 * and the list is then read again from it. Row 0 of the list is the no-group row, and row n stands
 * for FGroups[n-1], so ChosenGroup turns the current row into a group ID. Name errors come back as
 * EGroupError, and Refused turns them into messages. The two put buttons record what was asked and
 * the chosen group, then close with mrOk.
 */
#include "zeravu/groups_form.h"

#include "addressbook/record_list.h"
#include "ui/screen.h"

namespace zeravu {

namespace {

const char* const kNoGroup = "그룹 없음";

void Tell(ui::Screen& screen, const ui::TForm* owner, const std::string& text) {
  screen.MessageBox(owner, text, "알림", ui::TMsgButtons::Ok, ui::TMsgIcon::None);
}

}  // namespace

TFGroups::TFGroups(ui::Screen& screen, dbengine::TADOConnection& connection)
    : ui::TForm("TFGroups"), FScreen(screen), FConnection(connection) {
  // A dialog border that stays above other windows and is centred on the main form.
  SetCaption("그룹 관리");
  BorderStyle = ui::TBorderStyle::Dialog;
  FormStyle = ui::TFormStyle::StayOnTop;
  Position = ui::TPosition::MainFormCenter;
  ClientWidth = 372;
  ClientHeight = 300;
  Color = ui::clFormBlue;

  lstGroups.SetColumns({{"그룹", 20, false}, {"자료 수", 7, false}});
  lstGroups.OnClickCell = [this](int row, int col) { lstGroupsClickCell(row, col); };
  lblName.SetCaption("이름: ");
  const std::pair<ui::TButton*, const char*> captions[] = {{&bbnAdd, "추가"},
                                                           {&bbnRename, "이름 바꾸기"},
                                                           {&bbnDelete, "삭제"},
                                                           {&bbnPutCurrent, "현재 자료 넣기"},
                                                           {&bbnPutTicked, "선택 자료 넣기"},
                                                           {&bbnClose, "닫기"}};
  for (const auto& [button, caption] : captions) button->SetCaption(caption);
  bbnAdd.OnClick = [this] { bbnAddClick(); };
  bbnRename.OnClick = [this] { bbnRenameClick(); };
  bbnDelete.OnClick = [this] { bbnDeleteClick(); };
  bbnPutCurrent.OnClick = [this] { bbnPutCurrentClick(); };
  bbnPutTicked.OnClick = [this] { bbnPutTickedClick(); };
  bbnClose.OnClick = [this] { bbnCloseClick(); };
  OnShow = [this] { FormShow(); };
  SetActiveControl(&edtName);
}

void TFGroups::FormShow() {
  // The result of an earlier closing is reset, so a showing closed with "닫기" reports Nothing.
  FPut = TPut::Nothing;
  FPutGroup.reset();
  std::optional<std::int64_t> chosen;
  // The current row is read before ReadGroupList replaces the rows, so the same group stays
  // chosen; on the first showing FGroups is empty and row 0 is chosen.
  ChosenGroup(chosen, false);
  ReadGroupList(chosen);
}

// With groups 7 and 9 and choose 9, the rows are the no-group row, 7 and 9, and row 2 is chosen. A
// nullopt, or an ID no group has, leaves row 0 chosen.
void TFGroups::ReadGroupList(std::optional<std::int64_t> choose) {
  FGroups = addressbook::ReadGroups(FConnection);
  std::vector<std::vector<std::string>> rows;
  rows.push_back({kNoGroup, ""});
  int chosenRow = 0;
  for (const addressbook::Group& group : FGroups) {
    if (group.Id == choose) chosenRow = static_cast<int>(rows.size());
    // GroupSize is queried once per group each time the list is read.
    rows.push_back(
        {group.Name, addressbook::CountText(addressbook::GroupSize(FConnection, group.Id))});
  }
  lstGroups.SetRows(std::move(rows));
  lstGroups.SetRow(chosenRow);
}

bool TFGroups::ChosenGroup(std::optional<std::int64_t>& group, bool needGroup) {
  const int row = lstGroups.Row();
  group.reset();
  // Row 0, -1, or any row past FGroups gives no group.
  if (row >= 1 && row <= static_cast<int>(FGroups.size()))
    group = FGroups[static_cast<std::size_t>(row - 1)].Id;
  if (needGroup && !group) {
    Tell(FScreen, this, "그룹을 선택 해주세요.");
    return false;
  }
  return true;
}

void TFGroups::lstGroupsClickCell(int row, int) {
  // The chosen group's name goes into the box, ready to be changed.
  edtName.SetText(row >= 1 ? lstGroups.Cell(row, 0) : std::string());
}

bool TFGroups::Refused(const addressbook::EGroupError& error) {
  switch (error.Problem) {
    case addressbook::GroupNameProblem::Empty:
      Tell(FScreen, this, "그룹 이름을 입력 해주세요.");
      return true;
    case addressbook::GroupNameProblem::TooLong:
      Tell(FScreen, this,
           "그룹 이름은 " + std::to_string(addressbook::kGroupNameCharacters) +
               "자까지 쓸 수 있습니다.");
      return true;
    case addressbook::GroupNameProblem::Taken:
      Tell(FScreen, this, "같은 이름의 그룹이 있습니다.");
      return true;
    // None falls through to false, so the caller rethrows the error.
    case addressbook::GroupNameProblem::None:
      break;
  }
  return false;
}

void TFGroups::bbnAddClick() {
  try {
    const std::int64_t added = addressbook::AddGroup(FConnection, edtName.Text());
    ReadGroupList(added);
  } catch (const addressbook::EGroupError& e) {
    // Errors that are not name problems are thrown on.
    if (!Refused(e)) throw;
  }
}

void TFGroups::bbnRenameClick() {
  std::optional<std::int64_t> group;
  if (!ChosenGroup(group, true)) return;
  try {
    addressbook::RenameGroup(FConnection, *group, edtName.Text());
    // The renamed group stays chosen, its row showing the new name.
    ReadGroupList(group);
  } catch (const addressbook::EGroupError& e) {
    if (!Refused(e)) throw;
  }
}

void TFGroups::bbnDeleteClick() {
  std::optional<std::int64_t> group;
  if (!ChosenGroup(group, true)) return;
  // The name is taken from the list, where the chosen row still shows it.
  const std::string name = lstGroups.Cell(lstGroups.Row(), 0);
  const int size = addressbook::GroupSize(FConnection, *group);
  std::string question = "'" + name + "' 그룹을 삭제하시겠습니까?";
  // The count of records left without a group is added only when the group has any.
  if (size > 0)
    question += "\n이 그룹의 자료 " + addressbook::CountText(size) + "건은 그룹 없이 남습니다.";
  if (FScreen.MessageBox(this, question, "주의", ui::TMsgButtons::OkCancel,
                         ui::TMsgIcon::Warning) != ui::mrOk)
    return;
  addressbook::DeleteGroup(FConnection, *group);
  edtName.SetText("");
  // After deletion row 0, the no-group row, is chosen.
  ReadGroupList(std::nullopt);
}

void TFGroups::Close(TPut put) {
  std::optional<std::int64_t> group;
  // On row 0 the group is nullopt, so the main window is asked to put the records into no group.
  ChosenGroup(group, false);
  FPut = put;
  FPutGroup = group;
  SetModalResult(ui::mrOk);
}

void TFGroups::bbnPutCurrentClick() {
  Close(TPut::Current);
}

void TFGroups::bbnPutTickedClick() {
  Close(TPut::Ticked);
}

void TFGroups::bbnCloseClick() {
  // FPut stays as FormShow set it, Nothing.
  SetModalResult(ui::mrCancel);
}

}  // namespace zeravu
