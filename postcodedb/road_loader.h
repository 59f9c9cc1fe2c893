#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>

#include "dbengine/command.h"
#include "postcodedb/address_row.h"
#include "postcodedb/answer_columns.h"

namespace dbengine {
class TADOConnection;
}

namespace postcodedb {

// What a build put in: rows of each kind.
struct TRoadCounts {
  std::uint64_t Buildings = 0;
  std::uint64_t RelatedLots = 0;
  std::uint64_t RoadRanges = 0;
  std::uint64_t LotRanges = 0;
};

// A line of the whole-country listing: a postcode with a road (Kind RoadRange: its buildings and
// ranges) or with the area of lot ranges (Kind LotRange), and the run of numbers the postcode
// covers there.
struct TListingKey {
  int Postcode = 0;
  TAnswerKind Kind = TAnswerKind::RoadRange;
  std::int64_t Place = 0;  // the road's id, or the area's
  friend auto operator<=>(const TListingKey&, const TListingKey&) = default;
};
struct TListingRun {
  int Main = 0;
  int MainEnd = 0;
  std::int64_t Area = 0;  // a road's: the area of its first building there, 0 when none
};

// Puts rows of the current files into the tables of RoadTableStatements, through statements
// compiled once. Regions, roads and areas get their ids here, in the order they first come
// (the files come per 시도, so a road name's ids run in region order without a sort); each is
// stored once and remembered while the build runs, as is the listing.
class RoadLoader {
 public:
  // More than this many distinct regions, roads, areas or listing lines is no genuine file (the
  // whole country has about 260 thousand roads, 20 thousand areas and well under a million
  // listing lines); the caps bound the memory a build takes.
  static constexpr std::size_t kMaxRegions = 100'000;
  static constexpr std::size_t kMaxRoads = 2'000'000;
  static constexpr std::size_t kMaxAreas = 1'000'000;
  static constexpr std::size_t kMaxListing = 4'000'000;

  explicit RoadLoader(dbengine::TADOConnection& db);

  // Throws ERowRefused beyond a cap, and refuses a six-digit row.
  void Add(const TAddressRow& row);
  const TRoadCounts& Counts() const { return FCounts; }
  const std::map<TListingKey, TListingRun>& Listing() const { return FListing; }

 private:
  using TIds = std::unordered_map<std::string, std::int64_t>;

  std::int64_t RegionId(const TAddressRow& row);
  std::int64_t RoadId(std::int64_t region, const std::string& name);
  std::int64_t AreaId(std::int64_t region, const std::string& dong, const std::string& ri);
  // The id FKey has in `ids`, or a new one (`added` tells) when there is room for it.
  std::int64_t IdOf(TIds& ids, std::size_t cap, const char* what, bool& added);
  void List(const TListingKey& key, int main, int mainEnd, std::int64_t area);
  void AddBuilding(const TAddressRow& row);
  void AddRoadRange(const TAddressRow& row);
  void AddLotRange(const TAddressRow& row);

  dbengine::TADOCommand FRegion, FRoad, FArea, FBuilding, FLot, FRoadRange, FLotRange;
  TIds FRegions, FRoads, FAreas;
  std::string FKey;  // the key being looked up, reused
  std::map<TListingKey, TListingRun> FListing;
  TRoadCounts FCounts;
};

}  // namespace postcodedb
