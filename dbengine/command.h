#pragma once

#include <memory>
#include <string>

#include "dbengine/parameters.h"

namespace dbengine {

class TADOConnection;
class Statement;

// One statement of the Jet dialect run for its effect, as often as needed, each time with the
// values Parameters holds then. Prepared keeps the compiled statement between runs, so a loader
// that changes the values and runs it again millions of times pays for the compilation once;
// without it every Execute compiles the statement anew, as TADOConnection::Execute does.
class TADOCommand {
 public:
  TADOCommand();
  TADOCommand(const TADOCommand&) = delete;
  TADOCommand& operator=(const TADOCommand&) = delete;
  ~TADOCommand();

  TADOConnection* Connection = nullptr;
  // The placeholders of CommandText, each null until given a value; a new text starts them
  // afresh and drops the compiled statement.
  TParameters Parameters;
  bool Prepared = false;

  const std::string& CommandText() const { return FCommandText; }
  void SetCommandText(const std::string& jetSql);

  // Runs the statement once; a result set is read to its end and dropped. EDatabaseError when
  // there is no open connection, and for whatever the statement fails with (a placeholder
  // without a value among them).
  void Execute();
  // Drops the compiled statement; the connection does so when it closes.
  void Unprepare();

 private:
  Statement& PreparedStatement();

  std::string FCommandText;
  std::unique_ptr<Statement> FStatement;
  TADOConnection* FPreparedOn = nullptr;
};

}  // namespace dbengine
