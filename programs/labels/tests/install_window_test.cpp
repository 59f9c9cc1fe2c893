// scripts/install into a folder of the test's own (with a blank and Hangul in its path) and a
// data folder of its own; the installed "주소록 라벨" started as its menu entry says, through the
// whole loop on the sample address list with Zeravu driven as the user drives it; then
// scripts/uninstall. Run under xvfb-run.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "addressbook/csv_reader.h"
#include "devtools/desktop-test/autopilot.h"
#include "devtools/desktop-test/desktop_driver.h"
#include "platform/testing/scoped_env.h"
#include "platform/testing/scratch_dir.h"
#include "programs/labels/tests/label_test_support.h"

namespace zarizelabels::testing {
namespace {

namespace fs = std::filesystem;
using namespace desktoptest;
using platform::testing::ScopedEnv;
using platform::testing::ScratchDir;

const std::string kSource = ZARIZE_SOURCE_DIR;
const std::string kBin = ZARIZE_BIN_DIR;
// The install may build: a generous limit for a machine that builds the tree anew.
constexpr std::chrono::seconds kInstallTime{1200};

// "라벨 만들기" and "닫기" in the label host's window, from its designed layout.
constexpr int kMakeX = 147, kMakeY = 99;
constexpr int kCloseX = 462, kCloseY = 99;

std::string ReadFile(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The regular files below `root`, by their paths relative to it, with their bytes.
std::map<std::string, std::string> FilesBelow(const fs::path& root) {
  std::map<std::string, std::string> files;
  if (!fs::exists(root)) return files;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (entry.is_regular_file()) files[fs::relative(entry.path(), root)] = ReadFile(entry.path());
  }
  return files;
}

// The names of the sample list's records, ticked or not.
std::pair<std::vector<std::string>, std::vector<std::string>> SampleNames() {
  const auto records = addressbook::ReadCsvRecords(ReadFile(kSource + "/data/address-sample.csv"),
                                                   addressbook::TextEncoding::Utf8);
  const auto& header = records.front().Fields;
  const auto column = [&](const char* name) {
    return std::find(header.begin(), header.end(), name) - header.begin();
  };
  std::vector<std::string> ticked, unticked;
  for (auto record = records.begin() + 1; record != records.end(); ++record) {
    const std::string& name = record->Fields.at(column("이름"));
    (record->Fields.at(column("선택")) == "True" ? ticked : unticked).push_back(name);
  }
  return {ticked, unticked};
}

class Install : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run the window tests under xvfb-run -a";
    if (const std::string missing = MissingTools(); !missing.empty()) GTEST_SKIP() << missing;
    for (const char* folder : {"home", "config", "tmp"})
      fs::create_directories(scratch.Path(folder));
  }

  // scripts/install or scripts/uninstall with these arguments; what it printed, or nothing when
  // it failed.
  std::optional<std::string> Script(const std::string& name, std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), kSource + "/scripts/" + name);
    return RunToEnd("bash", arguments, kInstallTime);
  }
  std::string Entry(const std::string& name) const { return data + "/applications/" + name; }

  ScratchDir scratch;
  const std::string prefix = scratch.Path("설치 폴더/zarize");
  const std::string data = scratch.Path("data");
  ScopedEnv home{"HOME", scratch.Path("home")};
  ScopedEnv config{"XDG_CONFIG_HOME", scratch.Path("config")};
  ScopedEnv dataHome{"XDG_DATA_HOME", data};
  ScopedEnv runtime{"XDG_RUNTIME_DIR", scratch.PrivateFolder("run")};
  ScopedEnv temp{"TMPDIR", scratch.Path("tmp")};
  ScopedEnv backend{"GDK_BACKEND", "x11"};
  ScopedEnv noAccessibility{"NO_AT_BRIDGE", "1"};
};

TEST_F(Install, InstallsRunsTheLabelLoopFromTheMenuAndUninstallsWithoutATrace) {
  ASSERT_TRUE(Script("install", {"--prefix", prefix}));

  // Every file the build made to be installed, byte for byte, and nothing else.
  std::map<std::string, std::string> built = FilesBelow(kBin);
  std::erase_if(built, [](const auto& file) {
    const std::string name = fs::path(file.first).filename();
    return name.starts_with('.') || name == "zeder.INI";
  });
  std::map<std::string, std::string> installed = FilesBelow(prefix);
  ASSERT_EQ(installed.erase(".zarize-install"), 1u);
  EXPECT_EQ(installed.size(), built.size());
  for (const auto& [path, bytes] : built) {
    EXPECT_TRUE(installed.contains(path) && installed[path] == bytes) << path;
  }
  for (const char* program : {"Zeravu", "Zireziv", "zarize-labels", "zarize-zipcopy"}) {
    EXPECT_TRUE(installed.contains(program)) << program;
  }
  std::set<std::string> menu;
  for (const auto& [path, bytes] : FilesBelow(data)) menu.insert(path);
  EXPECT_EQ(menu, (std::set<std::string>{"applications/zarize-labels.desktop",
                                         "applications/zarize-zipcopy.desktop",
                                         "icons/hicolor/scalable/apps/zarize-labels.svg",
                                         "icons/hicolor/scalable/apps/zarize-zipcopy.svg"}));
  for (const char* entry : {"zarize-labels.desktop", "zarize-zipcopy.desktop"}) {
    EXPECT_EQ(RunToEnd("desktop-file-validate", {Entry(entry)}), "") << entry;
  }
  // The entry starts the installed program, its path quoted for the blank in it.
  EXPECT_NE(
      ReadFile(Entry("zarize-labels.desktop")).find("\nExec=\"" + prefix + "/zarize-labels\"\n"),
      std::string::npos);

  // The sample list where the user keeps lists (the home folder holds the documents here), and
  // the desktop's viewer played by a script that notes what it was asked to open.
  const std::string list = scratch.Path("home/ZARIZE/DB/Address/주소록.mdb");
  fs::create_directories(fs::path(list).parent_path());
  fs::copy_file(prefix + "/Sample/주소록.mdb", list);
  const std::string viewer = scratch.Write(
      "bin/xdg-open", "#!/bin/sh\nprintf '%s' \"$1\" > \"$(dirname \"$0\")/opened\"\n");
  fs::permissions(viewer, fs::perms::owner_all);
  ScopedEnv path("PATH", scratch.Path("bin") + ":" + std::getenv("PATH"));

  TChild labels(prefix + "/zarize-labels", {});
  const std::optional<std::string> window = WaitForWindow(labels.Pid(), "주소록 라벨", 30s);
  ASSERT_TRUE(window) << "the label host's window did not come up";
  ASSERT_TRUE(Click(*window, kMakeX, kMakeY));
  std::vector<pid_t> zeravu;
  ASSERT_TRUE(WaitUntil([&] { return !(zeravu = ChildrenOf(labels.Pid())).empty(); }))
      << "Zeravu was not started";
  EXPECT_EQ(PressLabelDesign(zeravu.front(), scratch.Path("zeravu.png")), "");

  const std::string opened = scratch.Path("bin/opened");
  ASSERT_TRUE(WaitUntil([&] { return fs::exists(opened); }, 60s)) << "no sheet was opened";
  const std::string pdf = ReadFile(opened);
  EXPECT_EQ(pdf, scratch.Path("home/ZARIZE/Labels/주소록.pdf"));

  // One label per ticked record: each ticked name once, no other.
  std::map<std::string, int> seen;
  for (const TPdfText& word : PdfWords(pdf)) ++seen[word.Text];
  const auto [ticked, unticked] = SampleNames();
  ASSERT_FALSE(ticked.empty());
  for (const std::string& name : ticked) EXPECT_EQ(seen[name], 1) << name;
  for (const std::string& name : unticked) EXPECT_EQ(seen[name], 0) << name;

  ASSERT_TRUE(Click(*window, kCloseX, kCloseY));
  EXPECT_EQ(labels.WaitExit(10s), 0);

  // zeder.INI, which the run wrote, is the user's and stays without --purge; with it nothing is
  // left, not even the folders the install made.
  ASSERT_TRUE(fs::exists(prefix + "/zeder.INI"));
  ASSERT_TRUE(Script("uninstall", {"--prefix", prefix}));
  EXPECT_TRUE(fs::exists(prefix + "/zeder.INI"));
  EXPECT_FALSE(fs::exists(prefix + "/Zeravu"));
  ASSERT_TRUE(Script("uninstall", {"--prefix", prefix, "--purge"}));
  EXPECT_FALSE(fs::exists(scratch.Path("설치 폴더")));
  EXPECT_FALSE(fs::exists(data));
}

TEST_F(Install, RefusesAFolderNotItsOwnAndUpgradesInPlaceKeepingTheSettings) {
  const std::string foreign = scratch.Write("foreign/notes.txt", "the user's own");
  EXPECT_FALSE(Script("install", {"--prefix", scratch.Path("foreign")}));
  EXPECT_EQ(FilesBelow(scratch.Path("foreign")).size(), 1u);
  EXPECT_FALSE(fs::exists(data)) << "a refused install made menu entries";

  ASSERT_TRUE(Script("install", {"--prefix", prefix}));
  const std::string settings = "[ZERAVU]\nDBOPENNAME=주소록.mdb\n[HOST]\nOWN=1\n";
  scratch.Write("설치 폴더/zarize/zeder.INI", settings);
  // A file the version before had and this one has not.
  std::ofstream(prefix + "/.zarize-install", std::ios::app) << "P\told-program\n";
  scratch.Write("설치 폴더/zarize/old-program", "gone in this version");
  const auto before = FilesBelow(prefix);

  ASSERT_TRUE(Script("install", {"--prefix", prefix}));
  auto after = FilesBelow(prefix);
  EXPECT_EQ(after["zeder.INI"], settings);
  EXPECT_FALSE(after.contains("old-program"));
  EXPECT_EQ(after.size() + 1, before.size());

  // Another install's menu entry is not taken over.
  EXPECT_FALSE(Script("install", {"--prefix", scratch.Path("second")}));
  EXPECT_FALSE(fs::exists(scratch.Path("second/Zeravu")));
  ASSERT_TRUE(Script("uninstall", {"--prefix", prefix, "--purge"}));
  EXPECT_FALSE(fs::exists(prefix));
}

}  // namespace
}  // namespace zarizelabels::testing
