/*
 * Checks that a combo box view shows its model's items and choice, and that a pick made in the
 * widget reaches the model and fires its OnChange exactly once.
 */
#include "ui/wx/combo_box_view.h"

#include <gtest/gtest.h>

#include "ui/combo_box.h"
#include "ui/form.h"
#include "ui/wx/convert.h"
#include "ui/wx/form_view.h"
#include "ui/wx/tests/window_test_support.h"
#include "ui/wx/wx_screen.h"

namespace ui::wx {
namespace {

struct SheetForm : TForm {
  SheetForm() : TForm("TFSheet") { SetCaption("라벨 용지"); }
  TComboBox cbSheet{"cbSheet"};
};

struct SheetView : TFormView {
  SheetView(WxScreen& screen, SheetForm& form) : TFormView(screen, form, TKind::Frame) {
    Choice = new TComboBoxView(*this, Window(), form.cbSheet, wxRect(10, 10, 300, 28));
  }
  TComboBoxView* Choice;
};

TEST(ComboBoxView, ShowsTheModelsItemsAndChoiceAndHandsAPickToIt) {
  WxScreen screen;
  SheetForm form;
  SheetView view(screen, form);
  view.Show();
  // The checks need a window that is really on screen, so the loop runs until it is.
  testing::RunLoopUntil([&] { return view.Choice->IsShownOnScreen(); });

  form.cbSheet.SetItems({"A4 2 × 4칸", "A4 3 × 7칸", "A4 3 × 8칸"});
  form.cbSheet.SetItemIndex(1);
  ASSERT_EQ(view.Choice->GetCount(), 3u);
  EXPECT_EQ(FromWx(view.Choice->GetString(2)), "A4 3 × 8칸");
  EXPECT_EQ(view.Choice->GetSelection(), 1);

  // The user's pick, as the widget reports it.
  int picks = 0;
  form.cbSheet.OnChange = [&] { ++picks; };
  // SetSelection raises no event in wx, so the choice event the toolkit would send is built and
  // processed by hand.
  view.Choice->SetSelection(2);
  wxCommandEvent picked(wxEVT_CHOICE, view.Choice->GetId());
  picked.SetInt(2);
  picked.SetEventObject(view.Choice);
  view.Choice->ProcessWindowEvent(picked);
  EXPECT_EQ(form.cbSheet.ItemIndex(), 2);
  EXPECT_EQ(picks, 1);

  // An index of -1 leaves nothing chosen, which the widget reports as wxNOT_FOUND.
  form.cbSheet.SetItems({"A4 2 × 8칸"}, -1);
  EXPECT_EQ(view.Choice->GetCount(), 1u);
  EXPECT_EQ(view.Choice->GetSelection(), wxNOT_FOUND);
}

}  // namespace
}  // namespace ui::wx
