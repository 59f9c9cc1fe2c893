/*
 * Imports the rows of an ImportSource into the addr_rec table. A ColumnMapping decides which table
 * column each source column fills. RecordInsert builds one prepared INSERT from the columns the
 * open table really has. ImportRecords then stores the rows one at a time inside a scoped
 * transaction and reports progress every 1000 rows. The byte limit handed to the source comes from
 * the widest mapped column, and CommandLineMapping refuses a header with unplaced columns before
 * any record is read.
 */
#include "addressbook/address_import.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "addressbook/address_columns.h"
#include "addressbook/csv_import_source.h"
#include "addressbook/data_module.h"
#include "dbengine/command.h"
#include "dbengine/query.h"
#include "dbengine/scoped_transaction.h"
#include "platform/ascii_case.h"

namespace addressbook {

namespace {

// How many unknown names an error lists.
constexpr std::size_t kUnknownNamesShown = 20;
// The longest value a column that is not text takes in a file (a tick).
constexpr std::size_t kShortValueBytes = 64;
// Records stored between two progress reports.
constexpr int kRecordsPerReport = 1000;

std::string Joined(const std::vector<std::string>& names) {
  std::string text;
  // The first name gets no separator: {"a","b"} gives "a, b", and an empty vector gives "".
  for (const std::string& name : names) text += (text.empty() ? "" : ", ") + name;
  return text;
}

// The address table's own columns, as the open file has them.
std::vector<std::string> TableColumns(dbengine::TADOConnection& connection) {
  dbengine::TADOQuery columns;
  columns.Connection = &connection;
  // WHERE 0 matches no row, so the query yields only the field list.
  columns.SQL.Add("SELECT * FROM addr_rec WHERE 0");
  columns.Open();
  std::vector<std::string> names;
  for (int i = 0; i < columns.FieldCount(); ++i) names.push_back(columns.Fields(i).FieldName());
  return names;
}

bool Has(const std::vector<std::string>& names, std::string_view name) {
  return std::any_of(names.begin(), names.end(),
                     [name](const std::string& n) { return platform::SameText(n, name); });
}

// One INSERT for every record of the import, prepared once: the day of adding, the tick and the
// columns the mapping fills, each a placeholder in that order.
class RecordInsert {
 public:
  RecordInsert(dbengine::TADOConnection& connection, const ColumnMapping& mapping,
               std::string today)
      : FToday(std::move(today)) {
    const std::vector<std::string> table = TableColumns(connection);
    // SDATE and the tick are written only when the open table has them, so a table without them
    // still imports.
    FDated = Has(table, "SDATE");
    FTicked = Has(table, kTickColumn);
    for (const ColumnInfo& column : ImportableColumns()) {
      // YesNo columns never enter FFilled; a tick reaches the table only through kTickColumn and
      // FTicked.
      if (column.Kind == ColumnKind::YesNo) continue;
      bool mapped = false;
      for (std::size_t i = 0; i < mapping.SourceColumns().size(); ++i)
        mapped = mapped || mapping.Target(i) == column.Name;
      if (!mapped) continue;
      // A mapped column the table lacks fails construction, before the transaction begins or any
      // row is read.
      if (!Has(table, column.Name))
        throw EImportError("the address list has no column " + std::string(column.Name));
      FFilled.push_back(column.Name);
    }
    std::string names;
    std::string values;
    const auto add = [&](std::string_view name, const std::string& placeholder) {
      if (!names.empty()) {
        names += ", ";
        values += ", ";
      }
      names.append("[").append(name).append("]");
      values.append(":").append(placeholder);
    };
    // This order must match Store's parameter order. With both flags and two filled columns, the
    // placeholders are sdate, tick, v0, v1, which are parameters 0 to 3.
    if (FDated) add("SDATE", "sdate");
    if (FTicked) add(kTickColumn, "tick");
    for (std::size_t i = 0; i < FFilled.size(); ++i) {
      std::string placeholder = "v";
      placeholder += std::to_string(i);
      add(FFilled[i], placeholder);
    }
    FCommand.Connection = &connection;
    FCommand.Prepared = true;
    FCommand.SetCommandText("INSERT INTO addr_rec (" + names + ") VALUES (" + values + ")");
  }

  void Store(const AddressRecord& record) {
    int next = 0;
    if (FDated) FCommand.Parameters[next++].Value = FToday;
    // A record with no tick value gives "", which is not "False", so the record is ticked.
    if (FTicked) FCommand.Parameters[next++].Value = record.Value(kTickColumn) != "False";
    for (std::string_view column : FFilled) {
      const std::string& value = record.Value(column);
      // An empty value is stored as a default-constructed TParamValue, not as an empty string.
      FCommand.Parameters[next++].Value =
          value.empty() ? dbengine::TParamValue() : dbengine::TParamValue(value);
    }
    FCommand.Execute();
  }

 private:
  std::string FToday;
  bool FDated = false;
  bool FTicked = false;
  std::vector<std::string_view> FFilled;
  dbengine::TADOCommand FCommand;
};

// The longest value, in bytes of the file, that a mapped column takes: a character has at most
// four, so a longer value is refused as soon as it is read.
std::size_t LongestValueBytes(const ColumnMapping& mapping) {
  // The floor of 64 bytes covers tick columns. A mapped column of Size 30 raises the limit to 120;
  // a target that FindImportableColumn does not know adds nothing.
  std::size_t longest = kShortValueBytes;
  for (std::size_t i = 0; i < mapping.SourceColumns().size(); ++i) {
    if (const ColumnInfo* column = FindImportableColumn(mapping.Target(i)))
      longest = std::max(longest, 4 * static_cast<std::size_t>(column->Size));
  }
  return longest;
}

}  // namespace

int ImportRecords(Tdm& dm, ImportSource& source, const ColumnMapping& mapping,
                  const std::string& today, const platform::ProgressCallback& progress) {
  RecordInsert insert(dm.conn, mapping, today);
  // The limit is set before the first Next, so an over-long value is refused as it is read.
  source.SetValueLimit(LongestValueBytes(mapping));
  int imported = 0;
  // All records or none.
  dbengine::TScopedTransaction transaction(dm.conn);
  while (const std::optional<SourceRow> row = source.Next()) {
    const AddressRecord record = mapping.Apply(*row, source.RowNoun());
    try {
      insert.Store(record);
    } catch (const platform::ECancelled&) {
      throw;
    } catch (const platform::Exception& e) {
      throw EImportError(
          std::string(source.RowNoun()) + " " + std::to_string(row->Number) + ": " + e.what(),
          row->Number);
    }
    // A cancel thrown by ReportProgress also leaves the loop before Commit.
    if (++imported % kRecordsPerReport == 0)
      platform::ReportProgress(progress, static_cast<std::uint64_t>(imported), 0);
  }
  transaction.Commit();
  return imported;
}

ColumnMapping CommandLineMapping(const ImportSource& source) {
  ColumnMapping mapping(source.Columns());
  std::vector<std::string> unknown;
  std::size_t moreUnknown = 0;
  for (std::size_t i = 0; i < source.Columns().size(); ++i) {
    if (!mapping.Target(i).empty()) continue;
    // Only the first 20 names are listed: 25 unknown columns give 20 names and " and 5 more".
    if (unknown.size() < kUnknownNamesShown)
      unknown.push_back(source.Columns()[i]);
    else
      ++moreUnknown;
  }
  if (!unknown.empty()) {
    std::vector<std::string> known;
    for (const ColumnInfo& column : ImportableColumns()) known.emplace_back(column.Name);
    const std::string more =
        moreUnknown > 0 ? " and " + std::to_string(moreUnknown) + " more" : std::string();
    // The error names row 1, the header line.
    throw EImportError(std::string(source.RowNoun()) + " 1: unknown columns: " + Joined(unknown) +
                           more + " (an address list has " + Joined(known) + ")",
                       1);
  }
  return mapping;
}

int ImportSpreadsheetCsv(Tdm& dm, std::istream& csv, const ImportOptions& options) {
  CsvImportSource source(csv, options.Encoding);
  // CommandLineMapping runs before ImportRecords, so the header is refused before any row is
  // stored.
  return ImportRecords(dm, source, CommandLineMapping(source), options.Today);
}

}  // namespace addressbook
