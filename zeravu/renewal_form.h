#pragma once

#include <vector>

#include "addressbook/address_renewal.h"
#include "ui/button.h"
#include "ui/form.h"
#include "ui/label.h"
#include "ui/list_grid.h"

namespace ui {
class Screen;
}

namespace zeravu {

// What "주소 정비" found: first each record the current postcode database gives one answer for,
// its old and its new values, ticked to be renewed (a click on its row unticks it); then the
// records it could not settle and why. "정비" asks first and closes with mrOk: the main window
// then renews the ticked records.
class TFRenewal : public ui::TForm {
 public:
  explicit TFRenewal(ui::Screen& screen);

  ui::TLabel lblHelp{"lblHelp"};
  ui::TListGrid lstRenewal{"lstRenewal"};
  ui::TButton bbnRenew{"bbnRenew"};
  ui::TButton bbnCancel{"bbnCancel"};

  void SetPlan(addressbook::RenewalPlan plan);
  // The ticked proposals, in the order of the list.
  std::vector<addressbook::RenewalProposal> ToRenew() const;

  void lstRenewalClickCell(int row, int col);
  void bbnRenewClick();
  void bbnCancelClick();

 private:
  void ShowRows();

  ui::Screen& FScreen;
  addressbook::RenewalPlan FPlan;
  std::vector<bool> FTicked;  // per proposal
};

}  // namespace zeravu
