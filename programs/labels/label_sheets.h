#pragma once

#include <string>
#include <vector>

namespace zarizelabels {

// An A4 label sheet the host offers, with its gLabels layout in the labels/ folder beside the
// programs (labels/<Name>.glabels).
struct LabelSheet {
  std::string Name;     // the layout's file name without ".glabels"; what the choice is kept as
  std::string Caption;  // what the user picks from
};

// The common A4 sheets, fewest labels first.
const std::vector<LabelSheet>& LabelSheets();

// The sheet offered when none was chosen before: 3 x 7, the most common.
inline constexpr const char* kDefaultSheet = "a4-3x7";

}  // namespace zarizelabels
