#include "tools/zarize-db/address_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "dbengine/connection.h"
#include "dbengine/errors.h"
#include "dbengine/jet_connection_string.h"
#include "dbengine/query.h"
#include "dbengine/server_link.h"
#include "platform/folders.h"
#include "platform/paths.h"
#include "zeravu/csv_writers.h"
#include "zeravu/data_module.h"
#include "zeravu/new_database.h"

namespace zarizedb {

namespace {

// Why an existing path cannot be read, in the system's words; empty when it can.
std::string ReadFailure(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::strerror(errno);
  ::close(fd);
  return {};
}

}  // namespace

void CreateAddressDatabase(zeravu::Tdm& dm, const std::string& path, bool replace) {
  if (platform::DirectoryExists(path)) throw ECommandError(path + " is a folder");
  const bool exists = platform::FileExists(path);
  if (exists && !replace) throw ECommandError(path + " exists; add --force to replace it");
  // The data source records the file's full path, as Zeravu's dialogs give it, so it names the
  // file from any folder.
  const std::string full = std::filesystem::absolute(path).lexically_normal().string();
  // What stays when a step fails: the old file, untouched, or nothing at all.
  const std::string kept = exists ? " (" + path + " is as it was)" : "";
  dm.adoTblMember.SetActive(false);
  dm.CloseDB();
  zeravu::TNewDatabase made = zeravu::TNewDatabase::Created;
  try {
    made = zeravu::BuildNewDatabase(dm, full);
  } catch (const platform::Exception& e) {
    throw ECommandError(path + " cannot be replaced: " + e.what() + kept);
  }
  switch (made) {
    case zeravu::TNewDatabase::Created:
      return;
    case zeravu::TNewDatabase::DriverFailed:
      if (!exists) platform::DeleteFile(full);
      throw ECommandError(path + ": the database could not be created" + kept);
    case zeravu::TNewDatabase::NoFile:
      throw ECommandError(path + ": the database file was not made" + kept);
    case zeravu::TNewDatabase::TablesFailed:
      throw ECommandError(path + ": the tables could not be created" + kept);
  }
}

void OpenAddressDatabase(zeravu::Tdm& dm, const std::string& path, TAddressList list) {
  if (platform::DirectoryExists(path)) throw ECommandError(path + " is a folder");
  if (!platform::FileExists(path)) throw ECommandError(path + ": no such file");
  if (std::string why = ReadFailure(path); !why.empty()) throw ECommandError(path + ": " + why);
  if (!dm.OpenDB(path, platform::FileNamePart(path))) {
    // The data module answers only yes or no; a link file's reason (the server, the password
    // refused) is worth the user's knowing.
    if (dbengine::IsServerLink(path)) {
      dbengine::TADOConnection probe;
      probe.ConnectionString = dbengine::JetConnectionString(path);
      try {
        probe.Open();
      } catch (const dbengine::EDatabaseError& e) {
        throw ECommandError(e.what());
      }
    }
    throw ECommandError(path + " is not an address database (it cannot be opened as a database)");
  }
  try {
    if (list == TAddressList::Open) {
      dm.adoTblMember.Open();
    } else {
      // Only whether the table is there: opening the list would read every row.
      dbengine::TADOQuery check;
      check.Connection = &dm.conn;
      check.CursorType = dbengine::ctOpenForwardOnly;
      check.SQL.Add("SELECT * FROM addr_rec WHERE 1=0");
      check.Open();
    }
  } catch (const platform::Exception& e) {
    dm.CloseDB();
    throw ECommandError(path + " is not an address database (" + e.what() + ")");
  }
}

TRecordCount CountRecords(zeravu::Tdm& dm) {
  dbengine::TDataSet& table = dm.adoTblMember;
  TRecordCount count;
  count.Records = table.RecordCount();
  if (dbengine::TField* tick = table.FindField("선택")) {
    for (table.First(); !table.Eof(); table.Next())
      if (tick->AsBoolean()) ++count.Ticked;
  }
  return count;
}

void ExportRecords(zeravu::Tdm& dm, TExportLayout layout, bool tickedOnly, std::ostream& out) {
  if (layout == TExportLayout::Spreadsheet) {
    zeravu::WriteSpreadsheetCsv(
        dm.adoTblMember, out,
        tickedOnly ? zeravu::TSpreadsheetRows::Ticked : zeravu::TSpreadsheetRows::All);
    return;
  }
  dbengine::TADOQuery& query = dm.Qmember;
  query.Close();
  query.SQL.Clear();
  query.SQL.Add(tickedOnly ? zeravu::kLabelQuery : zeravu::kAllLabelRowsQuery);
  query.Open();
  zeravu::WriteLabelRows(query, out);
  query.Close();
}

}  // namespace zarizedb
