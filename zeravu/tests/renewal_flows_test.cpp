// "주소 정비" on the main window, with the scripted Screen and a small current postcode database
// beside the program.
#include <gtest/gtest.h>

#include <filesystem>

#include "addressbook/testing/road_database_fixture.h"
#include "zeravu/tests/list_fixture.h"

namespace zeravu::testing {
namespace {

using ui::TMsgButtons;
using ui::TMsgIcon;

class RenewalFlows : public ::testing::Test, public ListFixture {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(ExeDir() + "/DB/Zip");
    addressbook::testing::BuildSmallRoadDatabase(dir, ExeDir() + "/DB/Zip/road.mdb");
  }
  // Records: name, address, detail, company, postcode.
  TFMain& StartOnOldAddresses() {
    return StartOn({
        {"가", "서울 종로구 청운동", "56 2층", "", "110-030"},        // one answer
        {"나", "서울 종로구 청운동", "77", "", "110-030"},            // two buildings on it
        {"다", "서울 종로구 청운동 999", "", "", "110-030"},          // none
        {"라", "서울특별시 종로구 자하문로 116", "", "", "03047"},    // already current
        {"마", "서울특별시 종로구 청운동 108", "3동 201호", "", ""},  // one answer, no postcode
    });
  }
  // "postcode|address|detail" of each record, in the order they were added.
  std::vector<std::string> Addresses() {
    std::vector<std::string> rows;
    for (const std::string& name : Stored()) {
      dbengine::TADOQuery q;
      q.Connection = &dm.conn;
      q.SQL.Add("SELECT 우편번호, 주소, 상세주소 FROM addr_rec WHERE 이름 = :n");
      q.Parameters.ParamByName("n").Value = name;
      q.Open();
      rows.push_back(q.Fields(0).AsString() + "|" + q.Fields(1).AsString() + "|" +
                     q.Fields(2).AsString());
    }
    return rows;
  }
  void ExpectQuestion(int count, int answer) {
    screen.ExpectMessageBox("자료 " + std::to_string(count) +
                                "건의 우편번호와 주소를 새 것으로 바꾸시겠습니까?\n바꾼 주소는 "
                                "'되살리기'로 되돌릴 수 있습니다.",
                            "주의", TMsgButtons::OkCancel, TMsgIcon::Warning, answer);
  }
};

// The dialog lists the settled records ticked and the unsettled ones with why; nothing changes
// before the question is answered, an unticked record stays as it was, and "되살리기" brings
// every old value back.
TEST_F(RenewalFlows, OnlyConfirmedAnswersChangeAndTheyCanBeUndone) {
  TFMain& form = StartOnOldAddresses();
  const std::vector<std::string> before = Addresses();
  TFRenewal& dialog = form.FRenewal;
  screen.ExpectModal("주소 정비", [&](ui::TForm&) {
    std::vector<std::string> rows;
    for (int row = 0; row < dialog.lstRecords.RowCount(); ++row)
      rows.push_back(dialog.lstRecords.Cell(row, 0) + "|" + dialog.lstRecords.Cell(row, 1) + "|" +
                     dialog.lstRecords.Cell(row, 5) + "|" + dialog.lstRecords.Cell(row, 6) + "|" +
                     dialog.lstRecords.Cell(row, 7));
    EXPECT_EQ(rows, (std::vector<std::string>{
                        "True|가|03047|서울특별시 종로구 자하문로 116 (청운동)|2층",
                        "True|마|03046|서울특별시 종로구 자하문로33길 15 (청운동, "
                        "청운현대아파트)|3동 201호",
                        "|나||(주소가 여럿입니다)|",
                        "|다||(찾지 못했습니다)|",
                    }));
    EXPECT_EQ(dialog.lblHelp.Caption(),
              "새 주소가 하나로 정해진 자료 2건, 정하지 못한 자료 2건입니다. 정비하지 않을 "
              "자료는 누르십시오.");
    ExpectQuestion(2, ui::mrCancel);
    dialog.bbnOK.Click();
    EXPECT_EQ(dialog.ModalResult(), ui::mrNone);
    EXPECT_EQ(Addresses(), before);
    dialog.lstRecords.ClickCell(1, 3);  // 마 stays as it is
    dialog.lstRecords.ClickCell(2, 3);  // an unsettled record has nothing to tick
    EXPECT_EQ(dialog.lstRecords.Cell(1, 0), "");
    EXPECT_EQ(dialog.lstRecords.Cell(2, 0), "");
    ExpectQuestion(1, ui::mrOk);
    dialog.bbnOK.Click();
    screen.ExpectMessageBox("1건의 주소를 정비했습니다.", "알림", TMsgButtons::Ok,
                            TMsgIcon::Information);
    return dialog.ModalResult();
  });
  EXPECT_FALSE(form.spbUndelete.Enabled());
  form.spbRenewClick();
  std::vector<std::string> after = before;
  after[0] = "03047|서울특별시 종로구 자하문로 116 (청운동)|2층";
  EXPECT_EQ(Addresses(), after);
  EXPECT_EQ(Column(1)[0], "03047");  // the list shows it
  EXPECT_EQ(screen.ProgressRuns().back().Title, "주소 정비");

  ASSERT_TRUE(form.spbUndelete.Enabled());
  form.spbUndeleteClick();
  EXPECT_EQ(Addresses(), before);
  EXPECT_EQ(Column(1)[0], "110-030");
}

// A cancel in the dialog or in either progress dialog leaves every record as it was.
TEST_F(RenewalFlows, ACancelAnywhereChangesNothing) {
  TFMain& form = StartOnOldAddresses();
  const std::vector<std::string> before = Addresses();
  screen.CancelProgress("주소 정비");  // while looking the addresses up
  form.spbRenewClick();

  screen.ExpectModal("주소 정비", [&](ui::TForm& dialog) {
    form.FRenewal.bbnCancel.Click();
    return dialog.ModalResult();
  });
  form.spbRenewClick();

  screen.ExpectModal("주소 정비", [&](ui::TForm& dialog) {
    ExpectQuestion(2, ui::mrOk);
    form.FRenewal.bbnOK.Click();
    screen.CancelProgress("주소 정비");  // while changing the records
    return dialog.ModalResult();
  });
  form.spbRenewClick();
  EXPECT_EQ(Addresses(), before);
  EXPECT_FALSE(form.spbUndelete.Enabled());
}

// Nothing to renew, no current postcode database, a read-only list: each is said, nothing more.
TEST_F(RenewalFlows, WhatStopsARenewalIsSaid) {
  TFMain& form = StartOn({{"라", "서울특별시 종로구 자하문로 116", "", "", "03047"}, {"바"}});
  screen.ExpectMessageBox("정비할 주소가 없습니다.", "알림", TMsgButtons::Ok,
                          TMsgIcon::Information);
  form.spbRenewClick();

  std::filesystem::remove(form.RoadDatabasePath());
  screen.ExpectMessageBox(
      "새 우편번호 데이터베이스(" + form.RoadDatabasePath() + ")가 없거나 읽을 수 없습니다.",
      "알림", TMsgButtons::Ok, TMsgIcon::Error);
  form.spbRenewClick();
  dir.Write("bin/DB/Zip/road.mdb", "not a database");
  screen.ExpectMessageBox(
      "새 우편번호 데이터베이스(" + form.RoadDatabasePath() + ")가 없거나 읽을 수 없습니다.",
      "알림", TMsgButtons::Ok, TMsgIcon::Error);
  form.spbRenewClick();
}

}  // namespace
}  // namespace zeravu::testing
