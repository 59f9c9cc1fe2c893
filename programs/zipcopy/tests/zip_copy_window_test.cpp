// The real "우편번호 찾기" on the test's display: it starts the real Zireziv, a pick made there
// lands on the clipboard, and the text stays there after Zireziv ends until another program
// takes the clipboard. The clipboard is read and taken with xclip. Run under xvfb-run.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "devtools/desktop-test/desktop_driver.h"
#include "platform/child_process.h"
#include "platform/testing/scoped_env.h"
#include "platform/testing/scratch_dir.h"
#include "postcodedb/zip_database.h"

namespace zarizezipcopy {
namespace {

using namespace desktoptest;
using platform::testing::ScopedEnv;
using platform::testing::ScratchDir;

const std::string kBin = ZARIZE_BIN_DIR;
const std::string kPicked = "110-033 서울특별시 종로구 청운동 1번지";

// Points in Zireziv's window, from its designed layout.
constexpr int kFirstRowX = 60, kFirstRowY = 66;
constexpr int kCancelX = 292, kCancelY = 368;  // "취소(닫기)"

class ZipCopyWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run the window tests under xvfb-run -a";
    if (!platform::FindProgram("xclip")) GTEST_SKIP() << "xclip is not installed (scripts/deps)";
    // The host and Zireziv as an install has them, with a postcode list of two places.
    const std::string folder = scratch.Path("install");
    std::filesystem::create_directories(folder + "/DB/Zip");
    for (const char* program : {"zarize-zipcopy", "Zireziv"}) {
      std::filesystem::copy_file(kBin + "/" + program, folder + "/" + program);
    }
    postcodedb::BuildZipDatabase(
        scratch.Write("zip.csv",
                      "우편번호,주소,읍면동\n110-033,서울특별시 종로구 청운동 1번지,청운동\n"
                      "135-080,서울 강남구 역삼동,역삼동\n"),
        folder + "/DB/Zip/20080327.mdb");
  }

  // What the clipboard holds now, as a program pasting it gets it; nothing when nobody serves it.
  std::optional<std::string> Clipboard() {
    const std::string out = scratch.Path("clipboard");
    TChild reader("/usr/bin/xclip", {"-selection", "clipboard", "-t", "UTF8_STRING", "-o"}, out);
    if (reader.WaitExit(10s) != 0) return std::nullopt;
    return scratch.Read("clipboard");
  }

  ScratchDir scratch;
  ScopedEnv runtime{"XDG_RUNTIME_DIR", scratch.PrivateFolder("run")};
  ScopedEnv backend{"GDK_BACKEND", "x11"};
  ScopedEnv noAccessibility{"NO_AT_BRIDGE", "1"};
};

TEST_F(ZipCopyWindow, APickLandsOnTheClipboardAndStaysAfterZireziv) {
  TChild host(scratch.Path("install/zarize-zipcopy"), {});
  const std::optional<std::string> hostWindow = WaitForWindow(host.Pid(), "우편번호 찾기", 30s);
  ASSERT_TRUE(hostWindow) << "the host's window did not come up";
  // Zireziv is the host's child.
  std::vector<pid_t> children;
  ASSERT_TRUE(WaitUntil([&] { return !(children = ChildrenOf(host.Pid())).empty(); }));
  const std::optional<std::string> zireziv = WaitForWindow(children.front(), "우편번호검색", 30s);
  ASSERT_TRUE(zireziv) << "Zireziv's window did not come up";

  ASSERT_TRUE(TypeText(*zireziv, "청운동"));
  ASSERT_TRUE(PressKey(*zireziv, "Return"));
  ASSERT_TRUE(Click(*zireziv, kFirstRowX, kFirstRowY, 2));
  EXPECT_TRUE(WaitUntil([&] { return Clipboard() == kPicked; }))
      << "the clipboard holds " << Clipboard().value_or("nothing");

  // Zireziv closed: the host's window goes, the text is still there to paste.
  ASSERT_TRUE(Click(*zireziv, kCancelX, kCancelY));
  EXPECT_TRUE(WaitUntil([&] { return VisibleWindows(host.Pid()).empty(); }))
      << "the host's window stayed";
  EXPECT_TRUE(host.Running());
  EXPECT_EQ(Clipboard(), kPicked);

  // Another program copies: the host has nothing left to serve and ends.
  const std::string other = scratch.Write("other", "다른 글");
  TChild copier("/usr/bin/xclip",
                {"-selection", "clipboard", "-t", "UTF8_STRING", "-quiet", "-i", other},
                scratch.Path("copier.log"));
  EXPECT_EQ(host.WaitExit(10s), 0);
  // Ending, it leaves the other program's text alone.
  EXPECT_EQ(Clipboard(), "다른 글");
}

}  // namespace
}  // namespace zarizezipcopy
