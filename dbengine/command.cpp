/*
 * Runs a Jet-dialect statement either by handing its text to the connection on each Execute or
 * through a statement compiled once and kept. A kept statement belongs to the connection it was
 * compiled on, and that connection is told of the command, so its Close can drop the statement
 * through Unprepare.
 */
#include "dbengine/command.h"

#include "dbengine/connection.h"
#include "dbengine/errors.h"
#include "dbengine/statement.h"
#include "dbengine/storage.h"

namespace dbengine {

TADOCommand::TADOCommand() = default;

TADOCommand::~TADOCommand() {
  Unprepare();
}

void TADOCommand::SetCommandText(const std::string& jetSql) {
  Unprepare();
  FCommandText = jetSql;
  Parameters.ParseSQL(jetSql);
}

void TADOCommand::Unprepare() {
  FStatement.reset();
  if (FPreparedOn != nullptr) FPreparedOn->DetachCommand(this);
  FPreparedOn = nullptr;
}

Statement& TADOCommand::PreparedStatement() {
  // The kept statement is reused only while Connection is still the connection it was compiled on;
  // pointing Connection elsewhere compiles it anew there.
  if (FStatement && FPreparedOn == Connection) return *FStatement;
  Unprepare();
  Storage& data = Connection->Data();
  FStatement = data.Prepare(data.Translate(FCommandText), TReading::Few);
  FPreparedOn = Connection;
  Connection->AttachCommand(this);
  return *FStatement;
}

void TADOCommand::Execute() {
  if (Connection == nullptr) throw EDatabaseError("The command has no connection.");
  if (!Prepared) {
    Connection->Execute(FCommandText, Parameters);
    return;
  }
  Statement& statement = PreparedStatement();
  ResetAtEnd reset(statement);
  statement.Bind(Parameters);
  // Steps until the statement reports no more rows, so any result set is read to its end.
  while (statement.Step()) {
  }
}

}  // namespace dbengine
