#pragma once

#include <cstddef>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "postcodedb/address_row.h"
#include "postcodedb/byte_source.h"
#include "postcodedb/input_error.h"
#include "postcodedb/input_set.h"
#include "postcodedb/testing/building_file.h"

namespace postcodedb::testing {

// Bytes handed out at most `chunk` at a time, so lines and characters straddle reads.
class TStringSource : public TByteSource {
 public:
  explicit TStringSource(std::string bytes, std::size_t chunk = 4096)
      : FBytes(std::move(bytes)), FChunk(chunk) {}
  std::size_t Read(char* buffer, std::size_t size) override;

 private:
  std::string FBytes;
  std::size_t FChunk;
  std::size_t FPos = 0;
};

// Lines joined with `end` after each.
std::string Lines(const std::vector<std::string>& lines, std::string_view end = "\n");
std::string Cp949(std::string_view utf8);
inline constexpr std::string_view kBom = "\xEF\xBB\xBF";

// Fixtures written by hand in the published layouts, one line each (no line ends); the
// per-building file's header is kBuildingHeader.
std::vector<std::string> BuildingLines();
// The range files ("범위주소 DB"): their headers, and ranges of each kind, 읍면, 리 and 산 among
// them.
inline const std::string kRoadHeader =
    "구역번호|시도|시도영문|시군구|시군구영문|읍면|읍면영문|도로명|도로명영문|지하여부|"
    "시작건물번호(주)|시작건물번호(부)|끝건물번호(주)|끝건물번호(부)|범위종류";
inline const std::string kLotHeader =
    "구역번호|시도|시도영문|시군구|시군구영문|읍면동|읍면동영문|리명|산여부|행정동|시작주번지|"
    "시작부번지|끝주번지|끝부번지";
std::vector<std::string> RoadRangeLines();
std::vector<std::string> LotRangeLines();
std::vector<std::string> MinistryAddressLines();     // rnaddrkor_<지역>.txt
std::vector<std::string> MinistryRelatedLotLines();  // jibun_rnaddrkor_<지역>.txt

// Every row of the inputs, read as a build would read them.
std::vector<TAddressRow> ReadAll(const std::vector<std::string>& paths);

// The error that stops reading the inputs; when none does, a test failure and an error with
// Line -1.
EInputError ReadError(const std::vector<std::string>& paths, const TZipLimits& limits = {});

}  // namespace postcodedb::testing

namespace postcodedb {
// Readable rows in failure messages.
void PrintTo(const TAddressRow& row, std::ostream* out);
}  // namespace postcodedb
