#include "zeravu/renewal_form.h"

#include "addressbook/record_list.h"
#include "ui/screen.h"

namespace zeravu {

TFRenewal::TFRenewal(ui::Screen& screen) : ui::TForm("TFRenewal"), FScreen(screen) {
  SetCaption("주소 정비");
  FormStyle = ui::TFormStyle::StayOnTop;
  Position = ui::TPosition::MainFormCenter;
  ClientWidth = 760;
  ClientHeight = 420;
  Color = ui::clFormBlue;

  lstRenewal.SetColumns({{"정비", 4, true},
                         {"이름", 8, false},
                         {"우편번호", 7, false},
                         {"주소", 22, false},
                         {"상세주소", 12, false},
                         {"새 우편번호", 6, false},
                         {"새 주소", 26, false},
                         {"새 상세주소", 12, false}});
  lstRenewal.OnClickCell = [this](int row, int col) { lstRenewalClickCell(row, col); };
  bbnRenew.SetCaption("정비");
  bbnRenew.SetGlyph(ui::TGlyph::Ok);
  bbnRenew.OnClick = [this] { bbnRenewClick(); };
  bbnCancel.SetCaption("취소");
  bbnCancel.SetGlyph(ui::TGlyph::Cancel);
  bbnCancel.OnClick = [this] { bbnCancelClick(); };
}

void TFRenewal::SetPlan(addressbook::RenewalPlan plan) {
  FPlan = std::move(plan);
  FTicked.assign(FPlan.Proposals.size(), true);
  lblHelp.SetCaption("새 주소가 하나로 정해진 자료 " +
                     addressbook::CountText(static_cast<long long>(FPlan.Proposals.size())) +
                     "건, 정하지 못한 자료 " +
                     addressbook::CountText(static_cast<long long>(FPlan.Unsettled.size())) +
                     "건입니다. 정비하지 않을 자료는 누르십시오.");
  bbnRenew.SetEnabled(!FPlan.Proposals.empty());
  ShowRows();
  lstRenewal.SetRow(lstRenewal.RowCount() > 0 ? 0 : -1);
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
  lstRenewal.SetRows(std::move(rows));
}

std::vector<addressbook::RenewalProposal> TFRenewal::ToRenew() const {
  std::vector<addressbook::RenewalProposal> ticked;
  for (std::size_t i = 0; i < FPlan.Proposals.size(); ++i)
    if (FTicked[i]) ticked.push_back(FPlan.Proposals[i]);
  return ticked;
}

void TFRenewal::lstRenewalClickCell(int row, int) {
  if (row < 0 || row >= static_cast<int>(FTicked.size())) return;
  const auto index = static_cast<std::size_t>(row);
  FTicked[index] = !FTicked[index];
  lstRenewal.SetCell(row, 0, FTicked[index] ? "True" : "");
}

void TFRenewal::bbnRenewClick() {
  const std::size_t count = ToRenew().size();
  if (count == 0) {
    FScreen.MessageBox(this, "정비할 자료를 고르십시오.", "알림", ui::TMsgButtons::Ok,
                       ui::TMsgIcon::None);
    return;
  }
  const std::string question =
      "자료 " + addressbook::CountText(static_cast<long long>(count)) +
      "건의 우편번호와 주소를 새 것으로 바꾸시겠습니까?\n바꾼 주소는 '되살리기'로 되돌릴 수 "
      "있습니다.";
  if (FScreen.MessageBox(this, question, "주의", ui::TMsgButtons::OkCancel,
                         ui::TMsgIcon::Warning) == ui::mrOk)
    SetModalResult(ui::mrOk);
}

void TFRenewal::bbnCancelClick() {
  SetModalResult(ui::mrCancel);
}

}  // namespace zeravu
