/*
 * Runs one gLabels batch job. It first writes the UTF-8 merge text, then starts gLabels with its
 * output going to a log. Result polls the child, and Finish judges the run from the log, the exit
 * code and the partial file. Only then does the partial file take the PDF's name.
 */
#include "programs/labels/sheet_maker.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "addressbook/hand_off_text.h"
#include "platform/atomic_file.h"
#include "platform/child_process.h"
#include "platform/errors.h"
#include "platform/folders.h"
#include "platform/paths.h"

namespace zarizelabels {

namespace {

// A log is a few lines; a runaway one is not read past this.
constexpr std::streamsize kMostLogRead = 64 * 1024;
constexpr int kMostComplaintLines = 12;

// A missing or unreadable log gives "", since nothing is read and gcount is 0.
std::string ReadLog(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::string text(static_cast<std::size_t>(kMostLogRead), '\0');
  file.read(text.data(), kMostLogRead);
  text.resize(static_cast<std::size_t>(file.gcount()));
  return text;
}

// A symlink or an empty file does not count as a written sheet.
bool NonEmptyFile(const std::string& path) {
  struct stat status {};
  return ::lstat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) && status.st_size > 0;
}

}  // namespace

std::string GlabelsComplaint(const std::string& printed) {
  std::istringstream lines(printed);
  std::string complaint;
  int kept = 0;
  // Stops after 12 matching lines; other lines are skipped without counting. A single match "x"
  // returns "x" once the last newline is dropped.
  for (std::string line; std::getline(lines, line) && kept < kMostComplaintLines;) {
    const bool complains = line.find("glabels-WARNING") != std::string::npos ||
                           line.find("-CRITICAL") != std::string::npos ||
                           line.find("cannot open") != std::string::npos ||
                           line.find("parser error") != std::string::npos;
    if (!complains) continue;
    complaint += line + '\n';
    ++kept;
  }
  if (!complaint.empty()) complaint.pop_back();
  return complaint;
}

SheetMaker::SheetMaker(TJob job) : FJob(std::move(job)) {
  const std::string merge = platform::JoinPath(FJob.WorkFolder, "zarize-labels-merge.csv");
  // Mode 0600 keeps the addresses readable only by the user.
  platform::ReplaceFileAtomically(merge, addressbook::MergeText(FJob.HandOffCp949),
                                  platform::FileMode::Exactly(0600));
  FLog = platform::JoinPath(FJob.WorkFolder, "zarize-labels-glabels.log");
  std::string partial = platform::FileNamePart(FJob.Pdf);
  partial.insert(0, 1, '.').append(".part");
  // "/o/a.pdf" gives "/o/.a.pdf.part". A leftover from an earlier run is deleted, so it cannot
  // pass as this run's sheet.
  FPartial = platform::JoinPath(platform::FolderPart(FJob.Pdf), partial);
  platform::DeleteFile(FPartial);
  FGlabels = std::make_unique<platform::ChildProcess>(
      FJob.Glabels, std::vector<std::string>{"-o", FPartial, "-i", merge, FJob.Layout},
      platform::ChildOptions{.Environment = {}, .OutputFile = FLog});
}

// The child is released before the partial file is deleted.
SheetMaker::~SheetMaker() {
  FGlabels.reset();
  platform::DeleteFile(FPartial);
}

std::optional<std::string> SheetMaker::Result() {
  const std::optional<int> exitCode = FGlabels->ExitCode();
  if (!exitCode) return std::nullopt;
  return Finish(*exitCode);
}

// Printed complaints come first, then a non-zero exit code, then a missing or empty sheet. The
// rename replaces any PDF of the same name, and a failed rename throws with errno.
std::string SheetMaker::Finish(int exitCode) {
  const std::string printed = ReadLog(FLog);
  std::string complaint = GlabelsComplaint(printed);
  if (complaint.empty() && exitCode != 0) {
    complaint = "glabels-3-batch ended with exit code " + std::to_string(exitCode);
  }
  if (complaint.empty() && !NonEmptyFile(FPartial)) complaint = "no sheet was written";
  if (!complaint.empty()) return complaint;
  if (std::rename(FPartial.c_str(), FJob.Pdf.c_str()) != 0) {
    throw platform::EInOutError("Cannot write " + FJob.Pdf, errno);
  }
  return "";
}

}  // namespace zarizelabels
