#pragma once

#include <string>
#include <string_view>

// The postal service's per-building file ("지역별 주소 DB") as tests write it by hand.
namespace postcodedb::testing {

inline constexpr std::string_view kBuildingHeader =
    "우편번호|시도|시도영문|시군구|시군구영문|읍면|읍면영문|도로명코드|도로명|도로명영문|지하여부|"
    "건물번호본번|건물번호부번|건물관리번호|다량배달처명|시군구용건물명|법정동코드|법정동명|리명|"
    "행정동명|산여부|지번본번|읍면동일련번호|지번부번|구우편번호|우편번호일련번호";

// A current edition's file (UTF-8 with a byte-order mark, the header, one line a building).
inline std::string BuildingFile(std::string_view lines) {
  return "\xEF\xBB\xBF" + std::string(kBuildingHeader) + "\n" + std::string(lines);
}

// A building on a numbered 길 in a 동, with a sub-number: 서울특별시 강남구 학동로42길 55-5
// (논현동), postcode 06101, lot 논현동 262-2.
inline constexpr std::string_view kHakdongBuilding =
    "06101|서울특별시|Seoul|강남구|Gangnam-gu|||116804166798|학동로42길|Hakdong-ro 42-gil|0|55|5|"
    "1168010800102620002007405|||1168010800|논현동||논현2동|0|262|01|2||\n";

}  // namespace postcodedb::testing
