#include "dbengine/command.h"

#include "dbengine/connection.h"
#include "dbengine/errors.h"
#include "dbengine/jet_sql.h"
#include "dbengine/statement.h"
#include "platform/ascii_case.h"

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
  FBindings.clear();
  if (FPreparedOn != nullptr) FPreparedOn->DetachCommand(this);
  FPreparedOn = nullptr;
}

Statement& TADOCommand::PreparedStatement() {
  if (FStatement && FPreparedOn == Connection) return *FStatement;
  Unprepare();
  auto statement = std::make_unique<Statement>(Connection->Handle(), TranslateJetSql(FCommandText));
  // Values are looked up by name once here, so that a run binds them by position.
  const int count = sqlite3_bind_parameter_count(statement->Handle());
  std::vector<int> bindings(static_cast<std::size_t>(count), -1);
  for (int index = 1; index <= count; ++index) {
    const char* placeholder = sqlite3_bind_parameter_name(statement->Handle(), index);
    if (placeholder == nullptr) continue;  // a bare '?': left null
    for (int i = 0; i < Parameters.Count(); ++i) {
      if (platform::SameText(Parameters[i].Name, placeholder + 1)) {
        bindings[static_cast<std::size_t>(index - 1)] = i;
        break;
      }
    }
    if (bindings[static_cast<std::size_t>(index - 1)] < 0)
      throw EDatabaseError(std::string("Parameter '") + (placeholder + 1) + "' has no value");
  }
  FStatement = std::move(statement);
  FBindings = std::move(bindings);
  FPreparedOn = Connection;
  Connection->AttachCommand(this);
  return *FStatement;
}

void TADOCommand::Execute() {
  if (Connection == nullptr) throw EDatabaseError("The command has no connection.");
  Connection->RequireOpen();
  try {
    if (!Prepared) {
      Statement statement(Connection->Handle(), TranslateJetSql(FCommandText));
      statement.Bind(Parameters);
      while (statement.Step()) {
      }
      return;
    }
    Statement& statement = PreparedStatement();
    ResetAtEnd reset(statement);
    for (std::size_t index = 0; index < FBindings.size(); ++index) {
      if (FBindings[index] >= 0)
        statement.Bind(static_cast<int>(index) + 1, Parameters[FBindings[index]].Value);
    }
    while (statement.Step()) {
    }
  } catch (const EDatabaseError& error) {
    Connection->ThrowStatementError(error);
  }
}

}  // namespace dbengine
