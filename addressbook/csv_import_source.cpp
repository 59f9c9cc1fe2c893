#include "addressbook/csv_import_source.h"

#include <set>

namespace addressbook {
namespace {

// The header is read before anything says what its columns may be: no column name comes near
// these.
constexpr std::size_t kHeaderNameBytes = 1024;
constexpr std::size_t kHeaderFields = 4096;
// A value of a row until the importer says how long its columns' values may be: far beyond what
// any column holds, yet small enough that a file without line breaks is refused early.
constexpr std::size_t kValueBytes = 64 * 1024;

bool IsBlankLine(const CsvRecord& record) {
  return record.Fields.size() == 1 && record.Fields.front().empty();
}

}  // namespace

CsvImportSource::CsvImportSource(std::istream& in, TextEncoding encoding) : FReader(in, encoding) {
  FReader.SetLimits({kHeaderNameBytes, kHeaderFields});
  std::optional<CsvRecord> header = FReader.Next();
  if (!header) throw ECsvError(1, "the file is empty; the first line names the columns");
  FColumns = std::move(header->Fields);
  if (FColumns.size() > 1 && FColumns.back().empty()) {
    FColumns.pop_back();
    FTrailingComma = true;
  }
  std::set<std::string> seen;
  for (const std::string& name : FColumns) {
    if (name.empty()) throw ECsvError(header->Line, "a column of the header has no name");
    if (!seen.insert(name).second)
      throw ECsvError(header->Line, "the column " + name + " is named twice");
  }
  // A line may hold one value more than the header in the export's layout: its empty last one.
  SetValueLimit(kValueBytes);
}

void CsvImportSource::SetValueLimit(std::size_t bytes) {
  FReader.SetLimits({bytes, FColumns.size() + FTrailingComma});
}

std::optional<SourceRow> CsvImportSource::Next() {
  std::optional<CsvRecord> record;
  do {
    record = FReader.Next();
  } while (record && IsBlankLine(*record));
  if (!record) return std::nullopt;
  if (record->Fields.size() > FColumns.size()) {
    if (!record->Fields.back().empty())
      throw ECsvError(record->Line, std::to_string(record->Fields.size()) +
                                        " fields where the header names " +
                                        std::to_string(FColumns.size()));
    record->Fields.pop_back();
  }
  SourceRow row;
  row.Number = record->Line;
  row.Values = std::move(record->Fields);
  return row;
}

}  // namespace addressbook
