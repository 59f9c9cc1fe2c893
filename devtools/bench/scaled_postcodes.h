#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace bench {

// The genuine slice of the postal service's per-building file for 서울 (4,999 buildings, read at
// run time from the shared data folder) scaled up to the size of the whole country by renaming:
// each copy gets a 시도 of the seventeen, a 시군구 of its own (five copies to one 시군구), its own
// stems for the roads and the 법정동, its own postcodes, and building names that carry the
// renamed 동 or, for half of the others, a prefix of the copy's. One road of every fifth copy in
// the first 160 시군구 is renamed 중앙로, so that one road name is shared across the country as
// 중앙로 is. The file is written in the official layout (UTF-8 with a byte-order mark), so the
// builder reads it as it reads the genuine file.
class TScaledPostcodes {
 public:
  // Reads the slice; throws platform::Exception when it cannot.
  explicit TScaledPostcodes(const std::string& slicePath);

  std::size_t SliceRows() const { return FRows.size(); }
  // Writes `copies` copies of the slice to `path`; answers the rows written.
  std::uint64_t Write(const std::string& path, int copies) const;

  // What a copy calls what the slice calls by a name, for queries that find that copy's rows.
  std::string Sido(int copy) const;
  std::string Sigungu(int copy) const;
  std::string Road(int copy, const std::string& road) const;
  std::string Dong(int copy, const std::string& dong) const;
  std::string BuildingName(int copy, const std::string& name) const;
  std::string Postcode(int copy, const std::string& postcode) const;
  static constexpr const char* kSharedRoad = "중앙로";

 private:
  std::vector<std::string> Renamed(int copy, const std::vector<std::string>& row) const;
  bool SharesTheRoad(int copy, const std::string& road) const;

  std::string FHeader;
  std::vector<std::vector<std::string>> FRows;
  std::vector<std::string> FRoadBases;  // the stems of the roads' names, sorted
  std::vector<std::string> FDongs;      // sorted
  std::vector<std::string> FPostcodes;  // sorted
  std::string FSharedRoad;              // the slice's road that becomes 중앙로
};

}  // namespace bench
