// "주소 정비": records with a six-digit postcode or a lot address looked up in the current postcode
// database; what it settles changes only once the user has seen it and agreed, and "되살리기"
// brings the old values back.
#include <memory>

#include "addressbook/address_renewal.h"
#include "addressbook/data_module.h"
#include "addressbook/record_list.h"
#include "platform/paths.h"
#include "ui/screen.h"
#include "zeravu/main_form.h"

namespace zeravu {

std::string TFMain::RoadDatabasePath() const {
  return platform::JoinPath(FEnvironment.ExecutableFolder, "DB/Zip/road.mdb");
}

void TFMain::spbRenewClick() {
  RequireOpenList();
  if (RefusedOnServerList()) return;
  const auto tell = [this](const std::string& text, ui::TMsgIcon icon) {
    Screen.MessageBox(this, text, "알림", ui::TMsgButtons::Ok, icon);
  };
  if (dm.conn.ReadOnly())
    return tell("읽기 전용 데이터베이스의 주소는 정비할 수 없습니다.", ui::TMsgIcon::Error);
  std::unique_ptr<addressbook::AddressRenewer> renewer;
  try {
    renewer = std::make_unique<addressbook::AddressRenewer>(RoadDatabasePath());
  } catch (const platform::Exception&) {
    return tell("새 우편번호 데이터베이스(" + RoadDatabasePath() + ")가 없거나 읽을 수 없습니다.",
                ui::TMsgIcon::Error);
  }
  StorePendingRecord();
  addressbook::RenewalPlan plan;
  try {
    Screen.RunWithProgress(this, "주소 정비", [&](const platform::ProgressCallback& progress) {
      plan = addressbook::PlanRenewal(dm.conn, *renewer, progress);
    });
  } catch (const platform::ECancelled&) {
    return;
  }
  if (plan.Proposals.empty() && plan.Unsettled.empty())
    return tell("정비할 주소가 없습니다.", ui::TMsgIcon::Information);
  FRenewal.SetPlan(std::move(plan));
  if (Screen.ShowModal(FRenewal) != ui::mrOk) return;
  const std::vector<addressbook::RenewalProposal> proposals = FRenewal.ToRenew();
  try {
    Screen.RunWithProgress(this, "주소 정비", [&](const platform::ProgressCallback& progress) {
      addressbook::ApplyRenewal(FHistory, dm.conn, proposals, progress);
    });
  } catch (const platform::ECancelled&) {
    // Nothing was changed.
    return;
  }
  dm.adoTblMember.Refresh();
  tell(addressbook::CountText(static_cast<long long>(proposals.size())) +
           "건의 주소를 정비했습니다.",
       ui::TMsgIcon::Information);
}

}  // namespace zeravu
