// "가져오기": a spreadsheet list or a vCard file into the open address list, after a look at its
// first rows, all of it or nothing.
#include "addressbook/address_import.h"
#include "addressbook/data_module.h"
#include "addressbook/record_list.h"
#include "platform/today.h"
#include "ui/screen.h"
#include "zeravu/main_form.h"

namespace zeravu {

void TFMain::spbImportClick() {
  RequireOpenList();
  ODImport.Title = "가져오기";
  ODImport.InitialDir = FExcelDirPath;
  if (!ODImport.Execute(Screen)) return;
  if (dm.conn.ReadOnly()) {
    Screen.MessageBox(this, "읽기 전용 데이터베이스에는 자료를 가져올 수 없습니다.", "실패",
                      ui::TMsgButtons::Ok, ui::TMsgIcon::Error);
    return;
  }
  FImport.Open(ODImport.FileName);
  if (Screen.ShowModal(FImport) != ui::mrOk || !FImport.Preview()) return;
  StorePendingRecord();
  int imported = 0;
  try {
    Screen.RunWithProgress(this, "가져오기", [&](const platform::ProgressCallback& progress) {
      addressbook::ImportFile file(FImport.FileName(), FImport.Encoding());
      imported = addressbook::ImportRecords(
          dm, file.Source(), FImport.Preview()->Mapping, platform::TodayText(),
          [&](std::uint64_t, std::uint64_t) { return progress(file.BytesRead(), file.Size()); });
    });
  } catch (const platform::ECancelled&) {
    return;
  } catch (const platform::Exception& e) {
    Screen.MessageBox(this,
                      std::string("가져오기에 실패하여 아무것도 가져오지 않았습니다.\n") + e.what(),
                      "실패", ui::TMsgButtons::Ok, ui::TMsgIcon::Error);
    return;
  }
  RefreshRecordTable();
  Screen.MessageBox(this, addressbook::CountText(imported) + "건을 가져왔습니다.", "성공",
                    ui::TMsgButtons::Ok, ui::TMsgIcon::Information);
}

}  // namespace zeravu
