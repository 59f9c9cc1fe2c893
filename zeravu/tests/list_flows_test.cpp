// The record list's own tools on the main window, driven as the user drives them, with the scripted
// Screen: the find box, the group selector and the group dialog, sorting by a title, ticking
// every record shown, and what the exports write afterwards.
#include <gtest/gtest.h>

#include <filesystem>

#include "addressbook/find_index.h"
#include "platform/cp949.h"
#include "zeravu/tests/list_fixture.h"

namespace zeravu::testing {
namespace {

using ui::TMsgButtons;
using ui::TMsgIcon;

class ListFlows : public ::testing::Test, public ListFixture {};

const std::vector<ListRecord> kPeople = {
    {"홍길동", "서울특별시 강남구 논현로 508", "101동 202호", "자리즈", "06035", "02-555-1234",
     "010-1234-5678"},
    {"김영희", "부산광역시 해운대구 해운대해변로 264", "", "Acme Corp", "48099", "", ""},
    {"박지성", "서울 중구 세종대로 110", "", "100% 상사", "04524", "", ""},
    {"O'Brien", "", "", "", "", "", ""},
    {"이순신", "경기 성남시", "a_b 건물", "", "", "", ""},
    {"John Smith", "", "", "", "", "", "011 222 3333"},
};

// The find narrows the list as the user types, every word taken as it is typed; Escape or an
// empty box shows every record again. The same with the find index in the file.
TEST_F(ListFlows, TheFindBoxNarrowsTheListAndCountsWhatItShows) {
  struct {
    std::string text;
    std::vector<std::string> shown;
  } cases[] = {
      {"홍길동", {"홍길동"}},
      {"서울", {"홍길동", "박지성"}},
      {"강남 508", {"홍길동"}},
      {"해운대해변로", {"김영희"}},
      {"john", {"John Smith"}},
      {"SMITH jOhN", {"John Smith"}},
      {"acme", {"김영희"}},
      {"100%", {"박지성"}},
      {"%", {"박지성"}},
      {"_", {"이순신"}},
      {"a%b", {}},
      {"'", {"O'Brien"}},
      {"O'Brien", {"O'Brien"}},
      {"01012345678", {"홍길동"}},
      {"555-1234", {"홍길동"}},
      {"0112223333", {"John Smith"}},
      {"060-35", {"홍길동"}},
      {"홍길동 부산", {}},
      {"없는말", {}},
  };
  for (const bool indexed : {false, true}) {
    TFMain& form = StartOn(kPeople, indexed ? "indexed.mdb" : "plain.mdb", {}, indexed);
    if (indexed) {
      ASSERT_TRUE(addressbook::FindIndex().Exists(dm.conn));
    }
    EXPECT_EQ(form.StatusBar1.PanelText(2), "6 / 6");
    for (const auto& c : cases) {
      form.edtFind.SetText(c.text);
      EXPECT_EQ(ShownNames(), c.shown) << c.text << (indexed ? " (indexed)" : "");
      EXPECT_EQ(form.StatusBar1.PanelText(2), std::to_string(c.shown.size()) + " / 6") << c.text;
    }
    // Escape empties the box and shows everything; the key goes no further.
    char32_t escape = ui::VK_ESCAPE;
    EXPECT_FALSE(form.edtFind.KeyPress(escape));
    EXPECT_EQ(form.edtFind.Text(), "");
    EXPECT_EQ(ShownNames().size(), 6u);
    EXPECT_EQ(form.StatusBar1.PanelText(1), indexed ? "indexed.mdb" : "plain.mdb");
    EXPECT_TRUE(screen.ProgressRuns().empty());
    Restart();
  }
}

// On a list large enough, the first find that can use it makes the index, with progress and a
// cancel that leaves the file without one: the find then reads every record and finds the same.
TEST_F(ListFlows, ALargeListGetsItsFindIndexOnceAndACancelLeavesItWithout) {
  for (const bool cancel : {true, false}) {
    const std::size_t runsBefore = screen.ProgressRuns().size();
    TFMain& form = StartOnMany(addressbook::kFindIndexRecords, cancel ? "c.mdb" : "k.mdb");
    EXPECT_EQ(form.StatusBar1.PanelText(2), "100,000 / 100,000");
    form.edtFind.SetText("사람");  // too short to be narrowed by the index: nothing is made
    EXPECT_EQ(screen.ProgressRuns().size(), runsBefore);
    if (cancel) screen.CancelProgress("찾기 준비", 2);
    form.edtFind.SetText("사람12345");
    ASSERT_EQ(screen.ProgressRuns().size(), runsBefore + 1);
    const auto& run = screen.ProgressRuns().back();
    EXPECT_EQ(run.Cancelled, cancel);
    EXPECT_EQ(run.Reports.back().second, 100000u);
    if (!cancel) {
      EXPECT_EQ(run.Reports.back().first, 100000u);
    }
    EXPECT_EQ(addressbook::FindIndex().Exists(dm.conn), !cancel);
    EXPECT_EQ(ShownNames(), std::vector<std::string>{"사람12345"});
    EXPECT_EQ(form.StatusBar1.PanelText(2), "1 / 100,000");
    form.edtFind.SetText("사람1234 서울");  // asked once per database: no second offer
    EXPECT_EQ(screen.ProgressRuns().size(), runsBefore + 1);
    EXPECT_EQ(form.StatusBar1.PanelText(2), "11 / 100,000");
    Restart();
  }
}

// The group dialog adds, renames and deletes groups, with a clear message for a bad name; a
// deleted group's records stay, without a group; the selector follows every change.
TEST_F(ListFlows, TheGroupDialogEditsGroupsAndTheSelectorFollows) {
  TFMain& form = StartOn(kPeople);
  EXPECT_EQ(form.cbGroup.Items(), (std::vector<std::string>{"전체", "그룹 없음"}));
  TFGroups& groups = form.FGroups;
  const auto add = [&](const std::string& name) {
    groups.edtName.SetText(name);
    groups.bbnAdd.Click();
  };
  const auto tell = [&](const std::string& text) {
    screen.ExpectMessageBox(text, "알림", TMsgButtons::Ok, TMsgIcon::None);
  };
  screen.ExpectModal("그룹 관리", [&](ui::TForm&) {
    add("친구");
    tell("그룹 이름을 입력 해주세요.");
    add("  ");
    tell("그룹 이름은 32자까지 쓸 수 있습니다.");
    add(std::string(33, 'x'));
    add("가족");
    tell("같은 이름의 그룹이 있습니다.");
    add("친구");
    EXPECT_EQ(groups.lstGroups.Cell(0, 0), "그룹 없음");
    EXPECT_EQ(groups.lstGroups.Cell(1, 0), "가족");  // by name
    EXPECT_EQ(groups.lstGroups.Cell(2, 0), "친구");
    groups.lstGroups.ClickCell(0, 0);
    groups.edtName.SetText("손님");
    tell("그룹을 선택 해주세요.");
    groups.bbnRename.Click();  // "그룹 없음" is no group to rename
    groups.lstGroups.ClickCell(2, 0);
    EXPECT_EQ(groups.edtName.Text(), "친구");
    groups.edtName.SetText("동창");
    groups.bbnRename.Click();
    groups.bbnPutTicked.Click();  // every ticked record into 동창
    return groups.ModalResult();
  });
  form.spbGroupsClick();
  EXPECT_EQ(form.cbGroup.Items(), (std::vector<std::string>{"전체", "가족", "동창", "그룹 없음"}));
  EXPECT_EQ(Stored("GID IS NOT NULL").size(), 6u);  // all were ticked

  // The current record alone into 가족; then the selector narrows, with the find too.
  form.wwDBGMember.SetCurrentCell(2, 5);
  const std::string current = form.wwDBGMember.CellText(2, 5);
  screen.ExpectModal("그룹 관리", [&](ui::TForm&) {
    groups.lstGroups.ClickCell(1, 0);
    groups.bbnPutCurrent.Click();
    return groups.ModalResult();
  });
  form.spbGroupsClick();
  form.cbGroup.Select(1);
  EXPECT_EQ(ShownNames(), std::vector<std::string>{current});
  EXPECT_EQ(form.StatusBar1.PanelText(2), "1 / 6");
  form.cbGroup.Select(2);
  EXPECT_EQ(ShownNames().size(), 5u);
  form.edtFind.SetText(current);
  EXPECT_TRUE(ShownNames().empty());
  form.edtFind.SetText("");

  // Deleting 동창, which is chosen and has five records: asked first, the records stay without a
  // group, and the selector goes back to all records.
  const std::string question =
      "'동창' 그룹을 삭제하시겠습니까?\n이 그룹의 자료 5건은 그룹 없이 남습니다.";
  screen.ExpectModal("그룹 관리", [&](ui::TForm&) {
    EXPECT_EQ(groups.lstGroups.Cell(2, 1), "5");
    groups.lstGroups.ClickCell(2, 0);
    screen.ExpectMessageBox(question, "주의", TMsgButtons::OkCancel, TMsgIcon::Warning,
                            ui::mrCancel);
    groups.bbnDelete.Click();
    EXPECT_EQ(groups.lstGroups.RowCount(), 3);
    screen.ExpectMessageBox(question, "주의", TMsgButtons::OkCancel, TMsgIcon::Warning, ui::mrOk);
    groups.bbnDelete.Click();
    EXPECT_EQ(groups.lstGroups.RowCount(), 2);
    groups.bbnClose.Click();
    return groups.ModalResult();
  });
  form.spbGroupsClick();
  EXPECT_EQ(form.cbGroup.Items(), (std::vector<std::string>{"전체", "가족", "그룹 없음"}));
  EXPECT_EQ(form.cbGroup.ItemIndex(), 0);
  EXPECT_EQ(ShownNames().size(), 6u);
  EXPECT_EQ(Stored("GID IS NULL").size(), 5u);
  form.cbGroup.Select(2);
  EXPECT_EQ(ShownNames().size(), 5u);
}

// "모두 선택" ticks exactly the records shown under the find and the group, by one statement; the
// hand-off then holds those and the ones ticked before, and hhh.csv and the settings are byte for
// byte what ticking the same records by hand gives.
TEST_F(ListFlows, TickingEveryShownRecordAndTheHandOffAfterwards) {
  std::vector<ListRecord> people = kPeople;
  for (ListRecord& person : people) person.Ticked = false;
  people[3].Ticked = true;  // O'Brien, ticked before
  const std::string start =
      MakeListDatabase(people, "start.mdb", {{"서울 손님", {"홍길동", "박지성", "김영희"}}});
  const std::string list = dir.Path("list.mdb");
  const std::string settings = "[HOST]\r\nPrinter=라벨\r\n";
  std::filesystem::copy_file(start, list);
  dir.Write("bin/zeder.INI", settings);

  TFMain& form = OpenOn(list);
  EXPECT_EQ(form.cbGroup.Items(), (std::vector<std::string>{"전체", "서울 손님", "그룹 없음"}));
  form.cbGroup.Select(1);
  form.edtFind.SetText("서울");
  EXPECT_EQ(ShownNames(), (std::vector<std::string>{"홍길동", "박지성"}));
  EXPECT_EQ(form.StatusBar1.PanelText(2), "2 / 6");
  form.spbSelectAllClick();
  EXPECT_EQ(Stored("선택=TRUE"), (std::vector<std::string>{"홍길동", "박지성", "O'Brien"}));
  EXPECT_EQ(Column(0), (std::vector<std::string>{"True", "True"}));
  form.cbGroup.Select(0);
  form.edtFind.SetText("박지성");
  form.spbSelectNoneClick();
  EXPECT_EQ(Stored("선택=TRUE"), (std::vector<std::string>{"홍길동", "O'Brien"}));
  form.spbSelectAllClick();
  ASSERT_EQ(screen.ProgressRuns().size(), 3u);
  EXPECT_EQ(screen.ProgressRuns()[1].Title, "모두 해제");

  // The spreadsheet export under a find still writes every ticked record of the list, in the
  // list's order.
  form.edtFind.SetText("없는말");
  EXPECT_EQ(form.StatusBar1.PanelText(2), "0 / 6");
  screen.ExpectFileDialog("", std::optional<std::string>(dir.Path("sheet.csv")));
  form.spbExcelSaveAsClick();
  EXPECT_EQ(dir.Read("sheet.csv"),
            platform::ToCp949(
                "선택,이름,존칭,우편번호,주소,상세주소,전화,팩스,휴대폰,회사,부서,직책,회사전화,"
                "회사팩스,회사우편번호,회사주소,C상세주소,발송명,발송회사,발송부서,발송직책,"
                "발송우편번호,발송주소,D상세주소,발송,\n"
                "True,O'Brien,,,,,,,,,,,,,,,,,,,,,,,,\n"
                "True,홍길동,,06035,서울특별시 강남구 논현로 508,101동 202호,02-555-1234,,"
                "010-1234-5678,자리즈,,,,,,,,,,,,,,,,\n"
                "True,박지성,,04524,서울 중구 세종대로 110,,,,,100% 상사,,,,,,,,,,,,,,,,\n"));
  form.spbDesignClick();  // with nothing shown: the list still holds records
  const std::string handOff = dir.Read("tmp/hhh.csv");
  EXPECT_EQ(handOff,
            platform::ToCp949("우편번호,주소,상세주소,회사,이름,존칭\n"
                              "06035,서울특별시 강남구 논현로 508,101동 202호,자리즈,홍길동,\n"
                              "04524,서울 중구 세종대로 110,,100% 상사,박지성,\n"
                              ",,,,O'Brien,\n"));
  const std::string written = dir.Read("bin/zeder.INI");
  const std::string sheet = dir.Read("sheet.csv");
  Restart();

  // The same records ticked by hand in the grid, from the same start.
  std::filesystem::remove(dir.Path("tmp/hhh.csv"));
  std::filesystem::copy_file(start, list, std::filesystem::copy_options::overwrite_existing);
  dir.Write("bin/zeder.INI", settings);
  TFMain& byHand = OpenOn(list);
  for (int row = 0; row < byHand.wwDBGMember.RowCount(); ++row) {
    const std::string name = byHand.wwDBGMember.CellText(row, 5);
    if (name == "홍길동" || name == "박지성") byHand.wwDBGMember.ClickCell(row, 0);
  }
  screen.ExpectFileDialog("", std::optional<std::string>(dir.Path("sheet.csv")));
  byHand.spbExcelSaveAsClick();
  byHand.spbDesignClick();
  EXPECT_EQ(dir.Read("sheet.csv"), sheet);
  EXPECT_EQ(dir.Read("tmp/hhh.csv"), handOff);
  EXPECT_EQ(dir.Read("bin/zeder.INI"), written);
}

// A cancel of "모두 선택" on a long list leaves every record as it was.
TEST_F(ListFlows, ACancelledTickOfEveryRecordChangesNothing) {
  TFMain& form = StartOnMany(20000, "many.mdb");
  screen.CancelProgress("모두 선택", 2);
  form.spbSelectAllClick();
  ASSERT_EQ(screen.ProgressRuns().size(), 1u);
  EXPECT_TRUE(screen.ProgressRuns()[0].Cancelled);
  EXPECT_TRUE(Stored("선택=TRUE").empty());
  EXPECT_EQ(form.wwDBGMember.CellText(0, 0), "False");
  form.spbSelectAllClick();
  EXPECT_EQ(Stored("선택=TRUE").size(), 20000u);
  EXPECT_EQ(form.wwDBGMember.CellText(19999, 0), "True");
}

// A title click sorts by its column, a second turns the order round, another column starts
// ascending again; the corner button brings back the order of GID.
TEST_F(ListFlows, TitleClicksSortAndTheCornerButtonRestoresTheGidOrder) {
  TFMain& form = StartOn(kPeople);
  dm.conn.Execute("UPDATE addr_rec SET GID=ID%3");
  form.spbMDBSaveClick();
  const std::vector<std::string> gidOrder = ShownNames();
  const int address = 2;
  form.wwDBGMember.TitleClick(address);
  EXPECT_EQ(form.wwDBGMember.SortColumn(), address);
  EXPECT_FALSE(form.wwDBGMember.SortDescending());
  EXPECT_EQ(Column(address),
            (std::vector<std::string>{"", "", "경기 성남시", "부산광역시 해운대구 해운대해변로 264",
                                      "서울 중구 세종대로 110", "서울특별시 강남구 논현로 508"}));
  form.wwDBGMember.TitleClick(address);
  EXPECT_TRUE(form.wwDBGMember.SortDescending());
  EXPECT_EQ(Column(address).front(), "서울특별시 강남구 논현로 508");
  form.wwDBGMember.TitleClick(5);  // 이름
  EXPECT_EQ(form.wwDBGMember.SortColumn(), 5);
  EXPECT_FALSE(form.wwDBGMember.SortDescending());
  EXPECT_EQ(ShownNames().front(), "John Smith");
  // The sort holds under a find.
  form.edtFind.SetText("서울");
  EXPECT_EQ(ShownNames(), (std::vector<std::string>{"박지성", "홍길동"}));
  form.edtFind.SetText("");
  form.wwDBGMemberIButtonClick();
  EXPECT_EQ(form.wwDBGMember.SortColumn(), -1);
  EXPECT_EQ(ShownNames(), gidOrder);
}

}  // namespace
}  // namespace zeravu::testing
