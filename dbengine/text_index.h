#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/progress.h"

namespace dbengine {

class TADOConnection;

// One part of the text a row is indexed under: a column's text, with the characters of
// `Without` taken out ("- " for a telephone number, so that 01012345678 finds 010-1234-5678).
struct TTextIndexPart {
  std::string Column;
  std::string Without;
};

// A substring index over the text of a table's rows: an FTS5 table of SQLite with the trigram
// tokenizer, named `Name()` ("<table>_find"), holding for each row its parts one line each (each
// ended by a line feed, so a word at the end of a part still starts a run of three), and
// kept in step with the table by three triggers, so every writer of the file keeps it up to date.
// It only narrows the search: a row holding a word is always among the rows it answers, and a
// few others may be, so a condition that uses it still tests the text itself. It stores no text
// and no positions (contentless, detail=none): for 1,000,000 addresses it adds about 60 MB to a
// file of 150 MB. Another program writing the table needs an SQLite with FTS5, as Debian's has.
class TTextIndex {
 public:
  TTextIndex(std::string table, std::vector<TTextIndexPart> parts);

  const std::string& Name() const { return FName; }

  bool Exists(TADOConnection& connection) const;

  // Makes the index and fills it from the table's rows, a range of rows at a time, telling
  // `progress` the rows done of all; all of it in one transaction. Answers false, having changed
  // nothing, when the file cannot take an index (read-only, an SQLite without FTS5 or the trigram
  // tokenizer). Throws platform::ECancelled when `progress` answers false: nothing is made then.
  bool Make(TADOConnection& connection, const platform::ProgressCallback& progress) const;
  // Removes the index and its triggers; nothing when there is none.
  void Drop(TADOConnection& connection) const;

  // A condition on the table's rowid: the rows whose text the MATCH expression bound to the
  // placeholder `:parameter` holds for.
  std::string Condition(const std::string& parameter) const;

  // The MATCH expression every indexed text holding `word` satisfies (ASCII letters in either
  // case), from the index of the open file: for three characters or more ContainsMatch; for one
  // or two, the runs of three the index holds that begin with them, found in its vocabulary.
  // An empty expression when no indexed text can hold the word (no run begins with it); nothing
  // when the index cannot narrow the word down: more than kMaxPrefixRuns such runs, or letters
  // that SQLite folds beyond ASCII, whose runs are stored folded.
  std::optional<std::string> WordMatch(TADOConnection& connection, std::string_view word) const;
  static constexpr std::size_t kMaxPrefixRuns = 200;

 private:
  // The row's indexed text as an SQL expression over the columns of the row named `row` ("new",
  // "old", or the table itself).
  std::string IndexedText(const std::string& row) const;
  void MakeTriggers(TADOConnection& connection) const;
  void Fill(TADOConnection& connection, const platform::ProgressCallback& progress) const;

  std::string FTable;
  std::vector<TTextIndexPart> FParts;
  std::string FName;
};

// The MATCH expression for a text index that holds for every text containing `word`, ASCII
// letters in either case: each of the word's runs of three characters must be in the text.
// Nothing when the word has fewer than three characters, which no index of runs of three can
// narrow down.
std::optional<std::string> ContainsMatch(std::string_view word);

}  // namespace dbengine
