// The main window's duplicates, undoing deletions and importing, with the scripted Screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "platform/cp949.h"
#include "platform/testing/scoped_env.h"
#include "zeravu/tests/list_fixture.h"

namespace zeravu::testing {
namespace {

using ui::TMsgButtons;
using ui::TMsgIcon;

class ToolFlows : public ::testing::Test, public ListFixture {
 protected:
  // The user confirms (or not) the deletion of `count` records in the duplicates dialog.
  void ExpectDeleteQuestion(int count, int answer) {
    screen.ExpectMessageBox("남기지 않은 자료 " + std::to_string(count) +
                                "건을 삭제하시겠습니까?\n삭제한 자료는 '되살리기'로 되살릴 수 "
                                "있습니다.",
                            "주의", TMsgButtons::OkCancel, TMsgIcon::Warning, answer);
  }
};

// Two sets of probable duplicates beside near-misses that must stay apart; the user keeps one of
// each set, nothing goes before the question is answered, and "되살리기" brings the deleted ones
// back.
TEST_F(ToolFlows, DuplicatesAreDeletedOnlyAfterTheQuestionAndComeBackWhole) {
  TFMain& form = StartOn({
      {"홍길동", "서울특별시 강남구 논현로 508", "101동 202호", "자리즈", "06035"},
      {"홍 길동", "서울 강남구 논현로508", "101동202호", "", ""},   // the first again
      {"홍길동", "서울 강남구 논현로 509", "101동 202호", "", ""},  // another number
      {"김영희", "부산 해운대구 중동 50-8", "", "", ""},
      {"김영희", "부산광역시 해운대구 중동 50-8", "", "Acme", ""},  // the fourth again
      {"김영희", "부산 해운대구 중동 508", "", "", ""},             // 508 is not 50-8
      {"박지성", "", "3층", "", "04524"},
      {"박지성", "", "3 층", "", "045-24"},  // the seventh again
      {"박지성", "", "4층", "", "04524"},    // another floor
  });
  TFDuplicates& dialog = form.FDuplicates;
  screen.ExpectModal("중복 찾기", [&](ui::TForm&) {
    EXPECT_EQ(dialog.lstRecords.RowCount(), 6);
    std::vector<std::string> rows;
    for (int row = 0; row < dialog.lstRecords.RowCount(); ++row)
      rows.push_back(dialog.lstRecords.Cell(row, 0) + "|" + dialog.lstRecords.Cell(row, 1) + "|" +
                     dialog.lstRecords.Cell(row, 2));
    EXPECT_EQ(rows, (std::vector<std::string>{"True|1|홍길동", "|1|홍 길동", "True|2|김영희",
                                              "|2|김영희", "True|3|박지성", "|3|박지성"}));
    dialog.lstRecords.ClickCell(3, 4);  // keep the second 김영희, the one with a company
    EXPECT_EQ(dialog.lstRecords.Cell(2, 0), "");
    EXPECT_EQ(dialog.lstRecords.Cell(3, 0), "True");
    ExpectDeleteQuestion(3, ui::mrCancel);
    dialog.bbnOK.Click();
    EXPECT_EQ(dialog.ModalResult(), ui::mrNone);
    EXPECT_EQ(Stored().size(), 9u);  // nothing yet
    ExpectDeleteQuestion(3, ui::mrOk);
    dialog.bbnOK.Click();
    return dialog.ModalResult();
  });
  EXPECT_FALSE(form.spbUndelete.Enabled());
  form.spbDuplicatesClick();
  EXPECT_EQ(Stored(),
            (std::vector<std::string>{"홍길동", "홍길동", "김영희", "김영희", "박지성", "박지성"}));
  EXPECT_EQ(Stored("회사='Acme'").size(), 1u);
  EXPECT_EQ(form.StatusBar1.PanelText(2), "6 / 6");
  EXPECT_EQ(screen.ProgressRuns().back().Title, "중복 찾기");
  ASSERT_TRUE(form.spbUndelete.Enabled());

  // Closing the dialog without deleting changes nothing; with no sets left the user is told.
  screen.ExpectModal("중복 찾기", [&](ui::TForm&) {
    dialog.bbnCancel.Click();
    return dialog.ModalResult();
  });
  form.spbUndeleteClick();
  EXPECT_EQ(Stored().size(), 9u);
  EXPECT_EQ(form.StatusBar1.PanelText(2), "9 / 9");
  form.spbDuplicatesClick();
  EXPECT_EQ(Stored().size(), 9u);
  screen.ExpectMessageBox("되살릴 자료가 없습니다.", "알림", TMsgButtons::Ok, TMsgIcon::None);
  form.spbUndeleteClick();
  EXPECT_FALSE(form.spbUndelete.Enabled());
}

// Ctrl+Delete in the grid and the navigator's delete are undone last first, each record back
// whole under its own number; another database forgets what was kept.
TEST_F(ToolFlows, DeletionsAnywhereInTheWindowAreUndoneLastFirst) {
  TFMain& form =
      StartOn({{"가", "서울", "1층", "", "", "", "", false}, {"나", "부산"}, {"다", "대구"}});
  dm.conn.Execute("UPDATE addr_rec SET GID=4 WHERE 이름='다'");
  form.spbMDBSaveClick();
  form.wwDBGMember.SetCurrentCell(0, 5);
  screen.ExpectMessageBox("Delete record?", "주의", TMsgButtons::OkCancel, TMsgIcon::Warning);
  EXPECT_TRUE(form.wwDBGMember.KeyDown(ui::VK_DELETE, ui::ssCtrl));  // 가
  screen.ExpectMessageBox("Delete record?", "주의", TMsgButtons::OkCancel, TMsgIcon::Warning);
  form.wwDBNav.BtnClick(ui::TNavigateBtn::nbLast);
  form.wwDBNav.BtnClick(ui::TNavigateBtn::nbDelete);  // 다, the last in GID order
  EXPECT_EQ(Stored(), std::vector<std::string>{"나"});
  EXPECT_EQ(form.StatusBar1.PanelText(2), "1 / 1");
  ASSERT_TRUE(form.spbUndelete.Enabled());
  form.spbUndeleteClick();
  EXPECT_EQ(Stored(), (std::vector<std::string>{"나", "다"}));
  EXPECT_EQ(Stored("GID=4 AND ID=3"), std::vector<std::string>{"다"});
  form.spbUndeleteClick();
  EXPECT_EQ(Stored(), (std::vector<std::string>{"가", "나", "다"}));
  EXPECT_EQ(Stored("ID=1 AND 선택=FALSE AND 상세주소='1층'"), std::vector<std::string>{"가"});
  EXPECT_EQ(form.StatusBar1.PanelText(2), "3 / 3");
  EXPECT_FALSE(form.spbUndelete.Enabled());

  screen.ExpectMessageBox("Delete record?", "주의", TMsgButtons::OkCancel, TMsgIcon::Warning);
  form.wwDBNav.BtnClick(ui::TNavigateBtn::nbDelete);
  EXPECT_TRUE(form.spbUndelete.Enabled());
  const std::string other = MakeListDatabase({{"딴", "광주"}}, "other.mdb");
  screen.ExpectFileDialog("자료열기", std::optional<std::string>(other));
  form.spbDBOpenClick();
  EXPECT_FALSE(form.spbUndelete.Enabled());
}

// The import dialog as the user works it: the preview of a code page 949 list, another encoding
// that cannot read it, the columns sent elsewhere; then the records added, all in one go.
TEST_F(ToolFlows, ImportShowsThePreviewLetsTheUserChangeEncodingAndColumnsThenAddsEverything) {
  TFMain& form = StartOn({{"기존", "서울"}});
  const std::string file = dir.Write(
      "list.csv", platform::ToCp949("성명,주소,핸드폰,메모\r\n홍길동,\"서울 중구, 충무로\",010-1,"
                                    "안녕\r\n김철수,부산,,\r\n"));
  TFImport& dialog = form.FImport;
  const auto titles = [&] {
    std::vector<std::string> text;
    for (const ui::TListColumn& column : dialog.lstPreview.Columns()) text.push_back(column.Title);
    return text;
  };
  const auto choose = [&](ui::TComboBox& box, const std::string& item) {
    const auto& items = box.Items();
    box.Select(static_cast<int>(std::find(items.begin(), items.end(), item) - items.begin()));
  };
  screen.ExpectFileDialog("가져오기", std::optional<std::string>(file));
  screen.ExpectModal("가져오기", [&](ui::TForm&) {
    EXPECT_EQ(dialog.lblFile.Caption(), "list.csv (CSV)");
    EXPECT_EQ(titles(), (std::vector<std::string>{"줄", "성명 → 이름", "주소 → 주소",
                                                  "핸드폰 → 휴대폰", "메모 → (가져오지 않음)"}));
    EXPECT_EQ(dialog.lstPreview.Cell(0, 2), "서울 중구, 충무로");
    EXPECT_EQ(dialog.lstPreview.Cell(1, 0), "3");
    EXPECT_EQ(dialog.lblProblem.Caption(), "");

    dialog.cbEncoding.Select(1);  // UTF-8: the file is not
    EXPECT_TRUE(dialog.lblProblem.Caption().starts_with("읽을 수 없는 파일입니다: line 1:"))
        << dialog.lblProblem.Caption();
    EXPECT_FALSE(dialog.bbnOK.Enabled());
    EXPECT_EQ(dialog.lstPreview.RowCount(), 0);
    dialog.cbEncoding.Select(2);  // code page 949
    EXPECT_TRUE(dialog.bbnOK.Enabled());
    EXPECT_EQ(dialog.lstPreview.Cell(0, 1), "홍길동");

    dialog.lstPreview.ClickTitle(4);  // 메모 goes to 상세주소
    EXPECT_EQ(dialog.cbColumn.Text(), "메모");
    EXPECT_EQ(dialog.cbTarget.Text(), "(가져오지 않음)");
    choose(dialog.cbTarget, "상세주소");
    dialog.lstPreview.ClickTitle(3);  // 핸드폰 to 전화
    choose(dialog.cbTarget, "전화");
    dialog.cbColumn.Select(1);  // 주소 to 이름, which 성명 gives up
    choose(dialog.cbTarget, "이름");
    EXPECT_EQ(titles(), (std::vector<std::string>{"줄", "성명 → (가져오지 않음)", "주소 → 이름",
                                                  "핸드폰 → 전화", "메모 → 상세주소"}));
    choose(dialog.cbTarget, "주소");
    dialog.cbColumn.Select(0);
    choose(dialog.cbTarget, "이름");
    dialog.bbnOK.Click();
    return dialog.ModalResult();
  });
  screen.ExpectMessageBox("2건을 가져왔습니다.", "성공", TMsgButtons::Ok, TMsgIcon::Information);
  form.spbImportClick();
  EXPECT_EQ(Stored(), (std::vector<std::string>{"기존", "홍길동", "김철수"}));
  EXPECT_EQ(Stored("전화='010-1' AND 상세주소='안녕' AND 주소='서울 중구, 충무로' AND "
                   "휴대폰 IS NULL AND 선택=TRUE AND SDATE IS NOT NULL"),
            std::vector<std::string>{"홍길동"});
  EXPECT_EQ(form.StatusBar1.PanelText(2), "3 / 3");
  EXPECT_EQ(ShownNames().size(), 3u);
}

// A line that cannot go in, in the preview or far past it, and a cancel: the list stays as it
// was, and the user is told which line failed.
TEST_F(ToolFlows, ABadLineOrACancelLeavesTheListAsItWas) {
  TFMain& form = StartOn({{"기존", "서울"}});
  std::string many = "이름,주소\n";
  for (int i = 1; i <= 2500; ++i) many += "사람" + std::to_string(i) + ",서울\n";
  struct {
    std::string name;
    std::string text;
    std::string problem;  // in the preview
    std::string failure;  // what the import says; empty for the cancel
  } cases[] = {
      {"preview.csv", "이름,주소\n가,서울\n" + std::string(33, 'x') + ",부산\n",
       "가져올 수 없는 자료가 있습니다: line 3: 이름: the value is longer than the field's size of "
       "32 characters",
       "line 3: 이름: the value is longer than the field's size of 32 characters"},
      {"late.csv", many + "마지막,부산,남는칸\n", "", "line 2502: more than 2 fields"},
      {"cancel.csv", many, "", ""},
  };
  for (const auto& c : cases) {
    const std::string file = dir.Write(c.name, c.text);
    screen.ExpectFileDialog("가져오기", std::optional<std::string>(file));
    screen.ExpectModal("가져오기", [&](ui::TForm&) {
      EXPECT_EQ(form.FImport.lblProblem.Caption(), c.problem) << c.name;
      form.FImport.bbnOK.Click();
      return form.FImport.ModalResult();
    });
    if (c.failure.empty())
      screen.CancelProgress("가져오기", 2);
    else
      screen.ExpectMessageBox("가져오기에 실패하여 아무것도 가져오지 않았습니다.\n" + c.failure,
                              "실패", TMsgButtons::Ok, TMsgIcon::Error);
    form.spbImportClick();
    EXPECT_EQ(Stored(), std::vector<std::string>{"기존"}) << c.name;
    EXPECT_EQ(ShownNames(), std::vector<std::string>{"기존"}) << c.name;
    EXPECT_EQ(form.StatusBar1.PanelText(2), "1 / 1") << c.name;
  }
  EXPECT_TRUE(screen.ProgressRuns().back().Cancelled);
}

// vCard files as phones and mail programs write them, in each version: every card a record.
TEST_F(ToolFlows, VCardFilesOfEachVersionImport) {
  TFMain& form = StartOn({});
  const std::string cards = std::string(ZARIZE_SOURCE_DIR) + "/addressbook/tests/data/";
  struct {
    const char* file;
    int count;
  } cases[] = {{"korean_21.vcf", 2}, {"korean_30.vcf", 1}, {"korean_40.vcf", 1}};
  for (const auto& c : cases) {
    screen.ExpectFileDialog("가져오기", std::optional<std::string>(cards + c.file));
    screen.ExpectModal("가져오기", [&](ui::TForm&) {
      EXPECT_EQ(form.FImport.lblFile.Caption(), std::string(c.file) + " (vCard)");
      EXPECT_EQ(form.FImport.lstPreview.Columns().front().Title, "카드");
      EXPECT_EQ(form.FImport.lstPreview.Columns()[1].Title, "이름 → 이름");
      form.FImport.bbnOK.Click();
      return form.FImport.ModalResult();
    });
    screen.ExpectMessageBox(std::to_string(c.count) + "건을 가져왔습니다.", "성공", TMsgButtons::Ok,
                            TMsgIcon::Information);
    form.spbImportClick();
  }
  EXPECT_EQ(Stored(), (std::vector<std::string>{"홍길동", "남궁민수", "김영희", "박지성"}));
  EXPECT_EQ(Stored("주소='서울특별시 강남구 논현로 508' AND 상세주소='101동 202호' AND "
                   "우편번호='06035' AND 휴대폰='010-1234-5678'"),
            std::vector<std::string>{"홍길동"});
  EXPECT_EQ(Stored("회사='주식회사 가나다, 본사' AND 부서='인사팀 채용파트'"),
            std::vector<std::string>{"김영희"});
}

// A genuine Access file is converted behind the progress dialog before the open list closes; a
// cancel there leaves the list open as it was.
TEST_F(ToolFlows, CancellingTheConversionOfAnAccessFileKeepsTheOpenList) {
  TFMain& form = StartOn({{"가"}, {"나"}});
  platform::testing::ScopedEnv cache{"XDG_CACHE_HOME", dir.Path("cache")};
  const std::string old =
      dir.Write("old.mdb", std::string("\0\x01\0\0Standard Jet DB\0", 20) + "pages");
  const std::string reader = dir.Write("reader.sh", "#!/bin/sh\nsleep 30\n");
  std::filesystem::permissions(reader, std::filesystem::perms::owner_all);
  dm.conn.AccessReader = reader;
  screen.ExpectFileDialog("자료열기", std::optional<std::string>(old));
  screen.CancelProgress("자료열기");
  form.spbDBOpenClick();
  EXPECT_EQ(screen.ProgressRuns().back().Title, "자료열기");
  EXPECT_EQ(ShownNames(), (std::vector<std::string>{"가", "나"}));
  EXPECT_EQ(form.StatusBar1.PanelText(1), "list.mdb");
}

}  // namespace
}  // namespace zeravu::testing
