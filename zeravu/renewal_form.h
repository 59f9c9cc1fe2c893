#pragma once

#include <vector>

#include "addressbook/address_renewal.h"
#include "zeravu/list_dialog.h"

namespace zeravu {

// What "주소 정비" found: first each record the current postcode database gives one answer for,
// its old and its new values, ticked to be renewed (a click on its row unticks it); then the
// records it could not settle and why. "정비" asks first; the main window then renews the ticked
// records.
class TFRenewal : public TListDialog {
 public:
  explicit TFRenewal(ui::Screen& screen);

  void SetPlan(addressbook::RenewalPlan plan);
  // The ticked proposals, in the order of the list.
  std::vector<addressbook::RenewalProposal> ToRenew() const;

 protected:
  std::string Question() const override;
  void lstRecordsClickCell(int row, int col) override;

 private:
  void ShowRows();

  addressbook::RenewalPlan FPlan;
  std::vector<bool> FTicked;  // per proposal
};

}  // namespace zeravu
