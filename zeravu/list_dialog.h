#pragma once

#include <string>

#include "ui/button.h"
#include "ui/form.h"
#include "ui/label.h"
#include "ui/list_grid.h"

namespace ui {
class Screen;
}

namespace zeravu {

// What the list's dialogs that change many records share: a line of help, a list of records, a
// button that does the work once the user has answered a question, and "취소". Both end the
// showing: with mrOk after the question, with mrCancel.
class TListDialog : public ui::TForm {
 public:
  TListDialog(ui::Screen& screen, const std::string& name, const std::string& caption,
              const std::string& okCaption);

  ui::TLabel lblHelp{"lblHelp"};
  ui::TListGrid lstRecords{"lstRecords"};
  ui::TButton bbnOK{"bbnOK"};
  ui::TButton bbnCancel{"bbnCancel"};

  void bbnOKClick();
  void bbnCancelClick();

 protected:
  // The question bbnOK asks; empty when there is nothing to do, which is said instead.
  virtual std::string Question() const = 0;
  virtual void lstRecordsClickCell(int row, int col) = 0;

  ui::Screen& FScreen;
};

}  // namespace zeravu
