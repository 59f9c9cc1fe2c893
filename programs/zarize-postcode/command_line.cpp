/*
 * Runs zarize-postcode's two commands behind RunZarizePostcode. The dispatcher picks help, build
 * or search by the first argument; anything else prints the usage on err and answers 2. Build
 * passes the input files to BuildPostcodeDatabase and, only when stderr is a terminal, redraws a
 * progress line and then reports skipped inputs and counts. Search opens a Jet database, checks
 * that it is a road database and prints one tab-separated line per answer. Both turn a
 * platform::Exception into a message on err and status 1.
 */
#include "programs/zarize-postcode/command_line.h"

#include <chrono>

#include "dbengine/connection.h"
#include "dbengine/jet_connection_string.h"
#include "dbengine/query.h"
#include "platform/errors.h"
#include "postcodedb/postcode_build.h"
#include "postcodedb/road_search.h"

namespace zarizepostcode {
namespace {

constexpr const char* kUsage =
    "usage: zarize-postcode build OUT INPUT...\n"
    "       zarize-postcode search DB QUERY...\n"
    "\n"
    "build   makes the postcode database OUT from the files the postal service and the ministry\n"
    "        publish, as text files or as the zip archives they come in, in any mix: the\n"
    "        per-building files (지역별 주소 DB), the range files (범위주소 DB) and the "
    "ministry's\n"
    "        rnaddrkor_*.txt with jibun_rnaddrkor_*.txt. The old six-digit list (header\n"
    "        ZIPCODE,SIDO,GUGUN,DONG,BUNJI,SEQ), given alone, makes the six-digit database.\n"
    "        OUT is replaced only once the new database is whole.\n"
    "search  prints what the lookup windows find for QUERY in a current database, best first,\n"
    "        one answer a line: postcode, road address and lot address, separated by tabs.\n";

// Caps redrawing at ten times a second, so frequent progress calls do not flood the terminal.
constexpr auto kRedrawEvery = std::chrono::milliseconds(100);

// Draws the progress over itself on one line of the terminal, at most every kRedrawEvery.
class ProgressLine {
 public:
  explicit ProgressLine(std::ostream& err) : FErr(err) {}
  void Show(const postcodedb::TBuildProgress& progress) {
    const auto now = std::chrono::steady_clock::now();
    // A finished progress is always drawn, so the last state shows even inside the interval. FLast
    // starts at the clock's epoch, so the first call draws too.
    if (!progress.Finished && now - FLast < kRedrawEvery) return;
    FLast = now;
    // '\r' returns to the start of the line, and "\x1b[K" erases what is left of it, so a shorter
    // line leaves none of the previous text behind.
    FErr << '\r' << postcodedb::ProgressLine(progress) << "\x1b[K" << std::flush;
    FShown = true;
  }
  // The newline is written only if a line was drawn, so later messages start on a line of their
  // own; resetting FShown makes a second call write nothing.
  void End() {
    if (FShown) FErr << '\n';
    FShown = false;
  }

 private:
  std::ostream& FErr;
  std::chrono::steady_clock::time_point FLast{};
  bool FShown = false;
};

int Build(const std::vector<std::string>& args, std::ostream& err, bool terminal) {
  const std::string& output = args[1];
  const std::vector<std::string> inputs(args.begin() + 2, args.end());
  ProgressLine line(err);
  postcodedb::TBuildProgressCallback progress;
  // When stderr is not a terminal the callback stays empty and no progress is drawn.
  if (terminal) progress = [&](const postcodedb::TBuildProgress& p) { line.Show(p); };
  try {
    const postcodedb::TBuildReport report =
        postcodedb::BuildPostcodeDatabase(inputs, output, progress);
    line.End();
    // Output that is not a terminal gets no summary: success is told only by status 0.
    if (!terminal) return 0;
    for (const postcodedb::TSkippedEntry& skipped : report.Skipped)
      err << "skipped " << skipped.Name << ": " << skipped.Reason << "\n";
    if (report.SixDigit) {
      err << "built " << output << " from the six-digit list\n";
    } else {
      err << "built " << output << ": " << report.Counts.Buildings << " buildings, "
          << report.Counts.RelatedLots << " related lots, " << report.Counts.RoadRanges
          << " road ranges, " << report.Counts.LotRanges << " lot ranges\n";
    }
    return 0;
  } catch (const platform::Exception& error) {
    line.End();
    err << "zarize-postcode: " << error.what() << "\n";
    return 1;
  }
}

int Search(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  const std::string& path = args[1];
  std::string text;
  // Query words are joined with single blanks: {"search", "db", "서울", "종로"} gives "서울 종로".
  for (std::size_t i = 2; i < args.size(); ++i) text += (i > 2 ? " " : "") + args[i];
  try {
    dbengine::TADOConnection db;
    db.ConnectionString = dbengine::JetConnectionString(path);
    db.Open();
    if (!postcodedb::IsRoadDatabase(db)) {
      err << "zarize-postcode: " << path
          << " is not a current postcode database (zarize-postcode build makes one)\n";
      return 1;
    }
    postcodedb::PrepareRoadSearch(db);
    dbengine::TADOQuery answers;
    answers.Connection = &db;
    // A forward-only cursor is enough, because the answers are read once in order.
    answers.CursorType = dbengine::ctOpenForwardOnly;
    // When SetRoadSearch answers false, nothing is opened and the command succeeds with no output.
    if (!postcodedb::SetRoadSearch(answers, text)) return 0;
    for (answers.Open(); !answers.Eof(); answers.Next()) {
      out << answers.FieldByName("우편번호").AsString() << '\t'
          << answers.FieldByName("주소").AsString() << '\t'
          << answers.FieldByName("지번주소").AsString() << '\n';
    }
    return 0;
  } catch (const platform::Exception& error) {
    err << "zarize-postcode: " << error.what() << "\n";
    return 1;
  }
}

}  // namespace

int RunZarizePostcode(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                      bool terminal) {
  if (!args.empty() && (args[0] == "--help" || args[0] == "-h")) {
    out << kUsage;
    return 0;
  }
  // Three arguments are the least either command can use: build needs OUT and one input, and
  // search needs DB and one query word.
  if (args.size() >= 3 && args[0] == "build") return Build(args, err, terminal);
  if (args.size() >= 3 && args[0] == "search") return Search(args, out, err);
  err << kUsage;
  return 2;
}

}  // namespace zarizepostcode
