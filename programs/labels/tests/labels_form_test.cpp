// The label host's flows on the scripted screen, with a stand-in for Zeravu (a script that plays
// one way Zeravu can end) and, where a sheet is made, the real gLabels.

#include "programs/labels/labels_form.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "platform/cp949.h"
#include "platform/profile_file.h"
#include "platform/testing/scoped_env.h"
#include "platform/testing/scratch_dir.h"
#include "programs/labels/tests/label_test_support.h"
#include "ui/event_guard.h"
#include "ui/testing/scripted_screen.h"

namespace zarizelabels::testing {
namespace {

using namespace std::chrono_literals;
using platform::testing::ScopedEnv;
using ui::TMsgButtons;
using ui::TMsgIcon;

// Every error box the form shows in these tests is expected to carry this title.
const char* const kTitle = "주소록 라벨";
// The hand-off file's column row. Callers put it before their records; the "nothing ticked" case
// uses it alone, with no records.
const std::string kHeader = "우편번호,주소,상세주소,회사,이름,존칭\n";

// Plays Zeravu: notes its arguments, its TMPDIR and the DESIGNOK it found, then leaves what the
// test put in FAKE_HANDOFF and FAKE_KEYS where Zeravu leaves hhh.csv and zeder.INI, after
// FAKE_SLEEP seconds, and ends with FAKE_EXIT.
const char* const kFakeZeravu = R"(#!/bin/sh
here=$(dirname "$0")
{ printf '%s\n' "$@"; echo "TMPDIR=$TMPDIR"; grep DESIGNOK "$here/zeder.INI"; } > "$here/started"
sleep "${FAKE_SLEEP:-0}"
[ -n "$FAKE_HANDOFF" ] && cp "$FAKE_HANDOFF" "$TMPDIR/hhh.csv"
[ -n "$FAKE_KEYS" ] && cp "$FAKE_KEYS" "$here/zeder.INI"
exit "${FAKE_EXIT:-0}"
)";

// Plays the desktop's viewer: notes the file it was asked to open.
const char* const kFakeViewer = "#!/bin/sh\nprintf '%s' \"$1\" > \"$(dirname \"$0\")/opened\"\n";

// Each test gets a fresh scratch tree laid out like an install: a program folder with the Zeravu
// script, the layouts and zeder.INI, plus work, config, document and output folders. places points
// the form at all of them. Start makes a new form each time, so a test can start the form again to
// see what it remembered.
class LabelsForm : public ::testing::Test {
 protected:
  void SetUp() override {
    // Executable marks the scripts 0755 so the form can run them.
    Executable("program/Zeravu", kFakeZeravu);
    Executable("viewer/open", kFakeViewer);
    for (const auto& layout :
         std::filesystem::directory_iterator(std::string(ZARIZE_SOURCE_DIR) + "/data/labels")) {
      std::filesystem::create_directories(scratch.Path("program/labels"));
      std::filesystem::copy_file(
          layout, scratch.Path("program/labels/") + layout.path().filename().string());
    }
    // A flag a run before this one left: it must not pass for this run's.
    scratch.Write("program/zeder.INI", "[ZERAVU]\nDESIGNOK=1\n");
    // This folder is the one the script reports as its TMPDIR, where the form expects hhh.csv.
    scratch.PrivateFolder("work");
    // Glabels is a program name, not a path. One test swaps it for a name that cannot be found.
    places = {.ProgramFolder = scratch.Path("program"),
              .ConfigFile = scratch.Path("config/zarize-labels.INI"),
              .WorkFolder = scratch.Path("work"),
              .AddressFolder = scratch.Path("documents/ZARIZE/DB/Address"),
              .OutputFolder = scratch.Path("documents/ZARIZE/Labels"),
              .Glabels = "glabels-3-batch",
              .Viewer = scratch.Path("viewer/open")};
  }
  // Every message box and file dialog that a test expected must have been shown by the end of the
  // test.
  void TearDown() override { screen.VerifyAllMet(); }

  std::string Executable(const std::string& name, const std::string& text) {
    const std::string path = scratch.Write(name, text);
    chmod(path.c_str(), 0755);
    return path;
  }
  // What Zeravu is to hand over when it ends.
  void ZeravuLeaves(const std::string& handOff, const std::string& keys, int exitCode = 0) {
    // An empty hand-off sets FAKE_HANDOFF to "". The script then copies nothing and leaves no
    // hhh.csv. emplace replaces the earlier variable, so each call sets all three afresh.
    handOffFile.emplace("FAKE_HANDOFF",
                        handOff.empty()
                            ? std::string()
                            : scratch.Write("fake/hhh.csv", platform::ToCp949(handOff)));
    // The keys file is always written, in CP949. With no keys it holds only the [ZERAVU] line, and
    // so no DESIGNOK.
    keysFile.emplace("FAKE_KEYS",
                     scratch.Write("fake/zeder.INI", platform::ToCp949("[ZERAVU]\n" + keys)));
    exitFile.emplace("FAKE_EXIT", std::to_string(exitCode));
  }
  TFAddressLabels& Start() {
    // This replaces the earlier form. A reference returned by an earlier Start must not be used
    // after the next one.
    form = std::make_unique<TFAddressLabels>(screen, places);
    ui::RunGuarded(screen, [&] { form->FormCreate(); });
    return *form;
  }
  void Click(ui::TButton& button) {
    ui::RunGuarded(screen, [&] { button.Click(); });
  }
  // The wait timer's ticks until the form waits no more (at most 60 s).
  void WaitUntilIdle() {
    // 3000 ticks of 20 ms make the 60 s limit. The timer's handler is called here by hand, because
    // nothing else fires it in a test. The loop ends as soon as the form disables tmWait.
    for (int i = 0; i < 3000 && form->tmWait.Enabled(); ++i) {
      std::this_thread::sleep_for(20ms);
      ui::RunGuarded(screen, [&] { form->tmWait.Timer(); });
    }
    ASSERT_FALSE(form->tmWait.Enabled()) << "the form still waits";
    // Once the wait is over, all three buttons must be usable again.
    for (ui::TButton* button : {&form->spbBrowse, &form->spbMake, &form->spbNewList}) {
      EXPECT_TRUE(button->Enabled()) << button->Name();
    }
  }
  // A choice kept by an earlier start.
  void RememberBefore(const std::string& key, const std::string& value) {
    // A fresh scratch tree has no config folder, so it is made before the first write.
    std::filesystem::create_directories(std::filesystem::path(places.ConfigFile).parent_path());
    platform::ProfileFile(places.ConfigFile).WriteString("LABELS", key, value);
  }
  std::string Remembered(const std::string& key) {
    return platform::ProfileFile(places.ConfigFile).ReadString("LABELS", key, "<none>");
  }
  std::string List(const std::string& name) {
    // The tests' script never reads the list's content; the file only has to exist.
    return scratch.Write("lists/" + name, "an address list");
  }
  void ExpectError(const std::string& text) {
    screen.ExpectMessageBox(text, kTitle, TMsgButtons::Ok, TMsgIcon::Error);
  }

  platform::testing::ScratchDir scratch;
  ui::testing::ScriptedScreen screen;
  TLabelsPlaces places;
  std::unique_ptr<TFAddressLabels> form;
  // These are kept in the fixture so the variables stay set until the test ends. Each stays empty
  // until ZeravuLeaves is called.
  std::optional<ScopedEnv> handOffFile, keysFile, exitFile;
  // Every test starts with no delay. TheWindowStaysWhileZeravuRuns sets its own delay of 1 s on
  // top of this.
  ScopedEnv noSleep{"FAKE_SLEEP", "0"};
};

TEST_F(LabelsForm, MakesTheChosenSheetFromWhatZeravuHandedOverAndOpensIt) {
  if (const std::string missing = MissingTools(); !missing.empty()) GTEST_SKIP() << missing;
  const std::string list = List("우리 집 주소록.mdb");
  RememberBefore("LIST", list);
  // The remembered key a4-2x8 must come back as the item text checked just below.
  RememberBefore("SHEET", "a4-2x8");
  TFAddressLabels& labels = Start();
  ASSERT_EQ(labels.edtList.Text(), list);
  ASSERT_EQ(labels.cbSheet.Items().at(labels.cbSheet.ItemIndex()),
            "A4 2 × 8칸 (16칸, 99.1 × 33.9 mm)");

  ZeravuLeaves(
      kHeader +
          "06038,서울 강남구 가로수길 5,2층,가나상사,김민준,님\n"
          "48058,부산 해운대구 해운대로 1,,,이서연,귀하\n",
      "DBOPENDIR=" + scratch.Path("lists") + "\nDBOPENNAME=우리 집 주소록.mdb\nDESIGNOK=1\n");
  Click(labels.spbMake);
  // The form is busy straight after the click, and spbMake stays disabled while it waits.
  EXPECT_TRUE(labels.Busy());
  EXPECT_FALSE(labels.spbMake.Enabled());
  WaitUntilIdle();

  // Zeravu got the token as a host gives it, mode 1 and the list, a private TMPDIR, and a
  // cleared flag.
  EXPECT_EQ(scratch.Read("program/started"), platform::ToCp949("(갑)") + "\n1\n" + list +
                                                 "\nTMPDIR=" + places.WorkFolder +
                                                 "\nDESIGNOK=0\n");
  // The sheet is named after the list: "우리 집 주소록.mdb" gives "우리 집 주소록.pdf" in the output folder.
  const std::string pdf = places.OutputFolder + "/우리 집 주소록.pdf";
  // Two records were handed over, so the status counts 2 labels.
  EXPECT_EQ(labels.lblStatus.Caption(), "라벨 2개를 만들었습니다: " + pdf);
  ASSERT_TRUE(std::filesystem::exists(pdf));
  std::vector<std::string> names;
  for (const TPdfText& word : PdfWords(pdf)) {
    if (word.Text == "김민준" || word.Text == "이서연") names.push_back(word.Text);
  }
  EXPECT_EQ(names, (std::vector<std::string>{"김민준", "이서연"}));
  // The viewer is started without waiting for it, so the test polls for its note for up to 500 ×
  // 10 ms = 5 s.
  for (int i = 0; i < 500 && !std::filesystem::exists(scratch.Path("viewer/opened")); ++i)
    std::this_thread::sleep_for(10ms);
  EXPECT_EQ(scratch.Read("viewer/opened"), pdf);
  EXPECT_EQ(Remembered("LIST"), list);
}

// The form must tell apart each way the script ends. Exit code 100 is shown as a refused token.
// Exit code 134 is a crash, with the code in the text. DESIGNOK=0 gives a status line and no box,
// even with a hand-off file present. A header with no records means nothing was ticked. A missing
// hhh.csv is named by its path.
TEST_F(LabelsForm, EachWayZeravuCanEndIsToldApart) {
  const std::string design = "DESIGNOK=1\nDBOPENNAME=a.mdb\n";
  struct {
    const char* name;
    std::string handOff;
    std::string keys;
    int exitCode;
    std::string error;  // "" for none
    std::string status;
  } cases[] = {
      {"token refused", "", "", 100,
       "Zeravu가 실행 토큰을 받아들이지 않았습니다. 설치가 올바른지 확인하세요.", ""},
      {"crashed", "", "", 134, "Zeravu가 비정상적으로 끝났습니다 (종료 코드 134).", ""},
      {"closed without 라벨 디자인", kHeader + "1,a,,,b,\n", "DESIGNOK=0\n", 0, "",
       "Zeravu가 \"라벨 디자인\" 없이 닫혀 라벨을 만들지 않았습니다."},
      {"nothing ticked", kHeader, design, 0,
       "선택된 주소가 없습니다. Zeravu에서 인쇄할 주소를 선택하고 \"라벨 디자인\"을 누르세요.", ""},
      {"no hand-off file", "", design, 0,
       "Zeravu가 넘겨준 라벨 자료가 없습니다:\n" + scratch.Path("work/hhh.csv"), ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Without this, the "no hand-off file" case would find the header-only hhh.csv that the case
    // before it left in work.
    std::filesystem::remove(scratch.Path("work/hhh.csv"));
    TFAddressLabels& labels = Start();
    labels.edtList.SetText(List("a.mdb"));
    ZeravuLeaves(c.handOff, c.keys, c.exitCode);
    // The box is registered before the click, ahead of anything that could show it.
    if (!c.error.empty()) ExpectError(c.error);
    Click(labels.spbMake);
    WaitUntilIdle();
    // The check runs for each case, so a box that did not appear is reported under that case's
    // name.
    screen.VerifyAllMet();
    if (!c.status.empty()) {
      EXPECT_EQ(labels.lblStatus.Caption(), c.status);
    }
    EXPECT_FALSE(std::filesystem::exists(places.OutputFolder + "/a.pdf"));
  }
}

TEST_F(LabelsForm, WhatKeepsGlabelsFromMakingTheSheetIsShownInABox) {
  const std::string handOff = kHeader + "1,서울,,,김,님\n";
  const std::string keys = "DESIGNOK=1\nDBOPENNAME=a.mdb\n";
  // The error box must name the program that could not be found.
  places.Glabels = "no-such-glabels";
  TFAddressLabels& without = Start();
  without.edtList.SetText(List("a.mdb"));
  ZeravuLeaves(handOff, keys);
  ExpectError(
      "라벨을 만드는 gLabels(no-such-glabels)가 설치되어 있지 않습니다.\n"
      "설치하려면: sudo apt-get install glabels");
  Click(without.spbMake);
  WaitUntilIdle();
  screen.VerifyAllMet();

  // a4-3x7 is the layout of the sheet the form offers first (see TheListAndSheetOfferedFirst).
  std::filesystem::remove(scratch.Path("program/labels/a4-3x7.glabels"));
  places.Glabels = "glabels-3-batch";
  TFAddressLabels& noLayout = Start();
  noLayout.edtList.SetText(List("a.mdb"));
  // From here on the real gLabels is needed, so the test stops when the tools are missing.
  if (const std::string missing = MissingTools(); !missing.empty()) GTEST_SKIP() << missing;
  ExpectError("라벨 용지 양식이 없습니다:\n" + scratch.Path("program/labels/a4-3x7.glabels"));
  Click(noLayout.spbMake);
  WaitUntilIdle();
  screen.VerifyAllMet();

  // gLabels' own words, as Debian's gLabels 3 says them.
  const std::string layout = scratch.Write("program/labels/a4-3x7.glabels", "not a layout");
  TFAddressLabels& refused = Start();
  refused.edtList.SetText(List("a.mdb"));
  ExpectError("gLabels가 라벨 용지를 만들지 못했습니다:\n" + layout +
              ":1: parser error : Start tag expected, '<' not found\ncannot open glabels file " +
              layout);
  Click(refused.spbMake);
  WaitUntilIdle();
  EXPECT_FALSE(std::filesystem::exists(places.OutputFolder + "/a.pdf"));
  // The output folder must hold nothing at all afterwards, not even a part-made PDF.
  EXPECT_TRUE(std::filesystem::is_empty(places.OutputFolder)) << "a part-made sheet was left";
}

TEST_F(LabelsForm, ANewListMadeInZeravuIsOfferedFromThenOn) {
  const std::string made = List("새 목록.mdb");
  TFAddressLabels& labels = Start();
  ZeravuLeaves("", "DBOPENDIR=" + scratch.Path("lists") + "\nDBOPENNAME=새 목록.mdb\n");
  Click(labels.spbNewList);
  WaitUntilIdle();
  // The new-list button starts the script with mode 0 and no list argument.
  EXPECT_EQ(scratch.Read("program/started"),
            platform::ToCp949("(갑)") + "\n0\nTMPDIR=" + places.WorkFolder + "\nDESIGNOK=0\n");
  // The path is built from DBOPENDIR and DBOPENNAME in the zeder.INI that the script left.
  EXPECT_EQ(labels.edtList.Text(), made);
  // A fresh form offers the new list as well, so it was remembered.
  EXPECT_EQ(Start().edtList.Text(), made);
}

TEST_F(LabelsForm, TheListAndSheetOfferedFirst) {
  // Nothing remembered and no list in the user's folder: nothing offered, the common sheet.
  TFAddressLabels& first = Start();
  EXPECT_EQ(first.edtList.Text(), "");
  // Six sheets are offered. With nothing remembered, the one selected is the 3 × 7 sheet.
  EXPECT_EQ(first.cbSheet.Items().size(), 6u);
  const int common = first.cbSheet.ItemIndex();
  EXPECT_EQ(first.cbSheet.Items().at(common), "A4 3 × 7칸 (21칸, 63.5 × 38.1 mm)");
  EXPECT_EQ(Remembered("SHEET"), "<none>") << "showing the choice is not choosing";

  // The list Zeravu's data folder holds, when the remembered one is gone or the sheet unknown.
  const std::string sample = scratch.Write("documents/ZARIZE/DB/Address/주소록.mdb", "list");
  RememberBefore("LIST", scratch.Path("gone.mdb"));
  // a4-9x9 is not a sheet the form knows, so the common sheet is selected again.
  RememberBefore("SHEET", "a4-9x9");
  TFAddressLabels& second = Start();
  EXPECT_EQ(second.edtList.Text(), sample);
  EXPECT_EQ(second.cbSheet.ItemIndex(), common);

  // A pick is kept; one that cannot be kept says so and stops nothing.
  second.cbSheet.Select(0);
  // Selecting item 0 stores its key, a4-2x4, straight away, and the next start selects it.
  EXPECT_EQ(Remembered("SHEET"), "a4-2x4");
  EXPECT_EQ(Start().cbSheet.ItemIndex(), 0);
  // This config path lies under a plain file, so its folder cannot be made and writing the choice
  // fails. The status line then names the path, and the pick itself still happens.
  places.ConfigFile = scratch.Write("a-file", "") + "/zarize-labels.INI";
  TFAddressLabels& unkept = Start();
  unkept.cbSheet.Select(1);
  EXPECT_TRUE(unkept.lblStatus.Caption().starts_with("선택을 기억하지 못했습니다 (" +
                                                     places.ConfigFile + "): "))
      << unkept.lblStatus.Caption();
}

TEST_F(LabelsForm, AListMustBeThereBeforeZeravuStarts) {
  TFAddressLabels& labels = Start();
  ExpectError("주소록을 고르세요.");
  Click(labels.spbMake);
  labels.edtList.SetText(scratch.Path("lists/없는 목록.mdb"));
  ExpectError("주소록 파일이 없습니다:\n" + scratch.Path("lists/없는 목록.mdb"));
  Click(labels.spbMake);
  // Neither check starts the script: no "started" note appears.
  EXPECT_FALSE(std::filesystem::exists(scratch.Path("program/started")));

  // The open dialog starts where the list is, else in the user's address folder.
  screen.ExpectFileDialog("주소록 열기", [&](const ui::TFileDialog& dialog) {
    // At this point the list names lists/, which no List call has made yet. So the dialog opens in
    // the address folder.
    EXPECT_EQ(dialog.InitialDir, places.AddressFolder);
    return std::optional<std::string>(List("b.mdb"));
  });
  Click(labels.spbBrowse);
  EXPECT_EQ(labels.edtList.Text(), scratch.Path("lists/b.mdb"));
  screen.ExpectFileDialog("주소록 열기", [&](const ui::TFileDialog& dialog) {
    // b.mdb now exists, so the dialog opens in its folder. Cancelling, shown by the nullopt,
    // leaves the list as it was.
    EXPECT_EQ(dialog.InitialDir, scratch.Path("lists"));
    return std::nullopt;
  });
  Click(labels.spbBrowse);
  EXPECT_EQ(labels.edtList.Text(), scratch.Path("lists/b.mdb"));
}

TEST_F(LabelsForm, TheWindowStaysWhileZeravuRuns) {
  // The script sleeps 1 s, so the form is still busy when CloseQuery is asked.
  ScopedEnv slow("FAKE_SLEEP", "1");
  TFAddressLabels& labels = Start();
  labels.edtList.SetText(List("a.mdb"));
  ZeravuLeaves("", "");
  Click(labels.spbMake);
  ASSERT_TRUE(labels.Busy());
  screen.ExpectMessageBox("Zeravu가 아직 실행 중입니다. Zeravu를 먼저 닫으세요.", kTitle,
                          TMsgButtons::Ok, TMsgIcon::Warning);
  // Closing is refused while the script runs, with a warning box. Once the wait ends, closing is
  // allowed.
  EXPECT_FALSE(labels.CloseQuery());
  Click(labels.spbMake);  // a second Zeravu is not started beside the first
  WaitUntilIdle();
  EXPECT_TRUE(labels.CloseQuery());
}

}  // namespace
}  // namespace zarizelabels::testing
