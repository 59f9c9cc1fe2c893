// Old addresses (six-digit postcodes, lot addresses) looked up in a small current postcode
// database, the changes made as one step and undone.
#include "addressbook/address_renewal.h"

#include <gtest/gtest.h>

#include "addressbook/record_history.h"
#include "addressbook/testing/road_database_fixture.h"
#include "addressbook/tests/address_db_fixture.h"
#include "platform/errors.h"

namespace addressbook::testing {
namespace {

class AddressRenewal : public ::testing::Test, public AddressDbFixture {
 protected:
  void SetUp() override {
    NewDatabase("list.mdb");
    road = BuildSmallRoadDatabase(dir, dir.Path("road.mdb"));
  }
  std::string road;
};

TEST(AddressRenewalRules, SixDigitPostcodesAndLotAddressesAreRenewed) {
  const std::pair<const char*, bool> postcodes[] = {
      {"110-030", true}, {"110030", true},    {"03047", false}, {"1100-30", false},
      {"110-03", false}, {"가10-030", false}, {"", false},      {"110-0300", false}};
  for (const auto& [postcode, six] : postcodes)
    EXPECT_EQ(IsSixDigitPostcode(postcode), six) << postcode;

  struct Case {
    RenewalAddress Address;
    bool Renewed;
  };
  const Case cases[] = {
      {{0, "", "", "서울 종로구 청운동", "56 2층"}, true},              // the lot in 상세주소
      {{0, "", "", "서울 종로구 청운동 56-3", ""}, true},               // the lot in 주소
      {{0, "", "", "서울 종로구 청운동", "산 12"}, true},               // a lot on a mountain
      {{0, "", "03047", "서울특별시 종로구 자하문로 116", ""}, false},  // already a road address
      {{0, "", "110-030", "서울 종로구 자하문로 116", ""}, true},       // the postcode is old
      {{0, "", "", "서울 종로구 청운동", "청운빌라 101동"}, false},     // no lot number
      {{0, "", "", "", ""}, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(NeedsRenewal(c.Address), c.Renewed) << c.Address.Address << " / " << c.Address.Detail;
}

// Each kind of answer: exactly one (from a lot in 주소 or in 상세주소, or from an old postcode on
// a road address), several, none; near numbers never count as the one asked for.
TEST_F(AddressRenewal, ProposesOnlyWhereTheDatabaseGivesExactlyOneAnswer) {
  const Values records[] = {
      {{"이름", "가"},
       {"우편번호", "110-030"},
       {"주소", "서울 종로구 청운동"},
       {"상세주소", "56 2층"}},
      {{"이름", "나"}, {"주소", "서울특별시 종로구 청운동 108"}, {"상세주소", "3동 201호"}},
      {{"이름", "다"}, {"우편번호", "110-030"}, {"주소", "서울 종로구 청운동"}, {"상세주소", "77"}},
      {{"이름", "라"}, {"우편번호", "110-030"}, {"주소", "서울 종로구 청운동"}, {"상세주소", "6"}},
      {{"이름", "마"}, {"우편번호", "03047"}, {"주소", "서울특별시 종로구 자하문로 116"}},
      {{"이름", "바"},
       {"우편번호", "110-030"},
       {"주소", "서울 종로구 자하문로"},
       {"상세주소", "116번지 3층"}},
      {{"이름", "사"}, {"우편번호", "151-742"}, {"주소", "서울 관악구 신림동 서울대학교"}},
      {{"이름", "아"},
       {"우편번호", "110-030"},
       {"주소", "서울 종로구 자하문로"},
       {"상세주소", "1160"}},
      {{"이름", "자"}, {"주소", "부산 해운대구 청운동"}, {"상세주소", "56"}},
      // The same building as 가's, another flat: the answer found once serves both.
      {{"이름", "차"},
       {"우편번호", "110030"},
       {"주소", "서울 종로구 청운동"},
       {"상세주소", "56번지 5층"}},
  };
  for (const Values& record : records) AddRecord(record);

  AddressRenewer renewer(road);
  const RenewalPlan plan = PlanRenewal(dm.conn, renewer);
  std::vector<std::string> proposed;
  for (const RenewalProposal& p : plan.Proposals)
    proposed.push_back(p.Old.Name + ": " + p.Postcode + " " + p.Address + " / " + p.Detail);
  EXPECT_EQ(proposed,
            (std::vector<std::string>{
                "가: 03047 서울특별시 종로구 자하문로 116 (청운동) / 2층",
                "나: 03046 서울특별시 종로구 자하문로33길 15 (청운동, 청운현대아파트) / 3동 201호",
                "바: 03047 서울특별시 종로구 자하문로 116 (청운동) / 3층",
                "차: 03047 서울특별시 종로구 자하문로 116 (청운동) / 5층",
            }));
  std::vector<std::string> unsettled;
  for (const UnsettledAddress& u : plan.Unsettled)
    unsettled.push_back(u.Old.Name + (u.Why == RenewalFailure::Ambiguous ? " 여럿" : " 없음"));
  EXPECT_EQ(unsettled,
            (std::vector<std::string>{"다 여럿", "라 없음", "사 없음", "아 없음", "자 없음"}));
}

// The changes land in one step; undoing it brings back every old value, and a cancel on the way
// changes nothing.
TEST_F(AddressRenewal, AppliedAsOneStepThatCanBeUndoneOrCancelled) {
  AddRecord({{"이름", "가"},
             {"우편번호", "110-030"},
             {"주소", "서울 종로구 청운동"},
             {"상세주소", "56"}});
  AddRecord({{"이름", "나"}, {"우편번호", "110-030"}, {"주소", "서울 종로구 청운동 108"}});
  AddRecord({{"이름", "다"}, {"주소", "O'Brien 100%_"}});
  Reopen();
  const std::string before = Sheet();
  AddressRenewer renewer(road);
  const RenewalPlan plan = PlanRenewal(dm.conn, renewer);
  ASSERT_EQ(plan.Proposals.size(), 2u);
  RecordHistory history(dm);

  EXPECT_THROW(ApplyRenewal(history, dm.conn, plan.Proposals,
                            [](std::uint64_t, std::uint64_t) { return false; }),
               platform::ECancelled);
  EXPECT_FALSE(history.CanRestore());
  Reopen();
  EXPECT_EQ(Sheet(), before);

  ApplyRenewal(history, dm.conn, plan.Proposals);
  dm.adoTblMember.Refresh();
  const std::string after = Sheet();
  EXPECT_NE(after.find("03047"), std::string::npos);
  EXPECT_NE(after.find("03046"), std::string::npos);
  EXPECT_EQ(after.find("110-030"), std::string::npos);
  // The detail held only the lot number: nothing is left of it, and nothing more to renew.
  EXPECT_TRUE(PlanRenewal(dm.conn, renewer).Proposals.empty());

  ASSERT_TRUE(history.CanRestore());
  EXPECT_EQ(history.RestoreLast(), (std::vector<std::int64_t>{1, 2}));
  EXPECT_FALSE(history.CanRestore());
  Reopen();
  EXPECT_EQ(Sheet(), before);
}

TEST_F(AddressRenewal, AFileThatIsNotACurrentPostcodeDatabaseIsRefused) {
  for (const std::string& path :
       {dir.Path("missing.mdb"), dir.Write("junk.mdb", "not a database"), dm.DBPath()})
    EXPECT_THROW(AddressRenewer{path}, platform::Exception) << path;
}

}  // namespace
}  // namespace addressbook::testing
