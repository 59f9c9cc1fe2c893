/*
 * Picks which database to build from the named inputs and formats progress for a terminal. A
 * single file that is not an archive and that ZipListReader opens without EInputError builds the
 * six-digit database; anything else becomes a TInputSet fed to BuildRoadDatabase, whose counts and
 * skipped entries go into the report.
 */
#include "postcodedb/postcode_build.h"

#include "postcodedb/input_error.h"
#include "postcodedb/zip_database.h"
#include "postcodedb/zip_list_reader.h"

namespace postcodedb {
namespace {

// A comma goes before each digit whose count of remaining digits is a multiple of three: 1234567
// gives "1,234,567".
std::string WithThousands(std::uint64_t number) {
  const std::string digits = std::to_string(number);
  std::string text;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) text += ',';
    text += digits[i];
  }
  return text;
}

// Judged only by whether the reader's constructor throws EInputError; any other exception passes
// through.
bool IsZipList(const std::string& path) {
  try {
    ZipListReader list(path);
    return true;
  } catch (const EInputError&) {
    return false;
  }
}

}  // namespace

TBuildReport BuildPostcodeDatabase(const std::vector<std::string>& inputs,
                                   const std::string& output,
                                   const TBuildProgressCallback& progress) {
  TBuildReport report;
  // Tried only for a single input, and archives are ruled out before ZipListReader is tried.
  if (inputs.size() == 1 && !LooksLikeZipArchive(inputs[0]) && IsZipList(inputs[0])) {
    BuildZipDatabase(inputs[0], output);
    report.SixDigit = true;
    return report;
  }
  // The set's constructor throws on a bad input before anything is built.
  const TInputSet set(inputs);
  report.Counts = BuildRoadDatabase(set, output, progress);
  report.Skipped = set.Skipped();
  return report;
}

std::string ProgressLine(const TBuildProgress& progress) {
  std::string line;
  if (progress.Finished) {
    line = "done";
  } else if (!progress.Step.empty()) {
    line = progress.Step;
    // StepsDone + 1 numbers the step under way from one: 3 of 13 done shows "(4/13)".
    line += " (" + std::to_string(progress.StepsDone + 1) + "/" +
            std::to_string(progress.StepsTotal) + ")";
  } else {
    const TProgress& reading = progress.Reading;
    line = "reading ";
    line += std::to_string(reading.FilesDone) + "/" + std::to_string(reading.FilesTotal) +
            " files, " + WithThousands(reading.Rows) + " rows";
  }
  line += ", ";
  line += std::to_string(progress.Percent());
  line += '%';
  return line;
}

}  // namespace postcodedb
