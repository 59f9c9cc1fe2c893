/*
 * Checks the zarize-db command line from end to end, comparing exit status, standard output and
 * standard error byte for byte. Each test calls either Run, which hands the arguments to
 * RunCommand, or RunProgram, which starts the built binary through a shell. The fixture gets its
 * scratch folder `dir` and its database helpers from AddressDbFixture. Within a test the steps
 * build on each other: create makes a database, import fills it from CSV or vCard files, and count
 * and export read it back. Across the tests, status 0 means done, 1 a failure with the reason on
 * stderr, and 2 a wrong command line.
 */
#include "programs/zarize-db/command_line.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <sstream>

#include "addressbook/testing/road_database_fixture.h"
#include "addressbook/tests/address_db_fixture.h"
#include "platform/cp949.h"
#include "platform/folders.h"
#include "programs/zarize-db/tests/command_run.h"

namespace zarizedb::testing {
namespace {

// A small list as a spreadsheet program saves it: code page 949, CRLF, a quoted comma.
const std::string kSampleList = platform::ToCp949(
    "이름,존칭,우편번호,주소,회사,선택\r\n"
    "홍길동,님,100-011,\"서울 중구, 충무로\",가나상사,True\r\n"
    "김철수,귀하,600-011,부산 중구,,False\r\n"
    "이영희,님,700-011,대구 중구,다라,\r\n");

// Both runners return a TRun, so a test can switch between them without changing its checks on
// Exit, Out and Err.
class CommandLine : public ::testing::Test, public addressbook::testing::AddressDbFixture {
 protected:
  // RunProgram is the variant that starts the installed binary; this one only forwards to
  // RunCommand.
  TRun Run(const std::vector<std::string>& args) { return RunCommand(args); }

  // The real program from the bin folder, in a shell of its own (working in `folder` when given).
  TRun RunProgram(const std::vector<std::string>& args, const std::string& folder = "") {
    // Changing folder first lets a relative name such as " list.mdb" resolve inside the scratch
    // folder; with `&&`, the program does not run if the cd fails.
    std::string command = folder.empty() ? "" : "cd " + Quoted(folder) + " && ";
    command += Quoted(std::string(ZARIZE_BIN_DIR) + "/zarize-db");
    for (const std::string& arg : args) command.append(" ").append(Quoted(arg));
    // std::system returns only a status, so both streams go to files in the scratch folder and are
    // read back; every call overwrites the files of the call before it.
    command.append(" >").append(Quoted(dir.Path("stdout")));
    command.append(" 2>").append(Quoted(dir.Path("stderr")));
    const int status = std::system(command.c_str());
    TRun run;
    // A child killed by a signal has no exit status; -1 marks that case so it can never match 0, 1
    // or 2.
    run.Exit = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.Out = dir.Read("stdout");
    run.Err = dir.Read("stderr");
    return run;
  }

  // Single quotes make the shell take every byte as it is. An embedded quote closes the quoting,
  // adds an escaped quote and reopens it, so a'b becomes 'a'\''b'.
  static std::string Quoted(const std::string& arg) {
    std::string quoted = "'";
    for (char c : arg) {
      if (c == '\'')
        quoted.append("'\\''");
      else
        quoted.push_back(c);
    }
    quoted.push_back('\'');
    return quoted;
  }
};

// All three spellings must print exactly HelpText, and nothing on stderr.
TEST_F(CommandLine, HelpDescribesEveryCommand) {
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--help"}, std::vector<std::string>{"-h"},
        std::vector<std::string>{"count", "--help"}}) {
    const TRun run = Run(args);
    EXPECT_EQ(run.Exit, 0);
    EXPECT_EQ(run.Out, HelpText());
    EXPECT_EQ(run.Err, "");
  }
  // Every command's usage line must appear somewhere in the help text.
  for (const char* usage : {"create PATH [--force]", "import PATH FILE [--encoding=utf-8|cp949]",
                            "export PATH [--ticked] [--label] [--output FILE]", "count PATH",
                            "renew PATH POSTCODE-DB [--apply]", "--help"})
    EXPECT_NE(HelpText().find(usage), std::string::npos) << usage;
}

// Each refusal has the form "zarize-db: MESSAGE" followed by the "Try" line, with an empty stdout
// and status 2.
TEST_F(CommandLine, AWrongCommandLineSaysWhatIsWrongAndExitsWithTwo) {
  struct {
    std::vector<std::string> args;
    const char* message;
  } cases[] = {
      {{}, "no command given"},
      {{"drop", "x.mdb"}, "unknown command 'drop'"},
      {{"create"},
       "usage: zarize-db create PATH [--force], or create --server CONNINFO LINKFILE "
       "[--schema NAME] [--share-with ROLE] [--force]"},
      {{"create", "a.mdb", "--schema", "s"}, "--schema and --share-with go with --server"},
      {{"import", "x.mdb"}, "usage: zarize-db import PATH FILE [--encoding=utf-8|cp949]"},
      {{"count", "a.mdb", "b.mdb"}, "usage: zarize-db count PATH"},
      {{"count", "a.mdb", "--force"}, "--force is not an option of count"},
      {{"create", "a.mdb", "--ticked"}, "--ticked is not an option of create"},
      {{"export", "a.mdb", "--bogus"}, "unknown option '--bogus'"},
      {{"export", "a.mdb", "--output"}, "--output needs a value"},
      {{"export", "a.mdb", "--label=yes"}, "--label takes no value"},
      {{"renew", "a.mdb"}, "usage: zarize-db renew PATH POSTCODE-DB [--apply]"},
      {{"count", "a.mdb", "--apply"}, "--apply is not an option of count"},
      {{"import", "a.mdb", "b.csv", "--encoding=latin1"},
       "unknown encoding 'latin1' (utf-8 or cp949)"},
  };
  for (const auto& c : cases) {
    const TRun run = Run(c.args);
    EXPECT_EQ(run.Exit, 2) << c.message;
    EXPECT_EQ(run.Err, std::string("zarize-db: ") + c.message + "\nTry 'zarize-db --help'.\n");
    EXPECT_EQ(run.Out, "");
  }
  // The relative name is checked in the current folder, where any of the refused create or count
  // cases would have made it.
  EXPECT_FALSE(platform::FileExists("a.mdb"));
}

// kSampleList has three rows whose 선택 values are True, False and empty. The count of 3 records
// with 2 ticked shows that an empty 선택 counts as ticked, and the --ticked export keeps 홍길동 and
// 이영희.
TEST_F(CommandLine, CreateImportCountAndExportASampleList) {
  const std::string db = dir.Path("list.mdb");
  const std::string csv = dir.Write("list.csv", kSampleList);

  EXPECT_EQ(Run({"create", db}).Out, "created " + db + "\n");
  const TRun imported = Run({"import", db, csv});
  EXPECT_EQ(imported.Exit, 0) << imported.Err;
  EXPECT_EQ(imported.Out, "imported 3 records into " + db + "\n");
  EXPECT_EQ(Run({"count", db}).Out, "records: 3\nticked: 2\n");

  // Options may come anywhere after the command, in either spelling.
  EXPECT_EQ(Run({"export", "--label", db, "--ticked", "-o", dir.Path("labels.csv")}).Exit, 0);
  // The label export reorders the columns, leaves 상세주소 empty because the list has none, and ends
  // lines with LF. It writes the field holding a comma without quotes, so "서울 중구, 충무로" appears
  // bare.
  EXPECT_EQ(dir.Read("labels.csv"),
            platform::ToCp949("우편번호,주소,상세주소,회사,이름,존칭\n"
                              "100-011,서울 중구, 충무로,,가나상사,홍길동,님\n"
                              "700-011,대구 중구,,다라,이영희,님\n"));
  const TRun all = Run({"export", db, "--output=" + dir.Path("all.csv")});
  EXPECT_EQ(all.Out, "");
  const TRun sheet = Run({"export", db});
  EXPECT_EQ(sheet.Out, dir.Read("all.csv"));
  // In the full export a record's 선택 value comes before its name, postcode and address.
  EXPECT_NE(sheet.Out.find(platform::ToCp949("False,김철수,귀하,600-011,부산 중구,")),
            std::string::npos);

  // The list goes in again, after what is there, and a second create is refused.
  EXPECT_EQ(Run({"import", db, csv, "--encoding", "cp949"}).Exit, 0);
  EXPECT_EQ(Run({"count", db}).Out, "records: 6\nticked: 4\n");
  const TRun again = Run({"create", db});
  EXPECT_EQ(again.Exit, 1);
  EXPECT_EQ(again.Err, "zarize-db: " + db + " exists; add --force to replace it\n");
  // --force is accepted before the path too; the replacement database starts empty.
  EXPECT_EQ(Run({"create", "--force", db}).Exit, 0);
  EXPECT_EQ(Run({"count", db}).Out, "records: 0\nticked: 0\n");
}

// A vCard file goes through the importer the spreadsheet list goes through: every card a record,
// ticked, and a card that does not fit leaves the database as it was.
TEST_F(CommandLine, ImportReadsVCardFilesAndANonFittingCardAddsNothing) {
  const std::string db = dir.Path("list.mdb");
  ASSERT_EQ(Run({"create", db}).Exit, 0);
  const std::string cards = std::string(ZARIZE_SOURCE_DIR) + "/addressbook/tests/data/";
  // The three cards files together hold four records, and every card comes in ticked.
  for (const char* file : {"korean_21.vcf", "korean_30.vcf", "korean_40.vcf"}) {
    const TRun imported = Run({"import", db, cards + file});
    EXPECT_EQ(imported.Exit, 0) << file << ": " << imported.Err;
  }
  EXPECT_EQ(Run({"count", db}).Out, "records: 4\nticked: 4\n");
  const std::string labels = Run({"export", db, "--label"}).Out;
  // The last expected line is a card with only a name, so every other label field is empty.
  for (const char* line :
       {"06035,서울특별시 강남구 논현로 508,101동 202호,(주)자리즈,홍길동,",
        "13494,경기도 성남시 분당구 판교역로 235,,주식회사 가나다, 본사,김영희,", ",,,,남궁민수,"})
    EXPECT_NE(labels.find(platform::ToCp949(line)), std::string::npos) << line << "\n" << labels;

  const std::string tooLong =
      dir.Write("long.vcf",
                "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:가\r\nEND:VCARD\r\nBEGIN:VCARD\r\n"
                "VERSION:3.0\r\nFN:" +
                    std::string(33, 'x') + "\r\nEND:VCARD\r\n");
  const TRun failed = Run({"import", db, tooLong});
  EXPECT_EQ(failed.Exit, 1);
  EXPECT_EQ(failed.Err, "zarize-db: " + tooLong +
                            ": card 2: 이름: the value is longer than the field's size of 32 "
                            "characters; nothing was imported\n");
  EXPECT_EQ(Run({"count", db}).Out, "records: 4\nticked: 4\n");
}

TEST_F(CommandLine, FailuresGoToStandardErrorWithExitCodeOne) {
  const std::string db = dir.Path("list.mdb");
  ASSERT_EQ(Run({"create", db}).Exit, 0);
  const std::string bad = dir.Write("bad.csv", "이름,주소\n가,나\n다,라,마\n");
  const std::string junk = dir.Write("junk.mdb", "not a database");
  const std::string readOnly = dir.Path("read-only.mdb");
  ASSERT_EQ(Run({"create", readOnly}).Exit, 0);
  // Mode 0444 is what makes the import fail with "is read-only" below.
  chmod(readOnly.c_str(), 0444);
  const std::string good = dir.Write("good.csv", kSampleList);
  struct {
    std::vector<std::string> args;
    std::string err;
  } cases[] = {
      {{"import", db, bad},
       "zarize-db: " + bad + ": line 3: more than 2 fields; nothing was imported\n"},
      {{"import", db, dir.Path("none.csv")},
       "zarize-db: " + dir.Path("none.csv") + ": No such file or directory\n"},
      {{"import", readOnly, good},
       "zarize-db: " + readOnly + " is read-only; nothing was imported\n"},
      {{"count", junk},
       "zarize-db: " + junk + " is not an address database (it cannot be opened as a database)\n"},
      {{"export", db, "-o", dir.Path("none/out.csv")}, ""},
  };
  for (const auto& c : cases) {
    const TRun run = Run(c.args);
    EXPECT_EQ(run.Exit, 1) << c.err;
    EXPECT_EQ(run.Out, "");
    if (c.err.empty())
      EXPECT_TRUE(run.Err.starts_with("zarize-db: ")) << run.Err;
    else
      EXPECT_EQ(run.Err, c.err);
  }
  // None of the failed imports added anything to either database.
  EXPECT_EQ(Run({"count", db}).Out, "records: 0\nticked: 0\n");
  EXPECT_EQ(Run({"count", readOnly}).Out, "records: 0\nticked: 0\n");
  // A failed export leaves no partial file behind.
  EXPECT_FALSE(platform::FileExists(dir.Path("none/out.csv")));
}

// RunProgram is needed here because only a child process inherits the umask set by ScopedUmask.
TEST_F(CommandLine, AnExportTakesTheUmaskAndAReplacedFileKeepsItsMode) {
  const std::string db = dir.Path("list.mdb");
  ASSERT_EQ(RunProgram({"create", db}).Exit, 0);
  const std::string out = dir.Path("out.csv");
  {
    platform::testing::ScopedUmask mask(077);  // the program inherits it
    ASSERT_EQ(RunProgram({"export", db, "--output", out}).Exit, 0);
  }
  struct stat info;
  ASSERT_EQ(stat(out.c_str(), &info), 0);
  // A umask of 077 removes every group and other bit, leaving owner read and write: 0600.
  EXPECT_EQ(info.st_mode & 07777, 0600u);
  ASSERT_EQ(chmod(out.c_str(), 0640), 0);
  // This export writes to an existing file, which must keep the 0640 set by chmod instead of
  // taking the umask again.
  ASSERT_EQ(RunProgram({"export", db, "--label", "-o", out}).Exit, 0);
  ASSERT_EQ(stat(out.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0640u);
}

TEST_F(CommandLine, ReplacingADatabaseKeepsTheOldOneUntilTheNewOneIsWhole) {
  const std::string db = dir.Path("list.mdb");
  const std::string csv = dir.Write("list.csv", kSampleList);
  ASSERT_EQ(RunProgram({"create", db}).Exit, 0);
  ASSERT_EQ(RunProgram({"import", db, csv}).Exit, 0);

  // The data-source file cannot be written (a folder stands where it goes).
  ASSERT_EQ(unlink(dir.Path("odbc.ini").c_str()), 0);
  // The unlink succeeding shows the earlier runs left an odbc.ini in the scratch folder; a folder
  // with that name makes writing it fail.
  ASSERT_EQ(mkdir(dir.Path("odbc.ini").c_str(), 0777), 0);
  const TRun failed = RunProgram({"create", "--force", db});
  EXPECT_EQ(failed.Exit, 1);
  const std::string unwritable = "Unable to write to " + dir.Path("odbc.ini");
  EXPECT_EQ(failed.Err, "zarize-db: " + db +
                            ": the database could not be created: the data source could not be "
                            "registered (" +
                            unwritable + "); the file could not be made (" + unwritable + ") (" +
                            db + " is as it was)\n");
  EXPECT_EQ(RunProgram({"count", db}).Out, "records: 3\nticked: 2\n");
  // Removing the folder lets the creates in the cases below register their data sources again.
  ASSERT_EQ(rmdir(dir.Path("odbc.ini").c_str()), 0);

  // Names the driver's item or the connection string would cut short: each is replaced itself,
  // and the file the cut-short name would give is neither made nor changed.
  // Run in the scratch folder, so a name given as it is can start with a blank too.
  struct {
    std::string name;
    std::string cutShort;
  } cases[] = {{"a\"b.mdb", "a"}, {"list.mdb ", "list.mdb"}, {" list.mdb", "list.mdb"}};
  const std::string here = dir.Root();
  for (const auto& c : cases) {
    // For the two blank cases the cut-short name is list.mdb, made above with 3 records; it must
    // keep them. For "a" no such file exists, and none may appear.
    const bool cutShortExists = platform::FileExists(dir.Path(c.cutShort));
    ASSERT_EQ(RunProgram({"create", c.name}, here).Exit, 0) << c.name;
    ASSERT_EQ(RunProgram({"import", c.name, csv}, here).Exit, 0) << c.name;
    EXPECT_EQ(RunProgram({"count", c.name}, here).Out, "records: 3\nticked: 2\n") << c.name;
    const TRun replaced = RunProgram({"create", "--force", c.name}, here);
    EXPECT_EQ(replaced.Exit, 0) << c.name << ": " << replaced.Err;
    EXPECT_EQ(RunProgram({"count", c.name}, here).Out, "records: 0\nticked: 0\n") << c.name;
    if (cutShortExists)
      EXPECT_EQ(RunProgram({"count", dir.Path(c.cutShort)}).Out, "records: 3\nticked: 2\n");
    else
      EXPECT_FALSE(platform::FileExists(dir.Path(c.cutShort))) << c.name;
  }
}

// The same session as CreateImportCountAndExportASampleList, run through the built binary, with
// the labels going to stdout.
TEST_F(CommandLine, TheInstalledProgramRunsTheSameSession) {
  const std::string db = dir.Path("list.mdb");
  const std::string csv = dir.Write("list.csv", kSampleList);
  EXPECT_EQ(RunProgram({"create", db}).Exit, 0);
  const TRun imported = RunProgram({"import", db, csv});
  EXPECT_EQ(imported.Exit, 0) << imported.Err;
  EXPECT_EQ(RunProgram({"count", db}).Out, "records: 3\nticked: 2\n");
  const TRun labels = RunProgram({"export", db, "--label", "--ticked"});
  EXPECT_EQ(labels.Exit, 0);
  EXPECT_EQ(labels.Out, platform::ToCp949("우편번호,주소,상세주소,회사,이름,존칭\n"
                                          "100-011,서울 중구, 충무로,,가나상사,홍길동,님\n"
                                          "700-011,대구 중구,,다라,이영희,님\n"));

  const TRun notADatabase = RunProgram({"count", csv});
  EXPECT_EQ(notADatabase.Exit, 1);
  EXPECT_EQ(
      notADatabase.Err,
      "zarize-db: " + csv + " is not an address database (it cannot be opened as a database)\n");
  // A command without its PATH is a wrong command line even for the binary.
  EXPECT_EQ(RunProgram({"count"}).Exit, 2);
}

// Without --apply the report alone, the list as it was; with it the same report and the records
// renewed. A postcode database that is not a current one stops it before anything is read.
TEST_F(CommandLine, RenewReportsAndChangesOnlyWhenAsked) {
  // Records 가 to 다 use the old six-digit postcode 110-030, while 라 already has a five-digit
  // postcode and a road address, so no report line names it. The report numbers 1 to 3 follow the
  // order of insertion.
  const std::string db = NewDatabase("list.mdb");
  AddRecord({{"이름", "가"},
             {"우편번호", "110-030"},
             {"주소", "서울 종로구 청운동"},
             {"상세주소", "56 2층"}});
  AddRecord({{"이름", "나"},
             {"우편번호", "110-030"},
             {"주소", "서울 종로구 청운동"},
             {"상세주소", "77"}});
  AddRecord({{"이름", "다"}, {"우편번호", "110-030"}, {"주소", "서울 종로구 청운동 999"}});
  AddRecord({{"이름", "라"}, {"우편번호", "03047"}, {"주소", "서울특별시 종로구 자하문로 116"}});
  // The fixture's table and connection are closed before the commands open the same file.
  dm.adoTblMember.Close();
  dm.CloseDB();
  const std::string road = addressbook::testing::BuildSmallRoadDatabase(dir, dir.Path("road.mdb"));
  // Each report line is tab-separated: status, record number, name, old postcode, address and
  // detail. Only "renew" adds the new postcode, address and detail; "unknown" ends with an empty
  // detail.
  const std::string lines =
      "renew\t1\t가\t110-030\t서울 종로구 청운동\t56 2층\t03047\t서울특별시 종로구 자하문로 116 "
      "(청운동)\t2층\n"
      "ambiguous\t2\t나\t110-030\t서울 종로구 청운동\t77\n"
      "unknown\t3\t다\t110-030\t서울 종로구 청운동 999\t\n";
  // The export taken before the dry run is compared afterwards, to show that nothing was written.
  const std::string before = Run({"export", db}).Out;

  const TRun report = Run({"renew", db, road});
  EXPECT_EQ(report.Exit, 0) << report.Err;
  EXPECT_EQ(report.Out,
            lines +
                "to renew: 1 record; ambiguous: 1; unknown: 1; nothing was changed (--apply "
                "renews)\n");
  EXPECT_EQ(Run({"export", db}).Out, before);

  // --apply prints the same lines as the dry run, then a summary in the past tense.
  const TRun applied = RunProgram({"renew", db, road, "--apply"});
  EXPECT_EQ(applied.Exit, 0) << applied.Err;
  EXPECT_EQ(applied.Out, lines + "renewed 1 record; ambiguous: 1; unknown: 1\n");
  const std::string after = platform::FromCp949(Run({"export", db, "--label"}).Out);
  EXPECT_NE(after.find("03047,서울특별시 종로구 자하문로 116 (청운동),2층,"), std::string::npos)
      << after;
  // Once applied, 가 no longer needs renewing, while 나 and 다 are still reported.
  EXPECT_NE(Run({"renew", db, road}).Out.find("\nto renew: 0 records; ambiguous: 1; unknown: 1;"),
            std::string::npos);

  // A list database given in place of the postcode one is refused with status 1 and no report at
  // all.
  const TRun wrong = Run({"renew", db, db});
  EXPECT_EQ(wrong.Exit, 1);
  EXPECT_EQ(wrong.Err, "zarize-db: " + db + " is not a current postcode database\n");
  EXPECT_EQ(wrong.Out, "");
}

}  // namespace
}  // namespace zarizedb::testing
