#pragma once

#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/testing/scoped_env.h"
#include "platform/testing/scratch_dir.h"
#include "tools/zarize-db/address_file.h"
#include "tools/zarize-db/command_line.h"
#include "ui/testing/scripted_screen.h"
#include "zeravu/csv_writers.h"
#include "zeravu/data_module.h"

namespace zarizedb::testing {

// What a run of zarize-db gave: its exit code, its standard output and its standard error.
struct TRun {
  int Exit = -1;
  std::string Out;
  std::string Err;
};

// zarize-db run in this process with these arguments (the program's name left out).
inline TRun RunCommand(const std::vector<std::string>& args) {
  std::ostringstream out;
  std::ostringstream err;
  TRun run;
  run.Exit = RunZarizeDb(args, out, err);
  run.Out = out.str();
  run.Err = err.str();
  return run;
}

// The 25 columns Zeravu's spreadsheet export writes for its own table, as its header spells them.
inline const char* const kSheetHeader =
    "선택,이름,존칭,우편번호,주소,상세주소,전화,팩스,휴대폰,회사,부서,직책,회사전화,회사팩스,"
    "회사우편번호,회사주소,C상세주소,발송명,발송회사,발송부서,발송직책,발송우편번호,발송주소,"
    "D상세주소,발송,\n";

// A scratch folder (with its own data-source file, since creating registers one) and a data
// module on a scripted Screen, so any message the data module shows fails the test.
class AddressDbFixture {
 public:
  using TValues = std::vector<std::pair<std::string, std::string>>;

  // A new database made as `create` makes it, open on `dm` with its table open.
  std::string NewDatabase(const std::string& name) {
    const std::string path = dir.Path(name);
    CreateAddressDatabase(dm, path, false);
    OpenAddressDatabase(dm, path);
    return path;
  }
  // A record of these column values; the tick stays NULL unless given.
  void AddRecord(const TValues& values, std::optional<bool> tick = true) {
    dbengine::TDataSet& table = dm.adoTblMember;
    table.Insert();
    if (tick) table.FieldByName("선택").SetAsBoolean(*tick);
    for (const auto& [column, value] : values) table.FieldByName(column).SetAsString(value);
    table.Post();
  }
  // The open table in the spreadsheet layout (code page 949).
  std::string Sheet(zeravu::TSpreadsheetRows rows = zeravu::TSpreadsheetRows::All) {
    std::ostringstream out;
    zeravu::WriteSpreadsheetCsv(dm.adoTblMember, out, rows);
    return out.str();
  }
  // Closes and opens the database again, so what follows reads what the file holds.
  void Reopen() {
    const std::string path = dm.DBPath();
    dm.adoTblMember.Close();
    dm.CloseDB();
    OpenAddressDatabase(dm, path);
  }

  platform::testing::ScratchDir dir;
  platform::testing::ScopedEnv odbcIni{"ODBCINI", dir.Path("odbc.ini")};
  ui::testing::ScriptedScreen screen;
  zeravu::Tdm dm{screen};
};

}  // namespace zarizedb::testing
