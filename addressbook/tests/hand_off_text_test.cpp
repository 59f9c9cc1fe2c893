#include "addressbook/hand_off_text.h"

#include <gtest/gtest.h>

#include "platform/cp949.h"

namespace addressbook {
namespace {

std::string Cp949(const std::string& utf8) {
  return platform::ToCp949(utf8);
}

TEST(MergeText, ConvertsToUtf8AndQuotesOnlyValuesThatStartWithAQuote) {
  const std::string file = Cp949(
      "회사,이름\n"
      "\"한빛\" 상사,윤지우\n"
      "가나 \"다\",\"\n");
  EXPECT_EQ(MergeText(file),
            "회사,이름,받는분\n"
            "\"\"\"한빛\"\" 상사\",윤지우,윤지우\n"
            "가나 \"다\",\"\"\"\",\"\"\"\"\n");
}

TEST(MergeText, DoublesEveryBackslashSoTheMergeDoesNotReadEscapes) {
  // A won sign typed as a backslash, and text that looks like the merge's line-break escape.
  const std::string file = Cp949(
      "주소,상세주소\n"
      "서울 a\\nb,\\\\서버\\\n"
      "\"c:\\t\",x\n");
  EXPECT_EQ(MergeText(file),
            "주소,상세주소,받는분\n"
            "서울 a\\\\nb,\\\\\\\\서버\\\\,\n"
            "\"\"\"c:\\\\t\"\"\",x,\n");
}

// A label prints 받는분 on a line of its own, which is left out when the field is empty: so it is
// empty exactly when the record has neither a name nor a title, and never holds a lone blank.
TEST(MergeText, JoinsNameAndTitleIntoTheRecipientWithoutALoneBlank) {
  struct {
    const char* line;  // 우편번호,주소,상세주소,회사,이름,존칭
    const char* recipient;
  } cases[] = {
      {"1,a,,,김민준,님", "김민준 님"},
      {"1,a,,,김민준,", "김민준"},
      {"1,a,,,,귀하", "귀하"},
      {"1,a,,,,", ""},
      {"1,a", ""},  // a line cut short
  };
  for (const auto& c : cases) {
    const std::string text =
        MergeText(Cp949(std::string("우편번호,주소,상세주소,회사,이름,존칭\n") + c.line + "\n"));
    EXPECT_EQ(text, std::string("우편번호,주소,상세주소,회사,이름,존칭,받는분\n") + c.line + "," +
                        c.recipient + "\n")
        << c.line;
  }
}

}  // namespace
}  // namespace addressbook
