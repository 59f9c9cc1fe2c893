#pragma once

#include <istream>

#include "addressbook/csv_reader.h"
#include "addressbook/import_source.h"

namespace addressbook {

// The records of a spreadsheet CSV file as rows, one line (or a record spanning lines) at a time:
// the first line names the columns, with or without the trailing comma of the program's own
// export, every other non-blank line is a row. Throws ECsvError naming the line: at once for an
// empty file, a column without a name or one named twice; from Next for what the reader refuses
// and for a line with more values than the header names (in the export's layout, one more that
// is empty is its last comma).
class CsvImportSource : public ImportSource {
 public:
  CsvImportSource(std::istream& in, TextEncoding encoding);

  const std::vector<std::string>& Columns() const override { return FColumns; }
  std::string_view RowNoun() const override { return "line"; }
  std::optional<SourceRow> Next() override;
  void SetValueLimit(std::size_t bytes) override;

 private:
  CsvReader FReader;
  std::vector<std::string> FColumns;
  bool FTrailingComma = false;  // the export's layout: every line ends in ","
};

}  // namespace addressbook
