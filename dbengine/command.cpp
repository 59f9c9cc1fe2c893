#include "dbengine/command.h"

#include "dbengine/connection.h"
#include "dbengine/errors.h"
#include "dbengine/jet_sql.h"
#include "dbengine/statement.h"

namespace dbengine {

TADOCommand::TADOCommand() = default;
TADOCommand::~TADOCommand() = default;

void TADOCommand::SetCommandText(const std::string& jetSql) {
  FCommandText = jetSql;
  Parameters.ParseSQL(jetSql);
  FStatement.reset();
}

int TADOCommand::Execute() {
  if (Connection == nullptr) throw EDatabaseError("The command has no connection.");
  if (!Connection->Connected()) throw EDatabaseError("The connection is closed.");
  sqlite3* db = Connection->Handle();
  if (!FStatement || FPreparedOn != db) {
    FStatement = std::make_unique<Statement>(db, TranslateJetSql(FCommandText));
    FPreparedOn = db;
  }
  Statement& statement = *FStatement;
  try {
    statement.Bind(Parameters);
    while (statement.Step()) {
    }
  } catch (const EDatabaseError& error) {
    statement.Reset();
    if (!Prepared) FStatement.reset();
    if ((error.ErrorCode & 0xff) == SQLITE_READONLY && !Connection->ReadOnlyReason().empty())
      throw EDatabaseError(Connection->ReadOnlyReason(), error.ErrorCode);
    throw;
  } catch (...) {
    statement.Reset();
    if (!Prepared) FStatement.reset();
    throw;
  }
  const int changed = statement.Changes();
  statement.Reset();
  if (!Prepared) FStatement.reset();
  return changed;
}

}  // namespace dbengine
