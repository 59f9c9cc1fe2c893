#include "postcodedb/road_database.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>

#include "dbengine/command.h"
#include "dbengine/connection.h"
#include "dbengine/database_creation.h"
#include "dbengine/jet_connection_string.h"
#include "dbengine/scoped_transaction.h"
#include "platform/errors.h"
#include "platform/staged_file.h"
#include "postcodedb/answer_columns.h"
#include "postcodedb/input_error.h"
#include "postcodedb/input_set.h"
#include "postcodedb/name_key.h"
#include "postcodedb/road_schema.h"

namespace postcodedb {
namespace {

// Of a whole build, the share of reading the inputs; the steps after it take the rest.
constexpr int kReadingPercent = 60;

// A throw-away file: nothing of it is kept unless the build finishes, so it needs no journal,
// and the indexes sort in memory.
constexpr const char* kBuildSettings[] = {
    "PRAGMA journal_mode = OFF", "PRAGMA synchronous = OFF", "PRAGMA locking_mode = EXCLUSIVE",
    "PRAGMA cache_size = -262144", "PRAGMA temp_store = MEMORY"};

// Name keys of every table, each once, with their reversed form for "ends with".
constexpr const char* kNameStatements[] = {
    "INSERT OR IGNORE INTO name (key, rkey) SELECT name_key, reversed_key(name_key) FROM road",
    "INSERT OR IGNORE INTO name (key, rkey) SELECT name_key, reversed_key(name_key) FROM area",
    "INSERT OR IGNORE INTO name (key, rkey) SELECT name_key, reversed_key(name_key) "
    "FROM building WHERE name_key IS NOT NULL",
    "INSERT OR IGNORE INTO name (key, rkey) SELECT bulk_key, reversed_key(bulk_key) "
    "FROM building WHERE bulk_key IS NOT NULL",
    "CREATE INDEX name_rkey ON name (rkey)",
};

// The listing's lines, in order, composed like any answer: a road's run of numbers with the area
// of its first building, or a lot range's area and run.
std::string ListingStatement() {
  // Each temp.listing rowid becomes line, and the outer ORDER BY keeps that order. A road line
  // joins its road, and any line with a nonzero area joins that area. The region comes from the
  // road when one joined, else from the area, so a road line whose area is 0 still finds its
  // region.
  return "INSERT INTO zip SELECT " + AnswerColumns() +
         " FROM (SELECT l.rowid AS line, l.kind, l.postcode, rg.sido, rg.sigungu, rg.eupmyeon, "
         "ifnull(r.name, '') AS road, 0 AS level, l.main, 0 AS sub, l.main_end, 0 AS sub_end, "
         "3 AS range_kind, ifnull(a.dong, '') AS dong, ifnull(a.ri, '') AS ri, 0 AS mountain, "
         "l.main AS lot_main, 0 AS lot_sub, l.main_end AS lot_main_end, 0 AS lot_sub_end, "
         "'' AS name, 0 AS apartment "
         "FROM temp.listing l LEFT JOIN road r ON l.kind = 1 AND r.id = l.place "
         "LEFT JOIN area a ON a.id = l.area "
         "JOIN region rg ON rg.id = ifnull(r.region_id, a.region_id)) ORDER BY line";
}

// Keeps one TBuildProgress for the whole build and passes it to the callback at each change. It
// holds the callback by reference, so the callback must outlive the reporter.
class BuildReporter {
 public:
  BuildReporter(const TBuildProgressCallback& callback, std::size_t steps) : FCallback(callback) {
    FProgress.StepsTotal = steps;
  }
  void Reading(const TProgress& reading) {
    FProgress.Reading = reading;
    Report();
  }
  void Step(std::string what) {
    FProgress.Step = std::move(what);
    Report();
  }
  void StepDone() { ++FProgress.StepsDone; }
  void Finish() {
    FProgress.Step.clear();
    FProgress.Finished = true;
    Report();
  }

 private:
  void Report() const {
    if (FCallback) FCallback(FProgress);
  }
  const TBuildProgressCallback& FCallback;
  TBuildProgress FProgress;
};

// Refuses a six-digit list anywhere among the inputs, then an empty set. Both checks run before
// any file is created.
void CheckKinds(const TInputSet& inputs) {
  for (const TInput& input : inputs.Inputs()) {
    if (input.Kind == TInputKind::SixDigitList)
      throw EInputError(input.Name, 0,
                        "the six-digit list builds a database of its own; give it alone");
  }
  if (inputs.Inputs().empty()) throw EInputError("the inputs", 0, "no postcode file among them");
}

// Copies the loader's listing map into a temporary table in key order, so rowids follow that
// order. ListingStatement then composes every zip row in one statement, and the table is dropped
// so that nothing of it stays in the file.
void WriteListing(dbengine::TADOConnection& db, const RoadLoader& loader) {
  db.Execute(
      "CREATE TEMP TABLE listing (kind INTEGER, postcode INTEGER, place INTEGER, main INTEGER, "
      "main_end INTEGER, area INTEGER)");
  dbengine::TADOCommand line;
  line.Connection = &db;
  line.SetCommandText(
      "INSERT INTO temp.listing VALUES (:kind, :postcode, :place, :main, "
      ":main_end, :area)");
  line.Prepared = true;
  for (const auto& [key, run] : loader.Listing()) {
    line.Parameters[0].Value = static_cast<int>(key.Kind);
    line.Parameters[1].Value = key.Postcode;
    line.Parameters[2].Value = key.Place;
    line.Parameters[3].Value = run.Main;
    line.Parameters[4].Value = run.MainEnd;
    line.Parameters[5].Value = run.Area;
    line.Execute();
  }
  db.Execute(ListingStatement());
  db.Execute("DROP TABLE temp.listing");
}

void WriteAbout(dbengine::TADOConnection& db, const TRoadCounts& counts) {
  const std::pair<const char*, std::string> facts[] = {
      {"format", std::string(kRoadDatabaseFormat)},
      {"buildings", std::to_string(counts.Buildings)},
      {"related lots", std::to_string(counts.RelatedLots)},
      {"road ranges", std::to_string(counts.RoadRanges)},
      {"lot ranges", std::to_string(counts.LotRanges)},
  };
  for (const auto& [name, value] : facts)
    db.Execute("INSERT INTO about VALUES (:name, :value)", {{"name", name}, {"value", value}});
  db.Execute("INSERT INTO about SELECT 'built', datetime('now')");
}

TRoadCounts Fill(const TInputSet& inputs, const std::string& path, BuildReporter& reporter) {
  dbengine::CreateEmptyDatabase(path);
  dbengine::TADOConnection db;
  db.ConnectionString = dbengine::JetConnectionString(path);
  db.Open();
  for (const char* setting : kBuildSettings) db.Execute(setting);
  DefineAddressFunctions(db);
  // Defined on this connection so that kNameStatements can fill rkey, which means it must exist
  // before those statements run.
  db.DefineFunction("reversed_key", 1, [](const dbengine::TFunctionArguments& a) {
    return dbengine::TParamValue(ReversedKey(a.Text(0)));
  });

  dbengine::TScopedTransaction transaction(db);
  for (std::string_view statement : RoadTableStatements()) db.Execute(std::string(statement));
  RoadLoader loader(db);
  inputs.ReadRows([&](const TAddressRow& row) { loader.Add(row); },
                  [&](const TProgress& reading) { reporter.Reading(reading); });

  // The indexes are made only after every row is in. Each index is one progress step, which
  // matches the step count BuildRoadDatabase gave the reporter.
  for (const TIndexStatement& index : RoadIndexStatements()) {
    reporter.Step("indexing " + std::string(index.What));
    db.Execute(std::string(index.Sql));
    reporter.StepDone();
  }
  reporter.Step("collecting names");
  for (const char* statement : kNameStatements) db.Execute(statement);
  reporter.StepDone();
  reporter.Step("indexing parts of names");
  // The name table must already be full, because this rebuild command makes the external-content
  // fts5 index read every row of name.
  db.Execute("INSERT INTO name_trigram (name_trigram) VALUES ('rebuild')");
  reporter.StepDone();
  reporter.Step("listing postcodes");
  WriteListing(db, loader);
  // The about rows go in during the listing step, inside the same transaction, before the commit.
  WriteAbout(db, loader.Counts());
  reporter.StepDone();
  transaction.Commit();
  return loader.Counts();
}

}  // namespace

// Reading fills the first 60 percent and the steps the remaining 40, held at 99 until Finish. With
// 16 steps (13 indexes plus 3), reading at 50 gives 50*60/100 = 30. After 4 steps it gives 60 +
// 4*40/16 = 70. With all 16 done it reaches 100 but is held at 99.
int TBuildProgress::Percent() const {
  if (Finished) return 100;
  if (StepsDone == 0 && Step.empty()) return Reading.Percent() * kReadingPercent / 100;
  const std::size_t steps = std::max<std::size_t>(StepsTotal, 1);
  return std::min<int>(
      99, kReadingPercent + static_cast<int>(StepsDone * (100 - kReadingPercent) / steps));
}

TRoadCounts BuildRoadDatabase(const TInputSet& inputs, const std::string& outputPath,
                              const TBuildProgressCallback& progress) {
  CheckKinds(inputs);
  // Three steps follow the indexes: collecting names, indexing parts of names, and the listing.
  BuildReporter reporter(progress, RoadIndexStatements().size() + 3);
  platform::StagedFile database(outputPath);
  const TRoadCounts counts = Fill(inputs, database.Path(), reporter);
  // The database is data for every user of the programs, not a private file.
  if (chmod(database.Path().c_str(), 0644) != 0)
    throw platform::EInOutError("Cannot share " + database.Path(), errno);
  // chmod runs before Commit, so the file has its mode before it appears at outputPath. Finish
  // reports 100 only after the commit.
  database.Commit();
  reporter.Finish();
  return counts;
}

}  // namespace postcodedb
