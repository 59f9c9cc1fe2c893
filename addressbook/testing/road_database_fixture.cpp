/*
 * Writes a four-building postcode file in the postal service's pipe-separated per-building layout
 * into the scratch folder, then builds a road database from it at the given path.
 */
#include "addressbook/testing/road_database_fixture.h"

#include "platform/testing/scratch_dir.h"
#include "postcodedb/input_set.h"
#include "postcodedb/road_database.h"

namespace addressbook::testing {

std::string BuildSmallRoadDatabase(const platform::testing::ScratchDir& dir,
                                   const std::string& path) {
  // region fills 시도 through 읍면영문 and area fills 법정동코드 through 산여부, each with its separators, so
  // each line adds only the road, the building numbers, the building name and the lot around them.
  const std::string region = "서울특별시|Seoul|종로구|Jongno-gu|||";
  const std::string area = "|1111010100|청운동||청운효자동|0|";
  const std::string lines[] = {
      "우편번호|시도|시도영문|시군구|시군구영문|읍면|읍면영문|도로명코드|도로명|도로명영문|"
      "지하여부|"
      "건물번호본번|건물번호부번|건물관리번호|다량배달처명|시군구용건물명|법정동코드|법정동명|리명|"
      "행정동명|산여부|지번본번|읍면동일련번호|지번부번|구우편번호|우편번호일련번호",
      "03047|" + region + "111104100341|자하문로|Jahamun-ro|0|116|0|1111010100100560000012345||" +
          area + "56|01|0||",
      "03046|" + region + "111104100347|자하문로33길|Jahamun-ro 33-gil|0|15|0|" +
          "1111010100101080000012347||청운현대아파트" + area + "108|01|0||",
      "03047|" + region + "111104100341|자하문로|Jahamun-ro|0|120|0|1111010100100770000012401||" +
          area + "77|01|0||",
      "03046|" + region + "111104100347|자하문로33길|Jahamun-ro 33-gil|0|19|0|" +
          "1111010100100770000012402||" + area + "77|01|0||",
  };
  // The file starts with a UTF-8 byte-order mark and ends each line, the last one too, in CR LF.
  std::string text = "\xEF\xBB\xBF";
  for (const std::string& line : lines) text += line + "\r\n";
  postcodedb::BuildRoadDatabase(postcodedb::TInputSet({dir.Write("서울특별시.txt", text)}), path);
  return path;
}

}  // namespace addressbook::testing
