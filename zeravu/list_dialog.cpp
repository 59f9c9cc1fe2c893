/*
 * Sets up a list dialog: its caption, size and colour, the OK button's caption and glyph, and
 * handlers for the grid's cell clicks and both buttons. The cell click goes to the subclass.
 */
#include "zeravu/list_dialog.h"

#include "ui/screen.h"

namespace zeravu {

TListDialog::TListDialog(ui::Screen& screen, const std::string& name, const std::string& caption,
                         const std::string& okCaption)
    : ui::TForm(name), FScreen(screen) {
  SetCaption(caption);
  FormStyle = ui::TFormStyle::StayOnTop;
  Position = ui::TPosition::MainFormCenter;
  ClientWidth = 760;
  ClientHeight = 420;
  Color = ui::clFormBlue;
  lstRecords.OnClickCell = [this](int row, int col) { lstRecordsClickCell(row, col); };
  bbnOK.SetCaption(okCaption);
  bbnOK.SetGlyph(ui::TGlyph::Ok);
  bbnOK.OnClick = [this] { bbnOKClick(); };
  bbnCancel.SetCaption("취소");
  bbnCancel.SetGlyph(ui::TGlyph::Cancel);
  bbnCancel.OnClick = [this] { bbnCancelClick(); };
}

// An empty question shows a notice and keeps the dialog open. Otherwise only an OK answer to the
// warning ends the showing; a cancel leaves the dialog open for another choice.
void TListDialog::bbnOKClick() {
  const std::string question = Question();
  if (question.empty()) {
    FScreen.MessageBox(this, "고른 자료가 없습니다.", "알림", ui::TMsgButtons::Ok,
                       ui::TMsgIcon::None);
    return;
  }
  if (FScreen.MessageBox(this, question, "주의", ui::TMsgButtons::OkCancel,
                         ui::TMsgIcon::Warning) == ui::mrOk)
    SetModalResult(ui::mrOk);
}

void TListDialog::bbnCancelClick() {
  SetModalResult(ui::mrCancel);
}

}  // namespace zeravu
