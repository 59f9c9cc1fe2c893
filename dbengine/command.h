#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "dbengine/parameters.h"

struct sqlite3;

namespace dbengine {

class TADOConnection;
class Statement;

// One statement of the Jet dialect that does not read rows (an INSERT, an UPDATE, a DELETE), run
// again and again with other values for its :name placeholders. With Prepared it is prepared
// once and kept, so a long run of inserts (an import) costs one preparation; changing the text
// or the connection's file prepares it anew.
class TADOCommand {
 public:
  TADOCommand();
  ~TADOCommand();
  TADOCommand(const TADOCommand&) = delete;
  TADOCommand& operator=(const TADOCommand&) = delete;

  TADOConnection* Connection = nullptr;
  bool Prepared = false;

  const std::string& CommandText() const { return FCommandText; }
  // The text, and Parameters made its placeholders, each null until given a value.
  void SetCommandText(const std::string& jetSql);
  TParameters Parameters;

  // Runs the statement with the parameters as they are now; answers the rows it changed.
  int Execute();

 private:
  std::string FCommandText;
  std::unique_ptr<Statement> FStatement;
  sqlite3* FPreparedOn = nullptr;
};

}  // namespace dbengine
