#include "addressbook/address_renewal.h"

#include <set>
#include <utility>

#include "addressbook/query_helpers.h"
#include "addressbook/record_history.h"
#include "dbengine/command.h"
#include "dbengine/connection.h"
#include "dbengine/jet_connection_string.h"
#include "dbengine/query.h"
#include "dbengine/value_text.h"
#include "postcodedb/query.h"
#include "postcodedb/road_search.h"

namespace addressbook {
namespace {

// The sizes of the columns a renewal writes.
constexpr std::size_t kAddressCharacters = 255;
constexpr std::size_t kDetailCharacters = 100;
constexpr std::uint64_t kRecordsPerReport = 64;
constexpr std::size_t kKnownQueries = 10000;

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

std::string QueryText(const RenewalAddress& address) {
  return address.Address + " " + address.Detail;
}

// The building or lot number as an answer writes it: 12, 12-3 (a sub-number of 0 is not written).
std::string NumberText(const postcodedb::TQueryNumber& number) {
  std::string text = std::to_string(number.Main);
  if (number.Sub && *number.Sub != 0) text.append("-").append(std::to_string(*number.Sub));
  return text;
}

// Whether `text` ends in the number as its own word, with `mark` (지하, 산) before it exactly
// when `marked`.
bool EndsWithNumber(std::string_view text, const std::string& number, std::string_view mark,
                    bool marked) {
  if (!text.ends_with(number)) return false;
  text.remove_suffix(number.size());
  if (!text.ends_with(' ')) return false;
  text.remove_suffix(1);
  const bool hasMark = text == mark || (text.ends_with(mark) &&
                                        text.substr(0, text.size() - mark.size()).ends_with(' '));
  return hasMark == marked;
}

// Whether an answer's row is the building (or the run of a road's numbers) at exactly the number
// asked for: the search also gives a building's other sub-numbers and names that merely hold
// what was asked.
bool IsExactAnswer(const postcodedb::TQuery& query, std::string_view road, std::string_view lot) {
  const std::string number = NumberText(*query.Number);
  // A run of numbers ("1~99 홀수") says nothing of the one asked for.
  if (road.find('~') != std::string_view::npos) return false;
  if (query.Kind == postcodedb::TQueryKind::Road) {
    const std::size_t reference = road.find(" (");
    if (reference != std::string_view::npos) road = road.substr(0, reference);
    return EndsWithNumber(road, number, "지하", query.Underground);
  }
  // A lot: only a building's answer, whose 지번주소 is its lot, gives a road address.
  return EndsWithNumber(lot, number, "산", query.Mountain);
}

// 상세주소 without the lot or building number an old address kept there ("12-3 인사빌딩 4층" →
// "인사빌딩 4층"); as it was when 주소 held the number itself or 상세주소 does not start with it.
std::string DetailWithoutNumber(const RenewalAddress& address) {
  if (postcodedb::ParseQuery(address.Address).Number) return address.Detail;
  std::string_view rest = address.Detail;
  const auto skipBlanks = [&rest] {
    while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
  };
  skipBlanks();
  for (std::string_view mark : {"산", "지하"}) {
    if (rest.starts_with(mark)) {
      rest.remove_prefix(mark.size());
      skipBlanks();
    }
  }
  if (rest.empty() || !IsDigit(rest.front())) return address.Detail;
  while (!rest.empty() && (IsDigit(rest.front()) || rest.front() == '-')) rest.remove_prefix(1);
  if (rest.starts_with("번지")) rest.remove_prefix(std::string_view("번지").size());
  // "101동": the number was a part of the detail, not a lot's.
  if (!rest.empty() && rest.front() != ' ') return address.Detail;
  skipBlanks();
  return std::string(rest);
}

// What a query asks, as one text: two addresses with the same key have the same answers.
std::string QueryKey(const postcodedb::TQuery& q) {
  std::string key = std::to_string(static_cast<int>(q.Kind)) + "|" + q.SidoKey + "|" + q.Eupmyeon +
                    "|" + q.Name + "|" + (q.Underground ? "u" : "") + (q.Mountain ? "m" : "");
  for (const std::string& word : q.Sigungu) key.append("|").append(word);
  if (q.Number) {
    key.append("|").append(std::to_string(q.Number->Main));
    if (q.Number->Sub) key.append("-").append(std::to_string(*q.Number->Sub));
  }
  return key;
}

}  // namespace

bool IsSixDigitPostcode(std::string_view postcode) {
  std::string digits;
  for (std::size_t i = 0; i < postcode.size(); ++i) {
    if (IsDigit(postcode[i]))
      digits += postcode[i];
    else if (!(postcode[i] == '-' && i == 3))
      return false;
  }
  return digits.size() == 6 && (postcode.size() == 6 || postcode[3] == '-');
}

bool NeedsRenewal(const RenewalAddress& address) {
  if (IsSixDigitPostcode(address.Postcode)) return true;
  const postcodedb::TQuery query = postcodedb::ParseQuery(QueryText(address));
  return query.Kind == postcodedb::TQueryKind::Area && query.Number.has_value();
}

AddressRenewer::AddressRenewer(const std::string& postcodeDatabase)
    : FDatabase(std::make_unique<dbengine::TADOConnection>()),
      FAnswers(std::make_unique<dbengine::TADOQuery>()) {
  FDatabase->ConnectionString = dbengine::JetConnectionString(postcodeDatabase);
  FDatabase->Open();
  if (!postcodedb::IsRoadDatabase(*FDatabase))
    throw platform::Exception(postcodeDatabase + " is not a current postcode database");
  postcodedb::PrepareRoadSearch(*FDatabase);
  FAnswers->Connection = FDatabase.get();
  FAnswers->CursorType = dbengine::ctOpenForwardOnly;
}

AddressRenewer::~AddressRenewer() = default;

const AddressRenewer::TAnswers& AddressRenewer::AnswersFor(const std::string& text) {
  const postcodedb::TQuery query = postcodedb::ParseQuery(text);
  const std::string key = QueryKey(query);
  if (const auto known = FKnown.find(key); known != FKnown.end()) return known->second;
  if (FKnown.size() >= kKnownQueries) FKnown.clear();
  TAnswers answers;
  const bool lookedUp =
      (query.Kind == postcodedb::TQueryKind::Road || query.Kind == postcodedb::TQueryKind::Area) &&
      query.Number && postcodedb::SetRoadSearch(*FAnswers, text);
  if (lookedUp) {
    for (FAnswers->Open(); !FAnswers->Eof(); FAnswers->Next()) {
      std::string road = FAnswers->FieldByName("주소").AsString();
      if (IsExactAnswer(query, road, FAnswers->FieldByName("지번주소").AsString()))
        answers.emplace(FAnswers->FieldByName("우편번호").AsString(), std::move(road));
    }
    FAnswers->Close();
  }
  return FKnown.emplace(key, std::move(answers)).first->second;
}

void AddressRenewer::Renew(const RenewalAddress& address, RenewalPlan& plan) {
  const TAnswers& answers = AnswersFor(QueryText(address));
  if (answers.size() > 1) {
    plan.Unsettled.push_back({address, RenewalFailure::Ambiguous});
    return;
  }
  std::string detail = DetailWithoutNumber(address);
  if (answers.empty() || dbengine::CharacterCount(answers.begin()->second) > kAddressCharacters ||
      dbengine::CharacterCount(detail) > kDetailCharacters) {
    plan.Unsettled.push_back({address, RenewalFailure::Unknown});
    return;
  }
  plan.Proposals.push_back(
      {address, answers.begin()->first, answers.begin()->second, std::move(detail)});
}

RenewalPlan PlanRenewal(dbengine::TADOConnection& addresses, AddressRenewer& renewer,
                        const platform::ProgressCallback& progress) {
  const auto total =
      static_cast<std::uint64_t>(ScalarInteger(addresses, "SELECT count(*) FROM addr_rec"));
  dbengine::TADOQuery records;
  records.Connection = &addresses;
  records.CursorType = dbengine::ctOpenForwardOnly;
  records.SQL.Add("SELECT ID, 이름, 우편번호, 주소, 상세주소 FROM addr_rec ORDER BY ID");
  RenewalPlan plan;
  std::uint64_t done = 0;
  for (records.Open(); !records.Eof(); records.Next()) {
    if (done++ % kRecordsPerReport == 0) platform::ReportProgress(progress, done, total);
    RenewalAddress address{std::stoll(records.Fields(0).AsString()), records.Fields(1).AsString(),
                           records.Fields(2).AsString(), records.Fields(3).AsString(),
                           records.Fields(4).AsString()};
    if (NeedsRenewal(address)) renewer.Renew(address, plan);
  }
  return plan;
}

void ApplyRenewal(RecordHistory& history, dbengine::TADOConnection& addresses,
                  const std::vector<RenewalProposal>& proposals,
                  const platform::ProgressCallback& progress) {
  std::vector<std::int64_t> ids;
  for (const RenewalProposal& proposal : proposals) ids.push_back(proposal.Old.Id);
  history.Change(ids, [&] {
    dbengine::TADOCommand update;
    update.Connection = &addresses;
    update.Prepared = true;
    update.SetCommandText(
        "UPDATE addr_rec SET [우편번호] = :postcode, [주소] = :address, [상세주소] = :detail "
        "WHERE ID = :id");
    std::uint64_t done = 0;
    for (const RenewalProposal& proposal : proposals) {
      if (done++ % kRecordsPerReport == 0)
        platform::ReportProgress(progress, done, proposals.size());
      update.Parameters.ParamByName("postcode").Value = proposal.Postcode;
      update.Parameters.ParamByName("address").Value = proposal.Address;
      update.Parameters.ParamByName("detail").Value = proposal.Detail.empty()
                                                          ? dbengine::TParamValue()
                                                          : dbengine::TParamValue(proposal.Detail);
      update.Parameters.ParamByName("id").Value = static_cast<long long>(proposal.Old.Id);
      update.Execute();
    }
  });
}

}  // namespace addressbook
