#include "addressbook/address_import.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "addressbook/address_columns.h"
#include "addressbook/csv_import_source.h"
#include "addressbook/data_module.h"
#include "dbengine/scoped_transaction.h"
#include "dbengine/table.h"

namespace addressbook {

namespace {

// How many unknown names an error lists.
constexpr std::size_t kUnknownNamesShown = 20;
// The longest value a column that is not text takes in a file (a tick).
constexpr std::size_t kShortValueBytes = 64;
// Stored records the table keeps before it lets them go.
constexpr int kRecordsHeld = 1000;

// The address table opened to take new records only: its filter shows no rows, and a refresh
// lets the records stored since go again, so an import holds a bounded number of them whatever
// the length of the file.
class AppendOnlyTable : public dbengine::TADOTable {
 public:
  AppendOnlyTable() {
    TableName = "addr_rec";
    SetFilter("0");
  }
};

std::string Joined(const std::vector<std::string>& names) {
  std::string text;
  for (const std::string& name : names) text += (text.empty() ? "" : ", ") + name;
  return text;
}

// The fields the mapping fills, by position in ImportableColumns(); null where nothing goes.
std::vector<dbengine::TField*> TargetFields(const ColumnMapping& mapping,
                                            dbengine::TDataSet& table) {
  std::vector<dbengine::TField*> fields(ImportableColumns().size(), nullptr);
  for (std::size_t i = 0; i < mapping.SourceColumns().size(); ++i) {
    const std::string& target = mapping.Target(i);
    if (target.empty()) continue;
    dbengine::TField* field = table.FindField(target);
    if (!field) throw EImportError("the address list has no column " + target);
    fields[ImportableColumnIndex(target)] = field;
  }
  return fields;
}

// The longest value, in bytes of the file, that a mapped column takes: a character has at most
// four, so a longer value is refused as soon as it is read.
std::size_t LongestValueBytes(const ColumnMapping& mapping) {
  std::size_t longest = kShortValueBytes;
  for (std::size_t i = 0; i < mapping.SourceColumns().size(); ++i) {
    if (const ColumnInfo* column = FindImportableColumn(mapping.Target(i)))
      longest = std::max(longest, 4 * static_cast<std::size_t>(column->Size));
  }
  return longest;
}

void AppendRecord(dbengine::TDataSet& table, const AddressRecord& record,
                  const std::vector<dbengine::TField*>& fields, const std::string& today) {
  table.Insert();
  if (dbengine::TField* date = table.FindField("SDATE")) date->SetAsString(today);
  if (dbengine::TField* tick = table.FindField(std::string(kTickColumn)))
    tick->SetAsBoolean(record.Value(kTickColumn) != "False");
  const auto columns = ImportableColumns();
  for (std::size_t i = 0; i < columns.size(); ++i) {
    if (fields[i] == nullptr || columns[i].Kind == ColumnKind::YesNo) continue;
    const std::string& value = record.Value(columns[i].Name);
    if (!value.empty()) fields[i]->SetAsString(value);
  }
  table.Post();
}

}  // namespace

int ImportRecords(Tdm& dm, ImportSource& source, const ColumnMapping& mapping,
                  const std::string& today, const platform::ProgressCallback& progress) {
  AppendOnlyTable table;
  table.Connection = &dm.conn;
  table.Open();
  const std::vector<dbengine::TField*> fields = TargetFields(mapping, table);
  source.SetValueLimit(LongestValueBytes(mapping));

  int imported = 0;
  // All records or none. Made after the table, so that on a failure the table lets go of the
  // rows it holds before the rollback takes them back.
  dbengine::TScopedTransaction transaction(dm.conn);
  try {
    while (const std::optional<SourceRow> row = source.Next()) {
      const AddressRecord record = mapping.Apply(*row, source.RowNoun());
      try {
        AppendRecord(table, record, fields, today);
      } catch (const platform::ECancelled&) {
        throw;
      } catch (const platform::Exception& e) {
        throw EImportError(
            std::string(source.RowNoun()) + " " + std::to_string(row->Number) + ": " + e.what(),
            row->Number);
      }
      if (++imported % kRecordsHeld == 0) {
        table.Refresh();
        platform::ReportProgress(progress, static_cast<std::uint64_t>(imported), 0);
      }
    }
  } catch (...) {
    table.Close();
    throw;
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
    throw EImportError(std::string(source.RowNoun()) + " 1: unknown columns: " + Joined(unknown) +
                           more + " (an address list has " + Joined(known) + ")",
                       1);
  }
  return mapping;
}

int ImportSpreadsheetCsv(Tdm& dm, std::istream& csv, const ImportOptions& options) {
  CsvImportSource source(csv, options.Encoding);
  return ImportRecords(dm, source, CommandLineMapping(source), options.Today);
}

}  // namespace addressbook
