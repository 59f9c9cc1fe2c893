// The current postcode database at the size of the whole country: the genuine per-building slice
// of the shared data folder (read at run time, never kept in the repository) scaled up by
// renaming, built as zarize-postcode builds it, and searched through the lookup form beside raw
// SQLite running the statement the form runs, with the same functions composing the addresses.
//   ZARIZE_BENCH_ROAD_ROWS=<n>  how many buildings (default 640,000; --quick 40,000; the whole
//                               country is 6,400,000)

#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "dbengine/jet_sql.h"
#include "dbengine/sql_function.h"
#include "devtools/bench/address_database.h"
#include "devtools/bench/compare.h"
#include "devtools/bench/raw_sqlite.h"
#include "devtools/bench/scaled_postcodes.h"
#include "devtools/bench/scratch_folder.h"
#include "devtools/bench/screenful.h"
#include "devtools/bench/table_report.h"
#include "platform/folders.h"
#include "platform/paths.h"
#include "postcode/zip_search.h"
#include "postcodedb/answer_columns.h"
#include "postcodedb/input_set.h"
#include "postcodedb/road_database.h"
#include "postcodedb/road_search.h"
#include "ui/testing/scripted_screen.h"

namespace bench {

namespace {

// The slice's path under the shared data folder.
constexpr const char* kSliceName = "postcode-kr-road/building-db-seoul-20231205-first5000.txt";
// The search goals: a median of 20 ms, a worst case of 100 ms, and our time at most 1.5 times raw
// SQLite's.
constexpr double kGoalMedianMs = 20, kGoalWorstMs = 100, kGoalRatio = 1.5;
// The build goals: 90 s, and a file under 1.5 × 1024³ = 1,610,612,736 bytes.
constexpr double kGoalBuildMs = 90'000, kGoalFileBytes = 1.5 * 1024 * 1024 * 1024;
// 100 × 1024² bytes of peak resident memory.
constexpr double kGoalResidentBytes = 100.0 * 1024 * 1024;

long RowsWanted() {
  // The variable overrides the default. A value that is not a number reads as 0 here, which the
  // constructor then turns into one copy.
  if (const char* rows = std::getenv("ZARIZE_BENCH_ROAD_ROWS")) return std::atol(rows);
  return Quick() ? 40'000 : 640'000;
}

// A number from /proc/self/status, in bytes.
double StatusBytes(const std::string& key) {
  // Finds a line such as "VmHWM:  81234 kB". atof skips the blanks and stops at " kB", and the
  // kilobytes are multiplied by 1024. A missing key gives 0.
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.starts_with(key + ":")) return std::atof(line.c_str() + key.size() + 1) * 1024;
  return 0;
}

// The fixed query set: each kind the box reads, on buildings of one copy in the middle of the
// country (every one of them must find something).
constexpr std::size_t kQueryCount = 12;
// A query's label for the reports, and the text typed into the box.
struct TQueryCase {
  std::string Kind;
  std::string Text;
};

// Every name goes through the scaled set, so it refers to buildings of the chosen copy. The one
// exception is the shared road, which is narrowed by copy 0's 시군구. The partial name is the first
// six bytes of the renamed road, two syllables if it begins with Hangul.
std::vector<TQueryCase> QueriesOn(const TScaledPostcodes& scaled, int copy) {
  const std::string road = scaled.Road(copy, "학동로42길");
  // The road's number part apart from its name, as people type it: 학동로 42길.
  const std::string spaced = road.substr(0, road.find("로") + std::string("로").size()) + " " +
                             road.substr(road.find("로") + std::string("로").size());
  return {
      {"road and number", road + " 55-5"},
      {"road and number, blank inside the road", spaced + " 55-5"},
      {"road and number, no blanks", road + "55-5"},
      {"underground building", scaled.Road(copy, "개포로") + " 지하 420"},
      {"시군구-narrowed", scaled.Sigungu(copy) + " " + scaled.Road(copy, "개포로17길") + " 9-3"},
      {"시도 and 시군구-narrowed", scaled.Sido(copy) + " " + scaled.Sigungu(copy) + " " +
                                       scaled.Road(copy, "개포로17길") + " 9-3"},
      {"동 and lot number", scaled.Dong(copy, "개포동") + " 1245-5"},
      {"building name", scaled.BuildingName(copy, "래미안블레스티지")},
      {"postcode", scaled.Postcode(copy, "06303")},
      {"road without a number", scaled.Road(copy, "논현로")},
      {"a road name the country shares, narrowed",
       scaled.Sigungu(0) + " " + TScaledPostcodes::kSharedRoad},
      {"partial name", scaled.Road(copy, "논현로").substr(0, 6)},
  };
}

// Built once and shared by every query benchmark and the summary. A non-empty `absent` makes each
// of them skip with that reason.
struct TRoadLookup {
  TScratchFolder folder;
  std::string absent;
  ui::testing::ScriptedScreen screen;
  std::unique_ptr<postcode::TFZipSearch> form;
  std::unique_ptr<TRawDatabase> rawDb;
  std::vector<TQueryCase> queries;
  long rows = 0;
  // Per query, filled as the comparisons run: our mean and the raw statement's.
  std::vector<double> ours, raw;

  // Scales the slice, builds the database in a child process, opens it through the lookup form,
  // and opens a second raw handle on the same file. Each step that fails sets `absent` and stops.
  TRoadLookup() {
    const std::string slice = std::string(ZARIZE_SHARED_DATA_DIR) + "/" + kSliceName;
    if (!platform::FileExists(slice)) {
      absent = "the per-building slice " + slice + " is absent";
      return;
    }
    const TScaledPostcodes scaled(slice);
    // At least one copy. For example, a slice of 4,000 rows with 640,000 wanted gives 160 copies.
    const int copies =
        static_cast<int>(std::max<long>(1, RowsWanted() / static_cast<long>(scaled.SliceRows())));
    const std::string input = folder / "scaled.txt";
    // The count actually written. Because of the integer division it can fall short of the number
    // wanted.
    rows = static_cast<long>(scaled.Write(input, copies));
    const std::string executableFolder = folder / "bin";
    // The database is placed where the form looks for it, given the bin folder as its executable
    // folder.
    const std::string database = postcode::RoadDBPathBeside(executableFolder);
    std::filesystem::create_directories(platform::FolderPart(database));
    const double buildMs = BuildApart(input, database);
    // The scaled text is removed once built, leaving only the database on disk.
    std::filesystem::remove(input);
    if (buildMs < 0) {
      absent = "the build failed";
      return;
    }
    const double fileBytes = static_cast<double>(std::filesystem::file_size(database));
    WriteBuildRow(buildMs, fileBytes);

    form = std::make_unique<postcode::TFZipSearch>(screen, executableFolder);
    form->FormCreate();
    // The current database was not opened if the form is not in road mode or if it showed any
    // message.
    if (!form->RoadMode() || !screen.Shown().empty()) {
      absent = "the lookup did not open the current database";
      return;
    }
    // The raw handle gets the same address functions, so the translated statement that calls them
    // runs unchanged.
    rawDb = std::make_unique<TRawDatabase>(database);
    for (const postcodedb::TAddressFunction& function : postcodedb::AddressFunctions())
      dbengine::DefineSqliteFunction(rawDb->Handle(), function.Name, function.ArgumentCount,
                                     function.Function);
    // The queries aim at the middle copy, away from both ends of the scaled data.
    queries = QueriesOn(scaled, copies / 2);
    if (queries.size() != kQueryCount) absent = "the query set is not the one registered";
  }

  // The build in a process of its own, as the user runs it, so that its memory is not counted
  // against the searches; answers its milliseconds, or -1 when it failed.
  static double BuildApart(const std::string& input, const std::string& database) {
    // The time includes the fork and the wait, as a user would measure a run.
    const auto started = std::chrono::steady_clock::now();
    const pid_t child = fork();
    // The child leaves by _exit, both on success and when the build throws. This skips static
    // destructors and exit handlers, so the parent's scratch folders are not torn down by the
    // child.
    if (child == 0) {
      try {
        postcodedb::BuildRoadDatabase(postcodedb::TInputSet({input}), database);
        _exit(0);
      } catch (...) {
        _exit(1);
      }
    }
    int status = 0;
    // -1 when the fork failed, when the wait failed, or when the child did not exit normally with
    // 0.
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0)
      return -1;
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started)
        .count();
  }

  void WriteBuildRow(double buildMs, double fileBytes) const {
    // Nothing is written without --table_out.
    if (TablePath().empty()) return;
    AppendRows(TablePath(),
               {{"current postcode database build, " + Thousands(rows) +
                     " buildings (the genuine slice scaled by renaming roads and districts)",
                 Milliseconds(buildMs), "the file: " + Megabytes(fileBytes), "—",
                 "< 90 s (for 6.4 M) and < 1.5 GB",
                 buildMs < kGoalBuildMs && fileBytes < kGoalFileBytes ? "yes" : "no"}});
  }

  bool Present(benchmark::State& state) {
    // Records the skip reason on the benchmark and answers whether it may go on.
    if (!absent.empty()) state.SkipWithError(absent.c_str());
    return absent.empty();
  }

  // The statement the form has just run, run again through the SQLite C API on a handle of its
  // own, with the same functions composing the addresses, every row read.
  TSide Raw() const {
    // Reads the SQL and parameters the form's last search used, so it must be called after that
    // search. The values are copied into the function, so later searches do not change it.
    const std::string sql = dbengine::TranslateJetSql(form->DQ1.SQL.Text());
    const dbengine::TParameters parameters = form->DQ1.Parameters;
    sqlite3* db = rawDb->Handle();
    return {[sql, parameters, db] {
      TRawStatement statement(db, sql);
      for (int i = 0; i < parameters.Count(); ++i) {
        const dbengine::TParamValue& value = parameters[i].Value;
        // A parameter of any kind other than Integer or Text is left unbound, which SQLite treats
        // as NULL.
        const int at =
            sqlite3_bind_parameter_index(statement.Handle(), (":" + parameters[i].Name).c_str());
        if (value.Kind() == dbengine::TParamValue::TKind::Integer)
          sqlite3_bind_int64(statement.Handle(), at, value.Integer());
        else if (value.Kind() == dbengine::TParamValue::TKind::Text)
          sqlite3_bind_text(statement.Handle(), at, value.Text().c_str(), -1, SQLITE_TRANSIENT);
      }
      std::size_t read = 0;
      while (statement.Step()) {
        for (int c = 0; c < statement.ColumnCount(); ++c)
          read += static_cast<std::size_t>(sqlite3_column_bytes(statement.Handle(), c));
        // One is added per row as well, so rows whose cells are all empty still count.
        ++read;
      }
      return read;
    }};
  }
};

TRoadLookup& Lookup() {
  // Built on the first call, which is the first query benchmark, and kept until the program exits.
  static TRoadLookup lookup;
  return lookup;
}

void Query(benchmark::State& state, std::size_t index) {
  TRoadLookup& l = Lookup();
  // When setup failed the queries may be empty, so an out-of-range index is labelled "query" and
  // its text is left out.
  const std::string kind = index < l.queries.size() ? l.queries[index].Kind : "query";
  Describe(state,
           "current postcode search, " + kind +
               (l.absent.empty() ? " \"" + l.queries[index].Text + "\"" : "") +
               ", first screenful read",
           "raw SQLite: the statement the form runs, every row read");
  GoalMs(state, kGoalWorstMs);
  GoalRatio(state, kGoalRatio);
  if (!l.Present(state)) return;
  postcode::TFZipSearch& form = *l.form;
  const std::string text = l.queries[index].Text;
  // A search as the user does it: type the text, press the button, paint the first screenful. The
  // second function closes the query before each round.
  const TSide ours = {[&form, text] {
                        form.edIn.SetText(text);
                        form.sbDongClick();
                        return PaintRows(form.wwDBGrid1, 0, kPostcodeGridRows);
                      },
                      [&form] { form.DQ1.Close(); }};
  // One untimed search, so the checks and Raw() have a statement to work with.
  ours.Run();
  const std::size_t found = static_cast<std::size_t>(form.DQ1.RecordCount());
  if (!Agree(state, l.screen.Shown().empty(), "the search showed a message") ||
      !Agree(state, found > 0, "\"" + text + "\" found nothing"))
    return;
  // A search gives at most postcodedb::kMaxAnswers rows, so more than that means the form's
  // statement did something else.
  if (!Agree(state, found <= static_cast<std::size_t>(postcodedb::kMaxAnswers),
             "more answers than a search gives"))
    return;
  // Raw() is taken now, after the untimed run, so it repeats this query's statement.
  CompareSides(state, l.Raw(), ours);
  // The means CompareSides has just recorded, kept for the summary.
  l.ours.push_back(state.counters["ours_ms"].value);
  l.raw.push_back(state.counters["base_ms"].value);
}

// Takes a copy because it sorts. An even count averages the two middle values: 1, 2, 3, 4 gives
// 2.5.
double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// The median and the worst of the query set, and the memory the searching process holds.
void Summary(benchmark::State& state) {
  TRoadLookup& l = Lookup();
  Describe(state, "current postcode search, median of the fixed query set",
           "raw SQLite: median of the same statements");
  GoalMs(state, kGoalMedianMs);
  GoalRatio(state, kGoalRatio);
  if (!l.Present(state)) return;
  // Registered after the query benchmarks, so it runs after them. A query that was skipped leaves
  // the vectors short.
  if (!Agree(state, l.ours.size() == l.queries.size(), "a query of the set was skipped")) return;
  // The loop only satisfies the framework; the figures reported are set in the counters below.
  for (auto _ : state) benchmark::DoNotOptimize(l.ours.data());
  state.counters["ours_ms"] = Median(l.ours);
  state.counters["base_ms"] = Median(l.raw);
  // A ratio of the two medians, not a median of the per-query ratios.
  state.counters["ratio"] = Median(l.ours) / Median(l.raw);

  // The worst case by our time; the raw time at the same index is reported beside it.
  const auto worst = std::max_element(l.ours.begin(), l.ours.end()) - l.ours.begin();
  // VmHWM is the peak resident set of this process. The build ran in a child, so it is not counted
  // here.
  const double resident = StatusBytes("VmHWM");
  if (TablePath().empty()) return;
  AppendRows(
      TablePath(),
      {{"current postcode search, worst of the fixed query set (" +
            l.queries[static_cast<std::size_t>(worst)].Kind + ")",
        Milliseconds(l.ours[static_cast<std::size_t>(worst)]),
        Milliseconds(l.raw[static_cast<std::size_t>(worst)]) + " (raw SQLite)",
        Times(l.ours[static_cast<std::size_t>(worst)] / l.raw[static_cast<std::size_t>(worst)]),
        "< 100 ms", l.ours[static_cast<std::size_t>(worst)] < kGoalWorstMs ? "yes" : "no"},
       {"resident memory of the searching process at its peak, " + Thousands(l.rows) + " buildings",
        Megabytes(resident), "—", "—", "< 100 MB", resident < kGoalResidentBytes ? "yes" : "no"}});
}

}  // namespace

// Twelve query benchmarks named by index, followed by the summary, which runs a single iteration.
void RegisterBenchmarks() {
  for (std::size_t i = 0; i < kQueryCount; ++i) {
    benchmark::RegisterBenchmark(("RoadPostcodeQuery/" + std::to_string(i)).c_str(),
                                 [i](benchmark::State& state) { Query(state, i); })
        ->Unit(benchmark::kMillisecond)
        ->Iterations(Rounds(20));
  }
  benchmark::RegisterBenchmark("RoadPostcodeSummary", Summary)
      ->Unit(benchmark::kMillisecond)
      ->Iterations(1);
}

}  // namespace bench
