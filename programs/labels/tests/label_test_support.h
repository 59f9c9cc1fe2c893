#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

// What the label host's tests share: running the tools that read a PDF, and the text they find
// in it.
namespace zarizelabels::testing {

// Runs the program to its end and answers what it printed on both outputs, or nothing when it
// could not start, ended with a code other than 0 or did not end in time.
std::optional<std::string> RunToEnd(const std::string& program,
                                    const std::vector<std::string>& arguments,
                                    std::chrono::seconds timeLimit = std::chrono::seconds(60));

// A word or a line of text where the PDF's first page places it, in points from its top left.
struct TPdfText {
  double Left = 0;
  double Top = 0;
  std::string Text;
};

// The words of the PDF's first page, as pdftotext finds them.
std::vector<TPdfText> PdfWords(const std::string& pdf);

// The lines the words inside the rectangle make, top to bottom: words whose tops lie within a
// point of each other are one line, joined by blanks left to right.
std::vector<TPdfText> LinesIn(const std::vector<TPdfText>& words, double left, double top,
                              double right, double bottom);

// Why a test that needs gLabels and pdftotext cannot run here; "" when it can.
std::string MissingTools();

}  // namespace zarizelabels::testing
