#pragma once

#include <string>
#include <vector>

#include "postcodedb/input_set.h"
#include "postcodedb/road_database.h"

namespace postcodedb {

// What one build made.
struct TBuildReport {
  bool SixDigit = false;               // the six-digit list's database rather than the current one
  TRoadCounts Counts;                  // the current database's rows
  std::vector<TSkippedEntry> Skipped;  // archive entries of no known layout
};

// Builds a postcode database at `output` from the files the user names: one six-digit list (or
// a UTF-8 list naming 우편번호, 주소 and 읍면동) gives the six-digit database (BuildZipDatabase);
// any other mix of the official files and zip archives holding them gives the current one
// (BuildRoadDatabase). Either is built beside `output` and takes its place whole.
TBuildReport BuildPostcodeDatabase(const std::vector<std::string>& inputs,
                                   const std::string& output,
                                   const TBuildProgressCallback& progress = {});

// One line telling how far a build is, for a terminal:
//   "reading 3/17 files, 1,234,567 rows, 45%"  or  "indexing lots (4/13), 72%".
std::string ProgressLine(const TBuildProgress& progress);

}  // namespace postcodedb
