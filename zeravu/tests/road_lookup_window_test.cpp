// The entry dialog's postcode lookup on a real (virtual) display, in this process, with the
// current postcode database installed beside the program: a road address typed into the lookup
// and picked fills the postcode and address boxes, and the detail stays the user's.
#include <gtest/gtest.h>
#include <wx/dialog.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <filesystem>
#include <string>

#include "platform/testing/scratch_dir.h"
#include "postcode/zip_search.h"
#include "postcode/zip_search_view.h"
#include "postcodedb/input_set.h"
#include "postcodedb/road_database.h"
#include "postcodedb/testing/building_file.h"
#include "ui/wx/convert.h"
#include "ui/wx/dbaware/db_grid_view.h"
#include "ui/wx/tests/window_test_support.h"
#include "ui/wx/wx_screen.h"
#include "zeravu/entry_form.h"
#include "zeravu/entry_form_view.h"

namespace zeravu::testing {
namespace {

using ui::wx::testing::RunLoopUntil;
using ui::wx::testing::TModalDriver;

const std::string kBuilding =
    postcodedb::testing::BuildingFile(postcodedb::testing::kHakdongBuilding);

std::string BoxText(wxWindow& dialog, const char* name) {
  auto* box = dynamic_cast<wxTextCtrl*>(wxWindow::FindWindowByName(name, &dialog));
  return box ? ui::wx::FromWx(box->GetValue()) : "<no box>";
}

void ClickAtCentre(wxWindow& window) {
  wxUIActionSimulator mouse;
  mouse.MouseMove(
      window.ClientToScreen(wxPoint(window.GetClientSize().x / 2, window.GetClientSize().y / 2)));
  wxYield();
  mouse.MouseClick();
}

TEST(EntryDialogLookup, ARoadAddressPickedFillsThePostcodeAndTheComposedAddress) {
  platform::testing::ScratchDir dir;
  std::filesystem::create_directories(dir.Path("bin/DB/Zip"));
  postcodedb::BuildRoadDatabase(postcodedb::TInputSet({dir.Write("서울.txt", kBuilding)}),
                                postcode::RoadDBPathBeside(dir.Path("bin")));
  ui::wx::WxScreen wx;
  postcode::TFZipSearch lookup{wx, dir.Path("bin")};
  TFAddrInfoIn entry{wx, lookup};
  // Made in the order the program makes them.
  postcode::TZipSearchView lookupView(wx, lookup, postcode::TZipSearchView::TLayout::ZeravuDialog);
  TFAddrInfoInView entryView(wx, entry);
  lookup.FormCreate();
  entry.edtAddAddr.SetText("3층");

  std::string lotShown;
  std::string zipShown, addressShown, detailShown;
  // The click opens the lookup after the first act has returned, so each later act names the
  // dialog it is for.
  TModalDriver user(
      std::vector<TModalDriver::TCue>{
          {"edtZip",
           [&](wxDialog& d) {
             wxWindow* button = wxWindow::FindWindowByName("spZip", &d);
             ASSERT_NE(button, nullptr);
             ClickAtCentre(*button);
           }},
          {"edIn",
           [&](wxDialog& d) {
             auto* edIn = dynamic_cast<wxTextCtrl*>(wxWindow::FindWindowByName("edIn", &d));
             ASSERT_NE(edIn, nullptr);
             RunLoopUntil([&] { return edIn->HasFocus(); });
             edIn->SetValue(ui::wx::ToWx("학동로 42길 55-5"));  // as the input method hands it over
             wxUIActionSimulator keyboard;
             keyboard.Char(WXK_RETURN);
             auto* grid =
                 dynamic_cast<ui::wx::TwwDBGridView*>(wxWindow::FindWindowByName("wwDBGrid1", &d));
             ASSERT_NE(grid, nullptr);
             RunLoopUntil([&] { return grid->GetNumberRows() == 1 && grid->GetNumberCols() == 3; });
             lotShown = ui::wx::FromWx(grid->GetCellValue(0, 2));
             ui::wx::testing::PressButton(d, "확인");
           }},
          {"edtZip",
           [&](wxDialog& d) {
             RunLoopUntil([&] { return BoxText(d, "edtZip") == "06101"; });
             zipShown = BoxText(d, "edtZip");
             addressShown = BoxText(d, "edtAddr");
             detailShown = BoxText(d, "edtAddAddr");
             ui::wx::testing::ClickButton(d, "저장");
           }},
      },
      15000);
  EXPECT_EQ(wx.ShowModal(entry), ui::mrOk);
  ASSERT_TRUE(user.AllPlayed());
  EXPECT_EQ(lotShown, "서울특별시 강남구 논현동 262-2");
  EXPECT_EQ(zipShown, "06101");
  EXPECT_EQ(addressShown, "서울특별시 강남구 학동로42길 55-5 (논현동)");
  EXPECT_EQ(detailShown, "3층");
}

}  // namespace
}  // namespace zeravu::testing
