#include "ui/testing/scripted_screen.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace ui::testing {
namespace {

const char* const kClosed = "Cannot perform this operation on a closed dataset";

TEST(ScriptedScreen, AnErrorExpectationTakesOnlyAnErrorHoldingTheTextItNames) {
  ScriptedScreen screen;
  screen.ExpectErrorContaining("closed dataset");
  screen.ShowError(kClosed);
  EXPECT_NONFATAL_FAILURE(
      {
        screen.ExpectErrorContaining("addr_rec");
        screen.ShowError(kClosed);
      },
      "but got error box");
  // Every text holds the empty one: such an expectation is refused instead of taking any error.
  EXPECT_NONFATAL_FAILURE(
      {
        screen.ExpectErrorContaining("");
        screen.ShowError(kClosed);
      },
      "needs a part");
}

// Long work is recorded with every report; a scripted cancel answers false from its report on,
// and one that never comes fails the test.
TEST(ScriptedScreen, ProgressRunsAreRecordedAndCancelledAsScripted) {
  ScriptedScreen screen;
  screen.CancelProgress("가져오기", 2);
  std::vector<bool> answers;
  const auto work = [&](const platform::ProgressCallback& progress) {
    for (std::uint64_t done = 1; done <= 3; ++done) answers.push_back(progress(done, 3));
  };
  screen.RunWithProgress(nullptr, "모두 선택", work);
  screen.RunWithProgress(nullptr, "가져오기", work);
  EXPECT_EQ(answers, (std::vector<bool>{true, true, true, true, false, false}));
  ASSERT_EQ(screen.ProgressRuns().size(), 2u);
  EXPECT_FALSE(screen.ProgressRuns()[0].Cancelled);
  EXPECT_TRUE(screen.ProgressRuns()[1].Cancelled);
  EXPECT_EQ(screen.ProgressRuns()[1].Reports.back(),
            std::make_pair(std::uint64_t{3}, std::uint64_t{3}));
  EXPECT_NONFATAL_FAILURE(
      {
        screen.CancelProgress("중복 찾기");
        screen.VerifyAllMet();
      },
      "never came");
}

}  // namespace
}  // namespace ui::testing
