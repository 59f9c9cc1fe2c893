/*
 * Tests the zarize-postcode command line two ways: in process through RunZarizePostcode, with
 * string streams capturing standard output and error, and as the built executable run through the
 * shell, which is how the shipped databases are made. The cases cover building the six-digit
 * database from a CP949 comma list, building and searching the current database from a
 * per-building pipe-separated file, progress output on a terminal, and the exit codes and messages
 * for wrong arguments and files. Each test makes its own ScratchDir for every input and output.
 */
#include "programs/zarize-postcode/command_line.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "dbengine/connection.h"
#include "dbengine/jet_connection_string.h"
#include "dbengine/query.h"
#include "platform/cp949.h"
#include "platform/testing/scratch_dir.h"

namespace zarizepostcode {
namespace {

using platform::testing::ScratchDir;

// Exit starts at -1, which RunProgram also reports when the process did not end through exit.
struct TRun {
  int Exit = -1;
  std::string Out;
  std::string Err;
};

// `terminal` tells RunZarizePostcode whether the error stream is a terminal; only then does the
// build write progress lines to Err.
TRun Command(const std::vector<std::string>& args, bool terminal = false) {
  std::ostringstream out, err;
  TRun run;
  run.Exit = RunZarizePostcode(args, out, err, terminal);
  run.Out = out.str();
  run.Err = err.str();
  return run;
}

// The program itself, as the build runs it to make the shipped databases.
TRun RunProgram(const ScratchDir& dir, const std::string& arguments) {
  // std::system returns only a wait status, so standard output and error go to files in the
  // scratch folder and are read back afterwards.
  const int status = std::system((std::string(ZARIZE_BIN_DIR) + "/zarize-postcode " + arguments +
                                  " >" + dir.Path("out") + " 2>" + dir.Path("err"))
                                     .c_str());
  // A process ended by a signal has no exit status, so it is reported as -1; otherwise WEXITSTATUS
  // gives the 0 to 255 code.
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, dir.Read("out"), dir.Read("err")};
}

std::string SixDigitList(const std::vector<std::string>& rows) {
  // A header row and CR LF line ends, converted to CP949. A row such as "110-062,서울,종로구,신문로2가,,1"
  // has six fields with BUNJI empty.
  std::string text = "ZIPCODE,SIDO,GUGUN,DONG,BUNJI,SEQ\r\n";
  for (const std::string& row : rows) text += row + "\r\n";
  return platform::ToCp949(text);
}

// Opens the Jet database and returns the first field of the first row, so a test can check what a
// build wrote.
std::string Scalar(const std::string& database, const std::string& sql) {
  dbengine::TADOConnection db;
  db.ConnectionString = dbengine::JetConnectionString(database);
  dbengine::TADOQuery query;
  query.Connection = &db;
  query.SQL.Add(sql);
  query.Open();
  return query.Fields(0).AsString();
}

// A per-building file of two buildings, as the postal service writes it.
std::string BuildingFile(const ScratchDir& dir) {
  // The file is UTF-8 with a BOM and 26 pipe-separated columns. Row one is underground (지하여부 1),
  // building 2-0 and lot 31, searched as "세종대로 지하 2". Row two is building 55-5 and lot 262-2: 산여부
  // 0, 지번본번 262, 읍면동일련번호 01, 지번부번 2.
  return dir.Write(
      "서울특별시.txt",
      "\xEF\xBB\xBF"
      "우편번호|시도|시도영문|시군구|시군구영문|읍면|읍면영문|도로명코드|도로명|도로명영문|"
      "지하여부|"
      "건물번호본번|건물번호부번|건물관리번호|다량배달처명|시군구용건물명|법정동코드|법정동명|리명|"
      "행정동명|산여부|지번본번|읍면동일련번호|지번부번|구우편번호|우편번호일련번호\n"
      "04524|서울특별시|Seoul|중구|Jung-gu|||111404100001|세종대로|Sejong-daero|1|2|0|"
      "1114010300100310000000001||시청역|1114010300|태평로1가||소공동|0|31|01|||\n"
      "06101|서울특별시|Seoul|강남구|Gangnam-gu|||116804166798|학동로42길|Hakdong-ro 42-gil|0|55|5|"
      "1168010800102620002007405|||1168010800|논현동||논현2동|0|262|01|2||\n");
}

// The six-digit list builds the six-digit database as it always has, through the one builder.
TEST(ZarizePostcode, TheSixDigitListBuildsItsOwnDatabase) {
  ScratchDir dir;
  const std::string good =
      dir.Write("good.csv", SixDigitList({"110-062,서울,종로구,신문로2가,,1"}));
  const std::string bad = dir.Write("bad.csv", SixDigitList({"110-062,서울,종로구,,1"}));

  EXPECT_EQ(RunProgram(dir, "build " + dir.Path("good.mdb") + " " + good).Exit, 0);
  // 주소 joins SIDO, GUGUN and DONG, with the empty BUNJI adding nothing, and 읍면동 repeats DONG, so
  // 신문로2가 appears twice.
  EXPECT_EQ(
      Scalar(dir.Path("good.mdb"), "SELECT 우편번호 || ' ' || 주소 || ' ' || 읍면동 FROM zip"),
      "110-062 서울 종로구 신문로2가 신문로2가");

  const TRun failed = RunProgram(dir, "build " + dir.Path("bad.mdb") + " " + bad);
  EXPECT_EQ(failed.Exit, 1);
  EXPECT_EQ(failed.Err, "zarize-postcode: " + bad + ": line 2: 5 fields where 6 are expected\n");
  // A failed build leaves no database file behind.
  EXPECT_FALSE(std::filesystem::exists(dir.Path("bad.mdb")));
}

// The current files build the current database, and the search prints each answer as a line:
// postcode, road address and lot address between tabs.
TEST(ZarizePostcode, BuildsAndSearchesTheCurrentDatabase) {
  ScratchDir dir;
  const std::string database = dir.Path("road.mdb");
  const TRun built = Command({"build", database, BuildingFile(dir)});
  EXPECT_EQ(built.Exit, 0) << built.Err;
  EXPECT_EQ(built.Err, "");  // not a terminal: nothing but errors
  EXPECT_EQ(built.Out, "");

  // The query words arrive as separate arguments, and "55-5" matches the main and sub building
  // numbers.
  const TRun found = Command({"search", database, "학동로", "42길", "55-5"});
  EXPECT_EQ(found.Exit, 0) << found.Err;
  EXPECT_EQ(found.Out,
            "06101\t서울특별시 강남구 학동로42길 55-5 (논현동)\t서울특별시 강남구 논현동 262-2\n");
  // With no match, nothing is printed.
  EXPECT_EQ(Command({"search", database, "없는로 1"}).Out, "");
  // A five-digit postcode alone is a query too.
  EXPECT_EQ(Command({"search", database, "04524"}).Out,
            "04524\t서울특별시 중구 세종대로 지하 2 (태평로1가)\t서울특별시 중구 태평로1가 31\n");
}

// On a terminal the build draws its progress over one line and ends it with what it made.
TEST(ZarizePostcode, OnATerminalTheBuildShowsHowFarItIs) {
  ScratchDir dir;
  const TRun built = Command({"build", dir.Path("road.mdb"), BuildingFile(dir)}, true);
  EXPECT_EQ(built.Exit, 0) << built.Err;
  // rfind(x, 0) == 0 tests that Err starts with x. "\r" returns to the start of the line and ESC
  // [K clears the rest of it.
  EXPECT_EQ(built.Err.rfind("\rreading 0/1 files, 0 rows, 0%\x1b[K", 0), 0u) << built.Err;
  EXPECT_NE(built.Err.find("\rdone, 100%\x1b[K\n"), std::string::npos) << built.Err;
  // Only building rows were given, so every other count is 0.
  EXPECT_TRUE(built.Err.ends_with("built " + dir.Path("road.mdb") +
                                  ": 2 buildings, 0 related lots, 0 road ranges, 0 lot ranges\n"))
      << built.Err;
}

TEST(ZarizePostcode, WrongCommandLinesAndFilesSayWhy) {
  ScratchDir dir;
  const std::string sixDigit = dir.Path("zip.mdb");
  // A six-digit database is built first so that searching it can be shown to be refused.
  ASSERT_EQ(Command({"build", sixDigit,
                     dir.Write("list.csv", SixDigitList({"110-062,서울,종로구,신문로2가,,1"}))})
                .Exit,
            0);
  const std::string notAFile = dir.Path("missing.txt");
  // Err is checked as a prefix, so "usage:" matches the whole usage text. Exit code 2 means a
  // wrong command line and 1 a failed file or database.
  struct {
    std::vector<std::string> Args;
    int Exit;
    std::string Err;
  } cases[] = {
      {{}, 2, "usage: zarize-postcode build OUT INPUT..."},
      {{"build", dir.Path("out.mdb")}, 2, "usage:"},
      {{"search", sixDigit}, 2, "usage:"},
      {{"find", sixDigit, "x"}, 2, "usage:"},
      {{"build", dir.Path("out.mdb"), notAFile},
       1,
       "zarize-postcode: " + notAFile + ": No such file or directory\n"},
      {{"search", sixDigit, "논현로"},
       1,
       "zarize-postcode: " + sixDigit +
           " is not a current postcode database (zarize-postcode build makes one)\n"},
      {{"search", notAFile, "논현로"},
       1,
       "zarize-postcode: Could not find file '" + notAFile + "'"},
  };
  for (const auto& c : cases) {
    const TRun run = Command(c.Args);
    EXPECT_EQ(run.Exit, c.Exit) << ::testing::PrintToString(c.Args);
    EXPECT_EQ(run.Err.rfind(c.Err, 0), 0u) << run.Err;
  }
  // The build whose input was missing made no output file.
  EXPECT_FALSE(std::filesystem::exists(dir.Path("out.mdb")));
  // Asking for help exits 0, unlike the usage errors.
  EXPECT_EQ(Command({"--help"}).Exit, 0);
}

}  // namespace
}  // namespace zarizepostcode
