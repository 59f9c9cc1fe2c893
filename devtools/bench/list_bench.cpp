// The record list's tools on Zeravu's main window (the tests' scripted Screen, which shows
// nothing), each beside raw SQLite doing the same work in the same process: a keystroke of the
// find, a sort by a column, "모두 선택", the duplicates, and imports of a spreadsheet list and of
// vCards.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "addressbook/address_import.h"
#include "addressbook/csv_import_source.h"
#include "addressbook/duplicates.h"
#include "addressbook/find_index.h"
#include "addressbook/import_file.h"
#include "addressbook/record_list.h"
#include "dbengine/jet_sql.h"
#include "devtools/bench/address_database.h"
#include "devtools/bench/address_records.h"
#include "devtools/bench/compare.h"
#include "devtools/bench/raw_sqlite.h"
#include "devtools/bench/scratch_folder.h"
#include "devtools/bench/screenful.h"
#include "devtools/bench/zeravu_window.h"
#include "platform/today.h"

namespace bench {

namespace {

// Share of generated records that start ticked. It is handed both to AddressDatabase and to the
// import files' generator, so the imported lists are made the same way as the database lists.
constexpr int kTickedPercent = 30;
// The grid's columns in the order it shows them, for the raw screenful.
const char* const kShownColumns = "선택,우편번호,주소,상세주소,회사,이름,존칭";

// A copy of a generated database that a benchmark may change, in a folder of its own.
class TWritableCopy {
 public:
  // FFolder is declared before FPath, so it is built first and FPath can be formed inside it.
  // copy_file with no options throws when the target exists, which a fresh scratch folder rules
  // out; it also throws when the copy fails.
  explicit TWritableCopy(const std::string& database) : FPath(FFolder / "list.mdb") {
    std::filesystem::copy_file(database, FPath);
  }
  const std::string& Path() const { return FPath; }

 private:
  // Must stay declared before FPath: members are initialised in declaration order, and FPath's
  // initialiser reads FFolder.
  TScratchFolder FFolder;
  std::string FPath;
};

// Binds each :name of a raw statement to the parameter of that name.
void BindAll(sqlite3_stmt* statement, const dbengine::TParameters& parameters) {
  // A parameter whose placeholder the statement lacks gets index 0 and is skipped, so one
  // TParameters can serve a statement that uses only some of it. Text is bound with
  // SQLITE_TRANSIENT so SQLite keeps its own copy. Every kind other than Text is bound through
  // Integer().
  for (int i = 0; i < parameters.Count(); ++i) {
    const dbengine::TParameter& p = parameters[i];
    // sqlite3_bind_parameter_index wants the whole placeholder with its prefix, so the name is
    // looked up as ":name".
    const int index = sqlite3_bind_parameter_index(statement, (":" + p.Name).c_str());
    if (index == 0) continue;
    if (p.Value.Kind() == dbengine::TParamValue::TKind::Text)
      sqlite3_bind_text(statement, index, p.Value.Text().c_str(),
                        static_cast<int>(p.Value.Text().size()), SQLITE_TRANSIENT);
    else
      sqlite3_bind_int64(statement, index, p.Value.Integer());
  }
}

// What the record list reads to be ready to paint under a condition: every rowid in the list's
// order (which counts them), the count of all records, and the first screenful of the grid's
// columns by those rowids.
std::size_t RawFilteredList(sqlite3* db, const std::string& condition,
                            const dbengine::TParameters& parameters, const std::string& order) {
  // For the condition "GID = :group" and the order "GID", this builds SELECT rowid FROM addr_rec
  // WHERE (<translated condition>) ORDER BY GID, rowid. The trailing rowid fixes the order among
  // equal keys. An empty condition drops the WHERE clause entirely.
  TRawStatement rows(
      db, "SELECT rowid FROM addr_rec" +
              (condition.empty() ? std::string()
                                 : " WHERE (" + dbengine::TranslateJetSql(condition) + ")") +
              " ORDER BY " + order + ", rowid");
  BindAll(rows.Handle(), parameters);
  // Every matching rowid is read, not just a screenful, because the list needs them all to know
  // its length and its order.
  std::vector<sqlite3_int64> ids;
  while (rows.Step()) ids.push_back(sqlite3_column_int64(rows.Handle(), 0));
  TRawStatement all(db, "SELECT count(*) FROM addr_rec");
  all.Step();
  // The sum mixes rowid counts, the table count and cell byte lengths. It is only a tally that
  // depends on every read, so each one is used; it is not a quantity with a meaning.
  std::size_t sum = ids.size() + static_cast<std::size_t>(sqlite3_column_int64(all.Handle(), 0));
  // One statement is prepared and reused for each shown row: bound, stepped, then reset.
  TRawStatement cells(db, std::string("SELECT ") + kShownColumns + " FROM addr_rec WHERE rowid=?");
  // Stops after kRecordListRows or at the end of the ids, whichever comes first, so a list shorter
  // than a screen reads only what it has.
  for (std::size_t i = 0; i < ids.size() && i < kRecordListRows; ++i) {
    sqlite3_bind_int64(cells.Handle(), 1, ids[i]);
    if (cells.Step())
      for (int c = 0; c < cells.ColumnCount(); ++c)
        sum += static_cast<std::size_t>(sqlite3_column_bytes(cells.Handle(), c));
    // Without the reset the next bind and step would act on a finished statement instead of
    // starting again.
    cells.Reset();
  }
  return sum;
}

// ---- find ----

// One keystroke: the find box's text changes to `text`, the list is filtered, counted and its
// first screenful painted. The file holds the find index, made untimed beforehand.
void FindKeystroke(benchmark::State& state, const std::string& text, const std::string& what) {
  // The size passed to Arg when the benchmark is registered.
  const int records = static_cast<int>(state.range(0));
  Describe(state,
           "find keystroke on " + Thousands(records) + " records: \"" + text + "\" (" + what +
               "), list filtered, counted, first screenful painted",
           "raw SQLite: the same statement, every rowid, the count, the screenful");
  // Goals: at most 100 ms for our side, and at most 1.5 times the raw side.
  GoalMs(state, 100);
  GoalRatio(state, 1.5);
  // A writable copy, because making the find index writes into the file; the generated database is
  // left as it was.
  TWritableCopy copy(AddressDatabase(records, kTickedPercent));
  TScratchFolder folder;
  TZeravu zeravu(folder.Path(), copy.Path());
  zeravu.Start();
  // The index is made before anything is timed. If Make answers false, the benchmark is skipped
  // with an error.
  if (!addressbook::FindIndex().Make(zeravu.dm.conn, {})) {
    state.SkipWithError("the find index could not be made");
    return;
  }
  // The condition and parameters are worked out once, outside the timing, from the app's own
  // connection. The raw side then runs exactly what the find runs.
  const addressbook::ListFilter filter = addressbook::ListFilterFor(text, {}, &zeravu.dm.conn);
  TRawDatabase raw(copy.Path(), SQLITE_OPEN_READWRITE);
  // The second function sets the find box back to empty, so each round's keystroke starts from the
  // unfiltered list.
  const TSide ours = {[&] {
                        zeravu.main.edtFind.SetText(text);
                        // The status bar's third panel is read as well, so its count is part of
                        // the work checked.
                        return PaintRows(zeravu.main.wwDBGMember, 0, kRecordListRows) +
                               zeravu.main.StatusBar1.PanelText(2).size();
                      },
                      [&] { zeravu.main.edtFind.SetText(""); }};
  // The raw side orders by GID, the list's order here.
  const TSide base = {
      [&] { return RawFilteredList(raw.Handle(), filter.Condition, filter.Parameters, "GID"); }};
  // One untimed round, to check that the find actually narrowed the list. RecordCount is read
  // while the filter from that round is still applied.
  ours.Prepare();
  ours.Run();
  const int shown = zeravu.dm.adoTblMember.RecordCount();
  if (Agree(state, shown > 0 && shown < records, "the find did not narrow the list"))
    CompareSides(state, base, ours);
  // The number of records the find left shown, reported beside the times.
  state.counters["shown"] = shown;
}

// ---- sort ----

void SortByColumn(benchmark::State& state) {
  const int records = static_cast<int>(state.range(0));
  Describe(
      state,
      "sort of " + Thousands(records) + " records by 주소: a title click, first screenful painted",
      "raw SQLite: every rowid in that order, the count, the screenful");
  GoalMs(state, 1000);
  GoalRatio(state, 1.5);
  // Uses the generated file directly rather than a TWritableCopy.
  const std::string database = AddressDatabase(records, kTickedPercent);
  TScratchFolder folder;
  TZeravu zeravu(folder.Path(), database);
  zeravu.Start();
  TRawDatabase raw(database, SQLITE_OPEN_READWRITE);
  // The title's column index: in kShownColumns order, 주소 is at 2.
  const int address = 2;
  const TSide ours = {[&] {
                        zeravu.main.wwDBGMemberTitleClick(address);
                        return PaintRows(zeravu.main.wwDBGMember, 0, kRecordListRows);
                      },
                      [&] { zeravu.main.wwDBGMemberIButtonClick(); }};
  // With no condition the order text goes into the SQL as it is. SQLite accepts [name] as a quoted
  // identifier.
  const TSide base = {[&] { return RawFilteredList(raw.Handle(), "", {}, "[주소]"); }};
  CompareSides(state, base, ours);
}

// ---- tick every shown record ----

// A group of every tenth record shown, then "모두 선택": one statement, the list read again.
void TickShown(benchmark::State& state) {
  const int records = static_cast<int>(state.range(0));
  // The expected size of the group. For example, 1,000,000 records give 100,000 shown.
  const int shown = records / 10;
  Describe(state,
           "모두 선택 on " + Thousands(shown) + " shown of " + Thousands(records) +
               " records (a group), the list read again",
           "raw SQLite: the same UPDATE, then every shown rowid, the count, the screenful");
  GoalMs(state, 1000);
  GoalRatio(state, 1.5);
  TWritableCopy copy(AddressDatabase(records, kTickedPercent));
  {
    TRawDatabase maker(copy.Path(), SQLITE_OPEN_READWRITE);
    maker.Exec("INSERT INTO GROUP_ID (그룹명) VALUES ('열째')");
    // Every record whose ID is a multiple of ten goes into group 1, the group just inserted.
    maker.Exec("UPDATE addr_rec SET GID=1 WHERE ID % 10 = 0");
  }
  TScratchFolder folder;
  TZeravu zeravu(folder.Path(), copy.Path());
  zeravu.Start();
  // Selecting the group narrows the list to it before anything is timed.
  zeravu.main.cbGroup.Select(1);
  TRawDatabase raw(copy.Path(), SQLITE_OPEN_READWRITE);
  // Used by both sides before each round. It unticks the group, so every round ticks the same
  // records from the same start.
  const auto untick = [&] { raw.Exec("UPDATE addr_rec SET 선택=0 WHERE GID=1"); };
  const TSide ours = {[&] {
                        zeravu.main.spbSelectAllClick();
                        return PaintRows(zeravu.main.wwDBGMember, 0, kRecordListRows);
                      },
                      untick};
  // Bound to :group in the raw side's condition.
  const dbengine::TParameters group = {{"group", 1}};
  const TSide base = {[&] {
                        // The same UPDATE the app issues, then the list read again under the
                        // group's condition.
                        raw.Exec("UPDATE addr_rec SET 선택=1 WHERE (GID = 1)");
                        return RawFilteredList(raw.Handle(), "GID = :group", group, "GID");
                      },
                      untick};
  // The comparison runs only if the app shows exactly the expected group size.
  if (Agree(state, zeravu.dm.adoTblMember.RecordCount() == shown, "the group shows another count"))
    CompareSides(state, base, ours);
}

// ---- duplicates ----

void Duplicates(benchmark::State& state) {
  const int records = static_cast<int>(state.range(0));
  Describe(state, "중복 찾기 over " + Thousands(records) + " records: the sets found and listed",
           "raw SQLite reading the same columns into the same keys, then the sets' records");
  GoalMs(state, 2000);
  GoalRatio(state, 1.5);
  const std::string database = AddressDatabase(records, kTickedPercent);
  TScratchFolder folder;
  TZeravu zeravu(folder.Path(), database);
  zeravu.Start();
  // Filled while the duplicates dialog is open, since the scripted answer below reads the list
  // before cancelling.
  std::size_t sets = 0;
  const TSide ours = {
      [&] {
        // Runs the search and shows the dialog; the scripted screen answers it. The return value
        // reads the list's row count after the dialog has closed.
        zeravu.main.spbDuplicatesClick();
        return static_cast<std::size_t>(zeravu.main.FDuplicates.lstRecords.RowCount());
      },
      [&] {
        // Prepare arms this answer before each round. It records the row count and closes the
        // dialog with mrCancel, so the click returns.
        zeravu.screen.ExpectModal("중복 찾기", [&](ui::TForm&) {
          sets = static_cast<std::size_t>(zeravu.main.FDuplicates.lstRecords.RowCount());
          return ui::mrCancel;
        });
      }};
  TRawDatabase raw(database, SQLITE_OPEN_READWRITE);
  const TSide base = {[&] {
    // Constructed with the record count as its size; the finder is rebuilt every round.
    addressbook::DuplicateFinder finder(static_cast<std::size_t>(records));
    TRawStatement keys(raw.Handle(),
                       "SELECT ID, 이름, 우편번호, 주소, 상세주소 FROM addr_rec ORDER BY GID, ID");
    // sqlite3_column_text is called before sqlite3_column_bytes, so the length is that of the text
    // form. A NULL cell becomes an empty view. Each view points into the current row and is used
    // before the next Step.
    const auto text = [&](int c) {
      const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(keys.Handle(), c));
      return std::string_view(bytes ? bytes : "",
                              static_cast<std::size_t>(sqlite3_column_bytes(keys.Handle(), c)));
    };
    while (keys.Step())
      finder.Add(sqlite3_column_int64(keys.Handle(), 0), {text(1), text(2), text(3), text(4)});
    std::size_t rows = 0;
    TRawStatement shown(raw.Handle(),
                        "SELECT ID, 이름, 우편번호, 주소, 상세주소, 회사, 전화, 휴대폰 FROM "
                        "addr_rec WHERE ID=?");
    // Each record of every set is read back by ID with the columns the list shows. rows counts the
    // records found.
    for (const auto& set : finder.Sets())
      for (std::int64_t id : set) {
        sqlite3_bind_int64(shown.Handle(), 1, id);
        rows += shown.Step();
        shown.Reset();
      }
    return rows;
  }};
  ours.Prepare();
  ours.Run();
  if (Agree(state, sets > 0, "no duplicates among the generated records"))
    CompareSides(state, base, ours);
  // The duplicate list's row count recorded during the untimed round.
  state.counters["rows"] = static_cast<double>(sets);
}

// ---- import ----

// A file of `records` generated records: the spreadsheet layout or vCard 3.0 cards.
std::string ImportFileOf(int records, bool vcard) {
  // Static, so the files outlive each benchmark. A second call with the same count and kind reuses
  // the file already written instead of generating it again.
  static TScratchFolder folder;
  const std::string path =
      folder / ((vcard ? "cards-" : "list-") + std::to_string(records) + (vcard ? ".vcf" : ".csv"));
  if (std::filesystem::exists(path)) return path;
  // Binary mode writes the \r\n line ends byte for byte on every platform.
  std::ofstream out(path, std::ios::binary);
  TAddressGenerator generator;
  // Only the spreadsheet file has a header row.
  if (!vcard) out << "선택,이름,존칭,우편번호,주소,상세주소,전화,휴대폰,회사\r\n";
  // CSV quoting: a value holding a comma, a quote, CR or LF is wrapped in quotes, with inner
  // quotes doubled. So 12,3 becomes "12,3", and a"b becomes "a""b".
  const auto quoted = [](const std::string& value) {
    if (value.find_first_of(",\"\r\n") == std::string::npos) return value;
    std::string text = "\"";
    for (char c : value) text += c == '"' ? std::string("\"\"") : std::string(1, c);
    return text + "\"";
  };
  for (int i = 0; i < records; ++i) {
    const TAddressRecord r = generator.Next(kTickedPercent);
    if (vcard) {
      // N splits the name after its first three bytes, which is one syllable when the name begins
      // with a Hangul syllable in UTF-8. In ADR the detail goes in the extended-address field and
      // the address in the street field, followed by the postal code and the country, in vCard's
      // field order.
      out << "BEGIN:VCARD\r\nVERSION:3.0\r\nN:" << r.Name.substr(0, 3) << ";" << r.Name.substr(3)
          << ";;;\r\nFN:" << r.Name << "\r\nORG:" << r.Company << "\r\nTEL;TYPE=HOME:" << r.Phone
          << "\r\nTEL;TYPE=CELL:" << r.Mobile << "\r\nADR;TYPE=HOME:;" << r.Detail << ";"
          << r.Address << ";;;" << r.Postcode << ";대한민국\r\nEND:VCARD\r\n";
    } else {
      // The flag is written as True or False. The postcode and the two numbers go unquoted; every
      // other field is passed through quoted.
      out << (r.Ticked ? "True" : "False") << "," << quoted(r.Name) << "," << quoted(r.Honorific)
          << "," << r.Postcode << "," << quoted(r.Address) << "," << quoted(r.Detail) << ","
          << r.Phone << "," << r.Mobile << "," << quoted(r.Company) << "\r\n";
    }
  }
  return path;
}

// "가져오기" as the user does it (the file chosen, the preview confirmed), into a new database of
// its own each time; beside it the same file read by the same reader into a raw prepared INSERT,
// in one transaction.
void Import(benchmark::State& state, bool vcard) {
  const int records = static_cast<int>(state.range(0));
  Describe(state,
           "가져오기 of " + Thousands(records) + (vcard ? " vCards (3.0)" : " spreadsheet rows") +
               ": preview, one transaction, the list read again",
           "the same reader into raw SQLite's prepared INSERT, one transaction");
  GoalMs(state, 5000);
  GoalRatio(state, 1.5);
  const std::string file = ImportFileOf(records, vcard);
  // An empty database, copied anew for each round on both sides.
  const std::string empty = AddressDatabase(0, 0);
  // Rebuilt by each Prepare. zeravu is declared last, so on return it is destroyed before the
  // folder and the copy it uses.
  std::unique_ptr<TWritableCopy> target;
  std::unique_ptr<TScratchFolder> folder;
  std::unique_ptr<TZeravu> zeravu;
  int imported = 0;
  const TSide ours = {
      [&] {
        zeravu->main.spbImportClick();
        imported = zeravu->dm.adoTblMember.RecordCount();
        return static_cast<std::size_t>(imported);
      },
      [&] {
        // The previous app is closed first, before the files it has open are replaced.
        zeravu.reset();
        target = std::make_unique<TWritableCopy>(empty);
        folder = std::make_unique<TScratchFolder>();
        zeravu = std::make_unique<TZeravu>(folder->Path(), target->Path());
        zeravu->Start();
        // Armed in the order the import shows them: the file dialog answered with the file, the
        // preview confirmed with OK, and the success message with the expected count.
        zeravu->screen.ExpectFileDialog("가져오기", std::optional<std::string>(file));
        zeravu->screen.ExpectModal("가져오기", [&](ui::TForm&) {
          zeravu->main.FImport.bbnOK.Click();
          return zeravu->main.FImport.ModalResult();
        });
        zeravu->screen.ExpectMessageBox(addressbook::CountText(records) + "건을 가져왔습니다.",
                                        "성공", ui::TMsgButtons::Ok, ui::TMsgIcon::Information);
      }};
  // Replaced with a fresh empty copy before each raw round.
  std::unique_ptr<TWritableCopy> rawTarget;
  const TSide base = {
      [&] {
        TRawDatabase raw(rawTarget->Path(), SQLITE_OPEN_READWRITE);
        // The same reader and encoding detection the import uses, so both sides parse the same
        // text.
        addressbook::ImportFile input(file, addressbook::TextEncoding::Detect);
        // The column mapping is built from the source's own header.
        const addressbook::ColumnMapping mapping(input.Source().Columns());
        // The whole raw import is one transaction, as in the app.
        raw.Exec("BEGIN");
        TRawStatement insert(raw.Handle(),
                             "INSERT INTO addr_rec (SDATE,선택,이름,존칭,우편번호,주소,상세주소,"
                             "전화,휴대폰,회사) VALUES (?,?,?,?,?,?,?,?,?,?)");
        // Every row gets the same date in SDATE, taken once per round.
        const std::string today = platform::TodayText();
        const char* const columns[] = {"이름",     "존칭", "우편번호", "주소",
                                       "상세주소", "전화", "휴대폰",   "회사"};
        std::size_t rows = 0;
        while (const std::optional<addressbook::SourceRow> row = input.Source().Next()) {
          const addressbook::AddressRecord record = mapping.Apply(*row, "line");
          sqlite3_bind_text(insert.Handle(), 1, today.c_str(), -1, SQLITE_TRANSIENT);
          // Ticked unless the value is exactly "False": True gives 1, an empty value gives 1,
          // False gives 0.
          sqlite3_bind_int(insert.Handle(), 2, record.Value("선택") != "False");
          // The eight text columns go to placeholders 3 to 10. An empty value is stored as NULL,
          // not as an empty string.
          for (int c = 0; c < 8; ++c) {
            const std::string& value = record.Value(columns[c]);
            if (value.empty())
              sqlite3_bind_null(insert.Handle(), c + 3);
            else
              sqlite3_bind_text(insert.Handle(), c + 3, value.c_str(),
                                static_cast<int>(value.size()), SQLITE_TRANSIENT);
          }
          insert.Step();
          insert.Reset();
          ++rows;
        }
        raw.Exec("COMMIT");
        return rows;
      },
      [&] {
        // The previous copy is released before the next one is made.
        rawTarget.reset();
        rawTarget = std::make_unique<TWritableCopy>(empty);
      }};
  ours.Prepare();
  ours.Run();
  // Compared only when the app's list holds exactly as many records as the file has.
  if (Agree(state, imported == records, "the import did not add every record"))
    CompareSides(state, base, ours);
  zeravu.reset();
}

}  // namespace

void RegisterBenchmarks() {
  // 1,000,000 records normally and 100,000 with --quick. The duplicates and imports use a tenth of
  // that.
  const int large = Quick() ? 100000 : 1000000;
  const int hundredThousand = Quick() ? 10000 : 100000;
  // Find texts from one to three characters and two words, each registered as FindKeystroke/<text>
  // with its description.
  const std::pair<const char*, const char*> keystrokes[] = {
      {"김", "1 character, looked for in every record"},
      {"김민", "2 characters, through the index's runs"},
      {"김민준", "3 characters, through the index"},
      {"마포구 김민준", "two words, through the index"},
  };
  for (const auto& [text, what] : keystrokes)
    benchmark::RegisterBenchmark(("FindKeystroke/" + std::string(text)).c_str(),
                                 [text = std::string(text), what = std::string(what)](
                                     benchmark::State& state) { FindKeystroke(state, text, what); })
        ->Arg(large)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(Rounds(10));
  benchmark::RegisterBenchmark("SortByColumn", SortByColumn)
      ->Arg(large)
      ->Unit(benchmark::kMillisecond)
      ->Iterations(Rounds(5));
  benchmark::RegisterBenchmark("TickShown", TickShown)
      ->Arg(large)
      ->Unit(benchmark::kMillisecond)
      ->Iterations(Rounds(6));
  benchmark::RegisterBenchmark("Duplicates", Duplicates)
      ->Arg(hundredThousand)
      ->Unit(benchmark::kMillisecond)
      ->Iterations(Rounds(5));
  // Registered twice: once on the spreadsheet file and once on the vCard file, each of the same
  // size.
  for (const bool vcard : {false, true})
    benchmark::RegisterBenchmark(vcard ? "ImportVCards" : "ImportSpreadsheet",
                                 [vcard](benchmark::State& state) { Import(state, vcard); })
        ->Arg(hundredThousand)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(Rounds(3));
}

}  // namespace bench
