#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/testing/scratch_dir.h"
#include "postcode/zip_search.h"
#include "postcodedb/input_set.h"
#include "postcodedb/road_database.h"
#include "postcodedb/testing/building_file.h"
#include "postcodedb/zip_database.h"
#include "ui/event_guard.h"
#include "ui/testing/scripted_screen.h"

namespace postcode {
namespace {

using platform::testing::ScratchDir;
using ui::testing::ScriptedScreen;
using TRow = std::vector<std::string>;

// Three buildings in the postal service's per-building layout.
const std::string kBuildings = postcodedb::testing::BuildingFile(
    std::string(postcodedb::testing::kHakdongBuilding) +
    "12501|경기도|Gyeonggi-do|양평군|Yangpyeong-gun|양서면|Yangseo-myeon|418303000001|양수로|"
    "Yangsu-ro|0|12|3|4183031021100450002000001||두물머리아파트|4183031021|양서면|양수리|양서면|0|"
    "45|01|2||\n"
    "04524|서울특별시|Seoul|중구|Jung-gu|||111404100001|세종대로|Sejong-daero|1|2|0|"
    "1114010300100310000000001|시청우체국|시청역|1114010300|태평로1가||소공동|0|31|01|||\n");

const std::string kSixDigitList = "우편번호,주소,읍면동\n110-290,서울 종로구 인사동,인사동\n";

// A program's folder with both postcode databases beside it, as the build installs them.
class RoadMode : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(dir.Path("DB/Zip"));
    postcodedb::BuildZipDatabase(dir.Write("zip.csv", kSixDigitList), ZipDBPathBeside(dir.Root()));
    postcodedb::BuildRoadDatabase(postcodedb::TInputSet({dir.Write("서울.txt", kBuildings)}),
                                  RoadDBPathBeside(dir.Root()));
  }
  void TearDown() override { screen.VerifyAllMet(); }

  static std::vector<TRow> Listed(const TFZipSearch& form) {
    std::vector<TRow> rows;
    for (int row = 0; row < form.wwDBGrid1.RowCount(); ++row) {
      TRow cells;
      for (int col = 0; col < form.wwDBGrid1.ColumnCount(); ++col)
        cells.push_back(form.wwDBGrid1.CellText(row, col));
      rows.push_back(cells);
    }
    return rows;
  }

  void Search(TFZipSearch& form, const std::string& text) {
    form.edIn.SetText(text);
    ui::RunGuarded(screen, [&] { form.spbSearch.Click(); });
  }

  ScratchDir dir;
  ScriptedScreen screen;
};

// The box takes a road address; the grid shows the postcode, the road and the lot address; the
// pick hands on the postcode and the road address as the entry dialog's 주소 takes it.
TEST_F(RoadMode, ZeravusDialogSearchesTodaysAddressesAndPicksTheRoadAddress) {
  TFZipSearch form(screen, dir.Root());
  form.FormCreate();
  EXPECT_TRUE(form.RoadMode());
  EXPECT_EQ(form.ZipDBPath(), dir.Path("DB/Zip/road.mdb"));
  EXPECT_EQ(form.Label1.Caption(), "주소: ");
  ASSERT_EQ(form.wwDBGrid1.ColumnCount(), 3);
  EXPECT_EQ(form.wwDBGrid1.Columns()[2].Title, "지번주소");

  screen.ExpectModal("우편번호검색", [&](ui::TForm&) {
    Search(form, "학동로 42길 55-5");
    EXPECT_EQ(Listed(form),
              (std::vector<TRow>{{"06101", "서울특별시 강남구 학동로42길 55-5 (논현동)",
                                  "서울특별시 강남구 논현동 262-2"}}));
    form.wwDBGrid1.DblClick();
    return form.ModalResult();
  });
  EXPECT_EQ(screen.ShowModal(form), ui::mrOk);
  EXPECT_EQ(form.ZipCode(), "06101");
  EXPECT_EQ(form.Address(), "서울특별시 강남구 학동로42길 55-5 (논현동)");

  // The next showing starts afresh; a search that finds nothing, or asks for nothing, ends a
  // pick with Cancel and both values empty.
  for (const std::string text : {"없는로 1", "   "}) {
    screen.ExpectModal("우편번호검색", [&](ui::TForm&) {
      Search(form, text);
      EXPECT_TRUE(Listed(form).empty()) << text;
      EXPECT_FALSE(form.HasRows());
      form.bbnOk.Click();
      return form.ModalResult();
    });
    EXPECT_EQ(screen.ShowModal(form), ui::mrCancel);
    EXPECT_EQ(form.ZipCode(), "");
  }
}

TEST_F(RoadMode, EmptyTextAsksForAnAddressAndTheListingIsTheWholeCountrys) {
  TFZipSearch form(screen, dir.Root());
  form.FormCreate();
  screen.ExpectPlainMessage("도로명이나 동 이름, 건물 이름을 입력해주셔야 합니다.");
  Search(form, "");
  screen.VerifyAllMet();

  ui::RunGuarded(screen, [&] { form.spbAll.Click(); });
  EXPECT_EQ(Listed(form),
            (std::vector<TRow>{
                {"04524", "서울특별시 중구 세종대로 2", "서울특별시 중구 태평로1가"},
                {"06101", "서울특별시 강남구 학동로42길 55", "서울특별시 강남구 논현동"},
                {"12501", "경기도 양평군 양서면 양수로 12", "경기도 양평군 양서면 양수리"}}));
  EXPECT_TRUE(form.HasRows());
}

// A current database installed where it cannot be read is said once; the six-digit database
// serves, searched as it always is.
TEST_F(RoadMode, AnUnreadableCurrentDatabaseIsSaidAndTheSixDigitOneServes) {
  const std::function<void()> spoil[] = {
      [&] { dir.Write("DB/Zip/road.mdb", "not a database"); },
      [&] {
        std::filesystem::copy_file(ZipDBPathBeside(dir.Root()), RoadDBPathBeside(dir.Root()),
                                   std::filesystem::copy_options::overwrite_existing);
      },
  };
  for (const auto& make : spoil) {
    make();
    TFZipSearch form(screen, dir.Root());
    screen.ExpectPlainMessage("데이터베이스 오류");
    form.FormCreate();
    screen.VerifyAllMet();
    EXPECT_FALSE(form.RoadMode());
    EXPECT_EQ(form.ZipDBPath(), ZipDBPathBeside(dir.Root()));
    EXPECT_EQ(form.Label1.Caption(), "읍/면/동: ");
    Search(form, "인사");
    EXPECT_EQ(Listed(form), (std::vector<TRow>{{"110-290", "서울 종로구 인사동"}}));
  }
}

// Zireziv hands each pick on at once: the five-digit postcode and the road address.
TEST_F(RoadMode, ZirezivSendsTheFiveDigitPostcodeAndTheRoadAddress) {
  std::vector<std::pair<std::string, std::string>> sent;
  TFZipSearch form(screen, dir.Root(),
                   TZipSearchWindow{{}, [&](const std::string& code, const std::string& address) {
                                      sent.emplace_back(code, address);
                                    }});
  form.FormCreate();
  Search(form, "두물머리아파트");
  form.bbnOk.Click();
  Search(form, "시청우체국");
  form.wwDBGrid1.DblClick();
  EXPECT_EQ(sent, (std::vector<std::pair<std::string, std::string>>{
                      {"12501", "경기도 양평군 양서면 양수로 12-3 (두물머리아파트)"},
                      {"04524", "서울특별시 중구 세종대로 지하 2 (태평로1가)"}}));
}

}  // namespace
}  // namespace postcode
