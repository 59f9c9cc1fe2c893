/*
 * Holds the main window's logic. The constructor captions and wires every button, the grid, the
 * find box and the timer, and sets up the file dialogs. FormCreate checks the launch token, opens
 * the settings file and makes the data folders, and only then enables a timer whose first tick
 * carries out the command-line mode. Creating and opening a database both store any pending
 * record, close the member table and database, then reopen them and reset the list view and status
 * panel. The member table's BeforeDelete hook is set here and cleared in the destructor.
 */
#include "zeravu/main_form.h"

#include <exception>
#include <tuple>

#include "addressbook/data_module.h"
#include "addressbook/new_database.h"
#include "dbengine/access/access_cache.h"
#include "dbengine/access/access_file.h"
#include "dbengine/errors.h"
#include "platform/errors.h"
#include "platform/folders.h"
#include "platform/launch_token.h"
#include "platform/numbers.h"
#include "platform/paths.h"
#include "ui/screen.h"

namespace zeravu {

namespace {

const char* const kSettingsFile = "zeder.INI";
const char* const kDatabaseError = "데이터베이스에 오류가 있습니다.";
const char* const kAccessFilterName = "Microsoft Access Files(*.mdb)";

}  // namespace

TFMain::TFMain(ui::Screen& screen, Tdm& dataModule, TFAddrInfoIn& entryForm,
               TEnvironment environment)
    : ui::TForm("TFMain"),
      Screen(screen),
      dm(dataModule),
      FAddrInfoIn(entryForm),
      FEnvironment(std::move(environment)) {
  SetCaption("자료관리");
  FormStyle = ui::TFormStyle::StayOnTop;
  Position = ui::TPosition::Designed;
  Left = 274;
  Top = 101;
  ClientWidth = 762;
  ClientHeight = 586;
  Color = ui::clFormBlue;

  spdNewDB.SetCaption("새 자료");
  spbMemberAdd.SetCaption("자료추가");
  spbExcelSaveAs.SetCaption("엑셀로 저장");
  spbDBOpen.SetCaption("자료열기");
  spbMemberEdit.SetCaption("자료편집");
  spbMDBSave.SetCaption("저장");
  spbDesign.SetCaption("라벨 디자인");
  spdNewDB.SetGlyph(ui::TGlyph::New);
  spbMemberAdd.SetGlyph(ui::TGlyph::Add);
  spbExcelSaveAs.SetGlyph(ui::TGlyph::SaveAs);
  spbDBOpen.SetGlyph(ui::TGlyph::Open);
  spbMemberEdit.SetGlyph(ui::TGlyph::Edit);
  spbMDBSave.SetGlyph(ui::TGlyph::Save);
  spbDesign.SetGlyph(ui::TGlyph::Print);
  spdNewDB.OnClick = [this] { spdNewDBClick(); };
  spbMemberAdd.OnClick = [this] { spbMemberAddClick(); };
  spbMemberEdit.OnClick = [this] { spbMemberEditClick(); };
  spbDBOpen.OnClick = [this] { spbDBOpenClick(); };
  spbMDBSave.OnClick = [this] { spbMDBSaveClick(); };
  spbExcelSaveAs.OnClick = [this] { spbExcelSaveAsClick(); };
  spbDesign.OnClick = [this] { spbDesignClick(); };

  // Each row gives one tool button its caption, glyph and handler.
  const std::tuple<ui::TButton*, const char*, ui::TGlyph, void (TFMain::*)()> tools[] = {
      {&spbImport, "가져오기", ui::TGlyph::Import, &TFMain::spbImportClick},
      {&spbDuplicates, "중복 찾기", ui::TGlyph::Duplicates, &TFMain::spbDuplicatesClick},
      {&spbUndelete, "되살리기", ui::TGlyph::Undo, &TFMain::spbUndeleteClick},
      {&spbSelectAll, "모두 선택", ui::TGlyph::CheckAll, &TFMain::spbSelectAllClick},
      {&spbSelectNone, "모두 해제", ui::TGlyph::UncheckAll, &TFMain::spbSelectNoneClick},
      {&spbGroups, "그룹 관리", ui::TGlyph::Groups, &TFMain::spbGroupsClick},
      {&spbRenew, "주소 정비", ui::TGlyph::Renew, &TFMain::spbRenewClick}};
  for (const auto& [button, caption, glyph, handler] : tools) {
    button->SetCaption(caption);
    button->SetGlyph(glyph);
    // The member-function pointer is copied into each lambda by init-capture, so every button
    // keeps calling its own handler after the loop ends.
    button->OnClick = [this, handler = handler] { (this->*handler)(); };
  }
  spbUndelete.SetEnabled(false);

  // The grid, the navigator and the list watch all read the member table through wwDSMember.
  wwDSMember.SetDataSet(&dm.adoTblMember);
  wwDSQry.SetDataSet(&dm.Qmember);

  wwDBGMember.SetDataSource(&wwDSMember);
  wwDBGMember.SetColumns({{"선택", 5, "선택"},
                          {"우편번호", 7, "우편번호"},
                          {"주소", 40, "주소"},
                          {"상세주소", 20, "상세주소"},
                          {"회사", 20, "회사"},
                          {"이름", 10, "이름"},
                          {"존칭", 20, "존칭"}});
  ui::TwwDBGridOptions gridOptions;
  gridOptions.WordWrap = true;
  wwDBGMember.SetOptions(gridOptions);
  wwDBGMember.SetTitleColor(ui::clFormBlue);
  wwDBGMember.SetFixedCols(1);
  wwDBGMember.IButton.SetHint("원상태로 복구");
  wwDBGMember.IButton.SetGlyph(ui::TGlyph::Undo);
  wwDBGMember.IButton.SetVisible(true);
  wwDBGMember.IButton.OnClick = [this] { wwDBGMemberIButtonClick(); };
  wwDBGMember.OnTitleClick = [this](int col) { wwDBGMemberTitleClick(col); };
  wwDBNav.SetDataSource(&wwDSMember);
  wwDBNav.SetColor(ui::clFormBlue);
  dm.adoTblMember.BeforeDelete = [this](dbengine::TDataSet& table) { KeepDeletedRecord(table); };

  Label1.SetCaption("필드고정: ");
  // The fixed-column spinner runs from 1 to 10 and starts at 1, the same as the SetFixedCols(1)
  // above.
  RxSE.SetMinValue(1);
  RxSE.SetMaxValue(10);
  RxSE.SetIncrement(1);
  RxSE.SetValue(1);
  RxSE.OnChange = [this] { RxSEChange(); };
  lblFind.SetCaption("찾기:");
  edtFind.OnChange = [this] { edtFindChange(); };
  edtFind.OnKeyPress = [this](char32_t& key) { edtFindKeyPress(key); };
  lblGroup.SetCaption("그룹:");
  cbGroup.OnChange = [this] { cbGroupChange(); };
  ReadGroupChoices();

  StatusBar1.AddPanel(100, "데이터 베이스");
  StatusBar1.AddPanel(200, "...");
  // A third panel: how many records the list shows of how many.
  StatusBar1.AddPanel(160, "");
  FListWatch.SetDataSource(&wwDSMember);

  // The timer stays off until the end of FormCreate, so the command-line mode runs only once the
  // folders exist.
  tmAct.SetInterval(10);
  tmAct.SetEnabled(false);
  tmAct.OnTimer = [this] { tmActTimer(); };
  OnCloseQuery = [this](bool& canClose) { FormCloseQuery(canClose); };
  OnClose = [this] { FormClose(); };

  SDNewDB.DefaultExt = "mdb";
  SDNewDB.FilterName = kAccessFilterName;
  SDNewDB.FilterMask = "*.mdb";
  OD.DefaultExt = "mdb";
  OD.FilterName = kAccessFilterName;
  OD.FilterMask = "*.mdb";
  SDExcel.DefaultExt = "csv";
  SDExcel.FilterName = "엑셀텍스트파일(*.csv)";
  SDExcel.FilterMask = "*.csv";
  ODImport.FilterName = "주소 목록(*.csv;*.vcf)";
  ODImport.FilterMask = "*.csv;*.vcf";
}

TFMain::~TFMain() {
  // dm is held only by reference, so the hook is cleared here lest a later delete call into a
  // destroyed form.
  dm.adoTblMember.BeforeDelete = nullptr;
}

std::string TFMain::CurrentDatabasePath() const {
  return platform::JoinPath(FAddrDirPath, FDBFile);
}

void TFMain::FormCreate() {
  // The minimize handler is set first, even when the launch check below ends the program.
  Screen.SetOnMinimize([this] { AppMinimize(); });

  // Arg(1) must be the launch token. Without it the notice is shown, Screen.Terminate(100) is
  // called, and main then shows nothing.
  if (!platform::IsLaunchToken(FEnvironment.Arg(1))) {
    Screen.MessageBox(this, "단독으로 실행할 수 없습니다.", "알림", ui::TMsgButtons::Ok,
                      ui::TMsgIcon::Information);
    Screen.Terminate(100);
    return;
  }

  // The settings file sits beside the executable. FormClose releases it.
  FIniFile = std::make_unique<platform::ProfileFile>(
      platform::JoinPath(FEnvironment.ExecutableFolder, kSettingsFile));
  Screen.RemoveTaskbarButton();

  try {
    MakeDataFolders();
  } catch (const platform::EInOutError& e) {
    // The window still comes up and its buttons work, but without its folders the mode on the
    // command line is not carried out.
    Screen.ShowError(e.what());
    return;
  }

  // RxSEChange applies the spinner's value to the grid's fixed columns.
  RxSEChange();
  tmAct.SetEnabled(true);
}

void TFMain::MakeDataFolders() {
  // Without a documents folder there is nowhere to keep the data folders; say so the way any
  // other folder failure is said.
  if (FEnvironment.DocumentsFolder.empty()) throw platform::EInOutError("Path not found", 0);

  // Folders nest as ZARIZE/DB, then Excel and Address under DB, each made only if it is missing.
  // For example, documents at /home/u/Documents give FAddrDirPath
  // /home/u/Documents/ZARIZE/DB/Address. Any EInOutError raised here is caught in FormCreate.
  const std::string base = platform::JoinPath(FEnvironment.DocumentsFolder, "ZARIZE");
  if (!platform::DirectoryExists(base)) platform::CreateFolder(base);
  FDBDirPath = base + "/DB";
  if (!platform::DirectoryExists(FDBDirPath)) platform::CreateFolder(FDBDirPath);
  FExcelDirPath = FDBDirPath + "/Excel";
  if (!platform::DirectoryExists(FExcelDirPath)) platform::CreateFolder(FExcelDirPath);
  FAddrDirPath = FDBDirPath + "/Address";
  if (!platform::DirectoryExists(FAddrDirPath)) platform::CreateFolder(FAddrDirPath);
}

void TFMain::AppMinimize() {
  // Minimizing is undone at once, and the user is told which button ends the work.
  Screen.RestoreApplication();
  Screen.MessageBox(this, "작업을 끝내려면 '라벨디자인'\r\n버튼을 클릭 해주세요.", "",
                    ui::TMsgButtons::Ok, ui::TMsgIcon::Information);
}

void TFMain::FormCloseQuery(bool& canClose) {
  try {
    // Any std::exception from storing the record shows its message and cancels the close.
    StorePendingRecord();
  } catch (const std::exception& e) {
    Screen.ShowError(e.what());
    canClose = false;
  }
}

void TFMain::FormClose() {
  FIniFile.reset();
}

void TFMain::tmActTimer() {
  Screen.RestoreApplication();
  // Disabled on the first tick, so the mode runs once.
  tmAct.SetEnabled(false);
  // Arg(2) picks the mode: 0 starts a new database through spdNewDB's click, and 1 opens the file
  // named by Arg(3). Any other value does neither.
  const int mode = platform::StrToInt(FEnvironment.Arg(2));
  if (mode == 0) {
    spdNewDB.Click();
  } else if (mode == 1) {
    const std::string path = FEnvironment.Arg(3);
    // A path such as /d/a/x.mdb is split into FAddrDirPath /d/a and FDBFile x.mdb, which
    // CurrentDatabasePath joins again. When that file is missing, the list stays closed.
    FAddrDirPath = platform::FolderPart(path);
    FDBFile = platform::FileNamePart(path);
    if (platform::FileExists(CurrentDatabasePath())) OpenDBFromArgs();
  }
}

// A cancelled save dialog still refreshes the table; a refused overwrite returns before the
// refresh.
void TFMain::spdNewDBClick() {
  SDNewDB.Title = "새주소 등록";
  SDNewDB.InitialDir = FAddrDirPath;
  if (SDNewDB.Execute(Screen)) {
    const std::string chosen = SDNewDB.FileName;
    if (platform::FileExists(chosen)) {
      int answer = Screen.MessageBox(this, "같은 DB가 존재합니다. 덮어 쓰겠습니까?", "주의",
                                     ui::TMsgButtons::OkCancel, ui::TMsgIcon::Warning);
      if (answer != ui::mrOk) return;
      // Any pending record is stored before the old database closes.
      StorePendingRecord();
      // The old file stays until its replacement is whole (CreateNewDB), so a creation that
      // fails never leaves the user without the database.
      dm.adoTblMember.SetActive(false);
      dm.CloseDB();
    } else {
      StorePendingRecord();
    }
    // The chosen path becomes the current folder and file name, so CurrentDatabasePath in
    // CreateNewDB points at it.
    FAddrDirPath = platform::FolderPart(chosen);
    FDBFile = platform::FileNamePart(chosen);
    CreateNewDB();
    // CreateNewDB returns nothing, so the settings are written and the add-record dialog started
    // whether or not the creation succeeded.
    FIniFile->WriteString("ZERAVU", "DBOPENDIR", FAddrDirPath);
    FIniFile->WriteString("ZERAVU", "DBOPENNAME", FDBFile);
    spbMemberAdd.Click();
  }
  RefreshRecordTable();
}

void TFMain::CreateNewDB() {
  // The busy cursor lasts the whole call.
  ui::TBusyCursor busy(Screen);
  try {
    dm.adoTblMember.SetActive(false);
    dm.CloseDB();
    const std::string path = CurrentDatabasePath();
    // BuildNewDatabase reports the step it reached. Only Created goes on to the success notice,
    // the open and the list reset; each other step returns.
    const addressbook::NewDatabaseResult made = addressbook::BuildNewDatabase(dm, path);
    switch (made.Step) {
      case addressbook::NewDatabaseStep::Created:
        break;
      case addressbook::NewDatabaseStep::DriverFailed:
        // The data module answers which driver requests failed; the window names each.
        if (made.Requests.DataSourceFailure) Screen.ShowMessage("Create DSN (Datasource) failed!");
        if (made.Requests.FileFailure) Screen.ShowMessage("Create MDB (Database file) failed!");
        Screen.ShowMessage(path);
        Screen.MessageBox(this, "DB생성 실패!!", "실패", ui::TMsgButtons::Ok, ui::TMsgIcon::Error);
        return;
      case addressbook::NewDatabaseStep::NoFile:
        Screen.MessageBox(this, "등록에 실패하였습니다.", "실패", ui::TMsgButtons::Ok,
                          ui::TMsgIcon::Error);
        return;
      case addressbook::NewDatabaseStep::TablesFailed:
        // TablesFailed returns with no message of its own here.
        return;
    }
    Screen.MessageBox(this, "등록되었습니다!!", "성공", ui::TMsgButtons::Ok,
                      ui::TMsgIcon::Information);
    // OpenDB takes the full path and the bare file name.
    if (!dm.OpenDB(path, FDBFile)) {
      Screen.MessageBox(this, kDatabaseError, "실패", ui::TMsgButtons::Ok, ui::TMsgIcon::Error);
      return;
    }
    // ResetListView runs while the table is still closed, and ListOpened runs after the table is
    // active.
    ResetListView();
    dm.adoTblMember.SetActive(true);
    StatusBar1.SetPanelText(1, FDBFile);
    ListOpened();
  } catch (const std::exception&) {
    // Creating reports only through the messages above; anything else ends it quietly.
  }
}

void TFMain::spbDBOpenClick() {
  OD.Title = "자료열기";
  // The folder comes from the DBOPENDIR setting, with FAddrDirPath as the default.
  OD.InitialDir = FIniFile->ReadString("ZERAVU", "DBOPENDIR", FAddrDirPath);
  if (!OD.Execute(Screen)) return;
  // The conversion comes before anything closes, so a cancelled conversion leaves the open list as
  // it was.
  if (!ConvertAccessFileFirst(OD.FileName)) return;
  StorePendingRecord();
  dm.adoTblMember.SetActive(false);
  dm.CloseDB();
  // The status panel shows only the file name, while the open uses the full chosen path.
  FDBFile = platform::FileNamePart(OD.FileName);
  if (dm.OpenDB(OD.FileName, FDBFile)) {
    ResetListView();
    dm.adoTblMember.SetActive(true);
    StatusBar1.SetPanelText(1, FDBFile);
    ListOpened();
  } else {
    Screen.ShowMessage(kDatabaseError);
  }
}

bool TFMain::ConvertAccessFileFirst(const std::string& path) {
  // A path that is not an Access file returns true at once.
  if (!dbengine::IsAccessFile(path)) return true;
  try {
    Screen.RunWithProgress(this, "자료열기", [&](const platform::ProgressCallback& progress) {
      dbengine::UpToDateAccessCopy(path, dm.conn.AccessReader, progress);
    });
  } catch (const platform::ECancelled&) {
    return false;
  } catch (const dbengine::EDatabaseError&) {
    // The open that follows meets the same fault and says so as every failed open does.
  }
  return true;
}

void TFMain::OpenDBFromArgs() {
  // Unlike the open button, this stores no pending record before closing the table.
  if (!ConvertAccessFileFirst(CurrentDatabasePath())) return;
  dm.adoTblMember.SetActive(false);
  dm.CloseDB();
  if (!dm.OpenDB(CurrentDatabasePath(), FDBFile)) {
    Screen.ShowMessage(kDatabaseError);
    return;
  }
  // The table is pointed at addr_rec, ordered by GID, before it is activated.
  dm.adoTblMember.TableName = "addr_rec";
  dm.adoTblMember.IndexFieldNames = "GID";
  ResetListView();
  dm.adoTblMember.SetActive(true);
  StatusBar1.SetPanelText(1, FDBFile);
  ListOpened();
}

void TFMain::spbMDBSaveClick() {
  RefreshRecordTable();
}

void TFMain::RxSEChange() {
  // The value stays within the spinner's range of 1 to 10.
  wwDBGMember.SetFixedCols(RxSE.Value());
}

void TFMain::wwDBGMemberIButtonClick() {
  // Restores the stored order: the records sorted by GID ascending and the grid's sort mark reset.
  dm.adoTblMember.SetSort("GID ASC");
  wwDBGMember.SetSortMark(-1, false);
}

void TFMain::RefreshRecordTable() {
  dm.adoTblMember.Refresh();
}

void TFMain::StorePendingRecord() {
  dbengine::TDataSet& table = dm.adoTblMember;
  // Only an edit or insert in progress is handled; in any other state nothing happens.
  if (table.State() != dbengine::dsEdit && table.State() != dbengine::dsInsert) return;
  // UpdateRecord pulls text still open in the cell editor into the record, so Modified then counts
  // it.
  table.UpdateRecord();
  if (table.Modified()) {
    // Post can throw. FormCloseQuery catches that to keep the window open, while spdNewDBClick and
    // spbDBOpenClick do not catch it.
    table.Post();
  } else {
    table.Cancel();
  }
}

}  // namespace zeravu
