#pragma once

#include <string>

namespace platform::testing {
class ScratchDir;
}

namespace addressbook::testing {

// Builds at `path` a current postcode database of a few buildings of 서울 종로구 청운동, written
// in the postal service's per-building layout in `dir`: 자하문로 116 on lot 56 (03047),
// 자하문로33길 15 청운현대아파트 on lot 108 (03046), and two buildings on lot 77 (자하문로 120,
// 03047, and 자하문로33길 19, 03046), so that lot has two answers. Answers `path`.
std::string BuildSmallRoadDatabase(const platform::testing::ScratchDir& dir,
                                   const std::string& path);

}  // namespace addressbook::testing
