/*
 * Builds a new address database at a path. When a file is already there, the database is made in a
 * staged file and replaces the old one by Commit only once its tables exist, after any interrupted
 * transaction on the old path is settled. Each failure returns its own TNewDatabase value.
 */
#include "zeravu/new_database.h"

#include <optional>

#include "dbengine/database_creation.h"
#include "platform/folders.h"
#include "platform/paths.h"
#include "platform/staged_file.h"
#include "zeravu/data_module.h"

namespace zeravu {

TNewDatabase BuildNewDatabase(Tdm& dm, const std::string& path) {
  std::optional<platform::StagedFile> replacement;
  if (platform::FileExists(path)) replacement.emplace(path);
  const std::string file = replacement ? replacement->Path() : path;

  if (!dm.CreateMDBFile(path, file)) return TNewDatabase::DriverFailed;
  if (!platform::FileExists(file)) return TNewDatabase::NoFile;
  if (!dm.CreateTables(file, platform::FileNamePart(path))) {
    platform::DeleteFile(file);
    return TNewDatabase::TablesFailed;
  }
  if (replacement) {
    dbengine::SettleInterruptedTransaction(path);
    replacement->Commit();
  }
  return TNewDatabase::Created;
}

}  // namespace zeravu
