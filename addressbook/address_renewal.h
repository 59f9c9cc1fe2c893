#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/progress.h"

namespace dbengine {
class TADOConnection;
class TADOQuery;
}  // namespace dbengine

namespace addressbook {

class RecordHistory;

// A record's address as the list holds it.
struct RenewalAddress {
  std::int64_t Id = 0;
  std::string Name;
  std::string Postcode;  // 우편번호
  std::string Address;   // 주소
  std::string Detail;    // 상세주소
};

// A record the current postcode database knows one answer for, and the values it would take.
struct RenewalProposal {
  RenewalAddress Old;
  std::string Postcode;  // five digits
  std::string Address;   // the road address
  std::string Detail;    // 상세주소 without the lot number the old address kept there
};

enum class RenewalFailure {
  Ambiguous,  // more than one answer
  Unknown,    // no answer, or an address too vague to look up
};

struct UnsettledAddress {
  RenewalAddress Old;
  RenewalFailure Why;
};

struct RenewalPlan {
  std::vector<RenewalProposal> Proposals;
  std::vector<UnsettledAddress> Unsettled;
};

// "123-456" or "123456".
bool IsSixDigitPostcode(std::string_view postcode);

// Whether the address is one to renew: its postcode has six digits, or 주소 with 상세주소 reads as
// a lot address (a 동, 리 or 가 and its lot number).
bool NeedsRenewal(const RenewalAddress& address);

// Looks old addresses up in a current postcode database.
class AddressRenewer {
 public:
  // Opens the current postcode database read-only; platform::Exception when it is missing or not
  // a current postcode database.
  explicit AddressRenewer(const std::string& postcodeDatabase);
  ~AddressRenewer();
  AddressRenewer(const AddressRenewer&) = delete;
  AddressRenewer& operator=(const AddressRenewer&) = delete;

  // What the database makes of one address: a proposal when it gives exactly one postcode and
  // road address for the road and building number or the 동/리 and lot number, else why not.
  // An address that would not fit the list's columns is left unknown.
  void Renew(const RenewalAddress& address, RenewalPlan& plan);

 private:
  using TAnswers = std::set<std::pair<std::string, std::string>>;  // postcode, road address
  const TAnswers& AnswersFor(const std::string& text);

  std::unique_ptr<dbengine::TADOConnection> FDatabase;
  std::unique_ptr<dbengine::TADOQuery> FAnswers;
  // The answers to the queries asked so far, by what the query asks (the records of one building
  // differ only in their flats), so many of them cost one search; kept to a bounded number.
  std::map<std::string, TAnswers> FKnown;
};

// Every record of the open address list that NeedsRenewal, looked up, in the order of their IDs.
// The progress counts records; a false answer stops it with platform::ECancelled.
RenewalPlan PlanRenewal(dbengine::TADOConnection& addresses, AddressRenewer& renewer,
                        const platform::ProgressCallback& progress = {});

// Gives the records their proposed values in one transaction, as one step of the history that
// can be undone. The progress may cancel it (platform::ECancelled); nothing changes then.
void ApplyRenewal(RecordHistory& history, dbengine::TADOConnection& addresses,
                  const std::vector<RenewalProposal>& proposals,
                  const platform::ProgressCallback& progress = {});

}  // namespace addressbook
