/*
 * Holds the A4 label sheets the host offers, each a layout name paired with its caption, in one
 * table that is built on first use and then shared.
 */
#include "programs/labels/label_sheets.h"

namespace zarizelabels {

const std::vector<LabelSheet>& LabelSheets() {
  static const std::vector<LabelSheet> sheets = {
      {"a4-2x4", "A4 2 × 4칸 (8칸, 99.1 × 67.7 mm)"},
      {"a4-2x5", "A4 2 × 5칸 (10칸, 99.1 × 57 mm)"},
      {"a4-2x6", "A4 2 × 6칸 (12칸, 99.1 × 42.3 mm)"},
      {"a4-2x8", "A4 2 × 8칸 (16칸, 99.1 × 33.9 mm)"},
      {"a4-3x7", "A4 3 × 7칸 (21칸, 63.5 × 38.1 mm)"},
      {"a4-3x8", "A4 3 × 8칸 (24칸, 63.5 × 33.9 mm)"},
  };
  return sheets;
}

}  // namespace zarizelabels
