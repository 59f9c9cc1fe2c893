// Probable duplicates, and deletions kept so that "되살리기" brings them back while the window
// stays open: those of the duplicates dialog, the grid's Ctrl+Delete and the navigator's delete.
#include "addressbook/data_module.h"
#include "addressbook/duplicates.h"
#include "ui/screen.h"
#include "zeravu/main_form.h"

namespace zeravu {

void TFMain::KeepDeletedRecord(dbengine::TDataSet& table) {
  // A list on a server keeps no copies (they live in the file's temporary tables): its deletions
  // are for good, as they always were.
  if (!dm.conn.IsFile()) return;
  const dbengine::TField* id = table.FindField("ID");
  if (id == nullptr || id->IsNull()) return;
  FHistory.Keep({std::stoll(id->AsString())});
}

void TFMain::ShowUndeleteState() {
  spbUndelete.SetEnabled(FHistory.CanRestore());
}

bool TFMain::RefusedOnServerList() {
  if (dm.conn.IsFile()) return false;
  Screen.MessageBox(this, "서버의 주소록에서는 이 기능을 쓸 수 없습니다.", "알림",
                    ui::TMsgButtons::Ok, ui::TMsgIcon::Information);
  return true;
}

void TFMain::spbDuplicatesClick() {
  RequireOpenList();
  if (RefusedOnServerList()) return;
  StorePendingRecord();
  std::vector<std::vector<addressbook::DuplicateRecord>> sets;
  try {
    Screen.RunWithProgress(this, "중복 찾기", [&](const platform::ProgressCallback& progress) {
      sets = addressbook::DuplicateSetsIn(dm.conn, progress);
    });
  } catch (const platform::ECancelled&) {
    return;
  }
  if (sets.empty()) {
    Screen.MessageBox(this, "중복된 자료가 없습니다.", "알림", ui::TMsgButtons::Ok,
                      ui::TMsgIcon::Information);
    return;
  }
  FDuplicates.SetSets(std::move(sets));
  if (Screen.ShowModal(FDuplicates) != ui::mrOk) return;
  FHistory.Delete(FDuplicates.ToDelete());
  dm.adoTblMember.Refresh();
}

void TFMain::spbUndeleteClick() {
  RequireOpenList();
  if (!FHistory.CanRestore()) {
    Screen.MessageBox(this, "되살릴 자료가 없습니다.", "알림", ui::TMsgButtons::Ok,
                      ui::TMsgIcon::None);
    return;
  }
  StorePendingRecord();
  FHistory.RestoreLast();
  dm.adoTblMember.Refresh();
}

}  // namespace zeravu
