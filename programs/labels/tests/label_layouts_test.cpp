// Every A4 layout the host offers, printed by gLabels from a hand-off file and read back from the
// PDF: the address block as the postal guidance has it, and no blank line where a field is empty.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>

#include "addressbook/hand_off_text.h"
#include "platform/cp949.h"
#include "platform/testing/scratch_dir.h"
#include "programs/labels/label_sheets.h"
#include "programs/labels/sheet_maker.h"
#include "programs/labels/tests/label_test_support.h"

namespace zarizelabels::testing {
namespace {

const std::string kLayouts = std::string(ZARIZE_SOURCE_DIR) + "/data/labels/";
constexpr double kPointsPerMm = 72 / 25.4;

// Three records, each on a label of its own, in the file's order: all fields; no 상세주소 and no
// 회사; neither 이름 nor 존칭.
const std::string kHandOff =
    "우편번호,주소,상세주소,회사,이름,존칭\n"
    "06038,서울 강남구 가로수길 5,2층 201호,가나상사,김민준,님\n"
    "48058,부산 해운대구 해운대로 1,,,이서연,귀하\n"
    "61452,광주 동구 금남로 1,7층,,,\n";
const std::vector<std::vector<std::string>> kLabelLines = {
    {"서울 강남구 가로수길 5", "2층 201호", "가나상사", "김민준 님", "06038"},
    {"부산 해운대구 해운대로 1", "이서연 귀하", "48058"},
    {"광주 동구 금남로 1", "7층", "61452"},
};

// A number the layout file gives, in its own unit ("mm" dropped).
double Attribute(const std::string& layout, const std::string& name) {
  const std::regex pattern(" " + name + "=\"([0-9.]+)(mm)?\"");
  std::smatch found;
  EXPECT_TRUE(std::regex_search(layout, found, pattern)) << name;
  return found.empty() ? 0 : std::stod(found[1]);
}

TEST(LabelLayouts, EveryOfferedSheetHasALayoutAndOnlyThose) {
  std::set<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(kLayouts)) {
    files.insert(entry.path().stem());
  }
  std::set<std::string> offered;
  for (const LabelSheet& sheet : LabelSheets()) offered.insert(sheet.Name);
  EXPECT_EQ(files, offered);
  EXPECT_TRUE(offered.contains(kDefaultSheet));
}

TEST(LabelLayouts, PrintTheAddressBlockLeftAlignedWithThePostcodeLastAndNoBlankLine) {
  if (const std::string missing = MissingTools(); !missing.empty()) GTEST_SKIP() << missing;
  platform::testing::ScratchDir scratch;
  const std::string merge =
      scratch.Write("merge.csv", addressbook::MergeText(platform::ToCp949(kHandOff)));
  for (const LabelSheet& sheet : LabelSheets()) {
    SCOPED_TRACE(sheet.Name);
    const std::string file = kLayouts + sheet.Name + ".glabels";
    std::ifstream in(file);
    const std::string layout{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const double fontSize = Attribute(layout, "font_size");
    EXPECT_GE(fontSize, 9);
    EXPECT_LE(fontSize, 14);

    const std::string pdf = scratch.Path(sheet.Name + ".pdf");
    const std::optional<std::string> printed =
        RunToEnd("glabels-3-batch", {"-o", pdf, "-i", merge, file});
    ASSERT_TRUE(printed);
    EXPECT_EQ(GlabelsComplaint(*printed), "");
    const std::vector<TPdfText> words = PdfWords(pdf);

    const int across = static_cast<int>(Attribute(layout, "nx"));
    double pitch = 0;
    for (std::size_t label = 0; label < kLabelLines.size(); ++label) {
      SCOPED_TRACE("label " + std::to_string(label + 1));
      const double left = (Attribute(layout, "x0") +
                           static_cast<double>(label % across) * Attribute(layout, "dx")) *
                          kPointsPerMm;
      const double top = (Attribute(layout, "y0") +
                          static_cast<double>(label / across) * Attribute(layout, "dy")) *
                         kPointsPerMm;
      const std::vector<TPdfText> lines =
          LinesIn(words, left, top, left + Attribute(layout, "width") * kPointsPerMm,
                  top + Attribute(layout, "height") * kPointsPerMm);
      std::vector<std::string> texts;
      for (const TPdfText& line : lines) texts.push_back(line.Text);
      ASSERT_EQ(texts, kLabelLines[label]);
      for (std::size_t i = 1; i < lines.size(); ++i) {
        EXPECT_NEAR(lines[i].Left, lines[0].Left, 0.5) << lines[i].Text << " is not aligned";
        // Every line follows the one above at the same distance: an empty field left no gap.
        if (pitch == 0) pitch = lines[i].Top - lines[i - 1].Top;
        EXPECT_NEAR(lines[i].Top - lines[i - 1].Top, pitch, 0.5) << "above " << lines[i].Text;
      }
    }
    // One line's distance is about the font's size: not two lines'.
    EXPECT_LT(pitch, 2 * fontSize);
  }
}

}  // namespace
}  // namespace zarizelabels::testing
