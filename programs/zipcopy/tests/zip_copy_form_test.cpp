// The postcode host's flows on the scripted screen, with a stand-in for Zireziv (a script that
// runs until the test lets it end) and a clipboard that remembers what it was given.

#include "programs/zipcopy/zip_copy_form.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <future>
#include <thread>

#include "platform/cp949.h"
#include "platform/pick_channel.h"
#include "platform/testing/scoped_env.h"
#include "platform/testing/scratch_dir.h"
#include "ui/event_guard.h"
#include "ui/testing/scripted_screen.h"

namespace zarizezipcopy {
namespace {

using namespace std::chrono_literals;
using ui::TMsgButtons;
using ui::TMsgIcon;

const char* const kTitle = "우편번호 찾기";

// Plays Zireziv: notes the token it was given and runs until the file "quit" appears beside it,
// then ends with the code written in it.
const char* const kFakeZireziv = R"sh(#!/bin/sh
here=$(dirname "$0")
printf '%s' "$1" > "$here/token"
while [ ! -e "$here/quit" ]; do sleep 0.02; done
exit "$(cat "$here/quit")"
)sh";

class TRecordingClipboard : public ui::TClipboard {
 public:
  void SetText(const std::string& text) override {
    Texts.push_back(text);
    Held = true;
  }
  bool Holds() const override { return Held; }
  void HandToManager() override { ++Handed; }

  std::vector<std::string> Texts;
  bool Held = false;
  int Handed = 0;
};

std::string Block(const std::string& postcode, const std::string& address) {
  return platform::BuildPickBlock(platform::ToCp949(postcode), platform::ToCp949(address));
}

class ZipCopyForm : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string program = scratch.Write("program/Zireziv", kFakeZireziv);
    chmod(program.c_str(), 0755);
  }
  void TearDown() override {
    EndZireziv(0);
    screen.VerifyAllMet();
  }

  TFZipCopy& Start() {
    form = std::make_unique<TFZipCopy>(screen, clipboard, scratch.Path("program"), endpoint);
    ui::RunGuarded(screen, [&] { form->FormCreate(); });
    return *form;
  }
  void Tick() {
    ui::RunGuarded(screen, [&] { form->tmPollTimer(); });
  }
  // A pick as Zireziv sends it; the form answers it on its next tick.
  void Pick(const std::string& block) {
    auto sent = std::async(std::launch::async, [&] { return platform::SendPick(endpoint, block); });
    while (sent.wait_for(10ms) != std::future_status::ready) Tick();
    ASSERT_TRUE(sent.get()) << "the pick was not taken";
  }
  void EndZireziv(int exitCode) {
    if (!std::filesystem::exists(scratch.Path("program/quit"))) {
      scratch.Write("program/quit", std::to_string(exitCode));
    }
  }
  // Ticks until the program is to end or, with `serving`, until it only serves the clipboard.
  void TickUntilEnded(bool serving = false) {
    for (int i = 0; i < 500 && !screen.TerminatedWith() && !(serving && form->Serving()); ++i) {
      std::this_thread::sleep_for(10ms);
      Tick();
    }
  }

  platform::testing::ScratchDir scratch;
  std::string endpoint = scratch.Path("TFAddrInput");
  ui::testing::ScriptedScreen screen;
  TRecordingClipboard clipboard;
  std::unique_ptr<TFZipCopy> form;
};

TEST(ClipboardText, IsThePostcodeAndTheAddressOnOneLine) {
  struct {
    std::string block;
    const char* text;
  } cases[] = {
      {Block("110-033", "서울특별시 종로구 청운동 1번지"),
       "110-033 서울특별시 종로구 청운동 1번지"},
      {Block("06038", "서울 강남구\r\n가로수길\t5 "), "06038 서울 강남구  가로수길 5"},
      {Block("06038", ""), "06038"},
      {platform::ToCp949("110-033"), "110-033"},  // another sender's block: no CR LF, no zeros
      {Block("", ""), ""},
  };
  for (const auto& c : cases) EXPECT_EQ(ClipboardText(c.block), c.text);
}

TEST_F(ZipCopyForm, EachPickGoesOnTheClipboardAndTheWindowSaysWhat) {
  TFZipCopy& copy = Start();
  ASSERT_TRUE(copy.tmPoll.Enabled());
  Pick(Block("110-033", "서울특별시 종로구 청운동 1번지"));
  Pick(Block("135-080", "서울 강남구 역삼동"));
  EXPECT_EQ(clipboard.Texts, (std::vector<std::string>{"110-033 서울특별시 종로구 청운동 1번지",
                                                       "135-080 서울 강남구 역삼동"}));
  EXPECT_EQ(copy.lblCopied.Caption(), "복사했습니다: 135-080 서울 강남구 역삼동");
  EXPECT_EQ(scratch.Read("program/token"), platform::ToCp949("(갑)"));

  // Zireziv ends: nobody listens any more, the window goes, the clipboard is offered to the
  // desktop's manager and served on until another program takes it.
  EndZireziv(0);
  TickUntilEnded(true);
  ASSERT_TRUE(copy.Serving());
  EXPECT_EQ(clipboard.Handed, 1);
  EXPECT_FALSE(std::filesystem::exists(endpoint));
  Tick();
  EXPECT_EQ(screen.TerminatedWith(), std::nullopt);
  clipboard.Held = false;
  Tick();
  EXPECT_EQ(screen.TerminatedWith(), 0);
}

// Nothing to serve: no pick was made, or another program has taken the clipboard since.
class ZipCopyFormEnding : public ZipCopyForm, public ::testing::WithParamInterface<bool> {};

TEST_P(ZipCopyFormEnding, WithNothingToServeItEndsWithZireziv) {
  const bool picked = GetParam();
  Start();
  if (picked) Pick(Block("1", "a"));
  clipboard.Held = false;
  EndZireziv(0);
  TickUntilEnded();
  EXPECT_EQ(screen.TerminatedWith(), 0);
  EXPECT_FALSE(form->Serving());
  EXPECT_EQ(clipboard.Handed, 0);
}

INSTANTIATE_TEST_SUITE_P(PickedOrNot, ZipCopyFormEnding, ::testing::Bool());

TEST_F(ZipCopyForm, ZirezivRefusingTheTokenIsShown) {
  Start();
  screen.ExpectMessageBox(
      "Zireziv가 실행 토큰을 받아들이지 않았습니다. 설치가 올바른지 확인하세요.", kTitle,
      TMsgButtons::Ok, TMsgIcon::Error);
  EndZireziv(100);
  TickUntilEnded();
  EXPECT_EQ(screen.TerminatedWith(), 0);
}

TEST_F(ZipCopyForm, WhatKeepsItFromStartingIsShownAndEndsIt) {
  // Another host listens already: its picks stay its own, and no Zireziv is started.
  {
    platform::PickReceiver other(endpoint);
    screen.ExpectMessageBox(
        "우편번호 찾기를 시작할 수 없습니다:\nCannot receive picks at " + endpoint, kTitle,
        TMsgButtons::Ok, TMsgIcon::Error);
    Start();
    EXPECT_EQ(screen.TerminatedWith(), 1);
    EXPECT_FALSE(std::filesystem::exists(scratch.Path("program/token")));
  }
  std::filesystem::remove(scratch.Path("program/Zireziv"));
  screen.ExpectMessageBox("Zireziv를 찾을 수 없습니다:\n" + scratch.Path("program/Zireziv"), kTitle,
                          TMsgButtons::Ok, TMsgIcon::Error);
  Start();
  EXPECT_FALSE(form->tmPoll.Enabled());
}

TEST_F(ZipCopyForm, TheCloseBoxEndsZirezivAndSoTheProgram) {
  TFZipCopy& copy = Start();
  ASSERT_TRUE(std::filesystem::exists(endpoint));
  EXPECT_FALSE(copy.CloseQuery());
  TickUntilEnded();
  EXPECT_EQ(screen.TerminatedWith(), 0);
  EXPECT_FALSE(std::filesystem::exists(endpoint));
}

}  // namespace
}  // namespace zarizezipcopy
