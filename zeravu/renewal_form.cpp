/*
 * Fills the address renewal dialog from a plan: each proposal becomes a row ticked "True",
 * followed by one unticked row per unsettled address whose new-address column says why. FTicked
 * has one entry per proposal, and because proposal rows come first they share their indexes with
 * it. A click on a proposal row flips its tick in FTicked and in that cell, ToRenew gathers the
 * ticked proposals in order, and Question gives the confirming text, empty when nothing is ticked.
 */
#include "zeravu/renewal_form.h"

#include "addressbook/record_list.h"
#include "ui/screen.h"

namespace zeravu {

TFRenewal::TFRenewal(ui::Screen& screen) : TListDialog(screen, "TFRenewal", "주소 정비", "정비") {
  lstRecords.SetColumns({{"정비", 4, true},
                         {"이름", 8, false},
                         {"우편번호", 7, false},
                         {"주소", 22, false},
                         {"상세주소", 12, false},
                         {"새 우편번호", 6, false},
                         {"새 주소", 26, false},
                         {"새 상세주소", 12, false}});
}

void TFRenewal::SetPlan(addressbook::RenewalPlan plan) {
  FPlan = std::move(plan);
  FTicked.assign(FPlan.Proposals.size(), true);
  lblHelp.SetCaption("새 주소가 하나로 정해진 자료 " +
                     addressbook::CountText(static_cast<long long>(FPlan.Proposals.size())) +
                     "건, 정하지 못한 자료 " +
                     addressbook::CountText(static_cast<long long>(FPlan.Unsettled.size())) +
                     "건입니다. 정비하지 않을 자료는 누르십시오.");
  // A plan of unsettled addresses only has nothing to renew, so OK stays disabled.
  bbnOK.SetEnabled(!FPlan.Proposals.empty());
  ShowRows();
  // The first row is selected, or none (-1) when the plan gave no rows.
  lstRecords.SetRow(lstRecords.RowCount() > 0 ? 0 : -1);
}

void TFRenewal::ShowRows() {
  std::vector<std::vector<std::string>> rows;
  for (std::size_t i = 0; i < FPlan.Proposals.size(); ++i) {
    const addressbook::RenewalProposal& p = FPlan.Proposals[i];
    rows.push_back({FTicked[i] ? "True" : "", p.Old.Name, p.Old.Postcode, p.Old.Address,
                    p.Old.Detail, p.Postcode, p.Address, p.Detail});
  }
  for (const addressbook::UnsettledAddress& u : FPlan.Unsettled) {
    const char* why = u.Why == addressbook::RenewalFailure::Ambiguous ? "(주소가 여럿입니다)"
                                                                      : "(찾지 못했습니다)";
    rows.push_back({"", u.Old.Name, u.Old.Postcode, u.Old.Address, u.Old.Detail, "", why, ""});
  }
  lstRecords.SetRows(std::move(rows));
}

std::vector<addressbook::RenewalProposal> TFRenewal::ToRenew() const {
  std::vector<addressbook::RenewalProposal> ticked;
  for (std::size_t i = 0; i < FPlan.Proposals.size(); ++i)
    if (FTicked[i]) ticked.push_back(FPlan.Proposals[i]);
  return ticked;
}

void TFRenewal::lstRecordsClickCell(int row, int) {
  // Clicks on unsettled rows do nothing: with 3 proposals and 2 unsettled addresses, rows 3 and 4
  // fail the check against FTicked's size of 3.
  if (row < 0 || row >= static_cast<int>(FTicked.size())) return;
  const auto index = static_cast<std::size_t>(row);
  FTicked[index] = !FTicked[index];
  // Only the clicked cell is rewritten; the other rows and the selection stay as they are.
  lstRecords.SetCell(row, 0, FTicked[index] ? "True" : "");
}

std::string TFRenewal::Question() const {
  const std::size_t count = ToRenew().size();
  // With nothing ticked there is no question to ask.
  if (count == 0) return "";
  return "자료 " + addressbook::CountText(static_cast<long long>(count)) +
         "건의 우편번호와 주소를 새 것으로 바꾸시겠습니까?\n바꾼 주소는 '되살리기'로 되돌릴 수 "
         "있습니다.";
}

}  // namespace zeravu
