#pragma once

#include <memory>
#include <optional>
#include <string>

#include "addressbook/data_module.h"
#include "addressbook/groups.h"
#include "addressbook/record_history.h"
#include "addressbook/record_list.h"
#include "dbengine/connection.h"
#include "dbengine/data_source.h"
#include "platform/profile_file.h"
#include "ui/button.h"
#include "ui/combo_box.h"
#include "ui/dbaware/data_link.h"
#include "ui/dbaware/db_grid.h"
#include "ui/dbaware/db_navigator.h"
#include "ui/edit.h"
#include "ui/file_dialog.h"
#include "ui/form.h"
#include "ui/form_storage.h"
#include "ui/label.h"
#include "ui/spin_edit.h"
#include "ui/status_bar.h"
#include "ui/timer.h"
#include "zeravu/duplicates_form.h"
#include "zeravu/environment.h"
#include "zeravu/groups_form.h"
#include "zeravu/import_form.h"
#include "zeravu/renewal_form.h"

namespace ui {
class Screen;
}

namespace zeravu {

// The data module belongs to the address book below the forms; the forms call it by its own name.
using addressbook::Tdm;
class TFAddrInfoIn;

// Zeravu's main window: the record list of the open address database and the buttons for
// everything the user does. Logic only; zeravu/main_form_view.cpp renders it.
class TFMain : public ui::TForm {
 protected:
  ui::Screen& Screen;
  Tdm& dm;
  TFAddrInfoIn& FAddrInfoIn;
  const TEnvironment FEnvironment;

 public:
  TFMain(ui::Screen& screen, Tdm& dm, TFAddrInfoIn& entryForm, TEnvironment environment);
  ~TFMain() override;

  // Button panel
  ui::TButton spdNewDB{"spdNewDB"};
  ui::TButton spbMemberAdd{"spbMemberAdd"};
  ui::TButton spbExcelSaveAs{"spbExcelSaveAs"};
  ui::TButton spbDBOpen{"spbDBOpen"};
  ui::TButton spbMemberEdit{"spbMemberEdit"};
  ui::TButton spbMDBSave{"spbMDBSave"};
  ui::TButton spbDesign{"spbDesign"};
  // Right of them: the list's own tools.
  ui::TButton spbImport{"spbImport"};
  ui::TButton spbDuplicates{"spbDuplicates"};
  ui::TButton spbUndelete{"spbUndelete"};
  ui::TButton spbSelectAll{"spbSelectAll"};
  ui::TButton spbSelectNone{"spbSelectNone"};
  ui::TButton spbGroups{"spbGroups"};
  ui::TButton spbRenew{"spbRenew"};
  // Record list and bottom bar
  dbengine::TDataSource wwDSMember;
  dbengine::TDataSource wwDSQry;
  ui::TwwDBGrid wwDBGMember{"wwDBGMember", Screen, this};
  ui::TwwDBNavigator wwDBNav{"wwDBNav", Screen, this};
  ui::TLabel Label1{"Label1"};
  ui::TSpinEdit RxSE{"RxSE"};
  // Right of the navigator: the find box and the group selector.
  ui::TLabel lblFind{"lblFind"};
  ui::TEdit edtFind{"edtFind"};
  ui::TLabel lblGroup{"lblGroup"};
  ui::TComboBox cbGroup{"cbGroup"};
  ui::TStatusBar StatusBar1{"StatusBar1"};
  ui::TTimer tmAct{"tmAct"};
  ui::TFileDialog SDNewDB{ui::TFileDialog::TKind::Save};
  ui::TFileDialog OD{ui::TFileDialog::TKind::Open};
  ui::TFileDialog SDExcel{ui::TFileDialog::TKind::Save};
  ui::TFileDialog ODImport{ui::TFileDialog::TKind::Open};
  ui::TFormStorage FormStorage1{*this};

  // The list's dialogs, each a form of its own.
  TFGroups FGroups{Screen, dm.conn};
  TFDuplicates FDuplicates{Screen};
  TFImport FImport{Screen};
  TFRenewal FRenewal{Screen};

  // Start-up and end
  void FormCreate();
  void AppMinimize();
  // Whether the window may close now: a pending record is stored first; when that fails the
  // error is shown and the window stays open.
  void FormCloseQuery(bool& canClose);
  // Closing the main window ends Zeravu; nothing is written to the settings file.
  void FormClose();

  // Handlers
  void tmActTimer();
  void spdNewDBClick();
  void spbDBOpenClick();
  void spbMDBSaveClick();
  void RxSEChange();
  void wwDBGMemberIButtonClick();

  void CreateNewDB();
  void OpenDBFromArgs();

  // Records, through the entry dialog
  void spbMemberAddClick();
  void spbMemberEditClick();

  // The list: find, groups, sort, ticks. Each narrowing reads the records again; the exports
  // still take the ticked records of the whole list.
  void edtFindChange();
  void edtFindKeyPress(char32_t& key);
  void cbGroupChange();
  void wwDBGMemberTitleClick(int col);
  void spbSelectAllClick();
  void spbSelectNoneClick();
  void spbGroupsClick();
  // Probable duplicates, deletions undone, and files imported.
  void spbDuplicatesClick();
  void spbUndeleteClick();
  void spbImportClick();
  // "주소 정비": old addresses renewed through the current postcode database, DB/Zip/road.mdb
  // beside the program.
  void spbRenewClick();
  std::string RoadDatabasePath() const;

  // Exports
  void spbExcelSaveAsClick();
  void SaveSelectedCsv(const std::string& fileName);
  // The same, while the list shows only some records: the ticked records of all of them.
  void SaveWholeListCsv(const std::string& fileName);
  void spbDesignClick();
  void WriteLabelCsv(const std::string& fileName);
  // hhh.csv in the temporary folder.
  std::string HandOffFileName() const;

  // State other parts read
  platform::ProfileFile* FIni() const { return FIniFile.get(); }
  const std::string& FDBDir() const { return FDBDirPath; }
  const std::string& FExcelDir() const { return FExcelDirPath; }
  const std::string& FAddrDir() const { return FAddrDirPath; }
  const std::string& FDBFileName() const { return FDBFile; }
  // FAddrDir, a separator and FDBFileName.
  std::string CurrentDatabasePath() const;

 protected:
  // Refresh of the record table: stores a pending record and reads the records again.
  void RefreshRecordTable();
  // Stores a modified pending record and drops an untouched new one, so nothing typed is lost
  // when the table closes; text still open in a cell editor counts as typed.
  void StorePendingRecord();

 private:
  void MakeDataFolders();
  // A genuine Access file is converted before the open list closes, behind the progress dialog:
  // false when the user cancelled, and the list stays as it was.
  bool ConvertAccessFileFirst(const std::string& path);

  // The list's view around opening a database: before the table opens, no find, no group and no
  // filter (the new file may lack what the old one's filter named); after, its groups and counts.
  void ResetListView();
  void ListOpened();
  // Filters the list by the find box and the group selector.
  void ApplyListFilter();
  // Whether the find may use the index: it is there, or made now for a list large enough to need
  // it, once per database (a cancel or a file that cannot take it: never again for it).
  // The duplicates and the renewal compare and keep records with the file's own statements: on a
  // list on a server they say so and do nothing.
  bool RefusedOnServerList();
  bool FindIndexReady();
  void ReadGroupChoices();
  // "12 / 3,456": the records shown of all, in status panel 2.
  void ShowRecordCounts();
  void TickShownRecords(bool tick);
  void PutIntoGroup(TFGroups::TPut put, std::optional<std::int64_t> group);
  // What the list's own tools need: an open list, else the closed-dataset error the other
  // buttons give.
  void RequireOpenList() const;
  void KeepDeletedRecord(dbengine::TDataSet& table);
  void ShowUndeleteState();

  // Tells the main window of every change of the record list.
  class TListWatch : public ui::TDataLink {
   public:
    explicit TListWatch(TFMain& form) : FForm(form) {}

   private:
    void ActiveChanged() override { Changed(); }
    void DataSetChanged() override { Changed(); }
    void Changed();
    TFMain& FForm;
  };
  TListWatch FListWatch{*this};
  addressbook::RecordHistory FHistory{dm};
  std::vector<addressbook::Group> FGroupList;  // the groups in cbGroup, after "전체"
  addressbook::GroupChoice FGroupChoice;
  bool FFindIndexAsked = false;
  // The count of all records and the state of the file it was read at: each keystroke of the
  // find shows it, and counting a large list anew every time would cost more than the find.
  int FTotalRecords = 0;
  std::optional<dbengine::TADOConnection::TChangeStamp> FTotalStamp;
  bool FQuietFind = false;

  std::unique_ptr<platform::ProfileFile> FIniFile;
  std::string FDBDirPath;
  std::string FExcelDirPath;
  std::string FAddrDirPath;
  std::string FDBFile;
};

}  // namespace zeravu
