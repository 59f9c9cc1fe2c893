#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "postcodedb/progress.h"
#include "postcodedb/road_loader.h"

namespace postcodedb {

class TInputSet;

// How far a build has come: the reading of the inputs, then the steps that make the indexes,
// the names and the listing.
struct TBuildProgress {
  TProgress Reading;
  std::string Step;  // the step being made once the inputs are read; "" before
  std::size_t StepsDone = 0;
  std::size_t StepsTotal = 0;
  bool Finished = false;

  // 0 to 100: reading is most of a build, the steps the rest; 100 only once finished.
  int Percent() const;
};
using TBuildProgressCallback = std::function<void(const TBuildProgress&)>;

// Builds the current postcode database at `outputPath` from the inputs (per-building files,
// ranges, the ministry's files, in any mix; not the six-digit list, which has a database of its
// own): tables as RoadTableStatements makes them, every row of every input, the indexes, the
// names and their trigram index, and the whole-country listing (table zip). It is built beside
// `outputPath` and takes its place only when whole, so a program reading `outputPath` meets
// either the old file or the new one; a new file is readable by every user (0644), a replaced one
// keeps its mode. Throws EInputError for a fault in the inputs (nothing is written then),
// platform::Exception for a file that cannot be written.
TRoadCounts BuildRoadDatabase(const TInputSet& inputs, const std::string& outputPath,
                              const TBuildProgressCallback& progress = {});

}  // namespace postcodedb
