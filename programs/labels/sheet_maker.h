#pragma once

#include <memory>
#include <optional>
#include <string>

namespace platform {
class ChildProcess;
}

namespace zarizelabels {

// One run of gLabels that turns the label hand-off file into a PDF sheet. gLabels reads only
// UTF-8 and exits 0 even when it made nothing (it only prints a complaint), so the merge text
// is written first and what it printed is read afterwards. The sheet is made under a temporary
// name beside the PDF and takes the PDF's name only when whole.
class SheetMaker {
 public:
  struct TJob {
    std::string Glabels;       // the batch program, found as platform::FindProgram finds it
    std::string Layout;        // the .glabels file of the sheet
    std::string HandOffCp949;  // the hand-off file's bytes
    std::string WorkFolder;    // a private folder for the merge text and gLabels' messages
    std::string Pdf;           // where the sheet goes
  };

  // Starts gLabels; throws platform::Exception when the files cannot be written or gLabels
  // cannot be started.
  explicit SheetMaker(TJob job);
  ~SheetMaker();
  SheetMaker(const SheetMaker&) = delete;
  SheetMaker& operator=(const SheetMaker&) = delete;

  // Nothing while gLabels runs; then "" when the PDF is in place, or what gLabels said.
  std::optional<std::string> Result();

 private:
  std::string Finish(int exitCode);

  TJob FJob;
  std::string FPartial;
  std::string FLog;
  std::unique_ptr<platform::ChildProcess> FGlabels;
};

// What gLabels printed that tells of a failure, one complaint a line, at most a screenful; ""
// when nothing did. Its note of the file it read is not a complaint, and neither are the
// toolkit's notes about the desktop (a theme, a module).
std::string GlabelsComplaint(const std::string& printed);

}  // namespace zarizelabels
