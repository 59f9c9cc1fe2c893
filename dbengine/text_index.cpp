#include "dbengine/text_index.h"

#include <algorithm>
#include <memory>

#include "dbengine/connection.h"
#include "dbengine/errors.h"
#include "dbengine/quoting.h"
#include "dbengine/scoped_transaction.h"
#include "dbengine/statement.h"
#include "dbengine/storage.h"
#include "platform/utf8.h"

namespace dbengine {
namespace {

// Rows indexed by one statement: a progress report each, a few a second.
constexpr std::int64_t kRowsPerRange = 20000;
// Runs of three looked up for one word: enough to narrow any word down to a handful of rows.
constexpr std::size_t kMaxRunsPerWord = 32;

// The index is SQLite's own (FTS5), so its statements are written in SQLite's dialect and go to
// the file as they stand, past the Jet translation.
std::unique_ptr<Statement> Prepare(TADOConnection& connection, const std::string& sql) {
  return connection.Data().Prepare(sql, TReading::WithinCall);
}

void Run(TADOConnection& connection, const std::string& sql) {
  const std::unique_ptr<Statement> statement = Prepare(connection, sql);
  while (statement->Step()) {
  }
}

// The error SQLite gives a file that cannot take the index at all, as against one that failed
// while it was being made.
bool CannotTakeIndex(const EDatabaseError& error) {
  const std::string text = error.what();
  return text.find("no such module") != std::string::npos ||
         text.find("no such tokenizer") != std::string::npos ||
         text.find("read-only") != std::string::npos;
}

// Letters whose case SQLite's index folds exactly as the word is folded here (ASCII), or that have
// no case (Hangul, Han, kana, digits, punctuation of those scripts): only such a word can be
// looked up by the runs it begins.
bool FoldsAsAscii(std::string_view word) {
  for (std::size_t pos = 0; pos < word.size();) {
    const char32_t c = platform::NextCodePoint(word, pos);
    const bool caseless = c < 0x80 || (c >= 0x1100 && c <= 0x11FF) ||
                          (c >= 0x3000 && c <= 0x30FF) || (c >= 0x3130 && c <= 0x318F) ||
                          (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) ||
                          (c >= 0xAC00 && c <= 0xD7AF);
    if (!caseless) return false;
  }
  return true;
}

std::string AsciiLowerCase(std::string_view text) {
  std::string lower(text);
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return lower;
}

}  // namespace

TTextIndex::TTextIndex(std::string table, std::vector<TTextIndexPart> parts)
    : FTable(std::move(table)), FParts(std::move(parts)), FName(FTable + "_find") {}

bool TTextIndex::Exists(TADOConnection& connection) const {
  if (!connection.Data().IsFile()) return false;
  const std::unique_ptr<Statement> known =
      Prepare(connection, "SELECT 1 FROM sqlite_master WHERE type='table' AND name=?");
  known->Bind(1, CellView{CellKind::Text, 0, 0, FName});
  const ResetAtEnd reset(*known);
  return known->Step();
}

std::string TTextIndex::IndexedText(const std::string& row) const {
  std::string text;
  for (const TTextIndexPart& part : FParts) {
    std::string value = "coalesce(" + row + "." + QuotedIdentifier(part.Column) + ",'')";
    std::size_t pos = 0;
    while (pos < part.Without.size()) {
      const std::size_t start = pos;
      platform::NextCodePoint(part.Without, pos);
      value = "replace(" + value + "," + QuotedText(part.Without.substr(start, pos - start), '\'') +
              ",'')";
    }
    if (!text.empty()) text += "||";
    text += value + "||char(10)";
  }
  return text;
}

void TTextIndex::MakeTriggers(TADOConnection& connection) const {
  const std::string index = QuotedIdentifier(FName);
  const std::string table = QuotedIdentifier(FTable);
  const std::string add =
      "INSERT INTO " + index + "(rowid,text) VALUES(new.rowid," + IndexedText("new") + ");";
  // A contentless index forgets a row only when told the text it was indexed under.
  const std::string remove = "INSERT INTO " + index + "(" + index +
                             ",rowid,text) VALUES('delete'," + "old.rowid," + IndexedText("old") +
                             ");";
  std::string columns;
  for (const TTextIndexPart& part : FParts) {
    if (!columns.empty()) columns += ',';
    columns += QuotedIdentifier(part.Column);
  }
  Run(connection, "CREATE TRIGGER " + QuotedIdentifier(FName + "_insert") + " AFTER INSERT ON " +
                      table + " BEGIN " + add + " END");
  Run(connection, "CREATE TRIGGER " + QuotedIdentifier(FName + "_delete") + " AFTER DELETE ON " +
                      table + " BEGIN " + remove + " END");
  // Only a change of an indexed column touches the index; ticking a record does not.
  Run(connection, "CREATE TRIGGER " + QuotedIdentifier(FName + "_update") + " AFTER UPDATE OF " +
                      columns + " ON " + table + " BEGIN " + remove + " " + add + " END");
}

void TTextIndex::Fill(TADOConnection& connection,
                      const platform::ProgressCallback& progress) const {
  const std::string table = QuotedIdentifier(FTable);
  const std::unique_ptr<Statement> extent =
      Prepare(connection, "SELECT min(rowid), max(rowid), count(*) FROM " + table);
  extent->Step();
  const std::int64_t first = extent->ColumnInteger(0);
  const std::int64_t last = extent->ColumnInteger(1);
  const auto total = static_cast<std::uint64_t>(extent->ColumnInteger(2));
  extent->Reset();
  const std::unique_ptr<Statement> range = Prepare(
      connection, "INSERT INTO " + QuotedIdentifier(FName) + "(rowid,text) SELECT rowid," +
                      IndexedText(table) + " FROM " + table + " WHERE rowid BETWEEN ?1 AND ?2");
  const std::unique_ptr<Statement> changes = Prepare(connection, "SELECT changes()");
  std::uint64_t done = 0;
  platform::ReportProgress(progress, done, total);
  for (std::int64_t from = first; total > 0 && from <= last;) {
    const std::int64_t to = last - from < kRowsPerRange ? last : from + kRowsPerRange - 1;
    range->BindInteger(1, from);
    range->BindInteger(2, to);
    range->Step();
    range->Reset();
    changes->Step();
    done += static_cast<std::uint64_t>(changes->ColumnInteger(0));
    changes->Reset();
    platform::ReportProgress(progress, done, total);
    if (to == last) break;
    from = to + 1;
  }
}

bool TTextIndex::Make(TADOConnection& connection,
                      const platform::ProgressCallback& progress) const {
  if (connection.ReadOnly() || !connection.Data().IsFile()) return false;
  // The ranges report how far the filling has come; SQLite's own steps would only say it runs.
  TProgressScope quiet(connection, {});
  TScopedTransaction transaction(connection);
  try {
    Run(connection, "CREATE VIRTUAL TABLE " + QuotedIdentifier(FName) +
                        " USING fts5(text, content='', tokenize='trigram', detail='none', "
                        "columnsize=0)");
  } catch (const EDatabaseError& error) {
    if (CannotTakeIndex(error)) return false;
    throw;
  }
  MakeTriggers(connection);
  Fill(connection, progress);
  transaction.Commit();
  return true;
}

void TTextIndex::Drop(TADOConnection& connection) const {
  TScopedTransaction transaction(connection);
  for (const char* trigger : {"_insert", "_delete", "_update"})
    Run(connection, "DROP TRIGGER IF EXISTS " + QuotedIdentifier(FName + trigger));
  Run(connection, "DROP TABLE IF EXISTS " + QuotedIdentifier(FName));
  transaction.Commit();
}

std::string TTextIndex::Condition(const std::string& parameter) const {
  const std::string index = QuotedIdentifier(FName);
  return "rowid IN (SELECT rowid FROM " + index + " WHERE " + index + " MATCH :" + parameter + ")";
}

std::optional<std::string> TTextIndex::WordMatch(TADOConnection& connection,
                                                 std::string_view word) const {
  if (std::optional<std::string> match = ContainsMatch(word)) return match;
  if (word.empty() || !FoldsAsAscii(word)) return std::nullopt;
  // The index's vocabulary, seen through a table of the connection's own (a read-only file
  // still has a temporary schema).
  const std::string terms = FName + "_terms";
  Run(connection, "CREATE VIRTUAL TABLE IF NOT EXISTS temp." + QuotedIdentifier(terms) +
                      " USING fts5vocab(main, " + QuotedIdentifier(FName) + ", 'row')");
  const std::string prefix = AsciiLowerCase(word);
  const std::unique_ptr<Statement> runs =
      Prepare(connection, "SELECT term FROM temp." + QuotedIdentifier(terms) +
                              " WHERE term >= ?1 AND term < ?2 LIMIT ?3");
  const ResetAtEnd reset(*runs);
  const std::string end = prefix + "\xF4\x8F\xBF\xBF";  // after every run that begins so
  runs->Bind(1, CellView{CellKind::Text, 0, 0, prefix});
  runs->Bind(2, CellView{CellKind::Text, 0, 0, end});
  runs->BindInteger(3, static_cast<std::int64_t>(kMaxPrefixRuns) + 1);
  std::string match;
  std::size_t count = 0;
  while (runs->Step()) {
    if (++count > kMaxPrefixRuns) return std::nullopt;
    const CellView term = runs->Column(0);
    if (!match.empty()) match += " OR ";
    match += QuotedText(term.Bytes, '"');
  }
  return match;
}

std::optional<std::string> ContainsMatch(std::string_view word) {
  std::vector<std::size_t> starts;
  for (std::size_t pos = 0; pos < word.size();) {
    starts.push_back(pos);
    platform::NextCodePoint(word, pos);
  }
  starts.push_back(word.size());
  if (starts.size() < 4) return std::nullopt;
  std::vector<std::string> runs;
  for (std::size_t i = 0; i + 3 < starts.size() && runs.size() < kMaxRunsPerWord; ++i) {
    std::string run = QuotedText(word.substr(starts[i], starts[i + 3] - starts[i]), '"');
    if (std::find(runs.begin(), runs.end(), run) == runs.end()) runs.push_back(std::move(run));
  }
  std::string match;
  for (const std::string& run : runs) {
    if (!match.empty()) match += " AND ";
    match += run;
  }
  return match;
}

}  // namespace dbengine
