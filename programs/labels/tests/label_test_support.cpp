/*
 * Runs gLabels and pdftotext to their end for the label tests and turns the first page of a PDF
 * into placed text. RunToEnd starts a child whose output goes to a file in a scratch folder of its
 * own. It polls for an exit code until a deadline, then answers that file's text. PdfWords uses
 * RunToEnd to get pdftotext's word boxes and reads each word's left, top and text. LinesIn joins
 * the words inside one label's rectangle into lines, and MissingTools lets a test skip when either
 * tool is absent.
 */
#include "programs/labels/tests/label_test_support.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <regex>
#include <thread>

#include "platform/child_process.h"
#include "platform/errors.h"
#include "platform/testing/scratch_dir.h"

namespace zarizelabels::testing {

std::optional<std::string> RunToEnd(const std::string& program,
                                    const std::vector<std::string>& arguments,
                                    std::chrono::seconds timeLimit) {
  // Declared outside the try so that the output file can still be read once the child and the try
  // block are done.
  platform::testing::ScratchDir scratch;
  try {
    platform::ChildProcess child(program, arguments,
                                 {.Environment = {}, .OutputFile = scratch.Path("output")});
    // The loop polls every 10 ms instead of waiting, so the time limit holds even for a child that
    // never ends. A child still running at the deadline has no exit code, so the check below also
    // fails it.
    const auto deadline = std::chrono::steady_clock::now() + timeLimit;
    while (!child.ExitCode() && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (child.ExitCode() != 0) return std::nullopt;
  } catch (const platform::Exception&) {
    return std::nullopt;
  }
  return scratch.Read("output");
}

std::vector<TPdfText> PdfWords(const std::string& pdf) {
  // A failed pdftotext gives an empty page and so no words; it does not give an error.
  const std::string page = RunToEnd("pdftotext", {"-bbox", "-l", "1", pdf, "-"}).value_or("");
  static const std::regex word(
      R"re(<word xMin="([0-9.]+)" yMin="([0-9.]+)"[^>]*>([^<]*)</word>)re");
  std::vector<TPdfText> words;
  for (auto it = std::sregex_iterator(page.begin(), page.end(), word); it != std::sregex_iterator();
       ++it) {
    // For example, xMin="56.7" yMin="120.3" gives a word with Left 56.7 and Top 120.3, in points
    // from the page's top left.
    words.push_back({std::stod((*it)[1]), std::stod((*it)[2]), (*it)[3]});
  }
  return words;
}

std::vector<TPdfText> LinesIn(const std::vector<TPdfText>& words, double left, double top,
                              double right, double bottom) {
  std::vector<TPdfText> inside;
  for (const TPdfText& w : words) {
    if (w.Left >= left && w.Left < right && w.Top >= top && w.Top < bottom) inside.push_back(w);
  }
  std::sort(inside.begin(), inside.end(), [](const TPdfText& a, const TPdfText& b) {
    // Tops within a point of each other sort left to right. For example, words at tops 100.0 and
    // 100.6 with lefts 80 and 50 come out in the order 50, 80.
    return std::abs(a.Top - b.Top) > 1 ? a.Top < b.Top : a.Left < b.Left;
  });
  std::vector<TPdfText> lines;
  for (const TPdfText& w : inside) {
    // A word is compared with the top of its line's first word, because that Top is never changed.
    // The line's Left becomes its leftmost word's Left.
    if (!lines.empty() && std::abs(lines.back().Top - w.Top) <= 1) {
      lines.back().Text += " " + w.Text;
      lines.back().Left = std::min(lines.back().Left, w.Left);
    } else {
      lines.push_back(w);
    }
  }
  return lines;
}

std::string MissingTools() {
  for (const char* tool : {"glabels-3-batch", "pdftotext"}) {
    // Only the first tool that is missing is named; "" means both were found.
    if (!platform::FindProgram(tool)) {
      return std::string(tool) + " is not installed (scripts/deps test installs it)";
    }
  }
  return "";
}

}  // namespace zarizelabels::testing
